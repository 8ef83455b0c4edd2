#pragma once

// The constant tables that describe the script-visible engine API, and the
// registration that turns them into the compiler's declarations. Types are
// indexes into StaticType(); record order is significant: it fixes overload
// order and the virtual slots of the classes with a default instance.

#include <cstdint>
#include <initializer_list>
#include <span>

class bpType;
class ClassDef;

struct NativeParamInfo {
    const char* text; // non-null for a present entry; the list ends with null
    int32_t type;
};

struct NativeMethodInfo {
    const char* name; // "Init": a constructor
    uint64_t isStatic;
    // The native's address, or an inline operation code below 2000; unused
    // for a virtual record.
    uint64_t entry;
    int32_t resultType;
    const NativeParamInfo* params;
    uint8_t isVirtual;
    const char* const* paramNames; // one per parameter, or null
};

struct NativePropertyInfo {
    const char* name;
    uint8_t isStatic;
    uint8_t objectReceiver;
    void* getter;
    void* setter; // null: read-only
    int32_t type;
};

struct NativeFieldInfo {
    const char* name;
    int32_t type;
    int32_t offset;
};

struct NativeClassInfo {
    const char* name;
    int32_t size; // above 0: a value type of this many bytes
    void* destroy;
    void* clone;
    void* assign;
    const NativeMethodInfo* methods;       // ended by a null name, or null
    const NativePropertyInfo* properties;  // ended by a null name, or null
    const NativeFieldInfo* fields;         // ended by a null name, or null
    const char* base;
    // The engine's method table of default bodies: the k-th virtual record
    // takes entry k + 2 (the first two are the destructor's).
    void* const* defaultInstance;
    uint8_t nativePointer;
    uint8_t callbackInterface;
};

struct NativeEnumValue {
    const char* name; // null ends the list
    int32_t value;
};

struct NativeEnumEntry {
    const char* name;
    const NativeEnumValue* values;
};

constexpr int32_t kStaticTypeCount = 129;

// The type of an index; void for one outside the table.
const bpType& StaticType(int32_t index);

// The enumeration step and the class step, in table order. Classes enter the
// built-in class table, enumerations the game's enumeration table; both
// live until exit.
void RegisterNativeEnums(std::span<const NativeEnumEntry> enums);
void RegisterNativeClasses(std::span<const NativeClassInfo> classes);

// A class of a basic kind (int, long, float, double, bool, char): entered
// in the kind table under the kind, not by name. A static record whose
// first parameter is of the kind becomes a method of the kind's values,
// its receiver that first parameter, so "a + b" reaches Add(int, int); the
// other statics stay static (int.Parse). Its conversions ("Init") are the
// language's casts, which it leaves to them.
ClassDef* RegisterNativeKindClass(const NativeClassInfo& entry, uint8_t kind);
// The same members added to a kind's class that has some already: a name
// the class declares, or one left out, keeps the class's own members.
void AddNativeKindMembers(ClassDef& owner, const NativeClassInfo& entry, uint8_t kind,
                         std::initializer_list<const char*> leftOut);

// The conversions ("Init") of a class entry as the constructors of a class
// that has its members otherwise (wstring's).
void AddNativeConstructors(ClassDef& owner, const NativeClassInfo& entry);

// The entry of a native whose code comes with a later stage of the runtime:
// a call ends the script call with "fail: <name> is not built yet", logged
// the first time only. A native the runtime library has by that name
// (RuntimeNatives.h) is its own entry.
void* NotBuiltNative(const char* name);
// The message a not-built entry fails with ("<name> is not built yet"),
// or null for any other entry.
const char* NotBuiltNativeName(const void* entry);
