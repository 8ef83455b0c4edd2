#pragma once

// Small indices handed out on first use: one family for component types (the
// registry's pools and hooks), one for runtime classes (rows of the event
// handler tables, keys of the class-object map) and one for event kinds. The
// order of first use decides the numbers; nothing may rely on a value.

#include <atomic>
#include <cstdint>

enum class TIndexFamily { ComponentType, Class, EventKind };

// Thread-safe; each call gives the next index of the family.
uint32_t NextIndexOfFamily(TIndexFamily family);

namespace index_families {

constexpr uint32_t kUnassigned = 0xFFFFFFFF;

// One per family and type. Constant-initialised, so it is ready before any
// static constructor asks for it, and a function-local static's guard (with
// the calls of its slow path) stays out of the component accessors.
template <TIndexFamily Family, class T> inline std::atomic<uint32_t> g_index{kUnassigned};

// Gives the slot its index unless another thread did first; returns it.
uint32_t AssignOnce(TIndexFamily family, std::atomic<uint32_t>& slot);

template <TIndexFamily Family, class T> uint32_t IndexOf() {
    const uint32_t index = g_index<Family, T>.load(std::memory_order_acquire);
    if (index != kUnassigned) [[likely]]
        return index;
    return AssignOnce(Family, g_index<Family, T>);
}

} // namespace index_families

template <class T> uint32_t ComponentTypeIndex() {
    return index_families::IndexOf<TIndexFamily::ComponentType, T>();
}
// 0xFFFFFFFF until T's index has been asked for: for a hot path that sends
// that case down its slow path anyway.
template <class T> uint32_t ComponentTypeIndexIfAssigned() {
    return index_families::g_index<TIndexFamily::ComponentType, T>.load(std::memory_order_acquire);
}

template <class T> uint32_t ClassIndex() {
    return index_families::IndexOf<TIndexFamily::Class, T>();
}

template <class T> uint32_t EventKindIndex() {
    return index_families::IndexOf<TIndexFamily::EventKind, T>();
}
