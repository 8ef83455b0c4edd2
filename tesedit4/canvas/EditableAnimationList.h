#pragma once

// Every live editable animation, in order of construction. The list never
// owns them: each one enters it when constructed and leaves it when
// destroyed. The window loop's pass hook adds each pass's elapsed
// milliseconds to all of them, so animations on canvases play in real time.
// UI thread only.

#include <cstdint>
#include <vector>

class TEditableAnimation;

std::vector<TEditableAnimation*>& EditableAnimationList();
