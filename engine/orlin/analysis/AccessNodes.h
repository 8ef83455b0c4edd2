#pragma once

// Names, member accesses, indexing and calls.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

class ClassDef;
class EnumDef;
class FunctionDef;
class FunctionNode;
class IndexNode;
class NewNode;
template <class K, class V> class PrimeHashTable;

// A name in an expression.
class VarNode : public INode {
public:
    // Set by the checker or by the node that made the name: not to be looked
    // up as a member of "this"; a reference is required; a reference read as
    // a value; the enclosing call checks the rewrite itself.
    uint8_t noMemberLookup = 0;
    uint8_t wantsRef = 0;
    uint8_t throughRef = 0;
    uint8_t deferRewriteCheck = 0;
    // Written with "ref".
    uint8_t isRef = 0;
    // An engine function that suspends its caller.
    uint8_t suspendsCaller = 0;
    int16_t name = 0;
    // Borrowed results of name resolution.
    INode* decl = nullptr;
    bpType resolvedType;
    ClassDef* classValue = nullptr;
    EnumDef* enumValue = nullptr;
    void* slotOwner = nullptr;
    void* globalAddress = nullptr;
    int32_t slotIndex = 0;
    // Borrowed: the local declaration whose list of uses holds this name, so
    // that a name checked again is not looked for in a list as long as the
    // method.
    INode* listedIn = nullptr;
    // Owned: the member access that replaces the name (this.x for a field x).
    IndexNode* rewrite = nullptr;

    explicit VarNode(const SourceSpan& span = SourceSpan()) : INode(kTagVarNode, 0, span) {}
    ~VarNode() override;
    bpType* GetType() override;
    bool Check(CompileContext& context) override;
    bool CheckAssignable(CompileContext& context, bool quiet) override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// The object under construction, the receiver of named initial values.
class LocalNode : public INode {
public:
    int32_t slot = -1;
    bpType* type = nullptr; // owned

    explicit LocalNode(const SourceSpan& span = SourceSpan()) : INode(kTagLocalNode, 0, span) {}
    ~LocalNode() override { delete type; }
    bpType* GetType() override { return type; }
    bool Check(CompileContext& context) override;
};

// object.name<T, ...> (isMember 1, index the name as a StringVarNode) and
// object[index] (isMember 0).
class IndexNode : public INode {
public:
    uint8_t isMember = 0;
    INode* object = nullptr;
    INode* index = nullptr;
    bpType resultType;
    // Borrowed: the member or accessor the checker chose.
    INode* member = nullptr;
    INode* getter = nullptr;
    uint8_t wantsRef = 0;
    uint8_t isAssignTarget = 0;
    std::vector<bpType> typeArgs;
    // Written "?.".
    uint8_t isOptional = 0;
    // Written with "ref".
    uint8_t isRef = 0;
    // Owned: the literal made when a method is used as a function value.
    FunctionNode* function = nullptr;

    explicit IndexNode(const SourceSpan& span = SourceSpan()) : INode(kTagIndexNode, 0, span) {}
    ~IndexNode() override;
    bpType* GetType() override;
    INode* GetReceiver() override;
    bool Check(CompileContext& context) override;
    bool CheckAssignable(CompileContext& context, bool quiet) override;
    // Resolves the member before the arguments of a call are checked when
    // the member alone decides how they are checked (an overload set, a
    // template method); the chosen function, or null.
    bool PrepareCall(CompileContext& context, const std::vector<INode*>& args, FunctionDef*& prepared);
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

class FunctionCallNode : public INode {
public:
    // Owned: the written callee after the checker moved its substitute in.
    INode* replacedCallee = nullptr;
    INode* callee = nullptr;
    std::vector<INode*> args;
    bpType calleeType;
    // Owned: the construction a call of a class name became; it shares this
    // call's arguments.
    NewNode* ctorCall = nullptr;
    // The hidden first argument of a suspending engine function is in place.
    uint8_t suspends = 0;

    explicit FunctionCallNode(const SourceSpan& span = SourceSpan()) : INode(kTagFunctionCallNode, 1, span) {}
    ~FunctionCallNode() override;
    bpType* GetType() override;
    bool Check(CompileContext& context) override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// The last name checked at each token index (the first token of its span),
// for the language services; they empty it before a unit is checked. A
// prime table (PrimeHashTable.h): emptied and refilled on every keystroke,
// it reuses its nodes.
PrimeHashTable<int32_t, VarNode*>& VarNodeAtToken();
