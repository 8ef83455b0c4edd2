#include "orlin/codegen/ScriptTimers.h"

#include "orlin/codegen/ScriptClosureCalls.h"
#include "tween/Easing.h"

#include <cmath>

namespace {

TScriptTimerLists lists;

} // namespace

void SetScriptTimerLists(const TScriptTimerLists& given) { lists = given; }

// The game's timers count milliseconds; scripts give seconds.
void TesSetDelay(float seconds, void* closure) {
    if (closure == nullptr || lists.delay == nullptr) return;
    lists.delay(double(seconds) * 1000.0, NewClosureCall(closure));
}

// A duration that is no number would never end the tween: it ends at once,
// as one of 0 does.
void TesTween(float seconds, float start, float end, int32_t ease, void* closure) {
    if (closure == nullptr || lists.tween == nullptr) return;
    TTween tween;
    const double duration = std::isfinite(seconds) ? double(seconds) * 1000.0 : 0.0;
    tween.Init(EaseByIndex(ease), false, false, start, end, duration);
    lists.tween(tween, NewClosureCall(closure));
}
