/*
 * Turns the program's argument words into settings in three steps: parse them against the option
 * table, print the help or a refusal, and store the parsed values. The parser object carries the
 * result from step to step, so parsing has to come first. Storing fills the working settings and
 * the player state, and a few options also act at once outside both, such as the save path. The
 * "given" flags record which options were on the command line, apart from the values themselves. A
 * malformed resolution, log level, savegame number or debugger port does not change the outcome;
 * that depends on unknown option words alone.
 */
#include "game/control/CommandLine.h"

#include "debug/DebugPort.h"
#include "debug/TDebugClient.h"
#include "files/ContainerPasswords.h"
#include "game/control/PlayerState.h"
#include "game/control/SavegameDump.h"
#include "game/control/TPlayerSettings.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxCmdLineParser.h"
#include "platform/wxFileName.h"

#include <cstdio>
#include <string>

namespace {

// The second column is the name the code below looks options up by, so a short name changed here
// has to be changed there too. The CmdLineParam row is the bare word fetched with GetFirstParam,
// and the CmdLineEnd row closes the table.
const TCmdLineEntryDesc kOptions[] = {
    {CmdLineSwitch, "w", "window", "no full screen", 0},
    {CmdLineSwitch, "re", "resizeable", "window is resizeable", 0},
    {CmdLineSwitch, "tc", "compression", "texture compression", 0},
    {CmdLineSwitch, "ns", "nosounds", "disable sounds", 0},
    {CmdLineSwitch, "nv", "novideos", "disable videos", 0},
    {CmdLineOption, "prof", "profile", "profiling mode", 0},
    {CmdLineOption, "r", "resolution",
     "resolution of full screen mode (game|auto|desktop) or window size in windowed mode (e.g. 640x480 for a "
     "game "
     "with resolution 320x240)",
     0},
    {CmdLineOption, "ll", "loglevel", "log level for log messages (error|warning|info)", 0},
    {CmdLineOption, "lf", "logfile",
     "optional path and filename for log file. this can be useful to create a log file before the input file "
     "is "
     "loaded. Otherwise the log file is created after the input file was loaded.",
     0},
    {CmdLineOption, "s", "savegame", "load savegame", 0},
    {CmdLineOption, "g", "graphics", "graphics interface", 0},
    {CmdLineOption, "l", "language", "game language", 0},
    {CmdLineOption, "uld", "uselocaldir",
     "use local directory (default) for savegames, otherwise a common directory will be used (true|false)",
     0},
    {CmdLineOption, "dbo", "depthbufferopt", "", 0},
    {CmdLineOption, "dev", "device", "graphics device: dx11 | dx9 | gl", 0},
    {CmdLineOption, "p", "password", "", 0},
    {CmdLineOption, "sc", "scene", "name of start scene", 0},
    {CmdLineOption, "deb", "debugger", "debugger adress", 0},
    {CmdLineOption, "dec", "decode", "decode  savegame", 0},
    {CmdLineSwitch, "net", "network", "network files", 0},
    {CmdLineOption, "sp", "savepath", "override save path", 0},
    {CmdLineSwitch, "doc", "gendoc", "gendoc", 0},
    {CmdLineSwitch, "v", "version", "version", 0},
    {CmdLineParam, nullptr, nullptr, "input file", 0},
    {CmdLineEnd, nullptr, nullptr, nullptr, 0},
};

bool Found(const wxCmdLineParser& parser, const wchar_t* name) {
    return parser.Found(wxString(name));
}

bool FoundValue(const wxCmdLineParser& parser, const wchar_t* name, wxString& value) {
    return parser.FoundValue(wxString(name), value);
}

void TakeResolution(const wxString& value, TPlayerSettings& settings) {
    // A message of level n is logged when the current level is at least n: this warning has level
    // 1, hence the test for more than 0, while level 0 messages test for at least 0.
    if (!ParseResolution(value, settings.resolutionMode, settings.width, settings.height) &&
        GetLogLevel() > 0)
        Log(1, L"Invalid value for command line parameter 'resolution'.");
}

void TakeLogLevel(const wxString& value, TWorkingSettings& working) {
    if (!ParseLogLevel(value, working.startupLogLevel) && GetLogLevel() > 0)
        Log(1, L"Invalid value for command line parameter 'loglevel'.");
}

// A savegame number is decimal digits, negative (the start action runs) or
// not; any other text, a path among them, is no number: said, and the game
// starts as without the option.
void TakeSavegameNumber(const wxString& value, TWorkingSettings& working) {
    const std::string text = value.ToUtf8();
    // The index of the first digit: 1 after a leading minus, otherwise 0. Searching backwards from
    // position 0 looks at the first character only.
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    // A lone "-" fails here, as its size 1 is not greater than 1. The limit of 18 digits keeps the
    // later conversion in range: 999999999999999999 is below the 64-bit maximum of about 9.22e18,
    // so std::stoll cannot throw.
    bool valid = text.size() > digits && text.size() - digits <= 18;
    for (size_t i = digits; valid && i < text.size(); ++i)
        valid = text[i] >= '0' && text[i] <= '9';
    if (!valid) {
        if (GetLogLevel() > 0) Log(1, L"Invalid value for command line parameter 'savegame'.");
        return;
    }
    working.savegameNumber = std::stoll(text);
}

// "host:port": the editor's host and the port its debugger listens on; no
// port is the debugger's usual one, and a port that is no number from 1 to
// 65535 is said in the log and the usual one taken. An empty host means
// this machine: the editor listens on the loopback address, and a debugger
// is never looked for on another machine unless it is named. The host is
// judged in the form it is used in: units its UTF-8 form drops (a lone
// surrogate) leave it as empty as no host at all.
void TakeDebugger(const wxString& value, TPlayerState& state) {
    const int colon = value.Find(wxString(L":"));
    if (colon < 0) return;
    const std::string host = value.Left(colon).ToUtf8();
    state.debuggerHost = host.empty() ? std::string("127.0.0.1") : host;
    state.debuggerRequested = 1;
    // For "myhost:" this part is empty and the usual port set on the next line stays; for
    // "myhost:9000" it is "9000" and goes through ParseDebugPort.
    const std::string port = value.Mid(static_cast<size_t>(colon) + 1).ToUtf8();
    state.debuggerPort = TDebugClient::kPort;
    if (port.empty()) return;
    if (!ParseDebugPort(port, state.debuggerPort)) {
        // Set again, so that the port does not depend on what a failed parse left in it.
        state.debuggerPort = TDebugClient::kPort;
        if (GetLogLevel() >= 0)
            Log(0, L"The debugger's port '%s' is no number from 1 to 65535; port %d is used.",
                wxString::FromStdString(port).wc_str(), TDebugClient::kPort);
    }
}

// An absent "w", "re" or "tc" leaves its setting as it was, so these switches can turn a setting
// one way but never back. The sound and video flags are assigned outright and become false when
// the switch is absent.
void TakeSwitches(const wxCmdLineParser& parser, TWorkingSettings& working) {
    TPlayerSettings& settings = working.settings;
    if (Found(parser, L"w")) {
        settings.Fullscreen = false;
        working.given.window = true;
    }
    if (Found(parser, L"re")) {
        settings.Resizeable = true;
        working.given.resizeable = true;
    }
    if (Found(parser, L"tc")) {
        settings.UseTextureCompression = true;
        working.given.compression = true;
    }
    working.given.noSounds = Found(parser, L"ns");
    working.given.noVideos = Found(parser, L"nv");
}

} // namespace

TCommandLineOutcome ParseCommandLine(int argc, char** argv, wxCmdLineParser& parser) {
    parser.SetArgs(argc, argv);
    parser.SetDesc(kOptions);
    parser.Parse();
    const wxArrayString& unknown = parser.GetUnknownOptions();
    if (unknown.IsEmpty()) return TCommandLineOutcome::Play;
    // The first unknown word decides: "--help -x" gives the help, while "-x --help" is refused
    // because of "-x".
    return wxCmdLineParser::IsHelpWord(unknown[0]) ? TCommandLineOutcome::Help : TCommandLineOutcome::Refused;
}

// Needs the same parser that ParseCommandLine filled. Refused comes only from a list of unknown
// words that is not empty, which is why element 0 can be read below.
void AnswerCommandLine(TCommandLineOutcome outcome, const wxCmdLineParser& parser) {
    if (outcome == TCommandLineOutcome::Play) return;
    const std::string usage = parser.Usage(wxString(L"tesplayer")).ToUtf8();
    if (outcome == TCommandLineOutcome::Help) {
        std::fputs(usage.c_str(), stdout);
        std::fflush(stdout);
        return;
    }
    std::fprintf(stderr, "tesplayer: unknown option '%s'\n%s", parser.GetUnknownOptions()[0].ToUtf8().c_str(),
                 usage.c_str());
    std::fflush(stderr);
}

void TakeCommandLineOptions(const wxCmdLineParser& parser, TWorkingSettings& working, TPlayerState& state) {
    TPlayerSettings& settings = working.settings;
    wxString value;
    // Has to come before "dec", which passes settings.File on together with the savegame.
    if (parser.GetParamCount() > 0) settings.File = parser.GetFirstParam();
    if (FoundValue(parser, L"dec", value)) DumpSavegame(value, settings.File);
    TakeSwitches(parser, working);
    if (FoundValue(parser, L"p", value)) SetGameDataPassword(value);
    if (FoundValue(parser, L"r", value)) {
        working.given.resolution = true;
        TakeResolution(value, settings);
    }
    if (FoundValue(parser, L"ll", value)) {
        working.given.logLevel = true;
        TakeLogLevel(value, working);
    }
    // Just the presence of the option is noted here; its path is not read.
    working.given.logFile = Found(parser, L"lf");
    if (FoundValue(parser, L"s", value)) TakeSavegameNumber(value, working);
    if (FoundValue(parser, L"l", value)) {
        settings.Language = value;
        working.given.language = true;
    }
    if (FoundValue(parser, L"deb", value)) TakeDebugger(value, state);
    if (Found(parser, L"net")) {
        state.networkFiles = true;
        NetworkFilesEnabled = true;
    }
    state.docFlag = Found(parser, L"doc");
    if (FoundValue(parser, L"sp", value)) SetUserDataDirOverride(PathCollapseDots(value));
    // Has to follow "deb", since profiling is taken only when a debugger host is set. Of the
    // values, exactly "lua" and "frame" have an effect, and a flag that is already on stays on.
    if (FoundValue(parser, L"prof", value) && !state.debuggerHost.empty()) {
        state.luaProfiling = state.luaProfiling || value == wxString(L"lua");
        state.frameProfiling = state.frameProfiling || value == wxString(L"frame");
    }
    if (FoundValue(parser, L"sc", value)) state.startSceneName = value;
}
