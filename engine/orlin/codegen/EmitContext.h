#pragma once

// The code-generation state of one function being compiled: the function
// under construction, the operand of the expression emitted last, the
// registers and frame slots, the levels of temporaries and scopes, and the
// parameters. With it: the kind-to-type tables, typed loads and stores,
// prototypes and imports (both in process-wide tables, never emptied), and
// calls that reload variables passed by reference.

#include "orlin/analysis/bpType.h"
#include "orlin/codegen/FrameRecords.h"
#include "orlin/ir/Mir.h"

#include <cstdint>
#include <vector>

class ClassDef;
class CompileUnit;
class FunctionDef;
class IntNode;

// A variable whose value lives in a frame slot while the slot's address is
// passed to a by-reference parameter; the call reloads it.
struct TWriteBack {
    MIR_reg_t addressReg;
    int32_t slotOffset;
    MIR_reg_t variableReg;
    uint8_t kind;
};

struct TPooledRegister {
    MIR_reg_t reg;
    int32_t level;
    uint8_t scopeBound;
    uint8_t free;
};

struct TFrameSlot {
    int32_t offset;
    int32_t size;
    MIR_op_t cleanup; // MIR_OP_UNDEF: nothing to clean up
    int32_t level;
    int32_t addressReg; // -1: none
    uint8_t temporaryBound;
};

struct TOwnedValue {
    MIR_op_t value;
    int32_t level;
    uint8_t temporaryBound;
    uint8_t weak;
};

// A value the function holds while a call runs: the register holding it,
// or (reg 0) a struct's bytes at a frame slot.
struct TCallHold {
    MIR_reg_t reg = 0;
    int32_t slot = -1;
    TFrameHoldKind kind = TFrameHoldKind::Object;
    const ClassDef* layout = nullptr;
};

// Whoever knows what the function being emitted holds at each point.
class TCallHoldSource {
public:
    virtual ~TCallHoldSource() = default;
    virtual void HoldsAtCall(std::vector<TCallHold>& holds) = 0;
};

// False for the run-time entries that never fail nor run script code (the
// text entries, memset): calls of them need not note what they hold.
bool CallMayFail(const MIR_op_t& callee);

struct TCallSite {
    MIR_insn_t call;
    std::vector<TCallHold> holds;
};

// A function's variable: its register, name and signature type.
struct TVariableEntry {
    uint16_t reg;
    int16_t name;
    const bpType* type;
};

// A local variable for a debugger: its register from its declaration's
// line on (a struct's register holds the address of its bytes).
struct TLocalVariable {
    MIR_reg_t reg;
    int16_t name;
    const bpType* type;
    int32_t line;
};

// The three columns of the kind table: value type (arguments, results,
// slots), register type, and the type and move of loads and stores.
MIR_type_t ValueTypeOfKind(uint8_t kind);
MIR_type_t RegisterTypeOfKind(uint8_t kind);
// The value type of a type: P when passed by reference.
MIR_type_t ValueTypeOf(const bpType& type);
// False for kinds with nothing to load or store.
bool LoadStoreOfKind(uint8_t kind, MIR_type_t& memType, MIR_insn_code_t& move);
// "b_s_i_l_fd_p_______" by type number; "_" above.
char PrototypeLetter(MIR_type_t type);

class EmitContext {
public:
    MIR_context_t ctx = nullptr;
    MIR_op_t result;
    uint8_t resultOwned = 0;
    MIR_item_t function = nullptr;
    int32_t registerCounter = 0;
    int32_t frameSize = 0;
    uint8_t hasFrame = 0;
    MIR_reg_t framePointer = 0;
    MIR_insn_t frameSizeInsn = nullptr;
    int32_t hiddenResultReg = -1;
    uint8_t hasReceiver = 0;
    std::vector<MIR_reg_t> paramRegs;
    CompileUnit* unit = nullptr;
    int32_t scopeLevel = 0;
    int32_t temporaryLevel = 0;
    std::vector<TFrameSlot> slots;
    std::vector<TOwnedValue> owned;
    std::vector<bool> unitMap; // one per 4-byte unit; true = free
    bpType returnType;
    std::vector<TVariableEntry>* variables = nullptr;
    std::vector<TLocalVariable>* locals = nullptr;
    std::vector<TPooledRegister> pool;
    std::vector<TWriteBack> writeBacks;
    // With a source, every call notes what the function holds during it.
    TCallHoldSource* holdSource = nullptr;
    std::vector<TCallSite> callSites;

    void Append(MIR_insn_t insn);
    MIR_op_t Reg(MIR_reg_t reg) const { return MIR_new_reg_op(ctx, reg); }

    void EmitLoad(uint8_t kind, MIR_reg_t base, int32_t disp, MIR_op_t destination);
    void EmitStore(uint8_t kind, MIR_reg_t base, int32_t disp, MIR_op_t source);

    // A reference to the prototype "proto" + letters, made once per process.
    MIR_op_t Prototype(MIR_type_t resultType, int32_t count, const MIR_type_t* args, bool hiddenResult);
    MIR_op_t VoidPrototype();
    MIR_op_t Prototype1(MIR_type_t resultType, MIR_type_t arg, bool hiddenResult);
    MIR_op_t Prototype2(MIR_type_t resultType, MIR_type_t arg0, MIR_type_t arg1, bool hiddenResult);
    // The prototype of calls through a function type: hidden result for a
    // string, struct or range result, the closure for a function value,
    // then the parameters.
    MIR_op_t FunctionTypePrototype(const bpType& functionType);

    // Enters the address under the name (a later entry wins) and returns a
    // reference to an import of that name in the current module.
    MIR_op_t ImportOperand(const char* name, void* address);
    // A script function as a callee: by its code name within the module that
    // defines it, or by its entry when an earlier module already holds its
    // code (the library's classes, a game's earlier batch).
    MIR_op_t CalleeOperand(const FunctionDef* function, const std::string& codeName, bool allocating = false);

    // ops[1..]: callee, the result when the prototype has one, arguments;
    // ops[0] becomes the prototype. Appends the call, then reloads every
    // by-reference variable whose slot address is among the arguments.
    void EmitCall2(MIR_op_t* ops, MIR_op_t prototype);
    void EmitCall3(MIR_op_t* ops, MIR_op_t prototype);
    void EmitCallN(int32_t n, MIR_op_t* ops, MIR_op_t prototype);
    void EmitCallThroughType(const bpType& functionType, int32_t n, MIR_op_t* ops);

    // 64-bit registers come from the pool; float and double ones are new
    // every time.
    MIR_reg_t NewRegister(MIR_type_t type, const char* label, bool scopeBound);
    MIR_op_t ScratchRegister();
    // Gives a pooled register back once its value is dead.
    void FreeRegister(MIR_reg_t reg);
    // The slot's offset from the frame pointer; the frame (one ALLOCA at the
    // function's start) is made with the first slot.
    int32_t AllocFrameSlot(int32_t size, bool temporaryBound, MIR_op_t cleanup);
    // Makes the slot's units reusable; the frame never shrinks.
    void FreeFrameSlot(int32_t offset);
    // Bytes at the frame's end that no slot ever shares.
    int32_t GrowFrame(int32_t size);
    // Once the body is emitted: when any call holds values, the frame gets
    // its record (FrameRecords.h), linked at the start and unlinked before
    // every return, and each call first stores what it holds there.
    void FinishFrameRecord();

private:
    void EnsureFrame();
};

// Integer literal: a float constant when a float is expected (no move even
// with a target), else the integer, moved into the target when one is given.
void EmitIntLiteral(EmitContext& context, const IntNode& node, const bpType* expected, int32_t target);
