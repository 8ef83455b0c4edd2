// Command texts of the plain call shape run without the compiler; every text
// must give the command the very values (types, integer or float, bytes) the
// compiled text gives it, and fail where and as the compiled text fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "lua/CommandSystem.h"
#include "lua/PlainCommandCall.h"
#include "platform/tests/LogCapture.h"

namespace {

std::vector<std::string>& Probed() {
    static std::vector<std::string> probed;
    return probed;
}

// Writes down each argument with its exact type; "fail" as the first one
// raises an error.
int ProbeEntry(lua_State* L) {
    std::string line;
    for (int i = 1; i <= lua_gettop(L); ++i) {
        char number[64];
        switch (lua_type(L, i)) {
        case LUA_TNUMBER:
            if (lua_isinteger(L, i))
                std::snprintf(number, sizeof number, "int %lld", static_cast<long long>(lua_tointeger(L, i)));
            else
                std::snprintf(number, sizeof number, "float %.17g", lua_tonumber(L, i));
            line += number;
            break;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* bytes = lua_tolstring(L, i, &length);
            line += "string [" + std::string(bytes, length) + "]";
            break;
        }
        default:
            line += luaL_typename(L, i);
            if (lua_isboolean(L, i)) line += lua_toboolean(L, i) ? " true" : " false";
            break;
        }
        line += "; ";
    }
    Probed().push_back(line);
    if (lua_type(L, 1) == LUA_TSTRING && std::string(lua_tostring(L, 1)) == "fail")
        return luaL_error(L, "probe refused %d", lua_gettop(L));
    return 0;
}

class PlainCommandCallTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        RegisterTestCommand(L, "probe", ProbeEntry, std::make_unique<TCommandSyntax>());
        lua_pushcfunction(L, ProbeEntry);
        lua_setglobal(L, "unlisted");
        ASSERT_EQ(Run("Known = 5"), "");
        SetCommandQueue(std::make_unique<TCommandQueue>());
        Probed().clear();
    }
    void TearDown() override {
        SetCommandQueue(nullptr);
        LuaTest::TearDown();
    }

    struct TOutcome {
        bool ok = false;
        std::vector<std::string> probed;
        std::string message;
    };
    TOutcome Execute(const std::string& text) {
        Probed().clear();
        LogCapture log;
        TOutcome outcome;
        outcome.ok = ExecuteCommandString(wxString::FromUtf8(text.data(), text.size()), nullptr, kMarkNone, L"");
        outcome.probed = Probed();
        // The messages without their times and without the line that quotes
        // the text.
        const std::string logged = log.Text();
        for (size_t at = 0; at < logged.size();) {
            size_t end = logged.find('\n', at);
            if (end == std::string::npos) end = logged.size();
            const std::string line = logged.substr(at, end - at);
            const size_t time = line.find(": ");
            const std::string message = time == std::string::npos ? line : line.substr(time + 2);
            if (message.rfind("Command string:", 0) != 0) outcome.message += message + "\n";
            at = end + 1;
        }
        return outcome;
    }
};

TEST_F(PlainCommandCallTest, EveryTextGivesWhatItsCompiledFormGives) {
    struct TCase {
        const char* text;
        bool plain; // taken without the compiler
    };
    const TCase cases[] = {
        {"probe()", true},
        {"probe(12)", true},
        {"probe(-2.7, 2.7, -0.0, 0.0, 007, -0)", true},
        {"probe(9223372036854775807, 9223372036854775808, -9223372036854775808)", true},
        {"probe('a b', \"it's\", '', '\"')", true},
        {"probe(true,false,nil, Known, Unknown)", true},
        {" probe ( 1 ,\t2 )\f\v", true},
        {"probe(1)\n", false},
        {"probe('fail','xxxxxxxxxxxxxxxxxxxxxxxxxxxx')", true}, // quoted whole in the chunk's messages
        {"probe('fail','xxxxxxxxxxxxxxxxxxxxxxxxxxxxx')", true}, // cut there
        {"probe('fail', 'a text far longer than the chunk names Lua quotes in full')", true},
        {"probe('fail', 1)", true},
        {"probe('\xc3\xa9\t')", true},
        {"probe(1e3)", false},
        {"probe(0x10)", false},
        {"probe('a\\tb')", false},
        {"probe(1,)", false},
        {"probe(,1)", false},
        {"probe(break)", false},
        {"probe(5_)", false},
        {"probe(1.5.3)", false},
        {"probe(1.)", false},
        {"probe(- 5)", false},
        {"probe(--1\n)", false},
        {"probe(3-5)", false},
        {"probe('open)", false},
        {"probe(1) probe(2)", false},
        {"probe(1);", false},
        {"probe{1}", false},
        {"probe 'x'", false},
        {"unlisted(1)", false},
        {"missing(1)", false},
        {"Known(1)", false},
        {"true(1)", false},
    };
    for (const TCase& c : cases) {
        const int top = lua_gettop(L);
        const TPlainCallResult taken = RunPlainCommandCall(L, c.text);
        lua_settop(L, top);
        EXPECT_EQ(taken != TPlainCallResult::kNotPlain, c.plain) << c.text;
        const TOutcome direct = Execute(c.text);
        // An empty metatable on the globals changes no read but sends every
        // text to the compiler.
        ASSERT_EQ(Run("setmetatable(_G, {})"), "");
        const TOutcome compiled = Execute(c.text);
        ASSERT_EQ(Run("setmetatable(_G, nil)"), "");
        EXPECT_EQ(direct.ok, compiled.ok) << c.text;
        EXPECT_EQ(direct.probed, compiled.probed) << c.text;
        EXPECT_EQ(direct.message, compiled.message) << c.text;
        EXPECT_EQ(lua_gettop(L), top) << c.text;
    }
}

// A metatable on the globals may give reads effects: such texts are compiled.
TEST_F(PlainCommandCallTest, GlobalsWithAMetatableAreLeftToLua) {
    ASSERT_EQ(Run("reads = 0 setmetatable(_G, {__index = function(_, key) reads = reads + 1 return 7 end})"), "");
    EXPECT_EQ(RunPlainCommandCall(L, "probe(Absent)"), TPlainCallResult::kNotPlain);
    EXPECT_EQ(Execute("probe(Absent)").probed, std::vector<std::string>{"int 7; "});
    EXPECT_EQ(Eval("reads"), "1");
}

} // namespace
