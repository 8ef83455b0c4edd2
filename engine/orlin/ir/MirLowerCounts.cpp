// Reference counts inline: an add-reference is a locked add on the count
// word of the object's start; a release a locked exchange-add whose old
// count calls the runtime only when the last strong reference went.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

// The import a one-argument call of no result names, when it is entry.
bool Lowering::CallsEntry(const MIR_insn* insn, const void* entry) {
    if (entry == nullptr || insn->code != MIR_CALL || insn->ops.size() != 3 ||
        insn->ops[1].mode != MIR_OP_REF)
        return false;
    MIR_item_t item = insn->ops[1].u.ref;
    if (item->item_type != MIR_import_item || item->u.address != entry) return false;
    const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
    return proto->res_types.empty() && proto->args.size() == 1;
}

namespace {

// Zero words that stand in for a missing table's record and a missing
// record's offset field: the loads below read them instead of branching
// around, so an add or a drop of a reference is one block, not four, for
// the register allocator.
constexpr uint64_t kNoRecordWords[8] = {};

} // namespace

// The start of the object v points into, v not null: one register holds
// the table, then the record, then the offset, then the start.
x86::Gp Lowering::ObjectStart(const x86::Gp& v) {
    const TMirCountedObjects& objects = MirCountedObjects();
    const int32_t field = objects.recordOffsetField;
    if (field < 0 || field + 4 > static_cast<int32_t>(sizeof kNoRecordWords) - 8)
        Fail("reference counts with a record's offset field out of reach");
    x86::Gp start = NewGp(), none = NewGp();
    cc.mov(none, Imm(reinterpret_cast<int64_t>(&kNoRecordWords[1])));
    cc.mov(start, x86::qword_ptr(v));
    cc.test(start, start);
    cc.cmovz(start, none);
    cc.mov(start, x86::qword_ptr(start, -8));
    cc.test(start, start);
    cc.cmovz(start, none);
    cc.mov(start.r32(), x86::dword_ptr(start, field));
    cc.xor_(none.r32(), none.r32());
    cc.cmp(start.r32(), objects.offsetLimit);
    cc.cmovae(start.r32(), none.r32());
    cc.neg(start);
    cc.add(start, v);
    return start;
}

void Lowering::InlineAddRef(const MIR_insn* insn) {
    const MIR_op_t& op = insn->ops[2];
    if (IsImmediate(op) && op.u.i == 0) return;
    const x86::Gp v = In(op);
    Label skip = cc.newLabel();
    cc.test(v, v);
    cc.jz(skip);
    const x86::Gp start = ObjectStart(v);
    cc.lock().add(x86::qword_ptr(start, MirCountedObjects().countOffset), 1);
    cc.bind(skip);
}

void Lowering::InlineRelease(const MIR_insn* insn) {
    const MIR_op_t& op = insn->ops[2];
    if (IsImmediate(op) && op.u.i == 0) return;
    const TMirCountedObjects& objects = MirCountedObjects();
    const x86::Gp v = In(op);
    Label skip = cc.newLabel();
    cc.test(v, v);
    cc.jz(skip);
    const x86::Gp start = ObjectStart(v);
    x86::Gp old = NewGp();
    cc.mov(old, -1);
    cc.lock().xadd(x86::qword_ptr(start, objects.countOffset), old);
    // Strong references in the low half are compared there, without a
    // register for the mask.
    if (objects.strongMask == 0xffffffffu) {
        cc.cmp(old.r32(), 1);
    } else {
        x86::Gp strong = NewGp();
        cc.mov(strong, objects.strongMask);
        cc.and_(strong, old);
        cc.cmp(strong, 1);
    }
    cc.jne(skip);
    FuncSignatureBuilder signature(CallConvId::kHost);
    signature.setRet(TypeId::kVoid);
    signature.addArg(TypeId::kInt64);
    InvokeNode* call = nullptr;
    cc.invoke_(&call, Imm(reinterpret_cast<int64_t>(objects.releaseLast)), signature);
    call->setArg(0, start);
    cc.bind(skip);
}

} // namespace mir_lowering
