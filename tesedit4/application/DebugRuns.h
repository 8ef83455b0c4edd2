#pragma once

// Where this editor's debugger listens and the one debug run it serves. An
// editor takes the debugger's usual port when it is free and otherwise one
// the system gives, which its debug runs pass to their player; a second
// player under the same debugger would hang in its handshake, so F5 and the
// profiler start one only while no other runs.

#include <string>

// The port a player looks for the debugger on when its option names none.
constexpr int kUsualDebugPort = 40001;

struct TDebugListening {
    // The port listened on; 0 while not listening.
    int port = 0;
    // Why listening failed; empty unless it did.
    std::string problem;
};

TDebugListening& DebugListening();

struct TDebugRun {
    // The started debug player's process; 0 while none runs.
    int player = 0;
    // Whether it has connected (its handshake was answered).
    bool connected = false;
};

TDebugRun& DebugRun();

// The status row's text for why no debug player may start now, empty when
// one may: the debugger does not listen, or a player runs under it.
std::string DebugRunRefusal();

// The "-deb" option's value for a debug run's player.
std::string DebugPlayerOption();

// The debug run's player ended: the run is over. Returns the status row's
// text when it never connected, else empty.
std::string EndDebugRun(int player);
