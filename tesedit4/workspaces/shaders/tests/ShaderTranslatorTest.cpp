// The translator's texts per target, from small GLSL stages parsed by
// glslang: declarations and layout meta, statements, operators and
// built-ins.

#include "ShaderTestStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One source, one target and the pieces of text to look for. The pieces are matched as substrings,
// so a case fixes only the details it names and leaves the rest of the translation open.
struct TranslationCase {
    const char* name;
    bool fragment;
    const char* source;
    int32_t target;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// Two vec2 inputs make the numbering of texture coordinates visible: the second becomes TEXCOORD1,
// while the first has no number on HLSL and a 0 on PSSL. The color input shows the type change on
// HLSL, where it is declared as uint4.
const char kVertexInputs[] =
    "attribute vec4 position;\nattribute vec2 texcoord;\nattribute vec2 texcoord2;\nattribute vec4 color;\n"
    "void main() { gl_Position = position + color + vec4(texcoord, texcoord2); }\n";

// Sizes chosen so that one uniform does not fit into the rest of a row of four components. Counted
// in components, a is at 0, b at 1 to 3, c at 4 and d at 5 to 6; e needs three, but only 7 is left
// in that row, so it moves to 8, and f takes the next row at 12. The total is 16.
const char kPacking[] = "uniform float a;\nuniform vec3 b;\nuniform float c;\nuniform vec2 d;\nuniform vec3 e;\n"
                        "uniform vec4 f;\nvoid main() { gl_FragColor = vec4(a, b.x, c, d.x) + vec4(e, f.x); }\n";

const char kRegisters[] = "uniform mat4 m;\nuniform vec4 v[3];\nuniform float f;\n"
                          "void main() { gl_FragColor = m * v[0] + v[2] * f; }\n";

// The two comparisons come out differently: the strict one brings its own parentheses, giving
// "if((a < b))", while the other gives "if(a <= b)".
const char kCompare[] = "uniform float a;\nuniform float b;\nvoid main() {\n"
                        "  if (a < b) gl_FragColor = vec4(1.0);\n  if (a <= b) gl_FragColor = vec4(0.5);\n}\n";

const char kVectorCompare[] = "uniform vec2 a;\nuniform vec2 b;\nvoid main() {\n"
                              "  bvec2 l = lessThan(a, b);\n  bvec2 g = greaterThan(a, b);\n"
                              "  gl_FragColor = vec4(l.x ? 1.0 : 0.0, g.y ? 1.0 : 0.0, 0.0, 1.0);\n}\n";

// The same product takes two forms: "(m * position)" in GLSL, and a mul call with the vector as
// first argument in HLSL.
const char kMatrix[] = "uniform mat4 m;\nattribute vec4 position;\n"
                       "void main() { gl_Position = m * position; }\n";

const char kVectorMatrix[] = "uniform mat4 m;\nattribute vec4 position;\n"
                             "void main() { gl_Position = position * m; }\n";

// Collects built-ins whose names or forms depend on the target: fract and mix become frac and lerp
// on HLSL, and the two-argument atan becomes atan2. The dot of two floats is written there as a
// plain product, and pow takes the absolute value of its base on both targets.
const char kBuiltIns[] = "uniform vec4 x;\nuniform float s;\nuniform float t;\nvoid main() {\n"
                         "  vec4 f = fract(x);\n  vec4 l = mix(x, f, 0.5);\n  float p = pow(s, t);\n"
                         "  float d = dot(s, t);\n  float a = atan(s, t);\n  gl_FragColor = f + l + vec4(p, d, a, 1.0);\n}\n";

const char kNot[] = "uniform bool b;\nvoid main() { if (!b) gl_FragColor = vec4(1.0); }\n";

// The for loop is expected as a while loop, with the initialisation before it and the increment as
// a line of its own. That line starts at the margin, which is why the case asks for "i++;" after a
// line break and forbids it after a space.
const char kLoop[] = "uniform float s;\nvoid main() {\n  float a = 0.0;\n  for (int i = 0; i < 4; i++) {\n"
                     "    a = a + s;\n  }\n  gl_FragColor = vec4(a);\n}\n";

// One lookup, four spellings: texture2D, tex2D, and a Sample or sample method that also takes a
// sampler named after the texture, tex_samp. Off gl_100 the coordinate is read from the input
// structure.
const char kTexture[] = "uniform sampler2D tex;\nvarying vec2 uv;\nvoid main() { gl_FragColor = texture2D(tex, uv); }\n";

const char kSamplerArray[] = "uniform sampler2D tex[2];\nvarying vec2 uv;\n"
                             "void main() { gl_FragColor = texture2D(tex[1], uv); }\n";

// Covers both ways a local gets declared. The first write to a sets the whole variable, so
// declaration and value share a line and the second write is a plain assignment. The first write
// to v touches only v.x, so "vec4 v;" has to stand alone before it.
const char kDeclarations[] = "uniform float s;\nvoid main() {\n  float a = s;\n  a = a * 2.0;\n  vec4 v;\n"
                             "  v.x = a;\n  gl_FragColor = v;\n}\n";

// The constructor has constant arguments, so it reaches the translator as a constant and is
// written with six decimals per component.
const char kConstants[] = "uniform float s;\nvoid main() {\n  vec3 c = vec3(1.0, 2.0, 3.0);\n"
                          "  gl_FragColor = vec4(c, s);\n}\n";

const char kDiscard[] = "uniform float s;\nvoid main() { if (s > 0.5) discard; gl_FragColor = vec4(s); }\n";

// Without uniforms the Vulkan text still declares its block, filled with a placeholder member.
const char kNoUniforms[] = "void main() { gl_FragColor = vec4(1.0); }\n";

// Samplers cannot be members of a uniform block in Vulkan, so each has a binding of its own. The
// vertex block uses 0 and the fragment block 1, so a gets 2 and b gets 3, while c stays in the
// block and is read as ubuf.c.
const char kVulkanSamplers[] = "uniform vec4 c;\nuniform sampler2D a;\nuniform sampler2D b;\nvarying vec2 uv;\n"
                               "void main() { gl_FragColor = texture2D(a, uv) + texture2D(b, uv) * c; }\n";

// The table is built at the first call and then reused. To cover a new construct, add a source
// above and a row here; the test loop needs no change.
const std::vector<TranslationCase>& Cases() {
    static const std::vector<TranslationCase> cases = {
        {"attribute semantics", false, kVertexInputs, kTargetHlsl40,
         {"float4 position : POSITION;", "float2 texcoord : TEXCOORD;", "float2 texcoord2 : TEXCOORD1;",
          "uint4 color : COLOR;"},
         {}},
        {"pssl's first texture coordinate", false, kVertexInputs, kTargetPssl,
         {"float2 texcoord : TEXCOORD0;", "float2 texcoord2 : TEXCOORD1;"}, {}},
        {"vertex inputs in gl_100", false, kVertexInputs, kTargetGl100,
         {"//Input Layout:\n//vec4 position\n", "attribute vec4 position;\n"}, {}},
        {"fragment has no input layout", true, kPacking, kTargetHlsl40, {"//Constant Layout:\n//size 16\n"},
         {"//Input Layout:"}},
        {"hlsl_3_0 registers", true, kRegisters, kTargetHlsl30,
         {"column_major matrix m : register(c0);", "float4 v[3] : register(c4);", "float f : register(c5);"}, {}},
        {"Vulkan without uniforms", true, kNoUniforms, kTargetSpirv,
         {"layout (binding = 1) uniform buf {\n  int empty;\n} ubuf;\n"}, {}},
        {"Vulkan vertex block and samplers", false, kMatrix, kTargetSpirv,
         {"layout (binding = 0) uniform buf {\n  mat4 m;\n} ubuf;\n", "layout (location = 0) in vec4 position;"}, {}},
        {"Vulkan sampler bindings", true, kVulkanSamplers, kTargetSpirv,
         {"layout (binding = 2) uniform sampler2D a;\n", "layout (binding = 3) uniform sampler2D b;\n",
          "texture(a, uv)", "ubuf.c", "uFragColor = "},
         {}},
        {"less than parenthesised, less or equal not", true, kCompare, kTargetGl100, {"if((a < b))", "if(a <= b)"},
         {}},
        {"lessThan infix, greaterThan a function on gl_100", true, kVectorCompare, kTargetGl100,
         {"l = a < b;", "g = greaterThan(a, b);"}, {}},
        {"greaterThan parenthesised on HLSL", true, kVectorCompare, kTargetHlsl40, {"g = (a > b);"}, {}},
        {"matrix times vector on HLSL", false, kMatrix, kTargetHlsl40, {"output.Position = mul(input.position,m);"},
         {}},
        {"matrix times vector on gl_100", false, kMatrix, kTargetGl100, {"gl_Position = (m * position);"}, {}},
        {"vector times matrix is a diagnostic", false, kVectorMatrix, kTargetGl100,
         {"gl_Position = vector-times-matrix\n"}, {}},
        {"HLSL built-ins", true, kBuiltIns, kTargetHlsl40,
         {"f = frac(x);", "l = lerp(x, f, 0.500000);", "p = pow(abs(s), t);", "d = (s * t);", "a = atan2(s, t);"},
         {}},
        {"GLSL built-ins", true, kBuiltIns, kTargetGl100,
         {"f = fract(x);", "l = mix(x, f, 0.500000);", "p = pow(abs(s), t);", "a = atan(s, t);"}, {}},
        {"logical not is a diagnostic", true, kNot, kTargetGl100, {"if(Negate conditional ("}, {}},
        {"loop with an unindented increment", true, kLoop, kTargetGl100,
         {"int i = 0;\n", "while((i < 4))\n", "\ni++;\n", "a = (a + s);"}, {" i++;"}},
        {"texture2D on gl_100", true, kTexture, kTargetGl100, {"texture2D(tex, uv)"}, {}},
        {"tex2D on hlsl_3_0", true, kTexture, kTargetHlsl30, {"tex2D(tex, input.uv)"}, {}},
        {"Sample on hlsl_4_0", true, kTexture, kTargetHlsl40, {"tex.Sample(tex_samp, input.uv)"}, {}},
        {"sample on Metal", true, kTexture, kTargetMetal, {"tex.sample(tex_samp, input.uv)"}, {}},
        {"a sampler array element has no name", true, kSamplerArray, kTargetHlsl40, {"texture("}, {".Sample("}},
        {"declared at the first assignment", true, kDeclarations, kTargetGl100,
         {"  float a = s;\n", "  a = (a * 2.000000);\n", "  vec4 v;\n  v.x = a;\n"}, {}},
        {"constant vectors", true, kConstants, kTargetHlsl40, {"float3(1.000000, 2.000000, 3.000000)"}, {}},
        {"discard", true, kDiscard, kTargetGl100, {"Branch: Kill\n"}, {}},
    };
    return cases;
}

} // namespace

TEST(ShaderTranslator, WritesEachTargetsText) {
    for (const TranslationCase& c : Cases()) {
        ShaderTestStage stage(c.source, c.fragment);
        // A source that does not parse ends the whole test, so the rows after it are not tried; a
        // missing or unwanted piece of text is only recorded and the loop goes on.
        ASSERT_TRUE(stage.Parsed()) << c.name << "\n" << stage.Log();
        const std::string text = stage.Translate(c.target);
        for (const char* part : c.present) EXPECT_NE(text.find(part), std::string::npos) << c.name << ": " << part << "\n" << text;
        for (const char* part : c.absent) EXPECT_EQ(text.find(part), std::string::npos) << c.name << ": " << part << "\n" << text;
    }
}

// Translates one tree for hlsl_3_0, then for three other targets, then for hlsl_3_0 again. Equal
// texts show that a translation neither changes the tree nor leaves state in the sink that would
// alter the next one.
TEST(ShaderTranslator, SameTreeGivesTheSameTextAgain) {
    ShaderTestStage stage(kBuiltIns, true);
    ASSERT_TRUE(stage.Parsed());
    const std::string first = stage.Translate(kTargetHlsl30);
    for (const int32_t target : {kTargetHlsl40, kTargetPssl, kTargetPssl2}) stage.Translate(target);
    EXPECT_EQ(stage.Translate(kTargetHlsl30), first);
}

// Checks the packed form of a stage: language, stage, length of the meta, the meta, length of the
// source, the source. The lengths let a reader cut out both parts even though they contain
// semicolons themselves.
TEST(ShaderTranslator, EntriesAndMeta) {
    ShaderTestStage vertex(kVertexInputs, false);
    ASSERT_TRUE(vertex.Parsed());
    const std::string source = vertex.Translate(kTargetGl100);
    // Each input gives its name, component count, bytes per component and semantic. The four
    // groups are 22, 22, 24 and 16 characters long, closing semicolons included, so the entry
    // starts with "glsl;vs;84;".
    const std::string meta = "position;4;4;POSITION;texcoord;2;4;TEXCOORD;texcoord2;2;4;TEXCOORD1;color;4;4;COLOR;";
    EXPECT_EQ(vertex.Translate(kTargetGl100, true),
              "glsl;vs;" + std::to_string(meta.size()) + ";" + meta + std::to_string(source.size()) + ";" + source);
    // The HLSL family gives no entry; the sink still holds the source.
    EXPECT_EQ(vertex.Translate(kTargetHlsl40, true), "");
    EXPECT_NE(std::string(vertex.sink.debug.c_str()).find("//hlsl_4_0"), std::string::npos);
    // A colour arrives as four bytes on non-GLSL targets.
    vertex.Translate(kTargetMetal, true);

    ShaderTestStage packing(kPacking, true);
    ASSERT_TRUE(packing.Parsed());
    const std::string glsl = packing.Translate(kTargetGl100);
    // This fragment stage has no inputs and its uniforms are not listed for GLSL, so the meta
    // length is 0 and the source length follows at once.
    EXPECT_EQ(packing.Translate(kTargetGl100, true), "glsl;ps;0;" + std::to_string(glsl.size()) + ";" + glsl);
    const std::string metal = packing.Translate(kTargetMetal, true);
    EXPECT_EQ(metal.rfind("metal;ps;", 0), 0u) << metal;
    // On Metal the uniforms are listed after the # sign as name, offset and size, counted in
    // components; e at 8 shows the skipped component.
    EXPECT_NE(metal.find("#a;0;1;b;1;3;c;4;1;d;5;2;e;8;3;f;12;4;#size;16;"), std::string::npos) << metal;
}

// The same input is described as four single bytes for Metal and as four components of four bytes
// for GLSL. Whoever fills the vertex buffer depends on this number.
TEST(ShaderTranslator, ColourComponentSizeOnlyOffGlsl) {
    ShaderTestStage vertex(kVertexInputs, false);
    ASSERT_TRUE(vertex.Parsed());
    EXPECT_NE(vertex.Translate(kTargetMetal, true).find("color;4;1;COLOR;"), std::string::npos);
    EXPECT_NE(vertex.Translate(kTargetGl100, true).find("color;4;4;COLOR;"), std::string::npos);
}

// Calls the naming rule directly, without parsing a shader. The rows differ in the name, in the
// PSSL flag and in whether the name is an attribute; vPosition as a non-attribute, for instance,
// becomes POSITION1.
TEST(ShaderTranslator, SemanticRules) {
    struct {
        const char* name;
        bool pssl;
        bool attribute;
        const char* semantic;
    } const cases[] = {
        {"position", false, true, "POSITION"},    {"vPosition", false, false, "POSITION1"},
        {"position", true, true, "S_POSITION"},   {"vColor", false, true, "COLOR"},
        {"vNormal", false, true, "NORMAL"},       {"boneWeights", false, true, "BLENDWEIGHT"},
        {"boneIndices", false, true, "BLENDINDICES"},
        // A name no rule matches is a texture coordinate.
        {"extra", false, true, "TEXCOORD"},       {"extra", true, true, "TEXCOORD0"},
    };
    for (const auto& c : cases) {
        // A new counter for each row keeps the rows independent of their order.
        int32_t counter = 0;
        EXPECT_EQ(ShaderSemantic(c.name, c.pssl, counter, c.attribute), c.semantic) << c.name;
    }
    // Now one counter runs through three calls. The number comes from the counter and not from the
    // name: uv2 gets 1 because it is the second coordinate, and misc, which has no digit, gets 2.
    // The first one is written without a number.
    int32_t counter = 0;
    EXPECT_EQ(ShaderSemantic("uv", false, counter, true), "TEXCOORD");
    EXPECT_EQ(ShaderSemantic("uv2", false, counter, true), "TEXCOORD1");
    EXPECT_EQ(ShaderSemantic("misc", false, counter, true), "TEXCOORD2");
}

TEST(ShaderTranslator, MatrixConstantArraysGetOneConstructorPerMatrix) {
    // Array constructors need GLSL 1.20, hence the version line, which overrides the stage's
    // default of 110. The index i is a uniform, so glslang cannot reduce m[i] to a constant and
    // the array has to appear in the text.
    const char source[] = "#version 120\nuniform int i;\nvoid main() {\n"
                          "  const mat2 m[2] = mat2[2](mat2(1.0), mat2(2.0));\n"
                          "  gl_FragColor = vec4(m[i][0], m[0][1]);\n}\n";
    ShaderTestStage stage(source, true);
    ASSERT_TRUE(stage.Parsed()) << stage.Log();
    const std::string text = stage.Translate(kTargetGl100);
    // A matrix built from one number has it on the diagonal, so mat2(1.0) is 1, 0, 0, 1. The eight
    // values of the array must be split into fours, one constructor for each matrix.
    EXPECT_NE(text.find("mat2[](\nmat2(1.000000, 0.000000, 0.000000, 1.000000),\n"
                        "mat2(2.000000, 0.000000, 0.000000, 2.000000))"),
              std::string::npos)
        << text;
}

// The scalar counterpart of the matrix case: every element gets its own float constructor on its
// own line.
TEST(ShaderTranslator, FloatArrayConstant) {
    const char source[] = "#version 120\nuniform int i;\nvoid main() {\n"
                          "  float a[3] = float[3](1.0, 2.0, 3.0);\n  gl_FragColor = vec4(a[i]);\n}\n";
    ShaderTestStage stage(source, true);
    ASSERT_TRUE(stage.Parsed()) << stage.Log();
    const std::string text = stage.Translate(kTargetGl100);
    // The declaration carries the array size and takes the constant as its first assignment, while
    // the constructor leaves its brackets empty and lets the element count decide.
    EXPECT_NE(text.find("float a[3] = float[](\nfloat(1.000000),\nfloat(2.000000),\nfloat(3.000000));"),
              std::string::npos)
        << text;
}
