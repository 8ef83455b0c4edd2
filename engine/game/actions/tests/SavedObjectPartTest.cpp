// The parts of the saved object and of the one under the cursor.
// SaveObject keeps the one under the cursor as the saved one (GameSavedObject
// follows). ExecSavedobject: the saved object takes the place of the one
// under the cursor; an object other than the saved one is left first, then
// the saved one becomes current (GameCurrentObject follows) and is clicked.
// IfCurrentObject tests what kind of object is under the cursor.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/control/TGameControl.h"
#include "game/entities/ObjectComponents.h"
#include "game/scenes/TObjectUnderCursor.h"

namespace {

using actiontest::ActionTest;
using actiontest::TPart;

constexpr int32_t kLeaveType = 2;
constexpr int32_t kImmediateClickType = 7;

// The first scene "Room" holds a lamp and a door; each marks its leave and
// its click actions in the Lua string "marks". It also holds the item "key".
// A second scene "Hall" is where the hero is sent to be off the active scene.
class SavedObjectPart : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("saved.keb", [](TTessarlineGame& root) {
            TTesObjRef room = root.GetGameObject().GetLink(xn::GameFirstScene);
            for (const char* name : {"lamp", "door"}) {
                TTesObjRef object = root.CreateObject(eObjects, room, xn::SceneObjects, true);
                object.SetName(TUtf8String::FromCStr(name));
                object.SetPoint(xn::ObjectPosition, wxPoint(100, 100), kSetQuiet);
                AddMarkingAction(root, object, kLeaveType, std::string(name) + "-leave ");
                AddMarkingAction(root, object, kImmediateClickType, std::string(name) + "-click ");
            }
            TTesObjRef key = root.CreateObject(eObjects, room, xn::SceneObjects, true);
            key.SetName(TUtf8String::FromCStr("key"));
            key.SetBool(xn::ObjectIsItem, true, kSetQuiet);
            playertest::MakeObject(root, eScenes, "Hall");
        }));
    }
    static void AddMarkingAction(TTessarlineGame& root, const TTesObjRef& object, int32_t type,
                                 const std::string& mark) {
        TTesObjRef action = root.CreateObject(eActions, object, xn::ObjectActions, true);
        action.SetInt(xn::ActionExecutionType, type, kSetQuiet);
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, ac::ExecuteScript, kSetQuiet);
        part.SetStringUtf8(xn::ActionPartString,
                           TUtf8String::FromCStr(("marks = marks .. '" + mark + "'").c_str()), kSetQuiet);
    }
    int32_t EntityOf(const char* name) { return control->GetEntityOfObject(Find(eObjects, name)); }
    static TTesObjRef DataOf(int32_t entity) {
        return entity < 0 ? TTesObjRef()
                          : TTesObjRef::FromObject(GetEntityDataObject(static_cast<uint32_t>(entity)));
    }
    TTesObjRef Hero() { return control->GetCurrentCharacter()->GetDataObject(); }
    // The entity of a named object of the scene; "hero" the current character,
    // nullptr none.
    int32_t EntityNamed(const char* name) {
        if (name == nullptr) return -1;
        if (std::string(name) == "hero") return control->GetEntityOfObject(Hero());
        return EntityOf(name);
    }
    TObjectUnderCursor& Cursor() { return control->GetObjectUnderCursor(); }
};

TEST_F(SavedObjectPart, TheSavedObjectIsClickedAfterTheOneUnderTheCursorIsLeft) {
    struct Case {
        const char* name;
        const char* under; // nullptr: nothing under the cursor
        const char* saved; // nullptr: nothing saved
        bool heroElsewhere;
        std::string marks;
    };
    const Case cases[] = {
        {"nothing under the cursor", nullptr, "door", false, "door-click "},
        {"the saved object under the cursor", "door", "door", false, "door-click "},
        {"another object, the hero on the scene", "lamp", "door", false, "lamp-leave door-click "},
        {"another object, the hero elsewhere", "lamp", "door", true, "lamp-leave door-click "},
        {"nothing saved", "lamp", nullptr, false, "lamp-leave "},
    };
    TTesObjRef hero = control->GetCurrentCharacter()->GetDataObject();
    const TTesObjRef room = hero.GetLink(xn::CharacterScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        const TTesObjRef saved = c.saved != nullptr ? Find(eObjects, c.saved) : TTesObjRef();
        RestoreSavedObject(Cursor(), c.saved != nullptr ? EntityOf(c.saved) : -1);
        Cursor().current = c.under != nullptr ? EntityOf(c.under) : -1;
        hero.SetLink(xn::CharacterScene, c.heroElsewhere ? Find(eScenes, "Hall") : room, false);

        StartAction(MakeAction("Swap", {TPart{.command = ac::ExecSavedobject}}));
        for (int frame = 0; frame < 3; ++frame)
            Frame();

        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(Cursor().current, Cursor().saved);
        const TTesObjRef current = Game().GetLink(xn::GameCurrentObject);
        EXPECT_TRUE(saved.IsEmpty() ? current.IsEmpty() : current == saved);
        EXPECT_FALSE(Logged("action part 100"));
    }
    hero.SetLink(xn::CharacterScene, room, false);
}

TEST_F(SavedObjectPart, SaveObjectKeepsTheObjectUnderTheCursor) {
    struct Case {
        const char* name;
        const char* under;  // nullptr: nothing under the cursor
        const char* before; // what was saved before
    };
    const Case cases[] = {
        {"an object, nothing saved before", "lamp", nullptr},
        {"an object in place of another", "lamp", "door"},
        {"the character", "hero", "door"},
        {"nothing under the cursor clears the saved one", nullptr, "door"},
        {"the saved object again", "door", "door"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = EntityNamed(c.before);
        const int32_t under = EntityNamed(c.under);
        ASSERT_TRUE(c.under == nullptr || under != -1);
        RestoreSavedObject(Cursor(), before);
        Game().SetLink(xn::GameSavedObject, DataOf(before), false);
        Cursor().current = under;
        actiontest::FieldWrites writes(Game(), xn::GameSavedObject);

        StartAction(MakeAction("Keep", {TPart{.command = ac::SaveObject}}));
        Frame();

        EXPECT_EQ(Cursor().saved, under);
        EXPECT_EQ(Cursor().current, under);
        const TTesObjRef saved = Game().GetLink(xn::GameSavedObject);
        EXPECT_TRUE(c.under == nullptr ? saved.IsEmpty() : saved == DataOf(under));
        if (under != before) EXPECT_EQ(writes.count, 1) << "written with notification";
    }
}

// The pair as a game uses it: the object kept by one action is the one the
// other clicks once the cursor has moved on.
TEST_F(SavedObjectPart, TheObjectKeptBySaveObjectIsTheOneExecSavedobjectClicks) {
    ASSERT_TRUE(RunLuaString("marks = ''"));
    RestoreSavedObject(Cursor(), -1);
    Cursor().current = EntityOf("lamp");
    StartAction(MakeAction("Keep", {TPart{.command = ac::SaveObject}}));
    Frame();
    Cursor().current = EntityOf("door");
    StartAction(MakeAction("Swap", {TPart{.command = ac::ExecSavedobject}}));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(Marks(), "door-leave lamp-click ");
    EXPECT_EQ(Cursor().current, EntityOf("lamp"));
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject) == Find(eObjects, "lamp"));
}

TEST_F(SavedObjectPart, IfCurrentObjectTestsTheKindOfTheObjectUnderTheCursor) {
    struct Case {
        const char* under; // nullptr: nothing under the cursor
        int32_t mode;
        bool holds;
    };
    const Case cases[] = {
        {nullptr, 0, false}, {nullptr, 1, true}, {nullptr, 2, false}, {nullptr, 3, false},
        {nullptr, 4, false}, {"lamp", 0, true},  {"lamp", 1, false},  {"lamp", 2, true},
        {"lamp", 3, false},  {"lamp", 4, false}, {"key", 0, true},    {"key", 1, false},
        {"key", 2, false},   {"key", 3, true},   {"key", 4, false},   {"hero", 0, true},
        {"hero", 1, false},  {"hero", 2, false}, {"hero", 3, false},  {"hero", 4, true},
        {nullptr, 5, true},  {"lamp", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.under ? c.under : "nothing") << " mode " << c.mode);
        ASSERT_TRUE(RunLuaString("marks = ''"));
        Cursor().current = EntityNamed(c.under);
        ASSERT_TRUE(c.under == nullptr || Cursor().current != -1);
        StartAction(
            MakeAction("Kind", actiontest::Branches(TPart{.command = ac::IfCurrentObject, .i = c.mode})));
        Frame();
        EXPECT_EQ(Marks(), c.holds ? "t" : "f");
    }
}

} // namespace
