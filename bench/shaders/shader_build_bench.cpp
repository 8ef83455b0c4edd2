// One build of the default shaders (two parses, a link, eleven
// translations, the compression) against glslang's parse and link of the
// same texts alone (goal: at most 2 times slower).

#include "../PairedBench.h"
#include "workspaces/shaders/ShaderBuild.h"

#include <glslang/Public/ShaderLang.h>

#include <memory>
#include <string>

namespace {

// The precision lines take effect only where GL_ES is defined, so a desktop parse skips them.
// uvVarying must be declared with the same type in both shaders, or the link fails.
const char kFragment[] = "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\nuniform vec4 color;\n"
                         "uniform sampler2D texel;\nvarying vec2 uvVarying;\nvoid main ()\n{\n"
                         "  gl_FragColor = (texture2D (texel, uvVarying) * color);\n}\n";
const char kVertex[] = "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\nuniform mat4 mvp_mat;\n"
                       "uniform sampler2D texel;\nattribute vec2 position;\nattribute vec2 uv;\n"
                       "varying vec2 uvVarying;\nvoid main ()\n{\n"
                       "  gl_Position = mvp_mat * vec4(position.x,position.y,0.0,1.0);\n  uvVarying = uv;\n}\n";

bool Parse(glslang::TShader& shader, const char* source) {
    // setStrings keeps the pointer it is given and copies nothing, so parse has to run before this
    // function returns and source goes out of scope.
    shader.setStrings(&source, 1);
    glslang::TShader::ForbidIncluder includer;
    // The texts have no #version line, so the 110 passed here decides the language version; it
    // accepts attribute, varying and gl_FragColor.
    return shader.parse(&ShaderResourceLimits(), 110, ENoProfile, false, false, EShMsgDefault, includer);
}

bool ParseAndLink() {
    glslang::TProgram program;
    glslang::TShader fragment(EShLangFragment);
    glslang::TShader vertex(EShLangVertex);
    // Stops at the first text that does not parse; the false then reaches the comparison as a
    // failed result instead of a quick time.
    if (!Parse(fragment, kFragment) || !Parse(vertex, kVertex)) return false;
    program.addShader(&fragment);
    program.addShader(&vertex);
    return program.link(EShMsgDefault);
}

void BM_ShaderBuildAgainstParseAndLink(benchmark::State& state) {
    // glslang must be initialised before the first parse, and ParseAndLink does not do so itself.
    // Creating this outside the loop keeps the start-up out of both timings.
    TGlslangProcess glslang;
    for (auto _ : state)
        ComparePaired(state, "shader build / glslang parse and link",
                      {"build",
                       [] {
                           std::string glsl, fragmentListing, vertexListing;
                           bool ok = false;
                           const std::string result =
                               BuildShaderBinary(kFragment, kVertex, glsl, ok, fragmentListing, vertexListing);
                           // rfind with position 0 is a prefix test: the result must begin with
                           // "KSCBIN", and finding it further in does not count.
                           return ok && result.rfind("KSCBIN", 0) == 0;
                       }},
                      {"parse_link", [] { return ParseAndLink(); }});
}
BENCHMARK(BM_ShaderBuildAgainstParseAndLink)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
