#include "orlin/frontend/DeclarationTreeBuilder.h"

#include "orlin/frontend/OrlinSyntaxTree.h"

#include "OrlinParser.h"

#include <exception>
#include <utility>

antlrcpp::Any PrebuiltTreeCreator::visit(antlr4::tree::ParseTree* tree) {
    // Every node of a declaration comes here while it is built; only a
    // context emptied by its build can have a result kept.
    if (built.empty() || !tree->children.empty()) return OrlinTreeCreator::visit(tree);
    auto found = built.find(tree);
    if (found == built.end()) return OrlinTreeCreator::visit(tree);
    antlrcpp::Any result = std::move(found->second);
    built.erase(found);
    return result;
}

void PrebuiltTreeCreator::Keep(antlr4::ParserRuleContext* context, antlrcpp::Any&& result) {
    built.insert_or_assign(context, std::move(result));
}

void PrebuiltTreeCreator::Drop(antlr4::ParserRuleContext* context) {
    built.erase(context);
}

namespace {

// The rules whose contexts the tree creator reaches only through visit(),
// and only where they stand: a type of the unit, or a member of a type.
bool IsDeclaration(antlr4::ParserRuleContext* context) {
    if (context->parent == nullptr) return false;
    const size_t rule = context->getRuleIndex();
    switch (static_cast<antlr4::RuleContext*>(context->parent)->getRuleIndex()) {
    case OrlinParser::RuleCompileUnit:
        return rule == OrlinParser::RuleEnumDef || rule == OrlinParser::RuleInterfaceDef ||
               rule == OrlinParser::RuleClassDef || rule == OrlinParser::RuleExtensionDef ||
               rule == OrlinParser::RuleStructDef;
    case OrlinParser::RuleClassDef:
    case OrlinParser::RuleStructDef:
    case OrlinParser::RuleInterfaceDef:
    case OrlinParser::RuleExtensionDef:
        return rule == OrlinParser::RuleVariable || rule == OrlinParser::RuleClassfield ||
               rule == OrlinParser::RuleFunction || rule == OrlinParser::RuleTplfunction ||
               rule == OrlinParser::RuleConstructor || rule == OrlinParser::RuleIfunction ||
               rule == OrlinParser::RuleIclassfield;
    default:
        return false;
    }
}

// A statement that begins with a parenthesised expression may join the
// name before it (TreeCreatorStatements.cpp): the join reads its parse
// nodes, so it is built with its block.
bool MayJoin(antlr4::ParserRuleContext* statement) {
    auto* outer = dynamic_cast<OrlinParser::OuterfunctioncallContext*>(statement);
    if (outer == nullptr) return false;
    OrlinParser::FunctioncallOrIndexContext* head = outer->functioncallOrIndex();
    if (dynamic_cast<OrlinParser::FexpContext*>(head) != nullptr) return true;
    auto* member = dynamic_cast<OrlinParser::IndexNameOrVarContext*>(head);
    return member != nullptr && dynamic_cast<OrlinParser::FexpContext*>(member->functioncallOrIndex()) != nullptr;
}

} // namespace

DeclarationTreeBuilder::DeclarationTreeBuilder(antlr4::Parser& parser_, uint32_t& generatedClassNumber,
                                               std::function<bool()> hasErrors_, bool buildAfterErrors_)
    : parser(parser_), hasErrors(std::move(hasErrors_)), buildAfterErrors(buildAfterErrors_),
      creator(generatedClassNumber) {}

DeclarationTreeBuilder::~DeclarationTreeBuilder() {
    while (!open.empty()) kept.push_back(CloseInnermost());
    for (antlr4::tree::ParseTreeTracker& nodes : kept) nodes.reset();
}

antlr4::tree::ParseTreeTracker DeclarationTreeBuilder::CloseInnermost() {
    antlr4::tree::ParseTreeTracker inner;
    if (!open.back().tracking) {
        open.pop_back();
        return inner;
    }
    std::swap(inner, parser.getTreeTracker());
    std::swap(parser.getTreeTracker(), open.back().outer);
    open.pop_back();
    return inner;
}

void DeclarationTreeBuilder::Restart() {
    creator.Clear();
    for (antlr4::tree::ParseTreeTracker& nodes : kept) nodes.reset();
    kept.clear();
    failure.clear();
}

bool DeclarationTreeBuilder::Builds() const {
    // An abandoned parse calls the exits of its open rules while it unwinds.
    if (std::uncaught_exceptions() > 0 || !failure.empty()) return false;
    return buildAfterErrors || !hasErrors();
}

DeclarationTreeBuilder::Kind DeclarationTreeBuilder::KindOf(antlr4::ParserRuleContext* context) {
    if (IsDeclaration(context)) return Kind::Declaration;
    if (context->parent == nullptr) return Kind::None;
    // Statements and array elements: a single method or literal can be
    // most of a script.
    switch (context->getRuleIndex()) {
    case OrlinParser::RuleStat:
        return Kind::Statement;
    case OrlinParser::RuleEntry:
        return Kind::Element;
    default:
        return Kind::None;
    }
}

void DeclarationTreeBuilder::enterEveryRule(antlr4::ParserRuleContext* context) {
    // The start rule (a unit or a statement list) begins a new parse.
    if (context->parent == nullptr) {
        Restart();
        return;
    }
    TakeOverNodes(static_cast<antlr4::ParserRuleContext*>(context->parent));
    const Kind kind = KindOf(context);
    if (kind == Kind::None) return;
    open.push_back({context, {}, {}, kind != Kind::Statement});
    // The context itself was made before its rule began: it stays with the
    // nodes of its parent.
    if (open.back().tracking) std::swap(open.back().outer, parser.getTreeTracker());
}

void DeclarationTreeBuilder::visitTerminal(antlr4::tree::TerminalNode* node) {
    TakeOverNodes(static_cast<antlr4::ParserRuleContext*>(node->parent));
}

void DeclarationTreeBuilder::visitErrorNode(antlr4::tree::ErrorNode* node) {
    TakeOverNodes(static_cast<antlr4::ParserRuleContext*>(node->parent));
}

void DeclarationTreeBuilder::TakeOverNodes(antlr4::ParserRuleContext* labelled) {
    if (open.empty() || open.back().tracking) return;
    // A statement's rule makes the context of its alternative after it has
    // begun, among the nodes that a build frees; from the alternative's first
    // token or inner rule on, that context is the statement (the first of
    // its nodes stays with the parent).
    open.back().context = labelled;
    open.back().tracking = true;
    std::swap(open.back().outer, parser.getTreeTracker());
}

void DeclarationTreeBuilder::exitEveryRule(antlr4::ParserRuleContext* context) {
    // A statement that ends before any node of its own began (a syntax
    // error) ends in the context it has.
    if (!open.empty() && !open.back().tracking && context->getRuleIndex() == OrlinParser::RuleStat)
        open.back().context = context;
    // A declaration whose rule never got to its end (a listener after this
    // one stopped the parse as the rule began) closes with its parent.
    while (!open.empty() && open.back().context != context && open.back().context->parent == context)
        kept.push_back(CloseInnermost());
    if (open.empty() || open.back().context != context) return;
    const std::vector<antlr4::ParserRuleContext*> builtInside = std::move(open.back().builtInside);
    antlr4::tree::ParseTreeTracker inner = CloseInnermost();
    if (!Builds() || MayJoin(context) || !Build(context)) {
        kept.push_back(std::move(inner));
        return;
    }
    // The inner declarations' results went into this one's; whatever of them
    // the visit did not take goes with their contexts.
    for (antlr4::ParserRuleContext* declaration : builtInside) creator.Drop(declaration);
    if (!open.empty()) open.back().builtInside.push_back(context);
    context->children.clear();
    context->children.shrink_to_fit();
    inner.reset();
}

bool DeclarationTreeBuilder::Build(antlr4::ParserRuleContext* context) {
    antlrcpp::Any result;
    failure = BuildUnderTreeLock(context, creator, result);
    if (!failure.empty()) return false;
    creator.Keep(context, std::move(result));
    return true;
}
