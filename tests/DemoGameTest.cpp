// The demo game of ./run.sh: the checked-in files are what its description
// makes, and the real player plays it in a window titled with its name until
// it is ended, with the lines of a full load in its log and the lines its
// start action prints, in their order.

#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

namespace {

using playertest::FileText;

const std::string kDemo = std::string(TES_SOURCE_DIR) + "/data/demo";

TEST(DemoGame, TheCheckedInFilesAreWhatTheDescriptionMakes) {
    ScratchDir made;
    const std::string command =
        std::string(TES_MAKE_DEMO) + " '" + kDemo + "/demo.txt' '" + made.Path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"game.ked", "pictures/garden.png", "pictures/robin.png", "pictures/cursor.png",
                             "pictures/inventory.png"}) {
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
