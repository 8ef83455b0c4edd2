// The machine-code generator: every function of a batch is lowered onto
// asmjit's x86-64 compiler (MirLowering.h), whose register allocator and
// calling-convention handling give SysV entries, but the first code of a
// tiered function, which the assembler writes alone (MirBaseline.h); the
// batch's code goes into memory of asmjit's runtime in one write. The
// runtime maps its code twice (dual mapping): the executable view is never
// writable, so code that may be running on another thread is never touched,
// and memory once handed out is never handed out again before its module is
// released (when nothing may run it any more). Here: the walk over a
// function's instructions and the batch.

#include "orlin/ir/MirBaseline.h"
#include "orlin/ir/MirDump.h"
#include "orlin/ir/MirInline.h"
#include "orlin/ir/MirLowering.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_map>

using namespace asmjit;

struct MIRGenState {
    JitRuntime runtime;
    // Kept from batch to batch, attached for one at a time: their zones keep
    // the memory they took, where a new compiler per batch took it from the
    // heap again and touched fresh pages.
    CodeHolder code;
    x86::Compiler compiler;
    // Writes tiered functions' first code before the compiler's functions,
    // into the same holder: labels and calls cross between the two.
    x86::Assembler assembler;
    // Where tiered functions' entries go when their heat has run out, and
    // the return from a first code's frame that the code taking a call on
    // at a loop head returns to; made with the first tiered batch, outside
    // every function's code range.
    void* warm = nullptr;
    void* resume = nullptr;
    explicit MIRGenState(const JitAllocator::CreateParams* params) : runtime(params) {}
};

namespace mir_lowering {

void Lowering::Run() {
    // A frame-pointer chain through generated frames keeps the stack
    // walks of debuggers and of the address checker going.
    node->frame().setPreservedFP();
    if (cc.logger()) cc.comment(func->name.c_str());
    cc.addFunc(node);
    regs.resize(func->regs.size() + 1);
    if (optimizing) {
        extended = MirSignExtendedRegisters(func);
        FindLowHalfRegisters();
    }
    // A 32-bit argument that only ever counts in its low 32 bits is left
    // as the caller passed it (narrower ones still need their low bits
    // extended).
    for (size_t i = 0; i < func->vars.size(); ++i) {
        node->setArg(i, Reg(static_cast<MIR_reg_t>(i + 1)).as<BaseReg>());
        const MIR_type_t type = func->vars[i].type;
        const bool whole32 = type == MIR_T_I32 || type == MIR_T_U32;
        if (!IsFloatType(type) && !(optimizing && whole32 && lowHalf[i + 1]))
            Normalize(Gp(static_cast<MIR_reg_t>(i + 1)), type);
    }
    CountWrites();
    labels.Mark(cc, func);
    // Code after an unconditional jump or a return up to the next label
    // a jump names is never reached: it gets no nodes, and a function
    // whose end is never reached gets no fall-off call.
    const std::vector<MIR_insn*>& insns = func->insns;
    bool unreached = false;
    for (size_t i = 0; i < insns.size(); ++i) {
        const MIR_insn* insn = insns[i];
        if (sumExit && sumExit->first == i) {
            cc.bind(sumExit->second);
            sumExit.reset();
        }
        if (insn->code == MIR_LABEL) {
            if (!labels.at(insn).label.isValid()) continue;
            unreached = false;
            if (SumLoop loop; optimizing && !sumExit && FindSumLoop(i, loop)) VectorSum(loop);
        } else if (unreached) {
            continue;
        }
        // A branch over a jump to the label right after it becomes the
        // opposite branch to the jump's target: a block and a jump fewer.
        IntTest test;
        if (i + 2 < insns.size() && insns[i + 1]->code == MIR_JMP && insns[i + 2]->code == MIR_LABEL &&
            IntTestOf(insn->code, test) && insn->ops[0].u.label == insns[i + 2]) {
            test.cond = x86::negateCond(test.cond);
            IntJump(insn, test, LabelOf(insns[i + 1]->ops[0]));
            ++i;
            continue;
        }
        // A test that jumps over a failure (the call, and the stores that
        // keep the frame's objects for the unwinding before it) jumps to
        // it, put after the function's code, when it fails: the common way
        // goes straight on, and the loop holding it stays short.
        if (const size_t call = optimizing && IntTestOf(insn->code, test) ? mir_pass::FailureAfterBranch(insns, i) : 0;
            call != 0) {
            test.cond = x86::negateCond(test.cond);
            outOfLine.push_back({cc.newLabel(), i + 1, call});
            IntJump(insn, test, outOfLine.back().label);
            i = call;
            continue;
        }
        // A jump to where the code goes on anyway (past the code it
        // leaves unreached) is left out.
        if (insn->code == MIR_JMP && insn->ops[0].u.label == NextNamedLabel(i)) {
            unreached = true;
            continue;
        }
        Insn(insn);
        unreached = insn->code == MIR_JMP || insn->code == MIR_RET;
        if (optimizing && mir_pass::IsFailureCall(insn)) {
            ReturnUnreached();
            unreached = true;
        }
    }
    if (!unreached) FallOff();
    for (const OutOfLineFailure& failure : outOfLine) {
        cc.bind(failure.label);
        for (size_t k = failure.first; k <= failure.last; ++k) Insn(insns[k]);
        ReturnUnreached();
    }
    cc.endFunc();
}

void Lowering::Insn(const MIR_insn* insn) {
    const auto& o = insn->ops;
    switch (insn->code) {
    case MIR_LABEL:
        if (labels.at(insn).loopHead) cc.align(AlignMode::kCode, 32);
        cc.bind(labels.at(insn).label);
        if (countsHeat && labels.at(insn).loopHead) CountHeat();
        return;
    case MIR_MOV:
        Move(o[0], o[1]);
        return;
    case MIR_FMOV:
        FloatMove(o[0], o[1], false);
        return;
    case MIR_DMOV:
        FloatMove(o[0], o[1], true);
        return;
    case MIR_I2F:
    case MIR_I2D: {
        const bool dbl = insn->code == MIR_I2D;
        x86::Xmm t = FResult(insn, dbl);
        x86::Gp v = In(o[1]);
        if (dbl) {
            cc.xorpd(t, t);
            cc.cvtsi2sd(t, v);
        } else {
            cc.xorps(t, t);
            cc.cvtsi2ss(t, v);
        }
        FOut(o[0], t, dbl);
        return;
    }
    case MIR_UI2F:
        UnsignedToFloat(insn, false);
        return;
    case MIR_UI2D:
        UnsignedToFloat(insn, true);
        return;
    case MIR_F2I:
        FloatToInt(insn, false);
        return;
    case MIR_D2I:
        FloatToInt(insn, true);
        return;
    case MIR_F2D: {
        x86::Xmm t = FResult(insn, true);
        cc.cvtss2sd(t, FIn(o[1], false));
        FOut(o[0], t, true);
        return;
    }
    case MIR_D2F: {
        x86::Xmm t = FResult(insn, false);
        cc.cvtsd2ss(t, FIn(o[1], true));
        FOut(o[0], t, false);
        return;
    }
    case MIR_NEG:
    case MIR_NEGS: {
        const bool narrow = insn->code == MIR_NEGS;
        x86::Gp t = Result(insn);
        Into(t, o[1]);
        cc.neg(narrow ? t.r32() : t);
        OutResult(o[0], t, narrow);
        return;
    }
    case MIR_FNEG:
        Negate(insn, false);
        return;
    case MIR_DNEG:
        Negate(insn, true);
        return;
    case MIR_JMP:
        cc.jmp(LabelOf(o[0]));
        return;
    case MIR_CALL:
    case MIR_INLINE:
        Call(insn);
        return;
    case MIR_SWITCH:
        Switch(insn);
        return;
    case MIR_RET:
        Return(insn);
        return;
    case MIR_ALLOCA:
        Alloca(insn);
        return;
    default:
        LowerByCode(*this, insn);
    }
}

} // namespace mir_lowering

namespace {

using mir_lowering::kGenMaxArgs;
using mir_lowering::TypeIdOf;

// Records the first error asmjit reports; the batch is checked as a whole
// before any of it is written.
class GenErrors : public ErrorHandler {
public:
    Error first = kErrorOk;
    std::string message;
    std::string function;
    void handleError(Error error, const char* text, BaseEmitter*) override {
        if (first != kErrorOk) return;
        first = error;
        message = text ? text : DebugUtils::errorAsString(error);
    }
};

MIRGenState& State(MIR_context_t ctx) {
    if (!ctx->gen) {
        JitAllocator::CreateParams params{};
        params.options = JitAllocatorOptions::kUseDualMapping;
        ctx->gen = new MIRGenState(&params);
    }
    return *ctx->gen;
}

FuncSignatureBuilder SignatureOf(const MIR_func* func) {
    FuncSignatureBuilder signature(CallConvId::kHost);
    signature.setRet(func->res_types.empty() ? TypeId::kVoid : TypeIdOf(func->res_types[0]));
    for (const MIR_var_t& var : func->vars)
        signature.addArg(TypeIdOf(var.type));
    return signature;
}

[[noreturn]] void BatchFailure(const GenErrors& errors, const std::vector<MIR_func*>& funcs) {
    const std::string& name = errors.function.empty() ? funcs.front()->name : errors.function;
    MIR_error("function %s: no machine code: %s", name.c_str(), errors.message.c_str());
}

// Code that holds the functions of one module only goes with that module;
// code shared by modules stays until the context ends.
void NoteCodeOwner(MIR_context_t ctx, const std::vector<MIR_func*>& funcs, void* base) {
    const MIR_module* module = funcs.front()->item->module;
    for (const MIR_func* func : funcs)
        if (func->item->module != module) return;
    const auto found = ctx->stores.find(module);
    if (found != ctx->stores.end()) found->second.code.push_back(base);
}

} // namespace

bool MirCanGenerate(const MIR_func* func) {
    return func->vars.size() <= kGenMaxArgs;
}

namespace {

// What a batch writes: first code (with the entries of tiered functions),
// or one function's hot code.
enum class BatchKind { First, Hot };

constexpr int32_t kTierTarget = offsetof(MIR_tier, target);
constexpr int32_t kTierHeat = offsetof(MIR_tier, heat);

void TierUp(MIR_context_t ctx, MIR_tier* tier) {
    MirHeatReached(ctx, tier->func);
}

// Leaves a first code's frame with the result in rax or xmm0, as the first
// code's own return does.
void* MakeResume(MIRGenState& state) {
    GenErrors errors;
    CodeHolder code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    x86::Assembler a(&code);
    a.mov(x86::rsp, x86::rbp);
    a.pop(x86::rbp);
    a.ret();
    void* entry = nullptr;
    const Error added = errors.first != kErrorOk ? errors.first : state.runtime.add(&entry, &code);
    if (added != kErrorOk) MIR_error("loop exit: no machine code: %s", DebugUtils::errorAsString(added));
    return entry;
}

// Entered with r11 at a tiered function's MIR_tier and the function's
// arguments in place: keeps them over the generation and jumps through
// the target, then at the hot code (or, where the heat only started again,
// at the first code's count).
void* MakeWarmEntry(MIR_context_t ctx, MIRGenState& state) {
    static const x86::Gp kept[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9, x86::r11};
    GenErrors errors;
    CodeHolder code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    x86::Assembler a(&code);
    a.push(x86::rbp);
    a.mov(x86::rbp, x86::rsp);
    for (const x86::Gp& reg : kept)
        a.push(reg);
    // Seven words above the return address and rbp: one more keeps the
    // call's stack aligned.
    a.sub(x86::rsp, 8 + 8 * 16);
    for (uint32_t i = 0; i < 8; ++i)
        a.movdqu(x86::ptr(x86::rsp, int32_t(i * 16)), x86::xmm(i));
    a.mov(x86::rdi, Imm(reinterpret_cast<int64_t>(ctx)));
    a.mov(x86::rsi, x86::r11);
    a.mov(x86::rax, Imm(reinterpret_cast<int64_t>(&TierUp)));
    a.call(x86::rax);
    for (uint32_t i = 0; i < 8; ++i)
        a.movdqu(x86::xmm(i), x86::ptr(x86::rsp, int32_t(i * 16)));
    a.add(x86::rsp, 8 + 8 * 16);
    for (size_t i = std::size(kept); i-- > 0;)
        a.pop(kept[i]);
    a.pop(x86::rbp);
    a.jmp(x86::qword_ptr(x86::r11, kTierTarget));
    void* entry = nullptr;
    const Error added = errors.first != kErrorOk ? errors.first : state.runtime.add(&entry, &code);
    if (added != kErrorOk) MIR_error("tier entry: no machine code: %s", DebugUtils::errorAsString(added));
    return entry;
}

// A tiered function's entry, which its callers call: a jump through its
// target, so that the hot code, once made, takes every later call without
// a caller or a table written again. The target starts at the count, which
// takes one from the heat and, with the heat run out, goes to the warm
// entry. r11 and rax are free at a call's entry (no script function takes
// variable arguments).
template <typename Emitter>
void EmitTierEntry(Emitter& cc, MIR_func* func, const Label& entry, const Label& count, void* warm) {
    const Label toWarm = cc.newLabel();
    cc.bind(entry);
    cc.mov(x86::r11, Imm(reinterpret_cast<int64_t>(&func->tier)));
    cc.jmp(x86::qword_ptr(x86::r11, kTierTarget));
    cc.bind(toWarm);
    cc.mov(x86::rax, Imm(reinterpret_cast<int64_t>(warm)));
    cc.jmp(x86::rax);
    cc.bind(count);
    cc.sub(x86::dword_ptr(x86::r11, kTierHeat), 1);
    cc.jle(toWarm);
}

mir_lowering::LoweringMode ModeOf(const MIR_func* func, BatchKind kind) {
    if (kind == BatchKind::Hot) return {true, false};
    if (func->tiered) return {false, true};
    return {MirOptimizationLevel() > 0, false};
}

void Place(MIR_func* func, BatchKind kind, uint8_t* base, uint64_t entry, uint64_t count, uint64_t end) {
    const auto size = static_cast<int32_t>(end - entry);
    if (kind == BatchKind::Hot) {
        func->hot_code = base + entry;
        func->hot_size = size;
        __atomic_store_n(&func->tier.target, func->hot_code, __ATOMIC_RELEASE);
        return;
    }
    func->machine_code = base + entry;
    func->code_size = size;
    if (!func->tiered) return;
    func->tier.func = func;
    func->tier.heat = MirHotHeat();
    func->tier.target = base + count;
}

void Generate(MIR_context_t ctx, const std::vector<MIR_func*>& funcs, BatchKind kind) {
    if (funcs.empty()) return;
    MIRGenState& state = State(ctx);
    GenErrors errors;
    CodeHolder& code = state.code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    // The machine code of a batch that holds a function asked for is
    // written out whole: the compiler logs the batch as one text.
    StringLogger log;
    const bool dumping = std::any_of(funcs.begin(), funcs.end(), MirDumpWanted);
    if (dumping) code.setLogger(&log);
    x86::Compiler& cc = state.compiler;
    code.attach(&cc);
    x86::Assembler& assembler = state.assembler;
    code.attach(&assembler);
    // Resetting the holder detaches the compiler and the assembler and
    // forgets the handler and the logger, which live only as long as this
    // call.
    struct Detach {
        CodeHolder& code;
        ~Detach() { code.reset(); }
    } detach{code};
    mir_lowering::Batch batch;
    std::vector<Label> counts, ends;
    for (MIR_func* func : funcs) {
        if (func->res_types.size() > 1)
            MIR_error("function %s: native code takes at most one result", func->name.c_str());
        const bool tieredFirst = kind == BatchKind::First && func->tiered;
        if (tieredFirst && mir_lowering::BaselineCan(func)) {
            batch[func] = {nullptr, cc.newLabel()};
            continue;
        }
        FuncNode* node = cc.newFunc(SignatureOf(func));
        batch[func] = {node, tieredFirst ? cc.newLabel() : node->label()};
    }
    for (MIR_func* func : funcs) {
        errors.function = func->name;
        const mir_lowering::BatchFunc& own = batch.at(func);
        ends.push_back(cc.newLabel());
        if (!own.node) {
            if (!state.warm) state.warm = MakeWarmEntry(ctx, state);
            if (!state.resume) state.resume = MakeResume(state);
            counts.push_back(cc.newLabel());
            EmitTierEntry(assembler, func, own.entry, counts.back(), state.warm);
            const mir_lowering::LoopExits exits{reinterpret_cast<void*>(&MirLoopEntry), state.resume};
            mir_lowering::EmitBaseline(assembler, ctx, func, batch, assembler.newLabel(), exits);
            assembler.bind(ends.back());
        } else {
            counts.push_back(own.node->label());
            if (own.entry != own.node->label()) {
                if (!state.warm) state.warm = MakeWarmEntry(ctx, state);
                counts.back() = cc.newLabel();
                EmitTierEntry(cc, func, own.entry, counts.back(), state.warm);
            }
            mir_lowering::Lowering(cc, ctx, func, batch, ModeOf(func, kind)).Run();
            cc.bind(ends.back());
        }
        if (errors.first != kErrorOk) BatchFailure(errors, funcs);
    }
    errors.function.clear();
    cc.finalize();
    if (errors.first != kErrorOk) BatchFailure(errors, funcs);
    if (dumping) std::fputs(log.data(), stderr);
    void* base = nullptr;
    const Error added = state.runtime.add(&base, &code);
    if (added != kErrorOk) {
        errors.message = DebugUtils::errorAsString(added);
        BatchFailure(errors, funcs);
    }
    NoteCodeOwner(ctx, funcs, base);
    for (size_t i = 0; i < funcs.size(); ++i) {
        const mir_lowering::BatchFunc& own = batch.at(funcs[i]);
        Place(funcs[i], kind, static_cast<uint8_t*>(base), code.labelOffsetFromBase(own.entry),
              code.labelOffsetFromBase(counts[i]), code.labelOffsetFromBase(ends[i]));
    }
}

} // namespace

void MirGenerateBatch(MIR_context_t ctx, const std::vector<MIR_func*>& funcs) {
    Generate(ctx, funcs, BatchKind::First);
}

namespace {

// Another thread goes on in the first code, through the count again,
// which takes one from the heat at once: with less than 2 left there
// it came straight back, for ever.
bool OnBuilderThread(MIR_context_t ctx, MIR_func* func) {
    if (std::this_thread::get_id() == ctx->builder) return true;
    __atomic_store_n(&func->tier.heat, std::max<int32_t>(MirHotHeat(), 2), __ATOMIC_RELAXED);
    return false;
}

// The instructions the passes make belong to the function's module, which
// may not be the one being built.
class HomeOf {
public:
    HomeOf(MIR_context_t ctx, const MIR_func* func) : ctx(ctx), saved(ctx->home) {
        ctx->home = &ctx->stores[func->item->module];
    }
    ~HomeOf() { ctx->home = saved; }

private:
    MIR_context_t ctx;
    MIRModuleStore* saved;
};

// Its range names the function in traces, as its first code's does.
void GenerateHot(MIR_context_t ctx, MIR_func* func) {
    if (MirDumpWanted(func)) std::fputs(MirDumpText(func).c_str(), stderr);
    Generate(ctx, {func}, BatchKind::Hot);
    if (ctx->hotCodeHook) ctx->hotCodeHook(func);
}

} // namespace

void MirHeatReached(MIR_context_t ctx, MIR_func* func) {
    if (!OnBuilderThread(ctx, func)) return;
    std::lock_guard<std::recursive_mutex> lock(ctx->genLock);
    if (func->hot_code) return;
    {
        const HomeOf home(ctx, func);
        // Calls in its first code may still leave it at a loop head.
        MirKeepFirstForm(ctx, func);
        MirGuardCallTargets(ctx, func);
        MirInlineCallsOf(ctx, func);
        MirOptimizeAt(ctx, func, 2);
    }
    GenerateHot(ctx, func);
}

void* MirLoopEntry(MIR_context_t ctx, MIR_func* func, size_t head) {
    if (!OnBuilderThread(ctx, func)) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(ctx->genLock);
    for (const auto& [at, entry] : func->loop_entries)
        if (at == head) return entry;
    MIR_func* entry = nullptr;
    {
        const HomeOf home(ctx, func);
        MirKeepFirstForm(ctx, func);
        entry = MirBuildLoopEntry(ctx, func, head);
        MirGuardCallTargets(ctx, entry);
        MirInlineCallsOf(ctx, entry);
        MirOptimizeAt(ctx, entry, 2);
    }
    GenerateHot(ctx, entry);
    func->loop_entries.push_back({head, entry->hot_code});
    return entry->hot_code;
}

void* MirGenerateAdjustor(MIR_context_t ctx, void* target, int32_t offset, int32_t receiver) {
    static const x86::Gp registers[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9};
    MIRGenState& state = State(ctx);
    GenErrors errors;
    CodeHolder code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    x86::Assembler a(&code);
    a.sub(registers[receiver], offset);
    a.jmp(Imm(reinterpret_cast<int64_t>(target)));
    void* entry = nullptr;
    const Error added = errors.first != kErrorOk ? errors.first : state.runtime.add(&entry, &code);
    if (added != kErrorOk)
        MIR_error("interface entry: no machine code: %s", DebugUtils::errorAsString(added));
    return entry;
}

const void* MIR_gen_loop_return(MIR_context_t ctx) {
    return ctx->gen ? ctx->gen->resume : nullptr;
}

void MirReleaseCode(MIR_context_t ctx, void* code) {
    if (ctx->gen) ctx->gen->runtime.release(code);
}

void MirFreeGen(MIR_context_t ctx) {
    delete ctx->gen;
    ctx->gen = nullptr;
}
