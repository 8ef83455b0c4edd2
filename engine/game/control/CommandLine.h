#pragma once

// The player's command line: the option table handed to the platform's
// parser, and what start-up does with each option. Options are matched by
// their short names after a single "-"; any other option word is refused,
// but for the help.

class wxCmdLineParser;
struct TPlayerState;
struct TWorkingSettings;

// What the command line asks of the program.
enum class TCommandLineOutcome {
    Play,
    // "--help" (or "-h", "-help") first among the words no option matches.
    Help,
    // An option word that matches no option.
    Refused,
};

TCommandLineOutcome ParseCommandLine(int argc, char** argv, wxCmdLineParser& parser);
// The help: the usage on standard output. A refusal: the first unknown word
// and the usage on standard error. Nothing for Play.
void AnswerCommandLine(TCommandLineOutcome outcome, const wxCmdLineParser& parser);

// Takes the parsed options into the working settings and the player's state
// (the input file, "dec" at once, then the switches and values). "v" and
// "lf" are main's before SDL starts.
void TakeCommandLineOptions(const wxCmdLineParser& parser, TWorkingSettings& working, TPlayerState& state);
