#include "orlin/codegen/ScriptTimers.h"

#include "orlin/codegen/ScriptClosureCalls.h"
#include "tween/Easing.h"

namespace {

TScriptTimerLists lists;

} // namespace

void SetScriptTimerLists(const TScriptTimerLists& given) { lists = given; }

// The game's timers count milliseconds; scripts give seconds.
void TesSetDelay(float seconds, void* closure) {
    if (closure == nullptr || lists.delay == nullptr) return;
    lists.delay(double(seconds) * 1000.0, NewClosureCall(closure));
}

void TesTween(float seconds, float start, float end, int32_t ease, void* closure) {
    if (closure == nullptr || lists.tween == nullptr) return;
    TTween tween;
    tween.Init(EaseByIndex(ease), false, false, start, end, double(seconds) * 1000.0);
    lists.tween(tween, NewClosureCall(closure));
}
