// Tree and list actions: a new item's animation in the item's own undo step,
// audio busses and containers named and typed by their menu entry, again
// after undo and redo.

#include <map>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "commands/TreeListActions.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TScriptValue.h"

namespace {

// Calls the editor's tree and list actions directly and checks what each leaves in the object
// links and in the command queue. Created runs a createObject command and hands over the new
// object, on which the tests then call the matching hook, while LastAudio finds an object that an
// action made itself. Most checks compare the queue index or an object id before and after Undo
// and Redo, with DispatchLinkEvents delivering the waiting notices in between.
class TreeListActions : public cmdtest::CommandsTest {
protected:
    TTesObjRef Created(const wxString& command) {
        TScriptValue* result = nullptr;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed command is
        // only recorded here and yields an empty reference, which the callers assert against.
        EXPECT_TRUE(ExecuteCommandString(command, &result, 0, L""));
        return result ? result->GetObject() : TTesObjRef();
    }
    TTesObjRef LastAudio(int32_t field) {
        TObjectVector linked;
        Game().GetLinkObjects(field, 1, linked);
        // The last link is taken as the newest object, and an empty list gives an empty reference.
        return linked.empty() ? TTesObjRef() : linked.back();
    }
};

TEST_F(TreeListActions, ANewItemGetsANewAnimationInOneCaptionedStep) {
    TTesObjRef alone = Created(L"createObject(eObjects,'',VGameItems)");
    const size_t first = Queued();
    OnItemAdded(alone);
    // Outside any group the hook queues two commands, at first and first + 1, and the end mark on
    // the second one closes them into a step of their own.
    ASSERT_EQ(Queued(), first + 2);
    EXPECT_EQ(CommandQueue()->CommandAt(first)->CallerCaption().ToUtf8(), "CmdItemAdded");
    EXPECT_EQ(CommandQueue()->CommandAt(first + 1)->Mark(), kMarkGroupEnd) << "on its own one step";
    // In the list's step for the new row, as the list adds it.
    const size_t start = Queued();
    TTesObjRef item;
    {
        // The group lasts as long as this block. The creation and the hook's commands must both
        // fall inside it, and Undo must wait until it has closed.
        CommandGroup row(CommandGroup::kNamedAfterFirst);
        item = Created(L"createObject(eObjects,'',VGameItems)");
        ASSERT_FALSE(item.IsEmpty());
        OnItemAdded(item);
    }
    const TTesObjRef animation = item.GetLink(xn::ObjectAnimation);
    ASSERT_FALSE(animation.IsEmpty());
    EXPECT_EQ(animation.GetParent(), item);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    // The index names the last command still done. If the row's creation sat at 3, one undo has to
    // leave 2; a higher number would mean that part of the row stayed behind.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), static_cast<int32_t>(start) - 1);
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(item.GetLink(xn::ObjectAnimation).GetRef(), animation.GetRef());
}

// Each case ends with a Redo, so its object stays and the next case with the same field works on a
// longer list.
TEST_F(TreeListActions, AudioObjectsAreNamedAndTypedByTheirEntry) {
    const struct {
        bool bus;
        int32_t field;
        int32_t type;
        const char* name;
    } cases[] = {
        {true, xn::GameAudioMixLinks, 1, "Mixer"},
        {true, xn::GameAudioMixLinks, 6, "Effect"},
        {false, xn::GameAudioContainerLinks, 3, "Sound"},
        {false, xn::GameAudioContainerLinks, 4, "Sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bus)
            AddAudioBusOfType(c.field, Game(), c.type);
        else
            AddAudioContainerOfType(c.field, Game(), c.type);
        const TTesObjRef made = LastAudio(c.field);
        ASSERT_FALSE(made.IsEmpty());
        const TObjectId id = made.GetRef();
        EXPECT_STREQ(made.GetName().c_str(), c.name);
        // Containers keep their type in the same field as busses, so one check serves both kinds.
        EXPECT_EQ(made.GetInt(xn::AudioBusType), c.type);
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        // The list need not be empty after the undo: once "Effect" is undone, "Mixer" is last
        // again. Hence the ids are compared.
        EXPECT_NE(LastAudio(c.field).GetRef(), id);
        ASSERT_TRUE(CommandQueue()->Redo());
        const TTesObjRef back = LastAudio(c.field);
        EXPECT_EQ(back.GetRef(), id);
        EXPECT_STREQ(back.GetName().c_str(), c.name);
        EXPECT_EQ(back.GetInt(xn::AudioBusType), c.type);
    }
    const TTesObjRef last = LastAudio(xn::GameAudioContainerLinks);
    // The delete action for busses takes containers too. "Sync" was made last, so once it is gone
    // the list ends with another object.
    OnDeleteAudioBus(last);
    DispatchLinkEvents();
    EXPECT_NE(LastAudio(xn::GameAudioContainerLinks).GetRef(), last.GetRef());
}

// One structure for every action: new ones run when clicked (type 7).
constexpr const char* kClickActions = R"(<Structures>
  <Structure name="list"><Structure name="action"><Attribute name="filter" type="string"/>
    <Attribute name="defaultExecutionType" type="int"/>
    <Structure name="labels"><Structure name="label"><Attribute name="value" type="int"/></Structure></Structure></Structure></Structure>
  <list name="Actions"><action name="any" filter="\eActions" defaultExecutionType="7"><labels name="labels">
    <label name="#Click" value="7"/></labels></action></list></Structures>)";

// Adds action definitions and a text lookup to the fixture. Both are shared by the whole process,
// as is the option for text parts, so whatever a test sets here has to be put back in TearDown.
class ActionListHooks : public TreeListActions {
protected:
    void SetUp() override {
        TreeListActions::SetUp();
        std::string actions = kClickActions;
        ASSERT_TRUE(LoadDefinitionText(ActionNodes(), ActionTemplates(), actions.data()));
        // The label "#Click" is looked up with "_Name" added, which gives the row text "on click";
        // other keys come back as they are.
        SetTextLookup([](const std::string& key) { return key == "#Click_Name" ? std::string("on click") : key; });
    }
    void TearDown() override {
        SetTextLookup(nullptr);
        EditorSettings().AutoCreateTextActionPart = false;
        ActionNodes().clear();
        ActionTemplates().clear();
        TreeListActions::TearDown();
    }
};

// The loaded definitions have a label for type 7 only. The action of type 7 therefore shows that
// label in place of its stored name, while the one of type 5 shows the name it was given.
TEST_F(ActionListHooks, RowTextsOfActionsAndTexts) {
    TTesObjRef called = Make(eActions, "Called by others");
    called.SetInt(xn::ActionExecutionType, 5, kSetAlways);
    TTesObjRef clicked = Make(eActions, "old name");
    clicked.SetInt(xn::ActionExecutionType, 7, kSetAlways);
    EXPECT_EQ(ObjectDisplayName(called).ToUtf8(), "Called by others");
    EXPECT_EQ(ObjectDisplayName(clicked).ToUtf8(), "on click");
    EXPECT_TRUE(TextDisplayName(TTesObjRef()).IsEmpty());
}

TEST_F(ActionListHooks, ANewActionIsTypedNamedAndGivenItsTextPartInTheListsStep) {
    TTesObjRef hero = Make(eCharacters, "Hero");
    // The new text part is expected to link to the game's first character, so one has to be set
    // before the hook runs.
    Game().SetLink(xn::GameFirstCharacter, hero, false);
    for (const bool textPart : {false, true}) {
        SCOPED_TRACE(textPart);
        EditorSettings().AutoCreateTextActionPart = textPart;
        const int32_t before = CommandQueue()->CurrentIndex();
        TTesObjRef action;
        {
            CommandGroup row(CommandGroup::kNamedAfterFirst);
            action = Created(L"createObject(eActions,'',VGameActions)");
            ASSERT_FALSE(action.IsEmpty());
            OnActionAdded(action);
        }
        // The id is read while the action still exists, because the search after the undo needs it
        // to show that the object is gone.
        const TObjectId id = action.GetRef();
        DispatchLinkEvents();
        // The type comes from defaultExecutionType in the definitions, and the name is now stored
        // in the object, not just displayed.
        EXPECT_EQ(action.GetInt(xn::ActionExecutionType), 7);
        EXPECT_STREQ(action.GetName().c_str(), "on click");
        TObjectVector parts;
        action.GetLinkObjects(xn::ActionActionParts, 1, parts);
        // The option alone decides about the part: none in the first pass, exactly one in the
        // second.
        ASSERT_EQ(parts.size(), textPart ? 1u : 0u);
        if (textPart) {
            EXPECT_EQ(parts[0].GetInt(xn::ActionPartCommand), 23);
            EXPECT_EQ(parts[0].GetLink(xn::ActionPartAltLink), hero);
        }
        // One step: a single undo takes the action and all of it away.
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        TTesObjRef gone;
        EXPECT_FALSE(root->FindObjectById(id, gone, false)) << "undo removes the new action";
        EXPECT_EQ(CommandQueue()->CurrentIndex(), before);
    }
}

// Walks one scene through two additions, two undos and one redo. The first way system takes two
// commands, its creation and the link that makes it current, and both must share a step, or an
// undo could leave the scene without a current one.
TEST_F(TreeListActions, AScenesFirstWaySystemBecomesCurrentInTheSameStep) {
    TTesObjRef scene = Make(eScenes, "Garden \"One\"");
    const size_t start = Queued();
    OnAddWaySystem(scene, eWaySystems);
    DispatchLinkEvents();
    const TTesObjRef first = scene.GetLink(xn::SceneCurrentWaySystem);
    ASSERT_FALSE(first.IsEmpty());
    const TObjectId firstId = first.GetRef();
    EXPECT_EQ(scene.GetListCount(xn::SceneWaySystems), 1);
    // A group left open would draw later commands into this step.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    ASSERT_EQ(Queued(), start + 2);
    EXPECT_NE(CommandQueue()->CommandAt(start)->CallerCaption().ToUtf8().find("WaySystem"), std::string::npos)
        << "the step reads as the way system's creation";
    // A second one leaves the current way system alone, as its own step.
    OnAddWaySystem(scene, eWaySystems);
    DispatchLinkEvents();
    EXPECT_EQ(scene.GetListCount(xn::SceneWaySystems), 2);
    EXPECT_EQ(scene.GetLink(xn::SceneCurrentWaySystem), first);
    // The first undo removes the second way system, and the next one removes the first together
    // with its link. The single Redo below then restores just the first, under its old id.
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(scene.GetListCount(xn::SceneWaySystems), 0) << "the first one and its link in one undo";
    EXPECT_TRUE(scene.GetLink(xn::SceneCurrentWaySystem).IsEmpty());
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(scene.GetLink(xn::SceneCurrentWaySystem).GetRef(), firstId);
    // The action-area entry adds an action area and nothing else.
    OnAddWaySystem(scene, eActionAreas);
    DispatchLinkEvents();
    EXPECT_EQ(scene.GetListCount(xn::SceneActionAreas), 1);
    // Still the one way system that the redo brought back, so the action area went into its own
    // list.
    EXPECT_EQ(scene.GetListCount(xn::SceneWaySystems), 1);
}

} // namespace
