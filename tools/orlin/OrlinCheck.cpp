#include "OrlinCheck.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include "OrlinParser.h"

namespace {

int32_t LineOf(const TokenList& tokens, int32_t token) {
    if (token < 0 || static_cast<size_t>(token) >= tokens.size()) return 0;
    return static_cast<int32_t>(tokens[token]->getLine());
}

std::string TextBetween(std::string_view text, const TokenList& tokens, int32_t first, int32_t last) {
    if (first < 0 || last < first || static_cast<size_t>(last) >= tokens.size()) return std::string();
    const size_t start = tokens[first]->getStartIndex();
    const size_t stop = tokens[last]->getStopIndex();
    if (start > stop || stop >= text.size()) return std::string();
    return std::string(text.substr(start, stop - start + 1));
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
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    if (!parse.HasErrors() && built.is<CompileResult>()) {
        checked.unit = std::move(built.as<CompileResult>());
        checked.made = CheckUnitClasses(checked.unit, context);
    }
    for (size_t i = 0; i < parse.Tokens().size(); ++i) checked.tokenLines.push_back(LineOf(parse.Tokens(), static_cast<int32_t>(i)));
    for (const CompileErrorRecord& error : context.errors)
        checked.messages.push_back({LineOf(parse.Tokens(), error.firstToken), error.level, error.message,
                                    error.firstToken, error.lastToken,
                                    TextBetween(text, parse.Tokens(), error.firstToken, error.lastToken)});
    return checked;
}

std::vector<OrlinCheckMessage> CheckOrlinText(std::string_view text) {
    return CheckOrlinUnit(text).messages;
}

std::string FormatCheckMessage(const std::string& file, const OrlinCheckMessage& message) {
    if (message.line <= 0) return file + ": " + message.text;
    return file + ":" + std::to_string(message.line) + ": " + message.text;
}
