#pragma once

// The player's end of the remote-debugger link: one TCP connection to the
// editor's server (see DebugFrames.h for the framing). It carries log lines
// and network-file requests, runs the start-up handshake, the per-frame poll
// of the editor's commands and the break loop of a stopped script, and owns
// the frame and Lua call profilers, whose results it sends.
//
// Locking: every request-and-answer exchange (the poll, the break loop, a
// network file request) holds LogLock and then LinkLock for its whole length;
// the writes of one frame hold LinkLock.

#include "debug/DebuggerState.h"
#include "platform/DebugRequestLink.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <utility>

struct lua_State;
class TFrameProfiler;
class TLuaCallProfiler;
class TRemoteConsole;

// What the client takes from the system; tests replace it.
struct TDebugClientSystem {
    // Ends the process with the status (the editor's "EXIT", a lost link).
    void (*endProcess)(int status);
    timespec (*monotonicNow)();
    void (*sleepMs)(int milliseconds);
};

class TDebugClient : public TDebugRequestLink {
public:
    static constexpr int kPort = 40001;
    // An attempt that neither succeeds nor is refused within this counts as failed.
    static constexpr int kConnectTimeoutMs = 2000;
    // The exit status after a lost link that cannot be made again.
    static constexpr int kLostLinkStatus = 0;
    // The environment variable through which the editor that starts a
    // player hands it the token its debugger will show (not the command
    // line, which every user of the machine can read).
    static constexpr const char* kDebugTokenVariable = "TESSARLINE_DEBUG_TOKEN";
    static constexpr int kMaxPollCommands = 100;

    TDebugClient();
    ~TDebugClient() override;
    TDebugClient(const TDebugClient&) = delete;
    TDebugClient& operator=(const TDebugClient&) = delete;

    static const TDebugClientSystem& DefaultSystem();
    void SetSystem(const TDebugClientSystem& system);

    // --- The link ---
    // Connects to host (a dotted IPv4 address or a name) and port, both kept
    // for a later reconnect. Logs the reason at info level and returns false
    // on failure.
    bool Connect(const std::string& host, int port);
    void Disconnect();
    bool IsConnected() const override { return m_socket.load() >= 0; }
    // A frame without payload.
    void SendTag(uint32_t tag);
    void Send(uint32_t tag, const std::string& payload) override;
    // The log writer's path: never logs.
    void SendData(uint32_t tag, const void* data, size_t size) override;
    // The first frame a reply wait left aside, else the next complete frame
    // of the link. A lost link is made once more or ends the process; a
    // frame that cannot be one (see DebugFrames.h) drops the link with a log
    // line.
    uint32_t ReadMessage(std::string& payload) override;
    bool AwaitReply(uint32_t tag, std::string& payload) override;

    // A connect to a port of this machine with no listener can meet itself
    // when the system picks that same port for the local end (both ends'
    // opens cross); such a link would echo "INIT" back and never "STRT".
    static bool IsConnectedToItself(int socket);

    // --- Debugger control ---
    // Installs the Lua hook on the game's state (not with the frame
    // profiler), sends "INIT" with the proof of the run's token (from the
    // environment, else the editor's token file for the port) and takes
    // breakpoints until "STRT", which must hold the editor's proof, else the
    // peer is dropped with a log line and its breakpoints are not taken
    // (DebugTokenProof.h). False when the link closed first or was dropped.
    bool Handshake();
    // The frame's poll: the commands that have arrived, remote console input
    // included, at most kMaxPollCommands of them; the rest wait for the next
    // frames, so that a burst from the editor never stops the game.
    void Poll();
    // The Lua hook's poll inside a running script: pause, breakpoints and
    // "EXIT" only; console input waits for the next frame.
    void PollInsideScript();
    // Stops the running script: sends the state's stack with its variables
    // and waits for the editor's commands (Lua breakpoints, pauses, steps,
    // errors). error is the script error's message, or null.
    void BreakLoop(lua_State* state, const char* error);
    // Stops interpreted Orlin code with its stack message and call depth.
    void RunOrlinBreakLoop(const std::string& stack, int32_t depth) { RunBreakLoop(stack, depth, nullptr); }
    // True while a break loop runs: the Lua hook then stands aside, so that
    // an evaluated expression neither stops nor polls.
    bool InBreakLoop() const { return m_inBreakLoop; }
    // The text console that remote input reaches; null: none.
    void SetConsole(TRemoteConsole* console) { m_console = console; }

    // --- Profilers ---
    // Single flag tests while the profilers are off: these stay in hot paths.
    void ProfilerBeginZone(int32_t kind, const char* name, int32_t thread) {
        if (FrameProfilerOn) BeginZone(kind, name, thread);
    }
    void ProfilerEndZone(int32_t /*kind*/, int32_t thread) {
        if (FrameProfilerOn) EndZone(thread);
    }
    void ProfilerEndCallZone() {
        if (LuaProfilerOn) EndCallZone();
    }
    // The frame's profile ("PFFR"); the zones are freed even when not connected.
    void SendProfileFrame();
    // The Lua call profile ("PFLU") at shut-down, then a wait that lets the
    // editor take it; nothing when no Lua code was profiled.
    void SendProfileSummary();
    // The Lua hook's profiling step on a call or return event.
    void ProfileLuaEvent(lua_State* state);

private:
    struct TFrame {
        uint32_t tag;
        std::string payload;
    };

    bool WriteFrame(uint32_t tag, const void* data, size_t size);
    // One frame straight from the link, bypassing the frames left aside.
    uint32_t ReadFromLink(std::string& payload);
    // Moves what has arrived into the input buffer; false when the link was
    // lost (and made again or not).
    bool Receive();
    void LinkLost(const std::string& reason);
    void WaitForInput(int milliseconds) const;
    void EndProcess(int status);

    // "INIT" with a fresh nonce and the proof of the token.
    void SendHello();
    bool EditorProven(const std::string& payload) const;
    void DropUnprovenEditor();

    void Poll(bool insideScript);
    void RunCommand(uint32_t tag, const std::string& payload, bool insideScript);
    void RunConsoleCommand(const std::string& payload);
    // state: the Lua state that stopped, which "LVAL" evaluates in; null
    // for Orlin, which answers it without a value.
    void RunBreakLoop(const std::string& stack, int32_t depth, lua_State* state);
    void AnswerSource(const std::string& reference);

    void BeginZone(int32_t kind, const char* name, int32_t thread);
    void EndZone(int32_t thread);
    void EndCallZone();

    TDebugClientSystem m_system;
    std::atomic<int> m_socket{-1};
    std::string m_input;
    // Where the next frame starts in m_input.
    size_t m_inputAt = 0;
    std::string m_host;
    int m_port = 0;
    // Counts connections, so that a reply wait notices a reconnect.
    uint64_t m_connection = 0;
    // The run's token and the nonce of the last hello; a link made again
    // after a hello sends one anew.
    std::string m_token;
    std::string m_nonce;
    bool m_helloSent = false;
    // Frames a reply wait took off the link; the next readers get them first.
    std::deque<TFrame> m_setAside;
    // Console input that arrived inside a running script, for the next frame.
    std::deque<std::string> m_deferredConsole;
    TRemoteConsole* m_console = nullptr;
    bool m_inBreakLoop = false;
    std::unique_ptr<TFrameProfiler> m_frameProfiler;
    std::unique_ptr<TLuaCallProfiler> m_callProfiler;
};

// The player's one client.
TDebugClient& DebugClient();

// Registers the debugger with the Lua binding: the script error function
// "debugerror", the profiler zones and the script error context. The zones
// only of the profilers that are on: call it once their flags are set.
void InstallDebuggerHooks();
