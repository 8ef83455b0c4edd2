/*
 * Turns a drag in a row list into a changeOrder command. The rows are used only to find the
 * dragged object and the one it was dropped at; the distance comes from their positions in the
 * parent's own list. Building has no effect on the data, and MoveRowByCommand runs the result.
 */
#include "commands/ObjectRowMoves.h"

#include <algorithm>

#include "platform/Log.h"

namespace {

// The position among its siblings by ordering number; -1 when not there.
int32_t SiblingPosition(const TTesObjRef& object) {
    const TTesObjRef parent = object.GetParent();
    if (parent.IsEmpty()) return -1;
    TObjectVector siblings;
    parent.GetLinkObjects(object.GetParentField(), 1, siblings);
    auto found = std::find(siblings.begin(), siblings.end(), object);
    return found == siblings.end() ? -1 : static_cast<int32_t>(found - siblings.begin());
}

bool SameParentList(const TTesObjRef& a, const TTesObjRef& b) {
    return a.GetParent() == b.GetParent() && a.GetParentField() == b.GetParentField();
}

void LogRefused(const wchar_t* why) {
    if (GetLogLevel() >= 1) Log(1, L"The object was not moved: %s", why);
}

} // namespace

std::optional<TEditCommand> BuildRowMoveCommand(const TObjectVector& rows, int32_t from, int32_t to,
                                                int32_t sortMode) {
    const int32_t count = static_cast<int32_t>(rows.size());
    if (from < 0 || from >= count || to == from) return std::nullopt;
    if (sortMode == kRowsById) {
        LogRefused(L"the rows are in id order.");
        return std::nullopt;
    }
    // Dragging row 1 to 4 goes down with row 3 as anchor; dragging row 3 to 1 goes up with row 1
    // as anchor. A drop at from + 1 makes the row its own anchor and moves nothing. The clamp
    // accepts drops beyond either end.
    const bool up = to < from;
    // Down: the object goes behind the row above the drop; up: before the drop row.
    const int32_t anchorRow = std::clamp(up ? to : to - 1, 0, count - 1);
    if (anchorRow == from) return std::nullopt;
    const TTesObjRef& object = rows[static_cast<size_t>(from)];
    const TTesObjRef& anchor = rows[static_cast<size_t>(anchorRow)];
    if (!SameParentList(object, anchor)) {
        LogRefused(L"it was dropped among the objects of another parent.");
        return std::nullopt;
    }
    const int32_t own = SiblingPosition(object);
    const int32_t target = SiblingPosition(anchor);
    if (own < 0 || target < 0) return std::nullopt;
    // If the rows show siblings 0, 2 and 5, dragging row 0 to row 2 anchors at sibling 2, so the
    // amount is 2, not 1.
    const int32_t amount = up ? own - target : target - own;
    // Rows that are not in sibling order can give a distance against the drag direction, which is
    // refused.
    if (amount <= 0) return std::nullopt;
    return TEditCommand::ChangeOrder(object, up, amount);
}

bool MoveRowByCommand(const TObjectVector& rows, int32_t from, int32_t to, int32_t sortMode) {
    const std::optional<TEditCommand> command = BuildRowMoveCommand(rows, from, to, sortMode);
    return command.has_value() && command->Run();
}
