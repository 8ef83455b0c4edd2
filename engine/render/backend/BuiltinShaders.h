#pragma once

// The shader texts compiled into the programs (packed from data/shaders at
// build time): plain "KSBIN" texts, each stored as one zlib stream.

#include <cstdint>
#include <string>

struct BuiltinShaderEntry {
    const char* name;
    const unsigned char* data;
    int32_t uncompressedSize;
    int32_t compressedSize;
};

extern const BuiltinShaderEntry kBuiltinShaders[];
extern const int kBuiltinShaderCount;

// Inflates the text of the built-in shader of exactly that name (bytes, case
// included) into output. False, output untouched, when there is none; false
// when it does not inflate to its recorded size.
bool FindBuiltinShader(const char* name, std::string& output);
