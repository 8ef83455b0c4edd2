// Face drawing through the renderer over the recording back end: fills,
// border lines and bars, the rounded-rectangle pass and tiled pictures.

#include "SkinTestSupport.h"

#include "RecordingGraphics.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/FaceFillRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SkinDrawTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer deletes it
    std::unique_ptr<TRenderer> renderer;

    void SetUp() override {
        graphics = new TGraphicsSubSystemRecording;
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(320, 180));
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(320, 180), wxSize(320, 180), viewport));
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }

    void TearDown() override {
        ReleaseSkinShaders();
        SetUiScale(1.0f);
        renderer.reset();
    }

    static std::vector<float> Uniform(const RecordedDraw& draw, const char* name) {
        const auto found = draw.uniforms.find(name);
        return found != draw.uniforms.end() ? found->second.floats : std::vector<float>();
    }

    const RecordedDraw* RoundedRectDraw() const {
        for (const RecordedDraw& draw : graphics->GetDraws())
            if (draw.uniforms.count("u_cornerRadiuses") != 0) return &draw;
        return nullptr;
    }

    static CssFace BlueFace() {
        CssFace face;
        face.backgroundColor = 0x80ff0000u;
        face.opacity = 0.5f;
        face.borderTopColor = 0xff00ff00u;
        return face;
    }
};

TEST_F(SkinDrawTest, AFillTakesTheColoursAlphaTimesTheOpacityAndSetBordersAreLines) {
    CssFace face = BlueFace();
    face.Draw({10, 10, 40, 20});
    renderer->EndBatch();
    const std::vector<RecordedDraw>& draws = graphics->GetDraws();
    ASSERT_GE(draws.size(), 2u);
    const std::vector<float> fill = Uniform(draws[0], "color");
    ASSERT_EQ(fill.size(), 4u);
    EXPECT_NEAR(fill[3], 128.0f / 255.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(fill[2], fill[3], 1e-3f) << "blue, premultiplied";
    EXPECT_EQ(fill[0], 0.0f);
    EXPECT_EQ(draws.back().primitive.find("Lines") != std::string::npos, true) << "the top border";
    EXPECT_EQ(RoundedRectDraw(), nullptr);
}

TEST_F(SkinDrawTest, AFillDrawsOnlyWhenItsAlphaTimesTheOpacityIsAboveNothing) {
    struct Case {
        uint32_t color;
        float opacity;
        size_t draws;
    };
    const Case cases[] = {
        {0x00ff0000u, 1.0f, 0}, // a state's fill eased away
        {0x80ff0000u, 0.0f, 0},
        {0x01ff0000u, 1.0f, 1},
        {0xffff0000u, 0.5f, 1},
    };
    for (const Case& c : cases) {
        graphics->ClearLog();
        CssFace face;
        face.backgroundColor = c.color;
        face.opacity = c.opacity;
        face.Draw({10, 10, 40, 20});
        renderer->EndBatch();
        EXPECT_EQ(graphics->GetDraws().size(), c.draws) << std::hex << c.color << " at " << c.opacity;
    }
}

TEST_F(SkinDrawTest, ARadiusDrawsOnlyTheRoundedRectangleAtTheSkinScale) {
    SetUiScale(1.5f);
    CssFace face = BlueFace();
    face.borderRadius = 4;
    face.Draw({10, 10, 40, 20});
    renderer->EndBatch();
    ASSERT_EQ(graphics->GetDraws().size(), 1u) << "no fill, no lines";
    const RecordedDraw* draw = RoundedRectDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(Uniform(*draw, "u_cornerRadiuses"), (std::vector<float>{6, 6, 6, 6}));
    const std::vector<float> rect = Uniform(*draw, "u_colorRect");
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_EQ(rect[0], 0.0f);
    EXPECT_EQ(rect[1], 0.0f);
    EXPECT_NEAR(rect[2], 0.502f, 1e-3f);
    EXPECT_NEAR(rect[3], 0.502f, 1e-3f);
    EXPECT_EQ(Uniform(*draw, "u_rectCenter"), (std::vector<float>{30, 20}));
}

// The skins' shaders are kept between frames; a renderer made after the one
// they were made on (the editor's and the console's windows come and go)
// must get shaders of its own back end, never the deleted one's.
TEST_F(SkinDrawTest, ARoundedFaceDrawnAfterTheRendererWasReplacedUsesTheNewBackEnd) {
    CssFace face = BlueFace();
    face.borderRadius = 4;
    face.Draw({10, 10, 40, 20});
    renderer->EndBatch();
    ASSERT_NE(RoundedRectDraw(), nullptr);
    renderer.reset();
    graphics = new TGraphicsSubSystemRecording;
    SetGraphicsSubSystem(graphics);
    renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(320, 180));
    TRect viewport;
    ASSERT_TRUE(renderer->InitSurface(wxSize(320, 180), wxSize(320, 180), viewport));
    renderer->BeginFrame(true, 0);
    graphics->ClearLog();
    face.Draw({10, 10, 40, 20});
    renderer->EndBatch();
    ASSERT_NE(RoundedRectDraw(), nullptr);
    EXPECT_TRUE(graphics->GetErrors().empty()) << graphics->GetErrors().front();
}

TEST_F(SkinDrawTest, AWideBottomBorderIsABarEndingOneAboveTheBottom) {
    CssFace face;
    face.borderBottomColor = 0xff0000ffu;
    face.borderBottomWidth = 2;
    face.Draw({0, 0, 50, 40});
    renderer->EndBatch();
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    const std::vector<float> v = graphics->GetDraws()[0].VertexFloats();
    ASSERT_GE(v.size(), 8u);
    float top = v[1], bottom = v[1];
    for (size_t i = 1; i < 8; i += 2) {
        top = std::min(top, v[i]);
        bottom = std::max(bottom, v[i]);
    }
    EXPECT_EQ(top, 37.0f) << "3 above the bottom";
    EXPECT_EQ(bottom, 39.0f);
}

TEST_F(SkinDrawTest, ATiledPictureRepeatsAtHalfItsSize) {
    const char* source = std::getenv("TES_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
    CssFace face;
    face.backgroundImage = std::string(source) + "/data/skins/0/pattern.png";
    face.backgroundRepeat = true;
    face.Draw({0, 0, 64, 32});
    renderer->EndBatch();
    // 16 x 16 pixels shown at 8 x 8: 8 across, 4 down.
    size_t quads = 0;
    for (const RecordedDraw& draw : graphics->GetDraws())
        quads += size_t(draw.count / 6);
    EXPECT_EQ(quads, 32u);
    EXPECT_EQ(graphics->GetDraws().size(), 1u) << "one draw for all the tiles";
    EXPECT_FALSE(renderer->RepeatMode()) << "switched off after the draw";
}

// A face's picture waits in the open batch and draws over the face's fills
// whenever they go out. In a batch holding nothing yet the fills need not
// go out first, so the background and the filled edges are one draw; a
// line that waits in the batch would draw the picture first, and a batch
// holding something draws it before the picture, so there the background
// goes out before either, as it did, and as it does without a batch.
TEST_F(SkinDrawTest, AFacesPictureInAnEmptyBatchLetsItsFillsGoOutTogether) {
    const char* source = std::getenv("TES_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
    struct Case {
        const char* what;
        bool topEdge;
        bool lineWaitsBefore;
        bool batch;
        const char* draws; // F a fill, P the picture, L lines
    };
    const Case cases[] = {
        {"background, left edge and picture", false, false, true, "FP"},
        {"with a top edge", true, false, true, "FPFL"},
        {"behind a waiting line", false, true, true, "FLFP"},
        {"outside a batch", false, false, false, "FPF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->BeginFrame(true, 0);
        if (c.batch) renderer->FlushBatch();
        graphics->ClearLog();
        CssFace face;
        face.backgroundImage = std::string(source) + "/data/skins/0/pattern.png";
        face.backgroundColor = 0xff204060u;
        face.borderLeftColor = 0xff00ff00u;
        if (c.topEdge) face.borderTopColor = 0xff0000ffu;
        if (c.lineWaitsBefore) renderer->DrawLine(wxPoint(200, 150), wxPoint(220, 150), 0xffffff, 1.0f);
        face.Draw({10, 10, 40, 20});
        renderer->EndBatch();
        std::string order;
        size_t firstFillRects = 0;
        for (const RecordedDraw& draw : graphics->GetDraws()) {
            const char kind = draw.primitive.find("Lines") != std::string::npos ? 'L'
                              : draw.shaderName == "textured.bin"               ? 'P'
                                                                                : 'F';
            if (kind == 'F' && order.find('F') == std::string::npos) firstFillRects = size_t(draw.count / 6);
            order += kind;
        }
        EXPECT_EQ(order, c.draws);
        EXPECT_EQ(firstFillRects, std::string(c.draws) == "FP" ? 2u : 1u) << "rectangles in the first fill";
    }
}

TEST_F(SkinDrawTest, ANinePartPictureNarrowerThanItsBordersGetsAnEmptyCentre) {
    const char* source = std::getenv("TES_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "TES_SOURCE_DIR is not set";
    CssFace face;
    face.backgroundImage = std::string(source) + "/data/skins/0/frame.png";
    for (float& inset : face.nineRect)
        inset = 4;
    face.Draw({0, 0, 6, 40});
    renderer->EndBatch();
    size_t quads = 0;
    for (const RecordedDraw& draw : graphics->GetDraws())
        quads += size_t(draw.count / 6);
    EXPECT_EQ(quads, 6u) << "the centre column has no width";
}

// Fills waiting in a run go out together, and before what would otherwise
// come first: a change of the clip (they belong to the one they were made
// under) and a face's gradient, which draws at once.
TEST_F(SkinDrawTest, FillsWaitingInARunGoOutBeforeAClipChangeOrAGradient) {
    BaseContainer root;
    root.SetSize(320, 180);
    CssFace plain;
    plain.backgroundColor = 0xff204060u;
    plain.borderLeftColor = 0xff00ff00u;
    CssFace gradient;
    gradient.gradientStops = {{0xff0000ffu, 0}, {0xffff0000u, 1}};
    const std::vector<RecordedDraw>& draws = graphics->GetDraws();
    {
        FaceFillRun run;
        plain.Draw({10, 10, 40, 20});
        plain.Draw({60, 10, 40, 20});
        EXPECT_TRUE(draws.empty()) << "the fills wait";
        root.PushClipRect({0, 0, 100, 100});
        ASSERT_EQ(draws.size(), 1u) << "drawn before the clip";
        EXPECT_EQ(draws[0].count, 4 * 6) << "four rectangles in one draw";
        EXPECT_FALSE(draws[0].scissorEnabled);
        plain.Draw({10, 40, 40, 20});
        root.PopClipRect();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_TRUE(draws[1].scissorEnabled) << "under the clip it was made under";
        plain.Draw({10, 70, 40, 20});
        gradient.Draw({10, 100, 40, 20});
        ASSERT_EQ(draws.size(), 4u) << "the waiting fills, then the gradient";
        EXPECT_NE(draws[2].shaderName, draws[3].shaderName);
        plain.Draw({10, 130, 40, 20});
        EXPECT_EQ(draws.size(), 4u);
    }
    EXPECT_EQ(draws.size(), 5u) << "drawn when the run closes";
}

TEST_F(SkinDrawTest, AWidgetWithoutGlyphCheckedRulesDrawsNoCheckedGlyph) {
    Skin skin;
    SkinFolder folder;
    LoadSkinText(skin, folder, "box { background-color: #fff; }");
    BaseContainer root;
    auto* box = new SkinnedProbe("box");
    root.AddChild(box);
    box->ResolveSkin();
    box->DrawBackgroundAt(false, {0, 0, 10, 10});
    renderer->EndBatch();
    EXPECT_TRUE(graphics->GetDraws().empty());
    box->DrawBackground(true, false, false, false, -1, {0, 0, 10, 10});
    renderer->EndBatch();
    EXPECT_EQ(graphics->GetDraws().size(), 1u);
    LoadEmptySkin(skin);
}

} // namespace
