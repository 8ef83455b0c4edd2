#pragma once

// A plug-in's Lua runs in the editor's own state and on its UI thread, so a
// plug-in that loops or eats memory would hold the editor for good. While
// its code runs: after 5 s the author is asked whether to stop it (Wait asks
// again 5 s later), the editor's quit signal stops it at once, nobody being
// there to ask (a build from the command line) stops it when the question
// would come, and it may make the state grow by 512 MiB at most. UI thread
// only.

#include "lua/LuaRunGuard.h"

#include <cstdint>
#include <string>

class TPluginRunGuard {
public:
    static constexpr int64_t kAskEveryMs = 5000;
    static constexpr size_t kGrowthLimitMiB = 512;

    // name: the plug-in's folder name, as the texts show it.
    explicit TPluginRunGuard(const std::string& name);
    // The text the plug-in fails with when the guard ended its run (a full
    // collection gives its memory back first); empty when it did not.
    std::string Failure();

private:
    std::string m_name;
    int64_t m_askAtMs = kAskEveryMs;
    int64_t m_ranSeconds = 0;
    TLuaRunGuard m_guard;

    bool ShouldStop(int64_t ranMs);
};
