#include "orlin/analysis/AccessNodes.h"

#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/StatementNodes.h"

VarNode::~VarNode() {
    delete rewrite;
}

bpType* VarNode::GetType() {
    if (rewrite != nullptr) return rewrite->GetType();
    if (classValue != nullptr) return &resolvedType;
    // The variable a type test binds has the tested type; the test itself is a bool.
    if (decl != nullptr && decl->tag == kTagIsNode && resolvedType.kind == kTypeVoid)
        return static_cast<IsNode*>(decl)->type;
    if (decl != nullptr && resolvedType.kind == kTypeVoid) return decl->GetType();
    if (resolvedType.kind != kTypeVoid) return &resolvedType;
    return &VoidType;
}

IndexNode::~IndexNode() {
    delete object;
    delete index;
    delete function;
}

FunctionCallNode::~FunctionCallNode() {
    if (ctorCall != nullptr) {
        // The construction holds this call's own arguments.
        ctorCall->args.clear();
        delete ctorCall;
    }
    delete replacedCallee;
    delete callee;
    DeleteAll(args);
}

bpType* FunctionCallNode::GetType() {
    if (ctorCall != nullptr) return ctorCall->GetType();
    if (calleeType.args.empty()) return &VoidType;
    return &calleeType.args.back();
}
