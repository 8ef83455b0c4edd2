#pragma once

// The static property System.CursorPos of scripts: the mouse position in
// game coordinates. The running game gives the accessors (its mouse
// position, and the move of the mouse that its event handling sees in the
// next frame); without them the position reads (0, 0) and a write does
// nothing.

#include <cstdint>

struct ScriptPoint;

struct TCursorAccess {
    void (*get)(int32_t& x, int32_t& y) = nullptr;
    void (*set)(int32_t x, int32_t y) = nullptr;
};
void SetCursorAccess(const TCursorAccess& access);

void SystemGetCursorPos(ScriptPoint* result);
void SystemSetCursorPos(const ScriptPoint* position);
