#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/RunningActions.h"
#include "game/control/PlayerStartup.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"
#include "game/scenes/TMSavegame.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The number names the slot the control loads; a file that is no savegame
// does not load, and the game starts from its beginning.
TEST(StartGame, ASavegameNumberLoadsThatSlot) {
    SetSavegameDirectory();
    std::filesystem::create_directories(GetSavegameDirectory().ToUtf8());
    for (int64_t number : {0, 4, 11}) {
        const std::string file = TMSavegame(false, int32_t(number), 0, 0, nullptr).GetFileName().ToUtf8();
        std::ofstream(file) << "no savegame";
        TGameControl control;
        TWorkingSettings working;
        working.savegameNumber = number;
        StartGame(control, working, PlayerState());
        EXPECT_EQ(control.GetStartSavegame(), number);
        std::filesystem::remove(file);
    }
}

TEST(StartGame, WithoutOneNoSavegameIsLoaded) {
    TGameControl control;
    TWorkingSettings working;
    StartGame(control, working, PlayerState());
    EXPECT_EQ(control.GetStartSavegame(), -1);
}

// A savegame the command line names that does not load (here: no file of
// that number in the test's empty data folder) is said, and the game starts from its beginning: its start
// action runs.
TEST(StartGame, ASavegameThatDoesNotLoadIsSaidAndTheStartActionRuns) {
    TGameControl control;
    TTessarlineGame& root = *control.GetGame();
    TTesObjRef start = root.CreateObject(eActions, root.GetGameObject(), xn::GameStartAction, true);
    TTesObjRef pause = root.CreateObject(eActionParts, start, xn::ActionActionParts, true);
    pause.SetInt(xn::ActionPartCommand, ac::MakePause, kSetQuiet);
    pause.SetInt(xn::ActionPartInt, 60000, kSetQuiet);
    TWorkingSettings working;
    working.savegameNumber = 7;
    LogCapture log;
    SetLogLevel(2);
    StartGame(control, working, PlayerState());
    const std::string said = log.Text();
    EXPECT_NE(said.find("Savegame 7 could not be loaded; the game starts from its beginning"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line says it: " << said;
    EXPECT_EQ(control.GetStartSavegame(), -1) << "no file to load";
    EXPECT_TRUE(IsActionRunning(start)) << "the start action runs as without -s";
    DeleteAllActions();
    DeleteFinishedActions();
}

// The game's count of preloader threads: at least one, and past the
// processors (or the three of a new game, where there are fewer) one line
// and no more threads.
TEST(StartGame, PreloadThreadsAreBoundedByTheProcessors) {
    const int32_t most = std::max(GetUsableProcessorCount(), 3);
    struct Case {
        int32_t asked, started;
        bool said;
    };
    const Case cases[] = {
        {INT_MAX, most, true}, {most + 1, most, true}, {most, most, false},
        {3, 3, false},         {0, 1, false},          {-5, 1, false},
    };
    const int level = GetLogLevel();
    SetLogLevel(1);
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(PreloadThreadCount(c.asked), c.started) << c.asked;
        const std::string text = log.Text();
        EXPECT_EQ(text.find("picture preloader threads") != std::string::npos, c.said) << c.asked << text;
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << c.asked << text;
    }
    SetLogLevel(level);
}

} // namespace
