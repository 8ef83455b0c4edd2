#pragma once

// The first stage of the engine's script API: the sixteen source names of
// the built-in type kinds, the root classes "object" and "pobject", the
// classes of strings (with a few native methods, their codes those of
// inline operations), of the operators of ints, floats and bools, of enums,
// of IntPtr and of arrays' base "Enumerable", one engine enum, the class
// Debug with its Print, and four engine functions, two of which suspend
// their caller (the script loader enters their addresses), one of which
// (Print) writes a text. The binding tables (EngineBindings.h) declare the
// rest of the API over it in the player. Call it once at start-up, before
// any script is compiled; a tree built before it takes every type name for
// a class name. Calling it again changes nothing. What it declares lives
// until exit. Compiling code declares it through RegisterScriptApi
// (NativeClassTable.h), which puts the number classes of the native class
// index in place of these primitive ones.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/codegen/ScriptPrint.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine_api_standin {

// What the stand-in declares, kept until exit.
struct Declarations {
    std::vector<std::unique_ptr<INode>> nodes;
    std::vector<std::unique_ptr<EngineGlobal>> globals;
    std::vector<std::unique_ptr<bpType>> types;
};

inline Declarations& Kept() {
    static Declarations kept;
    return kept;
}

inline ClassDef* NativeClass(const char* name) {
    auto* declared = new ClassDef();
    Kept().nodes.emplace_back(declared);
    declared->name = InternSymbol(name);
    BuiltinClassTable().FindOrInsert(declared->name) = declared;
    return declared;
}

// A native method known by its parameter types, emitted inline by code.
inline void AddMethod(ClassDef& owner, const char* name, uintptr_t code, const bpType& returns,
                      std::vector<bpType> parameters) {
    auto* method = new FunctionDef(InternSymbol(name), reinterpret_cast<void*>(code), returns);
    method->type.args.clear();
    for (bpType& parameter : parameters) method->type.args.push_back(std::move(parameter));
    method->type.args.push_back(returns);
    method->returnType = bpType();
    method->functionKind = kFunctionNativeMethod;
    method->owner = &owner;
    owner.methods.push_back(method);
}

// The classes that carry the operators of values of a primitive kind (the
// front end turns "a + b" into a.Add(b)), each operator one inline code.
inline void AddOperators(ClassDef& owner, uintptr_t& code, const bpType& self,
                         std::initializer_list<const char*> names, const bpType& returns) {
    for (const char* name : names) AddMethod(owner, name, code++, returns, {self});
}

inline void RegisterPrimitiveClasses() {
    uintptr_t code = 200;
    ClassDef* ints = NativeClass("__int");
    AddOperators(*ints, code, IntType, {"Add", "Sub", "Mul", "Div", "Mod", "Shl", "Shr", "Band", "Bor", "Xor"}, IntType);
    AddOperators(*ints, code, IntType, {"Eq", "Neq", "Le", "Leq", "Ge", "Geq"}, BoolType);
    AddOperators(*ints, code, IntType, {"AddAssign", "SubAssign", "MulAssign", "DivAssign", "ModAssign"}, VoidType);
    AddMethod(*ints, "Inc", code++, VoidType, {});
    AddMethod(*ints, "Dec", code++, VoidType, {});
    AddMethod(*ints, "Neg", code++, IntType, {});
    AddMethod(*ints, "ToString", code++, StringType, {});
    KindClassTable().FindOrInsert(kTypeInt) = ints;
    ClassDef* floats = NativeClass("__float");
    AddOperators(*floats, code, FloatType, {"Add", "Sub", "Mul", "Div"}, FloatType);
    AddOperators(*floats, code, FloatType, {"Eq", "Neq", "Le", "Leq", "Ge", "Geq"}, BoolType);
    AddMethod(*floats, "ToString", code++, StringType, {});
    KindClassTable().FindOrInsert(kTypeFloat) = floats;
    ClassDef* bools = NativeClass("__bool");
    AddOperators(*bools, code, BoolType, {"And", "Or", "Eq", "Neq"}, BoolType);
    AddMethod(*bools, "Not", code++, BoolType, {});
    AddMethod(*bools, "ToString", code++, StringType, {});
    KindClassTable().FindOrInsert(kTypeBool) = bools;
    AddMethod(*ints, "Bnot", code++, IntType, {});
    AddOperators(*floats, code, FloatType, {"Mod"}, FloatType);
    AddOperators(*floats, code, FloatType, {"ModAssign"}, VoidType);
}

// Debug.Print: the text in the log at level 2.
inline void DebugPrintNative(const std::string* text) {
    if (GetLogLevel() >= 2) Log(2, L"%s", wxString::FromCStr(text != nullptr ? text->c_str() : "").wc_str());
}

// The reader of Debug.Stack (a text of the running script's trace); the
// code layer sets it before the first registration, a unit without it
// declares no Stack.
inline void*& DebugStackReader() {
    static void* reader = nullptr;
    return reader;
}

inline void AddDebugStack(ClassDef& debug) {
    auto* stack = new FieldDef();
    stack->owner = &debug;
    stack->name = InternSymbol("Stack");
    stack->type = StringType;
    stack->nativeGetter = DebugStackReader();
    stack->isReadOnly = 1;
    stack->isStatic = 1;
    debug.fields.push_back(stack);
}

inline void AddStaticNative(ClassDef& owner, const char* name, void* entry, const bpType& returns, bpType parameter) {
    auto* function = new FunctionDef(InternSymbol(name), entry, returns, std::move(parameter));
    function->isStatic = 1;
    function->owner = &owner;
    owner.methods.push_back(function);
}

// A global name that stands for a static member of a class.
inline void AddGlobalAlias(const char* name, const char* owner, const char* member) {
    Kept().globals.push_back(std::make_unique<EngineGlobal>());
    Kept().globals.back()->aliasOwner = InternSymbol(owner);
    Kept().globals.back()->aliasMember = InternSymbol(member);
    EngineGlobalTable().FindOrInsert(InternSymbol(name)) = Kept().globals.back().get();
}

inline void AddGlobal(const char* name, bpType type, uint8_t suspendsCaller, void* address = nullptr) {
    Kept().types.push_back(std::make_unique<bpType>(std::move(type)));
    Kept().globals.push_back(std::make_unique<EngineGlobal>(EngineGlobal{Kept().types.back().get(), address,
                                                                         suspendsCaller}));
    EngineGlobalTable().FindOrInsert(InternSymbol(name)) = Kept().globals.back().get();
}

inline void RegisterDeclarations() {
    CompileContext context;
    context.isLibraryUnit = true;
    ClassDef* objects = NativeClass("object");
    AddMethod(*objects, "Assign", 90, VoidType, {bpType::ClassNamed("object")});
    AddMethod(*objects, "Eq", 92, BoolType, {bpType::ClassNamed("object")});
    AddMethod(*objects, "Neq", 93, BoolType, {bpType::ClassNamed("object")});
    ClassDef* handles = NativeClass("pobject");
    handles->isHandle = 1;
    AddMethod(*handles, "Assign", 91, VoidType, {bpType::ClassNamed("pobject")});
    // Engine objects' addresses compare as plain words, with null too.
    AddMethod(*handles, "Eq", 92, BoolType, {bpType(kTypeIntPtr)});
    AddMethod(*handles, "Neq", 93, BoolType, {bpType(kTypeIntPtr)});
    NativeClass("Enumerable");
    ClassDef* strings = NativeClass("string");
    AddMethod(*strings, "Assign", 100, VoidType, {StringType});
    AddMethod(*strings, "Add", 104, StringType, {StringType});
    AddMethod(*strings, "Eq", 105, BoolType, {StringType});
    AddMethod(*strings, "AddAssign", 106, VoidType, {StringType});
    AddMethod(*strings, "Len", 101, IntType, {});
    AddMethod(*strings, "IndexOf", 102, IntType, {StringType});
    AddMethod(*strings, "Substring", 103, StringType, {IntType, IntType});
    KindClassTable().FindOrInsert(kTypeString) = strings;
    // Its members are the native index's (RegisterScriptApi).
    ClassDef* wideStrings = NativeClass("wstring");
    wideStrings->isStruct = 1;
    // Held in memory as the word of its text's address (its routines come
    // with the native index's members, RegisterScriptApi).
    wideStrings->valueSize = 8;
    // Wide literals' shared type: their members are found through it.
    WStringType.classDef = wideStrings;
    ClassDef* enums = NativeClass("__Enum");
    KindClassTable().FindOrInsert(kTypeEnum) = enums;
    ClassDef* pointers = NativeClass("__IntPtr");
    // Native addresses compare as the 64-bit words they are.
    AddMethod(*pointers, "Eq", 92, BoolType, {bpType(kTypeIntPtr)});
    AddMethod(*pointers, "Neq", 93, BoolType, {bpType(kTypeIntPtr)});
    // Its ToString is the runtime's (RegisterScriptApi).
    KindClassTable().FindOrInsert(kTypeIntPtr) = pointers;
    IntPtrType.classDef = pointers;
    AnyEnumType.classDef = enums;
    RegisterPrimitiveClasses();
    ClassDef* debug = NativeClass("Debug");
    AddStaticNative(*debug, "Print", reinterpret_cast<void*>(&DebugPrintNative), VoidType, StringType);
    // Debug.Stack: the trace of the running script, where the code layer
    // gives its reader.
    if (DebugStackReader() != nullptr) AddDebugStack(*debug);

    auto* keys = new EnumDef();
    Kept().nodes.emplace_back(keys);
    keys->name = InternSymbol("EventType");
    const char* names[] = {"MouseOver", "MouseOut", "MouseMove", "MouseDown", "MouseUp"};
    for (uint32_t i = 0; i < 5; ++i) keys->entries.push_back(EnumValueEntry::Native(names[i], i));
    GameEnumTable().FindOrInsert(keys->name) = keys;

    // The suspending functions take the waiting object first (the call
    // passes it hidden).
    AddGlobal("Delay", bpType(kTypeFuncPtr, bpType::ClassNamed("object"), IntType, VoidType), 1);
    AddGlobal("NextFrame", bpType(kTypeFuncPtr, bpType::ClassNamed("object"), VoidType), 1);
    AddGlobal("GetTime", bpType(kTypeFuncPtr, FloatType), 0);
    AddGlobal("Print", bpType(kTypeFuncPtr, StringType, VoidType), 0, reinterpret_cast<void*>(&ScriptPrint));
    for (int16_t symbol : {int16_t{kSymObject}, int16_t{kSymPobject}})
        (*BuiltinClassTable().Find(symbol))->CheckDeclaration(context);
    debug->CheckDeclaration(context);
    pointers->CheckDeclaration(context);

}

} // namespace engine_api_standin

inline void RegisterEngineApi() {
    static constexpr struct {
        const char* name;
        uint8_t kind;
    } TypeKeywordTable[] = {
        {"void", kTypeVoid},       {"any", kTypeAny},       {"int", kTypeInt},        {"string", kTypeString},
        {"char", kTypeChar},       {"bool", kTypeBool},     {"float", kTypeFloat},    {"double", kTypeDouble},
        {"long", kTypeLong},       {"Array", kTypeArray},   {"Func", kTypeFunc},      {"MemFuncPtr", kTypeMemFuncPtr},
        {"FuncPtr", kTypeFuncPtr}, {"range", kTypeRange},   {"byte", kTypeByte},      {"IntPtr", kTypeIntPtr},
    };
    static const bool registered = [] {
        for (const auto& entry : TypeKeywordTable) TypeNameTable().FindOrInsert(InternSymbol(entry.name)) = entry.kind;
        engine_api_standin::RegisterDeclarations();
        return true;
    }();
    (void)registered;
}
