/*
 * Reports the globals and string literals of a Lua text through callbacks. GetGlobals parses the
 * text and builds the scope tree, then ReportGlobals resolves the names and walks each global with
 * its fields. The string literals need only the lexer's tokens.
 */
#include "orlin/services/LuaGlobals.h"

#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"

#include "LuaLexer.h"
#include "LuaParser.h"

namespace {

class GlobalReporter {
public:
    GlobalReporter(const TokenList& tokens_, const LuaGlobalReport& report_) : tokens(tokens_), report(report_) {}

    void Global(const LGlobal& global) {
        // The path holds pointers to names inside the scope tree, so the tree must outlive the
        // walk.
        path.assign(1, &global.name);
        for (const LVarNode* read : global.reads)
            Report(read->first, false);
        for (const LVarNode* write : global.writes)
            Report(write->first, true);
        for (const std::unique_ptr<LField>& member : global.members)
            Member(*member);
    }

private:
    // Pushes its own name, reports, descends and pops, so a sibling starts again from the parent's
    // path: a.b, a.b.c, then a.d. Uses of a field are reported as not assigned.
    void Member(const LField& field) {
        path.push_back(&field.name);
        for (const LIndexNode* use : field.uses)
            Report(use->first, false);
        for (const std::unique_ptr<LField>& member : field.members)
            Member(*member);
        path.pop_back();
    }

    void Report(int32_t token, bool assigned) {
        // An occurrence whose token lies outside the list has no line and is left out.
        if (token < 0 || size_t(token) >= tokens.size()) return;
        report(path, int32_t(tokens[size_t(token)]->getLine()), assigned);
    }

    const TokenList& tokens;
    const LuaGlobalReport& report;
    std::vector<const std::string*> path;
};

} // namespace

void GetGlobals(std::string_view text, const LuaGlobalReport& report, std::vector<std::string>& modules) {
    LuaParse parse(text);
    LuaLangVisitor visitor;
    parse.Chunk()->accept(&visitor);
    std::unique_ptr<LScopeNode> root = visitor.TakeRoot();
    ReportGlobals(parse.Tokens(), *root, report, modules);
}

void ReportGlobals(const TokenList& tokens, LScopeNode& root, const LuaGlobalReport& report,
                   std::vector<std::string>& modules) {
    modules = SearchIncludes(&root);
    // Resolved without a language service, and before the walk, which relies on the reads, writes
    // and uses found here.
    LookupVars(nullptr, &root);
    GlobalReporter reporter(tokens, report);
    for (const std::unique_ptr<LGlobal>& global : root.globals)
        reporter.Global(*global);
}

void LuaTokenize(std::string_view text, const std::function<void(const std::string&)>& callback) {
    LuaLexed lexed(text);
    ReportStringLiterals(lexed.Tokens(), callback);
}

void ReportStringLiterals(const TokenList& tokens, const std::function<void(const std::string&)>& callback) {
    for (const std::unique_ptr<antlr4::Token>& token : tokens) {
        const size_t type = token->getType();
        if (type == LuaLexer::NORMALSTRING || type == LuaLexer::CHARSTRING || type == LuaLexer::LONGSTRING)
            callback(token->getText());
    }
}
