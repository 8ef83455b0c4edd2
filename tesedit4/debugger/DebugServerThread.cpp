#include "debugger/DebugServerThread.h"

#include "application/ScriptBreakpoints.h"
#include "debug/TDebugServer.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/PostedEvents.h"

#include <chrono>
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

constexpr int kIdleWaitMs = 50;

std::string TagText(uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[size_t(i)] = char((tag >> (24 - 8 * i)) & 0xFF);
    return text;
}

} // namespace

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
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().sessionEnded = true;
    }
    if (!wasConnected && connected) {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().peerText = server.GetPeerName();
    }
    if (wasConnected != connected) WakeUiThread();
    if (tag != TDebugServer::kNoMessage) Handle(tag, payload);
    return wasConnected != connected || tag != TDebugServer::kNoMessage;
}

void DebugServerLoop::Handle(uint32_t tag, const std::string& payload) {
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
        DebugMessages().messages.push_back({tag, payload});
    }
    WakeUiThread();
}

void StartDebugServer(int port) {
    ServerThread& running = TheThread();
    if (running.server != nullptr) return;
    running.server = std::make_unique<TDebugServer>();
    EditorDebugServer() = running.server.get();
    EditorQuitting() = false;
    running.thread = std::thread([server = running.server.get(), port] {
        server->Listen("127.0.0.1", port);
        DebugServerLoop loop(*server);
        // Messages are drained back to back; an idle editor looks again
        // twenty times a second, which costs it nothing measurable.
        while (!EditorQuitting())
            if (!loop.Step()) std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMs));
    });
}

void StopDebugServer() {
    ServerThread& running = TheThread();
    EditorQuitting() = true;
    if (running.thread.joinable()) running.thread.join();
    EditorDebugServer() = nullptr;
    running.server.reset();
}
