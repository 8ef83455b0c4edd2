// Pre-order walks over subtrees. The callback runs for a node before its
// fields are read, so it may change the node's children; a list is read
// again after each element, and when the callback replaced that element by
// several, the walk goes on behind the new ones. Nothing is allocated: the
// one callback object is passed down by reference.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"

namespace {

using Callback = INode::VisitCallback;

void VisitChild(INode* child, INode* parent, const Callback& callback) {
    if (child != nullptr) child->Visit(parent, callback);
}

// By position; an element that its callback replaced by n elements moves
// the walk n places on.
template <class T> void VisitList(std::vector<T*>& nodes, INode* parent, const Callback& callback) {
    for (size_t i = 0; i < nodes.size();) {
        INode* node = nodes[i];
        if (node == nullptr) {
            ++i;
            continue;
        }
        const size_t before = nodes.size();
        node->Visit(parent, callback);
        i += 1 + (nodes.size() > before ? nodes.size() - before : 0);
    }
}

} // namespace

void StringNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(parts, this, callback);
}

void IndexNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(object, this, callback);
    // An index made by the checker from a bare name carries the span of the
    // whole access; it is not a node of the source.
    if (index != nullptr &&
        (index->span.firstToken != span.firstToken || index->span.lastToken != span.lastToken))
        index->Visit(this, callback);
}

void FunctionCallNode::Visit(INode* parent, const Callback& callback) {
    if (callee == nullptr) return;
    callback(parent, this);
    VisitChild(callee, this, callback);
    VisitList(args, this, callback);
}

void NewNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(args, this, callback);
    for (size_t i = 0; i < initializers.size(); ++i) VisitChild(initializers[i].value, this, callback);
}

void NewClassNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(classDef, this, callback);
}

void TernaryNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(whenTrue, this, callback);
    VisitChild(whenFalse, this, callback);
    VisitChild(condition, this, callback);
}

void OptNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(value, this, callback);
    VisitChild(fallback, this, callback);
}

void RangeNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(to, this, callback);
    VisitChild(from, this, callback);
}

void AssignNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(value, this, callback);
    VisitChild(target, this, callback);
}

void ArrayConstructor::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(elements, this, callback);
}

void MapConstructor::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(keys, this, callback);
    VisitList(values, this, callback);
}

namespace {

// The statement of a closure's "Call" method that stands for the literal's
// body: the inner literal's body when the statement returns a call of it.
INode* ClosureStatement(const FunctionNode& literal) {
    if (literal.closureClass == nullptr || literal.closureClass->methods.empty()) return nullptr;
    const FunctionDef* call = literal.closureClass->methods.back();
    if (call == nullptr || call->body == nullptr || call->body->tag != kTagBlockNode) return nullptr;
    const auto* block = static_cast<const BlockNode*>(call->body);
    if (block->statements.empty()) return nullptr;
    INode* statement = block->statements.front();
    if (statement == nullptr || statement->tag != kTagReturnNode) return statement;
    const INode* value = static_cast<const ReturnNode*>(statement)->value;
    if (value == nullptr || value->tag != kTagFunctionCallNode) return statement;
    const INode* callee = static_cast<const FunctionCallNode*>(value)->callee;
    if (callee == nullptr || callee->tag != kTagFunctionNode) return statement;
    const auto* inner = static_cast<const FunctionNode*>(callee);
    return inner->isInnerLiteral != 0 ? inner->body : statement;
}

} // namespace

void FunctionNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(body, this, callback);
    VisitChild(ClosureStatement(*this), this, callback);
    VisitList(params, this, callback);
    VisitList(captures, this, callback);
}

void ReturnNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(value, this, callback);
}

void BlockNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(statements, this, callback);
}

void WhileNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(condition, this, callback);
    VisitChild(body, this, callback);
}

void BranchNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(condition, this, callback);
    VisitChild(thenBody, this, callback);
    VisitChild(elseBody, this, callback);
}

void ForNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(init, this, callback);
    VisitChild(condition, this, callback);
    VisitChild(step, this, callback);
    VisitChild(body, this, callback);
}

void ForeachNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(collection, this, callback);
    VisitChild(body, this, callback);
}

void SwitchNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(caseBodies, this, callback);
    for (size_t i = 0; i < caseLabels.size(); ++i) VisitList(caseLabels[i], this, callback);
    VisitChild(defaultBody, this, callback);
    VisitChild(value, this, callback);
}

void VarDefNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(init, this, callback);
}

void VariableDef::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(init, this, callback);
}

void FieldDef::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitChild(getter, this, callback);
    VisitChild(setter, this, callback);
    VisitChild(init, this, callback);
}

void IFunctionDef::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(params, this, callback);
}

void FunctionDef::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(params, this, callback);
    for (size_t i = 0; i < subconstructors.size(); ++i) VisitList(subconstructors[i].args, this, callback);
    // A coroutine is walked in its source form, not as its state machine.
    VisitChild(originalBody != nullptr ? originalBody : body, this, callback);
}

void OverloadNode::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(functions, this, callback);
}

void ClassDef::Visit(INode* parent, const Callback& callback) {
    callback(parent, this);
    VisitList(interfaceMethods, this, callback);
    VisitList(interfaceProperties, this, callback);
    VisitList(fields, this, callback);
    VisitList(variables, this, callback);
    VisitList(methods, this, callback);
    VisitChild(constructors, this, callback);
    VisitChild(destructor, this, callback);
    VisitChild(staticInitializer, this, callback);
}
