// Copy, paste and delete on the canvas: the copy text names the selection,
// a paste lands its top-left block on the point and is one undo step whose
// redo keeps the new places, and deleting linked blocks is one step that
// brings blocks and links back.

#include "BlockFixture.h"
#include "commands/CommandGroup.h"
#include "commands/CopyPasteCommands.h"
#include "datalayer/EditCommand.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"

#include <map>

namespace {

using blocktest::BlocksTest;

// Runs copy, paste and delete on a bare BlocksEditor and compares the stored objects before and
// after. Tests add and connect blocks, call Load, select through the records and then call the
// editor. The clipboard is a string member, so a copy and the paste after it meet there without
// the system clipboard. Results are read back from the container and its objects, not from the
// editor's own copies, which shows that the commands changed the data. Undo and redo are checked
// by comparing whole snapshots.
class BlockClipboard : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        InstallProjectFormatHooks();
        // Both functions capture this, so TearDown takes them out again before the fixture is
        // gone.
        SetClipboardText({[this](const wxString& text) {
                              clipboard = text;
                              return true;
                          },
                          [this](wxString& text) {
                              text = clipboard;
                              return true;
                          }});
    }
    void TearDown() override {
        SetCommandRunner(nullptr);
        // The records point at objects of the base fixture and are dropped before its TearDown.
        canvas.ClearRecords();
        SetClipboardText({});
        BlocksTest::TearDown();
    }
    // The models are written first because LoadRecords fills the editor from the container; blocks
    // added later are not in the records.
    void Load() {
        WriteAll();
        canvas.LoadRecords(container.Get(), false);
    }
    // Writes to the object, so it also works after Load. The position in an already loaded record
    // is not touched.
    void Place(size_t index, int x, int y) {
        objects[index].SetPoint(xn::BlockPosition, wxPoint(x, y), kSetQuiet);
    }
    std::vector<TTesObjRef> ContainerBlocks() const {
        TObjectVector list;
        container.GetLinkedObjects(xn::BlockContainerBlocks, list);
        return {list.begin(), list.end()};
    }
    // Every block's configuration, position and links by object id.
    std::map<int32_t, std::string> Snapshot() const {
        // With the object id as key, two snapshots are equal when the same objects are there, not
        // mere look-alikes.
        std::map<int32_t, std::string> state;
        for (const TTesObjRef& object : ContainerBlocks()) {
            const wxPoint& at = object.GetPoint(xn::BlockPosition);
            TObjectVector links;
            object.GetLinkedObjects(xn::BlockLinks, links);
            // An entry reads as configuration, "@x,y", then the ids of the linked objects in list
            // order, so a lost or reordered link shows up as well.
            std::string text = Text(object, xn::BlockConfig) + "@" + std::to_string(at.x) + "," + std::to_string(at.y);
            for (const TTesObjRef& link : links) text += " " + std::to_string(link.GetRef().objectId);
            state[object.GetRef().objectId] = text;
        }
        return state;
    }
    std::vector<wxPoint> SelectedPositions() const {
        std::vector<wxPoint> points;
        // Picks by the record's selected flag but reads the position from the object, in the
        // editor's list order.
        for (const BlockEditor* block : canvas.blocks)
            if (block->selected) points.push_back(TTesObjRef(block->object.Get()).GetPoint(xn::BlockPosition));
        return points;
    }
    wxString clipboard;
    BlocksEditor canvas;
};

TEST_F(BlockClipboard, TheCopyTextNamesTheSelectedBlocksInListOrder) {
    for (int i = 0; i < 3; ++i) Add(BlockKindBreak);
    Load();
    struct Case {
        std::vector<bool> selected;
        const char* copiedIds; // by index into the made blocks
    };
    const Case cases[] = {{{true, false, true}, "02"}, {{false, true, false}, "1"}, {{false, false, false}, ""}};
    std::vector<std::string> commands;
    // The runner notes each command and still executes it, so the copy really fills the clipboard.
    SetCommandRunner([&](const wxString& text, TScriptValue** out, int32_t mark, const wxString& caption) {
        commands.push_back(text.ToUtf8());
        return ExecuteCommandString(text, out, mark, caption);
    });
    for (const Case& c : cases) {
        std::string expected = "copyObjects({";
        // Each digit is an index into objects: "02" gives two quoted references, those of objects
        // 0 and 2, with a comma between them.
        for (const char* at = c.copiedIds; *at != 0; ++at) {
            if (at != c.copiedIds) expected += ",";
            expected += "'(41," + std::to_string(objects[size_t(*at - '0')].GetRef().objectId) + ")'";
        }
        expected += "})";
        commands.clear();
        // Earlier cases leave their pasted blocks in the list, so everything from index 3 on is
        // deselected.
        for (size_t i = 0; i < canvas.blocks.size(); ++i) canvas.blocks[i]->selected = i < 3 && c.selected[i];
        // Without this the empty case would paste what the case before it had copied.
        clipboard.Clear();
        const size_t queued = Queued();
        canvas.CopySelection();
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front(), expected);
        EXPECT_EQ(Queued(), queued) << "copying is no undo step";
        // What the copy put on the clipboard pastes back as that many blocks.
        const size_t before = ContainerBlocks().size();
        canvas.PasteAt(0, 0);
        EXPECT_EQ(ContainerBlocks().size() - before, std::string(c.copiedIds).size()) << c.copiedIds;
    }
}

TEST_F(BlockClipboard, ThePastedGroupKeepsItsShapeWithItsCornerOnThePoint) {
    struct Case {
        wxPoint first, second, at;
        wxPoint expectFirst, expectSecond;
    };
    // Far-off blocks land on the point too: the least corner is taken from
    // the pasted blocks, not from a fixed bound.
    const Case cases[] = {{{500, 300}, {700, 340}, {40, 60}, {40, 60}, {240, 100}},
                          {{200500, 300400}, {200300, 300500}, {10, 20}, {210, 20}, {10, 120}}};
    // In the second case the least corner comes from two blocks: x 200300 from the second, y
    // 300400 from the first. Put on (10, 20), the first block lands 200 to the right at (210, 20)
    // and the second 100 down at (10, 120).
    for (const Case& c : cases) {
        objects.clear();
        models.clear();
        // A new container for each case, with objects and models emptied, lets the indices start
        // at 0 again and keeps earlier pastes out.
        container = root->CreateObject(eBlockContainers, Game(), xn::GameBlockContainers, true);
        Add(BlockKindBreak);
        Add(BlockKindBreak);
        Load();
        Place(0, c.first.x, c.first.y);
        Place(1, c.second.x, c.second.y);
        for (BlockEditor* block : canvas.blocks) block->selected = true;
        canvas.CopySelection();
        canvas.PasteAt(c.at.x, c.at.y);
        const std::vector<wxPoint> placed = SelectedPositions();
        // Two and not four: the paste also deselects the blocks that were copied.
        ASSERT_EQ(placed.size(), 2u) << "the pasted blocks are the selection";
        EXPECT_EQ(placed[0], c.expectFirst);
        EXPECT_EQ(placed[1], c.expectSecond);
    }
}

TEST_F(BlockClipboard, APasteIsOneUndoStepAndItsRedoKeepsTheNewPlaces) {
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    Load();
    Place(0, 500, 300);
    Place(1, 700, 340);
    const std::map<int32_t, std::string> original = Snapshot();
    for (BlockEditor* block : canvas.blocks) block->selected = true;
    canvas.CopySelection();
    const int32_t before = CommandQueue()->CurrentIndex();
    canvas.PasteAt(40, 60);
    const std::map<int32_t, std::string> pasted = Snapshot();
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_FALSE(CommandGroup::Open());
    // CurrentIndex is the command run last, here the one that closes the paste's group. The
    // group's first command, at before + 1, carries the caption.
    TCommand* last = CommandQueue()->CommandAt(size_t(CommandQueue()->CurrentIndex()));
    EXPECT_EQ(last->Mark(), kMarkGroupEnd);
    EXPECT_FALSE(CommandQueue()->CommandAt(size_t(before + 1))->CallerCaption().IsEmpty())
        << "the step's caption";
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before) << "one undo takes the whole paste out";
    EXPECT_EQ(Snapshot(), original);
    ASSERT_TRUE(CommandQueue()->Redo());
    // The ids are part of the snapshot, so the redo has to bring back the same objects as well as
    // their places.
    EXPECT_EQ(Snapshot(), pasted) << "the redo puts the blocks where the paste did";
}

TEST_F(BlockClipboard, DeletingLinkedBlocksIsOneStepThatBringsThemBack) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Add(BlockKindLocalVariable, "int", "z");
    Add(BlockKindBreak);
    // Builds a chain from block 0 through 1 and 2 to 3. Deleting the first three cuts links inside
    // the selection and the one into the surviving block.
    Connect(0, 0, 1, 0);
    Connect(1, 0, 2, 0);
    Connect(2, 0, 3, 0);
    Load();
    const std::map<int32_t, std::string> original = Snapshot();
    for (size_t i = 0; i < 3; ++i) canvas.blocks[i]->selected = true;
    // The current block is one of those deleted, so a pointer kept here would dangle.
    canvas.current = canvas.blocks[1];
    const int32_t before = CommandQueue()->CurrentIndex();
    canvas.DeleteSelected();
    EXPECT_FALSE(CommandGroup::Open());
    ASSERT_EQ(canvas.blocks.size(), 1u);
    EXPECT_EQ(canvas.current, nullptr) << "the deleted current block is forgotten";
    // The id index has to shrink with the list and still find the survivor.
    EXPECT_EQ(canvas.blockIndex.size(), 1u);
    EXPECT_EQ(canvas.FindBlockById(objects[3].GetRef().objectId), canvas.blocks[0]);
    EXPECT_TRUE(canvas.blocks[0]->config.inConnections.empty()) << "the survivor lost its link to the deleted";
    DispatchLinkEvents();
    EXPECT_EQ(ContainerBlocks().size(), 1u);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before) << "one step";
    // The snapshot holds the link ids, so this covers the links as well as the blocks.
    EXPECT_EQ(Snapshot(), original);
}

} // namespace
