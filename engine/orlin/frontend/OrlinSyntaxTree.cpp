#include "orlin/frontend/OrlinSyntaxTree.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinTreeCreator.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <exception>
#include <string>

std::mutex& SyntaxTreeLock() {
    static std::mutex lock;
    return lock;
}

namespace {

void ReportFailure(CompileContext& context, const std::string& message) {
    if (GetLogLevel() >= 0) {
        const wxString text = wxString::FromUtf8(message.data(), message.size());
        Log(0, L"%s", text.wc_str());
    }
    context.errors.push_back({message, 0, -1, -1});
}

void FillTokenPlaces(const TokenList& tokens, std::vector<TokenStreamNode::TokenPlace>& places) {
    places.clear();
    for (const auto& token : tokens) {
        TokenStreamNode::TokenPlace place;
        place.line = static_cast<int32_t>(token->getLine());
        place.column = static_cast<int32_t>(token->getCharPositionInLine());
        place.lengthMinusOne = static_cast<int32_t>(token->getStopIndex()) - static_cast<int32_t>(token->getStartIndex());
        places.push_back(place);
    }
}

} // namespace

antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context,
                          antlr4::tree::ParseTreeVisitor& builder) {
    std::lock_guard<std::mutex> hold(SyntaxTreeLock());
    const uint64_t refusals = ProcessSymbolTable().Refusals();
    std::string failure;
    try {
        antlrcpp::Any result = builder.visit(root);
        if (ProcessSymbolTable().Refusals() == refusals) return result;
        // result goes out of scope here, freeing the tree with its unnamed parts.
        failure = "The syntax tree was not built: the scripts use more than " +
                  std::to_string(SymbolTable::kMaxSymbols) + " distinct names";
    } catch (const std::exception& error) {
        // What the visits had built is freed: their results hold owners.
        failure = std::string("The syntax tree could not be built: ") + error.what();
    }
    ReportFailure(context, failure);
    return antlrcpp::Any();
}

antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context) {
    OrlinTreeCreator creator(context.generatedClassNumber);
    return BuildTreeOf(root, context, creator);
}

std::optional<CompileResult> BuildSyntaxTree(std::string_view text, OrlinUnitRule rule, CompileContext& context,
                                             OnSyntaxErrors onErrors,
                                             std::vector<TokenStreamNode::TokenPlace>* places) {
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = nullptr;
    if (rule == OrlinUnitRule::CompileUnit) root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    else root = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    if (places != nullptr) FillTokenPlaces(parse.Tokens(), *places);
    if (parse.HasErrors() && onErrors == OnSyntaxErrors::NoTree) return std::nullopt;
    antlrcpp::Any tree = BuildTreeOf(root, context);
    if (!tree.is<CompileResult>()) return std::nullopt;
    return std::move(tree.as<CompileResult>());
}
