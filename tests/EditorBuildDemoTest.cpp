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

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A copy of the demo that names files outside its folder: its second font
// by "..", its third the system's DejaVu font, and a picture that is a link
// out of the folder; the first font stays inside.
std::string DemoReachingOut(const ScratchDir& home, bool trusted) {
    const std::string project = trusted ? CopyDemo(home) : CopyDemoUntrusted(home);
    std::filesystem::create_directories(home / "secret");
    std::ofstream(home / "secret/id_rsa") << "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    std::filesystem::rename(project + "/pictures/net.png", home / "secret/net.png");
    std::filesystem::create_symlink(home / "secret/net.png", project + "/pictures/net.png");
    std::string text = playertest::FileText(project + "/game.ked");
    const std::string system = "FontTrueTypeFontPath=\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"";
    const size_t font = text.find(system);
    if (font != std::string::npos)
        text.replace(font, system.size(), "FontTrueTypeFontPath=\"../secret/id_rsa\"");
    std::ofstream(project + "/game.ked", std::ios::binary | std::ios::trunc) << text;
    return project;
}

// Each build in a network namespace of its own: what the report lists and
// the exit status, for a trusted project, an untrusted one, and an
// untrusted one told to build anyway.
TEST(EditorBuildDemo, ABuildNamesWhatItTakesFromOutsideTheProjectAndAnUntrustedOneStops) {
    const struct {
        const char* what;
        bool trusted;
        bool allow;
        int status;
    } builds[] = {
        {"trusted", true, false, 0},
        {"not trusted", false, false, 1},
        {"not trusted, built anyway", false, true, 0},
    };
    const struct {
        const char* path;
        bool listed;
    } inputs[] = {
        {"fonts/console.ttf", false},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},
        {"../secret/id_rsa", true},
        {"pictures/net.png", true},
    };
    for (const auto& b : builds) {
        ScratchDir home;
        const std::string project = DemoReachingOut(home, b.trusted);
        std::vector<std::string> args = {"-n",       TES_PLAYER, "-b",           "-p",
                                         "TesFiles", "-t",       "out/Game.tes", "game.ked"};
        if (b.allow) args.push_back("--allow-outside-files");
        playertest::PlayerRun build = EditorRun(home, project, args);
        build.program = "/usr/bin/unshare";
        build.timeoutMs = 60000;
        playertest::RunPlayer(build);
        EXPECT_EQ(build.status, b.status) << b.what << "\n" << build.output;
        const std::string report = playertest::FileText(project + "/out/report.txt");
        const size_t heading = report.find("Files from outside the project folder:\r\n");
        ASSERT_NE(heading, std::string::npos) << b.what << "\n" << report;
        // The containers' listings follow it.
        const size_t listEnd = report.find("Container", heading);
        const std::string listed =
            report.substr(heading, listEnd == std::string::npos ? std::string::npos : listEnd - heading);
        for (const auto& input : inputs) {
            EXPECT_EQ(listed.find(input.path) != std::string::npos, input.listed)
                << b.what << ": " << input.path << "\n"
                << listed;
            EXPECT_EQ(build.output.find("  " + std::string(input.path) + "\n") != std::string::npos,
                      input.listed)
                << b.what << ": standard error lists " << input.path << "\n"
                << build.output;
        }
        EXPECT_EQ(build.output.find("Build anyway?") != std::string::npos, b.status != 0) << build.output;
        EXPECT_EQ(std::filesystem::exists(project + "/out/Game.tes"), b.status == 0) << b.what;
    }
}

} // namespace
