// The accepting end of the link: what it listens on, frames both ways, and
// the clients it gives up on.

#include "debug/DebugFrames.h"
#include "debug/TDebugServer.h"
#include "debug/tests/TestServer.h"

#include "platform/DebugLink.h"
#include "platform/tests/LogCapture.h"
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A plain client socket, the player's part played by hand.
class RawClient {
public:
    // The connect succeeds as soon as the listening socket's backlog takes it, before the server
    // has accepted anything. A test can therefore build a client first and call AcceptClient()
    // afterwards on the same thread. The outcome is only stored, for tests that expect a refusal.
    explicit RawClient(int port, in_addr host = in_addr{htonl(INADDR_LOOPBACK)}) {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr = host;
        m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    // Closing the socket is how a test makes its client leave, so the scope a RawClient lives in
    // decides when that happens.
    ~RawClient() { close(m_socket); }
    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a send to a closed connection into an ignored error instead of a SIGPIPE
    // that would end the test program. The socket blocks, so a send larger than the socket buffers
    // waits until the server reads.
    void Send(const std::string& bytes) { send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // True when the server closed the connection within the time.
    bool ClosedWithin(int timeoutMs) {
        // A closed connection counts as readable too, so poll wakes for it, and recv then returns
        // 0. Waiting data gives 1 and a reset gives -1, and both answer false. A waiting byte is
        // consumed by this check.
        pollfd wanted{m_socket, POLLIN, 0};
        if (poll(&wanted, 1, timeoutMs) <= 0) return false;
        char byte;
        return recv(m_socket, &byte, 1, MSG_DONTWAIT) == 0;
    }
    // Takes no more than count bytes, so whatever follows stays in the socket. The time limit
    // starts again with each wait, and on a timeout or a closed connection the shorter text
    // received so far is returned.
    std::string Receive(size_t count, int timeoutMs) {
        std::string out;
        while (out.size() < count) {
            pollfd wanted{m_socket, POLLIN, 0};
            if (poll(&wanted, 1, timeoutMs) <= 0) break;
            char buffer[4096];
            const ssize_t got = recv(m_socket, buffer, std::min(sizeof(buffer), count - out.size()), 0);
            if (got <= 0) break;
            out.append(buffer, static_cast<size_t>(got));
        }
        return out;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
};

// Each test gets a server of its own on a port the system picks, so tests do not compete for a
// fixed number; LocalPort() tells clients where to connect.
struct DebugServerTest : testing::Test {
    TDebugServer server;

    void SetUp() override { ASSERT_TRUE(server.Listen("", 0)); }

    // Service steps until a client is in, at most about five seconds.
    bool AcceptClient() {
        for (int i = 0; i < 15 && !server.IsConnected(); ++i)
            server.Accept();
        return server.IsConnected();
    }
    // Reads until a message comes, for 200 tries with 2 ms between them. It also returns
    // kNoMessage at once when the connection falls, so a caller that cares which it was has to ask
    // IsConnected() afterwards.
    uint32_t NextMessage(std::string& payload) {
        for (int i = 0; i < 200; ++i) {
            const uint32_t tag = server.ReadMessage(payload);
            if (tag != TDebugServer::kNoMessage || !server.IsConnected()) return tag;
            usleep(2000);
        }
        return TDebugServer::kNoMessage;
    }
};

// An IPv4 address of this machine that is not a loopback address, if any.
bool OutwardAddress(in_addr& out) {
    ifaddrs* list = nullptr;
    // On failure there is no list to free; after a success each way out passes freeifaddrs.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface may have no address at all, and the list also holds other families, whose
        // structures must not be read as sockaddr_in.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        out = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr;
        // In host order the first number of the address is the top byte: loopback is 0x7F000001,
        // and shifted right by 24 that gives 127. Since out is written before this check, it may
        // hold a loopback address when the function returns false.
        found = (ntohl(out.s_addr) >> 24) != 127;
    }
    freeifaddrs(list);
    return found;
}

// Tries the same port from two sides: through an outward address the connect must fail, through
// loopback it must work. On a machine with no outward IPv4 address the first half is skipped.
TEST_F(DebugServerTest, WithoutANamedAddressItListensOnLoopbackOnly) {
    in_addr outward{};
    if (OutwardAddress(outward)) {
        RawClient stranger(server.LocalPort(), outward);
        EXPECT_FALSE(stranger.Connected()) << "reachable from outside this machine";
    }
    RawClient client(server.LocalPort());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(AcceptClient());
    // rfind with position 0 tests for a prefix. The port behind the colon is the client's own and
    // differs from run to run.
    EXPECT_EQ(server.GetPeerName().rfind("127.0.0.1:", 0), 0u) << server.GetPeerName();
}

TEST_F(DebugServerTest, FramesArriveWholeAndGoOut) {
    RawClient client(server.LocalPort());
    ASSERT_TRUE(AcceptClient());
    const std::string frame = TestServer::Frame("INIT", "") + TestServer::Frame("LOGM", "a line");
    // Three bytes end inside the first frame's tag, so no message can be complete yet. The second
    // send carries the rest of INIT and all of LOGM, and the two must still come out one at a time
    // and in order.
    client.Send(frame.substr(0, 3));
    std::string payload;
    EXPECT_EQ(server.ReadMessage(payload), TDebugServer::kNoMessage);
    client.Send(frame.substr(3));
    EXPECT_EQ(NextMessage(payload), MakeDebugTag("INIT"));
    EXPECT_EQ(NextMessage(payload), MakeDebugTag("LOGM"));
    EXPECT_EQ(payload, "a line");
    server.Send(MakeDebugTag("LSET"), "(8,1);3");
    server.SendTag(MakeDebugTag("STRT"));
    // A frame is a tag of 4 bytes, a length of 4 and the payload: LSET takes 8 + 7 = 15 bytes and
    // the empty STRT takes 8, together 23.
    EXPECT_EQ(client.Receive(23, 2000), TestServer::Frame("LSET", "(8,1);3") + TestServer::Frame("STRT", ""));
}

TEST_F(DebugServerTest, AClientThatLeavesReturnsItToAccepting) {
    {
        RawClient first(server.LocalPort());
        ASSERT_TRUE(AcceptClient());
    }
    std::string payload;
    // The server learns that the client has gone by reading, so this call is what ends the
    // connection; its result does not matter.
    NextMessage(payload);
    EXPECT_FALSE(server.IsConnected());
    EXPECT_EQ(server.GetPeerName(), "getpeername failed");
    RawClient second(server.LocalPort());
    EXPECT_TRUE(AcceptClient());
}

// A partial frame that stops growing is given up after 100 reads; the rest
// of that stream would be read out of step, so the client goes with it.
TEST_F(DebugServerTest, AStalePartialFrameDropsTheClient) {
    LogCapture log;
    RawClient client(server.LocalPort());
    ASSERT_TRUE(AcceptClient());
    // The whole frame has 8 + 10 = 18 bytes. The 12 sent are the header and four payload bytes, so
    // six never come.
    client.Send(TestServer::Frame("READ", "0123456789").substr(0, 12));
    std::string payload;
    int reads = 0;
    // The limit of 150 lies above the 100 reads after which the server gives up, so a server that
    // never did so would fail the checks below instead of looping forever.
    while (server.IsConnected() && reads < 150) {
        server.ReadMessage(payload);
        ++reads;
    }
    EXPECT_FALSE(server.IsConnected());
    // A lower bound only, because reads made before the bytes arrived, or the one that took them,
    // may come on top of the stale ones.
    EXPECT_GE(reads, TDebugServer::kStaleReads);
    EXPECT_TRUE(client.ClosedWithin(2000));
    EXPECT_NE(log.Text().find("stopped arriving"), std::string::npos) << log.Text();
    RawClient next(server.LocalPort());
    EXPECT_TRUE(AcceptClient()) << "and accepts the next one";
}

TEST_F(DebugServerTest, AFrameThatKeepsGrowingIsNeverDropped) {
    RawClient client(server.LocalPort());
    ASSERT_TRUE(AcceptClient());
    const std::string frame = TestServer::Frame("LOGM", std::string(300, 'x'));
    std::string payload;
    // 308 bytes, a few reads each: far more than 100 reads in all, but never
    // 100 in a row without growth.
    for (size_t at = 0; at + 1 < frame.size(); ++at) {
        client.Send(frame.substr(at, 1));
        // Gives the byte time to arrive before the reads. If it is late, 20 empty reads are still
        // far below the limit of 100.
        usleep(3000);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(server.ReadMessage(payload), TDebugServer::kNoMessage);
    }
    // The loop stops one byte short, which is why each of its 307 * 20 = 6140 reads had to return
    // kNoMessage. This byte completes the frame.
    client.Send(frame.substr(frame.size() - 1));
    EXPECT_EQ(NextMessage(payload), MakeDebugTag("LOGM"));
    EXPECT_EQ(payload.size(), 300u);
    EXPECT_TRUE(server.IsConnected());
}

TEST_F(DebugServerTest, AFrameThatCannotBeOneDropsTheClient) {
    LogCapture log;
    RawClient client(server.LocalPort());
    ASSERT_TRUE(AcceptClient());
    // The four 0xFF bytes announce a payload of 4294967295 bytes. No payload follows, so the
    // server has to refuse the frame on its header alone.
    client.Send(std::string("LOGM\xff\xff\xff\xff", 8));
    std::string payload;
    EXPECT_EQ(NextMessage(payload), TDebugServer::kNoMessage);
    // NextMessage() returns kNoMessage for a timeout as well, so this check is what shows that the
    // client was dropped.
    EXPECT_FALSE(server.IsConnected());
    EXPECT_TRUE(client.ClosedWithin(2000));
    EXPECT_NE(log.Text().find("its link is dropped"), std::string::npos) << log.Text();
}

TEST(DebugServer, SendingWithoutAClientDoesNothing) {
    // This server never listens, so sending and reading must cope without any socket to a client.
    TDebugServer server;
    server.SendTag(MakeDebugTag("EXIT"));
    server.Send(MakeDebugTag("LSET"), "a;1");
    std::string payload;
    EXPECT_EQ(server.ReadMessage(payload), TDebugServer::kNoMessage);
    EXPECT_FALSE(server.IsConnected());
}

TEST(DebugServer, AnAddressThatIsNoneFailsWithALogLine) {
    LogCapture log;
    TDebugServer server;
    // Names ending in .invalid are reserved and do not resolve, so this fails on any network.
    EXPECT_FALSE(server.Listen("no.such.host.invalid", 0));
    EXPECT_NE(log.Text().find("cannot listen"), std::string::npos) << log.Text();
}

} // namespace

namespace {

// A peer that sends faster than the frames are taken fills no memory: a step
// reads only while no whole frame waits, and a large frame still arrives in
// the steps it needs.
TEST_F(DebugServerTest, WhatIsReadStaysWithinOneFrameAndOneRead) {
    RawClient client(server.LocalPort());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(AcceptClient());
    std::string burst;
    for (int i = 0; i < 200; ++i)
        burst += TestServer::Frame("LOGM", std::string(8000, '\n'));
    burst += TestServer::Frame("LOGM", std::string(1 << 20, 'x'));
    // Sent from a second thread because the burst of about 2.6 MB can exceed the socket buffers. A
    // blocking send on this thread would then wait for reads that come only after it.
    std::thread sending([&] { client.Send(burst); });
    size_t most = 0, frames = 0;
    std::string payload;
    for (int step = 0; step < 20000 && frames < 201; ++step) {
        if (server.ReadMessage(payload) != TDebugServer::kNoMessage) ++frames;
        // Taken after each step, so the highest amount seen counts and not just the amount at the
        // end.
        most = std::max(most, server.PendingBytes());
        // Waits only when the last step read nothing, so the loop neither spins on an idle socket
        // nor pauses while data flows.
        if (!server.ReadBytesLastStep()) server.WaitForInput(20);
    }
    sending.join();
    EXPECT_EQ(frames, 201u);
    EXPECT_EQ(payload.size(), size_t(1) << 20) << "the large frame came whole";
    // The largest frame is 1048576 payload bytes and a header of 8; on top of it come at most the
    // bytes one step may read.
    EXPECT_LE(most, (size_t(1) << 20) + 8 + TDebugServer::kReadBytes * TDebugServer::kReadsPerStep);
}

} // namespace

namespace {

// Bytes that differ along the frame, so one copied to the wrong place shows.
std::string Patterned(size_t size) {
    std::string bytes(size, '\0');
    // The letters repeat every 23 bytes, which divides no power of two. A block misplaced by 4096
    // bytes is off by 4096 % 23 = 2 letters and so does not match.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// A proven player's long frame is received straight into its payload: it
// arrives whole and in order with what comes around it, however it is cut.
TEST_F(DebugServerTest, AProvenPlayersLongFramesArriveWholeHoweverTheyAreCut) {
    const std::string longPayload = Patterned(TDebugServer::kDirectFrameBytes * 5 + 17);
    // The first frame takes 8 + 6 = 14 bytes, so the long frame's header starts at 14 and its
    // payload at 22; the cuts below count from there. The second long frame checks that the way
    // back from a short frame to a long one works too.
    const std::string stream = TestServer::Frame("LOGM", "before") + TestServer::Frame("PFFR", longPayload) +
                               TestServer::Frame("LOGM", "after") + TestServer::Frame("PFFR", longPayload);
    // Cuts are offsets into the whole stream and must ascend, since the sender takes the bytes
    // between one cut and the next. For example 14 + 3 = 17 splits the long frame's tag after
    // three bytes.
    const struct {
        const char* name;
        std::vector<size_t> cuts; // where the stream is sent apart
    } kCases[] = {
        {"in one piece", {}},
        {"the header of the long frame cut", {14 + 3}},
        {"cut right after the header", {14 + 8}},
        {"cut into the long frame and at its end", {14 + 8 + 1000, 14 + 8 + longPayload.size()}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.LocalPort());
        ASSERT_TRUE(AcceptClient());
        // Called for each new client, after it is accepted and before it sends anything.
        server.SetProven();
        std::thread sending([&] {
            size_t from = 0;
            for (const size_t cut : c.cuts) {
                client.Send(stream.substr(from, cut - from));
                from = cut;
                // The pause lets one piece arrive before the next, as TCP may otherwise join them
                // and the cut would go untested.
                usleep(5000);
            }
            client.Send(stream.substr(from));
        });
        std::vector<std::pair<uint32_t, std::string>> got;
        std::string payload;
        for (int step = 0; step < 20000 && got.size() < 4 && server.IsConnected(); ++step) {
            const uint32_t tag = server.ReadMessage(payload);
            // The payload is copied, because the same string is handed to the next ReadMessage().
            if (tag != TDebugServer::kNoMessage) got.emplace_back(tag, payload);
            if (!server.ReadBytesLastStep()) server.WaitForInput(20);
        }
        sending.join();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0], std::make_pair(MakeDebugTag("LOGM"), std::string("before")));
        EXPECT_EQ(got[1].first, MakeDebugTag("PFFR"));
        // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole long
        // payload.
        EXPECT_TRUE(got[1].second == longPayload) << got[1].second.size() << " bytes";
        EXPECT_EQ(got[2], std::make_pair(MakeDebugTag("LOGM"), std::string("after")));
        EXPECT_TRUE(got[3].second == longPayload) << got[3].second.size() << " bytes";
        // All cases share one server. If this client stayed, the next AcceptClient() would return
        // at once with the old connection.
        server.DropPeer();
    }
}

// A long frame that stops halfway drops its player as a short one does, and
// what was received of it does not reach the next player's first frame.
TEST_F(DebugServerTest, AProvenPlayersLongFrameThatStopsHalfwayDropsItCleanly) {
    const std::string frame = TestServer::Frame("PFFR", Patterned(TDebugServer::kDirectFrameBytes * 3));
    const struct {
        const char* name;
        bool leaves; // the player goes away, or stays silent
    } kCases[] = {{"the player leaves", true}, {"the player stays silent", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a log line from one cannot satisfy the check of another.
        LogCapture log;
        {
            RawClient client(server.LocalPort());
            ASSERT_TRUE(AcceptClient());
            server.SetProven();
            client.Send(frame.substr(0, frame.size() / 2));
            std::string payload;
            // Reads until half the frame is in, so both cases go on from the same state.
            for (int step = 0; step < 400 && server.PendingBytes() < frame.size() / 2; ++step)
                if (server.ReadMessage(payload) == TDebugServer::kNoMessage) server.WaitForInput(20);
            ASSERT_EQ(server.PendingBytes(), frame.size() / 2) << "what arrived counts as pending";
            if (!c.leaves) {
                for (int reads = 0; reads < 2 * TDebugServer::kStaleReads && server.IsConnected(); ++reads)
                    EXPECT_EQ(server.ReadMessage(payload), TDebugServer::kNoMessage);
                EXPECT_NE(log.Text().find("stopped arriving"), std::string::npos) << log.Text();
            }
        }
        std::string payload;
        // A player that left is noticed here by reading; for the silent one the connection is
        // already down and the loop does not run.
        for (int step = 0; step < 200 && server.IsConnected(); ++step)
            server.ReadMessage(payload);
        EXPECT_FALSE(server.IsConnected());
        EXPECT_EQ(server.PendingBytes(), 0u);
        RawClient next(server.LocalPort());
        ASSERT_TRUE(AcceptClient());
        // If the half frame were kept, these bytes would be taken as its continuation and no LOGM
        // would come out.
        next.Send(TestServer::Frame("LOGM", "first"));
        EXPECT_EQ(NextMessage(payload), MakeDebugTag("LOGM"));
        EXPECT_EQ(payload, "first");
        server.DropPeer();
    }
}

} // namespace
