#pragma once

// A compiled function as the action interpreter calls it (ScriptFunctions.h):
// the main entry of its definition under a guard. A function whose body
// waits (Delay, NextFrame) is a coroutine: its call makes and steps its
// state machine, and the coroutine goes on while the machine waits in the
// list of pending resumptions under it.

#include "orlin/codegen/ScriptFunctions.h"

class FunctionDef;

class TCompiledFunction : public ScriptFunction {
public:
    explicit TCompiledFunction(FunctionDef* function) : m_function(function) {}
    bool HasCode() const override { return m_function != nullptr; }
    bool IsCoroutine() const override;
    bool Call(int64_t& result) override;
    CoroutineObject* StartCoroutine() override;

private:
    FunctionDef* m_function; // borrowed: lives as long as the compiled scripts
};

class TCompiledCoroutine : public CoroutineObject {
public:
    explicit TCompiledCoroutine(FunctionDef* function) : m_function(function) {}
    // The first step calls the function, which makes the state machine;
    // each step then resumes the machine unless it waits for a later time.
    bool Step() override;

protected:
    ~TCompiledCoroutine() override;

private:
    FunctionDef* m_function;
    void* m_machine = nullptr; // one reference
    bool m_started = false;
};
