// Operators, built-in functions, constructors and texture sampling of the
// shader walker; what it cannot translate it writes as a diagnostic line in
// the words of glslang's own tree dump, which the target's compiler refuses.

#include "workspaces/shaders/ShaderTranslator.h"

#include <algorithm>
#include <utility>

using namespace glslang;

namespace {

using Label = std::pair<TOperator, const char*>;

// WriteUnaryDiagnostic prints these labels. visitUnary looks here only after its own cases and
// kUnaryFunctions have failed, so an entry for an operator handled there would have no effect. To
// translate one of these operators, add it to kUnaryFunctions or to the switch; its label here is
// then no longer reached.
constexpr Label kUnaryDiagnostics[] = {
    {EOpLogicalNot, "Negate conditional"},
    {EOpVectorLogicalNot, "Negate conditional"},
    {EOpBitwiseNot, "Bitwise not"},
    {EOpConvIntToBool, "Convert int to bool"},
    {EOpConvUintToBool, "Convert uint to bool"},
    {EOpConvFloatToBool, "Convert float to bool"},
    {EOpConvDoubleToBool, "Convert double to bool"},
    {EOpConvBoolToInt, "Convert bool to int"},
    {EOpConvBoolToDouble, "Convert bool to double"},
    {EOpConvUintToInt, "Convert uint to int"},
    {EOpConvIntToDouble, "Convert int to double"},
    {EOpConvUintToDouble, "Convert uint to double"},
    {EOpConvFloatToDouble, "Convert float to double"},
    {EOpConvDoubleToInt, "Convert double to int"},
    {EOpConvDoubleToFloat, "Convert double to float"},
    {EOpRadians, "radians"},
    {EOpDegrees, "degrees"},
    {EOpAsin, "arc sine"},
    {EOpAcos, "arc cosine"},
    {EOpSinh, "hyp. sine"},
    {EOpCosh, "hyp. cosine"},
    {EOpTanh, "hyp. tangent"},
    {EOpAsinh, "arc hyp. sine"},
    {EOpAcosh, "arc hyp. cosine"},
    {EOpAtanh, "arc hyp. tangent"},
    {EOpInverseSqrt, "inverse sqrt"},
    {EOpTrunc, "trunc"},
    {EOpRoundEven, "roundEven"},
    {EOpIsNan, "isnan"},
    {EOpIsInf, "isinf"},
    {EOpFloatBitsToInt, "floatBitsToInt"},
    {EOpFloatBitsToUint, "floatBitsToUint"},
    {EOpIntBitsToFloat, "intBitsToFloat"},
    {EOpUintBitsToFloat, "uintBitsToFloat"},
    {EOpPackSnorm2x16, "packSnorm2x16"},
    {EOpUnpackSnorm2x16, "unpackSnorm2x16"},
    {EOpPackUnorm2x16, "packUnorm2x16"},
    {EOpUnpackUnorm2x16, "unpackUnorm2x16"},
    {EOpPackSnorm4x8, "PackSnorm4x8"},
    {EOpUnpackSnorm4x8, "UnpackSnorm4x8"},
    {EOpPackUnorm4x8, "PackUnorm4x8"},
    {EOpUnpackUnorm4x8, "UnpackUnorm4x8"},
    {EOpPackHalf2x16, "packHalf2x16"},
    {EOpUnpackHalf2x16, "unpackHalf2x16"},
    {EOpPackDouble2x32, "PackDouble2x32"},
    {EOpUnpackDouble2x32, "UnpackDouble2x32"},
    {EOpDPdx, "dPdx"},
    {EOpDPdy, "dPdy"},
    {EOpDPdxFine, "dPdxFine"},
    {EOpDPdyFine, "dPdyFine"},
    {EOpFwidthFine, "fwidthFine"},
    {EOpDPdxCoarse, "dPdxCoarse"},
    {EOpDPdyCoarse, "dPdyCoarse"},
    {EOpFwidthCoarse, "fwidthCoarse"},
    {EOpInterpolateAtCentroid, "interpolateAtCentroid"},
    {EOpDeterminant, "determinant"},
    {EOpMatrixInverse, "inverse"},
    {EOpTranspose, "transpose"},
    {EOpEmitStreamVertex, "EmitStreamVertex"},
    {EOpEndStreamPrimitive, "EndStreamPrimitive"},
    {EOpAtomicCounterIncrement, "AtomicCounterIncrement"},
    {EOpAtomicCounterDecrement, "AtomicCounterDecrement"},
    {EOpAtomicCounter, "AtomicCounter"},
    {EOpAny, "any"},
    {EOpAll, "all"},
    {EOpArrayLength, "array length"},
    {EOpImageQuerySize, "imageQuerySize"},
    {EOpImageQuerySamples, "imageQuerySamples"},
    {EOpImageLoad, "imageLoad"},
    {EOpTextureQuerySize, "textureSize"},
    {EOpTextureQueryLod, "textureQueryLod"},
    {EOpTextureQueryLevels, "textureQueryLevels"},
    {EOpTextureQuerySamples, "textureSamples"},
    {EOpBitFieldReverse, "bitFieldReverse"},
    {EOpBitCount, "bitCount"},
    {EOpFindLSB, "findLSB"},
    {EOpFindMSB, "findMSB"},
};

// Only WriteOperator reads these, so the assignments listed are the ones visitBinary does not
// route to WriteCompoundAssignment. Two operators may share a label, as the vector and matrix
// forms of the matrix assignment do.
constexpr Label kBinaryDiagnostics[] = {
    {EOpMod, "mod"},
    {EOpVectorTimesMatrix, "vector-times-matrix"},
    {EOpLogicalXor, "logical-xor"},
    {EOpMatrixTimesMatrix, "matrix-multiply"},
    {EOpVectorTimesMatrixAssign, "matrix mult second child into first child"},
    {EOpMatrixTimesMatrixAssign, "matrix mult second child into first child"},
    {EOpMatrixTimesScalarAssign, "matrix scale second child into first child"},
    {EOpModAssign, "mod second child into first child"},
    {EOpAndAssign, "and second child into first child"},
    {EOpInclusiveOrAssign, "or second child into first child"},
    {EOpExclusiveOrAssign, "exclusive or second child into first child"},
    {EOpLeftShiftAssign, "left shift second child into first child"},
    {EOpRightShiftAssign, "right shift second child into first child"},
};

// The aggregate counterpart of the tables above, consulted last in WriteBuiltIn. Some operators,
// such as EOpImageQuerySize, stand here and in kUnaryDiagnostics as well: the kind of node being
// visited decides which table is searched, so both entries are needed.
constexpr Label kAggregateDiagnostics[] = {
    {EOpMul, "component-wise multiply"},
    {EOpComma, "Comma"},
    {EOpFma, "fma"},
    {EOpFrexp, "frexp"},
    {EOpLdexp, "ldexp"},
    {EOpFaceForward, "face-forward"},
    {EOpRefract, "refract"},
    {EOpInterpolateAtSample, "interpolateAtSample"},
    {EOpInterpolateAtOffset, "interpolateAtOffset"},
    {EOpOuterProduct, "outer product"},
    {EOpEmitVertex, "EmitVertex"},
    {EOpEndPrimitive, "EndPrimitive"},
    {EOpBarrier, "Barrier"},
    {EOpMemoryBarrier, "MemoryBarrier"},
    {EOpMemoryBarrierAtomicCounter, "MemoryBarrierAtomicCounter"},
    {EOpMemoryBarrierBuffer, "MemoryBarrierBuffer"},
    {EOpMemoryBarrierImage, "MemoryBarrierImage"},
    {EOpMemoryBarrierShared, "MemoryBarrierShared"},
    {EOpGroupMemoryBarrier, "GroupMemoryBarrier"},
    {EOpAtomicAdd, "AtomicAdd"},
    {EOpAtomicMin, "AtomicMin"},
    {EOpAtomicMax, "AtomicMax"},
    {EOpAtomicAnd, "AtomicAnd"},
    {EOpAtomicOr, "AtomicOr"},
    {EOpAtomicXor, "AtomicXor"},
    {EOpAtomicExchange, "AtomicExchange"},
    {EOpAtomicCompSwap, "AtomicCompSwap"},
    {EOpConstructInt, "Construct int"},
    {EOpConstructUint, "Construct uint"},
    {EOpConstructBool, "Construct bool"},
    {EOpConstructFloat, "Construct float"},
    {EOpConstructDouble, "Construct double"},
    {EOpConstructMat2x3, "Construct mat2x3"},
    {EOpConstructMat2x4, "Construct mat2x4"},
    {EOpConstructMat3x2, "Construct mat3x2"},
    {EOpConstructMat3x4, "Construct mat3x4"},
    {EOpConstructMat4x2, "Construct mat4x2"},
    {EOpConstructMat4x3, "Construct mat4x3"},
    {EOpConstructDMat2x2, "Construct dmat2"},
    {EOpConstructDMat2x3, "Construct dmat2x3"},
    {EOpConstructDMat2x4, "Construct dmat2x4"},
    {EOpConstructDMat3x2, "Construct dmat3x2"},
    {EOpConstructDMat3x3, "Construct dmat3"},
    {EOpConstructDMat3x4, "Construct dmat3x4"},
    {EOpConstructDMat4x2, "Construct dmat4x2"},
    {EOpConstructDMat4x3, "Construct dmat4x3"},
    {EOpConstructDMat4x4, "Construct dmat4"},
    {EOpConstructStruct, "Construct structure"},
    {EOpImageQuerySize, "imageQuerySize"},
    {EOpImageQuerySamples, "imageQuerySamples"},
    {EOpImageLoad, "imageLoad"},
    {EOpImageStore, "imageStore"},
    {EOpImageAtomicAdd, "imageAtomicAdd"},
    {EOpImageAtomicMin, "imageAtomicMin"},
    {EOpImageAtomicMax, "imageAtomicMax"},
    {EOpImageAtomicAnd, "imageAtomicAnd"},
    {EOpImageAtomicOr, "imageAtomicOr"},
    {EOpImageAtomicXor, "imageAtomicXor"},
    {EOpImageAtomicExchange, "imageAtomicExchange"},
    {EOpImageAtomicCompSwap, "imageAtomicCompSwap"},
    {EOpTextureQuerySize, "textureSize"},
    {EOpTextureQueryLod, "textureQueryLod"},
    {EOpTextureQueryLevels, "textureQueryLevels"},
    {EOpTextureQuerySamples, "textureSamples"},
    {EOpTextureProj, "textureProj"},
    {EOpTextureLod, "textureLod"},
    {EOpTextureOffset, "textureOffset"},
    {EOpTextureFetch, "textureFetch"},
    {EOpTextureProjOffset, "textureProjOffset"},
    {EOpTextureLodOffset, "textureLodOffset"},
    {EOpTextureProjLod, "textureProjLod"},
    {EOpTextureProjLodOffset, "textureProjLodOffset"},
    {EOpTextureGrad, "textureGrad"},
    {EOpTextureGradOffset, "textureGradOffset"},
    {EOpTextureProjGrad, "textureProjGrad"},
    {EOpTextureProjGradOffset, "textureProjGradOffset"},
    {EOpTextureGather, "textureGather"},
    {EOpTextureGatherOffset, "textureGatherOffset"},
    {EOpTextureGatherOffsets, "textureGatherOffsets"},
    {EOpAddCarry, "addCarry"},
    {EOpSubBorrow, "subBorrow"},
    {EOpUMulExtended, "uMulExtended"},
    {EOpIMulExtended, "iMulExtended"},
    {EOpBitfieldExtract, "bitfieldExtract"},
    {EOpBitfieldInsert, "bitfieldInsert"},
};

// Searches linearly and returns the first match, with the table size deduced from the array. Null
// is an ordinary answer that means the table has no entry; each caller tests it and goes on to its
// own fallback text.
template <size_t N>
const char* FindLabel(const Label (&table)[N], TOperator op) {
    const auto* found = std::find_if(std::begin(table), std::end(table), [op](const Label& l) { return l.first == op; });
    return found != std::end(table) ? found->second : nullptr;
}

// Unary translations: the texts before and after the operand.
struct UnaryForm {
    TOperator op;
    // Includes the opening parenthesis; visitUnary supplies the closing one.
    const char* open;
};

// One-argument functions and conversions whose spelling is the same for each target. A name that
// differs between targets, such as fract, belongs in the switch of visitUnary instead. EOpAtan
// here is the form with one argument; atan with two arguments arrives as an aggregate and is
// written by WriteBuiltIn.
constexpr UnaryForm kUnaryFunctions[] = {
    {EOpSin, "sin("},       {EOpCos, "cos("},     {EOpTan, "tan("},         {EOpAtan, "atan("},
    {EOpExp, "exp("},       {EOpLog, "log("},     {EOpExp2, "exp2("},       {EOpLog2, "log2("},
    {EOpSqrt, "sqrt("},     {EOpAbs, "abs("},     {EOpSign, "sign("},       {EOpFloor, "floor("},
    {EOpRound, "round("},   {EOpCeil, "ceil("},   {EOpLength, "length("},   {EOpNormalize, "normalize("},
    {EOpFwidth, "fwidth("}, {EOpConvBoolToUint, "uint("}, {EOpConvIntToUint, "uint("},
    {EOpConvFloatToUint, "uint("}, {EOpConvDoubleToUint, "uint("}, {EOpConvFloatToInt, "int("},
};

// An infix operator with the spaces around it. The syntax tree keeps grouping only in its shape,
// so the parentheses must be written again: a * (b + c) is a multiply node over an add node and
// comes out as (a * (b + c)). Without the inner pair the text would read a * b + c and mean
// something else.
struct BinaryForm {
    TOperator op;
    const char* text;
    bool parenthesised;
};

// Several tree operators map to the same text, since glslang has separate multiply operators for
// scalar, vector and matrix operands. EOpMatrixTimesVector is kept out because the HLSL family
// needs a mul call for it; WriteOperator handles it after this table.
constexpr BinaryForm kBinaryOperators[] = {
    {EOpAdd, " + ", true},
    {EOpSub, " - ", true},
    {EOpMul, " * ", true},
    {EOpVectorTimesScalar, " * ", true},
    {EOpMatrixTimesScalar, " * ", true},
    {EOpDiv, " / ", true},
    {EOpRightShift, " >> ", true},
    {EOpLeftShift, " << ", true},
    {EOpAnd, " & ", true},
    {EOpExclusiveOr, " ^ ", true},
    {EOpInclusiveOr, " | ", true},
    {EOpEqual, " == ", true},
    {EOpNotEqual, " != ", true},
    {EOpLessThan, " < ", true},
    {EOpGreaterThan, " > ", true},
    {EOpLessThanEqual, " <= ", false},
    {EOpGreaterThanEqual, " >= ", false},
    {EOpLogicalAnd, " && ", true},
    {EOpLogicalOr, " || ", true},
};

// Only the opening text varies; the separator is a comma and the close a parenthesis for each
// entry, both supplied by WriteBuiltIn.
struct FunctionForm {
    TOperator op;
    const char* open;
};

// Functions of several arguments that need no change of name or argument order between targets, so
// min of a and b is written min(a, b) everywhere.
constexpr FunctionForm kPlainFunctions[] = {
    {EOpModf, "modf("},         {EOpMin, "min("},         {EOpMax, "max("},         {EOpClamp, "clamp("},
    {EOpStep, "step("},         {EOpSmoothStep, "smoothstep("}, {EOpDistance, "distance("},
    {EOpCross, "cross("},       {EOpReflect, "reflect("},
};

// Indexed by component number, 0 for x up to 3 for w. The array also holds a terminating zero at
// index 4, so a reader has to check the range first.
const char kComponents[] = "xyzw";

} // namespace

// Returning true tells glslang to go on into the operand, whose text therefore follows on the next
// line. The parentheses hold the description of the node's type, not the operand.
bool THLSLTraverser::WriteUnaryDiagnostic(const char* label, TIntermUnary* node) {
    Out() << label << " (" << node->getCompleteString() << ")" << "\n";
    return true;
}

// The label is written as given. One that ends in a line break, as the bad aggregation text does,
// puts the argument list on a line of its own.
bool THLSLTraverser::WriteAggregateDiagnostic(const char* label, TIntermAggregate* node) {
    Out() << label;
    WriteArguments("(", node, ", ", ")");
    Out() << "\n";
    return true;
}

// Tries the target-dependent cases first, then the function table, then the diagnostic labels, and
// last a general error line. The translated forms return false through WriteUnary, since they have
// walked the operand themselves; the diagnostic forms return true.
bool THLSLTraverser::visitUnary(TVisit, TIntermUnary* node) {
    const TOperator op = node->getOp();
    // Outside an expression the node is a whole statement and has to write its own semicolon and
    // line end. The enclosing writer sets inExpression when it will do that itself.
    const bool statement = !inExpression;
    switch (op) {
    case EOpNegative: return WriteUnary("-", node, "");
    case EOpPostIncrement:
    case EOpPostDecrement:
    case EOpPreIncrement:
    case EOpPreDecrement: {
        if (!statement) Indent();
        const bool post = op == EOpPostIncrement || op == EOpPostDecrement;
        const char* sign = op == EOpPostIncrement || op == EOpPreIncrement ? "++" : "--";
        // With i++ as a statement this writes i, then ++ with the semicolon and line end; inside
        // an expression it writes just i++. The prefix forms put the sign in the opening text
        // instead, so --i gets only the statement end after the operand.
        if (post) return WriteUnary("", node, statement ? (op == EOpPostIncrement ? "++;\n" : "--;\n") : sign);
        return WriteUnary(sign, node, statement ? ";\n" : "");
    }
    case EOpConvBoolToFloat:
    case EOpConvIntToFloat:
    case EOpConvUintToFloat: {
        // The operand's vector size picks the constructor: an ivec3 operand gives size 3, and
        // WriteTypeName writes vec3 or float3 according to the current vector base. A scalar has
        // size 1 and becomes float(...). The fresh temporary type carries no qualifier of the
        // operand into the name.
        TType floatType(EbtFloat, EvqTemporary, node->getOperand()->getVectorSize());
        WriteTypeName(floatType);
        return WriteUnary("(", node, ")");
    }
    // HLSL calls this function frac, while GLSL and Metal share the name fract; HlslFamily
    // excludes Metal for that reason.
    case EOpFract: return WriteUnary(HlslFamily() ? "frac(" : "fract(", node, ")");
    default: break;
    }
    for (const UnaryForm& form : kUnaryFunctions)
        if (form.op == op) return WriteUnary(form.open, node, ")");
    if (const char* label = FindLabel(kUnaryDiagnostics, op)) return WriteUnaryDiagnostic(label, node);
    return WriteUnaryDiagnostic("ERROR: Bad unary op\n", node);
}

// Assignments go to writers that produce a whole statement with indentation and may declare the
// target. Other operators are parts of expressions and go to WriteOperator. The last argument of
// WriteCompoundAssignment says whether the statement end is written even when the node is nested.
bool THLSLTraverser::visitBinary(TVisit, TIntermBinary* node) {
    switch (node->getOp()) {
    case EOpAssign: return WriteAssignment(node);
    case EOpAddAssign: return WriteCompoundAssignment(node, " += ", false);
    case EOpSubAssign: return WriteCompoundAssignment(node, " -= ", false);
    case EOpMulAssign: return WriteCompoundAssignment(node, " *= ", false);
    case EOpVectorTimesScalarAssign: return WriteCompoundAssignment(node, " *= ", true);
    case EOpDivAssign: return WriteCompoundAssignment(node, " /= ", true);
    default: return WriteOperator(node);
    }
}

// Returns false wherever the operands have been written here, as a true result would make glslang
// visit and write them again. The diagnostic at the end has not walked them and so returns true.
bool THLSLTraverser::WriteOperator(TIntermBinary* node) {
    const TOperator op = node->getOp();
    for (const BinaryForm& form : kBinaryOperators) {
        if (form.op != op) continue;
        if (!form.parenthesised) return WriteBinary(node, form.text);
        Out() << "(";
        return WriteBinary(node, form.text, ")");
    }
    if (op == EOpMatrixTimesVector) {
        // GLSL and Metal both multiply a matrix by a vector with the plain operator.
        if (!HlslFamily()) {
            Out() << "(";
            return WriteBinary(node, " * ", ")");
        }
        // The operands are walked in reverse, so M * v becomes mul(v,M). HLSL treats a vector in
        // the first place as a row vector, which means that putting the arguments back in tree
        // order would multiply by the transpose. WriteBinary cannot be used here because it writes
        // the left operand first.
        Out() << "mul(";
        Walk(node->getRight());
        Out() << ",";
        Walk(node->getLeft());
        Out() << ")";
        return false;
    }
    if (op == EOpIndexDirect || op == EOpIndexIndirect || op == EOpIndexDirectStruct || op == EOpVectorSwizzle)
        return WriteIndex(node);
    // A missing label still leaves a visible mark in the output, so an operator that no table
    // knows is not dropped silently.
    const char* label = FindLabel(kBinaryDiagnostics, op);
    Out() << (label != nullptr ? label : "<unknown op>") << "\n";
    return true;
}

// Writes the base and then one of four selectors: a bracketed expression, a member name, a
// bracketed constant or component letters. The tests run from the specific operators to the
// general rest, so whatever reaches the end is treated as a vector access.
bool THLSLTraverser::WriteIndex(TIntermBinary* node) {
    TIntermTyped* left = node->getLeft();
    TIntermTyped* right = node->getRight();
    const TOperator op = node->getOp();
    // Walking the base first makes chained accesses come out in source order. For a[i].xy the base
    // is itself an index node and has already written a[i] when the letters are added.
    Walk(left);
    if (op == EOpIndexIndirect) {
        Out() << "[";
        Walk(right);
        Out() << "]";
        return false;
    }
    if (op == EOpIndexDirectStruct) {
        // The tree refers to a member by position only, so the name has to come from the
        // structure's type. For a structure with members a and b, index 1 writes .b. A position
        // outside the list, or one that is not constant, writes no member at all.
        const TTypeList* members = left->getType().getStruct();
        const TIntermConstantUnion* index = right->getAsConstantUnion();
        if (members == nullptr || index == nullptr) return false;
        const int32_t i = index->getConstArray()[0].getIConst();
        if (i >= 0 && size_t(i) < members->size()) Out() << "." << (*members)[size_t(i)].type->getFieldName().c_str();
        return false;
    }
    // A constant index keeps its brackets only on a named array. An index into a vector uses the
    // same operator but falls through to the letters: v[2] is written v.z.
    if (op == EOpIndexDirect && left->getAsSymbolNode() != nullptr && left->getType().isArray()) {
        Out() << "[";
        Walk(right);
        Out() << "]";
        return false;
    }
    Out() << ".";
    // Turns constant component numbers into letters. A selector that is not constant gives null
    // here and adds nothing, and a number outside 0 to 3 is skipped before it can index past the
    // letters.
    const auto letter = [&](const TIntermConstantUnion* index) {
        if (index == nullptr) return;
        const TConstUnionArray& values = index->getConstArray();
        for (int32_t i = 0; i < values.size(); ++i) {
            const int32_t component = values[i].getIConst();
            if (component >= 0 && component < 4) Out() << kComponents[component];
        }
    };
    // A swizzle of several components arrives as a sequence of constants: 2, 1, 0 becomes zyx.
    // They are read directly rather than walked, because walking would write them as numbers.
    if (TIntermAggregate* indices = right->getAsAggregate()) {
        for (TIntermNode* index : indices->getSequence()) letter(index->getAsConstantUnion());
        return false;
    }
    letter(right->getAsConstantUnion());
    return false;
}

// Two styles are written. Without bufferStyle the sampler is an ordinary first argument of a
// function. With it, texture and sampler are separate objects and sampling is a method of the
// texture, with the sampler named after the texture plus _samp; declarations and helper parameters
// have to follow that naming.
bool THLSLTraverser::WriteTexture(TIntermAggregate* node, bool fetchOffset) {
    if (!bufferStyle) {
        // The Vulkan test comes first, so that it wins whatever nonGlsl says.
        const char* open = vulkan ? "texture(" : nonGlsl ? "tex2D(" : "texture2D(";
        return WriteArguments(open, node, ", ", ")");
    }
    TIntermSequence& arguments = node->getSequence();
    TIntermSymbol* sampler = arguments.empty() ? nullptr : arguments[0]->getAsSymbolNode();
    // A sampler taken from an array element has no name to sample with.
    if (sampler == nullptr)
        return WriteAggregateDiagnostic(fetchOffset ? "textureFetchOffset" : "texture", node);
    const char* name = sampler->getName().c_str();
    Out() << name << "." << (metal ? "sample(" : "Sample(");
    // The suffix travels in the separator. For a sampler tex and a coordinate uv, an HLSL target
    // gets tex.Sample( from above, then tex, then _samp and a comma, then uv and the close:
    // tex.Sample(tex_samp, uv).
    if (!fetchOffset) return WriteArguments("", node, "_samp, ", ")");
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Argument 2 is the level of detail, which has no place in the call written here. Sampler,
        // coordinate, level and offset therefore become tex.Sample(tex_samp, coordinate, offset).
        // The loop is written out because WriteArguments cannot leave an argument out.
        if (i == 2) continue;
        if (i > 0) Out() << ", ";
        Walk(arguments[i]);
        if (i == 0) Out() << "_samp";
    }
    Out() << ")";
    return false;
}

// The return value already means whether glslang should visit the children, so it cannot also
// report an unknown operator; handled does that. It starts true and is cleared only after the
// switch and both tables have failed. A diagnostic line counts as handled.
bool THLSLTraverser::WriteBuiltIn(TIntermAggregate* node, bool& handled) {
    handled = true;
    const TOperator op = node->getOp();
    const std::string vectorBase = ShaderVectorBase();
    const std::string boolBase = ShaderBoolVectorBase();
    switch (op) {
    case EOpMod: return WriteArguments(nonGlsl ? "fmod(" : "mod(", node, ", ", ")");
    case EOpVectorEqual: return WriteArguments("", node, " == ", "");
    case EOpVectorNotEqual: return WriteArguments("", node, " != ", "");
    case EOpLessThan: return WriteArguments("", node, " < ", "");
    case EOpLessThanEqual: return WriteArguments("", node, " <= ", "");
    case EOpGreaterThanEqual: return WriteArguments("", node, " >= ", "");
    case EOpGreaterThan:
        // GLSL's > operator compares scalars only, so the function is kept there, while HLSL and
        // Metal compare vectors component by component with the operator.
        return nonGlsl ? WriteArguments("(", node, " > ", ")") : WriteArguments("greaterThan(", node, ", ", ")");
    // This is the form with two arguments, which HLSL and Metal call atan2.
    case EOpAtan: return WriteArguments(nonGlsl ? "atan2(" : "atan(", node, ", ", ")");
    // The opening text and the separator together wrap the first argument: x and y give
    // pow(abs(x), y). GLSL leaves pow undefined for a negative base, and the abs keeps the base
    // from being negative.
    case EOpPow: return WriteArguments("pow(abs(", node, "), ", ")");
    case EOpMix: return WriteArguments(HlslFamily() ? "lerp(" : "mix(", node, ", ", ")");
    // The dot product of two single floats is just their product, so it is written (a * b) instead
    // of a call. Looking at the first argument is enough because dot takes two operands of the
    // same type.
    case EOpDot: {
        const TIntermSequence& arguments = node->getSequence();
        const TIntermTyped* first = arguments.empty() ? nullptr : arguments[0]->getAsTyped();
        const bool scalar = first != nullptr && first->getBasicType() == EbtFloat && first->getVectorSize() == 1;
        return scalar ? WriteArguments("(", node, " * ", ")") : WriteArguments("dot(", node, ", ", ")");
    }
    // The joined string is a temporary that lives until the end of the full expression, so its
    // character pointer stays valid while WriteArguments runs.
    case EOpConstructVec2: return WriteArguments((vectorBase + "2(").c_str(), node, ", ", ")");
    case EOpConstructVec3: return WriteArguments((vectorBase + "3(").c_str(), node, ", ", ")");
    case EOpConstructVec4: return WriteArguments((vectorBase + "4(").c_str(), node, ", ", ")");
    case EOpConstructBVec2: return WriteArguments((boolBase + "2(").c_str(), node, ", ", ")");
    case EOpConstructBVec3: return WriteArguments((boolBase + "3(").c_str(), node, ", ", ")");
    case EOpConstructBVec4: return WriteArguments((boolBase + "4(").c_str(), node, ", ", ")");
    // Integer vector names are chosen here by target, since the shared base names cover float and
    // bool vectors only.
    case EOpConstructIVec2: return WriteArguments(nonGlsl ? "int2(" : "ivec2(", node, ", ", ")");
    case EOpConstructIVec3: return WriteArguments(nonGlsl ? "int3(" : "ivec3(", node, ", ", ")");
    case EOpConstructIVec4: return WriteArguments(nonGlsl ? "int4(" : "ivec4(", node, ", ", ")");
    case EOpConstructUVec2: return WriteArguments(nonGlsl ? "uint2(" : "uvec2(", node, ", ", ")");
    case EOpConstructUVec3: return WriteArguments(nonGlsl ? "uint3(" : "uvec3(", node, ", ", ")");
    case EOpConstructUVec4: return WriteArguments(nonGlsl ? "uint4(" : "uvec4(", node, ", ", ")");
    // Only square float matrices are translated. The other shapes, such as mat2x3, are found in
    // kAggregateDiagnostics further down.
    case EOpConstructMat2x2: return WriteArguments(nonGlsl ? "float2x2(" : "mat2(", node, ", ", ")");
    case EOpConstructMat3x3: return WriteArguments(nonGlsl ? "float3x3(" : "mat3(", node, ", ", ")");
    case EOpConstructMat4x4: return WriteArguments(nonGlsl ? "float4x4(" : "mat4(", node, ", ", ")");
    case EOpTexture: return WriteTexture(node, false);
    case EOpTextureFetchOffset: return WriteTexture(node, true);
    default: break;
    }
    for (const FunctionForm& form : kPlainFunctions)
        if (form.op == op) return WriteArguments(form.open, node, ", ", ")");
    if (const char* label = FindLabel(kAggregateDiagnostics, op)) return WriteAggregateDiagnostic(label, node);
    // The caller ignores the return value when handled is false.
    handled = false;
    return true;
}

// Structural nodes are settled here and all remaining operators are offered to WriteBuiltIn.
// Functions, parameter lists and calls have writers of their own that walk their children in the
// order the target needs.
bool THLSLTraverser::visitAggregate(TVisit, TIntermAggregate* node) {
    switch (node->getOp()) {
    // A sequence has no text of its own; returning true lets glslang visit its statements one by
    // one in order.
    case EOpSequence: return true;
    // These are the stage's globals, not statements. Visiting them would write bare names into the
    // output, so the subtree is skipped; Globals supplies them where a writer needs them.
    case EOpLinkerObjects: return false;
    case EOpNull: Out() << "ERROR: " << "node is still EOpNull!" << "\n"; return true;
    case EOpFunction: return WriteFunction(node);
    case EOpParameters: return WriteParameters(node);
    case EOpFunctionCall: return WriteCall(node);
    default: break;
    }
    bool handled = false;
    const bool result = WriteBuiltIn(node, handled);
    if (handled) return result;
    return WriteAggregateDiagnostic("ERROR: Bad aggregation op\n", node);
}
