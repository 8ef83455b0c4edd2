// The real editor builds the demo from its command line for every platform
// with a player package: the Android package is read back by the platform's
// packager, aligner and signer, the others by Python's readers of their
// formats, and the web page lists every file the build wrote.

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
    // A Windows player (a PE image of three sections), the macOS bundle, the
    // iOS project with its markers and the Android project.
    ASSERT_TRUE(RunTool({"python3", "-c", R"(
import struct, sys, zipfile
folder = sys.argv[1]
img = bytearray(0xA00)
img[0:2] = b'MZ'
struct.pack_into('<I', img, 0x3C, 0x80)
img[0x80:0x84] = b'PE\0\0'
struct.pack_into('<HH', img, 0x84, 0x14C, 3)
struct.pack_into('<H', img, 0x94, 224)
struct.pack_into('<H', img, 0x98, 0x10B)
struct.pack_into('<III', img, 0x98 + 32, 0x1000, 0x200, 0)
struct.pack_into('<II', img, 0x98 + 56, 0x4000, 0x400)
struct.pack_into('<I', img, 0x98 + 92, 16)
struct.pack_into('<II', img, 0x98 + 96 + 16, 0x2000, 0x100)
struct.pack_into('<II', img, 0x98 + 96 + 40, 0x3000, 0x100)
for i, (name, va, ptr) in enumerate([(b'.text', 0x1000, 0x400), (b'.rsrc', 0x2000, 0x600), (b'.reloc', 0x3000, 0x800)]):
    at = 0x98 + 224 + 40 * i
    img[at:at + 8] = name.ljust(8, b'\0')
    struct.pack_into('<IIII', img, at + 8, 0x100, va, 0x200, ptr)
with zipfile.ZipFile(folder + '/tesplayer_windows.zip', 'w') as z:
    z.writestr('tesplayer.exe', bytes(img) + b'OVERLAY')
with zipfile.ZipFile(folder + '/tesplayer_macos.zip', 'w') as z:
    z.writestr('Tessarline Player.app/Contents/Info.plist', '<?xml version="1.0"?><plist version="1.0"><dict>'
               '<key>CFBundleIdentifier</key><string>x</string><key>CFBundleName</key><string>x</string></dict></plist>')
    z.writestr('Tessarline Player.app/Contents/_CodeSignature/CodeResources', 'sig')
    z.writestr('Tessarline Player.app/Contents/MacOS/tesplayer', 'player')
with zipfile.ZipFile(folder + '/tesplayer_ios.zip', 'w') as z:
    z.writestr('TessarlinePlayer.xcodeproj/project.pbxproj',
               '\t\tF483A4E3238C4CBA00543C42 = {isa = PBXBuildFile; };\n'
               '\t\tF483A4E1238C4CBA00543C42 = {isa = PBXFileReference; };\n')
    z.writestr('Tessarline Player.app/Info.plist', 'plist')
with zipfile.ZipFile(folder + '/tesplayer_android_project.zip', 'w') as z:
    z.writestr('app/build.gradle', 'gradle')
)", folder},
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

// The game's stored build options, in their stored text form.
void StoreBuildOptions(const std::string& project, const std::string& options) {
    std::string game = playertest::FileText(project + "/game.ked");
    const size_t at = game.find("GameBuildOptions=\"");
    ASSERT_NE(at, std::string::npos);
    const size_t end = game.find('"', at + 18);
    game.replace(at, end + 1 - at, "GameBuildOptions=\"" + options + "\"");
    std::ofstream(project + "/game.ked", std::ios::binary) << game;
}

TEST(EditorExportDemo, TheCommandLineBuildsForAndroidAndTheWeb) {
    if (!HasAndroidSdkTools()) GTEST_SKIP() << "aapt, zipalign, apksigner or keytool missing";
    ScratchDir home;
    const std::string project = CopyDemo(home);
    InstallExportPackages(home);
    StoreBuildOptions(project, "22;windows/changeManifest;4;true;");
    for (const char* platform : {"Android", "HTML5", "Windows", "Mac", "iOS", "Android Project"})
        ASSERT_EQ(BuildFor(home, project, platform), 0) << platform;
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

    EXPECT_TRUE(RunTool({"python3", "-c", R"(
import plistlib, sys, zipfile
out = sys.argv[1]
z = zipfile.ZipFile(out + 'Demo_win32.zip')
exe = z.read('Demo.exe')
assert len(exe) > 0xA00 and exe.endswith(b'OVERLAY'), len(exe)
m = zipfile.ZipFile(out + 'Demo_macos.zip')
names = m.namelist()
assert all(n.startswith('Tessarline Demo.app/') and '_CodeSignature' not in n for n in names), names
assert 'Tessarline Demo.app/Contents/Resources/Demo.tes' in names, names
info = plistlib.loads(m.read('Tessarline Demo.app/Contents/Info.plist'))
assert info['CFBundleName'] == 'Tessarline Demo' and info['CFBundleIdentifier'] == 'com.tessarline.player', info
i = zipfile.ZipFile(out + 'Demo_iOS.zip')
assert 'Payload/Tessarline Demo.app/Info.plist' in i.namelist(), i.namelist()
project = i.read('TessarlinePlayer.xcodeproj/project.pbxproj').decode()
assert 'path = "TessarlinePlayer/Demo.tes"' in project and 'config.ini' not in project, project
a = zipfile.ZipFile(out + 'Demo_androidp.zip')
entry = a.getinfo('app/src/main/assets/Demo.tes')
assert entry.compress_type == zipfile.ZIP_STORED and 'app/build.gradle' in a.namelist()
)", out},
                        &output))
        << output;
    if (access("/usr/bin/python3", X_OK) == 0 && RunTool({"/usr/bin/python3", "-c", "import pefile"})) {
        EXPECT_TRUE(RunTool({"/usr/bin/python3", "-c", R"(
import pefile, sys, zipfile
pe = pefile.PE(data=zipfile.ZipFile(sys.argv[1] + 'Demo_win32.zip').read('Demo.exe'))
strings = {k.decode(): v.decode() for t in pe.FileInfo[0] if hasattr(t, 'StringTable')
           for st in t.StringTable for k, v in st.entries.items()}
assert strings['ProductName'] == 'Tessarline Demo' and strings['CompanyName'] == 'Tessarline', strings
assert sorted(e.id for e in pe.DIRECTORY_ENTRY_RESOURCE.entries) == [3, 14, 16, 24]
)", out},
                            &output))
            << output;
    }

    std::filesystem::remove(apk);
    StoreBuildOptions(project, "15;android/package;13;com.Acme.game;");
    EXPECT_NE(BuildFor(home, project, "Android"), 0);
    EXPECT_FALSE(std::filesystem::exists(apk)) << "no build starts";
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("build: invalid package name"), std::string::npos) << log;
}

} // namespace
