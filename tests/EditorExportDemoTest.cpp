// The real editor builds the demo from its command line for Android and
// for the web: the package is read back by the platform's packager, aligner
// and signer, and the page lists every file the build wrote.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace editortest;

constexpr const char* kFrameworkRes = "/usr/share/android-framework-res/framework-res.apk";

bool HasAndroidSdkTools() {
    for (const char* tool : {"/usr/bin/aapt", "/usr/bin/zipalign", "/usr/bin/apksigner", "/usr/bin/keytool"})
        if (access(tool, X_OK) != 0) return false;
    return access(kFrameworkRes, R_OK) == 0;
}

// The Android player package as the platform's packager makes it, and a
// web player whose page holds the placeholder list.
void InstallExportPackages(const ScratchDir& home) {
    const std::string folder = home / "data/Tessarline Editor/platform";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(home / "player/res/values");
    std::ofstream(home / "player/AndroidManifest.xml")
        << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\n"
           "  package=\"com.tessarline.player\" android:versionCode=\"1\" android:versionName=\"1.0\">\n"
           "  <uses-sdk android:minSdkVersion=\"24\" />\n"
           "  <application android:label=\"@string/app_name\" />\n"
           "</manifest>\n";
    std::ofstream(home / "player/res/values/strings.xml")
        << "<resources><string name=\"app_name\">Tessarline Player</string></resources>\n";
    std::string output;
    ASSERT_TRUE(RunTool({"aapt", "package", "-f", "-M", home / "player/AndroidManifest.xml", "-S",
                         home / "player/res", "-I", kFrameworkRes, "-F", folder + "/tesplayer_android.zip"},
                        &output))
        << output;
    ASSERT_TRUE(RunTool({"python3", "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    z.writestr('index.html', '<html><script>var files=[\"config.ini\",\"main_games.kxx\"];'"
                         " '</script></html>')\n"
                         "    z.writestr('player.js', 'player')\n",
                         folder + "/tesplayer_html5.zip"},
                        &output))
        << output;
    std::ofstream(home / "data/Tessarline Editor/teseditor.ini")
        << "[Export]\nApkSigner=/usr/bin/apksigner\nJDKJarSigner=/usr/bin/jarsigner\n"
           "KeystorePassword=secret-word\nZipAlign=/usr/bin/zipalign\n";
}

int BuildFor(const ScratchDir& home, const std::string& project, const char* platform) {
    playertest::PlayerRun build = EditorRun(home, project, {"-b", "-p", platform, "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    return build.status;
}

// The game's stored build options name a package with a capital letter.
void StoreBadPackageName(const std::string& project) {
    std::string game = playertest::FileText(project + "/game.ked");
    const std::string empty = "GameBuildOptions=\"\"";
    const size_t at = game.find(empty);
    ASSERT_NE(at, std::string::npos);
    game.replace(at, empty.size(), "GameBuildOptions=\"15;android/package;13;com.Acme.game;\"");
    std::ofstream(project + "/game.ked", std::ios::binary) << game;
}

TEST(EditorExportDemo, TheCommandLineBuildsForAndroidAndTheWeb) {
    if (!HasAndroidSdkTools()) GTEST_SKIP() << "aapt, zipalign, apksigner or keytool missing";
    ScratchDir home;
    const std::string project = CopyDemo(home);
    InstallExportPackages(home);
    ASSERT_EQ(BuildFor(home, project, "Android"), 0);
    ASSERT_EQ(BuildFor(home, project, "HTML5"), 0);
    const std::string out = project + "/out/";
    const std::string apk = out + "Demo_android.apk";
    std::string output;
    ASSERT_TRUE(RunTool({"aapt", "dump", "badging", apk}, &output)) << output;
    EXPECT_NE(output.find("package: name='com.tessarline.game' versionCode='1' versionName='1.0'"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("application-label:'Tessarline Demo'"), std::string::npos) << output;
    EXPECT_TRUE(RunTool({"zipalign", "-c", "4", apk}, &output)) << output;
    ASSERT_TRUE(RunTool({"apksigner", "verify", "--print-certs", apk}, &output)) << output;
    EXPECT_NE(output.find("CN=Tessarline Game"), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"aapt", "list", apk}, &output)) << output;
    EXPECT_NE(output.find("assets/Demo.tes"), std::string::npos) << output;

    EXPECT_TRUE(RunTool({"python3", "-c",
                         "import json, os, re, sys\n"
                         "page = open(sys.argv[1] + 'index.html', newline='').read()\n"
                         "files = json.loads(re.search(r'\\[.*\\]', page).group(0))\n"
                         "assert 'Demo.tes' in files and 'config.ini' in files, files\n"
                         "assert all(os.path.isfile(sys.argv[1] + f) for f in files), files\n"
                         "assert page.endswith('\\r\\n')\n",
                         out},
                        &output))
        << output;

    std::filesystem::remove(apk);
    StoreBadPackageName(project);
    EXPECT_NE(BuildFor(home, project, "Android"), 0);
    EXPECT_FALSE(std::filesystem::exists(apk)) << "no build starts";
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("build: invalid package name"), std::string::npos) << log;
}

} // namespace
