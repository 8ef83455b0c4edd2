// The shown console's own frame on the recording back end: the statistics
// bar's labels and the tab column's captions reach the device together, one
// text draw per colour, and the draws see the same uniforms whether the
// renderer sends its colour shaders every value or only the changed ones.

#include "ConsoleTestSupport.h"

#include "RecordingGraphics.h"

#include "debug/ConsoleWidgets.h"
#include "debug/TConsoleGUI.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiDraw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ConsoleChromeDrawingTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;
    consoletest::FixtureHost host;
    std::unique_ptr<TConsoleGUI> console;

    void SetUp() override {
        graphics = new TGraphicsSubSystemRecording;
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(1280, 720));
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(1280, 720), wxSize(1280, 720), viewport));
        SetConsoleHost(&host);
        console = std::make_unique<TConsoleGUI>();
        SDL_Event tab{};
        tab.type = SDL_KEYDOWN;
        tab.key.keysym.sym = SDLK_TAB;
        console->HandleSdlEvent(tab);
        DrawFrame();
        ASSERT_TRUE(console->IsBuilt());
    }
    void TearDown() override {
        console.reset();
        if (UIFont() != nullptr) UIFont()->GetAtlas().Destroy();
        ReleaseSkinShaders();
        ReleaseTextDeviceObjects();
        SetConsoleHost(nullptr);
        renderer.reset();
    }

    void DrawFrame() {
        renderer->BeginFrame(true, 0);
        renderer->SetupSurfaceProjection();
        console->Draw();
    }
    // The draws of one component drawn where it lies on the screen that
    // the test counts, in an open batch as inside the console's clip.
    template <typename Counted> size_t DrawsOf(Component& component, Counted counted) {
        int32_t x = 0, y = 0;
        component.LocalToScreen(x, y, false);
        renderer->FlushBatch();
        graphics->ClearLog();
        DrawOrigin() = {float(x), float(y)};
        component.Draw();
        return size_t(std::count_if(graphics->GetDraws().begin(), graphics->GetDraws().end(), counted));
    }
    size_t TextDrawsOf(Component& component) {
        return DrawsOf(component, [](const RecordedDraw& d) { return d.shaderName == "text.bin"; });
    }
    TabBar* SettledColumn() {
        auto* column = dynamic_cast<TabBar*>(console->GetTabButtons()[0]->GetParent());
        if (column == nullptr) return nullptr;
        console->SelectTab(6);
        // The selected caption's colours ease in over some frames first.
        for (int frame = 0; frame < 20; ++frame)
            DrawFrame();
        return column;
    }
};

TEST_F(ConsoleChromeDrawingTest, TheStatisticsBarsThreeLabelsAreOneTextDraw) {
    ASSERT_TRUE(console->statsBar->LabelsApart());
    EXPECT_EQ(TextDrawsOf(*console->statsBar), 1u);
}

TEST_F(ConsoleChromeDrawingTest, TheSixteenCaptionsAreOneTextDrawPerColour) {
    TabBar* column = SettledColumn();
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->CaptionsApart());
    const size_t draws = TextDrawsOf(*column);
    std::set<std::vector<float>> colours;
    for (const RecordedDraw& draw : graphics->GetDraws())
        if (draw.shaderName == "text.bin") colours.insert(draw.uniforms.at("color").floats);
    EXPECT_GE(draws, 1u);
    EXPECT_EQ(draws, colours.size());
}

// The strip's background and the selected button's go out together, before
// the captions (their border lines wait in the batch).
TEST_F(ConsoleChromeDrawingTest, TheColumnsStripAndSelectedButtonAreOneFill) {
    TabBar* column = SettledColumn();
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->CaptionsApart());
    EXPECT_EQ(DrawsOf(*column, [](const RecordedDraw& d) { return d.shaderName != "text.bin"; }), 1u);
    const RecordedDraw& fill = graphics->GetDraws().front();
    EXPECT_EQ(fill.count, 12) << "two rectangles";
    EXPECT_EQ(graphics->GetDraws().back().shaderName, "text.bin");
}

// What a draw saw, as far as the colour shaders' record could change it.
std::string Seen(const RecordedDraw& draw) {
    std::string seen = draw.primitive + " " + draw.shaderName + " " + std::to_string(draw.count);
    for (const auto& [name, uniform] : draw.uniforms) {
        seen += " " + name;
        for (float value : uniform.floats)
            seen += " " + std::to_string(value);
        for (int32_t value : uniform.ints)
            seen += " " + std::to_string(value);
    }
    return seen;
}

TEST_F(ConsoleChromeDrawingTest, ASettledFrameSeesTheSameUniformsWhenTheRendererSendsThemAll) {
    console->SelectTab(6);
    for (int frame = 0; frame < 20; ++frame)
        DrawFrame();
    auto frameSeen = [&] {
        graphics->ClearLog();
        DrawFrame();
        // Drawn out and closed: a batch left open would gather the next
        // frame's lines into fewer draws than this frame made.
        renderer->EndBatch();
        std::vector<std::string> seen;
        for (const RecordedDraw& draw : graphics->GetDraws())
            seen.push_back(Seen(draw));
        return seen;
    };
    const std::vector<std::string> kept = frameSeen();
    // Handed out, the colour shaders' values are all sent again.
    renderer->BuiltinShader("color.bin");
    renderer->BuiltinShader("color2.bin");
    const std::vector<std::string> sentAll = frameSeen();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept, sentAll);
}

} // namespace
