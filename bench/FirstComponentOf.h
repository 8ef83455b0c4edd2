#pragma once

// The first component of a kind in a widget tree, depth first: the
// benchmarks reach a page's list or tree through the windows it registers.

#include "ui/toolkit/Container.h"

template <class T> T* FirstComponentOf(Component* from) {
    if (auto* found = dynamic_cast<T*>(from)) return found;
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return nullptr;
    for (Component* child : container->GetChildren())
        if (T* found = FirstComponentOf<T>(child)) return found;
    return nullptr;
}
