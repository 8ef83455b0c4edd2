#include "orlin/codegen/BodyEmitter.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/FunctionHeader.h"
#include "orlin/codegen/ObjectCode.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/runtime/TextForms.h"
#include "orlin/runtime/RuntimeNatives.h"
#include "orlin/runtime/TextNatives.h"
#include "orlin/codegen/StructCode.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

void DivisionByZeroFail() { ScriptFail("division by zero"); }

void* NewPlainScriptObject(ClassDef* owner) {
    void* object = std::calloc(1, static_cast<size_t>(owner->InstanceSize(true)));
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

// A loop or switch that break and continue leave; a switch has no
// continue label.
// temporaries: the count of owned temporaries when the loop began, which
// break and continue release above.
struct Loop {
    INode* node;
    MIR_label_t continueLabel;
    MIR_label_t breakLabel;
    size_t temporaries = 0;
};

// A variable or temporary that holds an object (kTypeClass, weak or not)
// or a text (kTypeString, kTypeWideText).
// A struct (kTypeStruct) is held at the address in reg, laid out as layout.
struct HeldValue {
    MIR_reg_t reg;
    bool weak;
    uint8_t kind;
    const ClassDef* layout = nullptr;
};

bool IsIntegerKind(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeChar || kind == kTypeEnum || kind == kTypeBool || kind == kTypeByte ||
           kind == kTypeLong;
}

// A function pointer (its function's address) and a native pointer (IntPtr,
// an engine object's address) are plain words like numbers.
bool IsScalarKind(uint8_t kind) {
    return IsIntegerKind(kind) || kind == kTypeFloat || kind == kTypeDouble || kind == kTypeFuncPtr ||
           kind == kTypeIntPtr;
}

// The layout ranges are held by: start, end, stride, the exclusive flag.
const ClassDef* RangeLayout() {
    static const ClassDef* const layout = [] {
        auto* made = new ClassDef();
        made->isStruct = 1;
        made->valueSize = static_cast<int32_t>(sizeof(ScriptRange));
        return made;
    }();
    return layout;
}

bool IsRangeNode(INode* node) {
    const bpType* type = node ? node->GetType() : nullptr;
    return type && type->kind == kTypeRange;
}

bool IsTextKind(uint8_t kind) { return kind == kTypeString || kind == kTypeWideText; }
// What a + b appends to a text: another text or one character.
bool IsAppendable(uint8_t kind) { return IsTextKind(kind) || kind == kTypeChar; }

uint8_t KindOf(INode* node) { return CodeKind(node ? node->GetType() : nullptr); }

FunctionDef* Chosen(INode* member) {
    if (!member) return nullptr;
    if (member->tag == kTagFunctionDef) return static_cast<FunctionDef*>(member);
    if (member->tag != kTagOverloadNode) return nullptr;
    auto* set = static_cast<OverloadNode*>(member);
    if (set->selected) return set->selected;
    return set->functions.size() == 1 ? set->functions[0] : nullptr;
}

// The operation of an inline operator of an int, long, float, double or bool
// receiver; MIR_INSN_BOUND for none.
MIR_insn_code_t BinaryCode(const std::string& name, uint8_t kind) {
    struct Entry {
        const char* name;
        MIR_insn_code_t intCode, longCode, floatCode, doubleCode;
    };
    static const Entry kEntries[] = {
        {"Add", MIR_ADDS, MIR_ADD, MIR_FADD, MIR_DADD},   {"Sub", MIR_SUBS, MIR_SUB, MIR_FSUB, MIR_DSUB},
        {"Mul", MIR_MULS, MIR_MUL, MIR_FMUL, MIR_DMUL},   {"Div", MIR_DIVS, MIR_DIV, MIR_FDIV, MIR_DDIV},
        {"Mod", MIR_MODS, MIR_MOD, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Shl", MIR_LSHS, MIR_LSH, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Shr", MIR_RSHS, MIR_RSH, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Band", MIR_ANDS, MIR_AND, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Bor", MIR_ORS, MIR_OR, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Xor", MIR_XORS, MIR_XOR, MIR_INSN_BOUND, MIR_INSN_BOUND},
        {"Eq", MIR_EQS, MIR_EQ, MIR_FEQ, MIR_DEQ},        {"Neq", MIR_NES, MIR_NE, MIR_FNE, MIR_DNE},
        {"Le", MIR_LTS, MIR_LT, MIR_FLT, MIR_DLT},        {"Leq", MIR_LES, MIR_LE, MIR_FLE, MIR_DLE},
        {"Ge", MIR_GTS, MIR_GT, MIR_FGT, MIR_DGT},        {"Geq", MIR_GES, MIR_GE, MIR_FGE, MIR_DGE},
    };
    for (const Entry& entry : kEntries) {
        if (name != entry.name) continue;
        if (kind == kTypeFloat) return entry.floatCode;
        if (kind == kTypeDouble) return entry.doubleCode;
        if (kind == kTypeLong || kind == kTypeClass || kind == kTypeIntPtr) return entry.longCode;
        return entry.intCode;
    }
    return MIR_INSN_BOUND;
}

bool IsComparison(const std::string& name) {
    return name == "Eq" || name == "Neq" || name == "Le" || name == "Leq" || name == "Ge" || name == "Geq";
}

// "AddAssign" -> "Add"; empty for other names.
std::string AssignedOperator(const std::string& name) {
    static const char kSuffix[] = "Assign";
    const size_t length = sizeof kSuffix - 1;
    if (name.size() <= length || name.compare(name.size() - length, length, kSuffix) != 0) return std::string();
    return name.substr(0, name.size() - length);
}

class BodyEmitter : public TBodyHost, public TCallHoldSource {
public:
    BodyEmitter(EmitContext& context, FunctionDef* function, const TokenLineFunction& lineOf)
        : m_c(context), m_function(function), m_where(function), m_body(function->body),
          m_signature(&function->type.args), m_name(QualifiedFunctionName(function)), m_lineOf(lineOf) {
        m_c.holdSource = this;
    }
    // A function literal: no special kind, named by its code name.
    BodyEmitter(EmitContext& context, FunctionNode* literal, const TokenLineFunction& lineOf)
        : m_c(context), m_where(literal), m_body(literal->body), m_signature(&literal->type.args),
          m_name(LambdaCodeName(literal)), m_lineOf(lineOf) {
        m_c.holdSource = this;
    }
    ~BodyEmitter() override { m_c.holdSource = nullptr; }

    // What a failure during the call releases: the object locals and the
    // temporaries made so far, but none whose release is being emitted.
    void HoldsAtCall(std::vector<TCallHold>& holds) override {
        for (const std::vector<HeldValue>* list : {&m_objectLocals, &m_temporaries})
            for (const HeldValue& held : *list)
                if (std::find(m_releasing.begin(), m_releasing.end(), held.reg) == m_releasing.end())
                    holds.push_back(CallHold(held));
    }

    bool Run() {
        if (m_function && m_function->functionKind == kFunctionStructCopy) return RunStructCopy();
        OwnTextParameters();
        if (m_function && m_function->functionKind == kFunctionConstructor && m_function->owner &&
            m_function->owner->isStruct)
            return RunStructConstructor();
        if (m_function && m_function->functionKind == kFunctionConstructor) return RunConstructor();
        if (m_function && m_function->functionKind == kFunctionDestructor) return RunDestructor();
        if (!Statement(m_body)) return false;
        if (!m_body || !m_body->AlwaysReturns()) EmitFallOffReturn();
        return true;
    }

    // The initial values of the class's static variables, in their order,
    // then the static block as written.
    bool RunStaticInitializer(ClassDef* owner) {
        for (VariableDef* variable : owner->variables) {
            if (!variable || !variable->isStatic || !variable->init || !variable->type || variable->offset < 0) continue;
            SetLine(variable);
            Place place;
            if (!PlaceOfStatic(variable, variable, place) || !StoreInitialValue(place, variable->init)) return false;
        }
        if (!Statement(m_body)) return false;
        ReleaseAtReturn();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }

    // The static variables' objects and texts released (each left null),
    // once the class is done with.
    bool RunStaticFinalizer(ClassDef* owner) {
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

    EmitContext& Context() override { return m_c; }
    MIR_reg_t ValueRegister(uint8_t kind) override { return NewRegister(kind); }
    MIR_reg_t ObjectLocal() override { return NewObjectLocal(false); }
    MIR_op_t ObjectTemporary() override { return NewTemporary(); }
    void BindLocal(const INode* declaration, MIR_reg_t reg) override { m_locals[declaration] = reg; }
    void PushLoop(INode* node, MIR_label_t continueLabel, MIR_label_t breakLabel) override {
        m_loops.push_back({node, continueLabel, breakLabel, m_temporaries.size()});
    }
    void PopLoop() override { m_loops.pop_back(); }
    void Hold(MIR_op_t object, bool owned) override { Hold(object, owned, false); }
    void Release(MIR_op_t object) override { EmitRelease(m_c, object, false); }
    MIR_reg_t StringLocal(uint8_t kind) override { return NewObjectLocal(false, kind); }
    MIR_op_t CopyString(MIR_op_t text, uint8_t kind) override { return HoldString(text, false, kind); }
    void FreeString(MIR_op_t text, uint8_t kind) override { FreeText(kind, text); }
    bool ConstructStruct(const ClassDef* layout, MIR_reg_t base, int32_t offset) override {
        return ConstructDefault(layout, base, offset);
    }

private:
    EmitContext& m_c;
    FunctionDef* m_function = nullptr; // null for a function literal
    INode* m_where;
    INode* m_body;
    const std::vector<bpType>* m_signature;
    std::string m_name;
    const TokenLineFunction& m_lineOf;
    std::unordered_map<const INode*, MIR_reg_t> m_locals;
    std::vector<Loop> m_loops;
    // Object locals live in registers cleared at the function's start and
    // are released at every return, so a path that never reached a
    // declaration releases null. Object parameters are lent by the caller
    // (the checker lets no assignment replace them).
    std::vector<HeldValue> m_objectLocals;
    // The owned object temporaries of the statements being emitted, in
    // registers cleared at the start; each statement releases its own at
    // its end and clears them, returns release all.
    std::vector<HeldValue> m_temporaries;
    // The held values whose releases are being emitted: a failure in one of
    // those releases must not release them again.
    std::vector<MIR_reg_t> m_releasing;
    // The frame offsets of the struct slots, by their address registers.
    std::unordered_map<MIR_reg_t, int32_t> m_structSlots;
    // The frame slots of variables passed by reference in the call being
    // emitted.
    std::vector<int32_t> m_spills;
    // The last instruction put at the function's start after its frame.
    MIR_insn_t m_prologueEnd = nullptr;

    // A register set to 0 before the function's first instruction.
    MIR_reg_t NewClearedRegister() {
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

    MIR_reg_t NewObjectLocal(bool weak, uint8_t kind = kTypeClass) {
        const MIR_reg_t reg = NewClearedRegister();
        m_objectLocals.push_back({reg, weak, kind});
        return reg;
    }

    // A new owned temporary of the current statement. It is null here too:
    // run again (in a loop), the register may still hold what a holder took
    // over last time, which a failure before the new value must not release.
    MIR_op_t NewTemporary(uint8_t kind = kTypeClass) {
        const MIR_reg_t reg = NewClearedRegister();
        m_temporaries.push_back({reg, false, kind});
        Append(MIR_MOV, {m_c.Reg(reg), Int(0)});
        return m_c.Reg(reg);
    }

    TCallHold CallHold(const HeldValue& held) const {
        TCallHold hold;
        if (held.kind == kTypeStruct) {
            hold.slot = m_structSlots.at(held.reg);
            hold.kind = TFrameHoldKind::Struct;
            hold.layout = held.layout;
            return hold;
        }
        hold.reg = held.reg;
        hold.kind = held.kind == kTypeString     ? TFrameHoldKind::Text
                    : held.kind == kTypeWideText ? TFrameHoldKind::WideText
                    : held.weak                  ? TFrameHoldKind::WeakObject
                                                 : TFrameHoldKind::Object;
        return hold;
    }

    // Instructions run at the function's start, after its frame is made.
    void AppendAtStart(const std::vector<MIR_insn_t>& insns) {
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
    MIR_reg_t NewStructSlot(const ClassDef* layout) {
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
    MIR_reg_t NewStructTemporary(const ClassDef* layout) {
        const MIR_reg_t reg = NewStructSlot(layout);
        if (StructNeedsCleanUp(layout)) {
            m_temporaries.push_back({reg, false, kTypeStruct, layout});
            EmitStructClear(m_c, layout->valueSize, reg, 0);
        }
        return reg;
    }

    // The temporary's reference passes to a holder: it is no longer
    // released at the statement's end.
    void TakeTemporary(MIR_op_t value) {
        if (value.mode != MIR_OP_REG) return;
        const auto found = std::find_if(m_temporaries.begin(), m_temporaries.end(),
                                        [&value](const HeldValue& held) { return held.reg == value.u.reg; });
        if (found != m_temporaries.end()) m_temporaries.erase(found);
    }

    // A struct's clean-up clears each member before releasing it, so a
    // failure during it releases only the rest.
    void ReleaseHeld(const HeldValue& held) {
        if (held.kind != kTypeStruct) m_releasing.push_back(held.reg);
        if (held.kind == kTypeStruct) EmitStructCleanUp(m_c, held.layout, held.reg, 0);
        else if (held.kind == kTypeString) CallEntry("string::CleanUp", &ScriptStringCleanUp, MIR_T_UNDEF, {m_c.Reg(held.reg)});
        else if (held.kind == kTypeWideText) CallEntry("wstring::CleanUp", &ScriptWideCleanUp, MIR_T_UNDEF, {m_c.Reg(held.reg)});
        else EmitRelease(m_c, m_c.Reg(held.reg), held.weak);
    }

    // A released value is left null; a struct's clean-up leaves its bytes
    // zero and its register keeps the slot's address.
    void ResetHeld(const HeldValue& held) {
        if (held.kind != kTypeStruct) Append(MIR_MOV, {m_c.Reg(held.reg), Int(0)});
    }

    // Releases the temporaries above mark; with pop they are done with.
    void ReleaseTemporaries(size_t mark, bool pop) {
        const size_t releasing = m_releasing.size();
        ReleaseTemporariesAbove(mark, pop);
        m_releasing.resize(releasing);
    }

    void ReleaseTemporariesAbove(size_t mark, bool pop) {
        for (size_t i = mark; i < m_temporaries.size(); ++i) {
            ReleaseHeld(m_temporaries[i]);
            if (pop) ResetHeld(m_temporaries[i]);
        }
        if (pop && m_temporaries.size() > mark) m_temporaries.resize(mark);
    }

    // A value the holder now owns: an owned temporary passes its reference
    // on, any other value gains one.
    void Hold(MIR_op_t value, bool owned, bool weak) {
        if (owned && !weak) TakeTemporary(value);
        else EmitAddRef(m_c, value, weak);
    }

    // A string the holder now owns: an owned temporary as it is, any other
    // a copy.
    MIR_op_t HoldString(MIR_op_t value, bool owned, uint8_t kind = kTypeString) {
        if (owned) {
            TakeTemporary(value);
            return value;
        }
        const MIR_op_t copy = m_c.Reg(m_c.NewRegister(MIR_T_I64, "s", false));
        if (kind == kTypeWideText) CallEntry("wstring::Copy", &ScriptWideCopy, MIR_T_P, {value}, copy);
        else CallEntry("string::Copy", &ScriptStringCopy, MIR_T_P, {value}, copy);
        return copy;
    }

    // The empty text of the kind in the operand.
    void InitText(uint8_t kind, MIR_op_t out) {
        if (kind == kTypeWideText) CallEntry("wstring::Init", &ScriptWideInit, MIR_T_P, {}, out);
        else CallEntry("string::Init", &ScriptStringInit, MIR_T_P, {}, out);
    }

    // The text its holder may change in place: a shared one copied, a new
    // empty one for none yet.
    void UniqueText(uint8_t kind, MIR_op_t text) {
        if (kind == kTypeWideText) CallEntry("wstring::Unique", &ScriptWideUnique, MIR_T_P, {text}, text);
        else CallEntry("string::Unique", &ScriptStringUnique, MIR_T_P, {text}, text);
    }

    void FreeText(uint8_t kind, MIR_op_t text) {
        if (kind == kTypeWideText) CallEntry("wstring::CleanUp", &ScriptWideCleanUp, MIR_T_UNDEF, {text});
        else CallEntry("string::CleanUp", &ScriptStringCleanUp, MIR_T_UNDEF, {text});
    }

    // A call of a run-time entry by its import name; every argument is a
    // pointer or a 64-bit integer unless types says otherwise.
    template <typename Entry>
    void CallEntry(const char* name, Entry* entry, MIR_type_t resultType, std::vector<MIR_op_t> args,
                   MIR_op_t result = MIR_op_t{}, std::vector<MIR_type_t> types = {}) {
        std::vector<MIR_op_t> ops(2);
        ops[1] = m_c.ImportOperand(name, reinterpret_cast<void*>(entry));
        if (resultType != MIR_T_UNDEF) ops.push_back(result);
        if (types.empty()) types.assign(args.size(), MIR_T_P);
        for (const MIR_op_t& arg : args) ops.push_back(arg);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(resultType, static_cast<int32_t>(types.size()), types.data(), false));
    }

    // A text parameter the body changes (+=, an in-place native, a read
    // into it) shares the caller's text for the call and is released at
    // every return, so the change copies the text first instead of
    // changing the caller's. The others stay lent.
    void OwnTextParameters() {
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
    bool ChangesParameter(int32_t index) {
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

    static bool IsParameterName(INode* node, int32_t index) {
        if (!node || node->tag != kTagVarNode) return false;
        auto* name = static_cast<VarNode*>(node);
        return !name->rewrite && !name->decl && !name->slotOwner && !name->classValue && !name->enumValue &&
               !name->globalAddress && name->slotIndex == index;
    }

    void ReleaseObjectLocals() {
        for (const HeldValue& local : m_objectLocals) ReleaseHeld(local);
    }

    // Code after the return belongs to other paths, which still hold
    // everything.
    void ReleaseAtReturn() {
        const size_t releasing = m_releasing.size();
        ReleaseTemporariesAbove(0, false);
        ReleaseObjectLocals();
        m_releasing.resize(releasing);
    }

    void NullCheck(MIR_op_t object) override { EmitNullCheck(m_c, object); }

    MIR_reg_t Receiver() const { return m_c.hasReceiver && !m_c.paramRegs.empty() ? m_c.paramRegs[0] : 0; }

    static bool IsThis(INode* node) {
        return node && node->tag == kTagVarNode && static_cast<VarNode*>(node)->name == kSymThis &&
               !static_cast<VarNode*>(node)->rewrite;
    }

    // ---- constructors and destructors

    bool RunConstructor() {
        ClassDef* owner = m_function->owner;
        if (!owner || owner->isStruct) return Refuse(m_where, "constructors of structs");
        const MIR_reg_t self = Receiver();
        bool delegating = false, constructed = false;
        for (Subconstructor& entry : m_function->subconstructors) {
            const bool toThis = entry.name == kSymThis;
            const bool toBase = owner->baseClass && entry.name == owner->baseClass->name;
            if (!toThis && !toBase) continue;
            if (!ConstructorCall(toThis ? owner : owner->baseClass, entry.args, self)) return false;
            delegating = delegating || toThis;
            constructed = true;
        }
        if (!constructed && owner->baseClass && owner->baseClass->name != kSymObject &&
            !ConstructorCall(owner->baseClass, {}, self))
            return false;
        if (!delegating) {
            EmitHeaderWords(m_c, owner, self);
            if (!MemberInitializers(owner, self)) return false;
        }
        if (!Statement(m_body)) return false;
        ReleaseAtReturn();
        const MIR_op_t result = m_c.Reg(self);
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &result));
        return true;
    }

    // A struct's constructor runs on bytes that hold nothing (zero or
    // cleaned up): every member starts zero, then the initial values and
    // the entries naming members, then the body.
    bool RunStructConstructor() {
        ClassDef* owner = m_function->owner;
        const MIR_reg_t self = Receiver();
        if (!self || !IsSupportedStruct(owner)) return Refuse(m_where, "constructors of this struct");
        EmitStructClear(m_c, owner->valueSize, self, 0);
        if (!MemberInitializers(owner, self)) return false;
        if (!Statement(m_body)) return false;
        ReleaseAtReturn();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }

    // The copy routine: the source's members copied into the target's bytes,
    // which hold nothing yet.
    bool RunStructCopy() {
        ClassDef* owner = m_function->owner;
        if (!owner || !IsSupportedStruct(owner) || m_c.paramRegs.size() != 2) return Refuse(m_where, "copies of this struct");
        EmitStructCopy(m_c, owner, m_c.paramRegs[0], 0, m_c.paramRegs[1], 0);
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }

    // Runs a constructor of the class on the object being made.
    bool ConstructorCall(ClassDef* owner, const std::vector<INode*>& args, MIR_reg_t self) {
        FunctionDef* constructor = owner->constructors ? owner->constructors->FindConstructor(args) : nullptr;
        if (constructor && IsNativeAddress(constructor->nativeEntry)) return NativeBaseConstructor(constructor, args, self);
        if (!constructor || constructor->nativeEntry || owner->isNative)
            return Refuse(m_where, "constructors of this base class");
        std::vector<MIR_op_t> ops(2);
        ops.push_back(m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false)));
        ops.push_back(m_c.Reg(self));
        std::vector<MIR_type_t> types{MIR_T_P};
        if (!Arguments(constructor, args, 1, ops, types)) return false;
        ops[1] = m_c.ScriptFunctionRef(constructor, QualifiedFunctionName(constructor));
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
        ReleaseTemporaries(0, true);
        return true;
    }

    static bool IsNativeAddress(const void* entry) { return reinterpret_cast<uintptr_t>(entry) >= 2000; }

    // An engine class's constructor fills its base part in place: it takes
    // the object, then the arguments (its signature has no receiver).
    bool NativeBaseConstructor(FunctionDef* constructor, const std::vector<INode*>& args, MIR_reg_t self) {
        std::vector<MIR_op_t> ops(2);
        ops.push_back(m_c.Reg(self));
        std::vector<MIR_type_t> types{MIR_T_P};
        if (!Arguments(constructor, args, 0, ops, types)) return false;
        ops[1] = m_c.ImportOperand(QualifiedFunctionName(constructor).c_str(), constructor->nativeEntry);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(MIR_T_UNDEF, static_cast<int32_t>(types.size()), types.data(), false));
        ReleaseTemporaries(0, true);
        return true;
    }

    // Each instance variable with an initial value, then the initialiser
    // entries named like it, in member order.
    bool MemberInitializers(ClassDef* owner, MIR_reg_t self) {
        for (VariableDef* variable : owner->variables) {
            if (!variable || variable->isStatic || !variable->type || variable->offset < 0) continue;
            Place place;
            place.kind = CodeKind(variable->type);
            place.base = self;
            place.offset = variable->offset;
            place.weak = variable->modifier == 2;
            place.type = variable->type;
            if (!IsScalarKind(place.kind) && !IsReferenceKind(place.kind) && !IsTextKind(place.kind) &&
                !StructLayout(place.type))
                return Refuse(variable, "members of this type");
            if (variable->init && !StoreInitialValue(place, variable->init)) return false;
            if (!variable->init && place.kind == kTypeStruct &&
                !ConstructDefault(StructLayout(place.type), self, variable->offset))
                return false;
            for (Subconstructor& entry : m_function->subconstructors) {
                if (entry.name != variable->name) continue;
                // The check made the entry an assignment to the member.
                if (entry.args.size() == 1 && entry.args[0] && entry.args[0]->tag == kTagAssignNode) {
                    if (!Statement(entry.args[0])) return false;
                    continue;
                }
                if (entry.args.size() != 1 || !StoreInitialValue(place, entry.args[0])) return false;
            }
        }
        return true;
    }

    // The first value of a place that holds zero.
    bool StoreInitialValue(Place& place, INode* value) {
        const size_t mark = m_temporaries.size();
        if (place.kind == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            StructBase(place, base, offset);
            if (!StructInto(value, base, offset)) return false;
        } else if (IsTextKind(place.kind)) {
            MIR_op_t text;
            bool owned;
            if (!StringValue(value, text, owned)) return false;
            Store(place, HoldString(text, owned, place.kind));
        } else if (IsReferenceKind(place.kind)) {
            MIR_op_t object;
            bool owned;
            if (!ObjectValue(value, object, owned)) return false;
            object = ToInterface(object, value, place.type, owned);
            Hold(object, owned, place.weak);
            Store(place, object);
        } else {
            MIR_op_t scalar;
            if (!Value(value, scalar)) return false;
            Store(place, Convert(scalar, KindOf(value), place.kind));
        }
        ReleaseTemporaries(mark, true);
        return true;
    }

    bool RunDestructor() {
        ClassDef* owner = m_function->owner;
        if (!owner || owner->isStruct) return Refuse(m_where, "destructors of structs");
        if (!Statement(m_body)) return false;
        const MIR_reg_t self = Receiver();
        EmitMemberReleases(m_c, owner, self);
        ClassDef* base = owner->baseClass;
        if (base && base->destructor && IsNativeAddress(base->destructor->nativeEntry)) {
            MIR_op_t ops[3];
            ops[1] = m_c.ImportOperand((std::string(SymbolName(base->name)) + "::~native").c_str(),
                                       base->destructor->nativeEntry);
            ops[2] = m_c.Reg(self);
            MIR_type_t argument = MIR_T_P;
            m_c.EmitCallN(3, ops, m_c.Prototype(MIR_T_UNDEF, 1, &argument, false));
        } else if (base && base->name != kSymObject && base->destructor && !base->isNative) {
            MIR_op_t ops[4];
            ops[1] = m_c.ScriptFunctionRef(base->destructor, QualifiedFunctionName(base->destructor));
            ops[2] = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
            ops[3] = m_c.Reg(self);
            m_c.EmitCallN(4, ops, m_c.Prototype1(MIR_T_P, MIR_T_P, false));
        }
        ReleaseAtReturn();
        const MIR_op_t zero = Int(0);
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &zero));
        return true;
    }

    // ---- structs

    static const ClassDef* StructLayout(const bpType* type) {
        if (type && type->kind == kTypeRange) return RangeLayout();
        // A wstring is held as a text, not by its bytes.
        if (IsWideType(type)) return nullptr;
        return type && type->kind == kTypeStruct && IsSupportedStruct(type->classDef) ? type->classDef : nullptr;
    }

    // Where a struct place's bytes start: a local's register holds their
    // address.
    static void StructBase(const Place& place, MIR_reg_t& base, int32_t& offset) {
        if (place.base) {
            base = place.base;
            offset = place.offset;
        } else {
            base = place.reg;
            offset = 0;
        }
    }

    MIR_reg_t StructAddress(MIR_reg_t base, int32_t offset) {
        if (!offset) return base;
        const MIR_reg_t address = m_c.NewRegister(MIR_T_I64, "r", false);
        Append(MIR_ADD, {m_c.Reg(address), m_c.Reg(base), Int(offset)});
        return address;
    }

    // A struct value's bytes: owned when the statement made them (a
    // construction, a call's result, a getter's copy), else a place's.
    bool StructValue(INode* node, MIR_reg_t& base, int32_t& offset, bool& owned) {
        owned = false;
        offset = 0;
        const ClassDef* layout = StructLayout(node ? node->GetType() : nullptr);
        if (!layout) return Refuse(node, "values of this struct");
        if (node->tag == kTagFunctionCallNode && static_cast<FunctionCallNode*>(node)->ctorCall)
            node = static_cast<FunctionCallNode*>(node)->ctorCall;
        if (node->tag == kTagDefaultNode && static_cast<DefaultNode*>(node)->defaultValue)
            node = static_cast<DefaultNode*>(node)->defaultValue;
        if (node->tag == kTagNewNode) {
            owned = true;
            base = NewStructTemporary(layout);
            return Construct(static_cast<NewNode*>(node), layout, base, 0);
        }
        if (node->tag == kTagFunctionCallNode || PropertyAccess(node)) {
            owned = true;
            MIR_op_t out;
            if (node->tag == kTagFunctionCallNode ? !Call(static_cast<FunctionCallNode*>(node), &out)
                                                  : !PropertyCall(PropertyAccess(node), nullptr, &out))
                return false;
            base = out.u.reg;
            return true;
        }
        if (node->tag == kTagTernaryNode) {
            owned = true;
            base = NewStructTemporary(layout);
            return StructTernary(static_cast<TernaryNode*>(node), base);
        }
        if (node->tag == kTagRangeNode) {
            owned = true;
            base = NewStructTemporary(layout);
            return RangeInto(static_cast<RangeNode*>(node), base);
        }
        if (IsThis(node) && Receiver()) {
            base = Receiver();
            return true;
        }
        if (node->tag == kTagLocalNode && m_locals.count(node)) {
            base = m_locals[node];
            return true;
        }
        Place place;
        if (!PlaceOf(node, place)) return false;
        if (place.kind != kTypeStruct) return Refuse(node, "this struct value");
        StructBase(place, base, offset);
        return true;
    }

    // a...b, a..<b, a..>b: the bounds (an open one kRangeAbsent), stride 1
    // and the form, non-zero for the exclusive ones.
    bool RangeInto(RangeNode* node, MIR_reg_t target) {
        INode* bounds[2] = {node->from, node->to};
        for (int32_t i = 0; i < 2; ++i) {
            MIR_op_t bound = Int(kRangeAbsent);
            if (bounds[i] && !Value(bounds[i], bound)) return false;
            if (bounds[i]) bound = Convert(bound, KindOf(bounds[i]), kTypeInt);
            m_c.EmitStore(kTypeInt, target, 4 * i, bound);
        }
        m_c.EmitStore(kTypeInt, target, 8, Int(1));
        m_c.EmitStore(kTypeInt, target, 12, Int(node->mode));
        return true;
    }

    bool StructTernary(TernaryNode* node, MIR_reg_t target) {
        MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
        if (!Condition(node->condition, otherwise)) return false;
        for (INode* arm : {node->whenTrue, node->whenFalse}) {
            const size_t mark = m_temporaries.size();
            if (!StructInto(arm, target, 0)) return false;
            ReleaseTemporaries(mark, true);
            if (arm == node->whenTrue) {
                Append(MIR_JMP, {Label(end)});
                m_c.Append(otherwise);
            }
        }
        m_c.Append(end);
        return true;
    }

    // The value made in bytes that hold nothing: a temporary's bytes move
    // there (it is no longer cleaned up), any other value is copied.
    bool StructInto(INode* value, MIR_reg_t base, int32_t offset) {
        const ClassDef* layout = StructLayout(value ? value->GetType() : nullptr);
        MIR_reg_t from;
        int32_t at;
        bool owned;
        if (!StructValue(value, from, at, owned)) return false;
        if (owned) {
            EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
            TakeTemporary(m_c.Reg(from));
        } else {
            EmitStructCopy(m_c, layout, base, offset, from, at);
        }
        return true;
    }

    // a = b of structs: the new value is complete before the old one's
    // texts and references go (b may live inside a).
    bool AssignStruct(const Place& place, INode* value) {
        const ClassDef* layout = StructLayout(place.type);
        if (!layout) return Refuse(value, "this struct assignment");
        MIR_reg_t base, from;
        int32_t offset, at;
        bool owned;
        StructBase(place, base, offset);
        if (!StructValue(value, from, at, owned)) return false;
        if (!StructNeedsCleanUp(layout)) {
            EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
            return true;
        }
        if (owned) {
            TakeTemporary(m_c.Reg(from));
        } else {
            const MIR_reg_t copy = NewStructSlot(layout);
            EmitStructCopy(m_c, layout, copy, 0, from, at);
            from = copy;
            at = 0;
        }
        EmitStructCleanUp(m_c, layout, base, offset);
        EmitStructMove(m_c, layout->valueSize, base, offset, from, at);
        return true;
    }

    // A construction in bytes that hold nothing: the script constructor
    // chosen for the arguments; a struct whose default is zero bytes is
    // cleared.
    bool Construct(NewNode* node, const ClassDef* layout, MIR_reg_t base, int32_t offset) {
        FunctionDef* constructor = layout->constructors ? layout->constructors->FindConstructor(node->args) : nullptr;
        if (node->args.empty() && IsZeroDefault(layout, constructor)) {
            EmitStructClear(m_c, layout->valueSize, base, offset);
            return true;
        }
        // A native constructor fills the bytes it is given first, as a
        // script one does; its signature leaves them out.
        const bool native = constructor && reinterpret_cast<uintptr_t>(constructor->nativeEntry) >= 2000;
        if (!constructor || (!native && (constructor->nativeEntry || !TakesFunctionBody(constructor))))
            return Refuse(node, "constructions of this struct");
        std::vector<MIR_op_t> ops(2);
        ops.push_back(m_c.Reg(StructAddress(base, offset)));
        std::vector<MIR_type_t> types{MIR_T_P};
        if (!Arguments(constructor, node->args, native ? 0 : 1, ops, types)) return false;
        ops[1] = native ? m_c.ImportOperand(ScriptLiteralText(QualifiedFunctionName(constructor)), constructor->nativeEntry)
                        : m_c.ScriptFunctionRef(constructor, QualifiedFunctionName(constructor));
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(MIR_T_UNDEF, static_cast<int32_t>(types.size()), types.data(), false));
        return true;
    }

    bool ConstructDefault(const ClassDef* layout, MIR_reg_t base, int32_t offset) {
        NewNode none;
        none.type = bpType(kTypeStruct);
        none.type.classDef = const_cast<ClassDef*>(layout);
        return Construct(&none, layout, base, offset);
    }

    // No constructor of the source and no member with an initial value, at
    // any depth: the default value is zero bytes.
    static bool IsZeroDefault(const ClassDef* layout, const FunctionDef* constructor) {
        if (constructor && (constructor->body || !constructor->subconstructors.empty())) return false;
        // A native struct is filled by its native constructor: a text
        // record's language starts at -1, a physics definition holds the
        // library's defaults.
        if (constructor && IsNativeAddress(constructor->nativeEntry)) return false;
        for (const VariableDef* variable : layout->variables) {
            if (!variable || variable->isStatic || !variable->type) continue;
            if (variable->init) return false;
            const ClassDef* inner = variable->type->kind == kTypeStruct ? variable->type->classDef : nullptr;
            if (inner && inner != layout && !IsZeroDefault(inner, inner->constructors ? inner->constructors->FindConstructor({}) : nullptr))
                return false;
        }
        return true;
    }

    // A struct passed by value: the callee gets bytes of its own for the
    // call (a temporary's own, or a copy the statement cleans up).
    bool StructArgument(INode* arg, MIR_op_t& address) {
        const ClassDef* layout = StructLayout(arg ? arg->GetType() : nullptr);
        MIR_reg_t from;
        int32_t at;
        bool owned;
        if (!StructValue(arg, from, at, owned)) return false;
        if (owned) {
            address = m_c.Reg(StructAddress(from, at));
            return true;
        }
        const MIR_reg_t copy = NewStructTemporary(layout);
        EmitStructCopy(m_c, layout, copy, 0, from, at);
        address = m_c.Reg(copy);
        return true;
    }

    // ---- objects

    // A new object, owned by the statement (count 1), made by the allocating
    // entry of its constructor.
    bool NewObject(NewNode* node, MIR_op_t& out) {
        ClassDef* owner = node->type.classDef;
        FunctionDef* made = owner && !owner->isStruct && owner->constructors
                                ? owner->constructors->FindConstructor(node->args) : nullptr;
        if (made && reinterpret_cast<uintptr_t>(made->nativeEntry) >= 2000) return NativeNewObject(node, made, out);
        if (!owner || owner->isStruct || owner->isNative || !owner->typeParams.empty())
            return Refuse(node, "objects of this class");
        FunctionDef* constructor = owner->constructors ? owner->constructors->FindConstructor(node->args) : nullptr;
        if (!constructor || !TakesFunctionBody(constructor)) return Refuse(node, "objects of this class");
        std::vector<MIR_op_t> ops(2);
        out = NewTemporary();
        ops.push_back(out);
        std::vector<MIR_type_t> types;
        if (!Arguments(constructor, node->args, 1, ops, types)) return false;
        const std::string name = QualifiedFunctionName(constructor) + "ccp";
        ops[1] = m_c.ScriptFunctionRef(constructor, name, true);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
        // Each named initial value, in order, is an assignment to a member of
        // a stand-in for the new object.
        for (const NewInitializer& initializer : node->initializers) {
            auto* assign = initializer.value && initializer.value->tag == kTagAssignNode
                               ? static_cast<AssignNode*>(initializer.value) : nullptr;
            auto* target = assign && assign->target && assign->target->tag == kTagIndexNode
                               ? static_cast<IndexNode*>(assign->target) : nullptr;
            if (!target || !target->object || target->object->tag != kTagLocalNode)
                return Refuse(initializer.value, "this initial value");
            m_locals[target->object] = out.u.reg;
            if (!Assignment(assign)) return false;
        }
        return true;
    }

    // A native class's object (new Regex(pattern, options)): its native
    // constructor makes it (count 1) or answers null.
    bool NativeNewObject(NewNode* node, FunctionDef* constructor, MIR_op_t& out) {
        if (!node->initializers.empty()) return Refuse(node, "objects of this class");
        std::vector<MIR_op_t> ops(2);
        out = NewTemporary();
        ops.push_back(out);
        std::vector<MIR_type_t> types;
        if (!Arguments(constructor, node->args, 0, ops, types)) return false;
        ops[1] = m_c.ImportOperand(ScriptLiteralText(QualifiedFunctionName(constructor)), constructor->nativeEntry);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(MIR_T_P, static_cast<int32_t>(types.size()), types.data(), false));
        return true;
    }

    // An object value: owned when it is a temporary of the statement (a new
    // object, a call's result), else borrowed from its holder.
    bool ObjectValue(INode* node, MIR_op_t& out, bool& owned) override {
        owned = false;
        if (node && node->tag == kTagDefaultNode) node = static_cast<DefaultNode*>(node)->defaultValue;
        if (!node || node->tag == kTagNullNode) {
            out = Int(0);
            return true;
        }
        if (node->tag == kTagNewNode) {
            owned = true;
            auto* creation = static_cast<NewNode*>(node);
            if (creation->type.kind == kTypeArray) return EmitNewArray(*this, creation, out);
            return NewObject(creation, out);
        }
        if (node->tag == kTagAsNode) return EmitObjectCast(*this, static_cast<AsNode*>(node), out, owned);
        if (node->tag == kTagIndexNode && IsArrayAccess(static_cast<IndexNode*>(node)) &&
            IsRangeNode(static_cast<IndexNode*>(node)->index))
            return EmitArrayValue(*this, static_cast<IndexNode*>(node), out, owned);
        if (node->tag == kTagIndexNode && !static_cast<IndexNode*>(node)->isMember &&
            MemberFunction(static_cast<IndexNode*>(node)->member)) {
            owned = true;
            return IndexerRead(static_cast<IndexNode*>(node), &out);
        }
        // The stand-in for a new object in its named initial values.
        if (node->tag == kTagLocalNode && m_locals.count(node)) {
            out = m_c.Reg(m_locals[node]);
            return true;
        }
        if (node->tag == kTagFunctionCallNode) {
            owned = true;
            return Call(static_cast<FunctionCallNode*>(node), &out);
        }
        if (node->tag == kTagTernaryNode) {
            owned = true;
            return HeldTernary(static_cast<TernaryNode*>(node), out, kTypeClass);
        }
        if (node->tag == kTagOptNode) {
            owned = true;
            return Coalesce(static_cast<OptNode*>(node), out);
        }
        if (node->tag == kTagArrayConstructor) {
            owned = true;
            return ArrayLiteral(static_cast<ArrayConstructor*>(node), out);
        }
        if (node->tag == kTagMapConstructor) {
            owned = true;
            return MapLiteral(static_cast<MapConstructor*>(node), out);
        }
        if (node->tag == kTagFunctionNode) {
            // A closure: an object of its class holding the captured values.
            auto* literal = static_cast<FunctionNode*>(node);
            if (!literal->closureNew) return Refuse(node, "function pointers of literals");
            owned = true;
            return NewObject(literal->closureNew, out);
        }
        if (IsThis(node) && Receiver()) {
            out = m_c.Reg(Receiver());
            return true;
        }
        if (IndexNode* access = PropertyAccess(node)) {
            owned = true;
            return PropertyCall(access, nullptr, &out);
        }
        Place place;
        if (!PlaceOf(node, place)) return false;
        if (!IsReferenceKind(place.kind)) return Refuse(node, "this object value");
        if (!place.base && !place.weak) {
            out = m_c.Reg(place.reg);
            return true;
        }
        out = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        if (place.base) m_c.EmitLoad(kTypeClass, place.base, place.offset, out);
        else Append(MIR_MOV, {out, m_c.Reg(place.reg)});
        if (place.weak) EmitWeakCheck(m_c, out);
        return true;
    }

    // [a, b, ...]: the header, the count, then each element as its place
    // holds it (an object with its own reference, a string with its own
    // text).
    bool ArrayLiteral(ArrayConstructor* node, MIR_op_t& out) {
        ClassDef* arrayClass = node->type.classDef;
        const bpType& element = node->elementType;
        if (!arrayClass || !arrayClass->isArray ||
            (!IsScalarKind(element.kind) && !IsReferenceKind(element.kind) && !IsTextKind(CodeKind(&element)) &&
             !StructLayout(&element)))
            return Refuse(node, "arrays of this type");
        const int64_t count = static_cast<int64_t>(node->elements.size());
        out = NewTemporary();
        CallEntry("operator new", &ScriptAllocate, MIR_T_P, {Int(kArrayElementsOffset + count * arrayClass->elementSize)},
                  out, {MIR_T_I64});
        const MIR_reg_t base = out.u.reg;
        m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, 0, base, 0, 0),
                                Int(reinterpret_cast<intptr_t>(ArrayClassTable(arrayClass)))));
        m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, 8, base, 0, 0), Int(1)));
        m_c.Append(MIR_new_insn(m_c.ctx, MIR_MOV, MIR_new_mem_op(m_c.ctx, MIR_T_I64, kArrayLengthOffset, base, 0, 0),
                                Int(count)));
        for (int64_t i = 0; i < count; ++i) {
            Place place;
            place.kind = CodeKind(&element);
            place.type = &element;
            place.base = base;
            place.offset = static_cast<int32_t>(kArrayElementsOffset + i * arrayClass->elementSize);
            if (!StoreInitialValue(place, node->elements[static_cast<size_t>(i)])) return false;
        }
        return true;
    }

    // [k: v, ...]: an empty map of the literal's class, then each pair in
    // order through the class's Newindex, key then value.
    bool MapLiteral(MapConstructor* node, MIR_op_t& out) {
        ClassDef* map = node->type.classDef;
        FunctionDef* setter = map ? Chosen(map->FindMethod(kSymNewindex, nullptr)) : nullptr;
        if (!setter || setter->isStatic || node->keys.size() != node->values.size())
            return Refuse(node, "maps of this class");
        NewNode empty;
        empty.type = node->type;
        if (!NewObject(&empty, out)) return false;
        const int32_t slot = VirtualSlotOffset(setter);
        if (setter->nativeEntry || (slot < 0 && !TakesFunctionBody(setter))) return Refuse(node, "maps of this class");
        for (size_t i = 0; i < node->keys.size(); ++i) {
            const size_t mark = m_temporaries.size();
            const auto callee = [&] {
                return slot >= 0 ? EmitSlotCallee(m_c, out, slot)
                                 : m_c.ScriptFunctionRef(setter, QualifiedFunctionName(setter));
            };
            if (!EmitScriptCall(node, {node->keys[i], node->values[i]}, setter->type.args, 1, &out, callee, nullptr))
                return false;
            ReleaseTemporaries(mark, true);
        }
        return true;
    }

    // a ?? b: b is evaluated only when a is null; the result holds its own
    // reference.
    bool Coalesce(OptNode* node, MIR_op_t& out) {
        out = NewTemporary();
        const MIR_label_t end = MIR_new_label(m_c.ctx);
        for (INode* side : {node->value, node->fallback}) {
            MIR_op_t value;
            bool owned;
            const size_t mark = m_temporaries.size();
            if (!ObjectValue(side, value, owned)) return false;
            value = ToInterface(value, side, node->GetType(), owned);
            Hold(value, owned, false);
            Append(MIR_MOV, {out, value});
            ReleaseTemporaries(mark, true);
            if (side == node->value) Append(MIR_BNE, {Label(end), out, Int(0)});
        }
        m_c.Append(end);
        return true;
    }

    // Both arms give the result its own reference (a string its own text).
    bool HeldTernary(TernaryNode* node, MIR_op_t& out, uint8_t kind) {
        out = NewTemporary(kind);
        MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
        if (!Condition(node->condition, otherwise)) return false;
        for (INode* arm : {node->whenTrue, node->whenFalse}) {
            MIR_op_t value;
            bool owned;
            const size_t mark = m_temporaries.size();
            if (IsTextKind(kind)) {
                if (!StringValue(arm, value, owned)) return false;
                value = HoldString(value, owned, kind);
            } else {
                if (!ObjectValue(arm, value, owned)) return false;
                Hold(value, owned, false);
            }
            Append(MIR_MOV, {out, value});
            ReleaseTemporaries(mark, true);
            if (arm == node->whenTrue) {
                Append(MIR_JMP, {Label(end)});
                m_c.Append(otherwise);
            }
        }
        m_c.Append(end);
        return true;
    }

    // ---- strings

    // A literal text without interpolations.
    static StringNode* PlainLiteral(INode* node) {
        if (!node || node->tag != kTagStringNode) return nullptr;
        auto* literal = static_cast<StringNode*>(node);
        return literal->parts.empty() && !literal->isWide ? literal : nullptr;
    }

    MIR_op_t TextOperand(const std::string& text) {
        return Int(reinterpret_cast<intptr_t>(ScriptLiteralText(text)));
    }

    // Whether the value is a text the statement makes of its own (a
    // literal, an empty text, a sum of texts), which no other value shares.
    bool MadeText(INode* node) {
        if (!node) return false;
        if (node->tag == kTagStringNode || node->tag == kTagDefaultNode) return true;
        if (node->tag == kTagNewNode) return static_cast<NewNode*>(node)->args.empty();
        if (node->tag != kTagFunctionCallNode) return false;
        auto* call = static_cast<FunctionCallNode*>(node);
        if (!call->callee || call->callee->tag != kTagIndexNode || call->args.size() != 1) return false;
        auto* access = static_cast<IndexNode*>(call->callee);
        FunctionDef* target = Chosen(access->member);
        return access->isMember && target && SymbolName(target->name) == std::string_view("Add") &&
               IsTextKind(KindOf(access->object)) && IsAppendable(KindOf(call->args[0]));
    }

    // A string value: owned when the statement made it (a literal, a sum, a
    // call's result), else borrowed from its holder.
    bool StringValue(INode* node, MIR_op_t& out, bool& owned) {
        owned = true;
        if (!node) return Refuse(node, "a missing value");
        const uint8_t kind = KindOf(node);
        if (node->tag == kTagFunctionCallNode && static_cast<FunctionCallNode*>(node)->ctorCall && IsTextKind(kind))
            node = static_cast<FunctionCallNode*>(node)->ctorCall;
        if (node->tag == kTagDefaultNode || (node->tag == kTagNewNode && static_cast<NewNode*>(node)->args.empty())) {
            out = NewTemporary(kind);
            InitText(kind, out);
            return true;
        }
        if (node->tag == kTagNewNode && IsCharacterArgument(static_cast<NewNode*>(node)))
            return TextFromCharacters(static_cast<NewNode*>(node), kind, out);
        if (node->tag == kTagNewNode && kind == kTypeWideText) return WideFromString(static_cast<NewNode*>(node), out);
        if (node->tag == kTagNewNode && kind == kTypeString) return StringFromAddress(static_cast<NewNode*>(node), out);
        if (node->tag == kTagStringNode) return StringLiteral(static_cast<StringNode*>(node), out);
        // A text cast to its own type (the check made any other value its text).
        if (node->tag == kTagAsNode && !static_cast<AsNode*>(node)->unboxes)
            return StringValue(static_cast<AsNode*>(node)->init, out, owned);
        if (node->tag == kTagIndexNode && !static_cast<IndexNode*>(node)->isMember &&
            !IsArrayAccess(static_cast<IndexNode*>(node)) && MemberFunction(static_cast<IndexNode*>(node)->member))
            return IndexerRead(static_cast<IndexNode*>(node), &out);
        if (node->tag == kTagFunctionCallNode) return Call(static_cast<FunctionCallNode*>(node), &out);
        if (node->tag == kTagTernaryNode) return HeldTernary(static_cast<TernaryNode*>(node), out, kind);
        if (IndexNode* access = PropertyAccess(node)) return PropertyCall(access, nullptr, &out);
        owned = false;
        Place place;
        if (!PlaceOf(node, place)) return false;
        if (!IsTextKind(place.kind)) return Refuse(node, "this string value");
        out = Load(place);
        return true;
    }

    // The text up to the first interpolation, then each part appended; a
    // wide literal's through the "wstring::" entries only.
    bool StringLiteral(StringNode* node, MIR_op_t& out) {
        const uint8_t kind = node->isWide ? kTypeWideText : kTypeString;
        out = NewTemporary(kind);
        if (node->text.empty()) InitText(kind, out);
        else if (node->isWide) CallEntry("wstring::InitChar", &ScriptWideInitChar, MIR_T_P, {TextOperand(node->text)}, out);
        else CallEntry("string::InitChar", &ScriptStringInitChar, MIR_T_P, {TextOperand(node->text)}, out);
        // A formatted part is the check's call of ToString with the format.
        for (INode* part : node->parts)
            if (!AppendString(out, part, kind)) return false;
        return true;
    }

    // wstring(s): the characters of the string's UTF-8 bytes.
    bool WideFromString(NewNode* node, MIR_op_t& out) {
        if (node->args.size() != 1 || KindOf(node->args[0]) != kTypeString) return Refuse(node, "this wide string");
        MIR_op_t text;
        bool owned;
        if (!StringValue(node->args[0], text, owned)) return false;
        out = NewTemporary(kTypeWideText);
        CallEntry("wstring::Init(string)", &ScriptWideFromString, MIR_T_P, {text}, out);
        return true;
    }

    static bool IsCharacterArgument(NewNode* node) {
        if (node->args.size() != 1 || !node->args[0]) return false;
        const bpType* type = node->args[0]->GetType();
        return type && type->kind == kTypeArray && type->classDef && type->classDef->isArray &&
               type->classDef->elementType.kind == kTypeChar;
    }

    // A text of a char[]'s characters (a string's as UTF-8).
    bool TextFromCharacters(NewNode* node, uint8_t kind, MIR_op_t& out) {
        MIR_op_t characters;
        if (!NativeArgument(node->args[0], *node->args[0]->GetType(), characters)) return false;
        out = NewTemporary(kind);
        if (kind == kTypeWideText)
            CallEntry("wstring::Init(char[])", &TextNatives::WideScript::FromCharArray, MIR_T_P, {characters}, out);
        else
            CallEntry("string::Init(char[])", &TextNatives::Script::FromCharArray, MIR_T_P, {characters}, out);
        return true;
    }

    // string(address): the bytes up to the first zero; null gives the
    // empty text.
    bool StringFromAddress(NewNode* node, MIR_op_t& out) {
        if (node->args.size() != 1 || KindOf(node->args[0]) != kTypeIntPtr) return Refuse(node, "this string");
        MIR_op_t address;
        if (!Value(node->args[0], address)) return false;
        out = NewTemporary(kTypeString);
        CallEntry("string::Init(IntPtr)", &ScriptStringInitChar, MIR_T_P, {address}, out);
        return true;
    }

    // Appends the value's text to the text of the kind in the register.
    // A literal's text and parts go straight into it; a string appended to
    // a wide one is decoded from UTF-8.
    bool AppendString(MIR_op_t target, INode* value, uint8_t kind = kTypeString) {
        const bool wide = kind == kTypeWideText;
        if (value && value->tag == kTagStringNode && (wide || !static_cast<StringNode*>(value)->isWide)) {
            auto* literal = static_cast<StringNode*>(value);
            if (!literal->text.empty() && wide)
                CallEntry("wstring::AddAssignChar", &ScriptWideAddAssignChar, MIR_T_UNDEF,
                          {target, TextOperand(literal->text)});
            else if (!literal->text.empty())
                CallEntry("string::AddAssignChar", &ScriptStringAddAssignChar, MIR_T_UNDEF,
                          {target, TextOperand(literal->text)});
            for (INode* part : literal->parts)
                if (!AppendString(target, part, kind)) return false;
            return true;
        }
        const uint8_t partKind = KindOf(value);
        if (!IsTextKind(partKind) || (!wide && partKind == kTypeWideText)) return Refuse(value, "this appended value");
        MIR_op_t more;
        bool owned;
        if (!StringValue(value, more, owned)) return false;
        if (!wide) CallEntry("string::AddAssign", &ScriptStringAddAssign, MIR_T_UNDEF, {target, more});
        else if (partKind == kTypeString)
            CallEntry("wstring::AddAssign(string)", &ScriptWideAddAssignString, MIR_T_UNDEF, {target, more});
        else CallEntry("wstring::AddAssign", &ScriptWideAddAssign, MIR_T_UNDEF, {target, more});
        return true;
    }

    // A character appended: a string gets its UTF-8 bytes (none for 0), a
    // wide string the character itself.
    bool AppendCharacter(MIR_op_t target, INode* value, uint8_t kind) {
        MIR_op_t code;
        if (!Value(value, code)) return false;
        using WideAppend = void (*)(std::u32string*, int32_t);
        using NarrowAppend = void (*)(std::string*, int32_t);
        if (kind == kTypeWideText)
            CallEntry("wstring::AddAssign(char)", static_cast<WideAppend>(&TextNatives::WideScript::AddAssignCode),
                      MIR_T_UNDEF, {target, code}, MIR_op_t{}, {MIR_T_P, MIR_T_I32});
        else
            CallEntry("string::AddAssign(char)", static_cast<NarrowAppend>(&TextNatives::Script::AddAssignCode),
                      MIR_T_UNDEF, {target, code}, MIR_op_t{}, {MIR_T_P, MIR_T_I32});
        return true;
    }

    // What a + b and a += b append to a's text: a character or a text.
    bool AppendPart(MIR_op_t target, INode* value, uint8_t kind) {
        if (KindOf(value) == kTypeChar) return AppendCharacter(target, value, kind);
        return AppendString(target, value, kind);
    }

    // The holder's old text is freed once the new one is stored.
    bool AssignString(const Place& place, INode* value) {
        MIR_op_t text;
        bool owned;
        if (!StringValue(value, text, owned)) return false;
        text = HoldString(text, owned, place.kind);
        const MIR_op_t old = m_c.Reg(m_c.NewRegister(MIR_T_I64, "s", false));
        Append(MIR_MOV, {old, Load(place)});
        Store(place, text);
        FreeText(place.kind, old);
        return true;
    }

    // P += v of a text property: the getter's text copied, v appended to
    // the copy, the copy given to the setter (the receiver evaluated once).
    bool TextPropertyAppend(FunctionCallNode* call, IndexNode* property) {
        const uint8_t kind = KindOf(property);
        if (!IsTextKind(kind)) return Refuse(call, "this string assignment");
        MIR_op_t receiver, current;
        bool hasReceiver;
        if (!PropertyReceiver(property, receiver, hasReceiver)) return false;
        const MIR_op_t* self = hasReceiver ? &receiver : nullptr;
        if (!AccessorCall(property, false, self, {}, nullptr, &current)) return false;
        const MIR_op_t sum = NewTemporary(kind);
        Append(MIR_MOV, {sum, HoldString(current, false, kind)});
        UniqueText(kind, sum);
        if (!AppendPart(sum, call->args[0], kind)) return false;
        const std::vector<MIR_op_t> values{sum};
        return AccessorCall(property, true, self, {}, &values, nullptr);
    }

    // The methods of the string class.
    bool StringMethod(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_op_t* out) {
        if (name == "Assign" || name == "AddAssign") {
            if (call->args.size() != 1) return Refuse(call, "this string assignment");
            const auto update = [&](const Place& place) {
                if (!IsTextKind(place.kind)) return Refuse(call, "this string assignment");
                if (name == "Assign") return AssignString(place, call->args[0]);
                const MIR_op_t text = place.base ? Load(place) : m_c.Reg(place.reg);
                UniqueText(place.kind, text);
                if (place.base) Store(place, text);
                return AppendPart(text, call->args[0], place.kind);
            };
            if (IndexNode* property = PropertyAccess(access->object); property && name == "AddAssign")
                return TextPropertyAppend(call, property);
            // A member of a struct-valued property: changed in the getter's
            // copy, which the setter takes back.
            if (IndexNode* property = StructPropertyOf(access->object))
                return PropertyMemberUpdate(InstanceField(access->object), property, update);
            Place place;
            return PlaceOf(access->object, place) && update(place);
        }
        const uint8_t kind = KindOf(access->object);
        // a + b of texts, or of a text and a character: a's text (or a's
        // own temporary) made the sum's own, then b appended.
        if (name == "Add" && call->args.size() == 1 && IsAppendable(KindOf(call->args[0]))) {
            MIR_op_t self;
            bool owned;
            if (!StringValue(access->object, self, owned)) return false;
            MIR_op_t sum = self;
            if (!owned) {
                sum = NewTemporary(kind);
                const MIR_op_t copy = HoldString(self, false, kind);
                Append(MIR_MOV, {sum, copy});
            }
            // An owned value may still share its text (a function's result
            // that is a field's, say); a literal's or a sum's is its own.
            if (!owned || !MadeText(access->object)) UniqueText(kind, sum);
            if (out) *out = sum;
            return AppendPart(sum, call->args[0], kind);
        }
        FunctionDef* target = Chosen(access->member);
        if (target && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000) return StringNative(call, access, target, out);
        if (kind != kTypeString) return Refuse(call, "this string method");
        MIR_op_t self;
        bool owned;
        if (!StringValue(access->object, self, owned)) return false;
        std::vector<MIR_op_t> args{self};
        for (INode* arg : call->args) {
            MIR_op_t value;
            if (!Value(arg, value)) return false;
            args.push_back(value);
        }
        const MIR_op_t number = m_c.Reg(NewRegister(kTypeInt));
        if (name == "Eq" && args.size() == 2) {
            CallEntry("string::Eq", &ScriptStringEq, MIR_T_I32, args, number, {MIR_T_P, MIR_T_P});
        } else if (name == "Len" && args.size() == 1) {
            CallEntry("string::Len", &ScriptStringLen, MIR_T_I32, args, number, {MIR_T_P});
        } else if (name == "IndexOf" && args.size() == 2) {
            CallEntry("string::IndexOf", &ScriptStringIndexOf, MIR_T_I32, args, number, {MIR_T_P, MIR_T_P});
        } else if (name == "Substring" && args.size() == 3) {
            const MIR_op_t part = NewTemporary(kTypeString);
            // A start outside the text gives the empty text, a negative
            // count the rest.
            CallEntry("string::Substring", &TextNatives::Script::Substring, MIR_T_P, args, part,
                      {MIR_T_P, MIR_T_I32, MIR_T_I32});
            if (out) *out = part;
            return true;
        } else {
            return Refuse(call, "this string method");
        }
        if (out) *out = number;
        return true;
    }

    // A variable, a member variable or an array element: a holder whose
    // text an in-place change writes.
    static bool HoldsText(INode* node) {
        if (!node) return false;
        if (node->tag == kTagVarNode) return true;
        if (node->tag != kTagIndexNode) return false;
        auto* access = static_cast<IndexNode*>(node);
        if (IsArrayAccess(access)) return KindOf(access->index) != kTypeRange;
        return access->isMember && access->member && access->member->tag == kTagVariableDef;
    }

    // A native method of strings: the string first, then the arguments as
    // its signature types them. One that changes the string in place gets
    // a text of the variable's own first (an empty one may be none yet).
    bool StringNative(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
        const std::vector<bpType>& signature = target->type.args;
        if (signature.size() != call->args.size() + 2) return Refuse(call, "this call");
        MIR_op_t self;
        if (signature.back().kind == kTypeVoid && HoldsText(access->object)) {
            Place place;
            if (!PlaceOf(access->object, place) || !IsTextKind(place.kind)) return Refuse(call, "this string change");
            self = place.base ? Load(place) : m_c.Reg(place.reg);
            UniqueText(place.kind, self);
            if (place.base) Store(place, self);
        } else if (signature.back().kind == kTypeVoid) {
            // A literal, a result: the change goes to a copy of its own,
            // which the statement drops.
            bool owned;
            if (!StringValue(access->object, self, owned)) return false;
            const uint8_t kind = KindOf(access->object);
            if (!owned) {
                const MIR_op_t copy = NewTemporary(kind);
                Append(MIR_MOV, {copy, HoldString(self, false, kind)});
                self = copy;
            }
            UniqueText(kind, self);
        } else {
            bool owned;
            if (!StringValue(access->object, self, owned)) return false;
        }
        const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
            if (i == 0) {
                value = self;
                passed = MIR_T_P;
                return true;
            }
            if (!NativeArgument(call->args[i - 1], signature[i], value)) return false;
            passed = IsScalarKind(signature[i].kind) ? ValueTypeOf(signature[i]) : MIR_T_P;
            return true;
        };
        return CallByAddress(call, QualifiedFunctionName(target).c_str(), target->nativeEntry, signature.back(), argument,
                             out, 1);
    }

    // A native property of a string, read with the string.
    bool StringProperty(IndexNode* access, FieldDef* property, MIR_op_t* out) {
        const bpType& type = property->type;
        const uint8_t kind = CodeKind(&type);
        const ClassDef* structResult = StructLayout(&type);
        if (!IsScalarKind(kind) && !IsTextKind(kind) && !structResult) return Refuse(access, "properties of this kind");
        MIR_op_t self;
        bool owned;
        if (!StringValue(access->object, self, owned)) return false;
        const char* owner = KindOf(access->object) == kTypeWideText ? "wstring::" : "string::";
        const char* name = ScriptLiteralText(owner + std::string(SymbolName(property->name)));
        // A struct result (the text's range) is written into bytes of the
        // statement given first.
        if (structResult) {
            const MIR_op_t bytes = m_c.Reg(NewStructTemporary(structResult));
            CallEntry(name, property->nativeGetter, MIR_T_UNDEF, {bytes, self});
            if (out) *out = bytes;
            return true;
        }
        const MIR_op_t result = IsTextKind(kind) ? NewTemporary(kind) : m_c.Reg(NewRegister(kind));
        CallEntry(name, property->nativeGetter, ValueTypeOf(type), {self}, result);
        if (out) *out = result;
        return true;
    }

    // The text of an int, long, float, double, bool or char, owned by the
    // statement; an int, long or float may take a format.
    bool ScalarToString(FunctionCallNode* call, IndexNode* access, uint8_t kind, MIR_op_t* out) {
        if (call->args.size() > 1) return Refuse(call, "this conversion");
        MIR_op_t value;
        if (!Value(access->object, value)) return false;
        const MIR_op_t text = NewTemporary(kTypeString);
        if (call->args.size() == 1) {
            MIR_op_t format;
            bool owned;
            if (!StringValue(call->args[0], format, owned)) return false;
            if (kind == kTypeFloat)
                CallEntry("float::ToString(format)", &TextForms::FloatFormatted, MIR_T_P, {value, format}, text, {MIR_T_F, MIR_T_P});
            else if (kind == kTypeLong)
                CallEntry("long::ToString(format)", &TextForms::LongFormatted, MIR_T_P, {value, format}, text, {MIR_T_I64, MIR_T_P});
            else if (kind == kTypeInt)
                CallEntry("int::ToString(format)", &TextForms::IntFormatted, MIR_T_P, {value, format}, text, {MIR_T_I32, MIR_T_P});
            else
                return Refuse(call, "this conversion");
            if (out) *out = text;
            return true;
        }
        if (kind == kTypeFloat) CallEntry("float::ToString", &ScriptFloatToString, MIR_T_P, {value}, text, {MIR_T_F});
        else if (kind == kTypeDouble) CallEntry("double::ToString", &ScriptDoubleToString, MIR_T_P, {value}, text, {MIR_T_D});
        else if (kind == kTypeLong) CallEntry("long::ToString", &ScriptLongToString, MIR_T_P, {value}, text, {MIR_T_I64});
        else if (kind == kTypeBool) CallEntry("bool::ToString", &ScriptBoolToString, MIR_T_P, {value}, text, {MIR_T_I32});
        else if (kind == kTypeChar) CallEntry("char::ToString", &TextForms::Char, MIR_T_P, {value}, text, {MIR_T_I32});
        else CallEntry("int::ToString", &ScriptIntToString, MIR_T_P, {value}, text, {MIR_T_I32});
        if (out) *out = text;
        return true;
    }

    // Stores an object into a place: an owned temporary passes its reference
    // on, any other value gains one; the old value is released after the
    // new one holds.
    bool AssignObject(const Place& place, INode* value) {
        MIR_op_t object;
        bool owned;
        if (!ObjectValue(value, object, owned)) return false;
        object = ToInterface(object, value, place.type, owned);
        if (place.base && !owned) {
            const MIR_op_t address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
            Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
            EmitObjectAssign(m_c, address, object, place.weak);
            return true;
        }
        Hold(object, owned, place.weak);
        const MIR_op_t old = Load(place);
        const MIR_op_t kept = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {kept, old});
        Store(place, object);
        EmitRelease(m_c, kept, place.weak);
        return true;
    }

    // The instance variable a member access denotes; through another
    // object than the receiver after a null test.
    bool PlaceOfField(IndexNode* access, Place& place) {
        auto* variable = static_cast<VariableDef*>(access->member);
        const uint8_t kind = CodeKind(variable->type);
        if ((!IsScalarKind(kind) && !IsReferenceKind(kind) && !IsTextKind(kind) && !StructLayout(variable->type)) ||
            variable->offset < 0)
            return Refuse(access, "members of this type");
        // A member of a struct lies inside the struct's bytes: no null test.
        if (KindOf(access->object) == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            bool owned;
            if (!StructValue(access->object, base, offset, owned)) return false;
            place.kind = kind;
            place.type = variable->type;
            place.base = base;
            place.offset = offset + variable->offset;
            place.weak = variable->modifier == 2;
            return true;
        }
        MIR_op_t object;
        bool owned;
        if (!IsReferenceKind(KindOf(access->object)) || !ObjectValue(access->object, object, owned))
            return Refuse(access, "members of this object");
        if (object.mode != MIR_OP_REG) {
            const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
            Append(MIR_MOV, {reg, object});
            object = reg;
        }
        NullCheck(object);
        place.kind = CodeKind(variable->type);
        place.type = variable->type;
        place.base = object.u.reg;
        place.offset = variable->offset;
        place.weak = variable->modifier == 2;
        return true;
    }

    bool Refuse(INode* node, const char* what) override {
        const int32_t line = node && m_lineOf ? m_lineOf(node->span.firstToken) : 0;
        LogRefusal(m_name, line, what);
        return false;
    }

    void Append(MIR_insn_code_t code, std::vector<MIR_op_t> ops) {
        m_c.Append(MIR_new_insn_arr(m_c.ctx, code, ops.size(), ops.data()));
    }
    MIR_op_t Label(MIR_label_t label) { return MIR_new_label_op(m_c.ctx, label); }
    MIR_op_t Int(int64_t value) { return MIR_new_int_op(m_c.ctx, value); }

    MIR_reg_t NewRegister(uint8_t kind) {
        const MIR_type_t type = RegisterTypeOfKind(kind);
        return m_c.NewRegister(type == MIR_T_UNDEF ? MIR_T_I64 : type, type == MIR_T_F ? "f" : "d", false);
    }

    static MIR_insn_code_t MoveOf(uint8_t kind) {
        return kind == kTypeFloat ? MIR_FMOV : kind == kTypeDouble ? MIR_DMOV : MIR_MOV;
    }

    bool IsObjectLocal(MIR_reg_t reg) const {
        return std::any_of(m_objectLocals.begin(), m_objectLocals.end(),
                           [reg](const HeldValue& local) { return local.reg == reg; });
    }

    bool IsReferenceParameter(MIR_reg_t reg) const {
        const std::vector<bpType>& signature = *m_signature;
        for (size_t i = 0; i < m_c.paramRegs.size() && i + 1 < signature.size(); ++i)
            if (m_c.paramRegs[i] == reg) return signature[i].isRef && !(i == 0 && m_c.hasReceiver);
        return false;
    }

    bool IsWeakLocal(MIR_reg_t reg) const {
        return std::any_of(m_objectLocals.begin(), m_objectLocals.end(),
                           [reg](const HeldValue& local) { return local.reg == reg && local.weak; });
    }

    void EmitFallOffReturn() {
        ReleaseAtReturn();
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

    void SetLine(INode* node) {
        if (node && m_lineOf && node->span.firstToken >= 0) m_c.function->u.func->line = m_lineOf(node->span.firstToken);
    }

    // ---- values

    // The value converted from one kind to another where the checker let an
    // int stand for a float or double, or a float for a double.
    MIR_op_t Convert(MIR_op_t value, uint8_t from, uint8_t to) override {
        if (from == to) return value;
        const bool fromInteger = IsIntegerKind(from), toInteger = IsIntegerKind(to);
        if (fromInteger && toInteger) return value;
        MIR_insn_code_t code;
        if (fromInteger && to == kTypeFloat) code = MIR_I2F;
        else if (fromInteger && to == kTypeDouble) code = MIR_I2D;
        else if (from == kTypeFloat && to == kTypeDouble) code = MIR_F2D;
        else if (from == kTypeDouble && to == kTypeFloat) code = MIR_D2F;
        else if (from == kTypeFloat && toInteger) code = MIR_F2I;
        else if (from == kTypeDouble && toInteger) code = MIR_D2I;
        else return value;
        if (value.mode == MIR_OP_INT && to == kTypeFloat) return MIR_new_float_op(m_c.ctx, static_cast<float>(value.u.i));
        if (value.mode == MIR_OP_INT && to == kTypeDouble)
            return MIR_new_double_op(m_c.ctx, static_cast<double>(value.u.i));
        const MIR_op_t result = m_c.Reg(NewRegister(to));
        Append(code, {result, value});
        return result;
    }

    bool Value(INode* node, MIR_op_t& out) override {
        if (!node) return Refuse(node, "a missing value");
        bool owned;
        if (IsReferenceKind(KindOf(node)) || node->tag == kTagNullNode) return ObjectValue(node, out, owned);
        if (IsTextKind(KindOf(node))) return StringValue(node, out, owned);
        if (KindOf(node) == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            if (!StructValue(node, base, offset, owned)) return false;
            out = m_c.Reg(StructAddress(base, offset));
            return true;
        }
        switch (node->tag) {
        case kTagIntNode: {
            auto* literal = static_cast<IntNode*>(node);
            out = literal->asFloat ? MIR_new_float_op(m_c.ctx, static_cast<float>(literal->value)) : Int(literal->value);
            return true;
        }
        case kTagInt64Node: out = Int(static_cast<Int64Node*>(node)->value); return true;
        case kTagBoolNode: out = Int(static_cast<BoolNode*>(node)->value); return true;
        case kTagCharNode: out = Int(static_cast<CharNode*>(node)->value); return true;
        case kTagFloatNode: out = MIR_new_float_op(m_c.ctx, static_cast<FloatNode*>(node)->value); return true;
        case kTagDoubleNode: out = MIR_new_double_op(m_c.ctx, static_cast<DoubleNode*>(node)->value); return true;
        case kTagVarNode: return Variable(static_cast<VarNode*>(node), out);
        case kTagAsNode: return EmitValueCast(*this, static_cast<AsNode*>(node), out);
        case kTagIsNode: return EmitTypeTest(*this, static_cast<IsNode*>(node), out);
        case kTagIndexNode: {
            if (PropertyAccess(node)) return PropertyCall(PropertyAccess(node), nullptr, &out);
            Place place;
            auto* access = static_cast<IndexNode*>(node);
            // An enumeration's value (Ease.LinearIn): its entry's literal.
            if (access->isMember && access->member && access->member->tag == kTagIntNode) {
                out = Int(static_cast<IntNode*>(access->member)->value);
                return true;
            }
            if (IsArrayAccess(access) && access->isMember) return EmitArrayValue(*this, access, out, owned);
            if (!access->isMember && MemberFunction(access->member)) return IndexerRead(access, &out);
            // An enum's value by name (Ease.SineInOut): the entry's literal.
            if (access->member && access->member->tag == kTagIntNode) return Value(access->member, out);
            if (!IsArrayAccess(access) && !StaticVariable(node) && !InstanceField(node)) return Refuse(node, "members");
            if (!PlaceOf(node, place)) return false;
            out = Load(place);
            return true;
        }
        case kTagFunctionCallNode: {
            auto* call = static_cast<FunctionCallNode*>(node);
            if (call->ctorCall && IsScalarKind(KindOf(call->ctorCall))) return NumberCast(call->ctorCall, out);
            return Call(call, &out);
        }
        case kTagTernaryNode: return Ternary(static_cast<TernaryNode*>(node), out);
        case kTagDefaultNode: return Value(static_cast<DefaultNode*>(node)->defaultValue, out);
        case kTagFunctionNode: return FunctionPointer(static_cast<FunctionNode*>(node), out);
        default: return Refuse(node, "this expression");
        }
    }

    // int(x), long(x), float(x), double(x): a fraction is cut towards zero,
    // an int keeps the low 32 bits of what it is given.
    bool NumberCast(INode* node, MIR_op_t& out) {
        auto* cast = static_cast<NewNode*>(node);
        const uint8_t to = cast->type.kind;
        if (cast->args.size() != 1) return Refuse(node, "this conversion");
        MIR_op_t value;
        if (!Value(cast->args.front(), value)) return false;
        const uint8_t from = KindOf(cast->args.front());
        out = Convert(value, from, to);
        if (IsIntegerKind(to) && (to == kTypeInt || from == kTypeInt) && from != to) {
            const MIR_op_t narrowed = m_c.Reg(NewRegister(to));
            Append(MIR_EXT32, {narrowed, out});
            out = narrowed;
        }
        return true;
    }

    // The register of a local variable or parameter the name denotes.
    // A parameter is a slot of no owner, by its index.
    bool LocalRegister(VarNode* name, MIR_reg_t& reg) {
        if (!name->decl && !name->slotOwner && !name->classValue && !name->enumValue && !name->globalAddress) {
            if (name->slotIndex < 0 || static_cast<size_t>(name->slotIndex) >= m_c.paramRegs.size()) return false;
            reg = m_c.paramRegs[name->slotIndex];
            return true;
        }
        // A foreach variable is a slot its loop owns.
        const INode* declaration = name->decl ? name->decl : static_cast<const INode*>(name->slotOwner);
        const auto found = m_locals.find(declaration);
        if (found == m_locals.end()) return false;
        reg = found->second;
        return true;
    }

    bool Variable(VarNode* name, MIR_op_t& out) {
        if (IndexNode* access = PropertyAccess(name)) return PropertyCall(access, nullptr, &out);
        Place place;
        if (!PlaceOf(name, place)) return false;
        out = Load(place);
        return true;
    }

    // The static variable a member access or a rewritten name denotes.
    static VariableDef* StaticVariable(INode* node) {
        if (node && node->tag == kTagVarNode) node = static_cast<VarNode*>(node)->rewrite;
        if (!node || node->tag != kTagIndexNode) return nullptr;
        auto* access = static_cast<IndexNode*>(node);
        if (!access->isMember || !access->member || access->member->tag != kTagVariableDef) return nullptr;
        auto* variable = static_cast<VariableDef*>(access->member);
        if (!variable->isStatic || !variable->owner || variable->offset < 0 || !variable->type) return nullptr;
        return variable;
    }

    static IndexNode* InstanceField(INode* node) {
        if (!node || node->tag != kTagIndexNode) return nullptr;
        auto* access = static_cast<IndexNode*>(node);
        if (!access->isMember || !access->member || access->member->tag != kTagVariableDef) return nullptr;
        return static_cast<VariableDef*>(access->member)->isStatic ? nullptr : access;
    }

    bool PlaceOf(INode* target, Place& place) {
        if (target && target->tag == kTagIndexNode && IsArrayAccess(static_cast<IndexNode*>(target)))
            return ArrayElementPlace(*this, static_cast<IndexNode*>(target), place);
        if (target && target->tag == kTagIndexNode)
            if (FunctionDef* refindex = ReferenceIndexer(static_cast<IndexNode*>(target)))
                return PlaceThroughRefindex(static_cast<IndexNode*>(target), refindex, place);
        if (VariableDef* variable = StaticVariable(target)) return PlaceOfStatic(variable, target, place);
        if (IndexNode* access = InstanceField(target)) return PlaceOfField(access, place);
        if (!target || target->tag != kTagVarNode) return Refuse(target, "this place");
        auto* name = static_cast<VarNode*>(target);
        if (name->rewrite) return PlaceOf(name->rewrite, place);
        if (!LocalRegister(name, place.reg)) return Refuse(target, "this name");
        place.kind = KindOf(target);
        place.type = target->GetType();
        place.weak = IsWeakLocal(place.reg);
        if (IsReferenceParameter(place.reg)) {
            // The register holds the address of the caller's place.
            place.base = place.reg;
            place.offset = 0;
        }
        return true;
    }

    bool PlaceOfStatic(VariableDef* variable, INode* where, Place& place) {
        place.kind = CodeKind(variable->type);
        place.type = variable->type;
        place.weak = variable->modifier == 2;
        if ((!IsScalarKind(place.kind) && !IsReferenceKind(place.kind) && !IsTextKind(place.kind) &&
             !StructLayout(place.type)))
            return Refuse(where, "variables of this type");
        // The class's static block, by the import "Class::__s".
        ClassDef* owner = variable->owner;
        const std::string block = std::string(SymbolName(owner->name)) + "::__s";
        place.base = m_c.NewRegister(MIR_T_I64, "r", false);
        Append(MIR_MOV, {m_c.Reg(place.base), m_c.ImportOperand(block.c_str(), owner->staticData.get())});
        place.offset = variable->offset;
        return true;
    }

    // A string's place holds the address of its text.
    static uint8_t MemoryKind(uint8_t kind) { return IsTextKind(kind) ? kTypeClass : kind; }

    MIR_op_t Load(const Place& place) {
        if (!place.base) return m_c.Reg(place.reg);
        const MIR_op_t value = m_c.Reg(NewRegister(place.kind));
        m_c.EmitLoad(MemoryKind(place.kind), place.base, place.offset, value);
        return value;
    }

    void Store(const Place& place, MIR_op_t value) {
        if (place.base) m_c.EmitStore(MemoryKind(place.kind), place.base, place.offset, value);
        else Append(MoveOf(place.kind), {m_c.Reg(place.reg), value});
    }

    bool Ternary(TernaryNode* node, MIR_op_t& out) {
        const uint8_t kind = KindOf(node);
        const MIR_reg_t reg = NewRegister(kind);
        MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
        MIR_op_t value;
        if (!Condition(node->condition, otherwise)) return false;
        if (!Value(node->whenTrue, value)) return false;
        Append(MoveOf(kind), {m_c.Reg(reg), Convert(value, KindOf(node->whenTrue), kind)});
        Append(MIR_JMP, {Label(end)});
        m_c.Append(otherwise);
        if (!Value(node->whenFalse, value)) return false;
        Append(MoveOf(kind), {m_c.Reg(reg), Convert(value, KindOf(node->whenFalse), kind)});
        m_c.Append(end);
        out = m_c.Reg(reg);
        return true;
    }

    // The operator call of a bool-valued operator of a scalar receiver, or
    // null; name gets the operator's name.
    static IndexNode* OperatorOf(INode* node, std::string& name) {
        if (!node || node->tag != kTagFunctionCallNode) return nullptr;
        auto* call = static_cast<FunctionCallNode*>(node);
        if (!call->callee || call->callee->tag != kTagIndexNode) return nullptr;
        auto* access = static_cast<IndexNode*>(call->callee);
        FunctionDef* target = Chosen(access->member);
        if (!access->isMember || !target || target->functionKind != kFunctionNativeMethod) return nullptr;
        name = SymbolName(target->name);
        if (!IsScalarKind(KindOf(access->object)) && !IsIdentityTest(access, name)) return nullptr;
        return access;
    }

    // == and != of two object references or engine objects' addresses.
    static bool IsIdentityTest(IndexNode* access, const std::string& name) {
        const uint8_t kind = KindOf(access->object);
        return (IsReferenceKind(kind) || kind == kTypeIntPtr) && (name == "Eq" || name == "Neq");
    }

    // A comparison of ints, longs, floats, doubles or references as a branch
    // to yes.
    bool CompareBranch(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_label_t yes,
                       bool& done) {
        const uint8_t kind = KindOf(access->object);
        if (!IsComparison(name) || kind == kTypeBool || call->args.size() != 1) return false;
        MIR_op_t left, right;
        done = Value(access->object, left) && Value(call->args[0], right);
        if (!done) return true;
        right = Convert(right, KindOf(call->args[0]), kind);
        const auto code = static_cast<MIR_insn_code_t>(BinaryCode(name, kind) + kMirBranchOffset);
        Append(code, {Label(yes), left, right});
        return true;
    }

    // Jumps to yes when the condition is true, else runs on.
    bool BranchIfTrue(INode* condition, MIR_label_t yes) {
        std::string name;
        if (IndexNode* access = OperatorOf(condition, name)) {
            auto* call = static_cast<FunctionCallNode*>(condition);
            const uint8_t kind = KindOf(access->object);
            if (kind == kTypeBool && name == "Not" && call->args.empty()) return Condition(access->object, yes);
            if (kind == kTypeBool && name == "Or" && call->args.size() == 1)
                return BranchIfTrue(access->object, yes) && BranchIfTrue(call->args[0], yes);
            if (kind == kTypeBool && name == "And" && call->args.size() == 1) {
                MIR_label_t skip = MIR_new_label(m_c.ctx);
                if (!Condition(access->object, skip) || !BranchIfTrue(call->args[0], yes)) return false;
                m_c.Append(skip);
                return true;
            }
            bool done;
            if (CompareBranch(call, access, name, yes, done)) return done;
        }
        MIR_op_t value;
        if (!Value(condition, value)) return false;
        if (value.mode == MIR_OP_INT) {
            if (value.u.i != 0) Append(MIR_JMP, {Label(yes)});
            return true;
        }
        Append(MIR_BT, {Label(yes), value});
        return true;
    }

    // Jumps to otherwise when the condition is false, else runs on. A
    // comparison branches to what follows and jumps to otherwise; && and ||
    // make no register.
    bool Condition(INode* condition, MIR_label_t otherwise) {
        std::string name;
        if (IndexNode* access = OperatorOf(condition, name)) {
            auto* call = static_cast<FunctionCallNode*>(condition);
            const uint8_t kind = KindOf(access->object);
            if (kind == kTypeBool && name == "Not" && call->args.empty()) return BranchIfTrue(access->object, otherwise);
            if (kind == kTypeBool && name == "And" && call->args.size() == 1)
                return Condition(access->object, otherwise) && Condition(call->args[0], otherwise);
            if (kind == kTypeBool && name == "Or" && call->args.size() == 1) {
                MIR_label_t yes = MIR_new_label(m_c.ctx);
                if (!BranchIfTrue(access->object, yes) || !Condition(call->args[0], otherwise)) return false;
                m_c.Append(yes);
                return true;
            }
            MIR_label_t yes = MIR_new_label(m_c.ctx);
            bool done;
            if (CompareBranch(call, access, name, yes, done)) {
                if (!done) return false;
                Append(MIR_JMP, {Label(otherwise)});
                m_c.Append(yes);
                return true;
            }
        }
        MIR_op_t value;
        if (!Value(condition, value)) return false;
        if (value.mode == MIR_OP_INT) {
            if (value.u.i == 0) Append(MIR_JMP, {Label(otherwise)});
            return true;
        }
        Append(MIR_BF, {Label(otherwise), value});
        return true;
    }

    // ---- calls

    bool Call(FunctionCallNode* call, MIR_op_t* out) {
        INode* callee = call->callee;
        if (callee && callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->rewrite)
            callee = static_cast<VarNode*>(callee)->rewrite;
        if (!callee) return Refuse(call, "this call");
        if (callee->tag == kTagIndexNode) {
            auto* access = static_cast<IndexNode*>(callee);
            if (access->isMember && access->member && access->member->tag == kTagIFunctionDef)
                return InterfaceCall(call, access, static_cast<IFunctionDef*>(access->member), out);
            FunctionDef* target = Chosen(access->member);
            if (!access->isMember || !target) return Refuse(call, "this call");
            // A wide string's natives take it first, whether the records
            // make them methods or statics of a reference.
            if (KindOf(access->object) == kTypeWideText && access->GetReceiver())
                return StringMethod(call, access, SymbolName(target->name), out);
            // A range's natives take its bytes' address first.
            if (target->functionKind == kFunctionNativeMethod && KindOf(access->object) == kTypeStruct &&
                IsNativeAddress(target->nativeEntry))
                return StructNativeCall(call, access, target, out);
            // A value's native named through its type (string.FromBase64(x)):
            // the call's arguments are all of the native's.
            if (target->functionKind == kFunctionNativeMethod && !access->GetReceiver() &&
                IsNativeAddress(target->nativeEntry) && target->type.args.size() == call->args.size() + 1)
                return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out);
            if (target->functionKind == kFunctionNativeMethod && !IsObjectNative(access, target))
                return Operator(call, access, target, out);
            if (IsNativeFunction(target) && access->GetReceiver() && KindOf(access->object) == kTypeStruct)
                return StructNativeCall(call, access, target, out);
            if (IsNativeFunction(target))
                return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out);
            if (target->isStatic) return ScriptCall(call, target, nullptr, out);
            MIR_op_t receiver;
            if (!CallReceiver(access, call, receiver)) return false;
            // A native method that is not virtual: its address, the receiver
            // first.
            if (reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000 && VirtualSlotOffset(target) < 0)
                return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out,
                                  &receiver);
            return ScriptCall(call, target, &receiver, out);
        }
        if (callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->globalAddress) {
            auto* name = static_cast<VarNode*>(callee);
            // A waiting call (Delay, NextFrame) hands the engine the running
            // state machine, which the machine's own method passes as "this".
            if (name->suspendsCaller && name->GetType())
                return NativeCall(call, SymbolName(name->name), name->globalAddress, name->GetType()->args, out);
            return EngineCall(call, name, out);
        }
        if (KindOf(callee) == kTypeFunc) return ClosureCall(call, callee, out);
        if (callee->tag == kTagFunctionNode) return LiteralCall(call, static_cast<FunctionNode*>(callee), out);
        if (callee->tag == kTagVarNode) {
            FunctionDef* target = Chosen(static_cast<VarNode*>(callee)->decl);
            if (target && target->isStatic) return ScriptCall(call, target, nullptr, out);
        }
        if (KindOf(callee) == kTypeFuncPtr) return PointerCall(call, callee, out);
        return Refuse(call, "this call");
    }

    // A function of the engine's script interface, by its name's import.
    bool EngineCall(FunctionCallNode* call, VarNode* name, MIR_op_t* out) {
        const bpType* type = name->GetType();
        if (!type || type->kind != kTypeFuncPtr || type->args.size() != call->args.size() + 1 || name->suspendsCaller)
            return Refuse(call, "calls of this engine function");
        const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
            const bpType& parameter = type->args[i];
            if (parameter.isRef || (!IsScalarKind(parameter.kind) && parameter.kind != kTypeString))
                return Refuse(call->args[i], "arguments of this type");
            if (!Value(call->args[i], value)) return false;
            if (IsScalarKind(parameter.kind)) value = Convert(value, KindOf(call->args[i]), parameter.kind);
            passed = ValueTypeOf(parameter);
            return true;
        };
        return CallByAddress(call, SymbolName(name->name), name->globalAddress, type->args.back(), argument, out);
    }

    // A call of an engine function by its address, entered under the name;
    // argument(i, value, type) gives the i-th argument's value and type.
    template <typename Argument>
    bool CallByAddress(FunctionCallNode* call, const char* name, void* address, const bpType& returnType,
                       const Argument& argument, MIR_op_t* out, size_t extra = 0) {
        // A struct result is written through a hidden first argument into
        // bytes of the statement; a text or object result is new, the
        // statement's to release.
        const ClassDef* structResult = returnType.isRef ? nullptr : StructLayout(&returnType);
        const uint8_t resultKind = CodeKind(&returnType);
        const bool held = IsTextKind(resultKind) || IsReferenceKind(returnType.kind);
        if (!IsScalarKind(returnType.kind) && returnType.kind != kTypeVoid && !structResult && !held)
            return Refuse(call, "results of this type");
        std::vector<MIR_op_t> ops(2);
        std::vector<MIR_type_t> types;
        const MIR_type_t resultType =
            returnType.kind == kTypeVoid || structResult ? MIR_T_UNDEF : ValueTypeOf(returnType);
        MIR_op_t result{};
        if (resultType != MIR_T_UNDEF) {
            result = held ? NewTemporary(resultKind) : m_c.Reg(NewRegister(returnType.kind));
            ops.push_back(result);
        }
        if (structResult) {
            result = m_c.Reg(NewStructTemporary(structResult));
            ops.push_back(result);
            types.push_back(MIR_T_P);
        }
        for (size_t i = 0; i < call->args.size() + extra; ++i) {
            MIR_op_t value;
            MIR_type_t passed = MIR_T_P;
            if (!argument(i, value, passed)) return false;
            ops.push_back(value);
            types.push_back(passed);
        }
        ops[1] = m_c.ImportOperand(name, address);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                      m_c.Prototype(resultType, static_cast<int32_t>(types.size()), types.data(), false));
        if (out) *out = result;
        return true;
    }

    bool Arguments(FunctionDef* target, const std::vector<INode*>& args, size_t first, std::vector<MIR_op_t>& ops,
                   std::vector<MIR_type_t>& types) {
        return ArgumentsOf(target->type.args, args, first, ops, types);
    }

    static bool IsPassedKind(uint8_t kind) {
        return IsScalarKind(kind) || IsReferenceKind(kind) || kind == kTypeString || kind == kTypeStruct || kind == kTypeRange;
    }

    // The values of the arguments after the signature's first entries:
    // objects are lent for the call (an owned temporary is released at the
    // statement's end), a class value passed as an interface points at the
    // interface's table, a by-reference argument passes its place's address.
    bool ArgumentsOf(const std::vector<bpType>& signature, const std::vector<INode*>& args, size_t first,
                     std::vector<MIR_op_t>& ops, std::vector<MIR_type_t>& types) {
        if (signature.size() != args.size() + first + 1) return Refuse(m_where, "this call");
        for (size_t i = 0; i < args.size(); ++i) {
            const bpType& type = signature[first + i];
            if (!IsPassedKind(type.kind)) return Refuse(args[i], "arguments of this type");
            MIR_op_t value;
            if (type.isRef) {
                if (!ReferenceArgument(args[i], value)) return false;
            } else if (CodeKind(&type) == kTypeStruct) {
                if (!StructArgument(args[i], value)) return false;
            } else {
                if (!Value(args[i], value)) return false;
                value = IsScalarKind(type.kind) ? Convert(value, KindOf(args[i]), type.kind)
                                                : ToInterface(value, args[i], &type, false);
            }
            ops.push_back(value);
            types.push_back(ValueTypeOf(type));
        }
        return true;
    }

    // The address of the argument's place. A variable in a register is
    // spilled to a frame slot for the call and reloaded after it.
    bool ReferenceArgument(INode* arg, MIR_op_t& address) {
        Place place;
        if (!PlaceOf(arg, place)) return false;
        if (place.kind == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            StructBase(place, base, offset);
            address = m_c.Reg(StructAddress(base, offset));
            return true;
        }
        address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
        if (place.base) {
            Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
            return true;
        }
        const int32_t offset = m_c.AllocFrameSlot(8, true, MIR_op_t{});
        m_c.EmitStore(MemoryKind(place.kind), m_c.framePointer, offset, m_c.Reg(place.reg));
        Append(MIR_ADD, {address, m_c.Reg(m_c.framePointer), Int(offset)});
        m_c.writeBacks.push_back({address.u.reg, offset, place.reg, MemoryKind(place.kind)});
        m_spills.push_back(offset);
        return true;
    }

    // A reference of a class, stored where an interface it implements is
    // expected, points at that interface's table in the object; null stays
    // null. An owned temporary is moved in place.
    MIR_op_t ToInterface(MIR_op_t value, INode* node, const bpType* target, bool owned) {
        const bpType* source = node ? node->GetType() : nullptr;
        if (!source || !target || source->kind != kTypeClass || target->kind != kTypeClass || !source->classDef ||
            !target->classDef || source->classDef == target->classDef || !target->classDef->isInterface ||
            value.mode != MIR_OP_REG)
            return value;
        const int32_t offset = InterfaceObjectOffset(source->classDef, target->classDef);
        if (offset <= 0) return value;
        MIR_op_t adjusted = value;
        if (!owned) {
            adjusted = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
            Append(MIR_MOV, {adjusted, value});
        }
        const MIR_label_t none = MIR_new_label(m_c.ctx);
        Append(MIR_BEQ, {Label(none), adjusted, Int(0)});
        Append(MIR_ADD, {adjusted, adjusted, Int(offset)});
        m_c.Append(none);
        return adjusted;
    }

    // An earlier unit's function is called through its entry; one without
    // an entry (interpreted) cannot be reached from this unit.
    bool ReachableFromThisUnit(FunctionCallNode* call, FunctionDef* target) {
        const auto* runtime = static_cast<const TFunctionRuntime*>(target->compiledCode);
        if (runtime && runtime->mainItem && runtime->mainItem->module != CurrentMirModule() && !runtime->mainEntry)
            return Refuse(call, "calls of functions of an earlier unit");
        return true;
    }

    // A call of a script function; with a receiver, of a method on it:
    // through its class's table when the method is virtual.
    bool ScriptCall(FunctionCallNode* call, FunctionDef* target, const MIR_op_t* receiver, MIR_op_t* out) {
        const int32_t slot = receiver ? VirtualSlotOffset(target) : -1;
        if (target->nativeEntry || (slot < 0 && !TakesFunctionBody(target)))
            return Refuse(call, receiver ? "calls of these methods" : "calls of these functions");
        if (slot < 0 && !ReachableFromThisUnit(call, target)) return false;
        const auto callee = [&] {
            return slot >= 0 ? EmitSlotCallee(m_c, *receiver, slot)
                             : m_c.ScriptFunctionRef(target, QualifiedFunctionName(target));
        };
        return EmitScriptCall(call, call->args, target->type.args, receiver ? 1 : 0, receiver, callee, out);
    }

    // The member access of a property the node is or is rewritten to.
    static IndexNode* PropertyAccess(INode* node) {
        if (node && node->tag == kTagVarNode) node = static_cast<VarNode*>(node)->rewrite;
        if (!node || node->tag != kTagIndexNode) return nullptr;
        auto* access = static_cast<IndexNode*>(node);
        return access->isMember && access->member && access->member->tag == kTagFieldDef ? access : nullptr;
    }

    // A property read through its getter, or written through its setter
    // with value; virtual accessors through their table slots.
    bool PropertyCall(IndexNode* access, INode* value, MIR_op_t* out) {
        auto* property = static_cast<FieldDef*>(access->member);
        if (property->nativeGetter && !property->isStatic && !value && IsTextKind(KindOf(access->object)))
            return StringProperty(access, property, out);
        MIR_op_t receiver;
        bool hasReceiver;
        if (!PropertyReceiver(access, receiver, hasReceiver)) return false;
        std::vector<INode*> args;
        if (value) args.push_back(value);
        return AccessorCall(access, value != nullptr, hasReceiver ? &receiver : nullptr, args, nullptr, out);
    }

    // x.P op= v and x.P++: the receiver once, the getter, the new value, the
    // setter; properties of scalar kinds.
    template <typename Update>
    bool PropertyUpdate(IndexNode* access, const Update& update, MIR_op_t* out) {
        if (!IsScalarKind(KindOf(access))) return Refuse(access, "this operator");
        MIR_op_t receiver, current, next;
        bool hasReceiver;
        if (!PropertyReceiver(access, receiver, hasReceiver)) return false;
        const MIR_op_t* self = hasReceiver ? &receiver : nullptr;
        if (!AccessorCall(access, false, self, {}, nullptr, &current) || !update(current, next)) return false;
        const std::vector<MIR_op_t> values{next};
        if (!AccessorCall(access, true, self, {}, &values, nullptr)) return false;
        if (out) *out = next;
        return true;
    }

    // The null-tested object of an instance property; none for a static one.
    bool PropertyReceiver(IndexNode* access, MIR_op_t& receiver, bool& hasReceiver) {
        auto* property = static_cast<FieldDef*>(access->member);
        hasReceiver = !property->isStatic;
        return !hasReceiver || CallReceiver(access, access, receiver);
    }

    bool AccessorCall(IndexNode* access, bool set, const MIR_op_t* receiver, const std::vector<INode*>& args,
                      const std::vector<MIR_op_t>* values, MIR_op_t* out) {
        auto* property = static_cast<FieldDef*>(access->member);
        FunctionDef* accessor = set ? property->setter : property->getter;
        if (property->nativeGetter) {
            if (set && !property->nativeSetter) return Refuse(access, "properties of this kind");
            MIR_op_t assigned;
            if (set && values) assigned = values->front();
            else if (set && (args.empty() || !NativeArgument(args.front(), property->type, assigned))) return false;
            return NativeAccessor(access, property, receiver, set ? &assigned : nullptr, out);
        }
        if (!accessor || (accessor->isStatic != 0) == (receiver != nullptr))
            return Refuse(access, "properties of this kind");
        // A virtual property's getter has its table slot, the setter the next.
        const bool isVirtual = receiver && (property->isVirtual || property->isOverride) && property->slot >= 0;
        const int32_t slot = isVirtual ? (property->slot + (set ? 1 : 0)) * 8 : -1;
        if (slot < 0 && !TakesFunctionBody(accessor)) return Refuse(access, "properties of this kind");
        const auto callee = [&] {
            return slot >= 0 ? EmitSlotCallee(m_c, *receiver, slot)
                             : m_c.ScriptFunctionRef(accessor, QualifiedFunctionName(accessor));
        };
        return EmitScriptCall(access, args, accessor->type.args, receiver ? 1 : 0, receiver, callee, out, values);
    }

    // A function value: its closure object's "Call", in slot 2 of the
    // object's table (byte 16), with the object first.
    bool ClosureCall(FunctionCallNode* call, INode* callee, MIR_op_t* out) {
        const bpType* type = callee->GetType();
        MIR_op_t closure;
        bool owned;
        if (!type || !ObjectValue(callee, closure, owned)) return false;
        if (closure.mode != MIR_OP_REG) {
            const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
            Append(MIR_MOV, {reg, closure});
            closure = reg;
        }
        NullCheck(closure);
        const auto callee16 = [&] { return EmitSlotCallee(m_c, closure, 16); };
        return EmitScriptCall(call, call->args, type->args, 0, &closure, callee16, out);
    }

    // A literal without captures is a plain function of its class: its value
    // is the function's address.
    bool FunctionPointer(FunctionNode* literal, MIR_op_t& out) {
        if (literal->closureNew || literal->type.kind != kTypeFuncPtr) return Refuse(literal, "this function value");
        out = m_c.Reg(m_c.NewRegister(MIR_T_I64, "fp", false));
        Append(MIR_MOV, {out, MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, LambdaCodeName(literal).c_str()))});
        return true;
    }

    // A call through a function pointer's value, tested for null first.
    bool PointerCall(FunctionCallNode* call, INode* callee, MIR_op_t* out) {
        const bpType* type = callee->GetType();
        MIR_op_t address;
        if (!type || !Value(callee, address)) return false;
        if (address.mode != MIR_OP_REG) {
            const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "fp", false));
            Append(MIR_MOV, {reg, address});
            address = reg;
        }
        NullCheck(address);
        return EmitScriptCall(call, call->args, type->args, 0, nullptr, [&] { return address; }, out);
    }

    // The plain literal a closure's "Call" hands its arguments and captured
    // values to.
    bool LiteralCall(FunctionCallNode* call, FunctionNode* literal, MIR_op_t* out) {
        if (literal->closureNew || literal->type.kind != kTypeFuncPtr) return Refuse(call, "this call");
        const auto callee = [&] {
            return MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, LambdaCodeName(literal).c_str()));
        };
        return EmitScriptCall(call, call->args, literal->type.args, 0, nullptr, callee, out);
    }

    // A method of an interface, through the slot of the interface's table
    // the reference points at.
    bool InterfaceCall(FunctionCallNode* call, IndexNode* access, IFunctionDef* method, MIR_op_t* out) {
        const int32_t slot = InterfaceSlotOffset(method);
        if (slot < 0) return Refuse(call, "calls of this interface method");
        MIR_op_t receiver;
        if (!CallReceiver(access, call, receiver)) return false;
        const auto callee = [&] { return EmitSlotCallee(m_c, receiver, slot); };
        return EmitScriptCall(call, call->args, method->type.args, 1, &receiver, callee, out);
    }

    // The object a method is called on, tested for null before the
    // arguments are evaluated.
    bool CallReceiver(IndexNode* access, INode* call, MIR_op_t& receiver) {
        bool owned;
        // A struct's method works on the struct's own bytes.
        if (KindOf(access->object) == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            if (!StructValue(access->object, base, offset, owned)) return false;
            receiver = m_c.Reg(StructAddress(base, offset));
            return true;
        }
        // An engine object's address is its own receiver.
        if (KindOf(access->object) == kTypeIntPtr) {
            if (!Value(access->object, receiver)) return false;
        } else if (KindOf(access->object) != kTypeClass || !ObjectValue(access->object, receiver, owned)) {
            return Refuse(call, "calls on this receiver");
        }
        if (receiver.mode != MIR_OP_REG) {
            const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
            Append(MIR_MOV, {reg, receiver});
            receiver = reg;
        }
        NullCheck(receiver);
        return true;
    }

    // signature from first: the visible parameters, then the result;
    // values, when given, are the arguments already evaluated.
    template <typename Callee>
    bool EmitScriptCall(INode* call, const std::vector<INode*>& args, const std::vector<bpType>& signature,
                        size_t first, const MIR_op_t* receiver, const Callee& callee, MIR_op_t* out,
                        const std::vector<MIR_op_t>* values = nullptr) {
        const bpType& returnType = signature.back();
        if (!IsPassedKind(returnType.kind) && returnType.kind != kTypeVoid) return Refuse(call, "results of this type");
        std::vector<MIR_op_t> ops(2);
        std::vector<MIR_type_t> argTypes;
        // A string comes back through a frame slot whose address is the
        // hidden first argument.
        // A struct comes back in bytes of the statement (cleaned up at its end).
        // A reference comes back as the address of its place.
        const uint8_t resultKind = CodeKind(&returnType);
        const bool structResult = resultKind == kTypeStruct && !returnType.isRef;
        const bool hidden = (IsTextKind(resultKind) && !returnType.isRef) || structResult;
        const MIR_type_t resultType = returnType.kind == kTypeVoid || hidden ? MIR_T_UNDEF : ValueTypeOf(returnType);
        MIR_op_t result{};
        int32_t slotOffset = -1;
        if (resultType != MIR_T_UNDEF) {
            if (returnType.isRef) result = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
            else result = IsScalarKind(returnType.kind) ? m_c.Reg(NewRegister(returnType.kind)) : NewTemporary(returnType.kind);
            ops.push_back(result);
        }
        if (structResult) {
            const ClassDef* layout = StructLayout(&returnType);
            if (!layout) return Refuse(call, "results of this type");
            result = m_c.Reg(NewStructTemporary(layout));
            ops.push_back(result);
            argTypes.push_back(MIR_T_P);
        } else if (hidden) {
            slotOffset = m_c.AllocFrameSlot(8, true, MIR_op_t{});
            const MIR_op_t address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
            Append(MIR_ADD, {address, m_c.Reg(m_c.framePointer), Int(slotOffset)});
            ops.push_back(address);
            argTypes.push_back(MIR_T_P);
        }
        if (receiver) {
            ops.push_back(*receiver);
            argTypes.push_back(MIR_T_P);
        }
        const size_t spills = m_spills.size();
        if (values) {
            if (signature.size() != values->size() + first + 1) return Refuse(call, "this call");
            for (size_t i = 0; i < values->size(); ++i) {
                ops.push_back((*values)[i]);
                argTypes.push_back(ValueTypeOf(signature[first + i]));
            }
        } else if (!ArgumentsOf(signature, args, first, ops, argTypes)) {
            return false;
        }
        ops[1] = callee();
        const MIR_op_t prototype =
            m_c.Prototype(resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), hidden);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        for (size_t i = spills; i < m_spills.size(); ++i) m_c.FreeFrameSlot(m_spills[i]);
        m_spills.resize(spills);
        if (hidden && !structResult) {
            result = NewTemporary(resultKind);
            m_c.EmitLoad(kTypeClass, m_c.framePointer, slotOffset, result);
            m_c.FreeFrameSlot(slotOffset);
        }
        if (out) *out = result;
        return true;
    }

    // A native class's method called on an object (regex.Match(text)): its
    // address, the object first; not an operator of a value.
    bool IsObjectNative(IndexNode* access, const FunctionDef* target) {
        const uint8_t kind = KindOf(access->object);
        return (kind == kTypeClass || kind == kTypeIntPtr) && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
    }

    static bool IsNativeFunction(const FunctionDef* target) {
        return target->isStatic && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
    }

    // An argument of a native: a scalar, a struct by its address, an
    // object or array lent for the call, the address of a place passed by
    // reference, a script string (lent for the call, as to engine
    // functions) or the receiver of the running method.
    bool NativeArgument(INode* arg, const bpType& type, MIR_op_t& out) {
        if (IsScalarKind(type.kind) && !type.isRef) {
            if (!Value(arg, out)) return false;
            out = Convert(out, KindOf(arg), type.kind);
            return true;
        }
        if (CodeKind(&type) == kTypeStruct && StructLayout(&type) && KindOf(arg) == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            bool owned;
            if (!StructValue(arg, base, offset, owned)) return false;
            out = m_c.Reg(StructAddress(base, offset));
            return true;
        }
        if (type.isRef && (IsScalarKind(type.kind) || CodeKind(&type) == kTypeStruct)) return ReferenceArgument(arg, out);
        if ((IsReferenceKind(type.kind) || type.kind == kTypeIntPtr) && !type.isRef &&
            (IsReferenceKind(KindOf(arg)) || (arg && arg->tag == kTagNullNode))) {
            bool owned;
            if (!ObjectValue(arg, out, owned)) return false;
            // A callback interface's native gets the interface pointer; the
            // statement's temporary keeps the object's own.
            out = ToInterface(out, arg, &type, false);
            return true;
        }
        if ((type.kind == kTypeString && !type.isRef) || IsWideType(&type)) return Value(arg, out);
        MIR_reg_t reg;
        if (arg && arg->tag == kTagVarNode && static_cast<VarNode*>(arg)->name == kSymThis &&
            LocalRegister(static_cast<VarNode*>(arg), reg)) {
            out = m_c.Reg(reg);
            return true;
        }
        return Refuse(arg, "arguments of this type");
    }

    // A native's call: scalars, text literals and the running method's
    // receiver as its arguments.
    // A method's receiver (an object, or a struct's address) comes first;
    // its signature may list it.
    bool NativeCall(FunctionCallNode* call, const std::string& name, void* address, const std::vector<bpType>& signature,
                    MIR_op_t* out, const MIR_op_t* receiver = nullptr) {
        const size_t listed = receiver && signature.size() == call->args.size() + 2 ? 1 : 0;
        if (signature.size() != call->args.size() + listed + 1) return Refuse(call, "this call");
        const size_t extra = receiver ? 1 : 0;
        const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
            if (i < extra) {
                value = *receiver;
                passed = MIR_T_P;
                return true;
            }
            const bpType& type = signature[i - extra + listed];
            passed = IsScalarKind(type.kind) && !type.isRef ? ValueTypeOf(type) : MIR_T_P;
            if (type.kind == kTypeString && !type.isRef && FillsTextArgument(address))
                return OwnTextArgument(call->args[i - extra], value);
            return NativeArgument(call->args[i - extra], type, value);
        };
        return CallByAddress(call, name.c_str(), address, signature.back(), argument, out, extra);
    }

    // File.Read fills its string argument's text in place.
    static bool FillsTextArgument(void* address) {
        static void* const read = FindRuntimeNative("File::Read");
        return address != nullptr && address == read;
    }

    // A variable's, field's or element's text made its holder's own, so the
    // change that follows is not seen through its copies; any other value
    // is a text no holder keeps.
    bool OwnTextArgument(INode* arg, MIR_op_t& out) {
        if (!arg || (arg->tag != kTagVarNode && arg->tag != kTagIndexNode)) return Value(arg, out);
        Place place;
        if (!PlaceOf(arg, place) || place.kind != kTypeString) return Refuse(arg, "this string argument");
        out = place.base ? Load(place) : m_c.Reg(place.reg);
        UniqueText(place.kind, out);
        if (place.base) Store(place, out);
        return true;
    }

    // A native of a value class called on a value (v.Dot(w)): the value's
    // address is its first argument.
    bool StructNativeCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
        MIR_op_t receiver;
        if (!StructAddressOf(access->object, receiver)) return false;
        return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out, &receiver);
    }

    bool StructAddressOf(INode* value, MIR_op_t& address) {
        MIR_reg_t base;
        int32_t offset;
        bool owned;
        if (!StructValue(value, base, offset, owned)) return false;
        address = m_c.Reg(StructAddress(base, offset));
        return true;
    }

    // A native property's getter or setter by its address: the receiver
    // first (an object, a value's address; none for a static property), then
    // the value set (a struct by its address); a struct result comes back
    // through a hidden first argument into bytes of the statement, a text or
    // object result is the statement's to release.
    bool NativeAccessor(IndexNode* access, FieldDef* property, const MIR_op_t* receiver, const MIR_op_t* assigned,
                        MIR_op_t* out) {
        const bpType& type = property->type;
        std::vector<MIR_op_t> args;
        std::vector<MIR_type_t> types;
        MIR_type_t resultType = MIR_T_UNDEF;
        MIR_op_t result{};
        const ClassDef* layout = type.kind == kTypeStruct && !type.isRef ? StructLayout(&type) : nullptr;
        if (assigned) {
        } else if (layout) {
            result = m_c.Reg(NewStructTemporary(layout));
            args.push_back(result);
            types.push_back(MIR_T_P);
        } else if (IsScalarKind(type.kind)) {
            result = m_c.Reg(NewRegister(type.kind));
            resultType = ValueTypeOf(type);
        } else if (type.kind == kTypeString || IsReferenceKind(type.kind)) {
            result = NewTemporary(type.kind);
            resultType = MIR_T_P;
        } else {
            return Refuse(access, "properties of this kind");
        }
        if (receiver) {
            args.push_back(*receiver);
            types.push_back(MIR_T_P);
        }
        if (assigned) {
            args.push_back(*assigned);
            types.push_back(IsScalarKind(type.kind) && !type.isRef ? ValueTypeOf(type) : MIR_T_P);
        }
        // A data table's field: its accessors are shared by type and take
        // the field's id last.
        if (property->tableIndex >= 0) {
            args.push_back(Int(property->tableIndex));
            types.push_back(MIR_T_I32);
        }
        const std::string owner = property->owner ? SymbolName(property->owner->name) : std::string();
        const char* name = ScriptLiteralText(owner + "::" + SymbolName(property->name) + (assigned ? "=" : ""));
        CallEntry(name, assigned ? property->nativeSetter : property->nativeGetter, resultType, args, result, types);
        if (out) *out = assigned ? *assigned : result;
        return true;
    }

    // The inline operators of ints, longs, floats, doubles and bools.
    bool Operator(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
        const std::string name = SymbolName(target->name);
        const uint8_t kind = KindOf(access->object);
        if (IsTextKind(kind)) return StringMethod(call, access, name, out);
        if (name == "ToString" && IsScalarKind(kind)) return ScalarToString(call, access, kind, out);
        if (IsIdentityTest(access, name) && call->args.size() == 1) {
            MIR_op_t left, right;
            if (!Value(access->object, left) || !Value(call->args[0], right)) return false;
            return Emit(out, kTypeBool, name == "Eq" ? MIR_EQ : MIR_NE, left, right);
        }
        if (!IsScalarKind(kind)) return Refuse(call, "this operator");
        if (name == "Inc" || name == "Dec") return Step(access->object, name == "Inc" ? 1 : -1, out);
        const std::string assigned = AssignedOperator(name);
        if (!assigned.empty()) return CompoundAssign(call, access->object, assigned, out);
        if (kind == kTypeBool && (name == "And" || name == "Or")) return ShortCircuit(call, access, name == "And", out);
        MIR_op_t left;
        if (!Value(access->object, left)) return false;
        if (name == "Not" && left.mode == MIR_OP_INT) {
            if (out) *out = Int(left.u.i == 0);
            return true;
        }
        if (name == "Not") return Emit(out, kTypeBool, MIR_EQ, left, Int(0));
        if (name == "Bnot" && IsIntegerKind(kind)) {
            if (left.mode == MIR_OP_INT) {
                if (out) *out = Int(kind == kTypeLong ? ~left.u.i : static_cast<int32_t>(~left.u.i));
                return true;
            }
            return Emit(out, kind, kind == kTypeLong ? MIR_XOR : MIR_XORS, left, Int(-1));
        }
        if (name == "Neg") {
            const MIR_insn_code_t code = kind == kTypeFloat    ? MIR_FNEG
                                         : kind == kTypeDouble ? MIR_DNEG
                                         : kind == kTypeLong   ? MIR_NEG
                                                               : MIR_NEGS;
            const MIR_op_t result = m_c.Reg(NewRegister(kind));
            Append(code, {result, left});
            if (out) *out = result;
            return true;
        }
        if (call->args.size() != 1) return Refuse(call, "this operator");
        MIR_op_t right;
        if (!Value(call->args[0], right)) return false;
        right = Convert(right, KindOf(call->args[0]), kind);
        if (kind == kTypeBool && (name == "Eq" || name == "Neq"))
            return Emit(out, kTypeBool, name == "Eq" ? MIR_EQ : MIR_NE, left, right);
        return Binary(call, name, kind, left, right, out);
    }

    bool Emit(MIR_op_t* out, uint8_t kind, MIR_insn_code_t code, MIR_op_t left, MIR_op_t right) {
        const MIR_op_t result = m_c.Reg(NewRegister(kind));
        Append(code, {result, left, right});
        if (out) *out = result;
        return true;
    }

    bool Binary(INode* node, const std::string& name, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out) {
        // The remainder of floats and doubles is the C library's.
        if (name == "Mod" && (kind == kTypeFloat || kind == kTypeDouble)) {
            const MIR_op_t result = m_c.Reg(NewRegister(kind));
            if (kind == kTypeFloat)
                CallEntry("fmodf", static_cast<float (*)(float, float)>(&std::fmod), MIR_T_F, {left, right}, result,
                          {MIR_T_F, MIR_T_F});
            else
                CallEntry("fmod", static_cast<double (*)(double, double)>(&std::fmod), MIR_T_D, {left, right}, result,
                          {MIR_T_D, MIR_T_D});
            if (out) *out = result;
            return true;
        }
        const MIR_insn_code_t code = BinaryCode(name, kind);
        if (code == MIR_INSN_BOUND) return Refuse(node, "this operator");
        const uint8_t resultKind = IsComparison(name) ? kTypeBool : kind;
        if ((name == "Div" || name == "Mod") && IsIntegerKind(kind)) return Divide(code, name == "Mod", kind, left, right, out);
        return Emit(out, resultKind, code, left, right);
    }

    // A zero divisor fails the call; a divisor of -1 negates (the quotient
    // of the smallest value by -1 is that value, the remainder 0), where
    // the machine's division would trap.
    bool Divide(MIR_insn_code_t code, bool remainder, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out) {
        const bool wide = kind == kTypeLong;
        const MIR_op_t result = m_c.Reg(NewRegister(kind));
        MIR_label_t divide = MIR_new_label(m_c.ctx), minusOne = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
        if (right.mode != MIR_OP_INT || right.u.i == 0) {
            Append(wide ? MIR_BNE : MIR_BNES, {Label(divide), right, Int(0)});
            MIR_op_t ops[2];
            ops[1] = m_c.ImportOperand("DivisionByZeroFail", reinterpret_cast<void*>(&DivisionByZeroFail));
            m_c.EmitCallN(2, ops, m_c.VoidPrototype());
            m_c.Append(divide);
        }
        if (right.mode != MIR_OP_INT || right.u.i == -1) {
            Append(wide ? MIR_BEQ : MIR_BEQS, {Label(minusOne), right, Int(-1)});
        }
        Append(code, {result, left, right});
        Append(MIR_JMP, {Label(end)});
        m_c.Append(minusOne);
        if (remainder) Append(MIR_MOV, {result, Int(0)});
        else Append(wide ? MIR_NEG : MIR_NEGS, {result, left});
        m_c.Append(end);
        if (out) *out = result;
        return true;
    }

    bool ShortCircuit(FunctionCallNode* call, IndexNode* access, bool isAnd, MIR_op_t* out) {
        if (call->args.size() != 1) return Refuse(call, "this operator");
        const MIR_reg_t reg = NewRegister(kTypeBool);
        MIR_label_t end = MIR_new_label(m_c.ctx);
        MIR_op_t value;
        if (!Value(access->object, value)) return false;
        Append(MIR_MOV, {m_c.Reg(reg), value});
        Append(isAnd ? MIR_BF : MIR_BT, {Label(end), m_c.Reg(reg)});
        if (!Value(call->args[0], value)) return false;
        Append(MIR_MOV, {m_c.Reg(reg), value});
        m_c.Append(end);
        if (out) *out = m_c.Reg(reg);
        return true;
    }

    bool Step(INode* target, int64_t delta, MIR_op_t* out) {
        if (IndexNode* access = PropertyAccess(target)) {
            const uint8_t kind = KindOf(target);
            return PropertyUpdate(access, [&](MIR_op_t current, MIR_op_t& next) {
                if (!IsIntegerKind(kind)) return Refuse(target, "this operator");
                next = m_c.Reg(NewRegister(kind));
                Append(kind == kTypeLong ? MIR_ADD : MIR_ADDS, {next, current, Int(delta)});
                return true;
            }, out);
        }
        if (IndexNode* property = StructPropertyOf(target))
            return PropertyMemberUpdate(InstanceField(target), property,
                                        [&](const Place& place) { return StepPlace(target, place, delta, out); });
        Place place;
        if (!PlaceOf(target, place)) return false;
        return StepPlace(target, place, delta, out);
    }

    bool StepPlace(INode* target, const Place& place, int64_t delta, MIR_op_t* out) {
        if (!IsIntegerKind(place.kind)) return Refuse(target, "this operator");
        const MIR_insn_code_t add = place.kind == kTypeLong ? MIR_ADD : MIR_ADDS;
        if (!place.base) {
            Append(add, {m_c.Reg(place.reg), m_c.Reg(place.reg), Int(delta)});
            if (out) *out = m_c.Reg(place.reg);
            return true;
        }
        const MIR_op_t value = Load(place);
        Append(add, {value, value, Int(delta)});
        Store(place, value);
        if (out) *out = value;
        return true;
    }

    bool CompoundAssign(FunctionCallNode* call, INode* target, const std::string& name, MIR_op_t* out) {
        Place place;
        if (call->args.size() != 1) return Refuse(call, "this operator");
        if (IndexNode* access = PropertyAccess(target)) {
            const uint8_t kind = KindOf(target);
            return PropertyUpdate(access, [&](MIR_op_t current, MIR_op_t& next) {
                MIR_op_t right;
                if (!Value(call->args[0], right)) return false;
                return Binary(call, name, kind, current, Convert(right, KindOf(call->args[0]), kind), &next);
            }, out);
        }
        if (IndexNode* property = StructPropertyOf(target))
            return PropertyMemberUpdate(InstanceField(target), property, [&](const Place& member) {
                return CompoundPlace(call, member, name, out);
            });
        if (!PlaceOf(target, place)) return false;
        return CompoundPlace(call, place, name, out);
    }

    bool CompoundPlace(FunctionCallNode* call, const Place& place, const std::string& name, MIR_op_t* out) {
        MIR_op_t right, result;
        if (!Value(call->args[0], right)) return false;
        right = Convert(right, KindOf(call->args[0]), place.kind);
        if (!Binary(call, name, place.kind, Load(place), right, &result)) return false;
        Store(place, result);
        if (out) *out = result;
        return true;
    }

    // ---- statements

    // A statement releases the temporaries it made when it ends.
    bool Statement(INode* node) override {
        const size_t mark = m_temporaries.size();
        const bool done = StatementOnly(node);
        if (done) ReleaseTemporaries(mark, true);
        return done;
    }

    bool StatementOnly(INode* node) {
        if (!node) return true;
        SetLine(node);
        switch (node->tag) {
        case kTagBlockNode:
            for (INode* statement : static_cast<BlockNode*>(node)->statements)
                if (!Statement(statement)) return false;
            return true;
        case kTagVarDefNode: return Declaration(static_cast<VarDefNode*>(node));
        case kTagAssignNode: return Assignment(static_cast<AssignNode*>(node));
        case kTagReturnNode: return Return(static_cast<ReturnNode*>(node));
        case kTagBranchNode: return Branch(static_cast<BranchNode*>(node));
        case kTagWhileNode: return While(static_cast<WhileNode*>(node));
        case kTagForNode: return For(static_cast<ForNode*>(node));
        case kTagForeachNode: return EmitForeach(*this, static_cast<ForeachNode*>(node));
        case kTagSwitchNode: return Switch(static_cast<SwitchNode*>(node));
        case kTagBreakNode: return Jump(node, static_cast<BreakNode*>(node)->target, true);
        case kTagContinueNode: return Jump(node, static_cast<ContinueNode*>(node)->target, false);
        case kTagFunctionCallNode: return Call(static_cast<FunctionCallNode*>(node), nullptr);
        default: return Refuse(node, "this statement");
        }
    }

    bool Declaration(VarDefNode* node) {
        const uint8_t kind = CodeKind(node->type);
        if (IsReferenceKind(kind)) {
            Place place;
            place.kind = kind;
            place.weak = node->modifier == 2;
            place.type = node->type;
            place.reg = NewObjectLocal(place.weak);
            m_locals[node] = place.reg;
            return !node->init || AssignObject(place, node->init);
        }
        if (IsTextKind(kind)) {
            Place place;
            place.kind = kind;
            place.reg = NewObjectLocal(false, kind);
            m_locals[node] = place.reg;
            if (node->init) return AssignString(place, node->init);
            InitText(kind, m_c.Reg(place.reg));
            return true;
        }
        if (kind == kTypeStruct) return StructDeclaration(node);
        if (!IsScalarKind(kind)) return Refuse(node, "variables of this type");
        const MIR_reg_t reg = NewRegister(kind);
        MIR_op_t value = kind == kTypeFloat    ? MIR_new_float_op(m_c.ctx, 0)
                         : kind == kTypeDouble ? MIR_new_double_op(m_c.ctx, 0)
                                               : Int(0);
        if (node->init && !Value(node->init, value)) return false;
        if (node->init) value = Convert(value, KindOf(node->init), kind);
        Append(MoveOf(kind), {m_c.Reg(reg), value});
        m_locals[node] = reg;
        return true;
    }

    // A struct variable's bytes live in a frame slot; one with texts or
    // references is cleaned up at every return, and when its declaration
    // runs again (in a loop) before the new value is made.
    bool StructDeclaration(VarDefNode* node) {
        const ClassDef* layout = StructLayout(node->type);
        if (!layout) return Refuse(node, "variables of this type");
        const MIR_reg_t reg = NewStructSlot(layout);
        m_locals[node] = reg;
        if (StructNeedsCleanUp(layout)) {
            m_objectLocals.push_back({reg, false, kTypeStruct, layout});
            EmitStructCleanUp(m_c, layout, reg, 0);
        }
        return node->init ? StructInto(node->init, reg, 0) : ConstructDefault(layout, reg, 0);
    }

    // x.P.m = v (and m op= v, m++) of a struct-valued property: the getter's
    // copy, the member changed in it, the copy written back through the
    // setter (x evaluated once).
    bool PropertyMemberAssignment(AssignNode* node, IndexNode* member, IndexNode* property) {
        return PropertyMemberUpdate(member, property, [&](const Place& place) { return AssignTo(place, node); });
    }

    template <typename Update>
    bool PropertyMemberUpdate(IndexNode* member, IndexNode* property, const Update& update) {
        MIR_op_t receiver, copy;
        bool hasReceiver;
        if (!PropertyReceiver(property, receiver, hasReceiver)) return false;
        const MIR_op_t* self = hasReceiver ? &receiver : nullptr;
        if (!AccessorCall(property, false, self, {}, nullptr, &copy)) return false;
        auto* variable = static_cast<VariableDef*>(member->member);
        Place place;
        place.kind = CodeKind(variable->type);
        place.type = variable->type;
        place.base = copy.u.reg;
        place.offset = variable->offset;
        place.weak = variable->modifier == 2;
        if (!update(place)) return false;
        const std::vector<MIR_op_t> values{copy};
        return AccessorCall(property, true, self, {}, &values, nullptr);
    }

    static IndexNode* StructPropertyOf(INode* target) {
        IndexNode* member = InstanceField(target);
        if (!member || KindOf(member->object) != kTypeStruct) return nullptr;
        return PropertyAccess(member->object);
    }

    // object[index] = value through the class's Newindex (a class name's:
    // static, no receiver).
    static IndexNode* IndexedWrite(INode* target) {
        if (!target || target->tag != kTagIndexNode) return nullptr;
        auto* access = static_cast<IndexNode*>(target);
        FunctionDef* setter = Chosen(access->member);
        if (access->isMember || IsArrayAccess(access) || !setter || setter->name != kSymNewindex) return nullptr;
        return access;
    }

    // object[index] written in place (ref x[i], x[i] op= v, x[i]++) through
    // the indexer that gives a reference: the checked one, or the Refindex
    // beside the class's Index when the operator's check read the element.
    static FunctionDef* ReferenceIndexer(IndexNode* access) {
        if (access->isMember || IsArrayAccess(access)) return nullptr;
        FunctionDef* getter = MemberFunction(access->member);
        if (!getter || getter->type.args.empty()) return nullptr;
        if (getter->type.args.back().isRef) return getter;
        if (getter->name != kSymIndex || !getter->owner) return nullptr;
        for (FunctionDef* method : getter->owner->methods) {
            if (!method || method->name != kSymRefindex || method->type.args.size() != getter->type.args.size() ||
                !method->type.args.back().isRef)
                continue;
            bool same = true;
            for (size_t i = 0; i + 1 < getter->type.args.size() && same; ++i)
                same = method->type.args[i].Equals(getter->type.args[i]);
            if (same) return method;
        }
        return nullptr;
    }

    bool PlaceThroughRefindex(IndexNode* access, FunctionDef* refindex, Place& place) {
        const bpType& held = refindex->returnType;
        const uint8_t kind = CodeKind(&held);
        if (!IsScalarKind(kind) && !IsReferenceKind(kind) && !IsTextKind(kind) && !StructLayout(&held))
            return Refuse(access, "references of this type");
        MIR_op_t address;
        if (!IndexerRead(access, &address, refindex)) return false;
        place.kind = kind;
        place.type = &held;
        place.base = address.u.reg;
        place.offset = 0;
        return true;
    }

    // text[i] and text[range]: the native reads the text as it is.
    bool TextIndexerRead(IndexNode* access, FunctionDef* getter, MIR_op_t* out) {
        const std::vector<bpType>& signature = getter->type.args;
        if (signature.size() != 3) return Refuse(access, "this indexer");
        MIR_op_t self, index;
        bool owned;
        if (!StringValue(access->object, self, owned) || !NativeArgument(access->index, signature[1], index))
            return false;
        const bpType& returns = signature.back();
        const uint8_t kind = CodeKind(&returns);
        const MIR_op_t result = IsTextKind(kind) ? NewTemporary(kind) : m_c.Reg(NewRegister(kind));
        CallEntry(QualifiedFunctionName(getter).c_str(), getter->nativeEntry, ValueTypeOf(returns), {self, index},
                  result, {MIR_T_P, IsScalarKind(signature[1].kind) ? ValueTypeOf(signature[1]) : MIR_T_P});
        if (out) *out = result;
        return true;
    }

    // text[i] = c and text[range] = part change the holder's own text: a
    // text it shares is copied first, so no other holder sees the change.
    bool TextIndexerAssignment(IndexNode* access, FunctionDef* setter, INode* value) {
        const std::vector<bpType>& signature = setter->type.args;
        if (signature.size() != 4) return Refuse(access, "this indexer");
        Place place;
        if (!PlaceOf(access->object, place) || !IsTextKind(place.kind)) return Refuse(access, "this string change");
        MIR_op_t index, stored;
        if (!NativeArgument(access->index, signature[1], index) || !NativeArgument(value, signature[2], stored))
            return false;
        const MIR_op_t self = place.base ? Load(place) : m_c.Reg(place.reg);
        UniqueText(place.kind, self);
        if (place.base) Store(place, self);
        const auto passed = [&](const bpType& type) { return IsScalarKind(type.kind) ? ValueTypeOf(type) : MIR_T_P; };
        CallEntry(QualifiedFunctionName(setter).c_str(), setter->nativeEntry, MIR_T_UNDEF, {self, index, stored},
                  MIR_op_t{}, {MIR_T_P, passed(signature[1]), passed(signature[2])});
        return true;
    }

    static bool IsTextIndexer(IndexNode* access, FunctionDef* function) {
        return function->nativeEntry && IsTextKind(KindOf(access->object));
    }

    // object[index] through the class's Index (a class name's: static).
    bool IndexerRead(IndexNode* access, MIR_op_t* out, FunctionDef* chosen = nullptr) {
        FunctionDef* getter = chosen ? chosen : MemberFunction(access->member);
        if (!getter) return Refuse(access, "this indexer");
        if (!chosen && IsTextIndexer(access, getter)) return TextIndexerRead(access, getter, out);
        MIR_op_t receiver;
        const bool isStatic = getter->isStatic != 0;
        if (!isStatic && !CallReceiver(access, access, receiver)) return false;
        const int32_t slot = isStatic ? -1 : VirtualSlotOffset(getter);
        if (getter->nativeEntry || (slot < 0 && !TakesFunctionBody(getter))) return Refuse(access, "this indexer");
        const auto callee = [&] {
            return slot >= 0 ? EmitSlotCallee(m_c, receiver, slot)
                             : m_c.ScriptFunctionRef(getter, QualifiedFunctionName(getter));
        };
        return EmitScriptCall(access, {access->index}, getter->type.args, isStatic ? 0 : 1,
                              isStatic ? nullptr : &receiver, callee, out);
    }

    bool IndexerAssignment(IndexNode* access, INode* value) {
        FunctionDef* setter = Chosen(access->member);
        if (IsTextIndexer(access, setter)) return TextIndexerAssignment(access, setter, value);
        MIR_op_t receiver;
        const bool isStatic = setter->isStatic != 0;
        if (!isStatic && !CallReceiver(access, access, receiver)) return false;
        const int32_t slot = isStatic ? -1 : VirtualSlotOffset(setter);
        if (setter->nativeEntry || (slot < 0 && !TakesFunctionBody(setter))) return Refuse(access, "this indexer");
        const auto callee = [&] {
            return slot >= 0 ? EmitSlotCallee(m_c, receiver, slot)
                             : m_c.ScriptFunctionRef(setter, QualifiedFunctionName(setter));
        };
        return EmitScriptCall(access, {access->index, value}, setter->type.args, isStatic ? 0 : 1,
                              isStatic ? nullptr : &receiver, callee, nullptr);
    }

    bool Assignment(AssignNode* node) {
        if (IndexNode* access = PropertyAccess(node->target)) return PropertyCall(access, node->value, nullptr);
        if (IndexNode* access = IndexedWrite(node->target)) return IndexerAssignment(access, node->value);
        if (IndexNode* property = StructPropertyOf(node->target))
            return PropertyMemberAssignment(node, InstanceField(node->target), property);
        Place place;
        if (!PlaceOf(node->target, place)) return false;
        return AssignTo(place, node);
    }

    bool AssignTo(const Place& place, AssignNode* node) {
        if (place.kind == kTypeStruct) return AssignStruct(place, node->value);
        if (IsReferenceKind(place.kind) || IsTextKind(place.kind)) {
            if (!place.base && !IsObjectLocal(place.reg)) return Refuse(node, "this assignment");
            return IsTextKind(place.kind) ? AssignString(place, node->value) : AssignObject(place, node->value);
        }
        MIR_op_t value;
        if (!Value(node->value, value)) return false;
        Store(place, Convert(value, KindOf(node->value), place.kind));
        return true;
    }

    bool Return(ReturnNode* node) {
        if (node->isYield) return Refuse(node, "coroutines");
        // "return f();" of a function giving nothing, as the call of a
        // function literal of no result is: the call, then a plain return.
        const bool nothing = node->value && m_c.returnType.kind == kTypeVoid && KindOf(node->value) == kTypeVoid;
        if (nothing && !Statement(node->value)) return false;
        if (!node->value || nothing) {
            ReleaseAtReturn();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
            return true;
        }
        MIR_op_t value;
        if (m_c.returnType.isRef) return ReturnReference(node);
        if (m_c.returnType.kind == kTypeVoid) {
            // "return f();" of a void function (a closure's Call of a void
            // literal): the call, then nothing to return.
            if (!Value(node->value, value)) return false;
            ReleaseAtReturn();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
            return true;
        }
        if (IsReferenceKind(m_c.returnType.kind)) {
            // The caller owns the result: a local's gains a reference before
            // the locals are released.
            bool owned;
            if (!ObjectValue(node->value, value, owned)) return false;
            value = ToInterface(value, node->value, &m_c.returnType, owned);
            Hold(value, owned, false);
        } else if (CodeKind(&m_c.returnType) == kTypeStruct && m_c.hiddenResultReg >= 0) {
            // The caller's bytes get the value; then the locals go.
            if (!StructInto(node->value, static_cast<MIR_reg_t>(m_c.hiddenResultReg), 0)) return false;
            ReleaseAtReturn();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
            return true;
        } else if (IsTextKind(CodeKind(&m_c.returnType))) {
            bool owned;
            if (!StringValue(node->value, value, owned)) return false;
            value = HoldString(value, owned, CodeKind(&m_c.returnType));
            m_c.EmitStore(kTypeClass, static_cast<MIR_reg_t>(m_c.hiddenResultReg), 0, value);
            ReleaseAtReturn();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
            return true;
        } else {
            if (!Value(node->value, value)) return false;
            value = Convert(value, KindOf(node->value), m_c.returnType.kind);
        }
        ReleaseAtReturn();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &value));
        return true;
    }

    // A reference result is the address of a place that outlives the call
    // (an element or a member); this frame's own places do not.
    bool ReturnReference(ReturnNode* node) {
        Place place;
        if (!PlaceOf(node->value, place)) return false;
        if (!place.base) return Refuse(node, "a reference to a local");
        MIR_op_t address;
        if (place.kind == kTypeStruct) {
            MIR_reg_t base;
            int32_t offset;
            StructBase(place, base, offset);
            address = m_c.Reg(StructAddress(base, offset));
        } else {
            address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
            Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
        }
        ReleaseAtReturn();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &address));
        return true;
    }

    // A condition written as a bool literal: only its block is emitted.
    static bool KnownCondition(INode* condition, bool& outcome) {
        if (!condition || condition->tag != kTagBoolNode) return false;
        outcome = static_cast<BoolNode*>(condition)->value != 0;
        return true;
    }

    bool Branch(BranchNode* node) {
        bool outcome;
        if (KnownCondition(node->condition, outcome)) return Statement(outcome ? node->thenBody : node->elseBody);
        MIR_label_t otherwise = MIR_new_label(m_c.ctx), end = MIR_new_label(m_c.ctx);
        if (!Condition(node->condition, otherwise) || !Statement(node->thenBody)) return false;
        if (node->elseBody) Append(MIR_JMP, {Label(end)});
        m_c.Append(otherwise);
        if (!node->elseBody) return true;
        if (!Statement(node->elseBody)) return false;
        m_c.Append(end);
        return true;
    }

    bool While(WhileNode* node) {
        MIR_label_t again = MIR_new_label(m_c.ctx), body = MIR_new_label(m_c.ctx);
        const size_t mark = m_temporaries.size();
        if (node->isDoWhile) {
            MIR_label_t exit = MIR_new_label(m_c.ctx);
            m_loops.push_back({node, again, exit, mark});
            m_c.Append(body);
            bool done = Statement(node->body);
            m_c.Append(again);
            MIR_op_t value;
            done = done && Value(node->condition, value);
            // The condition's temporaries go before the branch back.
            ReleaseTemporaries(mark, true);
            if (done) Append(MIR_BT, {Label(body), value});
            m_c.Append(exit);
            m_loops.pop_back();
            return done;
        }
        m_c.Append(again);
        MIR_label_t otherwise = MIR_new_label(m_c.ctx);
        if (!Condition(node->condition, otherwise)) return false;
        const std::vector<HeldValue> made = ConditionTemporaries(mark);
        MIR_label_t exit = made.empty() ? otherwise : MIR_new_label(m_c.ctx);
        m_loops.push_back({node, again, exit, mark});
        m_c.Append(body);
        const bool done = Statement(node->body);
        Append(MIR_JMP, {Label(again)});
        m_loops.pop_back();
        EndCondition(otherwise, exit, made);
        return done;
    }

    // The temporaries a loop's condition made, released where the body
    // starts; EndCondition releases them on the way out.
    std::vector<HeldValue> ConditionTemporaries(size_t mark) {
        std::vector<HeldValue> made(m_temporaries.begin() + static_cast<std::ptrdiff_t>(mark), m_temporaries.end());
        ReleaseTemporaries(mark, true);
        return made;
    }

    void EndCondition(MIR_label_t otherwise, MIR_label_t exit, const std::vector<HeldValue>& made) {
        m_c.Append(otherwise);
        if (made.empty()) return;
        const size_t releasing = m_releasing.size();
        for (const HeldValue& held : made) {
            ReleaseHeld(held);
            ResetHeld(held);
        }
        m_releasing.resize(releasing);
        m_c.Append(exit);
    }

    bool For(ForNode* node) {
        for (INode* init : node->init)
            if (!Statement(init)) return false;
        MIR_label_t top = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx), otherwise = MIR_new_label(m_c.ctx);
        m_c.Append(top);
        const size_t mark = m_temporaries.size();
        if (node->condition && !Condition(node->condition, otherwise)) return false;
        const std::vector<HeldValue> made = ConditionTemporaries(mark);
        MIR_label_t exit = made.empty() ? otherwise : MIR_new_label(m_c.ctx);
        m_loops.push_back({node, next, exit, mark});
        const bool done = Statement(node->body);
        m_loops.pop_back();
        if (!done) return false;
        m_c.Append(next);
        if (!Statement(node->step)) return false;
        Append(MIR_JMP, {Label(top)});
        EndCondition(otherwise, exit, made);
        return true;
    }

    // Each clause tests its labels in turn: equal to one before the last
    // enters the body, unequal to the last goes to the next clause. Bodies
    // do not run into each other.
    bool Switch(SwitchNode* node) {
        const uint8_t kind = KindOf(node->value);
        if (kind == kTypeString) return StringSwitch(node);
        if (!IsIntegerKind(kind)) return Refuse(node, "switches of this type");
        MIR_op_t value;
        if (!Value(node->value, value)) return false;
        if (value.mode != MIR_OP_REG) {
            const MIR_op_t reg = m_c.Reg(NewRegister(kind));
            Append(MIR_MOV, {reg, value});
            value = reg;
        }
        const MIR_insn_code_t equal = kind == kTypeLong ? MIR_BEQ : MIR_BEQS;
        const MIR_insn_code_t unequal = kind == kTypeLong ? MIR_BNE : MIR_BNES;
        MIR_label_t end = MIR_new_label(m_c.ctx);
        m_loops.push_back({node, nullptr, end, m_temporaries.size()});
        bool done = true;
        for (size_t i = 0; done && i < node->caseBodies.size(); ++i) {
            const std::vector<INode*>& labels = node->caseLabels[i];
            MIR_label_t body = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx);
            for (size_t j = 0; done && j < labels.size(); ++j) {
                MIR_op_t label;
                done = Value(labels[j], label);
                if (done) Append(j + 1 < labels.size() ? equal : unequal, {Label(j + 1 < labels.size() ? body : next), value, label});
            }
            m_c.Append(body);
            done = done && Statement(node->caseBodies[i]);
            Append(MIR_JMP, {Label(end)});
            m_c.Append(next);
        }
        done = done && Statement(node->defaultBody);
        m_c.Append(end);
        m_loops.pop_back();
        return done;
    }

    // The same clauses over a string: each label's text compared with the
    // value's.
    bool StringSwitch(SwitchNode* node) {
        MIR_op_t value;
        bool owned;
        if (!StringValue(node->value, value, owned)) return false;
        MIR_label_t end = MIR_new_label(m_c.ctx);
        m_loops.push_back({node, nullptr, end, m_temporaries.size()});
        bool done = true;
        for (size_t i = 0; done && i < node->caseBodies.size(); ++i) {
            const std::vector<INode*>& labels = node->caseLabels[i];
            MIR_label_t body = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx);
            for (size_t j = 0; done && j < labels.size(); ++j) {
                StringNode* literal = PlainLiteral(labels[j]);
                if (!literal) {
                    done = Refuse(labels[j], "labels of this kind");
                    break;
                }
                const MIR_op_t same = m_c.Reg(NewRegister(kTypeInt));
                CallEntry("string::EqChar", &ScriptStringEqChar, MIR_T_I32, {value, TextOperand(literal->text)}, same);
                if (j + 1 < labels.size()) Append(MIR_BT, {Label(body), same});
                else Append(MIR_BF, {Label(next), same});
            }
            m_c.Append(body);
            done = done && Statement(node->caseBodies[i]);
            Append(MIR_JMP, {Label(end)});
            m_c.Append(next);
        }
        done = done && Statement(node->defaultBody);
        m_c.Append(end);
        m_loops.pop_back();
        return done;
    }

    bool Jump(INode* node, INode* target, bool isBreak) {
        if (node->tag == kTagBreakNode && static_cast<BreakNode*>(node)->isYield) return Refuse(node, "coroutines");
        for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
            if (target && loop->node != target) continue;
            if (!isBreak && !loop->continueLabel) continue;
            ReleaseTemporaries(loop->temporaries, false);
            Append(MIR_JMP, {Label(isBreak ? loop->breakLabel : loop->continueLabel)});
            return true;
        }
        return Refuse(node, isBreak ? "this break" : "this continue");
    }
};

bool SupportedSignature(const std::vector<bpType>& signature) {
    for (const bpType& type : signature) {
        if (type.kind == kTypeRange || (type.kind == kTypeStruct && (IsSupportedStruct(type.classDef) || IsWideType(&type))))
            continue;
        if (!IsScalarKind(type.kind) && type.kind != kTypeVoid && !IsReferenceKind(type.kind) && type.kind != kTypeString)
            return false;
    }
    return true;
}

// An engine class whose base part its own natives make and release (the
// behaviours'): script classes derive from it like from a script class.
bool FillsBasePartInPlace(const ClassDef* base) {
    return base->destructor && reinterpret_cast<uintptr_t>(base->destructor->nativeEntry) >= 2000;
}

// Constructors and destructors of classes made from script classes and the
// engine classes that fill their base part in place only;
// other functions with a body.
bool TakesKind(const FunctionDef* function) {
    const ClassDef* owner = function->owner;
    if (function->isStatic) return function->body != nullptr;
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
    BodyEmitter emitter(context, function, lineOf);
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
    BodyEmitter emitter(context, finalizer, noLines);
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
    BodyEmitter emitter(context, literal, lineOf);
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
    BodyEmitter emitter(context, initializer, lineOf);
    const bool done = emitter.RunStaticInitializer(owner);
    context.FinishFrameRecord();
    MIR_finish_func(context.ctx);
    return done;
}
