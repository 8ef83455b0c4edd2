#pragma once

// rapidjson's stack does arithmetic on its null pointer before its first
// allocation; it is never dereferenced, but the sanitizer's pointer-overflow
// check would stop every parse. Every use of rapidjson comes through this
// one header, so the attribute wraps the headers' first inclusion in every
// translation unit (unity builds included).
// <iterator>, which rapidjson brings, comes first: inside the attribute its
// stream templates would take it too, and where a translation unit has
// defined some of their operators already clang warns that it cannot.
// Every parse is iterative unless its flags say otherwise: rapidjson's
// recursive parser takes a stack frame per level of nesting, and a stored
// value of a few hundred thousand '[' ends the program. Foreign text goes
// through ParseJson (JsonParse.h), which bounds the nesting as well.
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseIterativeFlag
#include <iterator>
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

// Whether FindMember found the member. A found iterator compared with
// MemberEnd() directly draws C++20's warning that the reversed operator is
// ambiguous: rapidjson compares iterators of either constness through a
// conversion. Both are const here.
inline bool MemberFound(const rapidjson::Value& object, rapidjson::Value::ConstMemberIterator member) {
    return member != object.MemberEnd();
}
