// The real editor builds the demo from its command line behind the build
// progress dialog and exports it for Linux with the package the build made
// beside it; the exported archive, unpacked into an empty folder and started
// by its own start script, plays the garden, also in a root that holds only
// a desktop's base libraries. A platform without its package makes no game,
// and the command line says so and fails.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ExportedGame.h"

#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

// A scratch root that holds only a desktop's base libraries (with what they
// need, the OpenGL driver and its description among them), a shell and
// dirname for the start script, and the unpacked archive in /game.
bool MakeBaseRoot(const std::string& root, const std::string& archive, std::string& output) {
    return RunTool({"/usr/bin/python3", "-c", R"py(
import os, re, shutil, subprocess, sys
root, base_file, archive = sys.argv[1:4]
base = [re.compile(p.replace('\\\\', '\\')) for p in re.findall(r'"(\^[^"]+)"', open(base_file).read())]
lib = '/usr/lib/x86_64-linux-gnu'
os.makedirs(root + lib)
os.makedirs(root + '/usr/bin')
os.symlink('usr/lib', root + '/lib')
os.symlink('usr/bin', root + '/bin')
os.makedirs(root + '/lib64')
os.symlink('/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2', root + '/lib64/ld-linux-x86-64.so.2')
for folder in ('proc', 'dev', 'tmp/.X11-unix', 'home'):
    os.makedirs(root + '/' + folder)
def copy(path):
    if os.path.exists(root + path):
        return
    os.makedirs(os.path.dirname(root + path), exist_ok=True)
    shutil.copy2(os.path.realpath(path), root + path)
files = [os.path.join(lib, n) for n in sorted(os.listdir(lib)) if any(b.match(n) for b in base)]
files += [lib + '/dri/swrast_dri.so', lib + '/dri/kms_swrast_dri.so', '/usr/bin/dash', '/usr/bin/dirname']
for path in files:
    if not os.path.isfile(path):
        continue
    copy(path)
    for needed in re.findall(r'=> (/\S+)', subprocess.run(['ldd', path], capture_output=True, text=True).stdout):
        copy(needed)
os.symlink('dash', root + '/usr/bin/sh')
# The OpenGL dispatch finds its driver by the driver's own description.
if os.path.isdir('/usr/share/glvnd'):
    shutil.copytree('/usr/share/glvnd', root + '/usr/share/glvnd')
subprocess.run(['unzip', '-q', archive, '-d', root + '/game'], check=True)
)py",
                    root, std::string(TES_SOURCE_DIR) + "/cmake/DesktopBaseLibraries.cmake", archive},
                   &output);
}

TEST(EditorBuildDemo, TheCommandLineBuildExportsAGameTheLinuxPlayerPlays) {
    // A fresh data home: the package is the one the build made beside the
    // programs.
    ScratchDir home;
    const std::string project = CopyDemo(home);
    ASSERT_TRUE(std::filesystem::exists(TES_PLAYER_PACKAGE));
    playertest::PlayerRun build =
        EditorRun(home, project, {"-b", "-p", "Linux", "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    ASSERT_EQ(build.status, 0) << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("Finished"), std::string::npos) << log;
    const std::string out = project + "/out/";
    for (const char* name : {"Demo.tes", "Scene000.ks", "Character000.kc", "Interfaces.ki", "report.txt",
                             "config.ini", "Demo_linux.zip"})
        EXPECT_TRUE(std::filesystem::exists(out + name)) << name;
    const std::string report = playertest::FileText(out + "report.txt");
    EXPECT_EQ(report.find("Missing:"), std::string::npos) << report;
    EXPECT_EQ(playertest::FileText(out + "config.ini").rfind("FILE = Demo.tes", 0), 0u);

    const ExportedPlay play = PlayExportedArchive(home, out + "Demo_linux.zip");
    ASSERT_TRUE(play.unpacked);
    EXPECT_NE(playertest::FileText(home / "game/start.sh").find("GAME_NAME=\"Tessarline Demo\"\n"),
              std::string::npos);
    EXPECT_TRUE(play.opened) << play.messages;
    EXPECT_TRUE(play.orlin) << play.messages;
    EXPECT_TRUE(play.shown) << "the garden's sky and lawn";
    EXPECT_EQ(play.messages.find("Error reading header"), std::string::npos);

    // The package runs on its own: where only a desktop's base libraries
    // are, its start script starts the game.
    std::string output;
    if (!RunTool({"unshare", "-rm", "true"}, &output)) GTEST_SKIP() << "no user namespaces here: " << output;
    const std::string root = home / "root";
    ASSERT_TRUE(MakeBaseRoot(root, out + "Demo_linux.zip", output)) << output;
    const std::string mounts = "mount --rbind /proc '" + root + "/proc' && mount --rbind /dev '" + root +
                               "/dev' && mount --bind /tmp/.X11-unix '" + root +
                               "/tmp/.X11-unix' && exec chroot '" + root + "' /bin/sh /game/start.sh";
    const pid_t alone =
        StartPlayerIn("/usr/bin/unshare", home.Path(), "/home/data", {"-rm", "sh", "-c", mounts},
                      {{"HOME", "/home"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    const std::string messages = root + "/home/data/Tessarline/Tessarline Demo/messages.log";
    EXPECT_TRUE(FileHolds(
        messages,
        [](const std::string& t) {
            return t.find("Demo start action: the garden opens") != std::string::npos;
        },
        60000))
        << playertest::FileText(messages);
    StopRealPlayer(alone);
}

// Every library the packaged player or one in its "lib/" needs, and every
// one it opens at run time, is in "lib/" or a desktop's base.
TEST(EditorBuildDemo, TheLinuxPackageCarriesEveryLibraryBeyondTheDesktopsBase) {
    ScratchDir home;
    const std::string folder = home / "package";
    ASSERT_TRUE(Unzip(TES_PLAYER_PACKAGE, folder));
    std::string output;
    EXPECT_TRUE(RunTool({"/usr/bin/python3", "-c", R"py(
import os, re, subprocess, sys
folder, base_file, opened = sys.argv[1], sys.argv[2], sys.argv[3].split(',')
base = [re.compile(p.replace('\\\\', '\\')) for p in re.findall(r'"(\^[^"]+)"', open(base_file).read())]
bundled = set(os.listdir(folder + '/lib'))
def dynamic(path):
    return subprocess.run(['readelf', '-d', path], capture_output=True, text=True).stdout
player = dynamic(folder + '/tesplayer')
assert re.search(r'\(RPATH\)\s+Library rpath: \[\$ORIGIN/lib\]', player), player
missing = []
for name in ['tesplayer'] + ['lib/' + n for n in sorted(bundled)]:
    for needed in re.findall(r'\(NEEDED\)\s+Shared library: \[([^\]]+)\]', dynamic(folder + '/' + name)):
        if needed not in bundled and not any(b.match(needed) for b in base):
            missing.append(name + ' needs ' + needed)
missing += ['opened ' + n for n in opened if n not in bundled]
assert not missing, missing
)py",
                         folder, std::string(TES_SOURCE_DIR) + "/cmake/DesktopBaseLibraries.cmake",
                         TES_PLAYER_OPENED},
                        &output))
        << output;
}

TEST(EditorBuildDemo, APlatformWithoutItsPackageFailsTheCommandLineBuild) {
    ScratchDir home;
    const std::string project = CopyDemo(home);
    std::filesystem::create_directories(home / "data/Tessarline Editor/platform");
    playertest::PlayerRun build =
        EditorRun(home, project, {"-b", "-p", "Windows", "-t", "out/Demo.tes", "game.ked"});
    build.timeoutMs = 60000;
    playertest::RunPlayer(build);
    EXPECT_NE(build.status, 0) << build.output;
    const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
    EXPECT_NE(log.find("The player package for Windows is not available."), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(project + "/out/Demo_win32.zip"));
}

} // namespace
