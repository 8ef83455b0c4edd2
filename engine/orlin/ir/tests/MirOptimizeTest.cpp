// The passes before machine code, each on a small function: the code it
// leaves (as a listing) and the function's results, which must be the
// interpreter's on the code as written. The interpreter's form is made
// before the passes run, so it runs the unchanged code.

#include "MirTestSupport.h"

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirCountedObjects.h"
#include "orlin/ir/MirDump.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/ir/MirOptimize.h"

#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>

using mirtest::MirTest;
using mirtest::Natives;

namespace {

// The listing's short name for a memory operand's type. A type without a case of its own,
// MIR_T_I64 among them, prints as i64, so two such types look alike in the expected listings; a
// test that has to tell one more type apart needs a case here first.
const char* TypeName(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8: return "i8";
    case MIR_T_U8: return "u8";
    case MIR_T_I32: return "i32";
    case MIR_T_U32: return "u32";
    case MIR_T_D: return "d";
    default: return "i64";
    }
}

// One instruction a line, registers by name, labels numbered in order.
std::string Listing(const MIR_func* func) {
    // Labels get their numbers in a walk of their own, since a forward branch names its label
    // before the printing walk reaches it. The size is taken before the label goes in, so the
    // first one is 0. Numbers follow the places in the code the pass leaves, not the order of
    // creation: when a pass puts a new label ahead of a loop's exit, the exit that was L1 is
    // listed as L2 and the branches to it change with it.
    std::map<const MIR_insn*, int> labels;
    for (const MIR_insn* insn : func->insns)
        if (insn->code == MIR_LABEL) labels.emplace(insn, static_cast<int>(labels.size()));
    // Registers count from 1, so register r is at regs[r - 1]; 0 means no register and prints as a
    // dash instead of reading before the start of the vector.
    const auto reg = [func](MIR_reg_t r) { return r ? func->regs[r - 1].name : std::string("-"); };
    std::ostringstream text;
    for (const MIR_insn* insn : func->insns) {
        if (insn->code == MIR_LABEL) {
            text << "L" << labels[insn] << ":\n";
            continue;
        }
        text << MIR_insn_name(insn->code);
        for (const MIR_op_t& op : insn->ops) {
            text << " ";
            switch (op.mode) {
            case MIR_OP_REG: text << reg(op.u.reg); break;
            // Signed and unsigned immediates both print through the signed member, so a large
            // unsigned value is listed as a negative number.
            case MIR_OP_INT: case MIR_OP_UINT: text << op.u.i; break;
            case MIR_OP_DOUBLE: text << op.u.d; break;
            case MIR_OP_LABEL: text << "L" << labels[op.u.label]; break;
            case MIR_OP_REF: text << op.u.ref->name; break;
            case MIR_OP_MEM:
                text << TypeName(op.u.mem.type) << "[" << op.u.mem.disp << "+" << reg(op.u.mem.base);
                // The index and its scale show only when there is an index, so displacement 24,
                // base p, index a and scale 8 give i64[24+p+a*8], and without an index the text
                // ends after the base. The cast makes the scale print as a number whatever integer
                // type holds it.
                if (op.u.mem.index) text << "+" << reg(op.u.mem.index) << "*" << int(op.u.mem.scale);
                text << "]";
                break;
            default: text << "?";
            }
        }
        text << "\n";
    }
    return text.str();
}

// Gives the same value as the multiplication by 3 that stands in for it in CountingLoop, so the
// loop with the call inside and the loop without it sum the same terms.
int64_t Count(int64_t n) { return n * 3; }

using Pass = int (*)(MIR_context_t, MIR_func*);

// Every pass, in MirOptimize's order.
int AllPasses(MIR_context_t ctx, MIR_func* func) {
    // The level is a setting outside this function, so it is read first and put back after the
    // run; otherwise the machine code made for later cases would be made at level 2 whatever the
    // test run had asked for. The 1 returned is no count: the case that uses this function has -1
    // for its changes, which Check takes as not to be compared.
    const int level = MirOptimizationLevel();
    MirSetOptimizationLevel(2);
    MirOptimize(ctx, func);
    MirSetOptimizationLevel(level);
    return 1;
}

} // namespace

// Builds small functions, runs one pass on each and compares what is left. Check drives a Case:
// the builders below it only emit code, and the choice a builder takes picks one variant of the
// same shape, usually one the pass changes against one it has to leave alone. The public methods
// forward to the inherited helpers for RandomFunction, which is not derived from the fixture.
class MirOptimizeTest : public MirTest {
public:
    // For builders outside the fixture.
    MIR_reg_t NewReg(MIR_item_t f, const char* name) { return Reg(f, name); }
    // The operands are taken by value and moved on, so a caller may pass a braced list.
    // Destination first, then sources; for a branch the label comes first.
    void Add(MIR_item_t f, MIR_insn_code_t code, std::vector<MIR_op_t> ops) { Emit(f, code, std::move(ops)); }
    void Put(MIR_item_t f, MIR_insn_t label) { Place(f, label); }
    void Return(MIR_item_t f, MIR_reg_t reg) { Ret(f, {R(reg)}); }
    MIR_insn_t NewLabel() { return MIR_new_label(ctx); }
    MIR_op_t Op(MIR_reg_t reg) { return R(reg); }
    MIR_op_t Imm(int64_t value) { return I(value); }
    MIR_op_t Mem64(int64_t disp, MIR_reg_t base) { return Mem(MIR_T_I64, disp, base); }
    MIR_op_t Mem32(int64_t disp, MIR_reg_t base) { return Mem(MIR_T_I32, disp, base); }
    MIR_op_t LabelOp(MIR_insn_t label) { return L(label); }
    MIR_op_t RefOp(MIR_item_t item) { return Ref(item); }

protected:
    // A null interface is also what SelfCalls sets for a single case, so a builder may change this
    // member; Check puts it back.
    MirOptimizeTest() { linkInterface = mirtest::Interpreting() ? nullptr : MIR_set_gen_interface; }

    // The body of f(a, b) of 64-bit integers.
    using Builder = std::function<void(MIR_item_t f)>;

    // The name serves as the module's and the function's name too, so it has to be unique among
    // the cases and appears in the listing of a function that calls itself. Both numbers of a pair
    // go in as the arguments a and b, which are registers 1 and 2 in the builders.
    struct Case {
        const char* name;
        Builder build;
        Pass pass;
        const char* after; // the listing the pass leaves
        int changes;       // what it says it changed; -1: not checked
        std::vector<std::pair<int64_t, int64_t>> args;
    };

    // The order matters here. The interpreter gives its answers while the function is still as
    // built, then the pass changes the linked function in place, and only after that does RunInt
    // run it. Running it earlier would make its machine code from code the pass had not touched,
    // and the later comparison would say nothing about the pass.
    void Check(const Case& c) {
        SCOPED_TRACE(c.name);
        Natives()["count"] = reinterpret_cast<void*>(&Count);
        Module(c.name);
        MIR_item_t f = Func(c.name, {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I64, "b"}});
        // A builder may set linkInterface for its own function, as SelfCalls does. The value is
        // taken before the build and put back once Link has used it; without that, the cases after
        // a self-calling one in the same table would be linked for the interpreter as well.
        const auto linking = linkInterface;
        c.build(f);
        End();
        Link();
        linkInterface = linking;
        std::vector<int64_t> expected;
        // One expected value a pair, in the order of the pairs, so index i below finds the answer
        // for the i-th pair.
        for (const auto& [a, b] : c.args) {
            MirValue args[2]{}, result{};
            args[0].i = a;
            args[1].i = b;
            MIR_interp_arr(ctx, f, &result, 2, args);
            expected.push_back(result.i);
        }
        // The pass gets the function directly, without the others around it, so the listing shows
        // its work alone. The verification comes before the comparison, so code the pass has
        // broken is reported as such, and not just as a listing that differs.
        const int changes = c.pass(ctx, f->u.func);
        MirVerifyFunc(f->u.func);
        EXPECT_EQ(Listing(f->u.func), c.after);
        if (c.changes >= 0) EXPECT_EQ(changes, c.changes);
        // When the whole test run uses the interpreter, a second run would compare the interpreter
        // with itself, so the listing and the count are what is checked.
        if (mirtest::Interpreting()) return;
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(RunInt(f, {c.args[i].first, c.args[i].second}), expected[i])
                << "f(" << c.args[i].first << ", " << c.args[i].second << ")";
    }

    // Where the counting loop's other call of the native stands.
    enum class LoopCall { None, Inside, BeforeLoop, InOuterLoop };

    // sum of count(i) for i from 0 below a, then + b: a loop around a call
    // of a native, and the same loop with the call moved out, for the split:
    // before the loop, or after it within an outer loop that runs the loop
    // twice, its bound n kept from before the outer loop.
    void CountingLoop(MIR_item_t f, LoopCall call) {
        // With a = 3 and b = 2: total starts at count(2) = 6, the loop adds 0, 3 and 6, and the
        // result is count(15) = 45. The order of the registers is part of the expected listings: a
        // to t are 1 to 5, so the first register a pass adds is 6 and is named ~6. One more
        // register here would rename those in the listings.
        const MIR_reg_t i = Reg(f, "i"), total = Reg(f, "total"), t = Reg(f, "t");
        const bool nested = call == LoopCall::InOuterLoop;
        // Without the outer loop n is simply a's register and j stays 0, no register. With it, n
        // is register 6 and j register 7, which is why the copies in that case's listing start at
        // ~8.
        const MIR_reg_t n = nested ? Reg(f, "n") : 1, j = nested ? Reg(f, "j") : 0;
        MIR_item_t proto = Proto("p_count", {MIR_T_I64}, {{MIR_T_I64, "n"}});
        MIR_item_t count = MIR_new_import(ctx, "count");
        MIR_label_t head = MIR_new_label(ctx), exit = MIR_new_label(ctx), outer = MIR_new_label(ctx);
        Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(total), R(2)});
        // The result t is overwritten before it is read; the call is here for what it crosses.
        // total is live over it, which is what gives total a copy for the loop in this case and
        // none in the case without the call.
        if (call == LoopCall::BeforeLoop) Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(1)});
        if (nested) {
            Emit(f, MIR_MOV, {R(n), R(1)});
            Emit(f, MIR_MOV, {R(j), I(0)});
            Place(f, outer);
        }
        Emit(f, MIR_MOV, {R(i), I(0)});
        // The loop is tested at its end, so it needs this guard for a bound of 0 or less; without
        // it the body would run once for a = 0. When a pass adds code for the way out of the loop,
        // the guard's branch has to go past that code, as no copies were made on this way.
        Emit(f, MIR_BGE, {L(exit), R(i), R(n)});
        Place(f, head);
        if (call == LoopCall::Inside) Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(i)});
        else Emit(f, MIR_MUL, {R(t), R(i), I(3)});
        Emit(f, MIR_ADD, {R(total), R(total), R(t)});
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_BLT, {L(head), R(i), R(n)});
        Place(f, exit);
        if (nested) {
            // This call makes no part of the inner loop, yet n, total and j are live across it.
            // After the two turns for a = 3 and b = 2, total is 6 + 9 + 0 + 9 + 3 = 27 and the
            // result 81.
            Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(j)});
            Emit(f, MIR_ADD, {R(total), R(total), R(t)});
            Emit(f, MIR_ADD, {R(j), R(j), I(1)});
            Emit(f, MIR_BLT, {L(outer), R(j), I(2)});
        }
        // total is read for the last time as this call's argument, so it is not live across it. A
        // use of total after this line would change which registers the case without other calls
        // copies.
        Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(total)});
        Ret(f, {R(t)});
    }

    // f(a - 1, b) combined with f(a - 2, b) by the code given, after a test
    // that returns at once: b when a < 2 (the sum's shape), or 3 when a <= 0.
    // Linked for the interpreter only: making the interpreter's form of a
    // function linked for machine code that calls itself would make that
    // code, and run the passes, while the form is being made.
    void SelfCalls(MIR_item_t f, MIR_insn_code_t combine, bool returnsConstant) {
        // Check restores this after Link. With the sum, f(3, 2) is f(2, 2) + f(1, 2) = (2 + 2) + 2
        // = 6; with the product and the constant 3, f(1, b) is 3 * 3 = 9 and f(3, b) is 243. The
        // number of calls grows quickly with a, so these cases belong with the small arguments.
        linkInterface = nullptr;
        const MIR_reg_t t = Reg(f, "t"), r = Reg(f, "r"), u = Reg(f, "u"), s = Reg(f, "s"), w = Reg(f, "w");
        MIR_item_t proto = Proto("p_self", {MIR_T_I64}, {{MIR_T_I64, "n"}, {MIR_T_I64, "m"}});
        MIR_label_t early = MIR_new_label(ctx), body = MIR_new_label(ctx);
        // The two tests differ in operator and bound so that the pass has to carry over the
        // function's own test and not a fixed one: a < 2 becomes a jump past the shortcut when t
        // >= 2, and a <= 0 one when t > 0.
        if (returnsConstant) Emit(f, MIR_BLE, {L(early), R(1), I(0)});
        else Emit(f, MIR_BLT, {L(early), R(1), I(2)});
        // The return sits between the test and the body, with a jump around it. The test thus
        // jumps to the return and falls into the jump, and the pass turns it round at the call so
        // that falling through takes the early value.
        Emit(f, MIR_JMP, {L(body)});
        Place(f, early);
        if (returnsConstant) Ret(f, {I(3)});
        else Ret(f, {R(2)});
        Place(f, body);
        Emit(f, MIR_SUB, {R(t), R(1), I(1)});
        // Both arguments are passed, though only the first decides the early return. The early
        // value is the callee's b, so at the call the shortcut copies what is passed for b, listed
        // as MOV r b; with the constant it copies 3 and the second argument plays no part.
        Emit(f, MIR_CALL, {Ref(proto), Ref(f), R(r), R(t), R(2)});
        Emit(f, MIR_SUB, {R(u), R(1), I(2)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(f), R(s), R(u), R(2)});
        Emit(f, combine, {R(w), R(r), R(s)});
        Ret(f, {R(w)});
    }

    // p tested, copied to q, q tested again after a branch that may move p
    // (it stays non-null, but only the tests can tell).
    void NullTests(MIR_item_t f, bool movesOnOneWay) {
        // The second test is on q, so the pass has to carry what it knows of p through the copy as
        // well as through the join. The block has 32 bytes, and even with p moved by 8 the last
        // store, 8 above q, ends at byte 24. The result is a + b on both ways.
        const MIR_reg_t p = Reg(f, "p"), q = Reg(f, "q");
        MIR_item_t fail = MIR_new_import(ctx, "NullCheckFail");
        MIR_item_t proto = Proto("p_fail", {}, {});
        MIR_label_t first = MIR_new_label(ctx), join = MIR_new_label(ctx), second = MIR_new_label(ctx);
        Emit(f, MIR_ALLOCA, {R(p), I(32)});
        Emit(f, MIR_BNE, {L(first), R(p), I(0)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
        Place(f, first);
        Emit(f, MIR_BEQ, {L(join), R(1), I(0)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(2)});
        // Reached only when a is not 0. After this write the earlier test no longer speaks for p
        // on this way, and since the other way still has it tested, the join may keep just what
        // holds on both.
        if (movesOnOneWay) Emit(f, MIR_ADD, {R(p), R(p), I(8)});
        Place(f, join);
        Emit(f, MIR_MOV, {R(q), R(p)});
        Emit(f, MIR_BNE, {L(second), R(q), I(0)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
        Place(f, second);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, q), R(1)});
        // q is reused for the result, so no address gets into it; an address would differ between
        // the interpreter's run and the machine code's.
        Emit(f, MIR_ADD, {R(q), R(1), R(2)});
        Ret(f, {R(q)});
    }

    // while (i < a) { total += i; i++ } as the emitter writes it, its
    // bound read at the head; optionally a second branch names the body.
    void HeadTestedLoop(MIR_item_t f, bool bodyNamedTwice) {
        // For a = 7 and b = 100 the loop adds 0 to 6 and gives 121. Rotating it has to copy the
        // read of the bound along with the test: the listing has MOV n a once before the loop and
        // once at its end.
        const MIR_reg_t i = Reg(f, "i"), total = Reg(f, "total"), n = Reg(f, "n");
        MIR_label_t head = MIR_new_label(ctx), body = MIR_new_label(ctx), exit = MIR_new_label(ctx);
        Emit(f, MIR_MOV, {R(i), I(0)});
        Emit(f, MIR_MOV, {R(total), R(2)});
        Place(f, head);
        Emit(f, MIR_MOV, {R(n), R(1)});
        Emit(f, MIR_BLT, {L(body), R(i), R(n)});
        Emit(f, MIR_JMP, {L(exit)});
        Place(f, body);
        Emit(f, MIR_ADD, {R(total), R(total), R(i)});
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        // Jumps back into the body past the head's test. With a = 3 the turn for i = 3 therefore
        // runs too, and f(3, b) is b + 6, not b + 3. A rotation that took the body to be entered
        // from the head alone would lose this way in.
        if (bodyNamedTwice) Emit(f, MIR_BEQ, {L(body), R(i), I(3)});
        Emit(f, MIR_JMP, {L(head)});
        Place(f, exit);
        Ret(f, {R(total)});
    }

    // A frame record of 48 bytes at fp with the chain's address at 16, as
    // a function's code starts it.
    void FrameRecordStart(MIR_item_t f, MIR_reg_t fp, MIR_reg_t chain) {
        // These three instructions come first in the frame cases, before any word of the record is
        // stored. The chain's address goes to 16, so the cases use 8 and 24 for the words they
        // test and leave this one alone.
        MIR_item_t chainProto = Proto("p_chain", {MIR_T_P}, {});
        Emit(f, MIR_ALLOCA, {R(fp), I(48)});
        Emit(f, MIR_CALL, {Ref(chainProto), Ref(MIR_new_import(ctx, "ScriptFrameChain")), R(chain)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 16, fp), R(chain)});
    }

    // A frame record's words stored again with what they hold, across a
    // copy and a call, and once after the value changed; optionally with
    // the address of a word above the record taken.
    void FrameRecordStores(MIR_item_t f, bool takesAbove) {
        // With a = 5, count gives 15, a becomes 20 and the result is 20 + 7 = 27. Three stores are
        // redundant: the one of c, which still equals a; the second 7; and the one of a after the
        // call. The count of 3 in the table covers just these.
        const MIR_reg_t fp = Reg(f, "fp"), chain = Reg(f, "chain"), c = Reg(f, "c"), t = Reg(f, "t"),
                        r = Reg(f, "r"), q = Reg(f, "q");
        MIR_item_t count = Proto("p_count", {MIR_T_I64}, {{MIR_T_I64, "n"}});
        FrameRecordStart(f, fp, chain);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(1)});
        Emit(f, MIR_MOV, {R(c), R(1)});
        if (takesAbove) {
            // The frame is 48 bytes, so 40 is its last word. The store through q does not touch
            // the words at 8 and 24, but once an address into the frame is in another register the
            // pass gives up the whole function: the same three stores stay and the count is 0.
            Emit(f, MIR_ADD, {R(q), R(fp), I(40)});
            Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, q), I(5)});
        }
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(c)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), I(7)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), I(7)});
        // The call is not given the frame's address. The word at 24 still counts as holding a
        // after it, so the store that follows can go.
        Emit(f, MIR_CALL, {Ref(count), Ref(MIR_new_import(ctx, "count")), R(t), R(1)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(1)});
        // a gets a new value, so the word at 24 no longer holds what the register does and the
        // next store is needed. Dropping it would give 5 + 7 = 12 for a = 5 where 27 is right.
        Emit(f, MIR_ADD, {R(1), R(1), R(t)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(1)});
        Emit(f, MIR_MOV, {R(r), Mem(MIR_T_I64, 24, fp)});
        Emit(f, MIR_ADD, {R(r), R(r), Mem(MIR_T_I64, 8, fp)});
        Ret(f, {R(r)});
    }

    // The word at 24 stored with a before a loop and again at its head, and
    // the word at 8 stored with the counter the loop changes: what a word
    // holds comes round the loop's branch back as well.
    void FrameLoopStores(MIR_item_t f) {
        // The store of a at the head is redundant on both ways in: before the loop the word got a,
        // and no turn changes the word or a. The counter's store stays, since i differs from turn
        // to turn. The last value stored at 8 is 2, so the result is a + 2.
        const MIR_reg_t fp = Reg(f, "fp"), chain = Reg(f, "chain"), i = Reg(f, "i"), r = Reg(f, "r");
        MIR_label_t head = MIR_new_label(ctx);
        FrameRecordStart(f, fp, chain);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(1)});
        Emit(f, MIR_MOV, {R(i), I(0)});
        Place(f, head);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(1)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), R(i)});
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_BLT, {L(head), R(i), I(3)});
        Emit(f, MIR_MOV, {R(r), Mem(MIR_T_I64, 24, fp)});
        Emit(f, MIR_ADD, {R(r), R(r), Mem(MIR_T_I64, 8, fp)});
        Ret(f, {R(r)});
    }

    // The word at 8 set to 7 before a loop and again at its head, then to
    // the counter: the way in alone makes the head's store look redundant,
    // the way round the loop's branch back does not.
    void FrameLoopRestores(MIR_item_t f) {
        // The counter is stored after the 7 and is what the loop leaves behind, so the result is 3
        // for all arguments, with or without the head's store. It is therefore the listing that
        // pins this case, not the results.
        const MIR_reg_t fp = Reg(f, "fp"), chain = Reg(f, "chain"), i = Reg(f, "i"), r = Reg(f, "r");
        MIR_label_t head = MIR_new_label(ctx);
        FrameRecordStart(f, fp, chain);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), I(7)});
        Emit(f, MIR_MOV, {R(i), I(0)});
        Place(f, head);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), I(7)});
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), R(i)});
        Emit(f, MIR_BLT, {L(head), R(i), I(3)});
        Emit(f, MIR_MOV, {R(r), Mem(MIR_T_I64, 8, fp)});
        Ret(f, {R(r)});
    }

    // Plain, Call and Global are the variants in which the pass moves words into registers, one
    // word for the first two and two for Global; Untested, Narrow and Crowded have to come out as
    // they went in, with a count of 0.
    enum class FieldUse { Plain, Call, Untested, Narrow, Global, Crowded };

    // A loop adding its counter to the word at 8 of a block: p tested for
    // null before it, or not; a native in the loop that adds 100 to the
    // same word; a 32-bit read of the word's low half too; or a read of a
    // global word around the native; or three reads through another base
    // that may be the block.
    void FieldLoop(MIR_item_t f, FieldUse use) {
        // For a = 3 and b = -7 the plain loop gives -7 + 0 + 1 + 2 = -4, and with the native
        // adding 100 a turn 296. The registers p to w are 3 to 6, so the first one the pass adds
        // is ~7; Global makes g as 7 first, and its listing starts at ~8.
        const MIR_reg_t p = Reg(f, "p"), i = Reg(f, "i"), v = Reg(f, "v"), w = Reg(f, "w");
        MIR_item_t fail = MIR_new_import(ctx, "NullCheckFail");
        MIR_item_t failProto = Proto("p_fail", {}, {});
        MIR_item_t bumpProto = Proto("p_bump", {}, {{MIR_T_P, "at"}});
        MIR_label_t ok = MIR_new_label(ctx), head = MIR_new_label(ctx), exit = MIR_new_label(ctx);
        Emit(f, MIR_ALLOCA, {R(p), I(16)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), R(2)});
        const MIR_reg_t q = use == FieldUse::Crowded ? Reg(f, "q") : 0;
        // The sum with 0 gives the same address in another register. The pass knows the field by
        // its base register and displacement, so it can't tell whether a read through q meets the
        // field at 8 of p.
        if (q) Emit(f, MIR_ADD, {R(q), R(p), I(0)});
        Emit(f, MIR_MOV, {R(i), I(0)});
        // The guard jumps past the null test and the loop. Code the pass puts on the way into the
        // loop, such as the first load of the field, has to come after the test, and the final
        // store has to be skipped by this branch, as the listing's L3 after the store shows.
        Emit(f, MIR_BGE, {L(exit), R(i), R(1)});
        if (use != FieldUse::Untested) {
            // The test stands before the loop and is passed on the way to its head, so a load of
            // the field moved in front of the loop meets a base already known not to be null.
            // Untested leaves out just this.
            Emit(f, MIR_BNE, {L(ok), R(p), I(0)});
            Emit(f, MIR_CALL, {Ref(failProto), Ref(fail)});
            Place(f, ok);
        }
        Place(f, head);
        // A read, a change and a write of the same word in each turn: with the field in a register
        // these become moves, and memory is brought up to date once at the end.
        Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 8, p)});
        Emit(f, MIR_ADD, {R(v), R(v), R(i)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), R(v)});
        if (use == FieldUse::Global) {
            const MIR_reg_t g = Reg(f, "g");
            // The address is taken inside the loop, so the pass has to form it again in front of
            // the loop and after the call to load the word there: this is the MOV ~10 word of the
            // listing. What is read goes into v, which is loaded afresh before its next use, so it
            // does not reach the result.
            Emit(f, MIR_MOV, {R(g), Ref(MIR_new_bss(ctx, "word", 8))});
            Emit(f, MIR_MOV, {R(w), Mem(MIR_T_I64, 0, g)});
            Emit(f, MIR_ADD, {R(v), R(v), R(w)});
        }
        // The native changes the very word the loop keeps in a register. The register must be
        // stored before the call, or the native would add to an old value, and loaded after it, or
        // its 100 would be lost.
        if (use == FieldUse::Call || use == FieldUse::Global)
            Emit(f, MIR_CALL, {Ref(bumpProto), Ref(MIR_new_import(ctx, "bump")), R(p)});
        // Reads the low half of the field's word. With the field in a 64-bit register this read
        // would find an old value in memory, so the pass has to leave the field where it is.
        if (use == FieldUse::Narrow) Emit(f, MIR_MOV, {R(w), Mem(MIR_T_I32, 8, p)});
        // In the other variants q is 0 and the loop does not run. The block's first word is never
        // written here; its value ends in v, which is loaded again at the head or after the exit,
        // so the result does not depend on it.
        for (int k = 0; q && k < 3; ++k) {
            Emit(f, MIR_MOV, {R(w), Mem(MIR_T_I64, 0, q)});
            Emit(f, MIR_ADD, {R(v), R(v), R(w)});
        }
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_BLT, {L(head), R(i), R(1)});
        Place(f, exit);
        // Reads the word from memory after the exit, also when the guard skipped the loop. This is
        // what shows a missing store at the loop's end, or one made on the way that never loaded
        // the register.
        Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 8, p)});
        Ret(f, {R(v)});
    }

    // c copies a, then a test that always jumps over a failure to L0, where
    // d = c + b: with another way into L0 on which c copies b, or with the
    // failure's code making c a copy of b.
    void CopyPastAFailure(MIR_item_t f, bool joined, bool copyInFailure) {
        // The result is a + b, except that on the joined way with a = 0 it is b + b.
        const MIR_reg_t c = Reg(f, "c"), d = Reg(f, "d");
        MIR_item_t proto = Proto("p_fail", {}, {});
        MIR_label_t landing = MIR_new_label(ctx);
        if (joined) {
            // Gives c a second meaning on the way that jumps straight to the landing. With two
            // ways in, c is a copy of b on one and of a on the other, so the sum there has to go
            // on reading c.
            Emit(f, MIR_MOV, {R(c), R(2)});
            Emit(f, MIR_BEQ, {L(landing), R(1), I(0)});
        }
        Emit(f, MIR_MOV, {R(c), R(1)});
        // Compares b with itself and so jumps each time, but it is written as a branch like any
        // other: the code behind it still counts as a way the pass has to think about.
        Emit(f, MIR_BEQ, {L(landing), R(2), R(2)});
        // This copy is on the failure's path, which does not come back. It changes c in the text
        // just before the landing, and a pass that took the facts from the line above the label
        // would read b instead of a there, giving 2b.
        if (copyInFailure) Emit(f, MIR_MOV, {R(c), R(2)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "NullCheckFail"))});
        Place(f, landing);
        Emit(f, MIR_ADD, {R(d), R(c), R(2)});
        Ret(f, {R(d)});
    }

    // SameLength, Reloaded, FieldStoreBetween, JumpedOver and Joined end with the second test
    // turned into a jump; in the other four the test has to stay as it is.
    enum class RangeUse {
        SameLength,
        Reloaded,
        FieldStoreBetween,
        LengthWordStoreBetween,
        ElementStoreBetween,
        IndexChanged,
        JumpedOver,
        Joined,
        JoinedUntested
    };

    // An element of a 4-element block at index a tested twice against its
    // length word at 16, then written and read: the second test against the
    // first's length register or a new read of the word, with a store (of a
    // field, of the word itself, of an element), a change of the index, a
    // jump over a failure's code or a join between; the join's other way
    // made the first test too, or came round it (when b is 7).
    void RangeTests(MIR_item_t f, RangeUse use) {
        // The 64 bytes hold the length at 16, the elements at 24, 32, 40 and 48, and a field at
        // 56. The result is the stored element plus the index, so a = 3 and b = 7 give 10. The
        // failure's native aborts, so the arguments have to stay between 0 and 3.
        const MIR_reg_t p = Reg(f, "p"), n = Reg(f, "n"), m = Reg(f, "m"), v = Reg(f, "v");
        MIR_item_t fail = MIR_new_import(ctx, "rangecheck_fail");
        MIR_item_t proto = Proto("p_fail", {}, {});
        MIR_label_t first = MIR_new_label(ctx), between = MIR_new_label(ctx), second = MIR_new_label(ctx);
        Emit(f, MIR_ALLOCA, {R(p), I(64)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 16, p), I(4)});
        // With b = 7 the first test is jumped over, and so is the read into n. At the join nothing
        // is then known of a, and the second test is the one that guards the element on this way.
        if (use == RangeUse::JoinedUntested) Emit(f, MIR_BEQ, {L(between), R(2), I(7)});
        Emit(f, MIR_MOV, {R(n), Mem(MIR_T_I64, 16, p)});
        // Unsigned, so one test covers both ends: an index of -1 is read as the largest value and
        // fails against 4.
        Emit(f, MIR_UBLT, {L(first), R(1), R(n)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
        Place(f, first);
        if (use == RangeUse::FieldStoreBetween) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 56, p), R(2)});
        // Stores the same 4 the word already had. The pass goes by the store and not by the value,
        // so what the first test showed is lost.
        if (use == RangeUse::LengthWordStoreBetween) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 16, p), I(4)});
        // The displacement is that of an element, but the index is a register: with -1 the address
        // would be 24 - 8 = 16, the length word itself. The pass therefore treats the length as
        // possibly changed, though the indexes used here don't reach it.
        if (use == RangeUse::ElementStoreBetween) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, p, 1, 8), R(2)});
        // Leaves a's value as it was, which keeps the results the same; that the register is
        // written at all is what ends the pass's knowledge of it.
        if (use == RangeUse::IndexChanged) Emit(f, MIR_ADD, {R(1), R(1), I(0)});
        if (use == RangeUse::JumpedOver) {
            // The call behind the jump is reached by nothing and stands between the two tests only
            // in the text. What the first test showed travels along the jump to its label, so the
            // second test still goes.
            Emit(f, MIR_JMP, {L(between)});
            Emit(f, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "NullCheckFail"))});
        }
        // Both ways from this branch to the join come from after the first test, so the fact holds
        // on both, unlike with the branch for b = 7 further up.
        if (use == RangeUse::Joined) Emit(f, MIR_BEQ, {L(between), R(2), I(0)});
        if (use == RangeUse::JumpedOver || use == RangeUse::Joined || use == RangeUse::JoinedUntested)
            Place(f, between);
        // SameLength tests against n again. The others read the word into m, so the pass has to
        // know that m and n hold the same length, which is true as long as no store between the
        // two reads may have reached the word.
        const MIR_reg_t length = use == RangeUse::SameLength ? n : m;
        if (use != RangeUse::SameLength) Emit(f, MIR_MOV, {R(m), Mem(MIR_T_I64, 16, p)});
        Emit(f, MIR_UBLT, {L(second), R(1), R(length)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
        Place(f, second);
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 24, p, 1, 8), R(2)});
        Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 24, p, 1, 8)});
        Emit(f, MIR_ADD, {R(v), R(v), R(1)});
        Ret(f, {R(v)});
    }

    // The later load gives way to a copy in Again, AfterFloatStore, AfterOwnStore, Joined and
    // JoinedUnloaded. After a store through another base or a call it stays, and the count is then
    // 1, for the first load alone.
    enum class LoadUse {
        Again,
        AfterFloatStore,
        AfterStoreElsewhere,
        AfterOwnStore,
        AfterCall,
        Joined,
        JoinedUnloaded
    };

    // A word of a 4-word block at p loaded into v, then loaded again into
    // w: with a float's store into the block, a store through another base,
    // a store of b into the word itself, a call, or a join of two ways
    // between (when a is 3 the other way came round the first load).
    void Loads(MIR_item_t f, LoadUse use) {
        // The result is ten times the second value loaded plus the first, so a wrong value shows
        // which of the two loads went wrong. For a = 5 and b = -7: 55 when loaded again, -65 after
        // the store of b, and 1055 after the call that adds 100.
        const MIR_reg_t p = Reg(f, "p"), q = Reg(f, "q"), v = Reg(f, "v"), w = Reg(f, "w");
        MIR_item_t bump = Proto("p_bump", {}, {{MIR_T_P, "at"}});
        MIR_label_t join = MIR_new_label(ctx);
        Emit(f, MIR_ALLOCA, {R(p), I(32)});
        // This store comes before the first load, so that load can be a copy of a as well. It is
        // the reason why two loads are counted in cases that seem to have one to spare.
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), R(1)});
        // v is read at the end on both ways, so it needs a value where the branch for a = 3 comes
        // round the first load. There the result is 10 * 3 + 0 = 30 instead of 33.
        Emit(f, MIR_MOV, {R(v), I(0)});
        if (use == LoadUse::JoinedUnloaded) Emit(f, MIR_BEQ, {L(join), R(1), I(3)});
        Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 8, p)});
        // The double goes to the very bytes of the word and is then overwritten with a, so the
        // later load has a plain integer store to copy from.
        if (use == LoadUse::AfterFloatStore) Emit(f, MIR_DMOV, {Mem(MIR_T_D, 8, p), D(1.5)});
        if (use == LoadUse::AfterFloatStore) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), R(1)});
        if (use == LoadUse::AfterStoreElsewhere) {
            // The word at 16 of the block is not the one at 8, but q is a register of its own and
            // the pass does not work out that the two can't meet. The load stays, and its value is
            // still a.
            Emit(f, MIR_ADD, {R(q), R(p), I(16)});
            Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, q), R(2)});
        }
        if (use == LoadUse::AfterOwnStore) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), R(2)});
        if (use == LoadUse::AfterCall) Emit(f, MIR_CALL, {Ref(bump), Ref(MIR_new_import(ctx, "bump")), R(p)});
        if (use == LoadUse::Joined) Emit(f, MIR_BEQ, {L(join), R(2), I(0)});
        if (use == LoadUse::Joined || use == LoadUse::JoinedUnloaded) Place(f, join);
        Emit(f, MIR_MOV, {R(w), Mem(MIR_T_I64, 8, p)});
        Emit(f, MIR_MUL, {R(w), R(w), I(10)});
        Emit(f, MIR_ADD, {R(w), R(w), R(v)});
        Ret(f, {R(w)});
    }

    // A loop over a 4-element block whose head tests p for null first
    // (and then q, the block's second half, when testsTwice).
    void NullTestedLoop(MIR_item_t f, bool writesP, bool storesFirst, bool testsTwice = false) {
        // With the elements 1 to 4 the result is b + 10. When the head stores i first, element 0
        // is 0 by the time it is read, and the result is b + 9; with the second test the third
        // element, 3, is added in each of the four turns too, giving b + 22.
        const MIR_reg_t p = Reg(f, "p"), i = Reg(f, "i"), total = Reg(f, "total"), v = Reg(f, "v");
        const MIR_reg_t q = testsTwice ? Reg(f, "q") : 0;
        MIR_item_t fail = MIR_new_import(ctx, "NullCheckFail");
        MIR_item_t proto = Proto("p_fail", {}, {});
        MIR_label_t head = MIR_new_label(ctx), ok = MIR_new_label(ctx), exit = MIR_new_label(ctx);
        Emit(f, MIR_ALLOCA, {R(p), I(32)});
        for (int k = 0; k < 4; ++k) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8 * k, p), I(k + 1)});
        if (q) Emit(f, MIR_ADD, {R(q), R(p), I(16)});
        Emit(f, MIR_MOV, {R(i), I(0)});
        Emit(f, MIR_MOV, {R(total), R(2)});
        Place(f, head);
        // A store is something that can be seen from outside. Moving the test before the loop
        // would let a failure come before the first store, where as written the store comes first,
        // so the test has to stay behind it.
        if (storesFirst) Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(i)});
        Emit(f, MIR_BNE, {L(ok), R(p), I(0)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
        Place(f, ok);
        if (q) {
            MIR_label_t tested = MIR_new_label(ctx);
            // Follows directly on the first test, with nothing but that test before it in the
            // loop. Once the first has moved out this one heads the loop, and the pass takes it as
            // well, in the same order, which makes the count 2.
            Emit(f, MIR_BNE, {L(tested), R(q), I(0)});
            Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
            Place(f, tested);
            Emit(f, MIR_ADD, {R(total), R(total), Mem(MIR_T_I64, 0, q)});
        }
        Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 0, p, i, 8)});
        Emit(f, MIR_ADD, {R(total), R(total), R(v)});
        // The sum with 0 keeps the address, so the results hold; the write alone means that a test
        // made once before the loop would not speak for later turns.
        if (writesP) Emit(f, MIR_ADD, {R(p), R(p), I(0)});
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_BLT, {L(head), R(i), I(4)});
        Place(f, exit);
        Ret(f, {R(total)});
    }

    // How the head of ThreadedLoop tests b, and what its arms do.
    enum class HeadTest {
        // BothArmsStraight threads both arms, CallOnFallThrough and CopiedFlag the one arm without
        // a call; in the other four the test has to stay at the head.
        BothArmsStraight,
        CallOnFallThrough,
        CopiedFlag,
        FlagRewritten,
        StepCounts,
        TakenNamedTwice,
        TakenFallenInto
    };

    // For i from 0 below a: total += i when b is 0 (the arm the test falls
    // into), else 100 (the arm it jumps to), one of them adding i * 3
    // through a native call instead; the test on b itself or on a copy the
    // head makes of it. Or: the head's copy counting up, the arms writing
    // b, a second branch to the jumped-to arm, or the call's arm falling
    // into it.
    void ThreadedLoop(MIR_item_t f, HeadTest kind) {
        // For a = 5 and b = 0 the plain variant gives 0 + 1 + 2 + 3 + 4 = 10, and with the call on
        // the arm fallen into 30; for a = 4 and b = 3 the jumped-to arm gives 400. The arm to take
        // is fixed for the whole loop as long as the tested register keeps its value.
        const MIR_reg_t i = Reg(f, "i"), total = Reg(f, "total"), t = Reg(f, "t"), c = Reg(f, "c");
        MIR_item_t proto = Proto("p_count", {MIR_T_I64}, {{MIR_T_I64, "n"}});
        MIR_item_t count = MIR_new_import(ctx, "count");
        MIR_label_t head = MIR_new_label(ctx), taken = MIR_new_label(ctx), join = MIR_new_label(ctx),
                    exit = MIR_new_label(ctx);
        Emit(f, MIR_MOV, {R(i), I(0)});
        Emit(f, MIR_MOV, {R(total), I(0)});
        // c is added to the result after the loop, so it needs a value when the loop does not run
        // or its head does not write it. It also keeps CopiedFlag honest: the copy is read after
        // the exit and can't simply be dropped on the way round. For a = 4 and b = 3 that variant
        // gives 18 + 3 = 21.
        Emit(f, MIR_MOV, {R(c), I(0)});
        Emit(f, MIR_BGE, {L(exit), R(i), R(1)});
        Place(f, head);
        MIR_reg_t tested = 2;
        if (kind == HeadTest::CopiedFlag) Emit(f, MIR_MOV, {R(c), R(2)});
        // The head's step has to run in each turn, so an arm can't go round without it. c is 1 or
        // more at the test, the jumped-to arm is taken each time, and a = 5 gives 500 + 5 = 505.
        if (kind == HeadTest::StepCounts) Emit(f, MIR_ADD, {R(c), R(c), I(1)});
        if (kind == HeadTest::CopiedFlag || kind == HeadTest::StepCounts) tested = c;
        Emit(f, MIR_BNE, {L(taken), R(tested), I(0)});
        if (kind == HeadTest::CallOnFallThrough || kind == HeadTest::TakenFallenInto) {
            Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(i)});
            Emit(f, MIR_ADD, {R(total), R(total), R(t)});
        } else {
            Emit(f, MIR_ADD, {R(total), R(total), R(i)});
        }
        // With b = 0 the two arms take turns: this one makes b 1, the other makes it 0 again. For
        // a = 5 the total is 0 + 100 + 2 + 100 + 4 = 206, where an arm that went round without the
        // test would give 10.
        if (kind == HeadTest::FlagRewritten) Emit(f, MIR_ADD, {R(2), R(2), I(1)});
        // A second way into the jumped-to arm, taken after i = 2 was added. For a = 5 and b = 0
        // that turn adds 100 as well, and the total is 110. The arm is then no longer entered by
        // the test alone, so arriving there does not tell how the test went.
        if (kind == HeadTest::TakenNamedTwice) Emit(f, MIR_BEQ, {L(taken), R(i), I(2)});
        // Without this jump the arm with the call runs on into the other, and both add in the same
        // turn: a = 5 and b = 0 give 30 + 500 = 530.
        if (kind != HeadTest::TakenFallenInto) Emit(f, MIR_JMP, {L(join)});
        Place(f, taken);
        if (kind == HeadTest::CopiedFlag) {
            Emit(f, MIR_CALL, {Ref(proto), Ref(count), R(t), R(i)});
            Emit(f, MIR_ADD, {R(total), R(total), R(t)});
        } else {
            Emit(f, MIR_ADD, {R(total), R(total), I(100)});
        }
        if (kind == HeadTest::FlagRewritten) Emit(f, MIR_SUB, {R(2), R(2), I(1)});
        Place(f, join);
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_BLT, {L(head), R(i), R(1)});
        Place(f, exit);
        Emit(f, MIR_ADD, {R(total), R(total), R(c)});
        Ret(f, {R(total)});
    }
};

// One table for the passes, checked a row at a time. The natives are registered before the first
// case is linked, as the builders import them by name. The comments in the table say why a listing
// looks as it does; the builders above hold the code, and the row's count says how many changes
// the pass reports.
TEST_F(MirOptimizeTest, EachPassLeavesItsCodeAndTheResults) {
    // Ends the process, so a test for null or range that fails by mistake can't pass unnoticed. It
    // also fits what the passes take for granted about these names: a call of them does not come
    // back.
    static void* const failure = reinterpret_cast<void*>(+[] { std::abort(); });
    Natives()["NullCheckFail"] = failure;
    // Static, because the native hands out its address and compiled code may ask for it after this
    // statement is done.
    static void* chainTop = nullptr;
    Natives()["ScriptFrameChain"] = reinterpret_cast<void*>(+[] { return &chainTop; });
    // Adds to the second word, at displacement 8: the one FieldLoop keeps in a register and Loads
    // reads twice.
    Natives()["bump"] = reinterpret_cast<void*>(+[](int64_t* at) { at[1] += 100; });
    // Signs, zeros and values at or past the 32-bit edge, for functions whose running time does
    // not depend on a. 0x7fffffff with 1 makes a 32-bit sum wrap, and 0x100000005 has bits above
    // the low half.
    const std::vector<std::pair<int64_t, int64_t>> pairs = {
        {0, 0}, {1, 2}, {5, -7}, {7, 100}, {-3, 9}, {0x7fffffff, 1}, {-0x80000000LL, -1}, {0x100000005LL, 3}};
    // For functions that run a turns or call themselves: 0x7fffffff from the pairs would keep such
    // a loop going for two thousand million turns. Zero and a negative a check that a loop is not
    // entered at all.
    const std::vector<std::pair<int64_t, int64_t>> small = {{0, 0}, {1, 2}, {3, -7}, {7, 100}, {-3, 9}};
    // Counts of turns with b 0 and not.
    const std::vector<std::pair<int64_t, int64_t>> flags = {{0, 0}, {1, 0}, {5, 0}, {4, 3}, {6, -1}};
    // Indexes inside the 4-element block of the range tests.
    const std::vector<std::pair<int64_t, int64_t>> inRange = {{0, 5}, {1, -2}, {3, 7}, {2, 0}};
    Natives()["rangecheck_fail"] = failure;
    const Case cases[] = {
        {"copy_read_from_its_source",
         [this](MIR_item_t f) {
             // Just one read of c is replaced: the addition comes while a still holds the copied
             // value, the multiplication after a was set to 9. For a = 5 and b = -7 the result is
             // -2 * 5 = -10; reading a in the second place too would give -18.
             const MIR_reg_t c = Reg(f, "c"), d = Reg(f, "d");
             Emit(f, MIR_MOV, {R(c), R(1)});
             Emit(f, MIR_ADD, {R(d), R(c), R(2)});
             Emit(f, MIR_MOV, {R(1), I(9)}); // the copy's source changes: later reads keep c
             Emit(f, MIR_MUL, {R(d), R(d), R(c)});
             Ret(f, {R(d)});
         },
         MirPropagateCopies, "MOV c a\nADD d a b\nMOV a 9\nMUL d d c\nRET d\n", 1, pairs},
        {"copy_not_read_across_a_label",
         [this](MIR_item_t f) {
             // At the label c is a when b is 0, else b, so no single register can take its place.
             const MIR_reg_t c = Reg(f, "c");
             MIR_label_t next = MIR_new_label(ctx);
             Emit(f, MIR_MOV, {R(c), R(1)});
             Emit(f, MIR_BEQ, {L(next), R(2), I(0)});
             Emit(f, MIR_MOV, {R(c), R(2)});
             Place(f, next);
             Ret(f, {R(c)});
         },
         MirPropagateCopies, "MOV c a\nBEQ L0 b 0\nMOV c b\nL0:\nRET c\n", 0, pairs},
        // The copies in force at a test that jumps over a failure hold
        // where it lands when nothing else jumps there; the failure's own
        // code (which never comes back) changes nothing of that.
        {"copy_read_past_a_test_over_a_failure",
         [this](MIR_item_t f) { CopyPastAFailure(f, false, false); }, MirPropagateCopies,
         "MOV c a\nBEQ L0 b b\nCALL p_fail NullCheckFail\nL0:\nADD d a b\nRET d\n", 1, pairs},
        {"copy_not_read_past_a_failure_into_a_join",
         [this](MIR_item_t f) { CopyPastAFailure(f, true, false); }, MirPropagateCopies,
         "MOV c b\nBEQ L0 a 0\nMOV c a\nBEQ L0 b b\nCALL p_fail NullCheckFail\nL0:\nADD d c b\nRET d\n", 0, pairs},
        {"copy_made_in_a_failure_not_read_past_it",
         [this](MIR_item_t f) { CopyPastAFailure(f, false, true); }, MirPropagateCopies,
         "MOV c a\nBEQ L0 b b\nMOV c b\nCALL p_fail NullCheckFail\nL0:\nADD d a b\nRET d\n", 1, pairs},
        {"dead_results_go_effects_stay",
         [this](MIR_item_t f) {
             // Two instructions go: the division, whose result d is overwritten by the load, and
             // the move of c onto itself. The sum stays because the store reads it, and the store
             // because memory may be read, as it is here. The result is a + b.
             const MIR_reg_t c = Reg(f, "c"), d = Reg(f, "d"), p = Reg(f, "p");
             Emit(f, MIR_ALLOCA, {R(p), I(8)});
             Emit(f, MIR_ADD, {R(c), R(1), R(2)});
             Emit(f, MIR_DIV, {R(d), R(c), R(2)}); // dead, and pure: division by 0 gives 0
             Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(c)});
             Emit(f, MIR_MOV, {R(d), Mem(MIR_T_I64, 0, p)});
             Emit(f, MIR_MOV, {R(c), R(c)});
             Ret(f, {R(d)});
         },
         MirRemoveDeadCode, "ALLOCA p 8\nADD c a b\nMOV i64[0+p] c\nMOV d i64[0+p]\nRET d\n", 2, pairs},
        {"dead_load_goes_store_stays",
         [this](MIR_item_t f) {
             // c is written again before it is read, so the first load's value is lost in any
             // case. The load before the last two instructions reads the same word but its value
             // is used, so it stays.
             const MIR_reg_t c = Reg(f, "c"), d = Reg(f, "d"), p = Reg(f, "p");
             Emit(f, MIR_ALLOCA, {R(p), I(8)});
             Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(1)});
             Emit(f, MIR_MOV, {R(c), Mem(MIR_T_I64, 0, p)}); // read by nothing: goes
             Emit(f, MIR_MOV, {R(d), Mem(MIR_T_I64, 0, p)});
             Emit(f, MIR_MOV, {R(c), R(2)});
             Emit(f, MIR_ADD, {R(d), R(d), R(c)});
             Ret(f, {R(d)});
         },
         MirRemoveDeadCode, "ALLOCA p 8\nMOV i64[0+p] a\nMOV d i64[0+p]\nMOV c b\nADD d d c\nRET d\n", 1, pairs},
        {"dead_value_of_one_path_only_stays",
         [this](MIR_item_t f) {
             // The first copy is dead when b is not 0, since the second replaces it, but with b =
             // 0 it is what is returned. Liveness has to be joined over both ways out of the
             // branch.
             const MIR_reg_t c = Reg(f, "c");
             MIR_label_t skip = MIR_new_label(ctx);
             Emit(f, MIR_MOV, {R(c), R(1)});
             Emit(f, MIR_BEQ, {L(skip), R(2), I(0)});
             Emit(f, MIR_MOV, {R(c), R(2)});
             Place(f, skip);
             Ret(f, {R(c)});
         },
         MirRemoveDeadCode, "MOV c a\nBEQ L0 b 0\nMOV c b\nL0:\nRET c\n", 0, pairs},
        {"result_made_in_the_register_it_moves_to",
         [this](MIR_item_t f) {
             // s has no reader beyond the move, so the sum can be made in a directly, and one move
             // goes. For a = 5 and b = -7: a becomes -2, u is 5, b is 5 and the result 10. Putting
             // u's value straight into b would leave the last addition without u.
             const MIR_reg_t s = Reg(f, "s"), u = Reg(f, "u");
             Emit(f, MIR_ADDS, {R(s), R(1), R(2)});
             Emit(f, MIR_MOV, {R(1), R(s)});
             Emit(f, MIR_SUB, {R(u), R(1), R(2)});
             Emit(f, MIR_MOV, {R(2), R(u)}); // u is read again: stays
             Emit(f, MIR_ADD, {R(u), R(u), R(2)});
             Ret(f, {R(u)});
         },
         MirCoalesceMoves, "ADDS a a b\nSUB u a b\nMOV b u\nADD u u b\nRET u\n", 1, pairs},
        {"extension_of_an_extended_value_is_a_move",
         [this](MIR_item_t f) {
             // An extension can go only if the register's value is already sign-extended wherever
             // it was written. s comes from a 32-bit addition, and w copies it, so u can be a
             // move.
             const MIR_reg_t s = Reg(f, "s"), u = Reg(f, "u"), w = Reg(f, "w"), x = Reg(f, "x"), y = Reg(f, "y");
             Emit(f, MIR_ADDS, {R(s), R(1), I(1)});
             Emit(f, MIR_MOV, {R(w), R(s)});
             Emit(f, MIR_EXT32, {R(u), R(w)}); // extended through the copy
             Emit(f, MIR_EXT32, {R(x), R(2)}); // a 64-bit argument: kept
             Emit(f, MIR_ADD, {R(u), R(u), R(x)});
             Emit(f, MIR_MOV, {R(y), R(s)});
             // The low half of this value is 0, so extending y gives 0. A plain move would add
             // 4294967296 to the result, even though y's earlier write from s was a narrow one.
             Emit(f, MIR_MOV, {R(y), I(0x100000000LL)});
             Emit(f, MIR_EXT32, {R(x), R(y)}); // y also holds a wide value: kept
             Emit(f, MIR_ADD, {R(u), R(u), R(x)});
             Ret(f, {R(u)});
         },
         MirRemoveRedundantExtensions,
         "ADDS s a 1\nMOV w s\nMOV u w\nEXT32 x b\nADD u u x\nMOV y s\nMOV y 4294967296\nEXT32 x y\nADD u u x\n"
         "RET u\n", 1,
         pairs},
        {"element_address_becomes_one_scaled_operand",
         [this](MIR_item_t f) {
             // The remainder is unsigned, so i is 0 to 4 for negative arguments too and stays in
             // the five elements. The first address takes three instructions, which the pass folds
             // into i32[8+p+i*4], and that is the count of 3. For a = 7, i is 2 and both loads
             // give 13.
             const MIR_reg_t p = Reg(f, "p"), e = Reg(f, "e"), v = Reg(f, "v"), i = Reg(f, "i");
             Emit(f, MIR_ALLOCA, {R(p), I(48)});
             for (int k = 0; k < 5; ++k) Emit(f, MIR_MOV, {Mem(MIR_T_I32, 8 + 4 * k, p), I(10 * k - 7)});
             Emit(f, MIR_UMOD, {R(i), R(1), I(5)});
             Emit(f, MIR_MUL, {R(e), R(i), I(4)});
             Emit(f, MIR_ADD, {R(e), R(e), I(8)});
             Emit(f, MIR_ADD, {R(e), R(e), R(p)});
             Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I32, 0, e)});
             // Still read after its use: this one stays.
             Emit(f, MIR_MUL, {R(e), R(i), I(4)});
             Emit(f, MIR_ADD, {R(e), R(e), R(p)});
             Emit(f, MIR_ADD, {R(v), R(v), Mem(MIR_T_I32, 8, e)});
             // e is read here after its use as an address, so it has to remain in a register. The
             // subtraction of p takes the block's address out again: for a = 7 the result is 26 +
             // 8 = 34 wherever the block lies.
             Emit(f, MIR_ADD, {R(v), R(v), R(e)});
             Emit(f, MIR_SUB, {R(v), R(v), R(p)});
             Ret(f, {R(v)});
         },
         MirFoldElementAddresses,
         "ALLOCA p 48\nMOV i32[8+p] -7\nMOV i32[12+p] 3\nMOV i32[16+p] 13\nMOV i32[20+p] 23\nMOV i32[24+p] 33\n"
         "UMOD i a 5\nMOV v i32[8+p+i*4]\nMUL e i 4\nADD e e p\nADD v v i32[8+e]\nADD v v e\nSUB v v p\nRET v\n",
         3, pairs},
        {"element_address_folds_into_a_later_use_of_its_block",
         [this](MIR_item_t f) {
             // Here the use is not right behind the address. For a = 7 and b = 100, i is 2: v is
             // -7 + 13 = 6, the second address still means element 2 and adds 13, and i, by then
             // 3, makes the result 22.
             const MIR_reg_t p = Reg(f, "p"), e = Reg(f, "e"), v = Reg(f, "v"), i = Reg(f, "i"), w = Reg(f, "w");
             Emit(f, MIR_ALLOCA, {R(p), I(48)});
             for (int k = 0; k < 5; ++k) Emit(f, MIR_MOV, {Mem(MIR_T_I32, 8 + 4 * k, p), I(10 * k - 7)});
             Emit(f, MIR_UMOD, {R(i), R(1), I(5)});
             Emit(f, MIR_MUL, {R(e), R(i), I(4)});
             Emit(f, MIR_ADD, {R(e), R(e), I(8)});
             Emit(f, MIR_ADD, {R(e), R(e), R(p)});
             // A load and a store in between touch neither the address's
             // register, nor its index, nor its base.
             Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I32, 8, p)});
             Emit(f, MIR_MOV, {Mem(MIR_T_I32, 24, p), R(2)});
             Emit(f, MIR_ADD, {R(v), R(v), Mem(MIR_T_I32, 0, e)});
             // The index written before the use: this one stays.
             Emit(f, MIR_MUL, {R(e), R(i), I(4)});
             Emit(f, MIR_ADD, {R(e), R(e), R(p)});
             // The second address was worked out with the old i. Folded into the load below, it
             // would be read with i + 1 and fetch the next element.
             Emit(f, MIR_ADD, {R(i), R(i), I(1)});
             Emit(f, MIR_MOV, {R(w), Mem(MIR_T_I32, 8, e)});
             Emit(f, MIR_ADD, {R(v), R(v), R(w)});
             Emit(f, MIR_ADD, {R(v), R(v), R(i)});
             Ret(f, {R(v)});
         },
         MirFoldElementAddresses,
         "ALLOCA p 48\nMOV i32[8+p] -7\nMOV i32[12+p] 3\nMOV i32[16+p] 13\nMOV i32[20+p] 23\nMOV i32[24+p] 33\n"
         "UMOD i a 5\nMOV v i32[8+p]\nMOV i32[24+p] b\nADD v v i32[8+p+i*4]\nMUL e i 4\nADD e e p\nADD i i 1\n"
         "MOV w i32[8+e]\nADD v v w\nADD v v i\nRET v\n",
         3, pairs},
        {"jump_over_code_that_never_runs_goes_with_it",
         [this](MIR_item_t f) {
             // Four things go for the first jump: the jump, the addition, the call and the label
             // nobody names any more. The second jump's label has a branch to it as well, so it
             // and the dead addition stay as they are. The result is a + b + 1.
             const MIR_reg_t v = Reg(f, "v");
             MIR_item_t fail = MIR_new_import(ctx, "NullCheckFail");
             MIR_item_t proto = Proto("p_fail", {}, {});
             MIR_label_t over = MIR_new_label(ctx), twice = MIR_new_label(ctx);
             Emit(f, MIR_MOV, {R(v), R(1)});
             Emit(f, MIR_JMP, {L(over)});
             Emit(f, MIR_ADD, {R(v), R(v), I(100)});
             Emit(f, MIR_CALL, {Ref(proto), Ref(fail)});
             Place(f, over);
             Emit(f, MIR_ADD, {R(v), R(v), R(2)});
             // Named by a branch too: the jump and its label stay.
             Emit(f, MIR_BEQ, {L(twice), R(1), I(0)});
             Emit(f, MIR_JMP, {L(twice)});
             Emit(f, MIR_ADD, {R(v), R(v), I(100)});
             Place(f, twice);
             Emit(f, MIR_ADD, {R(v), R(v), I(1)});
             Ret(f, {R(v)});
         },
         MirRemoveJumpsOverDeadCode, "MOV v a\nADD v v b\nBEQ L0 a 0\nJMP L0\nADD v v 100\nL0:\nADD v v 1\nRET v\n", 4,
         pairs},
        {"loop_without_calls_copies_only_what_a_call_crosses",
         [this](MIR_item_t f) { CountingLoop(f, LoopCall::None); }, MirSplitLoopRanges,
         // a lives across the first call; i, total and t never hold a value
         // across one: the calls make or read them last.
         "CALL p_count count total b\nMOV i 0\nBGE L1 i a\nMOV ~6 a\nL0:\nMUL t i 3\nADD total total t\n"
         "ADD i i 1\nBLT L0 i ~6\nL1:\nCALL p_count count t total\nRET t\n",
         1, small},
        {"loop_without_calls_works_on_registers_of_its_own",
         [this](MIR_item_t f) { CountingLoop(f, LoopCall::BeforeLoop); }, MirSplitLoopRanges,
         "CALL p_count count total b\nCALL p_count count t a\nMOV i 0\nBGE L2 i a\nMOV ~6 a\n"
         "MOV ~7 total\nL0:\nMUL t i 3\nADD ~7 ~7 t\nADD i i 1\nBLT L0 i ~6\nL1:\nMOV total ~7\nL2:\n"
         "CALL p_count count t total\nRET t\n",
         2, small},
        {"loop_within_a_loop_that_calls_copies_what_goes_round_the_outer_loop",
         [this](MIR_item_t f) { CountingLoop(f, LoopCall::InOuterLoop); }, MirSplitLoopRanges,
         // n is last named in the inner loop, yet lives across the outer
         // loop's call; t's value from the loop ends at that call, which makes
         // a new one.
         "CALL p_count count total b\nMOV n a\nMOV j 0\nL0:\nMOV i 0\nBGE L3 i n\nMOV ~8 i\nMOV ~9 total\n"
         "MOV ~10 n\nL1:\nMUL t ~8 3\nADD ~9 ~9 t\nADD ~8 ~8 1\nBLT L1 ~8 ~10\nL2:\nMOV i ~8\n"
         "MOV total ~9\nL3:\nCALL p_count count t j\nADD total total t\nADD j j 1\nBLT L0 j 2\n"
         "CALL p_count count t total\nRET t\n",
         3, small},
        {"loop_with_a_call_keeps_its_registers",
         [this](MIR_item_t f) { CountingLoop(f, LoopCall::Inside); }, MirSplitLoopRanges,
         "CALL p_count count total b\nMOV i 0\nBGE L1 i a\nL0:\nCALL p_count count t i\nADD total total t\n"
         "ADD i i 1\nBLT L0 i a\nL1:\nCALL p_count count t total\nRET t\n",
         0, small},
        {"loop_tested_at_its_head_is_tested_before_it_and_at_its_end",
         [this](MIR_item_t f) { HeadTestedLoop(f, false); }, MirRotateLoops,
         "MOV i 0\nMOV total b\nMOV n a\nBLT L0 i n\nJMP L3\nL0:\nL1:\nADD total total i\nADD i i 1\nL2:\n"
         "MOV n a\nBLT L1 i n\nL3:\nRET total\n",
         1, small},
        {"loop_whose_body_another_branch_names_keeps_its_test",
         [this](MIR_item_t f) { HeadTestedLoop(f, true); }, MirRotateLoops,
         "MOV i 0\nMOV total b\nL0:\nMOV n a\nBLT L1 i n\nJMP L2\nL1:\nADD total total i\nADD i i 1\n"
         "BEQ L1 i 3\nJMP L0\nL2:\nRET total\n",
         0, small},
        {"frame_word_stored_with_what_it_holds_is_left_out",
         [this](MIR_item_t f) { FrameRecordStores(f, false); }, MirRemoveRedundantFrameStores,
         "ALLOCA fp 48\nCALL p_chain ScriptFrameChain chain\nMOV i64[16+fp] chain\nMOV i64[24+fp] a\nMOV c a\n"
         "MOV i64[8+fp] 7\nCALL p_count count t a\nADD a a t\nMOV i64[24+fp] a\nMOV r i64[24+fp]\n"
         "ADD r r i64[8+fp]\nRET r\n",
         3, pairs},
        {"frame_whose_words_above_the_record_are_reachable_keeps_its_stores",
         [this](MIR_item_t f) { FrameRecordStores(f, true); }, MirRemoveRedundantFrameStores,
         "ALLOCA fp 48\nCALL p_chain ScriptFrameChain chain\nMOV i64[16+fp] chain\nMOV i64[24+fp] a\nMOV c a\n"
         "ADD q fp 40\nMOV i64[0+q] 5\nMOV i64[24+fp] c\nMOV i64[8+fp] 7\nMOV i64[8+fp] 7\n"
         "CALL p_count count t a\nMOV i64[24+fp] a\nADD a a t\nMOV i64[24+fp] a\nMOV r i64[24+fp]\n"
         "ADD r r i64[8+fp]\nRET r\n",
         0, pairs},
        {"frame_word_a_loop_stores_with_what_it_holds_on_both_ways_in_is_left_out",
         [this](MIR_item_t f) { FrameLoopStores(f); }, MirRemoveRedundantFrameStores,
         "ALLOCA fp 48\nCALL p_chain ScriptFrameChain chain\nMOV i64[16+fp] chain\nMOV i64[24+fp] a\nMOV i 0\nL0:\n"
         "MOV i64[8+fp] i\nADD i i 1\nBLT L0 i 3\nMOV r i64[24+fp]\nADD r r i64[8+fp]\nRET r\n",
         1, pairs},
        {"frame_word_the_loop_changes_after_storing_what_it_held_on_the_way_in_keeps_the_store",
         [this](MIR_item_t f) { FrameLoopRestores(f); }, MirRemoveRedundantFrameStores,
         "ALLOCA fp 48\nCALL p_chain ScriptFrameChain chain\nMOV i64[16+fp] chain\nMOV i64[8+fp] 7\nMOV i 0\nL0:\n"
         "MOV i64[8+fp] 7\nADD i i 1\nMOV i64[8+fp] i\nBLT L0 i 3\nMOV r i64[8+fp]\nRET r\n",
         0, pairs},
        {"field_of_a_tested_base_lives_in_a_register_through_the_loop",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Plain); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nMOV i 0\nBGE L3 i a\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nMOV ~7 i64[8+p]\n"
         "L1:\nMOV v ~7\nADD v v i\nMOV ~7 v\nADD i i 1\nBLT L1 i a\nL2:\nMOV i64[8+p] ~7\nL3:\nMOV v i64[8+p]\nRET v\n",
         1, small},
        {"field_is_stored_before_a_call_and_loaded_after_it",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Call); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nMOV i 0\nBGE L3 i a\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nMOV ~7 i64[8+p]\n"
         "L1:\nMOV v ~7\nADD v v i\nMOV ~7 v\nMOV i64[8+p] ~7\nCALL p_bump bump p\nMOV ~7 i64[8+p]\nADD i i 1\n"
         "BLT L1 i a\nL2:\nMOV i64[8+p] ~7\nL3:\nMOV v i64[8+p]\nRET v\n",
         1, small},
        {"global_word_the_loop_only_reads_is_loaded_before_it_and_after_each_call",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Global); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nMOV i 0\nBGE L3 i a\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nMOV ~8 i64[8+p]\n"
         "MOV ~10 word\nMOV ~9 i64[0+~10]\nL1:\nMOV v ~8\nADD v v i\nMOV ~8 v\nMOV g word\nMOV w ~9\nADD v v w\n"
         "MOV i64[8+p] ~8\nCALL p_bump bump p\nMOV ~8 i64[8+p]\nMOV ~10 word\nMOV ~9 i64[0+~10]\nADD i i 1\n"
         "BLT L1 i a\nL2:\nMOV i64[8+p] ~8\nL3:\nMOV v i64[8+p]\nRET v\n",
         2, small},
        {"field_of_an_untested_base_stays_in_memory",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Untested); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nMOV i 0\nBGE L1 i a\nL0:\nMOV v i64[8+p]\nADD v v i\nMOV i64[8+p] v\nADD i i 1\n"
         "BLT L0 i a\nL1:\nMOV v i64[8+p]\nRET v\n",
         0, small},
        {"field_read_in_part_stays_in_memory",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Narrow); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nMOV i 0\nBGE L2 i a\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nL1:\n"
         "MOV v i64[8+p]\nADD v v i\nMOV i64[8+p] v\nMOV w i32[8+p]\nADD i i 1\nBLT L1 i a\nL2:\nMOV v i64[8+p]\nRET v\n",
         0, small},
        // Each read that may be the field would need the register stored
        // first: three stores a turn for the field's load and store.
        {"field_among_more_accesses_that_may_be_it_stays_in_memory",
         [this](MIR_item_t f) { FieldLoop(f, FieldUse::Crowded); }, MirPromoteLoopFields,
         "ALLOCA p 16\nMOV i64[8+p] b\nADD q p 0\nMOV i 0\nBGE L2 i a\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nL1:\n"
         "MOV v i64[8+p]\nADD v v i\nMOV i64[8+p] v\nMOV w i64[0+q]\nADD v v w\nMOV w i64[0+q]\nADD v v w\n"
         "MOV w i64[0+q]\nADD v v w\nADD i i 1\nBLT L1 i a\nL2:\nMOV v i64[8+p]\nRET v\n",
         0, small},
        {"loop_head_test_both_arms_keep_goes_round_each_arm_without_it",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::BothArmsStraight); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L4 i a\nL0:\nBNE L2 b 0\nL1:\nADD total total i\n"
         "ADD i i 1\nBLT L1 i a\nJMP L4\nL2:\nADD total total 100\nADD i i 1\nBLT L2 i a\nJMP L4\n"
         "L3:\nADD i i 1\nBLT L0 i a\nL4:\nADD total total c\nRET total\n", 2, flags},
        {"loop_head_test_goes_round_the_jumped_to_arm_when_the_other_calls",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::CallOnFallThrough); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L3 i a\nL0:\nBNE L1 b 0\nCALL p_count count t i\n"
         "ADD total total t\nJMP L2\nL1:\nADD total total 100\nADD i i 1\nBLT L1 i a\nJMP L3\nL2:\n"
         "ADD i i 1\nBLT L0 i a\nL3:\nADD total total c\nRET total\n", 1, flags},
        {"loop_head_copy_of_a_kept_register_is_made_once_for_the_way_round",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::CopiedFlag); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L4 i a\nL0:\nMOV c b\nBNE L2 c 0\nL1:\n"
         "ADD total total i\nADD i i 1\nBLT L1 i a\nJMP L4\nL2:\nCALL p_count count t i\n"
         "ADD total total t\nL3:\nADD i i 1\nBLT L0 i a\nL4:\nADD total total c\nRET total\n", 1, flags},
        {"loop_head_test_of_a_register_an_arm_writes_stays",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::FlagRewritten); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L3 i a\nL0:\nBNE L1 b 0\nADD total total i\nADD b b 1\n"
         "JMP L2\nL1:\nADD total total 100\nSUB b b 1\nL2:\nADD i i 1\nBLT L0 i a\nL3:\n"
         "ADD total total c\nRET total\n", 0, flags},
        {"loop_head_step_that_counts_keeps_the_test",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::StepCounts); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L3 i a\nL0:\nADD c c 1\nBNE L1 c 0\nADD total total i\n"
         "JMP L2\nL1:\nADD total total 100\nL2:\nADD i i 1\nBLT L0 i a\nL3:\nADD total total c\n"
         "RET total\n", 0, flags},
        {"loop_head_test_whose_arm_another_branch_reaches_stays",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::TakenNamedTwice); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L3 i a\nL0:\nBNE L1 b 0\nADD total total i\n"
         "BEQ L1 i 2\nJMP L2\nL1:\nADD total total 100\nL2:\nADD i i 1\nBLT L0 i a\nL3:\n"
         "ADD total total c\nRET total\n", 0, flags},
        {"loop_head_test_whose_arm_the_other_falls_into_stays",
         [this](MIR_item_t f) { ThreadedLoop(f, HeadTest::TakenFallenInto); }, MirThreadLoopHeadTests,
         "MOV i 0\nMOV total 0\nMOV c 0\nBGE L3 i a\nL0:\nBNE L1 b 0\nCALL p_count count t i\n"
         "ADD total total t\nL1:\nADD total total 100\nL2:\nADD i i 1\nBLT L0 i a\nL3:\n"
         "ADD total total c\nRET total\n", 0, flags},
        {"null_test_of_a_kept_register_runs_before_the_loop",
         [this](MIR_item_t f) { NullTestedLoop(f, false, false); }, MirHoistLoopNullChecks,
         "ALLOCA p 32\nMOV i64[0+p] 1\nMOV i64[8+p] 2\nMOV i64[16+p] 3\nMOV i64[24+p] 4\nMOV i 0\nMOV total b\n"
         "BNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nL1:\nMOV v i64[0+p+i*8]\nADD total total v\nADD i i 1\n"
         "BLT L1 i 4\nL2:\nRET total\n",
         1, small},
        {"null_tests_of_kept_registers_one_after_the_other_all_run_before_the_loop",
         [this](MIR_item_t f) { NullTestedLoop(f, false, false, true); }, MirHoistLoopNullChecks,
         "ALLOCA p 32\nMOV i64[0+p] 1\nMOV i64[8+p] 2\nMOV i64[16+p] 3\nMOV i64[24+p] 4\nADD q p 16\nMOV i 0\n"
         "MOV total b\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nBNE L1 q 0\nCALL p_fail NullCheckFail\nL1:\nL2:\n"
         "ADD total total i64[0+q]\nMOV v i64[0+p+i*8]\nADD total total v\nADD i i 1\nBLT L2 i 4\nL3:\nRET total\n",
         2, small},
        {"null_test_of_a_register_the_loop_writes_stays",
         [this](MIR_item_t f) { NullTestedLoop(f, true, false); }, MirHoistLoopNullChecks,
         "ALLOCA p 32\nMOV i64[0+p] 1\nMOV i64[8+p] 2\nMOV i64[16+p] 3\nMOV i64[24+p] 4\nMOV i 0\nMOV total b\n"
         "L0:\nBNE L1 p 0\nCALL p_fail NullCheckFail\nL1:\nMOV v i64[0+p+i*8]\nADD total total v\nADD p p 0\n"
         "ADD i i 1\nBLT L0 i 4\nL2:\nRET total\n",
         0, small},
        {"null_test_after_a_store_stays",
         [this](MIR_item_t f) { NullTestedLoop(f, false, true); }, MirHoistLoopNullChecks,
         "ALLOCA p 32\nMOV i64[0+p] 1\nMOV i64[8+p] 2\nMOV i64[16+p] 3\nMOV i64[24+p] 4\nMOV i 0\nMOV total b\n"
         "L0:\nMOV i64[0+p] i\nBNE L1 p 0\nCALL p_fail NullCheckFail\nL1:\nMOV v i64[0+p+i*8]\nADD total total v\n"
         "ADD i i 1\nBLT L0 i 4\nL2:\nRET total\n",
         0, small},
        {"null_test_every_way_has_made_jumps_on",
         [this](MIR_item_t f) { NullTests(f, false); }, MirRemoveRedundantNullChecks,
         "ALLOCA p 32\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nBEQ L1 a 0\nMOV i64[0+p] b\nL1:\nMOV q p\n"
         "JMP L2\nCALL p_fail NullCheckFail\nL2:\nMOV i64[8+q] a\nADD q a b\nRET q\n",
         1, pairs},
        {"null_test_after_a_write_on_one_way_stays",
         [this](MIR_item_t f) { NullTests(f, true); }, MirRemoveRedundantNullChecks,
         "ALLOCA p 32\nBNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nBEQ L1 a 0\nMOV i64[0+p] b\nADD p p 8\nL1:\n"
         "MOV q p\nBNE L2 q 0\nCALL p_fail NullCheckFail\nL2:\nMOV i64[8+q] a\nADD q a b\nRET q\n",
         0, pairs},
        {"range_test_against_the_same_length_jumps_on",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::SameLength); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "JMP L1\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 1, inRange},
        {"range_test_against_a_new_read_of_the_length_jumps_on",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::Reloaded); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "MOV m i64[16+p]\nJMP L1\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 1, inRange},
        // A field's store leaves the length word as it was.
        {"range_test_after_a_fields_store_jumps_on",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::FieldStoreBetween); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "MOV i64[56+p] b\nMOV m i64[16+p]\nJMP L1\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 1, inRange},
        {"range_test_after_a_store_of_the_length_word_stays",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::LengthWordStoreBetween); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "MOV i64[16+p] 4\nMOV m i64[16+p]\nUBLT L1 a m\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 0, inRange},
        {"range_test_after_a_word_stored_through_an_index_stays",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::ElementStoreBetween); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "MOV i64[24+p+a*8] b\nMOV m i64[16+p]\nUBLT L1 a m\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 0, inRange},
        {"range_test_after_the_index_changes_stays",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::IndexChanged); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "ADD a a 0\nMOV m i64[16+p]\nUBLT L1 a m\nCALL p_fail rangecheck_fail\nL1:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 0, inRange},
        {"range_test_past_a_jump_over_failure_code_jumps_on",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::JumpedOver); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "JMP L1\nCALL p_fail NullCheckFail\nL1:\nMOV m i64[16+p]\nJMP L2\nCALL p_fail rangecheck_fail\nL2:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 1, inRange},
        {"range_test_where_two_tested_ways_join_jumps_on",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::Joined); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "BEQ L1 b 0\nL1:\nMOV m i64[16+p]\nJMP L2\nCALL p_fail rangecheck_fail\nL2:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 1, inRange},
        {"range_test_where_an_untested_way_joins_stays",
         [this](MIR_item_t f) { RangeTests(f, RangeUse::JoinedUntested); }, MirRemoveRedundantRangeChecks,
         "ALLOCA p 64\nMOV i64[16+p] 4\nBEQ L1 b 7\nMOV n i64[16+p]\nUBLT L0 a n\nCALL p_fail rangecheck_fail\nL0:\n"
         "L1:\nMOV m i64[16+p]\nUBLT L2 a m\nCALL p_fail rangecheck_fail\nL2:\n" "MOV i64[24+p+a*8] b\nMOV v i64[24+p+a*8]\nADD v v a\nRET v\n", 0, inRange},
        {"load_again_copies_the_first_loads_register",
         [this](MIR_item_t f) { Loads(f, LoadUse::Again); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nMOV w a\nMUL w w 10\nADD w w v\nRET w\n", 2, pairs},
        // A float's store reaches no integer word.
        {"load_after_a_floats_store_copies",
         [this](MIR_item_t f) { Loads(f, LoadUse::AfterFloatStore); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nDMOV d[8+p] 1.5\nMOV i64[8+p] a\nMOV w a\nMUL w w 10\n"
         "ADD w w v\nRET w\n", 2, pairs},
        {"load_after_a_store_through_another_base_stays",
         [this](MIR_item_t f) { Loads(f, LoadUse::AfterStoreElsewhere); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nADD q p 16\nMOV i64[0+q] b\nMOV w i64[8+p]\nMUL w w 10\n"
         "ADD w w v\nRET w\n", 1, pairs},
        {"load_after_a_store_of_the_word_copies_what_was_stored",
         [this](MIR_item_t f) { Loads(f, LoadUse::AfterOwnStore); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nMOV i64[8+p] b\nMOV w b\nMUL w w 10\nADD w w v\nRET w\n",
         2, pairs},
        {"load_after_a_call_stays",
         [this](MIR_item_t f) { Loads(f, LoadUse::AfterCall); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nCALL p_bump bump p\nMOV w i64[8+p]\nMUL w w 10\n"
         "ADD w w v\nRET w\n", 1, pairs},
        {"load_where_two_ways_that_loaded_join_copies",
         [this](MIR_item_t f) { Loads(f, LoadUse::Joined); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nMOV v a\nBEQ L0 b 0\nL0:\nMOV w a\nMUL w w 10\nADD w w v\nRET w\n",
         2, pairs},
        {"load_where_a_way_that_did_not_load_joins_copies_the_store",
         [this](MIR_item_t f) { Loads(f, LoadUse::JoinedUnloaded); }, MirRemoveRedundantLoads,
         "ALLOCA p 32\nMOV i64[8+p] a\nMOV v 0\nBEQ L0 a 3\nMOV v a\nL0:\nMOV w a\nMUL w w 10\nADD w w v\nRET w\n",
         2, pairs},
        {"all_passes_on_a_null_tested_loop",
         [this](MIR_item_t f) { NullTestedLoop(f, false, false); }, AllPasses,
         // No call that returns: the loop keeps the function's registers.
         "ALLOCA p 32\nMOV i64[0+p] 1\nMOV i64[8+p] 2\nMOV i64[16+p] 3\nMOV i64[24+p] 4\nMOV i 0\nMOV total b\n"
         "BNE L0 p 0\nCALL p_fail NullCheckFail\nL0:\nL1:\n"
         "MOV v i64[0+p+i*8]\nADD total total v\nADD i i 1\nBLT L1 i 4\nL2:\nRET total\n",
         -1, small},
        // b plus the sum of a down to 1: the loop's head returns from inside it.
        {"return_inside_a_loop_moves_past_its_end",
         [this](MIR_item_t f) {
             // For a = 3 and b = -7 this gives 3 + 2 + 1 - 7 = -1. a's own register counts down,
             // and for a < 1 the loop is left at once with b. The return lies between the loop's
             // head and its jump back; the pass puts it after that jump and turns the test round,
             // so that staying in the loop is the way that jumps and leaving it is the one that
             // falls to a jump out.
             const MIR_reg_t t = Reg(f, "t"), r = Reg(f, "r");
             MIR_label_t head = MIR_new_label(ctx), done = MIR_new_label(ctx), body = MIR_new_label(ctx);
             Emit(f, MIR_MOV, {R(t), I(0)});
             Place(f, head);
             Emit(f, MIR_BLT, {L(done), R(1), I(1)});
             Emit(f, MIR_JMP, {L(body)});
             Place(f, done);
             Emit(f, MIR_ADD, {R(r), R(t), R(2)});
             Ret(f, {R(r)});
             Place(f, body);
             Emit(f, MIR_ADD, {R(t), R(t), R(1)});
             Emit(f, MIR_SUB, {R(1), R(1), I(1)});
             Emit(f, MIR_JMP, {L(head)});
         },
         MirMoveReturnsOutOfLoops,
         "MOV t 0\nL0:\nBGE L1 a 1\nJMP L2\nL1:\nADD t t a\nSUB a a 1\nJMP L0\nL2:\nADD r t b\nRET r\n", 1, small},
        // The tail call is the summing's: only the first call takes the test.
        {"self_call_with_an_early_return_tests_its_arguments_first",
         [this](MIR_item_t f) { SelfCalls(f, MIR_ADD, false); }, MirInlineSelfCallReturns,
         "BLT L0 a 2\nJMP L1\nL0:\nRET b\nL1:\nSUB t a 1\nBGE L2 t 2\nMOV r b\nJMP L3\nL2:\n"
         "CALL p_self self_call_with_an_early_return_tests_its_arguments_first r t b\nL3:\nSUB u a 2\n"
         "CALL p_self self_call_with_an_early_return_tests_its_arguments_first s u b\nADD w r s\nRET w\n",
         1, small},
        {"self_calls_without_a_sum_both_test_and_take_the_constant",
         [this](MIR_item_t f) { SelfCalls(f, MIR_MUL, true); }, MirInlineSelfCallReturns,
         "BLE L0 a 0\nJMP L1\nL0:\nRET 3\nL1:\nSUB t a 1\nBGT L2 t 0\nMOV r 3\nJMP L3\nL2:\n"
         "CALL p_self self_calls_without_a_sum_both_test_and_take_the_constant r t b\nL3:\nSUB u a 2\n"
         "BGT L4 u 0\nMOV s 3\nJMP L5\nL4:\n"
         "CALL p_self self_calls_without_a_sum_both_test_and_take_the_constant s u b\nL5:\nMUL w r s\nRET w\n",
         2, small},
    };
    // The cases share one context, one module each, and run in the table's order, so a case must
    // leave nothing changed that a later one relies on.
    for (const Case& c : cases) Check(c);
}

// 32-bit division and remainder by constants go through multiplication:
// every divisor shape (powers of two, their neighbours, the largest, the
// negative ones) on dividends at the edges and between, with garbage above
// the low 32 bits, against the interpreter.
TEST_F(MirOptimizeTest, SixtyFourBitDivisionByConstantsGivesTheInterpretersResults) {
    // These are the 64-bit forms, with divisors past the 32-bit range as well: 0x100000001 and
    // 0x123456789ab don't fit in half a register, and a product for them needs the high half of a
    // 128-bit result. To the unsigned codes a negative entry is a divisor in the upper half of the
    // range.
    const int64_t divisors[] = {1, 2, 3, 5, 7, 10, 16, 100, 641, 1000000007, 0x7fffffff, 0x80000000LL, 0x100000001LL,
                                0x123456789abLL, 0x4000000000000000LL, 0x7ffffffffffffffeLL, INT64_MAX, -2, -3, -10,
                                -0x80000000LL, -0x123456789abLL, INT64_MIN + 1, INT64_MIN, static_cast<int64_t>(0x8000000000000001ULL),
                                static_cast<int64_t>(0xfffffffffffffffeULL)};
    // Next to zero and the extremes there are neighbours of the multiples of ten, 9, 10, 11 and
    // their negatives, where a quotient that is rounded the wrong way is off by one.
    const int64_t dividends[] = {0, 1, -1, 2, 9, 10, 11, -9, -10, -11, 1000000, -1000000, 0x7fffffff, -0x80000000LL,
                                 0x1deadbeefLL, -0x100000003LL, 0x123456789abcdefLL, -0x123456789abcdefLL,
                                 INT64_MAX, INT64_MAX - 1, INT64_MIN, INT64_MIN + 1, static_cast<int64_t>(0xfffffffffffffffeULL),
                                 0x4000000000000000LL, 0x7ffffffffffffffeLL};
    const MIR_insn_code_t codes[] = {MIR_DIV, MIR_MOD, MIR_UDIV, MIR_UMOD};
    Module("divisions64");
    std::vector<std::pair<MIR_item_t, int64_t>> made;
    // One function for each code and divisor, so that the divisor is an immediate the machine code
    // can be shaped for, while the dividend comes in as an argument and can't be worked out
    // beforehand.
    for (const MIR_insn_code_t code : codes) {
        for (const int64_t by : divisors) {
            if (by == -1) continue;
            // The running number keeps the names apart, also for a divisor that comes twice in the
            // list under different spellings. The divisor itself is kept beside the function for
            // the message of a failed comparison.
            const std::string name = std::string(MIR_insn_name(code)) + "_" + std::to_string(made.size());
            MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}});
            const MIR_reg_t r = Reg(f, "r");
            Emit(f, code, {R(r), R(1), I(by)});
            Ret(f, {R(r)});
            End();
            made.push_back({f, by});
        }
    }
    Link();
    for (const auto& [f, by] : made) {
        for (const int64_t a : dividends) {
            MirValue arg{}, expected{};
            arg.i = a;
            // The interpreter goes first for each dividend, so for a function's first dividend it
            // is called before RunInt has asked for any machine code.
            MIR_interp_arr(ctx, f, &expected, 1, &arg);
            EXPECT_EQ(RunInt(f, {a}), expected.i) << f->u.func->name << " of " << a << " by " << by;
        }
    }
}

TEST_F(MirOptimizeTest, ThirtyTwoBitDivisionByConstantsGivesTheInterpretersResults) {
    // clang-format off
    const int64_t divisors[] = {1, 2, 3, 5, 6, 7, 8, 10, 11, 16, 25, 100, 125, 641, 1000, 0xffff, 0x10000,
                                0x10001, 0x40000000, 0x7ffffffe, 0x7fffffff, -2, -3, -10, -16, -0x10000,
                                -0x40000000, -0x7fffffff, -0x80000000LL, 0x80000000LL, 0xfffffffeLL, 0x1ffffffffLL};
    // 0x1deadbeef and -0x100000003 differ from their low halves when read as 64 bits; the second
    // is -3 to a signed 32-bit division. Code that divided the whole register would give another
    // quotient for them.
    const int64_t dividends[] = {0, 1, -1, 2, 9, 10, 11, -9, -10, -11, 15, 16, 17, -15, -16, -17, 99, 1000000,
                                 -1000000, 0x7fffffff, 0x7ffffffe, -0x80000000LL, -0x7fffffff, 0x3fffffff,
                                 -0x40000001, 0x12345678, -0x12345678, 0x80000000LL, 0xffffffffLL, 0x1deadbeefLL,
                                 -0x100000003LL};
    // clang-format on
    const MIR_insn_code_t codes[] = {MIR_DIVS, MIR_MODS, MIR_UDIVS, MIR_UMODS};
    Module("divisions");
    std::vector<std::pair<MIR_item_t, int64_t>> made;
    for (const MIR_insn_code_t code : codes) {
        for (const int64_t by : divisors) {
            const std::string name = std::string(MIR_insn_name(code)) + "_" + std::to_string(made.size());
            MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}});
            const MIR_reg_t r = Reg(f, "r");
            Emit(f, code, {R(r), R(1), I(by)});
            Ret(f, {R(r)});
            End();
            made.push_back({f, by});
        }
    }
    // Linked once, after the last function has ended, so the functions are made and run as one
    // batch.
    Link();
    for (const auto& [f, by] : made) {
        for (const int64_t a : dividends) {
            MirValue arg{}, expected{};
            arg.i = a;
            MIR_interp_arr(ctx, f, &expected, 1, &arg);
            EXPECT_EQ(RunInt(f, {a}), expected.i) << f->u.func->name << " of " << a << " by " << by;
        }
    }
}

// 32-bit values that are known to be sign-extended are passed and returned
// without extending them again, and the results of the batch's own
// functions are taken as their callee extended them: a callee whose result
// register holds wide values still cuts them, one that holds a 32-bit form's
// result does not need to.
TEST_F(MirOptimizeTest, NarrowResultsAndArgumentsBetweenFunctionsOfABatchKeepTheirTypes) {
    // For a = 0: s is 1, wide gives 1 + 5 = 6 once its result is cut to 32 bits, narrow gives 18,
    // and the result is 6 * 1000000007 + 18 = 6000000060. One prototype serves both calls, so the
    // callers can't see a difference between the two; it lies in what the callees leave in t.
    Module("narrow_calls");
    MIR_item_t proto = Proto("p_narrow", {MIR_T_I32}, {{MIR_T_I32, "x"}});
    MIR_item_t wide = Func("wide", {MIR_T_I32}, {{MIR_T_I32, "x"}});
    {
        const MIR_reg_t t = Reg(wide, "t");
        // The constant has bit 32 set, so t is outside the 32-bit range for small x and the return
        // has to cut it. Left as it is, the caller would take 4294967302 for 6.
        Emit(wide, MIR_ADD, {R(t), R(1), I(0x100000005LL)});
        Ret(wide, {R(t)});
        End();
    }
    MIR_item_t narrow = Func("narrow", {MIR_T_I32}, {{MIR_T_I32, "x"}});
    {
        const MIR_reg_t t = Reg(narrow, "t");
        // A 32-bit multiplication already gives a value in the form the return type asks for, so
        // this return has nothing left to cut. The product may wrap, which the 32-bit form allows.
        Emit(narrow, MIR_MULS, {R(t), R(1), I(3)});
        Ret(narrow, {R(t)});
        End();
    }
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    {
        const MIR_reg_t s = Reg(caller, "s"), u = Reg(caller, "u"), v = Reg(caller, "v");
        // Makes the argument with a 32-bit form, so it is in range without another extension even
        // for a = 0x7fffffff, where the sum wraps to the smallest value.
        Emit(caller, MIR_ADDS, {R(s), R(1), I(1)});
        Emit(caller, MIR_CALL, {Ref(proto), Ref(wide), R(u), R(s)});
        Emit(caller, MIR_CALL, {Ref(proto), Ref(narrow), R(v), R(u)});
        // A 64-bit product, so anything wrong in the upper half of u reaches the result. Had the
        // callers gone on with 32-bit forms, a missing cut would not show.
        Emit(caller, MIR_MUL, {R(u), R(u), I(1000000007)});
        Emit(caller, MIR_ADD, {R(u), R(u), R(v)});
        Ret(caller, {R(u)});
        End();
    }
    Link();
    // 0x7ffffffa makes s 0x7ffffffb, and adding 5 in wide just passes the 32-bit limit: the cut
    // result is the smallest negative value. The last argument has bits above the low half from
    // the start.
    for (const int64_t a : {int64_t{0}, int64_t{-7}, int64_t{0x7ffffffa}, int64_t{0x7fffffff}, int64_t{-0x80000000LL},
                            int64_t{0x1234567890LL}}) {
        MirValue arg{}, expected{};
        arg.i = a;
        MIR_interp_arr(ctx, caller, &expected, 1, &arg);
        EXPECT_EQ(RunInt(caller, {a}), expected.i) << "caller(" << a << ")";
    }
}

namespace {

// Works in unsigned arithmetic, where overflow wraps and is not undefined. The result depends on
// the order of the calls and on both arguments, so a call left out, doubled or moved changes what
// follows.
int64_t Mix(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * 31 + static_cast<uint64_t>(b ^ 0x5bd1e995)); }

// Random functions in the shapes the passes look for: nested loops with
// and without calls, tested at their heads or at their ends, null tests
// at loop heads, fields and element addresses by multiply and adds of the
// same block, copies, 32-bit forms, extensions, divisions by constants and
// branches over code.
class RandomFunction {
public:
    // The seed alone decides the function, so in one build the number in a failing function's name
    // is enough to make it again. Adding 1 keeps the state from starting at 0 for seed 0.
    RandomFunction(MirOptimizeTest& test, MIR_item_t f, uint32_t seed) : t(test), f(f), state(seed * 2654435761u + 1) {}

    // Lays out a fixed frame around random code: a block of eight words with known contents, five
    // value registers, up to six statements, and a sum of everything at the end. The prototypes
    // and imports come from the caller, since the functions share them within the module.
    void Build(MIR_item_t mixProto, MIR_item_t mix, MIR_item_t failProto, MIR_item_t fail) {
        this->mixProto = mixProto;
        this->mix = mix;
        this->failProto = failProto;
        this->fail = fail;
        p = t.NewReg(f, "p");
        t.Add(f, MIR_ALLOCA, {t.Op(p), t.Imm(64)});
        for (int k = 0; k < 8; ++k) t.Add(f, MIR_MOV, {t.Mem64(8 * k, p), t.Imm(k * 3 - 5)});
        for (int k = 0; k < kValues; ++k) {
            values[k] = t.NewReg(f, ("v" + std::to_string(k)).c_str());
            // The first two values are copies of the arguments, the others constants, so some of
            // the code depends on the input and some could be known beforehand. All five are
            // written here, so no statement reads a register without a value.
            t.Add(f, MIR_MOV, {t.Op(values[k]), k < 2 ? t.Op(1 + k) : t.Imm(Next(100) - 50)});
        }
        Statements(0, 6);
        const MIR_reg_t sum = values[0];
        // The result takes in the five values and the eight words, so a wrong register or a lost
        // store anywhere shows in it. The block's address must stay out of the values: it differs
        // from run to run, and the results could no longer be compared. That is why addresses are
        // kept in temporaries.
        for (int k = 1; k < kValues; ++k) t.Add(f, MIR_ADD, {t.Op(sum), t.Op(sum), t.Op(values[k])});
        for (int k = 0; k < 8; ++k) t.Add(f, MIR_ADD, {t.Op(sum), t.Op(sum), t.Mem64(8 * k, p)});
        t.Return(f, sum);
    }

private:
    static constexpr int kValues = 5;
    MirOptimizeTest& t;
    MIR_item_t f;
    uint32_t state;
    // p is written once, in Build, and no statement has it as a destination, so it stays the
    // block's address throughout and is not null.
    MIR_reg_t p = 0, values[kValues]{};
    // Running numbers for the names of counters and temporaries, so that no two registers of a
    // function share a name.
    int loops = 0, temps = 0;
    MIR_item_t mixProto = nullptr, mix = nullptr, failProto = nullptr, fail = nullptr;

    // A linear congruential generator in wrapping 32-bit arithmetic. The low bits of such a state
    // repeat after a short period, so they are shifted out before the remainder is taken. The
    // bound must not be 0.
    uint32_t Next(uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    }
    MIR_reg_t Value() { return values[Next(kValues)]; }
    MIR_reg_t Temp() { return t.NewReg(f, ("t" + std::to_string(temps++)).c_str()); }

    // An element's address as the emitter makes it, from an index that
    // stays within the block.
    MIR_reg_t Element(MIR_reg_t of, bool narrow) {
        // The unsigned remainder keeps any value inside the 64-byte block: 16 elements of 4 bytes
        // or 8 of 8. For -1 and narrow elements the index is 15 and the offset 60, the last four
        // bytes. The addition of 0 stands in the place of an element offset, so the multiply and
        // two adds have the shape the address folding looks for.
        const MIR_reg_t index = Temp(), e = Temp();
        t.Add(f, MIR_UMOD, {t.Op(index), t.Op(of), t.Imm(narrow ? 16 : 8)});
        t.Add(f, MIR_MUL, {t.Op(e), t.Op(index), t.Imm(narrow ? 4 : 8)});
        t.Add(f, MIR_ADD, {t.Op(e), t.Op(e), t.Imm(0)});
        t.Add(f, MIR_ADD, {t.Op(e), t.Op(e), t.Op(p)});
        return e;
    }

    // Picks one of the shapes. At depth 0 and 1 three of the twelve choices make a loop, deeper
    // down they are left out, so loops nest at most two deep and the running time stays small. The
    // branch over code may nest at any depth, but it comes up once in nine there with one or two
    // statements inside, so the building ends soon.
    void Statement(int depth) {
        static const MIR_insn_code_t binaries[] = {MIR_ADD, MIR_SUB, MIR_MUL, MIR_ADDS, MIR_SUBS, MIR_MULS,
                                                   MIR_AND, MIR_XOR, MIR_OR,  MIR_RSHS, MIR_LSH};
        static const int64_t divisors[] = {3, 7, 10, -6, 16, 1, 0x7fffffff};
        // x and y may be the same register, which is wanted: an instruction that reads what it
        // writes is a case the copies and moves have to get right.
        const MIR_reg_t x = Value(), y = Value();
        switch (Next(depth < 2 ? 12 : 9)) {
        case 0: case 1: {
            const MIR_insn_code_t code = binaries[Next(std::size(binaries))];
            const bool immediate = Next(2) == 0;
            t.Add(f, code, {t.Op(x), t.Op(y), immediate ? t.Imm(Next(64)) : t.Op(Value())});
            return;
        }
        case 2: {
            // A 32-bit result made in a temporary and moved on, read by nothing else: the shape
            // that coalescing turns into one instruction.
            const MIR_reg_t s = Temp();
            t.Add(f, MIR_ADDS, {t.Op(s), t.Op(y), t.Op(Value())});
            t.Add(f, MIR_MOV, {t.Op(x), t.Op(s)});
            return;
        }
        case 3: t.Add(f, Next(2) ? MIR_EXT32 : MIR_UEXT32, {t.Op(x), t.Op(y)}); return;
        case 4: t.Add(f, Next(2) ? MIR_DIVS : MIR_MODS, {t.Op(x), t.Op(y), t.Imm(divisors[Next(std::size(divisors))])}); return;
        case 5: {
            if (Next(3) == 0) {
                // One time in three the word is read at a fixed displacement, else through a
                // computed address. Both kinds reach the same block, so a field kept in a register
                // or a load that was dropped meets stores that may or may not be to the same word.
                const MIR_reg_t field = Temp();
                t.Add(f, MIR_MOV, {t.Op(field), t.Mem64(8 * Next(8), p)});
                t.Add(f, MIR_ADD, {t.Op(x), t.Op(x), t.Op(field)});
                return;
            }
            const bool narrow = Next(2) == 0;
            const MIR_reg_t e = Element(y, narrow);
            t.Add(f, MIR_ADD, {t.Op(x), t.Op(x), narrow ? t.Mem32(0, e) : t.Mem64(0, e)});
            return;
        }
        case 6: {
            if (Next(3) == 0) {
                t.Add(f, MIR_MOV, {t.Mem64(8 * Next(8), p), t.Op(x)});
                return;
            }
            // A narrow store changes half of a word that may later be read whole, and a wide one
            // covers two narrow elements. A pass that compared addresses without sizes would keep
            // an old value.
            const bool narrow = Next(2) == 0;
            const MIR_reg_t e = Element(y, narrow);
            t.Add(f, MIR_MOV, {narrow ? t.Mem32(0, e) : t.Mem64(0, e), t.Op(x)});
            return;
        }
        case 7: {
            // A copy that is read once, straight after it was made, so the subtraction can read y
            // instead and leave the copy dead.
            const MIR_reg_t c = Temp();
            t.Add(f, MIR_MOV, {t.Op(c), t.Op(y)});
            t.Add(f, MIR_SUB, {t.Op(x), t.Op(c), t.Imm(1)});
            return;
        }
        case 8: {
            // The branch goes forward only, so it can't make the function run for ever. The
            // statements it skips may write values, which leaves two possible contents for a
            // register at the label.
            MIR_insn_t skip = t.NewLabel();
            t.Add(f, MIR_BGT, {t.LabelOp(skip), t.Op(x), t.Op(y)});
            Statements(depth + 1, 2);
            t.Put(f, skip);
            return;
        }
        default: Loop(depth); return;
        }
    }

    void Statements(int depth, int most) {
        // At least one and at most the given number of statements, so a body or a skipped stretch
        // is not empty.
        const int count = 1 + static_cast<int>(Next(most));
        for (int k = 0; k < count; ++k) Statement(depth);
    }

    void NullTest() {
        // p is the block's address, so the branch is taken on each run and the aborting native is
        // not reached. It stands at the loop's head, before any store of the body, where it can be
        // moved out.
        MIR_insn_t ok = t.NewLabel();
        t.Add(f, MIR_BNE, {t.LabelOp(ok), t.Op(p), t.Imm(0)});
        t.Add(f, MIR_CALL, {t.RefOp(failProto), t.RefOp(fail)});
        t.Put(f, ok);
    }

    // for (c = 0; c < bound; c++) as the emitter writes it: the test at
    // the head, a jump back at the end, and perhaps a continue after the
    // step.
    void HeadTestedLoop(int depth, MIR_reg_t counter) {
        // The counter is not among the values, so no statement of the body can write it, and the
        // loop ends after at most three turns. A bound of 0 gives a loop whose body does not run.
        MIR_insn_t head = t.NewLabel(), body = t.NewLabel(), exit = t.NewLabel();
        const MIR_reg_t bound = Temp();
        t.Add(f, MIR_MOV, {t.Op(counter), t.Imm(0)});
        t.Put(f, head);
        // The bound is set at the head in each turn, as a loop condition is evaluated again each
        // time. It is part of what a rotation has to copy, and it may not be taken for a value
        // from before the loop.
        t.Add(f, MIR_MOV, {t.Op(bound), t.Imm(Next(4))});
        t.Add(f, MIR_BLT, {t.LabelOp(body), t.Op(counter), t.Op(bound)});
        t.Add(f, MIR_JMP, {t.LabelOp(exit)});
        t.Put(f, body);
        if (Next(2) == 0) NullTest();
        Statements(depth + 1, 3);
        if (Next(3) == 0) {
            const MIR_reg_t x = Value();
            // x is both the result and the first argument, and the counter the second, so the call
            // reads the old x, replaces it and leaves the counter live across it.
            t.Add(f, MIR_CALL, {t.RefOp(mixProto), t.RefOp(mix), t.Op(x), t.Op(x), t.Op(counter)});
        }
        if (Next(4) == 0) t.Add(f, MIR_BEQ, {t.LabelOp(exit), t.Op(Value()), t.Imm(Next(8))});
        t.Add(f, MIR_ADD, {t.Op(counter), t.Op(counter), t.Imm(1)});
        // A second branch back to the head. It comes after the step: placed before it, the same
        // value could be found each time and the loop would not end.
        if (Next(4) == 0) t.Add(f, MIR_BEQ, {t.LabelOp(head), t.Op(Value()), t.Imm(Next(8))});
        t.Add(f, MIR_JMP, {t.LabelOp(head)});
        t.Put(f, exit);
    }

    void Loop(int depth) {
        // A register of its own for each loop, so an inner loop can't reset the counter of the one
        // around it.
        const MIR_reg_t counter = t.NewReg(f, ("c" + std::to_string(loops++)).c_str());
        if (Next(3) == 0) {
            HeadTestedLoop(depth, counter);
            return;
        }
        MIR_insn_t head = t.NewLabel(), exit = t.NewLabel();
        t.Add(f, MIR_MOV, {t.Op(counter), t.Imm(0)});
        const bool guarded = Next(2) == 0;
        // The counter is 0 at this point, so of the bounds 0 to 2 only 0 jumps past the loop.
        // Without the guard the body runs at least once, as the test is at the end.
        if (guarded) t.Add(f, MIR_BGE, {t.LabelOp(exit), t.Op(counter), t.Imm(Next(3))});
        t.Put(f, head);
        if (Next(2) == 0) NullTest();
        Statements(depth + 1, 3);
        if (Next(3) == 0) {
            const MIR_reg_t x = Value();
            t.Add(f, MIR_CALL, {t.RefOp(mixProto), t.RefOp(mix), t.Op(x), t.Op(x), t.Op(counter)});
        }
        // An early way out in the middle of the body. What a pass keeps in registers for the loop
        // has to be written back on this way too, not just where the counter runs out.
        if (Next(4) == 0) t.Add(f, MIR_BEQ, {t.LabelOp(exit), t.Op(Value()), t.Imm(Next(8))});
        t.Add(f, MIR_ADD, {t.Op(counter), t.Op(counter), t.Imm(1)});
        // The bound is 1 to 4 and the counter can't be written by the body, so each loop makes at
        // most four turns.
        t.Add(f, MIR_BLT, {t.LabelOp(head), t.Op(counter), t.Imm(1 + Next(4))});
        t.Put(f, exit);
    }
};

} // namespace

// Functions the passes have not been written against, made at random: the
// machine code made after the passes gives the interpreter's results on
// the code as built.
TEST_F(MirOptimizeTest, RandomFunctionsGiveTheInterpretersResults) {
    Natives()["mix"] = reinterpret_cast<void*>(&Mix);
    Natives()["NullCheckFail"] = reinterpret_cast<void*>(+[] { std::abort(); });
    Module("random");
    MIR_item_t mixProto = Proto("p_mix", {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I64, "b"}});
    MIR_item_t failProto = Proto("p_fail", {}, {});
    MIR_item_t mix = MIR_new_import(ctx, "mix");
    MIR_item_t fail = MIR_new_import(ctx, "NullCheckFail");
    std::vector<MIR_item_t> made;
    // The functions are built one after the other in a single module and share its prototypes and
    // imports. The number of the seed is in the name, which the message of a failed comparison
    // prints.
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const std::string name = "random_" + std::to_string(seed);
        MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I64, "b"}});
        RandomFunction(*this, f, seed).Build(mixProto, mix, failProto, fail);
        End();
        made.push_back(f);
    }
    Link();
    const std::pair<int64_t, int64_t> args[] = {{0, 0}, {1, -1}, {123456789, -987654321}, {0x7fffffff, 0x80000000LL},
                                                {-0x123456789LL, 42}};
    std::vector<int64_t> expected;
    // The interpreter runs through the whole batch before any function is run as machine code, so
    // no pass has touched a function whose expected results are still to come.
    for (MIR_item_t f : made) {
        for (const auto& [a, b] : args) {
            MirValue in[2]{}, result{};
            in[0].i = a;
            in[1].i = b;
            MIR_interp_arr(ctx, f, &result, 2, in);
            expected.push_back(result.i);
        }
    }
    if (mirtest::Interpreting()) return;
    // The results were stored with the functions outside and the arguments inside; the loops below
    // go in the same order, so a running index finds each one. With five pairs, function 2 and
    // pair 3 are at 13.
    size_t k = 0;
    for (MIR_item_t f : made)
        for (const auto& [a, b] : args)
            EXPECT_EQ(RunInt(f, {a, b}), expected[k++]) << f->u.func->name << "(" << a << ", " << b << ")";
}

TEST_F(MirOptimizeTest, DumpNamesRegistersLabelsOperandsAndLines) {
    Module("dump");
    MIR_item_t f = Func("dumped", {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I64, "b"}});
    const MIR_reg_t p = Reg(f, "p");
    MIR_label_t skip = MIR_new_label(ctx);
    // Set before the instructions are emitted, as each takes the line the function has at that
    // moment; the label in the dump has none.
    f->u.func->line = 7;
    Emit(f, MIR_ALLOCA, {R(p), I(16)});
    // The dump puts the parts in another order than Listing does: type, displacement, then base,
    // index and scale in brackets, I32:8(p, a, 4), where Listing has i32[8+p+a*4].
    Emit(f, MIR_MOV, {Mem(MIR_T_I32, 8, p, 1, 4), R(2)});
    Emit(f, MIR_BEQ, {L(skip), R(1), I(-3)});
    // The import has the function's own name, so the dump shows both the heading and the operand
    // by the same word. The function is not linked or run here; only its text is compared.
    Emit(f, MIR_CALL, {Ref(Proto("p_fail", {}, {})), Ref(MIR_new_import(ctx, "dumped"))});
    // Marks the call that was emitted last, so this has to stay directly behind it. The mark shows
    // in the dump as a note of its own before the line.
    f->u.func->insns.back()->fails = MIR_FAILS_RANGE;
    Place(f, skip);
    Ret(f, {R(1)});
    End();
    EXPECT_EQ(MirDumpText(f->u.func), "dumped:\n    ALLOCA p, 16    ; line 7\n    MOV I32:8(p, a, 4), b    ; line 7\n"
                                      "    BEQ L0, a, -3    ; line 7\n    CALL p_fail, dumped    ; fails    ; line 7\n"
                                      "L0:\n    RET a    ; line 7\n");
}

namespace {

// The balance of references added and released since it was last set to 0. A null pointer counts
// for nothing in either function.
int64_t addedReferences = 0;
void CountAddRef(void* p) { addedReferences += p != nullptr; }
void CountRelease(void* p) { addedReferences -= p != nullptr; }

} // namespace

// A reference added to a register and taken away at once (past stores into
// the frame record) goes with its release; one whose object is read in
// between, or another register's release, stays. The count the entries
// keep ends as it would have.
TEST_F(MirOptimizeTest, AReferenceAddedAndReleasedAtOnceGoesWithItsRelease) {
    // The entries are a setting shared with other tests, so the earlier ones are kept and put back
    // at the end. The checks in between are EXPECTs, which go on after a failure, so a failed
    // check does not skip the restoring.
    const TMirCountedObjects before = MirCountedObjects();
    TMirCountedObjects objects;
    objects.addRef = reinterpret_cast<void*>(&CountAddRef);
    objects.release = reinterpret_cast<void*>(&CountRelease);
    objects.releaseLast = reinterpret_cast<void*>(&CountRelease);
    MirSetCountedObjects(objects);
    // The imports are bound to the same addresses as the entries in objects, so a call of
    // count_addref or count_release in the built code is a call of the functions set above.
    Natives()["count_addref"] = objects.addRef;
    Natives()["count_release"] = objects.release;
    static void* chainTop = nullptr;
    Natives()["ScriptFrameChain"] = reinterpret_cast<void*>(+[] { return &chainTop; });
    Module("pairs");
    MIR_item_t proto = Proto("p_count", {}, {{MIR_T_P, "p"}});
    MIR_item_t chainProto = Proto("p_chain", {MIR_T_P}, {});
    MIR_item_t addRef = MIR_new_import(ctx, "count_addref"), release = MIR_new_import(ctx, "count_release");
    // between: 0 nothing but the record's held word, 1 a read of the
    // object, 2 the release of another register.
    const auto build = [&](const char* name, int between) {
        // The pointer is register 1, and q is a copy of it. A release of q thus takes away the
        // same object's reference, but through another register, which the pass does not match
        // with the one added.
        MIR_item_t f = Func(name, {MIR_T_I64}, {{MIR_T_P, "p"}});
        const MIR_reg_t fp = Reg(f, "fp"), chain = Reg(f, "chain"), v = Reg(f, "v"), q = Reg(f, "q");
        Emit(f, MIR_ALLOCA, {R(fp), I(32)});
        Emit(f, MIR_CALL, {Ref(chainProto), Ref(MIR_new_import(ctx, "ScriptFrameChain")), R(chain)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 16, fp), R(chain)});
        Emit(f, MIR_MOV, {R(q), R(1)});
        Emit(f, MIR_MOV, {R(v), I(5)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(addRef), R(1)});
        // A store into the frame record between the two calls, which does not reach the object and
        // so does not keep them apart.
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, fp), I(0)});
        // Reads the object's first word, 0, while the added reference is held, and returns it in
        // place of the 5. The read may depend on the object still being there, so the pair has to
        // stay around it.
        if (between == 1) Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 0, 1)});
        Emit(f, MIR_CALL, {Ref(proto), Ref(release), R(between == 2 ? q : 1)});
        Ret(f, {R(v)});
        End();
        return f;
    };
    MIR_item_t alone = build("alone", 0), read = build("read", 1), other = build("other", 2);
    Link();
    // An object without a table, one reference counted at 8: machine code
    // updates that count inline, the interpreter through the entries.
    int64_t object[2] = {0, 1};
    const struct {
        MIR_item_t f;
        int changes;
        int64_t result;
    } cases[] = {{alone, 1, 5}, {read, 0, 0}, {other, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f->u.func->name);
        // The pass runs after Link and before the first RunInt of the function, so the code that
        // runs is what the pass left.
        EXPECT_EQ(MirCancelReferencePairs(ctx, c.f->u.func), c.changes);
        MirVerifyFunc(c.f->u.func);
        addedReferences = 0;
        EXPECT_EQ(RunInt(c.f, {reinterpret_cast<int64_t>(object)}), c.result);
        // One of the two checks speaks for each way of running: the entries' balance when the
        // calls go through them, the count in the object when it is updated inline. The other one
        // then simply has to be unchanged. A pair of which only one half was removed would show in
        // one of them.
        EXPECT_EQ(addedReferences, 0);
        EXPECT_EQ(object[1], 1);
    }
    MirSetCountedObjects(before);
}
