// Static boxes, static lines, sliders and resizer handles.

#include "WidgetTestSupport.h"

#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/StaticBox.h"

#include <gtest/gtest.h>

namespace {

class StaticBoxTest : public WidgetTest {};

// The top margin is one text line plus the 5 pixels that the left and bottom margins have too.
TEST_F(StaticBoxTest, AStaticBoxLeavesABandForItsCaption) {
    StaticBox box("Group");
    box.Layout();
    EXPECT_EQ(box.marginTop, float(lineHeight) + 5);
    EXPECT_EQ(box.marginLeft, 5);
    EXPECT_EQ(box.marginBottom, 5);
}

// At scale 2 a scaled height would read 10. The line also reports the press as unhandled.
TEST_F(StaticBoxTest, AStaticLineTakesFivePixelsAtAnyScaleAndNoEvent) {
    SetUiScale(2.0f);
    StaticLine line;
    EXPECT_EQ(line.GetMinSize().height, 5);
    EXPECT_FALSE(Send(line, PointerEvent(kEventLeftDown, 1, 1)));
}

// The value 50 lies above the new maximum of 10 and still stays: setting the range does not clamp
// it.
TEST_F(StaticBoxTest, SettingASlidersRangeLeavesItsValue) {
    Slider slider(50, 0, 100);
    slider.SetRange(0, 10);
    EXPECT_EQ(slider.GetValue(), 50);
    EXPECT_EQ(slider.GetMaximum(), 10);
}

TEST(PictureList, APictureJoinsTheListWithItsPathNormalised) {
    std::vector<TPictureIO*> list;
    // In memory the path holds a single backslash and a doubled slash; each becomes one forward
    // slash.
    AddPictureToList(list, "icons\\tree//leaf.png");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0]->PathRef().c_str(), "icons/tree/leaf.png");
    // The list holds plain pointers, so the test deletes the pictures itself.
    for (TPictureIO* picture : list)
        delete picture;
}

class ResizerTest : public WidgetTest {
protected:
    Container* panel = nullptr;
    Component* target = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        panel = Placed(new Container("panel"), 0, 0, 600, 100);
        panel->SetSizer(new AlignSizer(0));
        root->AddChild(panel);
        target = new Component("target");
        // The minimum width of 200 is what a drag changes; the hint of 150 is the floor it cannot
        // go below.
        target->minSize = {200, kUnsetSize};
        target->sizeHint = {150, kUnsetSize};
        panel->AddToSizer(target, 0);
    }

    ResizerHandle* Handle(bool inverted) {
        auto* handle = new ResizerHandle(target, 0, inverted);
        panel->AddToSizer(handle, 0);
        return handle;
    }
};

TEST_F(ResizerTest, DraggingWidensOrNarrowsTheTargetDownToItsHint) {
    struct Case {
        bool inverted;
        int32_t move;
        // From 200, a move of 30 gives 230, or 170 when inverted. An inverted move of 80 would
        // give 120 and is raised to the hint, 150.
        float expected;
    } cases[] = {{false, 30, 230}, {true, 30, 170}, {true, 80, 150}};
    for (const Case& c : cases) {
        // The handles of all passes share one target, so the width left by the previous drag is
        // undone first.
        target->minSize.width = 200;
        ResizerHandle* handle = Handle(c.inverted);
        std::vector<int32_t> told;
        handle->resizeHandlers.push_back([&](int32_t w) { told.push_back(w); });
        Send(*handle, PointerEvent(kEventLeftDown, 0, 0));
        Send(*handle, PointerEvent(kEventMove, c.move, 0));
        EXPECT_EQ(target->minSize.width, c.expected) << c.inverted << " " << c.move;
        // The handler refers to this pass's own list, while the handle stays in the panel after
        // the pass ends.
        handle->resizeHandlers.clear();
        Send(*handle, PointerEvent(kEventLeftUp, c.move, 0));
        EXPECT_FALSE(handle->IsDragging());
    }
}

TEST_F(ResizerTest, AReleaseWithoutAPressStillTellsTheWidth) {
    ResizerHandle* handle = Handle(false);
    std::vector<int32_t> told;
    handle->resizeHandlers.push_back([&](int32_t w) { told.push_back(w); });
    Send(*handle, PointerEvent(kEventLeftUp, 40, 0));
    // The width told is the target's unchanged 200, not 240: without a press, the release at 40
    // moves nothing.
    EXPECT_EQ(told, std::vector<int32_t>{200});
}

TEST_F(ResizerTest, OrientationSetsTheThicknessAndTheCursor) {
    SetUiScale(2.0f);
    // An orientation of -1 stands for none yet, so the cursor stays unset. Orientation 0 then
    // makes the thickness a width, and 1 makes it a height.
    ResizerHandle handle(target, -1, false);
    EXPECT_EQ(handle.cursor, kCursorNone);
    handle.SetOrientation(0);
    EXPECT_EQ(handle.GetMinSize().width, 6);
    EXPECT_EQ(handle.cursor, kCursorResizeEW);
    handle.SetOrientation(1);
    EXPECT_EQ(handle.GetMinSize().height, 6);
    EXPECT_EQ(handle.cursor, kCursorResizeNS);
}

} // namespace
