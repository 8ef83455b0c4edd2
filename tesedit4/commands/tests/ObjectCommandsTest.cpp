// createObject and deleteObject: names, selection and results; undo and redo
// bringing back the same objects from the stores, also when the queue drops
// a command from the middle; the order of the removal notices.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/ObjectCommands.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/TDataLink.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"

namespace {

// Runs createObject and deleteObject and follows the objects into the stores and back. Created
// runs a command string and hands out the object it returned; Scenes lists the game's scenes in
// order, a space after each name. An undone creation is parked in the creation store, a redo takes
// it out again, and a new command drops what can no longer be redone. The last test records the
// link events of a deletion to fix their order.
class ObjectCommands : public cmdtest::CommandsTest {
protected:
    TTesObjRef Created(const std::string& text) {
        TScriptValue* result = nullptr;
        // A failed command, a missing result and a result that is no object all give an empty
        // handle, which callers test with IsEmpty.
        if (!ExecuteCommandString(wxString::FromStdString(text), &result, 0, L"") || !result) return TTesObjRef();
        return result->Kind() == kScriptObject ? result->GetObject() : TTesObjRef();
    }
    std::string Scenes() {
        TObjectVector scenes;
        Game().GetLinkObjects(xn::GameSceneLinks, 0, scenes);
        std::string names;
        for (const TTesObjRef& scene : scenes) names += std::string(scene.GetName().c_str()) + " ";
        return names;
    }
};

TEST_F(ObjectCommands, ACreatedSceneIsNamedSelectedAndReturned) {
    TTesObjRef scene = Created("createObject(eScenes)");
    ASSERT_FALSE(scene.IsEmpty());
    EXPECT_STREQ(scene.GetName().c_str(), "Scene0");
    EXPECT_EQ(SelectedObject(), scene.GetRef());
    EXPECT_STREQ(Created("createObject(eScenes)").GetName().c_str(), "Scene1");
    EXPECT_STREQ(Created("createObject(eScenes,'',VGameSceneLinks,{flags=1,name='Hall'})").GetName().c_str(), "Hall");
}

TEST_F(ObjectCommands, RedoBringsBackTheSameObjectAndUndoRestoresTheSelection) {
    TTesObjRef scene = Created("createObject(eScenes)");
    const TObjectId id = scene.GetRef();
    // The test drops its own handle before the undo and keeps just the id to search with.
    scene.Reset();
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(root->FindObject(id), nullptr);
    EXPECT_EQ(SelectedObject(), Game().GetRef());
    // The undone scene is out of the project but waits as one entry in the store.
    EXPECT_EQ(CreationStore()->GetFrameCount(), 1u);
    ASSERT_TRUE(CommandQueue()->Redo());
    TTesObjRef back;
    ASSERT_TRUE(root->LookupObject(id, back, true));
    EXPECT_STREQ(back.GetName().c_str(), "Scene0");
    // The redo emptied the store again, so the scene found under the old id is the parked one.
    EXPECT_EQ(CreationStore()->GetFrameCount(), 0u);
}

TEST_F(ObjectCommands, ANewCommandAfterAnUndoDropsTheStoredObject) {
    Created("createObject(eScenes)");
    ASSERT_TRUE(CommandQueue()->Undo());
    // Any new command will do; it replaces the undone creation, whose stored scene is then of no
    // use.
    ASSERT_TRUE(Run("setValue(VGameGameName,'x','')"));
    EXPECT_EQ(CreationStore()->GetFrameCount(), 0u);
}

// The queue may drop a command from the middle of its history: the stores
// give each command its own objects back.
TEST_F(ObjectCommands, RedoAfterACommandWasRemovedFromTheMiddle) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_FALSE(Created(std::string("createObject(eScenes,'',VGameSceneLinks,{flags=1,name='") + name + "'})")
                         .IsEmpty());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Scenes(), "");
    // The undos stored C, then B, then A. Removing the command of B must take out the middle
    // entry, or the second redo could get B where C belongs.
    ASSERT_TRUE(CommandQueue()->Remove(1));
    EXPECT_EQ(CreationStore()->GetFrameCount(), 2u);
    ASSERT_TRUE(CommandQueue()->Redo());
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Scenes(), "A C ");
}

TEST_F(ObjectCommands, ADeletedObjectComesBackWithItsChildrenAndTheLinksToIt) {
    TTesObjRef hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    Make(eObjects, "Lamp", hall, xn::SceneObjects);
    // This second link to the scene does not own it. The deletion has to empty it, and the undo
    // has to set it again.
    Game().SetLink(xn::GameFirstScene, hall, false);
    const TObjectId id = hall.GetRef();
    hall.Reset();
    ASSERT_TRUE(Run("deleteObject('(4,0)')"));
    DispatchLinkEvents();
    EXPECT_EQ(root->FindObject(id), nullptr);
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
    ASSERT_TRUE(CommandQueue()->Undo());
    TTesObjRef back = Game().GetLink(xn::GameFirstScene);
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.GetRef(), id);
    // The child count shows that Lamp came back together with the scene.
    EXPECT_EQ(back.GetListCount(xn::SceneObjects), 1);
    EXPECT_EQ(Scenes(), "Hall ");
}

TEST_F(ObjectCommands, AnObjectThatIsNotThereOrTheGameIsNotDeleted) {
    EXPECT_FALSE(Run("deleteObject('(4,99999)')"));
    EXPECT_FALSE(Run("deleteObject('')"));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_FALSE(Game().IsEmpty());
}

// Notes each event as its kind number and the name of its object, such as 3:Lamp. The cast relies
// on the handler being attached to data links alone.
class TKindRecorder : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        const auto* link = static_cast<TesLinkEvent*>(event);
        seen.push_back(std::to_string(link->kind) + ":" + link->object.GetName().c_str());
        return true;
    }
    std::vector<std::string> seen;
};

TEST_F(ObjectCommands, RemovalNoticesComeChildrenFirstThenListThenDeleteThenSingleLink) {
    TTesObjRef hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    TTesObjRef lamp = Make(eObjects, "Lamp", hall, xn::SceneObjects);
    Game().SetLink(xn::GameFirstScene, hall, false);
    TKindRecorder recorder;
    // One link watches the game and one the lamp. Nothing watches the hall, so its own deletion
    // leaves no entry in the record.
    TDataLink* gameLink = new TDataLink(Game(), -1);
    gameLink->SetHandler(&recorder);
    TDataLink* lampLink = new TDataLink(lamp, -1);
    lampLink->SetHandler(&recorder);
    lamp.Reset();
    hall.Reset();
    ASSERT_TRUE(Run("deleteObject('(4,0)')"));
    // The recorder is filled by the time this returns, so it has to run before the links are
    // deleted.
    DispatchLinkEvents();
    // Both links point to the recorder on the stack and must be gone before it is.
    TDataLink::Delete(gameLink);
    TDataLink::Delete(lampLink);
    // The lamp's own sub-object goes first: its single link to it changes.
    // Then the lamp, then the hall: out of the game's list, deleted, and the
    // game's single link to it changes.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"3:Lamp", "4:Lamp", "6:", "3:"}));
}

} // namespace
