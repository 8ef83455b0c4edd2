// The parts that show, hide, swap and fade interfaces, scroll-limit scenes
// and shake the screen: the fields they write, and what they leave alone.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/control/TweenLists.h"

namespace {

using actiontest::ActionTest;
using actiontest::TPart;

class InterfaceScreenParts : public ActionTest {
protected:
    void Run(const std::vector<TPart>& parts) {
        StartAction(MakeAction("Parts", parts));
        Frame();
    }
    // The current character with interfaces of the given classes.
    TTesObjRef CharacterWith(const std::vector<TTesObjRef>& classes, TObjectVector& interfaces) {
        TTesObjRef hero = playertest::MakeObject(Root(), eCharacters, "Hero");
        for (const TTesObjRef& interfaceClass : classes) {
            TTesObjRef interface = playertest::MakeObject(Root(), eInterfaces, "Bar");
            interface.SetLink(xn::InterfaceInterfaceClass, interfaceClass, false);
            interface.SetBool(xn::InterfaceVisible, true, 2);
            interfaces.push_back(interface);
        }
        hero.SetLinks(xn::CharacterInterfaces, interfaces, false);
        Game().SetLink(xn::GameCurrentCharacter, hero, false);
        return hero;
    }
    TTesObjRef MakeClass(const char* name) { return playertest::MakeObject(Root(), eInterfaceClasses, name); }
};

TEST_F(InterfaceScreenParts, ShowHideInterfaceTurnedOverTwiceRestoresTheVisibility) {
    const TTesObjRef inventory = MakeClass("Inventory"), verbs = MakeClass("Verbs");
    TObjectVector interfaces;
    CharacterWith({inventory, verbs}, interfaces);
    Run({TPart{.command = ac::ShowHideInterface, .i = 1, .link = inventory}});
    EXPECT_FALSE(interfaces[0].GetBool(xn::InterfaceVisible));
    EXPECT_TRUE(interfaces[1].GetBool(xn::InterfaceVisible)) << "another class";
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    EXPECT_TRUE(interfaces[0].GetBool(xn::InterfaceVisible));
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    Run({TPart{.command = ac::ShowHideInterface, .i = 2, .link = inventory}});
    EXPECT_TRUE(interfaces[0].GetBool(xn::InterfaceVisible));
}

TEST_F(InterfaceScreenParts, ChangeInterfaceAppendsANewClassAndReplacesAKnownOneWithItsScrollPosition) {
    const TTesObjRef inventory = MakeClass("Inventory"), verbs = MakeClass("Verbs");
    TObjectVector interfaces;
    TTesObjRef hero = CharacterWith({inventory}, interfaces);
    interfaces[0].SetInt(xn::InterfaceItemsScrollPosition, 4, 2);
    TTesObjRef verbBar = playertest::MakeObject(Root(), eInterfaces, "Verb bar");
    verbBar.SetLink(xn::InterfaceInterfaceClass, verbs, false);
    Run({TPart{.command = ac::ChangeInterface, .link = verbBar}});
    TObjectVector now;
    hero.GetLinks(xn::CharacterInterfaces, 0, now);
    EXPECT_EQ(now, (TObjectVector{interfaces[0], verbBar}));
    TTesObjRef bag = playertest::MakeObject(Root(), eInterfaces, "Bag");
    bag.SetLink(xn::InterfaceInterfaceClass, inventory, false);
    Run({TPart{.command = ac::ChangeInterface, .link = bag}});
    hero.GetLinks(xn::CharacterInterfaces, 0, now);
    EXPECT_EQ(now, (TObjectVector{verbBar, bag}));
    EXPECT_EQ(bag.GetInt(xn::InterfaceItemsScrollPosition), 4);
}

struct TAreaCase {
    int32_t left, right;
    int32_t width;
};

class ScrollableArea : public InterfaceScreenParts, public testing::WithParamInterface<TAreaCase> {};

TEST_P(ScrollableArea, InclusiveEdgesGiveTheWidth) {
    TTesObjRef scene = playertest::MakeObject(Root(), eScenes, "Hall");
    scene.SetRect(xn::SceneScrollableArea, TRect(1, 2, 3, 4), 2);
    Run({TPart{.command = ac::SetHorizontalScrollableArea,
               .i = GetParam().left,
               .altInt = GetParam().right,
               .link = scene}});
    EXPECT_EQ(scene.GetRect(xn::SceneScrollableArea), TRect(GetParam().left, 2, GetParam().width, 4));
}

INSTANTIATE_TEST_SUITE_P(InterfaceScreenParts, ScrollableArea,
                         testing::Values(TAreaCase{100, 1379, 1280}, TAreaCase{100, 99, 0},
                                         TAreaCase{100, 50, -49}));

TEST_F(InterfaceScreenParts, AnEarthquakeStartsOnlyWithAForce) {
    Run({TPart{.command = ac::StartStopEarthquake, .i = 0, .altInt = 0, .altInt2 = 7}});
    EXPECT_FALSE(Game().GetBool(xn::GameQuake));
    Run({TPart{.command = ac::StartStopEarthquake, .i = 0, .altInt = 5, .altInt2 = 7}});
    EXPECT_TRUE(Game().GetBool(xn::GameQuake));
    EXPECT_EQ(Game().GetInt(xn::GameQuakeForce), 5);
    EXPECT_EQ(Game().GetInt(xn::GameQuakeSpeed), 7);
    Run({TPart{.command = ac::StartStopEarthquake, .i = 1}});
    EXPECT_FALSE(Game().GetBool(xn::GameQuake));
}

TEST_F(InterfaceScreenParts, FadeObjectTakesItsTargetFromALinkedValue) {
    TTesObjRef object = Root().CreateObject(eObjects, TTesObjRef(), -1, true);
    Run({TPart{.command = ac::FadeObject, .i = 20, .altInt = 300, .link = object,
               .altLink = MakeValue("Target", 60)}});
    EXPECT_EQ(object.GetInt(xn::ObjectDestVisibility), 60);
    EXPECT_EQ(object.GetInt(xn::ObjectTimeToDestVisibility), 300);
    Run({TPart{.command = ac::FadeObject, .i = 20, .altInt = 0, .link = object}});
    EXPECT_EQ(object.GetInt(xn::ObjectDestVisibility), 20);
}

TEST_F(InterfaceScreenParts, ShowHideCursorAndInterfacesHideOnlyForOne) {
    Run({TPart{.command = ac::ShowHideCursor, .i = 1}, TPart{.command = ac::ShowHideInterfaces, .i = 1}});
    EXPECT_TRUE(Game().GetBool(xn::GameHideCursor));
    EXPECT_TRUE(Game().GetBool(xn::GameHideInterfaces));
    Run({TPart{.command = ac::ShowHideCursor, .i = 2}, TPart{.command = ac::ShowHideInterfaces, .i = 0}});
    EXPECT_FALSE(Game().GetBool(xn::GameHideCursor));
    EXPECT_FALSE(Game().GetBool(xn::GameHideInterfaces));
}

TEST_F(InterfaceScreenParts, FadeToColorSetsTheColourAtOnceAndFadesTheOverlayOverTheTime) {
    Game().SetInt(xn::GameOverlayVisibility, 80, 2);
    Run({TPart{.command = ac::FadeToColor, .i = 1000, .altInt = 0, .altInt2 = 0x00FF00}});
    EXPECT_EQ(Game().GetInt(xn::GameOverlayColor), 0x00FF00);
    std::vector<ObjectTween>& tweens = control->GetTweenLists().objectTweens;
    ASSERT_EQ(tweens.size(), 1u);
    tweens[0].Step(500);
    EXPECT_NEAR(Game().GetInt(xn::GameOverlayVisibility), 40, 1);
    tweens[0].Step(500);
    EXPECT_EQ(Game().GetInt(xn::GameOverlayVisibility), 0) << "clear after one second";
    Run({TPart{.command = ac::FadeToColor, .i = 1000, .altInt = 50, .altInt2 = 0}});
    EXPECT_EQ(tweens.size(), 1u) << "the running fade is replaced";
}

} // namespace
