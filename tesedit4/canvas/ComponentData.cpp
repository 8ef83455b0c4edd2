/*
 * Passes component objects to one registered factory function; without a factory or an object the
 * answer is null.
 */
#include "canvas/ComponentData.h"

namespace {

ComponentDataFactory g_factory = nullptr;

} // namespace

void SetComponentDataFactory(ComponentDataFactory factory) {
    g_factory = factory;
}

ComponentData* CreateComponentData(const TTesObjRef& component, IPaintBox* paintBox) {
    if (g_factory == nullptr || component.IsEmpty()) return nullptr;
    return g_factory(component, paintBox);
}
