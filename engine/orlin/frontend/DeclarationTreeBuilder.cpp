#include "orlin/frontend/DeclarationTreeBuilder.h"

#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/TreeResults.h"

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

bool PrebuiltTreeCreator::Extend(antlr4::tree::ParseTree* context, antlrcpp::Any&& result) {
    auto found = built.find(context);
    if (found == built.end()) return false;
    // A list of statements' nodes, as a block appends them: a list's nodes
    // all, a node, nothing else.
    antlrcpp::Any& held = found->second;
    if (!held.is<orlin_tree::NodeList>()) {
        orlin_tree::NodeList nodes;
        if (orlin_tree::NodePtr node = orlin_tree::TakeNode(std::move(held))) nodes.push_back(std::move(node));
        held = antlrcpp::Any(std::move(nodes));
    }
    orlin_tree::NodeList& nodes = held.as<orlin_tree::NodeList>();
    if (result.is<orlin_tree::NodeList>()) {
        for (orlin_tree::NodePtr& node : result.as<orlin_tree::NodeList>()) nodes.push_back(std::move(node));
    } else if (orlin_tree::NodePtr node = orlin_tree::TakeNode(std::move(result))) {
        nodes.push_back(std::move(node));
    }
    return true;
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
    if (watching) kept.push_back(EndWatch());
    while (!open.empty()) {
        for (antlr4::tree::ParseTreeTracker& nodes : open.back().adopted) kept.push_back(std::move(nodes));
        kept.push_back(std::move(open.back().bareNodes));
        kept.push_back(CloseInnermost());
    }
    for (antlr4::tree::ParseTreeTracker& nodes : kept) nodes.reset();
    for (antlr4::tree::ParseTreeTracker& nodes : closing) nodes.reset();
}

antlr4::tree::ParseTreeTracker DeclarationTreeBuilder::CloseInnermost() {
    antlr4::tree::ParseTreeTracker inner;
    std::swap(inner, parser.getTreeTracker());
    std::swap(parser.getTreeTracker(), open.back().outer);
    open.pop_back();
    return inner;
}

void DeclarationTreeBuilder::Restart() {
    creator.Clear();
    // A new parse of the start rule: the parser freed its own nodes, a
    // watch of the last one included.
    if (watching) parked.reset();
    watching = false;
    for (antlr4::tree::ParseTreeTracker& nodes : kept) nodes.reset();
    kept.clear();
    for (antlr4::tree::ParseTreeTracker& nodes : closing) nodes.reset();
    closing.clear();
    failure.clear();
}

void DeclarationTreeBuilder::Watch() {
    watching = true;
    std::swap(parked, parser.getTreeTracker());
}

antlr4::tree::ParseTreeTracker DeclarationTreeBuilder::EndWatch() {
    antlr4::tree::ParseTreeTracker watched;
    std::swap(watched, parser.getTreeTracker());
    std::swap(parser.getTreeTracker(), parked);
    watching = false;
    return watched;
}

void DeclarationTreeBuilder::Adopt(antlr4::tree::ParseTreeTracker&& nodes) {
    if (open.empty()) kept.push_back(std::move(nodes));
    else open.back().adopted.push_back(std::move(nodes));
}

void DeclarationTreeBuilder::FreeLater(antlr4::tree::ParseTreeTracker&& nodes) {
    closing.push_back(std::move(nodes));
}

void DeclarationTreeBuilder::FreeLater(std::vector<antlr4::tree::ParseTreeTracker>&& nodes) {
    for (antlr4::tree::ParseTreeTracker& each : nodes) closing.push_back(std::move(each));
    nodes.clear();
}

void DeclarationTreeBuilder::Step(antlr4::ParserRuleContext* parent) {
    for (antlr4::tree::ParseTreeTracker& nodes : closing) nodes.reset();
    closing.clear();
    if (watching) {
        antlr4::tree::ParseTreeTracker watched = EndWatch();
        Adopt(std::move(watched));
    }
    if (parent != nullptr) NoteAlternative(parent);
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
    const Kind kind = KindOf(context);
    // The watch after the statement before holds this one's bare context.
    antlr4::tree::ParseTreeTracker bareNodes;
    if (watching && kind == Kind::Statement) bareNodes = EndWatch();
    Step(static_cast<antlr4::ParserRuleContext*>(context->parent));
    if (kind == Kind::None) return;
    const bool statement = kind == Kind::Statement;
    open.push_back({context, {}, {}, statement ? context : nullptr, !statement, std::move(bareNodes), {}});
    // The context itself was made before its rule began: it stays with the
    // nodes of its parent.
    std::swap(open.back().outer, parser.getTreeTracker());
}

void DeclarationTreeBuilder::visitTerminal(antlr4::tree::TerminalNode* node) {
    Step(static_cast<antlr4::ParserRuleContext*>(node->parent));
}

void DeclarationTreeBuilder::visitErrorNode(antlr4::tree::ErrorNode* node) {
    Step(static_cast<antlr4::ParserRuleContext*>(node->parent));
}

void DeclarationTreeBuilder::NoteAlternative(antlr4::ParserRuleContext* labelled) {
    if (open.empty() || open.back().labelled) return;
    // From the alternative's first token or inner rule on, the context they
    // stand in is the statement.
    open.back().context = labelled;
    open.back().labelled = true;
}

bool DeclarationTreeBuilder::JoinRun(Open& statement, antlrcpp::Any& result, antlr4::tree::ParseTreeTracker& inner) {
    antlr4::ParserRuleContext* const alternative = statement.context;
    auto* parent = static_cast<antlr4::ParserRuleContext*>(alternative->parent);
    // Right behind it, with nothing between (an error's node would stand
    // there), and holding results: a statement built before.
    if (parent == nullptr || parent->children.size() < 2 || parent->children.back() != alternative) return false;
    antlr4::tree::ParseTree* before = parent->children[parent->children.size() - 2];
    if (!before->children.empty() || dynamic_cast<OrlinParser::StatContext*>(before) == nullptr ||
        !creator.Extend(before, std::move(result)))
        return false;
    parent->children.pop_back();
    FreeLater(std::move(inner));
    FreeLater(std::move(statement.bareNodes));
    FreeLater(std::move(statement.adopted));
    return true;
}

antlr4::ParserRuleContext* DeclarationTreeBuilder::PutBareInPlace(Open& statement,
                                                                  antlr4::tree::ParseTreeTracker&& inner) {
    antlr4::ParserRuleContext* const alternative = statement.context;
    auto* parent = static_cast<antlr4::ParserRuleContext*>(alternative->parent);
    // Without an alternative of its own (a syntax error), or not where the
    // parser put it, the statement's context stays.
    if (statement.bare == alternative || parent == nullptr || parent->children.empty() ||
        parent->children.back() != alternative)
        return alternative;
    parent->children.back() = statement.bare;
    FreeLater(std::move(inner));
    return statement.bare;
}

void DeclarationTreeBuilder::exitEveryRule(antlr4::ParserRuleContext* context) {
    Step(nullptr);
    // A statement that ends before any node of its own began (a syntax
    // error) ends in the context it has.
    if (!open.empty() && !open.back().labelled && context->getRuleIndex() == OrlinParser::RuleStat)
        open.back().context = context;
    // A declaration whose rule never got to its end (a listener after this
    // one stopped the parse as the rule began) closes with its parent.
    while (!open.empty() && open.back().context != context && open.back().context->parent == context) {
        for (antlr4::tree::ParseTreeTracker& nodes : open.back().adopted) kept.push_back(std::move(nodes));
        kept.push_back(std::move(open.back().bareNodes));
        kept.push_back(CloseInnermost());
    }
    if (open.empty() || open.back().context != context) return;
    Open closed{context, {}, std::move(open.back().builtInside), open.back().bare, open.back().labelled,
                std::move(open.back().bareNodes), std::move(open.back().adopted)};
    antlr4::tree::ParseTreeTracker inner = CloseInnermost();
    const bool statement = closed.bare != nullptr;
    antlrcpp::Any result;
    if (!Builds() || MayJoin(context) || !Build(context, result)) {
        for (antlr4::tree::ParseTreeTracker& nodes : closed.adopted) kept.push_back(std::move(nodes));
        kept.push_back(std::move(inner));
        Adopt(std::move(closed.bareNodes));
        if (statement) Watch();
        return;
    }
    // The inner declarations' results went into this one's; whatever of them
    // the visit did not take goes with their contexts.
    for (antlr4::ParserRuleContext* declaration : closed.builtInside) creator.Drop(declaration);
    if (statement && JoinRun(closed, result, inner)) {
        Watch();
        return;
    }
    antlr4::ParserRuleContext* const holder = statement ? PutBareInPlace(closed, std::move(inner)) : context;
    if (holder == context) {
        context->children.clear();
        context->children.shrink_to_fit();
        // An alternative's context is among the statement's own nodes.
        if (statement && closed.bare != context) Adopt(std::move(inner));
        else FreeLater(std::move(inner));
    }
    FreeLater(std::move(closed.adopted));
    // The bare context now stands among its parent's nodes.
    Adopt(std::move(closed.bareNodes));
    creator.Keep(holder, std::move(result));
    if (!open.empty()) open.back().builtInside.push_back(holder);
    if (statement) Watch();
}

bool DeclarationTreeBuilder::Build(antlr4::ParserRuleContext* context, antlrcpp::Any& result) {
    failure = BuildUnderTreeLock(context, creator, result);
    return failure.empty();
}
