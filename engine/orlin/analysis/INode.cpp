/*
 * Supplies what a node class gets when it overrides nothing: checks pass, assignment is refused,
 * control runs on past it, its value is void, and a visit reports the node alone without
 * descending.
 */
#include "orlin/analysis/INode.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/bpType.h"

bool INode::Check(CompileContext&) {
    return true;
}

bool INode::CheckAssignable(CompileContext& context, bool quiet) {
    if (!quiet) context.AddError(this, "node is not a reference");
    return false;
}

bool INode::AlwaysReturns() {
    return false;
}

bpType* INode::GetType() {
    return &VoidType;
}

INode* INode::GetReceiver() {
    return nullptr;
}

INode* INode::Clone(const std::vector<int16_t>&, const std::vector<bpType>&) {
    return nullptr;
}

void INode::Visit(INode* parent, const VisitCallback& callback) {
    callback(parent, this);
}
