// The progress ring as Mesa draws it under Xvfb: with the progress at 0 and
// from 0.99 three faint segments, at 0.5 a full arc over the lower half (the
// angles 0 to pi, ending at pi); centred in a window of any size; at scale 2
// the ring has twice the radius.

#include "GLTestContext.h"
#include "data/store/LoadSaveProgress.h"
#include "jobs/DlgLoadSaveProgress.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 700;

class RingPixelTest : public ::testing::Test {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::unique_ptr<BaseContainer> root;

    void SetUp() override {
        SetUiScale(1.0f);
        context = std::make_unique<GLTestContext>(kWidth, kHeight);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(kWidth, kHeight));
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(kWidth, kHeight), wxSize(kWidth, kHeight), viewport));
        renderer->SetClearColor(0);
        root = std::make_unique<BaseContainer>();
        root->SetSize(kWidth, kHeight);
        auto* dialog = new DlgLoadSaveProgress;
        dialog->ShowModal(root.get(), nullptr);
    }

    void TearDown() override {
        root.reset();
        ReleaseRingShader();
        renderer.reset();
        context.reset();
        SetUiScale(1.0f);
    }

    void Draw(float progress) {
        LoadSaveFraction = progress;
        renderer->BeginFrame(true, 0);
        root->Draw();
        renderer->EndBatch();
    }

    std::array<int, 3> Pixel(int32_t x, int32_t y) {
        uint8_t rgba[4] = {};
        TFramebuffer* target = renderer->CurrentFramebuffer();
        target->ReadPixelsRect(rgba, x, target->GetHeight() - 1 - y, 1, 1);
        return {rgba[0], rgba[1], rgba[2]};
    }

    // The red channel around the circle of that radius, one sample a degree,
    // from the angle 0 (right of the centre) on towards the bottom.
    std::array<int, 360> Around(float cx, float cy, float radius) {
        std::array<int, 360> red{};
        for (int degree = 0; degree < 360; ++degree) {
            const double a = degree * M_PI / 180.0;
            red[size_t(degree)] = Pixel(int32_t(std::lround(cx + radius * std::cos(a))),
                                        int32_t(std::lround(cy + radius * std::sin(a))))[0];
        }
        return red;
    }

    // Runs of lit samples around the circle, counted once each.
    static int LitRuns(const std::array<int, 360>& red, int threshold) {
        int runs = 0;
        for (size_t i = 0; i < red.size(); ++i)
            if (red[i] > threshold && red[(i + red.size() - 1) % red.size()] <= threshold) ++runs;
        return runs;
    }
};

TEST_F(RingPixelTest, UnknownProgressShowsThreeFaintSegmentsAndHalfwayAnArcEndingAtPi) {
    for (float progress : {0.0f, 0.99f, 1.0f}) {
        Draw(progress);
        const std::array<int, 360> red = Around(kWidth / 2.0f, kHeight / 2.0f, 150);
        int brightest = 0;
        for (int r : red)
            brightest = std::max(brightest, r);
        EXPECT_GT(brightest, 60) << progress;
        EXPECT_LT(brightest, 150) << "faint: at most half opaque, at " << progress;
        EXPECT_EQ(LitRuns(red, 20), 3) << progress;
    }
    Draw(0.5f);
    const std::array<int, 360> red = Around(kWidth / 2.0f, kHeight / 2.0f, 150);
    for (int degree : {10, 45, 90, 135, 170})
        EXPECT_GT(red[size_t(degree)], 230) << "lit at " << degree;
    for (int degree : {190, 225, 270, 315, 350})
        EXPECT_LT(red[size_t(degree)], 10) << "dark at " << degree;
    const std::array<int, 3> orange = Pixel(kWidth / 2, kHeight / 2 + 150);
    EXPECT_NEAR(orange[1], 189, 6);
    EXPECT_NEAR(orange[2], 54, 6);
    // Off the ring, inside and outside.
    EXPECT_LT(Pixel(kWidth / 2, kHeight / 2 + 120)[0], 10);
    EXPECT_LT(Pixel(kWidth / 2, kHeight / 2 + 175)[0], 10);
}

TEST_F(RingPixelTest, TheRingStaysCentredAfterAResizeAndGrowsWithTheScale) {
    root->SetSize(600, 500);
    Draw(0.5f);
    EXPECT_GT(Pixel(300, 250 + 150)[0], 230) << "centred in the new size";
    EXPECT_LT(Pixel(400, 350 + 150)[0], 10) << "not at the old centre";
    root->SetSize(kWidth, kHeight);
    SetUiScale(2.0f);
    Draw(0.5f);
    // The centre keeps the unscaled offset: (x + 256, y + 256) with x, y
    // 128 left of and above the window's centre; the ring's radius doubles.
    const float cx = kWidth / 2.0f - 128 + 256;
    const float cy = kHeight / 2.0f - 128 + 256;
    const double a = 170 * M_PI / 180;
    const auto at = [&](double radius) {
        return Pixel(int32_t(std::lround(cx + radius * std::cos(a))), int32_t(std::lround(cy + radius * std::sin(a))));
    };
    EXPECT_GT(at(300)[0], 200);
    EXPECT_LT(at(150)[0], 10) << "the scale-1 radius is empty";
}

} // namespace
