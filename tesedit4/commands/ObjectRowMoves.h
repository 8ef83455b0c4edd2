// A row dragged in an object list becomes one changeOrder command. The rows
// of a filter may skip siblings or come from several parents, so the amount
// is counted in the object's own parent list, up to the object the row was
// dropped at; a drop onto another parent's object, or into rows in id order,
// moves nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"

// How the rows are ordered: 1 by ordering number, 2 by object id, other
// values as collected.
constexpr int32_t kRowsById = 2;

// The command for dragging row `from` to row `to` (the row list before the
// move); none when the drop moves nothing or is refused.
std::optional<TEditCommand> BuildRowMoveCommand(const TObjectVector& rows, int32_t from, int32_t to,
                                                int32_t sortMode);
// Runs that command as one undo step; false when there was none to run or it
// failed.
bool MoveRowByCommand(const TObjectVector& rows, int32_t from, int32_t to, int32_t sortMode);
