#pragma once

// The types the source writes, by the index of each type's name token: the
// script editor's language service reads it after a parse to know the type
// at a token position, and empties it before a whole-text parse. The tree
// creator enters every type it visits, a later entry replacing an earlier
// one of the same index. Process-wide; take SyntaxTreeLock (OrlinSyntaxTree.h)
// to read it while trees may be built on another thread.

#include <cstdint>

class bpType;
template <class K, class V> class PrimeHashTable;

// A prime table (orlin/analysis/PrimeHashTable.h): emptied and refilled on
// every keystroke, it reuses its nodes.
PrimeHashTable<int32_t, bpType>& TypeAtTokenTable();
