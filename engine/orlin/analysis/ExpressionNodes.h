#pragma once

// Expression nodes other than names, accesses and calls: creation, defaults,
// the conditional and coalescing operators, ranges, assignment, collection
// constructors and function literals. (Other operators are method calls.)

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

#include <string>

class bpCapture;
class bpParam;
class ClassDef;
class FunctionDef;

// One named initial value of a creation.
struct NewInitializer {
    int16_t name = 0;
    INode* value = nullptr; // owned by the NewNode
};

// new T(args) { name = value, ... }
class NewNode : public INode {
public:
    bpType type;
    std::vector<INode*> args;
    std::vector<NewInitializer> initializers;

    explicit NewNode(const SourceSpan& span = SourceSpan()) : INode(kTagNewNode, 0, span) {}
    ~NewNode() override;
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// new T(args) { members }: an object of a class declared in place.
class NewClassNode : public INode {
public:
    bpType type;
    // Deleted with the node while type has kind 0; once the check has typed
    // the node, the compile context holds the class.
    ClassDef* classDef = nullptr;
    std::vector<INode*> args;

    explicit NewClassNode(const SourceSpan& span = SourceSpan()) : INode(kTagNewClassNode, 0, span) {}
    ~NewClassNode() override;
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// default(T)
class DefaultNode : public INode {
public:
    // Owned: the literal of the default value that the check makes.
    INode* defaultValue = nullptr;
    bpType type;

    explicit DefaultNode(const SourceSpan& span = SourceSpan()) : INode(kTagDefaultNode, 0, span) {}
    ~DefaultNode() override { delete defaultValue; }
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// condition ? whenTrue : whenFalse
class TernaryNode : public INode {
public:
    INode* whenTrue = nullptr;
    INode* whenFalse = nullptr;
    INode* condition = nullptr;

    explicit TernaryNode(const SourceSpan& span = SourceSpan()) : INode(kTagTernaryNode, 0, span) {}
    ~TernaryNode() override;
    bool Check(CompileContext& context) override;
    bool CheckAssignable(CompileContext& context, bool quiet) override;
    bpType* GetType() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// value ?? fallback
class OptNode : public INode {
public:
    INode* value = nullptr;
    INode* fallback = nullptr;
    bpType codeType; // used by code generation
    // Borrowed: the member "Eq" of the value's class.
    INode* eqMember = nullptr;

    explicit OptNode(const SourceSpan& span = SourceSpan()) : INode(kTagOptNode, 0, span) {}
    ~OptNode() override;
    bool Check(CompileContext& context) override;
    bpType* GetType() override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// from ... to; mode 0 "...", 1 "..<", 2 "..>". Either end may be null.
class RangeNode : public INode {
public:
    int32_t mode = 0;
    INode* to = nullptr;
    INode* from = nullptr;
    bpType type;

    explicit RangeNode(const SourceSpan& span = SourceSpan()) : INode(kTagRangeNode, 0, span) {}
    ~RangeNode() override;
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// target = value
class AssignNode : public INode {
public:
    INode* value = nullptr;
    INode* target = nullptr;
    // Borrowed: the member "Assign" of the target type's class.
    INode* assignMember = nullptr;

    explicit AssignNode(const SourceSpan& span = SourceSpan()) : INode(kTagAssignNode, 1, span) {}
    ~AssignNode() override;
    bool Check(CompileContext& context) override;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// [a, b, ...]
class ArrayConstructor : public INode {
public:
    std::vector<INode*> elements;
    bpType elementType;
    bpType type;

    explicit ArrayConstructor(const SourceSpan& span = SourceSpan()) : INode(kTagArrayConstructor, 0, span) {}
    ~ArrayConstructor() override { DeleteAll(elements); }
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// [k: v, ...]; keys and values are parallel.
class MapConstructor : public INode {
public:
    std::vector<INode*> keys;
    std::vector<INode*> values;
    bpType keyType;
    bpType valueType;
    bpType type;

    explicit MapConstructor(const SourceSpan& span = SourceSpan()) : INode(kTagMapConstructor, 0, span) {}
    ~MapConstructor() override;
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return &type; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};

// A function literal.
class FunctionNode : public INode {
public:
    uint8_t isInnerLiteral = 0;
    // Borrowed: the literal that takes over the body.
    FunctionNode* innerLiteral = nullptr;
    // Owned: builds the closure object.
    NewNode* closureNew = nullptr;
    // The generated closure class (held by the compile context).
    ClassDef* closureClass = nullptr;
    uint8_t isMethodValue = 0;
    uint8_t returnTypeKnown = 0;
    bpType returnType;
    bpType type;
    INode* body = nullptr;
    std::vector<bpParam*> params;
    std::vector<bpCapture*> captures;
    // The generated code, null until emitted.
    void* compiledCode = nullptr;

    explicit FunctionNode(const SourceSpan& span = SourceSpan()) : INode(kTagFunctionNode, 0, span) {}
    ~FunctionNode() override;
    bpType* GetType() override { return &type; }
    // Gives the literal its form: a plain function of the class being
    // checked (an inner literal, or where a function pointer is expected)
    // or a closure class. False when a capture does not resolve or a method
    // value's call fails its check.
    bool Check(CompileContext& context) override;

    // The first return fixes the literal's return type; later ones must
    // convert to it.
    void ExpectReturn(const bpType& value, CompileContext& context, const INode* node);
    // The body as written: a closure's check moves it into the inner literal
    // that the closure class's last method calls.
    INode* WrittenBody() const;
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
private:
    bool CheckPlain(CompileContext& context);
    bool ReuseMethodValueClass(FunctionDef& method, CompileContext& context);
    void BuildClosure(CompileContext& context, int16_t name);
};
