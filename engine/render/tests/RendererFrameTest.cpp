// Frames on the recording back end: BeginFrame's targets, the composition
// passes, the transitions and what each of them reads and writes.

#include "RendererTestSupport.h"

#include "RecordingLine.h"
#include "tween/Easing.h"

#include <gtest/gtest.h>

namespace {

// Checks the renderer by what it leaves in a recording back end: the logged calls, and for each
// draw its target, textures, shader, uniforms and vertices. A test opens a frame with BeginFrame,
// clears the log, runs the step in question, then looks at the draws, so the first draw in the
// list belongs to that step. A null target stands for the back buffer throughout. The expected
// numbers rest on a frame of 320 by 180, and the loops present each frame before opening the next.
class RendererFrameTest : public RecordingRendererTest {
protected:
    uint32_t ColorTextureOf(TFramebuffer* target) const {
        // The target must not be null: the cast is unchecked and the result is dereferenced at
        // once, so draws onto the back buffer have to be sorted out beforehand.
        return static_cast<RecordingFramebuffer*>(target)->GetColorTexture()->GetId();
    }

    // A scene change in progress: old scene in post target 1, new in 2.
    void TwoScenes() {
        // The scene target opens first, then each post target is opened and filled in turn,
        // because FillRect draws into whichever target BeginFrame chose last. Clearing the log at
        // the end keeps these two fills out of the draws the tests index.
        renderer->BeginFrame(true, 0);
        renderer->BeginFrame(false, 1);
        renderer->FillRect(TRect(0, 0, 320, 180), 0x0000FF, 1.0f);
        renderer->BeginFrame(false, 2);
        renderer->FillRect(TRect(0, 0, 320, 180), 0xFF0000, 1.0f);
        graphics->ClearLog();
    }
};

// A frame that draws areas again composes and shows those areas alone
// where the window can show a part of the back buffer, and the whole frame
// where it cannot, so that nothing stale shows around the area.
TEST_F(RendererFrameTest, AnAreaFrameComposesAndShowsTheAreasAloneWhereTheWindowCan) {
    for (const bool can : {true, false}) {
        SCOPED_TRACE(can ? "the window shows a part" : "the window shows all or nothing");
        graphics->SetAreaPresents(can);
        renderer->BeginFrame(true, 0);
        // A whole frame goes out first, so the area frame has an earlier picture to keep.
        renderer->DrawFrame(true, true);
        const std::vector<TRect> areas = {TRect(10, 20, 30, 40), TRect(200, 100, 20, 10)};
        renderer->BeginFrameKeeping(areas);
        graphics->ClearLog();
        renderer->DrawFrameIn(areas);
        // Counting "Present" also takes in the "PresentArea" lines, so their number is subtracted
        // below to leave the whole-frame presents alone.
        const int32_t parts = graphics->CountCalls("PresentArea");
        // The back buffer's rows count from the bottom.
        EXPECT_EQ(graphics->CountCalls(RecordingLine("Scissor", {10, 120, 30, 40})), can ? 1 : 0);
        // With a height of 180, the area at y 20 and 40 high starts at 180 - 20 - 40 = 120 from
        // the bottom; the second one starts at 180 - 100 - 10 = 70.
        EXPECT_EQ(graphics->CountCalls(RecordingLine("PresentArea", {10, 120, 30, 40})), can ? 1 : 0);
        EXPECT_EQ(graphics->CountCalls(RecordingLine("PresentArea", {200, 70, 20, 10})), can ? 1 : 0);
        EXPECT_EQ(graphics->CountCalls("Present") - parts, can ? 0 : 1) << "the whole frame";
        EXPECT_EQ(graphics->GetDraws().size(), can ? 2u : 1u) << "a composing quad per area, or one for all";
        EXPECT_FALSE(graphics->IsScissorEnabled()) << "no scissor left for the next frame";
        EXPECT_FALSE(renderer->IsFrameOpen());
    }
}

// Asking for target 3 must also create 1 and 2, since the targets are numbered without gaps up to
// the count.
TEST_F(RendererFrameTest, BeginFrameOnAPostTargetRaisesTheCountAndMakesTheTargets) {
    renderer->BeginFrame(false, 3);
    EXPECT_EQ(RenderBufferCount(), 3);
    for (int32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(renderer->PostTarget(n)->IsValid()) << n;
        EXPECT_EQ(renderer->PostTarget(n)->GetWidth(), 320) << n;
        EXPECT_EQ(renderer->PostTarget(n)->GetHeight(), 180) << n;
    }
    // PostTarget still returns an object for a number above the count, but one that is not valid.
    EXPECT_FALSE(renderer->PostTarget(4)->IsValid());
    EXPECT_EQ(graphics->GetRenderTarget(), renderer->PostTarget(3));
    // A post target starts fully transparent, unlike the scene target, whose clear colour has
    // alpha 1.
    EXPECT_EQ(graphics->GetClearColor(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(renderer->IsFrameOpen());
}

TEST_F(RendererFrameTest, TheSceneTargetClearsToAnOpaqueClearColour) {
    renderer->SetClearColor(0x0000FF);
    renderer->BeginFrame(true, 0);
    EXPECT_EQ(graphics->GetRenderTarget(), renderer->CurrentFramebuffer());
    // Red sits in the low byte of the colour, so 0x0000FF comes out as red 1, green 0, blue 0.
    EXPECT_EQ(graphics->GetClearColor(), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(graphics->GetBlend(),
              (std::array<int32_t, 4>{kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha}));
}

TEST_F(RendererFrameTest, AnEmptyChainComposesWithTheDefaultPremultipliedPass) {
    renderer->BeginFrame(true, 0);
    graphics->ClearLog();
    renderer->DrawFrame(true, true);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    const RecordedDraw& pass = graphics->GetDraws()[0];
    EXPECT_EQ(pass.target, nullptr) << "the back buffer";
    EXPECT_EQ(pass.textures[0], ColorTextureOf(renderer->CurrentFramebuffer()));
    EXPECT_EQ(pass.blend[0], kBlendOne);
    EXPECT_EQ(pass.blend[1], kBlendOneMinusSrcAlpha);
    EXPECT_EQ(graphics->CountCalls("Clear color"), 1);
    EXPECT_EQ(graphics->GetPresentCount(), 1);
    EXPECT_FALSE(renderer->IsFrameOpen());
    // The chain was empty before; composing has put the default pass into it, and that pass stays
    // there.
    ASSERT_EQ(PassChains().size(), 1u);
    EXPECT_EQ(PassChains()[0].size(), 1u);
}

TEST_F(RendererFrameTest, WithoutCompositionOnlyTheDefaultPassRunsAndNothingIsCleared) {
    // The chain below writes and then reads post target 1, so the count must cover that number.
    SetRenderBufferCount(1);
    // The first number of a pass is what it reads and the second what it writes. Here the scene
    // (0) goes to post target 1, and target 1 goes to the back buffer (0).
    PassChains() = {{TRenderPass{0, 1, 0, 1.0f, 2, 1, 1}, TRenderPass{1, 0, 0, 1.0f, 2, 6, 1}}};
    renderer->BeginFrame(true, 0);
    graphics->ClearLog();
    renderer->DrawFrame(false, false);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    EXPECT_EQ(graphics->GetDraws()[0].target, nullptr);
    EXPECT_EQ(graphics->CountCalls("Clear color"), 0);

    graphics->ClearLog();
    // The same open frame is composed again, this time through the chain: two passes, with one
    // clear for each target they write.
    renderer->DrawFrame(false, true);
    ASSERT_EQ(graphics->GetDraws().size(), 2u);
    EXPECT_EQ(graphics->GetDraws()[0].target, renderer->PostTarget(1));
    EXPECT_EQ(graphics->GetDraws()[1].target, nullptr);
    EXPECT_EQ(graphics->GetDraws()[1].textures[0], ColorTextureOf(renderer->PostTarget(1)));
    EXPECT_EQ(graphics->CountCalls("Clear color"), 2);
}

TEST_F(RendererFrameTest, PassesOutsideTheTargetsUseTheSceneAndTheBackBuffer) {
    // Source 5 and target 9 lie beyond the post targets, and shader 3 is not loaded. Each falls
    // back by itself: to the scene texture, the back buffer and the textured shader.
    PassChains() = {{TRenderPass{5, 9, 3, 1.0f, 2, 6, 0}}};
    renderer->BeginFrame(true, 0);
    graphics->ClearLog();
    renderer->DrawFrame(false, true);
    ASSERT_EQ(graphics->GetDraws().size(), 1u);
    const RecordedDraw& pass = graphics->GetDraws()[0];
    EXPECT_EQ(pass.target, nullptr);
    EXPECT_EQ(pass.shaderName, "textured.bin") << "runtime shader 3 does not exist";
    EXPECT_EQ(pass.textures[0], ColorTextureOf(renderer->CurrentFramebuffer()));
}

TEST_F(RendererFrameTest, SetTransitionKinds) {
    struct Case {
        int32_t kind;
        float progress;
        bool draws;
        int32_t storedKind;
        float storedProgress;
    };
    // A stored kind of 0 marks a call that must leave the renderer's kind as it was. Kind 4 keeps
    // its progress linear but clamps it, so -0.5 becomes 0. Kinds 5 and 9 are eased: 0.25 gives 2
    // * 0.25² = 0.125, and 0.75 gives 1 - 2 * 0.25² = 0.875.
    const std::vector<Case> cases = {
        {0, 0.5f, false, 0, 0},      {3, 0.5f, false, 0, 0},     {7, 0.5f, false, 0, 0},
        {13, 0.5f, false, 0, 0},     {4, -0.5f, true, 4, 0},     {4, 0.5f, true, 4, 0.5f},
        {8, 0.3f, true, 8, 0.3f},    {11, 0.7f, true, 11, 0.7f}, {5, 0.25f, true, 5, 0.125f},
        {9, 0.75f, true, 9, 0.875f},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame(true, 0);
        renderer->SetTransition(0, 0);
        graphics->ClearLog();
        const int32_t kindBefore = renderer->TransitionKind();
        renderer->SetTransition(c.kind, c.progress);
        EXPECT_EQ(!graphics->GetDraws().empty(), c.draws) << c.kind;
        EXPECT_EQ(renderer->TransitionKind(), c.storedKind == 0 ? kindBefore : c.storedKind) << c.kind;
        if (c.storedKind != 0) EXPECT_FLOAT_EQ(renderer->TransitionProgress(), c.storedProgress) << c.kind;
        renderer->PresentFrame();
    }
}

TEST_F(RendererFrameTest, FadesFillTheTargetWithBlack) {
    struct Case {
        int32_t kind;
        float progress;
        float alpha;
    };
    for (const Case& c :
         std::vector<Case>{{2, 1.5f, 1.0f}, {2, 0.25f, 0.25f}, {1, 1.0f, 0.0f}, {1, 0.25f, 0.75f}}) {
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
        renderer->SetTransition(c.kind, c.progress);
        ASSERT_FALSE(graphics->GetDraws().empty());
        const RecordedDraw& fill = graphics->GetDraws()[0];
        EXPECT_EQ(fill.shaderName, "color.bin") << c.kind << " at " << c.progress;
        EXPECT_EQ(Uniform(fill, "color"), (std::vector<float>{0, 0, 0, c.alpha}))
            << c.kind << " at " << c.progress;
        EXPECT_EQ(fill.VertexFloats(), (std::vector<float>{0, 0, 320, 0, 320, 180, 0, 180}));
        renderer->PresentFrame();
    }
}

// Sampling a texture while rendering into it gives undefined results on a GPU, so the scenes have
// to come from targets other than the one being drawn to.
TEST_F(RendererFrameTest, ATransitionNeverWritesATextureItReads) {
    for (int32_t kind : {4, 5, 6, 9, 10, 11, 12}) {
        TwoScenes();
        renderer->SetTransition(kind, 0.5f);
        ASSERT_GE(graphics->GetDraws().size(), 2u) << kind;
        for (const RecordedDraw& draw : graphics->GetDraws()) {
            if (draw.target == nullptr) continue; // the composition onto the back buffer
            EXPECT_EQ(draw.target, renderer->CurrentFramebuffer()) << kind;
            for (uint32_t texture : {draw.textures[0], draw.textures[1]})
                EXPECT_NE(texture, ColorTextureOf(draw.target)) << kind;
        }
        renderer->PresentFrame();
    }
}

TEST_F(RendererFrameTest, CrossFadeDrawsTheNewSceneAtPremultipliedCoverage) {
    TwoScenes();
    renderer->SetTransition(4, 0.25f);
    const std::vector<RecordedDraw>& draws = graphics->GetDraws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].textures[0], ColorTextureOf(renderer->PostTarget(1)));
    EXPECT_EQ(Uniform(draws[0], "color"), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(draws[1].textures[0], ColorTextureOf(renderer->PostTarget(2)));
    // All four channels are scaled by the progress, as premultiplied blending needs. The result is
    // 0.25 of the new scene plus 1 - 0.25 = 0.75 of the old one.
    EXPECT_EQ(Uniform(draws[1], "color"), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(draws[1].blend[0], kBlendOne);
    EXPECT_EQ(draws[1].blend[1], kBlendOneMinusSrcAlpha);
}

TEST_F(RendererFrameTest, ShiftsSwapTheScenesForTheirReverseDirections) {
    struct Case {
        int32_t kind;
        std::vector<float> direction;
        bool swapped;
    };
    for (const Case& c :
         std::vector<Case>{{5, {1, 0}, false}, {6, {1, 0}, true}, {9, {0, 1}, true}, {10, {0, 1}, false}}) {
        TwoScenes();
        renderer->SetTransition(c.kind, 0.25f);
        const RecordedDraw& draw = graphics->GetDraws()[0];
        EXPECT_EQ(draw.shaderName, "commitShift.bin") << c.kind;
        EXPECT_EQ(Uniform(draw, "direction"), c.direction) << c.kind;
        // The progress of 0.25 is eased to 0.125. A reverse direction exchanges the two textures
        // and runs the progress backwards, 1 - 0.125 = 0.875, so one shader with two direction
        // vectors serves four kinds.
        EXPECT_FLOAT_EQ(Uniform(draw, "progress")[0], c.swapped ? 1.0f - 0.125f : 0.125f) << c.kind;
        EXPECT_EQ(draw.textures[0], ColorTextureOf(renderer->PostTarget(c.swapped ? 2 : 1))) << c.kind;
        EXPECT_EQ(draw.textures[1], ColorTextureOf(renderer->PostTarget(c.swapped ? 1 : 2))) << c.kind;
        renderer->PresentFrame();
    }
}

TEST_F(RendererFrameTest, TheTunnelsBlurAndCentre) {
    renderer->SetFadeRadius(-1);
    // Kind 11 takes its centre from SetFadeCenter and kind 12 from SetFadeInCenter. The point is
    // passed on unchanged, even with y 200 below the frame's 180 rows.
    renderer->SetFadeCenter(wxPoint(100, 200));
    renderer->SetFadeInCenter(wxPoint(-1, 50));
    TwoScenes();
    renderer->SetTransition(11, 0.7f);
    const RecordedDraw& draw = graphics->GetDraws()[0];
    EXPECT_EQ(draw.shaderName, "tunnel.bin");
    // A negative radius selects the default, 320 / 100 = 3.2; a radius of 30 further down is used
    // as given.
    EXPECT_FLOAT_EQ(Uniform(draw, "blurWidth")[0], 3.2f) << "1 % of the width";
    EXPECT_EQ(Uniform(draw, "center"), (std::vector<float>{100, 200}));
    EXPECT_EQ(Uniform(draw, "width"), (std::vector<float>{320}));
    renderer->PresentFrame();

    renderer->SetFadeRadius(30);
    renderer->SetFadeInCenter(wxPoint(5, 6));
    TwoScenes();
    renderer->SetTransition(12, 0.5f);
    EXPECT_EQ(Uniform(graphics->GetDraws()[0], "center"), (std::vector<float>{5, 6}));
    EXPECT_EQ(Uniform(graphics->GetDraws()[0], "blurWidth"), (std::vector<float>{30}));
    renderer->PresentFrame();

    // An x of -1 discards the whole point, including its y of 0, and the middle of the frame is
    // used: 320 / 2 and 180 / 2.
    renderer->SetFadeCenter(wxPoint(-1, 0));
    TwoScenes();
    renderer->SetTransition(11, 0.2f);
    EXPECT_EQ(Uniform(graphics->GetDraws()[0], "center"), (std::vector<float>{160, 90}));
}

TEST_F(RendererFrameTest, AScriptTransitionWithoutItsShaderDrawsNothing) {
    SetTransitionShaderIndex(1);
    TwoScenes();
    renderer->SetTransition(8, 0.5f);
    for (const RecordedDraw& draw : graphics->GetDraws())
        EXPECT_EQ(draw.target, nullptr) << "only the composition";
}

TEST_F(RendererFrameTest, WithoutCompositionTheTransitionGoesStraightToTheViewport) {
    TRect out;
    // The frame is fitted by the smaller ratio, 480 / 320 = 1.5 against 300 / 180 = 1.67. It
    // becomes 480 by 270, leaving (300 - 270) / 2 = 15 rows above and below, hence y from 15 to
    // 285.
    renderer->SetSurface(wxSize(480, 300), wxSize(320, 180), out);
    TwoScenes();
    renderer->SetTransition(4, 0.5f);
    renderer->SetTransition(4, 0.6f); // composed already: straight to the back buffer
    // The last draw is taken because the log still holds those of the first call, which went to
    // the scene target and were then composed.
    const RecordedDraw& draw = graphics->GetDraws().back();
    EXPECT_EQ(draw.target, nullptr);
    EXPECT_EQ(Positions(draw), (std::vector<float>{0, 15, 480, 15, 480, 285, 0, 285}));
}

} // namespace
