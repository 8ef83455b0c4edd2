#pragma once

// The hand-written base of every context of the generated parser, whose
// accessors (ctx->exp(), ctx->NAME(), ctx->type(i)) find these steps
// first. The runtime's steps test every child before the one asked for by
// dynamic_cast, and cast the one they return again; a context is the slow
// case of that cast (a class derived from the one cast to), and the casts
// were a twentieth of a compile. A cast's answer depends on the child's
// dynamic type alone, so it is kept by type (TypeAnswers.h); the steps
// return what the runtime's return.

#include "orlin/frontend/TypeAnswers.h"

#include "ParserRuleContext.h"
#include "tree/ParseTree.h"
#include "tree/TerminalNode.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

// Whether the tree is a T: the runtime's antlrcpp::is<T*>.
template <class T> bool IsTreeOf(antlr4::tree::ParseTree* tree) {
    // The children one accessor meets are of a few dozen kinds at most.
    thread_local TypeAnswers<bool, 64> answers;
    return answers.Answer(typeid(*tree), [tree] { return dynamic_cast<T*>(tree) != nullptr; });
}

class OrlinBaseContext : public antlr4::ParserRuleContext {
public:
    using antlr4::ParserRuleContext::ParserRuleContext;

    // The i-th child that is a T, or null.
    template <class T> T* getRuleContext(size_t i) {
        size_t found = 0;
        for (antlr4::tree::ParseTree* child : children)
            if (IsTreeOf<T>(child) && found++ == i) return static_cast<T*>(child);
        return nullptr;
    }

    template <class T> std::vector<T*> getRuleContexts() {
        std::vector<T*> found;
        for (antlr4::tree::ParseTree* child : children)
            if (IsTreeOf<T>(child)) found.push_back(static_cast<T*>(child));
        return found;
    }

    antlr4::tree::TerminalNode* getToken(size_t tokenType, size_t i) override;
    std::vector<antlr4::tree::TerminalNode*> getTokens(size_t tokenType) override;
};
