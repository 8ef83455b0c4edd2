// Member functions called from the emitter's parts (foreach protocols):
// plain arguments, a virtual method through its slot, an object
// result as an owned temporary of the statement.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ObjectCode.h"
#include "orlin/codegen/ScriptFailure.h"

#include <vector>

FunctionDef* MemberFunction(INode* member) {
    if (!member) return nullptr;
    if (member->tag == kTagFunctionDef) return static_cast<FunctionDef*>(member);
    if (member->tag == kTagFieldDef) return static_cast<FieldDef*>(member)->getter;
    if (member->tag == kTagOverloadNode) {
        auto* set = static_cast<OverloadNode*>(member);
        if (set->selected) return set->selected;
        if (set->functions.size() == 1) return set->functions[0];
    }
    return nullptr;
}

bool CallMember(TBodyHost& host, INode* where, FunctionDef* target, const MIR_op_t* receiver,
                const std::vector<MIR_op_t>& args, MIR_op_t& result) {
    EmitContext& c = host.Context();
    const std::vector<bpType>& signature = target->type.args;
    const size_t first = target->isStatic ? 0 : 1;
    const bpType& returnType = signature.back();
    if (target->nativeEntry || signature.size() != args.size() + first + 1 ||
        (!IsScalarKindOf(returnType.kind) && !IsReferenceKind(returnType.kind)))
        return host.Refuse(where, "foreach through these members");
    std::vector<MIR_op_t> ops(2);
    std::vector<MIR_type_t> types;
    result = IsReferenceKind(returnType.kind) ? host.ObjectTemporary() : c.Reg(host.ValueRegister(returnType.kind));
    ops.push_back(result);
    if (!target->isStatic) {
        ops.push_back(*receiver);
        types.push_back(MIR_T_P);
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!IsScalarKindOf(signature[first + i].kind)) return host.Refuse(where, "foreach through these members");
        ops.push_back(args[i]);
        types.push_back(ValueTypeOf(signature[first + i]));
    }
    const int32_t slot = target->isStatic ? -1 : VirtualSlotOffset(target);
    ops[1] = slot >= 0 ? EmitSlotCallee(c, *receiver, slot)
                       : c.ScriptFunctionRef(target, QualifiedFunctionName(target));
    c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                c.Prototype(ValueTypeOf(returnType), static_cast<int32_t>(types.size()), types.data(), false));
    return true;
}
