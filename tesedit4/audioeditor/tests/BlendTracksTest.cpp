// The blend-track strip: adding and constraining segments, their automatic
// fades, the manual toggle, a removed child's segment and the range labels.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "audioeditor/MixTracksEditor.h"
#include "sound/bus/MixBus.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using soundengine::BlendPoint;

// Start and length are fractions of the strip's width, and the id is the child's index in the
// container.
BlendPoint Segment(float start, float length, int32_t child = 0) {
    BlendPoint point;
    point.id = child;
    point.s = start;
    point.l = length;
    point.bo = 1;
    return point;
}

TEST(BlendSegments, NewSegmentsAreAFifthLongOrReachTheEnd) {
    std::vector<BlendPoint> points;
    // A fifth from 0.9 would end at 1.1, so the length is cut to the remaining 0.1.
    AddSegment(points, 0, 0.9f);
    EXPECT_FLOAT_EQ(points[0].l, 0.1f);
    // Starts before the first segment and is therefore sorted in front of it, which is why index 0
    // is checked next.
    AddSegment(points, 1, 0.5f);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].s, 0.5f) << "sorted by start";
    EXPECT_FLOAT_EQ(points[0].l, 0.2f);
    EXPECT_EQ(points[0].id, 1);
}

TEST(BlendSegments, ConstraintsKeepSegmentsInsideAndApartFromTheirNeighbours) {
    struct Case {
        const char* what;
        std::vector<BlendPoint> points;
        size_t moved;
        bool resizing;
        float start, length;
    };
    // With resizing set, the edge that was not dragged stays: a segment from -0.1 to 0.2 becomes 0
    // to 0.2. Without it the length is kept where it fits, so 0.9 with length 0.3 slides back to
    // 0.7. Neighbouring starts stay a hundredth apart: 0.45 falls back to 0.39 before a start at
    // 0.4.
    const Case cases[] = {
        {"a right edge past the end", {Segment(0.5f, 0.7f)}, 0, true, 0.5f, 0.5f},
        {"a moved segment keeps its length at the end", {Segment(0.9f, 0.3f)}, 0, false, 0.7f, 0.3f},
        {"a start beyond 1 leaves the last hundredth", {Segment(1.2f, 0.3f)}, 0, false, 0.99f, 0.01f},
        {"a left edge before 0 shortens", {Segment(-0.1f, 0.3f)}, 0, true, 0.0f, 0.2f},
        {"not onto the next start", {Segment(0.45f, 0.2f), Segment(0.4f, 0.3f)}, 0, false, 0.39f, 0.2f},
        {"not before the previous start", {Segment(0.4f, 0.3f), Segment(0.38f, 0.5f)}, 1, false, 0.41f, 0.5f},
    };
    for (const Case& c : cases) {
        // The cases are const and ConstrainSegment changes the segments in place, so it works on a
        // copy.
        std::vector<BlendPoint> points = c.points;
        ConstrainSegment(points, c.moved, c.resizing);
        EXPECT_NEAR(points[c.moved].s, c.start, 1e-5) << c.what;
        EXPECT_NEAR(points[c.moved].l, c.length, 1e-5) << c.what;
    }
}

// A container with two children and one blend track under a mover 1000 pixels wide, so a fraction
// of 0.2 lies at pixel 200.
class BlendTracksTest : public WidgetTest {
protected:
    soundengine::MixBus bus;
    MixTracksMover* mover = nullptr;
    int changes = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        // The order gives the ids the segments refer to: Calm is 0 and Storm is 1.
        for (const char* name : {"Calm", "Storm"}) {
            auto child = std::make_unique<soundengine::MixBus>();
            child->name = name;
            bus.children.push_back(std::move(child));
        }
        bus.blendTracks.emplace_back();
        mover = new MixTracksMover;
        root->AddChild(mover);
        mover->SetRect({0, 0, 1000, 100});
        mover->container = &bus;
        // Points into the vector, so a test must not add blend tracks afterwards; growing the
        // vector could leave the pointer dangling.
        mover->track = &bus.blendTracks[0];
        mover->onChange.push_back([this](int32_t) { ++changes; });
    }

    void Move(int32_t type, int32_t x, int32_t y) {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        // A move carries the pressed button just while the mover is dragging, so the same helper
        // serves for hovering and for dragging.
        event.leftDown = type == kEventMove && mover->dragging;
        mover->HandleEvent(&event);
    }

    std::vector<BlendPoint>& Points() { return bus.blendTracks[0].points; }
};

// The segments span 0.2 to 0.6 and 0.5 to 0.8, and the fades are given in pixels. On a side
// without an overlap the fade falls on the segment's own edge: 200 and 800.
TEST_F(BlendTracksTest, OverlappingSegmentsFadeIntoEachOther) {
    Points() = {Segment(0.2f, 0.4f), Segment(0.5f, 0.3f, 1)};
    EXPECT_FLOAT_EQ(mover->AutoFadeOut(0), 500) << "the first fades out from the second's start";
    EXPECT_FLOAT_EQ(mover->AutoFadeIn(1), 600) << "the second fades in until the first's end";
    EXPECT_FLOAT_EQ(mover->AutoFadeIn(0), 200);
    EXPECT_FLOAT_EQ(mover->AutoFadeOut(1), 800);
}

TEST_F(BlendTracksTest, DraggingALeftEdgeKeepsAHundredthAndTheMenuTogglesOneFade) {
    Points() = {Segment(0.2f, 0.3f), Segment(0.6f, 0.2f, 1)};
    // Pixel 200 is the left edge of the first segment, which hover mode 0 stands for.
    Move(kEventMove, 200, 50);
    ASSERT_EQ(mover->hovered, 0);
    ASSERT_EQ(mover->hoverMode, 0);
    Move(kEventLeftDown, 200, 50);
    // The right edge is at pixel 500, so this drags the left edge beyond it.
    Move(kEventMove, 700, 50);
    EXPECT_NEAR(Points()[0].l, 0.01f, 1e-5) << "the length never falls under a hundredth";
    Move(kEventLeftUp, 700, 50);
    // The whole drag reports one change, not one for each event.
    EXPECT_EQ(changes, 1);
    // The drag shrank the segment, so it is set back before the pointer hovers over its left edge
    // again.
    Points()[0] = Segment(0.2f, 0.3f);
    Move(kEventMove, 200, 50);
    ContextItems items = mover->ItemsAt(200);
    ASSERT_EQ(items.size(), 4u) << "remove, manual, and one entry per child";
    EXPECT_EQ(items[2].text, "Calm");
    // The pointer is at the left edge, so the entry switches mi and leaves mo alone.
    items[1].action();
    EXPECT_TRUE(Points()[0].mi);
    EXPECT_FALSE(Points()[0].mo);
    EXPECT_FALSE(Points()[1].mi) << "only that segment";
    items[0].action();
    EXPECT_EQ(Points().size(), 1u);
    // One change each for the drag, the toggle and the removal.
    EXPECT_EQ(changes, 3);
}

TEST_F(BlendTracksTest, ARemovedChildsSegmentGoesAtTheNextDrawing) {
    Points() = {Segment(0.1f, 0.2f), Segment(0.5f, 0.2f, 1)};
    // Takes Storm away, so id 1 of the second segment no longer has a child. Drawing drops such
    // segments and keeps the one for Calm.
    bus.children.pop_back();
    mover->Draw();
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_EQ(Points()[0].id, 0);
}

TEST_F(BlendTracksTest, RangeLabelsReadTheValuesBounds) {
    mover->valueMin = 0;
    mover->valueRange = 10;
    EXPECT_EQ(mover->MinimumLabel(), "0");
    EXPECT_EQ(mover->MaximumLabel(), "10");
    // Halfway through a range of 10 from 0 is 5. The value has two decimals, while the bounds here
    // read as whole numbers.
    EXPECT_EQ(mover->ValueLabel(0.5), "5.00");
}

} // namespace
