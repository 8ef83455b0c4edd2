/*
 * Turns the argument list into one outcome, answers the outcomes that end the run early, and
 * supplies the platform, version and path helpers used around a build. Parsing has to come first:
 * it fills the parser that the answer reads and sets the outside-files flag. Platform names and
 * numbers are converted both ways through one table.
 */
#include "application/EditorCommandLine.h"

#include "platform/Version.h"
#include "platform/wxFileName.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const TCmdLineEntryDesc kEntries[] = {
    {CmdLineSwitch, "b", "build", "start a build", 0},
    {CmdLineOption, "p", "buildplatform", "buildplatform", 0},
    {CmdLineOption, "t", "buildtarget", "buildtarget", 0},
    {CmdLineOption, "dev", "device", "select device", 0},
    {CmdLineSwitch, "v", "version", "get version", 0},
    {CmdLineParam, nullptr, nullptr, "input file", 0},
    {CmdLineEnd, nullptr, nullptr, nullptr, 0},
};

struct BuildPlatform {
    const char* name;
    const char* icon;
};

// The position of a row is the number handed to the build, so reordering rows changes what a
// number means. The array size is fixed: a row too many does not compile, while a row too few
// leaves a null name for the lookup to read.
const BuildPlatform kPlatforms[kBuildPlatformCount] = {
    {"Windows", "windows.png"}, {"Mac", "mac.png"},   {"Linux", "linux.png"}, {"Android", "android.png"},
    {"Android Project", "android.png"}, {"iOS", "ios.png"}, {"HTML5", "html5.png"}, {"TesFiles", "tes.png"},
};

constexpr int kBadCommandLine = 2;

constexpr const char* kAllowOutsideFiles = "--allow-outside-files";
bool g_allowOutsideFiles = false;

// The build's own data.
constexpr int kEditorBuild = 1251;
constexpr const char* kEditorBuildTime = "2026-08-03 12:10:45";
constexpr const char* kEditorEdition = "full";

} // namespace

// Unknown words are judged before "-v", and only the first of them counts: "--help --bad" gives
// Help, "--bad --help" gives Refused, and "-v --bad" is Refused too.
EditorCommandLineOutcome ParseEditorCommandLine(int argc, const char* const* argv, wxCmdLineParser& parser) {
    // The parser knows no long names: this one is taken out before it reads.
    std::vector<const char*> args;
    // Cleared on each parse, so an earlier parse cannot leave the permission switched on.
    g_allowOutsideFiles = false;
    for (int i = 0; i < argc; ++i) {
        // Index 0 is the program's own name and is kept whatever it says; the null test protects
        // strcmp.
        if (i > 0 && argv[i] != nullptr && std::strcmp(argv[i], kAllowOutsideFiles) == 0)
            g_allowOutsideFiles = true;
        else
            args.push_back(argv[i]);
    }
    parser.SetArgs(int(args.size()), args.data());
    parser.SetDesc(kEntries);
    parser.Parse();
    const wxArrayString& unknown = parser.GetUnknownOptions();
    if (!unknown.IsEmpty()) {
        if (wxCmdLineParser::IsHelpWord(unknown[0])) return EditorCommandLineOutcome::Help;
        if (unknown[0] == wxString(L"--version")) return EditorCommandLineOutcome::Version;
        return EditorCommandLineOutcome::Refused;
    }
    return parser.Found(wxString(L"v")) ? EditorCommandLineOutcome::Version : EditorCommandLineOutcome::Run;
}

bool CommandLineAllowsOutsideFiles() {
    return g_allowOutsideFiles;
}

int AnswerEditorCommandLine(EditorCommandLineOutcome outcome, const wxCmdLineParser& parser) {
    // Built ahead of the switch because help and refusal both print it. The outside-files line is
    // appended by hand, as that option is missing from the parser's table.
    const std::string usage = parser.Usage(wxString(L"tesedit")).ToUtf8() + "  " + kAllowOutsideFiles +
                              "  with -b: pack files from outside the folder of a project not trusted\n";
    switch (outcome) {
    case EditorCommandLineOutcome::Run:
        return 0;
    case EditorCommandLineOutcome::Help:
        std::fputs(usage.c_str(), stdout);
        std::fflush(stdout);
        return 0;
    case EditorCommandLineOutcome::Version:
        std::fputs((EditorVersionText().ToUtf8() + "\n").c_str(), stdout);
        std::fflush(stdout);
        return 0;
    case EditorCommandLineOutcome::Refused:
        break;
    }
    // Element 0 exists here because parsing returns Refused only with a non-empty list of unknown
    // words; pass the same parser that produced the outcome.
    std::fprintf(stderr, "tesedit: unknown option '%s'\n%s", parser.GetUnknownOptions()[0].ToUtf8().c_str(),
                 usage.c_str());
    std::fflush(stderr);
    return kBadCommandLine;
}

// The whole name has to match: "linux" gives 2, "android" 3 and "android project" 4, while
// "android pro" gives -1.
int32_t FindBuildPlatform(const wxString& name) {
    // The platform a build without "-p" has always made.
    if (name.IsEmpty()) return 0;
    for (int32_t i = 0; i < kBuildPlatformCount; ++i)
        if (name.CmpNoCase(wxString::FromCStr(kPlatforms[i].name)) == 0) return i;
    return -1;
}

// A number outside the table, such as the -1 of a failed lookup, gives an empty string and not
// null, so the result can go straight into a text.
const char* BuildPlatformName(int32_t number) {
    return number >= 0 && number < kBuildPlatformCount ? kPlatforms[number].name : "";
}

wxString EditorVersionLine() {
    // The temporary strings behind these wc_str() pointers live until the full expression ends,
    // which is after Format has returned.
    return wxString::Format(L"%s %d %s", wxString::FromCStr(ProgramVersion()).wc_str(), kEditorBuild,
                            wxString::FromCStr(kEditorBuildTime).wc_str());
}

wxString EditorVersionText() {
    return wxString::Format(L"%s %d\n%s\n%s", wxString::FromCStr(ProgramVersion()).wc_str(), kEditorBuild,
                            wxString::FromCStr(kEditorBuildTime).wc_str(),
                            wxString::FromCStr(kEditorEdition).wc_str());
}

// "games/a.ked" started from "/home/u" becomes "/home/u/games/a.ked". An empty param stays empty,
// so a build target that was not given does not turn into the start directory.
wxString CommandLineProjectPath(const wxString& param, const wxString& startDirectory) {
    if (param.IsEmpty() || PathIsAbsolute(param) || startDirectory.IsEmpty()) return param;
    wxString path = startDirectory;
    if (!path.EndsWith(wxString(L"/"))) path += L"/";
    return path + param;
}
