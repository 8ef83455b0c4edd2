/*
 * Links the names in a finished scope tree: each variable use is tied to a local definition or a
 * global record, and each field in a chain to a record shared by its other uses. The walk follows
 * source order and adds locals as it meets them, so a use sees only what was defined before it.
 * Global records belong to the root, while nodes point at them without owning them. Along the way
 * token ranges are reported to an optional service. The file also lists the modules a tree
 * requires and holds two helpers for strings and fields.
 */
#include "orlin/services/LuaLangInterface.h"
#include "orlin/services/LuaScopeTree.h"

#include <unordered_map>

namespace {

// Lives for one walk. The service may be null: then no range is reported and no global counts as
// known from elsewhere.
class VarResolver {
public:
    VarResolver(LuaLangInterface* service_, LScopeNode* root_) : service(service_), root(root_) {}

    // assign is true just below the targets of an assignment; it decides whether a global use is
    // filed as a write or a read.
    void Walk(LNode* parent, LNode* node, bool assign) {
        node->parent = parent;
        // An enclosing node is reported before the nodes inside it. Blocks are left out because
        // they report their keywords alone, and the range tests drop nodes without a position as
        // well as empty ranges.
        if (service != nullptr && node->kind != kLBlock && node->first != -1 && node->first <= node->last)
            service->SetTokenNodes(node->first, node->last, node);
        switch (node->kind) {
        case kLScope:
            WalkScope(static_cast<LScopeNode*>(node));
            break;
        case kLAssign:
            for (std::unique_ptr<LNode>& target : static_cast<LAssignNode*>(node)->targets)
                Walk(node, target.get(), true);
            break;
        case kLFuncCall: {
            auto* call = static_cast<LFuncCallNode*>(node);
            if (call->callee) Walk(node, call->callee.get(), false);
            for (std::unique_ptr<LNode>& argument : call->arguments)
                Walk(node, argument.get(), false);
            break;
        }
        case kLBlock:
            if (service != nullptr)
                for (const LTokenRange& keyword : static_cast<LBlock*>(node)->keywords)
                    service->RegisterRange(keyword, node);
            break;
        case kLVarDef:
            Define(static_cast<LVarDefNode*>(node));
            break;
        case kLIndex:
            WalkIndex(static_cast<LIndexNode*>(node), assign);
            break;
        case kLVar:
            Resolve(static_cast<LVarNode*>(node), assign);
            Register(node);
            break;
        }
    }

private:
    void Register(LNode* node) {
        if (service != nullptr) service->RegisterRange({node->first, node->last}, node);
    }

    void WalkScope(LScopeNode* scope) {
        // Starts empty and grows child by child, so in `print(x) local x` the use does not see the
        // later local. A nested function is walked at its own place and sees the outer locals
        // defined up to there. Clearing also makes a second walk start afresh.
        scope->visibleLocals.clear();
        scopes.push_back(scope);
        for (std::unique_ptr<LNode>& child : scope->children)
            Walk(scope, child.get(), false);
        for (std::unique_ptr<LBlock>& block : scope->blocks)
            Walk(scope, block.get(), false);
        scopes.pop_back();
    }

    // A global's record, and whether the service knows the name from
    // elsewhere (asked once a walk: the index and the Lua state do not
    // change while it runs).
    struct GlobalEntry {
        LGlobal* record = nullptr;
        // -1 means not asked yet; afterwards it holds 0 or 1.
        int8_t knownElsewhere = -1;
    };

    GlobalEntry& Entry(const std::string& name) {
        // One lookup both finds and inserts. The returned reference survives later insertions,
        // since unordered_map does not move its elements when it rehashes. root->globals ends up
        // in order of first appearance.
        auto [found, added] = globals.try_emplace(name);
        if (!added) return found->second;
        auto global = std::make_unique<LGlobal>();
        global->name = name;
        found->second.record = global.get();
        root->globals.push_back(std::move(global));
        return found->second;
    }

    LGlobal* Global(const std::string& name) { return Entry(name).record; }

    bool KnownElsewhere(GlobalEntry& entry) {
        if (entry.knownElsewhere < 0)
            entry.knownElsewhere = service != nullptr && service->IsKnownGlobal(entry.record->name) ? 1 : 0;
        return entry.knownElsewhere == 1;
    }

    void Define(LVarDefNode* definition) {
        Register(definition);
        // Results of an earlier walk are dropped first. The old global pointer in particular
        // refers to a record that LookupVars has already destroyed.
        definition->references.clear();
        definition->members.clear();
        definition->global = nullptr;
        if (definition->local) {
            scopes.back()->visibleLocals.push_back(definition);
            return;
        }
        definition->global = Global(definition->name);
        definition->global->writes.push_back(definition);
    }

    // The list a field taken from the node goes to, or null.
    static std::vector<std::unique_ptr<LField>>* FieldsOf(LNode* base) {
        if (base->kind == kLIndex) {
            LField* member = static_cast<LIndexNode*>(base)->member;
            return member != nullptr ? &member->members : nullptr;
        }
        if (base->kind != kLVar && base->kind != kLVarDef) return nullptr;
        auto* var = static_cast<LVarNode*>(base);
        // The global record is tried before the definition's own list, so fields from `function
        // a.b()` and from a later `a.c` gather in one place. A definition node is itself a
        // variable node, which is why the cast covers both kinds.
        if (var->global != nullptr) return &var->global->members;
        if (base->kind == kLVarDef) return &static_cast<LVarDefNode*>(base)->members;
        return var->definition != nullptr ? &var->definition->members : nullptr;
    }

    void WalkIndex(LIndexNode* index, bool assign) {
        Register(index);
        index->member = nullptr;
        if (!index->base) return;
        // The base goes first because FieldsOf reads the links that walk sets. For `a.b.c`, a is
        // resolved, then b is found among a's members, then c among b's. The flag is passed down,
        // so `a.b = 1` files the use of a as a write.
        Walk(index, index->base.get(), assign);
        std::vector<std::unique_ptr<LField>>* fields = FieldsOf(index->base.get());
        if (fields == nullptr) return;
        index->member = FindOrAddField(*fields, index->key);
        index->member->uses.push_back(index);
    }

    void Resolve(LVarNode* use, bool assign) {
        // Both loops run backwards, so the innermost scope and the latest definition win: after
        // `local x local x`, a use of x refers to the second one.
        for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
            const std::vector<LVarDefNode*>& locals = (*scope)->visibleLocals;
            for (auto local = locals.rbegin(); local != locals.rend(); ++local) {
                if ((*local)->name != use->name) continue;
                use->definition = *local;
                use->global = nullptr;
                use->local = true;
                // Scopes other than the root are function bodies, so a match outside the innermost
                // one means the use crosses a function boundary.
                use->upvalue = scope != scopes.rbegin();
                use->knownGlobal = false;
                (*local)->references.push_back(use);
                return;
            }
        }
        use->definition = nullptr;
        use->local = false;
        use->upvalue = false;
        GlobalEntry& entry = Entry(use->name);
        use->global = entry.record;
        if (assign) {
            use->global->writes.push_back(use);
            use->knownGlobal = true;
            return;
        }
        use->global->reads.push_back(use);
        // A write met earlier in the walk settles the question without asking the service.
        use->knownGlobal = !use->global->writes.empty() || KnownElsewhere(entry);
    }

    LuaLangInterface* service;
    LScopeNode* root;
    std::vector<LScopeNode*> scopes;
    std::unordered_map<std::string, GlobalEntry> globals;
};

// Modules come out in source order with repeats kept, including those from function bodies. Just a
// plain name matches: in `a.require("x")` the callee is an index node and is passed over.
void CollectIncludes(const LNode* node, std::vector<std::string>& modules) {
    switch (node->kind) {
    case kLScope:
        for (const std::unique_ptr<LNode>& child : static_cast<const LScopeNode*>(node)->children)
            CollectIncludes(child.get(), modules);
        break;
    case kLAssign:
        for (const std::unique_ptr<LNode>& target : static_cast<const LAssignNode*>(node)->targets)
            CollectIncludes(target.get(), modules);
        break;
    case kLFuncCall: {
        const auto* call = static_cast<const LFuncCallNode*>(node);
        const LNode* callee = call->callee.get();
        if (callee != nullptr && callee->kind == kLVar && static_cast<const LVarNode*>(callee)->name == "require" &&
            !call->stringArgument.empty())
            modules.push_back(call->stringArgument);
        break;
    }
    default:
        break;
    }
}

} // namespace

void LookupVars(LuaLangInterface* service, LScopeNode* root) {
    if (root == nullptr) return;
    // Destroys the records of an earlier walk, so pointers to them held elsewhere are invalid from
    // here on. The walk then sets the tree's own links again.
    root->globals.clear();
    VarResolver(service, root).Walk(nullptr, root, false);
}

std::vector<std::string> SearchIncludes(const LScopeNode* root) {
    std::vector<std::string> modules;
    if (root != nullptr) CollectIncludes(root, modules);
    return modules;
}

std::string StripStringDelimiters(const std::string& text) {
    // Long brackets lose two characters at each end, quotes one: `[[ab]]` and `"ab"` both give ab.
    // An unfinished `[[a` gives a, and the min keeps substr within range for a lone `[`. Escapes
    // stay as written.
    if (!text.empty() && text[0] == '[') return text.size() < 4 ? text.substr(std::min<size_t>(2, text.size())) : text.substr(2, text.size() - 4);
    return text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
}

LField* FindOrAddField(std::vector<std::unique_ptr<LField>>& fields, const std::string& name) {
    // Compares names one by one, so a name occurs once in a list. The returned pointer stays valid
    // as the list grows, because each field is allocated on its own.
    for (std::unique_ptr<LField>& field : fields)
        if (field->name == name) return field.get();
    fields.push_back(std::make_unique<LField>());
    fields.back()->name = name;
    return fields.back().get();
}
