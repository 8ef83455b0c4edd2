#pragma once

// The registry of text caches that the skin loader invalidates: widgets
// that keep laid-out text register one glyph cache (GLCharBuffer) per
// cached text when they are built and unregister it when they go. A reload
// of the skin sets every registered cache's count to 0, so each text is
// laid out again with the new fonts; the cached buffers stay allocated.
// UI thread only.

#include <memory>

class GLCharBuffer;

using TrackedSlot = GLCharBuffer;

// Empties the slot (count 0, no buffer) and enters it.
void TrackedPointerRegister(TrackedSlot& slot);
// Takes the slot out and frees its buffer.
void TrackedPointerUnregister(TrackedSlot& slot);
void InvalidateTrackedSlots();

// A new registered slot, and its release: widgets that keep their cached
// texts by pointer go through these two.
std::unique_ptr<TrackedSlot> NewTrackedBuffer();
void ReleaseTrackedBuffer(std::unique_ptr<TrackedSlot>& slot);
