#include "game/control/PlayerStartup.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"

#include <gtest/gtest.h>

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

} // namespace
