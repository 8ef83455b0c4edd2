// The canvas's connection pass: a wire is drawn while either end is in
// view, and a link to a block without a record draws nothing and leaves the
// index as it was.

#include "BlockFixture.h"

#include "blocks/BlockDrawing.h"

#include <functional>

namespace {

// The tests write block models to container objects, load them as records on a BlocksEditor, and
// compare what VisibleWires returns with ends worked out from block places and pin anchors. LoadAt
// is the common path: it writes the models, loads the records and then places them. Where a test
// warms the canvas, it calls VisibleWires once, changes a record or link and calls it again, so
// that a result kept from the first pass would show. The canvas is a member and outlives TearDown,
// so its records are cleared before the base class tears down.
class BlockWires : public blocktest::BlocksTest {
protected:
    void TearDown() override {
        canvas.ClearRecords();
        BlocksTest::TearDown();
    }
    // Places go to records by index and are set on the records alone, not written to the objects.
    // Give no more places than there are blocks, since the index has no bounds check.
    void LoadAt(std::initializer_list<BlockPoint> places) {
        WriteAll();
        canvas.LoadRecords(container.Get(), false);
        size_t i = 0;
        for (BlockPoint place : places) canvas.blocks[i++]->position = place;
    }
    BlocksEditor canvas;
};

TEST_F(BlockWires, AWireIsCulledOnlyWithBothEndsOutOfView) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Connect(0, 0, 1, 0);
    struct Case {
        BlockPoint first, second;
        size_t drawn;
    };
    // The view is 800 by 600. In the second case only the target is inside, in the third only the
    // source, and either is enough.
    const Case cases[] = {{{10, 10}, {300, 10}, 1},
                          {{-900, 10}, {300, 10}, 1},
                          {{10, 10}, {2000, 2000}, 1},
                          // Both ends off, the curve crossing the view.
                          {{-900, 100}, {1500, 100}, 0}};
    for (const Case& c : cases) {
        canvas.ClearRecords();
        LoadAt({c.first, c.second});
        const std::vector<BlockWire> wires = canvas.VisibleWires(800, 600);
        ASSERT_EQ(wires.size(), c.drawn) << c.first.x << " " << c.second.x;
        // No wire means no wires[0] to look at, so the end checks are left out for the last case.
        if (c.drawn == 0) continue;
        const BlockPoint from = canvas.blocks[0]->PinAnchor(kOutputPinBase);
        // PinAnchor is relative to the block, so its place is added. With zoom and scroll
        // untouched, the sum is already the canvas coordinate.
        EXPECT_EQ(wires[0].from.x, c.first.x + from.x);
        EXPECT_EQ(wires[0].to.x, c.second.x + canvas.blocks[1]->PinAnchor(0).x);
    }
}

TEST_F(BlockWires, ZoomAndScrollPlaceTheEnds) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Connect(0, 0, 1, 0);
    LoadAt({{100, 50}, {400, 50}});
    canvas.zoom = 0.5f;
    canvas.scroll = {10, 5};
    const std::vector<BlockWire> wires = canvas.VisibleWires(800, 600);
    ASSERT_EQ(wires.size(), 1u);
    const BlockPoint anchor = canvas.blocks[0]->PinAnchor(kOutputPinBase);
    // Zoom is applied before scroll is taken off, so scroll counts in screen pixels. The block's
    // own corner (100, 50) would land at (40, 20): 100 * 0.5 - 10 and 50 * 0.5 - 5. The cast drops
    // any fraction of the anchor's share.
    EXPECT_EQ(wires[0].from.x, int32_t((100 + anchor.x) * 0.5f - 10));
    EXPECT_EQ(wires[0].from.y, int32_t((50 + anchor.y) * 0.5f - 5));
}

TEST_F(BlockWires, ALinkToABlockWithoutARecordIsNotDrawn) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Add(BlockKindLocalVariable, "int", "z");
    Connect(0, 0, 1, 0);
    Connect(1, 0, 2, 0);
    LoadAt({{10, 10}, {250, 10}, {500, 10}});
    ASSERT_EQ(canvas.VisibleWires(800, 600).size(), 2u) << "a pass that found both targets";
    // The middle block's record is gone (its object removed elsewhere).
    delete canvas.blocks[1];
    // The vector holds plain pointers, so the record is deleted first and its slot erased after.
    // The third block moves into slot 1, and the index has to be rebuilt to match. A target
    // remembered by its old slot would now draw a wire from x to z.
    canvas.blocks.erase(canvas.blocks.begin() + 1);
    canvas.RebuildIndex();
    EXPECT_TRUE(canvas.VisibleWires(800, 600).empty()) << "no wire to the first block in its place";
    // The count is taken after the pass and before the lookup below, so it tells whether the pass
    // itself added an entry for the missing id. Two remain, for x and z.
    EXPECT_EQ(canvas.blockIndex.size(), 2u) << "the missing id was not added to the index";
    EXPECT_EQ(canvas.FindBlockById(objects[1].GetRef().objectId), nullptr);
}

// A pass keeps what it found until the records change: a block moved is
// followed at once; a link turned to another block, a target retyped by a
// reload of its object and a record made anew are found again.
TEST_F(BlockWires, AWarmPassFollowsMovesLinksAndRecordsThatChanged) {
    Add(BlockKindLocalVariable, "int", "x");
    Add(BlockKindLocalVariable, "int", "y");
    Add(BlockKindLocalVariable, "int", "z");
    Connect(0, 0, 1, 0);
    struct Case {
        const char* change;
        std::function<void()> apply;
        size_t target;
        // Only the block's own y; the pin anchor is added when the wire is compared.
        int32_t targetY;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             canvas.blocks[1]->position = {250, 200};
         },
         1, 200},
        {"relinked",
         [&] {
             // The old link is taken off first, because the check after the change expects exactly
             // one wire, now ending at the third block, loaded at y 300.
             canvas.blocks[0]->DisconnectPin(kOutputPinBase, BlockObjectHandle(), true, true);
             canvas.blocks[0]->Connect(kOutputPinBase, *canvas.blocks[2], 0, true);
         },
         2, 300},
        {"retyped by a reload",
         [&] {
             BlockModel cast;
             cast.blockType = BlockKindCastTo;
             cast.className = "int";
             cast.BuildPins();
             // The incoming link is carried over to the new model, so the reloaded block still
             // names block 0 as its source.
             cast.inConnections = models[1]->inConnections;
             WriteBlockObject(objects[1].Get(), cast);
             canvas.blocks[1]->Reload();
             // LoadAt put the place on the record only, so it is set again after the reload to
             // keep the expected y of 10.
             canvas.blocks[1]->position = {250, 10};
             // Guards the case itself: if the type had stayed the same, a colour kept from the
             // first pass would go unnoticed below.
             EXPECT_NE(canvas.blocks[1]->config.InputAt(0).Kind(), 2) << "the input took another type";
         },
         1, 10},
        {"made anew",
         [&] {
             // The new record takes the same slot but is another object, so a pointer kept from
             // the first pass would be dangling. Its y of 200 differs from the loaded 10, which
             // tells the two records apart.
             delete canvas.blocks[1];
             canvas.blocks[1] = new BlockEditor(&canvas, objects[1].Get());
             canvas.blocks[1]->position = {250, 200};
             canvas.RebuildIndex();
         },
         1, 200},
    };
    for (const Case& c : cases) {
        // Fresh records for every case: the third one needs the link back on block 1 after the
        // second turned it to block 2.
        canvas.ClearRecords();
        LoadAt({{10, 10}, {250, 10}, {500, 300}});
        ASSERT_EQ(canvas.VisibleWires(800, 600).size(), 1u) << c.change;
        c.apply();
        const std::vector<BlockWire> wires = canvas.VisibleWires(800, 600);
        ASSERT_EQ(wires.size(), 1u) << c.change;
        const BlockEditor& target = *canvas.blocks[c.target];
        EXPECT_EQ(wires[0].to.y, c.targetY + target.PinAnchor(0).y) << c.change;
        // Kind is read from the target after the change, so the wire must agree with the pin as it
        // is now.
        const int32_t kind = target.config.InputAt(0).Kind();
        EXPECT_EQ(wires[0].kind, kind) << c.change;
        EXPECT_EQ(wires[0].r, PinTypeColour(kind).r) << c.change << ": the colour of the pin's type";
        EXPECT_EQ(wires[0].b, PinTypeColour(kind).b) << c.change;
    }
}

} // namespace
