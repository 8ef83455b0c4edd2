#include "orlin/frontend/TypeAtTokenTable.h"

std::unordered_map<int32_t, bpType>& TypeAtTokenTable() {
    static std::unordered_map<int32_t, bpType> table;
    return table;
}
