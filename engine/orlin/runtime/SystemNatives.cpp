#include "orlin/runtime/SystemNatives.h"

#include "orlin/runtime/VectorNatives.h"

#include <cstring>

namespace {

TCursorAccess cursor;

} // namespace

void SetCursorAccess(const TCursorAccess& access) { cursor = access; }

// Script values lie unpadded: the point is copied, not dereferenced.
void SystemGetCursorPos(ScriptPoint* result) {
    ScriptPoint position{0, 0};
    if (cursor.get != nullptr) cursor.get(position.x, position.y);
    std::memcpy(result, &position, sizeof position);
}

void SystemSetCursorPos(const ScriptPoint* position) {
    if (cursor.set == nullptr || position == nullptr) return;
    ScriptPoint wanted{0, 0};
    std::memcpy(&wanted, position, sizeof wanted);
    cursor.set(wanted.x, wanted.y);
}
