/*
 * Turns an ANTLR parse tree of Lua into a tree of scopes, definitions, field chains, assignments
 * and calls. Two stacks steer it: new nodes go to the innermost scope, and keywords found below a
 * statement go to a block still open, so a visit pushes before it descends and pops afterwards. A
 * root has to be opened before a node can be added. Names are only recorded here, in the order in
 * which LookupVars later links uses to definitions. Generic descent goes through visitChildren,
 * which stops at a fixed depth, and TakeRoot finally hands the finished tree over.
 */
#include "orlin/services/LuaLangVisitor.h"

#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <cstdlib>

namespace {

// -1 stands for "no position in the token stream": the token is absent, or error recovery conjured
// it and it never got an index. Range checks and IsWritten both rely on this value.
int32_t IndexOf(const antlr4::Token* token) {
    if (token == nullptr || token->getTokenIndex() == INVALID_INDEX) return -1;
    return int32_t(token->getTokenIndex());
}

LTokenRange RangeOf(antlr4::tree::TerminalNode* node) {
    const int32_t index = IndexOf(node->getSymbol());
    return {index, index};
}

// Both ends are inclusive. A rule that matched no token can have its stop before its start, such
// as {5, 4}, so a consumer has to test first <= last, as the walk in LookupVars does.
LTokenRange RangeOf(antlr4::ParserRuleContext* context) {
    return {IndexOf(context->getStart()), IndexOf(context->getStop())};
}

// A name of the text, not one the parser's recovery made up: a chain ends
// before a missing name.
bool IsWritten(antlr4::tree::TerminalNode* name) {
    return name != nullptr && IndexOf(name->getSymbol()) != -1;
}

// Digits with an optional '-', up to the first other character.
int32_t LeadingInteger(const std::string& text) {
    // The sum is 64 bits wide so that one more digit cannot overflow before the clamp: at most
    // INT32_MAX * 10 + 9 is formed. "-12ab" gives -12, "3.7" gives 3, "0x10" gives 0, and text
    // without leading digits gives 0.
    int64_t value = 0;
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    return int32_t(text.empty() || text[0] != '-' ? value : -value);
}

// The exp that is only a string or only a number literal.
LuaParser::StringContext* StringLiteral(LuaParser::ExpContext* exp) {
    // The single-child test turns away an expression that merely contains a literal. A null exp is
    // accepted, so callers can pass an optional child straight in.
    return exp != nullptr && exp->children.size() == 1 ? exp->string() : nullptr;
}

LuaParser::NumberContext* NumberLiteral(LuaParser::ExpContext* exp) {
    return exp != nullptr && exp->children.size() == 1 ? exp->number() : nullptr;
}

} // namespace

LuaLangVisitor::~LuaLangVisitor() = default;

std::unique_ptr<LScopeNode> LuaLangVisitor::TakeRoot() {
    // The stack points into the root without owning it, so it is emptied before ownership leaves.
    // Afterwards root is null, and a further visit would open a new one.
    scopes.clear();
    return std::move(root);
}

void LuaLangVisitor::AddChild(std::unique_ptr<LNode> node) {
    // Needs an open scope, since Scope() reads the back of the stack. Children stay in the order
    // they are added, and name lookup depends on that order.
    Scope()->children.push_back(std::move(node));
}

void LuaLangVisitor::Define(antlr4::tree::TerminalNode* name) {
    if (name == nullptr) return;
    // The last argument marks the definition as local; visitEDefFunc passes false for a global
    // name. The range covers just the name token.
    AddChild(std::make_unique<LVarDefNode>(name->getText(), RangeOf(name), true));
}

void LuaLangVisitor::VisitBlock(antlr4::ParserRuleContext* context,
                                std::initializer_list<antlr4::tree::TerminalNode*> keywords, bool function) {
    // The block is attached to the current scope, not to the block around it, so nested blocks end
    // up side by side in one list, outer before inner. It opens no scope of its own.
    auto block = std::make_unique<LBlock>(RangeOf(context), function);
    for (antlr4::tree::TerminalNode* keyword : keywords)
        if (keyword != nullptr) block->keywords.push_back(RangeOf(keyword));
    // The raw pointer is taken before the move. It stays good while the scope's list grows,
    // because the block itself lives on the heap and only its owner moves.
    blocks.push_back(block.get());
    Scope()->blocks.push_back(std::move(block));
    visitChildren(context);
    blocks.pop_back();
}

std::unique_ptr<LNode> LuaLangVisitor::BuildChain(LuaParser::Var_Context* context) {
    // The chain is built inside out: each link takes the chain so far as its base, and the last
    // link is returned. `a.b["c"][2]` becomes 2 over c over b over the variable a.
    std::unique_ptr<LNode> chain = std::make_unique<LVarNode>(context->NAME()->getText(), RangeOf(context->NAME()));
    size_t links = 0;
    for (LuaParser::VarSuffixContext* suffix : context->varSuffix()) {
        // The length is capped because later passes recurse once per link through the bases. Links
        // past the cap are dropped and the shorter chain is still returned.
        if (++links > kMaxLuaFieldChain) break;
        if (!suffix->nameAndArgs().empty()) {
            antlr4::tree::TerminalNode* method = suffix->nameAndArgs(0)->NAME();
            // IsWritten also refuses null, so a call without a method name ends the chain:
            // `f(x).y` yields just f.
            if (!IsWritten(method)) break;
            chain = std::make_unique<LIndexNode>(std::move(chain), method->getText(), RangeOf(method));
            continue;
        }
        if (suffix->T6() != nullptr) {
            if (!IsWritten(suffix->NAME())) break;
            chain = std::make_unique<LIndexNode>(std::move(chain), suffix->NAME()->getText(), RangeOf(suffix->NAME()));
        } else if (LuaParser::StringContext* key = StringLiteral(suffix->exp())) {
            chain = std::make_unique<LIndexNode>(std::move(chain), StripStringDelimiters(key->getText()), RangeOf(key));
        } else if (LuaParser::NumberContext* number = NumberLiteral(suffix->exp())) {
            auto index = std::make_unique<LIndexNode>(std::move(chain), number->getText(), RangeOf(number));
            // The key keeps the literal's text and the integer is stored beside it: `t[10]` has
            // key "10", numericKey 10 and numeric set.
            index->numericKey = LeadingInteger(number->getText());
            index->numeric = true;
            chain = std::move(index);
        } else {
            // A computed key has no fixed name, so the chain ends here: `t[i].x` yields just t.
            // The suffix is still visited so that i gets its own node, which lands in the scope
            // ahead of the chain because the caller adds the chain after this returns.
            visitChildren(suffix);
            break;
        }
    }
    return chain;
}

antlrcpp::Any LuaLangVisitor::visitChildren(antlr4::tree::ParseTree* node) {
    // At the limit the subtree is skipped without an error, so its names and blocks are absent
    // from the result. The depth is raised and lowered in pairs, which lets siblings of a skipped
    // subtree be visited normally.
    if (depth >= kMaxLuaNesting) return {};
    ++depth;
    antlrcpp::Any result = LuaParserVisitor::visitChildren(node);
    --depth;
    return result;
}

void LuaLangVisitor::OpenRoot() {
    // Repeated calls keep the first root, so statements visited one by one and the later chunk
    // visit fill the same tree. The range stays {-1, -1} until visitChunk sets it.
    if (root != nullptr) return;
    root = std::make_unique<LScopeNode>(LTokenRange{-1, -1});
    scopes.push_back(root.get());
}

void LuaLangVisitor::VisitChunkStatement(antlr4::ParserRuleContext* statement) {
    OpenRoot();
    // Below the chunk and its block, as their visit reaches it.
    depth = 2;
    statement->accept(this);
    depth = 0;
    EndTopLevelStatement();
}

void LuaLangVisitor::EndTopLevelStatement() {
    // The counts are running totals. For `local a` followed by `do end` the entries are {1, 0} and
    // {1, 1}, so the second statement added no child and one block.
    topLevelEnds.push_back({uint32_t(root->children.size()), uint32_t(root->blocks.size())});
}

antlrcpp::Any LuaLangVisitor::visitChunk(LuaParser::ChunkContext* context) {
    OpenRoot();
    const LTokenRange range = RangeOf(context);
    // The range is written into the existing root, which may already hold the nodes of statements
    // visited earlier.
    root->first = range.first;
    root->last = range.second;
    visitChildren(context);
    return {};
}

// The top level's block notes where each statement's nodes end.
antlrcpp::Any LuaLangVisitor::visitBlock(LuaParser::BlockContext* context) {
    // Just the block directly under the chunk is treated as top level; other blocks are visited in
    // the ordinary way. The loop below repeats the depth bookkeeping of visitChildren because it
    // has to act between two children.
    if (dynamic_cast<LuaParser::ChunkContext*>(context->parent) == nullptr || Scope() != root.get())
        return visitChildren(context);
    if (depth >= kMaxLuaNesting) return {};
    ++depth;
    for (antlr4::tree::ParseTree* child : context->children) {
        child->accept(this);
        if (dynamic_cast<LuaParser::StatContext*>(child) != nullptr ||
            dynamic_cast<LuaParser::RetstatContext*>(child) != nullptr)
            EndTopLevelStatement();
    }
    --depth;
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEBreak(LuaParser::EBreakContext* context) {
    // Goes to the innermost open block, whatever its kind. With no block open, nothing is
    // recorded.
    if (!blocks.empty() && context->TBREAK() != nullptr) blocks.back()->keywords.push_back(RangeOf(context->TBREAK()));
    visitChildren(context);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEDo(LuaParser::EDoContext* context) {
    VisitBlock(context, {context->TEND(), context->TDO()}, false);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEWhile(LuaParser::EWhileContext* context) {
    VisitBlock(context, {context->TWHILE(), context->TEND(), context->TDO()}, false);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitERepeat(LuaParser::ERepeatContext* context) {
    VisitBlock(context, {context->TREPEAT(), context->TUNTIL()}, false);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEIf(LuaParser::EIfContext* context) {
    // Does by hand what VisitBlock does, since the number of `elseif` keywords varies and
    // VisitBlock takes a fixed list. One block spans all branches, with the `elseif` ranges stored
    // after those of `if`, `else` and `end`.
    auto block = std::make_unique<LBlock>(RangeOf(context), false);
    for (antlr4::tree::TerminalNode* keyword : {context->TIF(), context->TELSE(), context->TEND()})
        if (keyword != nullptr) block->keywords.push_back(RangeOf(keyword));
    for (antlr4::tree::TerminalNode* keyword : context->TELSEIF())
        block->keywords.push_back(RangeOf(keyword));
    blocks.push_back(block.get());
    Scope()->blocks.push_back(std::move(block));
    visitChildren(context);
    blocks.pop_back();
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEFor(LuaParser::EForContext* context) {
    // The variable is defined before the body is visited so that it precedes its uses among the
    // scope's children. Since a loop opens no scope, it belongs to the enclosing function or the
    // root.
    Define(context->NAME());
    VisitBlock(context, {context->TEND(), context->TDO(), context->TFOR(), context->TEQ()}, false);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEForIn(LuaParser::EForInContext* context) {
    if (context->namelist() != nullptr)
        for (antlr4::tree::TerminalNode* name : context->namelist()->NAME())
            Define(name);
    VisitBlock(context, {context->TEND(), context->TDO(), context->TFOR(), context->TIN()}, false);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEDefFunc(LuaParser::EDefFuncContext* context) {
    LuaParser::FuncnameContext* name = context->funcname();
    if (name != nullptr && !name->NAME().empty()) {
        // `function a.b.c()` gives a global definition of a with index links b and c on top, under
        // the same length cap as BuildChain. A single name gives the bare definition.
        std::vector<antlr4::tree::TerminalNode*> names = name->NAME();
        std::unique_ptr<LNode> chain = std::make_unique<LVarDefNode>(names[0]->getText(), RangeOf(names[0]), false);
        for (size_t i = 1; i < names.size() && i <= kMaxLuaFieldChain; ++i)
            chain = std::make_unique<LIndexNode>(std::move(chain), names[i]->getText(), RangeOf(names[i]));
        AddChild(std::move(chain));
    }
    VisitBlock(context, {context->TFUNCTION()}, true);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEDefLocalFunc(LuaParser::EDefLocalFuncContext* context) {
    const std::string name = context->NAME() != nullptr ? context->NAME()->getText() : std::string();
    // Added before the body, so a recursive call inside finds the function itself. Unlike the
    // result of Define, this node spans the whole statement, and a missing name becomes an empty
    // one.
    AddChild(std::make_unique<LVarDefNode>(name, RangeOf(context), true));
    VisitBlock(context, {context->TFUNCTION()}, true);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEDefLocalVar(LuaParser::EDefLocalVarContext* context) {
    // These are the names standing directly in the list. An attribute has its own context, so
    // `local x <const> = 1` defines x alone.
    if (context->attnamelist() != nullptr)
        for (antlr4::tree::TerminalNode* name : context->attnamelist()->NAME())
            Define(name);
    visitChildren(context);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitFunctiondef(LuaParser::FunctiondefContext* context) {
    // An anonymous function opens a function block like the named forms but adds no definition.
    VisitBlock(context, {context->TFUNCTION()}, true);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitFuncbody(LuaParser::FuncbodyContext* context) {
    // The closing `end` belongs to the body's context, while `function` belongs to the parent's.
    // The innermost block here is the one the parent has just opened, so both keywords meet in it.
    if (!blocks.empty() && context->TEND() != nullptr) blocks.back()->keywords.push_back(RangeOf(context->TEND()));
    auto scope = std::make_unique<LScopeNode>(RangeOf(context));
    LScopeNode* body = scope.get();
    // The scope is attached to its parent before it is pushed; after the push, Scope() would be
    // the body itself. Parameters follow the push so that they belong to the body and precede its
    // uses.
    AddChild(std::move(scope));
    scopes.push_back(body);
    if (context->parlist() != nullptr && context->parlist()->namelist() != nullptr)
        for (antlr4::tree::TerminalNode* name : context->parlist()->namelist()->NAME())
            Define(name);
    visitChildren(context);
    scopes.pop_back();
    return {};
}

antlrcpp::Any LuaLangVisitor::visitRetstat(LuaParser::RetstatContext* context) {
    // Searches outward past loops and conditions to the nearest function block: in `function f()
    // if a then return end end` the `return` is stored with f's block, not the `if`. A `return`
    // outside a function is stored nowhere.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if (!(*block)->function) continue;
        if (context->TRETURN() != nullptr) (*block)->keywords.push_back(RangeOf(context->TRETURN()));
        break;
    }
    visitChildren(context);
    return {};
}

antlrcpp::Any LuaLangVisitor::visitVar_(LuaParser::Var_Context* context) {
    // Without a leading name, as in `(e).x`, there is nothing to start a chain from, so just the
    // nodes inside are collected.
    if (context->NAME() == nullptr) {
        visitChildren(context);
        return {};
    }
    AddChild(BuildChain(context));
    return {};
}

antlrcpp::Any LuaLangVisitor::visitEAssignOrCall(LuaParser::EAssignOrCallContext* context) {
    if (!context->nameAndArgs().empty()) {
        VisitCall(context);
        return {};
    }
    auto assign = std::make_unique<LAssignNode>(RangeOf(context));
    for (LuaParser::Var_Context* target : context->var_())
        if (target->NAME() != nullptr) assign->targets.push_back(BuildChain(target));
    AddChild(std::move(assign));
    // The values are visited after the assignment was added and become its siblings, not its
    // children: `x = y` leaves an assignment to x followed by a use of y.
    if (context->explist() != nullptr) visitChildren(context->explist());
    return {};
}

void LuaLangVisitor::VisitCall(LuaParser::EAssignOrCallContext* context) {
    auto temporary = std::make_unique<LScopeNode>(RangeOf(context));
    scopes.push_back(temporary.get());
    for (LuaParser::Var_Context* callee : context->var_())
        callee->accept(this);
    if (temporary->children.empty()) {
        scopes.pop_back();
        return;
    }
    auto call = std::make_unique<LFuncCallNode>(RangeOf(context));
    // The callee's chain is the last node added, because nodes from computed keys come before it.
    // For `t[i](x)` the callee is t, and i stays behind to become the first argument node, ahead
    // of x.
    call->callee = std::move(temporary->children.back());
    temporary->children.pop_back();
    for (LuaParser::NameAndArgsContext* arguments : context->nameAndArgs())
        arguments->accept(this);
    scopes.pop_back();
    call->arguments = std::move(temporary->children);
    // Looks at the first argument group alone: `f("a")(b)` stores a. An empty list gives a null
    // exp, which StringLiteral turns into null, and the field keeps its default.
    LuaParser::ArgsContext* args = context->nameAndArgs(0)->args();
    if (args != nullptr && args->explist() != nullptr)
        if (LuaParser::StringContext* first = StringLiteral(args->explist()->exp(0)))
            call->stringArgument = StripStringDelimiters(first->getText());
    // Blocks of function arguments belong to the real scope.
    for (std::unique_ptr<LBlock>& block : temporary->blocks)
        Scope()->blocks.push_back(std::move(block));
    AddChild(std::move(call));
}

// The other contexts hold nothing of their own: their children are visited.
antlrcpp::Any LuaLangVisitor::visitEColon(LuaParser::EColonContext* c) { return visitChildren(c); }
// ANTLR's generated visitor interface is abstract, with one method per context, so each needs a
// body even when it just forwards. Forwarding also counts the level towards the nesting limit.
antlrcpp::Any LuaLangVisitor::visitEFunccall(LuaParser::EFunccallContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitELabel(LuaParser::ELabelContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitEGoto(LuaParser::EGotoContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitAttnamelist(LuaParser::AttnamelistContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitAttrib(LuaParser::AttribContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitLabel(LuaParser::LabelContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitFuncname(LuaParser::FuncnameContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitVarlist(LuaParser::VarlistContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitNamelist(LuaParser::NamelistContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitExplist(LuaParser::ExplistContext* c) { return visitChildren(c); }
// Operators and literals leave no node: `a + b * 2` simply adds uses of a and b to the current
// scope.
antlrcpp::Any LuaLangVisitor::visitExp(LuaParser::ExpContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitPrefixexp(LuaParser::PrefixexpContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitFunctioncall(LuaParser::FunctioncallContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitVarOrExp(LuaParser::VarOrExpContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitVarSuffix(LuaParser::VarSuffixContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitNameAndArgs(LuaParser::NameAndArgsContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitArgs(LuaParser::ArgsContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitParlist(LuaParser::ParlistContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitTableconstructor(LuaParser::TableconstructorContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitFieldlist(LuaParser::FieldlistContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitField(LuaParser::FieldContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitFieldsep(LuaParser::FieldsepContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorOr(LuaParser::OperatorOrContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorAnd(LuaParser::OperatorAndContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorComparison(LuaParser::OperatorComparisonContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorStrcat(LuaParser::OperatorStrcatContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorAddSub(LuaParser::OperatorAddSubContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorMulDivMod(LuaParser::OperatorMulDivModContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorBitwise(LuaParser::OperatorBitwiseContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorUnary(LuaParser::OperatorUnaryContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitOperatorPower(LuaParser::OperatorPowerContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitNumber(LuaParser::NumberContext* c) { return visitChildren(c); }
antlrcpp::Any LuaLangVisitor::visitString(LuaParser::StringContext* c) { return visitChildren(c); }
