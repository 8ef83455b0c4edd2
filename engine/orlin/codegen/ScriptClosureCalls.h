#pragma once

// The engine's call objects (ScriptObjects.h) over a script's function value:
// the engine's lists hold one and call it, without or with a value; each
// call runs the function value's code (slot 2 of its closure, which runs in
// either mode) under a guard of its own, so a failing call ends that call
// only. The call object holds one reference of the function value. Main
// thread only.

class ScriptObject;

// A new call object (one reference for the caller); null for a null
// function value.
ScriptObject* NewClosureCall(void* closure);
// The function value a call object of NewClosureCall holds, without a new
// reference; null for any other object.
void* ClosureOfCall(ScriptObject* call);
