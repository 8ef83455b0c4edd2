/*
 * Checks how folders and temporary files are derived from environment variables, the program name,
 * the override folder and the portable flag. All of these are process-wide, so the fixture points
 * HOME into a folder of its own, saves the variables it touches and puts everything back
 * afterwards. A test sets its inputs first and then asks for a folder, because asking may also
 * create it on disk.
 */
#include "platform/TStandardPaths.h"
#include "WxText.h"

#include "platform/wxFileName.h"

#include "LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TStandardPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. An old process may
        // have had the same id, hence the removal that follows.
        root_ = fs::temp_directory_path() / ("tes-paths-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Needs the folder to exist, so it comes after the creation. It resolves links in the
        // path, so that paths compared as text have one form.
        root_ = fs::canonical(root_);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR", "TMP", "TEMP"}) {
            const char* value = std::getenv(name);
            // nullopt records that a variable was unset, which differs from set but empty;
            // TearDown can then unset it again.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        SetEnv("HOME", Root("u"));
        SetEnv("XDG_DATA_HOME", std::nullopt);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            SetEnv(name.c_str(), value);
        SetProgramName(wxString(), wxString(), wxString());
        SetUserDataDirOverride(wxString());
        SetPortableFlag(false);
        fs::remove_all(root_);
    }
    // An empty string sets the variable to empty, nullopt removes it. The tests need both.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::string Root(const std::string& rest) const { return root_.string() + "/" + rest; }

    fs::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
    TStandardPaths paths_;
};

TEST_F(TStandardPathsTest, UserDataDirUnderHomeForCompanyAndGame) {
    SetProgramName(W("Acme"), W("Quest"), W("Main"));
    std::string expected = Root("u/.local/share/Acme/Quest/");
    EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // The savegame folder comes without the closing slash that the other two have.
    EXPECT_EQ(paths_.GetSavegameDir().ToUtf8(), expected + "Savegames");
    EXPECT_EQ(paths_.GetLogFileDir().ToUtf8(), expected);
}

TEST_F(TStandardPathsTest, ComposedFolders) {
    struct Case {
        const char* xdg; // below the test folder; "" sets it empty
        const char* company;
        const char* game;
        const char* expected; // below the test folder
    };
    // An empty company or game drops its level from the path; with both empty a fallback pair of
    // folders takes their place.
    const Case cases[] = {
        {"data", "Acme", "Quest", "data/Acme/Quest/"},
        {"data/", "Acme", "Quest", "data/Acme/Quest/"},      // no doubled "/"
        {"", "Acme", "Quest", "u/.local/share/Acme/Quest/"}, // empty counts as unset
        {"data", "", "", "data/TessarlineStudio/Main/"},
        {"data", "", "Quest", "data/Quest/"},
        {"data", "Acme", "", "data/Acme/"},
    };
    for (const Case& c : cases) {
        // Root("") would name the test folder itself, so the empty case is passed on as an empty
        // string.
        SetEnv("XDG_DATA_HOME", *c.xdg == 0 ? std::string() : Root(c.xdg));
        SetProgramName(W(c.company), W(c.game), W("Main"));
        EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), Root(c.expected)) << c.expected;
        EXPECT_EQ(paths_.GetLogFileDir().ToUtf8(), Root(c.expected)) << c.expected;
    }
}

TEST_F(TStandardPathsTest, OverrideReplacesBothFolders) {
    SetProgramName(W("Acme"), W("Quest"), W("Main"));
    SetUserDataDirOverride(W(Root("saves")));
    // The override is taken as it is, with a slash added but no levels for company and game.
    EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), Root("saves/"));
    EXPECT_EQ(paths_.GetLogFileDir().ToUtf8(), Root("saves/"));
    EXPECT_TRUE(fs::is_directory(Root("saves")));
}

TEST_F(TStandardPathsTest, EditorFolderEndsInASlashWhetherNewOrPresent) {
    SetProgramName(W("Acme"), W("Quest"), W("Main"));
    // With this flag set, the program name no longer shapes the path.
    SetPortableFlag(true);
    std::string expected = Root("u/.local/share/Tessarline Editor/");
    EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), expected); // created now
    EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), expected); // already there
    EXPECT_EQ(paths_.GetLogFileDir().ToUtf8(), expected);
    // so the settings file lies inside the folder
    EXPECT_EQ((paths_.GetUserDataDir() + L"teseditor.ini").ToUtf8(), expected + "teseditor.ini");
}

TEST_F(TStandardPathsTest, XdgDataHomeIsCreatedPrivate) {
    SetEnv("XDG_DATA_HOME", Root("a/b/data"));
    EXPECT_EQ(GetXdgDataHome().ToUtf8(), Root("a/b/data/"));
    // Only the owner may have rights (0700). The mask keeps just the permission bits, and only the
    // last folder is checked, not the parents made on the way.
    EXPECT_EQ(fs::status(Root("a/b/data")).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TStandardPathsTest, NoHomeGivesRelativeFolders) {
    SetEnv("HOME", std::nullopt);
    EXPECT_TRUE(GetXdgDataHome().IsEmpty());
    EXPECT_STREQ(SDL_GetError(), "neither XDG_DATA_HOME nor HOME environment is set");

    wxString cwd = GetCwd();
    // Without HOME the folder is relative, so the test moves into its own folder to have it
    // created there, and moves back before the results are checked.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    SetProgramName(W("Acme"), W("Quest"), W("Main"));
    wxString dir = paths_.GetUserDataDir();
    bool created = fs::is_directory(Root("Acme/Quest"));
    ASSERT_EQ(chdir(cwd.ToUtf8().c_str()), 0);
    EXPECT_EQ(dir.ToUtf8(), "Acme/Quest/");
    EXPECT_TRUE(created);
}

TEST_F(TStandardPathsTest, UncreatableXdgDataHomeIsEmpty) {
    // A regular file where a folder is needed makes the creation fail whatever rights the user
    // has. The temporary stream closes the file at the end of the statement.
    std::ofstream(Root("file")) << "x";
    SetEnv("XDG_DATA_HOME", Root("file/data"));
    EXPECT_TRUE(GetXdgDataHome().IsEmpty());
    // Only the start of the message is compared; the rest is left open.
    EXPECT_EQ(std::string(SDL_GetError()).rfind("Couldn't create directory '" + Root("file/data/") + "'", 0),
              0u)
        << SDL_GetError();
}

TEST_F(TStandardPathsTest, UncreatableFolderIsLoggedAndStillReturned) {
    std::ofstream(Root("file")) << "x";
    SetUserDataDirOverride(W(Root("file/saves")));
    LogCapture log;
    // The path comes back although the folder does not exist, so a caller learns of the failure
    // only from the log or when it uses the path.
    EXPECT_EQ(paths_.GetUserDataDir().ToUtf8(), Root("file/saves/"));
    EXPECT_EQ(paths_.GetLogFileDir().ToUtf8(), Root("file/saves/"));
    std::string text = log.Text();
    EXPECT_NE(text.find("cannot create directory (" + Root("file/saves/") + ") for config"),
              std::string::npos);
    EXPECT_NE(text.find("cannot create directory (" + Root("file/saves/") + ") for logfile"),
              std::string::npos);
}

TEST_F(TStandardPathsTest, TempDirIsTheFirstExistingCandidate) {
    fs::create_directories(Root("tmp2"));
    SetEnv("TMPDIR", Root("missing"));
    SetEnv("TMP", Root("tmp2"));
    // This folder exists too, so the result shows that TMP is preferred to TEMP, while TMPDIR is
    // passed over because its folder is missing.
    SetEnv("TEMP", root_.string());
    EXPECT_EQ(paths_.GetTempDir().ToUtf8(), Root("tmp2/"));
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        SetEnv(name, std::nullopt);
    EXPECT_EQ(paths_.GetTempDir().ToUtf8(), "/tmp/");
}

TEST_F(TStandardPathsTest, TempFilesAreCreatedUnderFreshNamesAndDeleted) {
    SetEnv("TMPDIR", root_.string());
    wxString first = MakeTempFilePath(W("thumb"), W(".webp"));
    wxString second = MakeTempFilePath(W("thumb"), W(".webp"));
    ASSERT_TRUE(first.HasText());
    ASSERT_NE(first, second);
    for (const wxString& path : {first, second}) {
        std::string bytes = path.ToUtf8();
        EXPECT_EQ(bytes.rfind(Root("thumb"), 0), 0u) << bytes;
        EXPECT_EQ(bytes.substr(bytes.size() - 5), ".webp");
        // Prefix, six characters that make the name unique, and the five of ".webp".
        EXPECT_EQ(bytes.size(), Root("thumb").size() + 6 + 5);
        EXPECT_TRUE(fs::is_regular_file(bytes));
        // The file is already created, though empty, which reserves the name until the caller
        // writes to it.
        EXPECT_EQ(fs::file_size(bytes), 0u);
    }
    fs::remove(first.ToUtf8()); // already gone: logged, the rest still removed
    LogCapture log;
    DeleteTempFiles();
    EXPECT_FALSE(fs::exists(second.ToUtf8()));
    EXPECT_NE(log.Text().find("couldn't unlink " + first.ToUtf8()), std::string::npos);
    // Had the list kept the second file, this call would try to remove it again and log a failure.
    DeleteTempFiles(); // the list is empty now
    EXPECT_EQ(log.Text().find("couldn't unlink " + second.ToUtf8()), std::string::npos);
}

TEST_F(TStandardPathsTest, TempFileThatCannotBeCreatedIsEmptyAndLogged) {
    SetEnv("TMPDIR", root_.string());
    LogCapture log;
    // The slash makes the prefix point into a folder "nodir" that does not exist, so no file can
    // be created.
    EXPECT_TRUE(MakeTempFilePath(W("nodir/x"), W("")).IsEmpty());
    EXPECT_NE(log.Text().find("cannot create temporary file"), std::string::npos);
}

TEST_F(TStandardPathsTest, DataDirIsTheWorkingDirectory) {
    EXPECT_EQ(paths_.GetDataDir(), GetCwd());
}

TEST_F(TStandardPathsTest, ExecutableDirHoldsTheRunningProgram) {
    // On Linux this link leads to the running program, and canonical follows it, giving an answer
    // independent of the code under test.
    std::string expected = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(paths_.GetExecutableDir().ToUtf8(), expected);
}

} // namespace
