#pragma once

// The hand-written base of every context of the generated parser, whose
// accessors (ctx->exp(), ctx->NAME(), ctx->type(i)) find these steps
// first. The runtime's steps test every child before the one asked for by
// dynamic_cast, and cast the one they return again; a context is the slow
// case of that cast (a class derived from the one cast to), and the casts
// were a twentieth of a compile. A cast's answer depends on the child's
// dynamic type alone, so it is kept here by type, for each thread; the
// steps return what the runtime's return.

#include "ParserRuleContext.h"
#include "tree/ParseTree.h"
#include "tree/TerminalNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

// The answers of one cast by the dynamic type it was asked of. A table
// this small holds every type a cast meets; were it full, a new type is
// cast each time.
class TreeCastAnswers {
public:
    template <class Cast> bool Answer(const std::type_info& type, Cast cast) {
        size_t slot = (reinterpret_cast<uintptr_t>(&type) >> 4) & (kSlots - 1);
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Slot& kept = slots[slot];
            if (kept.type == &type) return kept.yes;
            if (kept.type != nullptr) continue;
            kept.type = &type;
            kept.yes = cast();
            return kept.yes;
        }
        return cast();
    }

private:
    static constexpr size_t kSlots = 64;
    struct Slot {
        const std::type_info* type = nullptr;
        bool yes = false;
    };
    std::array<Slot, kSlots> slots{};
};

// Whether the tree is a T: the runtime's antlrcpp::is<T*>.
template <class T> bool IsTreeOf(antlr4::tree::ParseTree* tree) {
    thread_local TreeCastAnswers answers;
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
