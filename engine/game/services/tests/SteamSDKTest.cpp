/*
 * Runs TSteamSDK against small client libraries copied into a temporary folder of each test, and
 * checks its answers and the log it writes. A test places a library, or none, and loads from the
 * folder. It then reads results through the TSteamSDK or through Probe, which opens the same file
 * to ask the library what reached it. The log level and the folder are set up before each test and
 * undone after it.
 */
#include "game/services/TSteamSDK.h"

#include "platform/DynamicLibrary.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A game folder holding the given library as "libsteam_api.so".
class SteamSDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name plus process id keeps the folders apart when several test processes run at
        // once.
        folder = fs::temp_directory_path() /
                 ("tes_store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  std::to_string(::getpid()));
        fs::create_directories(folder);
        // The level is global to the process, so the old one is kept for TearDown to put back.
        level = GetLogLevel();
        SetLogLevel(2);
    }
    void TearDown() override {
        SetLogLevel(level);
        // The overload with an error code does not throw, so a folder that can't be removed
        // doesn't fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    wxString PlaceLibrary(const char* built) {
        fs::copy_file(built, folder / "libsteam_api.so", fs::copy_options::overwrite_existing);
        return Folder();
    }
    wxString Folder() const { return wxString::FromCStr((folder.string() + "/").c_str()); }
    // The pointer is used after the local library object is gone, so call Probe while the test's
    // TSteamSDK still has the library loaded.
    template <typename Fn> Fn Probe(const char* name) {
        TDynamicLibrary library;
        library.Load(wxString::FromCStr((folder / "libsteam_api.so").c_str()), 0);
        return reinterpret_cast<Fn>(library.GetSymbol(wxString::FromCStr(name)));
    }

    fs::path folder;
    int level = 0;
    LogCapture log;
};

TEST_F(SteamSDKTest, NoLibraryIsSilentAndUninitialised) {
    TSteamSDK steam;
    steam.Load(Folder());
    EXPECT_FALSE(steam.IsInitialized());
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(steam.GetStat(L"wins"), -1);
}

// An empty folder name must not fall back to the working directory, although a loadable library
// lies there.
TEST_F(SteamSDKTest, LibraryInTheWorkingDirectoryIsNotLoaded) {
    PlaceLibrary(TES_FAKE_STORE_FULL);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    TSteamSDK steam;
    steam.Load(L"");
    // Put back before TearDown removes the folder, which would otherwise still be the working
    // directory.
    fs::current_path(before);
    EXPECT_FALSE(steam.IsInitialized());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(SteamSDKTest, StatisticsAndAchievementsReachTheClient) {
    TSteamSDK steam;
    steam.Load(PlaceLibrary(TES_FAKE_STORE_FULL));
    ASSERT_TRUE(steam.IsInitialized()) << log.Text();
    // The user is not logged on: said, yet statistics work.
    EXPECT_NE(log.Text().find("Steam: RequestCurrentStats failed"), std::string::npos);
    EXPECT_TRUE(steam.HasRegisteredNotices());
    EXPECT_EQ(Probe<int32_t (*)()>("FakeStore_RegisteredId")(), 1005);
    // The library knows no such statistic yet, and GetStat turns that refusal into -1.
    EXPECT_EQ(steam.GetStat(L"wins"), -1);
    EXPECT_TRUE(steam.SetStat(L"wins", 7));
    EXPECT_EQ(steam.GetStat(L"wins"), 7);
    EXPECT_FALSE(steam.GetAchievement(L"first"));
    EXPECT_TRUE(steam.SetAchievement(L"first"));
    EXPECT_TRUE(steam.GetAchievement(L"first"));
    EXPECT_TRUE(steam.ClearAchievement(L"first"));
    EXPECT_FALSE(steam.GetAchievement(L"first"));
    EXPECT_TRUE(steam.ResetAllStats(true));
    EXPECT_EQ(steam.GetStat(L"wins"), -1);
    EXPECT_TRUE(steam.OpenWebPage(L"https://example.org/"));
    EXPECT_STREQ(Probe<const char* (*)()>("FakeStore_LastPage")(), "https://example.org/");
    // Compared as a difference, so frames run while loading don't matter.
    const int32_t frames = Probe<int32_t (*)()>("FakeStore_InputFrames")();
    steam.RunFrame();
    EXPECT_EQ(Probe<int32_t (*)()>("FakeStore_InputFrames")(), frames + 1);
    // Backslashes become slashes and a doubled slash becomes one before the name reaches the
    // library.
    steam.DeleteCloudFile(L"Savegames\\slot//1.sav");
    EXPECT_STREQ(Probe<const char* (*)()>("FakeStore_LastDeleted")(), "Savegames/slot/1.sav");
}

TEST_F(SteamSDKTest, MissingCallbackRunnerIsLoggedAndInitialises) {
    TSteamSDK steam;
    const wxString game = PlaceLibrary(TES_FAKE_STORE_NORUN);
    steam.Load(game);
    EXPECT_TRUE(steam.IsInitialized());
    const std::string expected = "SteamAPI_RunCallbacks not found in: " + steam.LibraryPath().ToUtf8();
    EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
}

// The library loads and its init call succeeds, but the pipe it reports is -1. Each operation must
// then give its failure value.
TEST_F(SteamSDKTest, NoConnectionLeavesEveryOperationFailing) {
    TSteamSDK steam;
    steam.Load(PlaceLibrary(TES_FAKE_STORE_NOPIPE));
    EXPECT_FALSE(steam.IsInitialized());
    EXPECT_NE(log.Text().find("Steam: No connection possible"), std::string::npos) << log.Text();
    EXPECT_EQ(steam.GetStat(L"wins"), -1);
    EXPECT_FALSE(steam.SetStat(L"wins", 1));
    EXPECT_FALSE(steam.ResetAllStats(false));
    EXPECT_FALSE(steam.GetAchievement(L"a"));
    EXPECT_FALSE(steam.SetAchievement(L"a"));
    EXPECT_FALSE(steam.ClearAchievement(L"a"));
    EXPECT_FALSE(steam.OpenWebPage(L"https://example.org/"));
}

// A file that is there but can't be loaded is logged, while an absent one stays silent.
TEST_F(SteamSDKTest, UnreadableLibraryIsAnError) {
    std::FILE* file = std::fopen((folder / "libsteam_api.so").c_str(), "w");
    std::fputs("not a library", file);
    std::fclose(file);
    TSteamSDK steam;
    steam.Load(Folder());
    EXPECT_FALSE(steam.IsInitialized());
    EXPECT_NE(log.Text().find("Unable to load dll: "), std::string::npos);
}

} // namespace
