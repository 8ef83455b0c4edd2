/*
 * Calls here have no effect, whatever id is passed.
 */
#include "application/SearchReindex.h"

void QueueSearchReindex(const TObjectId&) {}
