// Filling the dispatch tables of script classes and making the receiver-
// adjusting entries of interface slots: for generated code a thunk of the
// generator, for interpreted functions libffi closures.

#include "orlin/codegen/DispatchTables.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/DevirtualisedCalls.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"

#include <ffi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Native values below this name inline operations, not addresses.
constexpr uintptr_t kFirstNativeAddress = 2000;
constexpr int32_t kMaxEntryArgs = 64;

struct NativeEntry {
    const ClassDef* owner = nullptr;
    ffi_closure* closure = nullptr;
    void* code = nullptr;
    ffi_cif cif{};
    std::vector<ffi_type*> argTypes;
    TNativeEntryShape shape{};
    void* target = nullptr; // the function's own entry
};

// Never destroyed: classes kept until exit free their entries after the
// statics of this file are gone.
std::vector<std::unique_ptr<NativeEntry>>& Entries() {
    static auto* entries = new std::vector<std::unique_ptr<NativeEntry>>();
    return *entries;
}

ffi_type* FfiType(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8: return &ffi_type_sint8;
    case MIR_T_U8: return &ffi_type_uint8;
    case MIR_T_I16: return &ffi_type_sint16;
    case MIR_T_U16: return &ffi_type_uint16;
    case MIR_T_I32: return &ffi_type_sint32;
    case MIR_T_U32: return &ffi_type_uint32;
    case MIR_T_F: return &ffi_type_float;
    case MIR_T_D: return &ffi_type_double;
    case MIR_T_I64: case MIR_T_U64: return &ffi_type_sint64;
    default: return &ffi_type_pointer;
    }
}

// The arguments are copied to this call's own frame before the receiver
// moves, so an entry called again from inside the function sees its own.
void AdjustingHandler(ffi_cif* cif, void* ret, void** args, void* user) {
    auto* entry = static_cast<NativeEntry*>(user);
    void* values[kMaxEntryArgs];
    const unsigned count = std::min<unsigned>(cif->nargs, kMaxEntryArgs);
    std::copy(args, args + count, values);
    uint64_t receiver = 0;
    if (entry->shape.receiverIndex >= 0) {
        std::memcpy(&receiver, args[entry->shape.receiverIndex], sizeof receiver);
        receiver -= static_cast<uint64_t>(entry->shape.adjustment);
        values[entry->shape.receiverIndex] = &receiver;
    }
    ffi_call(cif, reinterpret_cast<void (*)()>(entry->target), ret, values);
}

// The entry the function's own slot holds: a native's address, generated
// code, or the closure that interprets it.
void* OwnEntry(FunctionDef* function) {
    if (function == nullptr) return nullptr;
    const auto native = reinterpret_cast<uintptr_t>(function->nativeEntry);
    if (native >= kFirstNativeAddress) return function->nativeEntry;
    TFunctionRuntime* runtime = FunctionRuntime(function);
    if (runtime == nullptr || runtime->mainItem == nullptr) return nullptr;
    if (runtime->mainEntry != nullptr && !ScriptInterpretation()) return runtime->mainEntry;
    return MIR_func_address(ScriptMirContext(), runtime->mainItem);
}

// Generated code's interface entry: subtract the offset from the receiver
// and jump; null when the function is interpreted or its receiver is not
// in an argument register.
void* GeneratedEntry(NativeEntry& entry, const TFunctionRuntime* runtime) {
    if (ScriptInterpretation() || runtime->mainEntry == nullptr || entry.target != runtime->mainEntry) return nullptr;
    if (entry.shape.receiverIndex < 0) return nullptr;
    int32_t position = 0;
    for (int32_t i = 0; i < entry.shape.receiverIndex; ++i)
        if (entry.shape.args[i] != MIR_T_F && entry.shape.args[i] != MIR_T_D) ++position;
    if (position > 5) return nullptr;
    entry.code = MIR_gen_interface_entry(ScriptMirContext(), entry.target, entry.shape.adjustment, position);
    return entry.code;
}

} // namespace

int32_t VirtualSlotOffset(const FunctionDef* function) {
    if (function == nullptr || function->slot < 0 || function->virtualKind == 0) return -1;
    return function->slot * 8;
}

int32_t InterfaceSlotOffset(const IFunctionDef* method) {
    return method == nullptr || method->slot < 0 ? -1 : method->slot * 8;
}

int32_t InterfaceObjectOffset(const ClassDef* owner, const ClassDef* implemented) {
    if (owner == nullptr) return -1;
    for (size_t i = 0; i < owner->interfaces.size() && i < owner->interfaceOffsets.size(); ++i)
        if (owner->interfaces[i] == implemented) return owner->interfaceOffsets[i];
    return -1;
}

void** PrimaryDispatchTable(const ClassDef* owner) {
    if (owner == nullptr || owner->isStruct != 0 || owner->runtimeTables.empty()) return nullptr;
    return owner->runtimeTables.front().get() + 1;
}

void** InterfaceDispatchTable(const ClassDef* owner, size_t index) {
    if (owner == nullptr || owner->isStruct != 0 || index + 1 >= owner->runtimeTables.size()) return nullptr;
    return owner->runtimeTables[index + 1].get() + 1;
}

void BuildDispatchTables(ClassDef& owner) {
    void** primary = PrimaryDispatchTable(&owner);
    if (primary == nullptr || !owner.typeParams.empty()) return;
    // Before any object of the class exists, so no direct call can meet one.
    NoteOverrides(owner);
    // The word before each table leads the run-time cast to the class's
    // records: the class's own locator, then one per interface.
    owner.BuildTypeRecord();
    for (size_t i = 0; i < owner.runtimeTables.size() && i < owner.objectLocators.size(); ++i)
        owner.runtimeTables[i][0] = owner.objectLocators[i];
    for (size_t slot = 0; slot < owner.vtableFunctions.size(); ++slot)
        if (void* entry = OwnEntry(owner.vtableFunctions[slot])) primary[slot] = entry;
    // The destructor and the deleting destructor share one entry: the
    // release frees the memory itself.
    if (owner.vtableFunctions.size() >= 2) primary[1] = primary[0];
    for (size_t i = 0; i < owner.interfaceTables.size(); ++i) {
        void** table = InterfaceDispatchTable(&owner, i);
        if (table == nullptr) continue;
        const int32_t offset = i < owner.interfaceOffsets.size() ? owner.interfaceOffsets[i] : 0;
        const std::vector<FunctionDef*>& functions = owner.interfaceTables[i];
        for (size_t slot = 0; slot < functions.size(); ++slot) {
            if (table[slot] != nullptr || functions[slot] == nullptr) continue;
            table[slot] = MakeNativeEntry(functions[slot], offset, &owner);
        }
    }
}

void* MakeNativeEntry(FunctionDef* function, int32_t adjustment, ClassDef* owner) {
    // The entries go with their class.
    static const bool freedWithTheirClass = (SetClassReleaseHook(&FreeNativeEntries), true);
    (void)freedWithTheirClass;
    void* target = OwnEntry(function);
    if (target == nullptr) return nullptr;
    auto entry = std::make_unique<NativeEntry>();
    entry->owner = owner;
    entry->target = target;
    entry->shape.adjustment = adjustment;
    entry->shape.receiverIndex = -1;
    entry->shape.result = MIR_T_UNDEF;
    TFunctionRuntime* runtime = FunctionRuntime(function);
    const MIR_func* func = runtime != nullptr && runtime->mainItem != nullptr ? runtime->mainItem->u.func : nullptr;
    if (func == nullptr) return target; // a native: its address serves every view
    for (size_t i = 0; i < func->vars.size(); ++i) {
        entry->shape.args.push_back(func->vars[i].type);
        if (func->vars[i].name != nullptr && std::strcmp(func->vars[i].name, "thisArg") == 0)
            entry->shape.receiverIndex = static_cast<int32_t>(i);
    }
    if (!func->res_types.empty()) entry->shape.result = func->res_types.front();
    if (entry->shape.args.size() > static_cast<size_t>(kMaxEntryArgs)) return nullptr;
    if (void* thunk = GeneratedEntry(*entry, runtime)) {
        Entries().push_back(std::move(entry));
        return thunk;
    }
    for (MIR_type_t type : entry->shape.args) entry->argTypes.push_back(FfiType(type));
    ffi_type* result = entry->shape.result == MIR_T_UNDEF ? &ffi_type_void : FfiType(entry->shape.result);
    if (ffi_prep_cif(&entry->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(entry->argTypes.size()), result,
                     entry->argTypes.data()) != FFI_OK)
        return nullptr;
    entry->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &entry->code));
    if (entry->closure == nullptr) return nullptr;
    if (ffi_prep_closure_loc(entry->closure, &entry->cif, AdjustingHandler, entry.get(), entry->code) != FFI_OK) {
        ffi_closure_free(entry->closure);
        return nullptr;
    }
    void* code = entry->code;
    Entries().push_back(std::move(entry));
    return code;
}

void FreeNativeEntries(const ClassDef* owner) {
    auto& entries = Entries();
    for (auto& entry : entries)
        if (entry->owner == owner && entry->closure) ffi_closure_free(entry->closure);
    entries.erase(std::remove_if(entries.begin(), entries.end(), [owner](const auto& e) { return e->owner == owner; }),
                  entries.end());
}

bool NativeEntryShape(const void* address, TNativeEntryShape& shape) {
    for (const auto& entry : Entries()) {
        if (entry->code != address) continue;
        shape = entry->shape;
        return true;
    }
    return false;
}
