/*
 * Moves the current context, _ctx, down and up the parse tree as rules start and end. An ordinary
 * rule's context joins its parent's children on entry, and exit steps back to that parent. A
 * left-recursive rule's context joins them only when the recursion is unrolled, since each further
 * operator wraps what was parsed so far.
 */
#include "orlin/frontend/OrlinBaseParser.h"

#include "TokenStream.h"

void OrlinBaseParser::addContextToParseTree() {
    if (_ctx->parent == nullptr) return;
    antlr4::ParserRuleContext* parent = ParentOf(_ctx);
    MakeRoomForChildren(parent);
    parent->addChild(_ctx);
}

antlr4::Token* OrlinBaseParser::consume() {
    if (_buildParseTrees) MakeRoomForChildren(_ctx);
    return antlr4::Parser::consume();
}

void OrlinBaseParser::pushNewRecursionContext(antlr4::ParserRuleContext* context, size_t state,
                                              size_t ruleIndex) {
    // The runtime adds the context parsed so far as the new one's first child.
    if (_buildParseTrees) MakeRoomForChildren(context);
    antlr4::Parser::pushNewRecursionContext(context, state, ruleIndex);
}

void OrlinBaseParser::enterRule(antlr4::ParserRuleContext* context, size_t state, size_t /*ruleIndex*/) {
    setState(state);
    _ctx = context;
    _ctx->start = _input->LT(1);
    if (_buildParseTrees) addContextToParseTree();
    if (!_parseListeners.empty()) triggerEnterRuleEvent();
}

void OrlinBaseParser::exitRule() {
    // Past EOF there is no token before: EOF itself is the stop.
    _ctx->stop = _matchedEOF ? _input->LT(1) : _input->LT(-1);
    if (!_parseListeners.empty()) triggerExitRuleEvent();
    // Read from the context being left, so before _ctx moves on.
    setState(_ctx->invokingState);
    _ctx = ParentOf(_ctx);
}

void OrlinBaseParser::enterOuterAlt(antlr4::ParserRuleContext* context, size_t alternative) {
    context->setAltNumber(alternative);
    // A labelled alternative's context takes the place of the rule's own in
    // the parent's children.
    if (_buildParseTrees && _ctx != context && _ctx->parent != nullptr) {
        antlr4::ParserRuleContext* parent = ParentOf(_ctx);
        // No token of the rule is consumed yet, so the last child is still the one enterRule
        // added.
        parent->removeLastChild();
        parent->addChild(context);
    }
    _ctx = context;
}

void OrlinBaseParser::unrollRecursionContexts(antlr4::ParserRuleContext* parentContext) {
    _precedenceStack.pop_back();
    _ctx->stop = _input->LT(-1);
    // Kept because _ctx moves on below: for a + b + c this is the whole sum.
    antlr4::ParserRuleContext* made = _ctx;
    if (_parseListeners.empty()) {
        _ctx = parentContext;
    } else {
        while (_ctx != parentContext) {
            triggerExitRuleEvent();
            _ctx = ParentOf(_ctx);
        }
    }
    made->parent = parentContext;
    // Without a parent the rule was the outermost.
    if (!_buildParseTrees || parentContext == nullptr) return;
    MakeRoomForChildren(parentContext);
    parentContext->addChild(made);
}
