// What the mouse hovers over: the current character's interfaces first, the
// scene when no interface holds the point, and an interface that the mouse
// leaves starting its leave action once.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/RunningActions.h"
#include "game/control/TCursorControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/scenes/THInterface.h"

#include <gtest/gtest.h>

namespace {

class Hover : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("hover.keb", [](TTessarlineGame& root) {
            TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
            bar.SetInt(xn::InterfaceDisplacement, 0, 2);
            bar.SetPoints(xn::InterfaceBorder, TPointList{{0, 0}, {319, 0}, {319, 29}, {0, 29}}, 2);
            bar.SetLink(xn::InterfaceLeaveAction, playertest::MakeObject(root, eActions, "Left"), false);
            root.GetGameObject().SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()},
                                          false);
            root.GetGameObject()
                .GetLink(xn::GameFirstCharacter)
                .SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
        }));
        control->UpdateInterfaces(false, nullptr);
        leave = control->GetInterfaces()[0]->GetDataObject().GetLink(xn::InterfaceLeaveAction);
    }
    void TearDown() override {
        DeleteAllActions();
        GameControlTest::TearDown();
    }
    TTesObjRef leave;
};

TEST_F(Hover, LeavingAnInterfaceForTheSceneStartsItsLeaveActionOnce) {
    control->UpdateHover(wxPoint(10, 10));
    EXPECT_EQ(control->InterfaceUnderCursor(), control->GetInterfaces()[0].get());
    EXPECT_FALSE(IsActionRunning(leave));
    control->UpdateHover(wxPoint(10, 100));
    EXPECT_EQ(control->InterfaceUnderCursor(), nullptr);
    EXPECT_TRUE(IsActionRunning(leave));
    const size_t runs = GetRunningActions().size();
    control->UpdateHover(wxPoint(10, 120));
    EXPECT_EQ(GetRunningActions().size(), runs);
}

TEST_F(Hover, HiddenInterfacesAndAHiddenCursorHoverNothing) {
    Game().SetBool(xn::GameHideInterfaces, true, 2);
    control->UpdateHover(wxPoint(10, 10));
    EXPECT_EQ(control->InterfaceUnderCursor(), nullptr);
    Game().SetBool(xn::GameHideInterfaces, false, 2);
    control->GetCursorControl()->shown = false;
    control->UpdateHover(wxPoint(10, 10));
    control->UpdateHover(wxPoint(10, 100));
    EXPECT_FALSE(IsActionRunning(leave)) << "no hover pass while the cursor is hidden";
    EXPECT_EQ(control->GetCursorControl()->GetPosition(), wxPoint(10, 100)) << "the cursor still follows";
}

} // namespace
