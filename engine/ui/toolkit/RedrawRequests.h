#pragma once

// What a host that draws only on change needs to hear from its widgets: a
// widget that animates (a transition under way, a blinking caret, a logo in
// motion) asks for the next drawing while it draws, and says how soon. The
// host takes the soonest request once per drawing. A widget that animates
// inside its own rectangle alone (a canvas playing a preview) asks for that
// area instead: the host may then draw the area again over what the window
// showed, and nothing else. UI thread only.

#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <vector>

// The step of a widget that plays (a preview, a canvas animation): about
// sixty drawings a second.
constexpr uint32_t kAnimationFrameMs = 16;
// The step of a preview that moves on continuously (particles, a skeleton):
// thirty drawings a second, the rate the skeletons' tracks count in.
constexpr uint32_t kPreviewFrameMs = 33;

// Another drawing within the milliseconds (0: the next pass).
void RequestRedraw(uint32_t withinMs = 0);
// The milliseconds until the soonest drawing asked for since the last call,
// 0 when it is due; -1 when nobody asked. Forgets the requests.
int64_t TakeRedrawRequest();

// A drawing of the area (root coordinates, whole pixels that hold it)
// within the milliseconds. Areas asked for before the host takes them are
// kept apart while they lie apart, a few at most; those that meet, or come
// near, are joined into their bounds.
void RequestAreaRedraw(const UiRect& area, uint32_t withinMs);
// As TakeRedrawRequest, for the areas, which it hands over.
int64_t TakeAreaRedraw(std::vector<UiRect>& areas);
// The areas with one more, joined as the requests join them.
void AddRedrawArea(std::vector<UiRect>& areas, const UiRect& area);

// Keeps the requests made while it lives apart from the others, for a
// widget that turns what its parts ask for into requests of its own.
class RedrawRequestScope {
public:
    RedrawRequestScope();
    // The requests from before come back, whatever was taken.
    ~RedrawRequestScope();
    RedrawRequestScope(const RedrawRequestScope&) = delete;
    RedrawRequestScope& operator=(const RedrawRequestScope&) = delete;
    // As TakeRedrawRequest and TakeAreaRedraw, for what was asked inside.
    int64_t Take();
    int64_t TakeArea(std::vector<UiRect>& areas);

private:
    uint64_t outside;
    uint64_t outsideAreaAt;
    std::vector<UiRect> outsideAreas;
};
