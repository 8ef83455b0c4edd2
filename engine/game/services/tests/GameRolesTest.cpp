// The registry of the roles a game control plays for the game's parts: a
// registration is the whole set, so nothing of a control that went is left
// for a part to reach.

#include "game/services/GameRoles.h"
#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSavegames.h"
#include "game/services/TSceneChanges.h"
#include "game/services/TScriptHooks.h"

#include <gtest/gtest.h>

namespace {

class TIdleActionStarts final : public TActionStarts {
public:
    void StartAction(const TTesObjRef&, bool) override {}
    void PauseActionsForMenu() override {}
    void ResumeActionsFromMenu() override {}
};

class TIdleSavegames final : public TSavegames {
public:
    bool SwitchGame(const wxString&, bool) override { return false; }
    bool RestartGame() override { return false; }
    void SaveGame(int32_t) override {}
    bool LoadGame(int32_t) override { return false; }
    bool SavegameExists(int32_t) override { return false; }
    void DeleteSavegame(int32_t) override {}
};

bool NoRoleRegistered() {
    return GetGameState() == nullptr && GetRunningInstances() == nullptr && GetSavegames() == nullptr &&
           GetSceneChanges() == nullptr && GetScriptHooks() == nullptr && GetActionStarts() == nullptr;
}

class GameRoles : public ::testing::Test {
protected:
    void TearDown() override { RegisterGameRoles({}); }
};

TEST_F(GameRoles, EachAccessorGivesItsRoleOfTheLastRegistration) {
    ASSERT_TRUE(NoRoleRegistered());
    TIdleActionStarts starts, laterStarts;
    TIdleSavegames savegames;
    RegisterGameRoles({.savegames = &savegames, .actionStarts = &starts});
    EXPECT_EQ(GetSavegames(), &savegames);
    EXPECT_EQ(GetActionStarts(), &starts);
    EXPECT_EQ(GetGameState(), nullptr);
    EXPECT_EQ(GetSceneChanges(), nullptr);

    // A control that plays fewer roles leaves none of the earlier one's.
    RegisterGameRoles({.actionStarts = &laterStarts});
    EXPECT_EQ(GetActionStarts(), &laterStarts);
    EXPECT_EQ(GetSavegames(), nullptr);

    RegisterGameRoles({});
    EXPECT_TRUE(NoRoleRegistered());
}

} // namespace
