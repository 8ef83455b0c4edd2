// A scroll pane drawn through the renderer on OpenGL (Mesa under Xvfb):
// its content scrolls under the wheel and is clipped to the pane.

#include "ToolkitTestSupport.h"

#include "GLTestContext.h"
#include "PixelProbe.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/Viewport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Twenty coloured viewports are stacked in a column inside a scroll pane, drawn on a real OpenGL
// context, and single pixels are read back. Each viewport's colour tells its index, so a pixel
// shows which one the scroll has put there, and the clear colour shows where nothing was drawn.
// The fixture builds the context, then the renderer, then the widgets, and takes them down in the
// opposite order. Events go in at the root, as from a window, and a new frame has to be drawn
// before the pixels show their effect.
constexpr int32_t kSize = 300;
// Pure green, a channel the viewports leave at 0, so the background cannot pass for one of them.
constexpr uint32_t kScrollPaneClear = 0x00FF00;
constexpr int32_t kViewports = 20;
// Twenty of these make 1000 px of content for a pane of 200, which shows four at a time.
constexpr int32_t kViewportHeight = 50;

// Viewport i is red 10 × i, no green, blue 200 - 5 × i.
std::array<int, 3> ColourOf(int32_t i) {
    // Both channels fit a byte up to the last index: 19 gives red 190 and blue 105. Neighbours
    // differ by 10 in red and 5 in blue, so being off by one viewport shows.
    return {10 * i, 0, 200 - 5 * i};
}

class ColourViewport : public Viewport {
public:
    explicit ColourViewport(int32_t index) : index(index) {
        // Only the height is set; the width is left to the column, which stretches the viewport
        // across the pane.
        SetMinSize(kUnsetSize, float(kViewportHeight));
        SetDrawFunction(&Paint);
    }
    const int32_t index;

private:
    static void Paint(Viewport* viewport) {
        // The cast holds because the constructor sets this function on a ColourViewport and
        // nowhere else.
        const auto* self = static_cast<ColourViewport*>(viewport);
        const std::array<int, 3> rgb = ColourOf(self->index);
        // The origin already contains the pane's place and scroll, so the rectangle moves with the
        // content.
        const UiPoint& offset = DrawOrigin();
        GetRenderer()->FillRect(
            TRect(int32_t(offset.x), int32_t(offset.y), int32_t(self->width), int32_t(self->height)),
            uint32_t(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16)), 1.0f);
    }
};

class ScrollPanePixelTest : public ::testing::Test {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::unique_ptr<BaseContainer> root;
    ScrollPane* pane = nullptr;

    void SetUp() override {
        SetUiScale(1.0f);
        context = std::make_unique<GLTestContext>(kSize, kSize);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kSize, kSize));
        // A renderer that owned the back end would delete it; this one must leave it alone when
        // TearDown resets it ahead of the context.
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kSize, kSize), wxSize(kSize, kSize), viewport));
        renderer->SetClearColor(kScrollPaneClear);

        root = std::make_unique<BaseContainer>();
        auto* content = new Container("content");
        auto* column = new AlignSizer(1);
        content->SetSizer(column);
        for (int32_t i = 0; i < kViewports; ++i)
            column->Add(new ColourViewport(i));
        pane = Placed(new ScrollPane(content), 50, 50, 200, 200);
        root->AddChild(pane);
        root->SetSize(kSize, kSize);
        // Lays the column out at the final sizes, so that the first frame has the viewports in
        // place.
        pane->UpdateSize();
    }

    void TearDown() override {
        // Widgets draw through the renderer, and the renderer's GL resources need a living context
        // to be released, hence this order.
        root.reset();
        renderer.reset();
        context.reset();
    }

    void DrawFrame() {
        renderer->BeginFrame(true, 0);
        root->Draw();
    }

    void ExpectColour(int32_t x, int32_t y, const std::array<int, 3>& expected, const std::string& what) {
        ExpectPixel(*renderer, x, y, expected, what, 1);
    }
};

TEST_F(ScrollPanePixelTest, OneWheelStepShowsTheNextViewportAtTheTopAndNothingLeaksOutside) {
    const std::array<int, 3> clear{0, 255, 0};
    DrawFrame();
    ExpectColour(100, 52, ColourOf(0), "pane top before scrolling");
    // 245 is 195 px into the pane, and 195 / 50 gives viewport 3. After a step of 50 it is (195 +
    // 50) / 50, viewport 4.
    ExpectColour(100, 245, ColourOf(3), "pane bottom before scrolling");
    ExpectColour(100, 256, clear, "below the pane, where viewport 4 would be");

    // The move brings the pointer over the pane before the wheel turns there.
    Event move = PointerEvent(kEventMove, 100, 100);
    root->ProcessEvent(&move);
    Event wheel = PointerEvent(kEventWheelDown, 100, 100);
    wheel.amount = -1;
    root->ProcessEvent(&wheel);
    DrawFrame();

    ExpectColour(100, 52, ColourOf(1), "pane top after one step");
    ExpectColour(100, 245, ColourOf(4), "pane bottom after one step");
    // One point a few pixels outside each side of the pane, which covers 50 to 250 both ways:
    // above, below, left and right.
    for (const auto& [x, y] :
         std::vector<std::pair<int32_t, int32_t>>{{100, 40}, {100, 256}, {40, 100}, {256, 100}})
        ExpectColour(x, y, clear, "beside the pane");
    ExpectColour(245, 100, clear, "under the vertical bar, which the plain skin leaves empty");
    // Each clip pushed while drawing was popped again.
    EXPECT_EQ(root->ClipDepth(), 0u);
}

} // namespace
