#pragma once

// Small indices handed out on first use: one family for component types (the
// registry's pools and hooks), one for runtime classes (rows of the event
// handler tables, keys of the class-object map) and one for event kinds. The
// order of first use decides the numbers; nothing may rely on a value.

#include <cstdint>

enum class TIndexFamily { ComponentType, Class, EventKind };

// Thread-safe; each call gives the next index of the family.
uint32_t NextIndexOfFamily(TIndexFamily family);

template <class T> uint32_t ComponentTypeIndex() {
    static const uint32_t index = NextIndexOfFamily(TIndexFamily::ComponentType);
    return index;
}

template <class T> uint32_t ClassIndex() {
    static const uint32_t index = NextIndexOfFamily(TIndexFamily::Class);
    return index;
}

template <class T> uint32_t EventKindIndex() {
    static const uint32_t index = NextIndexOfFamily(TIndexFamily::EventKind);
    return index;
}
