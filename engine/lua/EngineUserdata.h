// The blocks of the engine's userdata types (objects, sprites, particle
// systems, file handles) begin with the tag of their type. A script may give
// any value an engine metatable (debug.setmetatable), so the metatable alone
// does not show that a block is the engine's: the tag and the block's size,
// which no script can write, do. Every function that reads a block checks
// them first and raises a Lua error for a foreign value.
#pragma once

#include <cstddef>

struct lua_State;

// One per userdata type; its address is the tag.
struct TUserdataType {
    const char* metatable;
};

template <class T> struct TUserdataBlock {
    const TUserdataType* type;
    T* pointer;
};

// A new userdata of the type on the stack, its metatable set, its block
// zeroed but for the tag.
void* NewUserdataBlock(lua_State* state, const TUserdataType& type, size_t size, int userValues);
// The block at the index when it is a full userdata of at least size bytes
// carrying the type's tag; null otherwise. The metatable is not looked at.
void* TaggedUserdataBlock(lua_State* state, int index, const TUserdataType& type, size_t size);
// The block at the index when the value has the type's metatable and tag;
// null otherwise.
void* TestUserdataBlock(lua_State* state, int index, const TUserdataType& type, size_t size);
// The same, raising Lua's argument error for any other value.
void* CheckUserdataBlock(lua_State* state, int index, const TUserdataType& type, size_t size);
// The same, with the given text as the argument error for values that do
// not carry the type's metatable (a forged one is refused as above).
void* CheckUserdataBlockOr(lua_State* state, int index, const TUserdataType& type, size_t size, const char* message);
// Raises the argument error for a value that carries an engine metatable
// without being what the metatable stands for.
[[noreturn]] void RefuseForeignValue(lua_State* state, int index, const char* expected);

template <class T> T** NewEngineUserdata(lua_State* state, const TUserdataType& type, int userValues) {
    return &static_cast<TUserdataBlock<T>*>(NewUserdataBlock(state, type, sizeof(TUserdataBlock<T>), userValues))
                ->pointer;
}

template <class T> T** TaggedEngineUserdata(lua_State* state, int index, const TUserdataType& type) {
    auto* block = static_cast<TUserdataBlock<T>*>(TaggedUserdataBlock(state, index, type, sizeof(TUserdataBlock<T>)));
    return block ? &block->pointer : nullptr;
}

template <class T> T** TestEngineUserdata(lua_State* state, int index, const TUserdataType& type) {
    auto* block = static_cast<TUserdataBlock<T>*>(TestUserdataBlock(state, index, type, sizeof(TUserdataBlock<T>)));
    return block ? &block->pointer : nullptr;
}

template <class T> T** CheckEngineUserdata(lua_State* state, int index, const TUserdataType& type) {
    return &static_cast<TUserdataBlock<T>*>(CheckUserdataBlock(state, index, type, sizeof(TUserdataBlock<T>)))
                ->pointer;
}
