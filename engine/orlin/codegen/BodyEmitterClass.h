#pragma once

// The function-body emitter's class, shared by the files that define its
// members (BodyEmitter.cpp and those the sections below name), with the
// kinds and small helpers they all use; small helpers every part calls stay
// inline here. Private to the emitter: the rest of the generator reaches it
// through BodyEmitter.h, and the parts that take a host (arrays, casts,
// members, foreach) through BodyEmitterHost.h.

#include "orlin/codegen/BodyEmitter.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/ObjectCode.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptStrings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A named namespace, not an anonymous one: the members are defined across
// several files.
namespace orlin_body {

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
// A borrowed one holds no reference until the function lets go of its
// locals (an element of an array local, BodyEmitterBorrows.cpp).
struct HeldValue {
    MIR_reg_t reg;
    bool weak;
    uint8_t kind;
    const ClassDef* layout = nullptr;
    bool borrowed = false;
};

inline bool IsIntegerKind(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeChar || kind == kTypeEnum || kind == kTypeBool || kind == kTypeByte ||
           kind == kTypeLong;
}

// A function pointer (its function's address) and a native pointer (IntPtr,
// an engine object's address) are plain words like numbers.
inline bool IsScalarKind(uint8_t kind) {
    return IsIntegerKind(kind) || kind == kTypeFloat || kind == kTypeDouble || kind == kTypeFuncPtr ||
           kind == kTypeIntPtr;
}

inline bool IsTextKind(uint8_t kind) { return kind == kTypeString || kind == kTypeWideText; }

inline uint8_t KindOf(INode* node) { return CodeKind(node ? node->GetType() : nullptr); }

inline FunctionDef* Chosen(INode* member) {
    if (!member) return nullptr;
    if (member->tag == kTagFunctionDef) return static_cast<FunctionDef*>(member);
    if (member->tag != kTagOverloadNode) return nullptr;
    auto* set = static_cast<OverloadNode*>(member);
    if (set->selected) return set->selected;
    return set->functions.size() == 1 ? set->functions[0] : nullptr;
}

// The object locals of the body that borrow an array's element instead of
// holding a reference (BodyEmitterBorrows.cpp); none below optimisation
// level 2.
std::unordered_set<const VarDefNode*> BorrowingLocals(INode* body, const std::vector<bpType>& signature);
// Those that borrow an element of an array local the function keeps to
// itself; they take their reference back at a return and in an unwinding.
std::unordered_set<const VarDefNode*> LocalArrayBorrowingLocals(INode* body);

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
    void HoldsAtCall(std::vector<TCallHold>& holds) override;

    bool Run();

    // The initial values of the class's static variables, in their order,
    // then the static block as written.
    bool RunStaticInitializer(ClassDef* owner);

    // The static variables' objects and texts released (each left null),
    // once the class is done with.
    bool RunStaticFinalizer(ClassDef* owner);

    EmitContext& Context() override { return m_c; }
    MIR_reg_t ValueRegister(uint8_t kind) override { return NewRegister(kind); }
    MIR_reg_t ObjectLocal() override { return NewObjectLocal(false); }
    MIR_op_t ObjectTemporary() override { return NewTemporary(); }
    void BindLocal(const INode* declaration, MIR_reg_t reg) override { m_locals[declaration] = reg; }
    bool IsRegisterLocal(const INode* declaration) const override { return m_locals.count(declaration) != 0; }
    void PushLoop(INode* node, MIR_label_t continueLabel, MIR_label_t breakLabel) override {
        if (node && node->tag == kTagForeachNode) DeclareLoopLocals(static_cast<ForeachNode*>(node)->body);
        m_loops.push_back({node, continueLabel, breakLabel, m_temporaries.size()});
    }
    void PopLoop() override { m_loops.pop_back(); }
    void Hold(MIR_op_t object, bool owned) override { Hold(object, owned, false); }
    void Release(MIR_op_t object) override { EmitRelease(m_c, object, false); }
    MIR_reg_t StringLocal(uint8_t kind) override { return NewObjectLocal(false, kind); }
    MIR_reg_t VariableLocal(const INode* declaration, uint8_t kind, const ClassDef* layout) override {
        return HeldLocal(declaration, false, kind, layout);
    }
    MIR_op_t CopyString(MIR_op_t text, uint8_t kind) override { return HoldString(text, false, kind); }
    void FreeString(MIR_op_t text, uint8_t kind) override { FreeText(kind, text); }
    bool ConstructStruct(const ClassDef* layout, MIR_reg_t base, int32_t offset) override {
        return ConstructDefault(layout, base, offset);
    }
    const ClassDef* StructLayoutOf(const bpType* type) override { return StructLayout(type); }

private:
    EmitContext& m_c;
    FunctionDef* m_function = nullptr; // null for a function literal
    INode* m_where;
    INode* m_body;
    const std::vector<bpType>* m_signature;
    std::string m_name;
    const TokenLineFunction& m_lineOf;
    std::unordered_map<const INode*, MIR_reg_t> m_locals;
    std::unordered_set<const VarDefNode*> m_borrowing;
    std::unordered_set<const VarDefNode*> m_borrowingOfLocals;
    // The held locals of the loop bodies, made where their loops start.
    std::unordered_map<const INode*, HeldValue> m_loopLocals;
    // Set while a return's releases are emitted: the borrowed locals hold
    // their references then.
    bool m_borrowedHeld = false;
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

    // ---- the frame: locals, temporaries, holds and texts (BodyEmitter.cpp)

    MIR_reg_t NewClearedRegister();
    MIR_reg_t NewObjectLocal(bool weak, uint8_t kind = kTypeClass);
    MIR_op_t NewTemporary(uint8_t kind = kTypeClass);
    TCallHold CallHold(const HeldValue& held) const;
    void AppendAtStart(const std::vector<MIR_insn_t>& insns);
    MIR_reg_t NewStructSlot(const ClassDef* layout);
    MIR_reg_t NewStructTemporary(const ClassDef* layout);
    void TakeOwnedValue(MIR_op_t value);
    void ReleaseHeld(const HeldValue& held);
    void ReleaseAndReset(const HeldValue& held);

    // A released value is left null; a struct's clean-up leaves its bytes
    // zero and its register keeps the slot's address.
    void ResetHeld(const HeldValue& held) {
        if (held.kind != kTypeStruct) Append(MIR_MOV, {m_c.Reg(held.reg), Int(0)});
    }

    void ReleaseTemporaries(size_t mark, bool pop);
    void ReleaseTemporariesAbove(size_t mark, bool pop);
    void Hold(MIR_op_t value, bool owned, bool weak);
    MIR_op_t HoldString(MIR_op_t value, bool owned, uint8_t kind = kTypeString);
    void InitText(uint8_t kind, MIR_op_t out);
    void UniqueText(uint8_t kind, MIR_op_t text);
    void FreeText(uint8_t kind, MIR_op_t text);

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

    void OwnTextParameters();
    bool ChangesParameter(int32_t index);
    static bool IsParameterName(INode* node, int32_t index);

    void ReleaseObjectLocals() {
        for (const HeldValue& local : m_objectLocals)
            if (local.borrowed) EmitAddRef(m_c, m_c.Reg(local.reg), false);
        m_borrowedHeld = true;
        for (const HeldValue& local : m_objectLocals) ReleaseHeld(local);
        m_borrowedHeld = false;
    }

    void EmitReturnCleanup();

    void NullCheck(MIR_op_t object) override { EmitNullCheck(m_c, object); }

    MIR_reg_t Receiver() const { return m_c.hasReceiver && !m_c.paramRegs.empty() ? m_c.paramRegs[0] : 0; }

    bool Refuse(INode* node, const char* what) override;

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

    void BindDeclared(VarDefNode* node, MIR_reg_t reg);
    bool IsObjectLocal(MIR_reg_t reg) const;
    bool IsReferenceParameter(MIR_reg_t reg) const;
    bool IsWeakLocal(MIR_reg_t reg) const;
    void EmitFallOffReturn();

    // A node read from a stored unit takes its line from the unit's own
    // token table; one parsed from source text through the line function.
    void SetLine(INode* node) {
        if (!node || node->span.firstToken < 0) return;
        if (const auto* table = static_cast<const TokenStreamNode*>(node->span.origin)) {
            const auto token = static_cast<size_t>(node->span.firstToken);
            if (token < table->tokens.size()) m_c.function->u.func->line = table->tokens[token].line;
            return;
        }
        if (m_lineOf) m_c.function->u.func->line = m_lineOf(node->span.firstToken);
    }

    // ---- constructors, destructors, structs and new objects (BodyEmitterConstruction.cpp)

    static bool IsThis(INode* node);

    // ---- constructors and destructors

    bool RunConstructor();
    bool RunStructConstructor();
    bool RunStructCopy();
    bool ConstructorCall(ClassDef* owner, const std::vector<INode*>& args, MIR_reg_t self);

    static bool IsNativeAddress(const void* entry) { return reinterpret_cast<uintptr_t>(entry) >= 2000; }

    bool NativeBaseConstructor(FunctionDef* constructor, const std::vector<INode*>& args, MIR_reg_t self);
    bool MemberInitializers(ClassDef* owner, MIR_reg_t self);
    bool StoreInitialValue(Place& place, INode* value);
    bool RunDestructor();

    // ---- structs

    static const ClassDef* StructLayout(const bpType* type);
    static void StructBase(const Place& place, MIR_reg_t& base, int32_t& offset);
    MIR_reg_t StructAddress(MIR_reg_t base, int32_t offset);
    bool StructValue(INode* node, MIR_reg_t& base, int32_t& offset, bool& owned);
    bool RangeInto(RangeNode* node, MIR_reg_t target);
    bool StructTernary(TernaryNode* node, MIR_reg_t target);
    bool StructInto(INode* value, MIR_reg_t base, int32_t offset);
    bool AssignStruct(const Place& place, INode* value);
    bool Construct(NewNode* node, const ClassDef* layout, MIR_reg_t base, int32_t offset);
    bool ConstructDefault(const ClassDef* layout, MIR_reg_t base, int32_t offset);
    static bool IsZeroDefault(const ClassDef* layout, const FunctionDef* constructor);
    bool StructArgument(INode* arg, MIR_op_t& address);

    // ---- objects

    bool EmitNew(NewNode* node, MIR_op_t& out);
    bool NativeNewObject(NewNode* node, FunctionDef* constructor, MIR_op_t& out);

    // ---- values, variables and places (BodyEmitterValues.cpp)

    bool ObjectValue(INode* node, MIR_op_t& out, bool& owned) override;
    bool ArrayLiteral(ArrayConstructor* node, MIR_op_t& out);
    bool MapLiteral(MapConstructor* node, MIR_op_t& out);
    bool Coalesce(OptNode* node, MIR_op_t& out);
    bool HeldTernary(TernaryNode* node, MIR_op_t& out, uint8_t kind);
    bool AssignObject(const Place& place, INode* value);
    bool PlaceOfField(IndexNode* access, Place& place);
    MIR_op_t Convert(MIR_op_t value, uint8_t from, uint8_t to) override;
    bool Value(INode* node, MIR_op_t& out) override;
    bool NumberCast(INode* node, MIR_op_t& out);
    bool LocalRegister(VarNode* name, MIR_reg_t& reg);
    bool Variable(VarNode* name, MIR_op_t& out);
    static VariableDef* StaticVariable(INode* node);
    static IndexNode* InstanceField(INode* node);
    bool PlaceOf(INode* target, Place& place);
    bool PlaceOfStatic(VariableDef* variable, INode* where, Place& place);

    // A string's place holds the address of its text.
    static uint8_t MemoryKind(uint8_t kind) { return IsTextKind(kind) ? kTypeClass : kind; }

    MIR_op_t Load(const Place& place);
    void Store(const Place& place, MIR_op_t value);

    // ---- strings (BodyEmitterStrings.cpp)

    static StringNode* PlainLiteral(INode* node);

    MIR_op_t TextOperand(const std::string& text) {
        return Int(reinterpret_cast<intptr_t>(ScriptLiteralText(text)));
    }

    bool MadeText(INode* node);
    bool StringValue(INode* node, MIR_op_t& out, bool& owned);
    bool StringLiteral(StringNode* node, MIR_op_t& out);
    bool WideFromString(NewNode* node, MIR_op_t& out);
    static bool IsCharacterArgument(NewNode* node);
    bool TextFromCharacters(NewNode* node, uint8_t kind, MIR_op_t& out);
    bool StringFromAddress(NewNode* node, MIR_op_t& out);
    bool AppendString(MIR_op_t target, INode* value, uint8_t kind = kTypeString);
    bool AppendCharacter(MIR_op_t target, INode* value, uint8_t kind);
    bool AppendPart(MIR_op_t target, INode* value, uint8_t kind);
    bool AssignString(const Place& place, INode* value);
    bool TextPropertyAppend(FunctionCallNode* call, IndexNode* property);
    bool StringMethod(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_op_t* out);
    static bool HoldsText(INode* node);
    bool StringNative(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out);
    bool StringProperty(IndexNode* access, FieldDef* property, MIR_op_t* out);
    bool ScalarToString(FunctionCallNode* call, IndexNode* access, uint8_t kind, MIR_op_t* out);
    INode* IntOfToString(INode* value);

    // ---- conditions and operators (BodyEmitterOperators.cpp)

    bool Ternary(TernaryNode* node, MIR_op_t& out);
    static IndexNode* OperatorOf(INode* node, std::string& name);
    static bool IsIdentityTest(IndexNode* access, const std::string& name);
    bool CompareBranch(FunctionCallNode* call, IndexNode* access, const std::string& name, MIR_label_t yes,
                       bool& done);
    bool BranchIfTrue(INode* condition, MIR_label_t yes);
    bool Condition(INode* condition, MIR_label_t otherwise);
    bool Operator(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out);
    bool Emit(MIR_op_t* out, uint8_t kind, MIR_insn_code_t code, MIR_op_t left, MIR_op_t right);
    bool Binary(INode* node, const std::string& name, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out);
    bool Divide(MIR_insn_code_t code, bool remainder, uint8_t kind, MIR_op_t left, MIR_op_t right, MIR_op_t* out);
    bool ShortCircuit(FunctionCallNode* call, IndexNode* access, bool isAnd, MIR_op_t* out);
    bool Step(INode* target, int64_t delta, MIR_op_t* out);
    bool StepPlace(INode* target, const Place& place, int64_t delta, MIR_op_t* out);
    bool CompoundAssign(FunctionCallNode* call, INode* target, const std::string& name, MIR_op_t* out);
    bool CompoundPlace(FunctionCallNode* call, const Place& place, const std::string& name, MIR_op_t* out);

    // ---- calls (BodyEmitterCalls.cpp)

    bool Call(FunctionCallNode* call, MIR_op_t* out);
    bool EngineCall(FunctionCallNode* call, VarNode* name, MIR_op_t* out);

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
                   std::vector<MIR_type_t>& types);

    static bool IsPassedKind(uint8_t kind) {
        return IsScalarKind(kind) || IsReferenceKind(kind) || kind == kTypeString || kind == kTypeStruct || kind == kTypeRange;
    }

    bool ArgumentsOf(const std::vector<bpType>& signature, const std::vector<INode*>& args, size_t first,
                     std::vector<MIR_op_t>& ops, std::vector<MIR_type_t>& types);
    bool ReferenceArgument(INode* arg, MIR_op_t& address);
    MIR_op_t EmitInterfaceAdjust(MIR_op_t value, INode* node, const bpType* target, bool owned);
    bool ReachableFromThisUnit(FunctionCallNode* call, FunctionDef* target);
    static bool IsHookOfScriptObject(FunctionCallNode* call, const FunctionDef* target);
    bool ScriptCall(FunctionCallNode* call, FunctionDef* target, const MIR_op_t* receiver, MIR_op_t* out);
    bool ValueReceiverCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out);
    static IndexNode* PropertyAccess(INode* node);
    bool PropertyCall(IndexNode* access, INode* value, MIR_op_t* out);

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

    bool PropertyReceiver(IndexNode* access, MIR_op_t& receiver, bool& hasReceiver);
    bool AccessorCall(IndexNode* access, bool set, const MIR_op_t* receiver, const std::vector<INode*>& args,
                      const std::vector<MIR_op_t>* values, MIR_op_t* out);
    bool ClosureCall(FunctionCallNode* call, INode* callee, MIR_op_t* out);
    bool FunctionPointer(FunctionNode* literal, MIR_op_t& out);
    bool PointerCall(FunctionCallNode* call, INode* callee, MIR_op_t* out);
    bool LiteralCall(FunctionCallNode* call, FunctionNode* literal, MIR_op_t* out);
    bool InterfaceCall(FunctionCallNode* call, IndexNode* access, IFunctionDef* method, MIR_op_t* out);
    // Without checked, a null receiver is the callee's to answer.
    bool CallReceiver(IndexNode* access, INode* call, MIR_op_t& receiver, bool checked = true);

    // A virtual method no class overrides yet: called directly while its
    // override word reads 0, through the table once it reads 1.
    struct TDirectCall {
        MIR_op_t word;   // the word's address
        MIR_op_t target; // the method itself
    };
    bool DirectCallOf(FunctionDef* target, TDirectCall& direct);
    MIR_label_t EmitOverrideTest(const TDirectCall& direct);
    template <typename Callee>
    void EmitGuardedCall(const TDirectCall& direct, std::vector<MIR_op_t>& ops, MIR_op_t prototype,
                         const Callee& callee) {
        const MIR_label_t table = EmitOverrideTest(direct);
        const MIR_label_t done = MIR_new_label(m_c.ctx);
        ops[1] = direct.target;
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        Append(MIR_JMP, {Label(done)});
        m_c.Append(table);
        ops[1] = callee();
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        m_c.Append(done);
    }

    // signature from first: the visible parameters, then the result;
    // values, when given, are the arguments already evaluated; direct, when
    // given, the virtual method's direct form.
    template <typename Callee>
    bool EmitScriptCall(INode* call, const std::vector<INode*>& args, const std::vector<bpType>& signature,
                        size_t first, const MIR_op_t* receiver, const Callee& callee, MIR_op_t* out,
                        const std::vector<MIR_op_t>* values = nullptr, const TDirectCall* direct = nullptr) {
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
        // A by-reference argument's variable is reloaded after one call only.
        if (direct && m_c.writeBacks.empty()) {
            const MIR_op_t prototype =
                m_c.Prototype(resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), hidden);
            EmitGuardedCall(*direct, ops, prototype, callee);
        } else {
            ops[1] = callee();
            const MIR_op_t prototype =
                m_c.Prototype(resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), hidden);
            m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        }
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

    bool IsObjectNative(IndexNode* access, const FunctionDef* target);

    static bool IsNativeFunction(const FunctionDef* target) {
        return target->isStatic && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
    }

    bool NativeArgument(INode* arg, const bpType& type, MIR_op_t& out);
    bool NativeCall(FunctionCallNode* call, const std::string& name, void* address, const std::vector<bpType>& signature,
                    MIR_op_t* out, const MIR_op_t* receiver = nullptr);
    static bool FillsTextArgument(void* address);
    bool OwnTextArgument(INode* arg, MIR_op_t& out);
    bool StructNativeCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out);
    bool EnumIndexCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out);
    bool StructAddressOf(INode* value, MIR_op_t& address);
    bool NativeAccessor(IndexNode* access, FieldDef* property, const MIR_op_t* receiver, const MIR_op_t* assigned,
                        MIR_op_t* out);

    // ---- statements and control flow (BodyEmitterStatements.cpp)

    bool Statement(INode* node) override;
    bool StatementOnly(INode* node);
    bool Declaration(VarDefNode* node);
    bool BorrowingDeclaration(VarDefNode* node);
    MIR_reg_t BorrowingRegister(VarDefNode* node);
    MIR_reg_t NewBorrowingLocal();
    bool StructDeclaration(VarDefNode* node);
    // A struct local's register (the address of its frame bytes, zero at
    // the function's start), cleaned up at every return.
    MIR_reg_t StructLocal(const ClassDef* layout);
    void DeclareLoopLocals(INode* body);
    void DeclareLoopLocalOf(INode* node);
    void DeclareLoopLocal(const INode* node, const bpType* type, bool weak);
    MIR_reg_t NewHeldLocal(bool weak, uint8_t kind, const ClassDef* layout);
    MIR_reg_t HeldLocal(const INode* node, bool weak, uint8_t kind, const ClassDef* layout);
    void ClearLoopLocal(VarDefNode* node, const HeldValue& held);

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

    static IndexNode* StructPropertyOf(INode* target);
    static IndexNode* IndexedWrite(INode* target);
    static FunctionDef* ReferenceIndexer(IndexNode* access);
    bool PlaceThroughRefindex(IndexNode* access, FunctionDef* refindex, Place& place);
    bool TextIndexerRead(IndexNode* access, FunctionDef* getter, MIR_op_t* out);
    void InlineCharacterRead(FunctionDef* getter, MIR_op_t self, MIR_op_t index, MIR_op_t result);
    bool NativeIndexerRead(IndexNode* access, FunctionDef* getter, MIR_op_t* out);
    bool TextIndexerAssignment(IndexNode* access, FunctionDef* setter, INode* value);

    static bool IsTextIndexer(IndexNode* access, FunctionDef* function) {
        return function->nativeEntry && IsTextKind(KindOf(access->object));
    }

    bool IndexerRead(IndexNode* access, MIR_op_t* out, FunctionDef* chosen = nullptr);
    bool IndexerAssignment(IndexNode* access, INode* value);
    // A store into the place the assignment's target denotes: through a
    // property's or an indexer's setter, into a struct property's member, or
    // into the place itself.
    bool EmitAssign(AssignNode* node);
    bool AssignTo(const Place& place, AssignNode* node);
    bool Return(ReturnNode* node);
    bool ReturnReference(ReturnNode* node);
    static bool KnownCondition(INode* condition, bool& outcome);
    bool Branch(BranchNode* node);
    bool While(WhileNode* node);
    std::vector<HeldValue> ConditionTemporaries(size_t mark);
    void EndCondition(MIR_label_t otherwise, MIR_label_t exit, const std::vector<HeldValue>& made);
    bool For(ForNode* node);
    bool Switch(SwitchNode* node);
    bool StringSwitch(SwitchNode* node);
    bool Jump(INode* node, INode* target, bool isBreak);
};

} // namespace orlin_body
