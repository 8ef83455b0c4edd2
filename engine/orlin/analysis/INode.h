#pragma once

// The base of every syntax-tree node, from a literal to a class declaration.
// The front end builds trees of them, the checker annotates and rewrites
// them, code generation reads them. Ownership, followed by every class: a
// node owns its child nodes (deleted with it; null children are allowed) and
// the type descriptors it embeds; what name resolution fills in (the
// declaration a name means, the function a call chose) is borrowed.
//
// The operations here keep their defaults until the checker, the printer,
// the copier and the binary format that override them exist.

#include "orlin/analysis/SourceSpan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AstReader;
class AstWriter;
class bpType;
struct CompileContext;

// Node tags, also the node kinds of the binary syntax-tree format.
enum NodeTag : int32_t {
    kTagIndexNode = 0,
    kTagCapture = 1,
    kTagParam = 2,
    kTagOverloadNode = 3,
    kTagFunctionDef = 4,
    kTagVariableDef = 5,
    kTagFieldDef = 6,
    kTagIFunctionDef = 7,
    kTagClassDef = 8,
    kTagStringNode = 9,
    kTagBoolNode = 10,
    kTagIntNode = 11,
    kTagCharNode = 12,
    kTagFloatNode = 13,
    kTagVarDefNode = 14,
    kTagVarNode = 15,
    kTagFunctionCallNode = 16,
    kTagFunctionNode = 17,
    kTagSwitchNode = 18,
    kTagMapConstructor = 19,
    kTagArrayConstructor = 20,
    kTagReturnNode = 21,
    kTagBlockNode = 22,
    kTagBreakNode = 23,
    kTagContinueNode = 24,
    kTagWhileNode = 25,
    kTagBranchNode = 26,
    kTagRangeNode = 27,
    kTagNullNode = 28,
    kTagForeachNode = 29,
    kTagForNode = 30,
    kTagAssignNode = 31,
    kTagLocalNode = 32,
    kTagNewNode = 33,
    kTagIsNode = 34,
    kTagAsNode = 35,
    kTagTernaryNode = 36,
    kTagNewClassNode = 37,
    kTagOptNode = 38,
    kTagDoubleNode = 39,
    kTagExtensionDef = 40,
    kTagInt64Node = 41,
    kTagEnumDef = 42,
    kTagDefaultNode = 43,
    kTagIFieldDef = 44,
    kTagStringVarNode = 45,
    kTagTokenStreamNode = 46,
};

class INode {
public:
    using VisitCallback = std::function<void(INode* parent, INode* node)>;

    int32_t tag;
    // Set only by the language services when they walk a tree.
    INode* parent = nullptr;
    SourceSpan span;
    // 1 when the node may stand as a statement of a block.
    uint8_t isExecutable;

    INode(const INode&) = delete;
    INode& operator=(const INode&) = delete;
    virtual ~INode() = default;

    // Semantic check; false when an error was added and the enclosing
    // construct cannot go on.
    virtual bool Check(CompileContext& context);
    // Whether the node may be assigned to or passed by reference; unless
    // quiet, a refusal adds "node is not a reference".
    virtual bool CheckAssignable(CompileContext& context, bool quiet);
    // True when control cannot run past the end of the statement.
    virtual bool AlwaysReturns();
    // The type of the node's value; VoidType unless a class knows better.
    virtual bpType* GetType();
    // The node that supplies the object of a member access, or null.
    virtual INode* GetReceiver();
    // A copy with types substituted; null for a node that is never copied.
    virtual INode* Clone(const std::vector<int16_t>& params, const std::vector<bpType>& arguments);
    // The node as source text.
    virtual std::string ToSource(int indent);
    // The node's whole record of the binary syntax-tree format, header
    // included; the record body read back into a node made for its tag.
    virtual void Serialize(AstWriter& writer);
    virtual void Deserialize(AstReader& reader);
    // callback(parent, this), then the children's Visit.
    virtual void Visit(INode* parent, const VisitCallback& callback);

protected:
    INode(int32_t tag, uint8_t isExecutable, const SourceSpan& span = SourceSpan())
        : tag(tag), span(span), isExecutable(isExecutable) {}
};

// Deletes what a list owns (null entries are skipped).
template <class T> void DeleteAll(std::vector<T*>& nodes) {
    for (T* node : nodes) delete node;
    nodes.clear();
}
