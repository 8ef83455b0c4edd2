#include "build/exporters/AndroidPlaformExporter.h"
#include "build/exporters/ApkSigning.h"
#include "build/exporters/tests/ExportFixture.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using exporttest::Wide;

constexpr const char* kFrameworkResources = "/usr/share/android-framework-res/framework-res.apk";

bool HasAndroidTools() {
    for (const char* tool : {"/usr/bin/aapt", "/usr/bin/zipalign", "/usr/bin/apksigner", "/usr/bin/keytool"})
        if (access(tool, X_OK) != 0) return false;
    return access(kFrameworkResources, R_OK) == 0;
}

// The player package as the platform's own packager makes it: a compiled
// manifest and a resource table naming "Tessarline Player".
bool MakePlayerApk(const ScratchDir& home, const std::string& apk, std::string& output) {
    std::filesystem::create_directories(home / "player/res/values");
    home.Write("player/AndroidManifest.xml",
               "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\n"
               "  package=\"com.tessarline.player\" android:versionCode=\"1\" android:versionName=\"1.0\">\n"
               "  <uses-sdk android:minSdkVersion=\"24\" />\n"
               "  <application android:label=\"@string/app_name\">\n"
               "    <activity android:name=\".Player\" android:label=\"@string/app_name\"\n"
               "      android:screenOrientation=\"landscape\" />\n"
               "  </application>\n"
               "</manifest>\n");
    home.Write("player/res/values/strings.xml",
               "<resources><string name=\"app_name\">Tessarline Player</string>"
               "<string name=\"other\">kept as it was</string></resources>\n");
    return RunTool({"aapt", "package", "-f", "-M", home / "player/AndroidManifest.xml", "-S", home / "player/res",
                    "-I", kFrameworkResources, "-F", apk},
                   &output);
}

TEST(AndroidTools, TheExportedPackageReadsWithThePlatformsTools) {
    if (!HasAndroidTools()) GTEST_SKIP() << "aapt, zipalign, apksigner or keytool missing";
    ScratchDir home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    std::string output;
    const std::string package = (PlayerPackageFolder() + wxString(L"tesplayer_android.zip")).ToUtf8();
    ASSERT_TRUE(MakePlayerApk(home, package, output)) << output;
    std::filesystem::create_directories(home / "out");
    home.Write("out/MyGame.kxx", "main game");
    BuildSettingsList settings = {{"android/package", "com.acme.game"}, {"android/versionCode", "12"},
                                  {"android/versionName", "2.10.3"},    {"android/orientation", "true"},
                                  {"gamename", "Spiel \xc3\xbc"}};
    BuildContext context;
    context.packageFolder = PlayerPackageFolder();
    context.outputFile = Wide(home / "out/MyGame.kxx");
    context.producedFiles = {Wide("MyGame.kxx")};
    context.tempProjectPath = Wide(home / "out/game.tes");
    context.settings = &settings;
    // Without the editor's signing settings the export stops unsigned.
    EXPECT_FALSE(AndroidPlaformExporter().Export(context));
    const std::string apk = home / "out/MyGame_android.apk";
    const std::string unsignedApk = home / "out/MyGame_android_unsigned.apk";
    ApkSigningSettings tools;
    tools.zipAlign = "/usr/bin/zipalign";
    tools.jarSigner = "/usr/bin/jarsigner";
    tools.apkSigner = "/usr/bin/apksigner";
    tools.password = "secret-word";
    tools.subject = "CN=Acme Games, OU=Games, O=Acme, C=DE";
    ASSERT_TRUE(SignAndAlignApk(context, Wide(package), Wide(unsignedApk), Wide(apk), tools));

    ASSERT_TRUE(RunTool({"aapt", "dump", "badging", apk}, &output)) << output;
    EXPECT_NE(output.find("package: name='com.acme.game' versionCode='12' versionName='2.10.3'"), std::string::npos)
        << output;
    EXPECT_NE(output.find("application-label:'Spiel \xc3\xbc'"), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"aapt", "dump", "xmltree", apk, "AndroidManifest.xml"}, &output)) << output;
    EXPECT_NE(output.find("screenOrientation(0x0101001e)=(type 0x10)0x1"), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"aapt", "list", apk}, &output)) << output;
    EXPECT_NE(output.find("assets/MyGame.kxx"), std::string::npos) << output;
    EXPECT_TRUE(RunTool({"zipalign", "-c", "4", apk}, &output)) << output;
    ASSERT_TRUE(RunTool({"apksigner", "verify", "--print-certs", apk}, &output)) << output;
    EXPECT_NE(output.find("CN=Acme Games"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(package + ".keystore"));
}

} // namespace
