/*
 * Writes one shader stage out again as source text for a chosen target, working from glslang's
 * syntax tree. TranslateShader first lets DeclarationWriter produce the header and all
 * declarations, which also sets the walker's target flags and registers the global names, and then
 * sends the walker over the tree to append the code to the same debug sink. The result is either
 * that text or an entry that packs it with a layout description. The vector type names are
 * process-wide strings reset by each call, so two translations must not run at the same time.
 */
#include "workspaces/shaders/ShaderTranslator.h"

#include <glslang/MachineIndependent/localintermediate.h>

#include <cstring>

using namespace glslang;

namespace {

constexpr int32_t kStorageIn = EvqVaryingIn;
constexpr int32_t kStorageOut = EvqVaryingOut;
constexpr int32_t kStorageUniform = EvqUniform;

// Case-sensitive, so callers drop the first letter: "olor" finds both "color" and "Color".
bool Contains(const TString& name, const char* part) { return name.find(part) != TString::npos; }

bool IsSampler(const TType& type) { return type.getBasicType() == EbtSampler; }

// The type field of the constant layout: float to vec4 give 1 to 4, a single int 6, and everything
// else 0, such as mat4 or ivec2. Code 5, for samplers, is written directly by WriteConstantLayout.
int32_t TypeCode(const TType& type) {
    if (type.isMatrix() || type.isStruct()) return 0;
    if (type.getBasicType() == EbtFloat) return type.getVectorSize();
    if (type.getBasicType() == EbtInt && type.getVectorSize() == 1) return 6;
    return 0;
}

// The type of one element of an array; the type itself otherwise.
void ElementType(const TType& type, TType& element) {
    // The copy shares its array sizes with the source type; clearing only drops the copy's link to
    // them, so the source stays an array.
    element.shallowCopy(type);
    element.clearArraySizes();
}

std::string Number(int64_t value) { return std::to_string(value); }

// The declarations of one call: header, constant layout, uniforms, inputs
// and outputs, read from the stage's linker objects.
class DeclarationWriter {
public:
    DeclarationWriter(THLSLTraverser& walker, int32_t target) : w(walker), out(walker.infoSink.debug), target(target) {}

    // The layout description, a run of fields each ended by a semicolon. Vertex attributes come
    // first, and a "#" starts the constants on targets that list them.
    std::string meta;

    // Has to run before WriteAll, whose every step reads the flags set here. The default case
    // stands for pssl2 alone, since TranslateShader has already refused numbers outside the known
    // range.
    void WriteHeader(const TIntermediate& intermediate) {
        switch (target) {
        case kTargetGl100:
            out << "//gl_100\n#ifdef GL_ES\nprecision mediump float;\nprecision lowp int;\n#endif\n";
            for (const std::string& extension : intermediate.getRequestedExtensions())
                out << "#extension " << extension.c_str() << " : enable\n";
            break;
        case kTargetHlsl30: out << "//hlsl_3_0\n"; break;
        case kTargetHlsl40: out << "//hlsl_4_0\n"; break;
        case kTargetPssl: out << "//pssl\n"; break;
        case kTargetMetal:
            out << "//metal\n#include <metal_stdlib>\n#include <metal_common>\nusing namespace metal;\n\n";
            break;
        case kTargetSpirv: out << "//spirv\n#version 450\n"; break;
        default: out << "//pssl2\n"; break;
        }
        // Not the opposite of nonGlsl: spirv uses GLSL type names yet counts as non-GLSL while its
        // declarations are written, because it needs a uniform block and explicit bindings.
        const bool glsl = target == kTargetGl100 || target == kTargetSpirv;
        w.nonGlsl = target != kTargetGl100;
        w.bufferStyle = target != kTargetGl100 && target != kTargetHlsl30;
        w.pssl = target == kTargetPssl || target == kTargetPssl2;
        w.pssl2 = target == kTargetPssl2;
        w.metal = target == kTargetMetal;
        w.vulkan = target == kTargetSpirv;
        ShaderVectorBase() = glsl ? "vec" : "float";
        ShaderBoolVectorBase() = glsl ? "bvec" : "bool";
    }

    // The order is part of the output. Struct types must precede the uniforms that name them, and
    // WriteSamplers, WriteInputs and WriteOutputs each open or close a struct that the next one
    // continues.
    void WriteAll() {
        if (!w.fragmentStage) WriteAttributeLayout();
        if (w.nonGlsl) WriteConstantLayout();
        WriteStructs();
        WriteUniforms();
        WriteSamplers();
        WriteInputs();
        WriteOutputs();
        out << "\n";
    }

private:
    std::vector<TIntermSymbol*> Symbols(int32_t storage) const { return w.Globals(storage); }

    void WriteAttributeLayout() {
        out << "//Input Layout:\n";
        int32_t counter = 0;
        for (TIntermSymbol* input : Symbols(kStorageIn)) {
            out << "//";
            w.WriteTypeName(input->getType());
            out << " " << input->getName().c_str();
            const std::string semantic = ShaderSemantic(input->getName().c_str(), w.pssl, counter, true);
            if (w.nonGlsl) out << semantic.c_str();
            // Colour attributes are marked 1 instead of 4 on every target but gl_100. WriteInputs
            // declares the same names as uint4 or uchar4 on the buffer targets, so the two name
            // tests must stay alike.
            const bool bytes = w.nonGlsl && Contains(input->getName(), "olor");
            meta += std::string(input->getName().c_str()) + ";" + Number(input->getType().getVectorSize()) + ";" +
                    (bytes ? "1" : "4") + ";" + semantic + ";";
            out << "\n";
        }
    }

    // Offsets count 32-bit components; s is the component count on buffer
    // targets and a whole register on hlsl_3_0.
    void Align(const TType& type) {
        // Passing 4 makes AlignPacking round up every time, so on hlsl_3_0 a float after a float
        // moves from offset 1 to 4, while a buffer target leaves it at 1.
        const int32_t size = w.bufferStyle ? PackingComponents(type) : 4;
        offset = AlignPacking(offset, PackingClass(type), size);
    }

    // For mat4 m, vec3 light and float s, a buffer target records "m;0;0;light;16;3;s;19;1;" and
    // then "#size;20;". On hlsl_3_0 s starts a register of its own at 20.
    void WriteConstantLayout() {
        meta += "#";
        out << "\n//Constant Layout:\n";
        int32_t sampler = 0;
        for (TIntermSymbol* uniform : Symbols(kStorageUniform)) {
            const TType& type = uniform->getType();
            const std::string name = uniform->getName().c_str();
            if (IsSampler(type)) {
                // Samplers take a running number in place of an offset and use no constant space.
                // WriteSamplers counts the same symbols in the same order, so its register numbers
                // agree with these; changing one loop's order or filter means changing the
                // other's.
                meta += "_t_" + name + ";" + Number(sampler++) + ";5;";
                continue;
            }
            const int32_t elements = type.isArray() ? type.getOuterArraySize() : 1;
            TType element;
            ElementType(type, element);
            if (type.isStruct()) {
                for (int32_t e = 0; e < elements; ++e) {
                    // Each struct element begins on a fresh register, whatever the one before it
                    // left unused.
                    offset = AlignPacking(offset, 4, 4);
                    for (const TTypeLoc& member : *type.getStruct()) {
                        Align(*member.type);
                        meta += name + (type.isArray() ? "[" + Number(e) + "]" : "") + "." +
                                member.type->getFieldName().c_str() + ";" + Number(offset) + ";0;";
                        offset += PackingComponents(*member.type);
                    }
                }
                continue;
            }
            if (type.isArray()) {
                for (int32_t i = 0; i < elements; ++i) {
                    Align(element);
                    meta += name + "[" + Number(i) + "];" + Number(offset) + ";";
                    offset += PackingComponents(element);
                }
                continue;
            }
            Align(type);
            meta += name + ";" + Number(offset) + ";" + Number(TypeCode(type)) + ";";
            offset += PackingComponents(type);
        }
        // The description gets the exact component count, while the comment in the text shows it
        // rounded up to whole registers: 19 here becomes 20 there.
        meta += "#size;" + Number(offset) + ";";
        offset = AlignPacking(offset, 4, 4);
        out << "//size " << offset << "\n";
    }

    void WriteStructs() {
        for (TIntermSymbol* uniform : Symbols(kStorageUniform)) {
            const TType& type = uniform->getType();
            if (!type.isStruct()) continue;
            out << "struct " << type.getTypeName().c_str() << "\n{\n";
            for (const TTypeLoc& member : *type.getStruct()) {
                out << "  ";
                w.WriteTypeName(*member.type);
                out << " " << member.type->getFieldName().c_str() << ";\n";
            }
            out << "};\n";
        }
    }

    void WriteUniforms() {
        switch (target) {
        case kTargetSpirv: out << "layout (binding = " << (w.fragmentStage ? "1" : "0") << ") uniform buf {\n"; break;
        case kTargetMetal: out << "struct Constants\n{\n"; break;
        case kTargetPssl:
        case kTargetPssl2: out << "ConstantBuffer constants\n{\n"; break;
        case kTargetHlsl40: out << "cbuffer constants\n{\n"; break;
        default: break;
        }
        int32_t registerNumber = 0;
        bool declared = false;
        for (TIntermSymbol* uniform : Symbols(kStorageUniform)) {
            const TType& type = uniform->getType();
            // WriteSamplers declares these for the other targets; gl_100 keeps them as ordinary
            // uniform lines. A sampler skipped here is therefore not registered as a uniform name
            // either.
            if (w.nonGlsl && IsSampler(type)) continue;
            if (!w.nonGlsl) out << "uniform ";
            if (w.bufferStyle) out << "  ";
            w.WriteTypeName(type);
            out << " " << uniform->getName().c_str();
            if (type.isArray()) out << "[" << type.getOuterArraySize() << "]";
            if (target == kTargetHlsl30) {
                out << " : register(c" << registerNumber << ")";
                TType element;
                ElementType(type, element);
                registerNumber += PackingRegisters(element);
            }
            out << ";\n";
            w.Declare(uniform->getName().c_str(), THLSLTraverser::kKindUniform);
            declared = true;
        }
        if (!w.nonGlsl) return;
        switch (target) {
        case kTargetSpirv:
            // GLSL does not allow a block without members, so a stage that has no plain uniforms
            // gets a filler.
            if (!declared) out << "  int empty;\n";
            out << "} ubuf;\n";
            break;
        case kTargetMetal: out << "};\n"; break;
        case kTargetHlsl30: break;
        default: out << "}\n"; break;
        }
    }

    void WriteSamplers() {
        if (!w.nonGlsl) return;
        int32_t number = 0;
        if (!w.metal) {
            for (TIntermSymbol* uniform : Symbols(kStorageUniform)) {
                if (!IsSampler(uniform->getType())) continue;
                const char* name = uniform->getName().c_str();
                // Bindings 0 and 1 belong to the uniform blocks of the vertex and fragment stages,
                // so the first sampler lands on 2.
                if (w.vulkan)
                    out << "layout (binding = " << (number + 2) << ") uniform sampler2D " << name << ";\n";
                else if (w.bufferStyle)
                    out << "SamplerState " << name << "_samp : register(s" << number << ");\n"
                        << "Texture2D " << name << " : register(t" << number << ");\n";
                else
                    out << "sampler " << name << " : register(s" << number << ");\n";
                ++number;
            }
        }
        if (w.vulkan) return;
        // Leaves the input struct open; WriteInputs adds the members and the closing brace.
        if (w.fragmentStage)
            out << "\nstruct PS_INPUT\n{\n  float4 Position " << (w.metal ? "" : w.pssl ? ": S_POSITION" : ": SV_POSITION")
                << ";\n";
        else
            out << "\nstruct VS_INPUT\n{\n";
    }

    void WriteInputs() {
        // One counter runs through all inputs, so the texture coordinates are numbered in
        // declaration order. A vertex stage thereby repeats the semantics that
        // WriteAttributeLayout put into the description.
        int32_t counter = 0;
        int32_t location = 0;
        for (TIntermSymbol* input : Symbols(kStorageIn)) {
            const TType& type = input->getType();
            const char* name = input->getName().c_str();
            if (w.vulkan) {
                out << "layout (location = " << location++ << ") in ";
                w.WriteTypeName(type);
                out << " " << name << ";\n";
            } else {
                out << (w.nonGlsl ? "  " : w.fragmentStage ? "varying " : "attribute ");
                // Metal aligns a plain float3 to 16 bytes; the packed types keep vertex data
                // tight, 12 bytes for three floats.
                if (w.metal && !w.fragmentStage && type.getVectorSize() > 1) out << "packed_";
                if (!w.fragmentStage && w.bufferStyle && Contains(input->getName(), "olor"))
                    out << (w.metal ? "uchar4" : "uint4");
                else
                    w.WriteTypeName(type);
                out << " " << name;
                if (w.nonGlsl && !w.metal)
                    out << " : " << ShaderSemantic(name, w.pssl, counter, !w.fragmentStage).c_str();
                out << ";\n";
            }
            w.Declare(name, THLSLTraverser::kKindInput);
        }
        if (w.vulkan) {
            // Core GLSL 450 has no gl_FragColor, so the stage must declare an output of its own.
            if (w.fragmentStage) out << "layout (location = 0) out vec4 uFragColor;\n";
            return;
        }
        if (!w.nonGlsl) return;
        out << "};\n";
        // Opened here and closed by WriteOutputs, after the position that comes before the
        // shader's own outputs.
        if (!w.fragmentStage)
            out << "struct VS_OUTPUT\n{\n  float4 Position "
                << (w.metal ? "[[position]]" : w.pssl ? ": S_POSITION" : ": SV_POSITION") << ";\n";
    }

    void WriteOutputs() {
        if (w.fragmentStage) return;
        int32_t counter = 0;
        int32_t location = 0;
        for (TIntermSymbol* output : Symbols(kStorageOut)) {
            const char* name = output->getName().c_str();
            if (w.vulkan)
                out << "layout (location = " << location++ << ") out ";
            else
                out << (w.nonGlsl ? "  " : "varying ");
            w.WriteTypeName(output->getType());
            out << " " << name;
            // Uses the same varying form as the fragment inputs, so the semantics of both stages
            // meet when they list their varyings in the same order.
            if (w.nonGlsl && !w.metal && !w.vulkan)
                out << " : " << ShaderSemantic(name, w.pssl, counter, false).c_str();
            out << ";\n";
            w.Declare(name, THLSLTraverser::kKindOutput);
        }
        if (w.nonGlsl && !w.vulkan) out << "};\n";
    }

    THLSLTraverser& w;
    TInfoSinkBase& out;
    int32_t target;
    int32_t offset = 0;
};

// Both blocks are preceded by their length, so a reader can cut them out without searching for
// separators. A gl_100 vertex stage with the single attribute "vec3 position" starts
// "glsl;vs;22;position;3;4;POSITION;", followed by the length of the code and the code. The HLSL
// and PSSL targets have no entry and return an empty string even on success.
std::string EntryText(const THLSLTraverser& walker, int32_t target, const std::string& meta, const char* code) {
    if (target != kTargetGl100 && target != kTargetSpirv && target != kTargetMetal) return std::string();
    const std::string source = code;
    std::string entry = target == kTargetMetal ? "metal;" : "glsl;";
    entry += walker.fragmentStage ? "ps;" : "vs;";
    entry += Number(int64_t(meta.size())) + ";" + meta + Number(int64_t(source.size())) + ";" + source;
    return entry;
}

} // namespace

// Returned by reference so that WriteHeader can replace it; the value stays as the last
// translation left it.
std::string& ShaderVectorBase() {
    static std::string base = "vec";
    return base;
}

std::string& ShaderBoolVectorBase() {
    static std::string base = "bvec";
    return base;
}

// The size of one element: array sizes are ignored, and callers loop over the elements themselves.
int32_t PackingComponents(const TType& type) {
    switch (type.getBasicType()) {
    case EbtFloat:
    case EbtDouble:
        if (!type.isMatrix()) return type.getVectorSize();
        if (type.getMatrixCols() == 4 && type.getMatrixRows() == 4) return 16;
        if (type.getMatrixCols() == 3 && type.getMatrixRows() == 3) return 9;
        return 0;
    case EbtInt:
    case EbtUint: return type.isMatrix() ? 0 : type.getVectorSize();
    case EbtBool: return 1;
    case EbtStruct: {
        int32_t sum = 0;
        // A plain sum without alignment gaps, so a vec3 and a vec2 give 5. WriteConstantLayout
        // aligns struct members one by one instead of relying on this.
        for (const TTypeLoc& member : *type.getStruct()) sum += PackingComponents(*member.type);
        return sum;
    }
    default: return 0;
    }
}

// 4 marks a type that must begin on a register boundary, such as vec4, mat4 or a struct; 1 marks
// one that may share a register with its neighbours.
int32_t PackingClass(const TType& type) {
    const bool square = type.isMatrix() && type.getMatrixCols() == type.getMatrixRows() && type.getMatrixCols() >= 3;
    switch (type.getBasicType()) {
    case EbtFloat:
    case EbtDouble:
        if (type.isMatrix()) return square ? 4 : 0;
        return type.getVectorSize() == 4 ? 4 : 1;
    case EbtInt:
    case EbtUint: return !type.isMatrix() && type.getVectorSize() == 4 ? 4 : 1;
    case EbtBool: return 1;
    case EbtStruct: return 4;
    default: return 0;
    }
}

// Used for the register numbers of hlsl_3_0, where even a single float fills a whole register and
// a mat4 takes four.
int32_t PackingRegisters(const TType& type) {
    switch (type.getBasicType()) {
    case EbtFloat:
    case EbtDouble:
        if (!type.isMatrix()) return 1;
        if (type.getMatrixCols() == 4 && type.getMatrixRows() == 4) return 4;
        if (type.getMatrixCols() == 3 && type.getMatrixRows() == 3) return 3;
        return 0;
    case EbtInt:
    case EbtUint: return type.isMatrix() ? 0 : 1;
    case EbtStruct: return (PackingComponents(type) * type.getVectorSize() + 3) / 4;
    default: return 0;
    }
}

int32_t AlignPacking(int32_t offset, int32_t packingClass, int32_t size) {
    if (packingClass == 1 && size == 1) return offset;
    const int32_t component = offset % 4;
    // A vec3 at offset 17 still fits behind one component and stays; at 18 only two are left, so
    // it moves to 20. An offset already on a boundary is unchanged by the rounding.
    const bool next = size == 4 || packingClass == 4 || (size == 3 && component >= 2) || (size == 8 && component == 3);
    return next ? (offset + 3) / 4 * 4 : offset;
}

std::string ShaderSemantic(const std::string& name, bool pssl, int32_t& counter, bool attributeForm) {
    const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    // The order of the tests decides. A leading "p" wins over everything, and a leading "u" or "t"
    // makes a coordinate before the colour test is reached: "vColor" gives COLOR, but "tintColor"
    // gives TEXCOORD.
    if ((!name.empty() && name[0] == 'p') || has("osition"))
        return pssl ? "S_POSITION" : attributeForm ? "POSITION" : "POSITION1";
    const bool coordinate = (!name.empty() && (name[0] == 'u' || name[0] == 't')) || has("oord");
    if (!coordinate) {
        if (has("olor")) return "COLOR";
        if (has("ormal")) return "NORMAL";
        if (has("eights")) return "BLENDWEIGHT";
        if (has("ndices")) return "BLENDINDICES";
    }
    // Every other name is a texture coordinate too.
    const int32_t c = counter++;
    if (c == 0) return pssl ? "TEXCOORD0" : "TEXCOORD";
    return "TEXCOORD" + std::string(1, char('0' + c));
}

// Only the visit before the children is enabled, so a visitor that needs text between or after its
// operands has to walk them itself.
THLSLTraverser::THLSLTraverser(TInfoSink& sink) : TIntermTraverser(true, false, false, false), infoSink(sink) {}

int32_t THLSLTraverser::Lookup(const char* name) const {
    for (const DeclaredName& declared : declaredNames)
        if (std::strcmp(declared.name, name) == 0) return declared.kind;
    return -1;
}

// -1 means the name was new and has just been recorded, with the scope depth as its kind. Only the
// pointer is kept, so the name's text must outlive the walker.
int32_t THLSLTraverser::LookupOrDeclare(const char* name) {
    for (const DeclaredName& declared : declaredNames)
        if (std::strcmp(declared.name, name) == 0) return declared.kind;
    declaredNames.push_back({name, scopeDepth});
    return -1;
}

// Leaving depth 5 drops the names recorded with 5 or more. Global names share the list and survive
// only while their kind is below the depth being left.
void THLSLTraverser::PopScope() {
    const int32_t old = scopeDepth--;
    std::erase_if(declaredNames, [old](const DeclaredName& declared) { return declared.kind >= old; });
}

// Keeps the linker's order, on which register numbers, bindings and coordinate semantics all
// depend.
std::vector<TIntermSymbol*> THLSLTraverser::Globals(int32_t storage) const {
    std::vector<TIntermSymbol*> found;
    if (globals == nullptr) return found;
    for (TIntermNode* node : *globals) {
        TIntermSymbol* symbol = node->getAsSymbolNode();
        if (symbol != nullptr && symbol->getQualifier().storage == storage) found.push_back(symbol);
    }
    return found;
}

std::string TranslateShader(TIntermediate* intermediate, TInfoSink& sink, bool tree, int32_t target, bool entry) {
    if (!tree || intermediate == nullptr || intermediate->getTreeRoot() == nullptr) return std::string();
    if (target < kTargetGl100 || target > kTargetPssl2) return std::string();
    TIntermAggregate* rootSequence = intermediate->getTreeRoot()->getAsAggregate();
    if (rootSequence == nullptr || rootSequence->getSequence().empty()) return std::string();
    // glslang puts the list of a stage's global symbols last under the root. Without it the
    // declarations are written as if there were no globals.
    TIntermAggregate* linker = rootSequence->getSequence().back()->getAsAggregate();
    static const TIntermSequence kNoGlobals;
    const TIntermSequence& globals =
        linker != nullptr && linker->getOp() == EOpLinkerObjects ? linker->getSequence() : kNoGlobals;

    THLSLTraverser walker(sink);
    // Only the text is cleared. Messages in the info part remain, so a caller that reuses the sink
    // sees errors from earlier runs too.
    sink.debug.erase();
    walker.fragmentStage = intermediate->getStage() == EShLangFragment;
    walker.globals = &globals;
    DeclarationWriter declarations(walker, target);
    declarations.WriteHeader(*intermediate);
    declarations.WriteAll();
    static const char* const kBuiltIns[] = {"gl_Position", "gl_FragColor", "cg_FragColor"};
    // Registered up front so that LookupOrDeclare finds these names and does not take their first
    // use for a new variable.
    for (const char* name : kBuiltIns) walker.Declare(name, 0);
    // Must wait until the declarations are written: they need the non-GLSL form for spirv, but the
    // code itself is walked as GLSL.
    if (walker.vulkan) {
        walker.nonGlsl = false;
        walker.bufferStyle = false;
    }
    walker.root = intermediate->getTreeRoot();
    walker.root->traverse(&walker);
    if (!entry) return sink.debug.c_str();
    return EntryText(walker, target, declarations.meta, sink.debug.c_str());
}
