// The recording back end keeps what later tests read: the state at each
// draw, CPU copies of buffers and textures, pixels of render targets, and
// misuse a device would reject.

#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingGraphicsTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording graphics;
};

TEST_F(RecordingGraphicsTest, ADrawRemembersShaderUniformsBuffersTexturesAndState) {
    std::unique_ptr<TShader> shader(graphics.CreateShader());
    ASSERT_TRUE(shader->LoadByName("textured.bin"));
    std::unique_ptr<TTexture> texture(graphics.CreateTexture());
    // The last three arguments are the bytes per pixel, the width and the height.
    texture->Create(false, false, false, false, 4, 2, 2);
    std::unique_ptr<TBuffer> vertices(graphics.CreateBuffer(false, true, 0));
    std::unique_ptr<TBuffer> indices(graphics.CreateBuffer(true, true, 0));
    // Four vertices of x, y, u, v. Each takes 16 bytes, with the texture coordinates starting at
    // byte 8, which is what the two vertex attributes below describe.
    const float quad[16] = {0, 0, 0, 0, 8, 0, 1, 0, 8, 8, 1, 1, 0, 8, 0, 1};
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    vertices->Upload(sizeof(quad), quad);
    indices->UploadIndices(sizeof(order), order);
    shader->SetVec4("color", 0.5f, 0, 0, 0.5f);
    texture->Bind(0);
    // The zeros for the alpha factors mean "the same as for colour": the draw records 2, 6 for the
    // colour and again 2, 6 for the alpha.
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    graphics.SetScissor(1, 2, 3, 4);
    graphics.SetVertexLayout2({shader->GetAttribLocation("position"), 0, 16, 2, 4, true},
                              {shader->GetAttribLocation("uv"), 8, 16, 2, 4, true});
    graphics.DrawIndexedTriangles(0, 6);

    ASSERT_EQ(graphics.GetDraws().size(), 1u);
    const RecordedDraw& draw = graphics.GetDraws()[0];
    EXPECT_EQ(draw.primitive, "IndexedTriangles");
    EXPECT_EQ(draw.count, 6);
    EXPECT_EQ(draw.shaderName, "textured.bin");
    EXPECT_EQ(draw.uniforms.at("color").floats, (std::vector<float>{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(draw.VertexFloats(), std::vector<float>(quad, quad + 16));
    // The draw holds copies of the buffers' contents, so these comparisons do not depend on what
    // is uploaded later.
    EXPECT_EQ(draw.IndexValues(), std::vector<uint32_t>(order, order + 6));
    ASSERT_EQ(draw.arrays.size(), 2u);
    EXPECT_EQ(draw.arrays[1].offset, 8);
    EXPECT_EQ(draw.textures[0], static_cast<RecordingTexture*>(texture.get())->GetId());
    EXPECT_EQ(draw.blend, (std::array<int32_t, 4>{2, 6, 2, 6}));
    EXPECT_TRUE(draw.scissorEnabled);
    EXPECT_EQ(draw.scissor, TRect(1, 2, 3, 4));
    EXPECT_TRUE(graphics.GetErrors().empty()) << graphics.GetErrors().front();

    // Changing the uniform after the draw must leave the recorded 0.5 alone.
    shader->SetVec4("color", 1, 1, 1, 1);
    EXPECT_EQ(graphics.GetDraws()[0].uniforms.at("color").floats[0], 0.5f) << "a snapshot, not a view";
}

TEST_F(RecordingGraphicsTest, TexturesKeepTheirPixels) {
    std::unique_ptr<TTexture> texture(graphics.CreateTexture());
    texture->Create(true, true, false, false, 4, 2, 2);
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    texture->Upload(pixels);
    const uint8_t patch[4] = {99, 98, 97, 96};
    // The patch covers pixel (1, 1) of a 2 by 2 texture, whose bytes start at (1 * 2 + 1) * 4 =
    // 12, so the last four bytes change.
    texture->UploadRect(1, 1, 1, 1, patch);
    const auto* recorded = static_cast<RecordingTexture*>(texture.get());
    EXPECT_EQ(recorded->GetPixels(),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99, 98, 97, 96}));
    EXPECT_TRUE(recorded->nearestMin);
    // From (1, 1) a 2 by 2 rectangle would reach column and row 3 of a texture that ends at 2.
    texture->UploadRect(1, 1, 2, 2, pixels);
    ASSERT_EQ(graphics.GetErrors().size(), 1u) << "a rectangle outside the texture";
}

TEST_F(RecordingGraphicsTest, CreatedTexturesReadAsZerosAroundAPartUpload) {
    std::unique_ptr<TTexture> texture(graphics.CreateTexture());
    texture->Create(false, false, false, false, 3, 2, 2);
    const auto* recorded = static_cast<RecordingTexture*>(texture.get());
    // 3 bytes for each of 2 * 2 pixels.
    EXPECT_EQ(recorded->GetPixels(), std::vector<uint8_t>(12, 0));
    // A second Create on the same object drops the old storage: 4 * 2 * 1 = 8 bytes, zeros again.
    // The patch at x = 1 then fills bytes 4 to 7.
    texture->Create(false, false, false, false, 4, 2, 1);
    const uint8_t patch[4] = {1, 2, 3, 4};
    texture->UploadRect(1, 0, 1, 1, patch);
    EXPECT_EQ(recorded->GetPixels(), (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 4})) << "made again at its new size";
}

TEST_F(RecordingGraphicsTest, TargetsAreClearedAndReadBack) {
    std::unique_ptr<TFramebuffer> target(graphics.CreateFramebuffer());
    ASSERT_TRUE(target->Create(false, false, false, 2, 2, false));
    target->Bind();
    EXPECT_EQ(graphics.GetViewport(), TRect(0, 0, 2, 2));
    graphics.SetClearColor(0, 0.5f, 0, 0.5f);
    graphics.Clear(false);
    uint8_t rgba[4] = {};
    target->ReadPixelsRect(rgba, 1, 1, 1, 1);
    // Clearing rounds to the nearest byte: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ((std::vector<uint8_t>(rgba, rgba + 4)), (std::vector<uint8_t>{0, 128, 0, 128}));
    uint8_t rgb[12] = {};
    graphics.ReadPixels(0, 0, 2, 2, rgb);
    // ReadPixels writes three bytes per pixel, so index 10 is the green of the fourth pixel (3 * 3
    // + 1).
    EXPECT_EQ(rgb[10], 128);
    // Taking the texture passes its ownership to the caller. The target is destroyed before the
    // pixels are read, so a texture still owned by the target would be gone.
    std::unique_ptr<TTexture> taken(target->TakeColorTexture());
    target.reset();
    EXPECT_EQ(static_cast<RecordingTexture*>(taken.get())->GetPixels()[1], 128)
        << "the texture outlives its target";
}

TEST_F(RecordingGraphicsTest, MisuseIsWrittenDown) {
    graphics.DrawTriangles(0, 3);
    std::unique_ptr<TBuffer> indices(graphics.CreateBuffer(true, true, 0));
    const uint32_t three[3] = {0, 1, 2};
    indices->UploadIndices(sizeof(three), three);
    // Six indices are asked of a buffer that holds three. Three bad calls leave four errors; this
    // one accounts for the third, and the second is not compared.
    graphics.DrawIndexedLines(0, 6);
    graphics.SetBackBufferSize(2, 2);
    // Room for 3 * 3 pixels of 3 bytes. The array is large enough, so what is refused is reading
    // beyond the 2 by 2 back buffer.
    uint8_t rgb[27] = {};
    graphics.ReadPixels(0, 0, 3, 3, rgb);
    ASSERT_EQ(graphics.GetErrors().size(), 4u);
    EXPECT_EQ(graphics.GetErrors()[0], "Triangles without a program");
    EXPECT_EQ(graphics.GetErrors()[2], "IndexedLines reads past the index buffer");
    EXPECT_EQ(graphics.GetErrors()[3], "ReadPixels outside the target");
}

TEST_F(RecordingGraphicsTest, InitAndPresentAreCountedAndInitCanFail) {
    EXPECT_TRUE(graphics.Init());
    graphics.Present();
    graphics.Present();
    EXPECT_EQ(graphics.GetPresentCount(), 2);
    graphics.SetInitResult(false);
    EXPECT_FALSE(graphics.Init());
}

} // namespace
