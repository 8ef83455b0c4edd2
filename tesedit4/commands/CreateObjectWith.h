// A new object with its first values through the typed door
// (datalayer/EditCommand.h), as one step of an undo scope, which the
// commands own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "platform/wxString.h"

// A new object with its first field values, as one undo step: the values go
// in by command, never straight into the store, so undo removes the object
// and redo brings it back whole. Empty when the object could not be made;
// a value refused leaves the object made and logs the refusal.
TTesObjRef CreateObjectWith(int32_t table, const TTesObjRef& parent, int32_t field,
                            const std::vector<std::pair<int32_t, TCommandValue>>& values,
                            const wxString& caption = wxString());
