#pragma once

// A compiled function as the action interpreter calls it (ScriptFunctions.h):
// the main entry of its definition under a guard.

#include "orlin/codegen/ScriptFunctions.h"

class FunctionDef;

class TCompiledFunction : public ScriptFunction {
public:
    explicit TCompiledFunction(FunctionDef* function) : m_function(function) {}
    bool HasCode() const override { return m_function != nullptr; }
    bool Call(int64_t& result) override;

private:
    FunctionDef* m_function; // borrowed: lives as long as the compiled scripts
};
