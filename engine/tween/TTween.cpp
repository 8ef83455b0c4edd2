/*
 * Moves a value between two ends by easing the elapsed fraction of a cycle, and holds one tween
 * shared by the whole process.
 */
#include "tween/TTween.h"

#include <utility>

void TTween::Init(EasingFunction newEase, bool newLoop, bool newPingPong, double newFrom, double newTo,
                  double newDuration) {
    elapsed = 0;
    from = newFrom;
    to = newTo;
    loop = newLoop;
    pingPong = newPingPong;
    ease = newEase;
    // A NaN duration fails this comparison too and becomes 1, so Advance has no zero to divide by
    // after Init.
    duration = newDuration > 0 ? newDuration : 1;
}

void TTween::Advance(float step) {
    double remaining = duration - elapsed;
    double wide = step;
    elapsed += wide < remaining ? wide : remaining;
    value = ease(elapsed / duration) * (to - from) + from;
    if (elapsed < duration || !loop) return;
    // value keeps the end of the cycle just completed.
    if (pingPong) std::swap(from, to);
    elapsed = 0;
}

TTween& GetTransitionTween() {
    static TTween tween = [] {
        TTween initial;
        initial.Init(EaseLinearIn, false, false, 0, 0, 0);
        return initial;
    }();
    return tween;
}
