#include "debugger/DebugServerThread.h"

#include "application/DebugRuns.h"
#include "application/ScriptBreakpoints.h"
#include "debug/DebugPort.h"
#include "debug/DebugTokenProof.h"
#include "debug/TDebugServer.h"
#include "platform/DebugLink.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/PostedEvents.h"

#include <cstdlib>
#include <memory>
#include <thread>

namespace {

struct ServerThread {
    std::unique_ptr<TDebugServer> server;
    std::thread thread;
};

ServerThread& TheThread() {
    static ServerThread running;
    return running;
}

// Wakes the UI thread's wait for input, so a message is taken at once.
void WakeUiThread() {
    Event wake;
    PostEvent(nullptr, wake);
}

// The longest wait for the link while nothing arrives: how soon the thread
// sees that the editor quits.
constexpr int kIdleWaitMs = 50;
// A test names the port its editor listens on through this variable.
constexpr const char* kPortVariable = "TESSARLINE_DEBUG_PORT";

std::string& Standing() {
    static std::string token;
    return token;
}

std::string TagText(uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((tag >> (24 - 8 * i)) & 0xFF);
    return text;
}

} // namespace

// The port asked for: the environment's when it names one, else the given.
int RequestedDebugPort(int port) {
    const char* named = std::getenv(kPortVariable);
    if (named == nullptr) return port;
    int32_t value = 0;
    if (ParseDebugPort(named, value)) return value;
    if (GetLogLevel() >= 0)
        Log(0, L"%s='%s' is no port from 1 to 65535; the debugger listens on port %d.",
            wxString::FromStdString(kPortVariable).wc_str(), wxString::FromStdString(named).wc_str(), port);
    return port;
}

// The port asked for, or, when another program holds it, one the system
// gives: every editor debugs its own player.
void ListenOnOwnPort(TDebugServer& server, int port) {
    TDebugListening& listening = DebugListening();
    listening = TDebugListening();
    std::string problem;
    if (server.Listen("127.0.0.1", port, &problem) || server.Listen("127.0.0.1", 0, &problem)) {
        listening.port = server.LocalPort();
        return;
    }
    listening.problem = problem;
}

DebugMessageQueue& DebugMessages() {
    static DebugMessageQueue queue;
    return queue;
}

std::atomic<bool>& EditorQuitting() {
    static std::atomic<bool> quitting{false};
    return quitting;
}

bool DebugServerLoop::Step() {
    const bool wasConnected = server.IsConnected();
    std::string payload;
    const uint32_t tag = server.ReadMessage(payload);
    const bool connected = server.IsConnected();
    if (wasConnected && !connected) {
        files.Clear();
        if (proven) {
            std::lock_guard<std::mutex> hold(DebugMessages().mutex);
            DebugMessages().sessionEnded = true;
            WakeUiThread();
        }
        proven = false;
    }
    if (!wasConnected && connected) proven = false;
    // A connection's wait for its proof starts when this loop first sees it.
    if (!connected || proven) connectedAt.reset();
    if (connected && !proven && !connectedAt) connectedAt = std::chrono::steady_clock::now();
    if (connected && !proven) {
        Prove(tag, payload);
        return wasConnected != connected || tag != TDebugServer::kNoMessage;
    }
    if (tag != TDebugServer::kNoMessage) Handle(tag, std::move(payload));
    return wasConnected != connected || tag != TDebugServer::kNoMessage;
}

void DebugServerLoop::Prove(uint32_t tag, const std::string& payload) {
    // However busy, a connection proves itself in time or goes.
    const auto waited = std::chrono::steady_clock::now() - *connectedAt;
    if (waited > std::chrono::milliseconds(kProofWaitMs)) {
        Refuse();
        return;
    }
    if (tag == TDebugServer::kNoMessage) {
        if (server.PendingBytes() > kMaxHelloBytes) Refuse();
        return;
    }
    // The player's log reaches the link from its connect on, before its
    // hello: such lines are let go unread; anything else is no player's.
    if (tag == MakeDebugTag("LOGM")) return;
    if (tag != MakeDebugTag("INIT")) {
        Refuse();
        return;
    }
    for (const std::string& token : {LatestDebugToken(), StandingDebugToken()}) {
        std::string nonce;
        if (!CheckPlayerHello(token, payload, nonce) || usedNonces.count(nonce) != 0) continue;
        usedNonces.insert(nonce);
        proven = true;
        server.SetProven();
        {
            // The session answers with the breakpoints and the editor's proof.
            std::lock_guard<std::mutex> hold(DebugMessages().mutex);
            DebugMessages().peerText = server.GetPeerName();
            DebugMessages().messages.push_back({tag, DebugProof(token, kEditorProofLabel, nonce)});
        }
        WakeUiThread();
        return;
    }
    Refuse();
}

void DebugServerLoop::Refuse() {
    if (GetLogLevel() >= 0)
        Log(0, L"%s", L"A program without this run's token connected to the debugger; its link is dropped.");
    server.DropPeer();
    {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().peerRefused = true;
    }
    WakeUiThread();
}

void DebugServerLoop::Run(const std::atomic<bool>& stop) {
    // Messages are drained back to back and a frame that is still arriving
    // is read on at once; an idle link waits on its socket.
    while (!stop)
        if (!Step() && !server.ReadBytesLastStep()) server.WaitForInput(kIdleWaitMs);
}

void DebugServerLoop::Handle(uint32_t tag, std::string&& payload) {
    if (GetLogLevel() >= 2)
        Log(2, L"%ls %ls", wxString::FromStdString(TagText(tag)).wc_str(),
            wxString::FromStdString(payload).wc_str());
    {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        files.SetProjectFile(DebugMessages().projectFile);
    }
    const bool served = files.Handle(tag, payload, [this](uint32_t replyTag, const std::string& reply) {
        server.Send(replyTag, reply);
    });
    if (served) return;
    {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().messages.push_back({tag, std::move(payload)});
    }
    WakeUiThread();
}

bool StartDebugServer(int port) {
    ServerThread& running = TheThread();
    if (running.server != nullptr) return false;
    running.server = std::make_unique<TDebugServer>();
    EditorDebugServer() = running.server.get();
    EditorQuitting() = false;
    // Here, not on the thread: the first debug run needs the port.
    ListenOnOwnPort(*running.server, RequestedDebugPort(port));
    // Before the thread starts, which reads it unlocked.
    Standing() = NewDebugNonce();
    if (DebugListening().port != 0 && !Standing().empty())
        WriteDebugTokenFile(DebugListening().port, Standing());
    running.thread =
        std::thread([server = running.server.get()] { DebugServerLoop(*server).Run(EditorQuitting()); });
    return true;
}

std::string StandingDebugToken() {
    return Standing();
}

void StopDebugServer() {
    ServerThread& running = TheThread();
    EditorQuitting() = true;
    if (running.thread.joinable()) running.thread.join();
    if (running.server != nullptr && DebugListening().port != 0) RemoveDebugTokenFile(DebugListening().port);
    EditorDebugServer() = nullptr;
    running.server.reset();
}
