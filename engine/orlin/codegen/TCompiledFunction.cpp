#include "orlin/codegen/TCompiledFunction.h"

#include "orlin/codegen/ScriptGuard.h"

bool TCompiledFunction::Call(int64_t& result) { return TryCallCompiledFunction(m_function, result); }
