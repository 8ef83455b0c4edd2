// The shader programs' shared logic (loading, the compile-once rule, the
// location caches, sampler pictures), through the recording back end.

#include "RecordingGraphics.h"
#include "RenderTestSupport.h"

#include "render/backend/BuiltinShaders.h"
#include "render/backend/TShaderPicture.h"
#include "render/shaders/ShaderText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// With kSamplers this makes the smallest program the tests need. Its only attribute, position, is
// why the location test can expect exactly 0, and mvp_mat is the matrix uniform the setter tests
// write to.
const char kPlainVertexShader[] =
    "attribute vec2 position;\nuniform mat4 mvp_mat;\nvoid main() { gl_Position = mvp_mat * "
    "vec4(position, 0.0, 1.0); }\n";
// The declaration order matters: the unit tests expect a, b and c on units 2, 3 and 4. Only a is
// sampled, and a real GLSL linker may drop the other three as inactive, but the tests count on the
// recording back end giving them locations too.
const char kSamplers[] =
    "uniform sampler2D a;\nuniform sampler2D b;\nuniform sampler2D c;\nuniform sampler2D tex;\n"
    "void main() { gl_FragColor = texture2D(a, vec2(0.0)); }\n";

// A picture under test control: drawable once given a texture or target.
class FakePicture : public TShaderPicture {
public:
    // The shader makes its pictures itself, through the factory, so a test has no handle on them.
    // Static counters and the static list below let it see what happened. They add up over all
    // instances.
    static inline int loads = 0;
    static inline int releases = 0;
    // Raw pointers in order of construction, so made[2] belongs to the third sampler given a
    // texture. A destroyed picture is not taken out, so an entry may be used only while the
    // picture's owner, normally the shader under test, is alive.
    static inline std::vector<FakePicture*> made;
    FakePicture() { made.push_back(this); }
    void ReleaseSprite() override { ++releases; }
    void LoadFile(const wxString&) override { ++loads; }
    // The pair holds the target first and the texture second. This setter and Show replace both
    // halves, so a picture never offers a target and a texture at once.
    void SetFromFramebuffer(TFramebuffer* target) override { m_texture = {target, nullptr}; }
    TShaderPictureTexture GetTexture() override { return m_texture; }
    void Show(TTexture* texture) { m_texture = {nullptr, texture}; }

private:
    // Until Show or SetFromFramebuffer is called this keeps its default value, which stands for a
    // picture that cannot be drawn yet.
    TShaderPictureTexture m_texture;
};

// Gives each test its own recording device. The device is a fixture member while the shaders are
// locals of the test bodies, so it outlives the shaders that refer to it. The picture factory and
// FakePicture's statics are program-wide and need resetting by hand.
class ShaderProgramTest : public ::testing::Test {
protected:
    TGraphicsSubSystemRecording graphics;

    // Returns a compiled shader even if the compile failed: a fatal ASSERT needs a void function,
    // so the failure is only noted. The compile lands in the device's log, so tests that count
    // calls clear the log after calling this.
    std::unique_ptr<RecordingShader> Shader(const char* fragment = kSamplers) {
        auto shader = std::make_unique<RecordingShader>(graphics);
        EXPECT_TRUE(shader->Compile(fragment, kPlainVertexShader, nullptr, nullptr));
        return shader;
    }

    // The statics survive from one test to the next in the same process. Without the reset,
    // made[0] could point to a picture that died with an earlier test's shader.
    void SetUp() override {
        FakePicture::loads = FakePicture::releases = 0;
        FakePicture::made.clear();
    }
    // Takes away the factory a test may have installed, so that later tests in the program do not
    // get FakePictures.
    void TearDown() override { SetShaderPictureFactory(nullptr); }
};

// Loading by name follows the same rule as compiling from text, even for a built-in that a fresh
// shader would accept. The count of 0 shows that the refusal comes before the device is reached.
TEST_F(ShaderProgramTest, ASecondCompileIsRefusedAndMakesNothing) {
    auto shader = Shader();
    // Drops the compile done by Shader(), which would otherwise make the count below 1.
    graphics.ClearLog();
    EXPECT_FALSE(shader->Compile(kSamplers, kPlainVertexShader, nullptr, nullptr));
    EXPECT_FALSE(shader->LoadByName("color.bin"));
    EXPECT_EQ(graphics.CountCalls("CompileProgram"), 0);
}

TEST_F(ShaderProgramTest, AFailedCompileLeavesTheShaderEmptyAndCompilableAgain) {
    RecordingShader shader(graphics);
    graphics.SetCompilesFail(true);
    EXPECT_FALSE(shader.Compile(kSamplers, kPlainVertexShader, nullptr, nullptr));
    EXPECT_FALSE(shader.IsValid());
    // Asking while the shader is empty matters for the end of the test: if this -1 were
    // remembered, the lookup after the successful compile would give -1 again.
    EXPECT_EQ(shader.GetUniformLocation("a"), -1);
    graphics.SetCompilesFail(false);
    EXPECT_TRUE(shader.Compile(kSamplers, kPlainVertexShader, nullptr, nullptr));
    EXPECT_TRUE(shader.IsValid());
    EXPECT_NE(shader.GetUniformLocation("a"), -1) << "nothing cached from the failed attempt";
}

TEST_F(ShaderProgramTest, TheBaseShaderHasNoRunTimeCompiler) {
    // Overrides a whole set of members but leaves out Compile, so the call below reaches TShader's
    // own version. A new pure virtual in TShader has to be added here as well, or Bare becomes
    // abstract and no longer builds.
    struct Bare : TShader {
        bool LoadByName(const char*) override { return false; }
        bool LoadBinary(const std::string&, const char*) override { return false; }
        void Use() override {}
        void BindTextures() override {}
        bool IsValid() override { return false; }
        void SetUniformAt(int32_t, int32_t) override {}
        void SetInt(const char*, int32_t) override {}
        void SetFloat(const char*, float) override {}
        void SetVec2(const char*, float, float) override {}
        void SetVec3(const char*, float, float, float) override {}
        void SetVec4(const char*, float, float, float, float) override {}
        void SetVec2v(const char*, const float*) override {}
        void SetVec3v(const char*, const float*) override {}
        void SetVec4v(const char*, const float*) override {}
        void SetMat3(const char*, const float*) override {}
        void SetMat4(const char*, const float*) override {}
        void SetMat4Array(const char*, int32_t, const float*) override {}
        void SetTexture(const char*, const char*) override {}
        void SetFramebufferTexture(const char*, TFramebuffer*) override {}
        void SetAddressHandling(const char*, int32_t, float, float, float, float) override {}
        int32_t GetUniformLocation(const char*) override { return -1; }
        int32_t GetAttribLocation(const char*) override { return -1; }
    } bare;
    LogCapture log;
    EXPECT_FALSE(bare.Compile("x", "y", nullptr, nullptr));
    EXPECT_TRUE(Contains(log.Text(), "SubSystem doesn't support runtime shaders"));
}

// Lookups cache failures too: the first miss logs and stores -1, later ones answer from the cache.
// Uniforms and attributes each log with their own wording, so the two counts do not mix.
TEST_F(ShaderProgramTest, AMissingUniformIsAskedForAndLoggedOnce) {
    auto shader = Shader();
    LogCapture log;
    EXPECT_EQ(shader->GetUniformLocation("nothing"), -1);
    EXPECT_EQ(shader->GetUniformLocation("nothing"), -1);
    // Setters find their location through the same cache, so this third request for the name adds
    // no line to the log.
    shader->SetFloat("nothing", 1.0f);
    EXPECT_EQ(CountOf(log.Text(), "no uniform nothing in shader"), 1) << log.Text();
    EXPECT_EQ(shader->GetAttribLocation("missing"), -1);
    EXPECT_EQ(shader->GetAttribLocation("missing"), -1);
    EXPECT_EQ(CountOf(log.Text(), "no attrib missing in shader"), 1) << log.Text();
    EXPECT_EQ(shader->GetAttribLocation("position"), 0);
}

TEST_F(ShaderProgramTest, SamplerNamesResolveWithOrWithoutTheirPrefix) {
    auto shader = Shader();
    // Equality alone would also hold if both lookups failed with -1, so the next line checks that
    // the location is real.
    EXPECT_EQ(shader->GetUniformLocation("_t_tex"), shader->GetUniformLocation("tex"));
    EXPECT_NE(shader->GetUniformLocation("tex"), -1);
    LogCapture log;
    // The prefix _t_ has three characters. These names have two and one, so they must be looked up
    // as they are, without cutting anything off.
    EXPECT_EQ(shader->GetUniformLocation("_t"), -1) << "too short to carry the prefix";
    EXPECT_EQ(shader->GetUniformLocation("_"), -1);
}

// Three setters lead to one UseProgram, because the program is already current after the first,
// and to two Uniform calls, because the name without a location sends nothing.
TEST_F(ShaderProgramTest, SettersMakeTheProgramCurrentOnceAndSkipAbsentNames) {
    auto shader = Shader();
    auto other = Shader();
    graphics.ClearLog();
    // The translation 5, 6, 7 sits in elements 12 to 14. Transposed, the 5 would move to element 3
    // and element 12 would hold 0, so checking floats[12] tells the two layouts apart.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    shader->SetMat4B("mvp_mat", m);
    shader->SetInt("a", 3);
    shader->SetVec4("nothing", 1, 2, 3, 4);
    EXPECT_EQ(graphics.CountCalls("UseProgram"), 1);
    EXPECT_EQ(graphics.CountCalls("Uniform"), 2);
    ASSERT_NE(shader->FindUniform("mvp_mat"), nullptr);
    EXPECT_EQ(shader->FindUniform("mvp_mat")->floats[12], 5.0f) << "untransposed";
    EXPECT_EQ(shader->FindUniform("a")->ints, std::vector<int32_t>{3});
    // Making the other program current forces the next Use to switch back. The total is 3: one
    // from the setters and one for each of these two calls.
    other->Use();
    shader->Use();
    EXPECT_EQ(graphics.CountCalls("UseProgram"), 3);
}

// A sampler's unit is 2 plus its place in the shader's declarations, so a, b and c get 2, 3 and 4.
// The texture bound to the unit and the integer sent to the uniform must agree, or the sampler
// would read another texture.
TEST_F(ShaderProgramTest, SamplersTakeUnitsFromTwoByTheirOrder) {
    auto shader = Shader();
    std::unique_ptr<TFramebuffer> targets[3];
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        targets[i].reset(graphics.CreateFramebuffer());
        targets[i]->Create(false, false, false, 4, 4, false);
        shader->SetFramebufferTexture(names[i], targets[i].get());
    }
    graphics.ClearLog();
    shader->BindTextures();
    for (int i = 0; i < 3; ++i) {
        const auto* color = static_cast<RecordingFramebuffer*>(targets[i].get())->GetColorTexture();
        EXPECT_EQ(graphics.GetBoundTexture(2 + i), color->GetId()) << names[i];
        ASSERT_NE(shader->FindUniform(names[i]), nullptr) << names[i];
        EXPECT_EQ(shader->FindUniform(names[i])->ints, std::vector<int32_t>{2 + i}) << names[i];
    }
    EXPECT_EQ(graphics.GetBoundTexture(0), 0u) << "units 0 and 1 are the drawing code's";
    EXPECT_EQ(graphics.GetBoundTexture(1), 0u);
}

// Units belong to samplers, not to drawable pictures. With a and b skipped, c still gets 2 + 2 = 4
// and does not move down to 2.
TEST_F(ShaderProgramTest, APictureNotDrawableYetIsSkippedAndTheOthersKeepTheirUnits) {
    SetShaderPictureFactory([] { return std::make_unique<FakePicture>(); });
    auto shader = Shader();
    shader->SetTexture("a", "pictures\\first.png");
    shader->SetTexture("b", "second.png");
    shader->SetTexture("c", "third.png");
    ASSERT_EQ(FakePicture::made.size(), 3u);
    std::unique_ptr<TTexture> textureC(graphics.CreateTexture());
    textureC->Create(false, false, false, false, 4, 2, 2);
    // SetTexture has made the three pictures by now, in the order a, b, c, so index 2 is c's. The
    // other two stay without a texture.
    FakePicture::made[2]->Show(textureC.get());
    shader->BindTextures();
    EXPECT_EQ(graphics.GetBoundTexture(4), static_cast<RecordingTexture*>(textureC.get())->GetId());
    EXPECT_EQ(shader->FindUniform("c")->ints, std::vector<int32_t>{4});
    EXPECT_EQ(shader->FindUniform("a"), nullptr) << "skipped: no uniform set";
    EXPECT_EQ(shader->FindUniform("b"), nullptr);
}

// The picture belongs to the sampler, and _t_a resolves to the same sampler as a. Three loads give
// two releases, since the first load has no earlier sprite to let go.
TEST_F(ShaderProgramTest, ASecondTextureForASamplerReusesItsPicture) {
    SetShaderPictureFactory([] { return std::make_unique<FakePicture>(); });
    auto shader = Shader();
    shader->SetTexture("a", "one.png");
    shader->SetTexture("a", "two.png");
    shader->SetTexture("_t_a", "three.png");
    EXPECT_EQ(FakePicture::made.size(), 1u);
    EXPECT_EQ(FakePicture::loads, 3);
    EXPECT_EQ(FakePicture::releases, 2);
    shader->SetTexture("absent", "x.png");
    EXPECT_EQ(FakePicture::made.size(), 1u) << "no sampler, no picture";
}

// Filtering and wrapping are applied to the texture when BindTextures runs. A change made with
// SetAddressHandling is therefore checked only after a second bind.
TEST_F(ShaderProgramTest, SamplingIsLinearAndClampedToATransparentBorderUnlessSet) {
    SetShaderPictureFactory([] { return std::make_unique<FakePicture>(); });
    auto shader = Shader();
    std::unique_ptr<TTexture> texture(graphics.CreateTexture());
    texture->Create(true, true, false, false, 4, 2, 2);
    auto* recorded = static_cast<RecordingTexture*>(texture.get());
    shader->SetTexture("a", "one.png");
    FakePicture::made[0]->Show(texture.get());
    shader->BindTextures();
    EXPECT_FALSE(recorded->nearestMin);
    EXPECT_EQ(recorded->wrapMode, kWrapClampToBorder);
    EXPECT_EQ(recorded->border, (std::array<float, 4>{0, 0, 0, 0}));
    shader->SetAddressHandling("a", kWrapRepeat, 1, 1, 1, 1);
    shader->BindTextures();
    EXPECT_EQ(recorded->wrapMode, kWrapRepeat);
}

// The renderer's built-ins wait for their first use: nothing is compiled
// before it, and what was set meanwhile reaches the program as it is made.
TEST_F(ShaderProgramTest, AShaderLoadedForFirstUseCompilesThenWithTheUniformsSetBefore) {
    RecordingShader shader(graphics);
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(shader.LoadByNameOnFirstUse("textured.bin"));
    // Set twice while no program exists, so the value has to be kept and the second call has to
    // cope with one already waiting. Both calls pass the same matrix: the test shows that it
    // arrives, not which of two would win.
    shader.SetMat4("mvp_mat", matrix);
    shader.SetMat4("mvp_mat", matrix);
    // A waiting shader counts as valid although the device has compiled nothing. Asking must not
    // itself start the compile, which the count of 0 confirms.
    EXPECT_TRUE(shader.IsValid());
    EXPECT_EQ(graphics.CountCalls("CompileProgram"), 0);
    EXPECT_TRUE(shader.LoadByNameOnFirstUse("textured.bin")) << "a waiting program stays as it is";
    shader.Use();
    EXPECT_EQ(graphics.CountCalls("CompileProgram"), 1);
    const RecordedUniform* sent = shader.FindUniform("mvp_mat");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->floats, std::vector<float>(matrix, matrix + 16));
    // The count stays at 1 over both uses: the first compiled the program, the second finds it
    // ready.
    shader.Use();
    EXPECT_EQ(graphics.CountCalls("CompileProgram"), 1);
    EXPECT_EQ(shader.GetLoadedName(), "textured.bin");

    RecordingShader failing(graphics);
    // An unknown name is refused at once, not at first use, so the caller learns of it from the
    // return value.
    EXPECT_FALSE(failing.LoadByNameOnFirstUse("no such shader.bin"));
    EXPECT_FALSE(failing.IsValid());
    graphics.SetCompilesFail(true);
    RecordingShader broken(graphics);
    // This succeeds although compiles are set to fail, because only the name is checked here. The
    // failure shows up at the first use.
    EXPECT_TRUE(broken.LoadByNameOnFirstUse("color.bin"));
    // A location lookup counts as a first use: it starts the compile, which fails, so the answer
    // is -1 and IsValid turns false afterwards.
    EXPECT_EQ(broken.GetUniformLocation("mvp_mat"), -1);
    EXPECT_FALSE(broken.IsValid()) << "a failed first compile leaves the shader empty";
    graphics.SetCompilesFail(false);
}

TEST_F(ShaderProgramTest, LoadsBuiltInsByTheirExactNameAndFilesOtherwise) {
    RecordingShader builtIn(graphics);
    EXPECT_TRUE(builtIn.LoadByName("textured.bin"));
    EXPECT_EQ(builtIn.GetLoadedName(), "textured.bin");

    // One capture covers both failures below, the name that differs in case and the binary without
    // GLSL. Each is recognised by its own message.
    LogCapture log;
    RecordingShader wrongCase(graphics);
    EXPECT_FALSE(wrongCase.LoadByName("Textured.bin"));
    EXPECT_TRUE(Contains(log.Text(), "Shader Binary doesnt exist Textured.bin")) << log.Text();

    const std::string path = (std::filesystem::temp_directory_path() / "tes_render_shader_file.bin").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before LoadByName opens it.
    std::ofstream(path, std::ios::binary) << GlslShaderText(kPlainVertexShader, kSamplers);
    RecordingShader fromFile(graphics);
    EXPECT_TRUE(fromFile.LoadByName(path.c_str()));
    // Removed as soon as it is loaded. The lookup that follows works from the compiled program and
    // no longer needs the file.
    std::remove(path.c_str());
    EXPECT_NE(fromFile.GetUniformLocation("tex"), -1);

    RecordingShader noGlsl(graphics);
    // The header is valid and there is an entry, but only for hlsl4, so the search for glsl comes
    // up empty. The second argument is the name that appears in the message.
    EXPECT_FALSE(noGlsl.LoadBinary("KSBIN\n" + ShaderEntry("hlsl4", "ps", "", "x"), "hlsl-only"));
    EXPECT_TRUE(Contains(log.Text(), "Shader Binary doesnt contain glsl hlsl-only"));
}

// Checks storage only: the names and the function come back as they were set, and the hook runs
// here because the test calls it.
TEST_F(ShaderProgramTest, HooksAreStoredForTheirUsers) {
    auto shader = Shader();
    int calls = 0;
    shader->SetDrawCallbackName("drawMe");
    shader->SetCallbackName("onShade");
    shader->SetNativeHook([&] { ++calls; });
    EXPECT_EQ(shader->GetDrawCallbackName(), "drawMe");
    EXPECT_EQ(shader->GetCallbackName(), "onShade");
    shader->GetNativeHook()();
    EXPECT_EQ(calls, 1);
}

// The table and the interface list are matched by index, so a shader added to one must go to the
// same place in the other. The sizes are asserted first because the loop indexes both lists up to
// the table's count.
TEST(BuiltinShadersTest, TheTableHoldsThe59ShadersInOrder) {
    ASSERT_EQ(kBuiltinShaderCount, 59);
    EXPECT_STREQ(kBuiltinShaders[0].name, "tunnel.bin");
    EXPECT_STREQ(kBuiltinShaders[31].name, "textured.bin");
    EXPECT_STREQ(kBuiltinShaders[57].name, "textfx.bin");
    EXPECT_STREQ(kBuiltinShaders[58].name, "skinroundrect.bin");
    const auto& interfaces = BuiltinShaderInterfaces();
    ASSERT_EQ(interfaces.size(), 59u);
    for (int i = 0; i < kBuiltinShaderCount; ++i)
        EXPECT_STREQ(kBuiltinShaders[i].name, interfaces[size_t(i)].name);
}

TEST(BuiltinShadersTest, EachInflatesToItsSizeAndHoldsBothGlslEntries) {
    for (int i = 0; i < kBuiltinShaderCount; ++i) {
        const BuiltinShaderEntry& entry = kBuiltinShaders[i];
        // Refilled on each pass, so a lookup that reported success without writing could not pass
        // on the previous shader's text.
        std::string text = "untouched";
        ASSERT_TRUE(FindBuiltinShader(entry.name, text)) << entry.name;
        EXPECT_EQ(text.size(), size_t(entry.uncompressedSize)) << entry.name;
        EXPECT_EQ(text.compare(0, 6, "KSBIN\n"), 0) << entry.name;
        EXPECT_LT(entry.compressedSize, entry.uncompressedSize) << entry.name;
        ShaderStageLayout vertex, pixel;
        EXPECT_TRUE(ReadShaderBinary(text, entry.name, "glsl", "vs", vertex)) << entry.name;
        EXPECT_TRUE(ReadShaderBinary(text, entry.name, "glsl", "ps", pixel)) << entry.name;
        EXPECT_FALSE(vertex.inputs.empty()) << entry.name << ": the input layout";
    }
    // Neither another case nor a missing extension matches, and a failed lookup leaves the
    // caller's string as it was.
    std::string untouched = "untouched";
    EXPECT_FALSE(FindBuiltinShader("Textured.bin", untouched));
    EXPECT_FALSE(FindBuiltinShader("textured", untouched));
    EXPECT_EQ(untouched, "untouched");
}

// Inputs keep the order of the entry's description, so they can be checked by index: position
// first, then uv with its two components.
TEST(BuiltinShadersTest, TheVertexLayoutNamesTheDeclaredInputs) {
    std::string text;
    ASSERT_TRUE(FindBuiltinShader("textured.bin", text));
    ShaderStageLayout vertex;
    ASSERT_TRUE(ReadShaderBinary(text, "", "glsl", "vs", vertex));
    ASSERT_EQ(vertex.inputs.size(), 2u);
    EXPECT_EQ(vertex.inputs[0].name, "position");
    EXPECT_EQ(vertex.inputs[0].semantic, "POSITION");
    EXPECT_EQ(vertex.inputs[1].name, "uv");
    EXPECT_EQ(vertex.inputs[1].components, 2);
    EXPECT_EQ(vertex.inputs[1].semantic, "TEXCOORD");
}

// An absent name is skipped by the setters and shows only as a log line, so a uniform missing from
// a built-in would otherwise be easy to overlook.
TEST(BuiltinShadersTest, EveryBuiltInDeclaresWhatItsUsersSet) {
    TGraphicsSubSystemRecording graphics;
    for (const BuiltinShaderInterface& expected : BuiltinShaderInterfaces()) {
        // A new shader on each pass, because one that has compiled refuses a second load.
        // LoadByName compiles at once, so the locations below come from the finished program.
        RecordingShader shader(graphics);
        ASSERT_TRUE(shader.LoadByName(expected.name)) << expected.name;
        for (const char* uniform : expected.uniforms)
            EXPECT_NE(shader.GetUniformLocation(uniform), -1) << expected.name << " uniform " << uniform;
        for (const char* input : expected.inputs)
            EXPECT_NE(shader.GetAttribLocation(input), -1) << expected.name << " input " << input;
    }
}

} // namespace
