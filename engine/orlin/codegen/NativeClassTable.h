#pragma once

// The class table of the engine API: the 91 native classes in their stored
// order with the members of the value, text and library classes written out
// record by record (signature, static flag, inline operation code or native
// entry). The other classes stand in their place with empty member lists,
// which the engine-object bindings fill; the five handler and hook list
// classes follow them. Every list ends with its empty record. Built once,
// on first use; lives until exit.

#include "orlin/codegen/NativeBindings.h"

#include <span>
#include <string_view>

constexpr size_t kNativeClassCount = 96;

std::span<const NativeClassInfo> NativeClassTable();
// The entry of the class of that name, or null.
const NativeClassInfo* FindNativeClass(const char* name);

// The runtime library's native of a member (RuntimeNatives.h) by its
// qualified name: "Class::Name(type,type)" names one overload, the bare
// "Class::Name" a member that has no other. A member the runtime has not
// gets the entry that fails its call saying it is not built yet.
void* MemberNative(const char* owner, const char* name, const NativeParamInfo* params, bool overloaded);

// The index of a type written as the language prints it ("ref int",
// "char[]", "Func<Regex,void>"), or -1.
int32_t StaticTypeIndex(std::string_view text);

// The script API as compiled code sees it: RegisterEngineApi's, with the
// classes of the basic kinds int, long, float, double, bool and char from
// the index in place of its primitive ones, the index's string natives
// beside the first string members, and the index's classes whose
// natives compiled code can call as they are (Math, the vectors, points,
// rectangles and matrices). Color comes with the engine's bindings: a
// script of its own may name an enumeration so.
// Calling it again changes nothing.
void RegisterScriptApi();
