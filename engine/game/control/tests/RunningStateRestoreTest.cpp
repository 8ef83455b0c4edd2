// After a savegame is loaded the running game takes back what the savegame
// holds beyond the data: the interfaces' look, the object that was saved
// under the cursor and the edge scrolling of the scene shown.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TMSavegame.h"

#include <gtest/gtest.h>

namespace {
constexpr int32_t kBookmark = 4;

// Starts from a loaded game with one interface, alters data or running state, then sends the game
// through a real savegame and looks at what the running objects took back.
class RunningStateRestore : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("restore.keb", [](TTessarlineGame& root) {
            TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
            // The interface is linked from the game and also from its first character.
            root.GetGameObject().SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
            root.GetGameObject()
                .GetLink(xn::GameFirstCharacter)
                .SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
        }));
        // Bar() takes the first running interface, so the list must be up to date before a test
        // begins.
        control->UpdateInterfaces(false, nullptr);
        SetSavegameDirectory(wxString::FromStdString(work / "Savegames"));
    }
    void TearDown() override {
        // The directory is a global setting and would otherwise still point into this test's
        // scratch folder in later tests.
        SetSavegameDirectory(wxString());
        GameControlTest::TearDown();
    }
    // Looked up on each call, so that no test holds on to an interface across a load.
    THInterface& Bar() { return *control->GetInterfaces()[0]; }
    RSceneScroll* Scroll() {
        return TEntityRegistry::Get().Find<RSceneScroll>(control->GetActiveScene()->GetEntity());
    }
    void SaveAndLoadBookmark() {
        control->SaveGame(kBookmark);
        // Tells a save that wrote nothing from a load that failed. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(TMSavegame(true, kBookmark, 0, 0, control->GetGame()).Exists());
        ASSERT_TRUE(control->LoadGame(kBookmark));
    }
};

TEST_F(RunningStateRestore, InterfacesTakeTheirSavedOpacity) {
    TTesObjRef bar = Bar().GetDataObject();
    bar.SetInt(xn::InterfaceVisibility, 40, kSetQuiet);
    bar.SetInt(xn::InterfaceDestVisibility, 40, kSetQuiet);
    // Changing the data alone does not touch the running interface. Only the load turns the saved
    // 40 into 40 / 100 = 0.4.
    ASSERT_FLOAT_EQ(Bar().GetAlpha(), 1.0f);
    SaveAndLoadBookmark();
    EXPECT_FLOAT_EQ(Bar().GetAlpha(), 0.4f);
}

TEST_F(RunningStateRestore, TheSavedObjectUnderTheCursorComesBack) {
    const TTesObjRef bar = Bar().GetDataObject();
    Game().SetLink(xn::GameSavedObject, bar, false);
    // The running value is cleared before saving, so what is found afterwards can only come from
    // the saved link.
    control->GetObjectUnderCursor().saved = -1;
    SaveAndLoadBookmark();
    EXPECT_EQ(control->GetObjectUnderCursor().saved, control->GetEntityOfObject(bar));
    // Without this check the line above would also pass if both sides were -1.
    EXPECT_NE(control->GetObjectUnderCursor().saved, -1);
}

TEST_F(RunningStateRestore, EdgeScrollingWaitsForARequestedScroll) {
    const struct {
        // Edge scrolling comes back only if the scene allows it and no scroll is requested: the
        // second case allows it but has a request pending.
        bool scrollOnEdges, scrollTo, edgeScrolling;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        // Fetched anew in each round, since a load lies between the rounds.
        TTesObjRef scene = control->GetActiveScene()->GetDataObject();
        scene.SetBool(xn::SceneScrollOnEdges, c.scrollOnEdges, kSetQuiet);
        Game().SetBool(xn::GameScrollTo, c.scrollTo, kSetQuiet);
        SaveAndLoadBookmark();
        ASSERT_NE(Scroll(), nullptr);
        EXPECT_EQ(Scroll()->edgeScrolling, c.edgeScrolling)
            << "scroll on edges " << c.scrollOnEdges << ", scroll requested " << c.scrollTo;
    }
}

} // namespace
