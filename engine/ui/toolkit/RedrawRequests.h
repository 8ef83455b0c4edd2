#pragma once

// What a host that draws only on change needs to hear from its widgets: a
// widget that animates (a transition under way, a blinking caret, a logo in
// motion) asks for the next drawing while it draws, and says how soon. The
// host takes the soonest request once per drawing. UI thread only.

#include <cstdint>

// The step of a widget that plays (a preview, a canvas animation): about
// sixty drawings a second.
constexpr uint32_t kAnimationFrameMs = 16;

// Another drawing within the milliseconds (0: the next pass).
void RequestRedraw(uint32_t withinMs = 0);
// The milliseconds until the soonest drawing asked for since the last call,
// 0 when it is due; -1 when nobody asked. Forgets the requests.
int64_t TakeRedrawRequest();
