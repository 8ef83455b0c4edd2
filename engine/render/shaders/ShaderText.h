#pragma once

// Shader texts: one program for several shading languages in one byte string.
// The plain form is "KSBIN\n" followed by entries of language, stage, meta
// length, meta, code length and code (the header fields end in ';', meta and
// code are byte-counted and may hold any byte). The compressed form is
// "KSCBIN" followed by Base64 of a 4-byte little-endian length and a zlib
// stream of a plain text. The editor writes them; the engine only reads.

#include <cstdint>
#include <string>
#include <vector>

struct ShaderConstant {
    int32_t components = 0; // 0 when the text gives none
    int32_t offset = 0;     // in 32-bit values from the start of the block
    std::string name;
};

struct ShaderInput {
    std::string semantic;
    std::string name;
    int32_t components = 0;
    int32_t componentBytes = 0;
};

struct ShaderStageLayout {
    std::string code;
    std::vector<ShaderConstant> constants;
    std::vector<ShaderInput> inputs;
    int32_t constantsSize = 0;
};

// Fills layout with the first entry of that language and stage (exact byte
// comparison) and returns true; otherwise logs one error line naming the
// shader and returns false with layout cleared.
bool ReadShaderBinary(const std::string& text, const std::string& name, const std::string& language,
                      const std::string& stage, ShaderStageLayout& layout);

// The plain text inside a compressed text; empty for a text without the magic
// (silently) and for a damaged one (logged).
std::string DecodeShaderText(const std::string& text);

// The largest plain text a compressed text may declare; larger ones are damaged.
constexpr uint32_t kMaxShaderTextSize = 16u << 20;
