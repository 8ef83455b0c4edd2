#include "ui/toolkit/RedrawRequests.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t kNoRequest = UINT64_MAX;

uint64_t& SoonestRequest() {
    static uint64_t at = kNoRequest;
    return at;
}

// Kept apart, the areas are each drawn and shown on their own; past this
// many, each costs more than the pixels it spares.
constexpr size_t kMostAreas = 4;
// Areas this near are worth one drawing.
constexpr float kJoinDistance = 16.0f;

struct AreaRequest {
    uint64_t at = kNoRequest;
    std::vector<UiRect> areas;
};

AreaRequest& SoonestArea() {
    static AreaRequest request;
    return request;
}

int64_t MsUntil(uint64_t at) {
    if (at == kNoRequest) return -1;
    const uint64_t now = GetTicksMs();
    return at > now ? int64_t(at - now) : 0;
}

// Whole pixels that hold the area: the scissor that clears it and the one
// that clips its drawing must meet the same pixels.
UiRect Pixels(const UiRect& area) {
    const float left = std::floor(area.x), top = std::floor(area.y);
    return {left, top, std::ceil(area.x + area.width) - left, std::ceil(area.y + area.height) - top};
}

bool Near(const UiRect& a, const UiRect& b) {
    return a.x <= b.x + b.width + kJoinDistance && b.x <= a.x + a.width + kJoinDistance &&
           a.y <= b.y + b.height + kJoinDistance && b.y <= a.y + a.height + kJoinDistance;
}

} // namespace

void AddRedrawArea(std::vector<UiRect>& areas, const UiRect& area) {
    UiRect joined = area;
    // A join may bring the bounds near another area: joined again until none is.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            if (!Near(areas[i], joined)) continue;
            joined = RectBounds(areas[i], joined);
            areas.erase(areas.begin() + std::ptrdiff_t(i));
            again = true;
            break;
        }
    }
    areas.push_back(joined);
    if (areas.size() <= kMostAreas) return;
    UiRect all = areas.front();
    for (const UiRect& each : areas) all = RectBounds(all, each);
    areas.assign(1, all);
}

void RequestRedraw(uint32_t withinMs) {
    uint64_t& soonest = SoonestRequest();
    soonest = std::min(soonest, GetTicksMs() + withinMs);
}

int64_t TakeRedrawRequest() {
    const uint64_t at = SoonestRequest();
    SoonestRequest() = kNoRequest;
    return MsUntil(at);
}

void RequestAreaRedraw(const UiRect& wanted, uint32_t withinMs) {
    if (wanted.width <= 0 || wanted.height <= 0) return;
    AreaRequest& request = SoonestArea();
    AddRedrawArea(request.areas, Pixels(wanted));
    request.at = std::min(request.at, GetTicksMs() + withinMs);
}

int64_t TakeAreaRedraw(std::vector<UiRect>& areas) {
    AreaRequest& request = SoonestArea();
    const uint64_t at = request.at;
    areas.swap(request.areas);
    request.areas.clear();
    request.at = kNoRequest;
    return MsUntil(at);
}

RedrawRequestScope::RedrawRequestScope() : outside(SoonestRequest()), outsideAreaAt(SoonestArea().at) {
    outsideAreas.swap(SoonestArea().areas);
    SoonestRequest() = kNoRequest;
    SoonestArea().at = kNoRequest;
}

RedrawRequestScope::~RedrawRequestScope() {
    SoonestRequest() = outside;
    SoonestArea().at = outsideAreaAt;
    SoonestArea().areas.swap(outsideAreas);
}

int64_t RedrawRequestScope::Take() {
    return TakeRedrawRequest();
}

int64_t RedrawRequestScope::TakeArea(std::vector<UiRect>& areas) {
    return TakeAreaRedraw(areas);
}
