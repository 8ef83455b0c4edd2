#pragma once

// Walks a Lua parse tree once and builds its scope tree (LuaScopeTree.h): a
// scope for the text and for each function body, a definition for each local,
// parameter, loop variable and global function name, a field chain for each
// variable, an assignment or call node for those statements, and the
// keywords of every block statement. Accepted by a ChunkContext, it leaves
// the root on its scope stack for the caller to take (TakeRoot). A parse
// that hands over the chunk's statements one by one as it closes them
// (LuaParse) gives each to VisitChunkStatement, then the chunk what is left.

#include "orlin/services/LuaScopeTree.h"

#include "LuaParserVisitor.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuaLangVisitor : public LuaParserVisitor {
public:
    LuaLangVisitor() = default;
    ~LuaLangVisitor() override;

    // The root scope after a chunk was visited; null before.
    std::unique_ptr<LScopeNode> TakeRoot();
    // A statement of the chunk's own block, visited where the chunk's visit
    // would reach it; the chunk's visit then gives the root its range.
    void VisitChunkStatement(antlr4::ParserRuleContext* statement);

    // What the root scope held after each statement of the top level (and
    // the closing return), in order: a statement's nodes are the children
    // and blocks it added.
    struct TopLevelEnd {
        uint32_t children = 0;
        uint32_t blocks = 0;
    };
    const std::vector<TopLevelEnd>& TopLevelEnds() const { return topLevelEnds; }

    // A left operand chain of any length is one loop of the parser but one
    // level of the tree per operator: beyond kMaxLuaNesting levels the
    // visitor goes no deeper, so the walk never runs out of stack.
    antlrcpp::Any visitChildren(antlr4::tree::ParseTree* node) override;

    antlrcpp::Any visitChunk(LuaParser::ChunkContext* context) override;
    antlrcpp::Any visitBlock(LuaParser::BlockContext* context) override;
    antlrcpp::Any visitEColon(LuaParser::EColonContext* context) override;
    antlrcpp::Any visitEAssignOrCall(LuaParser::EAssignOrCallContext* context) override;
    antlrcpp::Any visitEFunccall(LuaParser::EFunccallContext* context) override;
    antlrcpp::Any visitELabel(LuaParser::ELabelContext* context) override;
    antlrcpp::Any visitEBreak(LuaParser::EBreakContext* context) override;
    antlrcpp::Any visitEGoto(LuaParser::EGotoContext* context) override;
    antlrcpp::Any visitEDo(LuaParser::EDoContext* context) override;
    antlrcpp::Any visitEWhile(LuaParser::EWhileContext* context) override;
    antlrcpp::Any visitERepeat(LuaParser::ERepeatContext* context) override;
    antlrcpp::Any visitEIf(LuaParser::EIfContext* context) override;
    antlrcpp::Any visitEFor(LuaParser::EForContext* context) override;
    antlrcpp::Any visitEForIn(LuaParser::EForInContext* context) override;
    antlrcpp::Any visitEDefFunc(LuaParser::EDefFuncContext* context) override;
    antlrcpp::Any visitEDefLocalFunc(LuaParser::EDefLocalFuncContext* context) override;
    antlrcpp::Any visitEDefLocalVar(LuaParser::EDefLocalVarContext* context) override;
    antlrcpp::Any visitAttnamelist(LuaParser::AttnamelistContext* context) override;
    antlrcpp::Any visitAttrib(LuaParser::AttribContext* context) override;
    antlrcpp::Any visitRetstat(LuaParser::RetstatContext* context) override;
    antlrcpp::Any visitLabel(LuaParser::LabelContext* context) override;
    antlrcpp::Any visitFuncname(LuaParser::FuncnameContext* context) override;
    antlrcpp::Any visitVarlist(LuaParser::VarlistContext* context) override;
    antlrcpp::Any visitNamelist(LuaParser::NamelistContext* context) override;
    antlrcpp::Any visitExplist(LuaParser::ExplistContext* context) override;
    antlrcpp::Any visitExp(LuaParser::ExpContext* context) override;
    antlrcpp::Any visitPrefixexp(LuaParser::PrefixexpContext* context) override;
    antlrcpp::Any visitFunctioncall(LuaParser::FunctioncallContext* context) override;
    antlrcpp::Any visitVarOrExp(LuaParser::VarOrExpContext* context) override;
    antlrcpp::Any visitVar_(LuaParser::Var_Context* context) override;
    antlrcpp::Any visitVarSuffix(LuaParser::VarSuffixContext* context) override;
    antlrcpp::Any visitNameAndArgs(LuaParser::NameAndArgsContext* context) override;
    antlrcpp::Any visitArgs(LuaParser::ArgsContext* context) override;
    antlrcpp::Any visitFunctiondef(LuaParser::FunctiondefContext* context) override;
    antlrcpp::Any visitFuncbody(LuaParser::FuncbodyContext* context) override;
    antlrcpp::Any visitParlist(LuaParser::ParlistContext* context) override;
    antlrcpp::Any visitTableconstructor(LuaParser::TableconstructorContext* context) override;
    antlrcpp::Any visitFieldlist(LuaParser::FieldlistContext* context) override;
    antlrcpp::Any visitField(LuaParser::FieldContext* context) override;
    antlrcpp::Any visitFieldsep(LuaParser::FieldsepContext* context) override;
    antlrcpp::Any visitOperatorOr(LuaParser::OperatorOrContext* context) override;
    antlrcpp::Any visitOperatorAnd(LuaParser::OperatorAndContext* context) override;
    antlrcpp::Any visitOperatorComparison(LuaParser::OperatorComparisonContext* context) override;
    antlrcpp::Any visitOperatorStrcat(LuaParser::OperatorStrcatContext* context) override;
    antlrcpp::Any visitOperatorAddSub(LuaParser::OperatorAddSubContext* context) override;
    antlrcpp::Any visitOperatorMulDivMod(LuaParser::OperatorMulDivModContext* context) override;
    antlrcpp::Any visitOperatorBitwise(LuaParser::OperatorBitwiseContext* context) override;
    antlrcpp::Any visitOperatorUnary(LuaParser::OperatorUnaryContext* context) override;
    antlrcpp::Any visitOperatorPower(LuaParser::OperatorPowerContext* context) override;
    antlrcpp::Any visitNumber(LuaParser::NumberContext* context) override;
    antlrcpp::Any visitString(LuaParser::StringContext* context) override;

private:
    LScopeNode* Scope() const { return scopes.back(); }
    void OpenRoot();
    void EndTopLevelStatement();
    void AddChild(std::unique_ptr<LNode> node);
    void Define(antlr4::tree::TerminalNode* name);
    // A block of the current scope with the keywords that are present, open
    // while the context's children are visited.
    void VisitBlock(antlr4::ParserRuleContext* context, std::initializer_list<antlr4::tree::TerminalNode*> keywords,
                    bool function);
    std::unique_ptr<LNode> BuildChain(LuaParser::Var_Context* context);
    void VisitCall(LuaParser::EAssignOrCallContext* context);

    std::vector<LScopeNode*> scopes;
    std::vector<LBlock*> blocks;
    std::unique_ptr<LScopeNode> root;
    std::vector<TopLevelEnd> topLevelEnds;
    size_t depth = 0;
};
