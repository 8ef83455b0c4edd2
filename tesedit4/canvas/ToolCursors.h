// The editor's cursor pictures on a canvas component.
#pragma once

#include <cstdint>

class Component;

// Shows the editor cursor picture `id` (EditorCursors.h) on the target;
// false, and nothing changes, when that picture is not loaded.
bool ShowToolCursor(Component* target, int32_t id);
