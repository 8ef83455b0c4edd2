// The player on copies of the demo as a downloaded game might make them: its
// counts of threads and cache at the int's ends, its garden an SVG that
// takes the SVG library down, its pictures and music named outside the
// game's folder, through links, as a pipe or a device. Each time the player
// draws its first scene, starts no more threads than it has processors,
// opens nothing outside the folder and says each refusal in one line.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "HostileDemoFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestWait.h"
#include "platform/wxThread.h"
#include "render/tests/HostileSvg.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// The unity build joins this file's helpers with its neighbours'.
namespace hostilegame {

using demotest::kTitle;

bool ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

// A copy of the demo in the scratch folder, its game file changed by the
// replacements (each found once).
std::string CopyDemo(const ScratchDir& home,
                     const std::vector<std::pair<std::string, std::string>>& changes) {
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    std::string ked = playertest::FileText(folder + "/game.ked");
    for (const auto& [what, with] : changes)
        EXPECT_TRUE(ReplaceOnce(ked, what, with)) << what;
    std::ofstream(folder + "/game.ked", std::ios::binary) << ked;
    return folder;
}

// The butterfly's dark body on the garden: a scene object drawn over the
// background, whether the background shows or not.
bool ButterflyBodyShown(const playertest::TWindowShot& shot) {
    return demotest::Near(shot.At(demotest::garden::kButterflyX, demotest::garden::kButterflyY), 40, 30, 30);
}

bool SkyShown(const playertest::TWindowShot& shot) {
    return demotest::Near(shot.At(10, 10), 100, 159, 221);
}

int ThreadsOf(pid_t pid) {
    std::error_code error;
    int threads = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        (void)entry;
        ++threads;
    }
    return threads;
}

// The player on a game folder until its first scene is drawn; then its
// threads are counted, the garden's sky looked for, and the player ended.
struct FirstScene {
    bool drawn = false;
    bool sky = false;
    int threads = 0;
    int status = -1;
    std::string log;
};

FirstScene PlayFirstScene(const ScratchDir& home, const std::string& folder) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    const playertest::PreparedExec start = playertest::PrepareStart(run);
    const pid_t player = fork();
    if (player == 0) start.Exec(folder.c_str());
    FirstScene scene;
    playertest::TWindowShot shot;
    scene.drawn = playertest::WaitForWindowTitled(kTitle, 60000) &&
                  demotest::WaitLogged(run, demotest::garden::kLoaded, 60000) &&
                  testwait::WaitUntil("the butterfly on the first scene", 30000, [&] {
                      return playertest::CaptureWindowTitled(kTitle, shot) && ButterflyBodyShown(shot);
                  });
    scene.sky = scene.drawn && SkyShown(shot);
    scene.threads = ThreadsOf(player);
    // A player that hangs (in the open of a pipe) does not end at SIGTERM.
    kill(player, SIGTERM);
    int status = 0;
    if (!testwait::WaitUntil("the player to end", 30000,
                             [&] { return waitpid(player, &status, WNOHANG) == player; })) {
        kill(player, SIGKILL);
        waitpid(player, &status, 0);
    }
    scene.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    scene.log = playertest::FileText(run.logFile);
    return scene;
}

// The counts at the int's ends: the threads are bounded by the processors
// (the plain demo's own count of three aside), the cache by its range, the
// preallocated textures by the texture budget, each with one line; below
// zero the threads and textures take their least without a word.
TEST(DemoHostileGame, CountsTheGameSetsAreBoundedWhereRead) {
    ScratchDir plainHome;
    const FirstScene plain = PlayFirstScene(plainHome, CopyDemo(plainHome, {}));
    ASSERT_TRUE(plain.drawn) << plain.log;
    const int processors = std::max(GetUsableProcessorCount(), 3);
    struct Field {
        const char* name;
        const char* demoValue;
        const char* lineAtMost;  // said for 2147483647
        const char* lineAtLeast; // said for -5, or null
    };
    const Field fields[] = {
        {"GamePreloadPicThreads", "3", "The game asks for 2147483647 picture preloader threads; ", nullptr},
        {"GamePictureCacheSize", "40", "Invalid cache size. Cache size set to maximum size of 500 MB.",
         "Invalid cache size. Cache size set to minimum size of 20 MB."},
        {"GamePreallocatedTextures", "-1", "The game asks for 2147483647 preallocated textures of ", nullptr},
    };
    for (const char* value : {"2147483647", "-5"}) {
        ScratchDir home;
        std::vector<std::pair<std::string, std::string>> changes;
        for (const Field& field : fields)
            changes.push_back({std::string(" ") + field.name + "=\"" + field.demoValue + "\"",
                               std::string(" ") + field.name + "=\"" + value + "\""});
        const FirstScene scene = PlayFirstScene(home, CopyDemo(home, changes));
        EXPECT_TRUE(scene.drawn) << value << "\n" << scene.log;
        EXPECT_EQ(scene.status, 0) << value;
        // The plain demo runs three preloaders; these run up to one a processor.
        EXPECT_LE(scene.threads, plain.threads - 3 + processors + 2) << value << " against " << plain.threads;
        const bool most = value[0] != '-';
        for (const Field& field : fields) {
            const char* line = most ? field.lineAtMost : field.lineAtLeast;
            EXPECT_EQ(hostiledemo::Occurrences(scene.log, line != nullptr ? line : field.lineAtMost),
                      line != nullptr ? 1u : 0u)
                << field.name << " at " << value << "\n"
                << scene.log;
        }
    }
}

// The garden's picture an SVG that aborts librsvg 2.54 as it parses: the
// player draws the garden's objects without it and says so once.
TEST(DemoHostileGame, AnSvgThatEndsItsReaderIsAMissingPicture) {
    ScratchDir home;
    const std::string folder =
        CopyDemo(home, {{"path=\"pictures/garden.png\"", "path=\"pictures/garden.svg\""}});
    std::ofstream(folder + "/pictures/garden.svg", std::ios::binary) << hostilesvg::ConvolveKernelBomb();
    const FirstScene scene = PlayFirstScene(home, folder);
    EXPECT_TRUE(scene.drawn) << scene.log;
    EXPECT_FALSE(scene.sky) << "the garden's picture is missing";
    EXPECT_EQ(scene.status, 0);
    EXPECT_EQ(hostiledemo::Occurrences(
                  scene.log, "The SVG picture pictures/garden.svg is not shown: reading it ended its reader"),
              1u)
        << scene.log;
    EXPECT_EQ(hostiledemo::Occurrences(scene.log, "garden.svg"), 1u) << "one line in all\n" << scene.log;
}

// The garden's picture and its music named each way a game might lead the
// player out of its folder or into a wait, and through a link that stays
// inside: only that one is read; the others are each one line, and nothing
// outside the folder, nor the pipe, is opened.
TEST(DemoHostileGame, AGamesFilesStayInsideItsFolderAndAreRegular) {
    ScratchDir outsideHome;
    const std::string outside = hostiledemo::MakeOutsideFolder(outsideHome);
    for (const hostiledemo::NameCase& c : hostiledemo::NameCases(outside)) {
        ScratchDir home;
        const std::string folder = CopyDemo(home, {});
        std::string ked = playertest::FileText(folder + "/game.ked");
        ASSERT_TRUE(hostiledemo::NameGardenFiles(ked, c.picture, c.music));
        std::ofstream(folder + "/game.ked", std::ios::binary) << ked;
        hostiledemo::LeadOut(home, folder, outside);
        hostiledemo::FolderOpens watch({outside, folder + "/pictures", folder + "/sounds"});
        const FirstScene scene = PlayFirstScene(home, folder);
        EXPECT_TRUE(scene.drawn) << c.what << "\n" << scene.log;
        EXPECT_EQ(scene.status, 0) << c.what;
        EXPECT_EQ(scene.sky, c.refusal == nullptr) << c.what << ": the garden's picture read or not";
        for (const std::string& opened : watch.Opened()) {
            EXPECT_NE(opened.rfind(outside, 0), 0u) << c.what << ": opened " << opened;
            EXPECT_EQ(opened.find("/pipe."), std::string::npos) << c.what << ": opened " << opened;
        }
        for (const std::string& name : {c.picture, c.music}) {
            EXPECT_EQ(hostiledemo::Occurrences(scene.log, "Refused to open '" + name + "'"),
                      c.refusal != nullptr ? 1u : 0u)
                << c.what << ": " << name << "\n"
                << scene.log;
            if (c.refusal != nullptr)
                EXPECT_EQ(hostiledemo::Occurrences(scene.log, "Refused to open '" + name + c.refusal), 1u)
                    << c.what << "\n"
                    << scene.log;
        }
    }
}

} // namespace hostilegame
} // namespace
