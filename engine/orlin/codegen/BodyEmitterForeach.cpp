// Foreach loops: a counted loop over a range, a walk over the elements of
// an array whose count is read once, before the first pass, the enumerator
// protocol (GetEnumerator, MoveNext, Current), and a counted loop through a
// class's Len and Index. Break leaves the loop, continue
// goes to the step.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/codegen/StructCode.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TextNatives.h"

#include <vector>

namespace {

bool Body(TBodyHost& host, ForeachNode* node, MIR_label_t next, MIR_label_t exit) {
    host.PushLoop(node, next, exit);
    const bool done = host.Statement(node->body);
    host.PopLoop();
    return done;
}

// The counted passes from index to upper, both included; none when index
// starts above upper.
bool CountedPasses(TBodyHost& host, ForeachNode* node, const MIR_op_t& index, const MIR_op_t& upper) {
    EmitContext& c = host.Context();
    MIR_label_t top = MIR_new_label(c.ctx), next = MIR_new_label(c.ctx), exit = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_BGTS, {LabelOp(c, exit), index, upper});
    c.Append(top);
    host.BindLocal(node, index.u.reg);
    if (!Body(host, node, next, exit)) return false;
    c.Append(next);
    AppendInsn(c, MIR_ADDS, {index, index, IntOp(c, 1)});
    AppendInsn(c, MIR_BLES, {LabelOp(c, top), index, upper});
    c.Append(exit);
    return true;
}

// The bounds are read once; "..<" and "..>" leave the end out.
bool RangeLoop(TBodyHost& host, ForeachNode* node, RangeNode* range) {
    EmitContext& c = host.Context();
    if (!range->from || !range->to) return host.Refuse(node, "foreach over an open range");
    MIR_op_t from, to;
    if (!host.Value(range->from, from) || !host.Value(range->to, to)) return false;
    const MIR_op_t index = c.Reg(host.ValueRegister(kTypeInt));
    const MIR_op_t upper = c.Reg(host.ValueRegister(kTypeInt));
    AppendInsn(c, MIR_MOV, {upper, to});
    if (range->mode != 0) AppendInsn(c, MIR_SUBS, {upper, upper, IntOp(c, 1)});
    AppendInsn(c, MIR_MOV, {index, from});
    return CountedPasses(host, node, index, upper);
}

// A range value: its bounds read once, the end less one when the exclusive
// flag is set; the step is 1 whatever the stride.
bool RangeValueLoop(TBodyHost& host, ForeachNode* node) {
    EmitContext& c = host.Context();
    MIR_op_t range;
    if (!host.Value(node->collection, range)) return false;
    if (range.mode != MIR_OP_REG) return host.Refuse(node, "foreach over this range");
    const MIR_op_t index = c.Reg(host.ValueRegister(kTypeInt));
    const MIR_op_t upper = c.Reg(host.ValueRegister(kTypeInt));
    const MIR_op_t exclusive = c.Reg(host.ValueRegister(kTypeInt));
    MIR_label_t skip = MIR_new_label(c.ctx);
    c.EmitLoad(kTypeInt, range.u.reg, 4, upper);
    c.EmitLoad(kTypeInt, range.u.reg, 12, exclusive);
    AppendInsn(c, MIR_BF, {LabelOp(c, skip), exclusive});
    AppendInsn(c, MIR_SUBS, {upper, upper, IntOp(c, 1)});
    c.Append(skip);
    c.EmitLoad(kTypeInt, range.u.reg, 0, index);
    return CountedPasses(host, node, index, upper);
}

// An element or a property of the array: the name is read, not written.
bool ReadsThrough(const INode* parent, const INode* name) {
    if (parent == nullptr || parent->tag != kTagIndexNode) return false;
    const auto* access = static_cast<const IndexNode*>(parent);
    if (access->object != name) return false;
    return access->isMember == 0 || (access->member != nullptr && access->member->tag == kTagFieldDef);
}

// A local array variable that the body only reads elements and properties
// of needs no reference of the loop's own: nothing in the body can write
// the variable, and no call can reach a register of this function. A
// closure, a wait or a yield in the body keeps the reference, as does any
// other use of the name.
bool VariableOutlivesBody(TBodyHost& host, ForeachNode* node) {
    if (MirOptimizationLevel() < 2 || node->collection->tag != kTagVarNode || node->body == nullptr) return false;
    const auto* name = static_cast<const VarNode*>(node->collection);
    if (name->rewrite || name->isRef || name->throughRef || name->wantsRef || !name->decl ||
        !host.IsRegisterLocal(name->decl))
        return false;
    bool outlives = true;
    node->body->Visit(node, [&](INode* parent, INode* child) {
        if (child->tag == kTagFunctionNode) outlives = false;
        if (child->tag == kTagReturnNode && static_cast<ReturnNode*>(child)->isYield) outlives = false;
        if (child->tag != kTagVarNode) return;
        const auto* use = static_cast<const VarNode*>(child);
        if (use->suspendsCaller) outlives = false;
        if (use->decl == name->decl && (use->rewrite || use->isRef || use->wantsRef || !ReadsThrough(parent, child)))
            outlives = false;
    });
    return outlives;
}

// The array is held by a reference of the loop's own for the walk, so the
// body may drop or replace the variable that named it; each element is a
// copy (a reference element gains its own reference).
bool ArrayLoop(TBodyHost& host, ForeachNode* node) {
    EmitContext& c = host.Context();
    ClassDef* arrayClass = node->collection->GetType()->classDef;
    const bpType& element = arrayClass->elementType;
    const bool reference = IsReferenceKind(element.kind);
    const uint8_t textKind = CodeKind(&element);
    const bool text = textKind == kTypeString || textKind == kTypeWideText;
    const ClassDef* layout = text ? nullptr : host.StructLayoutOf(&element);
    if (!reference && !text && !layout && !IsScalarKindOf(element.kind))
        return host.Refuse(node, "foreach over elements of this type");
    MIR_op_t array;
    bool owned;
    if (!host.ObjectValue(node->collection, array, owned)) return false;
    // An owned value has no variable to outlive the body: the loop takes it.
    const bool borrowed = !owned && VariableOutlivesBody(host, node);
    if (!borrowed) host.Hold(array, owned);
    const MIR_op_t held = c.Reg(borrowed ? c.NewRegister(MIR_T_I64, "a", false) : host.ObjectLocal());
    AppendInsn(c, MIR_MOV, {held, array});
    host.NullCheck(held);
    const MIR_op_t index = c.ScratchRegister(), upper = c.ScratchRegister(), address = c.ScratchRegister();
    MIR_label_t top = MIR_new_label(c.ctx), next = MIR_new_label(c.ctx), exit = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_MOV, {index, IntOp(c, 0)});
    c.EmitLoad(kTypeLong, held.u.reg, kArrayLengthOffset, upper);
    AppendInsn(c, MIR_BGE, {LabelOp(c, exit), index, upper});
    c.Append(top);
    AppendInsn(c, MIR_MUL, {address, index, IntOp(c, ArrayElementSize(arrayClass))});
    AppendInsn(c, MIR_ADD, {address, address, IntOp(c, kArrayElementsOffset)});
    AppendInsn(c, MIR_ADD, {address, address, held});
    const MIR_reg_t variable = reference ? host.VariableLocal(node, kTypeClass, nullptr)
                               : text    ? host.VariableLocal(node, textKind, nullptr)
                               : layout  ? host.VariableLocal(node, kTypeStruct, layout)
                                         : host.ValueRegister(element.kind);
    host.BindLocal(node, variable);
    if (layout) {
        // The variable's bytes are a copy of the element's; the previous
        // pass's texts and references go first.
        if (StructNeedsCleanUp(layout)) EmitStructCleanUp(c, layout, variable, 0);
        EmitStructCopy(c, layout, variable, 0, address.u.reg, 0);
    } else if (text) {
        // The variable holds a copy; the previous pass's copy goes.
        const MIR_op_t element = c.ScratchRegister();
        c.EmitLoad(kTypeClass, address.u.reg, 0, element);
        const MIR_op_t copy = host.CopyString(element, textKind);
        const MIR_op_t old = c.ScratchRegister();
        AppendInsn(c, MIR_MOV, {old, c.Reg(variable)});
        AppendInsn(c, MIR_MOV, {c.Reg(variable), copy});
        host.FreeString(old, textKind);
    } else if (reference) {
        Place place;
        place.kind = element.kind;
        place.reg = variable;
        const MIR_op_t value = c.ScratchRegister();
        c.EmitLoad(element.kind, address.u.reg, 0, value);
        StoreReference(host, place, value, false);
    } else {
        c.EmitLoad(element.kind, address.u.reg, 0, c.Reg(variable));
    }
    if (!Body(host, node, next, exit)) return false;
    c.Append(next);
    AppendInsn(c, MIR_ADD, {index, index, IntOp(c, 1)});
    AppendInsn(c, MIR_BLT, {LabelOp(c, top), index, upper});
    c.Append(exit);
    if (borrowed) return true;
    host.Release(held);
    AppendInsn(c, MIR_MOV, {held, IntOp(c, 0)});
    return true;
}

// The loop variable takes a pass's element, which the call made: an object
// with its reference, a text of its own (the previous pass's goes), a value.
void BindElement(TBodyHost& host, ForeachNode* node, uint8_t kind, MIR_op_t element) {
    EmitContext& c = host.Context();
    const bool text = kind == kTypeString || kind == kTypeWideText;
    const MIR_reg_t variable = IsReferenceKind(kind) ? host.VariableLocal(node, kTypeClass, nullptr)
                               : text                ? host.VariableLocal(node, kind, nullptr)
                                                     : host.ValueRegister(kind);
    host.BindLocal(node, variable);
    if (text) {
        const MIR_op_t old = c.ScratchRegister();
        AppendInsn(c, MIR_MOV, {old, c.Reg(variable)});
        AppendInsn(c, MIR_MOV, {c.Reg(variable), element});
        host.FreeString(old, kind);
    } else if (IsReferenceKind(kind)) {
        Place place;
        place.kind = kind;
        place.reg = variable;
        StoreReference(host, place, element, true);
    } else {
        AppendInsn(c, kind == kTypeFloat ? MIR_FMOV : kind == kTypeDouble ? MIR_DMOV : MIR_MOV,
                   {c.Reg(variable), element});
    }
}

// Len is called once, before the first pass; each pass's element comes
// from Index.
bool IndexLoop(TBodyHost& host, ForeachNode* node) {
    EmitContext& c = host.Context();
    FunctionDef* length = MemberFunction(node->lenMember);
    FunctionDef* index = MemberFunction(node->indexMember);
    if (!length || !index || node->collection->GetType()->kind != kTypeClass)
        return host.Refuse(node, "foreach over this collection");
    MIR_op_t collection;
    bool owned;
    if (!host.ObjectValue(node->collection, collection, owned)) return false;
    host.Hold(collection, owned);
    const MIR_op_t held = c.Reg(host.ObjectLocal());
    AppendInsn(c, MIR_MOV, {held, collection});
    host.NullCheck(held);
    MIR_op_t upper;
    if (!CallMember(host, node, length, &held, {}, upper)) return false;
    const MIR_op_t counter = c.ScratchRegister();
    MIR_label_t top = MIR_new_label(c.ctx), next = MIR_new_label(c.ctx), exit = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_MOV, {counter, IntOp(c, 0)});
    AppendInsn(c, MIR_BGES, {LabelOp(c, exit), counter, upper});
    c.Append(top);
    MIR_op_t element;
    if (!CallMember(host, node, index, &held, {counter}, element)) return false;
    BindElement(host, node, index->type.args.back().kind, element);
    if (!Body(host, node, next, exit)) return false;
    c.Append(next);
    AppendInsn(c, MIR_ADD, {counter, counter, IntOp(c, 1)});
    AppendInsn(c, MIR_BLTS, {LabelOp(c, top), counter, upper});
    c.Append(exit);
    host.Release(held);
    AppendInsn(c, MIR_MOV, {held, IntOp(c, 0)});
    return true;
}

// A 32-bit result of a run-time entry taking the text and, for the
// character, its position.
MIR_op_t TextEntryCall(TBodyHost& host, const char* name, void* entry, MIR_op_t text, const MIR_op_t* position) {
    EmitContext& c = host.Context();
    const MIR_op_t result = c.Reg(host.ValueRegister(kTypeInt));
    std::vector<MIR_op_t> ops{MIR_op_t{}, c.ImportOperand(name, entry), result, text};
    std::vector<MIR_type_t> types{MIR_T_P};
    if (position) {
        ops.push_back(*position);
        types.push_back(MIR_T_I32);
    }
    c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                c.Prototype(MIR_T_I32, static_cast<int32_t>(types.size()), types.data(), false));
    return result;
}

// A string's characters (its bytes, sign-extended) through its Len and
// Index: the loop holds the text it started with, so the body may change
// or replace the variable it came from; the length is read once.
bool TextLoop(TBodyHost& host, ForeachNode* node) {
    EmitContext& c = host.Context();
    MIR_op_t text;
    if (!host.Value(node->collection, text)) return false;
    const MIR_reg_t heldReg = host.StringLocal(kTypeString);
    const MIR_op_t held = c.Reg(heldReg);
    const MIR_op_t old = c.ScratchRegister();
    AppendInsn(c, MIR_MOV, {old, held});
    AppendInsn(c, MIR_MOV, {held, host.CopyString(text, kTypeString)});
    host.FreeString(old, kTypeString);
    const MIR_op_t upper =
        TextEntryCall(host, "string::Len", reinterpret_cast<void*>(&ScriptStringLen), held, nullptr);
    const MIR_op_t counter = c.Reg(host.ValueRegister(kTypeInt));
    MIR_label_t top = MIR_new_label(c.ctx), next = MIR_new_label(c.ctx), exit = MIR_new_label(c.ctx);
    AppendInsn(c, MIR_MOV, {counter, IntOp(c, 0)});
    AppendInsn(c, MIR_BGES, {LabelOp(c, exit), counter, upper});
    c.Append(top);
    const MIR_op_t element = TextEntryCall(host, "string::Index(int)",
                                           reinterpret_cast<void*>(&TextNatives::Script::Index), held, &counter);
    BindElement(host, node, kTypeChar, element);
    if (!Body(host, node, next, exit)) return false;
    c.Append(next);
    AppendInsn(c, MIR_ADDS, {counter, counter, IntOp(c, 1)});
    AppendInsn(c, MIR_BLTS, {LabelOp(c, top), counter, upper});
    c.Append(exit);
    return true;
}

// MoveNext before every pass, the first included; Current once per pass
// after it answered true. The collection and the enumerator are held for
// the whole loop.
bool EnumeratorLoop(TBodyHost& host, ForeachNode* node) {
    EmitContext& c = host.Context();
    FunctionDef* getEnumerator = MemberFunction(node->getEnumeratorMember);
    FunctionDef* moveNext = MemberFunction(node->moveNextMember);
    FunctionDef* current = MemberFunction(node->currentMember);
    if (!getEnumerator || !moveNext || !current) return host.Refuse(node, "foreach over this enumerator");
    const MIR_op_t held = c.Reg(host.ObjectLocal());
    // A static GetEnumerator (the collection names a class) evaluates no
    // collection.
    if (!getEnumerator->isStatic) {
        MIR_op_t collection;
        bool owned;
        if (!host.ObjectValue(node->collection, collection, owned)) return false;
        host.Hold(collection, owned);
        AppendInsn(c, MIR_MOV, {held, collection});
        host.NullCheck(held);
    }
    MIR_op_t made;
    if (!CallMember(host, node, getEnumerator, &held, {}, made)) return false;
    const MIR_op_t enumerator = c.Reg(host.ObjectLocal());
    host.Hold(made, true);
    AppendInsn(c, MIR_MOV, {enumerator, made});
    host.NullCheck(enumerator);
    MIR_label_t next = MIR_new_label(c.ctx), exit = MIR_new_label(c.ctx);
    c.Append(next);
    MIR_op_t more;
    if (!CallMember(host, node, moveNext, &enumerator, {}, more)) return false;
    AppendInsn(c, MIR_BF, {LabelOp(c, exit), more});
    MIR_op_t element;
    if (!CallMember(host, node, node->currentMember, &enumerator, {}, element)) return false;
    BindElement(host, node, current->type.args.back().kind, element);
    if (!Body(host, node, next, exit)) return false;
    AppendInsn(c, MIR_JMP, {LabelOp(c, next)});
    c.Append(exit);
    for (const MIR_op_t& kept : {enumerator, held}) {
        host.Release(kept);
        AppendInsn(c, MIR_MOV, {kept, IntOp(c, 0)});
    }
    return true;
}

enum class TForeachShape { None, Range, RangeValue, Enumerator, Array, Index, Text };

TForeachShape ShapeOf(ForeachNode* node) {
    const bpType* type = node->collection ? node->collection->GetType() : nullptr;
    if (!type) return TForeachShape::None;
    if (type->kind == kTypeRange && node->collection->tag == kTagRangeNode) return TForeachShape::Range;
    if (type->kind == kTypeRange) return TForeachShape::RangeValue;
    if (node->getEnumeratorMember && (type->kind == kTypeClass || type->kind == kTypeClassValue))
        return TForeachShape::Enumerator;
    if (type->kind == kTypeArray && type->classDef && type->classDef->isArray && !node->getEnumeratorMember)
        return TForeachShape::Array;
    const bool indexed = !node->getEnumeratorMember && node->lenMember && node->indexMember;
    if (type->kind == kTypeClass && indexed) return TForeachShape::Index;
    if (type->kind == kTypeString && indexed) return TForeachShape::Text;
    return TForeachShape::None;
}

const bpType* LastArgumentOf(INode* member) {
    FunctionDef* function = MemberFunction(member);
    return function && !function->type.args.empty() ? &function->type.args.back() : nullptr;
}

} // namespace

bool EmitForeach(TBodyHost& host, ForeachNode* node) {
    switch (ShapeOf(node)) {
    case TForeachShape::Range:
        return RangeLoop(host, node, static_cast<RangeNode*>(node->collection));
    case TForeachShape::RangeValue:
        return RangeValueLoop(host, node);
    case TForeachShape::Enumerator:
        return EnumeratorLoop(host, node);
    case TForeachShape::Array:
        return ArrayLoop(host, node);
    case TForeachShape::Index:
        return IndexLoop(host, node);
    case TForeachShape::Text:
        return TextLoop(host, node);
    case TForeachShape::None:
        break;
    }
    return host.Refuse(node, "foreach over this collection");
}

const bpType* ForeachElementType(ForeachNode* node) {
    switch (ShapeOf(node)) {
    case TForeachShape::Enumerator:
        return LastArgumentOf(node->currentMember);
    case TForeachShape::Array:
        return &node->collection->GetType()->classDef->elementType;
    case TForeachShape::Index:
        return LastArgumentOf(node->indexMember);
    default:
        return nullptr;
    }
}
