/*
 * Parses one GLSL stage with glslang and keeps the tree, so a test can translate it for several
 * targets without parsing again. The constructor does the parsing, Parsed and Log report on it,
 * and Translate may follow a successful parse. The process state is a static shared by all stages.
 */
#pragma once

// One parsed GLSL stage for the translator's tests, and glslang's process
// state for the test program.

#include "workspaces/shaders/ShaderBuild.h"
#include "workspaces/shaders/ShaderTranslator.h"

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ShaderLang.h>

#include <memory>
#include <string>

inline TGlslangProcess& TestGlslang() {
    static TGlslangProcess process;
    return process;
}

class ShaderTestStage {
public:
    ShaderTestStage(const std::string& source, bool fragment)
        : shader(std::make_unique<glslang::TShader>(fragment ? EShLangFragment : EShLangVertex)) {
        // Must precede parse, which relies on glslang's process state.
        TestGlslang();
        const char* text = source.c_str();
        shader->setStrings(&text, 1);
        glslang::TShader::ForbidIncluder includer;
        // Version 110 applies only to sources without a version line; since it is not forced,
        // "#version 120" in a source wins. The includer rejects every include.
        parsed = shader->parse(&ShaderResourceLimits(), 110, ENoProfile, false, false, EShMsgDefault, includer);
    }

    bool Parsed() const { return parsed; }
    std::string Log() const { return shader->getInfoLog(); }
    std::string Translate(int32_t target, bool entry = false) {
        return TranslateShader(shader->getIntermediate(), sink, true, target, entry);
    }
    // Public because tests read the text left here when Translate returns an empty entry.
    TInfoSink sink;

private:
    std::unique_ptr<glslang::TShader> shader;
    bool parsed = false;
};

// The precision lines are skipped in these tests, as GL_ES is defined only for ES versions.
inline constexpr char kDefaultFragment[] = "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\n"
                                           "uniform vec4 color;\nuniform sampler2D texel;\nvarying vec2 uvVarying;\n"
                                           "void main ()\n{\n  gl_FragColor = (texture2D (texel, uvVarying) * color);\n}\n";
inline constexpr char kDefaultVertex[] =
    "#ifdef GL_ES\nprecision lowp float;\nprecision lowp int;\n#endif\nuniform mat4 mvp_mat;\nuniform sampler2D texel;\n"
    "attribute vec2 position;\nattribute vec2 uv;\nvarying vec2 uvVarying;\nvoid main ()\n{\n"
    "  gl_Position = mvp_mat * vec4(position.x,position.y,0.0,1.0);\n  uvVarying = uv;\n}\n";
