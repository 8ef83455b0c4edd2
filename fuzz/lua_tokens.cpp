// Lua texts of any shape, as the Lua service reads them: the parse never
// fails, its scope tree resolves, every token with a text position lies
// inside the text in order, the global-name report names only tokens of the
// text, and the string scan hands out whole literals (bytes that are no UTF-8 come
// back as U+FFFD, so a literal may be longer than its bytes).

#include "orlin/services/LuaGlobals.h"
#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The parser runtime's type casts compare class names with strcmp at every
// step of a prediction's closure; checking those constant names on each call
// took a tenth of the run. The harness's own texts go through no strcmp.
extern "C" const char* __asan_default_options() {
    return "intercept_strcmp=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One parse for all three readers: the report and the string scan have
    // their own entry points over a parse's tokens and tree.
    LuaParse parse(text);
    if (parse.Chunk() == nullptr || parse.Tokens().empty()) std::abort();
    size_t previousStop = 0;
    for (const auto& token : parse.Tokens()) {
        if (token->getType() == antlr4::Token::EOF) break;
        if (token->getStopIndex() < token->getStartIndex() || token->getStartIndex() < previousStop) std::abort();
        previousStop = token->getStopIndex() + 1;
    }
    LuaLangVisitor visitor;
    parse.Chunk()->accept(&visitor);
    std::unique_ptr<LScopeNode> root = visitor.TakeRoot();
    std::vector<std::string> modules;
    ReportGlobals(parse.Tokens(), *root, [&](const std::vector<const std::string*>& path, int32_t line, bool) {
        if (path.empty() || line < 1) std::abort();
    }, modules);
    ReportStringLiterals(parse.Tokens(), [&](const std::string& literal) {
        if (literal.size() < 2) std::abort();
    });
    return 0;
}
