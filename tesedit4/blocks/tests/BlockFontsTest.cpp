// The blocks editor's fonts: loaded once in the skin's face, reloaded at the
// size of each zoom (a wheel step on the canvas reloads them), so that a
// block whose width comes from its text keeps its width in canvas units.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"
#include "BlockGame.h"
#include "blocks/BlockFonts.h"
#include "blocks/BlockPainter.h"
#include "blocks/BlocksCanvas.h"
#include "orlin/library/LibraryUnits.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Skin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using blocktest::BlockGame;

class BlockFontsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        LoadScriptLibrary();
        LoadBlockFontOnce(UIFont(), 1.0f);
        ReloadBlockFonts(1.0f);
        ASSERT_TRUE(BlockFont().IsLoaded());
    }
    void TearDown() override {
        ReloadBlockFonts(1.0f);
        WidgetTest::TearDown();
    }
};

TEST_F(BlockFontsTest, TheBlockFontIsLoadedOnceAndReloadedAtTheSizeOfEachZoom) {
    const std::string face = BlockFont().GetPath();
    EXPECT_EQ(BlockFont().GetSize(), 20);
    TFreetypeFont other;
    ASSERT_TRUE(other.Load(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0xFFFFFF, false, 0, false, 12, 0,
                           wxPoint(0, 0), 0));
    LoadBlockFontOnce(&other, 1.0f);
    EXPECT_EQ(BlockFont().GetPath(), face) << "a second first load changes nothing";
    struct Case {
        float zoom;
        int32_t size;
    };
    for (const Case c : {Case{0.5f, 10}, Case{2.0f, 40}, Case{0.0f, 40}, Case{-1.0f, 40}, Case{1.0f, 20}}) {
        ReloadBlockFonts(c.zoom);
        EXPECT_EQ(BlockFont().GetSize(), c.size) << c.zoom << ": no zoom keeps the size";
        EXPECT_EQ(BlockFont().GetPath(), face);
        EXPECT_TRUE(BlockFont().metricsLocked) << "the line height stays that of the measured glyphs";
    }
}

TEST_F(BlockFontsTest, AWheelStepReloadsTheFontsAndAMemberReadKeepsItsWidthInCanvasUnits) {
    BlockGame game;
    game.Add(BlockKindGetMember, "Hero", "someRatherLongMemberName");
    game.WriteAll();
    auto* canvas = new BlocksCanvas();
    canvas->SetRect({0, 0, 1024, 600});
    root->AddChild(canvas);
    canvas->Open(game.Container());
    BlockEditor& block = *canvas->Records().blocks.front();
    ASSERT_TRUE(block.widthFromText);
    PaintBlock(block, 1.0f, 0, 0, &BlockFont(), &OperatorFont());
    block.textScale = 0.0f;
    PaintBlock(block, 1.0f, 0, 0, &BlockFont(), &OperatorFont());
    const int32_t atOne = block.width;
    for (int step = 0; step < 10 && canvas->Records().zoom > 0.6f; ++step) {
        Event wheel = PointerEvent(kEventWheelDown, 200, 200);
        canvas->HandleEvent(&wheel);
    }
    const float zoom = canvas->Records().zoom;
    ASSERT_LE(zoom, 0.6f);
    EXPECT_EQ(BlockFont().GetSize(), int32_t(20.0f * zoom));
    PaintBlock(block, zoom, 0, 0, &BlockFont(), &OperatorFont());
    // Font sizes are whole pixels: the text may come out a few per cent
    // narrower, never 1 / zoom times wider as in a font of one size.
    EXPECT_LE(std::abs(block.width - atOne), 12) << "measured at " << zoom << " against " << atOne;
    EXPECT_EQ(block.textScale, zoom);
    root->RemoveChild(canvas);
    delete canvas;
}

// The output pins of a block measured anew stand at its new right edge, and
// so do the wires that leave them.
TEST_F(BlockFontsTest, AWireLeavesABlockMeasuredAnewAtItsNewEdge) {
    BlockGame game;
    game.Add(BlockKindGetVariable, "int", "aRatherLongVariableName");
    game.Add(BlockKindLocalVariable, "int", "x");
    game.Connect(0, 0, 1, 1);
    game.WriteAll();
    BlocksEditor records;
    records.LoadRecords(game.Container(), false);
    records.blocks[1]->position = {600, 0};
    BlockEditor& block = *records.blocks.front();
    ASSERT_TRUE(block.widthFromText);
    const int32_t before = block.width;
    ASSERT_EQ(records.VisibleWires(2000, 1000).size(), 1u);
    block.textScale = 0.0f;
    PaintBlock(block, 1.0f, 0, 0, &BlockFont(), &OperatorFont());
    ASSERT_NE(block.width, before) << "measured in the font";
    const std::vector<BlockWire> wires = records.VisibleWires(2000, 1000);
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires[0].from.x, block.PinAnchor(kOutputPinBase).x);
}

} // namespace
