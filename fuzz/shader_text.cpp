// Reads untrusted shader texts: the entries of every language and stage of
// the plain form, and the compressed form both as given and with the input
// as its payload. A found entry must lie inside the text, and a decoded text
// never exceeds the size cap.

#include "platform/Log.h"
#include "render/shaders/ShaderText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1); // every failure logs a line; keep the run fast
    const std::string text(reinterpret_cast<const char*>(data), size);
    ShaderStageLayout layout;
    for (const char* language : {"glsl", "hlsl4"})
        for (const char* stage : {"vs", "ps"})
            if (ReadShaderBinary(text, "fuzz", language, stage, layout) && layout.code.size() > text.size())
                std::abort();
    for (const std::string& compressed : {text, "KSCBIN" + text}) {
        const std::string plain = DecodeShaderText(compressed);
        if (plain.size() > kMaxShaderTextSize) std::abort();
        if (!plain.empty()) ReadShaderBinary(plain, "fuzz", "glsl", "vs", layout);
    }
    return 0;
}
