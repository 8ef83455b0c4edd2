// Building and linking: the context, modules, items, instructions and
// operands. The interpreter's form of a function is made at link, when every
// reference it holds can be resolved.

#include "orlin/ir/MirContext.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Owns an item of the current module; a module must be open.
MIR_item_t NewItem(MIR_context_t ctx, MIR_item_type_t type, const char* name) {
    if (!ctx->current) MIR_error("item %s made with no module open", name);
    auto item = std::make_unique<MIR_item>();
    item->item_type = type;
    item->module = ctx->current;
    item->name = name;
    // The raw pointer is taken before the owner moves into the store. The module's list only
    // points at items, so dropping the module alone frees none of them.
    MIR_item_t raw = item.get();
    MirHome(ctx).items.push_back(std::move(item));
    ctx->current->items.push_back(raw);
    return raw;
}

// The copied variables point at names held in the home store, so the caller's array and strings
// may go as soon as this returns.
std::vector<MIR_var_t> StoreVars(MIR_context_t ctx, size_t count, const MIR_var_t* vars) {
    std::vector<MIR_var_t> stored(vars, vars + count);
    for (MIR_var_t& var : stored) var.name = MirStoreName(ctx, var.name);
    return stored;
}

// A null item and an item of another kind both end the process here, so callers use the result
// unchecked.
MIR_func* FuncOf(MIR_item_t item) {
    if (!item || item->item_type != MIR_func_item) MIR_error("instruction added to an item that is no function");
    return item->u.func;
}

// With a null resolver every import counts as undefined, and the first one ends the process.
void ResolveImports(MIR_module_t module, MIR_import_resolver_t resolver) {
    for (MIR_item_t item : module->items) {
        if (item->item_type != MIR_import_item) continue;
        item->u.address = resolver ? resolver(item->name.c_str()) : nullptr;
        if (!item->u.address) MIR_error("import of undefined item %s", item->name.c_str());
    }
}

// The function may be defined in any loaded module. A forward is bound to whichever item holds the
// name at link time and is not looked up again here.
void ResolveForwards(MIR_context_t ctx, MIR_module_t module) {
    for (MIR_item_t item : module->items) {
        if (item->item_type != MIR_forward_item) continue;
        const auto found = ctx->loadedFuncs.find(item->name);
        if (found == ctx->loadedFuncs.end()) MIR_error("forward %s is not defined", item->name.c_str());
        item->u.forward = found->second;
    }
}

} // namespace

double _MIR_get_api_version() { return 0.1; }

// Never returns: the process exits with status 1 after the message is flushed. Callers rely on
// that and carry on as if the checked condition held; MIR_reg has no return after its call.
void MIR_error(const char* format, ...) {
    std::fputs("MIR error: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
}

MIR_context_t MIR_init() { return new MIR_context; }

// Interpreter forms, closures and call interfaces are released through their own functions while
// the stores still hold their owners. The generator's state goes next, since it is reached through
// the context, which is deleted last.
void MIR_finish(MIR_context_t ctx) {
    for (auto& entry : ctx->stores) {
        for (auto& func : entry.second.funcs) {
            MirFreeInterp(func.get());
            MirFreeClosure(func.get());
        }
        for (auto& proto : entry.second.protos)
            MirFreeCif(proto.get());
    }
    MirFreeGen(ctx);
    delete ctx;
}

// Falls back to the context's own store when no module's is set, as before the first module or
// after the home module was released. The pointer may be kept because an unordered_map leaves its
// values in place when it grows; only erasing the entry ends it.
MIRModuleStore& MirHome(MIR_context_t ctx) {
    if (!ctx->home) ctx->home = &ctx->stores[nullptr];
    return *ctx->home;
}

// Null is stored as an empty name. Appending to a deque does not move its strings, so pointers
// handed out earlier hold, even for short names kept inside the string object.
const char* MirStoreName(MIR_context_t ctx, const char* name) {
    return MirHome(ctx).names.emplace_back(name ? name : "").c_str();
}

// Only one module may be open at a time. Modules are listed in the order they are made, which is
// also the order MIR_link walks and generatedModules counts.
MIR_module_t MIR_new_module(MIR_context_t ctx, const char* name) {
    if (ctx->current) MIR_error("module %s made while %s is open", name, ctx->current->name.c_str());
    auto module = std::make_unique<MIR_module>();
    module->name = name;
    ctx->current = module.get();
    ctx->home = &ctx->stores[module.get()];
    ctx->modules.push_back(std::move(module));
    return ctx->current;
}

void MIR_finish_module(MIR_context_t ctx) {
    if (!ctx->current) MIR_error("module finished with no module open");
    if (ctx->currentFunc) MIR_error("module %s finished inside function %s", ctx->current->name.c_str(),
                                    ctx->currentFunc->name.c_str());
    ctx->current->finished = true;
    ctx->current = nullptr;
    // The keys are views of the import items' names, so they must not outlive those items.
    // Clearing them also makes the next module create import items of its own.
    ctx->currentImports.clear();
}

namespace {

// Moves the owner of an object made lately from one store's list to another.
template <class T>
void MoveOwner(std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to, const T* object) {
    // The search runs from the back, where a recent object is found soon: with three entries it
    // visits 2, 1, 0. Only the owner changes place, so raw pointers to the object still hold. An
    // object not in the list leaves both lists as they were.
    for (size_t at = from.size(); at-- > 0;) {
        if (from[at].get() != object) continue;
        to.push_back(std::move(from[at]));
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
}

} // namespace

void MIR_keep_item(MIR_context_t ctx, MIR_item_t proto_item) {
    if (proto_item->item_type != MIR_proto_item)
        MIR_error("%s kept, which is no prototype", proto_item->name.c_str());
    const auto found = ctx->stores.find(proto_item->module);
    // A prototype kept once has a null module, so keeping it again finds the context's own store,
    // or none, and does nothing.
    if (found == ctx->stores.end() || found->first == nullptr) return;
    MIRModuleStore& kept = ctx->stores[nullptr];
    if (ctx->home == nullptr) ctx->home = &kept;
    MoveOwner(found->second.items, kept.items, static_cast<const MIR_item*>(proto_item));
    MoveOwner(found->second.protos, kept.protos, static_cast<const MIR_proto*>(proto_item->u.proto));
    // The argument names still point into the module's store, which is freed with the module, so
    // they are copied into the store that now owns the prototype.
    for (MIR_var_t& arg : proto_item->u.proto->args)
        arg.name = kept.names.emplace_back(arg.name).c_str();
    // The module's list still names it until the module goes; nothing asks a
    // prototype for its module.
    proto_item->module = nullptr;
}

// Everything that needs the module's items runs before its store is erased, because the erase
// frees the items and functions themselves. The module pointer is dead once this returns.
void MIR_release_module(MIR_context_t ctx, MIR_module_t module) {
    if (module == ctx->current) MIR_error("module %s released while it is open", module->name.c_str());
    const auto place =
        std::find_if(ctx->modules.begin(), ctx->modules.end(),
                     [module](const std::unique_ptr<MIR_module>& each) { return each.get() == module; });
    if (place == ctx->modules.end()) MIR_error("release of a module the context does not hold");
    for (MIR_item_t item : module->items) {
        // A kept prototype is still in this list, but its module is null, so it is passed over.
        if (item->module != module || item->item_type != MIR_func_item) continue;
        const auto named = ctx->loadedFuncs.find(item->name);
        // A module loaded later may have defined the same name and taken the entry over; that
        // newer definition must stay.
        if (named != ctx->loadedFuncs.end() && named->second == item) ctx->loadedFuncs.erase(named);
        MirForgetClosure(ctx, item->u.func);
        MirFreeInterp(item->u.func);
    }
    const auto found = ctx->stores.find(module);
    if (found != ctx->stores.end()) {
        // Kept prototypes have moved to the context's store by now, so their call interfaces are
        // not freed here.
        for (auto& proto : found->second.protos)
            MirFreeCif(proto.get());
        std::lock_guard<std::recursive_mutex> lock(ctx->genLock);
        for (void* code : found->second.code)
            MirReleaseCode(ctx, code);
        // Without this, MirHome would go on handing out the erased store. Null makes it fall back
        // to the context's own.
        if (ctx->home == &found->second) ctx->home = nullptr;
        ctx->stores.erase(found);
    }
    const auto index = static_cast<size_t>(place - ctx->modules.begin());
    // The count covers modules from the front, so it shrinks only when one of those goes. With a
    // count of 3, releasing index 1 leaves 2, while releasing index 3 leaves 3.
    if (index < ctx->generatedModules) --ctx->generatedModules;
    ctx->modules.erase(place);
}

// Loading makes the module's functions visible to forwards, and a later function of the same name
// replaces the earlier one. Loading a module twice has no further effect.
void MIR_load_module(MIR_context_t ctx, MIR_module_t module) {
    if (!module->finished) MIR_error("module %s loaded before it is finished", module->name.c_str());
    if (module->loaded) return;
    module->loaded = true;
    for (MIR_item_t item : module->items)
        if (item->item_type == MIR_func_item) ctx->loadedFuncs[item->name] = item;
}

// Handles only modules that are loaded and not yet linked, so it can be called after each new
// load. The calling thread becomes the builder.
void MIR_link(MIR_context_t ctx, void (*set_interface)(MIR_context_t, MIR_item_t), MIR_import_resolver_t resolver) {
    ctx->builder = std::this_thread::get_id();
    for (auto& module : ctx->modules) {
        if (!module->loaded || module->linked) continue;
        ResolveImports(module.get(), resolver);
        ResolveForwards(ctx, module.get());
    }
    // A second walk, so that imports and forwards of all the new modules are resolved before any
    // function is prepared or given its interface.
    for (auto& module : ctx->modules) {
        if (!module->loaded || module->linked) continue;
        module->linked = true;
        for (MIR_item_t item : module->items) {
            if (item->item_type != MIR_func_item) continue;
            const bool generated =
                set_interface == MIR_set_gen_interface || set_interface == MIR_set_tiered_gen_interface;
            // Functions meant for generation skip this work here. With a null set_interface, the
            // interpreter's form is all a function gets.
            if (!generated) MirPrepareInterp(ctx, item->u.func);
            if (set_interface) set_interface(ctx, item);
        }
    }
}

namespace {

// Enters register reg into its function's name table; false when a register
// of its name is there already.
bool EnterRegSlot(MIR_func& func, MIR_reg_t reg) {
    // Registers are numbered from 1, so 0 can mark a free slot. The mask needs a slot count that
    // is a power of two. Collisions step to the next slot and wrap: with 16 slots, a name hashed
    // to 15 tries 15, then 0, then 1. The walk ends because the table always keeps free slots.
    const std::string& name = func.regs[reg - 1].name;
    const size_t mask = func.reg_slots.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(name) & mask;; at = (at + 1) & mask) {
        MIR_reg_t& slot = func.reg_slots[at];
        if (slot == 0) {
            slot = reg;
            ++func.reg_slots_entered;
            return true;
        }
        if (func.regs[slot - 1].name == name) return false;
    }
}

// At most a quarter of the slots are taken after, so that half are only
// when the registers have doubled. A repeated name that came in without the
// table counts as entered, and only its first register is found.
void RefillRegSlots(MIR_func& func) {
    // With 8 registers, 4 * 9 = 36 gives 64 slots. MIR_new_func_reg refills next at 32 registers,
    // as 2 * 33 is more than 64, and then gets 256.
    size_t slots = 16;
    while (slots < 4 * (func.regs.size() + 1)) slots *= 2;
    func.reg_slots.assign(slots, 0);
    func.reg_slots_entered = 0;
    // Repeated names are counted too, so that the count matches the number of registers. Otherwise
    // MIR_new_func_reg would see a mismatch and rebuild the table for every new register.
    for (size_t reg = 1; reg <= func.regs.size(); ++reg)
        if (!EnterRegSlot(func, static_cast<MIR_reg_t>(reg))) ++func.reg_slots_entered;
}

} // namespace

// Leaves the function open as currentFunc until MIR_finish_func; functions do not nest.
MIR_item_t MIR_new_func_arr(MIR_context_t ctx, const char* name, size_t nres, const MIR_type_t* res_types,
                            size_t nargs, const MIR_var_t* vars) {
    if (ctx->currentFunc) MIR_error("function %s made inside function %s", name, ctx->currentFunc->name.c_str());
    MIR_item_t item = NewItem(ctx, MIR_func_item, name);
    auto func = std::make_unique<MIR_func>();
    func->name = name;
    func->item = item;
    func->res_types.assign(res_types, res_types + nres);
    func->vars = StoreVars(ctx, nargs, vars);
    for (MIR_type_t type : func->res_types)
        if (type == MIR_T_UNDEF || type >= MIR_T_BLK) MIR_error("function %s: result of no type", name);
    item->u.func = func.get();
    ctx->currentFunc = func.get();
    MirHome(ctx).funcs.push_back(std::move(func));
    // Arguments take the first registers in order, before the body can make any. Arguments of I32
    // and D become register 1 of type I64 and register 2 of type D.
    for (const MIR_var_t& var : item->u.func->vars) {
        if (var.type >= MIR_T_BLK) MIR_error("function %s: argument %s of no type", name, var.name);
        MIR_new_func_reg(ctx, item->u.func, MirRegTypeOf(var.type), var.name);
    }
    return item;
}

void MIR_finish_func(MIR_context_t ctx) {
    if (!ctx->currentFunc) MIR_error("function finished with none open");
    MirVerifyFunc(ctx->currentFunc);
    ctx->currentFunc->finished = true;
    // Swapping with an empty vector gives the memory back, which clear() would not. A register
    // added after this finds the table too small and has it rebuilt from regs.
    std::vector<MIR_reg_t>().swap(ctx->currentFunc->reg_slots);
    ctx->currentFunc->reg_slots_entered = 0;
    ctx->currentFunc = nullptr;
}

MIR_reg_t MIR_new_func_reg(MIR_context_t, MIR_func* func, MIR_type_t type, const char* name) {
    if (type != MIR_T_I64 && type != MIR_T_F && type != MIR_T_D && type != MIR_T_LD)
        MIR_error("function %s: register %s of type %s", func->name.c_str(), name, MirTypeName(type));
    // Every new register is checked against all before it, by their names'
    // table: a walk over them for each new one made the emission of a long
    // method, thousands of registers, quadratic. The table holds register
    // numbers, not names: a set of the names' copies was half the time of
    // making a register.
    if (func->reg_slots_entered != func->regs.size() || 2 * (func->regs.size() + 1) > func->reg_slots.size())
        RefillRegSlots(*func);
    // The register must be in regs first, because EnterRegSlot reads its name from there.
    func->regs.push_back({type, std::string(name)});
    const auto reg = static_cast<MIR_reg_t>(func->regs.size());
    if (!EnterRegSlot(*func, reg)) MIR_error("function %s: repeated register %s", func->name.c_str(), name);
    return reg;
}

// Walks the registers instead of using the name table, which is empty once the function is
// finished. A name that is not found ends the process.
MIR_reg_t MIR_reg(MIR_context_t, const char* name, MIR_func* func) {
    for (size_t i = 0; i < func->regs.size(); ++i)
        if (func->regs[i].name == name) return static_cast<MIR_reg_t>(i + 1);
    MIR_error("function %s has no register %s", func->name.c_str(), name);
}

// Unlike for a function, the types are stored without a check here and the arguments make no
// registers.
MIR_item_t MIR_new_proto_arr(MIR_context_t ctx, const char* name, size_t nres, const MIR_type_t* res_types,
                             size_t nargs, const MIR_var_t* vars) {
    MIR_item_t item = NewItem(ctx, MIR_proto_item, name);
    auto proto = std::make_unique<MIR_proto>();
    proto->name = name;
    proto->res_types.assign(res_types, res_types + nres);
    proto->args = StoreVars(ctx, nargs, vars);
    item->u.proto = proto.get();
    MirHome(ctx).protos.push_back(std::move(proto));
    return item;
}

// Importing a name again in the same open module gives the same item, so the resolver is asked
// once per module for it.
MIR_item_t MIR_new_import(MIR_context_t ctx, const char* name) {
    const auto found = ctx->currentImports.find(name);
    if (found != ctx->currentImports.end()) return found->second;
    MIR_item_t item = NewItem(ctx, MIR_import_item, name);
    // The key views the item's own copy of the name, since the caller's string may go before the
    // module is finished.
    ctx->currentImports.emplace(item->name, item);
    return item;
}

MIR_item_t MIR_new_forward(MIR_context_t ctx, const char* name) { return NewItem(ctx, MIR_forward_item, name); }

MIR_item_t MIR_new_bss(MIR_context_t ctx, const char* name, size_t size) {
    MIR_item_t item = NewItem(ctx, MIR_bss_item, name);
    std::vector<std::unique_ptr<uint8_t[]>>& blocks = MirHome(ctx).blocks;
    // make_unique clears the bytes to zero. A size of 0 still gets one byte, so the item has an
    // address of its own, while its recorded size stays 0.
    blocks.push_back(std::make_unique<uint8_t[]>(std::max<size_t>(size, 1)));
    item->u.address = blocks.back().get();
    item->size = size;
    return item;
}

namespace {

// A module's blocks grow from the first to the largest: most modules hold
// one class's few functions, and a full-sized first block (128 KiB, past
// the allocator's mapping threshold) was mapped, cleared and faulted in for
// each class compiled.
constexpr size_t kMirFirstOpBlock = 256;
// With the doubling in NewOps, ordinary blocks hold 256, 512, 1024, 2048 and then 4096 operands.
constexpr size_t kMirOpBlock = 4096;

// Room for n operands that stay where they are until their module goes.
MIR_op_t* NewOps(MIRModuleStore& store, size_t n) {
    // Operands of one instruction must lie side by side, so a request that does not fit starts a
    // new block and the old one's rest stays unused: with 10 free, a request for 12 leaves those
    // 10 behind. A request above the usual size, say 5000, gets a block of exactly that size.
    if (n > store.opFree) {
        const size_t doublings = std::min<size_t>(store.opBlocks.size(), 4);
        const size_t size = std::max(n, std::min(kMirOpBlock, kMirFirstOpBlock << doublings));
        store.opBlocks.push_back(std::make_unique<MIR_op_t[]>(size));
        store.opNext = store.opBlocks.back().get();
        store.opFree = size;
    }
    MIR_op_t* ops = store.opNext;
    store.opNext += n;
    store.opFree -= n;
    return ops;
}

} // namespace

// The operands are copied, so the caller's array may go. The instruction belongs to the home store
// at once, but to no function until it is appended or inserted. Its address is stable because the
// deque only grows at its end.
MIR_insn_t MIR_new_insn_arr(MIR_context_t ctx, MIR_insn_code_t code, size_t nops, const MIR_op_t* ops) {
    if (code >= MIR_INSN_BOUND) MIR_error("instruction code %d out of range", static_cast<int>(code));
    MIRModuleStore& store = MirHome(ctx);
    MIR_insn& insn = store.insns.emplace_back();
    insn.code = code;
    insn.ops.first = nops ? NewOps(store, nops) : nullptr;
    insn.ops.count = nops;
    std::copy(ops, ops + nops, insn.ops.first);
    return &insn;
}

MIR_insn_t MIR_new_ret_insn(MIR_context_t ctx, size_t nops, const MIR_op_t* ops) {
    return MIR_new_insn_arr(ctx, MIR_RET, nops, ops);
}

// A label is an instruction without operands, and jumps refer to it by its address. It marks a
// position only once it is put into a function.
MIR_insn_t MIR_new_label(MIR_context_t ctx) { return MIR_new_insn_arr(ctx, MIR_LABEL, 0, nullptr); }

void MIR_append_insn(MIR_context_t, MIR_item_t func_item, MIR_insn_t insn) {
    MIR_func* func = FuncOf(func_item);
    // The source line comes from the function's current line at this moment, not from when the
    // instruction was made.
    insn->line = func->line;
    func->insns.push_back(insn);
}

// Finding the place takes a walk over the function's instructions. Inserting A and then B before
// the same X gives A, B, X.
void MIR_insert_insn_before(MIR_context_t, MIR_item_t func_item, MIR_insn_t before, MIR_insn_t insn) {
    MIR_func* func = FuncOf(func_item);
    const auto place = std::find(func->insns.begin(), func->insns.end(), before);
    if (place == func->insns.end()) MIR_error("function %s: insertion before a foreign instruction", func->name.c_str());
    insn->line = func->line;
    func->insns.insert(place, insn);
}

MIR_op_t MIR_new_reg_op(MIR_context_t, MIR_reg_t reg) {
    MIR_op_t op;
    op.mode = MIR_OP_REG;
    op.u.reg = reg;
    return op;
}

MIR_op_t MIR_new_int_op(MIR_context_t, int64_t value) {
    MIR_op_t op;
    op.mode = MIR_OP_INT;
    op.u.i = value;
    return op;
}

MIR_op_t MIR_new_uint_op(MIR_context_t, uint64_t value) {
    MIR_op_t op;
    op.mode = MIR_OP_UINT;
    op.u.u = value;
    return op;
}

MIR_op_t MIR_new_float_op(MIR_context_t, float value) {
    MIR_op_t op;
    op.mode = MIR_OP_FLOAT;
    op.u.f = value;
    return op;
}

MIR_op_t MIR_new_double_op(MIR_context_t, double value) {
    MIR_op_t op;
    op.mode = MIR_OP_DOUBLE;
    op.u.d = value;
    return op;
}

// Only the item is recorded and its address is not read, so an import or forward can be named
// before MIR_link resolves it.
MIR_op_t MIR_new_ref_op(MIR_context_t, MIR_item_t item) {
    MIR_op_t op;
    op.mode = MIR_OP_REF;
    op.u.ref = item;
    return op;
}

MIR_op_t MIR_new_mem_op(MIR_context_t, MIR_type_t type, MIR_disp_t disp, MIR_reg_t base, MIR_reg_t index,
                        MIR_scale_t scale) {
    MIR_op_t op;
    op.mode = MIR_OP_MEM;
    // The fields are filled in the struct's order, which is not that of the parameters: scale
    // comes second and the displacement last.
    op.u.mem = {type, scale, base, index, disp};
    return op;
}

// The label need not be in a function yet, which lets a jump name a place further on.
MIR_op_t MIR_new_label_op(MIR_context_t, MIR_label_t label) {
    MIR_op_t op;
    op.mode = MIR_OP_LABEL;
    op.u.label = label;
    return op;
}

const char* MIR_insn_name(MIR_insn_code_t code) {
    static const char* const names[] = {
#define MIR_CODE_NAME(name) #name,
        MIR_INSN_CODES(MIR_CODE_NAME)
#undef MIR_CODE_NAME
    };
    // The bound is checked first, so a code outside the table gives "?" instead of a read past its
    // end.
    return code < MIR_INSN_BOUND ? names[code] : "?";
}

// Relies on the order of the type enum, where the integers come first and end at U64. The pointer
// type lies after the floating ones and is tested by itself.
bool MirIsIntType(MIR_type_t type) { return type <= MIR_T_U64 || type == MIR_T_P; }

// Any type that is not floating gives I64, pointers and the narrow integers included.
MIR_type_t MirRegTypeOf(MIR_type_t type) {
    if (type == MIR_T_F || type == MIR_T_D || type == MIR_T_LD) return type;
    return MIR_T_I64;
}

const char* MirTypeName(MIR_type_t type) {
    // The names are indexed by the type's value, so they must keep the enum's order up to P.
    static const char* const names[] = {"I8", "U8", "I16", "U16", "I32", "U32", "I64", "U64", "F", "D", "LD", "P"};
    return type <= MIR_T_P ? names[type] : type == MIR_T_UNDEF ? "UNDEF" : "BLK";
}
