// The shader build: the compressed shader text of two stages, its failures,
// and the translations checked by real compilers: the renderer's own GL
// (Mesa under Xvfb) and glslang's validator for the other targets.

#include "GLTestContext.h"
#include "ShaderTestStage.h"
#include "files/Base64.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gathers the outputs of one build. The result holds the compiled text when ok is true and the
// error messages when it is false.
struct Built {
    std::string result;
    std::string glslFragment;
    std::string fragmentListing;
    std::string vertexListing;
    bool ok = false;
};

// TestGlslang comes first because glslang's process state must exist before a shader is parsed;
// later calls find it already there.
Built Build(const std::string& fragment, const std::string& vertex) {
    TestGlslang();
    Built built;
    built.result = BuildShaderBinary(fragment, vertex, built.glslFragment, built.ok, built.fragmentListing,
                                     built.vertexListing);
    return built;
}

// The shader text inside "KSCBIN"; empty when the form is broken.
std::string Unpack(const std::string& compiled) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (compiled.rfind("KSCBIN", 0) != 0) return std::string();
    const std::string block = Base64Decode(compiled.substr(6));
    if (block.size() < 4) return std::string();
    // The first four bytes hold the inflated length, lowest byte first: 2C 01 00 00 gives 0x2C +
    // (1 << 8) = 300. The casts through uint8_t keep bytes above 0x7F from turning negative when
    // char is signed.
    const uLongf length = uLongf(uint8_t(block[0])) | uLongf(uint8_t(block[1])) << 8 | uLongf(uint8_t(block[2])) << 16 |
                          uLongf(uint8_t(block[3])) << 24;
    std::string text(length, '\0');
    // uncompress reads this as the room available and overwrites it with the bytes produced. A
    // stream longer than the stated length fails by itself; a shorter one succeeds, and only the
    // comparison with the length catches it.
    uLongf size = length;
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
                   reinterpret_cast<const Bytef*>(block.data() + 4), uLong(block.size() - 4)) != Z_OK ||
        size != length)
        return std::string();
    return text;
}

// Gives one stage's text with its entry header, taken straight from the translator, so the
// compressed result can be compared with something BuildShaderBinary did not produce.
std::string Entry(const char* source, bool fragment) {
    ShaderTestStage stage(source, fragment);
    return stage.Translate(kTargetGl100, true);
}

struct ShaderPair {
    const char* name;
    const char* fragment;
    const char* vertex;
};

// Brings in what the default pair lacks: a helper function, a loop, both arms of a branch, and
// calls such as clamp, mix and fract.
const char kLitFragment[] =
    "uniform sampler2D texel;\nuniform vec4 color;\nuniform float amount;\nvarying vec2 uvVarying;\n"
    "float shade(float x) { return clamp(x * amount, 0.0, 1.0); }\n"
    "void main() {\n  vec4 base = texture2D(texel, uvVarying);\n  float s = 0.0;\n"
    "  for (int i = 0; i < 3; i++) {\n    s = s + shade(base.r);\n  }\n"
    "  if (s > 0.5) {\n    base.rgb = mix(base.rgb, color.rgb, 0.5);\n  } else {\n    base.a = base.a * 0.5;\n  }\n"
    "  gl_FragColor = vec4(fract(base.rgb * 2.0), base.a) * color;\n}\n";

// Shares uvVarying with the fragment stage. It also writes colorVarying, which that stage does not
// declare; an output nobody reads does not stop the link.
const char kLitVertex[] = "uniform mat4 mvp_mat;\nattribute vec2 position;\nattribute vec2 uv;\nattribute vec4 color;\n"
                          "varying vec2 uvVarying;\nvarying vec4 colorVarying;\n"
                          "void main() {\n  gl_Position = mvp_mat * vec4(position, 0.0, 1.0);\n"
                          "  uvVarying = uv;\n  colorVarying = color;\n}\n";

const ShaderPair kPairs[] = {
    {"default", kDefaultFragment, kDefaultVertex},
    {"functions, loops and branches", kLitFragment, kLitVertex},
};

// mkdtemp replaces the X characters in place, so the pattern must be a writable string. The static
// makes one directory serve the whole test run.
std::filesystem::path TempDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "shaderbuildXXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return dir;
}

// glslangValidator's verdict on a text; the options name stage and language.
bool Validates(const std::string& text, const std::string& file, const std::string& options) {
    const std::filesystem::path path = TempDir() / file;
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the validator opens it.
    std::ofstream(path) << text;
    const std::string command = "glslangValidator " + options + " " + path.string() + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace

// Fixes the inflated layout exactly: the "KSBIN" line, the fragment entry, then the vertex entry.
// The separate glslFragment is the plain translation without an entry header.
TEST(ShaderBuild, CompressedTextHoldsBothGlslEntries) {
    const Built built = Build(kDefaultFragment, kDefaultVertex);
    ASSERT_TRUE(built.ok) << built.result;
    EXPECT_EQ(built.result.rfind("KSCBIN", 0), 0u);
    EXPECT_EQ(Unpack(built.result), "KSBIN\n" + Entry(kDefaultFragment, true) + Entry(kDefaultVertex, false));
    EXPECT_EQ(built.glslFragment, ShaderTestStage(kDefaultFragment, true).Translate(kTargetGl100));
    EXPECT_TRUE(built.fragmentListing.empty());
    EXPECT_TRUE(built.vertexListing.empty());
}

TEST(ShaderBuild, Failures) {
    const char badFragment[] = "void main() { gl_FragColor = vec4(1.0) @; }\n";
    // The extension line makes glslang accept the directive, so the failure comes from the include
    // itself.
    const char includes[] = "#extension GL_GOOGLE_include_directive : enable\n#include \"other.glsl\"\n"
                            "void main() { gl_FragColor = vec4(1.0); }\n";
    const char badVertex[] = "attribute vec2 position;\nvoid main() { gl_Position = vec4(position) }\n";
    // Parses without error, as only main is absent; the failure therefore appears at the link,
    // after the fragment stage was translated.
    const char noMain[] = "attribute vec2 position;\nvoid helper() { gl_Position = vec4(position, 0.0, 1.0); }\n";
    struct {
        const char* name;
        const char* fragment;
        const char* vertex;
        bool fragmentTranslated;
    } const cases[] = {
        {"fragment error", badFragment, kDefaultVertex, false},
        {"include refused", includes, kDefaultVertex, false},
        {"vertex error", kDefaultFragment, badVertex, true},
        {"no entry point to link", kDefaultFragment, noMain, true},
    };
    for (const auto& c : cases) {
        const Built built = Build(c.fragment, c.vertex);
        EXPECT_FALSE(built.ok) << c.name;
        EXPECT_NE(built.result.find("ERROR:"), std::string::npos) << c.name << ": " << built.result;
        // A failed build still hands out the fragment translation if that stage was good, so an
        // error in the vertex shader leaves it filled.
        EXPECT_EQ(built.glslFragment.empty(), !c.fragmentTranslated) << c.name;
    }
}

// The source has no version line, so the default decides; from 1.30 on the "in" declaration would
// be accepted.
TEST(ShaderBuild, VersionDefaultsTo110) {
    // 1.10 has no "in" storage in a fragment shader.
    EXPECT_FALSE(Build("in vec2 uv;\nvoid main() { gl_FragColor = vec4(uv, 0.0, 1.0); }\n", kDefaultVertex).ok);
}

// Each pair goes through two checks: the renderer's GL loads the inflated build result, and the
// validator reads the single translations. The context is asserted first because the shader
// program is created from its graphics object.
TEST(ShaderBuild, RealCompilersTakeTheTranslations) {
    GLTestContext context;
    ASSERT_TRUE(context.IsReady()) << context.GetError();
    for (const ShaderPair& pair : kPairs) {
        const Built built = Build(pair.fragment, pair.vertex);
        ASSERT_TRUE(built.ok) << pair.name << ": " << built.result;
        std::unique_ptr<TShader> program(context.GetGraphics().CreateShader());
        // The player loads the text it inflated from the compressed form.
        EXPECT_TRUE(program->LoadBinary(Unpack(built.result), pair.name)) << pair.name;

        // Build hands out only the gl_100 fragment text, so both stages are parsed again to reach
        // the other targets.
        ShaderTestStage fragment(pair.fragment, true);
        ShaderTestStage vertex(pair.vertex, false);
        EXPECT_TRUE(Validates(fragment.Translate(kTargetGl100), "gl.frag", "")) << pair.name;
        EXPECT_TRUE(Validates(vertex.Translate(kTargetGl100), "gl.vert", "")) << pair.name;
        // With -V the validator applies Vulkan's rules and generates SPIR-V, which is thrown away.
        EXPECT_TRUE(Validates(fragment.Translate(kTargetSpirv), "vk.frag", "-V -o /dev/null")) << pair.name;
        EXPECT_TRUE(Validates(vertex.Translate(kTargetSpirv), "vk.vert", "-V -o /dev/null")) << pair.name;
        // Here -D makes the validator read HLSL and -e names the entry function. The hlsl_3_0
        // texts below also need the Direct3D 9 option for their older sampler syntax, such as
        // tex2D.
        EXPECT_TRUE(Validates(fragment.Translate(kTargetHlsl40), "h4.frag", "-V -o /dev/null -D -e main")) << pair.name;
        EXPECT_TRUE(Validates(vertex.Translate(kTargetHlsl40), "h4.vert", "-V -o /dev/null -D -e main")) << pair.name;
        EXPECT_TRUE(Validates(fragment.Translate(kTargetHlsl30), "h3.frag", "-V -o /dev/null -D -e main --hlsl-dx9-compatible"))
            << pair.name;
        EXPECT_TRUE(Validates(vertex.Translate(kTargetHlsl30), "h3.vert", "-V -o /dev/null -D -e main --hlsl-dx9-compatible"))
            << pair.name;
    }
}

// The source is valid GLSL, but its discard is written out as the words "Branch: Kill", which
// neither language accepts. Asserting those words first shows that the refusals concern a text
// that really holds them.
TEST(ShaderBuild, CompilersRefuseTheDiagnosticTexts) {
    const char discards[] = "uniform float s;\nvoid main() { if (s > 0.5) discard; gl_FragColor = vec4(s); }\n";
    ShaderTestStage fragment(discards, true);
    ASSERT_TRUE(fragment.Parsed());
    const std::string text = fragment.Translate(kTargetGl100);
    ASSERT_NE(text.find("Branch: Kill"), std::string::npos);
    EXPECT_FALSE(Validates(text, "kill.frag", ""));
    EXPECT_FALSE(Validates(fragment.Translate(kTargetHlsl40), "kill_h4.frag", "-V -o /dev/null -D -e main"));
}
