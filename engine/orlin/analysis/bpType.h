#pragma once

// The type descriptor of the script language, a plain value: kind code, ref
// mark, name symbol and template arguments as written, plus the class or
// enum that type resolution finds for the name (borrowed, never owned).
// Copies copy the arguments deeply.
//
// Kinds: 0 void, 1, 2 and 23 placeholders still to be inferred, 3 any,
// 4 bool, 5 int, 6 char, 7 float, 8 double, 9 long, 10 enum, 11 string,
// 12 class instance (and every written name before resolution), 13 struct,
// 14 array, 16 function pointer, 17 member-function pointer, 18 closure,
// 19 range, 20 a class used as a value, 21 native handle, 22 byte.

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
struct CompileContext;
class EnumDef;
class FunctionDef;
class INode;

enum TypeKind : uint8_t {
    kTypeVoid = 0,
    kTypeInfer = 1,
    kTypePending = 2,
    kTypeAny = 3,
    kTypeBool = 4,
    kTypeInt = 5,
    kTypeChar = 6,
    kTypeFloat = 7,
    kTypeDouble = 8,
    kTypeLong = 9,
    kTypeEnum = 10,
    kTypeString = 11,
    kTypeClass = 12,
    kTypeStruct = 13,
    kTypeArray = 14,
    kTypeFuncPtr = 16,
    kTypeMemFuncPtr = 17,
    kTypeFunc = 18,
    kTypeRange = 19,
    kTypeClassValue = 20,
    kTypeIntPtr = 21,
    kTypeByte = 22,
    kTypePendingBlocks = 23,
};

class bpType {
public:
    uint8_t kind = kTypeVoid;
    uint8_t isRef = 0;
    int16_t name = 0;
    std::vector<bpType> args;
    ClassDef* classDef = nullptr;
    EnumDef* enumDef = nullptr;

    bpType() = default;
    explicit bpType(uint8_t kind, uint8_t isRef = 0) : kind(kind), isRef(isRef) {}
    bpType(uint8_t kind, const bpType& arg);
    bpType(uint8_t kind, bpType&& arg);
    bpType(uint8_t kind, const bpType& first, const bpType& second);
    bpType(uint8_t kind, const bpType& first, const bpType& second, const bpType& third);
    // name: interned; a null text gives 0.
    bpType(uint8_t kind, const char* nameText, const bpType& arg);
    // One argument made fresh of argKind (the built-in arrays of char,
    // string, int, byte and float elements).
    bpType(uint8_t kind, uint8_t argKind, uint8_t isRef);
    // A class type named by text, as the engine writes base types (a null
    // text gives the name 0).
    static bpType ClassNamed(const char* nameText);

    // Structural equality: kinds, arguments, and for classes, structs and
    // handles the name, where "object" also equals "null" (one-sided).
    // isRef, classDef and enumDef are never compared.
    bool Equals(const bpType& other) const;
    bool operator==(const bpType& other) const { return Equals(other); }
    bool operator!=(const bpType& other) const { return !Equals(other); }
    // Same argument count and all arguments but the last (a function type's
    // return type) equal.
    bool SameParameters(const bpType& other) const;
    // A copy with the template parameters replaced by their arguments; the
    // result is unresolved.
    bpType Substitute(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) const;
    // Completes a written type in place against the class and enum tables:
    // attaches the class or enum, corrects the kind, resolves the template
    // arguments and finds or makes the classes of arrays, closures and
    // template instances. False after an error, reported at node (may be
    // null). Resolving a resolved type again finds the same entries.
    bool Resolve(CompileContext& context, INode* node);
    // Function types: the same kind and, after the receiver (never
    // compared), the same parameter and return types. A class, struct or
    // handle type: the same kind and name.
    bool SameSignature(const bpType& other) const;
    // A copy with isRef set, for the temporary through which generated code
    // reaches an accessed object.
    bpType AsReference() const;
    // Bytes of a value; a struct's needs its resolved class.
    int32_t ByteSize() const;
    // Class instances, arrays and closures: reference-counted objects.
    bool IsReferenceType() const;
    // String, struct, range.
    bool IsStructLike() const;
};

// The source text of a type; omitRef leaves out the "ref " prefix.
std::string TypeToString(const bpType& type, bool omitRef = false);
// The fixed text of a kind without a name ("void", "int", ...).
std::string PrimitiveTypeName(const bpType& type);
// The types of the non-null nodes, joined with ", ".
std::string ArgumentTypesText(const std::vector<INode*>& nodes);
// The types of the non-null functions, joined with ", ".
std::string CandidateTypesText(const std::vector<FunctionDef*>& functions);

// Shared constant descriptors; code generation's start-up fills the classDef
// of VoidType, IntPtrType and AnyEnumType.
extern bpType VoidType;
extern bpType BoolType;
extern bpType IntType;
extern bpType CharType;
extern bpType FloatType;
extern bpType DoubleType;
extern bpType LongType;
extern bpType AnyEnumType;
extern bpType StringType;
extern bpType NullType;
extern bpType WStringType;
extern bpType ByteType;
extern bpType IntPtrType;
