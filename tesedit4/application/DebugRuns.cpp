/*
 * Holds the process's single listening state and single debug run, and derives from them whether a
 * player may start, which address it gets and how its end is reported. A start asks for the
 * refusal first, since the option text is built from the port without checking it for 0.
 */
#include "application/DebugRuns.h"

#include "application/ScriptBreakpoints.h"
#include "platform/Process.h"

TDebugListening& DebugListening() {
    static TDebugListening listening;
    return listening;
}

TDebugRun& DebugRun() {
    static TDebugRun run;
    return run;
}

std::string DebugRunRefusal() {
    const TDebugListening& listening = DebugListening();
    if (listening.port == 0)
        return "The debugger could not start: " +
               (listening.problem.empty() ? std::string("it does not listen") : listening.problem);
    const TDebugRun& run = DebugRun();
    if (PlayerConnected() || (run.player != 0 && ProcessIsRunning(run.player)))
        return "A player is already running under the debugger: stop it with Shift+F5 first";
    return std::string();
}

std::string DebugPlayerOption() {
    return "127.0.0.1:" + std::to_string(DebugListening().port);
}

// A process number other than the recorded one leaves the run untouched.
std::string EndDebugRun(int player) {
    TDebugRun& run = DebugRun();
    if (run.player != player) return std::string();
    // Read before the reset below, which clears it along with the player.
    const bool connected = run.connected;
    run = TDebugRun();
    if (connected) return std::string();
    return "The debugger could not start: the player ended before it connected to 127.0.0.1:" +
           std::to_string(DebugListening().port);
}
