/*
 * Deleting a statement node here also deletes the child nodes it owns, while borrowed pointers
 * such as a switch's valueType are left alone.
 */
#include "orlin/analysis/StatementNodes.h"

WhileNode::~WhileNode() {
    delete condition;
    delete body;
}

BranchNode::~BranchNode() {
    delete condition;
    delete thenBody;
    delete elseBody;
}

ForNode::~ForNode() {
    DeleteAll(init);
    delete condition;
    delete step;
    delete body;
}

ForeachNode::~ForeachNode() {
    delete collection;
    delete body;
}

SwitchNode::~SwitchNode() {
    delete value;
    for (std::vector<INode*>& labels : caseLabels) DeleteAll(labels);
    DeleteAll(caseBodies);
    delete defaultBody;
}

// Also runs for IsNode and AsNode, whose type and operand are freed here.
VarDefNode::~VarDefNode() {
    delete type;
    delete init;
}
