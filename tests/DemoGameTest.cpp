// The demo game of ./run.sh: the checked-in files are what its description
// makes, and the real player plays it in a window titled with its name until
// it is ended, with the lines of a full load in its log and the lines its
// start action prints, in their order, showing the garden with the butterfly
// flapping its wings and its particle system, a tiled path across its lawn,
// and its character walking
// around an obstacle.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using playertest::FileText;

using demotest::DemoRun;
using demotest::kDemo;
using demotest::kTitle;

TEST(DemoGame, TheCheckedInFilesAreWhatTheDescriptionMakes) {
    ScratchDir made;
    const std::string command =
        std::string(TES_MAKE_DEMO) + " '" + kDemo + "/demo.txt' '" + made.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file :
         {"game.ked", "pictures/garden.png", "pictures/robin.png", "pictures/cursor.png",
          "pictures/inventory.png", "pictures/butterfly-1.png", "pictures/butterfly-2.png",
          "pictures/path.tmx", "pictures/path-tiles.png", "pictures/spark.png", "pictures/command-take.png",
          "pictures/command-take-active.png", "pictures/command-use.png", "pictures/command-use-active.png",
          "pictures/slot.png", "pictures/net.png", "pictures/kite.json",
          "pictures/kite.atlas", "pictures/kite.png",
          "pictures/tree.png", "pictures/snoop.png", "pictures/garden-light.png", "pictures/menu.png",
          "pictures/bee.png", "pictures/loading.png", "pictures/loading-bar.png", "fonts/console.ttf", "config.ini"}) {
        SCOPED_TRACE(file);
        const std::string fresh = FileText(made / file);
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == FileText(kDemo + "/" + file)) << "write the demo anew, as demo.txt says";
    }
    // The editor's template draws on the same pictures.
    const std::string editor = std::string(TES_SOURCE_DIR) + "/data/editor/template/";
    for (const auto& [shipped, drawn] :
         {std::pair{"room.png", "pictures/garden.png"}, {"hero.png", "pictures/robin.png"}})
        EXPECT_TRUE(FileText(editor + shipped) == FileText(made / drawn)) << shipped;
}

// A description without a key the tool needs is refused with the key's
// name, and nothing is written.
TEST(DemoGame, TheToolNamesAMissingKeyAndWritesNothing) {
    const std::string description = FileText(kDemo + "/demo.txt");
    for (const std::string key : {"PathMap", "PathTiles", "CursorPicture"}) {
        SCOPED_TRACE(key);
        ScratchDir made;
        std::string without = description;
        const size_t at = without.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos);
        without.erase(at + 1, without.find('\n', at + 1) - at);
        made.Write("demo.txt", without);
        const std::string command = std::string(TES_MAKE_DEMO) + " '" + (made / "demo.txt") + "' '" +
                                    (made / "game") + "' 2> '" + (made / "errors.txt") + "'";
        EXPECT_NE(std::system(command.c_str()), 0);
        EXPECT_NE(FileText(made / "errors.txt").find("the key " + key + " is missing"), std::string::npos)
            << FileText(made / "errors.txt");
        EXPECT_FALSE(std::filesystem::exists(made / "game")) << "nothing written";
    }
}

// The command demo.txt gives for writing the demo anew names the tool where
// ./run.sh builds it.
TEST(DemoGame, TheDescriptionNamesTheToolWhereRunShBuildsIt) {
    const std::string tool = "/tools/tes_make_demo";
    ASSERT_EQ(std::string(TES_MAKE_DEMO).rfind(tool), std::string(TES_MAKE_DEMO).size() - tool.size());
    std::istringstream runSh(FileText(std::string(TES_SOURCE_DIR) + "/run.sh"));
    std::string folder;
    bool builtThere = false;
    for (std::string line; std::getline(runSh, line);) {
        if (line.rfind("BUILD=", 0) == 0) folder = line.substr(6);
        if (line.find("--target") != std::string::npos && line.find(" tes_make_demo") != std::string::npos)
            builtThere = true;
    }
    ASSERT_FALSE(folder.empty()) << "run.sh names its build folder";
    EXPECT_TRUE(builtThere) << "run.sh builds tes_make_demo";
    const std::string description = FileText(kDemo + "/demo.txt");
    EXPECT_NE(description.find("#     " + folder + tool + " data/demo/demo.txt data/demo\n"),
              std::string::npos)
        << description.substr(0, 300);
}

TEST(DemoGame, PlaysInAWindowTitledWithItsNameUntilEnded) {
    ScratchDir home;
    const std::string folder = home / "Tessarline/Tessarline Demo/";
    playertest::PlayerRun run = DemoRun(home);
    // The start action prints its first line from the running game loop.
    run.stopWhenLogged = "Demo start action: the garden opens";
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    EXPECT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    player.get();
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    // The log moves to the game's folder once the game is named.
    const std::string log = FileText(home / "TessarlineStudio/messages.log") + FileText(run.logFile);
    for (const std::string& line :
         {"m_gamePath: " + kDemo + "/game.ked", std::string("Interfaces loaded. Needed time: "),
          std::string("Scripts loaded. Needed time: "), std::string("Time needed for loading game: ")})
        EXPECT_NE(log.find(line), std::string::npos) << line << " missing from:\n" << log;
    EXPECT_NE(FileText(folder + "config.ini").find("LogLevel = Info\r\n"), std::string::npos)
        << "the settings are written back";
}

// The garden fills the 640 × 360 window: sky at the top left, lawn at the
// bottom. The butterfly's frames spread its wings by half and fully, every
// 250 ms, at (200, 120): 20 pixels left of its body the wing comes and goes.
// The window shows the loading screen, dusk blue with its bar's dark
// trough (x 80 to 559, y 270 to 285), while the game loads, and the garden
// after it.
TEST(DemoGame, TheLoadingScreenShowsUntilTheGardenComes) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    bool loadingSeen = false, gardenSeen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (playertest::TWindowShot shot; !gardenSeen && std::chrono::steady_clock::now() < until;) {
        if (!playertest::CaptureWindowTitled(kTitle, shot)) continue;
        const uint32_t corner = shot.At(4, 4), trough = shot.At(320, 277);
        loadingSeen = loadingSeen || (demotest::Near(corner, 40, 50, 100) && demotest::Near(trough, 20, 20, 40));
        gardenSeen = demotest::Near(shot.At(10, 10), 100, 159, 221);
        if (loadingSeen && !gardenSeen) demotest::SaveShot(shot, "loading");
    }
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    EXPECT_TRUE(loadingSeen) << "no loading screen";
    EXPECT_TRUE(gardenSeen) << "no garden after it";
}

TEST(DemoGame, ShowsTheGardenAndTheButterflyFlapping) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    // The window opens on the loading screen; the garden follows the load:
    // the shots start once its sky shows.
    testwait::WaitUntil(
        "the garden's sky", 30000,
        [] {
            playertest::TWindowShot sky;
            return playertest::CaptureWindowTitled(kTitle, sky) &&
                   demotest::Near(sky.At(10, 10), 100, 159, 221);
        },
        50);
    std::vector<playertest::TWindowShot> shots;
    for (int i = 0; i < 12; ++i) {
        playertest::TWindowShot shot;
        if (playertest::CaptureWindowTitled(kTitle, shot)) shots.push_back(shot);
        // Uneven gaps: shots as far apart as the frames would show one frame.
        testwait::LetTimePass(20 + 97 * i % 260);
    }
    // Done looking: the window is closed as a player closes it.
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    ASSERT_FALSE(shots.empty()) << run.output;
    const playertest::TWindowShot& first = shots.front();
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 360);
    EXPECT_TRUE(demotest::Near(first.At(10, 10), 100, 159, 221)) << std::hex << first.At(10, 10);
    EXPECT_TRUE(demotest::Near(first.At(10, 300), 81, 140, 55)) << std::hex << first.At(10, 300);
    // The command buttons carry their names in dark letters inside their
    // rims ("Take" from x 8, "Use" from x 80, y 320 to 351).
    for (const int left : {8, 80}) {
        int ink = 0;
        for (int y = 324; y < 348; ++y)
            for (int x = left + 4; x < left + 60; ++x)
                if (demotest::Near(first.At(x, y), 60, 40, 20)) ++ink;
        EXPECT_GT(ink, 40) << "the button at x " << left << " shows its label";
    }
    bool spread = false, folded = false;
    std::ostringstream wings;
    for (const playertest::TWindowShot& shot : shots) {
        const uint32_t wing = shot.At(204, 136);
        wings << std::hex << wing << ' ';
        spread = spread || demotest::Near(wing, 240, 130, 30);
        folded = folded || !demotest::Near(wing, 240, 130, 30);
        EXPECT_TRUE(demotest::Near(shot.At(224, 136), 40, 30, 30))
            << "the body stays: " << std::hex << shot.At(224, 136) << " sky " << shot.At(10, 10) << " wing "
            << wing;
    }
    EXPECT_TRUE(spread) << "the wing never showed: " << wings.str();
    EXPECT_TRUE(folded) << "the wing never folded: " << wings.str();
}

// The path's tile map lies across the lawn from y 244, one row of 32-pixel
// tiles: a stone (darker on its left half), the stone mirrored, gravel, and
// again. Robin stands right of the first three tiles until he walks.
TEST(DemoGame, ShowsTheTiledPathAcrossTheLawn) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    playertest::TWindowShot shot;
    const bool shown = testwait::WaitUntil(
        "the garden's sky", 30000,
        [&] {
            return playertest::CaptureWindowTitled(kTitle, shot) &&
                   demotest::Near(shot.At(10, 10), 100, 159, 221);
        },
        50);
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    ASSERT_TRUE(shown) << run.output;
    EXPECT_TRUE(demotest::Near(shot.At(8, 260), 150, 140, 130)) << "the stone's left half: " << std::hex << shot.At(8, 260);
    EXPECT_TRUE(demotest::Near(shot.At(24, 260), 200, 190, 170)) << "its right half: " << std::hex << shot.At(24, 260);
    EXPECT_TRUE(demotest::Near(shot.At(40, 260), 200, 190, 170)) << "mirrored: " << std::hex << shot.At(40, 260);
    EXPECT_TRUE(demotest::Near(shot.At(56, 260), 150, 140, 130)) << "mirrored: " << std::hex << shot.At(56, 260);
    EXPECT_TRUE(demotest::Near(shot.At(80, 260), 170, 150, 110)) << "gravel: " << std::hex << shot.At(80, 260);
    EXPECT_TRUE(demotest::Near(shot.At(8, 300), 81, 140, 55)) << "lawn below the path: " << std::hex << shot.At(8, 300);
}

namespace lights {

// The garden's particle system: soft white dots in a box of the sky around
// (90, 70), 100 × 50 pixels, drifting, fading in and out. The sky there is
// far less red than a dot's middle.
constexpr int kLeft = 30, kTop = 35, kRight = 150, kBottom = 105;

std::vector<int> BrightPixels(const playertest::TWindowShot& shot) {
    std::vector<int> bright;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x)
            if ((shot.At(x, y) >> 16 & 0xFF) > 200) bright.push_back(y * shot.width + x);
    return bright;
}

} // namespace lights

// The scene's particle system is made from its settings text when the
// garden is entered: its dots show in its part of the sky, and move.
TEST(DemoGame, TheGardenShowsItsParticleSystem) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    std::vector<std::vector<int>> seen;
    // The lights change between two looks some frames apart.
    testwait::WaitUntil(
        "two looks at the lights", 30000,
        [&] {
            playertest::TWindowShot shot;
            if (playertest::CaptureWindowTitled(kTitle, shot) &&
                demotest::Near(shot.At(10, 10), 100, 159, 221)) {
                std::vector<int> bright = lights::BrightPixels(shot);
                if (!bright.empty()) seen.push_back(std::move(bright));
            }
            return seen.size() >= 2;
        },
        300);
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    ASSERT_EQ(seen.size(), 2u) << "no particle was seen in the sky:\n" << FileText(run.logFile);
    EXPECT_NE(seen[0], seen[1]) << "the particles stood still";
    EXPECT_EQ(FileText(run.logFile).find("settings refused"), std::string::npos) << FileText(run.logFile);
}

// The start action prints as it goes: a first line, then the branch of a
// first visit (the value it adds to starts at 0), and after its pause the
// last line.
TEST(DemoGame, TheStartActionRunsItsPartsInOrder) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    run.stopWhenLogged = "Demo start action: done after a pause";
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    const std::string log = FileText(run.logFile);
    size_t at = 0;
    for (const char* line : {"Demo start action: the garden opens", "Demo start action: a first visit",
                             "Demo start action: done after a pause"}) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " missing, or out of order, in:\n" << log;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(log.find("Demo start action: welcome back"), std::string::npos) << "the Else branch ran";
}

using demotest::garden::FindShirt;
using demotest::garden::kShirtAboveFeet;

// The start action sends Robin from (320, 280) to (580, 300) by writing his
// destination. An obstacle in the walkable area (x 430 to 500, y 240 down)
// blocks the straight line, so he goes over it by the two way points at
// y 222 and ends where he was sent: on screen, and in his position field,
// which the start action prints.
TEST(DemoGame, TheCharacterWalksAroundTheObstacleToItsDestination) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    run.stopWhenLogged = "Demo walk: Robin stands at";
    run.stopDelayMs = 1000;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    struct Seen {
        int x, feet;
    };
    std::vector<Seen> seen;
    while (player.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) {
        playertest::TWindowShot shot;
        int x = 0, bottom = 0;
        if (playertest::CaptureWindowTitled(kTitle, shot) && FindShirt(shot, x, bottom))
            seen.push_back({x, bottom + kShirtAboveFeet});
    }
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_NE(FileText(run.logFile).find("Demo walk: Robin stands at 580,300"), std::string::npos)
        << FileText(run.logFile);
    ASSERT_GE(seen.size(), 2u) << "the character was never seen";
    const auto near = [](const Seen& s, int x, int feet) {
        return std::abs(s.x - x) <= 3 && std::abs(s.feet - feet) <= 3;
    };
    EXPECT_TRUE(near(seen.front(), 320, 280))
        << "starts where the game puts him, not at " << seen.front().x << "," << seen.front().feet;
    EXPECT_TRUE(near(seen.back(), 580, 300))
        << "ends where he was sent, not at " << seen.back().x << "," << seen.back().feet;
    bool overTheObstacle = false;
    for (const Seen& s : seen) {
        const bool besideIt = s.x + 1 >= 430 && s.x - 1 <= 500;
        EXPECT_FALSE(besideIt && s.feet > 241) << "walked into the obstacle at " << s.x << "," << s.feet;
        overTheObstacle = overTheObstacle || (besideIt && s.feet <= 226);
    }
    EXPECT_TRUE(overTheObstacle) << "never seen passing over the obstacle";
}

// Waits for the text in the log. The window is captured meanwhile: that
// raises and focuses it, and a player without the focus pauses its game.
bool WaitForLogged(const std::filesystem::path& log, const char* title, const std::string& text,
                   int timeoutMs) {
    return testwait::WaitUntil("the log to hold \"" + text + "\"", timeoutMs, [&] {
        if (FileText(log).find(text) != std::string::npos) return true;
        playertest::TWindowShot shot;
        playertest::CaptureWindowTitled(title, shot);
        return false;
    });
}

// After the start action's own walk, a left click on the lawn sends Robin
// there: he is seen standing with his feet at the clicked point.
void ExpectAClickToWalkTheCharacterTo(int x, int y) {
    ScratchDir home;
    playertest::PlayerRun run = DemoRun(home);
    run.timeoutMs = 60000;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    EXPECT_TRUE(WaitForLogged(run.logFile, kTitle, "Demo walk: Robin stands at", 30000))
        << FileText(run.logFile);
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / 640.0, (y + 0.5) / 360.0);
    bool arrived = false;
    int seenX = -1, seenFeet = -1;
    testwait::WaitUntil(
        "Robin's feet at the clicked point", 15000,
        [&] {
            playertest::TWindowShot shot;
            int bottom = 0;
            if (playertest::CaptureWindowTitled(kTitle, shot) && FindShirt(shot, seenX, bottom)) {
                seenFeet = bottom + kShirtAboveFeet;
                arrived = std::abs(seenX - x) <= 3 && std::abs(seenFeet - y) <= 3;
            }
            return arrived;
        },
        50);
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    EXPECT_TRUE(arrived) << "last seen at " << seenX << "," << seenFeet;
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(DemoGame, AClickOnTheFloorWalksTheCharacterThere) {
    ExpectAClickToWalkTheCharacterTo(120, 260);
}

// Where the test holds the virtual pad's left stick: "x y", read by the
// probe in the player at every pump of events.
void HoldStick(const std::string& file, int x, int y) {
    const std::string part = file + ".part";
    std::ofstream(part) << x << ' ' << y << '\n';
    std::filesystem::rename(part, file);
}

// Robin's shirt: its middle column in a shot of the demo, -1 when unseen.
int ShirtX() {
    playertest::TWindowShot shot;
    int x = -1, bottom = 0;
    if (!playertest::CaptureWindowTitled(kTitle, shot) || !FindShirt(shot, x, bottom)) return -1;
    return x;
}

// A game pad in the player: a probe loaded into it attaches SDL's virtual
// joystick and moves its left stick as the test says. After the start
// action's walk Robin stands at (580, 300); the stick pushed left walks him
// left until the obstacle (x 430 to 500) stops him: a push into it only
// turns him.
TEST(DemoGame, APadsLeftStickWalksTheCharacter) {
    ScratchDir home;
    const std::string stick = home / "stick";
    HoldStick(stick, 0, 0);
    playertest::PlayerRun run = DemoRun(home);
    run.timeoutMs = 60000;
    // Beside the input-taken signal DemoRun gives it, for the frames drawn after the release.
    run.environment.insert(run.environment.end(),
                           {{"LD_PRELOAD", TES_VIRTUAL_PAD_PROBE}, {"TES_VIRTUAL_PAD_FILE", stick}});
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled(kTitle, 30000));
    EXPECT_TRUE(WaitForLogged(run.logFile, kTitle, "Demo pad: the left stick walks Robin", 30000))
        << FileText(run.logFile);
    EXPECT_NE(FileText(run.logFile).find("Added controller: "), std::string::npos) << FileText(run.logFile);
    const int before = ShirtX();
    EXPECT_NEAR(before, 580, 3) << "not standing where the start action sent him";
    HoldStick(stick, -32767, 0);
    // Pushed until he has stood still for half a second.
    int seen = before, still = 0;
    testwait::WaitUntil(
        "Robin to stand still against the stick", 10000,
        [&] {
            const int now = ShirtX();
            still = now >= 0 && now == seen ? still + 1 : 0;
            seen = now;
            return still >= 10;
        },
        50);
    HoldStick(stick, 0, 0);
    // The span he would walk on if the release were missed: 18 of the
    // player's frames, 300 ms at 60 a second.
    const bool drawn = demotest::FramesDrawn(18);
    const int released = ShirtX();
    playertest::WaitForWindowTitled(kTitle, 1000, true);
    player.get();
    EXPECT_LE(seen, 520) << "the stick did not walk him left";
    EXPECT_GE(seen, 495) << "walked into the obstacle";
    EXPECT_TRUE(drawn) << "the player drew on after the stick was let go";
    EXPECT_EQ(released, seen) << "moved after the stick was let go";
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
