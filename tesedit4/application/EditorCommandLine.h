#pragma once

// The editor's command line: "-b" (build), "-p" platform, "-t" target,
// "--allow-outside-files" (for the build),
// "-dev" device (read by nobody), "-v" (version) and the project file; and
// the fixed table of build platforms whose position is the platform number.

#include "platform/wxCmdLineParser.h"
#include "platform/wxString.h"

#include <cstdint>

// What the command line asks of the editor before anything starts.
enum class EditorCommandLineOutcome {
    Run,
    // "--help" ("-h", "-help") first among the words no entry matches.
    Help,
    // "-v", or "--version" first among the unmatched words.
    Version,
    // An option word that matches no entry.
    Refused,
};

// The parser filled from the arguments with the editor's table, and what it
// asks for.
EditorCommandLineOutcome ParseEditorCommandLine(int argc, const char* const* argv, wxCmdLineParser& parser);
// Whether "--allow-outside-files" was given: a build from the command line
// of a project whose plug-ins are not trusted then packs the files it takes
// from outside the project folder instead of refusing them.
bool CommandLineAllowsOutsideFiles();
// The help on standard output, the version with a line end on standard
// output, a refusal's word and the usage on standard error; the exit status
// (0, or 2 for a refusal). Nothing for Run.
int AnswerEditorCommandLine(EditorCommandLineOutcome outcome, const wxCmdLineParser& parser);

// The project named on the command line, relative to the directory the
// editor was started in: the start-up moves into the program's directory
// before the project loads.
wxString CommandLineProjectPath(const wxString& param, const wxString& startDirectory);

// The platform number of a name (case ignored), or -1 for a name that is not
// in the table; an empty name is Windows (0).
int32_t FindBuildPlatform(const wxString& name);
constexpr int32_t kBuildPlatformCount = 8;
const char* BuildPlatformName(int32_t number);

// "version build\nyear-month-day hh:mm:ss\nedition", no newline at the end.
wxString EditorVersionText();
// "version build year-month-day hh:mm:ss" on one line, for the home page.
wxString EditorVersionLine();
