// The download component's one delivery and the download dialog's ends:
// a file checked against its SHA-1, a reply in memory, Stop, and a target
// that cannot be created; against a loopback service the test starts.

#include "http/DownloadDialog.h"
#include "LoopbackServer.h"
#include "http/DownloadComponent.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ProgressDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The SHA-1 of /bytes?size=1000 (bytes 0, 1, ... 255, 0, 1 ...).
std::string PatternSha1(const ScratchDir& scratch) {
    std::string pattern;
    for (int i = 0; i < 1000; ++i)
        pattern.push_back(char(i % 256));
    scratch.Write("pattern.bin", pattern);
    std::string hex;
    EXPECT_TRUE(FileSha1Hex(scratch / "pattern.bin", hex));
    return hex;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(FileSha1, DigestsAFileAndRefusesAMissingOne) {
    ScratchDir scratch;
    scratch.Write("abc.txt", "abc");
    std::string hex;
    ASSERT_TRUE(FileSha1Hex(scratch / "abc.txt", hex));
    EXPECT_EQ(hex, "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Larger than one reading block.
    scratch.Write("a.txt", std::string(1000000, 'a'));
    ASSERT_TRUE(FileSha1Hex(scratch / "a.txt", hex));
    EXPECT_EQ(hex, "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_FALSE(FileSha1Hex(scratch / "missing", hex));
}

TEST(DownloadProgress, ReceivedComesFirst) {
    EXPECT_EQ(DownloadProgressText(-1, -1), "-0.00MB / -0.00MB");
    EXPECT_EQ(DownloadProgressText(1048576, 3 * 1048576 + 524288), "1.00MB / 3.50MB");
    EXPECT_EQ(DownloadProgressText(5000, 0), "0.00MB / 0.00MB");
}

class DownloadTest : public ::testing::Test {
protected:
    LoopbackServer server;
    ScratchDir scratch;
    BaseContainer root;
    std::vector<char> results;

    void SetUp() override {
        ASSERT_TRUE(server.IsReady());
        root.SetSize(800, 600);
    }

    // Shows the dialog and updates it as its drawing would until it closes.
    void RunDialog(DownloadDialog* dialog, const std::function<void()>& step = nullptr) {
        dialog->ShowModal(&root, [this](char result) { results.push_back(result); });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (results.empty() && std::chrono::steady_clock::now() < end) {
            dialog->Update();
            if (step) step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(DownloadTest, TheComponentDeliversOnceWhicheverPollSawTheEnd) {
    DownloadComponent component;
    EXPECT_EQ(component.GetMinSize().width, 0);
    EXPECT_EQ(component.GetMinSize().height, 0);
    std::vector<std::string> heard;
    component.finishedHandler = [&](const std::string& reply) { heard.push_back(reply); };
    component.Request(server.Url("/bytes?size=5"));
    // The window loop's idle pass sees the end first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!component.GetTransfer().IsDone() && std::chrono::steady_clock::now() < end) {
        PollActiveDownloads();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(component.GetTransfer().IsDone());
    EXPECT_TRUE(heard.empty());
    component.Draw();
    component.Draw();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::string("\x00\x01\x02\x03\x04", 5));
}

TEST_F(DownloadTest, AFailedFetchHandsAnEmptyText) {
    DownloadComponent component;
    std::vector<std::string> heard;
    component.finishedHandler = [&](const std::string& reply) { heard.push_back(reply); };
    component.Request(server.Url("/status/404"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heard.empty() && std::chrono::steady_clock::now() < end) {
        component.Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "");
}

TEST_F(DownloadTest, TheDialogChecksTheFilesSha1) {
    const std::string good = PatternSha1(scratch);
    struct Case {
        std::string sha1;
        char result;
        bool kept;
    };
    const Case cases[] = {
        {good, 1, true},
        {"", 1, true},
        {Upper(good), 0, false},
        {"0000000000000000000000000000000000000000", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sha1);
        results.clear();
        const std::string target = scratch / "package.zip";
        std::filesystem::remove(target);
        auto* dialog = new DownloadDialog("Downloading Platform");
        EXPECT_EQ(dialog->GetTitle(), "Downloading Platform");
        // Before libcurl's first report.
        dialog->Update();
        EXPECT_EQ(dialog->GetProgressText(), "-0.00MB / -0.00MB");
        EXPECT_EQ(dialog->GetProgressBar()->GetValue(), 0);
        ASSERT_TRUE(dialog->DownloadFile(server.Url("/bytes?size=1000"), target, c.sha1));
        RunDialog(dialog);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(std::filesystem::exists(target), c.kept);
    }
}

TEST_F(DownloadTest, AnInMemoryRequestHandsItsReplyOnlyOnSuccess) {
    struct Case {
        std::string path;
        char result;
        int calls;
    };
    const Case cases[] = {{"/echo", 1, 1}, {"/short", 0, 0}, {"/status/404", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        results.clear();
        int calls = 0;
        std::string reply;
        auto* dialog = new DownloadDialog("Getting platform infos");
        dialog->responseHandler = [&](std::string& text) {
            ++calls;
            reply = text;
        };
        dialog->AddFormField("file", "platforms/tesplayer_linux.zip");
        dialog->Request(server.Url(c.path));
        RunDialog(dialog);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(calls, c.calls);
        if (calls == 1) EXPECT_NE(reply.find("platforms/tesplayer_linux.zip"), std::string::npos);
    }
}

TEST_F(DownloadTest, StopEndsWithFalseAndLeavesThePartialFile) {
    const std::string target = scratch / "big.zip";
    auto* dialog = new DownloadDialog("Downloading Platform");
    ASSERT_TRUE(dialog->DownloadFile(server.Url("/slow?size=20000000&chunk=8192&delay=5"), target, ""));
    bool stopped = false;
    std::string shown;
    // Stopped once the dialog shows what came: its text follows the transfer
    // at its own pace, a moment behind on a loaded machine.
    RunDialog(dialog, [&] {
        if (stopped || dialog->GetTransfer().GetDownloadNow() < 8192) return;
        shown = dialog->GetProgressText();
        if (shown.find(" / 19.07MB") == std::string::npos) return;
        dialog->Stop();
        stopped = true;
    });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], 0);
    EXPECT_NE(shown.find(" / 19.07MB"), std::string::npos) << shown;
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_LT(std::filesystem::file_size(target), 20000000u);
}

TEST_F(DownloadTest, ATargetThatCannotBeCreatedEndsTheDialogAtOnce) {
    auto* dialog = new DownloadDialog("Downloading Platform");
    EXPECT_FALSE(dialog->DownloadFile(server.Url("/bytes?size=10"), scratch / "no/such/folder/x.zip", ""));
    dialog->ShowModal(&root, [this](char result) { results.push_back(result); });
    dialog->Update();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], 0);
}

} // namespace
