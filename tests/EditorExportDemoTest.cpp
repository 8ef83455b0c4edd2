// The real editor builds the demo from its command line for every platform
// with a player package, made here by the platforms' own tools where Debian
// has them (the Android packager, the Windows cross compiler and resource
// compiler, the icon maker of the macOS bundle). Each result is read back by
// the platform's tools: the Android package by its packager, aligner and
// signer; the Windows program by pefile, binutils and the resource tools;
// the bundle's icon by the icon lister, the Xcode project by GNUstep's
// property list parser; the web page by the HTML reader, and a web server
// on its folder serves every file it lists.

#include "CommandLineBuild.h"
#include "DemoRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace editortest;

// The platforms' packagers and readers the road makes its fixtures with and
// reads the results by.
bool HasPlatformTools() {
    for (const char* tool :
         {"/usr/bin/aapt", "/usr/bin/zipalign", "/usr/bin/apksigner", "/usr/bin/keytool",
          "/usr/bin/x86_64-w64-mingw32-gcc", "/usr/bin/x86_64-w64-mingw32-windres",
          "/usr/bin/x86_64-w64-mingw32-objdump", "/usr/bin/wrestool", "/usr/bin/icotool", "/usr/bin/png2icns",
          "/usr/bin/icns2png", "/usr/bin/plparse", "/usr/bin/plget", "/usr/bin/xmllint"})
        if (access(tool, X_OK) != 0) return false;
    return access(kFrameworkRes, R_OK) == 0 && RunTool({"/usr/bin/python3", "-c", "import pefile"});
}

// A Windows player as the platform's compiler makes it: a program with an
// icon, a version and a manifest from a resource script, and bytes after
// its last section (an overlay), zipped as the package holds it.
void MakeWindowsPlayer(const std::string& work, const std::string& package) {
    std::filesystem::create_directories(work);
    std::string output;
    ASSERT_TRUE(RunTool({"icotool", "-c", "-o", work + "/player.ico",
                         std::string(TES_SOURCE_DIR) + "/data/demo/pictures/cursor.png"},
                        &output))
        << output;
    std::ofstream(work + "/player.manifest")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
           "<assemblyIdentity type=\"win32\" name=\"Tessarline.Player\" version=\"1.0.0.0\"/></assembly>\n";
    std::ofstream(work + "/player.rc")
        << "1 ICON \"player.ico\"\n"
           "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nPRODUCTVERSION 1,0,0,0\nBEGIN\n"
           "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904b0\"\n    BEGIN\n"
           "      VALUE \"ProductName\", \"Tessarline Player\"\n    END\n  END\n"
           "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x409, 1200\n"
           "  END\nEND\n"
           "1 24 \"player.manifest\"\n";
    std::ofstream(work + "/main.c") << "int main(void) { return 0; }\n";
    ASSERT_TRUE(RunTool({"x86_64-w64-mingw32-windres", "-I", work, work + "/player.rc", "-O", "coff", "-o",
                         work + "/player.res"},
                        &output))
        << output;
    ASSERT_TRUE(RunTool({"x86_64-w64-mingw32-gcc", "-O1", "-s", "-o", work + "/tesplayer.exe",
                         work + "/main.c", work + "/player.res"},
                        &output))
        << output;
    std::ofstream(work + "/tesplayer.exe", std::ios::app | std::ios::binary) << "OVERLAY";
    ASSERT_TRUE(RunTool({"python3", "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    z.write(sys.argv[2], 'tesplayer.exe')\n",
                         package, work + "/tesplayer.exe"},
                        &output))
        << output;
}

// The Android player package as the platform's packager makes it, and a
// web player whose page holds the placeholder list.
void InstallExportPackages(const ScratchDir& home) {
    const std::string folder = home / "data/Tessarline Editor/platform";
    std::filesystem::create_directories(folder);
    MakeAndroidPlayer(home, folder + "/tesplayer_android.zip");
    std::string output;
    ASSERT_TRUE(
        RunTool({"python3", "-c",
                 "import sys, zipfile\n"
                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                 "    z.writestr('index.html', '<html><script>var files=[\"config.ini\",\"main_games.kxx\"];'"
                 " '</script></html>')\n"
                 "    z.writestr('player.js', 'player')\n",
                 folder + "/tesplayer_html5.zip"},
                &output))
        << output;
    const std::string work = home / "fixtures";
    MakeWindowsPlayer(work, folder + "/tesplayer_windows.zip");
    // The macOS bundle with its icon, the iOS project (an Xcode project the
    // property list readers accept, with the two markers in both of their
    // places) and the Android project.
    ASSERT_TRUE(RunTool(
        {"png2icns", work + "/player.icns", std::string(TES_SOURCE_DIR) + "/data/demo/pictures/cursor.png"},
        &output))
        << output;
    ASSERT_TRUE(RunTool({"python3", "-c", R"(
import sys, zipfile
folder, icns = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(folder + '/tesplayer_macos.zip', 'w') as z:
    z.writestr('Tessarline Player.app/Contents/Info.plist', '<?xml version="1.0"?>\n<!DOCTYPE plist PUBLIC '
               '"-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
               '<plist version="1.0"><dict>'
               '<key>CFBundleIdentifier</key><string>x</string><key>CFBundleName</key><string>x</string></dict></plist>')
    z.writestr('Tessarline Player.app/Contents/_CodeSignature/CodeResources', 'sig')
    z.writestr('Tessarline Player.app/Contents/MacOS/tesplayer', 'player')
    z.write(icns, 'Tessarline Player.app/Contents/Resources/tesplayer.icns')
project = """// !$*UTF8*$!
{
	archiveVersion = 1;
	classes = {
	};
	objectVersion = 50;
	objects = {

/* Begin PBXBuildFile section */
		F483A4E3238C4CBA00543C42 /* config.ini in Resources */ = {isa = PBXBuildFile; fileRef = F483A4E1238C4CBA00543C42 /* config.ini */; };
/* End PBXBuildFile section */

/* Begin PBXFileReference section */
		F483A4E1238C4CBA00543C42 /* config.ini */ = {isa = PBXFileReference; path = TessarlinePlayer/config.ini; sourceTree = "<group>"; };
/* End PBXFileReference section */

/* Begin PBXGroup section */
		F483A4E0238C4CBA00543C42 = {
			isa = PBXGroup;
			children = (
				F483A4E1238C4CBA00543C42 /* config.ini */,
			);
			sourceTree = "<group>";
		};
/* End PBXGroup section */

/* Begin PBXResourcesBuildPhase section */
		F483A4E2238C4CBA00543C42 = {
			isa = PBXResourcesBuildPhase;
			files = (
				F483A4E3238C4CBA00543C42 /* config.ini in Resources */,
			);
		};
/* End PBXResourcesBuildPhase section */
	};
	rootObject = F483A4E0238C4CBA00543C42;
}
"""
with zipfile.ZipFile(folder + '/tesplayer_ios.zip', 'w') as z:
    z.writestr('TessarlinePlayer.xcodeproj/project.pbxproj', project)
    z.writestr('Tessarline Player.app/Info.plist', 'plist')
with zipfile.ZipFile(folder + '/tesplayer_android_project.zip', 'w') as z:
    z.writestr('app/build.gradle', 'gradle')
)",
                         folder, work + "/player.icns"},
                        &output))
        << output;
    std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::app)
        << "[Export]\nApkSigner=/usr/bin/apksigner\nJDKJarSigner=/usr/bin/jarsigner\n"
           "KeystorePassword=secret-word\nZipAlign=/usr/bin/zipalign\n";
}

int BuildFor(const ScratchDir& home, const std::string& project, const char* platform) {
    playertest::PlayerRun build =
        EditorRun(home, project, {"-b", "-p", platform, "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    return build.status;
}

// Python's readers of the desktop players' formats; pefile is Debian's, for
// the system's own Python.
void ReadDesktopResults(const std::string& out) {
    std::string output;
    EXPECT_TRUE(RunTool({"/usr/bin/python3", "-c", R"(
import pefile, plistlib, sys, zipfile
out = sys.argv[1]
exe = zipfile.ZipFile(out + 'Demo_win32.zip').read('Demo.exe')
assert exe.endswith(b'OVERLAY'), 'the overlay survives'
open(out + 'Demo.exe', 'wb').write(exe)
pe = pefile.PE(data=exe)
strings = {k.decode(): v.decode() for t in pe.FileInfo[0] if hasattr(t, 'StringTable')
           for st in t.StringTable for k, v in st.entries.items()}
assert strings['ProductName'] == 'Tessarline Demo' and strings['CompanyName'] == 'Tessarline', strings
assert sorted(e.id for e in pe.DIRECTORY_ENTRY_RESOURCE.entries) == [3, 14, 16, 24]
reloc = [s for s in pe.sections if s.Name.rstrip(b'\0') == b'.reloc'][0]
assert reloc.VirtualAddress % 4096 == 0, hex(reloc.VirtualAddress)
assert pe.OPTIONAL_HEADER.DATA_DIRECTORY[5].VirtualAddress == reloc.VirtualAddress
last = pe.sections[-1]
assert pe.OPTIONAL_HEADER.SizeOfImage == last.VirtualAddress + (last.Misc_VirtualSize + 4095) // 4096 * 4096
assert pe.OPTIONAL_HEADER.CheckSum != 0 and pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum()
m = zipfile.ZipFile(out + 'Demo_macos.zip')
names = m.namelist()
assert all(n.startswith('Tessarline Demo.app/') and '_CodeSignature' not in n for n in names), names
assert 'Tessarline Demo.app/Contents/Resources/Demo.tes' in names, names
plist = m.read('Tessarline Demo.app/Contents/Info.plist')
assert plist.startswith(b'<?xml version="1.0"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN"'), plist
info = plistlib.loads(plist)
assert info['CFBundleName'] == 'Tessarline Demo' and info['CFBundleIdentifier'] == 'com.tessarline.player', info
open(out + 'tesplayer.icns', 'wb').write(m.read('Tessarline Demo.app/Contents/Resources/tesplayer.icns'))
i = zipfile.ZipFile(out + 'Demo_iOS.zip')
assert 'Payload/Tessarline Demo.app/Info.plist' in i.namelist(), i.namelist()
open(out + 'project.pbxproj', 'wb').write(i.read('TessarlinePlayer.xcodeproj/project.pbxproj'))
a = zipfile.ZipFile(out + 'Demo_androidp.zip')
entry = a.getinfo('app/src/main/assets/Demo.tes')
assert entry.compress_type == zipfile.ZIP_STORED and 'app/build.gradle' in a.namelist()
)",
                         out},
                        &output))
        << output;
    // The rewritten executable read by the platform's own binutils and the
    // resource tool: the four icons of 16, 32, 48 and 256 pixels (32-bit
    // pixels and the 1-bit mask) and their 62-byte group, which the icon
    // lister reads without a complaint.
    EXPECT_TRUE(RunTool({"x86_64-w64-mingw32-objdump", "-p", out + "Demo.exe"}, &output)) << output;
    ASSERT_TRUE(RunTool({"wrestool", "-l", "--type=3", out + "Demo.exe"}, &output)) << output;
    for (const char* size : {"size=1128]", "size=4264]", "size=9640]", "size=270376]"})
        EXPECT_NE(output.find(size), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"wrestool", "-l", "--type=14", out + "Demo.exe"}, &output)) << output;
    EXPECT_NE(output.find("size=62]"), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"wrestool", "-x", "-t", "14", "-o", out + "Demo.ico", out + "Demo.exe"}, &output))
        << output;
    ASSERT_TRUE(RunTool({"icotool", "-l", out + "Demo.ico"}, &output)) << output;
    EXPECT_EQ(output.find("icotool:"), std::string::npos) << output;
    // The bundle's icon: the seven sizes from 1024 down to 16.
    ASSERT_TRUE(RunTool({"icns2png", "-l", out + "tesplayer.icns"}, &output)) << output;
    EXPECT_NE(output.find("7 elements total"), std::string::npos) << output;
    // The Xcode project parses as a property list, and each new build file
    // names a new file reference that is in the group and the resources.
    ASSERT_TRUE(RunTool({"plparse", out + "project.pbxproj"}, &output)) << output;
    ASSERT_TRUE(RunTool(
        {"sh", "-c", "plget objects < \"$1\" > \"$1.objects\"", "sh", out + "project.pbxproj"}, &output))
        << output;
    EXPECT_TRUE(RunTool({"python3", "-c", R"(
import re, sys
text = open(sys.argv[1] + 'project.pbxproj').read()
objects = open(sys.argv[1] + 'project.pbxproj.objects').read()
builds = dict(re.findall(r'(\w+) = \{fileRef = (\w+); isa = PBXBuildFile; \}', objects))
new = {b: r for b, r in builds.items() if b != 'F483A4E3238C4CBA00543C42'}
assert len(new) >= 3 and len(set(new.values())) == len(new), builds
for build, ref in new.items():
    assert len(build) == 24 and len(ref) == 24 and ref not in builds, (build, ref)
    assert re.search(ref + r' = \{isa = PBXFileReference; name = [^;]+; path = ', objects), ref
    assert text.count(build) == 2 and text.count(ref) == 3, (build, ref)
assert 'path = "TessarlinePlayer/Demo.tes"' in text and 'name = config.ini' not in text
)",
                         out},
                        &output))
        << output;
}

// The web page by the HTML reader and Python's JSON reader; Python's own
// web server on the page's folder serves every file it lists.
void ReadWebResult(const std::string& out) {
    std::string output;
    EXPECT_TRUE(RunTool({"xmllint", "--html", "--noout", out + "index.html"}, &output)) << output;
    EXPECT_TRUE(RunTool({"python3", "-c", R"(
import json, os, re, socket, subprocess, sys, time, urllib.request
out = sys.argv[1]
page = open(out + 'index.html', newline='').read()
files = json.loads(re.search(r'\[.*\]', page).group(0))
assert 'Demo.tes' in files and 'config.ini' in files, files
assert page.endswith('\r\n')
probe = socket.socket()
probe.bind(('127.0.0.1', 0))
port = probe.getsockname()[1]
probe.close()
server = subprocess.Popen([sys.executable, '-m', 'http.server', '--bind', '127.0.0.1', '--directory', out, str(port)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for attempt in range(100):
        try:
            socket.create_connection(('127.0.0.1', port), 0.1).close()
            break
        except OSError:
            time.sleep(0.05)
    for name in files:
        served = urllib.request.urlopen('http://127.0.0.1:%d/%s' % (port, urllib.request.quote(name)), timeout=10).read()
        assert served == open(out + name, 'rb').read(), name
finally:
    server.terminate()
    server.wait()
)",
                         out},
                        &output))
        << output;
}

void ReadAndroidResult(const std::string& apk) {
    std::string output;
    ASSERT_TRUE(RunTool({"aapt", "dump", "badging", apk}, &output)) << output;
    EXPECT_NE(output.find("package: name='com.tessarline.game' versionCode='1' versionName='1.0'"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("application-label:'Tessarline Demo'"), std::string::npos) << output;
    // Portrait asked for: the activity's orientation reads 1.
    ASSERT_TRUE(RunTool({"aapt", "dump", "xmltree", apk, "AndroidManifest.xml"}, &output)) << output;
    EXPECT_NE(output.find("screenOrientation(0x0101001e)=(type 0x10)0x1"), std::string::npos) << output;
    EXPECT_TRUE(RunTool({"zipalign", "-c", "4", apk}, &output)) << output;
    ASSERT_TRUE(RunTool({"apksigner", "verify", "--print-certs", apk}, &output)) << output;
    EXPECT_NE(output.find("CN=Tessarline Game"), std::string::npos) << output;
    ASSERT_TRUE(RunTool({"aapt", "list", apk}, &output)) << output;
    EXPECT_NE(output.find("assets/Demo.tes"), std::string::npos) << output;
}

TEST(EditorExportDemo, TheCommandLineBuildsForEachOtherPlatformAndItsToolsReadTheResults) {
    if (!HasPlatformTools()) GTEST_SKIP() << "a packager or reader of the platforms is missing";
    ScratchDir home;
    const std::string project = CopyDemo(home);
    InstallExportPackages(home);
    StoreGameField(project, "GameIconFile", "pictures/kite.png");
    StoreGameField(
        project, "GameBuildOptions",
        "19;android/orientation;4;true;22;windows/changeManifest;4;true;18;windows/changeIcon;4;true;");
    for (const char* platform : {"Android", "HTML5", "Windows", "Mac", "iOS", "Android Project"})
        ASSERT_EQ(BuildFor(home, project, platform), 0) << platform;
    const std::string out = project + "/out/";
    ReadAndroidResult(out + "Demo_android.apk");
    ReadWebResult(out);
    ReadDesktopResults(out);

    const std::string apk = out + "Demo_android.apk";
    std::filesystem::remove(apk);
    StoreGameField(project, "GameBuildOptions", "15;android/package;13;com.Acme.game;");
    EXPECT_NE(BuildFor(home, project, "Android"), 0);
    EXPECT_FALSE(std::filesystem::exists(apk)) << "no build starts";
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("build: invalid package name"), std::string::npos) << log;
}

} // namespace
