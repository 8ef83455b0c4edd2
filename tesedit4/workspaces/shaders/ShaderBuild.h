#pragma once

// The shader build: both GLSL stages parsed (version 110, no profile, every
// include refused) and linked with glslang, translated for the gl_100,
// hlsl_3_0, hlsl_4_0, pssl and pssl2 targets, and the two gl_100 entries
// stored as the compressed shader text the player loads: "KSCBIN" and the
// Base64 of the text's 32-bit little-endian length followed by its zlib
// stream. glslang must be initialised for the process (TGlslangProcess).

#include <string>

struct TBuiltInResource;

// On success the compressed text and ok true; on failure the error text
// (glslang's log, the translator's internal errors or "compressing failed")
// and ok false. glslFragment receives the gl_100 fragment translation once
// the fragment stage parsed; the listings stay empty: the translator writes
// none.
std::string BuildShaderBinary(const std::string& fragmentSource, const std::string& vertexSource,
                              std::string& glslFragment, bool& ok, std::string& fragmentListing,
                              std::string& vertexListing);

// glslang's default limits, decoded from its own default limits text when
// the first client initialises the process.
const TBuiltInResource& ShaderResourceLimits();

// One client of glslang's process state: initialises it when made and
// finalises it when it goes (glslang counts its clients).
class TGlslangProcess {
public:
    TGlslangProcess();
    ~TGlslangProcess();
    TGlslangProcess(const TGlslangProcess&) = delete;
    TGlslangProcess& operator=(const TGlslangProcess&) = delete;
};
