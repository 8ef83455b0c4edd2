// The snoop markers over a scene, drawn by the renderer on the recording
// back end: the markers of one fade share one draw, each where its record
// puts it and with the record's alpha.

#include "game/entities/tests/EntityScope.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/scenes/SceneSystems.h"
#include "platform/tests/ScratchDir.h"
#include "render/renderer/TRenderer.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class SnoopMarkerDrawTest : public testing::Test {
protected:
    void SetUp() override {
        graphics = new TGraphicsSubSystemRecording; // the renderer deletes it
        SetGraphicsSubSystem(graphics);
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(320, 200));
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(320, 200), wxSize(320, 200), viewport));
        work.Write("eye.png", GradientPng(8, 8));
    }
    void TearDown() override {
        scope.reset();
        DeleteAllAnimations();
        renderer.reset();
    }

    // A live entity with a marker at (x, y) of the given alpha.
    void Mark(int32_t x, int32_t y, float alpha) {
        TTesObjRef data = game.CreateObject(eAnimations, TTesObjRef(), -1, true);
        data.SetSprites(xn::AnimationSprites, TSpriteList{TSprite(wxString::FromStdString(work / "eye.png"))},
                        kSetQuiet);
        TCAnimation* animation = StartAnimation(data, -1, false, -1, 100.0f);
        ASSERT_NE(animation, nullptr);
        const uint32_t entity = scope->Make();
        scope->Add(entity, EActive());
        scope->Add(entity, RTransform());
        scope->Add(entity, RSnoop{alpha, x, y, animation});
    }

    // The quads drawn, each by its top left corner, and the alpha drawn with.
    struct Quad {
        float x, y, alpha;
    };
    std::vector<Quad> DrawnQuads() const {
        std::vector<Quad> quads;
        for (const RecordedDraw& draw : graphics->GetDraws()) {
            // Four vertices a quad, each its position, texture place and
            // premultiplied colour: eight floats.
            for (int32_t quad = draw.first / 6; quad < (draw.first + draw.count) / 6; ++quad) {
                Quad corner{1e9f, 1e9f, -1.0f};
                for (size_t vertex = 0; vertex < 4; ++vertex) {
                    float values[8];
                    const size_t at = (size_t(quad) * 4 + vertex) * sizeof values;
                    if (at + sizeof values > draw.vertices.size()) return {};
                    std::memcpy(values, draw.vertices.data() + at, sizeof values);
                    corner.x = std::min(corner.x, values[0]);
                    corner.y = std::min(corner.y, values[1]);
                    corner.alpha = values[7];
                }
                quads.push_back(corner);
            }
        }
        return quads;
    }

    TGraphicsSubSystemRecording* graphics = nullptr;
    std::unique_ptr<TRenderer> renderer;
    ScratchDir work;
    TTessarlineGame game;
    std::unique_ptr<EntityScope> scope = std::make_unique<EntityScope>();
};

TEST_F(SnoopMarkerDrawTest, TheMarkersOfOneFadeAreOneDrawEachInItsPlace) {
    Mark(10, 20, 0.5f);
    Mark(100, 40, 0.5f);
    Mark(200, 60, 0.5f);
    renderer->BeginFrame(true, 0);
    graphics->ClearLog();
    DrawSnoopAnimations();
    ASSERT_EQ(graphics->GetDraws().size(), 1u) << "the three markers share their picture and alpha";
    std::vector<Quad> quads = DrawnQuads();
    ASSERT_EQ(quads.size(), 3u);
    // The pool is walked from its last entry.
    const float places[3][2] = {{200, 60}, {100, 40}, {10, 20}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(quads[i].x, places[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].y, places[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[i].alpha, 0.5f) << i;
    }
}

} // namespace
