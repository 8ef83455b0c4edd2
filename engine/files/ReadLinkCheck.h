#pragma once

// A link read from a file names its target by table and object id. A field
// whose schema names a target table holds only objects of that table: later
// code reads what such a link names through that table's layout. So the
// readers keep a link to another table no more than they would keep a field
// of the wrong type: it is dropped, with a log line naming the object, the
// field and the target.

#include "data/store/TObjectId.h"

#include <cstdint>

namespace linkcheck {
// The schema's mark of a field that links objects of any table.
constexpr int32_t kAnyTable = -2;
void LogDropped(const TObjectId& owner, int32_t fieldId, const TObjectId& target, int32_t fieldTable);
} // namespace linkcheck

// True when the link may be kept: the field takes any table, the link stands
// for any object or names no object, or its target lies in the field's
// table. Otherwise logs the drop and gives false.
inline bool KeepReadLink(int32_t fieldTable, const TObjectId& owner, int32_t fieldId, const TObjectId& target,
                         bool any) {
    if (fieldTable == linkcheck::kAnyTable || any || target.objectId == -1 || target.tableIndex == fieldTable)
        [[likely]]
        return true;
    linkcheck::LogDropped(owner, fieldId, target, fieldTable);
    return false;
}
