// A part whose link names another kind of object than the part reads is
// refused: one line that names the part as the editor does, the part is
// done (an If counts as false), and the action goes on. Links of the right
// kind, empty links and links to missing objects (logged by the part's own
// read) are not refused.

#include "game/actions/tests/ActionTestFixture.h"

#include "data/schema/TSCharacter.h"
#include "game/actions/PartDeclarations.h"
#include "game/control/TSceneControl.h"

namespace {

using actiontest::ActionTest;
using actiontest::Branches;
using actiontest::Mark;
using actiontest::TPart;

class LinkKinds : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("game.ked"));
        hero = control->GetCurrentCharacter()->GetDataObject();
        room = control->GetActiveScene()->GetDataObject();
        hall = playertest::MakeObject(Root(), eScenes, "Hall");
        door = Root().CreateObject(eObjects, hall, xn::SceneObjects, true);
        door.SetName(TUtf8String::FromCStr("Door"));
    }
    // "... of '<label>' action part of action '<action>' (data id: <id>) ".
    std::string Named(const char* label, const TTesObjRef& action) const {
        return std::string(" of '") + label + "' action part of action '" + action.GetName().c_str() +
               "' (data id: " + std::to_string(action.GetRef().objectId) + ") ";
    }

    static TTesObjRef FirstPart(const TTesObjRef& action) {
        TObjectVector parts;
        action.GetLinkedObjects(xn::ActionActionParts, parts);
        return parts.empty() ? TTesObjRef() : parts.front();
    }

    TTesObjRef hero, room, hall, door;
};

TEST_F(LinkKinds, APartWithALinkOfAnotherKindIsDoneWithOneLineAndTheActionGoesOn) {
    TTesObjRef stone = Root().CreateObject(eObjects, room, xn::SceneObjects, true);
    stone.SetName(TUtf8String::FromCStr("Stone"));
    const TTesObjRef meter = MakeValue("Meter", 7);
    const int32_t fadeTime = door.GetInt(xn::ObjectTimeToDestVisibility);
    struct Case {
        TPart part;
        const char* link;
        const char* label;
        const char* said;
    };
    const Case cases[] = {
        {{.command = ac::ChangeScene, .link = hall},
         "Link 'Hall'",
         "Change scene",
         "is a scene; the part needs a scene object"},
        {{.command = ac::AddRemoveItem, .link = stone},
         "Link 'Stone'",
         "Add or remove item",
         "is a scene object; the part needs an item"},
        {{.command = ac::FadeObject, .altInt = 300, .link = door, .altLink = hero},
         "Second link 'Hero'",
         "Fade object",
         "is a character; the part needs a value"},
        {{.command = ac::ShowText, .altLink = meter},
         "Second link 'Meter'",
         "Show text",
         "is a value; the part needs a character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RunLuaString("marks = ''");
        const TTesObjRef action = MakeAction(c.label, {c.part, Mark("a")});
        for (int run = 0; run < 2; ++run) {
            StartAction(action);
            Frame();
        }
        EXPECT_EQ(Marks(), "aa") << "the next part ran in the same frame, in each run";
        EXPECT_EQ(CountLogged(c.link + Named(c.label, action) + c.said), 1u) << log->Text();
    }
    EXPECT_FALSE(control->GetSceneControl().IsChangeInProgress()) << "no change of scene was asked for";
    EXPECT_EQ(hero.GetListCount(xn::CharacterItems), 0) << "the scene object was not given";
    EXPECT_EQ(door.GetInt(xn::ObjectTimeToDestVisibility), fadeTime) << "the door was not faded";
}

TEST_F(LinkKinds, ARefusedConditionPassesItsBranchOver) {
    const TTesObjRef action = MakeAction("If", Branches({.command = ac::IfCharacter, .link = hall}));
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "f");
    EXPECT_EQ(
        CountLogged("Link 'Hall'" + Named("If character", action) + "is a scene; the part needs a character"),
        1u);
}

TEST_F(LinkKinds, LinksOfTheKindsThePartReadsAreNotRefused) {
    TTesObjRef key = MakeItem("Key");
    TTesObjRef net = Root().CreateObject(eObjects, room, xn::SceneObjects, true);
    net.SetBool(xn::ObjectIsItem, true, kSetQuiet);
    TTesObjRef look = playertest::MakeObject(Root(), eButtons, "Look");
    look.SetInt(xn::ButtonType, 6, kSetQuiet);
    const TTesObjRef action = MakeAction(
        "Right",
        {TPart{.command = ac::AddRemoveItem, .link = key},
         TPart{.command = ac::AddRemoveItem, .link = net, .altLink = hero},
         TPart{.command = ac::SetCommand, .link = look}, TPart{.command = ac::FadeObject, .link = door},
         TPart{.command = ac::IfCharacter, .link = hero}, Mark("a"), TPart{.command = ac::Endif}});
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_TRUE(TSCharacter(hero).HasItem(key)) << "an item of the game's items";
    EXPECT_TRUE(TSCharacter(hero).HasItem(net)) << "an item that lies in a scene";
    EXPECT_EQ(Game().GetLink(xn::GameActiveCommand), look) << "a command of the second command type";
    EXPECT_FALSE(Logged("the part needs")) << log->Text();
}

// A link to an object the game does not have reads as empty: the part's own
// read names it, and the kind is not judged.
TEST_F(LinkKinds, ALinkToAMissingObjectIsLoggedAsMissingOnly) {
    const TTesObjRef action = MakeAction("Gone", {});
    const TTesObjRef part = AddPart(action, TPart{.command = ac::SetValue, .i = 0, .altInt = 1});
    AddPart(action, Mark("a"));
    ASSERT_TRUE(part.Get()->SetLinkFieldEx(xn::ActionPartLink, TObjectId(99, eScenes), false));
    StartAction(action);
    Frame();
    EXPECT_EQ(Marks(), "a");
    EXPECT_EQ(CountLogged("which the game does not have"), 1u) << log->Text();
    EXPECT_FALSE(Logged("the part needs")) << log->Text();
}

// A part's links are checked when its run reads the action's parts, and
// again whenever a link of an action part has changed since (as a script or
// the debugger changes one while the game runs): a part that passed by its
// links' tables and then names the wrong kind is refused as one loaded so.
TEST_F(LinkKinds, APartWhoseLinkChangesWhileTheGameRunsIsRefusedAsOneLoadedSo) {
    TTesObjRef meter = MakeValue("Meter", 7);
    struct Case {
        const char* what;
        std::vector<TPart> parts;
        const char* label;
        const char* said;
        const char* marks;
        // The value after both runs: only the first one set it.
        int32_t meterAfter;
    };
    const Case cases[] = {
        {"a value part", {TPart{.command = ac::SetValue, .i = 1, .altInt = 1, .link = meter}, Mark("a")},
         "Set value", "is a scene; the part needs a value", "aa", 8},
        {"a condition", Branches({.command = ac::IfCharacter, .link = hero}), "If character",
         "is a scene; the part needs a character", "tf", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLuaString("marks = ''");
        meter.SetInt(xn::ValueInt, 7, kSetQuiet);
        const TTesObjRef action = MakeAction(c.label, c.parts);
        StartAction(action);
        Frame();
        // The next run of the action takes over the part list the last one
        // read, and what passed in it.
        FirstPart(action).SetLink(xn::ActionPartLink, hall, true);
        StartAction(action);
        Frame();
        EXPECT_EQ(Marks(), c.marks) << "the refused part was done, the rest ran";
        EXPECT_EQ(meter.GetInt(xn::ValueInt), c.meterAfter);
        EXPECT_EQ(CountLogged("Link 'Hall'" + Named(c.label, action) + c.said), 1u) << log->Text();
    }
}

// Within a run too: a part that passed on one step is checked again on the
// next once its link has changed.
TEST_F(LinkKinds, APartOfARunningActionIsCheckedAgainAfterItsLinkChanged) {
    const TTesObjRef meter = MakeValue("Meter", 0);
    const TTesObjRef action =
        MakeAction("Loop", {TPart{.command = ac::SetValue, .i = 1, .altInt = 1, .link = meter},
                            TPart{.command = ac::MakePause, .i = 0}, TPart{.command = ac::Goto, .i = 1, .altInt = 1}});
    StartAction(action);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    const int32_t counted = meter.GetInt(xn::ValueInt);
    EXPECT_GE(counted, 2) << "the loop set the value on its steps";
    FirstPart(action).SetLink(xn::ActionPartLink, hall, true);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(meter.GetInt(xn::ValueInt), counted) << "the part was refused on every step after the change";
    EXPECT_EQ(CountLogged("Link 'Hall'" + Named("Set value", action) + "is a scene; the part needs a value"), 1u)
        << log->Text();
    DeleteAllActions();
}

TEST(PartDeclarationTable, NamesEachBuiltInPartAndNoOther) {
    ASSERT_NE(FindPartDeclaration(ac::ChangeScene), nullptr);
    EXPECT_STREQ(FindPartDeclaration(ac::ChangeScene)->label, L"Change scene");
    EXPECT_EQ(FindPartDeclaration(ac::ChangeMusic), nullptr) << "no built-in behaviour";
    EXPECT_EQ(FindPartDeclaration(7), nullptr);
    EXPECT_EQ(FindPartDeclaration(1000), nullptr);
    EXPECT_TRUE(FindPartDeclaration(ac::Goto)->link.IsEmpty()) << "reads no link";
    EXPECT_EQ(FindPartDeclaration(ac::SetCommand)->link.Names(), wxString(L"a command"))
        << "the two command types read as one";
    EXPECT_EQ(FindPartDeclaration(ac::HideObjectText)->link.Names(), wxString(L"an object or a character"));
}

} // namespace
