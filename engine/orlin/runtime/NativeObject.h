#pragma once

// The objects and values the engine's natives hand to compiled scripts.
//
// A native object is laid out as every script object: its table pointer,
// then the count word (1 when made: the creator's reference). The table
// holds the two destructor entries behind an empty locator word, so the
// releases of ScriptObjectRuntime.h run the C++ destructor of the object's
// members and free the block.
//
// A string value is one word: the address of a shared, counted text
// (ScriptText.h), null reading as the empty text. A native takes strings by
// value word and writes a string result through a hidden first argument:
// the result slot, which it fills with a new text the caller owns.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

template <class T> struct TNativeClass {
    static void Destroy(void* object) { static_cast<T*>(object)->~T(); }
    static inline void* table[3] = {nullptr, reinterpret_cast<void*>(&Destroy), reinterpret_cast<void*>(&Destroy)};
};

// T starts with its ScriptObjectHeader. Null when memory runs out.
template <class T, class... Args> T* NewNativeObject(Args&&... args) {
    void* block = std::calloc(1, sizeof(T));
    if (block == nullptr) return nullptr;
    T* object = new (block) T(std::forward<Args>(args)...);
    object->header.table = &TNativeClass<T>::table[1];
    object->header.count.store(1, std::memory_order_relaxed);
    return object;
}

// Whether the object was made by NewNativeObject<T>.
template <class T> bool IsNativeObject(const void* object) {
    return object != nullptr && static_cast<const ScriptObjectHeader*>(object)->table == &TNativeClass<T>::table[1];
}

inline const std::string& ScriptText(const std::string* text) {
    static const std::string empty;
    return text != nullptr ? *text : empty;
}

// Fills a result slot; null when memory runs out leaves the empty text.
inline void SetScriptText(std::string** result, std::string text) { *result = ScriptTextNew(std::move(text)); }

// A new string array (count 1) holding the texts, in order.
void* NewScriptStringArray(std::vector<std::string> texts);
