#pragma once

// The systems' walk over one component pool, from its last packed entry to
// its first (after the frame's sort: parents first, lower keys first). An
// entry removed behind the walk, or a handler that takes entities out of the
// pool, does not disturb it.

#include "game/entities/TEntityRegistry.h"

template <class T, class Visit> void WalkPoolBackwards(TEntityRegistry& registry, Visit visit) {
    TComponentPool<T>* pool = registry.Assure<T>();
    for (size_t i = pool->Size(); i-- > 0;)
        if (i < pool->Size()) visit(pool->EntityAt(i), pool->RecordAt(i));
}
