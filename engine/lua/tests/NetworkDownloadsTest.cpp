// Downloads against a local server: whole files arrive and report their
// size; failures (HTTP errors, refused connections, cut bodies, schemes
// other than http) report failure and leave no file, nor touch a good one;
// paths outside the download folder are refused.

#include "lua/NetworkDownloads.h"
#include "lua/tests/LocalHttpServer.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// Each test gets a scratch folder set as the download folder and a server of its own. A test
// starts a transfer, lets Finish pump it to its end and then looks at what the callback stored.
class NetworkDownloads : public testing::Test {
protected:
    void SetUp() override { SetDownloadFolder(folder.Path()); }
    // Finish runs while the folder and the server still exist, so a transfer left over from a test
    // that stopped early can end before the download folder is reset.
    void TearDown() override {
        server.Release();
        Finish();
        SetDownloadFolder("");
    }
    // Pumps until every transfer has ended; a bounded poll.
    void Finish() {
        // The limit keeps a transfer that hangs from hanging the whole run: after 20 seconds the
        // loop ends and the test fails on its missing result.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (RunningDownloadCount() > 0 && std::chrono::steady_clock::now() < limit) {
            PumpNetworkDownloads();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Gives no value in two cases: DownloadFile refused the request, or no callback came while
    // Finish pumped. The callback writes to a local by reference, so Finish has to come before the
    // return.
    std::optional<TDownloadResult> FetchFile(const std::string& url, const std::string& path) {
        std::optional<TDownloadResult> result;
        if (!DownloadFile(url, path, [&result](const TDownloadResult& r) { result = r; })) return result;
        Finish();
        return result;
    }
    // Binary mode keeps the bytes as they are on disk. A missing file reads as empty text, so an
    // empty result does not tell it from an empty file.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts direct entries of every kind, folders included, so a temporary file left beside the
    // target shows up here.
    size_t FilesInFolder() const {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++count;
        return count;
    }

    ScratchDir folder;
    LocalHttpServer server;
};

// 70000 bytes are more than 64 KiB (65536), so the body cannot arrive in a single buffer of that
// size.
TEST_F(NetworkDownloads, AWholeFileArrivesAndReportsItsSize) {
    const auto result = FetchFile(server.Url("/ok/70000"), "level.dat");
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success) << result->error;
    EXPECT_EQ(result->size, 70000);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(Read("level.dat"), LocalHttpServer::Body(70000));
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left";
}

// These requests are accepted and fail later, so the failure comes through the callback. A refused
// path is different: DownloadFile returns false and the callback stays silent.
TEST_F(NetworkDownloads, FailuresReportFailureAndLeaveNoFile) {
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"404", server.Url("/missing")},
        {"refused", "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x"},
        {"cut mid-body", server.Url("/cut")},
        {"not http", "file:///etc/hostname"},
    };
    // The cases share one folder and one target name, so a file left by one case would also fail
    // the count in those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = FetchFile(c.url, "out.bin");
        ASSERT_TRUE(result.has_value()) << "the callback hears of the failure";
        EXPECT_FALSE(result->success);
        EXPECT_FALSE(result->error.empty());
        EXPECT_EQ(FilesInFolder(), 0u);
    }
}

TEST_F(NetworkDownloads, AFailedDownloadKeepsTheGoodFile) {
    folder.Write("save.txt", "good");
    const auto result = FetchFile(server.Url("/cut"), "save.txt");
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    EXPECT_EQ(Read("save.txt"), "good");
    // The count matters as much as the text: the part of the body that did arrive may not stay in
    // a second file next to save.txt.
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(NetworkDownloads, PathsOutsideTheFolderAreRefused) {
    // In order: a climb out, a climb hidden behind a subfolder (sub/../../escape.txt comes down to
    // ../escape.txt), the parent itself, an absolute path and no name at all.
    for (const char* path : {"../escape.txt", "sub/../../escape.txt", "..", "/tmp/escape.txt", ""}) {
        SCOPED_TRACE(path);
        bool called = false;
        EXPECT_FALSE(DownloadFile(server.Url("/ok/10"), path, [&called](const TDownloadResult&) { called = true; }));
        Finish();
        EXPECT_FALSE(called);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "../escape.txt"));
    EXPECT_EQ(RunningDownloadCount(), 0u);
}

// A link inside the folder cannot lead a file out of it; one that stays
// inside is followed.
TEST_F(NetworkDownloads, LinksOutOfTheFolderAreRefused) {
    ScratchDir outside;
    // The path out/escape.txt has no ".." in it, so a check of the text alone would let it pass;
    // the link has to be resolved to see where it leads.
    std::filesystem::create_symlink(outside.Path(), folder / "out");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_directory_symlink(folder / "sub", folder / "in");
    bool called = false;
    EXPECT_FALSE(DownloadFile(server.Url("/ok/10"), "out/escape.txt", [&called](const TDownloadResult&) { called = true; }));
    Finish();
    EXPECT_FALSE(called);
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    const std::optional<TDownloadResult> inside = FetchFile(server.Url("/ok/10"), "in/kept.txt");
    ASSERT_TRUE(inside.has_value());
    EXPECT_TRUE(inside->success);
    // The file was asked for as in/kept.txt and is read back through the real folder, which shows
    // that the link was followed.
    EXPECT_EQ(Read("sub/kept.txt"), LocalHttpServer::Body(10));
}

TEST_F(NetworkDownloads, RedirectsAreFollowedAtMostTenTimes) {
    std::optional<TDownloadResult> result;
    DownloadMemory(server.Url("/hop/9"), [&result](const TDownloadResult& r) { result = r; });
    Finish();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success) << result->error;
    EXPECT_EQ(result->data, LocalHttpServer::Body(10));

    // The server's counter still holds the redirects of the first half, so only the difference
    // counts.
    const int before = server.Redirects();
    result.reset();
    DownloadMemory(server.Url("/loop"), [&result](const TDownloadResult& r) { result = r; });
    Finish();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    // Ten followed redirects make eleven requests, the first one and ten more, and each may have
    // been answered with a redirect.
    EXPECT_LE(server.Redirects() - before, 11);
}

TEST_F(NetworkDownloads, ADownloadIntoMemoryBeyondItsCapFails) {
    std::optional<TDownloadResult> result;
    // One byte over the cap is the smallest body that has to fail.
    DownloadMemory(server.Url("/ok/" + std::to_string(kMaxMemoryDownload + 1)),
                   [&result](const TDownloadResult& r) { result = r; });
    Finish();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    EXPECT_NE(result->error.find("larger than"), std::string::npos) << result->error;
    // The result of a failure may carry data too, and that part must also keep to the cap.
    EXPECT_LE(result->data.size(), kMaxMemoryDownload);
}

TEST_F(NetworkDownloads, AFileThatCannotBeCreatedNeverCallsBack) {
    bool called = false;
    // The path stays inside the download folder, but its parent folders do not exist and are not
    // created for it. The return value is the only report of this.
    EXPECT_FALSE(DownloadFile(server.Url("/ok/10"), "no/such/folder/file.txt",
                              [&called](const TDownloadResult&) { called = true; }));
    Finish();
    EXPECT_FALSE(called);
}

TEST_F(NetworkDownloads, DownloadsIntoMemoryHandTheBodyOver) {
    // A body of zero bytes is a success with empty data, not a failure.
    for (size_t size : {size_t(0), size_t(3000)}) {
        SCOPED_TRACE(size);
        std::optional<TDownloadResult> result;
        DownloadMemory(server.Url("/ok/" + std::to_string(size)), [&result](const TDownloadResult& r) { result = r; });
        Finish();
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->success);
        EXPECT_EQ(result->data, LocalHttpServer::Body(size));
    }
}

TEST_F(NetworkDownloads, ACallbackMayStartTheNextDownload) {
    int finished = 0;
    // The second download starts while the pump is delivering the first. It has to count as
    // running by the time the pump returns, or Finish would stop with finished at 1. The inner
    // callback captures the test's own counter, which outlives the outer callback.
    DownloadMemory(server.Url("/ok/10"), [&](const TDownloadResult&) {
        ++finished;
        DownloadMemory(server.Url("/ok/20"), [&finished](const TDownloadResult&) { ++finished; });
    });
    Finish();
    EXPECT_EQ(finished, 2);
}

} // namespace
