#pragma once

// The hand-over to the search index updater. The updater does not run yet:
// the queue takes the objects and drops them.

#include "data/store/TObjectId.h"

void QueueSearchReindex(const TObjectId& id);
