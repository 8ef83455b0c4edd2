// Where the current character's interfaces sit: stacked from the top, the
// bottom or the left by their sizes, at their offsets, or at the mouse kept
// on the screen; and which interfaces run for which character.

#include "game/control/InterfaceLayout.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THInterface.h"

#include <gtest/gtest.h>

namespace {

// Checks where interfaces are placed and which of them run for the current character. The first
// test calls PlaceInterface directly with made-up sizes on a 320 by 240 screen. The others load a
// game through the fixture's Load or SaveAndLoad, let the control lay out its interfaces, and read
// back the positions and lists. Stacking depends on order, since each placed interface shifts the
// start of the next one in the same stack.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;

struct Placed {
    // Modes 0, 1 and 2 stack from the top, the bottom and the left. Modes 3 and 4 use the offset,
    // 5 follows the mouse, and another value such as 7 gives the origin.
    int32_t mode;
    // The room taken along the stack. Below 1, the height counts instead, or the width when
    // stacking from the left.
    int32_t size;
    int32_t width, height;
    bool atMouse;
    wxPoint expected;
};

std::vector<wxPoint> PlaceAll(const std::vector<Placed>& interfaces, const wxPoint& mouse) {
    // The stacks are shared by all interfaces of one call and start empty with each call, so the
    // order within a case matters but cases do not affect each other.
    TInterfaceStacks stacks;
    std::vector<wxPoint> places;
    for (const Placed& p : interfaces) {
        TInterfacePlacement placement;
        placement.mode = p.mode;
        placement.size = p.size;
        placement.width = p.width;
        placement.height = p.height;
        placement.offset = wxPoint(10, 10);
        // The position before placing. It counts in mode 5 when the interface is not at the mouse:
        // x -30 is pinned to 0 and y 5 stays, giving (0, 5).
        placement.current = wxPoint(-30, 5);
        placement.atMouse = p.atMouse;
        places.push_back(PlaceInterface(placement, stacks, mouse, kScreenWidth, kScreenHeight));
    }
    return places;
}

TEST(InterfacePlacement, StacksOffsetsAndTheMouse) {
    struct Case {
        const char* what;
        std::vector<Placed> interfaces;
        wxPoint mouse;
    };
    const int32_t h = kScreenHeight;
    // At the mouse, the place is 10 left of and above the pointer, then kept on the screen. The
    // pointer at (300, 100) would give x 290, but a width of 100 allows at most 320 - 100 = 220.
    // At y 235 the height of 50 limits it to 190, and at (5, 5) the result of -5 becomes 0. From
    // the bottom, sizes 80 and 60 give y 240 - 80 = 160 and then 240 - 140 = 100.
    for (const Case& c : std::vector<Case>{
             {"two from the top by size",
              {{0, 100, 320, 30, false, {0, 0}}, {0, 50, 320, 30, false, {0, 100}}},
              {}},
             {"two from the bottom by height and size",
              {{1, 80, 320, 80, false, {0, h - 80}}, {1, 60, 320, 60, false, {0, h - 140}}},
              {}},
             {"a size below 1 takes the own height",
              {{0, 0, 320, 30, false, {0, 0}}, {0, 5, 320, 30, false, {0, 30}}},
              {}},
             {"from the left, a size below 1 takes the width",
              {{2, 0, 40, 240, false, {0, 0}}, {2, 10, 40, 240, false, {40, 0}}},
              {}},
             {"at the offset", {{3, 0, 40, 40, false, {10, 10}}, {4, 0, 40, 40, false, {10, 10}}}, {}},
             {"at the mouse", {{5, 0, 100, 50, true, {90, 90}}}, {100, 100}},
             {"near the right edge pushed left", {{5, 0, 100, 50, true, {220, 90}}}, {300, 100}},
             {"near the bottom pushed up", {{5, 0, 100, 50, true, {90, 190}}}, {100, 235}},
             {"negative pinned to 0",
              {{5, 0, 100, 50, true, {0, 0}}, {5, 0, 100, 50, false, {0, 5}}},
              {5, 5}},
             {"another mode at the origin", {{7, 0, 100, 50, false, {0, 0}}}, {}}}) {
        SCOPED_TRACE(c.what);
        const std::vector<wxPoint> places = PlaceAll(c.interfaces, c.mouse);
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i], c.interfaces[i].expected) << i;
    }
}

class InterfaceLayout : public controltest::GameControlTest {
protected:
    // Interfaces of the game; the first character owns those with own set.
    bool Load(const std::vector<std::pair<int32_t, bool>>& sizesAndOwn) {
        // Every interface is stacked from the top with the same 320 by 30 border, so the positions
        // differ only through the given sizes.
        return SaveAndLoad("layout.keb", [&](TTessarlineGame& root) {
            std::vector<TTessarlineObject*> all, own;
            for (const auto& [size, owned] : sizesAndOwn) {
                TTesObjRef interface = playertest::MakeObject(root, eInterfaces, "Bar");
                interface.SetInt(xn::InterfaceDisplacement, 0, kSetQuiet);
                interface.SetInt(xn::InterfaceSize, size, kSetQuiet);
                interface.SetPoints(xn::InterfaceBorder, TPointList{{0, 0}, {319, 0}, {319, 29}, {0, 29}},
                                    kSetQuiet);
                all.push_back(interface.Get());
                // The character's list keeps the order of the game's list, only with gaps.
                if (owned) own.push_back(interface.Get());
            }
            root.GetGameObject().SetLinks(xn::GameInterfaces, all, false);
            root.GetGameObject()
                .GetLink(xn::GameFirstCharacter)
                .SetLinks(xn::CharacterInterfaces, own, false);
        });
    }
    wxPoint PositionOf(size_t i) {
        // The index counts in the game's full list, not in the list of the current character.
        return control->GetInterfaces()[i]->GetDataObject().GetPoint(xn::InterfacePosition);
    }
};

TEST_F(InterfaceLayout, TheCurrentCharactersInterfacesAreStackedInItsOrder) {
    ASSERT_TRUE(Load({{100, true}, {70, false}, {50, true}}));
    ASSERT_EQ(control->GetInterfaceList().size(), 2u);
    control->UpdateInterfaces(false, nullptr);
    EXPECT_EQ(PositionOf(0), wxPoint(0, 0));
    // The second interface is not the character's, so its 70 is skipped and the third starts at y
    // 100 instead of 170.
    EXPECT_EQ(PositionOf(2), wxPoint(0, 100));
    // The position is held by the data object and by the running interface, and both must agree.
    EXPECT_EQ(control->GetInterfaces()[2]->GetPosition(), wxPoint(0, 100));
    EXPECT_EQ(control->GetInterfaceList()[1], control->GetInterfaces()[2].get())
        << "the second is not the character's";
}

TEST_F(InterfaceLayout, AnotherCurrentCharacterBringsItsOwnInterfaces) {
    ASSERT_TRUE(SaveAndLoad("two.keb", [](TTessarlineGame& root) {
        TTesObjRef hero = root.GetGameObject().GetLink(xn::GameFirstCharacter);
        TTesObjRef other = playertest::MakeObject(root, eCharacters, "Other");
        // The other character starts in the hero's scene, so the two differ in their interfaces
        // and not in where they begin.
        other.SetLink(xn::CharacterStartScene, hero.GetLink(xn::CharacterStartScene), false);
        TTesObjRef heroBar = playertest::MakeObject(root, eInterfaces, "HeroBar");
        TTesObjRef otherBar = playertest::MakeObject(root, eInterfaces, "OtherBar");
        root.GetGameObject().SetLinks(xn::GameInterfaces,
                                      std::vector<TTessarlineObject*>{heroBar.Get(), otherBar.Get()}, false);
        hero.SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{heroBar.Get()}, false);
        other.SetLinks(xn::CharacterInterfaces, std::vector<TTessarlineObject*>{otherBar.Get()}, false);
    }));
    THInterface* heroBar = control->GetInterfaces()[0].get();
    THInterface* otherBar = control->GetInterfaces()[1].get();
    EXPECT_EQ(control->GetInterfaceList(), std::vector<THInterface*>{heroBar});
    control->SetCurrentCharacter(control->GetCharacters()[1]->GetDataObject(), false, TTesObjRef());
    // The list and the active flags have changed as soon as the call returns, without an
    // UpdateInterfaces in between.
    EXPECT_EQ(control->GetInterfaceList(), std::vector<THInterface*>{otherBar});
    EXPECT_FALSE(heroBar->IsActive());
    EXPECT_TRUE(otherBar->IsActive());
}

TEST_F(InterfaceLayout, HiddenInterfacesTakeNoPlaceUnlessShownAlways) {
    ASSERT_TRUE(Load({{100, true}, {50, true}}));
    // Hiding applies to the whole game, while InterfaceShowAlways exempts a single interface from
    // it.
    Game().SetBool(xn::GameHideInterfaces, true, kSetQuiet);
    TTesObjRef(control->GetInterfaces()[1]->GetDataObject())
        .SetBool(xn::InterfaceShowAlways, true, kSetQuiet);
    control->UpdateInterfaces(false, nullptr);
    // The first interface is hidden and gives up its 100, so the second sits at the top and not at
    // y 100.
    EXPECT_EQ(PositionOf(1), wxPoint(0, 0));
}

} // namespace

namespace {

TEST_F(InterfaceLayout, TheActiveCommandComesFromTheCharactersFirstInterfaceWithOne) {
    ASSERT_TRUE(Load({{30, true}, {30, true}}));
    TTesObjRef second = control->GetInterfaces()[1]->GetDataObject();
    TTesObjRef command = control->GetGame()->CreateObject(eButtons, second, xn::InterfaceButtons, true);
    // Only the second interface has an active command, so the search has to pass over the first,
    // which has none.
    second.SetLink(xn::InterfaceActiveCommand, command, false);
    TTesObjRef hero = Game().GetLink(xn::GameFirstCharacter);
    control->SyncActiveCommand();
    EXPECT_TRUE(hero.GetLink(xn::CharacterActiveCommand) == command) << "the character's first";
    // Emptied without notification, so the next call finds the character's command set and the
    // game's link empty, and fills the link from it.
    Game().ClearLink(xn::GameActiveCommand, false);
    control->SyncActiveCommand();
    EXPECT_TRUE(Game().GetLink(xn::GameActiveCommand) == command) << "then the game's";
}

} // namespace
