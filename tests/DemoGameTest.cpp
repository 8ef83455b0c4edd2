// The demo game of ./run.sh: the checked-in files are what its description
// makes, and the real player plays it in a window titled with its name until
// it is ended, with the lines of a full load in its log and the lines its
// start action prints, in their order, showing the garden with the butterfly
// flapping its wings.

#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using playertest::FileText;

const std::string kDemo = std::string(TES_SOURCE_DIR) + "/data/demo";

TEST(DemoGame, TheCheckedInFilesAreWhatTheDescriptionMakes) {
    ScratchDir made;
    const std::string command =
        std::string(TES_MAKE_DEMO) + " '" + kDemo + "/demo.txt' '" + made.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file :
         {"game.ked", "pictures/garden.png", "pictures/robin.png", "pictures/cursor.png",
          "pictures/inventory.png", "pictures/butterfly-1.png", "pictures/butterfly-2.png"}) {
        SCOPED_TRACE(file);
        const std::string fresh = FileText(made / file);
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == FileText(kDemo + "/" + file)) << "write the demo anew, as demo.txt says";
    }
}

TEST(DemoGame, PlaysInAWindowTitledWithItsNameUntilEnded) {
    ScratchDir home;
    const std::string folder = home / "Tessarline/Tessarline Demo/";
    playertest::PlayerRun run;
    run.args = {"-ll", "Info"};
    run.workDir = kDemo; // as ./run.sh starts it: config.ini names the game
    run.dataHome = home.Path();
    run.logFile = folder + "messages.log";
    run.stopWhenLogged = "Time needed for loading game: ";
    run.stopDelayMs = 2000;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    EXPECT_TRUE(playertest::WaitForWindowTitled("Tessarline Demo", 30000));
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

namespace colours {

bool Near(uint32_t rgb, int r, int g, int b) {
    const int tolerance = 12;
    return std::abs(int(rgb >> 16 & 0xFF) - r) <= tolerance &&
           std::abs(int(rgb >> 8 & 0xFF) - g) <= tolerance && std::abs(int(rgb & 0xFF) - b) <= tolerance;
}

} // namespace colours

// The garden fills the 640 × 360 window: sky at the top left, lawn at the
// bottom. The butterfly's frames spread its wings by half and fully, every
// 250 ms, at (200, 120): 20 pixels left of its body the wing comes and goes.
TEST(DemoGame, ShowsTheGardenAndTheButterflyFlapping) {
    ScratchDir home;
    playertest::PlayerRun run;
    run.workDir = kDemo;
    run.dataHome = home.Path();
    run.logFile = home / "Tessarline/Tessarline Demo/messages.log";
    run.stopWhenLogged = "Time needed for loading game: ";
    run.stopDelayMs = 10000;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    ASSERT_TRUE(playertest::WaitForWindowTitled("Tessarline Demo", 30000));
    // The window opens on the loading screen; the garden follows the load.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FileText(run.logFile).find(run.stopWhenLogged) == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<playertest::TWindowShot> shots;
    for (int i = 0; i < 12; ++i) {
        playertest::TWindowShot shot;
        if (playertest::CaptureWindowTitled("Tessarline Demo", shot)) shots.push_back(shot);
        // Uneven gaps: shots as far apart as the frames would show one frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 97 * i % 260));
    }
    player.get();
    ASSERT_FALSE(shots.empty()) << run.output;
    const playertest::TWindowShot& first = shots.front();
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 360);
    EXPECT_TRUE(colours::Near(first.At(10, 10), 100, 159, 221)) << std::hex << first.At(10, 10);
    EXPECT_TRUE(colours::Near(first.At(10, 300), 81, 140, 55)) << std::hex << first.At(10, 300);
    bool spread = false, folded = false;
    std::ostringstream wings;
    for (const playertest::TWindowShot& shot : shots) {
        const uint32_t wing = shot.At(204, 136);
        wings << std::hex << wing << ' ';
        spread = spread || colours::Near(wing, 240, 130, 30);
        folded = folded || !colours::Near(wing, 240, 130, 30);
        EXPECT_TRUE(colours::Near(shot.At(224, 136), 40, 30, 30))
            << "the body stays: " << std::hex << shot.At(224, 136) << " sky " << shot.At(10, 10) << " wing "
            << wing;
    }
    EXPECT_TRUE(spread) << "the wing never showed: " << wings.str();
    EXPECT_TRUE(folded) << "the wing never folded: " << wings.str();
}

// The start action prints as it goes: a first line, then the branch of a
// first visit (the value it adds to starts at 0), and after its pause the
// last line.
TEST(DemoGame, TheStartActionRunsItsPartsInOrder) {
    ScratchDir home;
    playertest::PlayerRun run;
    run.args = {"-ll", "Info"};
    run.workDir = kDemo;
    run.dataHome = home.Path();
    run.logFile = home / "Tessarline/Tessarline Demo/messages.log";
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

} // namespace
