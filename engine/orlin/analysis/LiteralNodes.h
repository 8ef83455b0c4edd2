#pragma once

// Literal nodes, and the name used as text (a member name of an access).

#include "orlin/analysis/INode.h"
#include "orlin/analysis/bpType.h"

#include <string>
#include <vector>

class IntNode : public INode {
public:
    int32_t value = 0;
    // Set by the check when a float is expected here.
    uint8_t asFloat = 0;

    explicit IntNode(const SourceSpan& span = SourceSpan()) : INode(kTagIntNode, 0, span) {}
    // An integer literal written where a float is expected is a float
    // literal: float f = 2, f + 1.
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return asFloat != 0 ? &FloatType : &IntType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class Int64Node : public INode {
public:
    int64_t value = 0;

    explicit Int64Node(const SourceSpan& span = SourceSpan()) : INode(kTagInt64Node, 0, span) {}
    bpType* GetType() override { return &LongType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class BoolNode : public INode {
public:
    uint8_t value = 0;

    explicit BoolNode(const SourceSpan& span = SourceSpan()) : INode(kTagBoolNode, 0, span) {}
    bpType* GetType() override { return &BoolType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class CharNode : public INode {
public:
    int32_t value = 0; // a code point

    explicit CharNode(const SourceSpan& span = SourceSpan()) : INode(kTagCharNode, 0, span) {}
    bpType* GetType() override { return &CharType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class FloatNode : public INode {
public:
    float value = 0;

    explicit FloatNode(const SourceSpan& span = SourceSpan()) : INode(kTagFloatNode, 0, span) {}
    bpType* GetType() override { return &FloatType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class DoubleNode : public INode {
public:
    double value = 0;

    explicit DoubleNode(const SourceSpan& span = SourceSpan()) : INode(kTagDoubleNode, 0, span) {}
    bpType* GetType() override { return &DoubleType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

class NullNode : public INode {
public:
    explicit NullNode(const SourceSpan& span = SourceSpan()) : INode(kTagNullNode, 0, span) {}
    bpType* GetType() override { return &NullType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// A name used as text, chiefly the member name of a member access.
class StringVarNode : public INode {
public:
    int16_t name = 0;

    explicit StringVarNode(const SourceSpan& span = SourceSpan()) : INode(kTagStringVarNode, 0, span) {}
    bpType* GetType() override { return &StringType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
};

// A string literal: the text up to the first interpolation, then the parts
// (expressions, and text pieces as StringNodes) with one format each.
class StringNode : public INode {
public:
    uint8_t isChecked = 0;
    uint8_t isWide = 0;
    std::string text; // UTF-8
    // Set by the check: part i was wrapped in a conversion call.
    std::vector<bool> wrapped;
    std::vector<INode*> parts;
    std::vector<std::string> formats;

    StringNode(std::string text, const SourceSpan& span) : INode(kTagStringNode, 0, span), text(std::move(text)) {}
    ~StringNode() override { DeleteAll(parts); }
    bool Check(CompileContext& context) override;
    bpType* GetType() override { return isWide != 0 ? &WStringType : &StringType; }
    INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments) override;
    void Visit(INode* parent, const VisitCallback& callback) override;
};
