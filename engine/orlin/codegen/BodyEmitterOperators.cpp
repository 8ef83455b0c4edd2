// Conditions, branches and the inline operators of the function-body
// emitter: comparisons, arithmetic, short circuits, steps and compound
// assignments.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"

#include <cmath>

namespace orlin_body {

namespace {

// The callee of the float remainder: an address of its own, as std::fmod is
// an overload set.
float FloatRemainder(float left, float right) { return std::fmod(left, right); }

// The operation of an inline operator of an int, long, float, double or bool
// receiver; MIR_INSN_BOUND for none.
MIR_insn_code_t BinaryCode(const std::string& name, uint8_t kind) {
    // One row holds an operator's codes by operand width. MIR_INSN_BOUND marks a combination
    // without an instruction, such as Shl on a float, and callers must test for it before
    // emitting.
    struct Entry {
        const char* name;
        MIR_insn_code_t intCode, longCode, floatCode, doubleCode;
    };
    // Le and Ge are the strict comparisons (less, greater); Leq and Geq include equality. Swapping
    // them would shift loop bounds by one.
    static const Entry kEntries[] = {
        {"Add", MIR_ADDS, MIR_ADD, MIR_FADD, MIR_DADD},   {"Sub", MIR_SUBS, MIR_SUB, MIR_FSUB, MIR_DSUB},
        {"Mul", MIR_MULS, MIR_MUL, MIR_FMUL, MIR_DMUL},   {"Div", MIR_DIVS, MIR_DIV, MIR_FDIV, MIR_DDIV},
        {"Mod", MIR_MODS, MIR_MOD, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Shl", MIR_LSHS, MIR_LSH, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Shr", MIR_RSHS, MIR_RSH, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Band", MIR_ANDS, MIR_AND, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Bor", MIR_ORS, MIR_OR, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Xor", MIR_XORS, MIR_XOR, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Eq", MIR_EQS, MIR_EQ, MIR_FEQ, MIR_DEQ},        {"Neq", MIR_NES, MIR_NE, MIR_FNE, MIR_DNE},
        {"Le", MIR_LTS, MIR_LT, MIR_FLT, MIR_DLT},        {"Leq", MIR_LES, MIR_LE, MIR_FLE, MIR_DLE},
        {"Ge", MIR_GTS, MIR_GT, MIR_FGT, MIR_DGT},        {"Geq", MIR_GES, MIR_GE, MIR_FGE, MIR_DGE},
    };
    for (const Entry& entry : kEntries) {
        if (name != entry.name) continue;
        if (kind == kTypeFloat) return entry.floatCode;
        if (kind == kTypeDouble) return entry.doubleCode;
        // References and native addresses are compared in all 64 bits, so they share the long
        // codes. Kinds not named here, bool among them, fall through to the 32-bit codes.
        if (kind == kTypeLong || kind == kTypeClass || kind == kTypeIntPtr) return entry.longCode;
        return entry.intCode;
    }
    return MIR_INSN_BOUND;
}

bool IsComparison(const std::string& name) {
    return name == "Eq" || name == "Neq" || name == "Le" || name == "Leq" || name == "Ge" || name == "Geq";
}

// "AddAssign" -> "Add"; empty for other names.
std::string AssignedOperator(const std::string& name) {
    // The suffix has 6 characters, so "ShlAssign" gives "Shl". A name that is just "Assign" is not
    // longer than the suffix and gives the empty string, so it is not taken for a compound
    // assignment.
    static const char kSuffix[] = "Assign";
    const size_t length = sizeof kSuffix - 1;
    if (name.size() <= length || name.compare(name.size() - length, length, kSuffix) != 0) return std::string();
    return name.substr(0, name.size() - length);
}

} // namespace

bool BodyEmitter::Ternary(TernaryNode* node, MIR_op_t& out) {
    // Both arms are converted to the kind of the whole expression and written to the same
    // register, so the code after end need not know which arm ran.
    const uint8_t kind = KindOf(node);
    const MIR_reg_t reg = NewRegister(kind);
    MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
    MIR_op_t value;
    if (!Condition(node->condition, otherwise)) return false;
    if (!Value(node->whenTrue, value)) return false;
    Append(MoveOf(kind), {m_c.Reg(reg), Convert(value, KindOf(node->whenTrue), kind)});
    // Without this jump the true arm would run on into the false one and overwrite the result.
    Append(MIR_JMP, {Label(end)});
    m_c.Append(otherwise);
    if (!Value(node->whenFalse, value)) return false;
    Append(MoveOf(kind), {m_c.Reg(reg), Convert(value, KindOf(node->whenFalse), kind)});
    m_c.Append(end);
    out = m_c.Reg(reg);
    return true;
}

// The operator call of a bool-valued operator of a scalar receiver, or
// null; name gets the operator's name.
IndexNode* BodyEmitter::OperatorOf(INode* node, std::string& name) {
    // Condition and BranchIfTrue use this to see whether a node can become a branch directly.
    // Nothing is emitted here, so on null they can still evaluate the node as a plain value.
    if (!node || node->tag != kTagFunctionCallNode) return nullptr;
    auto* call = static_cast<FunctionCallNode*>(node);
    if (!call->callee || call->callee->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(call->callee);
    FunctionDef* target = Chosen(access->member);
    if (!access->isMember || !target || target->functionKind != kFunctionNativeMethod) return nullptr;
    name = SymbolName(target->name);
    // name is already filled when this test fails, so callers may use it only when the returned
    // access is not null.
    if (!IsScalarKind(KindOf(access->object)) && !IsIdentityTest(access, name)) return nullptr;
    return access;
}

// == and != of two object references or engine objects' addresses.
bool BodyEmitter::IsIdentityTest(IndexNode* access, const std::string& name) {
    // Identity counts as an operator even though its operands are not scalars; other operators on
    // references are left out.
    const uint8_t kind = KindOf(access->object);
    return (IsReferenceKind(kind) || kind == kTypeIntPtr) && (name == "Eq" || name == "Neq");
}

// A comparison of ints, longs, floats, doubles or references as a branch
// to yes.
bool BodyEmitter::CompareBranch(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_label_t yes,
                   bool& done) {
    const uint8_t kind = KindOf(access->object);
    // False means the case does not apply and nothing was emitted, so the caller may take another
    // way. True means the comparison was handled here, and done then tells whether its operands
    // could be emitted.
    if (!IsComparison(name) || kind == kTypeBool || call->args.size() != 1) return false;
    MIR_op_t left, right;
    done = Value(access->object, left) && Value(call->args[0], right);
    if (!done) return true;
    right = Convert(right, KindOf(call->args[0]), kind);
    // The branch form of a comparison lies at a fixed distance from its value form in MIR's
    // instruction codes, so MIR_LTS becomes MIR_BLTS. This holds for the comparison codes only,
    // hence the IsComparison test above.
    const auto code = static_cast<MIR_insn_code_t>(BinaryCode(name, kind) + kMirBranchOffset);
    Append(code, {Label(yes), left, right});
    return true;
}

// Jumps to yes when the condition is true, else runs on.
bool BodyEmitter::BranchIfTrue(INode* condition, MIR_label_t yes) {
    std::string name;
    if (IndexNode* access = OperatorOf(condition, name)) {
        auto* call = static_cast<FunctionCallNode*>(condition);
        const uint8_t kind = KindOf(access->object);
        // A negation costs no instruction: jumping when !a is true is the same as jumping when a
        // is false, so the two branch functions call each other with the operand.
        if (kind == kTypeBool && name == "Not" && call->args.empty()) return Condition(access->object, yes);
        if (kind == kTypeBool && name == "Or" && call->args.size() == 1)
            return BranchIfTrue(access->object, yes) && BranchIfTrue(call->args[0], yes);
        // For a && b, a false a must pass over the test of b and run on, as this function jumps
        // only on true. The skip label is placed right after b's code for that.
        if (kind == kTypeBool && name == "And" && call->args.size() == 1) {
            MIR_label_t skip = MIR_new_label(m_c.ctx);
            if (!Condition(access->object, skip) || !BranchIfTrue(call->args[0], yes)) return false;
            m_c.Append(skip);
            return true;
        }
        bool done;
        if (CompareBranch(call, access, name, yes, done)) return done;
    }
    MIR_op_t value;
    if (!Value(condition, value)) return false;
    // A constant condition needs no test: a nonzero one becomes a plain jump, zero emits nothing
    // and runs on.
    if (value.mode == MIR_OP_INT) {
        if (value.u.i != 0) Append(MIR_JMP, {Label(yes)});
        return true;
    }
    Append(MIR_BT, {Label(yes), value});
    return true;
}

// Jumps to otherwise when the condition is false, else runs on. A
// comparison branches to what follows and jumps to otherwise; && and ||
// make no register.
bool BodyEmitter::Condition(INode* condition, MIR_label_t otherwise) {
    std::string name;
    if (IndexNode* access = OperatorOf(condition, name)) {
        auto* call = static_cast<FunctionCallNode*>(condition);
        const uint8_t kind = KindOf(access->object);
        if (kind == kTypeBool && name == "Not" && call->args.empty()) return BranchIfTrue(access->object, otherwise);
        // Either operand being false settles an && as false, so both use the same target, and the
        // second is reached only when the first was true.
        if (kind == kTypeBool && name == "And" && call->args.size() == 1)
            return Condition(access->object, otherwise) && Condition(call->args[0], otherwise);
        // For a || b, a true a jumps to yes, past the test of b. Only when both are false does
        // control reach otherwise.
        if (kind == kTypeBool && name == "Or" && call->args.size() == 1) {
            MIR_label_t yes = MIR_new_label(m_c.ctx);
            if (!BranchIfTrue(access->object, yes) || !Condition(call->args[0], otherwise)) return false;
            m_c.Append(yes);
            return true;
        }
        MIR_label_t yes = MIR_new_label(m_c.ctx);
        bool done;
        // The comparison is not inverted to save the jump, since that would be wrong for NaN: with
        // a NaN operand both a < b and a >= b are false. Branching on the comparison as written
        // sends NaN to otherwise.
        if (CompareBranch(call, access, name, yes, done)) {
            if (!done) return false;
            Append(MIR_JMP, {Label(otherwise)});
            m_c.Append(yes);
            return true;
        }
    }
    MIR_op_t value;
    if (!Value(condition, value)) return false;
    // The mirror of the constant case in BranchIfTrue: only zero produces a jump.
    if (value.mode == MIR_OP_INT) {
        if (value.u.i == 0) Append(MIR_JMP, {Label(otherwise)});
        return true;
    }
    Append(MIR_BF, {Label(otherwise), value});
    return true;
}

// The inline operators of ints, longs, floats, doubles and bools.
bool BodyEmitter::Operator(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
    const std::string name = SymbolName(target->name);
    const uint8_t kind = KindOf(access->object);
    // The order of the cases matters. Texts and identity tests come before the scalar check
    // because their operands are not scalars and would be refused there.
    if (IsTextKind(kind)) return StringMethod(call, access, name, out);
    if (name == "ToString" && IsScalarKind(kind)) return ScalarToString(call, access, kind, out);
    if (IsIdentityTest(access, name) && call->args.size() == 1) {
        MIR_op_t left, right;
        if (!Value(access->object, left) || !Value(call->args[0], right)) return false;
        // Addresses are compared in full width and without conversion.
        return Emit(out, kTypeBool, name == "Eq" ? MIR_EQ : MIR_NE, left, right);
    }
    if (!IsScalarKind(kind)) return Refuse(call, "this operator");
    // Steps, compound assignments and short circuits are taken before the left operand is
    // evaluated below. The first two need the place to write to, and evaluating the operand here
    // as well would run its side effects twice.
    if (name == "Inc" || name == "Dec") return Step(access->object, name == "Inc" ? 1 : -1, out);
    const std::string assigned = AssignedOperator(name);
    if (!assigned.empty()) return CompoundAssign(call, access->object, assigned, out);
    // And and Or must not evaluate their right operand up front, as the general path below does.
    if (kind == kTypeBool && (name == "And" || name == "Or")) return ShortCircuit(call, access, name == "And", out);
    MIR_op_t left;
    if (!Value(access->object, left)) return false;
    if (name == "Not" && left.mode == MIR_OP_INT) {
        // out is null when the expression's value is not used, so it is tested before each write.
        if (out) *out = Int(left.u.i == 0);
        return true;
    }
    if (name == "Not") return Emit(out, kTypeBool, MIR_EQ, left, Int(0));
    if (name == "Bnot" && IsIntegerKind(kind)) {
        if (left.mode == MIR_OP_INT) {
            // Folding keeps the operand's width: for an int the result is cut to 32 bits and
            // sign-extended again, so ~5 gives -6 in either width.
            if (out) *out = Int(kind == kTypeLong ? ~left.u.i : static_cast<int32_t>(~left.u.i));
            return true;
        }
        // An exclusive or with -1 flips all bits, which is the complement.
        return Emit(out, kind, kind == kTypeLong ? MIR_XOR : MIR_XORS, left, Int(-1));
    }
    if (name == "Neg") {
        const MIR_insn_code_t code = kind == kTypeFloat    ? MIR_FNEG
                                     : kind == kTypeDouble ? MIR_DNEG
                                     : kind == kTypeLong   ? MIR_NEG
                                                           : MIR_NEGS;
        const MIR_op_t result = m_c.Reg(NewRegister(kind));
        Append(code, {result, left});
        if (out) *out = result;
        return true;
    }
    if (call->args.size() != 1) return Refuse(call, "this operator");
    MIR_op_t right;
    if (!Value(call->args[0], right)) return false;
    // The right operand takes the left one's kind, so the receiver decides whether the operation
    // runs as int, long, float or double.
    right = Convert(right, KindOf(call->args[0]), kind);
    if (kind == kTypeBool && (name == "Eq" || name == "Neq"))
        return Emit(out, kTypeBool, name == "Eq" ? MIR_EQ : MIR_NE, left, right);
    return Binary(call, name, kind, left, right, out);
}

// The instruction is appended even when out is null; just the handing back of the result is left
// out.
bool BodyEmitter::Emit(MIR_op_t* out, uint8_t kind, MIR_insn_code_t code, MIR_op_t left, MIR_op_t right) {
    const MIR_op_t result = m_c.Reg(NewRegister(kind));
    Append(code, {result, left, right});
    if (out) *out = result;
    return true;
}

// Operator and both forms of compound assignment end up here. The operands must already be of the
// given kind, since nothing is converted.
bool BodyEmitter::Binary(INode* node, const std::string& name, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out) {
    // The remainder of floats and doubles is the C library's.
    if (name == "Mod" && (kind == kTypeFloat || kind == kTypeDouble)) {
        const MIR_op_t result = m_c.Reg(NewRegister(kind));
        if (kind == kTypeFloat)
            CallEntry("fmodf", &FloatRemainder, MIR_T_F, {left, right}, result, {MIR_T_F, MIR_T_F});
        else
            CallEntry("fmod", static_cast<double (*)(double, double)>(&std::fmod), MIR_T_D, {left, right}, result,
                      {MIR_T_D, MIR_T_D});
        if (out) *out = result;
        return true;
    }
    const MIR_insn_code_t code = BinaryCode(name, kind);
    // Reached for names missing from the table and for combinations without an instruction, such
    // as Band on a double.
    if (code == MIR_INSN_BOUND) return Refuse(node, "this operator");
    // A comparison yields a bool whatever its operands are, so comparing two doubles must not
    // allocate a double register.
    const uint8_t resultKind = IsComparison(name) ? kTypeBool : kind;
    if ((name == "Div" || name == "Mod") && IsIntegerKind(kind)) return Divide(code, name == "Mod", kind, left, right, out);
    return Emit(out, resultKind, code, left, right);
}

// A zero divisor fails the call; a divisor of -1 negates (the quotient
// of the smallest value by -1 is that value, the remainder 0), where
// the machine's division would trap.
bool BodyEmitter::Divide(MIR_insn_code_t code, bool remainder, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out) {
    const bool wide = kind == kTypeLong;
    const MIR_op_t result = m_c.Reg(NewRegister(kind));
    MIR_label_t divide = MIR_new_label(m_c.ctx), minusOne = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
    // A constant divisor other than 0 needs no zero test, and one other than -1 needs no test for
    // -1. Dividing by the constant 5 therefore emits neither check, while a register gets both.
    if (right.mode != MIR_OP_INT || right.u.i == 0) {
        Append(wide ? MIR_BNE : MIR_BNES, {Label(divide), right, Int(0)});
        MIR_op_t ops[2];
        ops[1] = m_c.ImportOperand("DivisionByZeroFail", reinterpret_cast<void*>(&DivisionByZeroFail));
        // The division follows directly after this call, so the code relies on control not coming
        // back from it.
        m_c.EmitCallN(2, ops, m_c.VoidPrototype());
        m_c.Append(divide);
    }
    if (right.mode != MIR_OP_INT || right.u.i == -1) {
        Append(wide ? MIR_BEQ : MIR_BEQS, {Label(minusOne), right, Int(-1)});
    }
    Append(code, {result, left, right});
    Append(MIR_JMP, {Label(end)});
    m_c.Append(minusOne);
    // With the smallest int, -2147483648, negation wraps to the same value, which is the quotient
    // wanted for a divisor of -1. The remainder by -1 is 0 for any left operand.
    if (remainder) Append(MIR_MOV, {result, Int(0)});
    else Append(wide ? MIR_NEG : MIR_NEGS, {result, left});
    m_c.Append(end);
    if (out) *out = result;
    return true;
}

bool BodyEmitter::ShortCircuit(FunctionCallNode* call, IndexNode* access, bool isAnd, MIR_op_t* out) {
    if (call->args.size() != 1) return Refuse(call, "this operator");
    // One register carries the result on both paths: it holds the left operand at the early exit
    // and is overwritten by the right operand otherwise.
    const MIR_reg_t reg = NewRegister(kTypeBool);
    MIR_label_t end = MIR_new_label(m_c.ctx);
    MIR_op_t value;
    if (!Value(access->object, value)) return false;
    Append(MIR_MOV, {m_c.Reg(reg), value});
    // The left value already is the answer when it is false for And or true for Or, so the jump
    // skips the code of the right operand.
    Append(isAnd ? MIR_BF : MIR_BT, {Label(end), m_c.Reg(reg)});
    if (!Value(call->args[0], value)) return false;
    Append(MIR_MOV, {m_c.Reg(reg), value});
    m_c.Append(end);
    if (out) *out = m_c.Reg(reg);
    return true;
}

bool BodyEmitter::Step(INode* target, int64_t delta, MIR_op_t* out) {
    // A property has no place to write to, so it is handled before PlaceOf: the callback only
    // computes the next value from the current one, and PropertyUpdate does the rest.
    if (IndexNode* access = PropertyAccess(target)) {
        const uint8_t kind = KindOf(target);
        return PropertyUpdate(access, [&](MIR_op_t current, MIR_op_t& next) {
            if (!IsIntegerKind(kind)) return Refuse(target, "this operator");
            next = m_c.Reg(NewRegister(kind));
            Append(kind == kTypeLong ? MIR_ADD : MIR_ADDS, {next, current, Int(delta)});
            return true;
        }, out);
    }
    // A member of a struct that comes from a property is stepped through the place
    // PropertyMemberUpdate hands to the callback, with the same StepPlace as an ordinary variable.
    if (IndexNode* property = StructPropertyOf(target))
        return PropertyMemberUpdate(InstanceField(target), property,
                                    [&](const Place& place) { return StepPlace(target, place, delta, out); });
    Place place;
    if (!PlaceOf(target, place)) return false;
    return StepPlace(target, place, delta, out);
}

bool BodyEmitter::StepPlace(INode* target, const Place& place, int64_t delta, MIR_op_t* out) {
    // Only integer kinds can be stepped; a float or double target is refused.
    if (!IsIntegerKind(place.kind)) return Refuse(target, "this operator");
    const MIR_insn_code_t add = place.kind == kTypeLong ? MIR_ADD : MIR_ADDS;
    // A base of 0 means the variable lives in a register, so it is changed in place and out names
    // that same register, not a copy.
    if (!place.base) {
        Append(add, {m_c.Reg(place.reg), m_c.Reg(place.reg), Int(delta)});
        if (out) *out = m_c.Reg(place.reg);
        return true;
    }
    // In memory the value is loaded, changed and stored back. The result is the value after the
    // step, for Inc and Dec alike.
    const MIR_op_t value = Load(place);
    Append(add, {value, value, Int(delta)});
    Store(place, value);
    if (out) *out = value;
    return true;
}

bool BodyEmitter::CompoundAssign(FunctionCallNode* call, INode* target, const std::string& name, MIR_op_t* out) {
    Place place;
    // The argument count is checked before anything else because the callbacks and CompoundPlace
    // read args[0] without a test of their own.
    if (call->args.size() != 1) return Refuse(call, "this operator");
    if (IndexNode* access = PropertyAccess(target)) {
        const uint8_t kind = KindOf(target);
        return PropertyUpdate(access, [&](MIR_op_t current, MIR_op_t& next) {
            MIR_op_t right;
            if (!Value(call->args[0], right)) return false;
            // The property's current value is the left operand, and the converted right side is
            // evaluated inside the callback, after the current value has been obtained.
            return Binary(call, name, kind, current, Convert(right, KindOf(call->args[0]), kind), &next);
        }, out);
    }
    if (IndexNode* property = StructPropertyOf(target))
        return PropertyMemberUpdate(InstanceField(target), property, [&](const Place& member) {
            return CompoundPlace(call, member, name, out);
        });
    // The place is worked out once, before the right side, and serves both the read and the write,
    // so an index expression in the target runs a single time.
    if (!PlaceOf(target, place)) return false;
    return CompoundPlace(call, place, name, out);
}

bool BodyEmitter::CompoundPlace(FunctionCallNode* call, const Place& place, const std::string& name, MIR_op_t* out) {
    MIR_op_t right, result;
    if (!Value(call->args[0], right)) return false;
    // The operation runs in the kind of the place, not in the wider of the two: an int target with
    // a double right side converts that side to int first and then computes in int.
    right = Convert(right, KindOf(call->args[0]), place.kind);
    // The old value is loaded after the right side's code has run, so a change that code makes to
    // the same place is included.
    if (!Binary(call, name, place.kind, Load(place), right, &result)) return false;
    // The store comes only after Binary succeeded; for an integer division the zero test therefore
    // runs before the place is touched.
    Store(place, result);
    if (out) *out = result;
    return true;
}

} // namespace orlin_body
