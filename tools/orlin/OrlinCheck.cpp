/*
 * Parses a text, checks its classes and turns the errors found into messages with a line and the
 * source text they point at. CheckOrlinUnit does the work: the parse lives in an inner block,
 * token positions are copied out before it ends, and the class checks run after it. Syntax and
 * check errors both gather in the unit's context and name tokens by index, which the copied
 * positions resolve at the end.
 */
#include "OrlinCheck.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include "OrlinParser.h"

namespace {

// What the messages read of a token once the parse is gone.
struct TokenExtent {
    int32_t line = 0;
    int32_t start = 0;
    // Inclusive: the index of the token's last character, not one past it.
    int32_t stop = 0;
};

std::vector<TokenExtent> ExtentsOf(const TokenList& tokens) {
    std::vector<TokenExtent> extents;
    extents.reserve(tokens.size());
    for (const auto& token : tokens)
        extents.push_back({static_cast<int32_t>(token->getLine()), static_cast<int32_t>(token->getStartIndex()),
                           static_cast<int32_t>(token->getStopIndex())});
    return extents;
}

// An index outside the list gives 0, which FormatCheckMessage takes as "no line".
int32_t LineOf(const std::vector<TokenExtent>& tokens, int32_t token) {
    if (token < 0 || static_cast<size_t>(token) >= tokens.size()) return 0;
    return tokens[static_cast<size_t>(token)].line;
}

// Covers both end tokens: a first token starting at 4 and a last one stopping at 9 give 9 - 4 + 1
// = 6 characters. The start > stop test also catches an end-of-file token, whose stop lies before
// its start.
std::string TextBetween(std::string_view text, const std::vector<TokenExtent>& tokens, int32_t first, int32_t last) {
    if (first < 0 || last < first || static_cast<size_t>(last) >= tokens.size()) return std::string();
    const int32_t start = tokens[static_cast<size_t>(first)].start;
    const int32_t stop = tokens[static_cast<size_t>(last)].stop;
    if (start < 0 || start > stop || static_cast<size_t>(stop) >= text.size()) return std::string();
    return std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(stop - start + 1)));
}

} // namespace

ClassDef* OrlinCheckedUnit::Class(std::string_view name) const {
    ClassDef* const* found = context->classes.Find(InternSymbol(name));
    return found != nullptr ? *found : nullptr;
}

OrlinCheckedUnit CheckOrlinUnit(std::string_view text) {
    RegisterScriptApi();
    OrlinCheckedUnit checked;
    CompileContext& context = *checked.context;
    bool parsed = false;
    std::vector<TokenExtent> tokens;
    {
        OrlinParse parse(text, context);
        // Each declaration's and statement's parse is freed once its tree is
        // built, and the rest of the parse (its tokens, its text) before the
        // checks: beside the syntax tree of a long method they were most of
        // what a check of it took.
        antlrcpp::Any built = ParseAndBuildTree(parse, OrlinUnitRule::CompileUnit, context, OnSyntaxErrors::NoTree);
        parsed = !parse.HasErrors() && built.is<CompileResult>();
        if (parsed) checked.unit = std::move(built.as<CompileResult>());
        // Has to happen inside this block, since the tokens go with the parse; it is done after a
        // failed parse too, because syntax errors need their lines as well.
        tokens = ExtentsOf(parse.Tokens());
    }
    if (parsed) checked.made = CheckUnitClasses(checked.unit, context);
    checked.tokenLines.reserve(tokens.size());
    for (const TokenExtent& token : tokens) checked.tokenLines.push_back(token.line);
    // Runs after the class checks so that their errors are included.
    for (const CompileErrorRecord& error : context.errors)
        checked.messages.push_back({LineOf(tokens, error.firstToken), error.level, error.message, error.firstToken,
                                    error.lastToken, TextBetween(text, tokens, error.firstToken, error.lastToken)});
    return checked;
}

std::vector<OrlinCheckMessage> CheckOrlinText(std::string_view text) {
    return CheckOrlinUnit(text).messages;
}

std::string FormatCheckMessage(const std::string& file, const OrlinCheckMessage& message) {
    if (message.line <= 0) return file + ": " + message.text;
    return file + ":" + std::to_string(message.line) + ": " + message.text;
}
