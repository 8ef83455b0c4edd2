// The block records: size, pin hits and block hits on the canvas, the index,
// the write-back as three commands in one undo step, the inline editors'
// number parsing, and the direct writes that skip the command layer.

#include "BlockFixture.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "lua/TCommand.h"

#include <memory>

namespace {

using blocktest::BlocksTest;

// Works on single records beside a canvas editor that starts empty. The fixture's objects are the
// stored side and a BlockEditor is the edited side, so a test can change one and look at the
// other.
class BlockRecords : public BlocksTest {
protected:
    // Writes the fixture's objects before the record is made, so the record starts from stored
    // fields. The caller owns the record, and it must go before the fixture's canvas, to which it
    // holds a pointer.
    std::unique_ptr<BlockEditor> Record(size_t index) {
        WriteAll();
        return std::make_unique<BlockEditor>(&canvas, objects[index].Get());
    }
    // Replaces the pins with default ones, so that the layout under test depends on their number
    // and not on what the block's kind brought along.
    static void Pins(BlockEditor& block, size_t inputs, size_t outputs) {
        block.config.inputs.assign(inputs, BlockPin());
        block.config.outputs.assign(outputs, BlockPin());
    }
    BlocksEditor canvas;
};

TEST_F(BlockRecords, SizesFollowPinsHeaderAndComment) {
    Add(BlockKindAssign);
    Add(BlockKindComment);
    std::unique_ptr<BlockEditor> block = Record(0);
    block->config.blockType = BlockKindCall;
    block->hasHeader = false;
    Pins(*block, 3, 1);
    EXPECT_EQ(block->GetSize().x, 200);
    EXPECT_EQ(block->GetSize().y, 140);
    // With the same three inputs, a header takes the height from 140 to 110, and the width then
    // comes from the record's own width instead of the 200 of a block without one.
    block->hasHeader = true;
    block->header = "+";
    block->width = 120;
    EXPECT_EQ(block->GetSize().x, 120);
    EXPECT_EQ(block->GetSize().y, 110);
    // hasHeader stays true here and width stays 120, so the 100 comes from the empty text alone.
    block->header.clear();
    EXPECT_EQ(block->GetSize().x, 100) << "an empty header is drawn 100 wide";
    std::unique_ptr<BlockEditor> comment = Record(1);
    EXPECT_EQ(comment->GetSize().x, 300);
    EXPECT_EQ(comment->GetSize().y, 300);
}

TEST_F(BlockRecords, PinHitsByRowAndSide) {
    Add(BlockKindCall);
    std::unique_ptr<BlockEditor> block = Record(0);
    block->hasHeader = false;
    Pins(*block, 2, 1);
    struct Case {
        // The points stand on the edges: y 32 is still above the first row and 33 is in it, x 26
        // is the last column of an input and 27 is past it, x 163 is the first column of an output
        // and 162 is short of it. An output answers from kOutputPinBase on, an input with its
        // plain index.
        int32_t x, y, hit;
    } cases[] = {{20, 32, kHitNothing}, {20, 33, 0}, {26, 62, 1}, {163, 40, kOutputPinBase}, {162, 40, kHitNothing},
                 {27, 40, kHitNothing}};
    for (const Case& c : cases) {
        block->pointer = {c.x, c.y};
        EXPECT_EQ(block->HitPin(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(BlockRecords, TheAddButtonOfASwitchSitsBelowItsInputsInTheMiddle) {
    Add(BlockKindSwitch);
    std::unique_ptr<BlockEditor> block = Record(0);
    block->hasHeader = false;
    Pins(*block, 2, 2);
    // The middle of the 200 wide block is 100; two input rows of 30 start at 32, so the button
    // begins below y 92. It reaches 19 to the right of the middle, and 20 is already outside.
    block->pointer = {100 + 19, 32 + 2 * 30 + 5};
    EXPECT_EQ(block->HitPin(), kHitAddButton);
    block->pointer.x = 100 + 20;
    EXPECT_EQ(block->HitPin(), kHitNothing);
}

TEST_F(BlockRecords, BlocksWinOverCommentsAndUnknownObjectsAreNotFound) {
    Add(BlockKindAssign);
    Add(BlockKindComment);
    Add(BlockKindAssign, "", "", 0, Game()); // not in the container
    WriteAll();
    // Moves the assign block inside the comment's 300 by 300 area. The point (60, 60) then lies in
    // both, while (290, 290) lies in the comment alone.
    objects[0].SetPoint(xn::BlockPosition, wxPoint(50, 50), kSetQuiet);
    canvas.LoadRecords(container.Get(), false);
    ASSERT_EQ(canvas.blocks.size(), 2u);
    canvas.pointerCanvas = {60, 60};
    BlockEditor* hit = canvas.HitBlock();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Kind(), BlockKindAssign) << "the comment lies later in the list, the block still wins";
    canvas.pointerCanvas = {290, 290};
    ASSERT_NE(canvas.HitBlock(), nullptr);
    EXPECT_EQ(canvas.HitBlock()->Kind(), BlockKindComment);
    // Taken before the lookup that fails, so that an index growing on a miss, as operator[] on a
    // map would make it, shows up below.
    const size_t indexed = canvas.blockIndex.size();
    EXPECT_EQ(canvas.FindBlock(BlockObjectHandle(objects[2].Get())), nullptr);
    EXPECT_EQ(canvas.blockIndex.size(), indexed) << "a lookup never inserts";
    EXPECT_EQ(canvas.FindBlock(BlockObjectHandle(objects[1].Get())), canvas.blocks[1]);
}

TEST_F(BlockRecords, TheInlineEditorsReadTheirNumbers) {
    EXPECT_EQ(ParseBlockInteger("-12"), -12);
    EXPECT_EQ(ParseBlockInteger("7"), 7);
    // The lowest int32 is accepted although its digits without the sign do not fit an int32. The
    // twenty digits further down do not fit 64 bits either.
    EXPECT_EQ(ParseBlockInteger("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseBlockInteger("2147483648"), std::nullopt) << "past int32: nothing to write";
    EXPECT_EQ(ParseBlockInteger("99999999999999999999"), std::nullopt);
    // Reads the number at the front and drops the rest; a text without one gives 0, where the
    // integer parser answers nullopt for what it cannot hold.
    EXPECT_FLOAT_EQ(ParseBlockNumber("2.5x"), 2.5f);
    EXPECT_FLOAT_EQ(ParseBlockNumber("x"), 0.0f);
}

TEST_F(BlockRecords, AWriteBackSendsPositionAndLinksOfTheBlock) {
    // Thirteen blocks give the last one the ID 12, so the command texts are checked with an ID of
    // two digits.
    for (int i = 0; i < 13; ++i) Add(BlockKindAssign);
    Connect(12, 0, 7, 0);
    Connect(12, 0, 9, 0);
    std::unique_ptr<BlockEditor> block = Record(12);
    ASSERT_EQ(block->ObjectId(), 12);
    block->position = {40, 96};
    std::vector<std::string> sent;
    // Records each command instead of running it and reports success, so the objects stay as they
    // were and only the texts are under test.
    SetCommandRunner([&](const wxString& text, TScriptValue**, int32_t, const wxString&) {
        sent.push_back(text.ToUtf8());
        return true;
    });
    block->Store();
    // Taken out before the first ASSERT: a failing one leaves the function, and the runner would
    // then refer to a vector that is gone.
    SetCommandRunner({});
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("setValue(VBlockConfig,", 0), 0u);
    EXPECT_EQ(sent[1], "setValue(VBlockPosition,{x=40,y=96},'(41,12)')");
    // The links name the target blocks without their pins, in the order they were connected.
    EXPECT_EQ(sent[2], "setValue(VBlockLinks,{'(41,7)','(41,9)'},'(41,12)')");
    EXPECT_TRUE(canvas.regeneratePending);
}

TEST_F(BlockRecords, OneEditIsOneUndoStepThatGivesTheBytesBack) {
    Add(BlockKindString, "", "", 1);
    Add(BlockKindAssign);
    std::unique_ptr<BlockEditor> block = Record(0);
    // The text as first written, kept as the state that the undo has to bring back.
    const std::string config = Text(objects[0], xn::BlockConfig);
    block->position = {10, 20};
    // A quote and a backslash in a text default arrive as they were typed.
    PinDefault* text = block->config.GetDefault(0);
    ASSERT_NE(text, nullptr);
    text->text = "it's a \\ path";
    block->config.outConnections.push_back({0, BlockObjectHandle(objects[1].Get()), 1});
    // Commands are counted from here, since the fixture may have queued some already; the three of
    // this edit sit at before, before + 1 and before + 2.
    const size_t before = Queued();
    canvas.StoreGrouped(*block);
    ASSERT_EQ(Queued(), before + 3);
    TCommandQueue* queue = CommandQueue();
    // Mark 1 opens the group and mark 2 closes it; the closing command also carries the caption.
    // Undo walks back over everything between them in one step.
    EXPECT_EQ(queue->CommandAt(before)->Mark(), 1);
    EXPECT_EQ(queue->CommandAt(before + 2)->Mark(), 2);
    EXPECT_EQ(queue->CommandAt(before + 2)->CallerCaption(), tr(L"BlockGroupLabel"));
    EXPECT_FALSE(CommandGroup::Open());
    // Reads from the object into a fresh model, so the text checked is the one that went through
    // the command string and its quoting, not the one still held by the edited record.
    BlockModel readBack;
    readBack.blockType = BlockKindString;
    readBack.LoadFromObject(objects[0].Get());
    ASSERT_NE(readBack.FindDefault(0), nullptr);
    EXPECT_EQ(readBack.FindDefault(0)->text, "it's a \\ path");
    EXPECT_EQ(objects[0].GetPoint(xn::BlockPosition), wxPoint(10, 20));
    ASSERT_TRUE(queue->Undo());
    EXPECT_EQ(Text(objects[0], xn::BlockConfig), config) << "one undo restores all three fields";
    EXPECT_EQ(objects[0].GetPoint(xn::BlockPosition), wxPoint(0, 0));
    ASSERT_TRUE(queue->Redo());
    EXPECT_EQ(objects[0].GetPoint(xn::BlockPosition), wxPoint(10, 20));
}

TEST_F(BlockRecords, AWriteBackInsideAnOpenGroupSetsNoMarks) {
    Add(BlockKindAssign);
    std::unique_ptr<BlockEditor> block = Record(0);
    block->position = {5, 5};
    const size_t before = Queued();
    // Stays open to the end of the test. The write-back then leaves the grouping to it, and its
    // three commands join the outer step instead of closing a step of their own.
    CommandGroup outer;
    canvas.StoreGrouped(*block);
    ASSERT_EQ(Queued(), before + 3);
    for (size_t i = before; i < before + 3; ++i) EXPECT_EQ(CommandQueue()->CommandAt(i)->Mark(), 0);
}

TEST_F(BlockRecords, AFailedCommandIsLoggedAndTheRecordKeepsItsState) {
    Add(BlockKindAssign);
    std::unique_ptr<BlockEditor> block = Record(0);
    block->position = {70, 80};
    // Swaps the position command for one cut off after its parenthesis and runs the others as they
    // are, so exactly one of the three fails.
    SetCommandRunner([](const wxString& text, TScriptValue** out, int32_t, const wxString&) {
        if (text.ToUtf8().find("VBlockPosition") != std::string::npos)
            return ExecuteCommandString(L"setValue(", out, 0, L"");
        return ExecuteCommandString(text, out, 0, L"");
    });
    canvas.StoreGrouped(*block);
    SetCommandRunner({});
    EXPECT_TRUE(Logged("Command string: setValue("));
    EXPECT_EQ(objects[0].GetPoint(xn::BlockPosition), wxPoint(0, 0));
    // The edit stays in the record although the object still has (0, 0), and the failure does not
    // leave the group open for the commands that follow.
    EXPECT_EQ(block->position.x, 70);
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockRecords, ADirectStoreOfAnUnchangedBlockWritesNothing) {
    Add(BlockKindAssign);
    Add(BlockKindAssign);
    Connect(0, 0, 1, 1);
    std::unique_ptr<BlockEditor> block = Record(0);
    const size_t before = Queued();
    // Clears the flag that the setup may have set, so that a set flag can come from StoreDirect
    // alone.
    root->SetModified(false);
    block->StoreDirect();
    EXPECT_EQ(Queued(), before) << "no command";
    EXPECT_FALSE(root->IsModified()) << "no field changed";
    // Now one thing differs from what is stored, and the same call does write: the object's links
    // end up empty.
    block->config.outConnections.clear();
    block->StoreDirect();
    EXPECT_TRUE(root->IsModified());
    TObjectVector links;
    objects[0].GetLinks(xn::BlockLinks, 0, links);
    EXPECT_TRUE(links.empty());
}

TEST_F(BlockRecords, DamagedConfigurationKeepsTheLastOne) {
    Add(BlockKindGetVariable, "", "score");
    std::unique_ptr<BlockEditor> block = Record(0);
    EXPECT_EQ(block->config.funcName, "score");
    // The text breaks off inside a string. Reload must then leave the earlier configuration whole,
    // not half replaced or emptied.
    objects[0].SetStringUtf8(xn::BlockConfig, TUtf8String::FromCStr("[{'func':'sc"), kSetQuiet);
    block->Reload();
    EXPECT_EQ(block->config.funcName, "score");
}

} // namespace
