#pragma once

// Coroutines that wait. A coroutine's body runs in the stepping method of its
// state machine; "Delay" and "NextFrame" put the running machine into the
// list of pending resumptions (with one reference) and the method returns.
// When the entry is due, the machine is stepped again under a guard. An
// entry belongs to the waiter that was current when it was made (the
// action-part coroutine that started the machine, or none): a waiter steps
// only its own entries, the main loop those of no waiter. Main thread only.

#include <cstdint>

class ClassDef;
class FunctionDef;

// Milliseconds on the script clock (waits and "GetTime").
int64_t ScriptClockMs();
// Tests set the clock; null goes back to the steady clock.
void SetScriptClock(int64_t (*clock)());

// The natives of "Delay", "NextFrame" and "GetTime".
void ScriptDelay(void* machine, int32_t milliseconds);
void ScriptNextFrame(void* machine);
// "GetTime": seconds on the script clock since the first call, counted in
// whole milliseconds.
float ScriptGetTime();

// The function's body waits: its call makes and steps a state machine.
bool FunctionMakesStateMachine(const FunctionDef* function);
// One step of a machine the function made, under a guard: Resume's answer,
// false after a failure.
bool StepStateMachine(const FunctionDef* function, void* machine);
void ReleaseStateMachine(void* machine);

// Machines of the class are stepped by its method "Resume" (a compiled
// state-machine class; classes without that method are passed over).
void RegisterResumableClass(ClassDef* machineClass);
// The class's machines are no longer stepped: its batch is freed.
void ForgetResumableClass(const ClassDef* machineClass);

// The waiter whose entries the calls made while it lives belong to.
class TScriptWaiterScope {
public:
    explicit TScriptWaiterScope(const void* waiter);
    ~TScriptWaiterScope();
    TScriptWaiterScope(const TScriptWaiterScope&) = delete;
    TScriptWaiterScope& operator=(const TScriptWaiterScope&) = delete;

private:
    const void* m_previous;
};

// Steps the waiter's due entries (null: the entries of no waiter), each
// once; an entry made while stepping waits for a later call.
void ResumeDueScripts(const void* waiter);
bool HasPendingScripts(const void* waiter);
// Takes the waiter's due entries out (releasing them) without stepping
// them; true when there was one.
bool TakeDueScripts(const void* waiter);
// Drops the waiter's entries and their references (an action that ends
// before its coroutine).
void DropPendingScripts(const void* waiter);
