// copyValue and pasteValue of animation frames on the demo: copying is never
// queued, a paste puts pictures and frames in front and moves the older
// frames back, undo and redo restore the saved bytes and the same frame ids.

#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CopyPasteCommands.h"
#include "commands/ObjectCommands.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TSprite.h"
#include "files/ProjectFiles.h"
#include "lua/ObjectReferences.h"
#include "platform/tests/ScratchDir.h"

namespace {

// Runs copyValue and pasteValue as command strings on animation 0 of the demo project, which SetUp
// gives four pictures, a.png to d.png, and four frames indexed 0 to 3. The clipboard is a string
// in the fixture, so a paste reads what the copy wrote or what the test put there. The tests
// compare picture paths, frame indices, linked ids and whole saved files across a paste, its undo
// and its redo. SetUp edits the objects directly, not through commands, so the queue is still
// empty when a test starts.
class FramePaste : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        InstallProjectFormatHooks();
        // Both functions capture this and work on the member string, so TearDown must replace them
        // before the fixture is destroyed.
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        ASSERT_TRUE(root->LookupObject(TObjectId(0, eAnimations), animation, true));
        TSpriteList pictures;
        for (const wchar_t* path : {L"a.png", L"b.png", L"c.png", L"d.png"}) pictures.emplace_back(wxString(path));
        animation.SetSprites(xn::AnimationSprites, pictures, kSetQuiet);
        for (int32_t i = 0; i < 4; ++i) {
            TTesObjRef frame = root->CreateObject(eAnimationFrames, animation, xn::AnimationPropertyFrames, true);
            frame.SetInt(xn::AnimationFrameIndex, i, kSetQuiet);
            // The handles stay in creation order, which lets OldIndices follow the same four
            // frames after a paste has moved them.
            frames.push_back(frame);
        }
        ref = FormatIdPair(animation.GetRef()).ToUtf8();
    }
    void TearDown() override {
        SetClipboardText({});
        // The handles are let go before the base tear-down runs.
        frames.clear();
        animation.Reset();
        CommandsTest::TearDown();
    }
    std::string Saved(const char* name) {
        // Pending link events are delivered first, so that none is still waiting when the file is
        // written.
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(root.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }
    std::vector<std::string> Pictures() const {
        TSpriteList pictures;
        animation.GetSprites(xn::AnimationSprites, pictures);
        std::vector<std::string> paths;
        for (const TSprite& picture : pictures) paths.push_back(picture.GetPath().ToUtf8());
        return paths;
    }
    std::vector<int32_t> OldIndices() const {
        std::vector<int32_t> indices;
        for (const TTesObjRef& frame : frames) indices.push_back(frame.GetInt(xn::AnimationFrameIndex));
        return indices;
    }
    std::vector<TObjectId> FrameIds() const {
        TObjectVector linked;
        animation.GetLinkObjects(xn::AnimationPropertyFrames, 0, linked);
        std::vector<TObjectId> ids;
        for (const TTesObjRef& frame : linked) ids.push_back(frame.GetRef());
        return ids;
    }

    ScratchDir dir;
    wxString clipboard;
    TTesObjRef animation;
    TObjectVector frames;
    std::string ref;
};

TEST_F(FramePaste, PastedFramesGoInFrontAndUndoRedoRestoreTheBytes) {
    ASSERT_TRUE(Run("copyValue('" + ref + "',{1,3})"));
    EXPECT_EQ(Queued(), 0u);
    const std::string before = Saved("before.ked");
    ASSERT_TRUE(Run("pasteValue('" + ref + "',0)"));
    EXPECT_EQ(Queued(), 1u);
    // The copied positions 1 and 3 are b.png and d.png, which now take places 0 and 1.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"b.png", "d.png", "a.png", "b.png", "c.png", "d.png"}));
    // Two frames in front push the old indices 0 to 3 up by two.
    EXPECT_EQ(OldIndices(), (std::vector<int32_t>{2, 3, 4, 5}));
    const std::vector<TObjectId> pasted = FrameIds();
    ASSERT_EQ(pasted.size(), 6u);
    const std::string after = Saved("after.ked");

    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png"}));
    EXPECT_EQ(OldIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole project files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Saved("undone.ked") == before);
    ASSERT_TRUE(CommandQueue()->Redo());
    // The same ids in the same order show that the redo brought back the frames it had, and did
    // not create new ones.
    EXPECT_EQ(FrameIds(), pasted);
    EXPECT_TRUE(Saved("redone.ked") == after);
}

TEST_F(FramePaste, ANewEditAfterTheUndoDropsTheParkedFrames) {
    ASSERT_TRUE(Run("copyValue('" + ref + "',{0})"));
    ASSERT_TRUE(Run("pasteValue('" + ref + "',2)"));
    const size_t stored = CreationStore()->GetFrameCount();
    ASSERT_TRUE(CommandQueue()->Undo());
    // The undo parks what the paste created as one entry in the creation store, ready for a redo.
    EXPECT_EQ(CreationStore()->GetFrameCount(), stored + 1);
    // A new edit ends the chance to redo the paste, so its parked entry has to go.
    ASSERT_TRUE(Run("setName('" + ref + "','other')"));
    EXPECT_EQ(CreationStore()->GetFrameCount(), stored);
}

TEST_F(FramePaste, NothingPastableQueuesNothing) {
    clipboard = L"no frames";
    EXPECT_FALSE(Run("pasteValue('" + ref + "',0)"));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(Pictures().size(), 4u);
}

} // namespace
