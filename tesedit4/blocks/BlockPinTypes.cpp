// Pin type questions of the canvas, answered by the checker's types.

#include "blocks/BlockPinTypes.h"

#include "blocks/BlockGeneration.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

namespace {

// The test goes by the order of the kind numbers, so renumbering kinds changes which pins "any"
// may link to. "any" itself does not count as data.
bool IsDataKind(uint8_t kind) {
    return kind > kTypeAny;
}

// A pin without a type reads as one shared default type, which spares the callers a null test.
// Otherwise the reference points into the pin's own type and lives no longer than that does.
const bpType& TypeOf(const BlockPin& pin) {
    static const bpType none;
    return pin.type != nullptr ? *pin.type : none;
}

// ConversionBetween writes both spellings as ".ctor" and takes the class name from the other end
// of the link when this holds.
bool IsConstructor(const FunctionDef& function) {
    const std::string name = SymbolName(function.name);
    return name == "Init" || name == ".ctor";
}

// The block model names a call by its signature's type list (receiver,
// parameters, result): "ToString(int, string)".
std::string SignatureText(const FunctionDef& function) {
    std::string text;
    for (const bpType& arg : function.type.args) text += (text.empty() ? "" : ", ") + TypeToString(arg);
    return "(" + text + ")";
}

// The resolved class definition's name wins; the type's own name symbol serves only when no
// definition is attached.
std::string ClassText(const bpType& type) {
    if (type.classDef != nullptr) return SymbolName(type.classDef->name);
    return SymbolName(type.name);
}

} // namespace

bool PinsCompatible(const BlockPin& output, const BlockPin& input) {
    const bpType& out = TypeOf(output);
    const bpType& in = TypeOf(input);
    if (out.Equals(in)) return true;
    // The input's class goes first, as the base. Swapped, the test would let a base class value
    // into a pin that wants a derived class.
    if (out.classDef != nullptr && in.classDef != nullptr && ClassDef::Inherits(in.classDef, out.classDef))
        return true;
    // Two "any" pins fail this line, because "any" is not a data kind; only the equality test
    // above can join them.
    return (out.kind == kTypeAny && IsDataKind(in.kind)) || (in.kind == kTypeAny && IsDataKind(out.kind));
}

std::optional<BlockConversion> ConversionBetween(const BlockPin& output, const BlockPin& input) {
    FunctionDef* call = FindConversion(output, input);
    if (call == nullptr) return std::nullopt;
    const bool construct = IsConstructor(*call);
    BlockConversion made;
    // A constructor belongs to the class being made, so the input's type names it. Any other
    // conversion is named by the class of the value being converted, the output's.
    made.className = ClassText(construct ? TypeOf(input) : TypeOf(output));
    made.funcName = (construct ? std::string(".ctor") : std::string(SymbolName(call->name))) + SignatureText(*call);
    return made;
}

// The last entry of the list is the result. For an int field of class A the getter's list is A,
// int and the setter's is A, int, void; a static field drops the A. The order of the pushes is
// therefore part of the meaning.
std::string AccessorSignature(const BlockModel& field, const std::string& ownerClass, bool isStatic, bool setter) {
    bpType signature(kTypeFuncPtr);
    if (!isStatic) {
        bpType owner(kTypeClass);
        owner.name = InternSymbol(ownerClass);
        signature.args.push_back(owner);
    }
    // A field with no configured type is written as "any".
    signature.args.push_back(field.classType != nullptr ? *field.classType : bpType(kTypeAny));
    if (setter) signature.args.push_back(bpType(kTypeVoid));
    return TypeToString(signature);
}

std::string SignatureEntryText(const BlockModel& config, size_t n) {
    if (config.classType == nullptr || n >= config.classType->args.size()) return {};
    return TypeToString(config.classType->args[n]);
}

std::string ConfiguredTypeText(const BlockModel& config) {
    return config.classType != nullptr ? TypeToString(*config.classType) : std::string();
}

std::string ElementTypeText(const BlockModel& config) {
    return config.elementType != nullptr ? TypeToString(*config.elementType) : std::string();
}

bool IsExecPin(const BlockPin& pin) {
    return TypeOf(pin).kind == kTypePending;
}

std::string PinDescription(const BlockPin& pin) {
    return TypeToString(TypeOf(pin)) + " " + pin.name;
}

bool NameRowTexts(const BlockModel& config, int32_t hit, std::string& type, std::string& name) {
    constexpr int32_t kFirstNameRow = 2000;
    if (config.blockType == BlockKindForeach || config.blockType == BlockKindLocalVariable) {
        type = config.blockType == BlockKindForeach ? ElementTypeText(config) : ConfiguredTypeText(config);
        name = config.funcName;
        return true;
    }
    // A hit below 2000 wraps to a huge index here, so n means something only after the range test
    // on the next line. Hit 2003 gives n = 3.
    const size_t n = size_t(hit - kFirstNameRow);
    if (hit < kFirstNameRow || n >= config.names.size()) return false;
    // Names and signature entries share one index. When the signature is shorter than the name
    // list the type comes back empty and the row still counts as carrying something.
    type = SignatureEntryText(config, n);
    name = config.names[n];
    return true;
}
