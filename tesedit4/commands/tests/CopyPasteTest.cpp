// copyObjects, pasteObjects and pasteObjectsFromString over an in-memory
// clipboard: copying is never an undo step, pasted objects get unique names,
// and undo and redo take out and bring back the same objects.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CopyPasteCommands.h"
#include "commands/ObjectCommands.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/schema/ClipboardOperations.h"
#include "data/store/TTesObjRef.h"
#include "files/ProjectFiles.h"

namespace {

// Copies and pastes inside one scene, with two lambdas over a string member in place of the system
// clipboard. Scripts name objects by their ids, so the order of creation in SetUp fixes what they
// refer to. The tests compare the scene's object list and the queue before and after each paste,
// undo and redo.
class CopyPaste : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        InstallProjectFormatHooks();
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        // The scene becomes (4,0), Door (6,0) and Lamp (6,1). The scripts below hard-code these
        // ids, so another object made earlier in either table would shift them.
        hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
        Make(eObjects, "Door", hall, xn::SceneObjects);
        Make(eObjects, "Lamp", hall, xn::SceneObjects);
    }
    // The lambdas hold this fixture's address, so they are removed before it goes away.
    void TearDown() override {
        SetClipboardText({});
        CommandsTest::TearDown();
    }
    std::vector<std::string> Names() {
        TObjectVector objects;
        hall.GetLinkObjects(xn::SceneObjects, 0, objects);
        std::vector<std::string> names;
        for (const TTesObjRef& object : objects) names.push_back(object.GetName().c_str());
        return names;
    }
    wxString clipboard;
    TTesObjRef hall;
};

TEST_F(CopyPaste, CopyingIsNeverQueuedAndTwoPastesGiveFourUniqueNames) {
    ASSERT_TRUE(Run("copyObjects({'(6,0)','(6,1)'})"));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_FALSE(clipboard.IsEmpty());
    ASSERT_TRUE(Run("pasteObjects(eObjects,'(4,0)',VSceneObjects)"));
    ASSERT_TRUE(Run("pasteObjects(eObjects,'(4,0)',VSceneObjects)"));
    const std::vector<std::string> names = Names();
    // Door and Lamp plus two pastes of two make 6. The set drops duplicates, so it has 6 entries
    // only if no name repeats.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 6u);
    EXPECT_EQ(Queued(), 2u);
}

TEST_F(CopyPaste, UndoTakesThePasteOutAndRedoBringsTheSameObjectsBack) {
    ASSERT_TRUE(Run("copyObjects({'(6,0)'})"));
    ASSERT_TRUE(Run("pasteObjects(eObjects,'(4,0)',VSceneObjects)"));
    TObjectVector objects;
    hall.GetLinkObjects(xn::SceneObjects, 0, objects);
    // A pasted object goes to the end of the list. Its id is kept so that the redo can be told
    // apart from one that makes a new object.
    const TObjectId pasted = objects.back().GetRef();
    objects.clear();
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Names().size(), 2u);
    ASSERT_TRUE(CommandQueue()->Redo());
    hall.GetLinkObjects(xn::SceneObjects, 0, objects);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects.back().GetRef(), pasted);
}

TEST_F(CopyPaste, ARedoWhoseStoredCopyIsGoneFailsAndChangesNothing) {
    ASSERT_TRUE(Run("copyObjects({'(6,0)','(6,1)'})"));
    ASSERT_TRUE(Run("pasteObjects(eObjects,'(4,0)',VSceneObjects)"));
    TObjectVector objects;
    hall.GetLinkObjects(xn::SceneObjects, 0, objects);
    ASSERT_EQ(objects.size(), 4u);
    const TObjectId second = objects.back().GetRef();
    ASSERT_TRUE(CommandQueue()->Undo());
    // After the undo the store still holds the removed object under its id, and redo depends on
    // that copy.
    ASSERT_TRUE(CreationStore()->HoldsStoredObjects(second));
    CreationStore()->DiscardStoredObjects(second);
    EXPECT_FALSE(CommandQueue()->Redo());
    // One of the two copies is still there, yet the redo must not bring back that one alone: the
    // count stays 2, not 3.
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(CopyPaste, AStringPasteReadsClosingBracketsFromTheirLongBracketForm) {
    TTesObjRef odd = Make(eObjects, "a]]b", hall, xn::SceneObjects);
    TObjectVector one;
    one.push_back(odd);
    wxString text = CopyObjectsToText(one);
    ASSERT_TRUE(text.Contains(L"a]]b"));
    // A Lua long string opened with [[ ends at the first ]], so the name a]]b would cut the
    // argument short. The brackets travel as _\]\]_ and the paste turns them back.
    text.Replace(L"]]", L"_\\]\\]_");
    ASSERT_TRUE(ExecuteCommandString(L"pasteObjectsFromString(eObjects,[[" + text + L"]],'(4,0)',VSceneObjects)",
                                     nullptr, 0, L""));
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 4u);
    // rfind with position 0 tests for a prefix. The name a]]b is already taken in the scene, so
    // the pasted object may carry something after it.
    EXPECT_EQ(names.back().rfind("a]]b", 0), 0u) << names.back();
}

} // namespace
