#pragma once

// The player's command line: the option table handed to the platform's
// parser, and what start-up does with each option. Options are matched by
// their short names after a single "-"; "--" words are ignored.

class wxCmdLineParser;
struct TPlayerState;
struct TWorkingSettings;

// Always true: the parser drops what it does not know.
bool ParseCommandLine(int argc, char** argv, wxCmdLineParser& parser);

// Takes the parsed options into the working settings and the player's state
// (the input file, "dec" at once, then the switches and values). "v" and
// "lf" are main's before SDL starts.
void TakeCommandLineOptions(const wxCmdLineParser& parser, TWorkingSettings& working, TPlayerState& state);
