/*
 * Builds small script functions directly in MIR, without script source, and links them for tests
 * to run. Each call makes a new function without arguments that returns 1 for ReturnsOne and 0
 * otherwise. The order matters: instructions are appended before MIR_finish_func closes the
 * function, and the runtime record gets its item before the unit is linked.
 */
#include "game/actions/tests/HandEmittedFunctions.h"

#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptWorld.h"

#include <memory>
#include <string>
#include <vector>

FunctionDef* EmitHandWrittenFunction(THandEmitted kind) {
    static int serial = 0;
    InitMirContext();
    const std::string name = "__ap_hand" + std::to_string(serial++);
    // Owns the definitions for the life of the process, since callers get a bare pointer. Growing
    // the vector moves the unique_ptrs but not the objects, so pointers handed out earlier stay
    // valid.
    static std::vector<std::unique_ptr<FunctionDef>> functions;
    FunctionDef* function = functions.emplace_back(std::make_unique<FunctionDef>(SourceSpan())).get();
    function->name = InternSymbol(name);
    const MIR_type_t result = MIR_T_I64;
    EmitContext context;
    context.ctx = ScriptMirContext();
    context.function = MIR_new_func_arr(context.ctx, name.c_str(), 1, &result, 0, nullptr);
    context.function->u.func->node = function;
    context.function->u.func->line = 3;
    if (kind == THandEmitted::FailsRangeCheck) {
        MIR_op_t ops[2] = {{}, context.ImportOperand("rangecheck_fail", reinterpret_cast<void*>(&RangeCheckFail))};
        context.EmitCallN(2, ops, context.VoidPrototype());
    }
    const MIR_op_t value = MIR_new_int_op(context.ctx, kind == THandEmitted::ReturnsOne ? 1 : 0);
    context.Append(MIR_new_ret_insn(context.ctx, 1, &value));
    MIR_finish_func(context.ctx);
    TFunctionRuntime* runtime = FunctionRuntime(function);
    runtime->mainItem = context.function;
    runtime->sourceName = "Conditions";
    CompileUnit unit;
    unit.functions.push_back(function);
    unit.FinishAndLink();
    return function;
}
