// The interpreter. A linked function is decoded once into a compact form:
// labels become instruction indices, references become addresses, calls
// carry their resolved target, and common instructions and runs get codes
// of their own (MirInterpForm.h). Registers live in a block on the machine
// stack of the call that runs the function, so a failure that jumps back to
// a guard abandons them with the C frames; nothing here owns memory across
// a call, so such a jump skips no destructor.

#include "orlin/ir/MirDump.h"
#include "orlin/ir/MirInterpForm.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>

namespace {

// The newest interpreted call on this thread. MirRun links its frame in through prev and puts prev
// back on each way out that it takes itself; a jump back to a guard passes those by, so there the
// chain is reset through MIR_interp_set_top.
thread_local MIRInterpFrame* tl_top = nullptr;
// Read at every line check: the hook is set once before any function is
// prepared, the watch whenever the debugger's breakpoints or steps change.
MIR_line_hook_t g_lineHook = nullptr;
// What the countdown below is reloaded with after a periodic call. MIR_interp_set_line_hook sets
// both to the same value, at least 1.
int32_t g_lineInterval = 10000;
int32_t g_linesToPeriodic = 10000;
uint64_t g_watchedLines = 0;
// Besides filling the hook mask, this makes MirRun call the hook after a call of interpreted code
// has returned.
bool g_everyLine = false;
// The lines whose check calls the hook: all of them while every line is
// watched, so that a check asks one mask.
uint64_t g_hookedLines = 0;

// Kept out of line so that LineCheck stays small where it is inlined into the interpreter's loop.
// The countdown is reloaded before the hook runs, so line checks made by code that the hook itself
// interprets count down from a full interval instead of being periodic at once.
__attribute__((noinline)) void CallLineHook(MIRInterpFrame& frame) {
    const bool periodic = g_linesToPeriodic <= 0;
    if (periodic) g_linesToPeriodic = g_lineInterval;
    if (g_lineHook) g_lineHook(&frame, periodic);
}

inline void LineCheck(MIRInterpFrame& frame, int32_t line) {
    if (--g_linesToPeriodic > 0 && ((g_hookedLines >> (static_cast<uint32_t>(line) & 63u)) & 1u) == 0) return;
    CallLineHook(frame);
}

// The address a reference stands for when it is used as a value. Decode asks once and keeps the
// answer in the operand as a constant, so an import or bss item must have its address before the
// function is decoded; an address changed later is not seen by the form.
int64_t ItemAddress(MIR_context_t ctx, MIR_item_t item) {
    switch (item->item_type) {
    case MIR_func_item: return reinterpret_cast<int64_t>(MIR_func_address(ctx, item));
    case MIR_forward_item: return reinterpret_cast<int64_t>(MIR_func_address(ctx, item->u.forward));
    case MIR_import_item:
    case MIR_bss_item: return reinterpret_cast<int64_t>(item->u.address);
    default: MIR_error("reference to prototype %s used as a value", item->name.c_str());
    }
}

// Types whose 64 bits pass unchanged, so that a call made only of them can skip narrowing. Floats
// and doubles are left out because they travel in other members of a register.
bool IsWide(MIR_type_t type) { return type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P; }

// Builds a function's form in a fixed order: first the line checks are chosen, then labels get
// their slots, then operands are decoded, then calls and instructions are written. Each step uses
// what the one before it finished, so they cannot be merged or swapped.
struct Decoder {
    MIR_context_t ctx;
    MIR_func* func;
    MIRInterpCode* code;
    // The slot in code->insns that a label stands for. It must be complete before any operand is
    // decoded, as a forward jump names a label further down.
    std::unordered_map<const MIR_insn*, int64_t> labelIndex;
    // For each instruction other than a label, where its operands start in code->ops. Offsets and
    // not pointers, because the operand vector still grows, and may move, while they are noted.
    std::vector<size_t> opStart;

    // Turns an operand into the form GetI, SetI and Address read. A memory operand reuses the
    // fields: base in reg, displacement in i. The operand starts out zeroed, so the fields its
    // mode does not use hold 0.
    XOp Decode(const MIR_op_t& op) {
        XOp x{};
        x.mode = op.mode;
        switch (op.mode) {
        case MIR_OP_REG: x.reg = op.u.reg; break;
        case MIR_OP_INT: case MIR_OP_UINT: x.i = op.u.i; break;
        case MIR_OP_FLOAT: x.f = op.u.f; break;
        case MIR_OP_DOUBLE: x.d = op.u.d; break;
        case MIR_OP_REF:
            // From here on a reference is a plain integer constant; the reading functions need no
            // case for it.
            x.mode = MIR_OP_INT;
            x.i = ItemAddress(ctx, op.u.ref);
            break;
        case MIR_OP_MEM:
            x.type = op.u.mem.type;
            // A scale of 0 is taken as 1. Address multiplies the index by it, so a 0 left in place
            // would drop the index from the address.
            x.scale = op.u.mem.scale ? op.u.mem.scale : 1;
            x.reg = op.u.mem.base;
            x.index = op.u.mem.index;
            x.i = op.u.mem.disp;
            break;
        case MIR_OP_LABEL: {
            const auto found = labelIndex.find(op.u.label);
            // Labels are known by their instruction's identity, and only this function's own were
            // entered, so one that is not found belongs elsewhere.
            if (found == labelIndex.end()) MIR_error("function %s: jump to a label of another function", func->name.c_str());
            x.i = found->second;
            break;
        }
        default: break;
        }
        return x;
    }
    // Sorts the call for the fast paths of MirRun. wide: all types are 64-bit integers or
    // pointers, wherever the operands are. plainInts: all types are integers, results are in
    // registers and arguments are registers or constants. A 32-bit argument in a register makes a
    // call plain but not wide; a 64-bit one in memory makes it wide but not plain. With no
    // arguments and no results a call is both.
    XCall Call(const MIR_insn* insn) {
        XCall call{insn->ops[0].u.ref->u.proto, nullptr, nullptr, false, true, true, 0, 0};
        for (MIR_type_t type : call.proto->res_types) call.wide = call.wide && IsWide(type);
        for (const MIR_var_t& arg : call.proto->args) call.wide = call.wide && IsWide(arg.type);
        const size_t nres = call.proto->res_types.size();
        for (size_t i = 0; i < nres + call.proto->args.size(); ++i) {
            const MIR_type_t type = i < nres ? call.proto->res_types[i] : call.proto->args[i - nres].type;
            const MIR_op_mode_t mode = insn->ops[2 + i].mode;
            // The mode is read from the undecoded operand, so an argument that is a reference is
            // not plain, although Decode turns it into a constant. A result can only be a register
            // here, because RunPlain and CallPlain write straight into one.
            const bool plain = mode == MIR_OP_REG || (i >= nres && (mode == MIR_OP_INT || mode == MIR_OP_UINT));
            call.plainInts = call.plainInts && plain && MirIsIntType(type);
        }
        // DoCall copies the arguments into an array of kMirMaxCallArgs on the stack, so this limit
        // is what keeps that copy within its bounds. It has to be tested before the count is cut
        // down to a byte.
        if (call.proto->args.size() > kMirMaxCallArgs) MIR_error("function %s: call with too many arguments", func->name.c_str());
        call.nres = static_cast<uint8_t>(nres);
        call.nargs = static_cast<uint8_t>(call.proto->args.size());
        MirEnsureCif(call.proto);
        const MIR_op_t& callee = insn->ops[1];
        if (callee.mode != MIR_OP_REF) {
            // The callee's address is a run-time value, so neither a target nor an address is
            // noted: the call reads operand 1 and looks the function up each time it runs.
            call.dynamic = true;
            return call;
        }
        MIR_item_t target = callee.u.ref;
        if (target->item_type == MIR_forward_item) target = target->u.forward;
        // The record keeps the function and not its form. The target may therefore be prepared
        // after its caller, as with functions that call each other, and a form that was freed and
        // made again is picked up by the next call.
        if (target->item_type == MIR_func_item && !target->u.func->native) {
            call.direct = target->u.func;
            return call;
        }
        // A function linked for generation is called as its machine code,
        // or as its closure where it keeps the interpreter.
        call.address = target->item_type == MIR_func_item ? MIR_func_address(ctx, target) : target->u.address;
        // Where the address turns out to be that of a function the context knows, the call goes to
        // MirRun directly and does not pass through the machine address.
        if (MIR_item_t own = MIR_func_of_address(ctx, call.address)) call.direct = own->u.func;
        return call;
    }
    // The labels that a jump after them goes back to: a loop's head.
    std::unordered_set<const MIR_insn*> BackwardTargets() const {
        // One walk in order is enough: a label already seen when an operand names it lies before
        // that operand, so the jump goes back. Operands of all instructions are looked at, which
        // takes in the targets of a switch too.
        std::unordered_set<const MIR_insn*> seen, targets;
        for (const MIR_insn* insn : func->insns) {
            if (insn->code == MIR_LABEL) seen.insert(insn);
            for (const MIR_op_t& op : insn->ops)
                if (op.mode == MIR_OP_LABEL && seen.count(op.u.label) != 0) targets.insert(op.u.label);
        }
        return targets;
    }
    // Whether a line check goes before each instruction (labels: false):
    // at a new line, and where a loop comes round again to its head.
    std::vector<bool> LineChecks() const {
        std::vector<bool> checks(func->insns.size(), false), heads(func->insns.size(), false);
        // Without a hook the form has no checks at all and costs nothing for them. A function
        // prepared before the hook is set therefore keeps running without checks until its form is
        // made again.
        if (!g_lineHook) return checks;
        const std::unordered_set<const MIR_insn*> loopHeads = BackwardTargets();
        int32_t line = 0;
        // The function's start counts as a loop head, so a check on its first instruction is not
        // left out below.
        bool atLoopHead = true;
        for (size_t i = 0; i < func->insns.size(); ++i) {
            const MIR_insn* insn = func->insns[i];
            if (insn->code == MIR_LABEL) {
                // Labels may stand in a row; one loop head among them is enough to mark the
                // instruction after them.
                atLoopHead = atLoopHead || loopHeads.count(insn) != 0;
                continue;
            }
            checks[i] = insn->line > 0 && (insn->line != line || atLoopHead);
            heads[i] = checks[i] && atLoopHead;
            if (insn->line > 0) line = insn->line;
            atLoopHead = false;
        }
        LeaveOutChecksBeforeTheirHead(checks, heads);
        return checks;
    }
    // The instruction a run of plain instructions from i on reaches by its
    // jump or by falling through a label, or none (a call, a branch or
    // another line comes first).
    std::optional<size_t> PlainRunTarget(size_t i, int32_t line) const {
        // Labels and jumps are tested before the line and before IsBranch, which counts MIR_JMP as
        // a branch too. The line of the jump itself is not compared, only those of the
        // instructions on the way to it.
        for (; i < func->insns.size(); ++i) {
            const MIR_insn* insn = func->insns[i];
            if (insn->code == MIR_LABEL) return i;
            if (insn->code == MIR_JMP) return LabelPlace(insn->ops[0].u.label);
            if (insn->line != line || insn->code == MIR_CALL || insn->code == MIR_INLINE ||
                IsBranch(insn->code))
                return std::nullopt;
        }
        return std::nullopt;
    }
    // The label's position in the function's own instruction list, which still has the labels in
    // it; not the slot in the decoded form that labelIndex gives.
    std::optional<size_t> LabelPlace(const MIR_insn* label) const {
        const auto found = std::find(func->insns.begin(), func->insns.end(), label);
        if (found == func->insns.end()) return std::nullopt;
        return static_cast<size_t>(found - func->insns.begin());
    }
    // Leans on the order of the instruction codes: the jumps and compare branches lie in one
    // stretch from MIR_JMP to MIR_LDBGE. A branch code added outside that stretch must be named
    // here, or a run would be taken to go straight through it.
    static bool IsBranch(MIR_insn_code_t code) {
        return (code >= MIR_JMP && code <= MIR_LDBGE) || code == MIR_SWITCH || code == MIR_RET;
    }
    // A check whose line's plain run goes straight on to a loop head's
    // check of the same line is left out: a for loop's step and its
    // condition, on one line, are checked once a turn, at the head. Heads
    // (and the function's start) keep theirs, so every turn of every loop
    // still passes one.
    void LeaveOutChecksBeforeTheirHead(std::vector<bool>& checks, const std::vector<bool>& heads) const {
        for (size_t i = 0; i < checks.size(); ++i) {
            if (!checks[i] || heads[i]) continue;
            const int32_t line = func->insns[i]->line;
            std::optional<size_t> target = PlainRunTarget(i + 1, line);
            // The run ends at a label; the check belongs to the first real instruction after it
            // and after any labels that follow.
            while (target && *target < checks.size() && func->insns[*target]->code == MIR_LABEL)
                ++*target;
            if (target && *target < checks.size() && heads[*target] && func->insns[*target]->line == line)
                checks[i] = false;
        }
    }
    // Walks the instructions three times: to number the slots, to decode the operands, and to
    // write the form with pointers into the finished operand list.
    void Run() {
        const std::vector<bool> checks = LineChecks();
        int64_t next = 0;
        for (size_t i = 0; i < func->insns.size(); ++i) {
            const MIR_insn* insn = func->insns[i];
            // A label takes no slot itself and gets that of the next instruction, or of the line
            // check before it, so a jump to a loop head passes the check. If the first instruction
            // has a check, they take slots 0 and 1 and a label after them is 2. A label at the
            // very end gets the slot of kXFallOff.
            if (insn->code == MIR_LABEL) labelIndex[insn] = next;
            else
                next += checks[i] ? 2 : 1;
        }
        size_t calls = 0;
        for (const MIR_insn* insn : func->insns) {
            if (insn->code == MIR_LABEL) continue;
            if (insn->code == MIR_CALL || insn->code == MIR_INLINE) ++calls;
            opStart.push_back(code->ops.size());
            const bool isCall = insn->code == MIR_CALL || insn->code == MIR_INLINE;
            for (size_t i = 0; i < insn->ops.size(); ++i) {
                // a call's prototype and named callee live in its call record
                const bool inRecord = isCall && (i == 0 || (i == 1 && insn->ops[1].mode == MIR_OP_REF));
                // An empty operand is stored for what the call record holds, so that positions
                // stay as in the source instruction: results begin at o[2], arguments after them.
                code->ops.push_back(inRecord ? XOp{} : Decode(insn->ops[i]));
            }
        }
        // The exact number is reserved because each call instruction keeps a pointer to its
        // record. If the vector grew while they are added, the records would move and the earlier
        // pointers would dangle.
        code->calls.reserve(calls);
        size_t k = 0;
        for (size_t i = 0; i < func->insns.size(); ++i) {
            const MIR_insn* insn = func->insns[i];
            if (insn->code == MIR_LABEL) continue;
            // The check has a slot of its own and carries the line of the instruction it stands
            // before. It must be added under the same condition as in the numbering above, or all
            // later jumps would land in the wrong slot.
            if (checks[i]) code->insns.push_back({kXLine, 0, insn->line, nullptr, nullptr});
            // Here i counts all instructions and k those that are not labels, which is how opStart
            // was filled. Taking the address of the operands is possible only now that code->ops
            // no longer grows.
            XInsn x{insn->code, static_cast<uint16_t>(insn->ops.size()), insn->line, code->ops.data() + opStart[k], nullptr};
            if (insn->code == MIR_CALL || insn->code == MIR_INLINE) {
                code->calls.push_back(Call(insn));
                x.call = &code->calls.back();
            }
            code->insns.push_back(x);
            ++k;
        }
        // A last slot that ends the run when control reaches the end without a return; the
        // interpreter's loop tests no bound of its own.
        code->insns.push_back({kXFallOff, 0, 0, nullptr, nullptr});
        // Comes last, when jumps already hold slot numbers. A code for a run skips the slots of
        // the instructions it covers, so those stay where they are and the numbers remain right.
        MirSpecializeInterp(*code);
    }
};

// Register 0 stands for none, as registers are numbered from 1. With a base holding 0x1000, an
// index of 3, a scale of 8 and a displacement of 16 the address is 0x1000 + 24 + 16 = 0x1028.
inline uint8_t* Address(const XOp& o, const MirReg* r) {
    int64_t address = o.i;
    if (o.reg) address += r[o.reg].i;
    if (o.index) address += r[o.index].i * o.scale;
    return reinterpret_cast<uint8_t*>(address);
}

// Copied by bytes because the address may be unaligned for T, and so that no object is read
// through a pointer of another type; compilers turn this into a single load.
template <class T> inline T LoadAs(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T> inline void StoreAs(uint8_t* p, T value) { std::memcpy(p, &value, sizeof value); }

// The conversion on return widens the value with the sign of its type: a byte 0xFF is read as -1
// for MIR_T_I8 and as 255 for MIR_T_U8. All other types read eight bytes.
int64_t LoadInt(const XOp& o, const MirReg* r) {
    const uint8_t* p = Address(o, r);
    switch (o.type) {
    case MIR_T_I8: return LoadAs<int8_t>(p);
    case MIR_T_U8: return LoadAs<uint8_t>(p);
    case MIR_T_I16: return LoadAs<int16_t>(p);
    case MIR_T_U16: return LoadAs<uint16_t>(p);
    case MIR_T_I32: return LoadAs<int32_t>(p);
    case MIR_T_U32: return LoadAs<uint32_t>(p);
    default: return LoadAs<int64_t>(p);
    }
}

// Signed and unsigned types share a case, as storing only keeps the low bits: 300 (0x12C) stored
// as a byte leaves 0x2C, which is 44.
void StoreInt(const XOp& o, const MirReg* r, int64_t v) {
    uint8_t* p = Address(o, r);
    switch (o.type) {
    case MIR_T_I8: case MIR_T_U8: StoreAs<int8_t>(p, static_cast<int8_t>(v)); return;
    case MIR_T_I16: case MIR_T_U16: StoreAs<int16_t>(p, static_cast<int16_t>(v)); return;
    case MIR_T_I32: case MIR_T_U32: StoreAs<int32_t>(p, static_cast<int32_t>(v)); return;
    default: StoreAs<int64_t>(p, v); return;
    }
}

// What is neither a register nor memory is a constant held in i, which covers signed and unsigned
// integers and decoded references.
inline int64_t GetI(const XOp& o, const MirReg* r) {
    if (o.mode == MIR_OP_REG) return r[o.reg].i;
    if (o.mode == MIR_OP_MEM) return LoadInt(o, r);
    return o.i;
}
// A destination is a register or memory; any other mode would be treated as memory.
inline void SetI(const XOp& o, MirReg* r, int64_t v) {
    if (o.mode == MIR_OP_REG) r[o.reg].i = v;
    else StoreInt(o, r, v);
}
// The float and double forms read their own member of the register and ignore the type of a memory
// operand: the instruction's code alone decides how many bytes are read.
inline float GetF(const XOp& o, const MirReg* r) {
    if (o.mode == MIR_OP_REG) return r[o.reg].f;
    if (o.mode == MIR_OP_MEM) return LoadAs<float>(Address(o, r));
    return o.f;
}
inline void SetF(const XOp& o, MirReg* r, float v) {
    if (o.mode == MIR_OP_REG) r[o.reg].f = v;
    else StoreAs<float>(Address(o, r), v);
}
inline double GetD(const XOp& o, const MirReg* r) {
    if (o.mode == MIR_OP_REG) return r[o.reg].d;
    if (o.mode == MIR_OP_MEM) return LoadAs<double>(Address(o, r));
    return o.d;
}
inline void SetD(const XOp& o, MirReg* r, double v) {
    if (o.mode == MIR_OP_REG) r[o.reg].d = v;
    else StoreAs<double>(Address(o, r), v);
}

// By type, how a value is narrowed to it: shifted up and back down by
// that many bits, with its sign or without (no shift for the wide types
// and the floats).
constexpr MIRInterpCode::Narrowing kNarrowings[MIR_T_BOUND] = {{56, true}, {56, false}, {48, true},
                                                                 {48, false}, {32, true}, {32, false}};

// Shifting up is done unsigned so that bits may fall off the top; the shift back down is
// arithmetic or logical. With a shift of 56, 0x1FF becomes 0xFF00000000000000 and comes back as -1
// when signed, as 255 when not. A shift of 0 returns the value as it was.
inline int64_t Narrowed(uint64_t value, MIRInterpCode::Narrowing narrowing) {
    const uint64_t up = value << narrowing.shift;
    return narrowing.isSigned ? static_cast<int64_t>(up) >> narrowing.shift
                              : static_cast<int64_t>(up >> narrowing.shift);
}

// A 64-bit value as an integer of the type holds it: a shift up and back
// down, sign- or zero-extending (none for the wide types and the floats,
// whose bits are left as they are).
inline int64_t Narrow(MIR_type_t type, int64_t value) {
    // The type indexes the table directly, so it must be below MIR_T_BOUND; NarrowingOf is the
    // variant that also accepts other types.
    return Narrowed(static_cast<uint64_t>(value), kNarrowings[type]);
}

// Reads a value as its type passes in a call. The register is cleared first, so a float, which
// fills only part of it, leaves the rest zero.
__attribute__((always_inline)) inline MirReg GetTyped(MIR_type_t type, const XOp& o, const MirReg* r) {
    MirReg v;
    v.i = 0;
    if (type == MIR_T_F) v.f = GetF(o, r);
    else if (type == MIR_T_D) v.d = GetD(o, r);
    else v.i = Narrow(type, GetI(o, r));
    return v;
}

__attribute__((always_inline)) inline void SetTyped(MIR_type_t type, const XOp& o, MirReg* r, MirReg v) {
    if (type == MIR_T_F) SetF(o, r, v.f);
    else if (type == MIR_T_D) SetD(o, r, v.d);
    else SetI(o, r, Narrow(type, v.i));
}

// How an argument or result of the type is narrowed as a function takes
// or returns it, as Narrow does; floats and doubles keep their bits.
MIRInterpCode::Narrowing NarrowingOf(MIR_type_t type) {
    // Types beyond the table get a shift of 0, so their bits pass unchanged.
    return type < MIR_T_BOUND ? kNarrowings[type] : MIRInterpCode::Narrowing{0, true};
}

// Float to integer without the undefined cases: NaN gives 0, values out of
// range the nearest bound.
int64_t ToInt(double v) {
    // NaN has to go first, since it fails both comparisons and would reach the cast. The upper
    // literal is not representable as a double and rounds to 2^63, so the test catches 2^63 and
    // above; the largest double below that still fits an int64_t.
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Division without the trap cases: by 0 gives 0, the one overflowing
// quotient wraps.
int64_t Div(int64_t a, int64_t b) {
    // The quotient by -1 is a negation done unsigned: Div(-7, -1) is 7, and the smallest int64_t,
    // whose negation does not fit, gives itself back.
    if (b == 0) return 0;
    if (b == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(a));
    return a / b;
}
// Any remainder by -1 is 0, and returning it outright avoids the division that would overflow for
// the smallest value. Otherwise the sign follows the dividend: Mod(-7, 3) is -1.
int64_t Mod(int64_t a, int64_t b) { return b == 0 || b == -1 ? 0 : a % b; }
// The same rules on 32 bits: the smallest int32_t divided by -1 gives itself back.
int32_t Div32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int32_t>(0 - static_cast<uint32_t>(a));
    return a / b;
}
int32_t Mod32(int32_t a, int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }

// Takes the low 32 bits as signed and widens them, so 0xFFFFFFFF becomes -1. The 32-bit operations
// put their results in registers in this form.
inline int64_t S(uint32_t v) { return static_cast<int32_t>(v); }

// The operations and conditions of the interpreter's own codes, as the
// generic cases below compute them.
inline int64_t OpADD(int64_t a, int64_t b) {
    // Added unsigned because signed overflow is undefined in C++; the sum wraps around to the same
    // bits.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
// Only the low halves count, and the sum wraps at 32 bits: 0x7FFFFFFF + 1 gives -2147483648,
// whatever the upper halves held.
inline int64_t OpADDS(int64_t a, int64_t b) { return S(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int64_t OpSUB(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t OpSUBS(int64_t a, int64_t b) { return S(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int64_t OpMUL(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
inline int64_t OpMULS(int64_t a, int64_t b) { return S(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int64_t OpDIV(int64_t a, int64_t b) { return Div(a, b); }
inline int64_t OpDIVS(int64_t a, int64_t b) { return Div32(static_cast<int32_t>(a), static_cast<int32_t>(b)); }
inline int64_t OpMOD(int64_t a, int64_t b) { return Mod(a, b); }
inline int64_t OpMODS(int64_t a, int64_t b) { return Mod32(static_cast<int32_t>(a), static_cast<int32_t>(b)); }
inline int64_t OpAND(int64_t a, int64_t b) { return a & b; }
inline int64_t OpANDS(int64_t a, int64_t b) { return S(static_cast<uint32_t>(a & b)); }
inline int64_t OpOR(int64_t a, int64_t b) { return a | b; }
inline int64_t OpXOR(int64_t a, int64_t b) { return a ^ b; }
inline double OpDADD(double a, double b) { return a + b; }
inline double OpDSUB(double a, double b) { return a - b; }
inline double OpDMUL(double a, double b) { return a * b; }
inline double OpDDIV(double a, double b) { return a / b; }
inline bool CondBEQ(int64_t a, int64_t b) { return a == b; }
inline bool CondBNE(int64_t a, int64_t b) { return a != b; }
inline bool CondBLT(int64_t a, int64_t b) { return a < b; }
inline bool CondBLE(int64_t a, int64_t b) { return a <= b; }
inline bool CondBGT(int64_t a, int64_t b) { return a > b; }
inline bool CondBGE(int64_t a, int64_t b) { return a >= b; }
// The forms ending in S compare the low 32 bits only: 0x100000001 and 1 are equal here and
// different for CondBEQ.
inline bool CondBEQS(int64_t a, int64_t b) { return static_cast<int32_t>(a) == static_cast<int32_t>(b); }
inline bool CondBNES(int64_t a, int64_t b) { return static_cast<int32_t>(a) != static_cast<int32_t>(b); }
inline bool CondBLTS(int64_t a, int64_t b) { return static_cast<int32_t>(a) < static_cast<int32_t>(b); }
inline bool CondBLES(int64_t a, int64_t b) { return static_cast<int32_t>(a) <= static_cast<int32_t>(b); }
inline bool CondBGTS(int64_t a, int64_t b) { return static_cast<int32_t>(a) > static_cast<int32_t>(b); }
inline bool CondBGES(int64_t a, int64_t b) { return static_cast<int32_t>(a) >= static_cast<int32_t>(b); }
// Read unsigned, a negative value is larger than any non-negative one, so a single comparison of
// an index with a length rejects both a negative index and one past the end.
inline bool CondUBLT(int64_t a, int64_t b) { return static_cast<uint64_t>(a) < static_cast<uint64_t>(b); }
inline bool CondUBLE(int64_t a, int64_t b) { return static_cast<uint64_t>(a) <= static_cast<uint64_t>(b); }
inline bool CondUBGT(int64_t a, int64_t b) { return static_cast<uint64_t>(a) > static_cast<uint64_t>(b); }
inline bool CondUBGE(int64_t a, int64_t b) { return static_cast<uint64_t>(a) >= static_cast<uint64_t>(b); }

// A memory operand of a base register and a displacement.
inline uint8_t* BasedAddress(const XOp& m, const MirReg* r) {
    // Unlike Address this does not test for register 0, so it may only be used for an operand that
    // has a base. A code that reads through it must be given only to such instructions.
    return reinterpret_cast<uint8_t*>(static_cast<uint64_t>(m.i) + r[m.reg].u);
}
// And of an index register too.
inline uint8_t* IndexedAddress(const XOp& m, const MirReg* r) {
    // Needs both a base and an index, as neither is tested. The sum is unsigned and wraps, so a
    // negative index held as a signed value still moves the address down.
    return reinterpret_cast<uint8_t*>(static_cast<uint64_t>(m.i) + r[m.reg].u + r[m.index].u * m.scale);
}

// The functions at the addresses that calls through values met, on this
// thread; emptied when a closure has been freed since (its address may be
// another's now).
struct TAddressCache {
    // The closure epoch the slots were filled under. Any other current value makes all of them
    // stale at once.
    uint64_t epoch = 0;
    struct Slot {
        MIR_context_t ctx;
        const void* address;
        MIR_item_t item;
    } slots[64];
};

// One cache for each thread, so that looking up and replacing a slot takes no lock.
thread_local TAddressCache tl_addresses;

// Direct mapped: the address without its low four bits picks one of 64 slots, so 0x1230 goes to
// 0x123 & 63 = 35. Addresses 1024 bytes apart share a slot and replace each other. The epoch is
// read before the lookup, so a closure freed in between shows as a changed epoch at the next call.
inline MIR_item_t FuncOfAddress(MIR_context_t ctx, const void* address) {
    TAddressCache& cache = tl_addresses;
    const uint64_t epoch = MirClosureEpoch().load(std::memory_order_acquire);
    if (cache.epoch != epoch) {
        cache = TAddressCache{};
        cache.epoch = epoch;
    }
    TAddressCache::Slot& slot = cache.slots[(reinterpret_cast<uintptr_t>(address) >> 4) & 63u];
    // A null item is an answer as well: it is kept for addresses that are no function of the
    // context, which saves a call to a native the full lookup each time.
    if (slot.ctx == ctx && slot.address == address) return slot.item;
    MIR_item_t item = MIR_func_of_address(ctx, address);
    slot = {ctx, address, item};
    return item;
}

// The function a call through a value reaches, when it is interpreted: a
// closure's, a virtual method's. The thread's cache answers which function
// the address is at.
inline MIR_func* TargetAt(MIR_context_t ctx, const void* address) {
    // Null tells the caller to call the address as native code.
    const MIR_item_t own = FuncOfAddress(ctx, address);
    return own ? own->u.func : nullptr;
}

// The most arguments and results of a call made by RunPlain.
constexpr size_t kPlainArgs = 8;
constexpr size_t kPlainResults = 4;

// A call of an interpreted function whose arguments and results are all
// integers in registers or constants: the callee narrows its integer
// arguments to its own types as it takes them, and its results as it
// returns them, and the call's prototype names the same types, so they
// pass as they are.
__attribute__((always_inline)) inline void RunPlain(const XCall& call, const XOp* o, MirReg* r, MIR_func* target) {
    // The arrays have fixed sizes and nothing is tested here: the caller must have made sure of
    // plainInts, of the two limits and of a target.
    MirReg args[kPlainArgs];
    MirReg results[kPlainResults];
    // The operands are prototype, callee, results, arguments. With one result and two arguments
    // the arguments start at o[3].
    const XOp* argOps = o + 2 + call.nres;
    for (size_t i = 0; i < call.nargs; ++i)
        args[i].i = argOps[i].mode == MIR_OP_REG ? r[argOps[i].reg].i : argOps[i].i;
    MirRun(target, results, args);
    // Results are stored only once the callee has returned, so a register may be both an argument
    // and a result of the call.
    for (size_t i = 0; i < call.nres; ++i) r[o[2 + i].reg].i = results[i].i;
}

// The same for a native function: the arguments narrowed to the
// prototype's types, as the platform's convention wants them.
__attribute__((always_inline)) inline void CallPlain(const XCall& call, const XOp* o, MirReg* r, void* address) {
    // Has room for one result only; the caller sends native calls with more to DoCall. The result
    // register is left alone when the prototype has none.
    MirReg args[kPlainArgs];
    MirReg results[1];
    const XOp* argOps = o + 2 + call.nres;
    for (size_t i = 0; i < call.nargs; ++i)
        args[i].i = Narrow(call.proto->args[i].type, argOps[i].mode == MIR_OP_REG ? r[argOps[i].reg].i : argOps[i].i);
    MirNativeCall(call.proto, address, results, args);
    if (call.nres == 1) r[o[2].reg].i = results[0].i;
}

// Any other call, to the target found (null: a native at address).
__attribute__((noinline)) void DoCall(const XInsn& insn, MirReg* r, MIR_func* target, void* address) {
    // Not inlined, so that its argument array of the full size does not enlarge the stack frame of
    // MirRun, which is taken again for every nested interpreted call.
    const XCall& call = *insn.call;
    const MIR_proto* proto = call.proto;
    const size_t nres = call.nres;
    const size_t nargs = call.nargs;
    MirReg args[kMirMaxCallArgs];
    MirReg results[4];
    // With 64-bit integers and pointers only there is nothing to narrow, so operands are copied as
    // they are, from memory too. A native target takes the typed way below even when the call is
    // wide.
    if (call.wide && target) {
        for (size_t i = 0; i < nargs; ++i) args[i].i = GetI(insn.ops[2 + nres + i], r);
        MirRun(target, results, args);
        for (size_t i = 0; i < nres; ++i) SetI(insn.ops[2 + i], r, results[i].i);
        return;
    }
    // Each argument is read by its prototype type: floats and doubles from their own members,
    // integers narrowed. The results go back the same way, so a narrow one reaches its destination
    // already extended.
    for (size_t i = 0; i < nargs; ++i) args[i] = GetTyped(proto->args[i].type, insn.ops[2 + nres + i], r);
    if (target) MirRun(target, results, args);
    else MirNativeCall(call.proto, address, results, args);
    for (size_t i = 0; i < nres && i < 4; ++i) SetTyped(proto->res_types[i], insn.ops[2 + i], r, results[i]);
}

} // namespace

// Gives what Narrow gives for integers, by casts instead of the table: 200 as MIR_T_I8 is -56.
// Wide and floating types return the bits as they came.
int64_t MirNormalize(MIR_type_t type, int64_t value) {
    switch (type) {
    case MIR_T_I8: return static_cast<int8_t>(value);
    case MIR_T_U8: return static_cast<uint8_t>(value);
    case MIR_T_I16: return static_cast<int16_t>(value);
    case MIR_T_U16: return static_cast<uint16_t>(value);
    case MIR_T_I32: return static_cast<int32_t>(value);
    case MIR_T_U32: return static_cast<uint32_t>(value);
    default: return value;
    }
}

void MirPrepareInterp(MIR_context_t ctx, MIR_func* func) {
    // A second call does nothing, so to have a changed function decoded again its form must first
    // be dropped with MirFreeInterp, as MirOptimizeInterpreted does.
    if (func->interp) return;
    if (!func->finished) MIR_error("function %s linked before it is finished", func->name.c_str());
    // DoCall and InterpArr receive results in arrays of four, which MirRun fills without knowing
    // their size.
    if (func->res_types.size() > 4) MIR_error("function %s has more than 4 results", func->name.c_str());
    auto* code = new MIRInterpCode;
    code->ctx = ctx;
    code->nregs = static_cast<uint32_t>(func->regs.size());
    for (const MIR_var_t& var : func->vars) {
        // One argument that is not wide is enough to send all of them through the narrowing loop
        // in MirRun.
        code->wideArgs = code->wideArgs && IsWide(var.type);
        code->argNarrowing.push_back(NarrowingOf(var.type));
    }
    // Notes how to narrow a lone integer result, for the short return code kXRetR, which has no
    // type to look at.
    if (func->res_types.size() == 1 && MirIsIntType(func->res_types[0])) {
        code->oneIntResult = true;
        code->resultNarrowing = NarrowingOf(func->res_types[0]);
    }
    if (MirDumpWanted(func)) std::fputs(MirDumpText(func).c_str(), stderr);
    Decoder{ctx, func, code, {}, {}}.Run();
    // Set last, since MirRun takes a form that is present to be complete.
    func->interp = code;
}

// No call of the function may be running on any thread: MirRun holds pointers into the form for as
// long as it runs. The pointer is cleared so that MirPrepareInterp makes a new one; a function
// without a form is left as it is.
void MirFreeInterp(MIR_func* func) {
    delete func->interp;
    func->interp = nullptr;
}

// The caller passes as many arguments as the function has parameters and room for all its results;
// neither count is handed over, so neither can be tested here.
void MirRun(MIR_func* func, MirReg* results, const MirReg* args) {
    const MIRInterpCode* code = func->interp;
    if (!code) MIR_error("function %s called before it is linked", func->name.c_str());
    // One more than the function's registers, as they are numbered from 1 and slot 0 means none.
    // The block is not cleared: apart from the parameters, a register holds nothing meaningful
    // until the code writes it.
    MirReg* r = static_cast<MirReg*>(__builtin_alloca((code->nregs + 1) * sizeof(MirReg)));
    const size_t nargs = func->vars.size();
    // Parameters are registers 1 to nargs, in order, so argument i goes to r[i + 1].
    if (code->wideArgs) {
        for (size_t i = 0; i < nargs; ++i) r[i + 1] = args[i];
    } else {
        const MIRInterpCode::Narrowing* narrowing = code->argNarrowing.data();
        for (size_t i = 0; i < nargs; ++i) {
            // The whole register is copied first and then its integer view narrowed. For a float
            // or double the shift is 0, so its bits come through unchanged.
            r[i + 1] = args[i];
            r[i + 1].i = Narrowed(args[i].u, narrowing[i]);
        }
    }
    // The frame lives on the machine stack and starts without a pc, so until the first line check
    // or call the line reported for it is 0.
    MIRInterpFrame frame{func, nullptr, tl_top, r};
    tl_top = &frame;
    const XInsn* const base = code->insns.data();
    const XInsn* pc = base;
    // Each code ends in a jump to the next instruction's own code, where
    // one jump shared by all was taken to a place that is hard to predict:
    // the table of the codes' places is filled at the first run, by
    // entering the switch once for each code. Threads that fill it at once
    // write the same places, and no slot ever holds another.
    static std::atomic<const void*> dispatch[kXBound];
    // Set once the table is full. Storing it with release and reading it with acquire makes all
    // the places visible to a thread that sees true, which is why the jumps themselves can read
    // the table relaxed.
    static std::atomic<bool> ready{false};
    const XInsn* ip = nullptr;
    const XOp* o = nullptr;
#define NEXT                                                                                                   \
    do {                                                                                                       \
        ip = pc++;                                                                                             \
        o = ip->ops;                                                                                           \
        goto* dispatch[ip->code].load(std::memory_order_relaxed);                                              \
    } while (0)
// A code's case, by which the first run enters its place in the table, and
// its place.
#define CODE(c)                                                                                                \
    case c:                                                                                                    \
        if (filling < kXBound) {                                                                               \
            dispatch[c].store(&&L_##c, std::memory_order_relaxed);                                             \
            ++filling;                                                                                         \
            goto fillNext;                                                                                     \
        }                                                                                                      \
        L_##c:
    // kXBound means that there is nothing to fill. Any smaller value is the next code whose place
    // is to be entered, and it is local, so two threads filling at once each go through all the
    // codes.
    uint32_t filling = ready.load(std::memory_order_acquire) ? kXBound : 0;
    if (filling == kXBound) NEXT;
fillNext:
    // Reached after each place entered. Only when all are in does the function's first instruction
    // run; until then ip and o are null and no code's body is executed.
    if (filling == kXBound) {
        ready.store(true, std::memory_order_release);
        NEXT;
    }
    switch (filling) {
// Both sources are read before the destination is written, so an instruction may overwrite one of
// its own operands. The expression sees them as the 64-bit a and b and does its own cutting to 32
// bits or to unsigned.
#define BIN(code, expr)                                                                                        \
    CODE(MIR_##code) {                                                                                         \
        const int64_t a = GetI(o[1], r), b = GetI(o[2], r);                                                    \
        SetI(o[0], r, (expr));                                                                                 \
        NEXT;                                                                                                 \
    }
#define FBIN(code, expr)                                                                                       \
    CODE(MIR_##code) {                                                                                         \
        const float a = GetF(o[1], r), b = GetF(o[2], r);                                                      \
        SetF(o[0], r, (expr));                                                                                 \
        NEXT;                                                                                                 \
    }
#define DBIN(code, expr)                                                                                       \
    CODE(MIR_##code) {                                                                                         \
        const double a = GetD(o[1], r), b = GetD(o[2], r);                                                     \
        SetD(o[0], r, (expr));                                                                                 \
        NEXT;                                                                                                 \
    }
// The operands are floats and the result is an integer 0 or 1. With a NaN operand all these
// comparisons give 0 except "not equal", which gives 1.
#define FCMP(code, expr)                                                                                       \
    CODE(MIR_##code) {                                                                                         \
        const float a = GetF(o[1], r), b = GetF(o[2], r);                                                      \
        SetI(o[0], r, (expr));                                                                                 \
        NEXT;                                                                                                 \
    }
#define DCMP(code, expr)                                                                                       \
    CODE(MIR_##code) {                                                                                         \
        const double a = GetD(o[1], r), b = GetD(o[2], r);                                                     \
        SetI(o[0], r, (expr));                                                                                 \
        NEXT;                                                                                                 \
    }
// NEXT has already moved pc past the branch, so a branch not taken needs no action. A target is a
// slot counted from the start of the form.
#define BR(code, expr)                                                                                         \
    CODE(MIR_##code) {                                                                                         \
        const int64_t a = GetI(o[1], r), b = GetI(o[2], r);                                                    \
        if (expr) pc = base + o[0].i;                                                                          \
        NEXT;                                                                                                 \
    }
#define FBR(code, expr)                                                                                        \
    CODE(MIR_##code) {                                                                                         \
        const float a = GetF(o[1], r), b = GetF(o[2], r);                                                      \
        if (expr) pc = base + o[0].i;                                                                          \
        NEXT;                                                                                                 \
    }
#define DBR(code, expr)                                                                                        \
    CODE(MIR_##code) {                                                                                         \
        const double a = GetD(o[1], r), b = GetD(o[2], r);                                                     \
        if (expr) pc = base + o[0].i;                                                                          \
        NEXT;                                                                                                 \
    }
// Register k of the operands at p.
#define XR(p, k) r[(p)[k].reg].i
// The third code does a run of four instructions: a multiply, two adds and the load, whose
// operands lie one after another at o, o + 3, o + 6 and o + 9. All four registers are written, as
// later code may read any of them, and in order, as each step may use the one before. pc is
// already past the first, so 3 more are skipped.
#define OWN_LOAD(name, type)                                                                                   \
    CODE(kXLd##name) XR(o, 0) = LoadAs<type>(BasedAddress(o[1], r)); NEXT;                                    \
    CODE(kXLdX##name) XR(o, 0) = LoadAs<type>(IndexedAddress(o[1], r)); NEXT;                                 \
    CODE(kXElemLd##name)                                                                                       \
        XR(o, 0) = OpMUL(XR(o, 1), o[2].i);                                                                    \
        XR(o + 3, 0) = OpADD(XR(o + 3, 1), o[5].i);                                                            \
        XR(o + 6, 0) = OpADD(XR(o + 6, 1), XR(o + 6, 2));                                                      \
        XR(o + 9, 0) = LoadAs<type>(BasedAddress(o[10], r));                                                   \
        pc += 3;                                                                                               \
        NEXT;
// The cast keeps the low bits of the register, so signed and unsigned values of one size share a
// code.
#define OWN_STORE(bits, type)                                                                                  \
    CODE(kXSt##bits) StoreAs<type>(BasedAddress(o[0], r), static_cast<type>(XR(o, 1))); NEXT;                 \
    CODE(kXStX##bits) StoreAs<type>(IndexedAddress(o[0], r), static_cast<type>(XR(o, 1))); NEXT;
#define OWN_DOUBLE_BIN(name)                                                                                   \
    CODE(kX##name##RRR) r[o[0].reg].d = Op##name(r[o[1].reg].d, r[o[2].reg].d); NEXT;
// The codes ending in Mov take in the move that follows. The move's source is read after the
// operation has stored its result, so it may copy that result; ++pc then steps over the move's own
// slot.
#define OWN_BIN(name)                                                                                          \
    CODE(kX##name##RRR) XR(o, 0) = Op##name(XR(o, 1), XR(o, 2)); NEXT;                                        \
    CODE(kX##name##RRI) XR(o, 0) = Op##name(XR(o, 1), o[2].i); NEXT;                                          \
    CODE(kX##name##RRRMov)                                                                                     \
        XR(o, 0) = Op##name(XR(o, 1), XR(o, 2));                                                               \
        XR(o + 3, 0) = XR(o + 3, 1);                                                                           \
        ++pc;                                                                                                  \
        NEXT;                                                                                                 \
    CODE(kX##name##RRIMov)                                                                                     \
        XR(o, 0) = Op##name(XR(o, 1), o[2].i);                                                                 \
        XR(o + 3, 0) = XR(o + 3, 1);                                                                           \
        ++pc;                                                                                                  \
        NEXT;
// Where an add is joined with the branch after it, the add is stored first, so the branch compares
// the new value: with i = 9 and n = 10, "i + 1, then i < n" is not taken. ++pc comes before the
// test, so that not branching goes on behind the branch. In the codes ending in Jmp both outcomes
// set pc, so nothing needs skipping.
#define OWN_BRANCH(name)                                                                                       \
    CODE(kX##name##RR) if (Cond##name(XR(o, 1), XR(o, 2))) pc = base + o[0].i; NEXT;                          \
    CODE(kX##name##RI) if (Cond##name(XR(o, 1), o[2].i)) pc = base + o[0].i; NEXT;                            \
    CODE(kXADDRRI##name##RR)                                                                                   \
        XR(o, 0) = OpADD(XR(o, 1), o[2].i);                                                                    \
        ++pc;                                                                                                  \
        if (Cond##name(XR(o + 3, 1), XR(o + 3, 2))) pc = base + o[3].i;                                        \
        NEXT;                                                                                                 \
    CODE(kXADDSRRI##name##RR)                                                                                  \
        XR(o, 0) = OpADDS(XR(o, 1), o[2].i);                                                                   \
        ++pc;                                                                                                  \
        if (Cond##name(XR(o + 3, 1), XR(o + 3, 2))) pc = base + o[3].i;                                        \
        NEXT;                                                                                                 \
    CODE(kX##name##RRJmp)                                                                                      \
        if (Cond##name(XR(o, 1), XR(o, 2))) {                                                                  \
            pc = base + o[0].i;                                                                                \
            NEXT;                                                                                             \
        }                                                                                                      \
        pc = base + o[3].i;                                                                                    \
        NEXT;                                                                                                 \
    CODE(kX##name##RIJmp)                                                                                      \
        if (Cond##name(XR(o, 1), o[2].i)) {                                                                    \
            pc = base + o[0].i;                                                                                \
            NEXT;                                                                                             \
        }                                                                                                      \
        pc = base + o[3].i;                                                                                    \
        NEXT;
        // Returns one integer register without looking at the function's types, so it fits only
        // functions for which MirPrepareInterp noted a narrowing of the result.
        CODE(kXRetR)
            results[0].i = Narrowed(static_cast<uint64_t>(XR(o, 0)), code->resultNarrowing);
            // The frame is a local of this call, so it must leave the chain before the call
            // returns.
            tl_top = frame.prev;
            return;
        // The place is stored before the check, because the hook is given the frame and reads the
        // current line through it.
        CODE(kXLine)
            frame.pc = ip;
            LineCheck(frame, ip->line);
            NEXT;
        CODE(kXMovRR) XR(o, 0) = XR(o, 1); NEXT;
        CODE(kXMovRI) XR(o, 0) = o[1].i; NEXT;
        CODE(kXExt32RR) XR(o, 0) = static_cast<int32_t>(XR(o, 1)); NEXT;
        CODE(kXBtR) if (XR(o, 1) != 0) pc = base + o[0].i; NEXT;
        CODE(kXBfR) if (XR(o, 1) == 0) pc = base + o[0].i; NEXT;
        // The first load is finished before the second address is worked out, so the second may go
        // through the pointer just loaded.
        CODE(kXLd2I64)
            XR(o, 0) = LoadAs<int64_t>(BasedAddress(o[1], r));
            XR(o + 2, 0) = LoadAs<int64_t>(BasedAddress(o[3], r));
            ++pc;
            NEXT;
        // Three instructions at once: sign-extend an index, load a word, and branch if the index
        // compares below it. As the comparison is unsigned, an index of -1 does not branch.
        CODE(kXIndexTest)
            XR(o, 0) = static_cast<int32_t>(XR(o, 1));
            XR(o + 2, 0) = LoadAs<int64_t>(BasedAddress(o[3], r));
            pc += 2;
            if (CondUBLT(XR(o + 4, 1), XR(o + 4, 2))) pc = base + o[4].i;
            NEXT;
        // When the value is not zero, the load standing at the branch's target is done here as
        // well and control goes on behind it. The slot at the target must therefore hold a plain
        // based 64-bit load; a line check there, for one, has no operands to read.
        CODE(kXNonNullLdI64)
            if (XR(o, 1) != 0) {
                const XOp* load = base[o[0].i].ops;
                XR(load, 0) = LoadAs<int64_t>(BasedAddress(load[1], r));
                pc = base + o[0].i + 1;
            }
            NEXT;
        // pc is set outright, so the slot of the jump taken in needs no separate step over it.
        CODE(kXADDRRIJmp)
            XR(o, 0) = OpADD(XR(o, 1), o[2].i);
            pc = base + o[3].i;
            NEXT;
        CODE(kXADDSRRIJmp)
            XR(o, 0) = OpADDS(XR(o, 1), o[2].i);
            pc = base + o[3].i;
            NEXT;
        // An element's address without the load: for index 3, size 8 and an offset of 16 the steps
        // can be t = 3 * 8 = 24, u = p + 16, v = u + t = p + 40. Each of the three registers is
        // stored.
        CODE(kXElem)
            XR(o, 0) = OpMUL(XR(o, 1), o[2].i);
            XR(o + 3, 0) = OpADD(XR(o + 3, 1), o[5].i);
            XR(o + 6, 0) = OpADD(XR(o + 6, 1), XR(o + 6, 2));
            pc += 2;
            NEXT;
        // Doubles use the d member of a register throughout; copying through r[].i would name
        // another member than the one that was written.
        CODE(kXDMovRR) r[o[0].reg].d = r[o[1].reg].d; NEXT;
        CODE(kXDLd) r[o[0].reg].d = LoadAs<double>(BasedAddress(o[1], r)); NEXT;
        CODE(kXDLdX) r[o[0].reg].d = LoadAs<double>(IndexedAddress(o[1], r)); NEXT;
        CODE(kXDSt) StoreAs<double>(BasedAddress(o[0], r), r[o[1].reg].d); NEXT;
        CODE(kXDStX) StoreAs<double>(IndexedAddress(o[0], r), r[o[1].reg].d); NEXT;
            MIR_X_LOADS(OWN_LOAD)
            MIR_X_STORES(OWN_STORE)
            MIR_X_BINOPS(OWN_BIN)
            MIR_X_DOUBLE_BINOPS(OWN_DOUBLE_BIN)
            MIR_X_BRANCHES(OWN_BRANCH)
#undef OWN_LOAD
#undef OWN_STORE
#undef OWN_DOUBLE_BIN
#undef OWN_BIN
#undef OWN_BRANCH
#undef XR
        CODE(MIR_MOV) SetI(o[0], r, GetI(o[1], r)); NEXT;
        CODE(MIR_FMOV) SetF(o[0], r, GetF(o[1], r)); NEXT;
        CODE(MIR_DMOV) SetD(o[0], r, GetD(o[1], r)); NEXT;
        // The casts cut the value to the narrow type and the widening back to 64 bits extends it
        // by that type's sign: 0x80 gives -128 here and 128 with MIR_UEXT8.
        CODE(MIR_EXT8) SetI(o[0], r, static_cast<int8_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_EXT16) SetI(o[0], r, static_cast<int16_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_EXT32) SetI(o[0], r, static_cast<int32_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_UEXT8) SetI(o[0], r, static_cast<uint8_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_UEXT16) SetI(o[0], r, static_cast<uint16_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_UEXT32) SetI(o[0], r, static_cast<uint32_t>(GetI(o[1], r))); NEXT;
        CODE(MIR_I2F) SetF(o[0], r, static_cast<float>(GetI(o[1], r))); NEXT;
        CODE(MIR_I2D) SetD(o[0], r, static_cast<double>(GetI(o[1], r))); NEXT;
        // Goes through uint64_t so that the top bit counts as value: a register of all ones
        // becomes about 1.8e19 and not -1.
        CODE(MIR_UI2F) SetF(o[0], r, static_cast<float>(static_cast<uint64_t>(GetI(o[1], r)))); NEXT;
        CODE(MIR_UI2D) SetD(o[0], r, static_cast<double>(static_cast<uint64_t>(GetI(o[1], r)))); NEXT;
        // The float is widened to double, which is exact, so both conversions share the limits of
        // ToInt.
        CODE(MIR_F2I) SetI(o[0], r, ToInt(GetF(o[1], r))); NEXT;
        CODE(MIR_D2I) SetI(o[0], r, ToInt(GetD(o[1], r))); NEXT;
        CODE(MIR_F2D) SetD(o[0], r, GetF(o[1], r)); NEXT;
        CODE(MIR_D2F) SetF(o[0], r, static_cast<float>(GetD(o[1], r))); NEXT;
        // Subtracted from 0 unsigned, so the smallest value negates to itself instead of
        // overflowing.
        CODE(MIR_NEG) SetI(o[0], r, static_cast<int64_t>(0 - static_cast<uint64_t>(GetI(o[1], r)))); NEXT;
        CODE(MIR_NEGS) SetI(o[0], r, S(0 - static_cast<uint32_t>(GetI(o[1], r)))); NEXT;
        CODE(MIR_FNEG) SetF(o[0], r, -GetF(o[1], r)); NEXT;
        CODE(MIR_DNEG) SetD(o[0], r, -GetD(o[1], r)); NEXT;
            // Codes ending in S work on the low 32 bits and store the result sign-extended, the
            // unsigned ones too: UDIVS of 0xFFFFFFFE by 1 stores -2. Unsigned division and
            // remainder by 0 give 0 like the signed ones. Shift counts are masked to the width, so
            // LSH by 65 shifts by 1 and LSHS by 33 does too; without the mask such shifts would be
            // undefined.
            BIN(ADD, static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)))
            BIN(ADDS, S(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)))
            FBIN(FADD, a + b)
            DBIN(DADD, a + b)
            BIN(SUB, static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)))
            BIN(SUBS, S(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)))
            FBIN(FSUB, a - b)
            DBIN(DSUB, a - b)
            BIN(MUL, static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)))
            BIN(MULS, S(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)))
            FBIN(FMUL, a * b)
            DBIN(DMUL, a * b)
            BIN(DIV, Div(a, b))
            BIN(DIVS, Div32(static_cast<int32_t>(a), static_cast<int32_t>(b)))
            BIN(UDIV, b == 0 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) / static_cast<uint64_t>(b)))
            BIN(UDIVS, static_cast<uint32_t>(b) == 0 ? 0 : S(static_cast<uint32_t>(a) / static_cast<uint32_t>(b)))
            FBIN(FDIV, a / b)
            DBIN(DDIV, a / b)
            BIN(MOD, Mod(a, b))
            BIN(MODS, Mod32(static_cast<int32_t>(a), static_cast<int32_t>(b)))
            BIN(UMOD, b == 0 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(a) % static_cast<uint64_t>(b)))
            BIN(UMODS, static_cast<uint32_t>(b) == 0 ? 0 : S(static_cast<uint32_t>(a) % static_cast<uint32_t>(b)))
            BIN(AND, a & b)
            BIN(ANDS, S(static_cast<uint32_t>(a & b)))
            BIN(OR, a | b)
            BIN(ORS, S(static_cast<uint32_t>(a | b)))
            BIN(XOR, a ^ b)
            BIN(XORS, S(static_cast<uint32_t>(a ^ b)))
            BIN(LSH, static_cast<int64_t>(static_cast<uint64_t>(a) << (b & 63)))
            BIN(LSHS, S(static_cast<uint32_t>(a) << (b & 31)))
            BIN(RSH, a >> (b & 63))
            BIN(RSHS, static_cast<int32_t>(a) >> (b & 31))
            BIN(URSH, static_cast<int64_t>(static_cast<uint64_t>(a) >> (b & 63)))
            BIN(URSHS, S(static_cast<uint32_t>(a) >> (b & 31)))
            BIN(EQ, a == b)
            BIN(EQS, static_cast<int32_t>(a) == static_cast<int32_t>(b))
            FCMP(FEQ, a == b)
            DCMP(DEQ, a == b)
            BIN(NE, a != b)
            BIN(NES, static_cast<int32_t>(a) != static_cast<int32_t>(b))
            FCMP(FNE, a != b)
            DCMP(DNE, a != b)
            BIN(LT, a < b)
            BIN(LTS, static_cast<int32_t>(a) < static_cast<int32_t>(b))
            BIN(ULT, static_cast<uint64_t>(a) < static_cast<uint64_t>(b))
            BIN(ULTS, static_cast<uint32_t>(a) < static_cast<uint32_t>(b))
            FCMP(FLT, a < b)
            DCMP(DLT, a < b)
            BIN(LE, a <= b)
            BIN(LES, static_cast<int32_t>(a) <= static_cast<int32_t>(b))
            BIN(ULE, static_cast<uint64_t>(a) <= static_cast<uint64_t>(b))
            BIN(ULES, static_cast<uint32_t>(a) <= static_cast<uint32_t>(b))
            FCMP(FLE, a <= b)
            DCMP(DLE, a <= b)
            BIN(GT, a > b)
            BIN(GTS, static_cast<int32_t>(a) > static_cast<int32_t>(b))
            BIN(UGT, static_cast<uint64_t>(a) > static_cast<uint64_t>(b))
            BIN(UGTS, static_cast<uint32_t>(a) > static_cast<uint32_t>(b))
            FCMP(FGT, a > b)
            DCMP(DGT, a > b)
            BIN(GE, a >= b)
            BIN(GES, static_cast<int32_t>(a) >= static_cast<int32_t>(b))
            BIN(UGE, static_cast<uint64_t>(a) >= static_cast<uint64_t>(b))
            BIN(UGES, static_cast<uint32_t>(a) >= static_cast<uint32_t>(b))
            FCMP(FGE, a >= b)
            DCMP(DGE, a >= b)
        CODE(MIR_JMP) pc = base + o[0].i; NEXT;
        CODE(MIR_BT) if (GetI(o[1], r) != 0) pc = base + o[0].i; NEXT;
        // Looks at the low 32 bits only: 0x100000000 counts as zero here and branches with MIR_BT.
        CODE(MIR_BTS) if (static_cast<int32_t>(GetI(o[1], r)) != 0) pc = base + o[0].i; NEXT;
        CODE(MIR_BF) if (GetI(o[1], r) == 0) pc = base + o[0].i; NEXT;
        CODE(MIR_BFS) if (static_cast<int32_t>(GetI(o[1], r)) == 0) pc = base + o[0].i; NEXT;
            // The float and double forms follow the usual rules for NaN: only "not equal"
            // branches. So a branch on "less" cannot be replaced by the opposite one with its
            // targets swapped.
            BR(BEQ, a == b)
            BR(BEQS, static_cast<int32_t>(a) == static_cast<int32_t>(b))
            FBR(FBEQ, a == b)
            DBR(DBEQ, a == b)
            BR(BNE, a != b)
            BR(BNES, static_cast<int32_t>(a) != static_cast<int32_t>(b))
            FBR(FBNE, a != b)
            DBR(DBNE, a != b)
            BR(BLT, a < b)
            BR(BLTS, static_cast<int32_t>(a) < static_cast<int32_t>(b))
            BR(UBLT, static_cast<uint64_t>(a) < static_cast<uint64_t>(b))
            BR(UBLTS, static_cast<uint32_t>(a) < static_cast<uint32_t>(b))
            FBR(FBLT, a < b)
            DBR(DBLT, a < b)
            BR(BLE, a <= b)
            BR(BLES, static_cast<int32_t>(a) <= static_cast<int32_t>(b))
            BR(UBLE, static_cast<uint64_t>(a) <= static_cast<uint64_t>(b))
            BR(UBLES, static_cast<uint32_t>(a) <= static_cast<uint32_t>(b))
            FBR(FBLE, a <= b)
            DBR(DBLE, a <= b)
            BR(BGT, a > b)
            BR(BGTS, static_cast<int32_t>(a) > static_cast<int32_t>(b))
            BR(UBGT, static_cast<uint64_t>(a) > static_cast<uint64_t>(b))
            BR(UBGTS, static_cast<uint32_t>(a) > static_cast<uint32_t>(b))
            FBR(FBGT, a > b)
            DBR(DBGT, a > b)
            BR(BGE, a >= b)
            BR(BGES, static_cast<int32_t>(a) >= static_cast<int32_t>(b))
            BR(UBGE, static_cast<uint64_t>(a) >= static_cast<uint64_t>(b))
            BR(UBGES, static_cast<uint32_t>(a) >= static_cast<uint32_t>(b))
            FBR(FBGE, a >= b)
            DBR(DBGE, a >= b)
#undef BIN
#undef FBIN
#undef DBIN
#undef FCMP
#undef DCMP
#undef BR
#undef FBR
#undef DBR
        CODE(MIR_CALL)
        CODE(MIR_INLINE) {
            // Stored before the call so that a stack trace or a hook running further down finds
            // the line of the call in this frame.
            frame.pc = ip;
            const XCall& call = *ip->call;
            // A call through a value (a closure's, a virtual method's) asks
            // which function the address is at every time.
            void* const address = call.dynamic ? reinterpret_cast<void*>(GetI(o[1], r)) : call.address;
            MIR_func* const target = call.dynamic ? TargetAt(code->ctx, address) : call.direct;
            // The limits are the sizes of the arrays in RunPlain and CallPlain. A plain call to
            // native code with more than one result still goes to DoCall, as does anything with a
            // float or a memory operand.
            const bool plain = call.plainInts && call.nargs <= kPlainArgs && call.nres <= kPlainResults;
            if (plain && target) RunPlain(call, o, r, target);
            else if (plain && call.nres <= 1) CallPlain(call, o, r, address);
            else DoCall(*ip, r, target, address);
            // A return from interpreted code is a step a debugger may stop
            // at while it steps (out of the callee, back on the call's line).
            if (target && g_everyLine && g_lineHook) g_lineHook(&frame, false);
            NEXT;
        }
        // Operand 0 is the index and the others are the targets. With three targets nops is 4, so
        // 0 to 2 jump; a negative index or one from 3 up goes on with the next instruction.
        CODE(MIR_SWITCH) {
            const int64_t index = GetI(o[0], r);
            if (index >= 0 && index < ip->nops - 1) pc = base + o[1 + index].i;
            NEXT;
        }
        // The memory comes from the stack frame of this MirRun and lasts until it returns, not
        // just until the end of a loop's turn. A size of 0 or less still takes one byte.
        CODE(MIR_ALLOCA) {
            const int64_t size = GetI(o[1], r);
            r[o[0].reg].a = __builtin_alloca(size > 0 ? static_cast<size_t>(size) : 1);
            NEXT;
        }
        // The general return: operands may be registers, constants or memory, and each is narrowed
        // to the function's own result type, which RunPlain relies on.
        CODE(MIR_RET)
            for (size_t i = 0; i < func->res_types.size(); ++i) results[i] = GetTyped(func->res_types[i], o[i], r);
            tl_top = frame.prev;
            return;
        default:
            // While the table is being filled, a code without a case of its own comes here and is
            // given L_default as its place, so no slot stays empty. kXFallOff is one of these.
            if (filling < kXBound) {
                dispatch[filling].store(&&L_default, std::memory_order_relaxed);
                ++filling;
                goto fillNext;
            }
        L_default:
            // Running off the end is an ordinary return for a function without results. The frame
            // is unlinked before either outcome, so an error does not leave the chain pointing at
            // it.
            tl_top = frame.prev;
            if (ip->code == kXFallOff && func->res_types.empty()) return;
            MIR_error("function %s ran off its end or met instruction %s", func->name.c_str(),
                      MIR_insn_name(static_cast<MIR_insn_code_t>(ip->code)));
    }
#undef CODE
#undef NEXT
}

MIRInterpFrame* MIR_interp_top() { return tl_top; }
// For code that leaves interpreted calls by a jump: their returns do not run, so the top read
// before them has to be put back here, or the chain would still lead to frames that are gone.
void MIR_interp_set_top(MIRInterpFrame* frame) { tl_top = frame; }

// The line of the last line check or call that the frame came to, not of every instruction; 0
// before the first.
int32_t MIR_interp_frame_line(const MIRInterpFrame* frame) {
    return frame->pc ? static_cast<const XInsn*>(frame->pc)->line : 0;
}

// Gives the register's full 64 bits without regard to its type. A frame without registers or form,
// register 0 and a number too high give zero. A register the code has not written yet holds
// whatever the stack block held.
MirValue MIR_interp_frame_reg(const MIRInterpFrame* frame, MIR_reg_t reg) {
    MirValue value{};
    const MIRInterpCode* code = frame->func->interp;
    if (!frame->regs || !code || reg == 0 || reg > code->nregs) return value;
    value.i = static_cast<const MirReg*>(frame->regs)[reg].i;
    return value;
}

void MIR_interp_set_line_hook(MIR_line_hook_t hook, int32_t interval) {
    g_lineHook = hook;
    // An interval of 0 or less becomes 1, which makes every check periodic.
    g_lineInterval = g_linesToPeriodic = interval > 0 ? interval : 1;
}

MIR_line_hook_t MIR_interp_line_hook() {
    return g_lineHook;
}

void MIR_interp_watch_lines(uint64_t lineMask, bool everyLine) {
    g_watchedLines = lineMask;
    g_everyLine = everyLine;
    g_hookedLines = everyLine ? ~uint64_t(0) : lineMask;
}

namespace {

// A function linked for generation gets the interpreter's form when it is
// first interpreted.
MIR_func* InterpFunc(MIR_context_t ctx, MIR_item_t item) {
    if (!item || item->item_type != MIR_func_item) MIR_error("interpretation of an item that is no function");
    MIR_func* func = item->u.func;
    // The lock keeps two threads from both making the form: the second finds it there and
    // MirPrepareInterp returns at once. A function that is not native is passed on as it is, and
    // MirRun reports it if it has no form.
    if (func->native && item->module->linked) {
        std::lock_guard<std::mutex> lock(ctx->interpLock);
        MirPrepareInterp(ctx, func);
    }
    return func;
}

// Each result is cleared first, so a float leaves the other bytes of its MirValue zero. The array
// needs room for as many values as the function has results.
void ToResults(const MIR_func* func, const MirReg* regs, MirValue* results) {
    for (size_t i = 0; i < func->res_types.size(); ++i) {
        results[i] = MirValue{};
        if (func->res_types[i] == MIR_T_F) results[i].f = regs[i].f;
        else if (func->res_types[i] == MIR_T_D) results[i].d = regs[i].d;
        else results[i].i = regs[i].i;
    }
}

// Moves the member that fits the type and does not narrow; MirRun does that as it takes the
// arguments.
MirReg FromVal(MIR_type_t type, const MirValue& val) {
    MirReg reg;
    reg.i = 0;
    if (type == MIR_T_F) reg.f = val.f;
    else if (type == MIR_T_D) reg.d = val.d;
    else reg.i = val.i;
    return reg;
}

// The count must match the parameters exactly. Results are gathered in a local array of four, the
// most MirPrepareInterp admits, and a null results pointer means that the caller does not want
// them.
void InterpArr(MIR_func* func, MirValue* results, size_t nargs, const MirValue* vals) {
    if (nargs != func->vars.size() || nargs > kMirMaxCallArgs)
        MIR_error("function %s interpreted with %zu arguments", func->name.c_str(), nargs);
    MirReg args[kMirMaxCallArgs];
    for (size_t i = 0; i < nargs; ++i) args[i] = FromVal(func->vars[i].type, vals[i]);
    MirReg regs[4];
    MirRun(func, regs, args);
    if (results) ToResults(func, regs, results);
}

} // namespace

void MIR_interp(MIR_context_t ctx, MIR_item_t func_item, MirValue* results, size_t nargs, ...) {
    // Tested before the values are gathered, because the same test in InterpArr would come after
    // the array had been filled.
    if (nargs > kMirMaxCallArgs) MIR_error("interpretation with %zu arguments", nargs);
    MirValue vals[kMirMaxCallArgs];
    va_list list;
    va_start(list, nargs);
    // Each variable argument is read as a whole MirValue, so callers must pass MirValue objects; a
    // bare int or double would be read wrongly.
    for (size_t i = 0; i < nargs; ++i)
        vals[i] = va_arg(list, MirValue);
    va_end(list);
    InterpArr(InterpFunc(ctx, func_item), results, nargs, vals);
}

void MIR_interp_arr(MIR_context_t ctx, MIR_item_t func_item, MirValue* results, size_t nargs,
                    const MirValue* vals) {
    InterpArr(InterpFunc(ctx, func_item), results, nargs, vals);
}
