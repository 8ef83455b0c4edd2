// The implicit-conversion rule of the language. Two of its comparisons are
// stricter than a kind check: array element classes must be related (a Dog[]
// passed as Car[] would call Car's slots on a Dog), and two enums must be
// the same enum.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

namespace {

// The two class names that take an array, function or IntPtr value in ExpectType without a closer
// comparison.
bool IsRootName(int16_t name) {
    return name == kSymObject || name == kSymPobject;
}

// Answers false in every case, so a caller can return the result directly; silent drops the
// message and leaves the answer unchanged.
bool Mismatch(CompileContext& context, const bpType& expected, const bpType& actual, const INode* node, bool silent) {
    if (!silent)
        context.AddError(node, FormatMessage("unexpected type %s, expected %s", TypeToString(actual),
                                             TypeToString(expected)));
    return false;
}

bool SameEnum(const bpType& expected, const bpType& actual) {
    // The shared enum type (no name) takes any enum.
    return expected.name == 0 || expected.name == actual.name;
}

// Element types of two arrays: the same kind, and for named elements a
// related class or the very same struct, handle or enum.
bool ElementsMatch(const bpType& expected, const bpType& actual) {
    // The char to int conversion of ExpectType is not repeated for elements, so a char[] is
    // refused where an int[] is expected.
    if (expected.kind != actual.kind) return false;
    switch (expected.kind) {
    case kTypeClass:
        if (expected.name == actual.name || actual.name == kSymNull) return true;
        return expected.classDef != nullptr && actual.classDef != nullptr &&
               ClassDef::Inherits(expected.classDef, actual.classDef);
    case kTypeStruct:
    case kTypeIntPtr:
        return expected.name == actual.name;
    case kTypeEnum:
        return SameEnum(expected, actual);
    // Nested arrays are compared level by level: int[][] against int[][] goes down twice and ends
    // at int against int. A level without an element type fails.
    case kTypeArray:
        return !expected.args.empty() && !actual.args.empty() && ElementsMatch(expected.args[0], actual.args[0]);
    default:
        return true;
    }
}

bool ArraysMatch(CompileContext& context, const bpType& expected, const bpType& actual, const INode* node,
                 bool silent) {
    // An array type that carries no element type cannot be compared and counts as a mismatch.
    if (!expected.args.empty() && !actual.args.empty() && ElementsMatch(expected.args[0], actual.args[0]))
        return true;
    if (!silent)
        context.AddError(node, FormatMessage("unexpected array type %s, expected %s", TypeToString(actual),
                                             TypeToString(expected)));
    return false;
}

bool ClassesMatch(CompileContext& context, const bpType& expected, const bpType& actual, const INode* node,
                  bool silent) {
    bool ok = expected.name == actual.name || actual.name == kSymNull ||
              ClassDef::Inherits(expected.classDef, actual.classDef);
    if (expected.args.size() == actual.args.size()) {
        // The loop goes on after a failure so that each wrong type argument gets its own message,
        // followed by the one for the whole object below.
        for (size_t i = 0; i < expected.args.size(); ++i)
            if (!context.ExpectType(&expected.args[i], &actual.args[i], node, silent)) ok = false;
    } else if (expected.name != kSymObject) {
        // With different numbers of type arguments, only a class whose immediate base is the
        // expected one passes, unless Object is expected. A class without arguments thus fits a
        // base that has one, but a class two levels down does not.
        const bool directBase = expected.classDef != nullptr && actual.classDef != nullptr &&
                                actual.classDef->baseClass == expected.classDef;
        if (!directBase) ok = false;
    }
    if (ok) return true;
    if (!silent)
        context.AddError(node, FormatMessage("can't convert object %s to expected %s", TypeToString(actual),
                                             TypeToString(expected)));
    return false;
}

bool FunctionsMatch(CompileContext& context, const bpType& expected, const bpType& actual, const INode* node,
                    bool silent) {
    if (expected.args.size() != actual.args.size()) return Mismatch(context, expected, actual, node, silent);
    // The nested call has already reported the argument that failed, so no second message is added
    // for the whole function type.
    for (size_t i = 0; i < expected.args.size(); ++i)
        if (!context.ExpectType(&expected.args[i], &actual.args[i], node, silent)) return false;
    return true;
}

} // namespace

// The exceptions for null and for boxed values come first, then the kind, then the reference mark,
// and last the details of the kind. A missing type on either side fails without a message.
bool CompileContext::ExpectType(const bpType* expectedPtr, const bpType* actualPtr, const INode* node, bool silent) {
    if (expectedPtr == nullptr || actualPtr == nullptr) return false;
    const bpType& expected = *expectedPtr;
    const bpType& actual = *actualPtr;
    if (expected.kind == kTypeClass) {
        const bool boxed = actual.kind == kTypeArray || actual.kind == kTypeFunc || actual.kind == kTypeIntPtr;
        if (boxed && IsRootName(expected.name)) return true;
        if (actual.name == kSymNull && actual.kind == kTypeClass) return true;
        // An array has a class of its own but is not compared as one: it passes for the shared
        // array class or the immediate base of its own class, and is refused otherwise.
        if (actual.kind == kTypeArray) {
            if (expected.classDef != nullptr &&
                (expected.classDef == &ArrayClass() ||
                 (actual.classDef != nullptr && actual.classDef->baseClass == expected.classDef)))
                return true;
            return Mismatch(*this, expected, actual, node, silent);
        }
        if (actual.kind != kTypeClass) return Mismatch(*this, expected, actual, node, silent);
    } else {
        // The type of null has the class kind, so it would fail the kind comparison below. Arrays,
        // functions and IntPtr accept it here; an int or a string does not.
        const bool nullable = expected.kind == kTypeArray || expected.kind == kTypeFunc || expected.kind == kTypeIntPtr;
        if (actual.kind == kTypeClass && actual.name == kSymNull && nullable) return true;
        if (expected.kind == kTypeIntPtr) {
            if (actual.kind == kTypeFuncPtr || actual.kind == kTypeMemFuncPtr) return true;
            if (actual.kind != kTypeIntPtr) return Mismatch(*this, expected, actual, node, silent);
        } else if (expected.kind != actual.kind && !(actual.kind == kTypeChar && expected.kind == kTypeInt)) {
            // Char converts to int but not back: expected int with actual char passes, expected
            // char with actual int ends here.
            return Mismatch(*this, expected, actual, node, silent);
        }
    }
    // A reference and a plain value do not stand in for each other; AssignNode::Check clears the
    // mark on its copy of the target type for this comparison.
    if (expected.isRef != actual.isRef) return Mismatch(*this, expected, actual, node, silent);
    switch (expected.kind) {
    case kTypeArray:
        return ArraysMatch(*this, expected, actual, node, silent);
    case kTypeClass:
        return ClassesMatch(*this, expected, actual, node, silent);
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
    case kTypeFunc:
        return FunctionsMatch(*this, expected, actual, node, silent);
    case kTypeEnum:
        // An int converts to an enum only by an explicit cast.
        return SameEnum(expected, actual) ? true : Mismatch(*this, expected, actual, node, silent);
    default:
        return true;
    }
}
