/*
 * Builds, compares, rewrites, measures and prints type descriptors. A descriptor is a tree through
 * its args, so equality, substitution and printing recurse over it, and none of them resolves a
 * name or creates a class. The printed text matters beyond messages: type resolution interns it as
 * the name of template instances, closure classes and array classes, so a change in its format can
 * change which types share a class. Sizes of structs come from the attached class and so need a
 * resolved type.
 */
#include "orlin/analysis/bpType.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/INode.h"
#include "orlin/analysis/SymbolTable.h"

bpType VoidType(kTypeVoid);
bpType BoolType(kTypeBool);
bpType IntType(kTypeInt);
bpType CharType(kTypeChar);
bpType FloatType(kTypeFloat);
bpType DoubleType(kTypeDouble);
bpType LongType(kTypeLong);
bpType AnyEnumType(kTypeEnum);
bpType StringType(kTypeString);
// The type of null is a class type with a reserved name, which Equals and AppendType treat
// specially.
bpType NullType = [] {
    bpType type(kTypeClass);
    type.name = kSymNull;
    return type;
}();
bpType WStringType = [] {
    bpType type(kTypeStruct);
    type.name = kSymWstring;
    return type;
}();
bpType ByteType(kTypeByte);
bpType IntPtrType(kTypeIntPtr);

bpType::bpType(uint8_t kind, const bpType& arg) : kind(kind), args{arg} {}

bpType::bpType(uint8_t kind, bpType&& arg) : kind(kind) {
    // An initializer list would copy the argument with its whole tree; pushing it moves it
    // instead.
    args.push_back(std::move(arg));
}

bpType::bpType(uint8_t kind, const bpType& first, const bpType& second) : kind(kind), args{first, second} {}

bpType::bpType(uint8_t kind, const bpType& first, const bpType& second, const bpType& third)
    : kind(kind), args{first, second, third} {}

bpType::bpType(uint8_t kind, const char* nameText, const bpType& arg)
    : kind(kind), name(nameText == nullptr ? int16_t{0} : InternSymbol(nameText)), args{arg} {}

bpType::bpType(uint8_t kind, uint8_t argKind, uint8_t isRef)
    : kind(kind), isRef(isRef), args{bpType(argKind)} {}

bool bpType::Equals(const bpType& other) const {
    if (kind != other.kind || args.size() != other.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].Equals(other.args[i])) return false;
    // For other kinds the name doesn't count. The order of the sides matters: object.Equals(null)
    // holds and null.Equals(object) doesn't. A null type doesn't equal a string, as the kinds
    // already differ.
    if (kind == kTypeClass || kind == kTypeStruct || kind == kTypeIntPtr)
        return name == other.name || (other.name == kSymNull && name == kSymObject);
    return true;
}

// Kinds of the two types themselves are not compared, so Func<int,bool> and FuncPtr<int,void>
// match. The bound is written i + 1 < size because size - 1 would wrap around for an empty list.
bool bpType::SameParameters(const bpType& other) const {
    if (args.size() != other.args.size()) return false;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (!args[i].Equals(other.args[i])) return false;
    return true;
}

// A type parameter is written as a plain name, so it is looked for in the class and struct kinds.
// With K and V bound to int and string, ref V becomes ref string, and List<V> becomes List<string>
// through the recursion over the arguments.
bpType bpType::Substitute(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) const {
    if (kind == kTypeClass || kind == kTypeStruct) {
        for (size_t i = 0; i < params.size() && i < arguments.size(); ++i) {
            if (params[i] != name) continue;
            bpType bound = arguments[i];
            // The mark is added but not removed: a ref on the argument survives a parameter
            // written without one.
            if (isRef != 0) bound.isRef = 1;
            return bound;
        }
    }
    // Built fresh instead of copied, so classDef and enumDef start out null.
    bpType result(kind, isRef);
    result.name = name;
    result.args.reserve(args.size());
    for (const bpType& arg : args)
        result.args.push_back(arg.Substitute(params, arguments));
    return result;
}

int32_t bpType::ByteSize() const {
    switch (kind) {
    case kTypeBool:
    case kTypeByte:
        return 1;
    case kTypeInt:
    case kTypeChar:
    case kTypeFloat:
    case kTypeEnum:
        return 4;
    case kTypeStruct:
        // A struct that isn't resolved yet gives 0, so resolve the type before its size is used
        // for a layout.
        return classDef != nullptr ? classDef->valueSize : 0;
    case kTypeRange:
        return 16;
    case kTypeAny:
    case kTypeDouble:
    case kTypeLong:
    case kTypeString:
    case kTypeClass:
    case kTypeArray:
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
    case kTypeFunc:
    case kTypeClassValue:
    case kTypeIntPtr:
        return 8;
    default:
        return 0;
    }
}

bool bpType::IsReferenceType() const {
    return kind == kTypeClass || kind == kTypeArray || kind == kTypeFunc;
}

bool bpType::IsStructLike() const {
    return kind == kTypeString || kind == kTypeStruct || kind == kTypeRange;
}

std::string PrimitiveTypeName(const bpType& type) {
    switch (type.kind) {
    case kTypeVoid:
        return "void";
    case kTypeInfer:
    case kTypePending:
    case kTypePendingBlocks:
        return "<>";
    case kTypeAny:
        return "any";
    case kTypeBool:
        return "bool";
    case kTypeInt:
        return "int";
    case kTypeChar:
        return "char";
    case kTypeFloat:
        return "float";
    case kTypeDouble:
        return "double";
    case kTypeLong:
        return "long";
    case kTypeEnum:
        return SymbolName(type.name);
    case kTypeString:
        return "string";
    case kTypeClassValue:
        return "type";
    case kTypeByte:
        return "byte";
    default:
        return "";
    }
}

namespace {

void AppendType(std::string& text, const bpType& type, bool omitRef);

void AppendArguments(std::string& text, const bpType& type) {
    for (size_t i = 0; i < type.args.size(); ++i) {
        if (i > 0) text += ',';
        // omitRef isn't passed down: it concerns the outermost type, and a ref inside the
        // arguments stays in the text.
        AppendType(text, type.args[i], false);
    }
}

void AppendWrapped(std::string& text, const char* head, const bpType& type) {
    text += head;
    text += '<';
    AppendArguments(text, type);
    text += '>';
}

const char* FunctionHead(uint8_t kind) {
    if (kind == kTypeFuncPtr) return "FuncPtr";
    return kind == kTypeMemFuncPtr ? "MemFuncPtr" : "Func";
}

// Into one buffer: a type nested hundreds of levels deep (a stored unit's
// may be) would otherwise copy its inner text once per level.
void AppendType(std::string& text, const bpType& type, bool omitRef) {
    const char* prefix = type.isRef == 1 && !omitRef ? "ref " : "";
    const char* name = SymbolName(type.name);
    switch (type.kind) {
    case kTypeClass:
        // Printed as object, so an array or instance over the null type gets the same name as one
        // over object.
        if (type.name == kSymNull) {
            text += "object";
            return;
        }
        text += prefix;
        if (type.args.empty())
            text += name;
        else
            AppendWrapped(text, name, type);
        return;
    case kTypeStruct:
        if (type.args.empty())
            text += name;
        else
            AppendWrapped(text, name, type);
        return;
    case kTypeArray:
        if (type.args.size() != 1) {
            text += "Array";
            return;
        }
        text += prefix;
        AppendType(text, type.args[0], false);
        text += "[]";
        return;
    case kTypeFuncPtr:
    case kTypeMemFuncPtr:
    case kTypeFunc:
        text += prefix;
        AppendWrapped(text, FunctionHead(type.kind), type);
        return;
    case kTypeRange:
        text += prefix;
        text += "range";
        return;
    case kTypeClassValue:
        text += "Class<";
        text += name;
        text += '>';
        return;
    case kTypeIntPtr:
        text += prefix;
        text += type.name == 0 ? "IntPtr" : name;
        return;
    default:
        text += prefix;
        text += PrimitiveTypeName(type);
        return;
    }
}

} // namespace

std::string TypeToString(const bpType& type, bool omitRef) {
    std::string text;
    AppendType(text, type, omitRef);
    return text;
}

std::string ArgumentTypesText(const std::vector<INode*>& nodes) {
    std::string text;
    for (INode* node : nodes) {
        if (node == nullptr) continue;
        const bpType* type = node->GetType();
        // The separator depends on the text so far and not on the index, so null nodes skipped at
        // the front leave no leading comma.
        if (!text.empty()) text += ", ";
        if (type != nullptr) AppendType(text, *type, false);
    }
    return text;
}

std::string CandidateTypesText(const std::vector<FunctionDef*>& functions) {
    std::string text;
    for (FunctionDef* function : functions) {
        if (function == nullptr) continue;
        if (!text.empty()) text += ", ";
        // A non-null function must have a type by now, since the pointer is used without a test.
        AppendType(text, *function->GetType(), false);
    }
    return text;
}
