// The OpenGL back end on a real context (Mesa under Xvfb): what the device
// ends up with, read back through OpenGL itself. Pixels may be off by one
// per channel.

#include "GLTestContext.h"
#include "RenderTestSupport.h"

#include "render/backend/GLStateCache.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TFramebufferGL.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"
#include "render/backend/TShaderProgram.h"
#include "render/backend/TTexture.h"
#include "render/backend/TTextureGL.h"
#include "render/renderer/VideoFrame.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives a test its own context and the helpers for drawing into an offscreen target and reading it
// back. GoogleTest makes a new fixture per test, so blend mode, scissor and bindings set through
// one fixture's context are not handed to the next fixture.
class GLBackendTest : public ::testing::Test {
protected:
    // Declared first and therefore destroyed last, after the buffers at the end of the class,
    // which need a live context to release their OpenGL names.
    GLTestContext context;
    // Borrowed from context and not deleted here; null until SetUp has run.
    TGraphicsSubSystemGL* graphics = nullptr;

    // A fatal failure here makes GoogleTest skip the test body, so the tests can use graphics
    // without checking it. TearDown still runs, and copes because it only resets smart pointers.
    void SetUp() override {
        ASSERT_TRUE(context.IsReady()) << context.GetError();
        graphics = &context.GetGraphics();
    }

    // Leaves the new target bound, so later clears and draws go to it until something else is
    // bound; with two calls the second target is the current one. The contents are not cleared. It
    // uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<TFramebuffer> Target(int32_t width, int32_t height) {
        std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
        EXPECT_TRUE(target->Create(true, false, false, width, height, false));
        target->Bind();
        return target;
    }

    // A shader that fails to load is reported but still returned, so the test carries on with it.
    std::unique_ptr<TShader> Shader(const char* name) {
        std::unique_ptr<TShader> shader(graphics->CreateShader());
        EXPECT_TRUE(shader->LoadByName(name)) << name;
        return shader;
    }

    // A w × h pixel quad at (x, y) with y up, through the shader's
    // "position" and a pixel projection onto the current target.
    void DrawQuad(TShader& shader, float width, float height) {
        // Corners run counter-clockwise from the bottom left, in pixels. The indices below make
        // two triangles that share the diagonal from corner 0 to corner 2.
        const float vertices[] = {0, 0, width, 0, width, height, 0, height};
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        // The flag tells the two kinds apart: false makes a vertex buffer, true an index buffer.
        // The members keep the pair alive after this function returns, until the next quad or
        // TearDown replaces it.
        m_vertices.reset(graphics->CreateBuffer(false, true, 0));
        m_indices.reset(graphics->CreateBuffer(true, true, 0));
        m_vertices->Upload(sizeof(vertices), vertices);
        m_indices->UploadIndices(sizeof(indices), indices);
        // Column by column, with the translation in the last four values. For a width of 8, x = 2
        // becomes 2 * 2 / 8 - 1 = -0.5 and x = 8 becomes 1, so a quad of the target's size covers
        // it exactly.
        const float ortho[16] = {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        shader.SetMat4B("mvp_mat", ortho);
        shader.SetFloat("depth", 0);
        // After the location come byte offset, stride, component count and bytes per component:
        // two 4-byte floats, 8 bytes from one vertex to the next.
        TVertexAttribute position{shader.GetAttribLocation("position"), 0, 8, 2, 4, true};
        graphics->BindVertexBuffer(m_vertices.get());
        graphics->SetVertexLayout1(position);
        graphics->BindIndexBuffer(m_indices.get());
        graphics->DrawIndexedTriangles(0, 6);
    }

    // The same quad with texture coordinates 0 to 1 in the named attribute.
    void DrawTexturedQuad(TShader& shader, float width, float height, const char* coordinates) {
        // Interleaved x, y, u, v. v grows with y, so the first row of an uploaded picture lands at
        // the bottom of the target, where PixelAt counts y = 0.
        const float vertices[] = {0, 0, 0, 0, width, 0, 1, 0, width, height, 1, 1, 0, height, 0, 1};
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        m_vertices.reset(graphics->CreateBuffer(false, true, 0));
        m_indices.reset(graphics->CreateBuffer(true, true, 0));
        m_vertices->Upload(sizeof(vertices), vertices);
        m_indices->UploadIndices(sizeof(indices), indices);
        const float ortho[16] = {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        shader.SetMat4B("mvp_mat", ortho);
        shader.SetFloat("depth", 0);
        TVertexAttribute position{shader.GetAttribLocation("position"), 0, 16, 2, 4, true};
        // The texture coordinates start 8 bytes into a 16-byte vertex. The attribute's name is a
        // parameter because the YUV shaders call it "texcoord" and the others drawn here "uv".
        TVertexAttribute uv{shader.GetAttribLocation(coordinates), 8, 16, 2, 4, true};
        graphics->BindVertexBuffer(m_vertices.get());
        graphics->SetVertexLayout2(position, uv);
        graphics->BindIndexBuffer(m_indices.get());
        graphics->DrawIndexedTriangles(0, 6);
    }

    // Upload gets a bare pointer, so rgba must hold at least width * height * 4 bytes. The YUV
    // test uses the four channels of a texel as four consecutive samples of a plane.
    std::unique_ptr<TTexture> Texture(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
        std::unique_ptr<TTexture> texture(graphics->CreateTexture());
        texture->Create(true, true, false, false, 4, width, height);
        texture->Upload(rgba.data());
        return texture;
    }

    // Reads from the given target whether or not it is the bound one, with y counted from the
    // bottom. The bytes are widened to int so that the comparison can form negative differences
    // and a failure prints numbers, not characters.
    std::array<int, 4> PixelAt(TFramebuffer& target, int32_t x, int32_t y) {
        uint8_t rgba[4] = {};
        target.ReadPixelsRect(rgba, x, y, 1, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // The tolerance of one absorbs rounding: 0.5 * 255 is 127.5, and a device may store 127 or
    // 128. Pass 3 for channels when the alpha is not part of the test; the fourth expected value
    // is then ignored.
    static void ExpectColor(const std::array<int, 4>& actual, const std::array<int, 4>& expected,
                            const char* what, int channels = 4) {
        for (int c = 0; c < channels; ++c)
            EXPECT_NEAR(actual[size_t(c)], expected[size_t(c)], 1) << what << ", channel " << c;
    }

    // Only for state that is a single integer. GL_VIEWPORT and GL_SCISSOR_BOX write four values
    // and would overrun the variable, so the tests query those into arrays.
    static GLint Integer(GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }

    // The texture bound on a unit, leaving the active unit as the cache knows it.
    static GLint TextureOnUnit(int32_t unit) {
        // The binding query answers for the active unit only, so the unit has to be switched
        // first. This call goes straight to OpenGL and the state cache does not learn of it.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        const GLint texture = Integer(GL_TEXTURE_BINDING_2D);
        // Without this, the device and the cache would disagree about the active unit, and a later
        // bind that relies on the cache could land on the wrong one.
        glActiveTexture(GLenum(GL_TEXTURE0 + GLStateCache().GetActiveUnit()));
        return texture;
    }

    // Runs after the test body's own locals are gone and while the context still exists.
    void TearDown() override {
        m_vertices.reset();
        m_indices.reset();
    }

private:
    // The buffers of the most recent quad; null in tests that draw none through the helpers.
    std::unique_ptr<TBuffer> m_vertices;
    std::unique_ptr<TBuffer> m_indices;
};

TEST_F(GLBackendTest, InitSucceedsAndTheInfoTextNamesTheRenderer) {
    const std::string info = graphics->GetInfoText();
    EXPECT_NE(info.find(reinterpret_cast<const char*>(glGetString(GL_RENDERER))), std::string::npos) << info;
    EXPECT_NE(info.find(reinterpret_cast<const char*>(glGetString(GL_VENDOR))), std::string::npos) << info;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // One expectation for three flags: it fails as soon as one of them is true. The helpers above
    // assume this orientation, with y up and no half-pixel shift.
    EXPECT_FALSE(graphics->UpsideDown() || graphics->IsFlipY() || graphics->IsHalfPixel());
}

// Sets the four codes and asks the device, not the cache, which factors arrived. A source alpha
// code of 0 makes alpha reuse the colour factors and ignores the fourth code: {5, 6, 0, 9} gives
// alpha the pair of 5 and 6, although 9 on its own means GL_DST_COLOR. Codes 0, 1 and 12 come out
// as GL_ZERO in the third case.
TEST_F(GLBackendTest, BlendCodesBecomeTheirFactors) {
    struct Case {
        std::array<int32_t, 4> codes;
        std::array<GLint, 4> factors; // source RGB, destination RGB, source alpha, destination alpha
    };
    const std::vector<Case> cases = {
        {{5, 6, 0, 9}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {{2, 2, 2, 6}, {GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
        {{0, 1, 12, 0}, {GL_ZERO, GL_ZERO, GL_ZERO, GL_ZERO}},
        {{3, 4, 7, 8}, {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA}},
        {{9, 10, 11, 2}, {GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE, GL_ONE}},
    };
    for (const Case& c : cases) {
        graphics->SetBlendMode(c.codes[0], c.codes[1], c.codes[2], c.codes[3]);
        const std::array<GLint, 4> actual = {Integer(GL_BLEND_SRC_RGB), Integer(GL_BLEND_DST_RGB),
                                             Integer(GL_BLEND_SRC_ALPHA), Integer(GL_BLEND_DST_ALPHA)};
        EXPECT_EQ(actual, c.factors) << c.codes[0] << " " << c.codes[1] << " " << c.codes[2] << " "
                                     << c.codes[3];
    }
}

// The second and third flags of Create ask for depth and stencil, and a texture name of -1 means
// there is no such texture. The attachment queries address whichever framebuffer is bound, and
// nothing here calls Bind, so the test also relies on Create leaving the new target bound.
TEST_F(GLBackendTest, ADepthStencilTargetAttachesOnlyTheDepthStencilTexture) {
    std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
    ASSERT_TRUE(target->Create(false, true, true, 8, 8, false));
    const auto* gl = static_cast<TFramebufferGL*>(target.get());
    EXPECT_EQ(gl->GetDepthTextureName(), -1);
    ASSERT_NE(gl->GetDepthStencilTextureName(), -1);
    GLint attached = 0, stencil = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencil);
    EXPECT_EQ(attached, gl->GetDepthStencilTextureName());
    EXPECT_EQ(stencil, gl->GetDepthStencilTextureName());

    std::unique_ptr<TFramebuffer> depthOnly(graphics->CreateFramebuffer());
    ASSERT_TRUE(depthOnly->Create(false, true, false, 8, 8, false));
    EXPECT_NE(static_cast<TFramebufferGL*>(depthOnly.get())->GetDepthTextureName(), -1);
    // Asks for the attachment's type and not its name, because GL_NONE is the type OpenGL reports
    // where nothing is attached.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencil);
    EXPECT_EQ(stencil, GL_NONE);
}

// Covers both ways of reading: a one-pixel rectangle in the far corner and the whole target, whose
// first four bytes are the bottom left pixel.
TEST_F(GLBackendTest, ClearingReadsBackAsBytes) {
    const auto target = Target(4, 4);
    graphics->SetClearColor(0, 0.5f, 0, 0.5f);
    graphics->Clear(false);
    ExpectColor(PixelAt(*target, 3, 3), {0, 128, 0, 128}, "cleared");
    std::vector<uint8_t> all(4 * 4 * 4);
    target->ReadPixels(all.data());
    ExpectColor({all[0], all[1], all[2], all[3]}, {0, 128, 0, 128}, "whole target");
}

TEST_F(GLBackendTest, ClearingWithoutDepthLeavesTheDepthBuffer) {
    std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
    ASSERT_TRUE(target->Create(true, true, false, 2, 2, false));
    target->Bind();
    // Clear(true) has to write the depth, which then holds 0.25. The clear value is changed to 1.0
    // before Clear(false), so if that call touched the depth as well, the read below would give
    // 1.0.
    glClearDepth(0.25);
    graphics->Clear(true);
    glClearDepth(1.0);
    graphics->Clear(false);
    float depth = 0;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // The margin allows for the limited precision of the stored depth.
    EXPECT_NEAR(depth, 0.25f, 0.001f);
}

// TakeColorTexture hands the texture over to the caller, so destroying the target must no longer
// delete it. The check reads the pixels back as well, since a valid object alone would not show
// that the picture survived.
TEST_F(GLBackendTest, ATakenColourTextureOutlivesItsTarget) {
    auto target = Target(2, 2);
    graphics->SetClearColor(1, 0, 0, 1);
    graphics->Clear(false);
    std::unique_ptr<TTexture> texture(target->TakeColorTexture());
    target.reset();
    ASSERT_TRUE(texture->IsValid());
    EXPECT_EQ(texture->GetWidth(), 2);
    EXPECT_TRUE(glIsTexture(GLuint(static_cast<TTextureGL*>(texture.get())->GetName())));
    // glGetTexImage reads the texture bound on the active unit, so it has to be bound first. Bytes
    // 12 to 15 are the last of the four texels.
    texture->Bind(0);
    std::array<uint8_t, 16> pixels{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ExpectColor({pixels[12], pixels[13], pixels[14], pixels[15]}, {255, 0, 0, 255}, "taken texture");
}

TEST_F(GLBackendTest, ReadPixelsGivesRgbRowsBottomUp) {
    const auto target = Target(2, 2);
    graphics->SetClearColor(0, 0, 0, 1);
    graphics->Clear(false);
    // A clear respects the scissor box, so only the row at y = 1 turns red and the row at y = 0
    // stays black.
    graphics->SetScissor(0, 1, 2, 1); // the top row
    graphics->SetClearColor(1, 0, 0, 1);
    graphics->Clear(false);
    graphics->DisableScissor();
    std::array<uint8_t, 12> rgb{};
    // Two RGB pixels make a row of 6 bytes, so the top row must start at byte 6. Rows padded to a
    // multiple of 4 would start it at byte 8 and need more than these 12 bytes.
    ASSERT_TRUE(graphics->ReadPixels(0, 0, 2, 2, rgb.data()));
    EXPECT_EQ((std::array<uint8_t, 6>{rgb[0], rgb[1], rgb[2], rgb[3], rgb[4], rgb[5]}),
              (std::array<uint8_t, 6>{0, 0, 0, 0, 0, 0}))
        << "the bottom row comes first";
    EXPECT_EQ(rgb[6], 255);
    EXPECT_EQ(rgb[9], 255);
    EXPECT_EQ(rgb[10], 0);
}

// A shader that fails to load ends the test there, with its log. Absent uniforms or inputs are
// only collected, so one run lists all of them for the shaders that load.
TEST_F(GLBackendTest, AllBuiltInShadersCompileLinkAndExposeTheirInterface) {
    for (const BuiltinShaderInterface& expected : BuiltinShaderInterfaces()) {
        // A new capture per shader, so the message shows only that shader's output.
        LogCapture log;
        std::unique_ptr<TShader> shader(graphics->CreateShader());
        ASSERT_TRUE(shader->LoadByName(expected.name)) << expected.name << "\n" << log.Text();
        for (const char* uniform : expected.uniforms)
            EXPECT_NE(shader->GetUniformLocation(uniform), -1) << expected.name << " uniform " << uniform;
        for (const char* input : expected.inputs)
            EXPECT_NE(shader->GetAttribLocation(input), -1) << expected.name << " input " << input;
    }
}

// Looks up the same unknown name twice: the answer stays -1 but the log line appears once. The
// capture starts after loading, so messages from the compile are not counted.
TEST_F(GLBackendTest, AMissingUniformIsLoggedOnceAndSamplersResolveWithoutPrefix) {
    const auto shader = Shader("textured.bin");
    LogCapture log;
    EXPECT_EQ(shader->GetUniformLocation("nothing"), -1);
    EXPECT_EQ(shader->GetUniformLocation("nothing"), -1);
    EXPECT_EQ(CountOf(log.Text(), "no uniform nothing in shader"), 1) << log.Text();
    const GLint texel =
        glGetUniformLocation(GLuint(static_cast<TShaderProgram*>(shader.get())->GetProgramName()), "texel");
    // Needed for the next line to mean anything: if both lookups failed, -1 would equal -1 and the
    // prefix check would pass.
    EXPECT_NE(texel, -1);
    EXPECT_EQ(shader->GetUniformLocation("_t_texel"), texel);
}

TEST_F(GLBackendTest, SamplerTexturesGoToUnitsFromTwo) {
    std::unique_ptr<TShader> shader(graphics->CreateShader());
    // All three samplers contribute to the output; OpenGL may drop an unused one at link time, and
    // it would then have no location to query.
    const char* fragment = "uniform sampler2D a;\nuniform sampler2D b;\nuniform sampler2D c;\nvoid main() { "
                           "gl_FragColor = texture2D(a, vec2(0.0)) + texture2D(b, vec2(0.0)) + texture2D(c, "
                           "vec2(0.0)); }\n";
    ASSERT_TRUE(shader->Compile(fragment, kPositionVertexShader, nullptr, nullptr));
    std::unique_ptr<TFramebuffer> targets[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        targets[i].reset(graphics->CreateFramebuffer());
        ASSERT_TRUE(targets[i]->Create(false, false, false, 2, 2, false));
        shader->SetFramebufferTexture(names[i], targets[i].get());
    }
    // Assigns units in the order the textures were set: a gets unit 2, b unit 3 and c unit 4. The
    // loop below checks both halves, the unit number stored in the sampler uniform and the texture
    // really bound on that unit.
    shader->BindTextures();
    const GLuint program = GLuint(static_cast<TShaderProgram*>(shader.get())->GetProgramName());
    for (int i = 0; i < 3; ++i) {
        GLint unit = -1;
        glGetUniformiv(program, glGetUniformLocation(program, names[i]), &unit);
        EXPECT_EQ(unit, 2 + i) << names[i];
        EXPECT_EQ(TextureOnUnit(2 + i), static_cast<TFramebufferGL*>(targets[i].get())->GetColorTextureName())
            << names[i];
    }
}

// The colour is premultiplied: 0.5 + 0 * (1 - 0.5) = 0.5, which reads as 128. Had the source been
// multiplied by its alpha again, the result would be 0.25, or 64. Alpha is left out of the
// comparison.
TEST_F(GLBackendTest, HalfRedAtHalfAlphaOverBlackReadsHalfRed) {
    const auto target = Target(4, 4);
    graphics->SetClearColor(0, 0, 0, 1);
    graphics->Clear(false);
    const auto shader = Shader("color.bin");
    shader->SetVec4("color", 0.5f, 0, 0, 0.5f);
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    DrawQuad(*shader, 4, 4);
    ExpectColor(PixelAt(*target, 1, 1), {128, 0, 0, 0}, "blended", 3);
}

// Draws handed to the driver in groups are drawn as one frame's would be:
// none is lost and none changes place (translucent colours laid over one
// another show both their order and each of them).
TEST_F(GLBackendTest, DrawsHandedOverInGroupsDrawWhatOneFrameDraws) {
    const auto shader = Shader("color.bin");
    // Draws the same ten quads into a new target and returns its pixels; only the number of draws
    // per flush differs. 0 is the reference without grouping. With 3, ten draws leave a last group
    // of one, which must still have been drawn when the pixels are read.
    auto draw = [&](int32_t drawsPerFlush) {
        graphics->SetDrawsPerFlush(drawsPerFlush);
        const auto target = Target(8, 8);
        graphics->SetClearColor(0, 0, 0, 1);
        graphics->Clear(false);
        graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
        for (int32_t i = 0; i < 10; ++i) {
            // The box changes from draw to draw, so a quad drawn with another's scissor shows up.
            // For i = 9 it starts at x = 1 and is 7 wide and 4 high; the right edge stays at 8.
            graphics->SetScissor(i % 4, 0, 8 - i % 4, 8 - i / 2);
            const float share = float(i) / 10.0f;
            // Red rises and green falls with i, and an alpha of 0.5 halves whatever lies beneath,
            // so swapping two overlapping draws changes the result.
            shader->SetVec4("color", 0.5f * share, 0.5f * (1.0f - share), 0.25f, 0.5f);
            DrawQuad(*shader, 8, 8);
        }
        graphics->DisableScissor();
        std::vector<uint8_t> pixels(8 * 8 * 4);
        target->ReadPixelsRect(pixels.data(), 0, 0, 8, 8);
        return pixels;
    };
    const std::vector<uint8_t> inOneFrame = draw(0);
    // Compared byte for byte without a tolerance, as the same device draws the same quads in all
    // the runs.
    EXPECT_EQ(draw(3), inOneFrame);
    EXPECT_EQ(draw(1), inOneFrame);
}

// The four samples fit one rule: halve x + y, rounding down; an even result is color2, an odd one
// color1. (1, 1) gives 1 and so color1, (4, 0) gives 2 and so color2.
TEST_F(GLBackendTest, StippleAlternatesItsColoursEveryTwoPixelsDiagonally) {
    const auto target = Target(8, 2);
    const auto shader = Shader("stipple.bin");
    shader->SetVec4("color1", 1, 0, 0, 1);
    shader->SetVec4("color2", 0, 0, 1, 1);
    // One and zero overwrite the target, which matters because it was never cleared here.
    graphics->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    DrawQuad(*shader, 8, 2);
    ExpectColor(PixelAt(*target, 0, 0), {0, 0, 255, 255}, "(0, 0) is color2");
    ExpectColor(PixelAt(*target, 2, 0), {255, 0, 0, 255}, "(2, 0) is color1");
    ExpectColor(PixelAt(*target, 1, 1), {255, 0, 0, 255}, "(1, 1) is color1");
    ExpectColor(PixelAt(*target, 4, 0), {0, 0, 255, 255}, "(4, 0) is color2");
}

// All four channels of the picture are 200, so the colour (1, 0.5, 0, 1) must give 200, 100, 0 and
// 200.
TEST_F(GLBackendTest, TexturedMultipliesThePictureByTheColour) {
    const auto target = Target(2, 2);
    graphics->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    const auto picture = Texture(2, 2, std::vector<uint8_t>(16, 200));
    const auto shader = Shader("textured.bin");
    shader->SetVec4("color", 1, 0.5f, 0, 1);
    // The sampler holds a unit number, not a texture, and has to match the unit the picture is
    // bound to on the next line.
    shader->SetInt("texel", 0);
    picture->Bind(0);
    DrawTexturedQuad(*shader, 2, 2, "uv");
    ExpectColor(PixelAt(*target, 1, 1), {200, 100, 0, 200}, "texel times colour");
}

TEST_F(GLBackendTest, VertexColoursAreBytesDividedBy255) {
    const auto target = Target(2, 2);
    graphics->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    const auto shader = Shader("color2.bin");
    // 12 bytes without padding: two floats, then four colour bytes at offset 8. The layout below
    // repeats these numbers by hand and must change together with the struct.
    struct Vertex {
        float x, y;
        uint8_t rgba[4];
    };
    const Vertex vertices[4] = {{0, 0, {10, 20, 30, 255}},
                                {2, 0, {10, 20, 30, 255}},
                                {2, 2, {10, 20, 30, 255}},
                                {0, 2, {10, 20, 30, 255}}};
    std::unique_ptr<TBuffer> buffer(graphics->CreateBuffer(false, true, 0));
    // Nothing binds the buffer explicitly, so setting the layout relies on the upload leaving it
    // bound.
    buffer->UploadData(sizeof(vertices), vertices);
    // The helpers' pixel projection for a 2 by 2 target, where 2 / width and 2 / height are both
    // 1.
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    shader->SetMat4B("mvp_mat", ortho);
    graphics->SetVertexLayout2({shader->GetAttribLocation("position"), 0, 12, 2, 4, true},
                               {shader->GetAttribLocation("color"), 8, 12, 4, 1, true});
    graphics->DrawTriangleFan(0, 4);
    // Without the division by 255 a component of 10 would be far above 1 and be clamped to 255.
    ExpectColor(PixelAt(*target, 0, 0), {10, 20, 30, 255}, "vertex colour");
}

// Planar video: four samples of a row per texel; U and V at half size.
TEST_F(GLBackendTest, YuvPlanesConvertWithTheVideoFormula) {
    // The width has to be a multiple of 4, since four luma samples share a texel: 8 samples become
    // 2 texels. At half size, U and V are 4 by 1 samples and fit in one texel each.
    const int32_t width = 8, height = 2;
    const auto target = Target(width, height);
    graphics->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    std::vector<uint8_t> luma(size_t(width * height));
    // Both rows hold the same ramp from 40 to 180, so reading only row 1 further down is enough.
    for (int32_t x = 0; x < width; ++x)
        luma[size_t(x)] = luma[size_t(width + x)] = uint8_t(40 + 20 * x);
    const uint8_t u = 100, v = 160;
    const auto yPlane = Texture(width / 4, height, luma);
    const auto uPlane = Texture(1, 1, std::vector<uint8_t>(4, u));
    const auto vPlane = Texture(1, 1, std::vector<uint8_t>(4, v));
    const auto alpha = Texture(width / 4, height, std::vector<uint8_t>(size_t(width * height), 128));
    for (const char* name : {"yuv.bin", "yuva.bin"}) {
        const auto shader = Shader(name);
        shader->SetInt("texy", 0);
        shader->SetInt("texu", 1);
        shader->SetInt("texv", 2);
        shader->SetInt("texa", 3);
        shader->SetVec2("size", float(width), float(height));
        shader->SetVec2("uvSize", 4, 1);
        float matrix[9], offset[3];
        // The default colour space has to agree with the limited-range BT.601 numbers used for the
        // expected values.
        VideoColourMatrix(VideoColourSpace{}, matrix, offset);
        shader->SetMat3("yuvMatrix", matrix);
        shader->SetVec3v("yuvOffset", offset);
        yPlane->Bind(0);
        uPlane->Bind(1);
        vPlane->Bind(2);
        alpha->Bind(3);
        DrawTexturedQuad(*shader, float(width), float(height), "texcoord");
        const bool withAlpha = std::string(name) == "yuva.bin";
        // The colour is expected to be multiplied by alpha, so yuva.bin scales the three channels
        // by 128 / 255, while yuv.bin ignores the alpha plane and stays opaque.
        const float a = withAlpha ? 128 / 255.0f : 1.0f;
        for (int32_t x = 0; x < width; ++x) {
            // Limited-range BT.601 in the textbook's 8-bit form.
            const float y = float(40 + 20 * x) - 16, uu = float(u) - 128, vv = float(v) - 128;
            auto byte = [&](float channel) {
                return int(std::lround(std::clamp(channel / 255, 0.0f, 1.0f) * a * 255));
            };
            // At x = 0, y is 24, uu -28 and vv 32. Red is 27.9 + 51.1 = 79, green 27.9 + 11.0 -
            // 26.0 = 13, and blue 27.9 - 56.5 is negative and clamps to 0. With the alpha plane,
            // red becomes 40.
            const std::array<int, 4> expected = {byte(1.164f * y + 1.596f * vv),
                                                 byte(1.164f * y - 0.392f * uu - 0.813f * vv),
                                                 byte(1.164f * y + 2.017f * uu), int(std::lround(a * 255))};
            ExpectColor(PixelAt(*target, x, 1), expected, name);
        }
    }
}

TEST_F(GLBackendTest, TransitionsShowTheOldPictureAtTheStartAndTheNewAtTheEnd) {
    const auto target = Target(4, 4);
    graphics->SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    // Single-texel pictures have the same colour wherever they are sampled, so shifted texture
    // coordinates cannot disturb the result.
    const auto oldPicture = Texture(1, 1, {255, 0, 0, 255});
    const auto newPicture = Texture(1, 1, {0, 0, 255, 255});
    struct Case {
        const char* shader;
        float progress;
        std::array<int, 4> expected;
    };
    // At progress 0.5 the tunnel shows neither picture at the sampled pixel, which is expected to
    // be fully transparent.
    const std::vector<Case> cases = {
        {"commitShift.bin", 0, {255, 0, 0, 255}}, {"commitShift.bin", 1, {0, 0, 255, 255}},
        {"tunnel.bin", 0, {255, 0, 0, 255}},      {"tunnel.bin", 1, {0, 0, 255, 255}},
        {"tunnel.bin", 0.5f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto shader = Shader(c.shader);
        oldPicture->Bind(0);
        newPicture->Bind(1);
        // Sets the names of both shaders in one go: the old picture is on unit 0 and the new one
        // on unit 1, whichever sampler names the shader uses.
        shader->SetInt("texel", 0);
        shader->SetInt("composite", 0);
        shader->SetInt("texel2", 1);
        shader->SetInt("tex2", 1);
        shader->SetVec2("direction", 1, 0);
        shader->SetVec4("color", 1, 1, 1, 1);
        shader->SetFloat("progress", c.progress);
        shader->SetVec2("center", 2, 2);
        shader->SetFloat("width", 4);
        shader->SetFloat("blurWidth", 0.04f);
        DrawTexturedQuad(*shader, 4, 4, "uv");
        ExpectColor(PixelAt(*target, 1, 1), c.expected, c.shader);
    }
}

// Compile takes the fragment source first and the vertex source second. The same object fails once
// in each stage and must then accept good sources. Finding mvp_mat at the end shows that lookups
// go to the program that finally linked.
TEST_F(GLBackendTest, ACompileErrorFailsAndTheShaderCanBeCompiledAgain) {
    std::unique_ptr<TShader> shader(graphics->CreateShader());
    LogCapture log;
    EXPECT_FALSE(shader->Compile("void main() { this is not GLSL }\n", kPositionVertexShader, nullptr, nullptr));
    EXPECT_FALSE(shader->IsValid());
    EXPECT_TRUE(Contains(log.Text(), "log: ")) << log.Text();
    EXPECT_FALSE(shader->Compile("void main() { gl_FragColor = vec4(1.0); }\n",
                                 "void main() { undeclared = 1.0; }\n", nullptr, nullptr));
    EXPECT_TRUE(shader->Compile("void main() { gl_FragColor = vec4(1.0); }\n", kPositionVertexShader, nullptr, nullptr));
    EXPECT_TRUE(shader->IsValid());
    EXPECT_NE(shader->GetUniformLocation("mvp_mat"), -1);
}

// Both sources compile on their own, so the failure can only come from linking and takes a
// different path from the compile errors above.
TEST_F(GLBackendTest, ALinkErrorFailsToo) {
    std::unique_ptr<TShader> shader(graphics->CreateShader());
    // The fragment stage reads a varying the vertex stage never writes.
    LogCapture log;
    EXPECT_FALSE(shader->Compile("varying vec4 missing;\nvoid main() { gl_FragColor = missing; }\n",
                                 "void main() { gl_Position = vec4(0.0); }\n", nullptr, nullptr));
    EXPECT_FALSE(shader->IsValid());
}

// OpenGL may hand a deleted object's name to the next object. A cache that still counted that name
// as bound would skip the bind, and the new object would never reach the device. The test passes
// whether or not the driver reuses the name, and the message tells which happened.
TEST_F(GLBackendTest, ARecycledNameIsBoundAfterItsObjectWasDeleted) {
    std::unique_ptr<TTexture> first(graphics->CreateTexture());
    first->Create(false, false, false, false, 4, 2, 2);
    const int32_t firstName = static_cast<TTextureGL*>(first.get())->GetName();
    first.reset();
    std::unique_ptr<TTexture> second(graphics->CreateTexture());
    second->Create(false, false, false, false, 4, 2, 2);
    const int32_t secondName = static_cast<TTextureGL*>(second.get())->GetName();
    EXPECT_EQ(TextureOnUnit(0), secondName) << (secondName == firstName ? "recycled name" : "new name");

    std::unique_ptr<TBuffer> buffer(graphics->CreateBuffer(false, true, 0));
    buffer->Bind();
    buffer.reset();
    buffer.reset(graphics->CreateBuffer(false, true, 0));
    const float data[2] = {1, 2};
    buffer->Upload(sizeof(data), data);
    // Deleting a bound buffer resets the binding to 0, so a skipped bind in Upload would show as 0
    // here.
    EXPECT_NE(Integer(GL_ARRAY_BUFFER_BINDING), 0);

    auto shader = Shader("color.bin");
    shader->Use();
    shader.reset();
    shader = Shader("color.bin");
    shader->Use();
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), static_cast<TShaderProgram*>(shader.get())->GetProgramName());
}

// Reading red must neither depend on the current binding nor change it: the back end's own read
// afterwards has to return blue, the target bound last.
TEST_F(GLBackendTest, ATargetReadsItsOwnPixelsWhicheverIsBound) {
    const auto red = Target(2, 2);
    graphics->SetClearColor(1, 0, 0, 1);
    graphics->Clear(false);
    const auto blue = Target(2, 2);
    graphics->SetClearColor(0, 0, 1, 1);
    graphics->Clear(false);
    ExpectColor(PixelAt(*red, 0, 0), {255, 0, 0, 255}, "red target while blue is bound");
    std::array<uint8_t, 3> rgb{};
    graphics->ReadPixels(0, 0, 1, 1, rgb.data());
    EXPECT_EQ(rgb[2], 255) << "the back end still reads the bound target";
}

// A null render target stands for the window. The back end has to forget the deleted target, or
// GetRenderTarget would return a dangling pointer.
TEST_F(GLBackendTest, DeletingTheCurrentTargetFallsBackToTheWindow) {
    auto target = Target(2, 2);
    EXPECT_EQ(graphics->GetRenderTarget(), target.get());
    target.reset();
    EXPECT_EQ(graphics->GetRenderTarget(), nullptr);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
}

// An attachment of zero width or height makes a framebuffer incomplete in OpenGL, which is an easy
// way to provoke the failure.
TEST_F(GLBackendTest, AnIncompleteTargetReportsFailure) {
    LogCapture log;
    std::unique_ptr<TFramebuffer> target(graphics->CreateFramebuffer());
    EXPECT_FALSE(target->Create(false, false, false, 0, 0, false));
    EXPECT_TRUE(Contains(log.Text(), "OpenGL init: ")) << log.Text();
}

// A row of three RGB texels is 9 bytes. With OpenGL's default alignment of 4 the upload would look
// for the second row at byte 12 and not at 9.
TEST_F(GLBackendTest, RgbUploadsOfAnyWidthKeepTheirRows) {
    std::unique_ptr<TTexture> texture(graphics->CreateTexture());
    texture->Create(true, true, false, false, 3, 3, 2);
    std::vector<uint8_t> rgb(18);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(10 * i);
    texture->Upload(rgb.data());
    std::vector<uint8_t> back(18);
    // The same holds for reading back: with the default alignment the second row would start at
    // byte 12 and run past the end of the 18 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, rgb);
    const uint8_t patch[3] = {1, 2, 3};
    // Replaces only the texel at x = 2, y = 1, the last one, so its bytes are the final three of
    // the picture.
    texture->UploadRect(2, 1, 1, 1, patch);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ((std::vector<uint8_t>(back.end() - 3, back.end())), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(GLBackendTest, SamplingSettingsReachTheTexture) {
    std::unique_ptr<TTexture> texture(graphics->CreateTexture());
    texture->Create(true, true, false, false, 4, 2, 2);
    // The parameter queries below answer for the texture bound on the active unit.
    texture->Bind(0);
    texture->SetSampling(false, kWrapRepeat, 0, 0, 0, 0);
    GLint wrap = 0, filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(wrap, GL_REPEAT);
    EXPECT_EQ(filter, GL_LINEAR);
    texture->SetSampling(true, kWrapClampToBorder, 1, 0, 0, 1);
    GLfloat border[4] = {};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    EXPECT_EQ(wrap, GL_CLAMP_TO_BORDER);
    EXPECT_FLOAT_EQ(border[0], 1);
    // 7 is used as a wrap code without a meaning of its own; it has to fall back to clamping at
    // the edge.
    texture->SetSampling(true, 7, 0, 0, 0, 0);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(GLBackendTest, AMultisampledTargetResolvesIntoAPlainOne) {
    std::unique_ptr<TFramebuffer> multisampled(graphics->CreateFramebuffer());
    ASSERT_TRUE(multisampled->CreateMultisampled(false, true, 4, 4));
    // A second call on the same object has to replace the first storage, here with the second flag
    // changed.
    ASSERT_TRUE(multisampled->CreateMultisampled(false, false, 4, 4)) << "resizing makes it anew";
    multisampled->Bind();
    graphics->SetClearColor(0, 1, 0, 1);
    graphics->Clear(false);
    const auto plain = Target(4, 4);
    // Multisampled pixels cannot be read directly, so they are resolved into a plain target of the
    // same size first. That one was not cleared, so the green is expected to come from the blit.
    multisampled->BlitTo(plain.get());
    ExpectColor(PixelAt(*plain, 2, 2), {0, 255, 0, 255}, "resolved");
}

TEST_F(GLBackendTest, PendingAttributesEnableTheirArraysAtTheDraw) {
    const auto target = Target(2, 2);
    const auto shader = Shader("color.bin");
    shader->Use();
    std::unique_ptr<TBuffer> vertices(graphics->CreateBuffer(false, true, 0));
    const float data[6] = {0, 0, 1, 0, 0, 1};
    vertices->Upload(sizeof(data), data);
    // Only records the attribute; its array has to be enabled by the time the draw is issued.
    // Index 1 is never set and must stay disabled.
    graphics->SetVertexAttribute(0, 2, 8, 0, 4);
    graphics->DrawTriangles(0, 3);
    GLint enabled = 0, type = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    EXPECT_EQ(enabled, GL_TRUE);
    EXPECT_EQ(type, GL_FLOAT);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    // The error flag stays set until it is read, so this also covers the calls before the draw.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The override replaces the device's own limit in what is reported, which lets code that depends
// on the limit be tested with small sizes.
TEST_F(GLBackendTest, TheMaximumTextureSizeCanBeForcedLow) {
    EXPECT_GE(graphics->GetMaxTextureSize(), 2048);
    graphics->SetMaxTextureSizeOverride(128);
    EXPECT_EQ(graphics->GetMaxTextureSize(), 128);
}

TEST_F(GLBackendTest, CullingScissorAndDepthTestReachTheDevice) {
    graphics->SetCulling(true);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Clockwise faces count as the front, the opposite of OpenGL's default, so the
    // counter-clockwise quads of DrawQuad would be back faces. They appear because culling is off
    // unless a test turns it on.
    EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW);
    graphics->SetCulling(false);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    graphics->SetDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    graphics->SetDepthTest(false);
    graphics->SetScissor(1, 2, 3, 4);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ((std::array<GLint, 4>{box[0], box[1], box[2], box[3]}), (std::array<GLint, 4>{1, 2, 3, 4}));
    graphics->DisableScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    // Binding the window also has to set the viewport to the window's width, since a smaller one
    // from an offscreen target would otherwise stay in force.
    graphics->BindBackBuffer();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], graphics->GetBackBufferWidth());
    EXPECT_EQ(graphics->GetRenderTarget(), nullptr);
}

} // namespace
