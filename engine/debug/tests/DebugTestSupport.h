#pragma once

// What the debugger's tests share: the client's system calls replaced by
// recorders (a process end is noted instead of done, the shut-down wait
// returns at once), a console that notes the calls remote input makes, and a
// bounded wait for a message on the client's side.

#include "debug/DebuggerState.h"
#include "debug/FrameProfiler.h"
#include "debug/RemoteConsole.h"
#include "debug/TDebugClient.h"
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace debugtest {

inline std::vector<int>& Ends() {
    static std::vector<int> ends;
    return ends;
}

inline std::vector<int>& Sleeps() {
    static std::vector<int> sleeps;
    return sleeps;
}

inline TDebugClientSystem RecordingSystem(TMonotonicClock clock = MonotonicNow) {
    return TDebugClientSystem{[](int status) { Ends().push_back(status); }, clock,
                              [](int milliseconds) { Sleeps().push_back(milliseconds); }};
}

// Fresh debugger state and recorders for a test.
inline void ResetDebugger() {
    Debugger() = TDebuggerState();
    FrameProfilerOn = false;
    LuaProfilerOn = false;
    Ends().clear();
    Sleeps().clear();
}

struct RecordingConsole : TRemoteConsole {
    std::vector<std::string> calls;

    bool HandleKey(int32_t kind, const wchar_t* text, int32_t key, int32_t modifiers) override {
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += static_cast<char>(*c);
        calls.push_back("key " + std::to_string(kind) + " '" + narrow + "' " + std::to_string(key) + " " +
                        std::to_string(modifiers));
        return true;
    }
    void SetDiagnostics(bool on) override { calls.push_back(std::string("diagnostics ") + (on ? "on" : "off")); }
    void SetOpen(bool open) override { calls.push_back(std::string("open ") + (open ? "yes" : "no")); }
};

// The next message on the client, polled for up to two seconds.
inline uint32_t WaitForMessage(TDebugClient& client, std::string& payload) {
    for (int i = 0; i < 400; ++i) {
        const uint32_t tag = client.ReadMessage(payload);
        if (tag != TDebugClient::kNoMessage || !client.IsConnected()) return tag;
        SleepMs(5);
    }
    return TDebugClient::kNoMessage;
}

} // namespace debugtest
