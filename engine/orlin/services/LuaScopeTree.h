#pragma once

// The scope tree of a Lua text: what the Lua service knows of the names
// written in it without running it. LuaLangVisitor builds it from the parse
// tree; LookupVars resolves every use once (to a local of the same function,
// of an enclosing one, or a global) and collects the globals and the fields
// taken from them; SearchIncludes lists the modules loaded with require.
// Every node records the range of token indexes it stands for (positions in
// the full token list, hidden tokens included). The root owns the whole
// tree; resolved definitions, global records and member links point into it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class LuaLangInterface;

enum LNodeKind : int32_t {
    kLVar = 0,
    kLIndex = 1,
    kLVarDef = 2,
    kLAssign = 3,
    kLScope = 4,
    kLFuncCall = 5,
    kLBlock = 6,
};

// A field chain longer than this ends there: the links beyond it are left
// out, so no walk over a chain or its field records goes deeper.
constexpr size_t kMaxLuaFieldChain = 200;

using LTokenRange = std::pair<int32_t, int32_t>;

struct LField;
struct LGlobal;
class LVarDefNode;

class LNode {
public:
    LNode(LNodeKind kind_, LTokenRange range) : first(range.first), last(range.second), kind(kind_) {}
    LNode(const LNode&) = delete;
    LNode& operator=(const LNode&) = delete;
    virtual ~LNode() = default;

    int32_t first;
    int32_t last;
    LNodeKind kind;
    LNode* parent = nullptr;
};

using LNodeList = std::vector<std::unique_ptr<LNode>>;

// A use of a name: read, assigned, or the start of a field chain.
class LVarNode : public LNode {
public:
    LVarNode(std::string name_, LTokenRange range, LNodeKind kind_ = kLVar) : LNode(kind_, range), name(std::move(name_)) {}

    std::string name;
    LVarDefNode* definition = nullptr;
    LGlobal* global = nullptr;
    bool upvalue = false;
    // A use: resolved to a local; a definition: defines a local.
    bool local = false;
    bool knownGlobal = false;
};

// A local, a parameter, a loop variable, or a global function's name.
class LVarDefNode : public LVarNode {
public:
    LVarDefNode(std::string name_, LTokenRange range, bool isLocal) : LVarNode(std::move(name_), range, kLVarDef) {
        local = isLocal;
    }

    std::vector<LVarNode*> references;
    std::vector<std::unique_ptr<LField>> members;
};

// One field access: a name after '.', a method after ':', a constant key.
class LIndexNode : public LNode {
public:
    LIndexNode(std::unique_ptr<LNode> base_, std::string key_, LTokenRange range)
        : LNode(kLIndex, range), base(std::move(base_)), key(std::move(key_)) {}

    std::unique_ptr<LNode> base;
    std::string key;
    int32_t numericKey = 0;
    bool numeric = false;
    LField* member = nullptr;
};

class LFuncCallNode : public LNode {
public:
    explicit LFuncCallNode(LTokenRange range) : LNode(kLFuncCall, range) {}

    std::unique_ptr<LNode> callee;
    LNodeList arguments;
    // A string literal first argument of f('x'), without its delimiters.
    std::string stringArgument;
};

class LAssignNode : public LNode {
public:
    explicit LAssignNode(LTokenRange range) : LNode(kLAssign, range) {}

    // One field chain per assigned variable.
    LNodeList targets;
};

// The keywords of one block statement or function.
class LBlock : public LNode {
public:
    LBlock(LTokenRange range, bool function_) : LNode(kLBlock, range), function(function_) {}

    std::vector<LTokenRange> keywords;
    bool function;
};

struct LField {
    std::string name;
    std::vector<class LIndexNode*> uses;
    std::vector<std::unique_ptr<LField>> members;
};

struct LGlobal {
    std::string name;
    std::vector<LVarNode*> reads;
    std::vector<LVarNode*> writes;
    std::vector<std::unique_ptr<LField>> members;
};

// The whole text (the root) or one function body.
class LScopeNode : public LNode {
public:
    explicit LScopeNode(LTokenRange range) : LNode(kLScope, range) {}

    LNodeList children;
    std::vector<LVarDefNode*> visibleLocals;
    // The root's only.
    std::vector<std::unique_ptr<LGlobal>> globals;
    std::vector<std::unique_ptr<LBlock>> blocks;
};

// Resolves the tree in place; a tree resolved before is resolved afresh, as
// when parts of it were parsed again (what an earlier walk linked is
// unlinked first, so every global record is new). With a service, every
// token gets its innermost node in the service's token-node table, blocks,
// definitions, uses and field accesses are registered in its range map, and
// a read of a global not assigned earlier is known when the service's global
// index or Lua state knows the name. Without one (the global-name report) no
// such test is made.
void LookupVars(LuaLangInterface* service, LScopeNode* root);

// The modules of require('name') statements, in walk order.
std::vector<std::string> SearchIncludes(const LScopeNode* root);

// A string literal's text without its delimiters: a long bracket loses two
// characters at each end (its '=' signs stay), a quoted string one.
std::string StripStringDelimiters(const std::string& text);

// The member of that name in the list, appended when missing.
LField* FindOrAddField(std::vector<std::unique_ptr<LField>>& fields, const std::string& name);
