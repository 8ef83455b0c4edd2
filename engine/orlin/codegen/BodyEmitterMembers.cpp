// Member functions called from the emitter's parts (foreach protocols,
// indexers): plain arguments, a virtual method through its slot, an object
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
                       : MIR_new_ref_op(c.ctx, MIR_new_forward(c.ctx, QualifiedFunctionName(target).c_str()));
    c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                c.Prototype(ValueTypeOf(returnType), static_cast<int32_t>(types.size()), types.data(), false));
    return true;
}

bool EmitIndexer(TBodyHost& host, IndexNode* access, MIR_op_t& out) {
    FunctionDef* indexer = MemberFunction(access->member);
    if (!indexer || indexer->type.args.size() < 2) return host.Refuse(access, "this indexer");
    EmitContext& c = host.Context();
    MIR_op_t receiver{};
    // An indexer of a class name is static and takes no receiver.
    if (!indexer->isStatic) {
        bool owned;
        if (!host.ObjectValue(access->object, receiver, owned)) return false;
        if (receiver.mode != MIR_OP_REG) {
            const MIR_op_t reg = c.ScratchRegister();
            AppendInsn(c, MIR_MOV, {reg, receiver});
            receiver = reg;
        }
        host.NullCheck(receiver);
    }
    MIR_op_t index;
    if (!host.Value(access->index, index)) return false;
    const size_t first = indexer->isStatic ? 0 : 1;
    index = host.Convert(index, access->index->GetType() ? access->index->GetType()->kind : kTypeVoid,
                         indexer->type.args[first].kind);
    return CallMember(host, access, indexer, indexer->isStatic ? nullptr : &receiver, {index}, out);
}
