#pragma once

// Builds the syntax tree of a compile unit's declarations while the parser
// reads them, so that the parse tree of a long script is never alive whole
// beside its syntax tree: each member of a type (field, property, method,
// constructor), each type, each statement and each element of an array
// literal is built as soon as its rule closes, and the parse nodes inside it
// are freed (a statement that may join the name before it is built with its
// block, see MayJoin). The contexts of the built declarations stay
// (empty), and the final visit of the compile unit takes their results
// instead of visiting them; the tree it gives is the one a visit of the whole
// parse tree gives.
//     OrlinParse parse(text, context);
//     DeclarationTreeBuilder early(parse.Parser(), [&] { return parse.HasErrors(); });
//     parse.Parser().addParseListener(&early);
//     auto* unit = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
//     if (early.Failure().empty()) tree = BuildTreeOf(unit, context, early.Creator());
//
// A parse that is abandoned (the fast first try of OrlinParse, which gives up
// by throwing) builds nothing while it unwinds and keeps the nodes of the
// declarations left open; a new parse of the start rule drops the results
// of the one before. A declaration read after a syntax error is built only
// when buildAfterErrors says so (the language services want a tree of
// partial input, script loading none). Builds go through the tree lock, one
// declaration at a time.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "tree/ParseTree.h"
#include "tree/ParseTreeListener.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace antlr4 {
class Parser;
class ParserRuleContext;
} // namespace antlr4

// A tree creator that hands out the results built ahead for contexts whose
// parse subtree is gone, and visits every other context as usual.
class PrebuiltTreeCreator : public OrlinTreeCreator {
public:
    explicit PrebuiltTreeCreator(uint32_t& generatedClassNumber) : OrlinTreeCreator(generatedClassNumber) {}
    antlrcpp::Any visit(antlr4::tree::ParseTree* tree) override;

    void Keep(antlr4::ParserRuleContext* context, antlrcpp::Any&& result);
    void Drop(antlr4::ParserRuleContext* context);
    void Clear() { built.clear(); }

private:
    std::unordered_map<antlr4::tree::ParseTree*, antlrcpp::Any> built;
};

class DeclarationTreeBuilder : public antlr4::tree::ParseTreeListener {
public:
    // The classes of 'new' expressions are numbered from the compile
    // context's count, as a whole build numbers them.
    DeclarationTreeBuilder(antlr4::Parser& parser, uint32_t& generatedClassNumber, std::function<bool()> hasErrors,
                           bool buildAfterErrors = false);
    ~DeclarationTreeBuilder() override;
    DeclarationTreeBuilder(const DeclarationTreeBuilder&) = delete;
    DeclarationTreeBuilder& operator=(const DeclarationTreeBuilder&) = delete;

    void enterEveryRule(antlr4::ParserRuleContext* context) override;
    void exitEveryRule(antlr4::ParserRuleContext* context) override;
    void visitTerminal(antlr4::tree::TerminalNode* node) override;
    void visitErrorNode(antlr4::tree::ErrorNode* node) override;

    // The builder for the final visit of the start rule's context.
    PrebuiltTreeCreator& Creator() { return creator; }
    // Why an early build failed, as BuildTreeOf words it; empty when none
    // did. After a failure nothing more is built ahead.
    const std::string& Failure() const { return failure; }

private:
    // A declaration being read: the tracker that held the parser's nodes
    // when it began, while the parser's own tracker collects its inner nodes.
    // And the declarations inside it that were built.
    // tracking: the parser's own tracker collects the inner nodes (a
    // statement's only once its alternative's context is made).
    struct Open {
        antlr4::ParserRuleContext* context;
        antlr4::tree::ParseTreeTracker outer;
        std::vector<antlr4::ParserRuleContext*> builtInside;
        bool tracking = true;
    };
    enum class Kind { None, Declaration, Statement, Element };

    static Kind KindOf(antlr4::ParserRuleContext* context);
    // The open statement's nodes are collected from here on, its context
    // now the alternative's, labelled.
    void TakeOverNodes(antlr4::ParserRuleContext* labelled);

    // Gives the parser back the nodes it held when the innermost open
    // declaration began, and returns those made since.
    antlr4::tree::ParseTreeTracker CloseInnermost();
    void Restart();
    bool Builds() const;
    // False after a failure, which Failure() then gives.
    bool Build(antlr4::ParserRuleContext* context);

    antlr4::Parser& parser;
    std::function<bool()> hasErrors;
    bool buildAfterErrors;
    PrebuiltTreeCreator creator;
    std::vector<Open> open;
    // The inner nodes of declarations not built: their contexts still
    // point at them.
    std::vector<antlr4::tree::ParseTreeTracker> kept;
    std::string failure;
};
