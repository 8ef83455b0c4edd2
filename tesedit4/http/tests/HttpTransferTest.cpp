// Requests against a loopback service the test starts: the request lines a
// JSON or form request sends, what counts as failed, downloads into files,
// cancelling and destroying a running request, and a completion handler
// that starts the next request.

#include "http/HttpTransfer.h"
#include "LoopbackServer.h"
#include "platform/RapidJson.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

bool PollUntilDone(HttpTransfer& transfer, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!transfer.IsDone() && std::chrono::steady_clock::now() < end) {
        transfer.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return transfer.IsDone();
}

struct EchoedRequest {
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

EchoedRequest ReadEcho(const std::string& reply) {
    EchoedRequest echoed;
    rapidjson::Document document;
    document.Parse(reply.c_str(), reply.size());
    if (document.HasParseError() || !document.IsObject()) return echoed;
    echoed.method = document["method"].GetString();
    echoed.body = document["body"].GetString();
    for (const auto& header : document["headers"].GetArray())
        echoed.headers.emplace_back(header[0].GetString(), header[1].GetString());
    return echoed;
}

// The header names the client chose, in order, without the ones libcurl
// always sends.
std::vector<std::string> OwnHeaderLines(const EchoedRequest& echoed) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : echoed.headers)
        if (name != "Host" && name != "User-Agent" && name != "Content-Length")
            lines.push_back(name + ": " + value);
    return lines;
}

std::string UserAgent(const EchoedRequest& echoed) {
    for (const auto& [name, value] : echoed.headers)
        if (name == "User-Agent") return value;
    return "";
}

class HttpTransferTest : public ::testing::Test {
protected:
    LoopbackServer server;
    ScratchDir scratch;

    void SetUp() override { ASSERT_TRUE(server.IsReady()); }
};

TEST_F(HttpTransferTest, AnIdleTransferIsRegisteredReportsNoProgressAndIgnoresCancel) {
    const size_t before = ActiveTransfers().size();
    {
        HttpTransfer transfer;
        EXPECT_EQ(ActiveTransfers().size(), before + 1);
        EXPECT_EQ(ActiveTransfers().back(), &transfer);
        EXPECT_EQ(transfer.GetDownloadTotal(), -1);
        EXPECT_EQ(transfer.GetDownloadNow(), -1);
        EXPECT_EQ(transfer.GetUploadTotal(), -1);
        EXPECT_EQ(transfer.GetUploadNow(), -1);
        transfer.Cancel();
        transfer.Poll();
        EXPECT_FALSE(transfer.IsDone());
        EXPECT_FALSE(transfer.IsFailed());
        EXPECT_FALSE(AnyTransferBusy());
    }
    EXPECT_EQ(ActiveTransfers().size(), before);
}

TEST_F(HttpTransferTest, AJsonRequestSendsItsHeaderLinesInOrder) {
    struct Case {
        std::string body;
        std::vector<std::string> extra;
        std::string method;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}, "GET", {"Accept: application/json", "Charset: UTF-8"}},
        {"{\"a\":1}",
         {"Authorization: Bearer k", "X-Two: 2"},
         "POST",
         {"Accept: application/json", "Content-Type: application/json", "Charset: UTF-8",
          "Authorization: Bearer k", "X-Two: 2"}},
    };
    HttpTransfer transfer;
    for (const Case& c : cases) {
        std::string heard;
        bool called = false;
        ASSERT_TRUE(transfer.RequestJson(server.Url("/echo"), c.body, c.extra, [&](std::string& reply) {
            called = true;
            heard = reply;
        }));
        ASSERT_TRUE(PollUntilDone(transfer));
        EXPECT_TRUE(called);
        EXPECT_FALSE(transfer.IsFailed());
        const EchoedRequest echoed = ReadEcho(heard);
        EXPECT_EQ(echoed.method, c.method);
        EXPECT_EQ(OwnHeaderLines(echoed), c.lines);
        EXPECT_EQ(echoed.body, c.body);
        EXPECT_EQ(UserAgent(echoed), "Tessarline Editor");
    }
}

TEST_F(HttpTransferTest, FormFieldsMakeAMultipartPostInListOrderAndNoneAGet) {
    HttpTransfer transfer;
    ASSERT_TRUE(transfer.Request(server.Url("/echo"), {}));
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_EQ(ReadEcho(transfer.GetResponse()).method, "GET");

    ASSERT_TRUE(transfer.Request(
        server.Url("/echo"), {{"zeta", "last?"}, {"file", "platforms/tesplayer_linux.zip"}, {"alpha", ""}}));
    ASSERT_TRUE(PollUntilDone(transfer));
    const EchoedRequest echoed = ReadEcho(transfer.GetResponse());
    EXPECT_EQ(echoed.method, "POST");
    const size_t zeta = echoed.body.find("name=\"zeta\"");
    const size_t file = echoed.body.find("name=\"file\"");
    const size_t alpha = echoed.body.find("name=\"alpha\"");
    ASSERT_NE(zeta, std::string::npos);
    ASSERT_NE(file, std::string::npos);
    ASSERT_NE(alpha, std::string::npos);
    EXPECT_LT(zeta, file);
    EXPECT_LT(file, alpha);
    EXPECT_NE(echoed.body.find("platforms/tesplayer_linux.zip"), std::string::npos);
    bool multipart = false;
    for (const auto& [name, value] : echoed.headers)
        if (name == "Content-Type") multipart = value.rfind("multipart/form-data", 0) == 0;
    EXPECT_TRUE(multipart);
}

TEST_F(HttpTransferTest, WhatCountsAsFailed) {
    struct Case {
        std::string path;
        bool failed;
        size_t size;
    };
    const Case cases[] = {
        {"/bytes?size=70000", false, 70000},
        // no announced length: whatever arrived is the reply
        {"/nolength?size=5000", false, 5000},
        {"/short", true, 0},
        {"/status/404", true, 0},
        {"/status/500", true, 0},
        // ten redirects are followed, the eleventh is not
        {"/redirect/9", false, 0},
        {"/redirect/10", true, 0},
        {"/redirect-to?url=file:///etc/passwd", true, 0},
        {"/redirect-to?url=ftp://127.0.0.1/x", true, 0},
    };
    HttpTransfer transfer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(transfer.Request(server.Url(c.path), {}));
        ASSERT_TRUE(PollUntilDone(transfer));
        EXPECT_EQ(transfer.IsFailed(), c.failed);
        if (c.size > 0) EXPECT_EQ(transfer.GetResponse().size(), c.size);
        if (!c.failed) EXPECT_GE(transfer.GetDownloadNow(), 0);
    }
}

TEST_F(HttpTransferTest, ARefusedConnectionFails) {
    // A port that was free a moment ago: nothing listens there.
    int port = 0;
    {
        LoopbackServer gone;
        ASSERT_TRUE(gone.IsReady());
        port = gone.Port();
    }
    HttpTransfer transfer;
    ASSERT_TRUE(transfer.Request("http://127.0.0.1:" + std::to_string(port) + "/echo", {}));
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_TRUE(transfer.IsFailed());
    EXPECT_EQ(transfer.GetResponseCode(), 0);
}

TEST_F(HttpTransferTest, ADownloadStreamsIntoItsFile) {
    HttpTransfer transfer;
    const std::string target = scratch / "package.zip";
    ASSERT_TRUE(transfer.Download(server.Url("/bytes?size=300000"), target, {}));
    ASSERT_TRUE(PollUntilDone(transfer));
    EXPECT_FALSE(transfer.IsFailed());
    EXPECT_TRUE(transfer.GetResponse().empty());
    const std::string bytes = scratch.Read("package.zip");
    ASSERT_EQ(bytes.size(), 300000u);
    for (size_t i = 0; i < bytes.size(); i += 4097)
        ASSERT_EQ(uint8_t(bytes[i]), uint8_t(i % 256)) << i;
    EXPECT_EQ(transfer.GetDownloadNow(), 300000);
    EXPECT_EQ(transfer.GetDownloadTotal(), 300000);
}

TEST_F(HttpTransferTest, ATargetThatCannotBeCreatedStartsNothing) {
    HttpTransfer transfer;
    EXPECT_FALSE(transfer.Download(server.Url("/bytes?size=10"), scratch / "missing/folder/file", {}));
    EXPECT_FALSE(transfer.IsBusy());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    transfer.Poll();
    EXPECT_FALSE(transfer.IsDone());
}

TEST_F(HttpTransferTest, CancelEndsARunningDownloadAsFailedAndKeepsThePartialFile) {
    HttpTransfer transfer;
    const std::string target = scratch / "partial.bin";
    ASSERT_TRUE(transfer.Download(server.Url("/slow?size=10000000&chunk=4096&delay=5"), target, {}));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (transfer.GetDownloadNow() < 4096 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    transfer.Cancel();
    EXPECT_TRUE(transfer.IsDone());
    EXPECT_TRUE(transfer.IsFailed());
    EXPECT_FALSE(transfer.IsBusy());
    EXPECT_TRUE(transfer.GetResponse().empty());
    ASSERT_TRUE(scratch.Exists("partial.bin"));
    const auto size = std::filesystem::file_size(target);
    EXPECT_GT(size, 0u);
    EXPECT_LT(size, 10000000u);
    // Cancelled: a later poll finds nothing more.
    transfer.Poll();
    EXPECT_TRUE(transfer.IsFailed());
}

TEST_F(HttpTransferTest, DestroyingARunningDownloadStopsItAndClosesTheFile) {
    const std::string target = scratch / "cut.bin";
    const size_t before = ActiveTransfers().size();
    {
        HttpTransfer transfer;
        ASSERT_TRUE(transfer.Download(server.Url("/slow?size=10000000&chunk=4096&delay=5"), target, {}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(ActiveTransfers().size(), before);
    // Closed: the size no longer grows.
    const auto size = std::filesystem::file_size(target);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(std::filesystem::file_size(target), size);
    EXPECT_LT(size, 10000000u);
}

TEST_F(HttpTransferTest, ACompletionHandlerMayStartTheNextRequest) {
    HttpTransfer transfer;
    std::vector<std::string> heard;
    ASSERT_TRUE(transfer.RequestJson(server.Url("/bytes?size=3"), "", {}, [&](std::string& first) {
        heard.push_back(first);
        transfer.RequestJson(server.Url("/echo"), "{}", {},
                             [&](std::string& second) { heard.push_back(ReadEcho(second).method); });
    }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heard.empty() && std::chrono::steady_clock::now() < end) {
        transfer.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].size(), 3u);
    // The first completion started the second request.
    EXPECT_TRUE(transfer.IsBusy());
    EXPECT_FALSE(transfer.IsDone());
    ASSERT_TRUE(PollUntilDone(transfer));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "POST");
    transfer.Poll();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HttpTransferTest, TheIdlePollSeesEveryTransfersEnd) {
    HttpTransfer first;
    HttpTransfer second;
    ASSERT_TRUE(first.Request(server.Url("/bytes?size=10"), {}));
    ASSERT_TRUE(second.Request(server.Url("/status/404"), {}));
    EXPECT_TRUE(AnyTransferBusy());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!first.IsDone() || !second.IsDone()) && std::chrono::steady_clock::now() < end) {
        EXPECT_TRUE(PollActiveDownloads());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(first.IsFailed());
    EXPECT_TRUE(second.IsFailed());
    EXPECT_FALSE(AnyTransferBusy());
    EXPECT_FALSE(PollActiveDownloads());
}

} // namespace
