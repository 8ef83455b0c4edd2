// A new game root: its tables, its game object and the game object's defaults.
#include "data/schema/TTessarlineGame.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTable.h"

namespace {

// Builds new game roots and checks what they hold before any data is loaded: the tables and their
// order, the game object's default values and the objects it owns. Each test makes its own root,
// and the two helpers turn tables and linked objects into plain lists that can be compared whole,
// order included. Further tests cover a reset to a new game, the C random generator and the game
// id.
std::vector<int> CreationOrder(const TTessarline& root) {
    std::vector<int> order;
    for (TTable* table : root.GetTablesInOrder())
        order.push_back(table->GetTableIndex());
    return order;
}

// The names come from the InterfaceClassName field and not from the objects' own names, so this
// helper suits links to interface classes only.
std::vector<std::string> LinkedObjectNames(const TTesObjRef& object, int field) {
    TObjectVector linked;
    object.GetLinks(field, 1, linked);
    std::vector<std::string> names;
    for (const TTesObjRef& entry : linked)
        names.push_back(entry.GetStringWx(xn::InterfaceClassName).ToUtf8());
    return names;
}

} // namespace

TEST(GameRoot, Has44TablesCreatedLoadingsFirstThenByIndex) {
    TTessarlineGame root;
    std::vector<int> expected = {eLoadings};
    // Loadings was put in front already, so the loop leaves it out and the rest follow by rising
    // index.
    for (int index = 0; index < kGameTableCount; ++index)
        if (index != eLoadings) expected.push_back(index);
    EXPECT_EQ(CreationOrder(root), expected);
}

TEST(GameRoot, TablesAreFindableByTheirThreeNames) {
    TTessarlineGame root;
    EXPECT_EQ(root.GetTableIndexByClassName(L"eCharacters", false), eCharacters);
    EXPECT_EQ(root.GetTableIndexByPluralName(L"AudioBusses", false), eAudioBusses);
    EXPECT_EQ(root.GetTableIndexBySingularName(L"CommentSetEntry", false), eCommentSetEntries);
    // Lookup by class id gives a table index as well, here for id 105.
    EXPECT_EQ(root.GetTableByClassId(105, false), eCharacters);
    EXPECT_EQ(root.GetTable(eActiveTexts)->GetActiveLinkField(), xn::TextSavedObject);
}

TEST(GameRoot, GameObjectGetsWindowAndBufferDefaults) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    EXPECT_EQ(game.GetPoint(xn::GameWindowResolution), wxPoint(640, 480));
    EXPECT_EQ(game.GetInt(xn::GamePicBufferSize), 120000);
    EXPECT_EQ(game.GetInt(xn::GamePreloadedPicBufferSize), 16384);
    EXPECT_EQ(game.GetInt(xn::GameLimitFramerate), 0);
}

TEST(GameRoot, GameObjectOwnsOneLoadingAndOneLanguageThatIsStandard) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    EXPECT_EQ(root.GetObjectCount(eLoadings), 1);
    // The count shows that one loading exists, and this shows that the game object really links
    // it.
    EXPECT_FALSE(game.GetLink(xn::GameLoading).IsEmpty());
    ASSERT_EQ(root.GetObjectCount(eLanguages), 1);
    TObjectVector languages;
    game.GetLinks(xn::GameLanguages, 0, languages);
    ASSERT_EQ(languages.size(), 1u);
    // The standard language must be the very object in the language list, not a second one. The
    // size check above has to stop the test, since front() on an empty vector is undefined.
    EXPECT_EQ(game.GetLink(xn::GameStandardLanguage), languages.front());
}

TEST(GameRoot, GameObjectHasTheFiveInterfaceClassesInOrder) {
    TTessarlineGame root;
    std::vector<std::string> expected = {"MainInterface", "Inventory", "SecondaryInterface",
                                         "OptionsInterface", "Miscellaneous"};
    EXPECT_EQ(LinkedObjectNames(root.GetGameObject(), xn::GameInterfaceClasses), expected);
}

TEST(GameRoot, ResetToNewGameGivesAFreshGameObject) {
    TTessarlineGame root;
    // The extra scene gives the reset something to remove. Afterwards one loading and five
    // interface classes must remain: defaults added on top of the old ones would give two and ten.
    root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, false);
    EXPECT_TRUE(root.ResetToNewGame());
    EXPECT_EQ(root.GetObjectCount(eScenes), 0);
    EXPECT_EQ(root.GetObjectCount(eLoadings), 1);
    EXPECT_EQ(root.GetObjectCount(eInterfaceClasses), 5);
}

// Building a root must not reseed the C generator: a caller that seeded it
// for a repeatable sequence still gets that sequence.
TEST(GameRoot, BuildingARootLeavesTheCRandomSequenceAlone) {
    std::srand(4711);
    int expected = std::rand();
    std::srand(4711);
    // The root is built between seeding and drawing. If it reseeded the generator or drew from it,
    // the next value would no longer be the first one after the seed.
    TTessarlineGame root;
    EXPECT_EQ(std::rand(), expected);
}

TEST(GameRoot, GameIdIsADecimalNumberThatDiffersBetweenGames) {
    TTessarlineGame first, second;
    std::string a = first.GetGameObject().GetStringWx(xn::GameId).ToUtf8();
    std::string b = second.GetGameObject().GetStringWx(xn::GameId).ToUtf8();
    // An empty id would pass the digit check below, because a search in an empty string also gives
    // npos.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos) << a;
    // Two draws from 2^31 values agree once in two billion runs.
    EXPECT_NE(a, b);
}
