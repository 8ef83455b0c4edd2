// What arrives from the editor's debugger server may be anything: the
// client takes frames out of any byte stream without faults, a frame it
// returns is one that was whole in the stream, and a stream that ends or goes
// out of step leaves it disconnected. Each input goes over a fresh loopback
// connection; the editor then goes away for good.

#include "debug/FrameProfiler.h"
#include "debug/TDebugClient.h"
#include "debug/tests/TestServer.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = (SetLogLevel(-1), 0);
    (void)quiet;
    TestServer server;
    TDebugClient client;
    // A lost link ends the player; here it only leaves the client closed.
    client.SetSystem(TDebugClientSystem{[](int) {}, MonotonicNow, [](int) {}});
    if (!server.IsListening() || !client.Connect("127.0.0.1", server.Port()) || !server.Accept(1000)) return 0;
    server.SendRaw(std::string(reinterpret_cast<const char*>(data), size));
    server.StopListening();
    server.CloseClient();
    size_t taken = 0;
    std::string payload;
    for (int i = 0; i < 100000 && client.IsConnected(); ++i) {
        payload.clear();
        if (client.ReadMessage(payload) == TDebugClient::kNoMessage) continue;
        taken += 8 + payload.size();
        if (taken > size) std::abort();
    }
    if (client.IsConnected()) std::abort();
    return 0;
}
