#include "platform/Log.h"
#include "platform/DebugLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class RecordingLink : public TDebugLink {
public:
    struct Frame {
        uint32_t tag;
        std::string payload;
    };
    std::vector<Frame> frames;

    bool IsConnected() const override { return true; }
    void SendData(uint32_t tag, const void* data, size_t size) override {
        frames.push_back({tag, std::string(static_cast<const char*>(data), size)});
    }
};

std::string ReadAll(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        text.append(chunk, n);
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every test sends the log to a temporary file, a recording link and a
// captured standard output, and puts the process-wide state back afterwards.
class LogTest : public testing::Test {
protected:
    FILE* file_ = nullptr;
    RecordingLink link_;

    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        SetLogFile(file_);
        SetDebugLink(&link_);
    }
    void TearDown() override {
        SetDebugLink(nullptr);
        SetLogFile(nullptr);
        std::fclose(file_);
    }

    // Runs fn with standard output going to a temporary file; returns what it printed.
    template <typename F> static std::string CaptureStdout(F fn) {
        std::fflush(stdout);
        FILE* capture = std::tmpfile();
        const int saved = dup(STDOUT_FILENO);
        dup2(fileno(capture), STDOUT_FILENO);
        fn();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        const std::string text = ReadAll(capture);
        std::fclose(capture);
        return text;
    }
};

const std::regex kPrefix(R"(^(\d{1,2}):(\d\d):(\d\d)\.(\d\d\d): )");

// The capture keeps the first error's words, long ones too, and nothing of
// warnings; taking it ends the capture.
TEST_F(LogTest, TheCaptureKeepsTheFirstErrorsMessageUntilItIsTaken) {
    const std::wstring longWords(5000, L'x');
    CaptureStdout([&] {
        StartFirstErrorCapture();
        Log(1, L"only a warning");
        Log(0, L"first %d: %s", 1, longWords.c_str());
        Log(0, L"second");
    });
    EXPECT_EQ(TakeFirstError(), "first 1: " + std::string(5000, 'x'));
    CaptureStdout([] { Log(0, L"after the capture"); });
    EXPECT_EQ(TakeFirstError(), "");
}

TEST_F(LogTest, LineGoesToStdoutLinkAndFileWithTimePrefix) {
    const time_t before = time(nullptr);
    const std::string out =
        CaptureStdout([] { Log(2, L"Action added: \"%s\" (active id: %d, data id: %d)", L"Walk", 3, 7); });
    const time_t after = time(nullptr);

    const std::string file = ReadAll(file_);
    ASSERT_EQ(link_.frames.size(), 1u);
    const std::string& line = link_.frames[0].payload;
    EXPECT_EQ(link_.frames[0].tag, MakeDebugTag("LOGM"));
    EXPECT_EQ(out, line + "\n");
    EXPECT_EQ(file, line + "\n");

    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, kPrefix)) << line;
    EXPECT_EQ(m.suffix().str(), "Action added: \"Walk\" (active id: 3, data id: 7)");
    // The hour is written without padding; the clock may tick between the reads.
    std::tm lo{}, hi{};
    localtime_r(&before, &lo);
    localtime_r(&after, &hi);
    const std::string hm = m[1].str() + ":" + m[2].str();
    char loText[16], hiText[16];
    std::snprintf(loText, sizeof(loText), "%d:%02d", lo.tm_hour, lo.tm_min);
    std::snprintf(hiText, sizeof(hiText), "%d:%02d", hi.tm_hour, hi.tm_min);
    EXPECT_TRUE(hm == loText || hm == hiText) << hm << " vs " << loText;
}

// Milliseconds of the day on the wall clock, as the log writes them.
int64_t WallMillisecondsOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + now.tv_nsec / 1000000;
}

// The seconds and the milliseconds of a stamp come from one clock reading:
// taken from two clocks, a stamp could run backwards within a second.
TEST_F(LogTest, TimeStampsFollowTheWallClockToTheMillisecond) {
    for (int i = 0; i < 12; ++i) {
        const int64_t before = WallMillisecondsOfDay();
        CaptureStdout([] { Log(2, L"tick"); });
        const int64_t after = WallMillisecondsOfDay();
        if (after < before) continue; // midnight passed
        const std::string& line = link_.frames.back().payload;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, kPrefix)) << line;
        const int64_t stamp =
            ((std::stoll(m[1].str()) * 60 + std::stoll(m[2].str())) * 60 + std::stoll(m[3].str())) * 1000 +
            std::stoll(m[4].str());
        EXPECT_GE(stamp, before) << line;
        EXPECT_LE(stamp, after) << line;
        std::this_thread::sleep_for(std::chrono::milliseconds(37));
    }
}

TEST_F(LogTest, NonAsciiTextIsWrittenAsUtf8) {
    CaptureStdout([] { Log(2, L"Gr\u00f6\u00dfe %s", L"\u20ac"); });
    ASSERT_EQ(link_.frames.size(), 1u);
    const std::string expected = "Gr\xC3\xB6\xC3\x9F"
                                 "e \xE2\x82\xAC";
    const std::string& line = link_.frames[0].payload;
    ASSERT_GE(line.size(), expected.size());
    EXPECT_EQ(line.substr(line.size() - expected.size()), expected);
    EXPECT_EQ(ReadAll(file_), line + "\n");
}

TEST_F(LogTest, LongMessageIsCutTo10023Characters) {
    const std::wstring message(20000, L'x');
    const std::string out = CaptureStdout([&] { Log(3, L"%s", message.c_str()); });
    ASSERT_EQ(link_.frames.size(), 1u);
    const std::string& line = link_.frames[0].payload;
    EXPECT_EQ(line.size(), 10023u);
    EXPECT_EQ(line.back(), 'x');
    EXPECT_EQ(out, line + "\n");
    EXPECT_EQ(ReadAll(file_), line + "\n");
}

// What follows the time prefix of a line.
std::string MessageOf(const std::string& line) {
    const size_t end = line.find(": ");
    return end == std::string::npos ? std::string() : line.substr(end + 2);
}

// Lines whose bytes end just before, at and just after the end of the log's
// stack buffer, each with one character of every width (or one that gives no
// bytes) there, so that some straddle it.
TEST_F(LogTest, LinesAroundTheStackBufferSizeAreWrittenWhole) {
    const struct {
        const char* name;
        std::wstring units;
        std::string bytes;
    } specials[] = {
        {"ASCII", L"b", "b"},
        {"two bytes", L"\u00e9", "\xC3\xA9"},
        {"three bytes", L"\u20ac", "\xE2\x82\xAC"},
        {"surrogate pair", {wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", {wchar_t(0xD800)}, ""},
        {"beyond U+10FFFF", {wchar_t(0x110000)}, ""},
    };
    // The prefix takes 13 or 14 bytes and the rest of the line up to five:
    // the sweep ends lines from well before to well after the buffer's end.
    constexpr size_t kFrom = kLogLineStackBytes - 40, kTo = kLogLineStackBytes - 8;
    for (const auto& special : specials) {
        link_.frames.clear();
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        SetLogFile(file);
        const std::string out = CaptureStdout([&] {
            for (size_t as = kFrom; as <= kTo; ++as)
                Log(2, L"%s", (std::wstring(as, L'a') + special.units + L"z").c_str());
        });
        SetLogFile(file_);
        const std::string written = ReadAll(file);
        std::fclose(file);
        ASSERT_EQ(link_.frames.size(), kTo - kFrom + 1) << special.name;
        std::string expected;
        for (size_t as = kFrom; as <= kTo; ++as) {
            const std::string& line = link_.frames[as - kFrom].payload;
            ASSERT_EQ(MessageOf(line), std::string(as, 'a') + special.bytes + "z")
                << special.name << " " << as;
            expected += line + "\n";
        }
        EXPECT_EQ(out, expected) << special.name;
        EXPECT_EQ(written, expected) << special.name;
    }
}

// A line far beyond the stack buffer, three bytes a character, cut at 10023
// characters like any other.
TEST_F(LogTest, LongNonAsciiLineIsCutByCharactersAndEncodedWhole) {
    const std::wstring message(20000, L'\u20ac');
    const std::string out = CaptureStdout([&] { Log(3, L"%s", message.c_str()); });
    ASSERT_EQ(link_.frames.size(), 1u);
    const std::string& line = link_.frames[0].payload;
    const size_t prefix = line.size() - MessageOf(line).size();
    EXPECT_EQ(MessageOf(line).size(), (10023 - prefix) * 3);
    EXPECT_TRUE(line.ends_with("\xE2\x82\xAC"));
    EXPECT_EQ(out, line + "\n");
    EXPECT_EQ(ReadAll(file_), line + "\n");
}

// A second reader of the file (the debug console, or whoever looks at the
// file while the program runs or after it crashed) sees each line at once.
TEST_F(LogTest, FileIsFlushedAfterEveryLine) {
    std::string path = (std::filesystem::temp_directory_path() / "tes-log-XXXXXX").string();
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16); // nothing leaves the buffer on its own
    SetLogFile(file);
    CaptureStdout([] { Log(2, L"first"); });
    FILE* reader = std::fopen(path.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    const std::string seen = ReadAll(reader);
    std::fclose(reader);
    SetLogFile(file_);
    std::fclose(file);
    unlink(path.c_str());
    EXPECT_TRUE(seen.ends_with(": first\n")) << seen;
}

TEST_F(LogTest, WithoutFileOrLinkOnlyStdoutGetsTheLine) {
    SetLogFile(nullptr);
    SetDebugLink(nullptr);
    const std::string out = CaptureStdout([] { Log(0, L"only here"); });
    EXPECT_TRUE(link_.frames.empty());
    EXPECT_EQ(ReadAll(file_), "");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, kPrefix)) << out;
    EXPECT_EQ(m.suffix().str(), "only here\n");
}

TEST_F(LogTest, LogsAgainAfterTheBufferWasFreed) {
    CaptureStdout([] {
        Log(2, L"first");
        FreeLogBuffer();
        Log(2, L"second %d", 2);
    });
    const auto lines = SplitLines(ReadAll(file_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with(": second 2")) << lines[1];
}

// The log's clock must not use localtime's shared result: a caller still
// holding that result would see it change under its feet.
TEST_F(LogTest, LeavesTheSharedLocaltimeResultAlone) {
    const time_t epoch = 0;
    const std::tm* shared = localtime(&epoch);
    const int year = shared->tm_year;
    CaptureStdout([] { Log(2, L"tick"); });
    EXPECT_EQ(shared->tm_year, year);
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 100;
    constexpr size_t kWidth = 500;
    const std::string out = CaptureStdout([&] {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                const std::wstring body(kWidth, static_cast<wchar_t>(L'A' + t));
                for (int i = 0; i < kLines; ++i)
                    Log(3, L"%s|%d", body.c_str(), i);
            });
        for (auto& th : threads)
            th.join();
    });

    const std::regex whole(R"(^\d{1,2}:\d\d:\d\d\.\d\d\d: ([A-H])\1{499}\|\d+$)");
    auto checkAll = [&](const std::vector<std::string>& lines, const char* where) {
        EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines)) << where;
        int broken = 0;
        for (const auto& l : lines)
            broken += std::regex_match(l, whole) ? 0 : 1;
        EXPECT_EQ(broken, 0) << where;
    };
    checkAll(SplitLines(out), "stdout");
    checkAll(SplitLines(ReadAll(file_)), "file");
    std::vector<std::string> payloads;
    for (const auto& f : link_.frames)
        payloads.push_back(f.payload);
    checkAll(payloads, "link");
}

TEST_F(LogTest, ReportAssertLogsOnlyFailedConditionsAtDebugLevel) {
    const struct {
        bool condition;
        int level;
        bool logged;
    } cases[] = {{true, 3, false}, {false, 2, false}, {false, 0, false}, {false, 3, true}};
    for (const auto& c : cases) {
        link_.frames.clear();
        SetLogLevel(c.level);
        CaptureStdout([&] { ReportAssert(c.condition, "a == b", "d\xC3\xA4t.cpp", 12); });
        SetLogLevel(3);
        ASSERT_EQ(link_.frames.size(), c.logged ? 1u : 0u) << c.condition << " at level " << c.level;
        if (c.logged)
            EXPECT_TRUE(link_.frames[0].payload.ends_with(": assert failed: a == b in d\xC3\xA4t.cpp:12"))
                << link_.frames[0].payload;
    }
}

} // namespace
