#include "ui/toolkit/RedrawRequests.h"

#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr uint64_t kNoRequest = UINT64_MAX;

uint64_t& SoonestRequest() {
    static uint64_t at = kNoRequest;
    return at;
}

} // namespace

void RequestRedraw(uint32_t withinMs) {
    uint64_t& soonest = SoonestRequest();
    soonest = std::min(soonest, GetTicksMs() + withinMs);
}

int64_t TakeRedrawRequest() {
    const uint64_t at = SoonestRequest();
    SoonestRequest() = kNoRequest;
    if (at == kNoRequest) return -1;
    const uint64_t now = GetTicksMs();
    return at > now ? int64_t(at - now) : 0;
}
