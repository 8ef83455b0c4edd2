#pragma once

// Small helpers of the renderer's tests: a log capture, shader-text
// builders and the table of the built-in shaders' inputs and uniforms.

#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <vector>

// Collects the lines logged while it lives (through the log file).
class LogCapture {
public:
    LogCapture() : m_file(std::tmpfile()) { SetLogFile(m_file); }
    ~LogCapture() {
        SetLogFile(nullptr);
        if (m_file != nullptr) std::fclose(m_file);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const {
        std::string text;
        if (m_file == nullptr) return text;
        std::fflush(m_file);
        std::rewind(m_file);
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            text.push_back(char(c));
        return text;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    int Count(const std::string& part) const {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

private:
    FILE* m_file;
};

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
