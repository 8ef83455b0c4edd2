// Undo and redo restore the project byte for byte: the demo saved after a
// command and its undo is the file saved before it, and after the redo the
// file saved after the command, stamps included.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CopyPasteCommands.h"
#include "files/ProjectFiles.h"
#include "lua/TScriptValue.h"
#include "platform/tests/ScratchDir.h"

namespace {

class UndoBytes : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        InstallProjectFormatHooks();
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    }
    std::string Saved(const char* name) {
        // Removed objects leave the data when their notices are delivered.
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(root.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }
    void TearDown() override {
        SetClipboardText({});
        CommandsTest::TearDown();
    }
    ScratchDir dir;
    wxString clipboard;
};

TEST_F(UndoBytes, CommandsUndoneAndRedoneSaveTheSameBytes) {
    // Each command, after the set-up it needs (kept, not undone).
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "setValue(VGameGameName,'Tessarline Demo 2','')"},
        {nullptr, "setValue(VGameFadeDelay,-5.5,'')"},
        {nullptr, "setValue(VSceneIsMenu,true,'(4,0)')"},
        {nullptr, "setValue(VGameContainers,{'a','b'},'')"},
        {nullptr, "setValue(VGameFirstScene,{},'')"},
        {nullptr, "insertValue(VGameContainers,'x','',{flags=1,index=0})"},
        {"setValue(VObjectPolygon,{{x=1,y=2},{x=3,y=4}},'(6,0)')",
         "removeValue(VObjectPolygon,'(6,0)',{flags=1,index=0})"},
        {nullptr, "clearValue(VGameFadeDelay,'')"},
        {nullptr, "clearValue(VObjectPosition,'(6,0)')"},
        {nullptr, "clearValue(VGameFirstScene,'')"},
        {nullptr, "setName('(6,0)','Renamed')"},
        {nullptr, "changeOrder('down','(6,0)',{flags=1,amount=2})"},
        // Saving names the animations of items after them: the objects
        // linked here have none.
        {nullptr, "addLink(VGameItems,'(6,0)','')"},
        {"addLink(VGameItems,'(6,0)','')", "removeLink(VGameItems,'(6,0)','')"},
        {nullptr, "selectObject('(6,3)')"},
        {nullptr, "textUpdate(VGameGameName,'',' 2',false,15,2)"},
        {nullptr, "textUpdate(VGameGameName,'','Demo',true,11,4)"},
        {nullptr, "createObject(eScenes)"},
        {nullptr, "deleteObject('(6,1)')"},
        {nullptr, "deleteObject('(4,0)')"},
        {nullptr, "duplicateObject('(6,1)','Butterfly')"},
        {nullptr, "duplicateObject('(4,0)','Garden')"},
        {"copyObjects({'(6,1)','(6,2)'})", "pasteObjects(eObjects,'(4,0)',VSceneObjects)"},

        {"createObject(eScenes,'',VGameSceneLinks,{flags=1,name='Yard'})",
         "moveObject('(6,1)','(4,2)',VSceneObjects)"},
    };
    for (const auto& [setup, command] : cases) {
        if (setup) ASSERT_TRUE(Run(setup));
        SCOPED_TRACE(command);
        const std::string before = Saved("before.ked");
        ASSERT_TRUE(Run(command));
        const std::string after = Saved("after.ked");
        if (std::string(command).rfind("selectObject", 0) != 0) EXPECT_NE(after, before);
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_TRUE(Saved("undone.ked") == before);
        ASSERT_TRUE(CommandQueue()->Redo());
        EXPECT_TRUE(Saved("redone.ked") == after);
        ASSERT_TRUE(CommandQueue()->Undo());
    }
}

namespace created {

TEST_F(UndoBytes, ARedoneSceneIsSavedWithTheIdOfItsFirstRun) {
    TScriptValue* result = nullptr;
    ASSERT_TRUE(ExecuteCommandString(L"createObject(eScenes)", &result, 0, L""));
    ASSERT_NE(result, nullptr);
    const TObjectId id = result->GetObject().GetRef();
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(CommandQueue()->Redo());
    const std::string xml = Saved("created.ked");
    EXPECT_NE(xml.find("<Scene name=\"Scene0\" id=\"" + std::to_string(id.objectId) + "\""), std::string::npos);
}

} // namespace created

} // namespace

namespace {

// Undone or redone back to where the project was saved, it is as saved: the
// title's "*" goes; one step away from there it comes back, and a step done
// after undoing past the save loses that state.
TEST_F(UndoBytes, UndoAndRedoBackToTheSavedStateClearTheModifiedMark) {
    root->SetModified(false);
    CommandQueue()->MarkSaved();
    ASSERT_TRUE(Run("setValue(VGameGameName,'One','')"));
    EXPECT_TRUE(root->IsModified());
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_FALSE(root->IsModified()) << "back at the loaded state";
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_TRUE(root->IsModified());
    Saved("saved.ked");
    CommandQueue()->MarkSaved();
    ASSERT_TRUE(Run("setValue(VGameGameName,'Two','')"));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_FALSE(root->IsModified()) << "back at the saved state";
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(root->IsModified());
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_FALSE(root->IsModified());
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(Run("setValue(VGameGameName,'Three','')"));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(root->IsModified()) << "the saved state is gone with its command";
}

} // namespace
