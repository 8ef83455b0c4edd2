// What the engine builds its script API from: native function declarations
// known by type only, class types named by text, and the reference copy of
// a type that code generation uses for access temporaries.

#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <cstdint>

namespace {

// Codes below this bound name operations that code generation emits inline.
constexpr uintptr_t kFirstCalledEntry = 2000;

} // namespace

// The signature lives in type.args, parameters first and return type last, so one parameter gives
// two entries with the return type at index 1. The longer constructors keep this layout.
FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType parameter)
    : INode(kTagFunctionDef, 0), name(name), nativeEntry(nativeEntry) {
    type.kind = kTypeFuncPtr;
    type.args.reserve(2);
    type.args.push_back(std::move(parameter));
    type.args.push_back(returnType);
}

// Wraps the bare kind in a bpType and delegates, so both forms build the same signature.
FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, uint8_t parameterKind)
    : FunctionDef(name, nativeEntry, returnType, bpType(parameterKind)) {}

FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second)
    : INode(kTagFunctionDef, 0), name(name), nativeEntry(nativeEntry) {
    type.kind = kTypeFuncPtr;
    type.args.reserve(3);
    type.args.push_back(std::move(first));
    type.args.push_back(std::move(second));
    type.args.push_back(returnType);
}

FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second,
                         bpType third)
    : INode(kTagFunctionDef, 0), name(name), nativeEntry(nativeEntry) {
    type.kind = kTypeFuncPtr;
    type.args.reserve(4);
    type.args.push_back(std::move(first));
    type.args.push_back(std::move(second));
    type.args.push_back(std::move(third));
    type.args.push_back(returnType);
}

FunctionDef::FunctionDef(int16_t name, void* nativeEntry, const bpType& returnType, bpType first, bpType second,
                         bpType third, bpType fourth, bpType fifth)
    : INode(kTagFunctionDef, 0), name(name), nativeEntry(nativeEntry) {
    type.kind = kTypeFuncPtr;
    type.args.reserve(6);
    // The list holds addresses because the elements of an initializer list are const: a list of
    // bpType would force copies instead of moves. Five parameters and the return type fill the six
    // reserved places.
    for (bpType* parameter : {&first, &second, &third, &fourth, &fifth}) type.args.push_back(std::move(*parameter));
    type.args.push_back(returnType);
}

// nativeEntry doubles as a small code or a real address. 1 to 1999 are inline operations; null and
// 2000 upwards are not.
bool FunctionDef::IsInlineOperation() const {
    const auto entry = reinterpret_cast<uintptr_t>(nativeEntry);
    return entry >= 1 && entry < kFirstCalledEntry;
}

// Sets only the kind and name, leaving classDef unset here. Null text gives symbol 0 without
// interning anything.
bpType bpType::ClassNamed(const char* nameText) {
    bpType type(kTypeClass);
    type.name = nameText == nullptr ? int16_t{0} : InternSymbol(nameText);
    return type;
}

// Works on a copy, so the type it is called on keeps its own isRef.
bpType bpType::AsReference() const {
    bpType copy(*this);
    copy.isRef = 1;
    return copy;
}
