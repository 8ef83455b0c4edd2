// The editor's state loads source text only: every way to load code refuses
// a precompiled chunk, a crafted one among them, and loads text as before.
#include "LuaTestSupport.h"

#include "lua/SourceTextChunks.h"
#include "platform/tests/ScratchDir.h"

#include <string>

namespace {

constexpr const char* kRefused = "attempt to load a binary chunk (mode is 't')";

// SetUp leaves the chunks as Lua globals and as files while the state still loads code as it did.
// A test that wants the restriction calls LoadSourceTextOnly itself.
class SourceTextChunksTest : public LuaTest {
protected:
    ScratchDir dir;

    // Run returns the error text, so "" means the whole script ran; a fatal failure here keeps the
    // test body from starting. The crafted chunk gets four bytes in place of four, so what follows
    // them keeps its offset, and the plain find takes its bytes literally, not as a pattern. Mode
    // 'wb' keeps newline translation from altering the chunk on disk.
    void SetUp() override {
        LuaTest::SetUp();
        // The first constant load of the chunk made to read far outside its
        // constants: run, it would crash the program.
        ASSERT_EQ(Run("local s = string.dump(load('local a = \"hello\" return a'), true)\n"
                      "local at = s:find('\\3\\0\\0\\0', 1, true)\n"
                      "crafted = s:sub(1, at - 1) .. '\\3\\128\\255\\255' .. s:sub(at + 4)\n"
                      "intact = string.dump(load('return \"intact\"'))\n"
                      "folder = '" +
                      dir.Path() +
                      "'\n"
                      "package.path = folder .. '/?.lua'\n"
                      "for name, text in pairs({evil = crafted, good = 'return 42'}) do\n"
                      "  local file = io.open(folder .. '/' .. name .. '.lua', 'wb')\n"
                      "  file:write(text) file:close()\n"
                      "end\n"),
                  "");
    }
};

// load and loadfile report a refusal as nil plus a message, so assert turns it into an error that
// Run can return; dofile and require raise by themselves.
TEST_F(SourceTextChunksTest, EveryLoaderRefusesAPrecompiledChunkAndTheStateLivesOn) {
    LoadSourceTextOnly(L);
    const struct {
        const char* what;
        const char* code;
    } cases[] = {
        {"load", "assert(load(crafted))"},
        {"load asked for binary", "assert(load(crafted, 'x', 'b'))"},
        {"load from a reader", "local given; assert(load(function() if given then return nil end given = "
                               "true return crafted end))"},
        {"loadfile", "assert(loadfile(folder .. '/evil.lua'))"},
        {"loadfile asked for binary", "assert(loadfile(folder .. '/evil.lua', 'b'))"},
        {"dofile", "dofile(folder .. '/evil.lua')"},
        {"require", "require 'evil'"},
        {"an intact dumped chunk", "assert(load(intact))"},
    };
    // The second Run is evaluated only when the expectation fails, to show the actual error.
    for (const auto& c : cases)
        EXPECT_NE(Run(c.code).find(kRefused), std::string::npos) << c.what << ": " << Run(c.code);
    // require records a module once its loader has succeeded, so nil shows that nothing of the
    // refused file was kept.
    EXPECT_EQ(Eval("package.loaded.evil"), "nil");
    EXPECT_EQ(Eval("6 * 7"), "42");
}

// An absent fourth argument of load means the global environment, while an explicit nil makes _ENV
// nil. The two cases differ only in the argument count, which a replacement of load has to pass
// on.
TEST_F(SourceTextChunksTest, SourceTextLoadsAsBefore) {
    LoadSourceTextOnly(L);
    const struct {
        const char* what;
        const char* expression;
        const char* value;
    } cases[] = {
        {"load", "load('return 6 * 7')()", "42"},
        {"load with a name and an environment", "load('return x', '=named', 't', {x = 'env'})()", "env"},
        {"load without an environment", "load('return _ENV == _G')()", "true"},
        {"load with a nil environment", "load('return _ENV == nil', nil, nil, nil)()", "true"},
        {"load of a syntax error", "select(2, load('return +', '=bad'))",
         "bad:1: unexpected symbol near '+'"},
        {"loadfile", "loadfile(folder .. '/good.lua')()", "42"},
        {"dofile", "dofile(folder .. '/good.lua')", "42"},
        {"require", "require 'good'", "42"},
        {"require of a missing module",
         "select(2, pcall(require, 'missing')):find(\"no file '\" .. folder .. \"/missing.lua'\", 1, true) "
         "~= nil",
         "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.expression), c.value) << c.what;
}

// The control for the refusal above: without LoadSourceTextOnly the same dumped chunk runs, so the
// dump itself is sound.
TEST_F(SourceTextChunksTest, AStateLeftAsItWasLoadsAnIntactChunk) {
    EXPECT_EQ(Eval("load(intact)()"), "intact");
}

} // namespace
