// The verifier, run when a function is finished: every instruction's
// operand count and operand kinds against its code. Long-double forms are
// refused: nothing above this layer emits them and the interpreter has none.

#include "orlin/ir/MirContext.h"

namespace {

// Operand classes tie the checks together: FormOf or ClassOfType picks the class an operand must
// have, and Operand compares the register, memory or constant it finds with that class. Integer
// registers have a single type, MIR_T_I64, so a narrow integer differs from a wide one only in
// memory operands and in declared result or argument types, not here.
enum Class : uint8_t { kInt, kFloat, kDouble, kLong };

enum Shape : uint8_t { kMove, kConvert, kUnary, kBinary, kCompare, kJump, kCondJump, kBranch, kCall, kSwitch, kRet, kAlloca, kLabel };

// For the shapes whose operands depend on something else (calls, returns, switches, labels,
// alloca), Run ignores dst and src, and the kInt pairs FormOf gives them are only fillers.
struct Form {
    Shape shape;
    Class dst; // result class (compare: always int)
    Class src; // source class
};

bool IsLongDouble(MIR_insn_code_t code) {
    switch (code) {
    case MIR_LDMOV: case MIR_I2LD: case MIR_UI2LD: case MIR_LD2I: case MIR_F2LD: case MIR_D2LD: case MIR_LD2F:
    case MIR_LD2D: case MIR_LDNEG: case MIR_LDADD: case MIR_LDSUB: case MIR_LDMUL: case MIR_LDDIV: case MIR_LDEQ:
    case MIR_LDNE: case MIR_LDLT: case MIR_LDLE: case MIR_LDGT: case MIR_LDGE: case MIR_LDBEQ: case MIR_LDBNE:
    case MIR_LDBLT: case MIR_LDBLE: case MIR_LDBGT: case MIR_LDBGE:
        return true;
    default:
        return false;
    }
}

// The class of a compare or of an arithmetic code by its float/double prefix.
Class ClassByName(MIR_insn_code_t code) {
    const char* name = MIR_insn_name(code);
    if (name[0] == 'F') return kFloat;
    if (name[0] == 'D' && name[1] != 'I') return kDouble;
    return kInt;
}

// Codes with a fixed or irregular form are listed, the rest are placed by their position in the
// enum. A new code that is not plain arithmetic, a compare or a compare-and-branch needs its own
// case, or the fallback below will take it for one of these.
Form FormOf(MIR_insn_code_t code) {
    switch (code) {
    case MIR_MOV: return {kMove, kInt, kInt};
    case MIR_FMOV: return {kMove, kFloat, kFloat};
    case MIR_DMOV: return {kMove, kDouble, kDouble};
    case MIR_EXT8: case MIR_EXT16: case MIR_EXT32: case MIR_UEXT8: case MIR_UEXT16: case MIR_UEXT32:
        return {kConvert, kInt, kInt};
    case MIR_I2F: case MIR_UI2F: return {kConvert, kFloat, kInt};
    case MIR_I2D: case MIR_UI2D: return {kConvert, kDouble, kInt};
    case MIR_F2I: return {kConvert, kInt, kFloat};
    case MIR_D2I: return {kConvert, kInt, kDouble};
    case MIR_F2D: return {kConvert, kDouble, kFloat};
    case MIR_D2F: return {kConvert, kFloat, kDouble};
    case MIR_NEG: case MIR_NEGS: return {kUnary, kInt, kInt};
    case MIR_FNEG: return {kUnary, kFloat, kFloat};
    case MIR_DNEG: return {kUnary, kDouble, kDouble};
    case MIR_JMP: return {kJump, kInt, kInt};
    case MIR_BT: case MIR_BTS: case MIR_BF: case MIR_BFS: return {kCondJump, kInt, kInt};
    case MIR_CALL: case MIR_INLINE: return {kCall, kInt, kInt};
    case MIR_SWITCH: return {kSwitch, kInt, kInt};
    case MIR_RET: return {kRet, kInt, kInt};
    case MIR_ALLOCA: return {kAlloca, kInt, kInt};
    case MIR_LABEL: return {kLabel, kInt, kInt};
    default: break;
    }
    const Class c = ClassByName(code);
    // This relies on the enum order: arithmetic before MIR_EQ, compares from there up to MIR_BEQ,
    // branches after. The higher bound is tested first because a branch code also passes the
    // MIR_EQ test. FEQ, for instance, becomes {kCompare, kInt, kFloat}: it reads two floats and
    // writes an integer.
    if (code >= MIR_BEQ) return {kBranch, kInt, c};
    if (code >= MIR_EQ) return {kCompare, kInt, c};
    return {kBinary, c, c};
}

struct Checker {
    const MIR_func* func;
    const MIR_insn* insn;
    size_t index;

    // Control never comes back from here, so the checks below simply go on after a failed test and
    // may index what the test has just guarded.
    [[noreturn]] void Fail(const char* what) const {
        MIR_error("function %s, instruction %zu (%s): %s", func->name.c_str(), index, MIR_insn_name(insn->code), what);
    }
    // Registers are numbered from 1, so register 1 is regs[0], and 0 names no register.
    MIR_type_t RegType(MIR_reg_t reg) const {
        if (reg == 0 || reg > func->regs.size()) Fail("undeclared register");
        return func->regs[reg - 1].type;
    }
    // An integer operand may have any integer width in memory, while float and double must match
    // exactly. A base or index of 0 means that part is absent, and a scale of 0 is accepted as
    // well.
    void Mem(const MIR_op_t& op, Class c) const {
        const MIR_mem_t& mem = op.u.mem;
        const bool typeFits = c == kInt ? MirIsIntType(mem.type) : c == kFloat ? mem.type == MIR_T_F : mem.type == MIR_T_D;
        if (!typeFits) Fail("memory operand of the wrong type");
        if (mem.base && RegType(mem.base) != MIR_T_I64) Fail("memory base is no integer register");
        if (mem.index && RegType(mem.index) != MIR_T_I64) Fail("memory index is no integer register");
        if (mem.scale != 0 && mem.scale != 1 && mem.scale != 2 && mem.scale != 4 && mem.scale != 8)
            Fail("memory scale is not 1, 2, 4 or 8");
    }
    // Constants and item references can only be read, so they are refused as outputs. A reference
    // counts as an integer value, and a label ends in the default case because only Label accepts
    // one.
    void Operand(size_t i, Class c, bool output) const {
        if (i >= insn->ops.size()) Fail("too few operands");
        const MIR_op_t& op = insn->ops[i];
        switch (op.mode) {
        case MIR_OP_REG: {
            const MIR_type_t type = RegType(op.u.reg);
            if (type != (c == kInt ? MIR_T_I64 : c == kFloat ? MIR_T_F : MIR_T_D)) Fail("register of the wrong type");
            return;
        }
        case MIR_OP_MEM: Mem(op, c); return;
        case MIR_OP_INT: case MIR_OP_UINT: case MIR_OP_REF:
            if (output) Fail("output operand is no register or memory");
            if (c != kInt) Fail("integer operand where a float or double is wanted");
            return;
        case MIR_OP_FLOAT:
            if (output || c != kFloat) Fail("misplaced float operand");
            return;
        case MIR_OP_DOUBLE:
            if (output || c != kDouble) Fail("misplaced double operand");
            return;
        default: Fail("operand of a wrong mode");
        }
    }
    void Label(size_t i) const {
        if (i >= insn->ops.size() || insn->ops[i].mode != MIR_OP_LABEL) Fail("label operand expected");
    }
    void Count(size_t n) const {
        if (insn->ops.size() != n) Fail("wrong number of operands");
    }
    static Class ClassOfType(MIR_type_t type) {
        return type == MIR_T_F ? kFloat : type == MIR_T_D ? kDouble : type == MIR_T_LD ? kLong : kInt;
    }
    // The operands are the prototype, the callee, the results, then the arguments. The prototype
    // fixes their number and classes: with one result and two arguments the call must have 2 + 1 +
    // 2 = 5 operands.
    void Call() const {
        // Tested before Count, because the prototype in operand 0 must be read to learn the full
        // number.
        if (insn->ops.size() < 2) Fail("wrong number of operands");
        const MIR_op_t& proto = insn->ops[0];
        if (proto.mode != MIR_OP_REF || proto.u.ref->item_type != MIR_proto_item) Fail("first operand is no prototype");
        const MIR_proto* p = proto.u.ref->u.proto;
        Count(2 + p->res_types.size() + p->args.size());
        const MIR_op_t& callee = insn->ops[1];
        if (callee.mode == MIR_OP_REF) {
            const MIR_item_type_t t = callee.u.ref->item_type;
            if (t != MIR_func_item && t != MIR_import_item && t != MIR_forward_item) Fail("callee is no function");
        } else {
            // An indirect call: the callee's address is an integer value.
            Operand(1, kInt, false);
        }
        size_t i = 2;
        for (MIR_type_t type : p->res_types) Operand(i++, ClassOfType(type), true);
        for (const MIR_var_t& arg : p->args) Operand(i++, ClassOfType(arg.type), false);
    }
    void Run() const {
        // Must come before FormOf, which has no long double case and would class these codes as
        // integer ones by their names.
        if (IsLongDouble(insn->code)) Fail("long double instructions are not supported");
        const Form form = FormOf(insn->code);
        switch (form.shape) {
        case kMove: case kConvert: case kUnary:
            Count(2);
            Operand(0, form.dst, true);
            Operand(1, form.src, false);
            return;
        case kBinary: case kCompare:
            Count(3);
            Operand(0, form.dst, true);
            Operand(1, form.src, false);
            Operand(2, form.src, false);
            return;
        case kJump: Count(1); Label(0); return;
        case kCondJump: Count(2); Label(0); Operand(1, kInt, false); return;
        case kBranch:
            Count(3);
            Label(0);
            Operand(1, form.src, false);
            Operand(2, form.src, false);
            return;
        case kCall: Call(); return;
        // Unlike the jumps, a switch has its value first and the labels after it, at least one.
        case kSwitch:
            if (insn->ops.size() < 2) Fail("wrong number of operands");
            Operand(0, kInt, false);
            for (size_t i = 1; i < insn->ops.size(); ++i) Label(i);
            return;
        // A function without results must return with no operands. An I32 result is checked as
        // kInt and so comes from a 64-bit register.
        case kRet:
            Count(func->res_types.size());
            for (size_t i = 0; i < func->res_types.size(); ++i) Operand(i, ClassOfType(func->res_types[i]), false);
            return;
        case kAlloca:
            Count(2);
            // Operand would also accept memory as an output, so the register is demanded
            // separately.
            if (insn->ops[0].mode != MIR_OP_REG) Fail("alloca result is no register");
            Operand(0, kInt, true);
            // frames are fixed: generated code reserves them in its own frame
            if (insn->ops[1].mode != MIR_OP_INT && insn->ops[1].mode != MIR_OP_UINT) Fail("alloca size is no constant");
            return;
        case kLabel: Count(0); return;
        }
    }
};

} // namespace

// Stops at the first fault through MIR_error. The index in the message counts from 0 and includes
// labels. Result types are checked on their own, so a long double result is refused even in a
// function that has no return instruction.
void MirVerifyFunc(const MIR_func* func) {
    for (size_t i = 0; i < func->insns.size(); ++i) Checker{func, func->insns[i], i}.Run();
    for (MIR_type_t type : func->res_types)
        if (type == MIR_T_LD) MIR_error("function %s: long double results are not supported", func->name.c_str());
}
