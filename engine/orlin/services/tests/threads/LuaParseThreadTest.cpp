// The Lua parser's decision tables are shared by every parse: the editor's
// indexing thread reports the globals of script files while the UI thread
// parses the text being edited. Run under ThreadSanitizer by the test
// command.

#include "orlin/services/LuaGlobals.h"
#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Texts different enough that both threads keep teaching the shared tables
// new decisions.
std::string Script(int variant) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(variant * 100 + i);
        text += "local t" + n + " = {a = " + n + ", [" + n + "] = 'x'; f = function(...) return ... end}\n";
        text += "g" + n + ".f" + n + ":m(t" + n + ")[1] = (t" + n + ").a .. #t" + n + " or 2^-" + n + "\n";
        text += "for k, v in pairs(t" + n + ") do if v then break elseif k then goto l else end end ::l::\n";
    }
    return text;
}

TEST(LuaParseThreads, GlobalReportsBesideEditorParses) {
    size_t reported = 0;
    std::thread indexer([&] {
        for (int variant = 0; variant < 6; ++variant) {
            std::vector<std::string> modules;
            GetGlobals(Script(variant), [&](const std::vector<const std::string*>&, int32_t, bool) { ++reported; },
                       modules);
        }
    });
    size_t scopes = 0;
    for (int variant = 6; variant < 12; ++variant) {
        LuaParse parse(Script(variant));
        LuaLangVisitor visitor;
        parse.Chunk()->accept(&visitor);
        std::unique_ptr<LScopeNode> root = visitor.TakeRoot();
        LookupVars(nullptr, root.get());
        EXPECT_TRUE(parse.Errors().empty());
        scopes += root->children.size();
    }
    indexer.join();
    EXPECT_GT(reported, 0u);
    EXPECT_GT(scopes, 0u);
}

} // namespace
