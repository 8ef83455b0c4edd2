/*
 * Takes script text through its parse to a syntax tree, and turns a failed build into an entry in
 * the compile context's errors. BuildSyntaxTree owns the parse, ParseAndBuildTree runs the start
 * rule while a listener builds parts early, and BuildTreeOf builds what is left under one
 * process-wide lock. Results travel as an Any, where an empty one means no tree.
 */
#include "orlin/frontend/OrlinSyntaxTree.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/DeclarationTreeBuilder.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinTreeCreator.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <exception>
#include <string>

// The mutex is not recursive: a builder running inside BuildUnderTreeLock must not take it again
// on its own thread.
std::mutex& SyntaxTreeLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// A full symbol table is told from other failures by comparing the text, so BuildUnderTreeLock
// must hand RefusalMessage() on unaltered.
void ReportFailure(CompileContext& context, const std::string& message) {
    // The table logged its first refusal; a parse on every edit adds none.
    if (message == ProcessSymbolTable().RefusalMessage()) {
        context.AddNamesExhausted(nullptr);
        return;
    }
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
        // Both ends are inclusive: characters 4 to 6 give 2. Casting before subtracting lets an
        // empty token at 0, whose stop is -1, give -1.
        place.lengthMinusOne = static_cast<int32_t>(token->getStopIndex()) - static_cast<int32_t>(token->getStartIndex());
        places.push_back(place);
    }
}

} // namespace

std::string BuildUnderTreeLock(antlr4::tree::ParseTree* root, antlr4::tree::ParseTreeVisitor& builder,
                               antlrcpp::Any& result) {
    std::lock_guard<std::mutex> hold(SyntaxTreeLock());
    // The count is compared, not a "full" state, so refusals before this build do not fail it.
    const uint64_t refusals = ProcessSymbolTable().Refusals();
    try {
        antlrcpp::Any built = builder.visit(root);
        // Dropped here, a result frees the tree with its unnamed parts.
        if (ProcessSymbolTable().Refusals() != refusals) return ProcessSymbolTable().RefusalMessage();
        result = std::move(built);
        return std::string();
    } catch (const std::exception& error) {
        // What the visits had built is freed: their results hold owners.
        return std::string("The syntax tree could not be built: ") + error.what();
    }
}

antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context,
                          antlr4::tree::ParseTreeVisitor& builder) {
    antlrcpp::Any result;
    const std::string failure = BuildUnderTreeLock(root, builder, result);
    if (failure.empty()) return result;
    ReportFailure(context, failure);
    return antlrcpp::Any();
}

antlrcpp::Any BuildTreeOf(antlr4::tree::ParseTree* root, CompileContext& context) {
    OrlinTreeCreator creator(context.generatedClassNumber);
    return BuildTreeOf(root, context, creator);
}

antlrcpp::Any ParseAndBuildTree(OrlinParse& parse, OrlinUnitRule rule, CompileContext& context,
                                OnSyntaxErrors onErrors) {
    // A unit's declarations and every statement are built while it parses:
    // the whole parse tree beside the whole syntax tree is most of the memory
    // a long script or statement list takes.
    DeclarationTreeBuilder early(
        parse.Parser(), context.generatedClassNumber, [&] { return parse.HasErrors(); },
        onErrors == OnSyntaxErrors::BuildTree);
    parse.Parser().addParseListener(&early);
    antlr4::ParserRuleContext* root = nullptr;
    if (rule == OrlinUnitRule::CompileUnit)
        root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    else
        root = parse.Run([](OrlinParser& p) { return p.blockEof(); });
    // early is a local and the parser outlives it, so the parser must not keep its address.
    parse.Parser().removeParseListener(&early);
    // Tested before early's failure, so a text with syntax errors that wants no tree adds no build
    // message.
    if (parse.HasErrors() && onErrors == OnSyntaxErrors::NoTree) return antlrcpp::Any();
    if (!early.Failure().empty()) {
        ReportFailure(context, early.Failure());
        return antlrcpp::Any();
    }
    // early's own creator finishes the tree: the parse nodes of what was built during the parse
    // are freed, so a fresh creator could not build those parts from root.
    return BuildTreeOf(root, context, early.Creator());
}

std::optional<CompileResult> BuildSyntaxTree(std::string_view text, OrlinUnitRule rule,
                                             CompileContext& context, OnSyntaxErrors onErrors,
                                             std::vector<TokenStreamNode::TokenPlace>* places) {
    OrlinParse parse(text, context);
    antlrcpp::Any tree = ParseAndBuildTree(parse, rule, context, onErrors);
    // Filled before the tree is tested, so callers get the places even when no tree comes back.
    if (places != nullptr) FillTokenPlaces(parse.Tokens(), *places);
    if (!tree.is<CompileResult>()) return std::nullopt;
    return std::move(tree.as<CompileResult>());
}
