// The borderless window's hit test on a 1000 × 800 window: the resize
// border, the caption filler that drags, and the fallback strip when the
// filler is hidden; the idle pacing of windows in the background.

#include "window/TesWindow.h"
#include "window/WindowList.h"

#include <gtest/gtest.h>

namespace {

// Checks two free functions by plain values, with no window created: one maps a point to a hit
// kind, the other decides whether a frame is skipped. The hit tests differ in the filler they
// pass: visible, hidden or default-constructed. The pacing test passes both times in, so it needs
// no clock.
TEST(EditorHitTest, BorderResizesAndTheCaptionFillerDrags) {
    const CaptionFillerShape filler{true, true, 300, 0, 400, 30};
    struct Case {
        int32_t x, y;
        EditorHit hit;
    };
    // The border wins over the filler: (500, 1) is Top although the filler covers it. At x = 300,
    // the filler's own left edge, nothing drags yet. 0xFFFF is -1 as a signed 16-bit coordinate,
    // just left of the window, hence Left and not Right.
    const Case cases[] = {
        {1, 1, EditorHit::TopLeft},       {1, 400, EditorHit::Left},       {1, 798, EditorHit::BottomLeft},
        {998, 1, EditorHit::TopRight},    {998, 400, EditorHit::Right},    {998, 798, EditorHit::BottomRight},
        {500, 1, EditorHit::Top},         {500, 798, EditorHit::Bottom},   {500, 20, EditorHit::Draggable},
        {500, 40, EditorHit::Normal},     {300, 20, EditorHit::Normal},    {0xFFFF, 400, EditorHit::Left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorHitTest(c.x, c.y, 1000, 800, filler, 1000), c.hit) << c.x << "," << c.y;
}

TEST(EditorHitTest, AHiddenFillerLeavesADragStripAtTheTop) {
    const CaptionFillerShape hidden{true, false, 300, 0, 400, 30};
    EXPECT_EQ(EditorHitTest(500, 10, 1000, 800, hidden, 1000), EditorHit::Draggable);
    EXPECT_EQ(EditorHitTest(50, 10, 1000, 800, hidden, 1000), EditorHit::Normal);
    EXPECT_EQ(EditorHitTest(850, 10, 1000, 800, hidden, 1000), EditorHit::Normal);
    // The strip's last row is y = 10; one pixel lower is already Normal.
    EXPECT_EQ(EditorHitTest(500, 11, 1000, 800, hidden, 1000), EditorHit::Normal);
}

TEST(EditorHitTest, AWindowWithoutFillerIsNormalEverywhere) {
    const CaptionFillerShape none;
    // The same point is TopLeft with a visible filler, so without one even the resize border is
    // off.
    EXPECT_EQ(EditorHitTest(1, 1, 1000, 800, none, 1000), EditorHit::Normal);
    EXPECT_EQ(EditorHitTest(500, 10, 1000, 800, none, 1000), EditorHit::Normal);
}

TEST(IdlePacing, AWindowIsDrawnWhenChangedOrDirtyAndInTheBackgroundAtMostEvery750Ms) {
    struct Case {
        bool focused, changed, dirty;
        int32_t since;
        bool skipped;
    };
    // A changed background window waits: skipped at 749, drawn at 750. Focus or the dirty flag
    // lifts that wait, but with neither changed nor dirty set even 5000 ms bring no draw.
    const Case cases[] = {
        {false, true, false, 749, true},  {false, true, false, 750, false}, {true, true, false, 0, false},
        {false, false, true, 0, false},   {true, false, false, 5000, true}, {false, false, false, 5000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowSkipsDraw(c.focused, c.changed, c.dirty, 10000 + c.since, 10000), c.skipped)
            << c.focused << c.changed << c.dirty << c.since;
}

} // namespace
