// The Lua parser's decision tables are shared by every parse: the editor's
// indexing thread reports the globals of script files while the UI thread
// parses the text being edited. Run under ThreadSanitizer by the test
// command.

#include "orlin/services/LuaGlobals.h"
#include "orlin/services/LuaLangVisitor.h"
#include "orlin/services/LuaParse.h"

#include "LuaParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Texts of varied shapes, so that both threads keep teaching the shared
// decision tables new states while the other reads them.
std::string Expression(uint32_t& seed, int depth) {
    static const char* const primaries[] = {"x", "1", "'s'", "nil", "...", "{}", "{a = 1, [2] = 3; 4}", "f()",
                                            "t.k", "t[1]", "o:m(2)", "function(a) return a end", "#t", "(y)"};
    static const char* const operators[] = {" + ", " .. ", " == ", " and ", " or ", " | ", " ^ ", " < ", " // ",
                                            " ~= ", " & ", " << "};
    seed = seed * 1103515245u + 12345u;
    std::string text = primaries[(seed >> 16) % 14];
    if (depth > 0 && (seed >> 8) % 3 != 0)
        text += operators[(seed >> 20) % 12] + Expression(seed, depth - 1);
    if ((seed >> 4) % 5 == 0) text = "-" + text;
    return text;
}

std::string Script(uint32_t seed) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        const std::string e = Expression(seed, 4);
        switch ((seed >> 12) % 8) {
        case 0: text += "local v = " + e + "\n"; break;
        case 1: text += "g.h[" + e + "] = " + e + "\n"; break;
        case 2: text += "if " + e + " then return " + e + " elseif x then else end\n"; break;
        case 3: text += "for k, v in pairs(" + e + ") do break end\n"; break;
        case 4: text += "while " + e + " do f(" + e + ", " + e + ") end\n"; break;
        case 5: text += "function a.b:c(p, ...) return " + e + " end\n"; break;
        case 6: text += "repeat x = " + e + " until " + e + "\n"; break;
        default: text += "(" + e + "):m{" + e + "}\n"; break;
        }
    }
    return text;
}

TEST(LuaParseThreads, GlobalReportsBesideEditorParses) {
    size_t reported = 0;
    std::thread indexer([&] {
        for (uint32_t variant = 0; variant < 150; ++variant) {
            std::vector<std::string> modules;
            GetGlobals(Script(variant * 2), [&](const std::vector<const std::string*>&, int32_t, bool) { ++reported; },
                       modules);
        }
    });
    size_t scopes = 0;
    for (uint32_t variant = 0; variant < 150; ++variant) {
        LuaParse parse(Script(variant * 2 + 1));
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
