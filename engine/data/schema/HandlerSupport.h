// Small helpers the schema's handlers share; private to the schema.
#pragma once

#include <cstdint>

#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "platform/TUtf8String.h"

namespace schemahandlers {

// Handlers store values without telling listeners: a new object has none yet,
// and a loaded one is not shown before it is complete.

// A new object of the table, owned by parent through field, with its table's
// defaults but not its completed handler.
inline TTesObjRef CreateOwned(const TTesObjRef& parent, int32_t tableIndex, int32_t field) {
    return parent.GetRoot()->CreateObject(tableIndex, parent, field, false);
}

inline void SetName(const TTesObjRef& object, const char* name) {
    object.Get()->SetName(TUtf8String::FromCStr(name));
}

} // namespace schemahandlers
