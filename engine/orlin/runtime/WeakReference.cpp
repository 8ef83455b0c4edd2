/*
 * Tests only the strong part of the header's count; the relaxed read takes no reference and orders
 * no other memory.
 */
#include "orlin/runtime/WeakReference.h"

#include "orlin/analysis/ScriptObjectRuntime.h"

void* ScriptWeakValue(void* object) {
    if (object == nullptr) return nullptr;
    const auto* header = static_cast<const ScriptObjectHeader*>(ScriptObjectStart(object));
    return (header->count.load(std::memory_order_relaxed) & kScriptStrongMask) != 0 ? object : nullptr;
}
