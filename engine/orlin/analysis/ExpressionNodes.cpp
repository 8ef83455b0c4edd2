/*
 * Destroys expression nodes together with the children they own, leaving borrowed members alone,
 * and gives conditional and coalescing nodes the type of their first result operand, or the shared
 * VoidType without one.
 */
#include "orlin/analysis/ExpressionNodes.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"

NewNode::~NewNode() {
    DeleteAll(args);
    for (NewInitializer& initializer : initializers) delete initializer.value;
}

NewClassNode::~NewClassNode() {
    // Any other kind means the compile context holds the class, and deleting it here would free it
    // twice.
    if (type.kind == kTypeVoid) delete classDef;
    DeleteAll(args);
}

TernaryNode::~TernaryNode() {
    delete whenTrue;
    delete whenFalse;
    delete condition;
}

bpType* TernaryNode::GetType() {
    return whenTrue != nullptr ? whenTrue->GetType() : &VoidType;
}

OptNode::~OptNode() {
    delete value;
    delete fallback;
}

bpType* OptNode::GetType() {
    return value != nullptr ? value->GetType() : &VoidType;
}

RangeNode::~RangeNode() {
    delete to;
    delete from;
}

AssignNode::~AssignNode() {
    delete value;
    delete target;
}

MapConstructor::~MapConstructor() {
    DeleteAll(keys);
    DeleteAll(values);
}

FunctionNode::~FunctionNode() {
    delete closureNew;
    delete body;
    DeleteAll(params);
    DeleteAll(captures);
}
