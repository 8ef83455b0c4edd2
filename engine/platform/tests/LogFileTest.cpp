/*
 * Checks where the log file is created, what reaches it and what happens when the file cannot be
 * had. The fixture points the data home at a scratch folder, and the portable flag selects the
 * editor's folder instead of the fallback one. Log also writes to standard output, so the tests
 * capture that stream around their log calls. One test forks to have two processes log under the
 * same name at once.
 */
#include "platform/LogFile.h"
#include "WxText.h"

#include "platform/Log.h"
#include "platform/TStandardPaths.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The data home is a scratch folder; no game is loaded, as at start-up.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("XDG_DATA_HOME")) m_savedDataHome = value;
        setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
        SetProgramName(wxString(), wxString(), wxString());
    }
    // The log file and the portable flag are global to the process, so they are reset here for the
    // tests that follow. Closing comes first, while the scratch folder still exists.
    void TearDown() override {
        CloseLogFile();
        SetPortableFlag(false);
        if (m_savedDataHome)
            setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Logs with standard output captured, so the test output stays clean.
    static std::string LogQuietly(const wchar_t* message) {
        testing::internal::CaptureStdout();
        // The message is passed as an argument, not as the format, so a percent sign in it would
        // be printed as it is.
        Log(2, L"%s", message);
        return testing::internal::GetCapturedStdout();
    }

    ScratchDir m_dir;
    std::optional<std::string> m_savedDataHome;
};

// The exact comparison is what catches a doubled slash; the file system would accept one, and the
// existence check alone would pass.
TEST_F(LogFileTest, PlayerLogLiesInTheFallbackFolderWithoutDoubledSlashes) {
    const wxString path = OpenLogFile(W("messages.log"));
    EXPECT_EQ(path.ToUtf8(), m_dir / "TessarlineStudio/messages.log");
    EXPECT_TRUE(m_dir.Exists("TessarlineStudio/messages.log"));
}

TEST_F(LogFileTest, EditorLogLiesInTheEditorFolder) {
    SetPortableFlag(true);
    const wxString path = OpenLogFile(W("teseditor.log"));
    EXPECT_EQ(path.ToUtf8(), m_dir / "Tessarline Editor/teseditor.log");
    EXPECT_TRUE(m_dir.Exists("Tessarline Editor/teseditor.log"));
}

TEST_F(LogFileTest, LinesGoToTheFileUntilItIsClosed) {
    ASSERT_TRUE(OpenLogFile(W("messages.log")).HasText());
    LogQuietly(L"while open");
    const std::string written = m_dir.Read("TessarlineStudio/messages.log");
    EXPECT_TRUE(written.ends_with(": while open\n")) << written;
    CloseLogFile();
    LogQuietly(L"after closing");
    EXPECT_EQ(m_dir.Read("TessarlineStudio/messages.log"), written);
}

// A second program beside the first (a command-line build beside an open
// editor): neither empties nor cuts into the other's log; the second writes
// a numbered file and says so on standard error.
TEST_F(LogFileTest, ASecondProcessLogsToANumberedFileAndNamesIt) {
    SetPortableFlag(true);
    const wxString own = OpenLogFile(W("teseditor.log"));
    ASSERT_TRUE(own.HasText());
    constexpr int kLines = 2000;
    const std::string stderrFile = m_dir / "second.err";
    // Output still buffered at the fork would exist in both processes and be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(stderrFile.c_str(), "w", stderr);
        // The child inherits the parent's open log, yet its own open must give the numbered name
        // because the parent still holds the plain one.
        const wxString path = OpenLogFile(W("teseditor.log"));
        for (int i = 0; i < kLines; ++i)
            Log(2, L"second process line %d of a text long enough to be cut", i);
        CloseLogFile();
        std::fflush(nullptr);
        // An expectation failing in the child would not reach the parent's results, so the exit
        // status carries the answer. _Exit skips exit handlers and the fixture's teardown, and may
        // not flush streams, hence the flush before it.
        std::_Exit(path.ToUtf8() == m_dir / "Tessarline Editor/teseditor.1.log" ? 0 : 1);
    }
    // The parent logs while the child does, so lines mixed between the files would have a chance
    // to show.
    testing::internal::CaptureStdout();
    for (int i = 0; i < kLines; ++i)
        Log(2, L"first process line %d of a text long enough to be cut", i);
    testing::internal::GetCapturedStdout();
    int status = -1;
    // Waiting first ensures that the child's file and its standard error are complete before they
    // are read.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    CloseLogFile();
    EXPECT_NE(m_dir.Read("second.err").find("Tessarline Editor/teseditor.1.log"), std::string::npos)
        << m_dir.Read("second.err");
    // Matched against entire lines, so a line that was cut or run together with another fails; the
    // count below then shows that none is missing.
    const std::regex whole(
        R"(\d+:\d+:\d+\.\d+: (first|second) process line \d+ of a text long enough to be cut)");
    for (const auto& [file, who] : {std::pair{"Tessarline Editor/teseditor.log", "first"},
                                    std::pair{"Tessarline Editor/teseditor.1.log", "second"}}) {
        std::istringstream lines(m_dir.Read(file));
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, whole)) << file << ": " << line;
            EXPECT_EQ(match[1], who) << file;
        }
        EXPECT_EQ(count, kLines) << file;
    }
    // Once the first has let it go, the plain name is free again.
    EXPECT_EQ(OpenLogFile(W("teseditor.log")), own);
}

TEST_F(LogFileTest, EveryOpenStartsAnEmptyFile) {
    std::filesystem::create_directories(m_dir / "TessarlineStudio");
    m_dir.Write("TessarlineStudio/messages.log", "lines of the last run\n");
    ASSERT_TRUE(OpenLogFile(W("messages.log")).HasText());
    EXPECT_EQ(m_dir.Read("TessarlineStudio/messages.log"), "");
}

// The failure is reported by an empty path and a line on standard output, and logging to standard
// output goes on without a file.
TEST_F(LogFileTest, FileThatCannotBeOpenedIsLoggedAndEmpty) {
    // A folder in the file's place.
    std::filesystem::create_directories(m_dir / "TessarlineStudio/messages.log");
    testing::internal::CaptureStdout();
    const wxString path = OpenLogFile(W("messages.log"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(path.IsEmpty());
    // The slash binds tighter than the plus, so the full path is built before it is joined to the
    // message.
    EXPECT_NE(out.find("Could not open log file " + m_dir / "TessarlineStudio/messages.log"),
              std::string::npos)
        << out;
    EXPECT_NE(LogQuietly(L"still logged").find(": still logged\n"), std::string::npos);
}

} // namespace
