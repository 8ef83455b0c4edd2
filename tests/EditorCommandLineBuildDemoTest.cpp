// The editor's command-line build of the demo as a script runs it: its
// exit status is 0 only for a game that ships. An Android package that
// Android would not install (unsigned, unaligned) fails the build with the
// settings to fill in, on standard error, in the report and in the log,
// and stays beside it as the unsigned package; one signed with Debian's
// SDK tools passes their checks, and the key is made once. The project's
// additional folders reach the main container. A refused build says why on
// standard error and leaves the project and the output folder alone; a run
// asked to build that builds nothing ends with status 1. A web player
// package that unpacks to 2 GiB from 2 MB fails the build with one line and
// leaves nothing of it.

#include "CommandLineBuild.h"
#include "DemoRun.h"
#include "ZipBomb.h"

#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "files/TMemoryFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editortest;

bool HasAndroidTools() {
    for (const char* tool : {"/usr/bin/aapt", "/usr/bin/zipalign", "/usr/bin/apksigner", "/usr/bin/keytool"})
        if (access(tool, X_OK) != 0) return false;
    return access(kFrameworkRes, R_OK) == 0;
}

std::string Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos ? part : text;
}

// The settings in teseditor.ini, the folder's trust kept.
void WriteEditorSettings(const std::string& ini, const std::string& trusted, const std::string& exportKeys) {
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << trusted << "[Export]\n" << exportKeys;
}

TEST(EditorCommandLineBuildDemo, AnAndroidBuildSucceedsOnlyWithAPackageAndroidInstalls) {
    if (!HasAndroidTools()) GTEST_SKIP() << "aapt, zipalign, apksigner or keytool missing";
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string platform = home / "data/Tessarline Editor/platform/";
    MakeAndroidPlayer(home, platform + "tesplayer_android.zip");
    ASSERT_FALSE(HasFatalFailure());
    StoreGameField(folder, "GameBuildOptions", "15;android/package;13;com.acme.game;");
    const std::string ini = home / "data/Tessarline Editor/teseditor.ini";
    const std::string trusted = playertest::FileText(ini);
    const std::string keystore = platform + "tesplayer_android.zip.keystore";
    const std::string tools = "ApkSigner=/usr/bin/apksigner\nJDKJarSigner=/usr/bin/jarsigner\n";
    const std::string unsignedStart = "The Android package is not signed and cannot be installed: set ";
    const struct {
        const char* name;
        std::string keys;
        // The reason, "" for a build that ships.
        std::string reason;
    } cases[] = {
        {"nothing set", "",
         unsignedStart + "Export/ApkSigner, Export/JDKJarSigner and Export/KeystorePassword (at least six "
                         "characters) in teseditor.ini."},
        {"a password of five characters", tools + "KeystorePassword=12345\nZipAlign=/usr/bin/zipalign\n",
         unsignedStart + "Export/KeystorePassword (at least six characters) in teseditor.ini."},
        {"all set", tools + "KeystorePassword=secret-word\nZipAlign=/usr/bin/zipalign\n", ""},
        {"all set, aligned by the editor", tools + "KeystorePassword=secret-word\n", ""},
        {"a zipalign that is not there", tools + "KeystorePassword=secret-word\nZipAlign=/nowhere/zipalign\n",
         "The Android package could not be aligned: /nowhere/zipalign could not be started: check "
         "Export/ZipAlign in teseditor.ini."},
    };
    const std::string out = folder + "/out/";
    std::string key;
    std::filesystem::file_time_type keyTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEditorSettings(ini, trusted, c.keys);
        for (const char* apk : {"Game_android.apk", "Game_android_unsigned.apk"})
            std::filesystem::remove(out + apk);
        const CommandLineBuild build =
            BuildFromCommandLine(home, folder, {"-b", "-p", "Android", "-t", "out/Game.tes", "game.ked"});
        const std::string apk = out + "Game_android.apk";
        std::string output;
        if (!c.reason.empty()) {
            EXPECT_NE(build.status, 0) << build.output;
            EXPECT_EQ(Contains(build.errors, "build: " + c.reason + "\n"), "build: " + c.reason + "\n");
            EXPECT_EQ(Contains(playertest::FileText(out + "report.txt"), c.reason), c.reason);
            const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
            EXPECT_EQ(Contains(log, c.reason), c.reason);
            EXPECT_FALSE(std::filesystem::exists(apk)) << "nothing under the finished name";
            ASSERT_TRUE(std::filesystem::exists(out + "Game_android_unsigned.apk"));
            EXPECT_FALSE(RunTool({"apksigner", "verify", out + "Game_android_unsigned.apk"}, &output));
        } else {
            EXPECT_EQ(build.status, 0) << build.errors << build.output;
            EXPECT_EQ(build.errors.find("build: "), std::string::npos) << build.errors;
            EXPECT_FALSE(std::filesystem::exists(out + "Game_android_unsigned.apk"));
            EXPECT_TRUE(RunTool({"apksigner", "verify", "-v", apk}, &output)) << output;
            EXPECT_TRUE(RunTool({"zipalign", "-c", "-v", "4", apk}, &output)) << output;
            ASSERT_TRUE(RunTool({"aapt", "dump", "badging", apk}, &output)) << output;
            EXPECT_NE(output.find("package: name='com.acme.game'"), std::string::npos) << output;
        }
        // The key is made by the first build that signs, and only then; no
        // later build makes it again or changes it, failed or not.
        if (key.empty() && c.reason.empty()) {
            ASSERT_TRUE(std::filesystem::exists(keystore));
            key = playertest::FileText(keystore);
            keyTime = std::filesystem::last_write_time(keystore);
        } else if (key.empty()) {
            EXPECT_FALSE(std::filesystem::exists(keystore));
        } else {
            EXPECT_EQ(playertest::FileText(keystore), key);
            EXPECT_EQ(std::filesystem::last_write_time(keystore), keyTime) << "keytool ran again";
        }
    }
}

TEST(EditorCommandLineBuildDemo, TheAdditionalFoldersReachTheMainContainer) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    std::filesystem::create_directories(folder + "/extra");
    const std::string bytes = "an extra file's bytes\n";
    std::ofstream(folder + "/extra/a.txt", std::ios::binary) << bytes;
    std::string text = playertest::FileText(folder + "/game.ked");
    const std::string rules = "</GameBuildRules>\r\n";
    ASSERT_NE(text.find(rules), std::string::npos);
    text.insert(text.find(rules) + rules.size(),
                "\t\t<GameAdditionalFolders>\r\n\t\t\t<path path=\"extra\"/>\r\n\t\t</GameAdditionalFolders>\r\n");
    std::ofstream(folder + "/game.ked", std::ios::binary | std::ios::trunc) << text;
    const CommandLineBuild build =
        BuildFromCommandLine(home, folder, {"-b", "-p", "TesFiles", "-t", "out/Game.tes", "game.ked"});
    ASSERT_EQ(build.status, 0) << build.errors << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_EQ(log.find("Cannot find field"), std::string::npos) << log;
    EXPECT_EQ(log.find("Missing: extra"), std::string::npos) << log;
    ASSERT_TRUE(
        OpenMainComposedFile(wxString::FromCStr((folder + "/out/Game.tes").c_str()), GetGameDataPassword()));
    TMemoryFile read;
    EXPECT_TRUE(ReadFileToMemory(read, wxString(L"extra/a.txt")))
        << playertest::FileText(folder + "/out/report.txt");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.GetBuffer()), size_t(read.GetSize())), bytes);
    DestroyRegistry();
}

// A run asked to build that builds nothing fails. A platform the editor
// does not know leaves it open with the project, as a person would want to
// see it, and File > Quit then ends it with 1; no -p is a build for
// Windows, whose player package a fresh data folder lacks. -p linux builds
// (0), here a project with an additional folder, packed without a
// "Missing" line, and a sound that is missing, which still has one.
TEST(EditorCommandLineBuildDemo, ARunThatBuildsNothingEndsWithStatus1) {
    const struct {
        const char* name;
        std::vector<std::string> platform;
        // Standard error's line; "" for a build that ships.
        std::string reason;
        bool leftOpen;
    } cases[] = {
        {"an unknown platform", {"-p", "Linuks"}, "build: no platform Linuks found", true},
        {"no platform", {}, "build: The player package for Windows is not available.", false},
        {"linux", {"-p", "linux"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        const std::string log = home / "data/Tessarline Editor/teseditor.log";
        if (c.reason.empty()) {
            std::filesystem::create_directories(folder + "/extra");
            std::ofstream(folder + "/extra/a.txt", std::ios::binary) << "an extra file's bytes\n";
            std::string text = playertest::FileText(folder + "/game.ked");
            const std::string rules = "</GameBuildRules>\r\n";
            ASSERT_NE(text.find(rules), std::string::npos);
            text.insert(text.find(rules) + rules.size(), "\t\t<GameAdditionalFolders>\r\n\t\t\t<path "
                                                         "path=\"extra\"/>\r\n\t\t</GameAdditionalFolders>\r\n");
            std::ofstream(folder + "/game.ked", std::ios::binary | std::ios::trunc) << text;
            std::filesystem::remove(folder + "/sounds/click.flac");
        }
        const std::string before = playertest::FileText(folder + "/game.ked");
        std::vector<std::string> args = {"-b"};
        args.insert(args.end(), c.platform.begin(), c.platform.end());
        for (const char* arg : {"-t", "out/Game.tes", "game.ked"}) args.emplace_back(arg);
        bool done = false, shown = false, quit = false;
        const auto drive = [&] {
            if (done) return true;
            done = true;
            playertest::TWindowShot shot;
            shown = FileHolds(
                        log, [](const std::string& t) { return t.find("no platform Linuks found") != std::string::npos; },
                        60000) &&
                    WaitForGamePage(shot);
            if (shown) quit = ClickFileQuit(shot);
            return true;
        };
        const CommandLineBuild build =
            BuildFromCommandLine(home, folder, args, c.leftOpen ? std::function<bool()>(drive) : nullptr);
        const std::string logged = playertest::FileText(log);
        if (c.leftOpen) {
            EXPECT_TRUE(shown) << "the editor open with the project after the refusal";
            EXPECT_TRUE(quit) << "File > Quit";
        }
        if (c.reason.empty()) {
            EXPECT_EQ(build.status, 0) << build.errors << build.output;
            EXPECT_TRUE(std::filesystem::exists(folder + "/out/Game_linux.zip"));
            const std::string report = playertest::FileText(folder + "/out/report.txt");
            EXPECT_EQ(report.find("Missing: extra"), std::string::npos) << report;
            EXPECT_NE(report.find("Missing: sounds/click.flac\r\n"), std::string::npos) << report;
            EXPECT_EQ(logged.find("Failed to load file 'extra'"), std::string::npos) << logged;
            EXPECT_EQ(logged.find("Missing: extra"), std::string::npos) << logged;
            continue;
        }
        EXPECT_EQ(build.status, 1) << build.output;
        EXPECT_EQ(build.errors, c.reason + "\n") << "the one line of the refusal";
        const std::string line = c.reason.substr(std::string("build: ").size());
        EXPECT_EQ(Contains(logged, line), line);
        EXPECT_FALSE(std::filesystem::exists(folder + "/out")) << "no output folder";
        EXPECT_EQ(playertest::FileText(folder + "/game.ked"), before) << "the project as it was";
    }
}

// Each refusal on standard error, its line as the log has it; the build
// ends with 1 before it writes anything, and the project stays as it was.
TEST(EditorCommandLineBuildDemo, ARefusedBuildSaysWhyOnStandardErrorAndTouchesNothing) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string options;
        std::string reason;
    } cases[] = {
        {"no package",
         {"-p", "Windows", "-t", "out/Game.tes"},
         "",
         "build: The player package for Windows is not available."},
        {"a package name Android refuses",
         {"-p", "Android", "-t", "out/Game.tes"},
         "15;android/package;13;com.Acme.game;",
         "build: invalid package name"},
        {"no target", {"-p", "TesFiles"}, "", "build: no target file given (-t)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        // An Android package, so that only the settings refuse.
        std::filesystem::create_directories(home / "data/Tessarline Editor/platform");
        std::ofstream(home / "data/Tessarline Editor/platform/tesplayer_android.zip") << "the Android player";
        if (!c.options.empty()) StoreGameField(folder, "GameBuildOptions", c.options);
        const std::string before = playertest::FileText(folder + "/game.ked");
        std::vector<std::string> args = {"-b"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("game.ked");
        const CommandLineBuild build = BuildFromCommandLine(home, folder, args);
        EXPECT_EQ(build.status, 1) << build.output;
        EXPECT_EQ(Contains(build.errors, c.reason + "\n"), c.reason + "\n");
        const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
        EXPECT_EQ(Contains(log, c.reason), c.reason);
        EXPECT_FALSE(std::filesystem::exists(folder + "/out")) << "no output folder";
        EXPECT_EQ(playertest::FileText(folder + "/game.ked"), before) << "the project as it was";
    }
}

TEST(EditorCommandLineBuildDemo, APlayerPackageThatUnpacksToFarMoreThanItsSizeFailsTheBuild) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string packages = home / "data/Tessarline Editor/platform";
    std::filesystem::create_directories(packages);
    std::string output;
    ASSERT_TRUE(MakeZipBomb(packages + "/tesplayer_html5.zip", "index.html", &output)) << output;
    const CommandLineBuild build =
        BuildFromCommandLine(home, folder, {"-b", "-p", "HTML5", "-t", "out/Demo.tes", "game.ked"});
    EXPECT_EQ(build.status, 1) << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    const std::string refused = packages + "/tesplayer_html5.zip is refused: it unpacks to more than ";
    EXPECT_NE(log.find(refused), std::string::npos) << log;
    EXPECT_EQ(log.find(refused), log.rfind(refused)) << "one line";
    EXPECT_FALSE(std::filesystem::exists(folder + "/out/index.html"));
    EXPECT_LT(FolderBytes(folder + "/out"), uint64_t(64) << 20) << "nothing of the package stays";
}

} // namespace
