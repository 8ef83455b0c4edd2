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
#include <cstdint>
#include <mutex>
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
    // The open project's file, which the UI thread keeps current for the
    // file requests.
    std::string projectFile;
};

DebugMessageQueue& DebugMessages();
std::atomic<bool>& EditorQuitting();

// One pass of the thread over a server: accept or read, the connection's
// notices, at most one message handled.
class DebugServerLoop {
public:
    explicit DebugServerLoop(TDebugServer& server) : server(server) {}
    // One message or connection change handled; false when there was none.
    bool Step();
    // Steps until stop is set, waiting on the link while nothing comes.
    void Run(const std::atomic<bool>& stop);
    const NetworkFileTable& Files() const { return files; }

private:
    TDebugServer& server;
    NetworkFileTable files;

    void Handle(uint32_t tag, const std::string& payload);
};

// Listens on 127.0.0.1 and the port (see above) and starts the thread, once.
// The server becomes EditorDebugServer() for the editor's sends. True when
// this call started it.
bool StartDebugServer(int port = kUsualDebugPort);
// Sets EditorQuitting and waits for the thread.
void StopDebugServer();
