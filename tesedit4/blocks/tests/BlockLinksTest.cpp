// Pin links on the canvas: single links of exec outputs and data inputs,
// "any" pins retyped by what is joined, the repair pass as one undo step,
// removing an extra input with its links, and the owning class.

#include "BlockFixture.h"
#include "commands/CommandGroup.h"
#include "lua/TCommand.h"

namespace {

using blocktest::BlocksTest;

// Tests fill the models first, then call Load, and from there work on the canvas's own editors
// through At. At follows the canvas's block order, which the tests take to be the order of the Add
// calls.
class BlockLinks : public BlocksTest {
protected:
    // The container has to be written before the canvas reads it. Blocks and links added after
    // this call are not on the canvas.
    void Load() {
        WriteAll();
        canvas.LoadRecords(container.Get(), false);
    }
    BlockEditor& At(size_t index) { return *canvas.blocks[index]; }
    static size_t LinksOf(const std::vector<BlockConnection>& list, int32_t pin) {
        size_t count = 0;
        for (const BlockConnection& record : list) count += record.pin == pin ? 1 : 0;
        return count;
    }
    BlocksEditor canvas;
};

TEST_F(BlockLinks, AnExecOutputKeepsOneLink) {
    Add(BlockKindBreak);
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Load();
    At(1).Connect(kOutputPinBase, At(0), 0, false);
    // Output pins are passed as kOutputPinBase plus an index, but the records hold the bare index,
    // so this link is counted under pin 0. Joining it to block 2 must also take the record out of
    // block 0.
    At(1).Connect(kOutputPinBase, At(2), 0, false);
    EXPECT_EQ(LinksOf(At(1).config.outConnections, 0), 1u);
    EXPECT_TRUE(At(0).config.inConnections.empty()) << "the first target's reverse went too";
    EXPECT_EQ(At(2).config.inConnections.size(), 1u);
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockLinks, ADataInputKeepsOneLinkAndAnAnyInputTakesTheType) {
    Add(BlockKindGetVariable, "", "a");
    Add(BlockKindGetVariable, "", "b");
    Add(BlockKindAssign);
    Add(BlockKindMakeMap);
    Load();
    // Int and float outputs, with the pins of blocks that have such inputs.
    BlockModel typed;
    typed.blockType = BlockKindRange; // its inputs are ints
    typed.BuildPins();
    // Both variables were added without a type, so their outputs are typed by hand from a pin that
    // has the wanted type.
    At(0).config.outputs[0] = typed.InputAt(0);
    At(1).config.outputs[0] = typed.InputAt(0);
    // Here the link is made from the input's side: input 1 of the assignment comes first, the
    // feeding output second.
    At(2).Connect(1, At(0), kOutputPinBase, false);
    EXPECT_EQ(At(2).config.className, "int") << "the assignment's any input took the int";
    At(2).Connect(1, At(1), kOutputPinBase, false);
    EXPECT_EQ(LinksOf(At(2).config.inConnections, 1), 1u) << "one link into a data input";
    EXPECT_TRUE(At(0).config.outConnections.empty());
    BlockModel fraction;
    fraction.blockType = BlockKindVariable;
    fraction.className = "float";
    fraction.BuildPins();
    At(1).config.outputs[0] = fraction.InputAt(1);
    // Only the second type argument follows the value joined to input 1. The key stays any, hence
    // Map<any,float>.
    At(1).Connect(kOutputPinBase, At(3), 1, false);
    EXPECT_EQ(At(3).config.className, "Map<any,float>");
}

TEST_F(BlockLinks, RepairDropsAOneSidedRecordAsOneUndoStep) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Add(BlockKindLocalVariable, "int", "z");
    // Only the output side is recorded. Block 1 gets no matching input record, and that makes the
    // link one-sided.
    models[0]->outConnections.push_back({0, BlockObjectHandle(objects[1].Get()), 0});
    Load();
    const size_t before = Queued();
    canvas.RepairLinks();
    EXPECT_TRUE(At(0).config.outConnections.empty());
    // Three blocks give nine commands, three for each. Mark 1 on the first and mark 2 on the last
    // bound the run that is undone as one step.
    ASSERT_EQ(Queued(), before + 9) << "every block written back once";
    EXPECT_EQ(CommandQueue()->CommandAt(before)->Mark(), 1);
    EXPECT_EQ(CommandQueue()->CommandAt(before + 8)->Mark(), 2);
    const size_t after = Queued();
    canvas.RepairLinks();
    EXPECT_EQ(Queued(), after) << "a sound canvas writes nothing";
}

TEST_F(BlockLinks, RemovingTheLastInputOfASwitchDropsItsLinks) {
    Add(BlockKindSwitch, "int", "", 3);
    Add(BlockKindGetVariable, "", "v");
    // A count of 3 gives five inputs, 0 to 4, so this link ends on the last one. Removing that
    // input leaves count 2 and four inputs, and the variable's side of the link must go too.
    Connect(1, 0, 0, 4);
    Load();
    ASSERT_EQ(At(0).config.InputCount(), 5u);
    At(0).RemoveLastInput();
    EXPECT_EQ(At(0).config.count, 2);
    EXPECT_EQ(At(0).config.InputCount(), 4u);
    EXPECT_TRUE(At(0).config.inConnections.empty());
    EXPECT_TRUE(At(1).config.outConnections.empty());
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockLinks, TheOwningClassIsFoundAlongInputZero) {
    Add(BlockKindClass, "Garden", "", 1);
    Add(BlockKindFunction, "", "Grow", 1);
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "alone");
    // Class to function to variable, each through input 0. From block 2 the search passes block 1
    // to reach Garden; block 3 has no link and yields an empty name.
    Connect(0, 0, 1, 0);
    Connect(1, 0, 2, 0);
    Load();
    EXPECT_EQ(canvas.OwningClassName(At(2)), "Garden");
    EXPECT_EQ(canvas.OwningClassName(At(3)), "");
}

} // namespace
