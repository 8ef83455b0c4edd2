// The meeting point with C: calls of native addresses through libffi, one
// call interface per prototype, closures that give every function a
// C-callable address which runs the interpreter, and the entry points of
// generation (the generator itself is MirGen.cpp).

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirDump.h"
#include "orlin/ir/MirOptimize.h"

#include <ffi.h>

#include <algorithm>
#include <cstdio>

struct MIRProtoCif {
    ffi_cif cif;
    std::vector<ffi_type*> args;
    // At most six integer or pointer arguments and no result or one such:
    // every value goes in a register of the platform's convention, so the
    // call is made through a plain function pointer instead of the cif.
    bool direct = false;
};

struct MIRClosure {
    ffi_closure* closure = nullptr;
    void* code = nullptr;
    ffi_cif cif;
    std::vector<ffi_type*> args;
};

namespace {

std::mutex cifLock;

constexpr size_t kDirectArgs = 6;

ffi_type* FfiType(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8: return &ffi_type_sint8;
    case MIR_T_U8: return &ffi_type_uint8;
    case MIR_T_I16: return &ffi_type_sint16;
    case MIR_T_U16: return &ffi_type_uint16;
    case MIR_T_I32: return &ffi_type_sint32;
    case MIR_T_U32: return &ffi_type_uint32;
    case MIR_T_I64: return &ffi_type_sint64;
    case MIR_T_U64: return &ffi_type_uint64;
    case MIR_T_F: return &ffi_type_float;
    case MIR_T_D: return &ffi_type_double;
    case MIR_T_P: return &ffi_type_pointer;
    default: MIR_error("type %s cannot cross into native code", MirTypeName(type));
    }
}

void Prepare(ffi_cif* cif, std::vector<ffi_type*>& argTypes, const std::vector<MIR_type_t>& results,
             const std::vector<MIR_var_t>& args, const std::string& name) {
    if (results.size() > 1) MIR_error("%s: native code takes at most one result", name.c_str());
    argTypes.clear();
    for (const MIR_var_t& arg : args) argTypes.push_back(FfiType(arg.type));
    ffi_type* result = results.empty() ? &ffi_type_void : FfiType(results[0]);
    if (ffi_prep_cif(cif, FFI_DEFAULT_ABI, static_cast<unsigned>(argTypes.size()), result, argTypes.data()) != FFI_OK)
        MIR_error("%s: no native call interface", name.c_str());
}

// A C call arrives: widen the arguments, interpret, narrow the result.
void ClosureEntry(ffi_cif*, void* ret, void** args, void* user) {
    MIR_func* func = static_cast<MIR_func*>(user);
    MirReg values[kMirMaxCallArgs];
    for (size_t i = 0; i < func->vars.size(); ++i) {
        const MIR_type_t type = func->vars[i].type;
        const void* p = args[i];
        values[i].i = 0;
        switch (type) {
        case MIR_T_I8: values[i].i = *static_cast<const int8_t*>(p); break;
        case MIR_T_U8: values[i].i = *static_cast<const uint8_t*>(p); break;
        case MIR_T_I16: values[i].i = *static_cast<const int16_t*>(p); break;
        case MIR_T_U16: values[i].i = *static_cast<const uint16_t*>(p); break;
        case MIR_T_I32: values[i].i = *static_cast<const int32_t*>(p); break;
        case MIR_T_U32: values[i].i = *static_cast<const uint32_t*>(p); break;
        case MIR_T_F: values[i].f = *static_cast<const float*>(p); break;
        case MIR_T_D: values[i].d = *static_cast<const double*>(p); break;
        default: values[i].i = *static_cast<const int64_t*>(p); break;
        }
    }
    MirReg results[4];
    MirRun(func, results, values);
    if (func->res_types.empty()) return;
    const MIR_type_t type = func->res_types[0];
    if (type == MIR_T_F) *static_cast<float*>(ret) = results[0].f;
    else if (type == MIR_T_D) *static_cast<double*>(ret) = results[0].d;
    else *static_cast<ffi_sarg*>(ret) = MirNormalize(type, results[0].i);
}

} // namespace

void MirEnsureCif(MIR_proto* proto) {
    std::lock_guard<std::mutex> lock(cifLock);
    if (proto->cif) return;
    auto* cif = new MIRProtoCif;
    Prepare(&cif->cif, cif->args, proto->res_types, proto->args, proto->name);
    const auto integer = [](const MIR_var_t& arg) { return MirIsIntType(arg.type); };
    cif->direct = proto->args.size() <= kDirectArgs && std::all_of(proto->args.begin(), proto->args.end(), integer) &&
                  std::all_of(proto->res_types.begin(), proto->res_types.end(), MirIsIntType);
    proto->cif = cif;
}

void MirFreeCif(MIR_proto* proto) {
    delete proto->cif;
    proto->cif = nullptr;
}

// The direct call names the native by a type of its own: the convention
// makes the two alike for the values passed, which the function-type check
// of the sanitizer cannot know.
__attribute__((no_sanitize("function"))) void MirNativeCall(MIR_proto* proto, void* address, MirReg* results,
                                                            const MirReg* args) {
    if (!address) MIR_error("call of a null address through %s", proto->name.c_str());
    if (proto->cif->direct) {
        // The arguments come narrowed to their types, as the convention
        // wants them; the registers past the last are not read.
        const size_t n = proto->args.size();
        const auto arg = [&](size_t i) { return i < n ? args[i].u : 0; };
        using Direct = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
        const uint64_t ret = reinterpret_cast<Direct>(address)(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
        if (!proto->res_types.empty()) results[0].i = MirNormalize(proto->res_types[0], static_cast<int64_t>(ret));
        return;
    }
    void* values[kMirMaxCallArgs];
    for (size_t i = 0; i < proto->args.size(); ++i) values[i] = const_cast<MirReg*>(&args[i]);
    union {
        ffi_sarg integer;
        float f;
        double d;
    } ret{};
    ffi_call(&proto->cif->cif, reinterpret_cast<void (*)()>(address), &ret, values);
    if (proto->res_types.empty()) return;
    const MIR_type_t type = proto->res_types[0];
    results[0].i = 0;
    if (type == MIR_T_F) results[0].f = ret.f;
    else if (type == MIR_T_D) results[0].d = ret.d;
    else results[0].i = MirNormalize(type, ret.integer);
}

void* MIR_func_address(MIR_context_t ctx, MIR_item_t func_item) {
    if (func_item->item_type != MIR_func_item) MIR_error("address of %s, which is no function", func_item->name.c_str());
    MIR_func* func = func_item->u.func;
    if (func->native && !func->generated) return MIR_gen(ctx, 0, func_item);
    if (func->code_size > 0) return func->machine_code;
    std::lock_guard<std::mutex> lock(ctx->closureLock);
    if (func->closure) return func->closure->code;
    auto* closure = new MIRClosure;
    Prepare(&closure->cif, closure->args, func->res_types, func->vars, func->name);
    closure->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &closure->code));
    if (!closure->closure ||
        ffi_prep_closure_loc(closure->closure, &closure->cif, ClosureEntry, func, closure->code) != FFI_OK)
        MIR_error("%s: no closure", func->name.c_str());
    func->closure = closure;
    ctx->closures[closure->code] = func_item;
    return closure->code;
}

MIR_item_t MIR_func_of_address(MIR_context_t ctx, const void* address) {
    std::lock_guard<std::mutex> lock(ctx->closureLock);
    const auto found = ctx->closures.find(address);
    return found == ctx->closures.end() ? nullptr : found->second;
}

std::atomic<uint64_t>& MirClosureEpoch() {
    static std::atomic<uint64_t> epoch{1};
    return epoch;
}

void MirFreeClosure(MIR_func* func) {
    if (!func->closure) return;
    MirClosureEpoch().fetch_add(1, std::memory_order_release);
    ffi_closure_free(func->closure->closure);
    delete func->closure;
    func->closure = nullptr;
}

void MirForgetClosure(MIR_context_t ctx, MIR_func* func) {
    std::lock_guard<std::mutex> lock(ctx->closureLock);
    if (func->closure) ctx->closures.erase(func->closure->code);
    MirFreeClosure(func);
}

void MIR_call_arr(MIR_context_t ctx, MIR_item_t proto_item, void* address, MirValue* results, size_t nargs,
                  const MirValue* vals) {
    if (proto_item->item_type != MIR_proto_item) MIR_error("array call through %s, which is no prototype", proto_item->name.c_str());
    MIR_proto* proto = proto_item->u.proto;
    if (nargs != proto->args.size()) MIR_error("array call through %s with %zu arguments", proto->name.c_str(), nargs);
    MirReg args[kMirMaxCallArgs];
    for (size_t i = 0; i < nargs; ++i) {
        args[i].i = 0;
        if (proto->args[i].type == MIR_T_F) args[i].f = vals[i].f;
        else if (proto->args[i].type == MIR_T_D) args[i].d = vals[i].d;
        else args[i].i = vals[i].i;
    }
    MirReg regs[4];
    if (MIR_item_t own = MIR_func_of_address(ctx, address)) {
        MirRun(own->u.func, regs, args);
    } else {
        MirEnsureCif(proto);
        MirNativeCall(proto, address, regs, args);
    }
    for (size_t i = 0; results && i < proto->res_types.size(); ++i) {
        results[i] = MirValue{};
        if (proto->res_types[i] == MIR_T_F) results[i].f = regs[i].f;
        else if (proto->res_types[i] == MIR_T_D) results[i].d = regs[i].d;
        else results[i].i = regs[i].i;
    }
}

void MIR_gen_init(MIR_context_t, int) {}
void MIR_gen_set_optimize_level(MIR_context_t, int, unsigned) {}
void MIR_gen_finish(MIR_context_t) {}

void MIR_set_gen_interface(MIR_context_t, MIR_item_t func_item) {
    MIR_func* func = func_item->u.func;
    if (!func->finished) MIR_error("function %s linked before it is finished", func->name.c_str());
    func->native = true;
}

void MIR_set_tiered_gen_interface(MIR_context_t ctx, MIR_item_t func_item) {
    MIR_set_gen_interface(ctx, func_item);
    func_item->u.func->tiered = true;
}

void MIR_set_hot_code_hook(MIR_context_t ctx, MIR_hot_code_hook_t hook) {
    ctx->hotCodeHook = hook;
}

void* MIR_gen(MIR_context_t ctx, int, MIR_item_t func_item) {
    if (func_item->item_type != MIR_func_item) MIR_error("generation of %s, which is no function", func_item->name.c_str());
    MIR_func* func = func_item->u.func;
    if (!func_item->module->linked) MIR_error("function %s generated before it is linked", func->name.c_str());
    std::lock_guard<std::recursive_mutex> lock(ctx->genLock);
    if (!func->generated) {
        std::vector<MIR_func*> batch, kept;
        for (size_t m = ctx->generatedModules; m < ctx->modules.size(); ++m) {
            const MIR_module* module = ctx->modules[m].get();
            if (!module->linked) continue;
            for (MIR_item_t item : module->items) {
                if (item->item_type != MIR_func_item || item->u.func->generated) continue;
                item->u.func->generated = true;
                if (MirCanGenerate(item->u.func)) batch.push_back(item->u.func);
                else kept.push_back(item->u.func);
            }
            if (m == ctx->generatedModules) ++ctx->generatedModules;
        }
        for (MIR_func* each : batch) {
            // A tiered function gets the passes when it turns hot.
            if (!each->tiered) MirOptimize(ctx, each);
            if (MirDumpWanted(each)) std::fputs(MirDumpText(each).c_str(), stderr);
        }
        MirGenerateBatch(ctx, batch);
        // Those the generator cannot make keep the interpreter; prepared
        // after the batch, their calls of it go to its machine code.
        for (MIR_func* interpreted : kept) MirPrepareInterp(ctx, interpreted);
    }
    if (func->code_size > 0) return func->machine_code;
    func->machine_code = MIR_func_address(ctx, func_item);
    return func->machine_code;
}

void* MIR_gen_interface_entry(MIR_context_t ctx, void* target, int32_t offset, int32_t receiver) {
    if (receiver < 0 || receiver > 5) MIR_error("interface entry with its receiver in argument register %d", receiver);
    std::lock_guard<std::recursive_mutex> lock(ctx->genLock);
    return MirGenerateAdjustor(ctx, target, offset, receiver);
}
