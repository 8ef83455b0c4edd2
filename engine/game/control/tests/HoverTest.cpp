// What the mouse hovers over: the current character's interfaces first, the
// scene when no interface holds the point, and an interface that the mouse
// leaves starting its leave action once. An interface holds a point only
// where it shows something.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/RunningActions.h"
#include "game/control/TCursorControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/SceneHitTest.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

namespace {

// Moves the mouse to fixed points with UpdateHover and checks which interface, scene object or
// command target the game finds there. Each game is built in a callback, saved and loaded again,
// and UpdateInterfaces then lays out the interfaces before the first hover. The interface lies in
// front of the scene, so a point it holds never reaches the objects behind it. A second,
// parameterised fixture varies the border, picture and visibility of one interface at a single
// point.
class Hover : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("hover.keb", [](TTessarlineGame& root) {
            TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
            bar.SetInt(xn::InterfaceDisplacement, 0, kSetQuiet);
            // The border covers x 0 to 319 and y 0 to 29, so (10, 10) lies on the interface while
            // (10, 100) and (10, 120) lie on the scene.
            bar.SetPoints(xn::InterfaceBorder, TPointList{{0, 0}, {319, 0}, {319, 29}, {0, 29}}, kSetQuiet);
            bar.SetLink(xn::InterfaceLeaveAction, playertest::MakeObject(root, eActions, "Left"), false);
            // The interface is linked twice: from the game, whose list GetInterfaces() follows,
            // and from the first character, whose list decides which of them run.
            root.GetGameObject().SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()},
                                          false);
            root.GetGameObject()
                .GetLink(xn::GameFirstCharacter)
                .SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
        }));
        control->UpdateInterfaces(false, nullptr);
        // Taken from the loaded interface, because that is the object whose leave action the hover
        // starts.
        leave = control->GetInterfaces()[0]->GetDataObject().GetLink(xn::InterfaceLeaveAction);
    }
    void TearDown() override {
        // Running actions are reached through free functions and not through the control, so one
        // started by a test is removed here before the fixture goes down.
        DeleteAllActions();
        GameControlTest::TearDown();
    }
    TTesObjRef leave;
};

TEST_F(Hover, LeavingAnInterfaceForTheSceneStartsItsLeaveActionOnce) {
    control->UpdateHover(wxPoint(10, 10));
    EXPECT_EQ(control->InterfaceUnderCursor(), control->GetInterfaces()[0].get());
    // Entering the interface must not start the action; only the step from y 10 to y 100 does.
    EXPECT_FALSE(IsActionRunning(leave));
    control->UpdateHover(wxPoint(10, 100));
    EXPECT_EQ(control->InterfaceUnderCursor(), nullptr);
    EXPECT_TRUE(IsActionRunning(leave));
    // The next move goes from scene to scene, so the number of running actions has to stay the
    // same.
    const size_t runs = GetRunningActions().size();
    control->UpdateHover(wxPoint(10, 120));
    EXPECT_EQ(GetRunningActions().size(), runs);
}

TEST_F(Hover, HiddenInterfacesAndAHiddenCursorHoverNothing) {
    Game().SetBool(xn::GameHideInterfaces, true, kSetQuiet);
    control->UpdateHover(wxPoint(10, 10));
    EXPECT_EQ(control->InterfaceUnderCursor(), nullptr);
    // Interfaces are shown again so that the hidden cursor alone accounts for what follows.
    Game().SetBool(xn::GameHideInterfaces, false, kSetQuiet);
    control->GetCursorControl()->shown = false;
    control->UpdateHover(wxPoint(10, 10));
    // With a visible cursor this pair of moves would start the leave action, as in the test above.
    control->UpdateHover(wxPoint(10, 100));
    EXPECT_FALSE(IsActionRunning(leave)) << "no hover pass while the cursor is hidden";
    EXPECT_EQ(control->GetCursorControl()->GetPosition(), wxPoint(10, 100)) << "the cursor still follows";
}

TEST_F(Hover, OffTheInterfacesTheScenesObjectIsUnderTheCursorUnlessTheUpdateIsPaused) {
    TTesObjRef scene = Game().GetLink(xn::GameFirstScene);
    TTesObjRef door = control->GetGame()->CreateObject(eObjects, scene, xn::SceneObjects, true);
    door.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
    door.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
    // With both scales at 1 the polygon spans 100 by 200 from the origin. It holds (50, 100) and
    // (50, 10), the second of which also lies on the interface, but not (200, 100).
    door.SetPoints(xn::ObjectPolygon, TPointList{{0, 0}, {100, 0}, {100, 200}, {0, 200}}, kSetQuiet);
    // The door was added after loading, so the scene is given its data object again to create an
    // entity for it; -1 would mean it has none.
    control->GetActiveScene()->SetDataObject(scene);
    const int32_t entity = control->GetActiveScene()->FindEntityOfObject(door);
    ASSERT_NE(entity, -1);
    control->UpdateHover(wxPoint(50, 100));
    EXPECT_EQ(control->GetObjectUnderCursor().current, entity);
    control->UpdateHover(wxPoint(200, 100));
    EXPECT_EQ(control->GetObjectUnderCursor().current, -1);
    control->pauseEngineUpdate = true;
    // The same point found the door before, so the pause is what keeps the result at -1.
    control->UpdateHover(wxPoint(50, 100));
    EXPECT_EQ(control->GetObjectUnderCursor().current, -1) << "the scene is not asked";
    control->pauseEngineUpdate = false;
    control->UpdateHover(wxPoint(50, 10));
    EXPECT_EQ(control->GetObjectUnderCursor().current, -1) << "the interface in front answers (no buttons)";
}

TEST_F(Hover, TheGamesActiveCommandAndCurrentCharacterGiveTheTargets) {
    EXPECT_FALSE(GetCommandTargets().charactersAllowed) << "no command";
    TTesObjRef command = control->GetGame()->CreateObject(eButtons, TTesObjRef(), -1, true);
    // A use of 1 allows characters but not areas, and the current character itself is excluded as
    // a target.
    command.SetInt(xn::ButtonUse, 1, kSetQuiet);
    // The link is written without notification, so GetCommandTargets has to read the command from
    // the game object when it is called.
    Game().SetLink(xn::GameActiveCommand, command, false);
    const TCommandTargets targets = GetCommandTargets();
    EXPECT_FALSE(targets.areasAllowed);
    EXPECT_TRUE(targets.charactersAllowed);
    EXPECT_EQ(targets.excludedEntity, int32_t(control->GetCurrentCharacter()->GetEntity()));
}

// One interface of the current character at the top of the screen, under
// the point (10, 10): a 320 × 30 border, a 640 × 48 background picture or
// both, shown or hidden.
struct TInterfaceCase {
    // Also serves as the last part of the test's name, so it must be unique and hold only
    // characters that GoogleTest accepts in names, which rules out spaces.
    const char* what;
    bool border;
    bool picture;
    bool visible;
    bool holdsThePoint;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case by its name
// instead of as raw bytes.
void PrintTo(const TInterfaceCase& c, std::ostream* out) {
    *out << c.what;
}

class InterfaceHold : public controltest::GameControlTest,
                      public testing::WithParamInterface<TInterfaceCase> {};

TEST_P(InterfaceHold, OnlyWhereTheInterfaceShowsSomething) {
    const TInterfaceCase& c = GetParam();
    // The picture is written first because the sprite below refers to it by its path.
    work.Write("bar.png", GradientPng(640, 48));
    ASSERT_TRUE(SaveAndLoad("hold.keb", [&](TTessarlineGame& root) {
        TTesObjRef bar = playertest::MakeObject(root, eInterfaces, "Bar");
        bar.SetInt(xn::InterfaceDisplacement, 0, kSetQuiet);
        if (c.border)
            bar.SetPoints(xn::InterfaceBorder, TPointList{{0, 0}, {319, 0}, {319, 29}, {0, 29}}, kSetQuiet);
        // Without a border the picture alone has to hold the point. As (10, 10) lies inside both
        // shapes, the outcome depends on what exists and whether it is shown, not on the sizes.
        if (c.picture)
            bar.SetSprite(xn::InterfaceSprite, TSprite(wxString::FromStdString(work / "bar.png")), kSetQuiet);
        root.GetGameObject().SetLinks(xn::GameInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
        root.GetGameObject()
            .GetLink(xn::GameFirstCharacter)
            .SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{bar.Get()}, false);
    }));
    // Whether it shows is running state, which the game file does not keep.
    TTesObjRef(control->GetInterfaces()[0]->GetDataObject())
        .SetBool(xn::InterfaceVisible, c.visible, kSetChanged);
    // Runs after the visibility is set, so that the layout and the hover work with the state of
    // this case.
    control->UpdateInterfaces(false, nullptr);
    control->UpdateHover(wxPoint(10, 10));
    EXPECT_EQ(control->InterfaceUnderCursor() != nullptr, c.holdsThePoint);
}

INSTANTIATE_TEST_SUITE_P(Hover, InterfaceHold,
                         testing::Values(TInterfaceCase{"ABorder", true, false, true, true},
                                         TInterfaceCase{"AHiddenBorder", true, false, false, false},
                                         TInterfaceCase{"ABorderOverAPicture", true, true, true, true},
                                         TInterfaceCase{"APicture", false, true, true, true},
                                         TInterfaceCase{"AHiddenPicture", false, true, false, false}),
                         [](const testing::TestParamInfo<TInterfaceCase>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
