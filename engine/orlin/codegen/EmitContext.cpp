// The kind tables, typed loads and stores, prototypes, imports and calls of
// the emission framework.

#include "orlin/codegen/EmitContext.h"

#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/StringArena.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptWorld.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Argument names "v0", "v1"... kept for the life of the process; the first
// 16 are shared by every prototype.
const char* ArgumentName(int32_t position) {
    static const char* cached[16] = {};
    // Positions from 16 up have no cached pointer, so each request builds the name again and hands
    // it to the arena.
    if (position < 16 && cached[position]) return cached[position];
    const std::string name = "v" + std::to_string(position);
    const char* stored = ProcessStringArena().Store(name);
    if (position < 16) cached[position] = stored;
    return stored;
}

// A struct-like result passed by reference is only an address, so it comes back as an ordinary P
// result and needs no leading pointer argument.
bool HasHiddenResult(const bpType& returnType) { return returnType.IsStructLike() && !returnType.isRef; }

} // namespace

// Strings, structs and ranges count as P here because they travel as the address of their bytes. A
// kind outside the table gives MIR_T_UNDEF, which the prototype code reads as "no result".
MIR_type_t ValueTypeOfKind(uint8_t kind) {
    switch (kind) {
    case kTypeBool: case kTypeByte: return MIR_T_I8;
    case kTypeInt: case kTypeChar: case kTypeEnum: return MIR_T_I32;
    case kTypeFloat: return MIR_T_F;
    case kTypeDouble: return MIR_T_D;
    case kTypeLong: return MIR_T_I64;
    case kTypeString: case kTypeStruct: case kTypeRange: case kTypeClass: case kTypeArray: case kTypeFuncPtr:
    case kTypeMemFuncPtr: case kTypeFunc: case kTypeClassValue: case kTypeIntPtr:
        return MIR_T_P;
    default: return MIR_T_UNDEF;
    }
}

// MIR registers hold integers and addresses only as 64-bit values, so every narrower type widens:
// a bool is I8 in memory and as an argument, but I64 in its register.
MIR_type_t RegisterTypeOfKind(uint8_t kind) {
    const MIR_type_t value = ValueTypeOfKind(kind);
    if (value == MIR_T_UNDEF || value == MIR_T_F || value == MIR_T_D) return value;
    return MIR_T_I64;
}

MIR_type_t ValueTypeOf(const bpType& type) { return type.isRef ? MIR_T_P : ValueTypeOfKind(type.kind); }

bool LoadStoreOfKind(uint8_t kind, MIR_type_t& memType, MIR_insn_code_t& move) {
    // These kinds have a value type (P), but it describes their address. A single move would copy
    // that pointer-sized word instead of the value, so they are refused before the table is asked.
    if (kind == kTypeString || kind == kTypeStruct || kind == kTypeRange) return false;
    memType = ValueTypeOfKind(kind);
    if (memType == MIR_T_UNDEF) return false;
    move = memType == MIR_T_F ? MIR_FMOV : memType == MIR_T_D ? MIR_DMOV : MIR_MOV;
    return true;
}

// One letter a type: the unsigned kinds and the wide double have letters of
// their own, so that a prototype with a bool result is never taken for the
// one with no result ("_") and the same arguments.
char PrototypeLetter(MIR_type_t type) {
    static const char letters[] = "bBsSiIlLfdxp012345_";
    // sizeof counts the terminating zero, hence the minus one: 19 letters, indexes 0 to 18.
    return type < sizeof letters - 1 ? letters[type] : '_';
}

void EmitContext::Append(MIR_insn_t insn) { MIR_append_insn(ctx, function, insn); }

void EmitContext::EmitLoad(uint8_t kind, MIR_reg_t base, int32_t disp, MIR_op_t destination) {
    MIR_type_t memType;
    MIR_insn_code_t move;
    // A kind with nothing to load appends no instruction and leaves the destination register as it
    // was.
    if (!LoadStoreOfKind(kind, memType, move)) return;
    Append(MIR_new_insn(ctx, move, destination, MIR_new_mem_op(ctx, memType, disp, base, 0, 0)));
}

void EmitContext::EmitStore(uint8_t kind, MIR_reg_t base, int32_t disp, MIR_op_t source) {
    MIR_type_t memType;
    MIR_insn_code_t move;
    if (!LoadStoreOfKind(kind, memType, move)) return;
    Append(MIR_new_insn(ctx, move, MIR_new_mem_op(ctx, memType, disp, base, 0, 0), source));
}

// The name is the whole cache key, so it must spell out everything that sets two prototypes apart.
// An I32 result with arguments P and I32 gives "protoipi". hiddenResult only adds "_s"; it adds no
// argument, so the caller must already have put the result pointer first in args.
MIR_op_t EmitContext::Prototype(MIR_type_t resultType, int32_t count, const MIR_type_t* args, bool hiddenResult) {
    std::string name = "proto";
    name += PrototypeLetter(resultType);
    for (int32_t i = 0; i < count; ++i) name += PrototypeLetter(args[i]);
    if (hiddenResult) name += "_s";
    uintptr_t& cached = PrototypeTable().FindOrInsert(name);
    if (!cached) {
        std::vector<MIR_var_t> vars;
        try {
            vars.resize(static_cast<size_t>(count));
        } catch (const std::bad_alloc&) {
            std::fputs("varr: no memory\n", stderr);
            std::exit(1);
        }
        for (int32_t i = 0; i < count; ++i) vars[i] = {args[i], ArgumentName(i)};
        // With a count of 0 the result type passed by address below is not used.
        const size_t results = resultType == MIR_T_UNDEF ? 0 : 1;
        MIR_item_t made =
            MIR_new_proto_arr(ctx, name.c_str(), results, &resultType, vars.size(), vars.data());
        // Later batches call through it after this one's module is freed.
        MIR_keep_item(ctx, made);
        cached = reinterpret_cast<uintptr_t>(made);
    }
    return MIR_new_ref_op(ctx, reinterpret_cast<MIR_item_t>(cached));
}

MIR_op_t EmitContext::VoidPrototype() { return Prototype(MIR_T_UNDEF, 0, nullptr, false); }

MIR_op_t EmitContext::Prototype1(MIR_type_t resultType, MIR_type_t arg, bool hiddenResult) {
    return Prototype(resultType, 1, &arg, hiddenResult);
}

MIR_op_t EmitContext::Prototype2(MIR_type_t resultType, MIR_type_t arg0, MIR_type_t arg1, bool hiddenResult) {
    const MIR_type_t args[] = {arg0, arg1};
    return Prototype(resultType, 2, args, hiddenResult);
}

// The last entry of args is the return type and those before it are the parameters; an empty list
// stands for a default return type. A function value taking an int and returning a string passes
// result pointer, closure, int: "proto_ppi_s". Callers must order their operands the same way.
MIR_op_t EmitContext::FunctionTypePrototype(const bpType& functionType) {
    const bpType returnType = functionType.args.empty() ? bpType() : functionType.args.back();
    const bool hidden = HasHiddenResult(returnType);
    std::vector<MIR_type_t> args;
    if (hidden) args.push_back(MIR_T_P);
    if (functionType.kind == kTypeFunc) args.push_back(MIR_T_P);
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < functionType.args.size(); ++i) args.push_back(ValueTypeOf(functionType.args[i]));
    const MIR_type_t resultType = hidden ? MIR_T_UNDEF : ValueTypeOf(returnType);
    return Prototype(resultType, static_cast<int32_t>(args.size()), args.data(), hidden);
}

MIR_op_t EmitContext::ImportOperand(const char* name, void* address) {
    // Overloads share their qualified name: each address after the first
    // under a name is imported under the name and the address, so a call
    // reaches the overload it chose, not the one imported last.
    const auto entry = reinterpret_cast<uintptr_t>(address);
    uintptr_t& named = ImportTable().FindOrInsert(name);
    // The first address keeps the plain name for good. If F was entered with 0x1000, a later
    // 0x2000 goes under "F@2000", while 0x1000 still finds plain F.
    if (named == 0 || named == entry) {
        named = entry;
        return MIR_new_ref_op(ctx, MIR_new_import(ctx, name));
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "@%llx", static_cast<unsigned long long>(entry));
    const std::string distinct = std::string(name) + suffix;
    ImportTable().FindOrInsert(distinct) = entry;
    return MIR_new_ref_op(ctx, MIR_new_import(ctx, distinct.c_str()));
}

// Code already linked in another module is reached by its entry address. Otherwise the callee is a
// forward by name, which the current module must come to define; a function with no item yet is
// therefore queued on the unit.
MIR_op_t EmitContext::CalleeOperand(const FunctionDef* function, const std::string& codeName, bool allocating) {
    const auto* runtime = static_cast<const TFunctionRuntime*>(function->compiledCode);
    const MIR_item_t item = runtime ? (allocating ? runtime->allocItem : runtime->mainItem) : nullptr;
    void* entry = runtime ? (allocating ? runtime->allocEntry : runtime->mainEntry) : nullptr;
    if (item && entry && item->module != CurrentMirModule()) return ImportOperand(codeName.c_str(), entry);
    if (!item && unit) unit->AddFunction(const_cast<FunctionDef*>(function));
    return MIR_new_ref_op(ctx, MIR_new_forward(ctx, codeName.c_str()));
}

// The count passed on includes the prototype and the callee, so two further operands make 4; a
// result, if there is one, is among them.
void EmitContext::EmitCall2(MIR_op_t* ops, MIR_op_t prototype) { EmitCallN(4, ops, prototype); }
void EmitContext::EmitCall3(MIR_op_t* ops, MIR_op_t prototype) { EmitCallN(5, ops, prototype); }

void EmitContext::EmitCallN(int32_t n, MIR_op_t* ops, MIR_op_t prototype) {
    ops[0] = prototype;
    const MIR_insn_t call = MIR_new_insn_arr(ctx, MIR_CALL, static_cast<size_t>(n), ops);
    Append(call);
    // The holds are taken at this point, before the reloads below, so they describe what the
    // function has while the call runs.
    if (holdSource && CallMayFail(ops[1])) {
        callSites.push_back({call, {}});
        holdSource->HoldsAtCall(callSites.back().holds);
    }
    if (writeBacks.empty()) return;
    // Operands 0 and 1 are the prototype and the callee.
    for (int32_t i = 2; i < n; ++i) {
        if (ops[i].mode != MIR_OP_REG) continue;
        for (auto entry = writeBacks.begin(); entry != writeBacks.end(); ++entry) {
            if (entry->addressReg != ops[i].u.reg) continue;
            // The callee may have changed the slot, so the register copy is stale until this load.
            // The entry is then dropped, or a later call using the same address register would
            // overwrite the variable with an old slot value.
            EmitLoad(entry->kind, framePointer, entry->slotOffset, Reg(entry->variableReg));
            writeBacks.erase(entry);
            // erase invalidates the iterator, so the search must stop here.
            break;
        }
    }
}

void EmitContext::EmitCallThroughType(const bpType& functionType, int32_t n, MIR_op_t* ops) {
    EmitCallN(n, ops, FunctionTypePrototype(functionType));
}

void EmitIntLiteral(EmitContext& context, const IntNode& node, const bpType* expected, int32_t target) {
    if (expected && expected->kind == kTypeFloat) {
        // The conversion rounds to float precision: 16777217 becomes 16777216. The target stays
        // unwritten, so callers must read context.result.
        context.result = MIR_new_float_op(context.ctx, static_cast<float>(node.value));
        return;
    }
    const MIR_op_t constant = MIR_new_int_op(context.ctx, node.value);
    // A negative target means none: the constant itself becomes the operand and no instruction is
    // emitted.
    if (target < 0) {
        context.result = constant;
        return;
    }
    context.result = context.Reg(static_cast<MIR_reg_t>(target));
    context.Append(MIR_new_insn(context.ctx, MIR_MOV, context.result, constant));
}
