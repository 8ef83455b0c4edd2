// The interpreter's semantics, one small program per case, and the chain of
// active calls it records.

#include "MirTestSupport.h"

#include <cstring>
#include <functional>

using mirtest::MirTest;
using mirtest::Natives;

namespace {

// The second parameter is 32 bits wide, so a caller that hands over 0x100000005 must see 5 added;
// AnArrayCallSpreadsTheValuesIntoANativeCall depends on that.
int64_t AddNative(int64_t a, int32_t b) { return a + b; }
// Narrow arguments and a narrow result: each read at its own width.
int8_t NarrowNative(int8_t a, uint16_t b, int32_t c, const int64_t* p) { return static_cast<int8_t>(a + b + c + *p); }
// The factor of ten gives the two arguments different weights, so swapped arguments change the
// result: 4 and 2.75 give 42.75.
double MixNative(int64_t a, double b) { return static_cast<double>(a) * 10 + b; }

// mat4's Init: sixteen floats into the result the hidden first argument
// points at.
void Mat4Init(float* out, float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
              float a9, float a10, float a11, float a12, float a13, float a14, float a15) {
    const float values[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
    // This writes 64 bytes, so the caller must pass room for all sixteen floats; the mat4 case
    // allocates exactly that with its ALLOCA.
    std::memcpy(out, values, sizeof values);
}

// One walk over the active calls, innermost first. The two vectors run in parallel: entry n of
// both belongs to the same frame.
struct ChainRecord {
    std::vector<std::string> functions;
    std::vector<int32_t> lines;
};
// Kept at namespace scope because RecordChain is called as a native without arguments and has no
// other way to hand its findings to the test.
ChainRecord chainSeen;

// Runs as a native called from interpreted code, so the frames it walks are still live. It starts
// at the top frame and follows prev to the caller until that is null, copying names and lines
// because the frames are gone once the calls return.
void RecordChain() {
    // Starting empty keeps an earlier call's frames out of the record.
    chainSeen = {};
    for (const MIRInterpFrame* f = MIR_interp_top(); f; f = f->prev) {
        chainSeen.functions.push_back(f->func->name);
        chainSeen.lines.push_back(MIR_interp_frame_line(f));
    }
}

} // namespace

// Builds small MIR programs through the helpers of MirTest and runs them to compare one integer. A
// case holds a builder rather than a finished function, so the test loops can make, link and run
// the programs one after another in the same context.
class MirInterpTest : public MirTest {
protected:
    struct Case {
        const char* name;
        // Runs inside the test's loop, not while the table is filled, so a failure while building
        // falls under the case's own trace.
        std::function<MIR_item_t()> build; // makes, finishes and links a module; returns what to run
        int64_t expected;
    };

    // A function of one I64 result and no argument, built by body.
    MIR_item_t Main(const char* module, const std::function<void(MIR_item_t)>& body) {
        // The order is fixed: the module is opened, the function is filled by body, End closes
        // what is open and Link makes it ready to run. The body has to emit its own return, since
        // nothing is added after it.
        Module(module);
        MIR_item_t f = Func("main", {MIR_T_I64}, {});
        body(f);
        End();
        Link();
        return f;
    }
};

TEST_F(MirInterpTest, ProgramsGiveTheirExpectedResults) {
    // Static, so the address that the s_index program carries as a plain integer constant stays
    // good for the whole run.
    static int32_t table[] = {10, 20, 30};
    // The first byte reads as 255 unsigned and -1 signed, and the four bytes from offset 4 read as
    // -1 in 32 bits, so the way a load extends shows in its value.
    static uint8_t bytes[] = {0xff, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    // The natives are entered before the loop below builds anything, so the names are there when a
    // program that imports them is linked.
    Natives()["add_native"] = reinterpret_cast<void*>(&AddNative);
    Natives()["mat4_init"] = reinterpret_cast<void*>(&Mat4Init);
    Natives()["narrow_native"] = reinterpret_cast<void*>(&NarrowNative);
    const Case cases[] = {
        {"loads and stores through a base and an index keep their widths and signs",
         [&] {
             return Main("indexed", [&](MIR_item_t f) {
                 const MIR_reg_t p = Reg(f, "p"), i = Reg(f, "i"), m = Reg(f, "m"), v = Reg(f, "v"), t = Reg(f, "t");
                 // An address is displacement + base + index * scale. With i = 1 the four stores
                 // cover bytes 8 to 15, 17, 36 to 39 and 42 to 43: all inside the 64 bytes and
                 // none overlapping.
                 Emit(f, MIR_ALLOCA, {R(p), I(64)});
                 Emit(f, MIR_MOV, {R(i), I(1)});
                 Emit(f, MIR_MOV, {R(m), I(-1)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p, i, 8), R(m)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I8, 16, p, i, 1), R(i)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I32, 32, p, i, 4), R(m)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I16, 40, p, i, 2), R(m)});
                 Emit(f, MIR_MOV, {R(v), Mem(MIR_T_U8, 0, p, i, 8)});   // 255
                 // Displacement 1 gives byte 1 + 8 = 9, the second byte of the I64 stored at 8,
                 // which is 0xff like the others.
                 Emit(f, MIR_MOV, {R(t), Mem(MIR_T_I8, 1, p, i, 8)});   // -1
                 // Only the U8 value is multiplied by 1000. It keeps that load apart from the
                 // later ones, which are added as they are.
                 Emit(f, MIR_MUL, {R(v), R(v), I(1000)});
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_MOV, {R(t), Mem(MIR_T_U16, 40, p, i, 2)}); // 65535
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 // The same four bytes are read twice, here without a sign as 4294967295 and then
                 // as I32 giving -1, so the two results differ only by the way they extend.
                 Emit(f, MIR_MOV, {R(t), Mem(MIR_T_U32, 32, p, i, 4)}); // 4294967295
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_MOV, {R(t), Mem(MIR_T_I32, 32, p, i, 4)}); // -1
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_MOV, {R(t), Mem(MIR_T_I8, 16, p, i, 1)});  // 1
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Ret(f, {R(v)});
             });
         },
         255 * 1000 - 1 + 65535 + 4294967295LL - 1 + 1},
        {"division, remainders and bit operations of registers and constants keep their widths",
         [&] {
             return Main("divisions", [&](MIR_item_t f) {
                 const MIR_reg_t a = Reg(f, "a"), b = Reg(f, "b"), v = Reg(f, "v"), t = Reg(f, "t");
                 Emit(f, MIR_MOV, {R(a), I(INT32_MIN)});
                 Emit(f, MIR_MOV, {R(b), I(-1)});
                 // The true quotient, 2147483648, does not fit in 32 bits, and in C++ the division
                 // would be undefined. The interpreter must still give a value, and it is the
                 // wrapped one.
                 Emit(f, MIR_DIVS, {R(v), R(a), R(b)});  // wraps to INT32_MIN
                 // A remainder by zero must give 0 and not trap, as integer division by zero does
                 // in the div0 case.
                 Emit(f, MIR_MODS, {R(t), R(a), I(0)});  // 0
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 // Both operands are constants here, while the divisions around it take registers.
                 // The remainder takes the sign of the dividend: -7 = -2 * 3 - 1.
                 Emit(f, MIR_MOD, {R(t), I(-7), I(3)});  // -1
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_MOV, {R(a), I(-17)});
                 // Division rounds toward zero: -17 / 5 is -3, where rounding down would give -4.
                 Emit(f, MIR_DIV, {R(t), R(a), I(5)});   // -3
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_MOV, {R(a), I(0x1fffffff0LL)});
                 Emit(f, MIR_ANDS, {R(t), R(a), I(0xff0)}); // 32 bits: 0xff0
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Emit(f, MIR_XOR, {R(t), R(a), R(b)});      // ~a
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 // Setting the low four bits gives 0x1ffffffff. Together with ~a from the XOR it
                 // adds 14, so the whole sum is -2147483648 - 1 - 3 + 4080 + 14 = -2147479558.
                 Emit(f, MIR_OR, {R(t), R(a), I(0xf)});
                 Emit(f, MIR_ADD, {R(v), R(v), R(t)});
                 Ret(f, {R(v)});
             });
         },
         static_cast<int64_t>(INT32_MIN) + 0 - 1 - 3 + 0xff0 + ~0x1fffffff0LL + 0x1ffffffffLL},
        {"doubles between registers, through a base and an index, and their arithmetic",
         [&] {
             return Main("doubles", [&](MIR_item_t f) {
                 const MIR_reg_t p = Reg(f, "p"), i = Reg(f, "i"), v = Reg(f, "v");
                 const MIR_reg_t a = Reg(f, "da", MIR_T_D), b = Reg(f, "db", MIR_T_D), c = Reg(f, "dc", MIR_T_D);
                 Emit(f, MIR_ALLOCA, {R(p), I(32)});
                 Emit(f, MIR_MOV, {R(i), I(2)});
                 Emit(f, MIR_DMOV, {R(a), D(1.5)});
                 Emit(f, MIR_DMOV, {Mem(MIR_T_D, 0, p), R(a)});
                 // With i = 2 this store lands at p + 16, clear of the double at p.
                 Emit(f, MIR_DMOV, {Mem(MIR_T_D, 0, p, i, 8), R(a)});
                 Emit(f, MIR_DMOV, {R(b), Mem(MIR_T_D, 0, p)});
                 Emit(f, MIR_DADD, {R(c), R(a), R(b)});     // 3
                 // Another displacement and scale reach the same place: 8 + 2 * 4 = 16, the double
                 // stored above through 0 + 2 * 8.
                 Emit(f, MIR_DMOV, {R(b), Mem(MIR_T_D, 8, p, i, 4)});
                 Emit(f, MIR_DMUL, {R(c), R(c), R(b)});     // 4.5
                 Emit(f, MIR_DSUB, {R(c), R(c), R(a)});     // 3
                 Emit(f, MIR_DMOV, {R(b), R(c)});
                 Emit(f, MIR_DDIV, {R(c), R(b), R(a)});     // 2
                 // Scaling by 100 before the conversion keeps two decimals of the quotient
                 // visible; a result of 2.01 would come out as 201 and not vanish in the
                 // truncation.
                 Emit(f, MIR_DMUL, {R(c), R(c), D(100.0)});
                 Emit(f, MIR_D2I, {R(v), R(c)});
                 Ret(f, {R(v)});
             });
         },
         200},
        {"a native of narrow arguments and a narrow result gets and gives them at their widths",
         [&] {
             return Main("narrow_native", [&](MIR_item_t f) {
                 // The prototype's types, not the 64-bit registers handed over, say how wide the
                 // arguments and the result are.
                 MIR_item_t proto = Proto("pn", {MIR_T_I8}, {{MIR_T_I8, "a"}, {MIR_T_U16, "b"}, {MIR_T_I32, "c"}, {MIR_T_P, "p"}});
                 const MIR_reg_t p = Reg(f, "p"), a = Reg(f, "a"), b = Reg(f, "b"), v = Reg(f, "v");
                 Emit(f, MIR_ALLOCA, {R(p), I(8)});
                 // The native adds this word through its pointer argument. The sum is -2 + 65535 +
                 // 5 - 65535 = 3, small enough to survive the narrowing to a byte.
                 Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), I(-65535)});
                 Emit(f, MIR_MOV, {R(a), I(0x1fe)});   // -2 as a byte
                 Emit(f, MIR_MOV, {R(b), I(0x1ffff)}); // 65535 as 16 bits
                 // The operands go in the order prototype, callee, result, arguments. The constant
                 // 0x100000005 is wider than the I32 parameter, which must receive 5.
                 Emit(f, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "narrow_native")), R(v), R(a), R(b),
                                    I(0x100000005LL), R(p)});
                 Ret(f, {R(v)});
             });
         },
         static_cast<int8_t>(-2 + 65535 + 5 - 65535)},
        {"S results sign-extend and index a scaled memory operand",
         [&] {
             return Main("s_index", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), p = Reg(f, "p"), v = Reg(f, "v");
                 // The 32-bit result must fill the whole register as -1. Extended with zeros it
                 // would be 4294967295, and the scaled index below would point about 16 GiB past
                 // the table.
                 Emit(f, MIR_SUBS, {R(i), I(0), I(1)}); // -1 in 64 bits
                 // The base is the third element, so index -1 has to reach back to the second,
                 // whose value is 20.
                 Emit(f, MIR_MOV, {R(p), I(reinterpret_cast<int64_t>(&table[2]))});
                 Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I32, 0, p, i, 4)}); // table[1]
                 Ret(f, {R(v)});
             });
         },
         20},
        {"ADDS wraps in 32 bits",
         [&] {
             return Main("adds", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v");
                 // The sum 0x80000000 has its top bit set in 32 bits, so the 64-bit result is
                 // INT32_MIN and not 2147483648.
                 Emit(f, MIR_ADDS, {R(v), I(0x7fffffff), I(1)});
                 Ret(f, {R(v)});
             });
         },
         INT32_MIN},
        {"UBLT compares unsigned: index -1 is not below a length",
         [&] {
             return Main("ublt", [&](MIR_item_t f) {
                 MIR_label_t below = MIR_new_label(ctx);
                 // Taken as unsigned, -1 is the largest 64-bit value, so the branch falls through
                 // to the return of 0. This lets one compare reject both negative and too large
                 // indexes.
                 Emit(f, MIR_UBLT, {L(below), I(-1), I(3)});
                 Ret(f, {I(0)});
                 Place(f, below);
                 Ret(f, {I(1)});
             });
         },
         0},
        {"BLT compares signed",
         [&] {
             return Main("blt", [&](MIR_item_t f) {
                 MIR_label_t below = MIR_new_label(ctx);
                 // The operands are those of the UBLT case above, and the outcome is the opposite
                 // one: only the signedness of the compare differs.
                 Emit(f, MIR_BLT, {L(below), I(-1), I(3)});
                 Ret(f, {I(0)});
                 Place(f, below);
                 Ret(f, {I(1)});
             });
         },
         1},
        {"I8 and I32 loads sign-extend, U8 does not",
         [&] {
             return Main("loads", [&](MIR_item_t f) {
                 const MIR_reg_t p = Reg(f, "p"), a = Reg(f, "a"), b = Reg(f, "b"), c = Reg(f, "c");
                 Emit(f, MIR_MOV, {R(p), I(reinterpret_cast<int64_t>(bytes))});
                 Emit(f, MIR_MOV, {R(a), Mem(MIR_T_I8, 0, p)});  // -1
                 Emit(f, MIR_MOV, {R(b), Mem(MIR_T_I32, 4, p)}); // -1
                 Emit(f, MIR_MOV, {R(c), Mem(MIR_T_U8, 0, p)});  // 255
                 Emit(f, MIR_ADD, {R(a), R(a), R(b)});
                 // Multiplying by the U8 value makes its extension count: (-1 - 1) * 255 = -510,
                 // while a sign-extended byte would give 2.
                 Emit(f, MIR_MUL, {R(a), R(a), R(c)});
                 Ret(f, {R(a)});
             });
         },
         -2 * 255},
        {"memory operands in every position",
         [&] {
             return Main("mem_everywhere", [&](MIR_item_t f) {
                 const MIR_reg_t p = Reg(f, "p"), v = Reg(f, "v");
                 Emit(f, MIR_ALLOCA, {R(p), I(24)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), I(40)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, p), I(2)});
                 // Both sources and the destination are in memory, in three neighbouring words: 40
                 // and 2 are read at 0 and 8, and 42 is written at 16.
                 Emit(f, MIR_ADD, {Mem(MIR_T_I64, 16, p), Mem(MIR_T_I64, 0, p), Mem(MIR_T_I64, 8, p)});
                 Emit(f, MIR_MOV, {R(v), Mem(MIR_T_I64, 16, p)});
                 Ret(f, {R(v)});
             });
         },
         42},
        {"a call's arguments and result in memory",
         [&] {
             // Entered inside the builder, but still ahead of the Link at its end.
             Natives()["mix_native"] = reinterpret_cast<void*>(&MixNative);
             Module("mem_call");
             MIR_item_t proto = Proto("p_mix", {MIR_T_D}, {{MIR_T_I64, "a"}, {MIR_T_D, "b"}});
             MIR_item_t f = Func("main", {MIR_T_I64}, {});
             const MIR_reg_t p = Reg(f, "p"), v = Reg(f, "v");
             Emit(f, MIR_ALLOCA, {R(p), I(24)});
             Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), I(4)});
             Emit(f, MIR_DMOV, {Mem(MIR_T_D, 8, p), D(2.75)});
             // The result operand is memory as well: the native's 42.75 goes to p + 16, past the
             // integer at 0 and the double at 8.
             Emit(f, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "mix_native")), Mem(MIR_T_D, 16, p),
                                Mem(MIR_T_I64, 0, p), Mem(MIR_T_D, 8, p)});
             Emit(f, MIR_DMUL, {Mem(MIR_T_D, 16, p), Mem(MIR_T_D, 16, p), D(2.0)});
             // The doubling in place gives 85.5, and the conversion drops the fraction, leaving
             // 85.
             Emit(f, MIR_D2I, {R(v), Mem(MIR_T_D, 16, p)});
             Ret(f, {R(v)});
             End();
             Link();
             return f;
         },
         85},
        {"an integer immediate as call target",
         [&] {
             Module("imm_call");
             MIR_item_t proto = Proto("p_add", {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I32, "b"}});
             MIR_item_t f = Func("main", {MIR_T_I64}, {});
             const MIR_reg_t v = Reg(f, "v");
             // The native's address stands in the call as a number, so this program needs no
             // import and no entry in Natives.
             Emit(f, MIR_CALL, {Ref(proto), I(reinterpret_cast<int64_t>(&AddNative)), R(v), I(40), I(2)});
             Ret(f, {R(v)});
             End();
             Link();
             return f;
         },
         42},
        {"a struct result through stackret",
         [&] {
             Module("stackret");
             // The prototype names no result. The caller passes the address of its own room as the
             // first argument, and the callee writes the struct there.
             MIR_item_t proto = Proto("p_pair", {}, {{MIR_T_P, "stackret"}, {MIR_T_I32, "x"}});
             MIR_item_t pair = Func("pair", {}, {{MIR_T_P, "stackret"}, {MIR_T_I32, "x"}});
             // Arguments hold the registers from 1 on in their declared order: 1 is the result's
             // address and 2 is x. With x = 4 the callee writes 4 at offset 0 and 40 at offset 4.
             Emit(pair, MIR_MOV, {Mem(MIR_T_I32, 0, 1), R(2)});
             Emit(pair, MIR_MULS, {Mem(MIR_T_I32, 4, 1), R(2), I(10)});
             Ret(pair, {});
             End();
             MIR_item_t f = Func("main", {MIR_T_I64}, {});
             const MIR_reg_t s = Reg(f, "s"), a = Reg(f, "a"), b = Reg(f, "b");
             // The caller owns the eight bytes, so they are still there to be read after pair has
             // returned.
             Emit(f, MIR_ALLOCA, {R(s), I(8)});
             Emit(f, MIR_CALL, {Ref(proto), Ref(pair), R(s), I(4)});
             Emit(f, MIR_MOV, {R(a), Mem(MIR_T_I32, 0, s)});
             Emit(f, MIR_MOV, {R(b), Mem(MIR_T_I32, 4, s)});
             Emit(f, MIR_ADD, {R(a), R(a), R(b)});
             Ret(f, {R(a)});
             End();
             Link();
             return f;
         },
         44},
        {"a forward reference resolved at link",
         [&] {
             Module("forward");
             MIR_item_t proto = Proto("p_later", {MIR_T_I64}, {});
             // Stands in for a function that has no body yet, so that main can name it as a callee
             // before it is defined.
             MIR_item_t later = MIR_new_forward(ctx, "later");
             MIR_item_t f = Func("main", {MIR_T_I64}, {});
             const MIR_reg_t v = Reg(f, "v");
             Emit(f, MIR_CALL, {Ref(proto), Ref(later), R(v)});
             Ret(f, {R(v)});
             End();
             // The name must match the forward's, since it is what ties the two together when the
             // module is linked.
             MIR_item_t defined = Func("later", {MIR_T_I64}, {});
             Ret(defined, {I(7)});
             End();
             Link();
             return f;
         },
         7},
        {"a reference into an earlier module",
         [&] {
             Module("first");
             MIR_item_t twice = Func("twice", {MIR_T_I64}, {{MIR_T_I64, "x"}});
             // The destination is also both sources, so the operands must be read before the
             // result is written: 21 becomes 42.
             Emit(twice, MIR_ADD, {R(1), R(1), R(1)});
             Ret(twice, {R(1)});
             End();
             MIR_item_t proto = Proto("p_twice", {MIR_T_I64}, {{MIR_T_I64, "x"}});
             // This module is linked on its own before the second is begun; its function and
             // prototype are then used from there directly, with no import.
             Link();
             return Main("second", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v");
                 Emit(f, MIR_CALL, {Ref(proto), Ref(twice), R(v), I(21)});
                 Ret(f, {R(v)});
             });
         },
         42},
        {"integer arguments and an integer result narrowed to the callee's own types",
         [&] {
             Module("narrowing");
             // The first six parameters pair a signed and an unsigned type of 8, 16 and 32 bits,
             // so the callee's own types decide what the caller's wider values become.
             const std::vector<MIR_var_t> args = {{MIR_T_I8, "a"},  {MIR_T_U8, "b"},  {MIR_T_I16, "c"},
                                                  {MIR_T_U16, "d"}, {MIR_T_I32, "e"}, {MIR_T_U32, "g"},
                                                  {MIR_T_I64, "h"}};
             MIR_item_t sum = Func("sum", {MIR_T_I32}, args);
             const MIR_reg_t t = Reg(sum, "t");
             Emit(sum, MIR_MOV, {R(t), I(0)});
             // Relies on the arguments having registers 1 to 7 in order; t was declared after them
             // and so is not among those summed. The additions are 64 bits wide, so an argument
             // left too wide would carry its extra bits along.
             for (MIR_reg_t arg = 1; arg <= args.size(); ++arg) Emit(sum, MIR_ADD, {R(t), R(t), R(arg)});
             Ret(sum, {R(t)});
             End();
             MIR_item_t proto = Proto("p_sum", {MIR_T_I32}, args);
             Link();
             return Main("narrowing_caller", [&](MIR_item_t f) {
                 const MIR_reg_t wide = Reg(f, "wide"), v = Reg(f, "v");
                 // Bit 32 is set above the low half 0x80000000; the I32 parameter must drop it and
                 // receive -2^31.
                 Emit(f, MIR_MOV, {R(wide), I(0x180000000LL)});
                 // The 8-bit pair gets 0x1FF twice, which becomes -1 and 255, and the 16-bit pair
                 // gets 0x18000 twice, which becomes -32768 and 32768. The full sum is 2147483906,
                 // and as a 32-bit result it is -2147483390.
                 Emit(f, MIR_CALL, {Ref(proto), Ref(sum), R(v), I(0x1FF), I(0x1FF), I(0x18000), I(0x18000), R(wide),
                                    I(-1), I(5)});
                 Ret(f, {R(v)});
             });
         },
         // -1 + 255 - 32768 + 32768 - 2^31 + (2^32 - 1) + 5, as 32 bits.
         static_cast<int32_t>(-1 + 255 - 32768 + 32768 - 2147483648LL + 4294967295LL + 5)},
        {"a narrow argument beside a double one",
         [&] {
             Module("narrow_and_double");
             MIR_item_t mix = Func("mix", {MIR_T_I64}, {{MIR_T_I8, "a"}, {MIR_T_D, "x"}});
             const MIR_reg_t t = Reg(mix, "t");
             // The double argument is register 2: arguments of both kinds share one numbering.
             Emit(mix, MIR_D2I, {R(t), R(2)});
             Emit(mix, MIR_ADD, {R(t), R(t), R(1)});
             Ret(mix, {R(t)});
             End();
             MIR_item_t proto = Proto("p_mix2", {MIR_T_I64}, {{MIR_T_I8, "a"}, {MIR_T_D, "x"}});
             Link();
             return Main("mix_caller", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v");
                 // The low byte of 0x180 is 0x80, so the I8 argument is -128. With 2.5 truncated
                 // to 2 the result is -126.
                 Emit(f, MIR_CALL, {Ref(proto), Ref(mix), R(v), I(0x180), D(2.5)});
                 Ret(f, {R(v)});
             });
         },
         -128 + 2},
        {"a native call of stackret and 16 floats through an import",
         [&] {
             Module("mat4");
             std::vector<MIR_var_t> args = {{MIR_T_P, "stackret"}};
             static const char* const names[] = {"a0", "a1", "a2",  "a3",  "a4",  "a5",  "a6",  "a7",
                                                 "a8", "a9", "a10", "a11", "a12", "a13", "a14", "a15"};
             // With the pointer there are seventeen arguments. Common 64-bit calling conventions
             // pass at most eight floats in registers, so a call this long also has to place
             // arguments on the stack.
             for (const char* name : names) args.push_back({MIR_T_F, name});
             MIR_item_t proto = Proto("p_mat4", {}, args);
             MIR_item_t init = MIR_new_import(ctx, "mat4_init");
             MIR_item_t f = Func("main", {MIR_T_I64}, {});
             const MIR_reg_t m = Reg(f, "m"), v = Reg(f, "v"), x = Reg(f, "x", MIR_T_F);
             Emit(f, MIR_ALLOCA, {R(m), I(64)});
             std::vector<MIR_op_t> call = {Ref(proto), Ref(init), R(m)};
             for (int i = 0; i < 16; ++i) call.push_back(F(static_cast<float>(i + 1)));
             Emit(f, MIR_CALL, call);
             // Reading the last float and then the first checks both ends of the argument list: 16
             // + 1 = 17. A list shifted by one place would change the sum or leave one of them
             // unwritten.
             Emit(f, MIR_FMOV, {R(x), Mem(MIR_T_F, 15 * 4, m)});
             Emit(f, MIR_FADD, {R(x), R(x), Mem(MIR_T_F, 0, m)});
             Emit(f, MIR_F2I, {R(v), R(x)});
             Ret(f, {R(v)});
             End();
             Link();
             return f;
         },
         17},
        {"double arithmetic and conversions",
         [&] {
             return Main("doubles", [&](MIR_item_t f) {
                 const MIR_reg_t d = Reg(f, "d", MIR_T_D), x = Reg(f, "x", MIR_T_F), v = Reg(f, "v");
                 Emit(f, MIR_I2D, {R(d), I(7)});
                 // 7 / 2 is 3.5, which a float holds exactly, so the product with 4 is exactly 14;
                 // an integer division on the way would end in 12.
                 Emit(f, MIR_DDIV, {R(d), R(d), D(2.0)});
                 Emit(f, MIR_D2F, {R(x), R(d)});
                 Emit(f, MIR_FMUL, {R(x), R(x), F(4.0f)});
                 Emit(f, MIR_F2I, {R(v), R(x)});
                 Ret(f, {R(v)});
             });
         },
         14},
        {"SWITCH jumps to the label its index names",
         [&] {
             return Main("switch", [&](MIR_item_t f) {
                 MIR_label_t zero = MIR_new_label(ctx), one = MIR_new_label(ctx), two = MIR_new_label(ctx);
                 // The first operand is the index and the labels follow it, counted from zero: 2
                 // picks the third label. The three returns differ, so the result tells which
                 // label was reached.
                 Emit(f, MIR_SWITCH, {I(2), L(zero), L(one), L(two)});
                 Place(f, zero);
                 Ret(f, {I(10)});
                 Place(f, one);
                 Ret(f, {I(11)});
                 Place(f, two);
                 Ret(f, {I(12)});
             });
         },
         12},
        {"S compares look at the low 32 bits, shifts keep or drop the sign",
         [&] {
             return Main("low_bits", [&](MIR_item_t f) {
                 const MIR_reg_t a = Reg(f, "a"), b = Reg(f, "b"), c = Reg(f, "c");
                 Emit(f, MIR_EQS, {R(a), I(0x100000005), I(5)});  // 1
                 Emit(f, MIR_RSH, {R(b), I(-8), I(1)});           // -4
                 // The low 32 bits of -8 are 0xfffffff8, and shifting in zeros by 28 leaves 0xf. A
                 // shift that kept the sign would give -1.
                 Emit(f, MIR_URSHS, {R(c), I(-8), I(28)});        // 15
                 Emit(f, MIR_ADD, {R(a), R(a), R(b)});
                 Emit(f, MIR_ADD, {R(a), R(a), R(c)});
                 Emit(f, MIR_EXT8, {R(b), I(0x1ff)});             // -1
                 // The parts add up as 1 - 4 + 15 - 1 = 11.
                 Emit(f, MIR_ADD, {R(a), R(a), R(b)});
                 Ret(f, {R(a)});
             });
         },
         11},
        {"BF jumps on zero, BT on anything else",
         [&] {
             return Main("bt_bf", [&](MIR_item_t f) {
                 MIR_label_t yes = MIR_new_label(ctx), no = MIR_new_label(ctx);
                 Emit(f, MIR_BF, {L(no), I(0)});
                 // The returned values tell the failures apart: 0 means BF did not jump on zero, 1
                 // means BT did not jump on -3, and 2 means both jumped.
                 Ret(f, {I(0)});
                 Place(f, no);
                 Emit(f, MIR_BT, {L(yes), I(-3)});
                 Ret(f, {I(1)});
                 Place(f, yes);
                 Ret(f, {I(2)});
             });
         },
         2},
        {"integer division by zero gives 0",
         [&] {
             return Main("div0", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v");
                 // The processor's own divide instruction may trap on a zero divisor, so the
                 // interpreter has to settle this case itself.
                 Emit(f, MIR_DIV, {R(v), I(5), I(0)});
                 Ret(f, {R(v)});
             });
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building here links one more module into the shared context just before its function is
        // run. The next case starts only after this one's result has been compared.
        MIR_item_t f = c.build();
        EXPECT_EQ(RunInt(f), c.expected);
    }
}

// The loop shapes the interpreter joins into one instruction (an element's
// address and load, an operation and the move of its result, a count step
// and its branch or its jump back, a test and the jump after it, two loads,
// a null test and the load it leads to, an index's range test) and a jump
// it turns into the return it leads to give what their steps give, also
// when their registers alias and when a jump lands in the middle of one.
TEST_F(MirInterpTest, JoinedLoopStepsGiveWhatTheirStepsGive) {
    static int32_t elements[] = {5, -7, 11, 0x7fffffff, 1};
    // Summed as unsigned because signed overflow would be undefined in C++. The total 2147483657
    // wraps to -2147483639, which the interpreted loop must reach too.
    static const int32_t kWrappedSum = static_cast<int32_t>(5u - 7u + 11u + 0x7fffffffu + 1u);
    // An array's start lies 24 bytes before its first element.
    const int64_t array = reinterpret_cast<int64_t>(elements) - 24;
    // An object whose first word names an array of three ints (its length
    // at 16): the loop walks it through the object, a null test before
    // each read of it and a range test before each element, returning -1
    // where the null test fails and -2 where the range test does.
    static int64_t three[] = {0, 0, 3, 0x0000000200000001LL, 3};
    // A single word at offset 0, where walk loads the array's address from. In the array, the word
    // at 24 holds the ints 1 and 2 on a little-endian machine, and the word at 32 begins with 3.
    static int64_t holder[] = {0};
    holder[0] = reinterpret_cast<int64_t>(three);
    // The number of turns is given apart from the array's length, so a caller can drive the loop
    // past the end: four turns over three elements reach the range test with index 3 and return
    // -2.
    const auto walk = [&](const char* name, int64_t object, int64_t turns) {
        return Main(name, [&](MIR_item_t f) {
            const MIR_reg_t obj = Reg(f, "obj"), i = Reg(f, "i"), n = Reg(f, "n"), s = Reg(f, "s"), a = Reg(f, "a"),
                            len = Reg(f, "len"), k = Reg(f, "k"), len2 = Reg(f, "len2"), e = Reg(f, "e"),
                            x = Reg(f, "x");
            MIR_label_t top = MIR_new_label(ctx), held = MIR_new_label(ctx), inside = MIR_new_label(ctx),
                        done = MIR_new_label(ctx);
            Emit(f, MIR_MOV, {R(obj), I(object)});
            Emit(f, MIR_MOV, {R(i), I(0)});
            Emit(f, MIR_MOV, {R(n), I(turns)});
            Emit(f, MIR_MOV, {R(s), I(0)});
            Place(f, top);
            Emit(f, MIR_BGE, {L(done), R(i), R(n)});
            // The branch jumps over the failing return when the object is not null. A joined
            // instruction has to leave through that return before it loads anything from address
            // 0.
            Emit(f, MIR_BNE, {L(held), R(obj), I(0)});
            Ret(f, {I(-1)});
            Place(f, held);
            Emit(f, MIR_MOV, {R(a), Mem(MIR_T_I64, 0, obj)});
            // The length is read here and again before the range test. This first one is added to
            // s, so in three turns the lengths contribute 9 beside the elements' 600.
            Emit(f, MIR_MOV, {R(len), Mem(MIR_T_I64, 16, a)});
            Emit(f, MIR_ADD, {R(s), R(s), R(len)});
            // The index is copied into k, so the address steps below write e and leave both k and
            // the counter as they were.
            Emit(f, MIR_EXT32, {R(k), R(i)});
            Emit(f, MIR_MOV, {R(len2), Mem(MIR_T_I64, 16, a)});
            // The compare is unsigned, so a negative index would fail it as well as one at or past
            // the length.
            Emit(f, MIR_UBLT, {L(inside), R(k), R(len2)});
            Ret(f, {I(-2)});
            Place(f, inside);
            // The element's address is made in three steps, index * 4, + 24 and + array, and then
            // loaded. This is the run of instructions that may be joined into one.
            Emit(f, MIR_MUL, {R(e), R(k), I(4)});
            Emit(f, MIR_ADD, {R(e), R(e), I(24)});
            Emit(f, MIR_ADD, {R(e), R(e), R(a)});
            Emit(f, MIR_MOV, {R(x), Mem(MIR_T_I32, 0, e)});
            Emit(f, MIR_MUL, {R(x), R(x), I(100)});
            Emit(f, MIR_ADD, {R(s), R(s), R(x)});
            Emit(f, MIR_ADD, {R(i), R(i), I(1)});
            // The step and the jump back form one shape, while the condition is tested at the
            // head. That differs from element_sum, whose step is followed by a conditional branch.
            Emit(f, MIR_JMP, {L(top)});
            Place(f, done);
            Ret(f, {R(s)});
        });
    };
    const int64_t object = reinterpret_cast<int64_t>(holder);
    const Case cases[] = {
        {"an array walked through an object: null and range tests passing",
         [&] { return walk("walk_all", object, 3); }, 3 * 3 + 100 * (1 + 2 + 3)},
        {"the range test failing past the end", [&] { return walk("walk_past", object, 4); }, -2},
        {"the null test failing", [&] { return walk("walk_null", 0, 3); }, -1},
        {"an int array summed in 32 bits by element loads",
         [&] {
             return Main("element_sum", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), n = Reg(f, "n"), a = Reg(f, "a"), base = Reg(f, "base"),
                                 x = Reg(f, "x"), t = Reg(f, "t"), total = Reg(f, "total");
                 MIR_label_t top = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(i), I(0)});
                 Emit(f, MIR_MOV, {R(n), I(5)});
                 Emit(f, MIR_MOV, {R(total), I(0)});
                 Emit(f, MIR_MOV, {R(base), I(array)});
                 Place(f, top);
                 Emit(f, MIR_MUL, {R(a), R(i), I(4)});
                 Emit(f, MIR_ADD, {R(a), R(a), I(24)});
                 Emit(f, MIR_ADD, {R(a), R(a), R(base)});
                 Emit(f, MIR_MOV, {R(x), Mem(MIR_T_I32, 0, a)});
                 // The sum goes into t and is then moved to total, which gives the
                 // operation-and-move shape. ADDS wraps at 32 bits when the fourth element is
                 // added.
                 Emit(f, MIR_ADDS, {R(t), R(total), R(x)});
                 Emit(f, MIR_MOV, {R(total), R(t)});
                 Emit(f, MIR_ADD, {R(i), R(i), I(1)});
                 // The loop tests at its end, so the body runs once before any compare; that holds
                 // here because n is 5.
                 Emit(f, MIR_BLT, {L(top), R(i), R(n)});
                 Ret(f, {R(total)});
             });
         },
         kWrappedSum},
        {"a jump past an element's scaling still adds the array and loads",
         [&] {
             return Main("element_middle", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), a = Reg(f, "a"), base = Reg(f, "base"), x = Reg(f, "x");
                 MIR_label_t middle = MIR_new_label(ctx);
                 // A value the program must not use: if the skipped scaling ran after all, a would
                 // point at element 100, far past the five that exist.
                 Emit(f, MIR_MOV, {R(i), I(100)});
                 // This is what the skipped steps would leave for index 2, 24 + 8 = 32, so the
                 // load finds the third element, 11.
                 Emit(f, MIR_MOV, {R(a), I(24 + 2 * 4)});
                 Emit(f, MIR_MOV, {R(base), I(array)});
                 Emit(f, MIR_JMP, {L(middle)});
                 Emit(f, MIR_MUL, {R(a), R(i), I(4)});
                 Emit(f, MIR_ADD, {R(a), R(a), I(24)});
                 // The label falls inside the address run. Whatever was joined across it, entering
                 // here must do the last addition and the load alone.
                 Place(f, middle);
                 Emit(f, MIR_ADD, {R(a), R(a), R(base)});
                 Emit(f, MIR_MOV, {R(x), Mem(MIR_T_I32, 0, a)});
                 Ret(f, {R(x)});
             });
         },
         11},
        {"aliased registers in an address, an operation and its move, and a step",
         [&] {
             return Main("aliased", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), a = Reg(f, "a"), t = Reg(f, "t");
                 MIR_label_t taken = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(i), I(5)});
                 Emit(f, MIR_MUL, {R(a), R(i), I(2)});   // 10
                 Emit(f, MIR_ADD, {R(a), R(a), I(1)});   // 11
                 // The base register is the destination too. Joined steps must add the 11 just
                 // computed to itself, not to the value a had before the run.
                 Emit(f, MIR_ADD, {R(a), R(a), R(a)});   // 22
                 Emit(f, MIR_SUB, {R(t), R(a), R(i)});   // 17
                 Emit(f, MIR_MOV, {R(i), R(t)});         // i = 17
                 // The count register is stepped and compared in one go: 17 - 20 = -3 is below a,
                 // which is 22, so the branch is taken on the new value.
                 Emit(f, MIR_ADDS, {R(i), R(i), I(-20)}); // -3 in 32 bits
                 Emit(f, MIR_BLT, {L(taken), R(i), R(a)});
                 Ret(f, {I(100)});
                 Place(f, taken);
                 // t is read once more after its move into i, so a joined operation and move must
                 // still leave 17 in t: -3 * 17 = -51.
                 Emit(f, MIR_MUL, {R(i), R(i), R(t)});
                 Ret(f, {R(i)});
             });
         },
         -3 * 17},
        {"a jump onto an operation's move and onto a step's branch",
         [&] {
             return Main("run_middles", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v"), t = Reg(f, "t"), i = Reg(f, "i"), n = Reg(f, "n");
                 MIR_label_t move = MIR_new_label(ctx), branch = MIR_new_label(ctx);
                 MIR_label_t taken = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(t), I(7)});
                 Emit(f, MIR_MOV, {R(i), I(3)});
                 Emit(f, MIR_MOV, {R(n), I(4)});
                 Emit(f, MIR_JMP, {L(move)});
                 // Skipped by the jump onto the move. Had it run, v would start at 1007 instead of
                 // 7.
                 Emit(f, MIR_ADD, {R(t), R(t), I(1000)});
                 Place(f, move);
                 Emit(f, MIR_MOV, {R(v), R(t)});
                 Emit(f, MIR_JMP, {L(branch)});
                 // Skipped by the jump onto the branch. Had it run, i would be 4, the compare with
                 // n would fail and the program would return 0.
                 Emit(f, MIR_ADD, {R(i), R(i), I(1)});
                 Place(f, branch);
                 Emit(f, MIR_BLT, {L(taken), R(i), R(n)});
                 Ret(f, {I(0)});
                 Place(f, taken);
                 Emit(f, MIR_ADD, {R(v), R(v), R(i)});
                 Ret(f, {R(v)});
             });
         },
         7 + 3},
        {"a test and the jump after it, taken and not, on a register and on a constant",
         [&] {
             return Main("test_then_jump", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), n = Reg(f, "n"), s = Reg(f, "s");
                 MIR_label_t top = MIR_new_label(ctx), body = MIR_new_label(ctx), other = MIR_new_label(ctx),
                             done = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(i), I(0)});
                 Emit(f, MIR_MOV, {R(n), I(3)});
                 Emit(f, MIR_MOV, {R(s), I(0)});
                 Place(f, top);
                 // This test compares two registers and is taken on three turns out of four; the
                 // fourth, with i = 3, goes on to the jump to done.
                 Emit(f, MIR_BLT, {L(body), R(i), R(n)});
                 Emit(f, MIR_JMP, {L(done)});
                 Place(f, body);
                 Emit(f, MIR_ADD, {R(s), R(s), R(i)});
                 Emit(f, MIR_ADD, {R(i), R(i), I(1)});
                 // This test compares with a constant. It is not taken while i is 1 and is taken
                 // for 2 and 3, so s runs 0, 1, 101, 103, 203 and ends at 1203.
                 Emit(f, MIR_BGE, {L(other), R(i), I(2)});
                 Emit(f, MIR_JMP, {L(top)});
                 Place(f, other);
                 Emit(f, MIR_ADD, {R(s), R(s), I(100)});
                 Emit(f, MIR_JMP, {L(top)});
                 Place(f, done);
                 Emit(f, MIR_ADD, {R(s), R(s), I(1000)});
                 Ret(f, {R(s)});
             });
         },
         0 + 1 + 100 + 2 + 100 + 1000},
        {"a jump onto the jump after a test takes only that jump",
         [&] {
             return Main("onto_test_jump", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v");
                 MIR_label_t onto = MIR_new_label(ctx), taken = MIR_new_label(ctx), out = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(v), I(1)});
                 Emit(f, MIR_JMP, {L(onto)});
                 // With v = 1 this test would be taken and the program would return 0. The jump to
                 // onto enters behind it, so it must not be evaluated.
                 Emit(f, MIR_BLT, {L(taken), R(v), I(10)});
                 Place(f, onto);
                 Emit(f, MIR_JMP, {L(out)});
                 Place(f, taken);
                 Ret(f, {I(0)});
                 Place(f, out);
                 Emit(f, MIR_ADD, {R(v), R(v), I(20)});
                 Ret(f, {R(v)});
             });
         },
         21},
        {"a jump to a return gives what the return gives",
         [&] {
             return Main("jump_to_return", [&](MIR_item_t f) {
                 const MIR_reg_t v = Reg(f, "v"), r = Reg(f, "r");
                 MIR_label_t big = MIR_new_label(ctx), end = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(v), I(2)});
                 Emit(f, MIR_BGT, {L(big), R(v), I(3)});
                 Emit(f, MIR_MOV, {R(r), I(1)});
                 // The jump leads straight to a return and may itself become that return; it still
                 // has to give r as set just before it, which is 1.
                 Emit(f, MIR_JMP, {L(end)});
                 Place(f, big);
                 Emit(f, MIR_MOV, {R(r), I(2)});
                 Place(f, end);
                 Ret(f, {R(r)});
             });
         },
         1},
        {"a 32-bit step wraps before its branch compares",
         [&] {
             return Main("step_wraps", [&](MIR_item_t f) {
                 const MIR_reg_t i = Reg(f, "i"), n = Reg(f, "n");
                 MIR_label_t taken = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(i), I(0x7fffffff)});
                 Emit(f, MIR_MOV, {R(n), I(0)});
                 Emit(f, MIR_ADDS, {R(i), R(i), I(1)});
                 Emit(f, MIR_BLES, {L(taken), R(i), R(n)});
                 Ret(f, {I(0)});
                 Place(f, taken);
                 // Returning i shows that the register itself holds the wrapped and sign-extended
                 // value, not 2147483648.
                 Ret(f, {R(i)});
             });
         },
         INT32_MIN},
        {"register compares: unsigned, and 32-bit on the low halves",
         [&] {
             return Main("register_branches", [&](MIR_item_t f) {
                 const MIR_reg_t m = Reg(f, "m"), three = Reg(f, "three"), high = Reg(f, "high");
                 const MIR_reg_t v = Reg(f, "v");
                 MIR_label_t unsignedBelow = MIR_new_label(ctx), lowBelow = MIR_new_label(ctx);
                 Emit(f, MIR_MOV, {R(m), I(-1)});
                 Emit(f, MIR_MOV, {R(three), I(3)});
                 Emit(f, MIR_MOV, {R(high), I(0x100000000LL)});
                 Emit(f, MIR_MOV, {R(v), I(0)});
                 // Not taken, since -1 is the largest unsigned value, so 1 is added.
                 Emit(f, MIR_UBLT, {L(unsignedBelow), R(m), R(three)});
                 Emit(f, MIR_ADD, {R(v), R(v), I(1)});
                 Place(f, unsignedBelow);
                 // The low half of 0x100000000 is 0, which is below 3, so the branch is taken and
                 // the 10 is skipped. A 64-bit compare would end in 11 and not in 1.
                 Emit(f, MIR_BLTS, {L(lowBelow), R(high), R(three)});
                 Emit(f, MIR_ADD, {R(v), R(v), I(10)});
                 Place(f, lowBelow);
                 Ret(f, {R(v)});
             });
         },
         1},
        {"narrow stores keep the bytes beside them; loads extend as their type says",
         [&] {
             return Main("narrow_stores", [&](MIR_item_t f) {
                 const MIR_reg_t p = Reg(f, "p"), w = Reg(f, "w"), a = Reg(f, "a"), b = Reg(f, "b"),
                                 c = Reg(f, "c"), d = Reg(f, "d");
                 Emit(f, MIR_ALLOCA, {R(p), I(8)});
                 Emit(f, MIR_MOV, {R(w), I(-1)});
                 // Filling all eight bytes with 0xff first makes any neighbour that a narrow store
                 // disturbs show up in the loads below.
                 Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(w)});
                 Emit(f, MIR_MOV, {R(w), I(0x1200)});
                 Emit(f, MIR_MOV, {Mem(MIR_T_U8, 0, p), R(w)});
                 Emit(f, MIR_MOV, {R(w), I(0x12345)});
                 // The low 16 bits, 0x2345, go to bytes 2 and 3, and the store before put 0x00 in
                 // byte 0. On a little-endian machine memory then reads 00 ff 45 23 ff ff ff ff.
                 Emit(f, MIR_MOV, {Mem(MIR_T_I16, 2, p), R(w)});
                 Emit(f, MIR_MOV, {R(a), Mem(MIR_T_U32, 0, p)}); // 0x2345ff00
                 Emit(f, MIR_MOV, {R(b), Mem(MIR_T_I8, 1, p)});  // -1
                 Emit(f, MIR_MOV, {R(c), Mem(MIR_T_U16, 4, p)}); // 0xffff
                 Emit(f, MIR_MOV, {R(d), Mem(MIR_T_I32, 4, p)}); // -1
                 Emit(f, MIR_ADD, {R(a), R(a), R(b)});
                 Emit(f, MIR_ADD, {R(a), R(a), R(c)});
                 Emit(f, MIR_ADD, {R(a), R(a), R(d)});
                 Ret(f, {R(a)});
             });
         },
         0x2345ff00LL - 1 + 0xffff - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case is built and run before the next one is built, as in the table test above.
        MIR_item_t f = c.build();
        EXPECT_EQ(RunInt(f), c.expected);
    }
}

TEST_F(MirInterpTest, TheChainRecordsEachCallWithItsLine) {
    Natives()["record_chain"] = reinterpret_cast<void*>(&RecordChain);
    Module("chain");
    MIR_item_t proto = Proto("p_void", {}, {});
    MIR_item_t record = MIR_new_import(ctx, "record_chain");
    MIR_item_t inner = Func("inner", {}, {});
    // Instructions take the line that the function carries when they are emitted, so it is set
    // ahead of the call it should belong to.
    inner->u.func->line = 12;
    Emit(inner, MIR_CALL, {Ref(proto), Ref(record)});
    Ret(inner, {});
    End();
    MIR_item_t outer = Func("outer", {}, {});
    outer->u.func->line = 30;
    Emit(outer, MIR_CALL, {Ref(proto), Ref(inner)});
    // Changing the line after the call has been emitted leaves the call at 30; only the return is
    // on 31. The chain must report 30, the line where outer is waiting.
    outer->u.func->line = 31;
    Ret(outer, {});
    End();
    Link();
    // The function has neither result nor arguments, so no room for a result is passed and the
    // count is 0.
    MIR_interp(ctx, outer, nullptr, 0);
    EXPECT_EQ(chainSeen.functions, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(chainSeen.lines, (std::vector<int32_t>{12, 30}));
    // Both frames must be taken off again when their calls return, or the chain would go on naming
    // calls that have ended.
    EXPECT_EQ(MIR_interp_top(), nullptr);
}

TEST_F(MirInterpTest, AFunctionAddressIsCallableFromCAndTheInterpreterRunsItsOwn) {
    Module("closures");
    MIR_item_t add = Func("add", {MIR_T_I32}, {{MIR_T_I32, "a"}, {MIR_T_D, "b"}});
    const MIR_reg_t t = Reg(add, "t");
    Emit(add, MIR_D2I, {R(t), R(2)});
    Emit(add, MIR_ADDS, {R(t), R(t), R(1)});
    Ret(add, {R(t)});
    End();
    Link();
    // Gives a C function pointer whose calls lead to add; the same pointer can be turned back into
    // the item.
    void* address = MIR_func_address(ctx, add);
    EXPECT_EQ(MIR_func_address(ctx, add), address) << "one closure per function";
    EXPECT_EQ(MIR_func_of_address(ctx, address), add);
    // The C type has to repeat the MIR signature exactly, I32 and D in and I32 out, because the
    // call follows the platform's convention for these types.
    auto* entry = reinterpret_cast<int32_t (*)(int32_t, double)>(address);
    // The double is truncated to 2 before the addition: -5 + 2 = -3.
    EXPECT_EQ(entry(-5, 2.5), -3);

    // The closure's address is offered as a native, so the import below leads from interpreted
    // code back to an interpreted function.
    Natives()["add_entry"] = address;
    Module("caller");
    MIR_item_t proto = Proto("p_add", {MIR_T_I32}, {{MIR_T_I32, "a"}, {MIR_T_D, "b"}});
    MIR_item_t imported = MIR_new_import(ctx, "add_entry");
    MIR_item_t f = Func("main", {MIR_T_I64}, {});
    const MIR_reg_t v = Reg(f, "v"), w = Reg(f, "w");
    Emit(f, MIR_CALL, {Ref(proto), Ref(imported), R(v), I(40), D(2.0)});
    // A reference to the function is placed in a register, so the next call finds its target at
    // run time.
    Emit(f, MIR_MOV, {R(w), Ref(add)});
    // w is both the call's target and its result, so the target must be read before the result is
    // written. The first call gave 42, and this one adds 1.
    Emit(f, MIR_CALL, {Ref(proto), R(w), R(w), R(v), D(1.0)});
    Ret(f, {R(w)});
    End();
    Link();
    EXPECT_EQ(RunInt(f), 43);
}

TEST_F(MirInterpTest, AnArrayCallSpreadsTheValuesIntoANativeCall) {
    Module("array_call");
    // The prototype alone describes the call; the module contains no function.
    MIR_item_t proto = Proto("p_add", {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I32, "b"}});
    MIR_finish_module(ctx);
    MirValue args[2] = {}, result{};
    args[0].i = 1000;
    args[1].i = 0x100000005; // the callee sees only the low 32 bits
    // The values are spread by the prototype's types: 1000 as an I64 and the second as an I32,
    // which leaves 5, so the result is 1005.
    MIR_call_arr(ctx, proto, reinterpret_cast<void*>(&AddNative), &result, 2, args);
    EXPECT_EQ(result.i, 1005);
}

namespace {

// What the line hook saw. The three vectors get one entry per call of the hook, so equal positions
// belong together; counter is the register sampled at those calls.
struct LineRecord {
    std::vector<int32_t> lines;
    std::vector<bool> periodic;
    std::vector<int64_t> counters;
    MIR_reg_t counter = 0;
};
// At namespace scope because the hook is a plain function pointer and carries no state of its own.
// A test resets it before a run whose calls it compares.
LineRecord linesSeen;

// Reads the line and the counter from the live frame while the function is stopped at a check,
// before the code of that line has run.
void RecordLine(MIRInterpFrame* frame, bool periodic) {
    linesSeen.lines.push_back(MIR_interp_frame_line(frame));
    linesSeen.periodic.push_back(periodic);
    linesSeen.counters.push_back(MIR_interp_frame_reg(frame, linesSeen.counter).i);
}

} // namespace

// A debugger's line checks: prepared with a hook, a function checks at each
// new line and where its loop comes round, and calls the hook at the lines
// the watch names, at every line, or once every interval checks; the frame
// gives its registers. Without a hook at its preparation it has no checks.
TEST_F(MirInterpTest, LineChecksCallTheHookWhereTheWatchSays) {
    // Interpreted in either run of the suite: prepared at the link.
    linkInterface = nullptr;
    // Calls the interpreter directly, so the line checks are the ones made when the function was
    // prepared.
    const auto run = [this](MIR_item_t f) {
        MirValue result{};
        MIR_interp(ctx, f, &result, 0);
        return result.i;
    };
    // i = 0 (line 1); head: i < 3 (line 2) or out; i += 1 (line 3); back; return i (line 4).
    const auto build = [this](const char* name) {
        Module(name);
        MIR_item_t f = Func("main", {MIR_T_I64}, {});
        const MIR_reg_t i = Reg(f, "i");
        // Remembers which register the hook should sample. Both builds declare i first in the same
        // way, so the value fits either function.
        linesSeen.counter = i;
        MIR_label_t head = MIR_new_label(ctx), out = MIR_new_label(ctx);
        f->u.func->line = 1;
        Emit(f, MIR_MOV, {R(i), I(0)});
        Place(f, head);
        f->u.func->line = 2;
        Emit(f, MIR_BGE, {L(out), R(i), I(3)});
        f->u.func->line = 3;
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_JMP, {L(head)});
        Place(f, out);
        f->u.func->line = 4;
        Ret(f, {R(i)});
        End();
        Link();
        return f;
    };
    // Has to be built before the hook is set below, since whether a function gets checks is
    // settled when it is prepared at its link.
    MIR_item_t plain = build("unchecked");
    MIR_interp_set_line_hook(&RecordLine, 4);
    MIR_item_t checked = build("checked");
    struct Case {
        const char* name;
        MIR_item_t function;
        uint64_t mask;
        bool every;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {"every line", checked, 0, true, {1, 2, 3, 2, 3, 2, 3, 2, 4}},
        // The checks are on lines 1 2 3 2 3 2 3 2 4: the fourth and the
        // eighth are periodic.
        {"line 3 watched, every fourth check periodic", checked, uint64_t{1} << 3, false, {3, 2, 3, 3, 2}},
        {"prepared without a hook", plain, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record but keeps the counter's register, which was chosen at build time and
        // is still needed by the hook.
        linesSeen = LineRecord{{}, {}, {}, linesSeen.counter};
        // The periodic checks are expected at the fourth and eighth of this run, so the hook is
        // set anew before it; the run before may have stopped in the middle of an interval.
        MIR_interp_set_line_hook(&RecordLine, 4);
        MIR_interp_watch_lines(c.mask, c.every);
        // The checks must not change what the program computes: the result is 3 with the hook
        // called at every line, at some or not at all.
        EXPECT_EQ(run(c.function), 3);
        EXPECT_EQ(linesSeen.lines, c.lines);
    }
    // Every line: the counter as each check after its first value sees it.
    linesSeen = LineRecord{{}, {}, {}, linesSeen.counter};
    MIR_interp_watch_lines(0, true);
    run(checked);
    // An assertion that ends the test, because the comparison below steps past the first element
    // and needs one to be there.
    ASSERT_EQ(linesSeen.counters.size(), 9u);
    EXPECT_EQ(std::vector<int64_t>(linesSeen.counters.begin() + 1, linesSeen.counters.end()),
              (std::vector<int64_t>{0, 0, 1, 1, 2, 2, 3, 3}));
    // The watched line and the periodic calls, told apart.
    linesSeen = LineRecord{{}, {}, {}, linesSeen.counter};
    // Starts a new interval of four for this run, as in the loop above.
    MIR_interp_set_line_hook(&RecordLine, 4);
    MIR_interp_watch_lines(uint64_t{1} << 3, false);
    run(checked);
    EXPECT_EQ(linesSeen.periodic, (std::vector<bool>{false, true, false, false, true}));
    // The watch and the hook are set without naming a context, so they are cleared here to keep
    // later tests from calling into this record.
    MIR_interp_watch_lines(0, false);
    MIR_interp_set_line_hook(nullptr);
}

// Where a loop's step and its condition share a line (a for loop), that
// line is checked once a turn, at the head; a loop all on one line still
// checks at every turn.
TEST_F(MirInterpTest, ALineOfStepAndConditionIsCheckedOnceATurn) {
    linkInterface = nullptr;
    // i = 0 (line 1); head: i < 3 (line 2) or out; body (line 3, or none);
    // i += 1 (the step's line); back; return i (line 4).
    const auto build = [this](const std::string& name, bool body, int32_t stepLine) {
        Module(name.c_str());
        MIR_item_t f = Func("main", {MIR_T_I64}, {});
        const MIR_reg_t i = Reg(f, "i");
        const MIR_reg_t n = Reg(f, "n");
        MIR_label_t head = MIR_new_label(ctx), out = MIR_new_label(ctx);
        f->u.func->line = 1;
        Emit(f, MIR_MOV, {R(i), I(0)});
        Emit(f, MIR_MOV, {R(n), I(0)});
        Place(f, head);
        f->u.func->line = 2;
        Emit(f, MIR_BGE, {L(out), R(i), I(3)});
        if (body) {
            f->u.func->line = 3;
            Emit(f, MIR_ADD, {R(n), R(n), R(i)});
        }
        f->u.func->line = stepLine;
        Emit(f, MIR_ADD, {R(i), R(i), I(1)});
        Emit(f, MIR_JMP, {L(head)});
        Place(f, out);
        f->u.func->line = 4;
        Ret(f, {R(i)});
        End();
        Link();
        return f;
    };
    const struct {
        const char* name;
        bool body;
        int32_t stepLine;
        std::vector<int32_t> lines;
    } cases[] = {
        {"step on the condition's line", true, 2, {1, 2, 3, 2, 3, 2, 3, 2, 4}},
        {"step on a line of its own", true, 5, {1, 2, 3, 5, 2, 3, 5, 2, 3, 5, 2, 4}},
        {"the whole loop on one line", false, 2, {1, 2, 2, 2, 2, 4}},
    };
    // Set before the builds, so the functions are prepared with checks. The interval is far above
    // the 27 checks expected from the three runs together, so no periodic call comes into play.
    MIR_interp_set_line_hook(&RecordLine, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the table is made part of the module's name, giving loop0, loop1 and
        // loop2, so the three modules in one context have names of their own.
        MIR_item_t f = build(std::string("loop") + std::to_string(&c - cases), c.body, c.stepLine);
        linesSeen = LineRecord{};
        MIR_interp_watch_lines(0, true);
        MirValue result{};
        MIR_interp(ctx, f, &result, 0);
        EXPECT_EQ(result.i, 3);
        EXPECT_EQ(linesSeen.lines, c.lines);
    }
    // Clears the watch and the hook for the tests that follow, as the test before does.
    MIR_interp_watch_lines(0, false);
    MIR_interp_set_line_hook(nullptr);
}
