// The dialog tree's actions on the demo: each is one undo step that restores
// the saved bytes, and a failed paste leaves the project as it was.

#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CopyPasteCommands.h"
#include "commands/DialogTreeActions.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"
#include "platform/tests/ScratchDir.h"

namespace {

// Loads the demo project and runs the dialog tree's actions on a dialog, and on a part that leads
// to no further dialog. The main check is by bytes: the project is saved before an action, after
// it and after one undo, and the first and last files must match. Pending link events are
// delivered before each save, so the file shows a settled state.
class DialogTree : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        InstallProjectFormatHooks();
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        TObjectVector dialogs;
        root->GetObjects(eDialogs, dialogs, false);
        // The last dialog owned by a character wins, and the loop below likewise keeps the last
        // part without a next dialog. If the demo has no such dialog or part, the asserts stop
        // SetUp and googletest skips the test body.
        for (const TTesObjRef& candidate : dialogs)
            if (candidate.GetParent().GetRef().tableIndex == eCharacters) dialog = candidate;
        ASSERT_FALSE(dialog.IsEmpty());
        dialog.GetLinkObjects(xn::DialogDialogParts, 1, parts);
        ASSERT_FALSE(parts.empty());
        for (const TTesObjRef& part : parts)
            if (part.GetLink(xn::DialogPartNextDialog).IsEmpty()) leaf = part;
        ASSERT_FALSE(leaf.IsEmpty());
    }
    void TearDown() override {
        SetClipboardText({});
        // The object handles are let go while the root still exists, since the base TearDown frees
        // it.
        parts.clear();
        dialog.Reset();
        leaf.Reset();
        CommandsTest::TearDown();
    }
    std::string Saved(const char* name) {
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(root.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }
    // The action is one step: one undo gives the bytes from before it.
    void ExpectOneStep(const std::function<void()>& action, size_t commands) {
        const std::string before = Saved("before.ked");
        // The queue's length counts commands, not steps: one action may add several that a single
        // undo takes back together.
        const size_t queued = Queued();
        action();
        DispatchLinkEvents();
        EXPECT_EQ(Queued(), queued + commands);
        // Without this check an action that does nothing would pass the comparison after the undo.
        EXPECT_NE(Saved("after.ked"), before);
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_TRUE(Saved("undone.ked") == before);
        // The current index is that of the last command in effect. With nothing queued before the
        // action it must be back at -1.
        EXPECT_EQ(CommandQueue()->CurrentIndex(), static_cast<int32_t>(queued) - 1);
    }

    ScratchDir dir;
    wxString clipboard;
    TTesObjRef dialog;
    TTesObjRef leaf;
    TObjectVector parts;
};

TEST_F(DialogTree, AddingOnALeafMakesItsNextDialogInOneStepOfFour) {
    ExpectOneStep([&] { OnAddDialogPart(leaf); }, 4);
}

TEST_F(DialogTree, AddingOnADialogIsTwoCommandsCaptionedWithItsName) {
    ExpectOneStep([&] { OnAddDialogPart(dialog); }, 2);
    // ExpectOneStep has already undone the action, but undone commands stay queued for redo, so
    // the last one can still be read.
    EXPECT_EQ(CommandQueue()->CommandAt(Queued() - 1)->CallerCaption().ToUtf8(),
              "CmdDialogPartAdded" + std::string(dialog.GetName().c_str()));
}

TEST_F(DialogTree, DeletingTheOnlyPartOfANextDialogDeletesTheDialogToo) {
    // This first addition lies outside the measured step. The undo must therefore bring back the
    // next dialog with its one part, not the demo as loaded.
    OnAddDialogPart(leaf);
    DispatchLinkEvents();
    const TTesObjRef next = leaf.GetLink(xn::DialogPartNextDialog);
    ASSERT_FALSE(next.IsEmpty());
    TObjectVector inner;
    next.GetLinkObjects(xn::DialogDialogParts, 1, inner);
    ASSERT_EQ(inner.size(), 1u);
    ExpectOneStep([&] { OnDeleteDialogPart(inner.front()); }, 2);
}

TEST_F(DialogTree, MovesPastTheEndsRunNothingAndRenamesReachTheNextDialog) {
    const size_t before = Queued();
    // True moves towards the front, so neither the first nor the last part has anywhere to go.
    OnMoveDialogPart(parts.front(), true);
    OnMoveDialogPart(parts.back(), false);
    EXPECT_EQ(Queued(), before);
    OnAddDialogPart(leaf);
    DispatchLinkEvents();
    // The name holds a quote, a line break and closing brackets, each of which could end a Lua
    // string early if written unescaped.
    OnRenameDialogPart(leaf, L"It's\n]] done");
    EXPECT_STREQ(leaf.GetName().c_str(), "It's\n]] done");
    EXPECT_STREQ(leaf.GetLink(xn::DialogPartNextDialog).GetName().c_str(), "It's\n]] done");
    // One undo must take back both names, so the two renames belong to the same step.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STRNE(leaf.GetName().c_str(), "It's\n]] done");
    EXPECT_STRNE(leaf.GetLink(xn::DialogPartNextDialog).GetName().c_str(), "It's\n]] done");
}

TEST_F(DialogTree, AFailedPasteOnALeafLeavesTheProjectAndTheQueueAsTheyWere) {
    clipboard = L"nothing to paste";
    const std::string before = Saved("before.ked");
    const size_t queued = Queued();
    OnPasteDialogParts(leaf);
    EXPECT_EQ(Queued(), queued);
    // A group left open would draw later commands into the failed paste's step.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    // The leaf had no next dialog, so one left behind by the failed paste would show up in the
    // saved bytes.
    EXPECT_TRUE(Saved("after.ked") == before);
}

} // namespace
