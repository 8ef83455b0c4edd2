// The table globals, object lists with their cached link lists, objects that
// scripts create, duplicate and remove, and the traceback method.
#include "LuaTestSupport.h"

#include <vector>

#include "data/store/TEventHandlerInterface.h"
#include "platform/tests/LogCapture.h"

namespace {

class TablesAndListsTest : public LuaTest {
protected:
    // The order of creation matters: the tests expect Anna at position 1 and Cleo at position 3.
    // Door is made under hall in SceneObjects, so that link list starts with one entry.
    void SetUp() override {
        LuaTest::SetUp();
        for (const char* name : {"Anna", "Ben", "Cleo"})
            MakeObject(root, eCharacters, name);
        hall = MakeObject(root, eScenes, "Hall");
        door = MakeObject(root, eObjects, "Door", hall, xn::SceneObjects);
        SetGlobal("hall", hall);
        SetGlobal("door", door);
    }
    // These refer to the same objects as the Lua globals of the same names; a test about releasing
    // them has to drop both sides.
    TTesObjRef hall, door;
};

// Positions run from 1 to the length. With three characters, 0 and 4 are out of bounds: they give
// nil and a log entry, not an error. An unknown name gives the empty object instead of nil, so a
// script can go on calling methods on it.
TEST_F(TablesAndListsTest, TableGlobalsByPositionAndName) {
    EXPECT_EQ(Eval("#Characters"), "3");
    EXPECT_EQ(Eval("Characters.__len"), "3");
    EXPECT_EQ(Eval("Characters[1].name .. Characters[#Characters].name"), "AnnaCleo");
    EXPECT_EQ(Eval("Characters.Ben.name"), "Ben");
    EXPECT_TRUE(True("Characters.Nobody:isEmpty()"));
    LogCapture log;
    EXPECT_EQ(Eval("Characters[0]"), "nil");
    EXPECT_EQ(Eval("Characters[#Characters + 1]"), "nil");
    EXPECT_NE(log.Text().find("Index out of bounds 0"), std::string::npos);
    EXPECT_NE(log.Text().find("Index out of bounds 4"), std::string::npos);
    // pairs meets just the table's own key; the rows are reached by position or name and do not
    // show up in a walk.
    EXPECT_EQ(
        Eval("(function() local keys = '' for k in pairs(Characters) do keys = keys .. k end return keys "
             "end)()"),
        "tableId");
}

// Calling the metatable makes an empty list that a script fills itself. Here an unknown name or
// position gives plain nil, in contrast to the table globals. Looking up a name that is not there
// has to pass over the whole list, so the 5 stored as its third element is met and raises a type
// error.
TEST_F(TablesAndListsTest, EmptyListsAndWalkedLists) {
    EXPECT_EQ(Eval("#getmetatable(Characters)()"), "0");
    ASSERT_EQ(Run("list = getmetatable(Characters)() list[1] = Characters.Ben list[2] = Characters.Anna"),
              "");
    EXPECT_EQ(Eval("list.Anna.name .. #list"), "Anna2");
    EXPECT_EQ(Eval("list.Nobody"), "nil");
    EXPECT_EQ(Eval("list[5]"), "nil");
    EXPECT_NE(Run("list[3] = 5 local x = list.Nobody").find("Tessarline.TTessarlineObject"),
              std::string::npos);
}

// rawequal compares identity without consulting a metamethod, so it proves that the same Lua table
// came back.
TEST_F(TablesAndListsTest, LinkListsAreCachedUntilTheFieldChanges) {
    ASSERT_EQ(Run("first = hall:getLinks(VSceneObjects) again = hall:getLinks(VSceneObjects) "
                  "actions = hall:getLinks(VSceneActions)"),
              "");
    EXPECT_TRUE(True("rawequal(first, again) and #first == 1 and rawequal(first.Door, door)"));
    // A new object in SceneObjects makes the next getLinks build another list. The table a script
    // already holds stays a snapshot with its one entry.
    TTesObjRef window = MakeObject(root, eObjects, "Window", hall, xn::SceneObjects);
    EXPECT_TRUE(True("not rawequal(first, hall:getLinks(VSceneObjects))"));
    EXPECT_TRUE(True("#first == 1 and #hall:getLinks(VSceneObjects) == 2"));
    EXPECT_TRUE(True("rawequal(actions, hall:getLinks(VSceneActions))")); // another field's list stays
}

TEST_F(TablesAndListsTest, NameIndexFindsTheFirstOfTwoNamesakes) {
    TTesObjRef second = MakeObject(root, eObjects, "Door", hall, xn::SceneObjects);
    ASSERT_EQ(Run("links = hall:getLinks(VSceneObjects)"), "");
    EXPECT_TRUE(True("rawequal(links.Door, links[1]) and not rawequal(links.Door, links[2])"));
}

// The index belongs to the table itself: a script's own tostring does not
// lead a lookup to another list.
TEST_F(TablesAndListsTest, NameIndexIgnoresTheScriptsTostring) {
    // The replaced tostring gives both lists the same text. An index kept under that text would
    // let b.Window find the Window of list a; the assert demands nil there.
    MakeObject(root, eObjects, "Window", hall, xn::SceneObjects);
    EXPECT_EQ(Run("tostring = function() return 'table: 0x00000001' end "
                  "local a, b = hall:getLinks(VSceneObjects), hall:getLinks(VSceneActions) "
                  "assert(a.Window.name == 'Window' and b.Window == nil)"),
              "");
}

TEST_F(TablesAndListsTest, CreatePlacesTheObjectAndMarksItTemporary) {
    ASSERT_EQ(Run("made = hall:create(VSceneObjects, 'Made')"), "");
    EXPECT_TRUE(True("made.name == 'Made' and rawequal(made.parent, hall)"));
    // A field that does not link to objects names no table to create in. The comparison is exact,
    // so the message must arrive without a chunk name or line in front.
    EXPECT_EQ(Run("hall:create(VCharacterName, 'x')"),
              "don't know which table the field " + std::to_string(xn::CharacterName) + " has");
    struct Counter : TEventHandlerInterface {
        void HandleEvent(int32_t, TTessarlineObject*) override { ++calls; }
        int calls = 0;
    } counter;
    // The test asks for at least one call, not for an exact number. The listener comes off right
    // after the creation, because counter is a local that hall outlives.
    hall.AddListener(&counter, false);
    ASSERT_EQ(Run("early = hall:create(VSceneObjects, 'Early', door)"), "");
    hall.RemoveListener(&counter);
    EXPECT_GE(counter.calls, 1);
    // The third argument of create, door, puts the new object before it. Sorting by order makes
    // the check independent of the sequence getLinks returns; Made is in the list too and sorts
    // after the two that are compared.
    EXPECT_EQ(Eval("(function() local l = hall:getLinks(VSceneObjects) table.sort(l, function(a, b) return "
                   "a.order < b.order end) return l[1].name .. l[2].name end)()"),
              "EarlyDoor");
}

// Door was made from C++ and is not temporary, so remove refuses it. For the second object the
// global must be cleared first, since it would keep the userdata alive; the weak table does not,
// so nil there shows that nothing else held it.
TEST_F(TablesAndListsTest, OnlyTemporaryObjectsCanBeRemoved) {
    EXPECT_EQ(Run("door:remove()"), "can't remove an object which is not temporary");
    ASSERT_EQ(Run("made = hall:create(VSceneObjects, 'Made') weak = setmetatable({made}, {__mode = 'v'}) "
                  "made:remove() made = nil collectgarbage() collectgarbage()"),
              "");
    EXPECT_EQ(Eval("weak[1]"), "nil"); // the removed object's userdata was released
    EXPECT_EQ(hall.GetListCount(xn::SceneObjects), 1);
}

// The copy gets its own text object: one more row in the text table, the same name, and the copy
// as its parent. Removing the copy must bring both counts back to where they were.
TEST_F(TablesAndListsTest, DuplicateCopiesEveryLevelAndRemoveTakesThemAll) {
    TTesObjRef text = MakeObject(root, eTexts, "DoorName", door, xn::ObjectName);
    door->LinkObject(xn::ObjectName, text.GetRef(), false);
    int32_t textsBefore = root.GetObjectCount(eTexts);
    ASSERT_EQ(Run("copy = door:duplicate('Door2')"), "");
    EXPECT_TRUE(True("copy.name == 'Door2' and rawequal(copy.parent, hall)"));
    EXPECT_EQ(root.GetObjectCount(eTexts), textsBefore + 1);
    EXPECT_TRUE(
        True("copy.ObjectName.name == 'DoorName' and not rawequal(copy.ObjectName, door.ObjectName)"));
    EXPECT_TRUE(True("rawequal(copy.ObjectName.parent, copy)"));
    ASSERT_EQ(Run("copy:remove()"), "");
    EXPECT_EQ(root.GetObjectCount(eTexts), textsBefore);
    EXPECT_EQ(hall.GetListCount(xn::SceneObjects), 1);
}

// The game object owns the whole game: copying it would copy everything
// (again with every call), and a game has one.
TEST_F(TablesAndListsTest, TheGameObjectIsNotDuplicated) {
    // The scene with its bench gives a copy of the game something to multiply, so an attempt that
    // starts copying before it refuses would show in the counts.
    TTesObjRef scene = MakeObject(root, eScenes, "Garden", root.GetGameObject(), xn::GameSceneLinks);
    MakeObject(root, eObjects, "Bench", scene, xn::SceneObjects);
    std::vector<int32_t> before;
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table)
        before.push_back(root.GetObjectCount(table));
    EXPECT_EQ(Run("game:duplicate('Game2')"), "can't duplicate the game object: a game has only one");
    // Naming another parent and field does not get round the refusal.
    EXPECT_EQ(Run("game:duplicate('Game2', hall, VSceneObjects)"),
              "can't duplicate the game object: a game has only one");
    for (int32_t table = 0; table < TTessarline::kTableCount; ++table)
        EXPECT_EQ(root.GetObjectCount(table), before[static_cast<size_t>(table)]) << table;
    // The empty object is no error: its duplicate is the empty object again.
    EXPECT_TRUE(True("emptyObject:duplicate('Nothing'):isEmpty()"));
}

// Clearing the data releases what scripts made and the cached lists with it.
TEST_F(TablesAndListsTest, ScriptMadeObjectsAndListsEndWithTheirData) {
    ASSERT_EQ(Run("weak = setmetatable({hall:create(VSceneObjects, 'Made'), hall:getLinks(VSceneObjects)}, "
                  "{__mode = 'v'}) hall = nil door = nil"),
              "");
    // The C++ references go as the Lua globals did, before ClearData; what is left in the weak
    // table keeps neither the object nor the list alive.
    hall = TTesObjRef();
    door = TTesObjRef();
    root.ClearData();
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("weak[1]"), "nil");
    EXPECT_EQ(Eval("weak[2]"), "nil");
}

// Storing the result in a local before returning it avoids a tail call. A tail call would reuse
// the frame, and the stack would be too short to be cut in the middle.
TEST_F(TablesAndListsTest, TracebackOfADeepStackShowsBothEnds) {
    ASSERT_EQ(Run("function deep(n) if n == 0 then return emptyObject.debug('msg') end "
                  "local t = deep(n - 1) return t end text = deep(30)"),
              "");
    std::string text = Eval("text");
    EXPECT_EQ(text.rfind("msg\nstack traceback:", 0), 0u);
    size_t levels = 0;
    // A level starts with a newline and a tab, and so does the "..." line, which is why the
    // expected sum is 12 levels from the top, 1 for the dots and 10 from the bottom.
    for (size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at + 1))
        ++levels;
    EXPECT_EQ(levels, 12u + 1u + 10u);
    EXPECT_NE(text.find("\n\t...\n\t"), std::string::npos);
    EXPECT_NE(text.find("in main chunk"), std::string::npos);
    // As a message handler of xpcall, debug receives the error message and puts the trace under
    // it.
    EXPECT_TRUE(True("select(2, xpcall(function() error('e') end, emptyObject.debug)):find(':1: e\\nstack "
                     "traceback:', 1, true) ~= nil"));
}

} // namespace
