// Deep copies of subtrees with type parameters replaced by type arguments:
// how generic classes and functions are instantiated. A copy holds what the
// tree builder would have made (plus the substitution) and nothing of what
// the checker filled in, so it is checked again like hand-written code.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

namespace {

using Params = std::vector<int16_t>;
using Arguments = std::vector<bpType>;

// A child's copy, null for an absent child or one that is never copied.
template <class T> T* CopyOf(T* node, const Params& params, const Arguments& arguments) {
    // Clone returns a bare INode, so the cast holds only as long as every Clone creates a node of
    // its own class or one derived from T.
    return node != nullptr ? static_cast<T*>(node->Clone(params, arguments)) : nullptr;
}

// Every entry, an absent or uncopyable one as an empty entry.
template <class T> std::vector<T*> CopyAll(const std::vector<T*>& nodes, const Params& params,
                                           const Arguments& arguments) {
    // Positions are preserved: {a, null, b} gives three entries with the middle one null. Use this
    // where an index has a meaning.
    std::vector<T*> copies;
    copies.reserve(nodes.size());
    for (T* node : nodes) copies.push_back(CopyOf(node, params, arguments));
    return copies;
}

// The present entries only: the copy's list may be shorter.
template <class T> std::vector<T*> CopyPresent(const std::vector<T*>& nodes, const Params& params,
                                               const Arguments& arguments) {
    // Here {a, null, b} gives two entries, so b moves from index 2 to index 1. Only entries that
    // are null in the original are dropped; the result of a copy is not tested.
    std::vector<T*> copies;
    copies.reserve(nodes.size());
    for (T* node : nodes)
        if (node != nullptr) copies.push_back(CopyOf(node, params, arguments));
    return copies;
}

// Gives the copy a type object of its own, as the substituted type may differ from the original's.
// Null stays null, so a declaration without a type remains without one.
bpType* CopyType(const bpType* type, const Params& params, const Arguments& arguments) {
    return type != nullptr ? new bpType(type->Substitute(params, arguments)) : nullptr;
}

// For callers whose copy must have a body: a missing one becomes an empty block, which has no
// source span.
BlockNode* BodyOrEmpty(BlockNode* body, const Params& params, const Arguments& arguments) {
    BlockNode* copy = CopyOf(body, params, arguments);
    return copy != nullptr ? copy : new BlockNode();
}

// Works for node classes that have a span constructor and a value field. Type arguments play no
// part in a literal.
template <class T> T* Literal(const T& node) {
    T* copy = new T(node.span);
    copy->value = node.value;
    return copy;
}

} // namespace

INode* IntNode::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* Int64Node::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* BoolNode::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* CharNode::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* FloatNode::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* DoubleNode::Clone(const Params&, const Arguments&) {
    return Literal(*this);
}

INode* NullNode::Clone(const Params&, const Arguments&) {
    return new NullNode(span);
}

// The symbol is kept even if it equals a type parameter. Member names are held in this node, so a
// member called T is still called T after T is replaced.
INode* StringVarNode::Clone(const Params&, const Arguments&) {
    auto* copy = new StringVarNode(span);
    copy->name = name;
    return copy;
}

// text and formats carry over unchanged; only parts are subtrees, so only they go through the
// substitution.
INode* StringNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new StringNode(text, span);
    copy->isWide = isWide;
    copy->formats = formats;
    copy->parts = CopyPresent(parts, params, arguments);
    return copy;
}

// Carries over the name and the ref marks, but not decl, rewrite, slot or type. Those belong to
// the scopes the original was checked in, and the copy has to find its own.
INode* VarNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new VarNode(span);
    copy->name = name;
    // A name of a type parameter becomes the name of its argument.
    const auto found = std::find(params.begin(), params.end(), name);
    // The size test leaves a parameter without an argument under its own name. With params {T, U}
    // and one argument int, T at index 0 becomes the symbol for int, while U at index 1 stays U.
    // The new name is then resolved by Check like one written in the source.
    if (found != params.end() && static_cast<size_t>(found - params.begin()) < arguments.size())
        copy->name = InternSymbol(TypeToString(arguments[found - params.begin()], true));
    copy->isRef = isRef;
    // Starts again from isRef; the value the original holds in wantsRef is not taken over.
    copy->wantsRef = isRef;
    return copy;
}

// In a member access the index is a StringVarNode, so the substitution can change the object but
// not the member's name.
INode* IndexNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new IndexNode(span);
    copy->isMember = isMember;
    copy->isRef = isRef;
    copy->wantsRef = wantsRef;
    copy->object = CopyOf(object, params, arguments);
    copy->index = CopyOf(index, params, arguments);
    return copy;
}

// suspends is copied along with the call, while the arguments lose any null entries.
INode* FunctionCallNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new FunctionCallNode(span);
    copy->suspends = suspends;
    copy->callee = CopyOf(callee, params, arguments);
    copy->args = CopyPresent(args, params, arguments);
    return copy;
}

// Substituting the type is what makes new T() create the argument's class. Initializers keep their
// names and order, and one without a value stays in the list with a null value.
INode* NewNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new NewNode(span);
    copy->type = type.Substitute(params, arguments);
    copy->args = CopyPresent(args, params, arguments);
    copy->initializers.reserve(initializers.size());
    for (const NewInitializer& initializer : initializers)
        copy->initializers.push_back({initializer.name, CopyOf(initializer.value, params, arguments)});
    return copy;
}

INode* NewClassNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new NewClassNode(span);
    // A class declaration is never copied: the copy has none.
    copy->classDef = CopyOf(classDef, params, arguments);
    return copy;
}

// The type is the whole content of this node: with T replaced by int, the default of T becomes the
// default of int.
INode* DefaultNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new DefaultNode(span);
    copy->type = type.Substitute(params, arguments);
    return copy;
}

INode* TernaryNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new TernaryNode(span);
    copy->condition = CopyOf(condition, params, arguments);
    copy->whenTrue = CopyOf(whenTrue, params, arguments);
    copy->whenFalse = CopyOf(whenFalse, params, arguments);
    return copy;
}

INode* OptNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new OptNode(span);
    copy->value = CopyOf(value, params, arguments);
    copy->fallback = CopyOf(fallback, params, arguments);
    return copy;
}

INode* RangeNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new RangeNode(span);
    copy->mode = mode;
    copy->from = CopyOf(from, params, arguments);
    copy->to = CopyOf(to, params, arguments);
    return copy;
}

INode* AssignNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new AssignNode(span);
    copy->target = CopyOf(target, params, arguments);
    copy->value = CopyOf(value, params, arguments);
    return copy;
}

// Both lists keep their null entries, so keys[i] still belongs to values[i]. Dropping an entry
// from one list would shift every later pair.
INode* MapConstructor::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new MapConstructor(span);
    copy->keys = CopyAll(keys, params, arguments);
    copy->values = CopyAll(values, params, arguments);
    return copy;
}

// Null elements are kept, so each element stays at its index.
INode* ArrayConstructor::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new ArrayConstructor(span);
    copy->elements = CopyAll(elements, params, arguments);
    return copy;
}

INode* FunctionNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new FunctionNode(span);
    // A copy is checked anew, so it starts from the literal as written.
    copy->body = CopyOf(WrittenBody(), params, arguments);
    copy->captures = CopyAll(captures, params, arguments);
    // this-> is needed: the bare name params means the type parameter symbols passed to Clone, not
    // the literal's own parameters.
    copy->params = CopyAll(this->params, params, arguments);
    return copy;
}

// A return without a value stays that way, since CopyOf passes null through.
INode* ReturnNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new ReturnNode(span);
    copy->isYield = isYield;
    copy->value = CopyOf(value, params, arguments);
    return copy;
}

INode* BreakNode::Clone(const Params&, const Arguments&) {
    auto* copy = new BreakNode(span);
    copy->isYield = isYield;
    return copy;
}

INode* ContinueNode::Clone(const Params&, const Arguments&) {
    return new ContinueNode(span);
}

// The statement count stays the same, with a null statement copied as a null entry.
INode* BlockNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new BlockNode(span);
    copy->statements = CopyAll(statements, params, arguments);
    return copy;
}

// A missing body stays null here, unlike in ForNode and ForeachNode, where the copy gets an empty
// block.
INode* WhileNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new WhileNode(span);
    copy->isDoWhile = isDoWhile;
    copy->condition = CopyOf(condition, params, arguments);
    copy->body = CopyOf(body, params, arguments);
    return copy;
}

// A branch without an else keeps a null elseBody.
INode* BranchNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new BranchNode(span);
    copy->condition = CopyOf(condition, params, arguments);
    copy->thenBody = CopyOf(thenBody, params, arguments);
    copy->elseBody = CopyOf(elseBody, params, arguments);
    return copy;
}

// condition and step may be null and stay null, but the copied body never is.
INode* ForNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new ForNode(span);
    copy->init = CopyAll(init, params, arguments);
    copy->condition = CopyOf(condition, params, arguments);
    copy->step = CopyOf(step, params, arguments);
    copy->body = BodyOrEmpty(body, params, arguments);
    return copy;
}

// varName is a variable's symbol, not a type, so it is copied without looking at the type
// parameters.
INode* ForeachNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new ForeachNode(span);
    copy->varName = varName;
    copy->collection = CopyOf(collection, params, arguments);
    copy->body = body != nullptr ? CopyOf(body, params, arguments) : new BlockNode();
    return copy;
}

INode* SwitchNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new SwitchNode(span);
    copy->value = CopyOf(value, params, arguments);
    copy->defaultBody = CopyOf(defaultBody, params, arguments);
    // Each list of labels yields one list in the copy, even if none of its labels is present; null
    // labels inside a list are dropped.
    copy->caseLabels.reserve(caseLabels.size());
    for (const std::vector<INode*>& labels : caseLabels) copy->caseLabels.push_back(CopyPresent(labels, params, arguments));
    copy->caseBodies = CopyPresent(caseBodies, params, arguments);
    return copy;
}

namespace {

// The caller picks T, so the copy has the same class as the original while the shared fields are
// copied in one place. uses is left out: FromScopes fills it with the names that refer to a
// declaration, and the copy must collect its own.
template <class T> T* CopyDeclaration(const VarDefNode& node, const Params& params, const Arguments& arguments) {
    T* copy = new T(node.span);
    copy->name = node.name;
    copy->modifier = node.modifier;
    copy->init = CopyOf(node.init, params, arguments);
    copy->type = CopyType(node.type, params, arguments);
    return copy;
}

} // namespace

INode* VarDefNode::Clone(const Params& params, const Arguments& arguments) {
    return CopyDeclaration<VarDefNode>(*this, params, arguments);
}

// IsNode and AsNode need their own overrides: with the inherited one, their copies would turn into
// plain VarDefNode objects.
INode* IsNode::Clone(const Params& params, const Arguments& arguments) {
    return CopyDeclaration<IsNode>(*this, params, arguments);
}

INode* AsNode::Clone(const Params& params, const Arguments& arguments) {
    return CopyDeclaration<AsNode>(*this, params, arguments);
}

// With T replaced by int, a parameter x of type T becomes x of type int; the name is never
// substituted.
INode* bpParam::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new bpParam(span);
    copy->name = name;
    copy->type = type.Substitute(params, arguments);
    return copy;
}

// A capture holds a name and a modifier but no type or subtree, so the type arguments are ignored.
INode* bpCapture::Clone(const Params&, const Arguments&) {
    auto* copy = new bpCapture(span);
    copy->name = name;
    copy->hasModifier = hasModifier;
    copy->modifier = modifier;
    return copy;
}

// The type is held by pointer and may be absent, hence CopyType; FieldDef holds its type by value
// and substitutes it directly.
INode* VariableDef::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new VariableDef(span);
    copy->name = name;
    copy->isStatic = isStatic;
    copy->init = CopyOf(init, params, arguments);
    copy->type = CopyType(type, params, arguments);
    return copy;
}

// A missing getter, setter or initial value stays null in the copy, so an accessor that was not
// declared does not appear.
INode* FieldDef::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new FieldDef(span);
    copy->name = name;
    copy->isInstance = isInstance;
    copy->isVirtual = isVirtual;
    copy->isOverride = isOverride;
    copy->isStatic = isStatic;
    copy->isAuto = isAuto;
    copy->isReadOnly = isReadOnly;
    copy->getter = CopyOf(getter, params, arguments);
    copy->setter = CopyOf(setter, params, arguments);
    copy->init = CopyOf(init, params, arguments);
    copy->type = type.Substitute(params, arguments);
    return copy;
}

INode* IFieldDef::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new IFieldDef(span);
    copy->name = name;
    copy->isReadOnly = isReadOnly;
    copy->type = type.Substitute(params, arguments);
    return copy;
}

// type and returnType are separate fields and both need the substitution, or the copy's signature
// would disagree with its return type.
INode* IFunctionDef::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new IFunctionDef(span);
    copy->name = name;
    copy->params = CopyAll(this->params, params, arguments);
    copy->type = type.Substitute(params, arguments);
    copy->returnType = returnType.Substitute(params, arguments);
    return copy;
}

// owner is the same pointer as in the original, not a copy. Type parameters that are not replaced
// survive: a function with {T, U} cloned for params {T} keeps {U}. type and nativeEntry are not
// carried over.
INode* FunctionDef::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new FunctionDef(span);
    copy->name = name;
    copy->functionKind = functionKind;
    copy->virtualKind = virtualKind;
    copy->isStatic = isStatic;
    copy->owner = owner;
    // Type parameters of the function's own that this substitution leaves.
    for (int16_t param : typeParams)
        if (std::find(params.begin(), params.end(), param) == params.end()) copy->typeParams.push_back(param);
    copy->body = CopyOf(body, params, arguments);
    copy->params = CopyAll(this->params, params, arguments);
    // Arguments keep their positions, null entries included, and the call's name is taken over
    // without substitution.
    copy->subconstructors.reserve(subconstructors.size());
    for (const SuperCall& call : subconstructors)
        copy->subconstructors.push_back({call.name, CopyAll(call.args, params, arguments)});
    copy->returnType = returnType.Substitute(params, arguments);
    return copy;
}

// The order of the functions matters, since name resolution decides whether a set is static from
// its first one. CopyAll preserves it.
INode* OverloadNode::Clone(const Params& params, const Arguments& arguments) {
    auto* copy = new OverloadNode();
    copy->functions = CopyAll(functions, params, arguments);
    return copy;
}
