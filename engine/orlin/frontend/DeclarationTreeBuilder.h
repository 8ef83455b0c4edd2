#pragma once

// Builds the syntax tree of a compile unit's declarations while the parser
// reads them, so that the parse tree of a long script is never alive whole
// beside its syntax tree: each member of a type (field, property, method,
// constructor), each type, each statement and each element of an array
// literal is built as soon as its rule closes, and the parse nodes inside it
// are freed (a statement that may join the name before it is built with its
// block, see MayJoin). The contexts of the built declarations stay
// (empty; of a statement only the context its rule began with, before its
// alternative's replaced it), and the final visit of the compile unit takes their results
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
    // Adds a statement's result to the statements' results the context
    // holds (a list of their nodes from then on); false when it holds none.
    bool Extend(antlr4::tree::ParseTree* context, antlrcpp::Any&& result);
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
    // A statement's rule makes the context of its alternative after it has
    // begun: bare is the context the rule began with, and context the
    // alternative's once labelled says it is known; every node from the
    // alternative's context on is the statement's own. After a statement
    // before it in the same place, the bare context was made into a tracker
    // of its own, bareNodes.
    struct Open {
        antlr4::ParserRuleContext* context;
        antlr4::tree::ParseTreeTracker outer;
        std::vector<antlr4::ParserRuleContext*> builtInside;
        antlr4::ParserRuleContext* bare = nullptr;
        bool labelled = true;
        antlr4::tree::ParseTreeTracker bareNodes;
        // Nodes made inside it that went to trackers of their own.
        std::vector<antlr4::tree::ParseTreeTracker> adopted;
    };
    enum class Kind { None, Declaration, Statement, Element };

    static Kind KindOf(antlr4::ParserRuleContext* context);
    // Every step of the parser: the nodes waiting to go are freed, a watch
    // ends, and the open statement's alternative is noted.
    void Step(antlr4::ParserRuleContext* parent);
    // The open statement's context is the alternative's, labelled, once a
    // node of its own begins.
    void NoteAlternative(antlr4::ParserRuleContext* labelled);
    // A watch, from a statement's end to the parser's next step, gives the
    // nodes made meanwhile (the next statement's bare context) a tracker of
    // their own; parked holds the parser's meanwhile. EndWatch returns the
    // watching tracker.
    void Watch();
    antlr4::tree::ParseTreeTracker EndWatch();
    // The nodes live as long as the innermost open declaration's, or to the
    // end without one.
    void Adopt(antlr4::tree::ParseTreeTracker&& nodes);
    // Freed at the parser's next step: it still reads the context that
    // closes as its rule ends.
    void FreeLater(antlr4::tree::ParseTreeTracker&& nodes);
    void FreeLater(std::vector<antlr4::tree::ParseTreeTracker>&& nodes);
    // A built statement right behind the one that holds the results of the
    // statements before it adds its result there and leaves its parent; its
    // nodes go. False when the statement before it holds none.
    bool JoinRun(Open& statement, antlrcpp::Any& result, antlr4::tree::ParseTreeTracker& inner);
    // Otherwise the built statement's bare context takes the place of its
    // alternative's among the parent's children, to hold its result, and
    // the alternative's nodes go. The context that holds the result: the
    // alternative's when it cannot be replaced.
    antlr4::ParserRuleContext* PutBareInPlace(Open& statement, antlr4::tree::ParseTreeTracker&& inner);

    // Gives the parser back the nodes it held when the innermost open
    // declaration began, and returns those made since.
    antlr4::tree::ParseTreeTracker CloseInnermost();
    void Restart();
    bool Builds() const;
    // False after a failure, which Failure() then gives.
    bool Build(antlr4::ParserRuleContext* context, antlrcpp::Any& result);

    antlr4::Parser& parser;
    std::function<bool()> hasErrors;
    bool buildAfterErrors;
    PrebuiltTreeCreator creator;
    std::vector<Open> open;
    // The inner nodes of declarations not built: their contexts still
    // point at them.
    std::vector<antlr4::tree::ParseTreeTracker> kept;
    std::vector<antlr4::tree::ParseTreeTracker> closing;
    antlr4::tree::ParseTreeTracker parked;
    bool watching = false;
    std::string failure;
};

