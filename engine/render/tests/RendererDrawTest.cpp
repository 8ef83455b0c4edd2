// Sprite, line and primitive drawing on the recording back end: the exact
// vertices, texture coordinates, uniforms and blend modes of each draw, the
// batch, and the shrink chain of scaled sprites.

#include "RendererTestSupport.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TShader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RendererDrawTest : public RecordingRendererTest {
protected:
    // The log is cleared after the frame has begun, so each test counts its draws from zero.
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }

    // Uploads a picture of one colour and clears the log, so that the upload is not taken for part
    // of the test. This also discards draws made earlier in the same test, so take the sprite
    // before the draws that are to be counted. Colours have red in the low byte: the default 0xFF
    // is red.
    TSpriteRef Sprite(int32_t width, int32_t height, uint32_t color = 0xFF) {
        const std::vector<uint8_t> pixels = SolidPixels(width, height, color);
        TSpriteRef sprite;
        EXPECT_TRUE(renderer->UploadSprite(sprite, pixels.data(), width, height, 4, width * 4, false));
        graphics->ClearLog();
        return sprite;
    }

    // A sprite of one part without a page, as given.
    static TSpriteRef PartSprite(const TSpritePartHandle& part) {
        TSpriteRef sprite = std::make_shared<TSpriteHandle>();
        sprite->AddPart(part);
        return sprite;
    }

    // There must be at least one draw. The reference points into the list of draws, so read it
    // before the next draw is recorded, or call this again.
    const RecordedDraw& LastDraw() const { return graphics->GetDraws().back(); }
    size_t DrawCount() const { return graphics->GetDraws().size(); }
};

TEST_F(RendererDrawTest, ASourceRectangleMapsOntoTheDestination) {
    // Rectangles are x, y, width, height. The source covers columns 25 to 75 of 100, which gives u
    // from 0.25 to 0.75, and the destination runs from 10 to 110.
    TSpriteRef sprite = Sprite(100, 50);
    renderer->DrawSprite(sprite, kIdentity3, TRect(25, 0, 50, 50), TRectF{10, 10, 100, 100}, false, 0.5f,
                         0x0000FF, nullptr, false);
    ASSERT_EQ(DrawCount(), 1u);
    const RecordedDraw& draw = LastDraw();
    EXPECT_EQ(draw.shaderName, "textured.bin");
    EXPECT_EQ(draw.VertexFloats(), (std::vector<float>{10, 10, 0.25f, 0, 110, 10, 0.75f, 0, 110, 110, 0.75f,
                                                       1, 10, 110, 0.25f, 1}));
    // The colour is multiplied by the opacity before it reaches the shader: red at 0.5 becomes
    // (0.5, 0, 0, 0.5). That is why the source blend factor is one and not the source alpha.
    EXPECT_EQ(Uniform(draw, "color"), (std::vector<float>{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(draw.blend,
              (std::array<int32_t, 4>{kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha}));
    EXPECT_EQ(draw.textures[0], PageTexture(sprite->parts[0]->pageIndex)->GetId());

    renderer->DrawSprite(sprite, kIdentity3, TRect(25, 0, 50, 50), TRectF{10, 10, 100, 100}, true, 1.0f,
                         0xFFFFFF, nullptr, true);
    // Mirroring exchanges the left and right x of the corners: the first corner is now at 110 and
    // the second at 10.
    EXPECT_EQ(Positions(LastDraw(), 4, 4), (std::vector<float>{110, 10, 10, 10, 10, 110, 110, 110}))
        << "mirrored";
    // An additive draw changes the destination factor to one, so what is already in the target
    // stays in full.
    EXPECT_EQ(LastDraw().blend[1], kBlendOne) << "additive";
    renderer->ReleaseSprite(sprite);
}

// The first part at the given position, through the caller's matrix in
// place of the view's for that one draw only; the batch goes first.
TEST_F(RendererDrawTest, AMatrix4DrawPutsTheFirstPartThroughTheGivenMatrix) {
    TSpriteRef sprite = Sprite(100, 50);
    // Scales by 2 and moves by (5, 6). The last column of numbers is not where the shift is: it
    // sits at indices 12 and 13.
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    renderer->DrawSpriteMatrix4(sprite, matrix, false, 0x0000FF, 10, 20, 100, 0.5f, false);
    ASSERT_EQ(DrawCount(), 1u);
    const RecordedDraw& draw = LastDraw();
    EXPECT_EQ(draw.shaderName, "textured.bin");
    // The vertices stay as given, (10, 20) to (110, 70). The matrix is not applied to them here
    // but handed to the shader whole as mvp_mat.
    EXPECT_EQ(draw.VertexFloats(), (std::vector<float>{10, 20, 0, 0, 110, 20, 1, 0, 110, 70, 1, 1, 10, 70, 0, 1}));
    EXPECT_EQ(Uniform(draw, "mvp_mat"), std::vector<float>(std::begin(matrix), std::end(matrix)));
    EXPECT_EQ(Uniform(draw, "color"), (std::vector<float>{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(draw.blend[1], kBlendOneMinusSrcAlpha);
    EXPECT_EQ(draw.textures[0], PageTexture(sprite->parts[0]->pageIndex)->GetId());

    renderer->DrawSpriteMatrix4(sprite, matrix, true, 0xFFFFFF, 10, 20, 100, 1.0f, true);
    EXPECT_EQ(Positions(LastDraw(), 4, 4), (std::vector<float>{110, 20, 10, 20, 10, 70, 110, 70})) << "mirrored";
    EXPECT_EQ(LastDraw().blend[1], kBlendOne) << "additive";

    renderer->DrawSpriteScaled(sprite, kIdentity3, false, 0xFFFFFF, nullptr, 0, 0, 100, 1.0f, 1.0f, false);
    // Whether the sprite was drawn at once or held in a batch, its draw is recorded after this
    // call, so LastDraw is the sprite's.
    renderer->FlushBatch();
    EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"), std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16))
        << "the next draw is through the view again";
    const size_t drawn = DrawCount();
    renderer->DrawSpriteMatrix4(std::make_shared<TSpriteHandle>(), matrix, false, 0, 0, 0, 0, 1.0f, false);
    EXPECT_EQ(DrawCount(), drawn) << "a sprite without parts draws nothing";
    renderer->ReleaseSprite(sprite);
}

TEST_F(RendererDrawTest, BorderPixelsAreNotDrawn) {
    // A part of 202 columns, 100 to 301 of the picture, whose first and last columns are border
    // copies. It is filled in by hand, so no page is needed to check the geometry.
    TSpritePartHandle part;
    part.srcX = 100;
    part.srcRight = 302;
    part.srcBottom = 10;
    part.pageRight = 202;
    part.pageBottom = 10;
    part.borderFlags = kBorderLeft | kBorderRight;
    TSpriteRef sprite = PartSprite(part);
    renderer->DrawSprite(sprite, kIdentity3, TRect(100, 0, 202, 10), TRectF{0, 0, 202, 10}, false, 1.0f,
                         0xFFFFFF, nullptr, false);
    // Each vertex has four floats, so v[0] and v[4] are the left and right x, and v[2] and v[6]
    // the left and right u. Position and texture coordinate move in together by one column: 1 and
    // 1 / 202 on the left, 201 and 201 / 202 on the right. If only one of them moved, the picture
    // would be stretched.
    const std::vector<float> v = LastDraw().VertexFloats();
    EXPECT_FLOAT_EQ(v[0], 1.0f) << "source column 101 first";
    EXPECT_FLOAT_EQ(v[4], 201.0f) << "source column 300 last";
    EXPECT_FLOAT_EQ(v[2], 1.0f / 202.0f);
    EXPECT_FLOAT_EQ(v[6], 201.0f / 202.0f);

    // A source starting inside the part keeps its first column.
    renderer->DrawSprite(sprite, kIdentity3, TRect(150, 0, 100, 10), TRectF{0, 0, 100, 10}, false, 1.0f,
                         0xFFFFFF, nullptr, false);
    // Column 150 is 50 columns into the part, so nothing is trimmed: x starts at 0 and u at 50 /
    // 202.
    EXPECT_FLOAT_EQ(LastDraw().VertexFloats()[0], 0.0f);
    EXPECT_FLOAT_EQ(LastDraw().VertexFloats()[2], 50.0f / 202.0f);
}

// Filled by RecordCallback, which as a plain function has no access to the fixture. Tests clear it
// before they draw.
std::vector<std::string> CallbackCalls;

// Writes a call down as one line of text. vertices[4] is the x of the second corner, the right
// edge of an unmirrored quad, and std::to_string gives it six decimals: "onDraw 20.000000 10x10
// texture".
void RecordCallback(const std::string& name, const float vertices[16], int32_t width, int32_t height,
                    TTexture* texture) {
    CallbackCalls.push_back(name + " " + std::to_string(vertices[4]) + " " + std::to_string(width) + "x" +
                            std::to_string(height) + (texture != nullptr ? " texture" : ""));
}

TEST_F(RendererDrawTest, AShaderWithADrawCallbackHandsTheQuadToTheScriptInstead) {
    TSpriteRef sprite = Sprite(10, 10);
    std::unique_ptr<TShader> shader(graphics->CreateShader());
    ASSERT_TRUE(shader->LoadByName("textured.bin"));
    shader->SetDrawCallbackName("onDraw");
    CallbackCalls.clear();
    SetShaderDrawCallbackHook(RecordCallback);
    renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 10, 10), TRectF{0, 0, 20, 10}, false, 1.0f, 0xFFFFFF,
                         shader.get(), false);
    EXPECT_EQ(DrawCount(), 0u);
    // The right edge is 20 because the destination is twice as wide as the sprite, while the size
    // handed over stays the sprite's own 10 by 10.
    EXPECT_EQ(CallbackCalls, (std::vector<std::string>{"onDraw 20.000000 10x10 texture"}));
    renderer->ReleaseSprite(sprite);
}

// The tiles of a repeated sprite go in one draw whose quads are those that
// drawing each tile by itself gives.
TEST_F(RendererDrawTest, ATiledSpriteDrawsItsTilesInOneDrawAsTileByTile) {
    // One tile as a separate draw would take it: the piece of the sprite and the place it lands
    // on.
    struct Tile {
        TRect source;
        TRectF place;
    };
    struct Case {
        const char* name;
        TRect source;
        TRectF dest;
        std::vector<Tile> tiles;
    };
    // In repeat mode a source larger than the sprite wraps around. 25 columns of a 10-column
    // sprite make tiles of 10, 10 and 5; a source starting at 5 takes columns 5 to 9 and then 0 to
    // 4. Tiles are listed row by row, in the order in which their quads are compared.
    const Case cases[] = {
        {"a part tile at the end",
         TRect(0, 0, 25, 10),
         TRectF{0, 0, 25, 10},
         {{TRect(0, 0, 10, 10), {0, 0, 10, 10}},
          {TRect(0, 0, 10, 10), {10, 0, 10, 10}},
          {TRect(0, 0, 5, 10), {20, 0, 5, 10}}}},
        {"shown at half size",
         TRect(0, 0, 20, 20),
         TRectF{4, 6, 10, 10},
         {{TRect(0, 0, 10, 10), {4, 6, 5, 5}},
          {TRect(0, 0, 10, 10), {9, 6, 5, 5}},
          {TRect(0, 0, 10, 10), {4, 11, 5, 5}},
          {TRect(0, 0, 10, 10), {9, 11, 5, 5}}}},
        {"a source starting inside a tile",
         TRect(5, 0, 10, 10),
         TRectF{0, 0, 10, 10},
         {{TRect(5, 0, 5, 10), {0, 0, 5, 10}}, {TRect(0, 0, 5, 10), {5, 0, 5, 10}}}},
    };
    TSpriteRef sprite = Sprite(10, 10);
    for (const Case& c : cases) {
        graphics->ClearLog();
        std::vector<float> expected;
        // The reference result: each tile is drawn by itself with repeat mode off, and its 16
        // floats, four vertices of x, y, u, v, are collected.
        for (const Tile& tile : c.tiles) {
            renderer->DrawSprite(sprite, kIdentity3, tile.source, tile.place, false, 0.5f, 0x00FF00, nullptr,
                                 false);
            const std::vector<float> quad = LastDraw().VertexFloats();
            expected.insert(expected.end(), quad.begin(), quad.begin() + 16);
        }
        // Removes the reference draws, so that the single tiled draw is the only one counted.
        graphics->ClearLog();
        renderer->SetRepeatMode(true);
        renderer->DrawSprite(sprite, kIdentity3, c.source, c.dest, false, 0.5f, 0x00FF00, nullptr, false);
        renderer->SetRepeatMode(false);
        ASSERT_EQ(DrawCount(), 1u) << c.name;
        const RecordedDraw& draw = LastDraw();
        // Two triangles, and so six indices, for each tile.
        EXPECT_EQ(draw.count, int32_t(c.tiles.size() * 6)) << c.name;
        std::vector<float> drawn = draw.VertexFloats();
        // The vertex buffer may hold more than the quads of this draw, so the surplus is cut off
        // before comparing. A buffer that is too short stays short and fails the comparison.
        drawn.resize(std::min(drawn.size(), expected.size()));
        EXPECT_EQ(drawn, expected) << c.name;
        EXPECT_EQ(Uniform(draw, "color"), (std::vector<float>{0, 0.5f, 0, 0.5f})) << c.name;
        EXPECT_EQ(draw.textures[0], PageTexture(sprite->parts[0]->pageIndex)->GetId()) << c.name;
        // Joining the tiles in one draw must not leave a batch open for whatever is drawn next.
        EXPECT_FALSE(renderer->IsBatching()) << c.name;
    }
    renderer->ReleaseSprite(sprite);
}

// A shader that hands its quads to a script sees every tile.
TEST_F(RendererDrawTest, ATiledSpriteWithADrawCallbackShaderGivesEachTileToTheScript) {
    TSpriteRef sprite = Sprite(10, 10);
    std::unique_ptr<TShader> shader(graphics->CreateShader());
    ASSERT_TRUE(shader->LoadByName("textured.bin"));
    shader->SetDrawCallbackName("onDraw");
    CallbackCalls.clear();
    SetShaderDrawCallbackHook(RecordCallback);
    renderer->SetRepeatMode(true);
    renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 25, 10), TRectF{0, 0, 25, 10}, false, 1.0f, 0xFFFFFF,
                         shader.get(), false);
    renderer->SetRepeatMode(false);
    // The hook is not part of the renderer, so it is taken out by hand to keep it from outliving
    // the test.
    SetShaderDrawCallbackHook(nullptr);
    EXPECT_EQ(DrawCount(), 0u);
    // The right edges 10, 20 and 25 show the three tiles, the last one only 5 wide. The size given
    // is that of the whole sprite each time.
    EXPECT_EQ(CallbackCalls,
              (std::vector<std::string>{"onDraw 10.000000 10x10 texture", "onDraw 20.000000 10x10 texture",
                                        "onDraw 25.000000 10x10 texture"}));
    renderer->ReleaseSprite(sprite);
}

TEST_F(RendererDrawTest, EmptySpritesAndPartsOutsideTheSourceDrawNothing) {
    // Three ways to have nothing to draw: no sprite at all, a source starting at column 20 of a
    // 10-column sprite, and a sprite without parts. None of them may record a draw.
    renderer->DrawSprite(TSpriteRef(), kIdentity3, TRect(0, 0, 10, 10), TRectF{0, 0, 10, 10}, false, 1.0f, 0,
                         nullptr, false);
    TSpriteRef sprite = Sprite(10, 10);
    renderer->DrawSprite(sprite, kIdentity3, TRect(20, 0, 10, 10), TRectF{0, 0, 10, 10}, false, 1.0f, 0,
                         nullptr, false);
    renderer->DrawSpriteScaled(std::make_shared<TSpriteHandle>(), kIdentity3, false, 0, nullptr, 0, 0, 0, 1,
                               1, false);
    EXPECT_EQ(DrawCount(), 0u);
    renderer->ReleaseSprite(sprite);
}

TEST_F(RendererDrawTest, LinesPackPremultipliedColourBytes) {
    renderer->DrawLine(wxPoint(1, 2), wxPoint(3, 4), 0x0000FF, 0.5f);
    ASSERT_EQ(DrawCount(), 1u);
    const RecordedDraw& draw = LastDraw();
    EXPECT_EQ(draw.primitive, "Lines");
    EXPECT_EQ(draw.shaderName, "color2.bin");
    // A vertex is two floats and four colour bytes, 12 bytes in all, so bytes 8 to 11 are the
    // first vertex's colour. The conversion cuts off: 0.5 * 255 = 127.5 becomes 127, not 128.
    EXPECT_EQ(std::vector<uint8_t>(draw.vertices.begin() + 8, draw.vertices.begin() + 12),
              (std::vector<uint8_t>{127, 0, 0, 127}));
    ASSERT_EQ(draw.arrays.size(), 2u);
    // The attribute at offset 8 is the colour; the one at offset 0 is the position.
    for (const TVertexAttribute& array : draw.arrays)
        if (array.offset == 8) EXPECT_EQ(array.componentBytes, 1) << "unnormalised colour bytes";

    // A single point has no segment, so the count stays at 1. Three points make two segments, each
    // a draw of its own while no batch is open, which brings it to 3.
    renderer->DrawPolyline({wxPoint(0, 0)}, 0, 1.0f);
    EXPECT_EQ(DrawCount(), 1u);
    renderer->DrawPolyline({wxPoint(0, 0), wxPoint(5, 0), wxPoint(5, 5)}, 0, 1.0f);
    EXPECT_EQ(DrawCount(), 3u);
}

TEST_F(RendererDrawTest, StippledLinesUseBothColoursPremultiplied) {
    renderer->SetLineStipple(true, 0x0000FF, 0xFF0000);
    // The green passed here is not used: with stippling on, both colours come from SetLineStipple,
    // and only the opacity is taken from the call.
    renderer->DrawLine(wxPoint(1, 2), wxPoint(3, 4), 0x00FF00, 0.5f);
    EXPECT_EQ(LastDraw().shaderName, "stipple.bin");
    EXPECT_EQ(Uniform(LastDraw(), "color1"), (std::vector<float>{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(Uniform(LastDraw(), "color2"), (std::vector<float>{0, 0, 0.5f, 0.5f}));
    // The outline follows the same stipple state as the single line.
    renderer->DrawRectOutline(TRect(0, 0, 4, 4), 0x00FF00, 0.5f);
    EXPECT_EQ(LastDraw().shaderName, "stipple.bin");
    EXPECT_EQ(Uniform(LastDraw(), "color1"), (std::vector<float>{0.5f, 0, 0, 0.5f}));
}

TEST_F(RendererDrawTest, FlushBatchOnAClosedBatchDrawsNothingAndOpensIt) {
    renderer->FlushBatch();
    EXPECT_EQ(DrawCount(), 0u);
    EXPECT_TRUE(renderer->IsBatching());
    TSpriteRef sprite = Sprite(8, 8);
    for (int i = 0; i < 3; ++i)
        renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 8, 8), TRectF{float(i) * 10, 0, 8, 8}, false,
                             1.0f, 0xFFFFFF, nullptr, false);
    // With the batch open the three quads are only collected. The flush then sends them as one
    // draw of 3 * 6 = 18 indices.
    EXPECT_EQ(DrawCount(), 0u);
    renderer->FlushBatch();
    ASSERT_EQ(DrawCount(), 1u);
    EXPECT_EQ(LastDraw().primitive, "IndexedTriangles");
    EXPECT_EQ(LastDraw().count, 18);
    EXPECT_TRUE(renderer->IsBatching());
    // The flush left the batch empty, so ending it closes it without another draw.
    renderer->EndBatch();
    EXPECT_FALSE(renderer->IsBatching());
    EXPECT_EQ(DrawCount(), 1u);
    renderer->ReleaseSprite(sprite);
}

TEST_F(RendererDrawTest, ABatchFlushesWhenItsTextureOrColourChanges) {
    TSpriteRef red = Sprite(8, 8, 0x0000FF);
    TSpriteRef blue = Sprite(8, 8, 0xFF0000);
    const uint32_t redTexture = PageTexture(red->parts[0]->pageIndex)->GetId();
    const uint32_t blueTexture = PageTexture(blue->parts[0]->pageIndex)->GetId();
    // Only the sprite and the opacity vary, so a flush between two of these calls comes from a
    // changed texture or a changed colour uniform.
    auto draw = [&](const TSpriteRef& sprite, float alpha) {
        renderer->DrawSprite(sprite, kIdentity3, TRect(0, 0, 8, 8), TRectF{0, 0, 8, 8}, false, alpha,
                             0xFFFFFF, nullptr, false);
    };
    // Opens the batch; without it each sprite would be drawn at once.
    renderer->FlushBatch();
    draw(red, 1.0f);
    draw(blue, 1.0f);
    // The same texture as before, but the opacity changes the colour uniform from 1 to 0.5, which
    // one draw cannot hold twice, so the batch is sent first.
    draw(blue, 0.5f);
    // Lines use another shader and primitive, so the waiting sprite goes out and the line begins a
    // new run.
    renderer->DrawLine(wxPoint(0, 0), wxPoint(1, 1), 0, 1.0f);
    // An immediate draw between does not disturb what the batch draws with.
    renderer->FillRect(TRect(0, 0, 2, 2), 0, 1.0f);
    // Sends the waiting line. It was asked for before the fill but is recorded after it, because
    // the fill does not wait for the batch.
    renderer->EndBatch();
    const std::vector<RecordedDraw>& draws = graphics->GetDraws();
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].textures[0], redTexture);
    EXPECT_EQ(draws[0].count, 6);
    EXPECT_EQ(draws[1].textures[0], blueTexture);
    EXPECT_EQ(Uniform(draws[1], "color"), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(draws[2].textures[0], blueTexture);
    EXPECT_EQ(Uniform(draws[2], "color"), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(draws[3].shaderName, "color.bin") << "the fill, drawn at once";
    EXPECT_EQ(draws[4].primitive, "Lines");
    EXPECT_EQ(draws[4].shaderName, "color2.bin");
    EXPECT_EQ(draws[4].count, 2);
    renderer->ReleaseSprite(red);
    renderer->ReleaseSprite(blue);
}

TEST_F(RendererDrawTest, CapturedLinesDrawLater) {
    renderer->FlushBatch();
    renderer->DrawLine(wxPoint(0, 0), wxPoint(1, 1), 0, 1.0f);
    renderer->DrawLine(wxPoint(2, 2), wxPoint(3, 3), 0, 1.0f);
    CapturedBatch record;
    // Hands over what was collected instead of drawing it, and closes the batch.
    renderer->CaptureBatch(record);
    EXPECT_FALSE(renderer->IsBatching());
    EXPECT_EQ(DrawCount(), 0u);
    // Two lines have two vertices each, so for lines this is the number of vertices.
    EXPECT_EQ(record.indexCount, 4);
    // The quad count is worked out from the bytes: 4 vertices of 12 bytes are 48, and the
    // whole-number division by 32 gives 1. For lines it does not count anything drawn.
    EXPECT_EQ(record.quadCount, 48 / 32);
    renderer->DrawCapturedLines(record);
    ASSERT_EQ(DrawCount(), 1u);
    EXPECT_EQ(LastDraw().primitive, "Lines");
    EXPECT_EQ(LastDraw().count, 4);
    // The captured buffer belongs to the caller and outlives DrawCapturedLines, so it is deleted
    // here.
    delete record.buffer;
}

TEST_F(RendererDrawTest, CapturingABatchOfSpritesDrawsThem) {
    TSpriteRef sprite;
    const std::vector<uint8_t> pixels = SolidPixels(4, 4, 0x0000FF);
    renderer->UploadSprite(sprite, pixels.data(), 4, 4, 4, 16, true);
    renderer->FlushBatch();
    renderer->DrawSpriteScaled(sprite, kIdentity3, false, 0xFFFFFF, nullptr, 0, 0, 4, 1.0f, 1.0f, false);
    CapturedBatch record;
    // A capture is replayed as lines only. Sprites in the batch are therefore drawn at once, and
    // the record gets no buffer to delete.
    renderer->CaptureBatch(record);
    EXPECT_FALSE(renderer->IsBatching());
    EXPECT_EQ(record.buffer, nullptr) << "nothing to draw as lines";
    ASSERT_EQ(DrawCount(), 1u);
    EXPECT_EQ(LastDraw().count, 6) << "the picture's quad";
    renderer->ReleaseSprite(sprite);
}

TEST_F(RendererDrawTest, FillsCarryPremultipliedColours) {
    struct Case {
        const char* what;
        // Kept as a function, so that each fill happens inside the loop and LastDraw belongs to
        // the case being checked.
        std::function<void()> draw;
        std::vector<float> color;
    };
    // Each expected colour is multiplied by its opacity. Only FillRectFWithColorAlpha also reads
    // the top byte of the colour: 0x80 is 128, so red at 0.5 becomes 0.5 * 128 / 255, about 0.251.
    // FillRect given 0xFF in that byte still uses 0.5 alone.
    const std::vector<Case> cases = {
        {"FillRect ignores the alpha bits",
         [&] { renderer->FillRect(TRect(0, 0, 4, 4), 0xFF0000FF, 0.5f); },
         {0.5f, 0, 0, 0.5f}},
        {"FillRectF", [&] { renderer->FillRectF(0x00FF00, 0, 0, 4, 4, 0.25f); }, {0, 0.25f, 0, 0.25f}},
        {"FillRectFWithColorAlpha, opaque bits",
         [&] { renderer->FillRectFWithColorAlpha(0xFF0000FF, 0, 0, 4, 4, 0.5f); },
         {0.5f, 0, 0, 0.5f}},
        {"FillRectFWithColorAlpha, half bits",
         [&] { renderer->FillRectFWithColorAlpha(0x800000FF, 0, 0, 4, 4, 0.5f); },
         {0.5f * 128 / 255, 0, 0, 0.5f * 128 / 255}},
        {"FillTriangle",
         [&] { renderer->FillTriangle(wxPoint(0, 0), wxPoint(4, 0), wxPoint(0, 4), 0xFF0000, 1); },
         {0, 0, 1, 1}},
        {"DrawRectOutline",
         [&] { renderer->DrawRectOutline(TRect(0, 0, 4, 4), 0x0000FF, 0.5f); },
         {0.5f, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        c.draw();
        EXPECT_EQ(LastDraw().shaderName, "color.bin") << c.what;
        const std::vector<float> color = Uniform(LastDraw(), "color");
        ASSERT_EQ(color.size(), 4u) << c.what;
        // Compared with a small tolerance, since products such as 0.5 * 128 / 255 may differ in
        // the last bits depending on the order of the calculation.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], c.color[i], 1e-6) << c.what << ", component " << i;
    }
}

TEST_F(RendererDrawTest, FillRectDrawsOneQuadAtTheFramesDepthAndProjection) {
    renderer->FillRect(TRect(1, 2, 3, 4), 0, 1.0f);
    const RecordedDraw& draw = LastDraw();
    // Width 3 and height 4 from (1, 2) end at (4, 6). A fill has only positions, two floats per
    // vertex, and the two triangles share the corners 0 and 2.
    EXPECT_EQ(draw.VertexFloats(), (std::vector<float>{1, 2, 4, 2, 4, 6, 1, 6}));
    EXPECT_EQ(draw.IndexValues(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Uniform(draw, "depth"), (std::vector<float>{0}));
    EXPECT_EQ(Uniform(draw, "mvp_mat"),
              std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16));
}

TEST_F(RendererDrawTest, GradientVertexColoursArePremultiplied) {
    renderer->FillRectVertexColor(TRect(0, 0, 4, 4), 0x0000FF, 0x00FF00, 0.5f, 1.0f);
    const RecordedDraw& draw = LastDraw();
    EXPECT_EQ(draw.shaderName, "color2.bin");
    // Reads the four colour bytes that follow the 8 bytes of position in a 12-byte vertex.
    auto colorAt = [&](size_t vertex) {
        return std::vector<uint8_t>(draw.vertices.begin() + long(vertex * 12 + 8),
                                    draw.vertices.begin() + long(vertex * 12 + 12));
    };
    // The first two vertices have the first colour with the first opacity, red at 0.5, cut off to
    // 127. The third has the second colour with the second opacity, full green. Each colour is
    // multiplied by its own opacity.
    EXPECT_EQ(colorAt(0), (std::vector<uint8_t>{127, 0, 0, 127}));
    EXPECT_EQ(colorAt(1), (std::vector<uint8_t>{127, 0, 0, 127}));
    EXPECT_EQ(colorAt(2), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(RendererDrawTest, OutlinesRunThroughPixelCentres) {
    renderer->DrawRectOutline(TRect(10, 20, 1, 1), 0, 1.0f);
    EXPECT_EQ(LastDraw().primitive, "Lines");
    // Four sides with two ends each, even when all of them fall on one pixel.
    EXPECT_EQ(LastDraw().count, 8);
    const std::vector<float> v = LastDraw().VertexFloats();
    // For a single pixel every end is its centre, (10.5, 20.5).
    for (size_t i = 0; i < 16; i += 2) {
        EXPECT_FLOAT_EQ(v[i], 10.5f);
        EXPECT_FLOAT_EQ(v[i + 1], 20.5f);
    }
    renderer->DrawRectOutline(TRect(10, 20, 5, 4), 0, 1.0f);
    // The far edges lie half a pixel inside the rectangle: 10 + 5 - 0.5 = 14.5 and 20 + 4 - 0.5 =
    // 23.5. The sides run around from the top left, each starting where the one before ended.
    EXPECT_EQ(LastDraw().VertexFloats(),
              (std::vector<float>{10.5f, 20.5f, 14.5f, 20.5f, 14.5f, 20.5f, 14.5f, 23.5f, 14.5f, 23.5f, 10.5f,
                                  23.5f, 10.5f, 23.5f, 10.5f, 20.5f}));
}

TEST_F(RendererDrawTest, ProjectionMapsTheRenderSizeAndShakesByRenderPixels) {
    renderer->SetupProjection(0, 0);
    // This points at the renderer's own matrix, so after the second SetupProjection the same
    // pointer shows the new values.
    const float* m = renderer->MvpMatrix();
    // The render size is 320 by 180. x runs from -1 at the left to 1 at the right, while y is
    // turned over: row 0 is at 1 and row 180 at -1.
    EXPECT_FLOAT_EQ(m[0] * 0 + m[12], -1);
    EXPECT_FLOAT_EQ(m[5] * 0 + m[13], 1);
    EXPECT_FLOAT_EQ(m[0] * 320 + m[12], 1);
    EXPECT_FLOAT_EQ(m[5] * 180 + m[13], -1);
    renderer->SetupProjection(10, 0);
    // One render pixel is 2 / 320 wide in this space, so a shift of 10 adds 20 / 320.
    EXPECT_FLOAT_EQ(m[0] * 0 + m[12], -1 + 20.0f / 320.0f) << "0 lands where 10 did";
    EXPECT_FLOAT_EQ(m[0] * 10 + m[12], -1 + 40.0f / 320.0f);
}

TEST_F(RendererDrawTest, TheScriptMatrixAppliesOnlyWithNineValues) {
    renderer->SetupProjection(0, 0);
    const std::vector<float> plain(renderer->MvpMatrix(), renderer->MvpMatrix() + 16);
    for (size_t count : {8u, 10u}) {
        // Filled with twos, a matrix that was wrongly applied would clearly change the projection.
        ScriptMatrix1().assign(count, 2.0f);
        renderer->SetColorShaderTransform();
        renderer->FillRectF(0, 0, 0, 1, 1, 1);
        EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"), plain) << count << " values";
    }
    // A 3 by 3 matrix whose seventh value is the shift in x.
    ScriptMatrix1() = {1, 0, 0, 0, 1, 0, 100, 0, 1}; // move right by 100
    renderer->SetColorShaderTransform();
    renderer->FillRectF(0, 0, 0, 1, 1, 1);
    const std::vector<float> moved = Uniform(LastDraw(), "mvp_mat");
    // The shift is in render pixels and is scaled by the projection: 100 * 2 / 320 = 0.625. It is
    // given to the shader only; the renderer's own matrix keeps its values.
    EXPECT_FLOAT_EQ(moved[12], plain[12] + plain[0] * 100);
    EXPECT_EQ(std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16), plain);
}

TEST_F(RendererDrawTest, AFillSendsOnlyTheUniformsThatChanged) {
    renderer->FillRect(TRect(0, 0, 4, 4), 0x0000FF, 1.0f);
    graphics->ClearLog();
    // Same colour, depth and projection at another place: only the vertices differ, so no uniform
    // is sent. This relies on the fill above having set them all before the log was cleared.
    renderer->FillRect(TRect(4, 4, 4, 4), 0x0000FF, 1.0f);
    EXPECT_EQ(graphics->CountCalls("Uniform"), 0);
    renderer->FillRect(TRect(4, 4, 4, 4), 0xFF00FF, 1.0f);
    EXPECT_EQ(graphics->CountCalls("Uniform"), 1) << "the colour";
    // The draw still reports the full set of values, including those that were not sent again.
    EXPECT_EQ(Uniform(LastDraw(), "color"), (std::vector<float>{1, 0, 1, 1})) << "red as before, blue now";
    EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"),
              std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16));
}

// The program of FillRects is the renderer's own: the projection goes out
// with its first draw and again only when it changes.
TEST_F(RendererDrawTest, FillsTogetherSendTheProjectionOnlyWhenItChanged) {
    const TRenderer::FilledRect rects[2] = {{0, 0, 4, 4, 0x0000FF, 1.0f}, {8, 0, 4, 4, 0x00FF00, 0.5f}};
    // The first draw sends the projection; clearing the log after it leaves only what a repeated
    // draw sends.
    renderer->FillRects(rects, 2);
    graphics->ClearLog();
    renderer->FillRects(rects, 2);
    // The two rectangles differ in colour and opacity, and still no uniform is sent, so the
    // colours do not travel as uniforms.
    EXPECT_EQ(graphics->CountCalls("Uniform"), 0);
    renderer->SetupProjection(5, 0);
    // Cleared after the projection is set, so the one call counted is made by the draw itself.
    graphics->ClearLog();
    renderer->FillRects(rects, 2);
    EXPECT_EQ(graphics->CountCalls("Uniform"), 1) << "the new projection";
    EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"),
              std::vector<float>(renderer->MvpMatrix(), renderer->MvpMatrix() + 16));
}

// A colour shader given other values between two draws: the second draw has
// its own values again, whoever changed them.
TEST_F(RendererDrawTest, FillsAndLinesGetTheirValuesBackAfterTheShaderWasGivenOthers) {
    // A matrix that differs from any projection used here, so values left over from it would be
    // noticed.
    const float other[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"the script's matrix",
         [&] {
             // Moves the shader's matrix by 100 behind the next fill. FillRect and DrawLine put
             // the projection back, whereas FillRectF draws with the script's matrix.
             ScriptMatrix1() = {1, 0, 0, 0, 1, 0, 100, 0, 1};
             renderer->SetColorShaderTransform();
         }},
        {"a new projection", [&] { renderer->SetupProjection(5, 0); }},
        {"a holder of the colour shaders",
         [&] {
             for (const char* name : {"color.bin", "color2.bin"}) {
                 TShader* shader = renderer->BuiltinShader(name);
                 // Set directly on the shader and not through the renderer's drawing calls, so a
                 // renderer that only remembered what it last sent itself would miss the change.
                 shader->SetMat4("mvp_mat", other);
                 shader->SetVec4("color", 0.5f, 0.5f, 0.5f, 0.5f);
                 shader->SetFloat("depth", 0.5f);
             }
         }},
    };
    for (const Case& c : cases) {
        // Both colour shaders get their values once before the change. Only then can the draws
        // after it go wrong by believing that nothing has to be sent.
        renderer->FillRect(TRect(0, 0, 4, 4), 0x0000FF, 1.0f);
        renderer->DrawLine(wxPoint(0, 0), wxPoint(4, 4), 0x0000FF, 1.0f);
        c.change();
        // Read after the change, because one of the cases sets a new projection, which is then the
        // right one to draw with.
        const std::vector<float> projection(renderer->MvpMatrix(), renderer->MvpMatrix() + 16);
        renderer->FillRect(TRect(0, 0, 4, 4), 0x0000FF, 1.0f);
        EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"), projection) << c.what;
        EXPECT_EQ(Uniform(LastDraw(), "color"), (std::vector<float>{1, 0, 0, 1})) << c.what;
        EXPECT_EQ(Uniform(LastDraw(), "depth"), (std::vector<float>{0})) << c.what;
        renderer->DrawLine(wxPoint(0, 0), wxPoint(4, 4), 0x0000FF, 1.0f);
        EXPECT_EQ(LastDraw().shaderName, "color2.bin") << c.what;
        EXPECT_EQ(Uniform(LastDraw(), "mvp_mat"), projection) << c.what;
        // Emptied, so that the script's matrix of one case does not reach into the next.
        ScriptMatrix1().clear();
    }
}

class ScaledSpriteTest : public RendererDrawTest {
protected:
    // Set in the constructor, which runs before SetUp, because the renderer made there takes its
    // page size from it.
    ScaledSpriteTest() { maxTextureSize = 2048; }

    void SetUp() override {
        RendererDrawTest::SetUp();
        SetMipmapping(true);
    }

    void DrawScaled(const TSpriteRef& sprite, float scale) {
        renderer->DrawSpriteScaled(sprite, kIdentity3, false, 0xFFFFFF, nullptr, 0, 0, 0, scale, 1.0f, false);
    }
};

TEST_F(ScaledSpriteTest, WithoutShrinkingThePartIsDrawnWithItsPage) {
    TSpriteRef sprite = Sprite(300, 200);
    DrawScaled(sprite, 0.5f);
    ASSERT_EQ(DrawCount(), 1u);
    // 300 by 200 at half size is 150 by 100, drawn straight from the page with the whole of its
    // texture.
    EXPECT_EQ(LastDraw().VertexFloats(),
              (std::vector<float>{0, 0, 0, 0, 150, 0, 1, 0, 150, 100, 1, 1, 0, 100, 0, 1}));
    EXPECT_EQ(renderer->ShrinkTargetCount(), 0);
    renderer->ReleaseSprite(sprite);
}

TEST_F(ScaledSpriteTest, StrongMinificationShrinksInHalvingSteps) {
    struct Case {
        // The scale of the final picture, and how many halving draws come before the last one.
        float scale;
        size_t shrinkDraws;
    };
    // At 0.25 one halving leaves 0.5 for the final draw, and at 0.3 it leaves 0.6. At 0.1 three
    // halvings reach 1 / 8 and the final draw scales by 0.8. 0.48 is too close to a half to be
    // worth a step, and 0.04 is so small that the chain is not used at all.
    for (const Case& c : std::vector<Case>{{0.25f, 1}, {0.1f, 3}, {0.04f, 0}, {0.48f, 0}, {0.3f, 1}}) {
        TSpriteRef sprite = Sprite(300, 200);
        graphics->ClearLog();
        DrawScaled(sprite, c.scale);
        // One more than the shrink draws: the final draw to the frame.
        EXPECT_EQ(DrawCount(), c.shrinkDraws + 1) << c.scale;
        renderer->ReleaseSprite(sprite);
    }
}

TEST_F(ScaledSpriteTest, ShrinkTargetsArePowersOfTwoAndReused) {
    TSpriteRef sprite = Sprite(300, 200);
    DrawScaled(sprite, 0.25f);
    ASSERT_EQ(renderer->ShrinkTargetCount(), 1);
    const RecordedDraw& shrink = graphics->GetDraws()[0];
    ASSERT_NE(shrink.target, nullptr);
    // The step draws 151 by 101 pixels, half the sprite and one pixel more on each axis. The
    // target takes the next powers of two, 256 and 128, so the picture fills only part of it.
    EXPECT_EQ(shrink.target->GetWidth(), 256);
    EXPECT_EQ(shrink.target->GetHeight(), 128);
    EXPECT_EQ(shrink.blend[1], kBlendZero) << "a plain copy";
    EXPECT_EQ(Positions(shrink, 4, 4), (std::vector<float>{0, 0, 151, 0, 151, 101, 0, 101}));
    // The final draw samples all the shrink step drew, on the frame's target.
    const RecordedDraw& final = LastDraw();
    EXPECT_EQ(final.target, renderer->CurrentFramebuffer());
    // Index 6 is the u of the second corner and index 11 the v of the third. They end where the
    // shrunken picture ends, not at 1, or the unused rest of the target would be drawn too.
    EXPECT_FLOAT_EQ(final.VertexFloats()[6], 151.0f / 256.0f);
    EXPECT_FLOAT_EQ(final.VertexFloats()[11], 101.0f / 128.0f);
    // The same sprite at the same scale finds its target again.
    DrawScaled(sprite, 0.25f);
    EXPECT_EQ(renderer->ShrinkTargetCount(), 1);
    DrawScaled(sprite, 0.1f);
    // Scale 0.1 takes three steps, but there are only two targets, so one of them serves two
    // steps.
    EXPECT_EQ(renderer->ShrinkTargetCount(), 2) << "a second target for the step after the first";
    renderer->ReleaseSprite(sprite);

    TSpriteRef square = Sprite(256, 256);
    // The square needs a target unlike the two before it. It is made by the first draw and used
    // again by the second, which gives three.
    DrawScaled(square, 0.25f);
    DrawScaled(square, 0.25f);
    EXPECT_EQ(renderer->ShrinkTargetCount(), 3);
    renderer->ReleaseSprite(square);
}

TEST_F(ScaledSpriteTest, NearestNeighbourNeverShrinks) {
    renderer->SetNearestNeighbour(true);
    TSpriteRef sprite = Sprite(300, 200);
    DrawScaled(sprite, 0.25f);
    // One draw at a scale that takes a halving step otherwise: the sprite goes straight from its
    // page to the frame.
    EXPECT_EQ(DrawCount(), 1u);
    renderer->ReleaseSprite(sprite);
}

TEST_F(ScaledSpriteTest, APartOnASharedPageSamplesOnlyItsOwnRectangle) {
    renderer->PreallocateTexturePages(1);
    // The page just added is the last one in the list.
    const int32_t page = renderer->TextureCount() - 1;
    TSpritePartHandle part;
    part.srcRight = 50;
    part.srcBottom = 20;
    // The part lies at (100, 200) on the page and ends at (150, 220), a size of 50 by 20 that
    // matches its source rectangle.
    part.pageX = 100;
    part.pageY = 200;
    part.pageXf = 100;
    part.pageYf = 200;
    part.pageRight = 150;
    part.pageBottom = 220;
    part.pageIndex = page;
    TSpriteRef sprite = PartSprite(part);
    SetMipmapping(false);
    DrawScaled(sprite, 1.0f);
    const std::vector<float> v = LastDraw().VertexFloats();
    // The page is 2048 pixels on each side, the maximum set by the fixture, so the coordinates are
    // the part's page edges divided by 2048. Anything wider would show neighbouring pictures.
    EXPECT_FLOAT_EQ(v[2], 100.0f / 2048.0f);
    EXPECT_FLOAT_EQ(v[3], 200.0f / 2048.0f);
    EXPECT_FLOAT_EQ(v[10], 150.0f / 2048.0f);
    EXPECT_FLOAT_EQ(v[11], 220.0f / 2048.0f);
}

} // namespace

// Over a surface twice the render size, a text's origin handed to the
// projection moves it by surface pixels, where the surface drawing puts the
// boxes around it; in the scene's projection by render pixels.
class SurfaceProjectionTest : public RecordingRendererTest {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, which makes the renderer for this surface.
        surface = {640, 360};
        RecordingRendererTest::SetUp();
    }
};

TEST_F(SurfaceProjectionTest, AShiftMovesByThePixelsTheProjectionCovers) {
    renderer->BeginFrame(true, 0);
    renderer->SetupProjection(0, 0);
    // Kept as a number and not as a pointer, because the next SetupProjection overwrites the
    // matrix.
    const float sceneOrigin = renderer->MvpMatrix()[12];
    renderer->SetupProjection(32, 0);
    // The scene is 320 pixels wide, so a shift of 32 moves by 2 * 32 / 320 = 0.2.
    EXPECT_FLOAT_EQ(renderer->MvpMatrix()[12] - sceneOrigin, 2.0f * 32 / 320);
    renderer->SetupSurfaceProjection();
    renderer->SetupProjection(0, 0);
    const float surfaceOrigin = renderer->MvpMatrix()[12];
    renderer->SetupProjection(32, 0);
    // The surface projection covers 640 pixels, so the same shift moves by 0.1, half as far.
    // SetupProjection keeps using the size chosen by SetupSurfaceProjection.
    EXPECT_FLOAT_EQ(renderer->MvpMatrix()[12] - surfaceOrigin, 2.0f * 32 / 640);
}
