/*
 * Turns a pair of GLSL sources into one compressed text block, or into the error text of the step
 * that failed. Both stages are parsed and linked, then each glslang tree goes through the
 * translator once per target, with one message sink shared by all the runs. The resource limits
 * are a single process-wide object that TGlslangProcess fills, so one must exist before anything
 * is parsed.
 */
#include "workspaces/shaders/ShaderBuild.h"

#include "files/Base64.h"
#include "workspaces/shaders/ShaderTranslator.h"

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultVersion = 110;
// The two gl_100 runs supply all the stored text. TranslateShader returns an empty entry for the
// other four, which run only so that their errors show up.
constexpr int32_t kEntryTargets[] = {kTargetGl100, kTargetHlsl30, kTargetHlsl40, kTargetPssl, kTargetPssl2};

TBuiltInResource& Limits() {
    static TBuiltInResource limits{};
    return limits;
}

bool Parse(glslang::TShader& shader, const std::string& source) {
    const char* text = source.c_str();
    shader.setStrings(&text, 1);
    glslang::TShader::ForbidIncluder includer;
    // 110 applies only to a source without its own #version line, since the default is not forced.
    return shader.parse(&ShaderResourceLimits(), kDefaultVersion, ENoProfile, false, false, EShMsgDefault, includer);
}

// Appends the entries of every target; false with the error in result when
// a translation failed with internal errors.
bool AppendEntries(glslang::TIntermediate* stage, TInfoSink& sink, std::string& result, std::string& listing,
                   std::string& glslFragment) {
    for (const int32_t target : kEntryTargets) {
        const std::string entry = TranslateShader(stage, sink, true, target, true);
        // An empty entry is normal for the HLSL and PSSL targets, so only message text beside it
        // means failure. The info text is not cleared between runs: an error from gl_100, whose
        // entry is not empty, stops the loop at hlsl_3_0.
        if (entry.empty() && sink.info.c_str()[0] != '\0') {
            glslFragment = sink.debug.c_str();
            result = sink.info.c_str();
            return false;
        }
        // The translator writes no listing text.
        listing.clear();
        result += entry;
    }
    return true;
}

std::string Compress(const std::string& text, bool& ok) {
    const uLong length = uLong(text.size());
    // zlib's classic worst case, a thousandth more plus 12 bytes: 1000 bytes of text get 1013, and
    // the block 1017 with its length prefix. compress then lowers packed to the size really used,
    // and only that much is encoded.
    uLongf packed = uLongf(double(length) * 1.001) + 12;
    std::vector<uint8_t> block(size_t(packed) + 4);
    for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(length >> (8 * i));
    if (compress(block.data() + 4, &packed, reinterpret_cast<const Bytef*>(text.data()), length) != Z_OK)
        return "compressing failed";
    ok = true;
    return "KSCBIN" + Base64Encode(block.data(), uint32_t(packed + 4));
}

} // namespace

const TBuiltInResource& ShaderResourceLimits() { return Limits(); }

TGlslangProcess::TGlslangProcess() {
    glslang::InitializeProcess();
    // A copy, because DecodeResourceLimits takes writable text.
    std::string config = GetDefaultTBuiltInResourceString();
    DecodeResourceLimits(&Limits(), config.data());
}

TGlslangProcess::~TGlslangProcess() { glslang::FinalizeProcess(); }

std::string BuildShaderBinary(const std::string& fragmentSource, const std::string& vertexSource,
                              std::string& glslFragment, bool& ok, std::string& fragmentListing,
                              std::string& vertexListing) {
    // Cleared first, so every early return reports failure; only Compress sets it.
    ok = false;
    auto program = std::make_unique<glslang::TProgram>();
    auto fragment = std::make_unique<glslang::TShader>(EShLangFragment);
    if (!Parse(*fragment, fragmentSource)) return fragment->getInfoLog();
    TInfoSink sink;
    // Translated before the vertex stage is parsed, so the caller has the fragment text even when
    // the vertex source is rejected.
    glslFragment = TranslateShader(fragment->getIntermediate(), sink, true, kTargetGl100, false);
    program->addShader(fragment.get());
    auto vertex = std::make_unique<glslang::TShader>(EShLangVertex);
    if (!Parse(*vertex, vertexSource)) return vertex->getInfoLog();
    program->addShader(vertex.get());
    if (!program->link(EShMsgDefault)) return program->getInfoLog();
    std::string result = "KSBIN\n";
    if (!AppendEntries(fragment->getIntermediate(), sink, result, fragmentListing, glslFragment)) return result;
    if (!AppendEntries(vertex->getIntermediate(), sink, result, vertexListing, glslFragment)) return result;
    return Compress(result, ok);
}
