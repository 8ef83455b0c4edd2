#pragma once

// The real editor's build from its command line, as a script or a build
// server runs it: its exit status, what it wrote on standard error (apart
// from the log it echoes on standard output), and the fixtures these builds
// take: a game field set in the project's text, and the Android player
// package as the platform's own packager makes it.

#include "EditorDemoRun.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace editortest {

constexpr const char* kFrameworkRes = "/usr/share/android-framework-res/framework-res.apk";

struct CommandLineBuild {
    int status = -1;
    std::string errors; // standard error alone
    std::string output; // both, with the log's echo
};

// "tesedit <args>" in the project folder, its standard error into a file
// of its own. An editor the build leaves open is driven by drive, which
// ends it itself (File > Quit); true once it has done what it does.
inline CommandLineBuild BuildFromCommandLine(const ScratchDir& home, const std::string& folder,
                                             const std::vector<std::string>& args,
                                             std::function<bool()> drive = nullptr) {
    const std::string errors = home / "build-errors.txt";
    std::filesystem::remove(errors);
    std::vector<std::string> wrapped = {"-c", "exec \"$0\" \"$@\" 2>\"$TES_BUILD_ERRORS\"", TES_PLAYER};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    playertest::PlayerRun run = EditorRun(home, folder, wrapped);
    run.program = "/bin/sh";
    run.environment.emplace_back("TES_BUILD_ERRORS", errors);
    run.timeoutMs = 120000;
    if (drive) {
        run.stopWhen = std::move(drive);
        run.stopBy = [](pid_t) {};
    }
    playertest::RunPlayer(run);
    return {run.status, playertest::FileText(errors), run.output};
}

// A text field of the game object, in its stored text form.
inline void StoreGameField(const std::string& folder, const std::string& field, const std::string& value) {
    std::string game = playertest::FileText(folder + "/game.ked");
    const std::string head = " " + field + "=\"";
    const size_t at = game.find(head);
    ASSERT_NE(at, std::string::npos) << field;
    const size_t end = game.find('"', at + head.size());
    game.replace(at, end + 1 - at, head + value + "\"");
    std::ofstream(folder + "/game.ked", std::ios::binary) << game;
}

// The Android player package: a compiled manifest and resource table, as
// the platform's packager makes them, at apk.
inline void MakeAndroidPlayer(const ScratchDir& home, const std::string& apk) {
    std::filesystem::create_directories(home / "player/res/values");
    std::filesystem::create_directories(std::filesystem::path(apk).parent_path());
    std::ofstream(home / "player/AndroidManifest.xml")
        << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\n"
           "  package=\"com.tessarline.player\" android:versionCode=\"1\" android:versionName=\"1.0\">\n"
           "  <uses-sdk android:minSdkVersion=\"24\" />\n"
           "  <application android:label=\"@string/app_name\">\n"
           "    <activity android:name=\".Player\" android:screenOrientation=\"landscape\" />\n"
           "  </application>\n"
           "</manifest>\n";
    std::ofstream(home / "player/res/values/strings.xml")
        << "<resources><string name=\"app_name\">Tessarline Player</string></resources>\n";
    std::string output;
    ASSERT_TRUE(RunTool({"aapt", "package", "-f", "-M", home / "player/AndroidManifest.xml", "-S",
                         home / "player/res", "-I", kFrameworkRes, "-F", apk},
                        &output))
        << output;
}

} // namespace editortest
