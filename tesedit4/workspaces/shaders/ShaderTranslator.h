#pragma once

// The shader translator: walks one stage's glslang syntax tree and writes
// shader source for one of seven targets into the sink's debug text;
// internal errors go to its info text. Entry mode wraps a GLSL or Metal
// translation with its layout meta into one entry of the player's shader
// binary text ("glsl;ps;" meta length ";" meta, code length ";" code).
// Translations run one at a time on the UI thread: the vector base names
// are process-wide.

#include <glslang/Include/InfoSink.h>
#include <glslang/Include/intermediate.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glslang {
class TIntermediate;
}

enum TShaderTarget : int32_t {
    kTargetGl100 = 0,
    kTargetHlsl30 = 1,
    kTargetHlsl40 = 2,
    kTargetPssl = 3,
    kTargetMetal = 4,
    kTargetSpirv = 5,
    kTargetPssl2 = 6,
};

// With tree false, or without a tree root, the result is empty.
std::string TranslateShader(glslang::TIntermediate* intermediate, TInfoSink& sink, bool tree, int32_t target,
                            bool entry);

class THLSLTraverser : public glslang::TIntermTraverser {
public:
    struct DeclaredName {
        const char* name = nullptr; // owned by the syntax tree or static
        int32_t kind = 0;
    };
    // Kinds below 0: the declarations the driver wrote.
    static constexpr int32_t kKindInput = -2;
    static constexpr int32_t kKindOutput = -3;
    static constexpr int32_t kKindUniform = -4;

    explicit THLSLTraverser(TInfoSink& sink);

    void visitSymbol(glslang::TIntermSymbol* node) override;
    void visitConstantUnion(glslang::TIntermConstantUnion* node) override;
    bool visitBinary(glslang::TVisit, glslang::TIntermBinary* node) override;
    bool visitUnary(glslang::TVisit, glslang::TIntermUnary* node) override;
    bool visitSelection(glslang::TVisit, glslang::TIntermSelection* node) override;
    bool visitAggregate(glslang::TVisit, glslang::TIntermAggregate* node) override;
    bool visitLoop(glslang::TVisit, glslang::TIntermLoop* node) override;
    bool visitBranch(glslang::TVisit, glslang::TIntermBranch* node) override;
    bool visitSwitch(glslang::TVisit, glslang::TIntermSwitch* node) override;

    void WriteTypeName(const glslang::TType& type);
    void WriteConstants(const glslang::TType& type, const glslang::TConstUnionArray& values,
                        const glslang::TSourceLoc& loc);
    // The kind of a declared name, else declares it at scopeDepth and -1.
    int32_t LookupOrDeclare(const char* name);
    int32_t Lookup(const char* name) const;
    void Declare(const char* name, int32_t kind) { declaredNames.push_back({name, kind}); }
    void PopScope();

    TInfoSink& infoSink;
    std::vector<DeclaredName> declaredNames;
    std::vector<DeclaredName> metalHelperFunctions;
    int32_t scopeDepth = 0;
    bool nonGlsl = false;
    bool bufferStyle = false;
    bool pssl = false;
    bool pssl2 = false;
    bool metal = false;
    bool vulkan = false;
    bool fragmentStage = false;
    bool inExpression = false;
    bool paramsWritten = false;
    TIntermNode* root = nullptr;
    // The stage's global symbols (the linker objects).
    const glslang::TIntermSequence* globals = nullptr;
    std::vector<glslang::TIntermSymbol*> Globals(int32_t storage) const;

private:
    glslang::TInfoSinkBase& Out() { return infoSink.debug; }
    void Indent();
    void Walk(TIntermNode* node);
    // Walks the node one traversal level deeper.
    void WalkDeeper(TIntermNode* node);
    bool WriteUnary(const char* open, glslang::TIntermUnary* node, const char* close);
    bool WriteBinary(glslang::TIntermBinary* node, const char* op, const char* close = nullptr);
    bool WriteArguments(const char* open, glslang::TIntermAggregate* node, const char* separator, const char* close,
                        bool reverse = false);
    bool HlslFamily() const { return nonGlsl && !metal; }
    bool Hlsl30() const { return nonGlsl && !bufferStyle; }
    bool MetalFragment() const { return metal && fragmentStage; }

    // Functions, statements and names (ShaderTranslatorStatements.cpp).
    bool WriteFunction(glslang::TIntermAggregate* node);
    void WriteEntryPoint();
    bool WriteParameters(glslang::TIntermAggregate* node);
    bool WriteCall(glslang::TIntermAggregate* node);
    bool WriteAssignment(glslang::TIntermBinary* node);
    bool WriteCompoundAssignment(glslang::TIntermBinary* node, const char* op, bool endsAlways);
    void WriteConstantValue(const glslang::TConstUnion& value);

    // Operators and built-ins (ShaderTranslatorOperators.cpp).
    bool WriteOperator(glslang::TIntermBinary* node);
    bool WriteIndex(glslang::TIntermBinary* node);
    bool WriteBuiltIn(glslang::TIntermAggregate* node, bool& handled);
    bool WriteTexture(glslang::TIntermAggregate* node, bool fetchOffset);
    bool WriteUnaryDiagnostic(const char* label, glslang::TIntermUnary* node);
    bool WriteAggregateDiagnostic(const char* label, glslang::TIntermAggregate* node);
};

// The process-wide vector base names the current target set ("vec" or
// "float", "bvec" or "bool").
std::string& ShaderVectorBase();
std::string& ShaderBoolVectorBase();

// Layout meta helpers, shared with the tests.
int32_t PackingComponents(const glslang::TType& type);
int32_t PackingClass(const glslang::TType& type);
int32_t PackingRegisters(const glslang::TType& type);
int32_t AlignPacking(int32_t offset, int32_t packingClass, int32_t size);
// The semantic of an input or output by its name; counter counts the
// texture coordinates given so far.
std::string ShaderSemantic(const std::string& name, bool pssl, int32_t& counter, bool attributeForm);
