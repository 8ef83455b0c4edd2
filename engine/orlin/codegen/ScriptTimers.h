#pragma once

// Tes.SetDelay and Tes.Tween of compiled scripts: a function value the main
// loop calls once its delay has passed, or with every value of an eased
// tween. The running game hands over its timer and tween lists at start;
// without them the calls do nothing. The lists hold the function value (one
// reference) until its last call, each call under its own guard. Main thread
// only.

#include "tween/TTween.h"

#include <cstdint>

class ScriptObject;

struct TScriptTimerLists {
    // Each takes the record's reference of the call object.
    void (*delay)(double milliseconds, ScriptObject* call) = nullptr;
    void (*tween)(const TTween& tween, ScriptObject* call) = nullptr;
};
void SetScriptTimerLists(const TScriptTimerLists& lists);

// The natives. A null function value starts nothing.
void TesSetDelay(float seconds, void* closure);
void TesTween(float seconds, float start, float end, int32_t ease, void* closure);
