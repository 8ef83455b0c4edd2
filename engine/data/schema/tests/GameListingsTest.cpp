// The debug console's listings: line formats, order by name, empty tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDataBuilder.h"
#include "data/schema/GameTables.h"
#include "data/schema/TSCharacter.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TSObject.h"
#include "data/schema/TSValue.h"

using namespace testdata;

namespace {

// Fills small roots with conditions, scenes, values and characters, runs their DumpAll listings
// and compares the lines as UTF-8 strings. DumpAll appends to the vector it is given, so a test
// can run several listings into one vector or start with lines already there. Object ids in the
// expected lines are read back from the objects after they are made.
std::vector<std::string> Utf8(const std::vector<wxString>& lines) {
    std::vector<std::string> out;
    for (const wxString& line : lines)
        out.push_back(line.ToUtf8());
    return out;
}

// Reading the id from the object keeps the expected lines free of assumptions about which numbers
// a root hands out.
std::string Id(const TTesObjRef& object) {
    return std::to_string(object.GetRef().objectId);
}

} // namespace

TEST(GameListings, EmptyTablesSaySo) {
    TTessarlineGame root;
    std::vector<wxString> lines;
    // The four calls share one vector, so the messages must appear in call order. An empty table
    // gives its message alone, without an "All ..." heading.
    TSCondition::DumpAll(lines, root);
    TSScene::DumpAll(lines, root);
    TSValue::DumpAll(lines, root);
    TSCharacter::DumpAll(lines, root);
    EXPECT_EQ(Utf8(lines),
              (std::vector<std::string>{"This Game Has No Conditions", "This Game Has No Scenes",
                                        "This Game Has No Values", "This Game Has No Characters"}));
}

TEST(GameListings, ConditionsSortedByNameAfterExistingLines) {
    TTessarlineGame root;
    // "b" is made first, so a listing in creation order would fail here.
    TTesObjRef b = Make(root, eConditions, "b"), a = Make(root, eConditions, "a");
    b.SetBool(xn::ConditionValue, true, kSetAlways);
    std::vector<wxString> lines = {L"earlier"};
    TSCondition::DumpAll(lines, root);
    EXPECT_EQ(Utf8(lines), (std::vector<std::string>{"earlier", "All Conditions:",
                                                     "Condition: \"a\" (Id: " + Id(a) + "), Value: False",
                                                     "Condition: \"b\" (Id: " + Id(b) + "), Value: True"}));
}

TEST(GameListings, NamesOrderBySignedBytes) {
    TTessarlineGame root;
    TTesObjRef ascii = Make(root, eValues, "z");
    // The first byte, 0xC3, is -61 as a signed char and 'z' is 122, so the accented name comes
    // first. Compared as unsigned bytes, 195 against 122, the order would be reversed.
    TTesObjRef accented = Make(root, eValues, "\xc3\xa9"); // bytes from 0x80 order first
    ascii.SetInt(xn::ValueInt, 4, kSetAlways);
    accented.SetInt(xn::ValueInt, -2, kSetAlways);
    std::vector<wxString> lines;
    TSValue::DumpAll(lines, root);
    EXPECT_EQ(Utf8(lines), (std::vector<std::string>{
                               "All Values:", "Value: \"\xc3\xa9\" (Id: " + Id(accented) + "), Value: -2",
                               "Value: \"z\" (Id: " + Id(ascii) + "), Value: 4"}));
}

TEST(GameListings, CharacterWithoutSceneShowsEmptySceneAndMinusOne) {
    TTessarlineGame root;
    TTesObjRef hero = Make(root, eCharacters, "hero");
    hero.SetBool(xn::CharacterActive, true, kSetAlways);
    hero.SetInt(xn::CharacterVisibility, 80, kSetAlways);
    TTesObjRef other = Make(root, eCharacters, "zed");
    TTesObjRef scene = Make(root, eScenes, "harbour");
    other.SetLink(xn::CharacterScene, scene, false);
    std::vector<wxString> lines;
    TSCharacter::DumpAll(lines, root);
    // One line stands ahead of the first character, then each character takes three: its scene
    // line, its state line and a blank one. That is 1 + 2 * 3 = 7. The check must stop the test on
    // failure, since fixed indices are read below.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Utf8(lines)[1], "Character: \"hero\" (Id: " + Id(hero) + "), Current Scene: \"\" (Id: -1)");
    EXPECT_EQ(Utf8(lines)[2], "Active: True, Visibility: 80%");
    EXPECT_EQ(Utf8(lines)[3], "");
    EXPECT_EQ(Utf8(lines)[4], "Character: \"zed\" (Id: " + Id(other) +
                                  "), Current Scene: \"harbour\" (Id: " + Id(scene) + ")");
}

TEST(GameListings, ScenesShowKindAndMusic) {
    TTessarlineGame root;
    TTesObjRef menu = Make(root, eScenes, "menu");
    menu.SetBool(xn::SceneIsMenu, true, kSetAlways);
    menu.SetInt(xn::SceneBrightness, 100, kSetAlways);
    // The backslash is deliberate test input: the listing shows this path with a forward slash.
    menu.SetStringWx(xn::SceneBackgroundMusic, L"music\\theme.ogg", kSetAlways);
    menu.SetInt(xn::SceneMusicVolume, -6, kSetAlways);
    menu.SetInt(xn::SceneMusicBalance, 0, kSetAlways);
    TTesObjRef room = Make(root, eScenes, "room");
    room.SetBool(xn::SceneIsMenu, false, kSetAlways);
    room.SetStringWx(xn::SceneBackgroundMusic, L"", kSetAlways);
    std::vector<wxString> lines;
    TSScene::DumpAll(lines, root);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(Utf8(lines)[1], "Scene: \"menu\" (Id: " + Id(menu) + "), Menu, Brightness: 100%");
    EXPECT_EQ(Utf8(lines)[2], "Background Music: music/theme.ogg, Volume: -6, Balance: 0");
    // Brightness, volume and balance are not set for "room", so only the parts of its lines that
    // don't depend on them are compared. A find result of 0 means that the line starts with the
    // text.
    EXPECT_EQ(Utf8(lines)[4].find("Scene: \"room\""), 0u);
    EXPECT_NE(Utf8(lines)[4].find(", Playable Scene, "), std::string::npos);
    EXPECT_EQ(Utf8(lines)[5].find("Background Music: , Volume: "), 0u);
}
