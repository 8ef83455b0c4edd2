#include "orlin/codegen/BodyEmitter.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StringArena.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/FunctionHeader.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

void DivisionByZeroFail() { ScriptFail("division by zero"); }

void* NewPlainScriptObject(ClassDef* owner) {
    void* object = std::calloc(1, static_cast<size_t>(owner->InstanceSize(true)));
    if (object == nullptr) ScriptFail("out of memory");
    auto* header = static_cast<ScriptObjectHeader*>(object);
    // The class's tables exist once its emission ran, before any code runs.
    header->table = owner->runtimeTables.empty() ? nullptr : owner->runtimeTables.front().get() + 1;
    header->count.store(1, std::memory_order_relaxed);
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
// Where an assignment writes: a local's register, or a static variable at
// an offset of its class's static block.
struct Place {
    uint8_t kind = kTypeVoid;
    MIR_reg_t reg = 0;
    MIR_reg_t base = 0; // 0: the register
    int32_t offset = 0;
};

struct Loop {
    INode* node;
    MIR_label_t continueLabel;
    MIR_label_t breakLabel;
};

bool IsIntegerKind(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeChar || kind == kTypeEnum || kind == kTypeBool || kind == kTypeByte ||
           kind == kTypeLong;
}

bool IsScalarKind(uint8_t kind) { return IsIntegerKind(kind) || kind == kTypeFloat || kind == kTypeDouble; }

uint8_t KindOf(INode* node) {
    const bpType* type = node ? node->GetType() : nullptr;
    return type ? type->kind : kTypeVoid;
}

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
        if (kind == kTypeLong) return entry.longCode;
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

class BodyEmitter {
public:
    BodyEmitter(EmitContext& context, FunctionDef* function, const TokenLineFunction& lineOf)
        : m_c(context), m_function(function), m_lineOf(lineOf) {}

    bool Run() {
        if (!Statement(m_function->body)) return false;
        if (!m_function->body || !m_function->body->AlwaysReturns()) EmitFallOffReturn();
        return true;
    }

    // The initial values of the class's static variables, in their order,
    // then the static block as written.
    bool RunStaticInitializer(ClassDef* owner) {
        for (VariableDef* variable : owner->variables) {
            if (!variable || !variable->isStatic || !variable->init || !variable->type || variable->offset < 0) continue;
            SetLine(variable);
            Place place;
            MIR_op_t value;
            if (!PlaceOfStatic(variable, variable, place) || !Value(variable->init, value)) return false;
            Store(place, Convert(value, KindOf(variable->init), place.kind));
        }
        if (!Statement(m_function->body)) return false;
        ReleaseObjectLocals();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
        return true;
    }

private:
    EmitContext& m_c;
    FunctionDef* m_function;
    const TokenLineFunction& m_lineOf;
    std::unordered_map<const INode*, MIR_reg_t> m_locals;
    std::vector<Loop> m_loops;
    // Object locals live in registers cleared at the function's start and
    // are released at every return, so a path that never reached a
    // declaration releases null.
    std::vector<MIR_reg_t> m_objectLocals;

    MIR_reg_t NewObjectLocal() {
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
        m_objectLocals.push_back(reg);
        return reg;
    }

    void CallRuntime(const char* name, void* entry, MIR_op_t argument) {
        MIR_op_t ops[3];
        ops[1] = m_c.ImportOperand(name, entry);
        ops[2] = argument;
        const MIR_type_t pointer = MIR_T_P;
        m_c.EmitCallN(3, ops, m_c.Prototype(MIR_T_UNDEF, 1, &pointer, false));
    }

    void Release(MIR_op_t object) {
        CallRuntime("ScriptObjectRelease", reinterpret_cast<void*>(&ScriptObjectRelease), object);
    }

    void ReleaseObjectLocals() {
        for (MIR_reg_t reg : m_objectLocals) Release(m_c.Reg(reg));
    }

    void NullCheck(MIR_op_t object) {
        const MIR_label_t ok = MIR_new_label(m_c.ctx);
        Append(MIR_BNE, {Label(ok), object, Int(0)});
        MIR_op_t ops[2];
        ops[1] = m_c.ImportOperand("NullCheckFail", reinterpret_cast<void*>(&NullCheckFail));
        m_c.EmitCallN(2, ops, m_c.VoidPrototype());
        m_c.Append(ok);
    }

    // A class this stage can create: derived from object only, fields of scalar
    // kinds only, no interfaces, constructors and destructor without code.
    static bool IsPlainClass(ClassDef* owner) {
        auto empty = [](FunctionDef* function) {
            if (!function) return true;
            if (!function->subconstructors.empty()) return false;
            return !function->body ||
                   (function->body->tag == kTagBlockNode && static_cast<BlockNode*>(function->body)->statements.empty());
        };
        // A base of the same kind without data (the coroutines' base) adds nothing.
        const ClassDef* base = owner ? owner->baseClass : nullptr;
        const bool plainBase =
            !base || base->name == kSymObject ||
            (std::none_of(base->variables.begin(), base->variables.end(),
                          [](const VariableDef* v) { return v && !v->isStatic; }) &&
             IsPlainClass(const_cast<ClassDef*>(base)));
        if (!owner || owner->isStruct || owner->isNative || !owner->typeParams.empty() || !plainBase ||
            !owner->interfaceTables.empty() || !empty(owner->destructor))
            return false;
        if (owner->constructors)
            for (FunctionDef* constructor : owner->constructors->functions)
                if (!empty(constructor)) return false;
        for (VariableDef* variable : owner->variables)
            if (variable && !variable->isStatic && (!variable->type || !IsScalarKind(variable->type->kind) || variable->init))
                return false;
        return true;
    }

    // A new object, owned by the caller (count 1).
    bool NewObject(NewNode* node, MIR_op_t& out) {
        ClassDef* owner = node->type.classDef;
        if (!node->args.empty() || !node->initializers.empty() || !IsPlainClass(owner))
            return Refuse(node, "objects of this class");
        MIR_op_t ops[4];
        ops[1] = m_c.ImportOperand("NewPlainScriptObject", reinterpret_cast<void*>(&NewPlainScriptObject));
        out = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        ops[2] = out;
        ops[3] = Int(reinterpret_cast<intptr_t>(owner));
        const MIR_type_t pointer = MIR_T_P;
        m_c.EmitCallN(4, ops, m_c.Prototype(MIR_T_P, 1, &pointer, false));
        return true;
    }

    // Stores an object into a local's register: a new object passes its
    // reference on, another local's gains one; the old value is released
    // after the new one holds.
    bool AssignObject(MIR_reg_t target, INode* value) {
        MIR_op_t object = Int(0);
        if (value && value->tag == kTagNewNode) {
            if (!NewObject(static_cast<NewNode*>(value), object)) return false;
        } else if (value && value->tag == kTagVarNode) {
            MIR_reg_t source;
            auto* name = static_cast<VarNode*>(value);
            if (name->rewrite || !LocalRegister(name, source)) return Refuse(value, "this object value");
            object = m_c.Reg(source);
            CallRuntime("ScriptObjectAddRef", reinterpret_cast<void*>(&ScriptObjectAddRef), object);
        } else if (value && value->tag != kTagNullNode) {
            return Refuse(value, "this object value");
        }
        const MIR_op_t old = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {old, m_c.Reg(target)});
        Append(MIR_MOV, {m_c.Reg(target), object});
        Release(old);
        return true;
    }

    // The instance variable a member access of a local object denotes.
    bool PlaceOfField(IndexNode* access, Place& place) {
        auto* variable = static_cast<VariableDef*>(access->member);
        if (!variable->type || !IsScalarKind(variable->type->kind) || variable->offset < 0)
            return Refuse(access, "members of this type");
        INode* object = access->object;
        MIR_reg_t reg;
        if (!object || object->tag != kTagVarNode || static_cast<VarNode*>(object)->rewrite ||
            KindOf(object) != kTypeClass || !LocalRegister(static_cast<VarNode*>(object), reg))
            return Refuse(access, "members of this object");
        NullCheck(m_c.Reg(reg));
        place.kind = variable->type->kind;
        place.base = reg;
        place.offset = variable->offset;
        return true;
    }

    bool Refuse(INode* node, const char* what) {
        const int32_t line = node && m_lineOf ? m_lineOf(node->span.firstToken) : 0;
        LogRefusal(QualifiedFunctionName(m_function), line, what);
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
        return std::find(m_objectLocals.begin(), m_objectLocals.end(), reg) != m_objectLocals.end();
    }

    void EmitFallOffReturn() {
        ReleaseObjectLocals();
        const uint8_t kind = m_c.returnType.kind;
        if (kind == kTypeVoid) {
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
    MIR_op_t Convert(MIR_op_t value, uint8_t from, uint8_t to) {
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

    bool Value(INode* node, MIR_op_t& out) {
        if (!node) return Refuse(node, "a missing value");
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
        case kTagIndexNode: {
            Place place;
            if (!StaticVariable(node) && !InstanceField(node)) return Refuse(node, "members");
            if (!PlaceOf(node, place)) return false;
            out = Load(place);
            return true;
        }
        case kTagFunctionCallNode: return Call(static_cast<FunctionCallNode*>(node), &out);
        case kTagTernaryNode: return Ternary(static_cast<TernaryNode*>(node), out);
        default: return Refuse(node, "this expression");
        }
    }

    // The register of a local variable or parameter the name denotes.
    // A parameter is a slot of no owner, by its index.
    bool LocalRegister(VarNode* name, MIR_reg_t& reg) {
        if (!name->decl && !name->slotOwner && !name->classValue && !name->enumValue && !name->globalAddress) {
            if (name->slotIndex < 0 || static_cast<size_t>(name->slotIndex) >= m_c.paramRegs.size()) return false;
            reg = m_c.paramRegs[name->slotIndex];
            return true;
        }
        const auto found = m_locals.find(name->decl);
        if (found == m_locals.end()) return false;
        reg = found->second;
        return true;
    }

    bool Variable(VarNode* name, MIR_op_t& out) {
        if (KindOf(name) == kTypeClass) return Refuse(name, "object values here");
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
        if (VariableDef* variable = StaticVariable(target)) return PlaceOfStatic(variable, target, place);
        if (IndexNode* access = InstanceField(target)) return PlaceOfField(access, place);
        if (target && target->tag == kTagVarNode)
            if (IndexNode* access = InstanceField(static_cast<VarNode*>(target)->rewrite))
                return PlaceOfField(access, place);
        if (!target || target->tag != kTagVarNode) return Refuse(target, "this place");
        auto* name = static_cast<VarNode*>(target);
        if (name->rewrite || !LocalRegister(name, place.reg)) return Refuse(target, "this name");
        place.kind = KindOf(target);
        return true;
    }

    bool PlaceOfStatic(VariableDef* variable, INode* where, Place& place) {
        place.kind = variable->type->kind;
        if (!IsScalarKind(place.kind)) return Refuse(where, "variables of this type");
        // The class's static block, by the import "Class::__s".
        ClassDef* owner = variable->owner;
        const std::string block = std::string(SymbolName(owner->name)) + "::__s";
        place.base = m_c.NewRegister(MIR_T_I64, "r", false);
        Append(MIR_MOV, {m_c.Reg(place.base), m_c.ImportOperand(block.c_str(), owner->staticData.get())});
        place.offset = variable->offset;
        return true;
    }

    MIR_op_t Load(const Place& place) {
        if (!place.base) return m_c.Reg(place.reg);
        const MIR_op_t value = m_c.Reg(NewRegister(place.kind));
        m_c.EmitLoad(place.kind, place.base, place.offset, value);
        return value;
    }

    void Store(const Place& place, MIR_op_t value) {
        if (place.base) m_c.EmitStore(place.kind, place.base, place.offset, value);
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
        if (!IsScalarKind(KindOf(access->object))) return nullptr;
        name = SymbolName(target->name);
        return access;
    }

    // A comparison of ints, longs, floats or doubles as a branch to yes.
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
            FunctionDef* target = Chosen(access->member);
            if (!access->isMember || !target) return Refuse(call, "this call");
            if (target->functionKind == kFunctionNativeMethod) return Operator(call, access, target, out);
            if (IsNativeFunction(target))
                return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out);
            if (!target->isStatic && target->stateMachine) return StepCall(call, access, target);
            return ScriptCall(call, target, out);
        }
        if (callee->tag == kTagVarNode) {
            auto* name = static_cast<VarNode*>(callee);
            if (FunctionDef* target = Chosen(name->decl)) return ScriptCall(call, target, out);
            if (name->globalAddress && name->GetType())
                return NativeCall(call, SymbolName(name->name), name->globalAddress, name->GetType()->args, out);
        }
        return Refuse(call, "this call");
    }

    bool ScriptCall(FunctionCallNode* call, FunctionDef* target, MIR_op_t* out) {
        if (!target->isStatic || target->nativeEntry || !target->body) return Refuse(call, "calls of methods");
        // The callee is emitted into this unit (its class among the used
        // ones) unless an earlier unit has it.
        const auto* runtime = static_cast<const TFunctionRuntime*>(target->compiledCode);
        if (runtime && runtime->mainItem && runtime->mainItem->module != CurrentMirModule())
            return Refuse(call, "calls of functions of an earlier unit");
        const bool extension = !target->owner || target->owner->isNative;
        if (!extension && std::find(m_c.unit->usedClasses.begin(), m_c.unit->usedClasses.end(), target->owner) ==
                              m_c.unit->usedClasses.end())
            m_c.unit->usedClasses.push_back(target->owner);
        // An extension's function is emitted on its own: the class it
        // extends is the engine's.
        if (extension && (!runtime || !runtime->mainItem) &&
            std::find(m_c.unit->usedFunctions.begin(), m_c.unit->usedFunctions.end(), target) ==
                m_c.unit->usedFunctions.end())
            m_c.unit->usedFunctions.push_back(target);
        const std::vector<bpType>& signature = target->type.args;
        if (signature.size() != call->args.size() + 1) return Refuse(call, "this call");
        std::vector<MIR_op_t> ops(2);
        std::vector<MIR_type_t> argTypes;
        const bpType& returnType = signature.back();
        if (returnType.IsStructLike() && !returnType.isRef) return Refuse(call, "results of this type");
        const MIR_type_t resultType = returnType.kind == kTypeVoid ? MIR_T_UNDEF : ValueTypeOf(returnType);
        MIR_op_t result{};
        if (resultType != MIR_T_UNDEF) {
            result = m_c.Reg(NewRegister(returnType.kind));
            ops.push_back(result);
        }
        for (size_t i = 0; i < call->args.size(); ++i) {
            if (signature[i].isRef || !IsScalarKind(signature[i].kind))
                return Refuse(call->args[i], "arguments of this type");
            MIR_op_t value;
            if (!Value(call->args[i], value)) return false;
            ops.push_back(Convert(value, KindOf(call->args[i]), signature[i].kind));
            argTypes.push_back(ValueTypeOf(signature[i]));
        }
        ops[1] = MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, QualifiedFunctionName(target).c_str()));
        const MIR_op_t prototype =
            m_c.Prototype(resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), false);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        if (out) *out = result;
        return true;
    }

    static bool IsNativeFunction(const FunctionDef* target) {
        return target->isStatic && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
    }

    // An argument of a native: a scalar, a text literal (its characters,
    // kept for the run) or the receiver of the running method.
    bool NativeArgument(INode* arg, const bpType& type, MIR_op_t& out) {
        if (IsScalarKind(type.kind) && !type.isRef) {
            if (!Value(arg, out)) return false;
            out = Convert(out, KindOf(arg), type.kind);
            return true;
        }
        if (type.kind == kTypeString && arg && arg->tag == kTagStringNode &&
            static_cast<StringNode*>(arg)->parts.empty()) {
            out = Int(reinterpret_cast<intptr_t>(ProcessStringArena().Store(static_cast<StringNode*>(arg)->text)));
            return true;
        }
        MIR_reg_t reg;
        if (arg && arg->tag == kTagVarNode && static_cast<VarNode*>(arg)->name == kSymThis &&
            LocalRegister(static_cast<VarNode*>(arg), reg)) {
            out = m_c.Reg(reg);
            return true;
        }
        return Refuse(arg, "arguments of this type");
    }

    // A call of an engine function by its address, entered under the name.
    bool NativeCall(FunctionCallNode* call, const std::string& name, void* address, const std::vector<bpType>& signature,
                    MIR_op_t* out) {
        if (signature.size() != call->args.size() + 1) return Refuse(call, "this call");
        const bpType& returnType = signature.back();
        if (returnType.kind != kTypeVoid && !IsScalarKind(returnType.kind)) return Refuse(call, "results of this type");
        std::vector<MIR_op_t> ops(2);
        std::vector<MIR_type_t> argTypes;
        const MIR_type_t resultType = returnType.kind == kTypeVoid ? MIR_T_UNDEF : ValueTypeOf(returnType);
        MIR_op_t result{};
        if (resultType != MIR_T_UNDEF) {
            result = m_c.Reg(NewRegister(returnType.kind));
            ops.push_back(result);
        }
        for (size_t i = 0; i < call->args.size(); ++i) {
            MIR_op_t value;
            if (!NativeArgument(call->args[i], signature[i], value)) return false;
            ops.push_back(value);
            argTypes.push_back(IsScalarKind(signature[i].kind) ? ValueTypeOf(signature[i]) : MIR_T_P);
        }
        ops[1] = m_c.ImportOperand(name.c_str(), address);
        const MIR_op_t prototype =
            m_c.Prototype(resultType, static_cast<int32_t>(argTypes.size()), argTypes.data(), false);
        m_c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(), prototype);
        if (out) *out = result;
        return true;
    }

    // The stepping method of a coroutine's state machine, on the new machine
    // or on the running one.
    bool StepCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target) {
        if (!call->args.empty() || target->type.args.empty() || target->type.args.back().kind != kTypeVoid)
            return Refuse(call, "calls of methods");
        MIR_op_t object;
        const bool made = access->object && access->object->tag == kTagNewNode;
        MIR_reg_t reg;
        if (made) {
            if (!NewObject(static_cast<NewNode*>(access->object), object)) return false;
        } else if (access->object && access->object->tag == kTagVarNode &&
                   LocalRegister(static_cast<VarNode*>(access->object), reg)) {
            object = m_c.Reg(reg);
        } else {
            return Refuse(call, "calls of methods");
        }
        MIR_op_t ops[3];
        ops[1] = MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, QualifiedFunctionName(target).c_str()));
        ops[2] = object;
        const MIR_type_t pointer = MIR_T_P;
        m_c.EmitCallN(3, ops, m_c.Prototype(MIR_T_UNDEF, 1, &pointer, false));
        if (made) Release(object);
        return true;
    }

    // The inline operators of ints, longs, floats, doubles and bools.
    bool Operator(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
        const std::string name = SymbolName(target->name);
        const uint8_t kind = KindOf(access->object);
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
        Place place;
        if (!PlaceOf(target, place)) return false;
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
        if (!PlaceOf(target, place)) return false;
        MIR_op_t right, result;
        if (!Value(call->args[0], right)) return false;
        right = Convert(right, KindOf(call->args[0]), place.kind);
        if (!Binary(call, name, place.kind, Load(place), right, &result)) return false;
        Store(place, result);
        if (out) *out = result;
        return true;
    }

    // ---- statements

    bool Statement(INode* node) {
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
        case kTagSwitchNode: return Switch(static_cast<SwitchNode*>(node));
        case kTagBreakNode: return Jump(node, static_cast<BreakNode*>(node)->target, true);
        case kTagContinueNode: return Jump(node, static_cast<ContinueNode*>(node)->target, false);
        case kTagFunctionCallNode: return Call(static_cast<FunctionCallNode*>(node), nullptr);
        default: return Refuse(node, "this statement");
        }
    }

    bool Declaration(VarDefNode* node) {
        const uint8_t kind = node->type ? node->type->kind : kTypeVoid;
        if (kind == kTypeClass) {
            if (node->modifier != 0) return Refuse(node, "weak and unowned variables");
            const MIR_reg_t reg = NewObjectLocal();
            m_locals[node] = reg;
            return AssignObject(reg, node->init);
        }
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

    bool Assignment(AssignNode* node) {
        Place place;
        if (KindOf(node->target) == kTypeClass) {
            auto* name = node->target->tag == kTagVarNode ? static_cast<VarNode*>(node->target) : nullptr;
            MIR_reg_t reg;
            if (!name || name->rewrite || !LocalRegister(name, reg) || !IsObjectLocal(reg))
                return Refuse(node, "this object assignment");
            return AssignObject(reg, node->value);
        }
        if (!PlaceOf(node->target, place)) return false;
        MIR_op_t value;
        if (!Value(node->value, value)) return false;
        Store(place, Convert(value, KindOf(node->value), place.kind));
        return true;
    }

    bool Return(ReturnNode* node) {
        if (node->isYield) return Refuse(node, "coroutines");
        if (!node->value) {
            ReleaseObjectLocals();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 0, nullptr));
            return true;
        }
        MIR_op_t value;
        if (node->value->tag == kTagNewNode && m_c.returnType.kind == kTypeClass) {
            // The new object's reference goes to the caller.
            if (!NewObject(static_cast<NewNode*>(node->value), value)) return false;
            ReleaseObjectLocals();
            m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &value));
            return true;
        }
        if (!Value(node->value, value)) return false;
        value = Convert(value, KindOf(node->value), m_c.returnType.kind);
        ReleaseObjectLocals();
        m_c.Append(MIR_new_ret_insn(m_c.ctx, 1, &value));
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
        MIR_label_t again = MIR_new_label(m_c.ctx), body = MIR_new_label(m_c.ctx), exit = MIR_new_label(m_c.ctx);
        m_loops.push_back({node, again, exit});
        bool done;
        if (node->isDoWhile) {
            m_c.Append(body);
            done = Statement(node->body);
            m_c.Append(again);
            MIR_op_t value;
            done = done && Value(node->condition, value);
            if (done) Append(MIR_BT, {Label(body), value});
        } else {
            m_c.Append(again);
            done = Condition(node->condition, exit);
            m_c.Append(body);
            done = done && Statement(node->body);
            Append(MIR_JMP, {Label(again)});
        }
        m_c.Append(exit);
        m_loops.pop_back();
        return done;
    }

    bool For(ForNode* node) {
        for (INode* init : node->init)
            if (!Statement(init)) return false;
        MIR_label_t top = MIR_new_label(m_c.ctx), next = MIR_new_label(m_c.ctx), exit = MIR_new_label(m_c.ctx);
        m_c.Append(top);
        if (node->condition && !Condition(node->condition, exit)) return false;
        m_loops.push_back({node, next, exit});
        const bool done = Statement(node->body);
        m_loops.pop_back();
        if (!done) return false;
        m_c.Append(next);
        if (!Statement(node->step)) return false;
        Append(MIR_JMP, {Label(top)});
        m_c.Append(exit);
        return true;
    }

    // Each clause tests its labels in turn: equal to one before the last
    // enters the body, unequal to the last goes to the next clause. Bodies
    // do not run into each other.
    bool Switch(SwitchNode* node) {
        const uint8_t kind = KindOf(node->value);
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
        m_loops.push_back({node, nullptr, end});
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

    bool Jump(INode* node, INode* target, bool isBreak) {
        if (node->tag == kTagBreakNode && static_cast<BreakNode*>(node)->isYield) return Refuse(node, "coroutines");
        for (auto loop = m_loops.rbegin(); loop != m_loops.rend(); ++loop) {
            if (target && loop->node != target) continue;
            if (!isBreak && !loop->continueLabel) continue;
            Append(MIR_JMP, {Label(isBreak ? loop->breakLabel : loop->continueLabel)});
            return true;
        }
        return Refuse(node, isBreak ? "this break" : "this continue");
    }
};

bool SupportedSignature(const std::vector<bpType>& signature) {
    for (const bpType& type : signature)
        if (type.isRef || (!IsScalarKind(type.kind) && type.kind != kTypeVoid))
            return false;
    return true;
}

} // namespace

// A coroutine's function only makes its state machine (and steps it, or
// returns it to the caller); the machine's stepping method has the machine
// as its receiver.
bool TakesFunctionBody(const FunctionDef* function) {
    if (!function->body || (function->isCoroutine && !function->stateMachine)) return false;
    const std::vector<bpType>& signature = function->type.args;
    if (function->isStatic && function->hasStateMachine && signature.size() == 1 && signature[0].kind == kTypeClass)
        return true;
    if (function->isStatic) return SupportedSignature(signature);
    return function->stateMachine && !function->hasStateMachine && signature.size() == 2 &&
           (signature.back().kind == kTypeVoid || signature.back().kind == kTypeBool);
}

bool EmitFunctionBody(CompileUnit& unit, FunctionDef* function, const TokenLineFunction& lineOf) {
    if (!TakesFunctionBody(function) && (!function->isStatic || !function->body || function->isCoroutine)) {
        LogRefusal(QualifiedFunctionName(function), 0, "this function");
        return false;
    }
    if (function->isStatic && !function->hasStateMachine && !SupportedSignature(function->type.args)) {
        LogRefusal(QualifiedFunctionName(function), 0, "parameters or results of these types");
        return false;
    }
    EmitContext context;
    BeginMirFunction(unit, function, function->type.args, context, false);
    BodyEmitter emitter(context, function, lineOf);
    const bool done = emitter.Run();
    MIR_finish_func(context.ctx);
    return done;
}

bool EmitStaticInitializer(CompileUnit& unit, ClassDef* owner, const TokenLineFunction& lineOf) {
    FunctionDef* initializer = owner->staticInitializer;
    if (!initializer || !owner->staticData) return true;
    EmitContext context;
    BeginMirFunction(unit, initializer, {VoidType}, context, false);
    BodyEmitter emitter(context, initializer, lineOf);
    const bool done = emitter.RunStaticInitializer(owner);
    MIR_finish_func(context.ctx);
    return done;
}
