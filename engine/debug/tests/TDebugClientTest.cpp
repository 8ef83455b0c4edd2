#include "debug/TDebugClient.h"
#include "debug/tests/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct DebugClientTest : testing::Test {
    TestServer server;
    TDebugClient client;

    void SetUp() override {
        ASSERT_TRUE(server.IsListening());
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(server.Accept(2000));
    }
};

TEST_F(DebugClientTest, HandshakeSendsInitAndEndsAtStart) {
    auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
    std::string tag, payload;
    ASSERT_TRUE(server.ReadFrame(tag, payload, 2000));
    EXPECT_EQ(tag, "INIT");
    EXPECT_EQ(payload, "");
    server.SendFrame("LSET", "(30,1);5;");
    server.SendFrame("EXIT");
    EXPECT_EQ(handshake.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "only STRT ends the handshake";
    server.SendFrame("STRT");
    EXPECT_TRUE(handshake.get());
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(DebugClientTest, HandshakeGivesUpWhenTheEditorGoesAway) {
    auto handshake = std::async(std::launch::async, [&] { return client.Handshake(); });
    std::string tag, payload;
    ASSERT_TRUE(server.ReadFrame(tag, payload, 2000));
    server.CloseClient();
    ASSERT_EQ(handshake.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(handshake.get());
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(DebugClientTest, MessagesAreTakenWholeWhateverPiecesTheyArriveIn) {
    std::string two = TestServer::Frame("CONS", "Down;13;0") + TestServer::Frame("LPAU", "");
    server.SendRaw(two.substr(0, 5));
    std::string payload = "kept";
    EXPECT_EQ(client.ReadMessage(payload), TDebugClient::kNoMessage);
    server.SendRaw(two.substr(5));
    // Loopback delivers at once, but give it a moment under load.
    uint32_t tag = TDebugClient::kNoMessage;
    for (int i = 0; i < 200 && tag == TDebugClient::kNoMessage; ++i) {
        tag = client.ReadMessage(payload);
        if (tag == TDebugClient::kNoMessage) usleep(5000);
    }
    EXPECT_EQ(tag, MakeDebugTag("CONS"));
    EXPECT_EQ(payload, "Down;13;0");
    EXPECT_EQ(client.ReadMessage(payload), MakeDebugTag("LPAU"));
    EXPECT_EQ(payload, "Down;13;0") << "an empty payload leaves the output alone";
}

TEST_F(DebugClientTest, AFrameLongerThanAnyMessageDropsTheLink) {
    server.SendRaw(std::string("LSET\xff\xff\xff\x7f", 8));
    std::string payload;
    for (int i = 0; i < 200 && client.IsConnected(); ++i) {
        client.ReadMessage(payload);
        usleep(5000);
    }
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(DebugClientTest, LogLinesGoOutAsFrames) {
    client.SendData(MakeDebugTag("LOGM"), "12:00:00.000: hello", 19);
    std::string tag, payload;
    ASSERT_TRUE(server.ReadFrame(tag, payload, 2000));
    EXPECT_EQ(tag, "LOGM");
    EXPECT_EQ(payload, "12:00:00.000: hello");
}

int FreedPort() {
    TestServer server;
    return server.Port();
}

TEST(DebugClientConnect, ARefusedConnectionFailsAtOnce) {
    const int port = FreedPort();
    TDebugClient client;
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(TDebugClient::kConnectTimeoutMs));
    EXPECT_FALSE(client.IsConnected());
}

// A socket bound to a free port and connected to that same port meets
// itself; a link to a real server does not.
TEST(DebugClientConnect, ALinkThatMetItselfIsToldFromARealOne) {
    const int port = FreedPort();
    const int self = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(self, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(self, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    const bool met = bind(self, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     connect(self, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (met) EXPECT_TRUE(TDebugClient::IsConnectedToItself(self));
    close(self);
    if (!met) GTEST_SKIP() << "this system does not let a socket meet itself";

    TestServer server;
    TDebugClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    EXPECT_TRUE(client.IsConnected());
}

} // namespace
