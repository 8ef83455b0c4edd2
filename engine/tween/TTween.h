#pragma once

// One interpolation of a double over time: a plain value record that owns
// nothing, so owners (action parts, object tweens, widgets) keep it inline and
// copy it freely. Time has no unit of its own: script tweens count
// milliseconds, the toolkit's animations seconds.

#include "tween/Easing.h"

struct TTween {
    double elapsed = 0;  // time advanced in the current cycle
    double duration = 1; // length of one cycle, always > 0 after Init
    double from = 0;     // start value of the current cycle
    double to = 0;       // end value of the current cycle
    double value = 0;    // written by Advance
    bool loop = false;
    bool pingPong = false; // on restart, from and to swap
    EasingFunction ease = EaseLinearIn;

    // Restarts the tween; a duration of 0 or less becomes 1. value is kept
    // until the next Advance.
    void Init(EasingFunction ease, bool loop, bool pingPong, double from, double to, double duration);

    // Moves on by step and recomputes value. The part of a step that reaches
    // past the end of a cycle is dropped, not carried into the next cycle.
    void Advance(float step);

    // A looping tween is never finished after Advance returns.
    bool IsFinished() const { return elapsed >= duration; }
};

// The toolkit's shared transition tween, which switchable components restart
// when they switch: at start linear, no loop, from 0 to 0 over 1.
TTween& GetTransitionTween();
