#include "game/control/PlayerStartup.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

TEST(StartGame, ASavegameNumberLoadsThatSlot) {
    for (int64_t number : {0, 4, 11}) {
        TGameControl control;
        TWorkingSettings working;
        working.savegameNumber = number;
        StartGame(control, working, PlayerState());
        EXPECT_EQ(control.GetStartSavegame(), number);
    }
}

TEST(StartGame, WithoutOneNoSavegameIsLoaded) {
    TGameControl control;
    TWorkingSettings working;
    StartGame(control, working, PlayerState());
    EXPECT_EQ(control.GetStartSavegame(), -1);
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
