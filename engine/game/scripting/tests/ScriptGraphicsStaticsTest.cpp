// The drawing statics of Graphics beside the shader uniforms: buffers, a
// frame buffer as a texture, lines, the blend mode, noise and the font
// shader's glyph list, through a renderer over the recording back end.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "lua/LuaGraphics.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"
#include "render/backend/TShader.h"
#include "render/tests/RendererTestSupport.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kGraphicsProbes = R"(
class UniformProbe : ObjectBehaviour {
    UniformProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        int shader = Shader.Compile("textured.bin");
        mat3 three = mat3.Scale(2.0, 3.0);
        mat4 four = mat4();
        Graphics.ShaderUse(shader);
        Graphics.ShaderUniform(shader, "mvp_mat", three);
        Graphics.DrawIndexed(0, 3);
        Graphics.ShaderUniform(shader, "mvp_mat", four);
        Graphics.DrawIndexed(0, 6);
        Framebuffer none = null;
        Graphics.ShaderUniform(1, "scene", none);
        Framebuffer target = Graphics.CreateFramebuffer(8, 4);
        Graphics.ShaderUniform(1, "scene", target);
        Graphics.ShaderUniform(0, "scene", target);
    }
}
class BufferProbe : ObjectBehaviour {
    BufferProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Buffer vertices = Graphics.CreateBuffer(true, 12);
        float[] corners = new float[](3);
        corners[0] = 1.5;
        corners[2] = -2.0;
        vertices.Update(corners);
        vertices.Bind();
        Buffer indices = Graphics.CreateIndexBuffer(false, 12);
        int[] order = new int[](3);
        order[0] = 2;
        order[1] = 1;
        indices.Update(order);
        indices.Bind();
        Graphics.SetBlendMode(2, 6, 5, 8);
        Graphics.DrawIndexed(0, 3);
        Buffer refused = Graphics.CreateBuffer(false, -4);
        if (refused == null) { Debug.Print("no buffer"); }
    }
}
class ByteProbe : ObjectBehaviour {
    ByteProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Framebuffer target = Graphics.CreateFramebuffer(2, 1);
        byte[] pixels = target.Read();
        byte first = pixels[0];
        Debug.Print("bytes ${pixels.Len|d} ${first == pixels[7]} ${first != pixels[1]} " + first.ToString());
    }
}
class LineProbe : ObjectBehaviour {
    LineProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Graphics.DrawLine(point(1, 2), point(30, 40), 255, 0.5);
        float still = Graphics.Noise(0.0);
        float far = Graphics.Noise(0.3);
        float plane = Graphics.Noise(0.3, 0.6);
        Debug.Print("noise ${still == 0.0} ${far != 0.0} ${far > -1.0 && far < 1.0} ${plane > -1.0 && plane < 1.0}");
        int[] glyphs = new int[](2);
        glyphs[0] = 4;
        glyphs[1] = 7;
        Graphics.FontIndizes = glyphs;
        glyphs[1] = 9;
        int[] back = Graphics.FontIndizes;
        Debug.Print("glyphs ${back.Len|d} ${back[0]|d} ${back[1]|d}");
    }
}
)";

// A shader that notes the frame buffers given to its samplers.
class TSamplingShader : public RecordingShader {
public:
    using RecordingShader::RecordingShader;
    void SetFramebufferTexture(const char* sampler, TFramebuffer* target) override {
        set.emplace_back(sampler, target);
    }
    std::vector<std::pair<std::string, TFramebuffer*>> set;
};

class ScriptGraphicsStatics : public RecordingRendererTest {
protected:
    void SetUp() override {
        RecordingRendererTest::SetUp();
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kGraphicsProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        renderer->BeginFrame(true, 0);
    }
    void TearDown() override {
        for (TShader* shader : RuntimeShaderList()) delete shader;
        RuntimeShaderList().clear();
        LuaGraphicsProperties().fontShaderIndizes.clear();
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
        RecordingRendererTest::TearDown();
    }
    void Run(const char* probe) { UpdateProbeOnce(probe, object, log); }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }
    const RecordedDraw* LastDrawOf(const std::string& primitive) const {
        const auto& draws = graphics->GetDraws();
        for (auto it = draws.rbegin(); it != draws.rend(); ++it)
            if (it->primitive == primitive) return &*it;
        return nullptr;
    }

    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
};

// A 4 x 4 matrix reaches the shader as 16 numbers and a 3 x 3 one as 9; a
// frame buffer becomes a sampler's texture, a null one sets nothing.
TEST_F(ScriptGraphicsStatics, UniformsTakeMatricesOfTheirSizeAndFrameBuffers) {
    auto* sampled = new TSamplingShader(*graphics);
    RuntimeShaderList().push_back(sampled);
    Run("UniformProbe");
    const auto& draws = graphics->GetDraws();
    ASSERT_EQ(draws.size(), 2u) << log.Text();
    ASSERT_EQ(draws[0].uniforms.count("mvp_mat"), 1u) << log.Text();
    EXPECT_EQ(draws[0].uniforms.at("mvp_mat").floats, (std::vector<float>{2, 0, 0, 0, 3, 0, 0, 0, 1}));
    ASSERT_EQ(draws[1].uniforms.count("mvp_mat"), 1u);
    EXPECT_EQ(draws[1].uniforms.at("mvp_mat").floats.size(), 16u) << "the mat4 form, not the mat3 one";
    ASSERT_EQ(sampled->set.size(), 1u) << "a null frame buffer and shader 0 set nothing";
    EXPECT_EQ(sampled->set[0].first, "scene");
    EXPECT_NE(sampled->set[0].second, nullptr);
}

// Buffers upload four bytes per element and bind by their kind; the blend
// mode's four codes reach the back end; a refused size gives null.
TEST_F(ScriptGraphicsStatics, BuffersUploadTheirElementsAndTheBlendModeIsSet) {
    Run("BufferProbe");
    const RecordedDraw* draw = LastDrawOf("IndexedTriangles");
    ASSERT_NE(draw, nullptr) << log.Text();
    EXPECT_EQ(draw->VertexFloats(), (std::vector<float>{1.5f, 0.0f, -2.0f}));
    EXPECT_EQ(draw->IndexValues(), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(draw->blend, (std::array<int32_t, 4>{2, 6, 5, 8}));
    EXPECT_TRUE(Logged("Graphics.CreateBuffer: buffer of -4 bytes refused")) << log.Text();
    EXPECT_TRUE(Logged("no buffer")) << log.Text();
}

// A line goes to the renderer with its colour and alpha; noise is 0 on the
// lattice and within (-1, 1) elsewhere; the glyph list is copied both ways.
TEST_F(ScriptGraphicsStatics, LinesNoiseAndTheGlyphList) {
    Run("LineProbe");
    renderer->FlushBatch();
    const RecordedDraw* line = LastDrawOf("Lines");
    ASSERT_NE(line, nullptr) << log.Text();
    const std::vector<float> ends = line->VertexFloats();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(std::vector<float>(ends.begin(), ends.begin() + 2), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(std::vector<uint8_t>(line->vertices.begin() + 8, line->vertices.begin() + 12),
              (std::vector<uint8_t>{127, 0, 0, 127}))
        << "red at half alpha, premultiplied";
    EXPECT_TRUE(Logged("noise true true true true")) << log.Text();
    EXPECT_TRUE(Logged("glyphs 2 4 7")) << "the list holds a copy\n" << log.Text();
    EXPECT_EQ(LuaGraphicsProperties().fontShaderIndizes, (std::vector<int32_t>{4, 7}));
}

// A byte of a frame buffer's pixels compares with == and != and prints as a
// signed number: an empty target's bytes all read 128, -128 signed.
TEST_F(ScriptGraphicsStatics, BytesCompareAndPrintSigned) {
    Run("ByteProbe");
    EXPECT_TRUE(Logged("bytes 8 true false -128\n")) << log.Text();
}

} // namespace
