#include "platform/LogFile.h"
#include "WxText.h"

#include "platform/Log.h"
#include "platform/TStandardPaths.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The data home is a scratch folder; no game is loaded, as at start-up.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("XDG_DATA_HOME")) m_savedDataHome = value;
        setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
        SetProgramName(wxString(), wxString(), wxString());
    }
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
        Log(2, L"%s", message);
        return testing::internal::GetCapturedStdout();
    }

    ScratchDir m_dir;
    std::optional<std::string> m_savedDataHome;
};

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

TEST_F(LogFileTest, EveryOpenStartsAnEmptyFile) {
    std::filesystem::create_directories(m_dir / "TessarlineStudio");
    m_dir.Write("TessarlineStudio/messages.log", "lines of the last run\n");
    ASSERT_TRUE(OpenLogFile(W("messages.log")).HasText());
    EXPECT_EQ(m_dir.Read("TessarlineStudio/messages.log"), "");
}

TEST_F(LogFileTest, FileThatCannotBeOpenedIsLoggedAndEmpty) {
    // A folder in the file's place.
    std::filesystem::create_directories(m_dir / "TessarlineStudio/messages.log");
    testing::internal::CaptureStdout();
    const wxString path = OpenLogFile(W("messages.log"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_NE(out.find("Could not open log file " + m_dir / "TessarlineStudio/messages.log"),
              std::string::npos)
        << out;
    EXPECT_NE(LogQuietly(L"still logged").find(": still logged\n"), std::string::npos);
}

} // namespace
