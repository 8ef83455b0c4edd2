// Texts in the order the editor's lists show them, and dialog parts'
// outline numbers.

#include "DataLayerFixture.h"

#include "data/schema/GameOrderTexts.h"
#include "datalayer/ProjectOrder.h"

namespace {

using dltest::DataLayerTest;

// Builds small object trees through Make and checks the order in which their texts and dialog
// parts are reported. Said hangs a text under an action by way of a new action part, so the first
// test steers the order through its two actions alone. Reorder then changes positions without
// touching names, which tells numbering by position from sorting by name.
class ProjectOrderTest : public DataLayerTest {
protected:
    TTesObjRef Said(const TTesObjRef& action, const char* name) {
        TTesObjRef part = Make(eActionParts, "part", action, xn::ActionActionParts);
        TTesObjRef text = Make(eTexts, name, part, xn::ActionPartLink);
        TRecordList records(1);
        records[0].text = TUtf8String::FromCStr(name);
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
        return text;
    }
};

TEST_F(ProjectOrderTest, ListsFollowOrderingNumbersNotNames) {
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    TTesObjRef b = Make(eActions, "b", scene, xn::SceneActions);
    TTesObjRef a = Make(eActions, "a", scene, xn::SceneActions);
    Said(b, "in b");
    Said(a, "in a");
    TObjectVector project, game;
    EXPECT_TRUE(GetObjectsInProjectOrder(*root, eTexts, project, true));
    GetObjectsInGameOrder(*root, eTexts, game, true);
    // b was made before a, so project order starts with its text; game order puts a's text first
    // for the same tree.
    EXPECT_EQ(dltest::Names(project), (std::vector<std::string>{"in b", "in a"}));
    EXPECT_EQ(dltest::Names(game), (std::vector<std::string>{"in a", "in b"}));
    a.Reorder(0);
    // Emptied so that the next comparison sees just the second call's texts.
    project.clear();
    GetObjectsInProjectOrder(*root, eTexts, project, true);
    EXPECT_EQ(dltest::Names(project), (std::vector<std::string>{"in a", "in b"}));
}

TEST_F(ProjectOrderTest, OutlineNumberCountsEachDialogLevelFromTheTop) {
    TTesObjRef character = Make(eCharacters, "Anna");
    TTesObjRef dialog = Make(eDialogs, "Talk", character, xn::CharacterDialogs);
    TTesObjRef first = Make(eDialogParts, "first", dialog, xn::DialogDialogParts);
    TTesObjRef second = Make(eDialogParts, "second", dialog, xn::DialogDialogParts);
    TTesObjRef sub = Make(eDialogs, "sub", second, xn::DialogPartNextDialog);
    TTesObjRef inner1 = Make(eDialogParts, "inner1", sub, xn::DialogDialogParts);
    TTesObjRef inner2 = Make(eDialogParts, "inner2", sub, xn::DialogDialogParts);
    EXPECT_EQ(GetDialogPartOutlineNumber(first).ToUtf8(), "1.");
    EXPECT_EQ(GetDialogPartOutlineNumber(second).ToUtf8(), "2.");
    // inner1 is the first part of sub, which hangs on part 2 of Talk, so its path reads 2, then 1.
    EXPECT_EQ(GetDialogPartOutlineNumber(inner1).ToUtf8(), "2.1.");
    EXPECT_EQ(GetDialogPartOutlineNumber(inner2).ToUtf8(), "2.2.");
    inner2.Reorder(0);
    EXPECT_EQ(GetDialogPartOutlineNumber(inner2).ToUtf8(), "2.1.") << "by ordering number";
    // An object that is no dialog part gets an empty text.
    EXPECT_EQ(GetDialogPartOutlineNumber(character).ToUtf8(), "");
}

} // namespace
