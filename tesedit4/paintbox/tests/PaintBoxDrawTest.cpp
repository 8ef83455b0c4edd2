// The paint box's drawing over a recording back end: nothing is drawn
// outside the draw callback, the first draw posts the size, the rectangle
// and line operations reach the device in screen coordinates, and what its
// tools ask to draw again stays within the box.

#include "PaintBoxSupport.h"
#include "RecordingGraphics.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "paintbox/TPaintBox.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/UiDraw.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a 200x100 box at the origin of a 320x180 surface, with a device that logs draws
// instead of showing them. The box is a member, so it outlives the renderer, which TearDown
// deletes.
class PaintBoxDrawTest : public PaintBoxOptionsTest {
protected:
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    TPaintBox box;

    void SetUp() override {
        PaintBoxOptionsTest::SetUp();
        graphics = new TGraphicsSubSystemRecording;
        // The recording device has to be in place before the renderer is built, since the renderer
        // works on it and takes over its deletion.
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(320, 180));
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(320, 180), wxSize(320, 180), viewport));
        renderer->BeginFrame(true, 0);
        // Whatever the setup itself sent to the device must not count in a test.
        graphics->ClearLog();
        box.SetRect({0, 0, 200, 100});
    }
    void TearDown() override {
        // This deletes the recording device too, so the graphics pointer must not be used
        // afterwards.
        renderer.reset();
        PaintBoxOptionsTest::TearDown();
    }
    size_t DrawsAfterFlush() {
        // Draws wait in the renderer's batch; without ending it the log could miss the latest
        // ones. The count runs from the last ClearLog.
        renderer->EndBatch();
        return graphics->GetDraws().size();
    }
    // Lines share a batch: they count by their vertices.
    int64_t VerticesAfterFlush() {
        renderer->EndBatch();
        int64_t total = 0;
        for (const RecordedDraw& draw : graphics->GetDraws())
            total += draw.count;
        return total;
    }
    // Runs the body as the box's draw callback.
    template <class F> void Paint(F body) {
        // The callback is a plain function pointer and cannot capture, so the body is reached
        // through a static, one for each body type.
        static F* current = nullptr;
        current = &body;
        box.SetDrawCallback([](void*) { (*current)(); }, nullptr);
        box.Draw();
        // The body lives only as long as this call; a later Draw must not find a callback that
        // leads to it.
        box.SetDrawCallback(nullptr, nullptr);
    }
};

TEST_F(PaintBoxDrawTest, OutsideTheCallbackNothingIsDrawnAndDrawRectReturnsItsAlpha) {
    const float from[2] = {0, 0};
    const float to[2] = {10, 10};
    // These two return a value, so they are checked by it: the alpha comes back unchanged. The
    // void operations show only in the empty log.
    EXPECT_FLOAT_EQ(box.DrawRect(TRect(0, 0, 10, 10), 0xFFFFFF, 0, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(box.DrawRects({}, 0xFFFFFF, 0, 0.5f), 0.5f);
    box.DrawLine(from, to, 0xFFFFFF, 0);
    box.FillRect(TRect(0, 0, 10, 10), 0xFFFFFF, 1.0f);
    box.DrawPolygon({{0, 0}, {5, 5}, {0, 5}}, 0xFFFFFF, 0, 1.0f);
    box.FillTriangle(box.GetTransform(), {0, 0}, {5, 5}, {0, 5}, 0xFFFFFF, 1.0f);
    EXPECT_EQ(DrawsAfterFlush(), 0u);
    EXPECT_FALSE(box.IsPainting());
}

TEST_F(PaintBoxDrawTest, InsideTheCallbackEachOperationDraws) {
    struct Case {
        const char* what;
        void (*draw)(TPaintBox&);
    };
    const Case cases[] = {
        {"rect", [](TPaintBox& b) { b.DrawRect(TRect(1, 2, 10, 10), 0xFFFFFF, 0, 1.0f); }},
        {"rects",
         [](TPaintBox& b) {
             b.DrawRects({TRect(1, 2, 10, 10), TRect(4, 4, 3, 3)}, 0xFFFFFF, 0, 1.0f);
         }},
        {"line",
         [](TPaintBox& b) {
             const float from[2] = {0, 0}, to[2] = {10, 10};
             b.DrawLine(from, to, 0xFFFFFF, 0);
         }},
        {"fill", [](TPaintBox& b) { b.FillRect(TRect(0, 0, 10, 10), 0xFF, 1.0f); }},
        {"fill transformed",
         [](TPaintBox& b) { b.FillRectTransformed(b.GetTransform(), TRect(0, 0, 10, 10), 0xFF, 1.0f); }},
        {"polygon",
         [](TPaintBox& b) {
             b.DrawPolygon({{0, 0}, {5, 5}, {0, 5}}, 0xFFFFFF, 0, 1.0f);
         }},
        {"triangle",
         [](TPaintBox& b) {
             b.FillTriangle(b.GetTransform(), {0, 0}, {5, 5}, {0, 5}, 0xFF, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that one operation's draws cannot pass for the next one's.
        graphics->ClearLog();
        Paint([&] { c.draw(box); });
        EXPECT_GT(DrawsAfterFlush(), 0u) << c.what;
    }
}

// Three links join only two different pairs of points, so two lines are expected. The cost of a
// line is measured first, which keeps the test independent of how many vertices a line takes.
TEST_F(PaintBoxDrawTest, RelationsAreDrawnOnceEachAndNotForListsOfDifferentLengths) {
    TTessarlineGame game;
    TObjectVector points;
    for (int i = 0; i < 3; ++i)
        points.push_back(game.CreateObject(ePoints, TTesObjRef(), -1, true));
    // Appends to the links already there and writes the whole list back, so earlier relations of
    // the point survive.
    const auto lead = [](TTesObjRef from, const TTesObjRef& to) {
        TObjectVector relations;
        from.GetLinks(xn::PointRelations, 0, relations);
        relations.push_back(to);
        from.SetLinks(xn::PointRelations, relations, false);
    };
    lead(points[0], points[1]); // both ways: one line
    lead(points[1], points[0]);
    lead(points[2], points[1]); // one way, from the larger id: one line too
    // Both related pairs lie 50 apart, the same length as the line measured below.
    const std::vector<wxPoint> at = {{0, 0}, {50, 0}, {50, 50}};
    graphics->ClearLog();
    Paint([&] {
        const float from[2] = {0, 0}, to[2] = {50, 0};
        box.DrawLine(from, to, 0xFFFFFF, 0);
    });
    const int64_t perLine = VerticesAfterFlush();
    // With a cost of 0 the comparison with twice the cost would hold even if nothing were drawn.
    ASSERT_GT(perLine, 0);
    graphics->ClearLog();
    Paint([&] { box.DrawPointRelations(at, points, 0xFFFFFF, 0); });
    EXPECT_EQ(VerticesAfterFlush(), 2 * perLine);
    graphics->ClearLog();
    // One position for three objects: the lists cannot be matched up, so not even the first
    // point's relation is drawn.
    Paint([&] { box.DrawPointRelations({{0, 0}}, points, 0xFFFFFF, 0); });
    EXPECT_EQ(DrawsAfterFlush(), 0u);
}

// The box remembers the size it last drew, starting from 0x0, so the first draw counts as a
// change. The second finds 200x100 again and posts nothing; the new rectangle brings the second
// event. Comparing the whole list also catches extra events.
TEST_F(PaintBoxDrawTest, TheFirstDrawPostsTheSizeAndASameSizeDrawDoesNot) {
    RecordingListener listener;
    box.AddListener(&listener);
    box.Draw();
    box.Draw();
    box.SetRect({0, 0, 120, 80});
    box.Draw();
    EXPECT_EQ(listener.events, (std::vector<PostedEvent>{{kEventPaintSizeChanged, 200, 100},
                                                         {kEventPaintSizeChanged, 120, 80}}));
    // The box does not own its listeners, and this local one is destroyed before the box.
    box.RemoveListener(&listener);
}

// What the tools ask for while they draw plays inside the canvas: the
// areas they name, within the box, or the whole box for a plain request;
// nothing for the whole window.
TEST_F(PaintBoxDrawTest, WhatTheToolsAskForIsDrawnAgainInTheBoxAlone) {
    struct Case {
        const char* name;
        bool plain;
        UiRect named;
        std::vector<UiRect> asked;
    };
    // The box ends at 200x100, so the 40x40 area at 190,90 is cut to 10x10, and the one at 400,400
    // disappears.
    const Case cases[] = {
        {"a plain request", true, {}, {{0, 0, 200, 100}}},
        {"an area inside", false, {20, 30, 10, 10}, {{20, 30, 10, 10}}},
        {"an area over the edge", false, {190, 90, 40, 40}, {{190, 90, 10, 10}}},
        {"an area outside", false, {400, 400, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        std::vector<UiRect> taken;
        // Requests are kept outside the box, so leftovers are taken away before each case.
        TakeRedrawRequest();
        TakeAreaRedraw(taken);
        Paint([&c] {
            if (c.plain) RequestRedraw(16);
            // The plain case leaves its area empty, and the zero width keeps it from asking for
            // one as well.
            if (c.named.width > 0) RequestAreaRedraw(c.named, 16);
        });
        EXPECT_EQ(TakeRedrawRequest(), -1) << c.name << ": no request for the whole window";
        TakeAreaRedraw(taken);
        // Stops here on a mismatch, since the loop uses the index of one list in the other.
        ASSERT_EQ(taken.size(), c.asked.size()) << c.name;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i].x, c.asked[i].x) << c.name;
            EXPECT_EQ(taken[i].y, c.asked[i].y) << c.name;
            EXPECT_EQ(taken[i].width, c.asked[i].width) << c.name;
            EXPECT_EQ(taken[i].height, c.asked[i].height) << c.name;
        }
    }
}

} // namespace
