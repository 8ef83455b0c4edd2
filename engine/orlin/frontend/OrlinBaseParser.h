#pragma once

// The hand-written base of the generated OrlinParser. The 4.9 runtime
// reaches the parser's simulator and a context's parent by dynamic_cast in
// every rule's entry and exit and before every prediction, and both objects
// are of classes derived from the ones it casts to (the simulator is ours,
// the contexts are the grammar's), the slow case of that cast: a tenth of a
// parse. These steps do what the runtime's do, with static casts; a parent
// and a simulator are of those classes by the runtime's own making. And
// every rule leaves through the runtime's finally, which holds its action
// in a std::function copied twice; the rules find this class's finally
// first, which holds the action itself.

#include "Parser.h"
#include "ParserRuleContext.h"
#include "atn/ParserATNSimulator.h"

#include <type_traits>
#include <utility>

class OrlinBaseParser : public antlr4::Parser {
public:
    explicit OrlinBaseParser(antlr4::TokenStream* input) : antlr4::Parser(input) {}

    // The generated rules ask for the simulator by this name.
    template <class T> T* getInterpreter() const {
        if constexpr (std::is_same_v<T, antlr4::atn::ParserATNSimulator>)
            return static_cast<antlr4::atn::ParserATNSimulator*>(_interpreter);
        else
            return antlr4::Parser::getInterpreter<T>();
    }

    // Runs the action when it goes out of scope, as the runtime's does.
    template <class Action> class RuleExit {
    public:
        explicit RuleExit(Action action_) : action(std::move(action_)) {}
        ~RuleExit() { action(); }
        RuleExit(const RuleExit&) = delete;
        RuleExit& operator=(const RuleExit&) = delete;

    private:
        Action action;
    };
    template <class Action> static RuleExit<Action> finally(Action action) {
        return RuleExit<Action>(std::move(action));
    }

    void enterRule(antlr4::ParserRuleContext* context, size_t state, size_t ruleIndex) override;
    // The runtime's exitRule is not virtual; the generated rules call this one.
    void exitRule();
    void enterOuterAlt(antlr4::ParserRuleContext* context, size_t alternative) override;
    void unrollRecursionContexts(antlr4::ParserRuleContext* parentContext) override;
    void pushNewRecursionContext(antlr4::ParserRuleContext* context, size_t state, size_t ruleIndex) override;
    antlr4::Token* consume() override;

protected:
    void addContextToParseTree() override;

private:
    // A context's children came one at a time, and the runtime's vector was
    // made anew at the first, the second and the third: one in fourteen of
    // the blocks a compile takes. The first child makes room for the few
    // most contexts have.
    static void MakeRoomForChildren(antlr4::ParserRuleContext* context) {
        constexpr size_t kChildrenAtFirst = 4;
        if (context->children.capacity() == 0) context->children.reserve(kChildrenAtFirst);
    }
    static antlr4::ParserRuleContext* ParentOf(const antlr4::ParserRuleContext* context) {
        return static_cast<antlr4::ParserRuleContext*>(context->parent);
    }
};
