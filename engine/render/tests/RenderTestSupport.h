#pragma once

// Small helpers of the renderer's tests: counting log lines, shader-text
// builders and the table of the built-in shaders' inputs and uniforms.

#include "platform/tests/LogCapture.h"

#include <string>
#include <vector>

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// How often part occurs in text (a log capture's, say).
inline int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One entry of a plain shader text.
inline std::string ShaderEntry(const std::string& language, const std::string& stage, const std::string& meta,
                               const std::string& code) {
    return language + ";" + stage + ";" + std::to_string(meta.size()) + ";" + meta +
           std::to_string(code.size()) + ";" + code;
}

// A plain shader text with a "glsl" vertex and pixel entry.
inline std::string GlslShaderText(const std::string& vertex, const std::string& fragment) {
    return "KSBIN\n" + ShaderEntry("glsl", "vs", "position;2;4;POSITION;", vertex) +
           ShaderEntry("glsl", "ps", "", fragment);
}

// What the drawing code relies on in each built-in shader: its vertex
// inputs and its uniforms (samplers included).
struct BuiltinShaderInterface {
    const char* name;
    std::vector<const char*> inputs;
    std::vector<const char*> uniforms;
};

const std::vector<BuiltinShaderInterface>& BuiltinShaderInterfaces();
