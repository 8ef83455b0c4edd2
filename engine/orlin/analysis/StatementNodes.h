#pragma once

// Statement nodes, local variable declarations with the two type tests that
// declare one ('is' and 'as'), and the token table of a stored unit.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

#include <string>

class VarNode;
class FunctionDef;
struct StateMachine;

class ReturnNode : public INode {
public:
    INode* value = nullptr;
    // 'yield return' of a coroutine.
    uint8_t isYield = 0;

    explicit ReturnNode(const SourceSpan& span = SourceSpan()) : INode(kTagReturnNode, 1, span) {}
    ~ReturnNode() override { delete value; }
    bool Check(CompileContext& context) override;
    bool AlwaysReturns() override { return true; }
    bpType* GetType() override { return value != nullptr ? value->GetType() : &VoidType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

class BlockNode : public INode {
public:
    std::vector<INode*> statements;

    explicit BlockNode(const SourceSpan& span = SourceSpan()) : INode(kTagBlockNode, 1, span) {}
    ~BlockNode() override { DeleteAll(statements); }
    // Cuts the block into the states of a coroutine's state machine (the
    // function's body at the top level, nextState -1, or the body of a cut
    // construct); jumps in the block go to continueState and breakState,
    // and redirectJumps also rewrites those of uncut statements.
    void CreateStateMachine(FunctionDef* def, CompileContext& vars, StateMachine* sm, int32_t continueState,
                            int32_t breakState, bool redirectJumps, int32_t nextState);
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
    bool AlwaysReturns() override;
};

class BreakNode : public INode {
public:
    // Borrowed: the loop or switch left.
    INode* target = nullptr;
    // 'yield break'.
    uint8_t isYield = 0;

    explicit BreakNode(const SourceSpan& span = SourceSpan()) : INode(kTagBreakNode, 1, span) {}
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    bool Check(CompileContext& context) override;
};

class ContinueNode : public INode {
public:
    INode* target = nullptr; // borrowed

    explicit ContinueNode(const SourceSpan& span = SourceSpan()) : INode(kTagContinueNode, 1, span) {}
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    bool Check(CompileContext& context) override;
};

class WhileNode : public INode {
public:
    INode* condition = nullptr;
    INode* body = nullptr;
    // do { } while: the body first.
    uint8_t isDoWhile = 0;

    explicit WhileNode(const SourceSpan& span = SourceSpan()) : INode(kTagWhileNode, 1, span) {}
    ~WhileNode() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
};

// if condition { thenBody } else elseBody; an else-if chain nests in elseBody.
class BranchNode : public INode {
public:
    INode* condition = nullptr;
    INode* thenBody = nullptr;
    INode* elseBody = nullptr;

    explicit BranchNode(const SourceSpan& span = SourceSpan()) : INode(kTagBranchNode, 1, span) {}
    ~BranchNode() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
    bool AlwaysReturns() override;
};

class ForNode : public INode {
public:
    std::vector<INode*> init;
    INode* condition = nullptr;
    INode* step = nullptr;
    BlockNode* body = nullptr;

    explicit ForNode(const SourceSpan& span = SourceSpan()) : INode(kTagForNode, 1, span) {}
    ~ForNode() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
};

// for varName in collection { body }
class ForeachNode : public INode {
public:
    // Inferred by the checker.
    bpType varType;
    int16_t varName = 0;
    INode* collection = nullptr;
    // Borrowed: the members the loop uses.
    INode* lenMember = nullptr;
    INode* indexMember = nullptr;
    INode* getEnumeratorMember = nullptr;
    INode* moveNextMember = nullptr;
    INode* currentMember = nullptr;
    INode* body = nullptr;

    explicit ForeachNode(const SourceSpan& span = SourceSpan()) : INode(kTagForeachNode, 1, span) {}
    ~ForeachNode() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
};

// switch value { case labels: body ... default: defaultBody }
class SwitchNode : public INode {
public:
    INode* value = nullptr;
    // One list of labels per case clause, parallel to caseBodies.
    std::vector<std::vector<INode*>> caseLabels;
    std::vector<INode*> caseBodies;
    INode* defaultBody = nullptr;
    // Borrowed: the switched value's type.
    bpType* valueType = nullptr;
    int32_t tempSlot = -1;

    explicit SwitchNode(const SourceSpan& span = SourceSpan()) : INode(kTagSwitchNode, 1, span) {}
    ~SwitchNode() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;
};

// A local variable declaration; modifier 0 none, 1 "unowned", 2 "weak".
class VarDefNode : public INode {
public:
    // Owned; null until the type of a 'var' declaration is inferred.
    bpType* type = nullptr;
    int16_t name = 0;
    INode* init = nullptr;
    int32_t slot = -1;
    int32_t modifier = 0;
    // Borrowed: every name that resolved to this declaration.
    std::vector<VarNode*> uses;

    explicit VarDefNode(const SourceSpan& span = SourceSpan()) : INode(kTagVarDefNode, 1, span) {}
    ~VarDefNode() override;
    bpType* GetType() override { return type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
    bool Check(CompileContext& context) override;

protected:
    VarDefNode(int32_t tag, const SourceSpan& span) : INode(tag, 1, span) {}
};

// value is T name: type the tested type, name the optional binding, init
// the operand.
class IsNode : public VarDefNode {
public:
    uint8_t isBoxTest = 0;
    void* boxRecord = nullptr;
    int32_t testSlot = -1;

    explicit IsNode(const SourceSpan& span = SourceSpan()) : VarDefNode(kTagIsNode, span) {}
    bpType* GetType() override { return &BoolType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    bool Check(CompileContext& context) override;
    // Whether the test is decided before the program runs, and then how.
    bool StaticResult(bool& outcome);
};

// value as T name
class AsNode : public VarDefNode {
public:
    uint8_t boxes = 0;
    uint8_t unboxes = 0;
    void* boxRecord = nullptr;

    explicit AsNode(const SourceSpan& span = SourceSpan()) : VarDefNode(kTagAsNode, span) {}
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    bool Check(CompileContext& context) override;
};

// The token table of a stored unit, one record per token in index order.
class TokenStreamNode : public INode {
public:
    struct TokenPlace {
        int32_t line = 0;
        int32_t column = 0;
        int32_t lengthMinusOne = 0;
    };

    std::vector<TokenPlace> tokens;
    // Borrowed: the engine object whose script text the unit came from.
    void* owner = nullptr;
    // The name a debugger knows the unit's script by (a game script's
    // "(40,<container id>)"); empty when none was given.
    std::string sourceKey;

    explicit TokenStreamNode(const SourceSpan& span = SourceSpan()) : INode(kTagTokenStreamNode, 0, span) {}
};
