// The session and the server thread's pass over a real loopback link.

#include "platform/DebugLink.h"
#include "application/ScriptBreakpoints.h"
#include "debug/DebugPayload.h"
#include "debug/DebugTokenProof.h"
#include "debug/TDebugServer.h"
#include "debugger/DebugServerThread.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugSessionState.h"
#include "debugger/DebugWorkspace.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Plays the player with a plain client socket against a real TDebugServer on loopback. The server,
// the run's token, the breakpoint table and the message queue are reached through globals, so
// SetUp puts each into a known state and connects before the test body runs.
class DebugLinkTest : public ::testing::Test {
protected:
    static constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

    // Opens a fresh client connection and lets the server take it, closing the previous client
    // socket first. Its ASSERTs leave only this helper, so a caller runs on after a failure here.
    void Reconnect() {
        if (client >= 0) close(client);
        client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // The port must be asked from the server, because SetUp listens on port 0 and the system
        // picks the number.
        to.sin_port = htons(uint16_t(server.LocalPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        // The connect above completes in the listening socket's backlog, so client and server can
        // share one thread and Accept can come afterwards. Ten tries bound the wait when no
        // connection shows up.
        for (int i = 0; i < 10 && !server.IsConnected(); ++i) server.Accept();
        ASSERT_TRUE(server.IsConnected());
    }

    void SetUp() override {
        ASSERT_TRUE(server.Listen("127.0.0.1", 0));
        Reconnect();
        EditorDebugServer() = &server;
        SetLatestDebugToken(kToken);
        BreakpointTable().Clear();
        // The queue is shared with the server's thread in the running editor, so its fields are
        // touched only under its mutex, in the tests as well.
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().messages.clear();
        DebugMessages().sessionEnded = false;
        DebugMessages().peerText.clear();
    }
    void TearDown() override {
        // The global points at this fixture's own member, so it must be cleared before the fixture
        // is destroyed, or it would dangle into the next test.
        EditorDebugServer() = nullptr;
        BreakpointTable().Clear();
        SetLatestDebugToken("");
        if (client >= 0) close(client);
    }

    // Writes one frame as the link carries it: the tag, which has to be four characters, the
    // payload's length in four bytes with the lowest first, then the payload. A payload of 260
    // bytes gets the length bytes 4, 1, 0, 0.
    void SendFrame(const std::string& tag, const std::string& payload) {
        std::string frame = tag;
        for (int i = 0; i < 4; ++i) frame += char((payload.size() >> (8 * i)) & 0xFF);
        frame += payload;
        ASSERT_EQ(send(client, frame.data(), frame.size(), 0), ssize_t(frame.size()));
    }
    // The frames the editor sent, as "TAG payload", until none arrives for 200 ms.
    std::vector<std::string> Received() {
        std::string bytes;
        char buffer[4096];
        pollfd wait{client, POLLIN, 0};
        // Silence for 200 ms ends the collection, so a call that expects nothing on an open link
        // costs that long. On a link the server has closed, poll reports at once and recv gives 0
        // or an error, which ends it early.
        while (poll(&wait, 1, 200) > 0) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            bytes.append(buffer, size_t(got));
        }
        std::vector<std::string> frames;
        size_t at = 0;
        // Needs a whole eight-byte header before it reads a length, so a trailing piece of a
        // header is ignored. Two frames with payloads of 0 and 3 bytes start at 0 and 8, and the
        // loop ends at 19.
        while (at + 8 <= bytes.size()) {
            uint32_t length = 0;
            // The cast to uint8_t comes first because a plain char may be signed: a length byte of
            // 0x80 or more would otherwise spread ones over the higher bytes.
            for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(bytes[at + 4 + size_t(i)])) << (8 * i);
            frames.push_back(bytes.substr(at, 4) + " " + bytes.substr(at + 8, length));
            at += 8 + length;
        }
        return frames;
    }

    TDebugServer server;
    int client = -1;
};

TEST_F(DebugLinkTest, HelloGetsEveryBreakpointThenTheStartWithTheEditorsProof) {
    // Two lines under one key must come out as two LSET frames, one for each line, and all of them
    // before STRT, so that the player knows its breakpoints when it starts.
    BreakpointTable().Get("(30,5)") = {12, 40};
    BreakpointTable().Get("@main.lua") = {3};
    // Skips the handshake; this test is about what the session sends after it. The INIT payload is
    // the editor's proof, which STRT has to carry unchanged.
    server.SetProven();
    HandleDebugMessage(MakeDebugTag("INIT"), "proof");
    EXPECT_EQ(Received(), (std::vector<std::string>{"LSET (30,5);12", "LSET (30,5);40", "LSET @main.lua;3",
                                                    "STRT proof"}));
}

// Until its hello proves the run's token, a connection is served nothing,
// queues nothing, and anything else drops it; a proven one is answered.
TEST_F(DebugLinkTest, OnlyAPlayerThatProvesTheRunsTokenIsServed) {
    // The nonce is 32 characters long and opens the hello, which is how the check further down
    // cuts it out again.
    const std::string nonce(32, 'a');
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> frames;
        bool served;
    };
    std::string project;
    AppendCounted(project, "<tes>");
    // The order of the rows matters: "the same hello again" is refused because the row before it
    // already used that nonce with the same token, and the last row shows that only the nonce has
    // to change.
    const Case cases[] = {
        {"a file request first", {{"OPEN", project}}, false},
        {"a hello without a proof", {{"INIT", ""}, {"OPEN", project}}, false},
        {"the token itself", {{"INIT", kToken}}, false},
        {"another token's proof", {{"INIT", PlayerHello("fedcba9876543210fedcba9876543210", nonce)}}, false},
        {"log lines, then a file request", {{"LOGM", "Connected"}, {"OPEN", project}}, false},
        {"the run's proof after log lines",
         {{"LOGM", "Connected"}, {"INIT", PlayerHello(kToken, nonce)}, {"EXIS", project}},
         true},
        {"the same hello again", {{"INIT", PlayerHello(kToken, nonce)}}, false},
        {"a fresh nonce", {{"INIT", PlayerHello(kToken, std::string(32, 'b'))}}, true},
    };
    DebugServerLoop loop(server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row uses the connection from SetUp. Later rows need a new one, as a refused
        // row ends with the server dropping the link and a served row closes it itself.
        if (!server.IsConnected()) Reconnect();
        {
            std::lock_guard<std::mutex> hold(DebugMessages().mutex);
            DebugMessages().messages.clear();
            DebugMessages().peerRefused = false;
        }
        for (const auto& [tag, payload] : c.frames)
            SendFrame(tag, payload);
        // Steps the loop on the test's own thread, so no timing is involved. A refused link ends
        // the loop early; a served one takes all twenty steps, enough for its few frames.
        for (int i = 0; i < 20 && server.IsConnected(); ++i)
            loop.Step();
        EXPECT_EQ(server.IsConnected(), c.served);
        EXPECT_EQ(server.IsProven(), c.served);
        const std::vector<std::string> replies = Received();
        std::vector<DebugMessage> queued;
        bool refused = false;
        {
            // Copies the results out under the lock, so that the checks below run without holding
            // it.
            std::lock_guard<std::mutex> hold(DebugMessages().mutex);
            queued = DebugMessages().messages;
            refused = DebugMessages().peerRefused;
        }
        EXPECT_EQ(refused, !c.served);
        if (!c.served) {
            // The streamed front() is evaluated only when the expectation fails, which is when
            // there is a first reply to show.
            EXPECT_TRUE(replies.empty()) << replies.front();
            EXPECT_TRUE(queued.empty());
            continue;
        }
        // The fixture sets no project file, so the answer to EXIS has an empty payload. That it
        // comes at all is what shows the player is served.
        std::vector<std::string> answers;
        for (const auto& frame : c.frames)
            if (frame.first == "EXIS") answers.push_back("EXIS ");
        EXPECT_EQ(replies, answers) << "served once proven";
        // Only the hello is queued: the log line that came before the proof must not reach the
        // session.
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].tag, MakeDebugTag("INIT"));
        std::string played;
        for (const auto& frame : c.frames)
            if (frame.first == "INIT") played = frame.second.substr(0, 32);
        // What the session gets is not the player's hello but the editor's counter-proof, made
        // from the token and the nonce the player sent.
        EXPECT_EQ(queued[0].payload, DebugProof(kToken, kEditorProofLabel, played));
        close(client);
        // Marks the socket as closed, so that neither Reconnect nor TearDown closes a number the
        // system may have given out again.
        client = -1;
        for (int i = 0; i < 20 && server.IsConnected(); ++i)
            loop.Step();
    }
}

TEST_F(DebugLinkTest, TheThreadAnswersFilesQueuesTheRestAndNoticesTheEnd) {
    DebugServerLoop loop(server);
    SendFrame("INIT", PlayerHello(kToken, std::string(32, 'c')));
    std::string path;
    AppendCounted(path, "no-such-file.txt");
    SendFrame("OPEN", path);
    SendFrame("LOGM", "a\nb");
    SendFrame("READ", "5;0;10;");
    for (int i = 0; i < 20; ++i) loop.Step();
    // Both file requests are answered by the loop itself, in order and with empty payloads: the
    // file does not exist, and slot 5 was never opened.
    EXPECT_EQ(Received(), (std::vector<std::string>{"OPEN ", "READ "}));
    {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        ASSERT_EQ(DebugMessages().messages.size(), 2u) << "the hello and the log lines";
        EXPECT_EQ(DebugMessages().messages[1].payload, "a\nb");
    }
    // A frame that claims more than a peer may send is no stall either.
    SendFrame("LSTA", std::string(3, ';'));
    close(client);
    client = -1;
    // The loop learns of the closed link only by stepping, so it runs until the server reports the
    // end, at most twenty times.
    for (int i = 0; i < 20 && server.IsConnected(); ++i) loop.Step();
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    EXPECT_TRUE(DebugMessages().sessionEnded);
    EXPECT_EQ(loop.Files().SlotCount(), 0u);
}

} // namespace

namespace {

TEST_F(DebugLinkTest, StopEndsAStoppedPlayerAndContinueResumesIt) {
    struct Case {
        bool shift;
        const char* sent;
    };
    server.SetProven();
    for (const Case& c : {Case{true, "EXIT "}, Case{false, "LCON "}}) {
        // Each round has to set up the stop again, because the key just handled cleared both the
        // flag and the call stack.
        DebugState().Paused = true;
        DebugState().CallStack.resize(1);
        Event key(kEventKeyDown, nullptr);
        // F5, counted from F1. With Shift it ends the player by EXIT, without it the player goes
        // on by LCON.
        key.key = kKeyF1 + 4;
        key.shift = c.shift;
        EXPECT_TRUE(HandleDebuggerKey(key));
        EXPECT_EQ(Received(), (std::vector<std::string>{c.sent}));
        EXPECT_FALSE(DebugState().Paused);
        EXPECT_TRUE(DebugState().CallStack.empty());
    }
}

// With the remote console on, a running player takes every key; once it is
// stopped, the keys of its break loop stay the editor's, and the rest still
// go to it.
TEST_F(DebugLinkTest, AStoppedPlayerLeavesItsBreakKeysToTheEditor) {
    // Keys are forwarded only to a player, so without this the rows that expect true would fail.
    server.SetProven();
    RemoteConsole() = true;
    struct Case {
        SDL_Keycode key;
        uint32_t type;
        bool paused;
        bool forwarded;
    };
    const Case cases[] = {
        {SDLK_F5, SDL_KEYDOWN, false, true},  {SDLK_F10, SDL_KEYDOWN, false, true},
        {SDLK_F5, SDL_KEYDOWN, true, false},  {SDLK_F10, SDL_KEYDOWN, true, false},
        {SDLK_F11, SDL_KEYDOWN, true, false}, {SDLK_F11, SDL_KEYUP, true, false},
        {SDLK_a, SDL_KEYDOWN, true, true},    {SDLK_F6, SDL_KEYDOWN, true, true},
        // Shift+F5 ends a stopped player: its Shift must reach the editor.
        {SDLK_LSHIFT, SDL_KEYDOWN, false, true}, {SDLK_LSHIFT, SDL_KEYDOWN, true, false},
        {SDLK_RSHIFT, SDL_KEYUP, true, false},
    };
    for (const Case& c : cases) {
        DebugState().Paused = c.paused;
        SDL_Event event{};
        event.type = c.type;
        event.key.keysym.sym = c.key;
        EXPECT_EQ(ForwardRemoteConsoleEvent(event), c.forwarded) << SDL_GetKeyName(c.key) << " paused " << c.paused;
    }
    // Both flags are globals that the fixture does not reset, so the test puts them back itself.
    DebugState().Paused = false;
    RemoteConsole() = false;
    Received();
}

// A large frame is read on at once, not a piece per idle wait.
TEST_F(DebugLinkTest, AMebibyteFrameAndTheRequestBehindItAreAnsweredAtOnce) {
    // Written by the test and read by the serving thread, hence atomic.
    std::atomic<bool> stop{false};
    DebugServerLoop loop(server);
    SendFrame("INIT", PlayerHello(kToken, std::string(32, 'd')));
    std::thread serving([&] { loop.Run(stop); });
    std::string path;
    AppendCounted(path, "no-such-file.txt");
    const auto start = std::chrono::steady_clock::now();
    // Sends from a thread of its own, since a mebibyte can exceed the socket buffers and block
    // until the server reads. The test's thread meanwhile waits for the reply on the same socket.
    std::thread sending([&] {
        SendFrame("LOGM", std::string(1 << 20, 'x'));
        SendFrame("EXIS", path);
    });
    std::string reply;
    char buffer[64];
    pollfd wait{client, POLLIN, 0};
    // Eight bytes are the whole reply, a header with length 0. The 5000 ms limit lets a missing
    // reply fail the test instead of hanging it.
    while (reply.size() < 8 && poll(&wait, 1, 5000) > 0) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        reply.append(buffer, size_t(got));
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The sender is joined while the server still reads. Stopping the server first could leave a
    // blocked send, and with it this join, waiting forever.
    sending.join();
    stop = true;
    serving.join();
    EXPECT_EQ(reply.substr(0, 4), "EXIS");
    EXPECT_LT(took.count(), 300) << "the reply came " << took.count() << " ms after the frame's first byte";
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    ASSERT_EQ(DebugMessages().messages.size(), 2u) << "the hello and the log lines";
    EXPECT_EQ(DebugMessages().messages[1].payload.size(), size_t(1) << 20);
}

} // namespace

namespace {

// A player started by hand: it reads the editor's standing token from the
// editor's token file, connects and proves it, then asks for files.
class HandStartedPlayer {
public:
    explicit HandStartedPlayer(int port) {
        // The global function needs its "::" because the member named socket hides it inside this
        // class.
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Only records the result, as a gtest ASSERT cannot be used in a constructor; the test
        // checks the flag instead.
        connected = connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        // The token file is looked up by port, so the port must be the one the editor really
        // listens on.
        Send("INIT", PlayerHello(ReadDebugTokenFile(port), std::string(32, 'e')));
    }
    ~HandStartedPlayer() { close(socket); }

    void Send(const std::string& tag, const std::string& payload) {
        std::string frame = tag;
        for (int i = 0; i < 4; ++i) frame += char((payload.size() >> (8 * i)) & 0xFF);
        frame += payload;
        // Once a send falls short the flag stays false and later sends are skipped, so one check
        // at the end covers them all.
        sent = sent && send(socket, frame.data(), frame.size(), 0) == ssize_t(frame.size());
    }
    // The request's reply frame, as "TAG payload"; empty when none came.
    std::string Ask(const std::string& tag, const std::string& path) {
        std::string payload;
        AppendCounted(payload, path);
        Send(tag, payload);
        // The size test has to stand before Length(), which reads bytes 4 to 7. The reply "EXIS"
        // with payload "1" is complete at 9 bytes.
        while (bytes.size() < 8 || bytes.size() < 8 + Length()) {
            pollfd wait{socket, POLLIN, 0};
            char buffer[4096];
            // A timeout or a lost link gives an empty string, which matches no expected reply, as
            // those start with their tag.
            if (poll(&wait, 1, 10000) <= 0) return {};
            const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0) return {};
            bytes.append(buffer, size_t(got));
        }
        const std::string frame = bytes.substr(0, 4) + " " + bytes.substr(8, Length());
        // Keeps bytes that arrived behind this frame for the next Ask.
        bytes.erase(0, 8 + Length());
        return frame;
    }

    bool connected = false;
    bool sent = true;

private:
    int socket = -1;
    std::string bytes;

    // Needs at least eight bytes in the buffer.
    size_t Length() const {
        size_t length = 0;
        for (int i = 0; i < 4; ++i) length |= size_t(uint8_t(bytes[4 + size_t(i)])) << (8 * i);
        return length;
    }
};

// What a link in the project reaches is served while it stays in the
// project's folder; a link to a file or a folder outside gets the empty
// reply, each refusal one log line, as a climb out by ".." does.
TEST(DebugServerFilesTest, AProvenPeerGetsNothingALinkReachesOutsideTheProject) {
    ScratchDir scratch;
    const std::filesystem::path game = scratch / "game", outside = scratch / "outside";
    std::filesystem::create_directories(game / "scenes");
    std::filesystem::create_directories(outside);
    scratch.Write("game/game.ked", "STORY");
    scratch.Write("game/scenes/a.png", "PNG");
    scratch.Write("outside/secret.txt", "SECRET");
    // A relative target is resolved from the folder the link lies in, so this one points to
    // game/scenes/a.png and "../outside" below leads out of game.
    std::filesystem::create_symlink("scenes/a.png", game / "inside_link");
    std::filesystem::create_directory_symlink("scenes", game / "scenes_link");
    std::filesystem::create_symlink(outside / "secret.txt", game / "secret_link");
    std::filesystem::create_directory_symlink("../outside", game / "outside_link");
    {
        std::lock_guard<std::mutex> hold(DebugMessages().mutex);
        DebugMessages().projectFile = (game / "game.ked").string();
    }
    ASSERT_TRUE(StartDebugServer(0));
    LogCapture log;
    // An OPEN reply reads slot, size, contents. The slots count up from 0 to 3 because nothing is
    // closed in between, and refused paths take none.
    const struct {
        const char* path;
        const char* exists;
        const char* opened;
    } cases[] = {
        {"<tes>", "EXIS 1", "OPEN 0;5;STORY"},
        {"scenes/a.png", "EXIS 1", "OPEN 1;3;PNG"},
        {"inside_link", "EXIS 1", "OPEN 2;3;PNG"},
        {"scenes_link/a.png", "EXIS 1", "OPEN 3;3;PNG"},
        {"secret_link", "EXIS ", "OPEN "},
        {"outside_link/secret.txt", "EXIS ", "OPEN "},
        {"../outside/secret.txt", "EXIS ", "OPEN "},
    };
    {
        // The inner block closes the player's socket before the server is stopped.
        HandStartedPlayer player(DebugListening().port);
        ASSERT_TRUE(player.connected);
        for (const auto& c : cases) {
            EXPECT_EQ(player.Ask("EXIS", c.path), c.exists) << c.path;
            EXPECT_EQ(player.Ask("OPEN", c.path), c.opened) << c.path;
        }
        EXPECT_TRUE(player.sent);
    }
    StopDebugServer();
    size_t refusals = 0;
    const std::string logged = log.Text();
    for (size_t at = logged.find("network file refused, it leaves the project folder"); at != std::string::npos;
         at = logged.find("network file refused", at + 1))
        ++refusals;
    // Three paths lead outside and each is asked for twice, by EXIS and by OPEN, which makes six
    // lines.
    EXPECT_EQ(refusals, 6u) << logged;
    // Later tests share this global, so the queued hello and the project path are removed again.
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    DebugMessages().messages.clear();
    DebugMessages().projectFile.clear();
}

TEST(DebugPortTest, ATestNamesThePortThroughItsEnvironmentOrIsIgnoredWithALine) {
    struct Case {
        const char* value; // null: not set
        int port;
        bool logged;
    };
    // A value counts only if the whole text is a number from 1 to 65535; otherwise the default
    // 40001 is used. An empty value is treated as a bad one and logged, while an unset variable is
    // silent.
    const Case cases[] = {
        {nullptr, 40001, false}, {"40123", 40123, false}, {"1", 1, false},     {"65535", 65535, false},
        {"abc", 40001, true},    {"0", 40001, true},      {"-1", 40001, true}, {"65536", 40001, true},
        {"", 40001, true},       {"12ab", 40001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            setenv("TESSARLINE_DEBUG_PORT", c.value, 1);
        else
            unsetenv("TESSARLINE_DEBUG_PORT");
        // A new capture for each row keeps a line logged by one row from counting for the next.
        LogCapture log;
        EXPECT_EQ(RequestedDebugPort(40001), c.port);
        EXPECT_EQ(log.Text().find("TESSARLINE_DEBUG_PORT") != std::string::npos, c.logged) << log.Text();
    }
    unsetenv("TESSARLINE_DEBUG_PORT");
}

// Another program holds the port: the editor listens on one of its own.
TEST(DebugPortTest, ATakenPortGivesWayToOneTheSystemGives) {
    TDebugServer holder;
    ASSERT_TRUE(holder.Listen("127.0.0.1", 0));
    TDebugServer server;
    // The holder stays alive to the end of the test, so the wanted port is really taken and the
    // editor has to move to another.
    ListenOnOwnPort(server, holder.LocalPort());
    EXPECT_NE(DebugListening().port, 0) << DebugListening().problem;
    EXPECT_NE(DebugListening().port, holder.LocalPort());
    EXPECT_EQ(DebugListening().port, server.LocalPort());
    EXPECT_TRUE(DebugListening().problem.empty());
    // Resets the global record, which would otherwise go on naming the port of a server that ends
    // with this test.
    DebugListening() = TDebugListening();
}

} // namespace
