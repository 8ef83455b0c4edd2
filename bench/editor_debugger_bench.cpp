// The debugger's per-pass work: a burst of log lines taken in one pass
// against appending them to a vector, the frame chart with many frames
// against few (only the visible columns may cost), and an empty pass. And
// the link: a 2 MiB frame from a peer until the server thread's pass has
// queued it, against a plain recv loop of as many bytes over loopback
// (goal: at most 2 times slower).

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "PairedBench.h"

#include "application/ScriptBreakpoints.h"
#include "debug/DebugTokenProof.h"
#include "debug/TDebugServer.h"
#include "debugger/DebugServerThread.h"
#include "debugger/DebugSession.h"
#include "debugger/ProfilerWorkspace.h"
#include "platform/DebugLink.h"
#include "platform/Log.h"
#include "ui/toolkit/Viewport.h"

#include <GL/gl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Measures debugger work in pairs, the editor's own code on one side and a plain equivalent on the
// other, both handed to ComparePaired as closures that also check their own result. The log and
// link benchmarks meet in the global DebugMessages() queue, which the helpers here touch only
// under its mutex. The log and chart benchmarks fill the global DebugState() and empty those lists
// again at their end. For the link, the sending side runs in a second thread while the benchmark's
// own thread steps the server loop.
void QueueLogLines(int count) {
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    DebugMessages().messages.clear();
    for (int i = 0; i < count; ++i)
        DebugMessages().messages.push_back({MakeDebugTag("LOGM"), "12:00:00 Demo state: line " + std::to_string(i)});
}

void BM_LogBurstPassAgainstVector(benchmark::State& state) {
    const int count = QuickBench() ? 100 : 10000;
    std::vector<std::string> plain;
    for (auto _ : state)
        ComparePaired(state, "log pass / vector",
                      {"pass",
                       [&] {
                           // The check wants exactly count lines, so one pass has to take the
                           // whole burst; lines left from an earlier run would fail it as surely
                           // as missing ones.
                           ProcessDebugQueue("");
                           return DebugState().LogLines.size() == size_t(count);
                       },
                       [&] {
                           // Runs ahead of the timed step. A run uses up the queue, so each one
                           // needs a new burst and an empty LogLines.
                           DebugState().LogLines.clear();
                           QueueLogLines(count);
                       }},
                      {"vector",
                       [&] {
                           // Takes the same lock and empties the queue as well, so the baseline
                           // pays for more than the bare push_back. Payloads are copied, not
                           // moved; at 27 or more characters each copy normally allocates.
                           std::lock_guard<std::mutex> hold(DebugMessages().mutex);
                           for (const DebugMessage& message : DebugMessages().messages) plain.push_back(message.payload);
                           DebugMessages().messages.clear();
                           return plain.size() == size_t(count);
                       },
                       [&] {
                           // clear keeps the vector's capacity, so after the first run the pushes
                           // no longer regrow it and only the string copies cost memory.
                           plain.clear();
                           QueueLogLines(count);
                       }});
    DebugState().LogLines.clear();
    state.counters["empty pass allocations"] = double(CountAllocations([] { ProcessDebugQueue(""); }));
}
BENCHMARK(BM_LogBurstPassAgainstVector)->Iterations(1)->Unit(benchmark::kMillisecond);

// Gives both lists the same length, so an index valid in FrameTimes is valid in ProfileFrames. The
// times repeat from 0 to 69: frame 75 gets 5.0. A count of 0 just empties both.
void FillFrames(int count) {
    DebugSessionState& session = DebugState();
    session.FrameTimes.clear();
    session.ProfileFrames.clear();
    for (int i = 0; i < count; ++i) session.FrameTimes.push_back(double(i % 70));
    session.ProfileFrames.resize(size_t(count));
}

void BM_FrameBarsManyAgainstFew(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    Viewport chart;
    chart.SetRect({0, 0, 640, 100});
    // Draws the chart 20 times per run, so that its cost outweighs that of beginning and ending
    // the frame. glFinish waits for GL to complete, otherwise the time would cover little more
    // than handing over the commands.
    auto draw = [&] {
        renderer->BeginFrame(true, 0);
        for (int i = 0; i < 20; ++i) DrawFrameBars(&chart);
        renderer->EndBatch();
        glFinish();
        return true;
    };
    // Both charts show a full width of columns from their middle.
    auto fill = [](int frames) {
        // frames is captured by value because the returned closure is called after fill has
        // returned, when its parameter is gone. With 100 frames the view starts at 50, with 100000
        // at 50000.
        return [frames] {
            FillFrames(frames);
            FrameView().FirstVisibleFrame = frames / 2;
        };
    };
    const int many = QuickBench() ? 1000 : 100000;
    for (auto _ : state)
        ComparePaired(state, "frame chart 100000 / 100", {"many", draw, fill(many)}, {"few", draw, fill(100)});
    FillFrames(0);
}
BENCHMARK(BM_FrameBarsManyAgainstFew)->Iterations(1)->Unit(benchmark::kMillisecond);

// Returns a connected blocking socket that the caller has to close, or -1 with the socket already
// closed.
int ConnectTo(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// One call is enough because the socket is blocking: send waits until the kernel has taken the
// bytes. A short count or -1 gives false. MSG_NOSIGNAL turns a closed peer into an error return
// instead of a SIGPIPE that would end the process.
bool SendAll(int s, const std::string& bytes) {
    return send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// Four tag bytes, four length bytes with the lowest first, then the payload. For 2 MiB (0x200000)
// the length bytes are 00 00 20 00. tag needs at least four characters, and the length field holds
// sizes below 4 GiB.
std::string Frame(const char* tag, const std::string& payload) {
    std::string frame(tag, 4);
    for (int i = 0; i < 4; ++i)
        frame += char((payload.size() >> (8 * i)) & 0xFF);
    return frame + payload;
}

// Recognises the frame by the size of the newest payload alone, so the queue must be cleared
// before each run; a frame left from the run before would end the wait at once.
bool Queued(size_t size) {
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    return !DebugMessages().messages.empty() && DebugMessages().messages.back().payload.size() == size;
}

void BM_LargeFrameQueuedAgainstRecvLoop(benchmark::State& state) {
    const size_t size = QuickBench() ? size_t(64) << 10 : size_t(2) << 20;
    const std::string frame = Frame("LOGM", std::string(size, 'x'));
    // The thread logs each message it handles at the info level only.
    const int32_t level = GetLogLevel();
    SetLogLevel(1);
    // The server's end, with a player that proved the run's token.
    TDebugServer server;
    const std::string token = NewDebugNonce();
    SetLatestDebugToken(token);
    // Port 0 lets the system pick a free port, which LocalPort then reports.
    if (!server.Listen("127.0.0.1", 0)) return state.SkipWithError("no port to listen on");
    const int player = ConnectTo(server.LocalPort());
    // The number of tries is bounded, here and for the proof below, so a link that never comes up
    // ends in the "no link" skip and not in a hang.
    for (int i = 0; i < 20 && !server.IsConnected(); ++i)
        server.Accept();
    DebugServerLoop loop(server);
    SendAll(player, Frame("INIT", PlayerHello(token, NewDebugNonce())));
    for (int i = 0; i < 20 && !server.IsProven(); ++i)
        loop.Step();
    // A plain pair of sockets for the baseline.
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in where is still 0, so bind picks one and getsockname writes it back into where
    // for the connect below.
    socklen_t length = sizeof where;
    bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where);
    listen(listening, 1);
    getsockname(listening, reinterpret_cast<sockaddr*>(&where), &length);
    // Connecting before accept works in a single thread because the kernel completes the
    // connection in the listen backlog.
    const int sender = ConnectTo(ntohs(where.sin_port));
    const int receiver = accept(listening, nullptr, nullptr);
    if (!server.IsProven() || sender < 0 || receiver < 0) return state.SkipWithError("no link");
    const auto clear = [] {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().messages.clear();
    };
    const auto served = [&] {
        // A blocking send of 2 MiB can outgrow the socket buffers, so it needs its own thread; in
        // this one it would wait for a reader that never gets its turn.
        std::thread sending([&] { SendAll(player, frame); });
        // Steps on while there is work or bytes keep arriving, and waits for input only after a
        // step that brought neither.
        while (!Queued(size))
            if (!loop.Step() && !server.ReadBytesLastStep()) server.WaitForInput(50);
        // The thread uses player and frame by reference, and destroying a joinable std::thread
        // ends the process, so the join has to come before the return.
        sending.join();
        return true;
    };
    const auto plain = [&] {
        std::thread sending([&] { SendAll(sender, frame); });
        std::vector<char> buffer(size_t(64) << 10);
        size_t got = 0;
        // recv hands over whatever has arrived, up to 64 KiB, so the parts are added up until the
        // frame with its 8 header bytes is complete: 2097160 bytes for 2 MiB. A closed peer (0) or
        // an error (-1) leaves the loop, and the short total fails the check.
        while (got < frame.size()) {
            const ssize_t n = recv(receiver, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            got += size_t(n);
        }
        sending.join();
        return got == frame.size();
    };
    for (auto _ : state)
        ComparePaired(state, "2 MiB frame until queued / recv loop", {"server", served, clear},
                      {"recv", plain});
    // The last timed run may leave its frame in the global queue, where later benchmarks would
    // find it.
    clear();
    for (const int s : {player, sender, receiver, listening})
        close(s);
    SetLatestDebugToken("");
    SetLogLevel(level);
}
BENCHMARK(BM_LargeFrameQueuedAgainstRecvLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
