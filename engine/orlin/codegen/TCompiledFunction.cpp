/*
 * Runs compiled script functions for the action interpreter: a plain one by a single call, a
 * coroutine by stepping the state machine its first call returns. The functions of action parts
 * sit in a table by part id. That table holds one reference to each, given up on replacement or
 * clearing.
 */
#include "orlin/codegen/TCompiledFunction.h"

#include "orlin/codegen/CompiledPartFunctions.h"

#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWaits.h"

bool TCompiledFunction::IsCoroutine() const { return FunctionMakesStateMachine(m_function); }

bool TCompiledFunction::Call(int64_t& result) { return TryCallCompiledFunction(m_function, result); }

CoroutineObject* TCompiledFunction::StartCoroutine() {
    return IsCoroutine() ? new TCompiledCoroutine(m_function) : nullptr;
}

TCompiledCoroutine::~TCompiledCoroutine() {
    DropPendingScripts(this);
    if (m_machine) ReleaseStateMachine(m_machine);
}

bool TCompiledCoroutine::Step() {
    if (!m_machine) {
        // The first call failed or made no machine; it is not tried again.
        if (m_started) return false;
        m_started = true;
        int64_t made = 0;
        if (!TryCallCompiledFunction(m_function, made) || made == 0) return false;
        m_machine = reinterpret_cast<void*>(made);
    } else if (HasPendingScripts(this) && !TakeDueScripts(this)) {
        // Still waiting: the coroutine stays alive without stepping its machine.
        return true;
    }
    TScriptWaiterScope scope(this);
    const bool yielded = StepStateMachine(m_function, m_machine);
    return yielded || HasPendingScripts(this);
}

void PublishActionPartFunction(int32_t partId, FunctionDef* function) {
    ScriptFunction*& slot = ActionPartFunctions()[partId];
    if (slot) slot->Release();
    slot = new TCompiledFunction(function);
}

void ReleaseActionPartFunctions() {
    for (auto& [id, function] : ActionPartFunctions())
        if (function) function->Release();
    ActionPartFunctions().clear();
}
