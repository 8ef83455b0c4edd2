#pragma once

// The code layer under the script compiler: one context, modules of items,
// functions of instructions over numbered virtual registers, linking against
// native addresses, an interpreter and an x86-64 machine-code generator. Its
// names, type numbers and instruction numbers are the ones the compiler's
// tables store (the inline operation codes of native bindings are
// instruction numbers), so they must not move. Beyond the usual operations a function carries a current source
// line that every appended instruction records, the interpreter keeps a
// chain of active calls with their lines, and each function leads back to
// the syntax node it was emitted from.
//
// Long-double forms are declared for the numbering only: the verifier
// refuses them. Every error of this layer prints its message on standard
// error and ends the process with exit code 1; the compiler emits only
// checked trees, so an error here is a compiler fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class INode;

enum MIR_type_t : uint8_t {
    MIR_T_I8,
    MIR_T_U8,
    MIR_T_I16,
    MIR_T_U16,
    MIR_T_I32,
    MIR_T_U32,
    MIR_T_I64,
    MIR_T_U64,
    MIR_T_F,
    MIR_T_D,
    MIR_T_LD,
    MIR_T_P,
    MIR_T_BLK,
    MIR_T_RBLK = MIR_T_BLK + 5,
    MIR_T_UNDEF,
    MIR_T_BOUND,
};

// X-macro of the instruction codes in their fixed order: each compare is
// followed 43 codes later by its branch form.
#define MIR_INSN_CODES(X)                                                                                      \
    X(MOV) X(FMOV) X(DMOV) X(LDMOV) X(EXT8) X(EXT16) X(EXT32) X(UEXT8) X(UEXT16) X(UEXT32) X(I2F) X(I2D)    \
    X(I2LD) X(UI2F) X(UI2D) X(UI2LD) X(F2I) X(D2I) X(LD2I) X(F2D) X(F2LD) X(D2F) X(D2LD) X(LD2F) X(LD2D)     \
    X(NEG) X(NEGS) X(FNEG) X(DNEG) X(LDNEG) X(ADD) X(ADDS) X(FADD) X(DADD) X(LDADD) X(SUB) X(SUBS) X(FSUB)   \
    X(DSUB) X(LDSUB) X(MUL) X(MULS) X(FMUL) X(DMUL) X(LDMUL) X(DIV) X(DIVS) X(UDIV) X(UDIVS) X(FDIV)         \
    X(DDIV) X(LDDIV) X(MOD) X(MODS) X(UMOD) X(UMODS) X(AND) X(ANDS) X(OR) X(ORS) X(XOR) X(XORS) X(LSH)      \
    X(LSHS) X(RSH) X(RSHS) X(URSH) X(URSHS) X(EQ) X(EQS) X(FEQ) X(DEQ) X(LDEQ) X(NE) X(NES) X(FNE) X(DNE)   \
    X(LDNE) X(LT) X(LTS) X(ULT) X(ULTS) X(FLT) X(DLT) X(LDLT) X(LE) X(LES) X(ULE) X(ULES) X(FLE) X(DLE)     \
    X(LDLE) X(GT) X(GTS) X(UGT) X(UGTS) X(FGT) X(DGT) X(LDGT) X(GE) X(GES) X(UGE) X(UGES) X(FGE) X(DGE)     \
    X(LDGE) X(JMP) X(BT) X(BTS) X(BF) X(BFS) X(BEQ) X(BEQS) X(FBEQ) X(DBEQ) X(LDBEQ) X(BNE) X(BNES) X(FBNE) \
    X(DBNE) X(LDBNE) X(BLT) X(BLTS) X(UBLT) X(UBLTS) X(FBLT) X(DBLT) X(LDBLT) X(BLE) X(BLES) X(UBLE)        \
    X(UBLES) X(FBLE) X(DBLE) X(LDBLE) X(BGT) X(BGTS) X(UBGT) X(UBGTS) X(FBGT) X(DBGT) X(LDBGT) X(BGE)       \
    X(BGES) X(UBGE) X(UBGES) X(FBGE) X(DBGE) X(LDBGE) X(CALL) X(INLINE) X(SWITCH) X(RET) X(ALLOCA) X(LABEL)

enum MIR_insn_code_t : uint16_t {
#define MIR_CODE_ENUM(name) MIR_##name,
    MIR_INSN_CODES(MIR_CODE_ENUM)
#undef MIR_CODE_ENUM
        MIR_INSN_BOUND,
};

// The distance from a compare to its branch form.
constexpr int kMirBranchOffset = MIR_BEQ - MIR_EQ;

enum MIR_op_mode_t : uint8_t {
    MIR_OP_UNDEF,
    MIR_OP_REG,
    MIR_OP_INT,
    MIR_OP_UINT,
    MIR_OP_FLOAT,
    MIR_OP_DOUBLE,
    MIR_OP_REF,
    MIR_OP_MEM,
    MIR_OP_LABEL,
};

enum MIR_item_type_t : uint8_t {
    MIR_func_item,
    MIR_proto_item,
    MIR_import_item,
    MIR_forward_item,
    MIR_bss_item,
};

using MIR_reg_t = uint32_t;
using MIR_disp_t = int64_t;
using MIR_scale_t = uint8_t;

struct MIR_context;
struct MIR_module;
struct MIR_item;
struct MIR_insn;
struct MIR_func;
struct MIR_proto;
using MIR_context_t = MIR_context*;
using MIR_module_t = MIR_module*;
using MIR_item_t = MIR_item*;
using MIR_insn_t = MIR_insn*;
using MIR_label_t = MIR_insn*;

// Argument and result slot of interpreted and array calls (16 bytes).
union MirValue {
    int64_t i;
    uint64_t u;
    float f;
    double d;
    long double ld;
    void* a;
};

struct MIR_mem_t {
    MIR_type_t type;
    MIR_scale_t scale;
    MIR_reg_t base;  // 0: none
    MIR_reg_t index; // 0: none
    MIR_disp_t disp;
};

struct MIR_op_t {
    MIR_op_mode_t mode = MIR_OP_UNDEF;
    union {
        MIR_reg_t reg;
        int64_t i;
        uint64_t u;
        float f;
        double d;
        MIR_item_t ref;
        MIR_mem_t mem;
        MIR_label_t label;
    } u{};
};

struct MIR_var_t {
    MIR_type_t type;
    const char* name;
};

// An instruction's operands, held by its context.
struct MIR_ops {
    MIR_op_t* first = nullptr;
    size_t count = 0;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    MIR_op_t& operator[](size_t i) { return first[i]; }
    const MIR_op_t& operator[](size_t i) const { return first[i]; }
    MIR_op_t* begin() { return first; }
    MIR_op_t* end() { return first + count; }
    const MIR_op_t* begin() const { return first; }
    const MIR_op_t* end() const { return first + count; }
};

// The failure a call stands for when it takes the place of a failure
// entry's call: a copied function calling itself on the way where the copy
// found that it fails (MirInline.h). The function then fails as its copy
// would have, with its own frame in the trace, so the call never comes back.
enum MIR_fails_t : uint8_t { MIR_FAILS_NONE, MIR_FAILS_NULL, MIR_FAILS_RANGE, MIR_FAILS_OTHER };

struct MIR_insn {
    MIR_insn_code_t code;
    MIR_fails_t fails = MIR_FAILS_NONE;
    // The function's current line when the instruction was appended.
    int32_t line = 0;
    MIR_ops ops;
};

struct MIR_reg_info {
    MIR_type_t type;
    std::string name;
};

struct MIRInterpCode;
struct MIRClosure;

// The targets one call through a register of a tiered function's first
// code has reached, as that code writes them at each call: the first two,
// and whether it met a third. A target is the entry a table slot or a
// function value holds.
struct MIR_call_targets {
    void* seen[2] = {nullptr, nullptr};
    int64_t more = 0;
};

// What a tiered function's entry code reads, at fixed offsets.
struct MIR_tier {
    void* target = nullptr;
    int32_t heat = 0;
    MIR_func* func = nullptr;
};

struct MIR_func {
    std::string name;
    std::vector<MIR_type_t> res_types;
    std::vector<MIR_var_t> vars; // the arguments, registers 1 to vars.size()
    std::vector<MIR_reg_info> regs; // register n is regs[n - 1]
    // While the function is built, regs by their names' hashes (open
    // addressing; 0 is a free slot), by which a new register's name is
    // checked. Refilled from regs when registers were added without it,
    // emptied when the function is finished.
    std::vector<MIR_reg_t> reg_slots;
    size_t reg_slots_entered = 0;
    std::vector<MIR_insn_t> insns;
    // The source line that the next appended instruction records.
    int32_t line = 0;
    // The function definition or function literal it was emitted from.
    INode* node = nullptr;
    // Set by generation: the entry and its machine code (0 bytes while the
    // entry is the interpreter's closure).
    void* machine_code = nullptr;
    int32_t code_size = 0;
    bool generated = false; // generation has seen it (a batch is made once)
    // Linked for generation: its address is its machine code.
    bool native = false;
    // Linked for tiered generation: machine_code is an entry that jumps
    // through tier.target, first to the code made without the passes,
    // which counts tier.heat down at its start and at its loop heads; when
    // the heat has run out at a start the function is generated again with
    // every pass (hot_code) and tier.target points there, for the calls
    // that come. A call running in the first code goes over at a loop head
    // where the heat has run out: code made with every pass from the first
    // code's form, entered at that head with the values of the call's
    // frame, takes it on (the first code the assembler writes alone only).
    bool tiered = false;
    MIR_tier tier;
    void* hot_code = nullptr;
    int32_t hot_size = 0;
    // That first code's form (its instructions, copied before the passes
    // change them, and its register count) once it is needed, and the code
    // taking calls on at its loop heads, by the head's position in it.
    bool leaves_at_loop_heads = false;
    std::vector<MIR_insn_t> first_insns;
    size_t first_regs = 0;
    std::vector<std::pair<size_t, void*>> loop_entries;
    // Code taking a call on at a loop head: the register that holds the
    // first code's frame block, which the form made before the head (0:
    // none known), and the offset of that block's frame record.
    MIR_reg_t frame_block = 0;
    int64_t frame_record = 0;
    // By call through a register of the first code's form (and of its
    // copies): what that call has reached, kept in the module's store.
    std::unordered_map<const MIR_insn*, MIR_call_targets*> call_targets;
    MIR_item_t item = nullptr;
    bool finished = false;
    // Made at link, or for a function linked for generation only when it
    // keeps the interpreter's closure or is interpreted by MIR_interp.
    MIRInterpCode* interp = nullptr;
    MIRClosure* closure = nullptr;   // made when the address is first asked for
};

struct MIRProtoCif;

struct MIR_proto {
    std::string name;
    std::vector<MIR_type_t> res_types;
    std::vector<MIR_var_t> args;
    MIRProtoCif* cif = nullptr; // made at its first native call
};

struct MIR_item {
    MIR_item_type_t item_type;
    MIR_module_t module;
    std::string name;
    union {
        MIR_func* func;
        MIR_proto* proto;
        void* address;      // import: resolved at link; bss: the block
        MIR_item_t forward; // resolved at link
    } u{};
    size_t size = 0; // bss
};

struct MIR_module {
    std::string name;
    std::vector<MIR_item_t> items;
    bool finished = false;
    bool loaded = false;
    bool linked = false;
};

// The version of this layer's interface.
double _MIR_get_api_version();

MIR_context_t MIR_init();
void MIR_finish(MIR_context_t ctx);
// Prints "MIR error: " and the message on standard error, then exit(1).
[[noreturn]] void MIR_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

MIR_module_t MIR_new_module(MIR_context_t ctx, const char* name);
void MIR_finish_module(MIR_context_t ctx);
void MIR_load_module(MIR_context_t ctx, MIR_module_t module);
// Frees a finished module: its items, instructions, the interpreter's forms,
// closures and machine code of its functions. Nothing may run or name them
// any more: no other module's code may call them, no entry of theirs may be
// held. A prototype kept (MIR_keep_item) stays.
void MIR_release_module(MIR_context_t ctx, MIR_module_t module);
// The prototype outlives its module: later modules may name it.
void MIR_keep_item(MIR_context_t ctx, MIR_item_t proto_item);
// Links every loaded module not linked yet: imports through the resolver
// (an import it cannot name is an error), forwards to the function of their
// name in their module or in a module loaded before.
// With no set_interface every function gets the interpreter's form; with
// MIR_set_gen_interface its functions are to run as machine code instead.
using MIR_import_resolver_t = void* (*)(const char* name);
void MIR_link(MIR_context_t ctx, void (*set_interface)(MIR_context_t, MIR_item_t), MIR_import_resolver_t resolver);
// The interface of functions that run as machine code: they are generated
// by the first MIR_gen or MIR_func_address after the link, and get the
// interpreter's form only where it is needed (a function the generator
// cannot make, or one handed to MIR_interp): preparing every function for
// the interpreter was a fifteenth of a batch's compile.
void MIR_set_gen_interface(MIR_context_t ctx, MIR_item_t func_item);
// The interface of functions generated in tiers (see MIR_func::tiered). A
// function turns hot only on the thread that links: the generator and the
// optimiser's stores are that thread's; on other threads its heat starts
// again and it keeps its first code there.
void MIR_set_tiered_gen_interface(MIR_context_t ctx, MIR_item_t func_item);
// Called, under the generator's lock, when a function's hot code is made.
using MIR_hot_code_hook_t = void (*)(MIR_func* func);
void MIR_set_hot_code_hook(MIR_context_t ctx, MIR_hot_code_hook_t hook);

MIR_item_t MIR_new_func_arr(MIR_context_t ctx, const char* name, size_t nres, const MIR_type_t* res_types,
                            size_t nargs, const MIR_var_t* vars);
void MIR_finish_func(MIR_context_t ctx);
MIR_reg_t MIR_new_func_reg(MIR_context_t ctx, MIR_func* func, MIR_type_t type, const char* name);
MIR_reg_t MIR_reg(MIR_context_t ctx, const char* name, MIR_func* func);
MIR_item_t MIR_new_proto_arr(MIR_context_t ctx, const char* name, size_t nres, const MIR_type_t* res_types,
                             size_t nargs, const MIR_var_t* vars);
// A repeated import name in one module gives the module's existing item.
MIR_item_t MIR_new_import(MIR_context_t ctx, const char* name);
MIR_item_t MIR_new_forward(MIR_context_t ctx, const char* name);
MIR_item_t MIR_new_bss(MIR_context_t ctx, const char* name, size_t size);

MIR_insn_t MIR_new_insn_arr(MIR_context_t ctx, MIR_insn_code_t code, size_t nops, const MIR_op_t* ops);
template <class... Ops> MIR_insn_t MIR_new_insn(MIR_context_t ctx, MIR_insn_code_t code, Ops... ops) {
    const MIR_op_t array[] = {ops...};
    return MIR_new_insn_arr(ctx, code, sizeof...(Ops), array);
}
inline MIR_insn_t MIR_new_insn(MIR_context_t ctx, MIR_insn_code_t code) { return MIR_new_insn_arr(ctx, code, 0, nullptr); }
MIR_insn_t MIR_new_ret_insn(MIR_context_t ctx, size_t nops, const MIR_op_t* ops);
MIR_insn_t MIR_new_label(MIR_context_t ctx);
void MIR_append_insn(MIR_context_t ctx, MIR_item_t func_item, MIR_insn_t insn);
void MIR_insert_insn_before(MIR_context_t ctx, MIR_item_t func_item, MIR_insn_t before, MIR_insn_t insn);

MIR_op_t MIR_new_reg_op(MIR_context_t ctx, MIR_reg_t reg);
MIR_op_t MIR_new_int_op(MIR_context_t ctx, int64_t value);
MIR_op_t MIR_new_uint_op(MIR_context_t ctx, uint64_t value);
MIR_op_t MIR_new_float_op(MIR_context_t ctx, float value);
MIR_op_t MIR_new_double_op(MIR_context_t ctx, double value);
MIR_op_t MIR_new_ref_op(MIR_context_t ctx, MIR_item_t item);
MIR_op_t MIR_new_mem_op(MIR_context_t ctx, MIR_type_t type, MIR_disp_t disp, MIR_reg_t base, MIR_reg_t index,
                        MIR_scale_t scale);
MIR_op_t MIR_new_label_op(MIR_context_t ctx, MIR_label_t label);

const char* MIR_insn_name(MIR_insn_code_t code);

// Generation: x86-64 machine code with the platform's C calling convention.
// The first MIR_gen after a link generates every linked function not
// generated yet as one batch, so the functions of a batch call each other
// directly; later calls hand back the entries made. A function with more
// than 16 arguments keeps the interpreter's closure as its entry (code size
// 0). Machine code lives until its module is released or MIR_finish, and is
// never written again.
void MIR_gen_init(MIR_context_t ctx, int gen_num);
void MIR_gen_set_optimize_level(MIR_context_t ctx, int gen_num, unsigned level);
void* MIR_gen(MIR_context_t ctx, int gen_num, MIR_item_t func_item);
void MIR_gen_finish(MIR_context_t ctx);
// A C-callable entry for calls through an interface table: subtracts the
// interface's offset from the receiver and jumps to the target, so the
// function sees the object's start. receiver counts the integer and pointer
// arguments before it (0, or 1 after a "stackret" pointer; at most 5).
void* MIR_gen_interface_entry(MIR_context_t ctx, void* target, int32_t offset, int32_t receiver);
// The return address that code taking a call on at a loop head is entered
// with: it leaves the first code's frame, whose own return address is the
// call's. Null before the first tiered batch. Generated code keeps rbp as
// its frame pointer, so a walk of its frames goes on past this address to
// the first code's frame.
const void* MIR_gen_loop_return(MIR_context_t ctx);

// Interpretation of a linked function; results get its results in order.
void MIR_interp(MIR_context_t ctx, MIR_item_t func_item, MirValue* results, size_t nargs, ...);
void MIR_interp_arr(MIR_context_t ctx, MIR_item_t func_item, MirValue* results, size_t nargs,
                    const MirValue* vals);
// Calls a native address with the values spread as the prototype says.
void MIR_call_arr(MIR_context_t ctx, MIR_item_t proto_item, void* address, MirValue* results, size_t nargs,
                  const MirValue* vals);
// The function's C-callable address: its machine code once generated (a
// function linked for generation is generated first), else a closure made
// on first request.
void* MIR_func_address(MIR_context_t ctx, MIR_item_t func_item);
// The function whose closure starts at the address; null for any other
// (machine code included: it is called as native code).
MIR_item_t MIR_func_of_address(MIR_context_t ctx, const void* address);

// The interpreter's chain of active calls on the calling thread, innermost
// first. A guard that catches a failure abandons the calls above it and
// sets the chain back to the top it saw on entry.
struct MIRInterpFrame {
    MIR_func* func;
    const void* pc; // the instruction being run (a call, once it calls)
    MIRInterpFrame* prev;
    const void* regs; // the call's registers (register n at n)
};
MIRInterpFrame* MIR_interp_top();
void MIR_interp_set_top(MIRInterpFrame* frame);
// The source line of the frame's current instruction (0 before the first).
int32_t MIR_interp_frame_line(const MIRInterpFrame* frame);
// The 64 bits of one of the frame's registers (a float in the low half).
MirValue MIR_interp_frame_reg(const MIRInterpFrame* frame, MIR_reg_t reg);

// Line checks for a debugger: a function prepared for the interpreter while
// a hook is set checks before the first instruction of every new source
// line (and of a line that a jump lands on; a line whose plain run goes
// straight on to a loop head's check of the same line is checked there
// only, once a turn) and calls the hook with the
// frame whose current line it is: at every line while the watch says so,
// at a line whose bit (line % 64) the watch's mask holds, and, periodic,
// once every interval checks. Functions prepared without a hook carry no
// check and cost nothing; set it before the first function is prepared.
// Null: none.
using MIR_line_hook_t = void (*)(MIRInterpFrame* frame, bool periodic);
void MIR_interp_set_line_hook(MIR_line_hook_t hook, int32_t interval = 10000);
MIR_line_hook_t MIR_interp_line_hook();
// Which lines call the hook (main thread; read at every check).
void MIR_interp_watch_lines(uint64_t lineMask, bool everyLine);
