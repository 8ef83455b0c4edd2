#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"

#include "OrlinParser.h"

#include <memory>

namespace {

int32_t LineOf(const TokenList& tokens, int32_t token) {
    if (token < 0 || static_cast<size_t>(token) >= tokens.size()) return 0;
    return static_cast<int32_t>(tokens[token]->getLine());
}

} // namespace

std::vector<OrlinCheckMessage> CheckOrlinText(std::string_view text) {
    RegisterEngineApi();
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.compileUnit(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    // A text with syntax errors is not checked: its tree is partial.
    if (!parse.HasErrors() && built.is<CompileResult>()) {
        CompileResult& unit = built.as<CompileResult>();
        std::vector<std::unique_ptr<ClassDef>> made = CheckUnitClasses(unit, context);
        context.classes.Clear();
        made.clear();
    }
    std::vector<OrlinCheckMessage> messages;
    for (const CompileError& error : context.errors)
        messages.push_back({LineOf(parse.Tokens(), error.firstToken), error.level, error.message});
    return messages;
}

std::string FormatCheckMessage(const std::string& file, const OrlinCheckMessage& message) {
    if (message.line <= 0) return file + ": " + message.text;
    return file + ":" + std::to_string(message.line) + ": " + message.text;
}
