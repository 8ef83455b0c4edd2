/*
 * Checks both directions of config.ini: ReadConfigFile turning text into a settings record, and
 * WriteConfigFile putting the running game's settings back into the file. The reader tests write a
 * small file to a scratch folder, read it and look at the record, the result and the log. The
 * writer tests point the user-data folder at a scratch folder, build a game with a few conditions
 * and values, and compare the file that comes out. Settings, program name and the marks for
 * changed keys are shared by the whole process, so the fixture sets the name for each test and the
 * test of script changes runs in a child process.
 */
#include "game/control/ConfigFile.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/GameLuaLibrary.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"
#include "game/control/tests/GameFixture.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "sound/TSoundFFMPEG.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// The outcome of one read. The record starts with the defaults, so a check can tell an ignored
// line from one that took effect.
struct Read {
    TPlayerSettings record;
    bool ok = false;
    std::string log;
};

// Writes the text to a scratch folder and reads it from there. The result holds the record and the
// log text by value, since both the file and the capture are gone when the function returns.
Read ReadText(const std::string& text) {
    ScratchDir dir;
    dir.Write("config.ini", text);
    Read read;
    LogCapture log;
    SetLogLevel(2);
    // Never the first read here: the marks it sets last for the process.
    read.ok = ReadConfigFile(wxString::FromStdString(dir / "config.ini"), read.record, false);
    read.log = log.Text();
    return read;
}

// The expected result is kept apart from the check, because a read that reports failure may still
// have set values that need checking.
struct ConfigCase {
    const char* name;
    const char* text;
    bool ok;
    std::function<void(const Read&)> check;
};

TEST(ConfigFileReader, LinesSetTheirSettings) {
    // Two kinds of trouble are told apart. A known key with a bad value is ignored, in some cases
    // with a warning, and the read still succeeds. A line without = or with an unknown key makes
    // the read return false, but the lines after it are still used.
    const ConfigCase cases[] = {
        {"lower-case key and value", "fullscreen = no\r\n", true,
         [](const Read& r) { EXPECT_FALSE(r.record.Fullscreen); }},
        {"upper case without blanks", "FULLSCREEN=NO\n", true,
         [](const Read& r) { EXPECT_FALSE(r.record.Fullscreen); }},
        {"a leading blank makes the key empty", " Fullscreen=No\n", false,
         [](const Read& r) { EXPECT_TRUE(r.record.Fullscreen); }},
        {"volumes: out of range and not a number are ignored",
         "MusicVolume=101\nSoundVolume=-5\nSpeechVolume=50\nMovieVolume=50%\nGlobalVolume = 0\n", true,
         [](const Read& r) {
             // A volume has to be a whole number from 0 to 100. 101, -5 and 50% leave the default
             // of 100, while 50 and the lower limit 0 are taken.
             EXPECT_EQ(r.record.MusicVolume, 100u);
             EXPECT_EQ(r.record.SoundVolume, 100u);
             EXPECT_EQ(r.record.SpeechVolume, 50u);
             EXPECT_EQ(r.record.MovieVolume, 100u);
             EXPECT_EQ(r.record.GlobalVolume, 0u);
         }},
        {"a lower-case preset prefix is an unknown key; the other lines count", "v_x = 3\nIntro = No\n",
         false,
         [](const Read& r) {
             // Setting names match in any case, but the prefix of a preset has to be a capital V_.
             // The next line is still read after the unknown key.
             EXPECT_TRUE(r.record.valuePresets.empty());
             EXPECT_FALSE(r.record.Intro);
         }},
        {"a quoted file name with a comment behind it", "File = \"my game.dat\" ' the build\n", true,
         [](const Read& r) { EXPECT_EQ(r.record.File, wxString(L"my game.dat")); }},
        {"a file name without quotes", "File=game.ked\n", true,
         [](const Read& r) { EXPECT_EQ(r.record.File, wxString(L"game.ked")); }},
        {"both spellings of Resizeable", "Resizable = Yes\n", true,
         [](const Read& r) { EXPECT_TRUE(r.record.Resizeable); }},
        {"LockCursor as the writer writes it", "LockCursor = Yes\n", true,
         [](const Read& r) { EXPECT_TRUE(r.record.LockCursor); }},
        {"LockCursor and compression in their own form",
         "LockCursor = enabled\nUseTextureCompression = Enabled\n", true,
         [](const Read& r) {
             EXPECT_TRUE(r.record.LockCursor);
             EXPECT_TRUE(r.record.UseTextureCompression);
         }},
        {"an explicit resolution", "Resolution = 1024x768\n", true,
         [](const Read& r) {
             EXPECT_EQ(r.record.resolutionMode, kResolutionSize);
             EXPECT_EQ(r.record.width, 1024);
             EXPECT_EQ(r.record.height, 768);
         }},
        {"an invalid resolution and log level warn", "Resolution = big\nLogLevel = loud\n", true,
         [](const Read& r) {
             // A bad value leaves the default in place; the warning is the only trace of it.
             EXPECT_EQ(r.record.resolutionMode, kResolutionAuto);
             EXPECT_NE(r.log.find("Invalid value for parameter Resolution in config file."),
                       std::string::npos);
             EXPECT_NE(r.log.find("Invalid value for parameter LogLevel in config file."), std::string::npos);
         }},
        {"log level and device", "LogLevel = Max\nDevice = OGL\n", true,
         [](const Read& r) {
             EXPECT_EQ(r.record.LogLevel, 3);
             EXPECT_EQ(r.record.Device, 1);
         }},
        {"presets", "V_score = 12\nVS_name = Ann Lee\nC_door = true\nC_lamp = yes\n", true,
         [](const Read& r) {
             // The prefix selects the list and is cut off the name: V_score = 12 becomes the pair
             // score and 12. VS_ does the same for texts, which keep the blanks inside them, and
             // C_ for conditions. The sizes are asserted first because indexing a shorter list
             // would be undefined.
             ASSERT_EQ(r.record.valuePresets.size(), 1u);
             EXPECT_EQ(r.record.valuePresets[0], std::make_pair(std::string("score"), 12));
             ASSERT_EQ(r.record.stringPresets.size(), 1u);
             EXPECT_EQ(r.record.stringPresets[0].second, "Ann Lee");
             ASSERT_EQ(r.record.conditionPresets.size(), 2u);
             EXPECT_TRUE(r.record.conditionPresets[0].second);
             // C_lamp = yes is not skipped: it makes a preset whose value is false.
             EXPECT_FALSE(r.record.conditionPresets[1].second) << "only \"true\" is true";
         }},
        {"comments and empty lines", "' one\n# two\n\nLanguage = de\n", true,
         [](const Read& r) { EXPECT_EQ(r.record.Language, wxString(L"de")); }},
        {"a line without = is an error", "Fullscreen\n", false,
         [](const Read& r) {
             // The message quotes the broken line as it stands, which is why a password line needs
             // the special treatment checked in the next case.
             EXPECT_NE(r.log.find("config.ini: Missing =: Fullscreen"), std::string::npos);
         }},
        {"a password is never logged, even on a broken line", "Password = SECRET123\nPassword: SECRET456\n",
         false,
         [](const Read& r) {
             EXPECT_EQ(r.record.Password, wxString(L"SECRET123"));
             // Both passwords begin with the text searched for, so one search covers the good line
             // and the broken one, which has a colon in place of the equals sign.
             EXPECT_EQ(r.log.find("SECRET"), std::string::npos) << r.log;
         }},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        Read read = ReadText(c.text);
        EXPECT_EQ(read.ok, c.ok);
        c.check(read);
    }
}

// What is wrong with the file is said, and where it is.
TEST(ConfigFileReader, MissingEmptyAndUnreadableFilesAreReportedByName) {
    // Each case prepares the path in its own way before the read; the message is a piece of the
    // expected log text.
    struct FileCase {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool ok;
        const char* message;
    };
    // An empty file is reported but counts as a successful read, and one that holds nothing but
    // line ends is treated the same. A missing file and a folder of that name are failures.
    const FileCase cases[] = {
        {"missing", [](const std::string&) {}, false, "No config.ini in "},
        {"empty", [](const std::string& path) { playertest::WriteAll(path, ""); }, true, "' is empty."},
        {"line ends only", [](const std::string& path) { playertest::WriteAll(path, "\r\n\n"); }, true,
         "' is empty."},
        {"a folder in its place", [](const std::string& path) { std::filesystem::create_directory(path); },
         false, "' cannot be read."},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir / "config.ini";
        c.make(path);
        TPlayerSettings record;
        LogCapture log;
        SetLogLevel(2);
        EXPECT_EQ(ReadConfigFile(wxString::FromStdString(path), record, false), c.ok);
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
        EXPECT_NE(log.Text().find(path), std::string::npos) << log.Text();
    }
}

// The running game's settings written into its user-data folder.
struct ConfigWriter : testing::Test {
    ScratchDir home;
    std::string folder;

    void SetUp() override {
        // Leads the user-data folder into the scratch folder, so that the tests do not touch the
        // settings of the person running them.
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        SetProgramName(wxString(L"Co"), wxString(L"Game"), wxString(L"game"));
        // Has to match the place the writer derives from the data folder and the names set above:
        // first Co, then Game.
        folder = home / "Co/Game/";
        std::filesystem::create_directories(folder);
        SetLogLevel(2);
    }
    // The program name is process-wide and would otherwise lead later tests to this folder.
    void TearDown() override { SetProgramName(wxString(), wxString(), wxString()); }
};

TEST_F(ConfigWriter, KeepsOtherLinesReplacesItsOwnAndAppendsTheRest) {
    TGameControl control;
    TTessarlineGame& root = *control.GetGame();
    TTesObjRef game = root.GetGameObject();
    TTesObjRef door = playertest::MakeObject(root, eConditions, "door");
    door.SetBool(xn::ConditionValue, true, kSetQuiet);
    TTesObjRef score = playertest::MakeObject(root, eValues, "score");
    score.SetInt(xn::ValueInt, 7, kSetQuiet);
    TTesObjRef name = playertest::MakeObject(root, eValues, "name");
    name.SetStringWx(xn::ValueString, wxString(L"Ann"), kSetQuiet);
    game.SetLinks(xn::GameConfigConditions, TObjectVector{door}, false);
    // Numbers and texts share one list of values. The writer has to tell them apart by their
    // content: score comes out under V_ and name under VS_.
    game.SetLinks(xn::GameConfigValues, TObjectVector{score, name}, false);
    // Five different volumes, so that a mix-up between two channels would show in the file.
    control.GetSound()->SetVolumes(50, 60, 70, 80, 90);
    PlayerState().gameSettings.Intro = false;
    // A preset the game no longer lists, which has to be gone from the settings after the write.
    PlayerState().gameSettings.valuePresets = {{"stale", 1}};
    // Two lines are foreign to the writer, the comment and Custom, and two are its own in another
    // form. Its own are replaced where they stand, Resizeable under the spelling Resizable, and
    // the keys not found are added at the end.
    playertest::WriteAll(folder + "config.ini",
                         "# my settings\r\nResizeable = Yes\r\nCustom = kept\r\nMusicVolume=10\r\n");
    struct stat before {};
    stat((folder + "config.ini").c_str(), &before);

    WriteConfigFile();

    // Compared as a whole, so that order, blanks and line ends count too. Language and Fullscreen
    // are absent, because nothing has marked them as changed.
    EXPECT_EQ(playertest::ReadAll(folder + "config.ini"),
              "# my settings\r\nResizable = No\r\nCustom = kept\r\nMusicVolume = 50\r\n"
              "SoundVolume = 60\r\nSpeechVolume = 70\r\nMovieVolume = 80\r\nGlobalVolume = 90\r\n"
              "Intro = No\r\nUseTextureCompression = Disabled\r\nLogLevel = Info\r\nLockCursor = No\r\n"
              "C_door = true\r\nV_score = 7\r\nVS_name = Ann\r\n");
    // Writing also brings the presets in memory up to date, so that they agree with the file.
    const TPlayerSettings& settings = PlayerState().gameSettings;
    EXPECT_EQ(settings.conditionPresets, (std::vector<std::pair<std::string, bool>>{{"door", true}}));
    EXPECT_EQ(settings.valuePresets, (std::vector<std::pair<std::string, int32_t>>{{"score", 7}}));
    EXPECT_EQ(settings.stringPresets, (std::vector<std::pair<std::string, std::string>>{{"name", "Ann"}}));
    // A new file moved into place, not the old one rewritten, and nothing
    // left beside it.
    struct stat after {};
    stat((folder + "config.ini").c_str(), &after);
    // Rewriting the old file would have kept its inode number.
    EXPECT_NE(before.st_ino, after.st_ino);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file();
    // A temporary file left behind would make this two.
    EXPECT_EQ(files, 1);
}

// Without the replacement, the part of the text after the line break would become a line of its
// own and be read back as a password.
TEST_F(ConfigWriter, AValueTextWithLineBreaksStaysOnItsLine) {
    TGameControl control;
    TTessarlineGame& root = *control.GetGame();
    TTesObjRef name = playertest::MakeObject(root, eValues, "name");
    name.SetStringWx(xn::ValueString, wxString(L"Ann\r\nPassword = x"), kSetQuiet);
    root.GetGameObject().SetLinks(xn::GameConfigValues, TObjectVector{name}, false);
    WriteConfigFile();
    const std::string text = playertest::ReadAll(folder + "config.ini");
    // The carriage return and the line feed each become one blank, hence two blanks after Ann.
    EXPECT_NE(text.find("VS_name = Ann  Password = x\r\n"), std::string::npos) << text;
    TPlayerSettings reread;
    EXPECT_TRUE(ReadConfigFile(wxString::FromStdString(folder + "config.ini"), reread, false));
    EXPECT_TRUE(reread.Password.IsEmpty());
}

// A script's change of the language or the display marks those keys for
// the writer for the rest of the process: run in a child of its own. The
// child says what went wrong on its error output.
TEST_F(ConfigWriter, ScriptChangesReachTheWrittenFile) {
    // In this style the child starts the test program anew and runs this test from its beginning,
    // so SetUp runs there as well and the child works in a folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent sees only how the child ended, so each step has its own exit code: 2 for the Lua
    // environment, 3 for the script, 4 for a missing line, 5 for the language in memory. The
    // script first sets a name in the wrong case: configSet returns it, but the language stays
    // English because no language has exactly that name.
    EXPECT_EXIT(
        {
            TGameControl control;
            TTessarlineGame& root = *control.GetGame();
            TTesObjRef game = root.GetGameObject();
            const TTesObjRef english = playertest::MakeObject(root, eLanguages, "English");
            const TTesObjRef german = playertest::MakeObject(root, eLanguages, "Deutsch");
            game.SetLinks(xn::GameLanguages, TObjectVector{english, german}, false);
            game.SetLink(xn::GameStandardLanguage, english, false);
            if (!SetupLuaEnvironment(&root, L"", L"")) std::_Exit(2);
            RegisterGameLuaLibrary(EngineLuaState());
            const bool ran = RunLuaString("assert(system.configSet('Language', 'deutsch') == 'deutsch')"
                                          "assert(system.configGet('Language') == 'English', 'exact names')"
                                          "system.configSet('Language', 'Deutsch')"
                                          "assert(system.configGet('Language') == 'Deutsch')"
                                          "system.configSet('Fullscreen', false)"
                                          "system.configSet('MusicVolume', 30)"
                                          "system.configWrite()");
            if (!ran) std::_Exit(3);
            const std::string text = playertest::ReadAll(folder + "config.ini");
            for (const char* line : {"MusicVolume = 30\r\n", "Language = Deutsch\r\n", "Fullscreen = No\r\n"}) {
                // The first line that is not in the file is printed together with the whole text,
                // and then ends the child.
                if (text.find(line) != std::string::npos) continue;
                std::fprintf(stderr, "missing %s in:\n%s", line, text.c_str());
                std::_Exit(4);
            }
            if (PlayerState().gameSettings.Language != wxString(L"Deutsch")) std::_Exit(5);
            CloseLuaState();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ConfigWriter, WritesAFileThatWasNotThere) {
    TGameControl control;
    WriteConfigFile();
    const std::string text = playertest::ReadAll(folder + "config.ini");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // file begins with the volume, with nothing kept before it.
    EXPECT_EQ(text.rfind("MusicVolume = 100\r\n", 0), 0u) << text;
    // The script test changed this setting too, but in its child process, so its mark cannot reach
    // this run.
    EXPECT_EQ(text.find("Fullscreen"), std::string::npos) << "the start-up file named no display setting";
}

} // namespace
