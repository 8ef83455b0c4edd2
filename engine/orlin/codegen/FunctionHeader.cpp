/*
 * Opens the MIR function for a script function, a constructor's allocating entry or a function
 * literal, and readies the EmitContext for its body. Both BeginMirFunction overloads fill the
 * context first, then Build assigns argument registers from its counter and records them as
 * variables, and MakeFunction creates the item and makes it the current function. The return type
 * comes last in a signature, so the parameter loop stops one short of the end.
 */
#include "orlin/codegen/FunctionHeader.h"

#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptWorld.h"

#include <string>

namespace {

// The names in args point into the strings of names, so a Header may be moved but not copied: a
// copy's args would still point into the original.
struct Header {
    MIR_type_t resultType = MIR_T_UNDEF;
    std::vector<MIR_var_t> args;
    std::vector<std::string> names; // storage of args' names
};

// The parts both headers share: result, hidden result, receiver, visible
// parameters, in register order.
Header Build(EmitContext& context, const std::vector<bpType>& signature, const bpType& returnType, bool receiver,
             size_t start, const std::vector<bpParam*>& params, std::vector<TVariableEntry>& variables) {
    Header header;
    header.names.reserve(signature.size() + 2);
    const bool hasResult = !signature.empty() && returnType.kind != kTypeVoid;
    // A struct-like result by value goes through the hidden pointer, while a reference to one is
    // returned in a register. In the hidden case resultType stays MIR_T_UNDEF, as for void.
    const bool hidden = hasResult && returnType.IsStructLike() && !returnType.isRef;
    if (hasResult && !hidden) header.resultType = ValueTypeOf(returnType);
    // Each call adds one argument and advances the counter once, which keeps register numbers in
    // step with argument positions.
    auto add = [&](MIR_type_t type, std::string name, int16_t symbol, const bpType* signatureType) {
        header.names.push_back(std::move(name));
        header.args.push_back({type, nullptr});
        const auto reg = static_cast<uint16_t>(++context.registerCounter);
        variables.push_back({reg, symbol, signatureType});
        return reg;
    };
    // Has to come before the receiver and the parameters to get the first register. It is not
    // entered in paramRegs.
    if (hidden) context.hiddenResultReg = add(MIR_T_P, "stackret", InternSymbol("stackret"), &signature.back());
    if (receiver) {
        context.hasReceiver = 1;
        context.paramRegs.push_back(add(ValueTypeOf(signature[0]), "thisArg", InternSymbol("this"), &signature[0]));
    }
    // For a member signature of object, int, float and return type, start is 1, so i runs over 1
    // and 2 and takes params 0 and 1. A position without a declared parameter gets a name such as
    // "arg2" and symbol 0.
    for (size_t i = start; i + 1 < signature.size(); ++i) {
        const bpParam* param = i - start < params.size() ? params[i - start] : nullptr;
        std::string name = param ? SymbolName(param->name) : "arg" + std::to_string(i);
        context.paramRegs.push_back(add(ValueTypeOf(signature[i]), std::move(name), param ? param->name : 0, &signature[i]));
    }
    // The pointers are set once all names are in place, as a growing vector could move the
    // strings.
    for (size_t i = 0; i < header.args.size(); ++i) header.args[i].name = header.names[i].c_str();
    return header;
}

MIR_item_t MakeFunction(EmitContext& context, const std::string& name, const Header& header, INode* node) {
    const size_t results = header.resultType == MIR_T_UNDEF ? 0 : 1;
    MIR_item_t item = MIR_new_func_arr(context.ctx, name.c_str(), results, &header.resultType, header.args.size(),
                                       header.args.data());
    item->u.func->node = node;
    context.function = item;
    return item;
}

} // namespace

void BeginMirFunction(CompileUnit& unit, FunctionDef* function, const std::vector<bpType>& signature,
                      EmitContext& context, bool allocating) {
    InitMirContext();
    context.unit = &unit;
    context.ctx = ScriptMirContext();
    context.returnType = signature.empty() ? bpType() : signature.back();
    TFunctionRuntime* runtime = FunctionRuntime(function);
    context.variables = &runtime->variables;
    // A constructor's allocating entry declares none of the body's locals.
    if (!allocating) {
        // The allocating entry must skip this, or it would clear the locals recorded for the
        // constructor's body.
        context.locals = &runtime->locals;
        runtime->locals.clear();
    }
    if (function->type.kind == kTypeMemFuncPtr) context.hasReceiver = 1;
    // A receiver needs at least two signature entries, the object's type and the return type.
    const bool receiver = !function->isStatic && signature.size() >= 2 && !allocating;
    // The allocating entry also skips the object's type, though it gets no "thisArg" register for
    // it.
    const size_t start = receiver || allocating ? 1 : 0;
    const Header header =
        Build(context, signature, context.returnType, receiver, start, function->params, runtime->variables);
    // The suffix gives a constructor's two entries different names.
    const std::string name = QualifiedFunctionName(function) + (allocating ? "ccp" : "");
    MIR_item_t item = MakeFunction(context, name, header, function);
    unit.functions.push_back(function);
    std::vector<MIR_type_t> argTypes;
    for (const MIR_var_t& arg : header.args) argTypes.push_back(arg.type);
    const MIR_op_t prototype =
        context.Prototype(header.resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), false);
    // The entries are stored apart, so compiling one leaves the other's item and prototype in
    // place.
    if (allocating) {
        runtime->allocItem = item;
        runtime->allocProto = prototype.u.ref;
    } else {
        runtime->mainItem = item;
        runtime->mainProto = prototype.u.ref;
    }
}

void BeginMirFunction(CompileUnit& unit, FunctionNode* node, const std::vector<bpType>& signature,
                      EmitContext& context) {
    InitMirContext();
    context.unit = &unit;
    context.ctx = ScriptMirContext();
    context.returnType = signature.empty() ? bpType() : signature.back();
    TFunctionRuntime* runtime = FunctionRuntime(node);
    context.variables = &runtime->variables;
    context.locals = &runtime->locals;
    runtime->locals.clear();
    // A closure's first signature entry is its receiver, so the visible parameters start at 1; for
    // any other literal they start at 0.
    const bool receiver = node->type.kind == kTypeFunc && !signature.empty();
    const Header header =
        Build(context, signature, context.returnType, receiver, receiver ? 1 : 0, node->params, runtime->variables);
    runtime->mainItem = MakeFunction(context, LambdaCodeName(node), header, node);
    unit.functionNodes.push_back(node);
}
