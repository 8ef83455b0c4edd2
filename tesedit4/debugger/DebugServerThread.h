#pragma once

// The editor's end of the debugger link: one thread that accepts a player
// on 127.0.0.1:40001 (or the port a test names in TESSARLINE_DEBUG_PORT;
// when another program holds it, a port the system gives, which
// DebugListening() names), answers its file requests itself and queues every
// other message for the UI thread, which drains the queue once a pass
// (DebugSession.h). Lock order: the queue's mutex, then the server's; the
// thread never holds both.

#include "application/DebugRuns.h"
#include "debugger/NetworkFiles.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TDebugServer;

struct DebugMessage {
    uint32_t tag = 0;
    std::string payload;
};

struct DebugMessageQueue {
    std::mutex mutex;
    std::vector<DebugMessage> messages;
    // Notices for the status bar, taken and reset by the UI thread.
    bool sessionEnded = false;
    std::string peerText;
    bool peerRefused = false;
    // The open project's file, which the UI thread keeps current for the
    // file requests.
    std::string projectFile;
};

DebugMessageQueue& DebugMessages();
std::atomic<bool>& EditorQuitting();

// One pass of the thread over a server: accept or read, the connection's
// notices, at most one message handled. A new connection is served only
// once its "INIT" proves the latest run's token or the editor's standing
// one (DebugTokenProof.h): before that, nothing is answered or queued (log
// lines that come first are let go), and anything else (another frame, a
// long or late hello) drops it.
class DebugServerLoop {
public:
    // A hello is a nonce and a digest, a log line before it one line: no
    // frame before the proof is longer.
    static constexpr size_t kMaxHelloBytes = 64 << 10;
    // A connection that has not proven itself by then is dropped.
    static constexpr int kProofWaitMs = 5000;

    explicit DebugServerLoop(TDebugServer& server) : server(server) {}
    // One message or connection change handled; false when there was none.
    bool Step();
    // Steps until stop is set, waiting on the link while nothing comes.
    void Run(const std::atomic<bool>& stop);
    const NetworkFileTable& Files() const { return files; }

private:
    TDebugServer& server;
    NetworkFileTable files;
    bool proven = false;
    std::optional<std::chrono::steady_clock::time_point> connectedAt;
    // The nonces proven so far: a hello seen once proves nothing again.
    std::set<std::string> usedNonces;

    // Takes the payload over: a large frame is queued without a copy.
    void Handle(uint32_t tag, std::string&& payload);
    // The connection's first frame, or the wait for it.
    void Prove(uint32_t tag, const std::string& payload);
    void Refuse();
};

// The token a player started by hand proves (DebugTokenFilePath): made at
// the server's start.
std::string StandingDebugToken();

// The port a test names in TESSARLINE_DEBUG_PORT (a number from 1 to 65535;
// anything else is logged and passed over), else the given one.
int RequestedDebugPort(int port);
// Listens on 127.0.0.1 and the port or, when another program holds it, one
// the system gives; DebugListening() says which, or why neither.
void ListenOnOwnPort(TDebugServer& server, int port);

// Listens on 127.0.0.1 and the port (see above) and starts the thread, once.
// The server becomes EditorDebugServer() for the editor's sends. True when
// this call started it.
bool StartDebugServer(int port = kUsualDebugPort);
// Sets EditorQuitting and waits for the thread.
void StopDebugServer();
