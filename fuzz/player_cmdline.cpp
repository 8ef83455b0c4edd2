// The player's command line from anywhere (a shortcut, the editor, a user):
// any argument vector is taken without faults into settings the player can
// use. The input is split at zero bytes into the arguments. "-dec" is left
// out: it writes files next to the path it is given.

#include "game/control/CommandLine.h"
#include "game/control/PlayerState.h"
#include "game/control/TPlayerSettings.h"
#include "platform/Log.h"
#include "platform/wxCmdLineParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t end; (end = input.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(input.substr(start, end - start));
    args.push_back(input.substr(start));
    std::vector<char*> argv{const_cast<char*>("tesplayer")};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    wxCmdLineParser parser;
    const TCommandLineOutcome outcome = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parser);
    // A word no option matches ends the player before anything is taken.
    Check((outcome == TCommandLineOutcome::Play) == parser.GetUnknownOptions().IsEmpty());
    if (outcome != TCommandLineOutcome::Play) return 0;
    // Asked after decoding: a word that decodes to "-dec" counts too.
    if (parser.Found(wxString(L"dec"))) return 0;
    TWorkingSettings working;
    TPlayerState state;
    TakeCommandLineOptions(parser, working, state);
    Check(working.settings.resolutionMode >= kResolutionGame &&
          working.settings.resolutionMode <= kResolutionSize);
    Check(working.startupLogLevel >= 0 && working.startupLogLevel <= 3);
    Check(state.debuggerHost.empty() == (state.debuggerRequested == 0));
    Check(!state.luaProfiling || !state.debuggerHost.empty());
    return 0;
}
