// ExecSavedobject: the saved object takes the place of the one under the
// cursor. An object other than the saved one is left first, then the saved
// one becomes current (GameCurrentObject follows) and is clicked.

#include "game/actions/tests/ActionTestFixture.h"

#include "game/control/TGameControl.h"
#include "game/scenes/TObjectUnderCursor.h"

namespace {

using actiontest::ActionTest;
using actiontest::TPart;

constexpr int32_t kLeaveType = 2;
constexpr int32_t kImmediateClickType = 7;

// The first scene "Room" holds a lamp and a door; each marks its leave and
// its click actions in the Lua string "marks". A second scene "Hall" is
// where the hero is sent to be off the active scene.
class SavedObjectPart : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("saved.keb", [](TTessarlineGame& root) {
            TTesObjRef room = root.GetGameObject().GetLink(xn::GameFirstScene);
            for (const char* name : {"lamp", "door"}) {
                TTesObjRef object = root.CreateObject(eObjects, room, xn::SceneObjects, true);
                object.SetName(TUtf8String::FromCStr(name));
                object.SetPoint(xn::ObjectPosition, wxPoint(100, 100), 2);
                AddMarkingAction(root, object, kLeaveType, std::string(name) + "-leave ");
                AddMarkingAction(root, object, kImmediateClickType, std::string(name) + "-click ");
            }
            playertest::MakeObject(root, eScenes, "Hall");
        }));
    }
    static void AddMarkingAction(TTessarlineGame& root, const TTesObjRef& object, int32_t type,
                                 const std::string& mark) {
        TTesObjRef action = root.CreateObject(eActions, object, xn::ObjectActions, true);
        action.SetInt(xn::ActionExecutionType, type, 2);
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, ac::ExecuteScript, 2);
        part.SetStringUtf8(xn::ActionPartString,
                           TUtf8String::FromCStr(("marks = marks .. '" + mark + "'").c_str()), 2);
    }
    TTesObjRef Find(int32_t table, const char* name) {
        TObjectVector all;
        Root().GetObjects(table, all, false);
        for (const TTesObjRef& object : all)
            if (std::string(object.GetName().c_str()) == name) return object;
        return TTesObjRef();
    }
    int32_t EntityOf(const char* name) { return control->GetEntityOfObject(Find(eObjects, name)); }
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

} // namespace
