// The comment's resize frame: handle codes by the pointer's place, the drag
// that moves only the grabbed edge, the comment's new size and place, and
// the release as one undo step.

#include "BlockFixture.h"
#include "blocks/ResizeFrame.h"
#include "lua/TCommand.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiScale.h"

namespace {

// Synthetic pointer events drive a ResizeFrame through press, move and release, first alone and
// then as part of a BlocksEditor with a selected comment. A press on a handle sets the frame's
// mode, moves change its rectangle, and the release ends the drag. On the canvas, the moves also
// change the comment's width on its record, while the object's text changes only on release.
// Handle bands grow with the UI scale, so the tests fix the scale before they use pixel positions.
Event Pointer(int32_t type, int32_t x, int32_t y) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    return event;
}

// Sets the UI scale for a scope and puts the former one back, even when a failed ASSERT returns
// early. Guards nest: they are undone in reverse order, so an inner one restores the outer one's
// scale.
class ScaleGuard {
public:
    explicit ScaleGuard(float scale) : old(UiScale()) { SetUiScale(scale); }
    ~ScaleGuard() { SetUiScale(old); }

private:
    float old;
};

TEST(ResizeFrameHandles, ThePointersPlaceGivesTheHandle) {
    ScaleGuard scale(1.0f);
    ResizeFrame frame;
    frame.rect = {100, 100, 300, 300};
    struct Case {
        int32_t x, y;
        uint32_t code;
    };
    // The frame covers 100 to 400 both ways, with bands of 15 pixels. Codes run in rows of three
    // from the top left, with 0 for the middle: (395, 105) is in the right and top bands, so 3.
    // The far edge still belongs to the frame, so 400 hits and 401 misses.
    const Case cases[] = {{105, 105, 1}, {250, 105, 2}, {395, 105, 3}, {105, 250, 4}, {250, 250, 0},
                          {390, 150, 6}, {105, 395, 7}, {250, 395, 8}, {395, 395, 9}, {99, 250, 0},
                          {401, 250, 0}, {400, 400, 9}};
    for (const Case& c : cases) EXPECT_EQ(frame.HandleAt(c.x, c.y), c.code) << c.x << "," << c.y;
    ScaleGuard doubled(2.0f);
    // The left band now runs from 100 to 130, so 128 is in it and 132 is not.
    EXPECT_EQ(frame.HandleAt(128, 250), 4u) << "bands are 30 pixels at scale 2";
    EXPECT_EQ(frame.HandleAt(132, 250), 0u);
}

TEST(ResizeFrameHandles, HoverOverAHandleIsTakenElsewhereLeftToTheCanvas) {
    ScaleGuard scale(1.0f);
    ResizeFrame frame;
    frame.rect = {0, 0, 300, 300};
    EXPECT_TRUE(frame.HandleEvent(Pointer(kEventMove, 5, 5)));
    EXPECT_FALSE(frame.HandleEvent(Pointer(kEventMove, 150, 150)));
    EXPECT_FALSE(frame.HandleEvent(Pointer(kEventLeftDown, 150, 150))) << "a press inside is the canvas's";
    EXPECT_EQ(frame.mode, 0u);
    // The two diagonals, the side edge and the top edge have cursors of their own, and a place
    // without a handle gets 1.
    EXPECT_EQ(ResizeFrameCursor(1), 6);
    EXPECT_EQ(ResizeFrameCursor(7), 7);
    EXPECT_EQ(ResizeFrameCursor(6), 8);
    EXPECT_EQ(ResizeFrameCursor(2), 9);
    EXPECT_EQ(ResizeFrameCursor(0), 1);
}

TEST(ResizeFrameHandles, AnEdgeDraggedPastTheOppositeOneStopsShortOfIt) {
    ScaleGuard scale(1.0f);
    struct Case {
        int32_t pressX, pressY, toX, toY;
        FrameRect expect;
    };
    // The frame is at (100, 100), 300 × 300; the least size is both bands.
    const Case cases[] = {{395, 250, 20, 250, {100, 100, 30, 300}},
                          {105, 250, 600, 250, {370, 100, 30, 300}},
                          {250, 105, 250, 900, {100, 370, 300, 30}},
                          {250, 395, 250, -50, {100, 100, 300, 30}},
                          {395, 395, 450, 420, {100, 100, 350, 320}}};
    for (const Case& c : cases) {
        ResizeFrame frame;
        frame.rect = {100, 100, 300, 300};
        ASSERT_TRUE(frame.HandleEvent(Pointer(kEventLeftDown, c.pressX, c.pressY)));
        frame.HandleEvent(Pointer(kEventMove, c.toX, c.toY));
        EXPECT_EQ(frame.rect.x, c.expect.x) << c.pressX << "," << c.pressY;
        EXPECT_EQ(frame.rect.y, c.expect.y);
        EXPECT_EQ(frame.rect.w, c.expect.w);
        EXPECT_EQ(frame.rect.h, c.expect.h);
        // The shrunk frame can be grabbed again on its far edge.
        EXPECT_TRUE(frame.HandleEvent(Pointer(kEventLeftUp, c.toX, c.toY)));
        EXPECT_NE(frame.HandleAt(int32_t(frame.rect.x + frame.rect.w), int32_t(frame.rect.y + frame.rect.h)), 0u);
    }
}

class CommentFrame : public blocktest::BlocksTest {
protected:
    void TearDown() override {
        canvas.ClearRecords();
        BlocksTest::TearDown();
    }
    BlocksEditor canvas;
};

TEST_F(CommentFrame, DraggingTheRightEdgeWidensTheCommentInOneUndoStep) {
    ScaleGuard scale(1.0f);
    Add(BlockKindComment);
    Add(BlockKindBreak);
    WriteAll();
    // Set after WriteAll and before LoadRecords, so that the loaded record starts at the origin.
    objects[0].SetPoint(xn::BlockPosition, wxPoint(0, 0), kSetQuiet);
    canvas.LoadRecords(container.Get(), false);
    const std::string original = Text(objects[0], xn::BlockConfig);
    canvas.blocks[1]->selected = true;
    canvas.UpdateResizeFrame(nullptr);
    EXPECT_FALSE(canvas.resizeFrame.active) << "no frame round a block that is no comment";
    canvas.blocks[1]->selected = false;
    canvas.blocks[0]->selected = true;
    // Zoom has to be set before the update, which sizes the frame in screen pixels.
    canvas.zoom = 2.0f;
    canvas.UpdateResizeFrame(nullptr);
    ASSERT_TRUE(canvas.resizeFrame.active);
    canvas.resizeFrame.Draw();
    EXPECT_EQ(canvas.resizeFrame.rect.w, 600.0f) << "the comment's 300 at zoom 2";
    // The rectangle is replaced by hand while zoom stays 2, so the frame no longer matches the
    // comment's 300. The widths below therefore come from the frame: 330 / 2 is 165.
    canvas.resizeFrame.rect = {0, 0, 300, 300};
    ResizeFrame& frame = canvas.resizeFrame;
    // At x 290 the press is in the right band, 285 to 300, and y 50 is clear of the top one, so
    // the mode is 6.
    ASSERT_TRUE(frame.HandleEvent(Pointer(kEventLeftDown, 290, 50)));
    EXPECT_EQ(frame.mode, 6u);
    frame.HandleEvent(Pointer(kEventMove, 330, 50));
    EXPECT_EQ(frame.rect.w, 330.0f);
    EXPECT_EQ(canvas.blocks[0]->config.width, 165) << "ceil(330 / zoom)";
    EXPECT_EQ(Queued(), 0u) << "nothing written while dragging";
    // 331 / 2 is 165.5, which tells rounding up from cutting off.
    frame.HandleEvent(Pointer(kEventMove, 331, 50));
    EXPECT_EQ(canvas.blocks[0]->config.width, 166) << "rounded up";
    // Taken just before the release, so that one Undo must lead back to this index and to the
    // original text. Had the release queued two commands, the index would stay one too high.
    const int32_t before = CommandQueue()->CurrentIndex();
    EXPECT_TRUE(frame.HandleEvent(Pointer(kEventLeftUp, 331, 50)));
    EXPECT_EQ(frame.mode, 0u);
    EXPECT_NE(Text(objects[0], xn::BlockConfig), original);
    EXPECT_NE(Text(objects[0], xn::BlockConfig).find("166"), std::string::npos);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before) << "one step";
    EXPECT_EQ(Text(objects[0], xn::BlockConfig), original);
}

} // namespace
