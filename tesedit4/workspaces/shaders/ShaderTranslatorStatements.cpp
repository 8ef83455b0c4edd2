// Types, names, constants, functions and statements of the shader walker.

#include "workspaces/shaders/ShaderTranslator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace glslang;

namespace {

// glslang appends the parameter types to a function name after an opening parenthesis, so a
// mangled name such as shade(vf3; yields shade. A name without a parenthesis comes back whole,
// because find then returns npos.
std::string NamePart(const TString& mangled) {
    const std::string name = mangled.c_str();
    return name.substr(0, name.find('('));
}

// Whatever is not 4 or 3 gives mat2, so the caller must already have limited the size to 2 through
// 4 and checked that the matrix is square.
const char* GlslMatrix(int32_t size) { return size == 4 ? "mat4" : size == 3 ? "mat3" : "mat2"; }

// A value count of the constant's type, arrays included.
int32_t ConstantCount(const TType& type) {
    int32_t count = 0;
    if (type.isStruct()) {
        // Structure members are counted down to single components, so a vec3 followed by a float
        // gives 4.
        for (const TTypeLoc& member : *type.getStruct()) count += member.type->computeNumComponents();
    } else if (type.isMatrix()) {
        count = type.getMatrixCols() * type.getMatrixRows();
    } else {
        count = type.getVectorSize();
    }
    // The element count multiplies the size of one element over all array dimensions: a vec2 array
    // of 3 gives 2 * 3 = 6, a mat3 array of 2 gives 9 * 2 = 18.
    if (type.isArray()) count *= type.getCumulativeArraySize();
    return count;
}

} // namespace

// Uses the traverser's own depth, which glslang raises while descending and the block writers
// raise by 2 for the statements between braces. One space is written for each level.
void THLSLTraverser::Indent() {
    for (int32_t i = 0; i < depth; ++i) Out() << ' ';
}

// Accepts null, which the loop and return writers rely on: a loop may lack a test, body or
// terminal and a return may lack an expression.
void THLSLTraverser::Walk(TIntermNode* node) {
    if (node != nullptr) node->traverse(this);
}

// incrementDepth also pushes the node on the traverser's path, so the matching decrementDepth must
// follow on the way out.
void THLSLTraverser::WalkDeeper(TIntermNode* node) {
    incrementDepth(node);
    Walk(node);
    decrementDepth();
}

// The false result keeps glslang from visiting the operand again after it has been walked here.
// WriteBinary and WriteArguments follow the same rule.
bool THLSLTraverser::WriteUnary(const char* open, TIntermUnary* node, const char* close) {
    Out() << open;
    Walk(node->getOperand());
    Out() << close;
    return false;
}

bool THLSLTraverser::WriteBinary(TIntermBinary* node, const char* op, const char* close) {
    Walk(node->getLeft());
    Out() << op;
    Walk(node->getRight());
    if (close != nullptr) Out() << close;
    return false;
}

// The separator is written only between arguments, so an empty list gives just open and close.
// Callers also use it to attach text to the preceding argument, as the pow and sampling forms do.
// With reverse set, three arguments are taken at indices 2, 1, 0.
bool THLSLTraverser::WriteArguments(const char* open, TIntermAggregate* node, const char* separator,
                                    const char* close, bool reverse) {
    Out() << open;
    TIntermSequence& arguments = node->getSequence();
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) Out() << separator;
        Walk(arguments[reverse ? arguments.size() - 1 - i : i]);
    }
    Out() << close;
    return false;
}

// Writes only the element type; array sizes are left to the caller, because they follow the
// variable name in a declaration. The same text serves as a constructor name in WriteConstants and
// visitUnary.
void THLSLTraverser::WriteTypeName(const TType& type) {
    if (type.getQualifier().readonly) Out() << "const ";
    // Vulkan GLSL names its types as GLSL also in its declarations.
    const bool glsl = !nonGlsl || vulkan;
    const int32_t size = type.getVectorSize();
    switch (type.getBasicType()) {
    case EbtVoid: Out() << "void"; return;
    case EbtFloat:
    case EbtDouble:
        if (type.isMatrix()) {
            const int32_t cols = type.getMatrixCols();
            // Only square matrices of 2 to 4 columns have a name here. This check is also what
            // allows GlslMatrix to treat its last case as 2.
            if (cols != type.getMatrixRows() || cols < 2 || cols > 4) {
                Out() << "<unknown>";
            } else if (glsl) {
                Out() << GlslMatrix(cols);
            } else if (cols == 4) {
                // In HLSL the word matrix alone means a 4 by 4 float matrix, and column_major
                // fixes its storage order.
                Out() << (metal ? "float4x4" : "column_major matrix");
            } else {
                Out() << (cols == 3 ? "float3x3" : "float2x2");
            }
            return;
        }
        // A scalar must not carry a size, so 1 is kept apart: size 3 gives vec3 or float3
        // depending on the base the target has set.
        if (size == 1) Out() << "float";
        else Out() << ShaderVectorBase().c_str() << size;
        return;
    case EbtInt:
    case EbtUint: {
        const bool isInt = type.getBasicType() == EbtInt;
        if (type.isMatrix()) {
            Out() << "<unknown>";
        } else if (size == 1) {
            Out() << (isInt ? "int" : "uint");
        } else {
            Out() << (glsl ? (isInt ? "ivec" : "uvec") : (isInt ? "int" : "uint")) << size;
        }
        return;
    }
    case EbtBool:
        if (size == 1) Out() << "bool";
        else Out() << ShaderBoolVectorBase().c_str() << size;
        return;
    case EbtSampler: Out() << "sampler2D"; return;
    case EbtStruct: Out() << type.getTypeName().c_str(); return;
    default: Out() << "<unknown>"; return;
    }
}

// Chooses the target's spelling for a name. The built-in gl_ names are compared before the general
// input and output kinds, so that a built-in gets its special spelling even if it has also been
// declared. A name no case claims, such as a local variable, is written unchanged.
void THLSLTraverser::visitSymbol(TIntermSymbol* node) {
    const TString& name = node->getName();
    const int32_t kind = Lookup(name.c_str());
    // Has to precede the nonGlsl cases, which would otherwise be able to turn the same name into
    // outColor.
    if (vulkan && name == "gl_FragColor") {
        Out() << "uFragColor";
    } else if (vulkan && kind == kKindUniform) {
        Out() << "ubuf." << name.c_str();
    } else if (nonGlsl && name == "gl_Position") {
        Out() << "output.Position";
    } else if (nonGlsl && (name == "gl_FragColor" || name == "cg_FragColor")) {
        // outColor is the local variable that WriteEntryPoint declares and WriteFunction returns
        // at the end of the entry function; the three spellings must agree.
        Out() << "outColor";
    } else if (nonGlsl && name == "gl_FragCoord") {
        Out() << "vPos";
    } else if (nonGlsl && kind == kKindInput) {
        // The Metal vertex entry copies each input into a local variable of the same name, so
        // there the bare name is right. Elsewhere inputs are read as fields of the input
        // structure.
        if (!(metal && !fragmentStage)) Out() << "input.";
        Out() << name.c_str();
    } else if (nonGlsl && kind == kKindOutput) {
        Out() << "output." << name.c_str();
    } else if (metal && kind == kKindUniform) {
        Out() << "constants." << name.c_str();
    } else {
        Out() << name.c_str();
    }
    if (!node->getConstArray().empty()) WriteConstants(node->getType(), node->getConstArray(), node->getLoc());
}

void THLSLTraverser::visitConstantUnion(TIntermConstantUnion* node) {
    WriteConstants(node->getType(), node->getConstArray(), node->getLoc());
}

void THLSLTraverser::WriteConstantValue(const TConstUnion& value) {
    char text[64];
    switch (value.getType()) {
    case EbtFloat:
    case EbtDouble:
        if (std::isinf(value.getDConst())) {
            Out() << "inf\n";
            return;
        }
        // The fixed form always has a decimal point, so a float 2 is written 2.000000 and stays a
        // float literal. The largest 32-bit float needs 39 digits before the point, or 47
        // characters with sign and decimals, which fits the buffer.
        std::snprintf(text, sizeof text, "%f", value.getDConst());
        break;
    case EbtInt: std::snprintf(text, sizeof text, "%d", value.getIConst()); break;
    case EbtUint: std::snprintf(text, sizeof text, "%u", value.getUConst()); break;
    default: std::snprintf(text, sizeof text, "%s", value.getBConst() ? "true" : "false"); break;
    }
    Out() << text;
}

void THLSLTraverser::WriteConstants(const TType& type, const TConstUnionArray& values, const TSourceLoc& loc) {
    // Taking the smaller count keeps the loops inside the value array even if the type asks for
    // more components.
    const int32_t count = std::min(ConstantCount(type), values.size());
    // All values are checked before anything is written, so an unknown kind leaves a message in
    // the info text and no half-finished constant in the shader.
    for (int32_t i = 0; i < count; ++i) {
        const TBasicType basic = values[i].getType();
        if (basic != EbtFloat && basic != EbtDouble && basic != EbtInt && basic != EbtUint && basic != EbtBool) {
            infoSink.info.message(EPrefixInternalError, "Unknown constant", loc);
            return;
        }
    }
    if (count == 0) return;
    // A single value is written bare, without a constructor around it.
    if (count == 1) {
        WriteConstantValue(values[0]);
        return;
    }
    const TBasicType first = values[0].getType();
    if (first == EbtBool) {
        for (int32_t i = 0; i < count; ++i) WriteConstantValue(values[i]);
        return;
    }
    // One constructor per element; a matrix element holds all its columns.
    const int32_t stride = type.isMatrix() ? type.getMatrixCols() * type.getMatrixRows() : type.getVectorSize();
    // For a vec2 array of 3 the stride is 2 and the count 6, so elements start at i = 0, 2 and 4.
    // The outer constructor opens first, then each start writes its own vec2( and the value after
    // it gets a comma.
    const bool array = type.isArray();
    WriteTypeName(type);
    Out() << (array ? "[](\n" : "(");
    for (int32_t i = 0; i < count; ++i) {
        const bool elementStart = array && stride > 0 && i % stride == 0;
        if (elementStart) {
            // Closes the previous element; the last one is closed after the loop together with the
            // array.
            if (i > 0) Out() << "),\n";
            WriteTypeName(type);
            Out() << "(";
        } else if (i > 0) {
            Out() << ", ";
        }
        WriteConstantValue(values[i]);
    }
    Out() << (array ? "))" : ")");
}

// The first child holds the parameters and the second the body. The scope is raised before the
// parameters are walked, so their names belong to the function and go away with the PopScope after
// the body.
bool THLSLTraverser::WriteFunction(TIntermAggregate* node) {
    TIntermSequence& parts = node->getSequence();
    TIntermAggregate* parameters = parts.empty() ? nullptr : parts[0]->getAsAggregate();
    TIntermNode* body = parts.size() > 1 ? parts[1] : nullptr;
    // GLSL keeps its main as an ordinary function, so only the other targets take the special
    // entry path. The comparison includes the parenthesis of the mangled name, which matches main
    // without parameters.
    const bool entry = nonGlsl && node->getName() == "main(";
    if (entry) {
        WriteEntryPoint();
        ++scopeDepth;
    } else {
        ++scopeDepth;
        // Cleared for each function and set by WriteParameters, so that the Metal branch below
        // knows whether a comma is needed before its extra parameters.
        paramsWritten = false;
        WriteTypeName(node->getType());
        Out() << " " << NamePart(node->getName()).c_str() << "(";
        Walk(parameters);
        // In Metal the textures, samplers and constants are arguments of the entry function, so a
        // helper cannot reach them as globals. Each helper takes them as extra parameters: a
        // texture and sampler pair for each sampler uniform, then the constants. WriteCall passes
        // them in the same order, and the two must change together.
        if (MetalFragment()) {
            if (paramsWritten) Out() << ", ";
            for (TIntermSymbol* sampler : Globals(EvqUniform)) {
                if (sampler->getBasicType() != EbtSampler) continue;
                Out() << "texture2d<float, access::sample> " << sampler->getName().c_str() << ",\n  " << "sampler "
                      << sampler->getName().c_str() << "_samp " << ",\n  ";
            }
            // The full mangled name is stored, so overloads stay distinct when WriteCall compares.
            // The entry is made before the body is walked.
            metalHelperFunctions.push_back({node->getName().c_str(), 0});
            Out() << "constant Constants &constants";
        }
        Out() << ")" << "\n{\n";
    }
    Walk(body);
    PopScope();
    // The entry function returns the local that WriteEntryPoint declared, since these targets hand
    // results back by value.
    if (entry) Out() << (fragmentStage ? "  return outColor;\n" : "  return output;\n");
    Out() << "}\n";
    return false;
}

// Writes the signature, the opening brace and the local that collects the result, and leaves the
// brace for WriteFunction to close.
void THLSLTraverser::WriteEntryPoint() {
    std::vector<TIntermSymbol*> samplers;
    for (TIntermSymbol* uniform : Globals(EvqUniform))
        if (uniform->getBasicType() == EbtSampler) samplers.push_back(uniform);
    if (metal && fragmentStage) {
        Out() << "fragment float4 fs_func(PS_INPUT input [[stage_in]],\n  "
              << "  constant Constants &constants [[buffer(2)]]";
        if (!samplers.empty()) Out() << ",\n  ";
        // The position in the list is the binding slot for both texture and sampler: with samplers
        // a and b, a gets slot 0 and b slot 1. Reordering the globals would therefore change the
        // bindings.
        for (size_t k = 0; k < samplers.size(); ++k) {
            const char* name = samplers[k]->getName().c_str();
            Out() << "texture2d<float, access::sample> " << name << " [[texture(" << int(k) << ")]],\n  "
                  << "sampler " << name << "_samp [[sampler(" << int(k) << ")]]";
            if (k + 1 < samplers.size()) Out() << ",\n  ";
        }
        Out() << ")\n{\n  float4 outColor;\n";
        return;
    }
    if (metal) {
        Out() << "vertex VS_OUTPUT vs_func(device const VS_INPUT *input [[buffer(0)]],\n  "
              << "  constant Constants &constants [[buffer(1)]],\n"
              << "  uint mv_vertexId [[vertex_id]]" << ")\n{\n  VS_OUTPUT output;";
        // Metal vertex data comes in as an array indexed by the vertex number, so each input is
        // loaded into a local once and the body can use its plain name.
        for (TIntermSymbol* input : Globals(EvqVaryingIn)) {
            const char* name = input->getName().c_str();
            WriteTypeName(input->getType());
            Out() << " " << name;
            // The shortened text matches both color and Color. Such a field is passed through a
            // float4 constructor, which makes the conversion from its stored type explicit.
            if (std::strstr(name, "olor") != nullptr)
                Out() << " = float4(input[mv_vertexId]." << name << ");\n";
            else
                Out() << " = input[mv_vertexId]." << name << ";\n";
            Out() << "  ";
        }
        return;
    }
    if (fragmentStage) {
        const std::vector<TIntermSymbol*> outputs = Globals(EvqVaryingOut);
        // The type of the first output serves as return type and as type of outColor. A shader
        // without declared outputs gets float4.
        const auto writeType = [&] {
            if (outputs.empty()) Out() << "float4";
            else WriteTypeName(outputs.front()->getType());
        };
        writeType();
        Out() << " main(PS_INPUT input) : " << (pssl ? "S_TARGET_OUTPUT" : "SV_TARGET") << "\n{\n  ";
        writeType();
        Out() << " outColor;\n";
        return;
    }
    Out() << "VS_OUTPUT main(VS_INPUT input)" << "\n{\n  VS_OUTPUT output;\n";
}

bool THLSLTraverser::WriteParameters(TIntermAggregate* node) {
    bool first = true;
    for (TIntermNode* child : node->getSequence()) {
        TIntermSymbol* parameter = child->getAsSymbolNode();
        if (parameter == nullptr) continue;
        if (!first) Out() << ", ";
        first = false;
        WriteTypeName(parameter->getType());
        Out() << " " << parameter->getName().c_str();
        // Declaring the parameter here keeps a later assignment to it in the body from writing a
        // new declaration.
        LookupOrDeclare(parameter->getName().c_str());
        paramsWritten = true;
    }
    return false;
}

bool THLSLTraverser::WriteCall(TIntermAggregate* node) {
    // A call that stands alone is a statement and gets indentation here and a semicolon and line
    // end below; inside an expression it gets neither.
    if (!inExpression) Indent();
    Out() << NamePart(node->getName()).c_str() << "(";
    TIntermSequence& arguments = node->getSequence();
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) Out() << ", ";
        Walk(arguments[i]);
    }
    if (MetalFragment()) {
        bool helper = false;
        for (const DeclaredName& function : metalHelperFunctions)
            helper = helper || std::strcmp(function.name, node->getName().c_str()) == 0;
        // Only functions recorded by WriteFunction take the extra arguments. A call shade(uv) with
        // one sampler tex becomes shade(uv, tex, tex_samp, constants).
        if (helper) {
            if (!arguments.empty()) Out() << ", ";
            for (TIntermSymbol* sampler : Globals(EvqUniform)) {
                if (sampler->getBasicType() != EbtSampler) continue;
                Out() << sampler->getName().c_str() << ", " << sampler->getName().c_str() << "_samp" << ", ";
            }
            Out() << "constants";
        }
    }
    Out() << (inExpression ? ")" : ");\n");
    return false;
}

// The tree has no nodes for variable declarations, so the first assignment to an undeclared name
// has to produce one.
bool THLSLTraverser::WriteAssignment(TIntermBinary* node) {
    Indent();
    inExpression = true;
    TIntermTyped* left = node->getLeft();
    TIntermSymbol* symbol = left->getAsSymbolNode();
    if (symbol == nullptr) {
        TIntermBinary* access = left->getAsBinaryNode();
        const bool part = access != nullptr &&
                          (access->getOp() == EOpIndexDirect || access->getOp() == EOpIndexIndirect ||
                           access->getOp() == EOpIndexDirectStruct || access->getOp() == EOpVectorSwizzle);
        // For an assignment to part of a variable, such as v.x, the variable is the left side of
        // the access. This looks one level down only.
        if (part) symbol = access->getLeft()->getAsSymbolNode();
    }
    bool declaredWhole = false;
    if (symbol != nullptr && LookupOrDeclare(symbol->getName().c_str()) == -1) {
        WriteTypeName(symbol->getType());
        Out() << " ";
        // A declaration cannot name just a part, so v.x = 1.0 on a new vec3 v first writes the
        // line declaring v and then assigns the component. A whole variable is declared in the
        // assignment itself.
        if (symbol != left) {
            Out() << symbol->getName().c_str();
            if (symbol->getType().isArray()) Out() << "[" << symbol->getType().getOuterArraySize() << "]";
            Out() << ";\n";
            Indent();
        } else {
            declaredWhole = true;
        }
    }
    Walk(left);
    if (declaredWhole && !nonGlsl && symbol->getType().isArray())
        Out() << "[" << symbol->getType().getOuterArraySize() << "]";
    Out() << " = ";
    Walk(node->getRight());
    Out() << ";\n";
    inExpression = false;
    return false;
}

bool THLSLTraverser::WriteCompoundAssignment(TIntermBinary* node, const char* op, bool endsAlways) {
    // Read before the flag is set below, as the statement end depends on whether this node was
    // itself nested.
    const bool nested = inExpression;
    Indent();
    inExpression = true;
    Walk(node->getLeft());
    Out() << op;
    Walk(node->getRight());
    if (endsAlways || !nested) Out() << ";\n";
    inExpression = false;
    return false;
}

bool THLSLTraverser::visitSelection(TVisit, TIntermSelection* node) {
    // glslang uses one node kind for both the conditional operator and the if statement; the
    // surrounding context decides which is written.
    if (inExpression) {
        Out() << "(";
        Walk(node->getCondition());
        Out() << " ? ";
        Walk(node->getTrueBlock());
        Out() << " : ";
        Walk(node->getFalseBlock());
        Out() << ")";
        return false;
    }
    const auto block = [&](TIntermNode* branch) {
        Indent();
        Out() << "{\n";
        depth += 2;
        if (branch != nullptr) {
            // A name first assigned inside the block is declared in this scope and dropped with
            // it, so a later assignment after the block declares it again.
            ++scopeDepth;
            Walk(branch);
            PopScope();
        }
        depth -= 2;
        Indent();
        Out() << "}\n";
    };
    Indent();
    Out() << "if(";
    Walk(node->getCondition());
    Out() << ")\n";
    block(node->getTrueBlock());
    if (node->getFalseBlock() != nullptr) {
        Indent();
        Out() << "else\n";
        block(node->getFalseBlock());
    }
    return false;
}

bool THLSLTraverser::visitLoop(TVisit, TIntermLoop* node) {
    Indent();
    // A for loop arrives here too: its step is the terminal, written as the last statement of the
    // body, and the test becomes the while condition.
    if (node->testFirst()) {
        Out() << "while(";
        Walk(node->getTest());
        Out() << ")\n";
        Indent();
        Out() << "{\n";
        depth += 2;
        Walk(node->getBody());
        Walk(node->getTerminal());
        depth -= 2;
        Indent();
        Out() << "}\n";
        return false;
    }
    Out() << "do\n";
    Indent();
    Out() << "{\n";
    depth += 2;
    ++scopeDepth;
    Walk(node->getBody());
    Walk(node->getTerminal());
    PopScope();
    depth -= 2;
    Indent();
    Out() << "} while(";
    Walk(node->getTest());
    Out() << ")\n";
    return false;
}

bool THLSLTraverser::visitBranch(TVisit, TIntermBranch* node) {
    Indent();
    const char* label = nullptr;
    switch (node->getFlowOp()) {
    case EOpReturn:
        // Makes calls and conditional operators in the returned value write themselves as
        // expressions; the semicolon is added here.
        inExpression = true;
        Out() << "return ";
        Walk(node->getExpression());
        Out() << ";\n";
        inExpression = false;
        return false;
    case EOpBreak: Out() << "break;"; return false;
    case EOpKill: label = "Branch: Kill"; break;
    case EOpContinue: label = "Branch: Continue"; break;
    case EOpCase: label = "case: "; break;
    case EOpDefault: label = "default: "; break;
    default: label = "Branch: Unknown Branch"; break;
    }
    Out() << label;
    if (node->getExpression() == nullptr) {
        Out() << "\n";
        return false;
    }
    Out() << " with expression\n";
    // Reached only when the branch carries a value, as a case label does; it is written one level
    // deeper, under its label.
    WalkDeeper(node->getExpression());
    return false;
}

// Writes the words of a tree dump instead of a translated switch, with condition and body each
// walked one level deeper.
bool THLSLTraverser::visitSwitch(TVisit, TIntermSwitch* node) {
    Out() << "switch\n" << "condition\n";
    WalkDeeper(node->getCondition());
    Out() << "body\n";
    WalkDeeper(node->getBody());
    return false;
}
