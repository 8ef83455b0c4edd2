/*
 * Starts real programs to check how a command text is split into arguments, how output and exit
 * status are captured, and that finished programs leave nothing to reap. The starting calls return
 * 0 once the program has started and -1 when it cannot start; the program's own exit status comes
 * back through a separate pointer. The last tests hand a text to a fake desktop opener found
 * through PATH, which their fixture replaces for the whole process and then restores.
 */
#include "platform/Process.h"
#include "WxText.h"

#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ProcessTest, SplitCommandArguments) {
    struct Case {
        const char* command;
        std::vector<std::string> args;
    };
    // A blank outside quotes ends the current word even when that word is empty: the two blanks in
    // "a  b" give three words, and an empty command still gives one empty word.
    const Case cases[] = {
        {"tool \"a b\" c", {"tool", "a b", "c"}},
        {"a  b", {"a", "", "b"}},
        {"", {""}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"a\tb", {"a\tb"}},                // only the blank separates
        {"a\"b c\"d", {"ab cd"}},          // quotes group inside a word
        {"\"\"", {""}},                    // an empty quoted argument
        {"a \"b", {"a", "b"}},             // an open quote runs to the end
        {"x \"y \"\" z\"", {"x", "y  z"}}, // no escape: each quote flips
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandArguments(c.command), c.args) << c.command;
}

TEST(ProcessTest, CaptureJoinsOutputAndErrors) {
    std::string output;
    ASSERT_EQ(RunProcessCaptureArgs({"/bin/sh", "-c", "echo out; echo err 1>&2"}, output), 0);
    EXPECT_EQ(output, "out\nerr\n");
}

TEST(ProcessTest, CaptureOfACommandTextRunsNoShell) {
    std::string output;
    // The words are echo, "a b", "c;echo" and "$HOME". A shell would run a second echo at the
    // semicolon and expand the variable; here both reach the one echo as plain text.
    ASSERT_EQ(RunProcessCapture(W("echo \"a b\" c;echo $HOME"), output), 0);
    EXPECT_EQ(output, "a b c;echo $HOME\n");
}

TEST(ProcessTest, CaptureKeepsTheFirst4096Bytes) {
    std::string output;
    // The program writes more than is kept, and the call must still succeed rather than report the
    // surplus as a failure.
    ASSERT_EQ(RunProcessCaptureArgs({"/bin/sh", "-c", "yes 0123456789 | head -c 10000"}, output), 0);
    std::string expected;
    while (expected.size() < 4096)
        expected += "0123456789\n";
    // The loop stops at 373 lines of 11 bytes, 4103 in all; the cut leaves 372 whole lines and
    // "0123".
    expected.resize(4096);
    EXPECT_EQ(output, expected);
}

TEST(ProcessTest, CaptureReportsTheExitStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // A program ended by a signal has no exit status of its own and is reported as -1, while the
    // call itself still returns 0 because the program did start.
    const Case cases[] = {
        {{"true"}, 0},
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "kill -KILL $$"}, -1},
    };
    for (const Case& c : cases) {
        std::string output;
        int status = 99;
        ASSERT_EQ(RunProcessCaptureArgs(c.args, output, &status), 0) << c.args.back();
        EXPECT_EQ(status, c.status) << c.args.back();
    }
    std::string output;
    int status = 99;
    EXPECT_EQ(RunProcessCaptureArgs({"no-such-program-tes"}, output, &status), -1);
    // The caller's status is left as it was when nothing started, so the return value must be
    // looked at first.
    EXPECT_EQ(status, 99);
}

TEST(ProcessTest, CaptureOfASilentProgramReplacesTheOutput) {
    std::string output = "old";
    ASSERT_EQ(RunProcessCaptureArgs({"true"}, output), 0);
    EXPECT_EQ(output, "");
}

TEST(ProcessTest, ProgramThatCannotStartIsAFailure) {
    std::string output = "old";
    EXPECT_EQ(RunProcessCapture(W("no-such-program-tes"), output), -1);
    // Earlier output survives a failed start, whereas a program that starts and prints nothing
    // empties it.
    EXPECT_EQ(output, "old");
    EXPECT_EQ(RunProcess(W("no-such-program-tes arg")), -1);
    EXPECT_EQ(RunProcess(W("")), -1);
    EXPECT_EQ(RunProcessArgs({}), -1);
}

TEST(ProcessTest, StartedProgramsLeaveNoChildToReap) {
    ASSERT_EQ(RunProcess(W("true")), 0);
    ASSERT_EQ(RunProcessArgs({"/bin/sh", "-c", "exit 3"}), 0);
    std::string output;
    ASSERT_EQ(RunProcessCaptureArgs({"true"}, output), 0);
    // Cleared so that an old ECHILD cannot satisfy the check. With WNOHANG a child still running
    // would give 0 and an ended one its id; only a process with no children at all gets -1 and
    // ECHILD.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// The started program's id names it while it runs and no more once it
// ended, though nobody waits for it here; a program that cannot start gives
// no id.
TEST(ProcessTest, TheStartedProgramsIdTellsWhetherItStillRuns) {
    int pid = -1;
    ASSERT_EQ(RunProcessArgs({"sleep", "1"}, &pid), 0);
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(ProcessIsRunning(pid));
    // The program sleeps for one second; the deadline turns an id that never stops counting as
    // running into a failed check instead of an endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessIsRunning(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ProcessIsRunning(pid));
    // Set to something other than 0, to show that the failed start itself writes the 0.
    pid = -1;
    EXPECT_EQ(RunProcessArgs({"no-such-program-tes"}, &pid), -1);
    EXPECT_EQ(pid, 0);
    EXPECT_FALSE(ProcessIsRunning(0));
}

// A fake xdg-open that records how many arguments it got and the first one.
class OpenWithDefaultApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directories.
        root_ = fs::temp_directory_path() / ("tes-open-" + std::to_string(getpid()));
        fs::create_directories(root_ / "empty");
        fs::create_directories(root_ / "bin");
        record_ = root_ / "record";
        std::ofstream script(root_ / "bin" / "xdg-open");
        // The script writes the argument count and the first argument to a side file, then renames
        // it to the record. The record therefore appears complete, and WaitForRecord cannot read
        // half of it. The full path to mv is needed because the test's PATH holds only its own
        // directories.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record_.string() << ".tmp'\n"
               << "/bin/mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n";
        script.close();
        fs::permissions(root_ / "bin" / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string, since a later setenv may invalidate the pointer that getenv
        // returned.
        savedPath_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(root_);
    }
    // Gives an empty string when no record appeared in time, which then fails the caller's
    // comparison.
    std::string WaitForRecord() {
        // The opener runs detached: give a loaded machine up to 30 s to start it.
        for (int i = 0; i < 3000 && !fs::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
    fs::path record_;
    std::string savedPath_;
};

TEST_F(OpenWithDefaultApplicationTest, TextIsOneArgumentWhateverItHolds) {
    // The search has to go past a directory without the opener and cope with a trailing slash on
    // the next one.
    std::string pathList = (root_ / "empty").string() + ":" + (root_ / "bin").string() + "/";
    setenv("PATH", pathList.c_str(), 1);
    const char* text = "http://x/?a=1\" \"--b c;touch pwned";
    ASSERT_TRUE(OpenWithDefaultApplication(W(text)));
    // Splitting at blanks or quotes would change the count of 1 or the text, and a shell would cut
    // it at the semicolon.
    EXPECT_EQ(WaitForRecord(), std::string("1\n") + text + "\n");
}

TEST_F(OpenWithDefaultApplicationTest, NotOnPathIsFalse) {
    setenv("PATH", (root_ / "empty").string().c_str(), 1);
    EXPECT_FALSE(OpenWithDefaultApplication(W("http://example.org")));
    // A missing PATH must give the same answer as one whose directories lack the opener.
    unsetenv("PATH");
    EXPECT_FALSE(OpenWithDefaultApplication(W("http://example.org")));
}

} // namespace
