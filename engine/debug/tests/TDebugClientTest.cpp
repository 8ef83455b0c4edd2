// The player's end of the link against a test program playing the editor:
// framing over a real loopback connection, the handshake, the per-frame poll
// with remote console input, reply waits that keep other frames, and what a
// lost or garbled link does.

#include "debug/TDebugClient.h"
#include "debug/DebugTokenProof.h"
#include "debug/tests/DebugTestSupport.h"
#include "debug/tests/HandshakeSupport.h"
#include "debug/tests/TestServer.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using debugtest::Ends;
using debugtest::RecordingConsole;
using debugtest::WaitForMessage;

// Every test starts with an accepted link between the two ends but without a handshake; tests that
// need one run it themselves.
struct DebugClientTest : testing::Test {
    TestServer editor;
    TDebugClient client;

    void SetUp() override {
        debugtest::ResetDebugger();
        // The recording system notes a request to end the player, so that Ends() can list the
        // status codes while the test process lives on.
        client.SetSystem(debugtest::RecordingSystem());
        ASSERT_TRUE(editor.IsListening());
        ASSERT_TRUE(client.Connect("127.0.0.1", editor.Port()));
        ASSERT_TRUE(editor.Accept(2000));
    }
    void TearDown() override { debugtest::ResetDebugger(); }
};

TEST_F(DebugClientTest, HandshakeSendsInitTakesBreakpointsAndEndsAtStart) {
    debugtest::UseTestToken();
    // Handshake blocks until the editor answers, so it runs on a thread of its own while this one
    // plays the editor.
    auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrame(tag, payload, 2000));
    EXPECT_EQ(tag, "INIT");
    editor.SendFrame("LSET", "s;5;s;9");
    editor.SendFrame("EXIT");
    // Timing out is the result wanted here: the handshake must still be waiting after LSET and
    // EXIT.
    EXPECT_EQ(handshake.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "only STRT ends the handshake";
    // The answer is worked out from the hello in payload, so the hello has to be read before STRT
    // can be sent.
    editor.SendFrame("STRT", debugtest::EditorAnswer(payload));
    EXPECT_TRUE(handshake.get());
    EXPECT_TRUE(Ends().empty()) << "EXIT is no command before the game starts";
    // The list held two pairs, s;5 and s;9, and both were taken before the start.
    EXPECT_EQ(Debugger().breakpoints.Entries().size(), 2u);
}

// The editor's side goes away and comes back: the one reconnect finds it,
// and the player proves itself anew on the new link.
TEST_F(DebugClientTest, ALostLinkIsMadeOnceMoreToTheSameEditor) {
    debugtest::UseTestToken();
    auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrame(tag, payload, 2000));
    // Only the connection is closed. The server goes on listening, which is what lets the player's
    // second attempt succeed.
    editor.CloseClient();
    ASSERT_TRUE(editor.Accept(5000));
    // The new link brings a new hello, and the answer has to be made from that one; the hello read
    // before the break is of no more use.
    ASSERT_TRUE(debugtest::AnswerHello(editor));
    ASSERT_EQ(handshake.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(handshake.get());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(Ends().empty());
}

// Whatever process holds the port can connect: the player proves its
// run's token without sending it, and starts only for a peer that proves
// it back for the hello's nonce.
TEST_F(DebugClientTest, OnlyAPeerThatProvesTheTokenIsTheDebugger) {
    const std::string token = debugtest::kTestToken;
    // One way a peer may answer: start makes the STRT payload from the hello received, and started
    // tells whether the player may accept it.
    struct Case {
        const char* name;
        bool withToken;
        std::function<std::string(const std::string& hello)> start;
        bool started;
    };
    // The player's own proof is the part of its hello after the semicolon; sent back as it is, it
    // must not count as the editor's. The proof of another nonce uses the right token and label,
    // so the nonce alone makes it fail.
    const Case cases[] = {
        {"the editor's proof", true, [](const std::string& hello) { return debugtest::EditorAnswer(hello); },
         true},
        {"the token itself", true, [&](const std::string&) { return token; }, false},
        {"nothing", true, [](const std::string&) { return std::string(); }, false},
        {"the player's own proof", true,
         [](const std::string& hello) { return hello.substr(hello.find(';') + 1); }, false},
        {"a proof of another nonce", true,
         [&](const std::string&) { return DebugProof(token, kEditorProofLabel, std::string(32, '0')); },
         false},
        {"any answer without a token", false, [](const std::string&) { return std::string("anything"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the breakpoints of the case before, so the count at the end belongs to this case.
        debugtest::ResetDebugger();
        if (c.withToken)
            debugtest::UseTestToken();
        else
            unsetenv(TDebugClient::kDebugTokenVariable);
        // A refused case leaves the client without a link, and the next one has to connect again.
        // After an accepted case the link is still up and is used again.
        if (!client.IsConnected()) {
            ASSERT_TRUE(client.Connect("127.0.0.1", editor.Port()));
            ASSERT_TRUE(editor.Accept(2000));
        }
        LogCapture log;
        auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
        std::string tag, hello;
        ASSERT_TRUE(editor.ReadFrame(tag, hello, 2000));
        EXPECT_EQ(hello.find(token), std::string::npos) << "the player never sends the token";
        std::string nonce;
        // Without a token in its environment the player cannot make a proof that holds for this
        // one, so the check has to fail in that case.
        EXPECT_EQ(CheckPlayerHello(token, hello, nonce), c.withToken) << hello;
        // Breakpoints arrive before the peer has proved itself. They may remain only if the proof
        // that follows is accepted, hence 1 or 0 entries below.
        editor.SendFrame("LSET", "s;5");
        editor.SendFrame("STRT", c.start(hello));
        ASSERT_EQ(handshake.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(handshake.get(), c.started);
        EXPECT_EQ(client.IsConnected(), c.started);
        EXPECT_EQ(Debugger().breakpoints.Entries().size(), c.started ? 1u : 0u);
        // Both sides are truth values: the log line must be there for every refused case and must
        // be missing for an accepted one.
        EXPECT_EQ(log.Text().find("did not prove the token") != std::string::npos, !c.started) << log.Text();
        EXPECT_EQ(log.Text().find(token), std::string::npos) << "the token is never logged";
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv(TDebugClient::kDebugTokenVariable);
}

// A player started by hand reads the token its editor wrote for the port,
// which only the user may read; a hello seen once proves nothing of the next.
TEST_F(DebugClientTest, APlayerStartedByHandProvesTheTokenFileOfItsPort) {
    const char* home = std::getenv("XDG_DATA_HOME");
    // Ends the test before a token file is written if the run has no data home set.
    ASSERT_NE(home, nullptr) << "the tests run with a data home of their own";
    // With the variable gone, the file for the port is the only place left to read the token from.
    unsetenv(TDebugClient::kDebugTokenVariable);
    const std::string token = "fedcba9876543210fedcba9876543210";
    ASSERT_TRUE(WriteDebugTokenFile(editor.Port(), token));
    struct stat info {};
    ASSERT_EQ(stat(DebugTokenFilePath(editor.Port()).c_str(), &info), 0);
    // The mask keeps the permission bits only; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadDebugTokenFile(editor.Port()), token);
    auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
    std::string tag, hello;
    ASSERT_TRUE(editor.ReadFrame(tag, hello, 2000));
    std::string nonce;
    ASSERT_TRUE(CheckPlayerHello(token, hello, nonce)) << hello;
    editor.SendFrame("STRT", debugtest::EditorAnswer(hello, token));
    EXPECT_TRUE(handshake.get());
    // Same token, new nonce: the two hellos must differ, so a recorded one cannot be matched to a
    // later run.
    EXPECT_NE(PlayerHello(token, NewDebugNonce()), hello) << "every hello has a nonce of its own";
    RemoveDebugTokenFile(editor.Port());
    // A token file that does not exist reads as an empty string, not as an error.
    EXPECT_EQ(ReadDebugTokenFile(editor.Port()), "");
}

TEST_F(DebugClientTest, ALinkLostForGoodEndsThePlayerWithStatusZero) {
    LogCapture log;
    // The order matters: with the listener still open when the connection closes, the client could
    // reconnect and the link would not be lost for good.
    editor.StopListening();
    editor.CloseClient();
    std::string payload;
    EXPECT_EQ(WaitForMessage(client, payload), TDebugClient::kNoMessage);
    // The player was asked to end once, with status 0.
    EXPECT_EQ(Ends(), std::vector<int>{0});
    EXPECT_NE(log.Text().find("is lost"), std::string::npos) << log.Text();
    EXPECT_FALSE(client.IsConnected());
}

TEST(DebugClientEnd, ALinkLostForGoodEndsTheProcessForReal) {
    // The block runs in a child process. No recording system is set there, so the lost link really
    // ends that process. Status 99 means the link was never set up, and 98 that the client
    // outlived the loop.
    EXPECT_EXIT(
        {
            TestServer editor;
            TDebugClient client;
            if (!client.Connect("127.0.0.1", editor.Port()) || !editor.Accept(2000)) std::_Exit(99);
            editor.StopListening();
            editor.CloseClient();
            std::string payload;
            for (int i = 0; i < 400; ++i) {
                // The client notices the loss only while it is being read. The 400 rounds of 5 ms
                // give it about two seconds to give up and exit.
                client.ReadMessage(payload);
                usleep(5000);
            }
            std::_Exit(98);
        },
        // The line saying why goes to standard output and the log.
        testing::ExitedWithCode(TDebugClient::kLostLinkStatus), "");
}

TEST_F(DebugClientTest, FramesAreTakenWholeWhateverPiecesTheyArriveIn) {
    const std::string two = TestServer::Frame("CONS", "Down;13;0") + TestServer::Frame("LPAU", "");
    // A frame is a tag of 4 bytes, a length of 4 and then the payload. The first 5 bytes bring the
    // tag and one byte of the length. The next 8 bring the other three and "Down;", and the last
    // piece holds the rest along with the whole second frame.
    editor.SendRaw(two.substr(0, 5));
    std::string payload = "kept";
    EXPECT_EQ(client.ReadMessage(payload), TDebugClient::kNoMessage);
    editor.SendRaw(two.substr(5, 8));
    EXPECT_EQ(client.ReadMessage(payload), TDebugClient::kNoMessage);
    editor.SendRaw(two.substr(13));
    EXPECT_EQ(WaitForMessage(client, payload), MakeDebugTag("CONS"));
    EXPECT_EQ(payload, "Down;13;0");
    // Both frames arrived in one piece; the second must come out of what the first read left over.
    EXPECT_EQ(WaitForMessage(client, payload), MakeDebugTag("LPAU"));
    EXPECT_EQ(payload, "Down;13;0") << "an empty payload leaves the output alone";
}

TEST_F(DebugClientTest, AFrameThatCannotBeOneDropsTheLinkWithALogLine) {
    // The size is passed to each string because the second one holds zero bytes, which would
    // otherwise cut it short. The length in the first, low byte first, is 0x7FFFFFFF.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"longer than any message", std::string("LSET\xff\xff\xff\x7f", 8)},
        {"a tag of no letters", std::string("\x01\x02\x03\x04\x00\x00\x00\x00", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The first case ends with the link dropped, so the second needs a new one.
        if (!client.IsConnected()) {
            ASSERT_TRUE(client.Connect("127.0.0.1", editor.Port()));
            ASSERT_TRUE(editor.Accept(2000));
        }
        editor.SendRaw(c.bytes);
        std::string payload;
        EXPECT_EQ(WaitForMessage(client, payload), TDebugClient::kNoMessage);
        // The editor is still listening, so a reconnect would have worked; being unconnected shows
        // that none was made.
        EXPECT_FALSE(client.IsConnected());
        EXPECT_NE(log.Text().find("the link is dropped"), std::string::npos) << log.Text();
        EXPECT_TRUE(Ends().empty()) << "a garbled link is dropped, not made again";
    }
}

TEST_F(DebugClientTest, LogLinesGoOutAsFrames) {
    // 19 is the length of the text without its closing zero: 14 characters up to and including the
    // space, then 5 for the word.
    client.SendData(MakeDebugTag("LOGM"), "12:00:00.000: hello", 19);
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrame(tag, payload, 2000));
    EXPECT_EQ(tag, "LOGM");
    EXPECT_EQ(payload, "12:00:00.000: hello");
}

TEST_F(DebugClientTest, AReplyWaitKeepsOtherFramesForTheNextReader) {
    editor.SendFrame("LSET", "a;1");
    editor.SendFrame("EXIS", "1");
    std::string reply;
    // The LSET frame arrives first but is not the reply asked for. The client sets it aside, and
    // the next ReadMessage gives it out before reading anything newer.
    ASSERT_TRUE(client.AwaitReply(MakeDebugTag("EXIS"), reply));
    EXPECT_EQ(reply, "1");
    std::string payload;
    EXPECT_EQ(client.ReadMessage(payload), MakeDebugTag("LSET"));
    EXPECT_EQ(payload, "a;1");
}

TEST_F(DebugClientTest, AReplyWaitFailsOnceTheLinkIsGone) {
    editor.StopListening();
    editor.CloseClient();
    std::string reply;
    // The wait runs on its own thread so that a call that does not return shows up as a timeout
    // here.
    auto wait = std::async(std::launch::async, [&] { return client.AwaitReply(MakeDebugTag("READ"), reply); });
    ASSERT_EQ(wait.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the wait spins on";
    EXPECT_FALSE(wait.get());
}

TEST_F(DebugClientTest, AReplyWaitFailsWhenTheLinkIsMadeAgain) {
    editor.CloseClient();
    std::string reply;
    auto wait = std::async(std::launch::async, [&] { return client.AwaitReply(MakeDebugTag("READ"), reply); });
    // The listener was left open, so the client connects again during the wait and the editor can
    // accept it.
    ASSERT_TRUE(editor.Accept(5000));
    // The tag is the one being waited for, yet it must not count: the request was made on the link
    // that is gone.
    editor.SendFrame("READ", "from the new link");
    ASSERT_EQ(wait.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(wait.get()) << "the new link never answers a question of the old one";
}

TEST_F(DebugClientTest, ThePollRunsRemoteConsoleInput) {
    RecordingConsole console;
    client.SetConsole(&console);
    // The calls are the texts the recording console writes. Words missing from the payload count
    // as 0 or as empty text, as in the bare Down, and an unknown word leads to no call. The order
    // matters for the flag: Console;1 sets it and Console;0 clears it for the cases after.
    const struct {
        const char* payload;
        std::vector<std::string> calls;
        bool consoleOpenFlag;
    } cases[] = {
        {"Down;13;4096", {"key 1 '' 13 4096"}, false},
        {"Char;ab", {"key 1 'ab' 0 0"}, false},
        {"Diag;1", {"diagnostics on"}, false},
        {"Diag;0", {"diagnostics off"}, false},
        {"Console;1", {"open yes"}, true},
        {"Console;0", {"open no"}, false},
        {"Down", {"key 1 '' 0 0"}, false},
        {"Unknown;1", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        console.calls.clear();
        editor.SendFrame("CONS", c.payload);
        // Marks the end of the input. Frames arrive in order, so once this one is read the CONS
        // frame is already held by the client, and the poll below does not depend on timing.
        editor.SendFrame("EXIS", "sync");
        std::string sync;
        ASSERT_TRUE(client.AwaitReply(MakeDebugTag("EXIS"), sync)) << "the frame before it is set aside";
        client.Poll();
        EXPECT_EQ(console.calls, c.calls);
        EXPECT_EQ(Debugger().ConsoleOpenFlag, c.consoleOpenFlag);
    }
    // The console is a local that is destroyed before the client, so the client must let go of it
    // here.
    client.SetConsole(nullptr);
}

TEST_F(DebugClientTest, ThePollTakesBreakpointsPausesAndExit) {
    // Already in the table when LSET arrives. The new pair is added behind it and takes position
    // 1, rather than replacing the list.
    Debugger().breakpoints.Add("(8,1);3");
    editor.SendFrame("LSET", "(8,2);7;");
    editor.SendFrame("LDEL", "(9,9);9");
    editor.SendFrame("LPAU");
    editor.SendFrame("LCON");
    editor.SendFrame("EXIT");
    editor.SendFrame("EXIS", "sync");
    std::string sync;
    ASSERT_TRUE(client.AwaitReply(MakeDebugTag("EXIS"), sync));
    client.Poll();
    ASSERT_EQ(Debugger().breakpoints.Entries().size(), 2u) << "LDEL of a pair never set changes nothing";
    EXPECT_EQ(Debugger().breakpoints.Entries()[1].script, "(8,2)");
    // LCON came after LPAU and still leaves the pause request standing.
    EXPECT_TRUE(Debugger().PauseRequested);
    // Unlike during the handshake, EXIT is obeyed by the poll and ends the player with status 0.
    EXPECT_EQ(Ends(), std::vector<int>{0});
}

// A mebibyte of empty frames with a pause request behind it: each poll takes
// a bounded share at once, and the request arrives some frames later.
TEST_F(DebugClientTest, ABurstOfFramesIsTakenOverManyPollsWithoutStalling) {
    const std::string empty = TestServer::Frame("NOOP", "");
    std::string burst;
    // An empty frame is just its header of 8 bytes, so a mebibyte holds 131072 of them.
    const size_t frames = (1u << 20) / empty.size();
    for (size_t i = 0; i < frames; ++i)
        burst += empty;
    burst += TestServer::Frame("LPAU", "");
    // Sent from another thread because the burst may not fit into the socket buffers: the send can
    // block until the polls below have read part of it.
    auto sending = std::async(std::launch::async, [&] { editor.SendRaw(burst); });
    using Clock = std::chrono::steady_clock;
    // Bounds the loop, so a pause request that is never seen fails the test instead of hanging it.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    size_t polls = 0;
    double slowest = 0;
    while (!Debugger().PauseRequested && Clock::now() < deadline) {
        const Clock::time_point start = Clock::now();
        client.Poll();
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
        ++polls;
    }
    // Waits until the sender is done with burst and editor before the results are checked.
    sending.get();
    EXPECT_TRUE(Debugger().PauseRequested);
    // A poll takes at most kMaxPollCommands frames, so the burst needs at least this many polls;
    // fewer would mean that the limit was passed.
    EXPECT_GE(polls, frames / TDebugClient::kMaxPollCommands);
    // No single poll may hold up a frame for a quarter of a second, however much is waiting.
    EXPECT_LT(slowest, 0.25);
    EXPECT_TRUE(client.IsConnected());
}

// Console input changes scenes, loads games and runs code: the hook's poll
// inside a script leaves it for the next frame, and takes the rest.
TEST_F(DebugClientTest, ConsoleInputReadInsideAScriptWaitsForTheFrame) {
    RecordingConsole console;
    client.SetConsole(&console);
    editor.SendFrame("CONS", "Char;x");
    editor.SendFrame("LPAU");
    editor.SendFrame("EXIS", "sync");
    std::string sync;
    ASSERT_TRUE(client.AwaitReply(MakeDebugTag("EXIS"), sync));
    // The CONS frame is first in line, but this poll passes over it and still takes the pause
    // request behind it.
    client.PollInsideScript();
    EXPECT_TRUE(console.calls.empty());
    EXPECT_TRUE(Debugger().PauseRequested);
    client.Poll();
    EXPECT_EQ(console.calls, std::vector<std::string>{"key 1 'x' 0 0"});
    // A second poll must not find the input again, as it would if the frame stayed in the queue
    // after being run.
    client.Poll();
    EXPECT_EQ(console.calls.size(), 1u) << "run once";
    client.SetConsole(nullptr);
}

// The server goes away on return, which leaves a port number that was valid a moment ago and has
// no listener of its own any more.
int FreedPort() {
    TestServer server;
    return server.Port();
}

TEST(DebugClientConnect, ARefusedConnectionFailsAtOnce) {
    const int port = FreedPort();
    TDebugClient client;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    // A refusal is reported at once on loopback. Taking as long as the timeout would mean that the
    // client waited in spite of it.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(TDebugClient::kConnectTimeoutMs));
    EXPECT_FALSE(client.IsConnected());
}

TEST(DebugClientConnect, SendingWithoutALinkDoesNothing) {
    // A client that never had a link must not be treated as one that lost it: that path ends the
    // process, and no recording system is set here to catch it.
    TDebugClient client;
    client.SendTag(MakeDebugTag("INIT"));
    client.SendProfileFrame();
    std::string payload;
    EXPECT_EQ(client.ReadMessage(payload), TDebugClient::kNoMessage);
    client.Poll();
    EXPECT_FALSE(client.IsConnected());
}

// A socket bound to a free port and connected to that same port meets
// itself; a link to a real server does not.
TEST(DebugClientConnect, ALinkThatMetItselfIsToldFromARealOne) {
    const int port = FreedPort();
    // Uses a bare socket, because the client offers no way to choose the local port that this case
    // needs.
    const int self = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(self, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    // Lets the bind succeed even if the system still holds the port for a while after the server's
    // use.
    setsockopt(self, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // Binding first fixes the local port, so the connect to the same address and port leads back
    // to this very socket. Some systems refuse this, and met is then false.
    const bool met = bind(self, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     connect(self, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (met) EXPECT_TRUE(TDebugClient::IsConnectedToItself(self));
    // Closed before the skip below, which returns from the test at once and would leave the socket
    // open.
    close(self);
    if (!met) GTEST_SKIP() << "this system does not let a socket meet itself";

    TestServer server;
    TDebugClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    // The other half of the check: a link to a listening server must not be taken for one that met
    // itself and dropped.
    EXPECT_TRUE(client.IsConnected());
}

} // namespace
