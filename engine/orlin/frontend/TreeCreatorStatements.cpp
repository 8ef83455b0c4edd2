// The tree creator's blocks and statements. Assignment operators other than
// '=' and the '++'/'--' statements become method calls on their target.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/DecodeEscape.h"
#include "orlin/frontend/TreeResults.h"

#include "platform/wxString.h"

using namespace orlin_tree;

namespace {

// The result doubles as the choice in BuildAssignment: a name means a method call on the target,
// null means an AssignNode. A missing operator context reads as type 0 through FirstTokenType, so
// it too ends at the default.
const char* CompoundMethod(size_t token) {
    switch (token) {
    case OrlinParser::T30: return "AddAssign";
    case OrlinParser::T31: return "SubAssign";
    case OrlinParser::T33: return "MulAssign";
    case OrlinParser::T32: return "DivAssign";
    case OrlinParser::TAM: return "ModAssign";
    case OrlinParser::TASL: return "ShlAssign";
    case OrlinParser::TASR: return "ShrAssign";
    case OrlinParser::TABA: return "BandAssign";
    case OrlinParser::TABO: return "BorAssign";
    case OrlinParser::TAP: return "XorAssign";
    default: return nullptr; // '=' and anything recovery left: the plain assignment
    }
}

} // namespace

NodePtr OrlinTreeCreator::BuildAssignment(antlr4::ParserRuleContext* statement, OrlinParser::AssigntokenContext* op,
                                          OrlinParser::ExpContext* value,
                                          OrlinParser::FunctioncallOrIndexContext* target) {
    const char* method = CompoundMethod(FirstTokenType(op));
    if (method == nullptr) {
        // The node is held by its unique_ptr while target and value are visited, so a throw from
        // either visit frees what has been built so far.
        auto assign = std::make_unique<AssignNode>(SourceSpan::FromContext(statement));
        assign->target = AsNodePointer(target).release();
        assign->value = AsNodePointer(value).release();
        return assign;
    }
    NodeList args;
    args.push_back(AsNodePointer(value));
    NodePtr object = AsNodePointer(target);
    // For 'a += b' this gives a.AddAssign(b): the member access a.AddAssign is given the span of
    // 'a' alone, while the call spans the whole statement. The operand is the one argument.
    return MemberCall(std::move(object), method, SpanOf(target), SourceSpan::FromContext(statement),
                      std::move(args));
}

NodePtr OrlinTreeCreator::BuildIncDec(antlr4::ParserRuleContext* statement,
                                      OrlinParser::OperatorUnaryPostStatContext* op,
                                      OrlinParser::FunctioncallOrIndexContext* target) {
    const size_t token = FirstTokenType(op);
    const char* method = token == OrlinParser::T24 ? "Dec" : token == OrlinParser::T26 ? "Inc" : "";
    // Both the member access and the call get the whole statement's span here, unlike a compound
    // assignment, whose member access covers only the target.
    const SourceSpan span = SourceSpan::FromContext(statement);
    return MemberCall(AsNodePointer(target), method, span, span, NodeList());
}

NodeList OrlinTreeCreator::BuildVarDefNodes(OrlinParser::VariableContext* context) {
    // One declaration can declare several variables, so the result is a list. The owners are typed
    // by VarDefNode and can't be copied, so the move iterators are what lets each convert to a
    // NodePtr.
    std::vector<std::unique_ptr<VarDefNode>> declarations = BuildDeclarators<VarDefNode>(context);
    return NodeList(std::make_move_iterator(declarations.begin()), std::make_move_iterator(declarations.end()));
}

std::unique_ptr<BlockNode> OrlinTreeCreator::BuildBlock(OrlinParser::BlockContext* context) {
    // A missing block becomes an empty one without a span, never null, so the bodies that visitIf
    // and visitFor take from here can be used without a null check.
    if (context == nullptr) return std::make_unique<BlockNode>();
    auto block = std::make_unique<BlockNode>(SourceSpan::FromContext(context));
    AppendStatements(block->statements, context->stat(), true);
    return block;
}

namespace {

bool IsNameOrMember(const INode* node) {
    // Any other node before the parenthesis blocks the join: after 'f(); (x);' the last statement
    // is a call, so '(x)' stays a statement of its own.
    return node != nullptr && (node->tag == kTagIndexNode || node->tag == kTagVarNode);
}

// 'print; ("x");' is the call print("x"), and 'a.b; (c).d;' is a.b(c).d: a
// statement that begins with a parenthesised expression is joined to a bare
// name or member access just before it. False when the statement does not
// join; then it stands on its own.
bool Join(std::vector<INode*>& statements, OrlinParser::StatContext* stat, NodePtr& node) {
    // On every path that returns false, neither the list nor node has been changed, so the caller
    // can still append node as usual.
    auto* outer = dynamic_cast<OrlinParser::OuterfunctioncallContext*>(stat);
    if (outer == nullptr || statements.empty() || !IsNameOrMember(statements.back())) return false;
    OrlinParser::FunctioncallOrIndexContext* head = outer->functioncallOrIndex();
    const SourceSpan span = SourceSpan::FromContext(stat);
    // First shape: the whole head is the parenthesised expression, as in 'print; ("x");'. The node
    // already built for it becomes the single argument; a null node gives a call without
    // arguments.
    if (dynamic_cast<OrlinParser::FexpContext*>(head) != nullptr) {
        auto call = std::make_unique<FunctionCallNode>(span);
        if (node != nullptr) Append(call->args, std::move(node));
        // The argument is appended before the callee is taken over, because that append may
        // allocate and throw. From here nothing throws, so the previous statement passes from the
        // list to the call without being freed twice or lost.
        call->callee = statements.back();
        statements.back() = call.release();
        return true;
    }
    auto* member = dynamic_cast<OrlinParser::IndexNameOrVarContext*>(head);
    // Second shape: a member access whose direct object is the parenthesised expression, as in
    // '(c).d'. A longer chain such as '(c).d.e' has another access in between and is not joined.
    // The tag test is what makes the static_cast below valid.
    if (member == nullptr || dynamic_cast<OrlinParser::FexpContext*>(member->functioncallOrIndex()) == nullptr ||
        node == nullptr || node->tag != kTagIndexNode)
        return false;
    auto* access = static_cast<IndexNode*>(node.get());
    // Both new nodes are allocated before anything is taken out of node or the list, so a failed
    // allocation leaves the two statements as they were.
    auto call = std::make_unique<FunctionCallNode>(span);
    auto joined = std::make_unique<IndexNode>(span);
    // The exchange leaves null behind in the old access, so that freeing it later does not also
    // free the object that is now the call's argument. The index is moved out the same way.
    if (access->object != nullptr) Append(call->args, NodePtr(std::exchange(access->object, nullptr)));
    joined->index = std::exchange(access->index, nullptr);
    joined->isMember = access->isMember;
    call->callee = statements.back();
    statements.back() = nullptr; // the call owns it now
    // For 'a.b; (c).d;' the result is an access to d whose object is the call with callee a.b and
    // argument c. It replaces a.b in the list, so two statements become one.
    joined->object = call.release();
    statements.back() = joined.release();
    node.reset();
    return true;
}

} // namespace

void OrlinTreeCreator::AppendStatements(std::vector<INode*>& statements,
                                        const std::vector<OrlinParser::StatContext*>& stats, bool join) {
    for (OrlinParser::StatContext* stat : stats) {
        // The statement is visited before any joining is tried, because Join takes its argument,
        // or the access it splits up, from the finished node.
        antlrcpp::Any result = visit(stat);
        // A variable declaration gives a NodeList, which is spread into the statements one node at
        // a time and never offered to Join.
        if (result.is<NodeList>()) {
            AppendAll(statements, std::move(result.as<NodeList>()));
            continue;
        }
        NodePtr node = TakeNode(std::move(result));
        // A joined access can be joined again: 'a; (b).c; (d);' first becomes a(b).c, which is
        // still a member access, and then a(b).c(d). A joined plain call ends the chain, since a
        // call is no name or member.
        if (join && Join(statements, stat, node)) continue;
        // A visit that gave no node adds nothing, so a statement that produced none leaves no null
        // entry behind.
        if (node != nullptr) Append(statements, std::move(node));
    }
}

antlrcpp::Any OrlinTreeCreator::visitBlock(OrlinParser::BlockContext* context) {
    return NodeResult(BuildBlock(context));
}

antlrcpp::Any OrlinTreeCreator::visitReturn(OrlinParser::ReturnContext* context) {
    auto node = std::make_unique<ReturnNode>(SourceSpan::FromContext(context));
    node->value = AsNodePointer(context->exp()).release();
    // A yield token made up by the parser's recovery does not count, so only one really written
    // sets the flag.
    node->isYield = Present(context->isYield) ? 1 : 0;
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitVardef(OrlinParser::VardefContext* context) {
    // An empty list rather than an empty result keeps the kind the same in both cases;
    // AppendStatements then simply adds nothing.
    if (context->variable() == nullptr) return antlrcpp::Any(NodeList());
    return antlrcpp::Any(BuildVarDefNodes(context->variable()));
}

antlrcpp::Any OrlinTreeCreator::visitOuterfunctioncall(OrlinParser::OuterfunctioncallContext* context) {
    // One grammar rule covers three statements: increment or decrement, assignment, and a bare
    // expression. The last passes the inner visit's result through unchanged, which is the node
    // Join may then attach to the statement before.
    if (context->postfix != nullptr)
        return NodeResult(BuildIncDec(context, context->postfix, context->functioncallOrIndex()));
    if (context->value != nullptr)
        return NodeResult(
            BuildAssignment(context, context->assigntoken(), context->value, context->functioncallOrIndex()));
    return VisitOrEmpty(context->functioncallOrIndex());
}

antlrcpp::Any OrlinTreeCreator::visitAssign(OrlinParser::AssignContext* context) {
    return NodeResult(BuildAssignment(context, context->assigntoken(), context->exp(), context->functioncallOrIndex()));
}

antlrcpp::Any OrlinTreeCreator::visitPostOp(OrlinParser::PostOpContext* context) {
    return NodeResult(BuildIncDec(context, context->operatorUnaryPostStat(), context->target));
}

antlrcpp::Any OrlinTreeCreator::visitBreak(OrlinParser::BreakContext* context) {
    auto node = std::make_unique<BreakNode>(SourceSpan::FromContext(context));
    node->isYield = Present(context->isYield) ? 1 : 0;
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitContinue(OrlinParser::ContinueContext* context) {
    return NodeResult(std::make_unique<ContinueNode>(SourceSpan::FromContext(context)));
}

namespace {

template <class Context> NodePtr LoopNode(Context* context, NodePtr condition, NodePtr body, uint8_t isDoWhile) {
    // The operands come in as owners and are released only once the node exists, so they are freed
    // if this allocation throws.
    auto node = std::make_unique<WhileNode>(SourceSpan::FromContext(context));
    node->condition = condition.release();
    node->body = body.release();
    node->isDoWhile = isDoWhile;
    return node;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitWhile(OrlinParser::WhileContext* context) {
    // Condition and body are taken in separate statements because C++ does not fix the order in
    // which call arguments are evaluated; this way the condition is always visited first.
    NodePtr condition = AsNodePointer(context->exp());
    NodePtr body = AsNodePointer(context->block());
    return NodeResult(LoopNode(context, std::move(condition), std::move(body), 0));
}

antlrcpp::Any OrlinTreeCreator::visitDowhile(OrlinParser::DowhileContext* context) {
    // The condition is visited before the body here as well, although it is written after it; the
    // flag passed as 1 is what tells the two loops apart in the tree.
    NodePtr condition = AsNodePointer(context->exp());
    NodePtr body = AsNodePointer(context->block());
    return NodeResult(LoopNode(context, std::move(condition), std::move(body), 1));
}

antlrcpp::Any OrlinTreeCreator::visitIf(OrlinParser::IfContext* context) {
    auto first = std::make_unique<BranchNode>(SourceSpan::FromContext(context));
    first->condition = AsNodePointer(context->cond).release();
    first->thenBody = BuildBlock(context->thenBlock).release();
    // Else-ifs become a chain through elseBody: for 'if a, else if b, else c' the node of a holds
    // the node of b, and that one holds c. This pointer follows the end of the chain and owns
    // nothing.
    BranchNode* last = first.get();
    for (auto* elseif : context->elseif()) {
        auto branch = std::make_unique<BranchNode>(SourceSpan::FromContext(elseif));
        branch->condition = AsNodePointer(elseif->cond).release();
        branch->thenBody = AsNodePointer(elseif->body).release();
        // Each branch is linked before the next one is visited, so first owns the whole chain at
        // all times and a later throw frees it. The cast that follows holds because elseBody was
        // set to a BranchNode just here.
        last->elseBody = branch.release();
        last = static_cast<BranchNode*>(last->elseBody);
    }
    // The final else goes to the last branch of the chain, which is the first node itself when
    // there are no else-ifs.
    if (context->elseBlock != nullptr) last->elseBody = AsNodePointer(context->elseBlock).release();
    return NodeResult(std::move(first));
}

antlrcpp::Any OrlinTreeCreator::visitForeach(OrlinParser::ForeachContext* context) {
    auto node = std::make_unique<ForeachNode>(SourceSpan::FromContext(context));
    node->varName = SymbolOf(context->NAME());
    node->collection = AsNodePointer(context->exp()).release();
    node->body = AsNodePointer(context->block()).release();
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitFor(OrlinParser::ForContext* context) {
    auto node = std::make_unique<ForNode>(SourceSpan::FromContext(context));
    // The step is one of three grammar alternatives, tried in turn. It is visited before the
    // initialisers and the condition, so visiting order here is not the order in which the loop
    // runs.
    if (context->assign() != nullptr) node->step = TakeNode(visitAssign(context->assign())).release();
    else if (context->postOp() != nullptr) node->step = TakeNode(visitPostOp(context->postOp())).release();
    else node->step = AsNodePointer(context->functioncallOrIndex()).release();
    // The initialisers are a list because one declaration can introduce several variables, as in a
    // statement block.
    if (context->variable() != nullptr) AppendAll(node->init, BuildVarDefNodes(context->variable()));
    node->condition = AsNodePointer(context->cond).release();
    node->body = BuildBlock(context->block()).release();
    return NodeResult(std::move(node));
}

antlrcpp::Any OrlinTreeCreator::visitSwitch(OrlinParser::SwitchContext* context) {
    auto node = std::make_unique<SwitchNode>(SourceSpan::FromContext(context));
    node->value = AsNodePointer(context->subject).release();
    // Every clause, through t_case(): the caseItem label holds only the last.
    for (auto* clause : context->t_case()) {
        // The labels and bodies are parallel lists matched by index, so a label list is added for
        // every clause, even one without values. Skipping it would pair later bodies with the
        // wrong labels.
        node->caseLabels.emplace_back();
        if (clause->t_case_values() != nullptr)
            for (auto* label : clause->t_case_values()->t_case_value())
                Append(node->caseLabels.back(), TakeNode(visitT_case_value(label)));
        auto body = std::make_unique<BlockNode>(SourceSpan::FromContext(clause));
        // Joining is off inside clauses: a statement that begins with a parenthesis stays separate
        // here, where BuildBlock would attach it to a name before it.
        AppendStatements(body->statements, clause->stat(), false);
        Append(node->caseBodies, std::move(body));
    }
    if (auto* clause = context->default_case()) {
        // A default clause without statements still gets a block of its own.
        auto body = std::make_unique<BlockNode>(SourceSpan::FromContext(clause));
        AppendStatements(body->statements, clause->stat(), false);
        node->defaultBody = body.release();
    }
    return NodeResult(std::move(node));
}

namespace {

// The text of a string case label: its pieces and escapes; interpolations
// add nothing.
std::string CaseLabelText(OrlinParser::Interpolated_regular_stringContext* literal) {
    std::string text;
    // The pieces are added in source order, so 'a', a double dollar and 'b' give the text "a$b". A
    // part of any other kind is passed over.
    for (auto* part : literal->interpolated_regular_string_part()) {
        if (part->REGULAR_STRING_INSIDE() != nullptr) text += TextOf(part->REGULAR_STRING_INSIDE());
        else if (part->DOUBLE_DOLLAR() != nullptr) text += '$';
        else if (part->REGULAR_CHAR_INSIDE() != nullptr) DecodeEscape(TextOf(part->REGULAR_CHAR_INSIDE()), text);
    }
    return text;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitT_case_value(OrlinParser::T_case_valueContext* context) {
    const SourceSpan span = SourceSpan::FromContext(context);
    if (context->ONECHAR_STRING() != nullptr) {
        auto node = std::make_unique<CharNode>(span);
        node->value = OneCharValue(TextOf(context->ONECHAR_STRING()));
        return NodeResult(std::move(node));
    }
    // A label of the form scope.member becomes the same shape that MemberCall uses for its callee:
    // an access marked as member, with the scope as a VarNode object and the member name as a
    // StringVarNode index. All three nodes carry the label's span.
    if (Present(context->scope)) {
        auto scope = std::make_unique<VarNode>(span);
        scope->name = SymbolOf(context->scope);
        auto member = std::make_unique<StringVarNode>(span);
        member->name = SymbolOf(context->member);
        auto access = std::make_unique<IndexNode>(span);
        access->isMember = 1;
        access->object = scope.release();
        access->index = member.release();
        return NodeResult(std::move(access));
    }
    if (context->interpolated_regular_string() != nullptr)
        return NodeResult(std::make_unique<StringNode>(CaseLabelText(context->interpolated_regular_string()), span));
    // The check keeps front() from being called on an empty list. The null node given back is
    // still entered among the clause's labels, since Append does not filter, so readers of
    // caseLabels can meet it.
    if (context->children.empty()) return NodeResult(nullptr);
    return NodeResult(AsNodePointer(context->children.front()));
}

antlrcpp::Any OrlinTreeCreator::visitExplist(OrlinParser::ExplistContext* context) {
    NodeList nodes;
    // Every expression keeps its place: a null node is not dropped, so the positions in the list
    // match the positions in the source.
    for (auto* expression : context->exp()) nodes.push_back(AsNodePointer(expression));
    return antlrcpp::Any(std::move(nodes));
}
