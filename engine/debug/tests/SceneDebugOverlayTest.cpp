// The scene debug overlay on the recording back end: what each switch draws
// from what the game hands in.

#include "../../render/tests/RendererTestSupport.h"

#include "debug/SceneDebugOverlay.h"

#include <gtest/gtest.h>

namespace {

TPtrList& Borders() {
    static TPtrList borders;
    return borders;
}

const TPtrList* TwoBorders() {
    return &Borders();
}

const TPtrList* NoCharacter() {
    return nullptr;
}

class SceneDebugOverlayTest : public RecordingRendererTest {
protected:
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
        Borders().Clear();
        Borders().AppendCopy({wxPoint(10, 10), wxPoint(100, 10), wxPoint(100, 90), wxPoint(10, 90)});
        Borders().AppendCopy({wxPoint(40, 40), wxPoint(60, 40), wxPoint(60, 60)});
        SetWayBordersSource(TwoBorders);
    }
    void TearDown() override {
        ShowWaySystem() = false;
        SetWayBordersSource(nullptr);
        RecordingRendererTest::TearDown();
    }
    size_t DrawCount() const { return graphics->GetDraws().size(); }
};

TEST_F(SceneDebugOverlayTest, DrawsNothingWhileEverySwitchIsOff) {
    ShowWaySystem() = false;
    DrawSceneDebugOverlay();
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(SceneDebugOverlayTest, TheWaySystemOutlinesEachWalkableBorder) {
    ShowWaySystem() = true;
    DrawSceneDebugOverlay();
    EXPECT_EQ(DrawCount(), 2u);
}

TEST_F(SceneDebugOverlayTest, ASceneWithoutCharactersHasNoWaySystemToShow) {
    ShowWaySystem() = true;
    SetWayBordersSource(NoCharacter);
    DrawSceneDebugOverlay();
    SetWayBordersSource(nullptr);
    DrawSceneDebugOverlay();
    EXPECT_EQ(DrawCount(), 0u);
}

} // namespace
