/*
 * Tests file streams over two sources: a scripted editor link that answers requests, and real
 * files in a scratch folder. The NetworkFiles fixture installs the fake link and turns network
 * files on, so a stream's calls become tagged requests, which the fake records and answers through
 * a queue that ReadMessage drains. The tests compare the recorded requests as well as the bytes
 * and positions the stream reports. The link pointer and the NetworkFilesEnabled flag are
 * process-wide, so the fixture resets both after a test. Existence answers outlive a test, so a
 * test that counts EXIS requests needs paths not asked for earlier.
 */
#include "platform/TFileStream.h"
#include "WxText.h"

#include "platform/DebugRequestLink.h"
#include "platform/Log.h"
#include "platform/TMutex.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers like the editor does: it serves its files by relative path, sends
// a whole file's content with the "OPEN" reply when asked to, and puts an
// unrelated frame and an empty poll before every reply.
class FakeEditor : public TDebugRequestLink {
public:
    // Looked up by the exact text in the request, so a key must equal the path as the stream sends
    // it.
    std::map<std::string, std::string> files;
    // When false, the "OPEN" reply ends after handle and length, and the stream has to fetch the
    // bytes with READ requests.
    bool sendContent = true;
    // Replaces the next reply as it stands (for malformed editors).
    std::optional<std::string> nextReply;
    // Tag, space and payload in the order sent. Recorded before the check for a gone link, so
    // unanswered requests count too.
    std::vector<std::string> requests;
    // The link went away: requests go out and no answer ever comes.
    bool gone = false;
    // Runs inside ReadMessage, where the real link's failure path would log.
    std::function<void()> onRead;

    // Stays true even while the link is gone, so the code under test still sends its request and
    // then has to cope with the missing reply.
    bool IsConnected() const override { return true; }
    void SendData(uint32_t, const void*, size_t) override {}

    // The reply is queued before Send returns, so no second thread is needed to play the editor.
    void Send(uint32_t tag, const std::string& payload) override {
        std::string name = TagName(tag);
        requests.push_back(name + " " + payload);
        // CLOS queues no reply at all, and while the link is gone neither does any other request.
        if (name == "CLOS" || gone) return;
        // Answer runs even when nextReply then replaces its result, so an OPEN of a known path
        // still uses up a handle. The exchange clears nextReply, which limits the replacement to
        // one reply.
        std::string reply = Answer(name, payload);
        if (nextReply) reply = *std::exchange(nextReply, std::nullopt);
        // A reader has to get past both of these: a poll that finds nothing although the reply is
        // still to come, and a frame with another tag.
        m_outbox.push_back({TDebugRequestLink::kNoMessage, ""});
        m_outbox.push_back({MakeDebugTag("BRKP"), "noise"});
        m_outbox.push_back({tag, reply});
    }

    // The hook runs first, so it also runs on a poll that finds the queue empty. In that case
    // payload is left as it was.
    uint32_t ReadMessage(std::string& payload) override {
        if (onRead) onRead();
        if (m_outbox.empty()) return kNoMessage;
        // This copies the pair, so tag and body stay valid after the pop.
        auto [tag, body] = m_outbox.front();
        m_outbox.pop_front();
        payload = body;
        return tag;
    }

    // The real link keeps the other frames for its next reader; here they go.
    bool AwaitReply(uint32_t tag, std::string& payload) override {
        for (std::string body;;) {
            const uint32_t got = ReadMessage(body);
            if (got == tag) {
                payload = body;
                return true;
            }
            // kNoMessage alone does not end the wait, because Send queues one before each reply.
            // Only together with an empty queue does it mean that no answer can come. For an EXIS
            // request the loop reads kNoMessage with two entries left, then BRKP, then the answer.
            if (got == kNoMessage && m_outbox.empty()) return false;
        }
    }

    // Counts requests that start with the prefix: rfind from position 0 can match only there. A
    // short prefix such as "CLOS" counts that request for every handle.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& r : requests)
            n += r.rfind(prefix, 0) == 0;
        return n;
    }

private:
    static std::string TagName(uint32_t tag) {
        // The highest byte is the first letter, so 0x4F50454E gives "OPEN".
        return {char(tag >> 24), char(tag >> 16 & 0xFF), char(tag >> 8 & 0xFF), char(tag & 0xFF)};
    }

    // "%d;%s;": the path is the given number of bytes behind the first ';'.
    static std::string PathOf(const std::string& payload) {
        // The length in front lets a path contain ';' itself. In "12;data/ten.bin;" the first ';'
        // is at 2, so the path is the 12 bytes from 3 on.
        size_t semi = payload.find(';');
        return payload.substr(semi + 1, std::stoul(payload.substr(0, semi)));
    }

    // A handle is an index into m_open, which never shrinks. Handles therefore count up from 0 in
    // each test and are not reused after a CLOS.
    std::string Answer(const std::string& name, const std::string& payload) {
        if (name == "EXIS") return files.count(PathOf(payload)) ? "1" : "";
        if (name == "OPEN") {
            auto file = files.find(PathOf(payload));
            if (file == files.end()) return "";
            // The content is copied here, so a later change to files does not reach a file that is
            // already open.
            m_open.push_back(file->second);
            // For data/ten.bin as the first file opened this is "0;10;", followed by the ten bytes
            // if content is sent.
            std::string head =
                std::to_string(m_open.size() - 1) + ";" + std::to_string(file->second.size()) + ";";
            return sendContent ? head + file->second : head;
        }
        // READ "handle;position;count;"
        int handle = 0, position = 0, count = 0;
        std::sscanf(payload.c_str(), "%d;%d;%d;", &handle, &position, &count);
        // at() throws for a handle that was never given out, so a wrong handle fails the test
        // instead of reading stray memory.
        const std::string& content = m_open.at(handle);
        // substr throws when it starts past the end, hence the clamp; a count that is too large it
        // shortens itself. "0;8;5;" on ten bytes gives "89", and position 10 gives an empty reply.
        return content.substr(std::min<size_t>(position, content.size()), count);
    }

    // Oldest first. An entry tagged kNoMessage plays a poll that finds nothing.
    std::deque<std::pair<uint32_t, std::string>> m_outbox;
    std::vector<std::string> m_open;
};

// Each test gets a new editor with one ten-byte file, so request lists and handles start afresh;
// only process-wide state carries over.
class NetworkFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_editor.files["data/ten.bin"] = "0123456789";
        SetDebugLink(&m_editor);
        NetworkFilesEnabled = true;
    }
    void TearDown() override {
        NetworkFilesEnabled = false;
        // The global pointer has to go before the fixture, and m_editor with it, is destroyed;
        // otherwise it would dangle into the next test.
        SetDebugLink(nullptr);
    }
    FakeEditor m_editor;
    ScratchDir m_dir;
};

// The content came with the OPEN reply, so length, seeks and reads are all served from it and no
// READ goes out.
TEST_F(NetworkFiles, ReadPastTheEndOfContentSentWithOpen) {
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    EXPECT_EQ(m_editor.requests.front(), "OPEN 12;data/ten.bin;");
    EXPECT_EQ(stream.Length(), 10);
    ASSERT_TRUE(stream.Seek(8, 0));
    char buffer[5] = {};
    EXPECT_EQ(stream.Read(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(stream.Read(buffer, 5), 0u);
    EXPECT_TRUE(stream.Eof());
    // On a remote stream whence 2 counts back from the end: 10 - 3 = 7. The disk streams further
    // down are given a negative offset for the same purpose.
    ASSERT_TRUE(stream.Seek(3, 2));
    EXPECT_EQ(stream.Tell(), 7);
    EXPECT_EQ(m_editor.Count("READ"), 0);
}

TEST_F(NetworkFiles, ReadWithoutContentAsksTheEditor) {
    m_editor.sendContent = false;
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    ASSERT_TRUE(stream.Seek(8, 0));
    char buffer[5] = {};
    EXPECT_EQ(stream.Read(buffer, 5), 2u);
    // Handle 0, position 8, and the full 5 bytes the caller wanted although only 2 are left. The
    // length of the reply decides what Read returns.
    EXPECT_EQ(m_editor.requests.back(), "READ 0;8;5;");
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(stream.Read(buffer, 5), 0u);
    EXPECT_TRUE(stream.Eof());
}

TEST_F(NetworkFiles, SeekOutsideTheFileFails) {
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    ASSERT_TRUE(stream.Seek(4, 0));
    struct Case {
        int64_t offset;
        int whence;
    };
    // From position 4 in ten bytes these lead to 11, -1, 11, -1, 11 and -1, the last two counted
    // back from the end. A refused seek must leave the position at 4.
    for (Case c : {Case{11, 0}, Case{-1, 0}, Case{7, 1}, Case{-5, 1}, Case{-1, 2}, Case{11, 2}}) {
        EXPECT_FALSE(stream.Seek(c.offset, c.whence)) << c.offset << " whence " << c.whence;
        EXPECT_EQ(stream.Tell(), 4);
    }
    // The end itself is a valid position, and so is 0 when reached from the end: 10 - 10.
    EXPECT_TRUE(stream.Seek(10, 0));
    EXPECT_TRUE(stream.Seek(10, 2));
    EXPECT_EQ(stream.Tell(), 0);
}

TEST_F(NetworkFiles, OpenReplyLongerThanItsLengthIsCut) {
    // Handle 3, length 4, then eight bytes: only the first four belong to the file. The zeroed
    // buffer ends the text after them.
    m_editor.nextReply = "3;4;abcdefgh";
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/x"), W("rb")));
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer), "abcd");
}

TEST_F(NetworkFiles, OpenReplyShorterThanItsLengthGivesAShorterFile) {
    // The reply promises 100 bytes and brings 3. The length has to follow what arrived, or Read
    // would copy bytes the stream never received.
    m_editor.nextReply = "3;100;abc";
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/x"), W("rb")));
    EXPECT_EQ(stream.Length(), 3);
    char buffer[200];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3u);
    // 50 lies within the promised length but outside the real one, so the seek limit must use the
    // real one too.
    EXPECT_FALSE(stream.Seek(50, 0));
}

TEST_F(NetworkFiles, ReadReplyLongerThanAskedIsCut) {
    m_editor.sendContent = false;
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    // Set after Open, which would otherwise consume this reply as its own.
    m_editor.nextReply = "ABCDEFGH";
    char buffer[6];
    // The filler shows a write past the three bytes asked for: the last three must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(stream.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 6), "ABC###");
    EXPECT_EQ(stream.Tell(), 3);
}

// A failed Open must give back a handle it has already learned. "5;" and "5;-3;" name handle 5
// before they go wrong, so a CLOS for it is expected; "" and "x" name none, so nothing may be
// closed.
TEST_F(NetworkFiles, FailedOrMalformedOpens) {
    struct Case {
        const char* name;
        const char* reply;
        bool sendsClose;
    };
    const Case cases[] = {
        {"missing file", "", false},
        {"no numbers", "x", false},
        {"no length", "5;", true},
        {"negative length", "5;-3;", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of CLOS requests belongs to this case alone.
        m_editor.requests.clear();
        m_editor.nextReply = c.reply;
        TFileStream stream;
        EXPECT_FALSE(stream.Open(W("data/x"), W("rb"))) << c.name;
        EXPECT_FALSE(stream.IsOpened()) << c.name;
        EXPECT_EQ(m_editor.Count("CLOS 5"), c.sendsClose ? 1 : 0) << c.name;
    }
}

// The first stream goes out of scope without a CLOS, so its handle 0 stays open at the editor. The
// second open therefore gets handle 1, the one Close has to name.
TEST_F(NetworkFiles, CloseReleasesTheRemoteFileButDestructionDoesNot) {
    {
        TFileStream stream;
        ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    }
    EXPECT_EQ(m_editor.Count("CLOS"), 0);
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    stream.Close();
    EXPECT_EQ(m_editor.requests.back(), "CLOS 1");
    EXPECT_FALSE(stream.IsOpened());
}

TEST_F(NetworkFiles, RemoteStreamsAreReadOnly) {
    TFileStream stream;
    // Opening with a write mode succeeds on a remote file; it is the write calls that report 0
    // bytes.
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("wb")));
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.WriteLine(W("ab")), 0u);
    EXPECT_EQ(stream.WriteString(W("ab")), 0u);
}

// One stream object goes from a remote file to a disk file. Anything kept from the first, such as
// its ten-byte length, would show up in Length or Eof.
TEST_F(NetworkFiles, StreamReopenedOnADiskFileMeasuresThatFile) {
    m_dir.Write("three.txt", "abc");
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    stream.Close();
    ASSERT_TRUE(stream.Open(W(m_dir / "three.txt"), W("rb")));
    EXPECT_EQ(stream.Length(), 3);
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 3u);
    EXPECT_TRUE(stream.Eof());
}

TEST_F(NetworkFiles, AbsolutePathsStayLocal) {
    m_dir.Write("local.txt", "abc");
    std::string path = m_dir / "local.txt";
    // The editor offers other content of another length under the same path, so a length of 3
    // proves that the local file was opened.
    m_editor.files[path] = "remote";
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W(path), W("rb")));
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_TRUE(FileExists(W(path)));
    EXPECT_FALSE(FileExists(W(m_dir / "missing.txt")));
    EXPECT_TRUE(m_editor.requests.empty());
}

// The result must be the same whether the bytes come with OPEN or through READ. A missing file
// gives an empty string, which a caller cannot tell from an empty file.
TEST_F(NetworkFiles, ReadFileToStringFetchesTheWholeFile) {
    EXPECT_EQ(ReadFileToString("data/ten.bin"), "0123456789");
    m_editor.sendContent = false;
    EXPECT_EQ(ReadFileToString("data/ten.bin"), "0123456789");
    EXPECT_EQ(ReadFileToString("data/none"), "");
}

// The name is no ordinary path, but it has to reach the editor unchanged, because the fake finds
// it only by its exact text.
TEST_F(NetworkFiles, GameFileIsFetchedUnderItsName) {
    m_editor.files["<tes>"] = "KBIN";
    EXPECT_EQ(ReadFileToString("<tes>"), "KBIN");
}

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own to
// filter by.
class NetworkExistence : public NetworkFiles {};

// Both answers are cached, yes and no. The counts hold only if nothing earlier in the process
// called FileExists on these two paths, since a cached answer sends no request.
TEST_F(NetworkExistence, AskedOncePerPathThenCached) {
    EXPECT_TRUE(FileExists(W("data/ten.bin")));
    EXPECT_TRUE(FileExists(W("data/ten.bin")));
    EXPECT_FALSE(FileExists(W("cache/later.png")));
    // A file that appears later keeps the cached answer for the whole run.
    m_editor.files["cache/later.png"] = "x";
    EXPECT_FALSE(FileExists(W("cache/later.png")));
    EXPECT_EQ(m_editor.Count("EXIS 12;data/ten.bin;"), 1);
    EXPECT_EQ(m_editor.Count("EXIS 15;cache/later.png;"), 1);
}

// A wait for an answer on a link that is gone fails instead of spinning.
TEST_F(NetworkExistence, ALinkThatIsGoneAnswersNothingAndNothingIsCached) {
    // The answers are kept for the whole run: a path no other test asks for.
    m_editor.files["gone/back.bin"] = "x";
    // The editor has the file all along, so the false results below can come only from the missing
    // reply.
    m_editor.gone = true;
    TFileStream stream;
    EXPECT_FALSE(stream.Open(W("gone/back.bin"), W("rb")));
    EXPECT_FALSE(FileExists(W("gone/back.bin")));
    m_editor.gone = false;
    EXPECT_TRUE(FileExists(W("gone/back.bin")));
    // Two requests: the unanswered one stored nothing, so the second call had to ask again.
    EXPECT_EQ(m_editor.Count("EXIS 13;gone/back.bin;"), 2);
}

TEST_F(NetworkFiles, AReadOnALinkThatIsGoneReadsNothing) {
    // Without the content in hand, Read has to use the link, which is taken away after the open.
    m_editor.sendContent = false;
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W("data/ten.bin"), W("rb")));
    m_editor.gone = true;
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    // A read that fails must not move the position, so the same bytes can be asked for again.
    EXPECT_EQ(stream.Tell(), 0);
}

// The flag decides where files are opened, not whether FileExists asks the editor: with a link
// set, one EXIS still goes out.
TEST_F(NetworkExistence, AskedEvenWithNetworkFilesOff) {
    NetworkFilesEnabled = false;
    m_editor.files["off/remote.png"] = "x";
    EXPECT_TRUE(FileExists(W("off/remote.png")));
    EXPECT_EQ(m_editor.Count("EXIS"), 1);
}

TEST_F(NetworkExistence, NetworkFilesOffOpensRelativePathsLocally) {
    NetworkFilesEnabled = false;
    m_dir.Write("f.txt", "local");
    std::filesystem::path saved = std::filesystem::current_path();
    // The working folder belongs to the whole process. Open's result is kept in a variable and
    // checked after the folder is restored, since an ASSERT that failed in between would leave the
    // test early and strand later tests in the scratch folder.
    std::filesystem::current_path(m_dir.Path());
    TFileStream stream;
    bool opened = stream.Open(W("f.txt"), W("rb"));
    std::filesystem::current_path(saved);
    EXPECT_TRUE(opened);
    EXPECT_EQ(stream.Length(), 5);
    EXPECT_EQ(m_editor.Count("OPEN"), 0);
}

// The link's failure path logs while a request waits for its reply. A thread
// that logs meanwhile takes LogLock and then LinkLock; if the request held
// LinkLock without LogLock, each thread would wait for the other forever.
TEST_F(NetworkExistence, LoggingInsideAReplyKeepsTheLockOrder) {
    // Set by the logger thread once it owns LogLock; the hook waits for it to bring about the
    // dangerous interleaving.
    std::atomic<bool> loggerHasLogLock{false};
    // Makes the hook act only once, and tells the main thread that the request is now waiting for
    // its reply.
    std::atomic<bool> loggedInside{false};
    m_editor.files["order/x.png"] = "x";
    m_editor.onRead = [&] {
        if (loggedInside.exchange(true)) return;
        // The wait needs a limit. If the request already holds LogLock, as it should, the logger
        // cannot get it and the flag stays false until the hook goes on. In the wrong order the
        // flag comes quickly and Log then blocks.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!loggerHasLogLock && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        Log(2, L"link trouble");
    };
    std::thread logger;
    // Runs on a thread of its own, so the main thread can time it. launch::async rules out a
    // deferred call, which would not start until get().
    auto request = std::async(std::launch::async, [&] { return FileExists(W("order/x.png")); });
    // The logger must start only when the request is inside ReadMessage. Started sooner, it could
    // take and release both locks before the request needs them, and the test would prove nothing.
    while (!loggedInside)
        std::this_thread::yield();
    logger = std::thread([&] {
        TMutexLocker log(&LogLock);
        loggerHasLogLock = true;
        TMutexLocker link(&LinkLock);
    });
    if (request.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "deadlock between a network request and the log\n");
        // Leaves at once without destructors. Returning from the test would hang instead, because
        // the future of std::async waits for its task when it is destroyed.
        std::_Exit(1);
    }
    logger.join();
    EXPECT_TRUE(request.get());
}

TEST(DiskStream, WriteLineEndsWithCrlf) {
    ScratchDir dir;
    TFileStream stream;
    ASSERT_TRUE(stream.Open(W(dir / "out.txt"), W("wb")));
    // The count includes the line end: two letters plus "\r\n" make 4.
    EXPECT_EQ(stream.WriteLine(W("ab")), 4u);
    // One character but two bytes in UTF-8; the result counts bytes.
    EXPECT_EQ(stream.WriteString(W("\xC3\xA9")), 2u);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(dir.Read("out.txt"), "ab\r\n\xC3\xA9");
}

// Length may have to move within the file to measure it, so the test checks Tell and also reads a
// byte: '3' shows the real position is still 3.
TEST(DiskStream, LengthDoesNotMoveThePosition) {
    ScratchDir dir;
    dir.Write("f", "0123456789");
    TFileStream stream(W(dir / "f"));
    ASSERT_TRUE(stream.IsOpened());
    ASSERT_TRUE(stream.Seek(3, 0));
    EXPECT_EQ(stream.Length(), 10);
    EXPECT_EQ(stream.Tell(), 3);
    char c = 0;
    EXPECT_EQ(stream.Read(&c, 1), 1u);
    EXPECT_EQ(c, '3');
}

TEST(DiskStream, EofAfterReadingPastTheEnd) {
    ScratchDir dir;
    dir.Write("f", "ab");
    TFileStream stream(W(dir / "f"));
    char buffer[4];
    EXPECT_FALSE(stream.Eof());
    EXPECT_EQ(stream.Read(buffer, 4), 2u);
    EXPECT_TRUE(stream.Eof());
    // One byte back from the end of two leaves position 1, so the next read yields just 'b', even
    // though the end had been reached before.
    EXPECT_TRUE(stream.Seek(-1, 2));
    EXPECT_EQ(stream.Read(buffer, 4), 1u);
    EXPECT_EQ(buffer[0], 'b');
}

TEST(DiskStream, OpenModes) {
    ScratchDir dir;
    dir.Write("f", "abc");
    TFileStream stream;
    // Mode 3 opens an existing file for writing without emptying it: one byte written at the start
    // turns "abc" into "Xbc".
    ASSERT_TRUE(stream.OpenMode(W(dir / "f"), 3));
    EXPECT_EQ(stream.Write("X", 1), 1u);
    stream.Close();
    EXPECT_EQ(dir.Read("f"), "Xbc");
    // Mode 1 neither creates a missing file nor leaves the stream open, whereas mode 2 below
    // creates one.
    EXPECT_FALSE(stream.OpenMode(W(dir / "missing"), 1));
    EXPECT_FALSE(stream.IsOpened());
    ASSERT_TRUE(stream.OpenMode(W(dir / "new"), 2));
    EXPECT_TRUE(dir.Exists("new"));
}

// Reading is for regular files: a pipe's open would wait for a writer that
// never comes, a device never ends and a folder has no bytes. Each is
// refused at once, a link to one as well; a link to a file reads the file.
TEST(DiskStream, OnlyARegularFileOpensForReading) {
    ScratchDir dir;
    dir.Write("f", "abc");
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("f", dir / "link");
    // Link targets are relative to the folder that holds the link, so this one leads to the pipe
    // next to it.
    std::filesystem::create_symlink("pipe", dir / "pipe-link");
    struct Case {
        std::string path;
        bool opens;
        int error;
    };
    const Case cases[] = {
        {dir / "f", true, 0},         {dir / "link", true, 0},
        {dir / "pipe", false, ENXIO}, {dir / "pipe-link", false, ENXIO},
        {"/dev/zero", false, ENXIO},  {dir.Path(), false, EISDIR},
    };
    for (const Case& c : cases) {
        for (const wchar_t* mode : {L"rb", L"r"}) {
            TFileStream stream;
            // Cleared so that a value left by an earlier case cannot satisfy the check on the
            // error.
            errno = 0;
            EXPECT_EQ(stream.Open(W(c.path), wxString(mode)), c.opens) << c.path;
            if (!c.opens) EXPECT_EQ(errno, c.error) << c.path;
            if (!c.opens) continue;
            char read[4] = {};
            EXPECT_EQ(stream.Read(read, 3), 3u) << c.path;
            EXPECT_STREQ(read, "abc") << c.path;
        }
    }
    // The helper that reads whole files must refuse the pipe as well, not wait on it.
    EXPECT_EQ(ReadFileToString((dir / "pipe").c_str()), "");
}

// A stream that was never opened has no file behind it; each call must report 0 or false instead
// of using one.
TEST(DiskStream, ClosedStreamDoesNothing) {
    TFileStream stream;
    char c;
    EXPECT_FALSE(stream.IsOpened());
    EXPECT_EQ(stream.Read(&c, 1), 0u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.WriteLine(W("x")), 0u);
    EXPECT_FALSE(stream.Seek(0, 0));
}

TEST(DiskStream, FileExistsWantsARegularFile) {
    ScratchDir dir;
    dir.Write("f", "x");
    EXPECT_TRUE(FileExists(W(dir / "f")));
    // The folder does exist on disk, yet the answer is false, so FileExists cannot be used to test
    // for folders.
    EXPECT_FALSE(FileExists(W(dir.Path())));
    EXPECT_FALSE(FileExists(W(dir / "missing")));
}

TEST(DiskStream, ReadFileToString) {
    ScratchDir dir;
    // The length is passed because the constructor from a plain literal would stop at the zero
    // byte; the read must not stop there either.
    dir.Write("f", std::string("a\0b", 3));
    dir.Write("empty", "");
    EXPECT_EQ(ReadFileToString((dir / "f").c_str()), std::string("a\0b", 3));
    EXPECT_EQ(ReadFileToString((dir / "empty").c_str()), "");
    EXPECT_EQ(ReadFileToString((dir / "missing").c_str()), "");
}

TEST(ReplyFields, ParseSemicolonInt) {
    std::string reply = "12;345;xyz";
    size_t pos = 0;
    int32_t value = 0;
    ASSERT_TRUE(ParseSemicolonInt(value, reply, pos));
    EXPECT_EQ(value, 12);
    // On success pos lands behind the ';', ready for the next field: 3 after "12;", then 7 after
    // "345;".
    EXPECT_EQ(pos, 3u);
    ASSERT_TRUE(ParseSemicolonInt(value, reply, pos));
    EXPECT_EQ(value, 345);
    EXPECT_EQ(pos, 7u);
    // No ';' follows "xyz", so the call fails and must leave both value and pos as they were.
    EXPECT_FALSE(ParseSemicolonInt(value, reply, pos));
    EXPECT_EQ(value, 345);
    EXPECT_EQ(pos, 7u);
    pos = 0;
    // An empty field counts as 0 and not as a failure.
    EXPECT_TRUE(ParseSemicolonInt(value, ";", pos));
    EXPECT_EQ(value, 0);
    // A position beyond the two characters has to give false, not an exception.
    pos = 5;
    EXPECT_FALSE(ParseSemicolonInt(value, "1;", pos));
}

} // namespace
