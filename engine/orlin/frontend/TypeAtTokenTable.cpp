/*
 * One table for the whole process, built on its first use.
 */
#include "orlin/frontend/TypeAtTokenTable.h"

#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/bpType.h"

PrimeHashTable<int32_t, bpType>& TypeAtTokenTable() {
    static PrimeHashTable<int32_t, bpType> table(31);
    return table;
}
