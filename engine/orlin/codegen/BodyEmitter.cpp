// The function-body emitter's entries, and the frame its other files build
// on: the runs of each kind of function, locals, temporaries, holds and
// texts, and the returns that release them.

#include "orlin/codegen/BodyEmitter.h"
#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ScriptBlockPool.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/FunctionHeader.h"
#include "orlin/codegen/StructCode.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cstring>

void DivisionByZeroFail() { ScriptFail("division by zero"); }

void* NewPlainScriptObject(ClassDef* owner) {
    void* object = ScriptBlockTakeZeroed(static_cast<size_t>(owner->InstanceSize(true)));
    if (object == nullptr) ScriptFail("out of memory");
    auto* header = static_cast<ScriptObjectHeader*>(object);
    // The class's tables exist once its emission ran, before any code runs.
    header->table = PrimaryDispatchTable(owner);
    header->count.store(1, std::memory_order_relaxed);
    auto* bytes = static_cast<uint8_t*>(object);
    for (size_t i = 0; i < owner->interfaceOffsets.size(); ++i) {
        void** table = InterfaceDispatchTable(owner, i);
        std::memcpy(bytes + owner->interfaceOffsets[i], &table, sizeof table);
    }
    return object;
}

namespace {

void LogRefusal(const std::string& function, int32_t line, const char* what) {
    const std::string text = function + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                             ": code generation does not support " + what + " yet";
    Log(0, L"%s", wxString::FromStdString(text).wc_str());
}

} // namespace

namespace orlin_body {

void BodyEmitter::HoldsAtCall(std::vector<TCallHold>& holds) {
    for (const std::vector<HeldValue>* list : {&m_objectLocals, &m_temporaries})
        for (const HeldValue& held : *list)
            if (std::find(m_releasing.begin(), m_releasing.end(), held.reg) == m_releasing.end())
                holds.push_back(CallHold(held));
}

bool BodyEmitter::Run() {
    if (m_function && m_function->functionKind == kFunctionStructCopy) return RunStructCopy();
    OwnTextParameters();
    if (m_function && m_function->functionKind == kFunctionConstructor && m_function->owner &&
        m_function->owner->isStruct)
        return RunStructConstructor();
    if (m_function && m_function->functionKind == kFunctionConstructor) return RunConstructor();
    if (m_function && m_function->functionKind == kFunctionDestructor) return RunDestructor();
    m_borrowing = BorrowingLocals(m_body, *m_signature);
    m_borrowingOfLocals = LocalArrayBorrowingLocals(m_body);
    if (!Statement(m_body)) return false;
    if (!m_body || !m_body->AlwaysReturns()) EmitFallOffReturn();
    return true;
}

bool BodyEmitter::RunStaticInitializer(ClassDef* owner) {
    for (VariableDef* variable : owner->variables) {
        if (!variable || !variable->isStatic || !variable->init || !variable->type || variable->offset < 0) continue;
        SetLine(variable);
        Place place;
        if (!PlaceOfStatic(variable, variable, place) || !StoreInitialValue(place, variable->init)) return false;
    }
    if (!Statement(m_body)) return false;
    EmitReturnCleanup();
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
    return true;
}

bool BodyEmitter::RunStaticFinalizer(ClassDef* owner) {
    for (VariableDef* variable : owner->variables) {
        if (!variable || !variable->isStatic || !variable->type || variable->offset < 0) continue;
        const uint8_t kind = CodeKind(variable->type);
        if (kind == kTypeStruct && StructLayout(variable->type) && StructNeedsCleanUp(variable->type->classDef)) {
            Place place;
            if (!PlaceOfStatic(variable, variable, place)) return false;
            EmitStructCleanUp(m_c, variable->type->classDef, place.base, place.offset);
            continue;
        }
        if (!IsReferenceKind(kind) && !IsTextKind(kind)) continue;
        Place place;
        if (!PlaceOfStatic(variable, variable, place)) return false;
        HeldValue held{m_c.NewRegister(MIR_T_I64, "tmp", false), place.weak, kind};
        Append(MIR_MOV, {m_c.Reg(held.reg), Load(place)});
        Store(place, Int(0));
        ReleaseHeld(held);
        m_releasing.clear();
    }
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
    return true;
}

// A register set to 0 before the function's first instruction.
MIR_reg_t BodyEmitter::NewClearedRegister() {
    const MIR_reg_t reg = m_c.NewRegister(MIR_T_I64, "o", false);
    const MIR_insn_t clear = MIR_new_insn(m_c.ctx, MIR_MOV, m_c.Reg(reg), Int(0));
    MIR_func* func = m_c.function->u.func;
    if (func->insns.empty()) {
        m_c.Append(clear);
    } else {
        const int32_t line = func->line;
        func->line = 0;
        MIR_insert_insn_before(m_c.ctx, m_c.function, func->insns.front(), clear);
        func->line = line;
    }
    return reg;
}

MIR_reg_t BodyEmitter::NewObjectLocal(bool weak, uint8_t kind) {
    const MIR_reg_t reg = NewClearedRegister();
    m_objectLocals.push_back({reg, weak, kind});
    return reg;
}

// A new owned temporary of the current statement. It is null here too:
// run again (in a loop), the register may still hold what a holder took
// over last time, which a failure before the new value must not release.
MIR_op_t BodyEmitter::NewTemporary(uint8_t kind) {
    const MIR_reg_t reg = NewClearedRegister();
    m_temporaries.push_back({reg, false, kind});
    Append(MIR_MOV, {m_c.Reg(reg), Int(0)});
    return m_c.Reg(reg);
}

TCallHold BodyEmitter::CallHold(const HeldValue& held) const {
    TCallHold hold;
    if (held.kind == kTypeStruct) {
        hold.slot = m_structSlots.at(held.reg);
        hold.kind = TFrameHoldKind::Struct;
        hold.layout = held.layout;
        return hold;
    }
    hold.reg = held.reg;
    hold.kind = held.kind == kTypeString           ? TFrameHoldKind::Text
                : held.kind == kTypeWideText       ? TFrameHoldKind::WideText
                : held.weak                        ? TFrameHoldKind::WeakObject
                : held.borrowed && !m_borrowedHeld ? TFrameHoldKind::BorrowedObject
                                                   : TFrameHoldKind::Object;
    return hold;
}

// Instructions run at the function's start, after its frame is made.
void BodyEmitter::AppendAtStart(const std::vector<MIR_insn_t>& insns) {
    std::vector<MIR_insn_t>& code = m_c.function->u.func->insns;
    auto place = std::find(code.begin(), code.end(), m_prologueEnd ? m_prologueEnd : m_c.frameSizeInsn);
    if (place == code.end()) return;
    for (MIR_insn_t insn : insns) {
        insn->line = 0;
        place = code.insert(place + 1, insn);
    }
    if (!insns.empty()) m_prologueEnd = insns.back();
}

// A frame slot for a struct and a register holding its address from the
// function's start; a struct with texts or references starts zero, so
// its clean-up is valid on every path.
MIR_reg_t BodyEmitter::NewStructSlot(const ClassDef* layout) {
    const int32_t offset = m_c.AllocFrameSlot(layout->valueSize, false, MIR_op_t{});
    const MIR_reg_t reg = m_c.NewRegister(MIR_T_I64, "st", false);
    m_structSlots[reg] = offset;
    std::vector<MIR_insn_t> start{MIR_new_insn(m_c.ctx, MIR_ADD, m_c.Reg(reg), m_c.Reg(m_c.framePointer), Int(offset))};
    if (StructNeedsCleanUp(layout)) {
        for (int32_t done = 0; done < layout->valueSize;) {
            const int32_t step = layout->valueSize - done >= 8 ? 8 : layout->valueSize - done >= 4 ? 4 : 1;
            const MIR_type_t type = step == 8 ? MIR_T_I64 : step == 4 ? MIR_T_U32 : MIR_T_U8;
            start.push_back(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, type, done, reg, 0, 0), Int(0)));
            done += step;
        }
    }
    AppendAtStart(start);
    return reg;
}

// A struct temporary of the current statement, cleaned up at its end.
// Its bytes are zero here too, as a temporary's register is null.
MIR_reg_t BodyEmitter::NewStructTemporary(const ClassDef* layout) {
    const MIR_reg_t reg = NewStructSlot(layout);
    if (StructNeedsCleanUp(layout)) {
        m_temporaries.push_back({reg, false, kTypeStruct, layout});
        EmitStructClear(m_c, layout->valueSize, reg, 0);
    }
    return reg;
}

// The temporary's reference passes to a holder: it is no longer
// released at the statement's end.
void BodyEmitter::TakeOwnedValue(MIR_op_t value) {
    if (value.mode != MIR_OP_REG) return;
    const auto found = std::find_if(m_temporaries.begin(), m_temporaries.end(),
                                    [&value](const HeldValue& held) { return held.reg == value.u.reg; });
    if (found != m_temporaries.end()) m_temporaries.erase(found);
}

// A struct's clean-up clears each member before releasing it, so a
// failure during it releases only the rest.
void BodyEmitter::ReleaseHeld(const HeldValue& held) {
    if (held.kind != kTypeStruct) m_releasing.push_back(held.reg);
    if (held.kind == kTypeStruct) EmitStructCleanUp(m_c, held.layout, held.reg, 0);
    else EmitRelease(m_c, IsTextKind(held.kind) ? held.kind : kTypeClass, m_c.Reg(held.reg), held.weak);
}

// The release of a value whose register stays in use: it is left null, and
// the calls after it list it again.
void BodyEmitter::ReleaseAndReset(const HeldValue& held) {
    const size_t releasing = m_releasing.size();
    ReleaseHeld(held);
    ResetHeld(held);
    m_releasing.resize(releasing);
}

// Releases the temporaries above mark; with pop they are done with.
void BodyEmitter::ReleaseTemporaries(size_t mark, bool pop) {
    const size_t releasing = m_releasing.size();
    ReleaseTemporariesAbove(mark, pop);
    m_releasing.resize(releasing);
}

void BodyEmitter::ReleaseTemporariesAbove(size_t mark, bool pop) {
    for (size_t i = mark; i < m_temporaries.size(); ++i) {
        ReleaseHeld(m_temporaries[i]);
        if (pop) ResetHeld(m_temporaries[i]);
    }
    if (pop && m_temporaries.size() > mark) m_temporaries.resize(mark);
}

// A value the holder now owns: an owned temporary passes its reference
// on, any other value gains one.
void BodyEmitter::Hold(MIR_op_t value, bool owned, bool weak) {
    if (owned && !weak) TakeOwnedValue(value);
    else EmitAddRef(m_c, value, weak);
}

// A string the holder now owns: an owned temporary as it is, any other
// a copy.
MIR_op_t BodyEmitter::HoldString(MIR_op_t value, bool owned, uint8_t kind) {
    if (owned) {
        TakeOwnedValue(value);
        return value;
    }
    const MIR_op_t copy = m_c.Reg(m_c.NewRegister(MIR_T_I64, "s", false));
    if (kind == kTypeWideText) CallEntry("wstring::Copy", &ScriptWideCopy, MIR_T_P, {value}, copy);
    else CallEntry("string::Copy", &ScriptStringCopy, MIR_T_P, {value}, copy);
    return copy;
}

// The empty text of the kind in the operand.
void BodyEmitter::InitText(uint8_t kind, MIR_op_t out) {
    if (kind == kTypeWideText) CallEntry("wstring::Init", &ScriptWideInit, MIR_T_P, {}, out);
    else CallEntry("string::Init", &ScriptStringInit, MIR_T_P, {}, out);
}

// The text its holder may change in place: a shared one copied, a new
// empty one for none yet.
void BodyEmitter::UniqueText(uint8_t kind, MIR_op_t text) {
    if (kind == kTypeWideText) CallEntry("wstring::Unique", &ScriptWideUnique, MIR_T_P, {text}, text);
    else CallEntry("string::Unique", &ScriptStringUnique, MIR_T_P, {text}, text);
}

void BodyEmitter::FreeText(uint8_t kind, MIR_op_t text) {
    if (kind == kTypeWideText) CallEntry("wstring::CleanUp", &ScriptWideCleanUp, MIR_T_UNDEF, {text});
    else CallEntry("string::CleanUp", &ScriptStringCleanUp, MIR_T_UNDEF, {text});
}

// A text parameter the body changes (+=, an in-place native, a read
// into it) shares the caller's text for the call and is released at
// every return, so the change copies the text first instead of
// changing the caller's. The others stay lent.
void BodyEmitter::OwnTextParameters() {
    const std::vector<bpType>& signature = *m_signature;
    for (size_t i = 0; i < m_c.paramRegs.size() && i + 1 < signature.size(); ++i) {
        const uint8_t kind = CodeKind(&signature[i]);
        if (!IsTextKind(kind) || signature[i].isRef || (i == 0 && m_c.hasReceiver)) continue;
        if (!ChangesParameter(static_cast<int32_t>(i))) continue;
        const MIR_op_t text = m_c.Reg(m_c.paramRegs[i]);
        if (kind == kTypeWideText) CallEntry("wstring::Copy", &ScriptWideCopy, MIR_T_P, {text}, text);
        else CallEntry("string::Copy", &ScriptStringCopy, MIR_T_P, {text}, text);
        m_objectLocals.push_back({m_c.paramRegs[i], false, kind});
    }
}

// Whether the body may change the text of the parameter at the index in
// place: a string method that changes its receiver (Assign, AddAssign,
// a native with no result) called on it, or a call that fills it.
bool BodyEmitter::ChangesParameter(int32_t index) {
    if (!m_body) return false;
    bool changes = false;
    m_body->Visit(nullptr, [&](INode* parent, INode* node) {
        if (changes || !parent || !IsParameterName(node, index)) return;
        if (parent->tag == kTagIndexNode && static_cast<IndexNode*>(parent)->object == node) {
            FunctionDef* method = Chosen(static_cast<IndexNode*>(parent)->member);
            const std::string_view name = method ? SymbolName(method->name) : "";
            changes = method && (name == "Assign" || name == "AddAssign" ||
                                 (method->nativeEntry && !method->type.args.empty() &&
                                  method->type.args.back().kind == kTypeVoid));
        } else if (parent->tag == kTagFunctionCallNode) {
            INode* callee = static_cast<FunctionCallNode*>(parent)->callee;
            if (callee && callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->rewrite)
                callee = static_cast<VarNode*>(callee)->rewrite;
            // An engine function takes its texts by value only.
            if (callee && callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->globalAddress) return;
            FunctionDef* target = !callee                         ? nullptr
                                  : callee->tag == kTagIndexNode ? Chosen(static_cast<IndexNode*>(callee)->member)
                                  : callee->tag == kTagVarNode   ? Chosen(static_cast<VarNode*>(callee)->decl)
                                                                 : nullptr;
            changes = !target || FillsTextArgument(target->nativeEntry) ||
                      std::any_of(target->type.args.begin(), target->type.args.end(),
                                  [](const bpType& type) { return type.isRef != 0; });
        }
    });
    return changes;
}

bool BodyEmitter::IsParameterName(INode* node, int32_t index) {
    if (!node || node->tag != kTagVarNode) return false;
    auto* name = static_cast<VarNode*>(node);
    return !name->rewrite && !name->decl && !name->slotOwner && !name->classValue && !name->enumValue &&
           !name->globalAddress && name->slotIndex == index;
}

// Code after the return belongs to other paths, which still hold
// everything.
void BodyEmitter::EmitReturnCleanup() {
    const size_t releasing = m_releasing.size();
    ReleaseTemporariesAbove(0, false);
    ReleaseObjectLocals();
    m_releasing.resize(releasing);
}

bool BodyEmitter::Refuse(INode* node, const char* what) {
    const int32_t line = node && m_lineOf ? m_lineOf(node->span.firstToken) : 0;
    LogRefusal(m_name, line, what);
    return false;
}

bool BodyEmitter::IsObjectLocal(MIR_reg_t reg) const {
    return std::any_of(m_objectLocals.begin(), m_objectLocals.end(),
                       [reg](const HeldValue& local) { return local.reg == reg; });
}

bool BodyEmitter::IsReferenceParameter(MIR_reg_t reg) const {
    const std::vector<bpType>& signature = *m_signature;
    for (size_t i = 0; i < m_c.paramRegs.size() && i + 1 < signature.size(); ++i)
        if (m_c.paramRegs[i] == reg) return signature[i].isRef && !(i == 0 && m_c.hasReceiver);
    return false;
}

bool BodyEmitter::IsWeakLocal(MIR_reg_t reg) const {
    return std::any_of(m_objectLocals.begin(), m_objectLocals.end(),
                       [reg](const HeldValue& local) { return local.reg == reg && local.weak; });
}

void BodyEmitter::EmitFallOffReturn() {
    EmitReturnCleanup();
    const uint8_t kind = m_c.returnType.kind;
    // A string result that no return gave reads as the empty string.
    if (m_c.hiddenResultReg >= 0 && IsTextKind(CodeKind(&m_c.returnType)))
        m_c.EmitStore(kTypeClass, static_cast<MIR_reg_t>(m_c.hiddenResultReg), 0, Int(0));
    if (kind == kTypeVoid || m_c.hiddenResultReg >= 0) {
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return;
    }
    const MIR_op_t zero = kind == kTypeFloat    ? MIR_new_float_op(m_c.ctx, 0)
                          : kind == kTypeDouble ? MIR_new_double_op(m_c.ctx, 0)
                                                : Int(0);
    m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &zero));
}

} // namespace orlin_body

namespace {

bool SupportedSignature(const std::vector<bpType>& signature) {
    for (const bpType& type : signature) {
        if (type.kind == kTypeRange || (type.kind == kTypeStruct && (IsSupportedStruct(type.classDef) || IsWideType(&type))))
            continue;
        if (!orlin_body::IsScalarKind(type.kind) && type.kind != kTypeVoid && !IsReferenceKind(type.kind) &&
            type.kind != kTypeString)
            return false;
    }
    return true;
}

// An engine class whose base part its own natives make and release (the
// behaviours'): script classes derive from it like from a script class.
bool FillsBasePartInPlace(const ClassDef* base) {
    return base->destructor && reinterpret_cast<uintptr_t>(base->destructor->nativeEntry) >= 2000;
}

// The class that carries the members of string or of a number kind.
bool IsValueKindClass(const ClassDef* owner) {
    for (uint8_t kind : {kTypeString, kTypeInt, kTypeLong, kTypeFloat, kTypeDouble, kTypeBool, kTypeChar, kTypeByte}) {
        ClassDef* const* found = KindClassTable().Find(kind);
        if (found != nullptr && *found == owner) return true;
    }
    return false;
}

// Constructors and destructors of classes made from script classes and the
// engine classes that fill their base part in place only;
// other functions with a body.
bool TakesKind(const FunctionDef* function) {
    const ClassDef* owner = function->owner;
    if (function->isStatic) return function->body != nullptr;
    // A script method made for one array class (the library's extensions
    // of every array) runs on that class's arrays.
    if (owner && owner->isArray && function->functionKind == kFunctionPlain) return function->body != nullptr;
    // A script's extension of a value's class (string, int) runs on the
    // value it is given first.
    if (owner && owner->isNative && function->functionKind == kFunctionPlain && IsValueKindClass(owner) &&
        std::find(owner->extensionMethods.begin(), owner->extensionMethods.end(), function) != owner->extensionMethods.end())
        return function->body != nullptr;
    if (!owner || owner->isNative) return false;
    if (owner->isStruct) {
        if (!IsSupportedStruct(owner)) return false;
        if (function->functionKind == kFunctionConstructor || function->functionKind == kFunctionStructCopy) return true;
        return function->functionKind == kFunctionPlain && function->body != nullptr;
    }
    if (function->functionKind == kFunctionConstructor || function->functionKind == kFunctionDestructor) {
        // An engine class filling its base part makes all of it, the part of
        // the table class it derives from (a behaviour's Object) included.
        for (const ClassDef* base = owner->baseClass; base && base->name != kSymObject; base = base->baseClass) {
            if (!base->typeParams.empty()) return false;
            if (base->isNative) return FillsBasePartInPlace(base);
        }
        return true;
    }
    return function->functionKind == kFunctionPlain && function->body != nullptr;
}

} // namespace

bool IsWideType(const bpType* type) { return type && type->kind == kTypeStruct && type->name == kSymWstring; }

uint8_t CodeKind(const bpType* type) {
    if (!type) return kTypeVoid;
    if (type->kind == kTypeRange) return kTypeStruct;
    return IsWideType(type) ? kTypeWideText : type->kind;
}

// A coroutine's function only makes its state machine (and steps it, or
// returns it to the caller); the machine's stepping method has the machine
// as its receiver.
bool TakesFunctionBody(const FunctionDef* function) {
    // A coroutine runs as its state machine: its own body only makes the
    // machine and steps it, or hands it to the caller.
    if (function->isCoroutine && !function->stateMachine) return false;
    return function->typeParams.empty() && !function->nativeEntry && TakesKind(function) &&
           SupportedSignature(function->type.args);
}

bool EmitFunctionBody(CompileUnit& unit, FunctionDef* function, const TokenLineFunction& lineOf) {
    if ((function->isCoroutine && !function->stateMachine) || !TakesKind(function)) {
        LogRefusal(QualifiedFunctionName(function), 0, "this function");
        return false;
    }
    if (!SupportedSignature(function->type.args)) {
        LogRefusal(QualifiedFunctionName(function), 0, "parameters or results of these types");
        return false;
    }
    EmitContext context;
    BeginMirFunction(unit, function, function->type.args, context, false);
    orlin_body::BodyEmitter emitter(context, function, lineOf);
    const bool done = emitter.Run();
    context.FinishFrameRecord();
    MIR_finish_func(context.ctx);
    if (done && function->functionKind == kFunctionConstructor && !function->owner->isStruct)
        EmitAllocatingEntry(unit, function);
    return done;
}

bool EmitStaticFinalizer(CompileUnit& unit, ClassDef* owner) {
    FunctionDef* finalizer = owner->staticFinalizer;
    if (!finalizer || !owner->staticData) return true;
    EmitContext context;
    BeginMirFunction(unit, finalizer, {VoidType}, context, false);
    const TokenLineFunction noLines;
    orlin_body::BodyEmitter emitter(context, finalizer, noLines);
    const bool done = emitter.RunStaticFinalizer(owner);
    context.FinishFrameRecord();
    MIR_finish_func(context.ctx);
    return done;
}

bool EmitFunctionLiteralBody(CompileUnit& unit, FunctionNode* literal, const TokenLineFunction& lineOf) {
    if (literal->closureNew || literal->type.kind != kTypeFuncPtr || !SupportedSignature(literal->type.args)) {
        LogRefusal(LambdaCodeName(literal), 0, "function literals of this kind");
        return false;
    }
    EmitContext context;
    BeginMirFunction(unit, literal, literal->type.args, context);
    orlin_body::BodyEmitter emitter(context, literal, lineOf);
    const bool done = emitter.Run();
    context.FinishFrameRecord();
    MIR_finish_func(context.ctx);
    return done;
}

bool EmitStaticInitializer(CompileUnit& unit, ClassDef* owner, const TokenLineFunction& lineOf) {
    // A class without static variables has an initializer only when it
    // wrote one; that one runs all the same.
    FunctionDef* initializer = owner->staticInitializer;
    if (!initializer || (!owner->staticData && !initializer->body)) return true;
    EmitContext context;
    BeginMirFunction(unit, initializer, {VoidType}, context, false);
    orlin_body::BodyEmitter emitter(context, initializer, lineOf);
    const bool done = emitter.RunStaticInitializer(owner);
    context.FinishFrameRecord();
    MIR_finish_func(context.ctx);
    return done;
}
