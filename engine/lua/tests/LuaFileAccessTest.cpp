// Lua's file functions over the engine's streams.
#include "LuaTestSupport.h"

#include "lua/LuaFileAccess.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxFileName.h"

namespace {

// Runs in a scratch folder as the working directory, as the player runs in
// the game's folder.
class LuaFileAccessTest : public LuaTest {
protected:
    // The base set-up comes first because it provides the L that the file functions are installed
    // into. The old working directory must be read before it is changed, or TearDown could not go
    // back to it.
    void SetUp() override {
        LuaTest::SetUp();
        InstallLuaFileAccess(L);
        previous = GetCwd();
        SetWorkingDirectory(wxString::FromStdString(dir.Path()));
        dir.Write("two.txt", "first\nsecond");
    }
    // The working directory belongs to the whole process, so without this step later tests would
    // go on running in the scratch folder.
    void TearDown() override {
        SetWorkingDirectory(previous);
        LuaTest::TearDown();
    }
    ScratchDir dir;
    wxString previous;
};

TEST_F(LuaFileAccessTest, OpenStripsTheLeadingDotSlash) {
    EXPECT_EQ(Eval("io.open('./two.txt'):read('a')"), "first\nsecond");
    EXPECT_EQ(Eval("io.type(io.open('two.txt'))"), "file");
}

TEST_F(LuaFileAccessTest, AMissingFileGivesNilMessageAndNumber) {
    ASSERT_EQ(Run("h, message, number = io.open('missing.txt')"), "");
    EXPECT_EQ(Eval("h"), "nil");
    // The message starts with the file name as given: "missing.txt:" is 12 characters. io.lines
    // has no such nil result and raises an error instead.
    EXPECT_EQ(Eval("message:sub(1, 12)"), "missing.txt:");
    EXPECT_EQ(Eval("math.type(number)"), "integer");
    EXPECT_NE(Run("for l in io.lines('missing.txt') do end").find("missing.txt:"), std::string::npos);
}

// The last line counts although no newline ends it, and the newline after "first" is not part of
// the result.
TEST_F(LuaFileAccessTest, LinesGivesEveryLineWhole) {
    EXPECT_EQ(Eval("(function() local all = {} for l in io.lines('two.txt') do all[#all + 1] = l end "
                   "return table.concat(all, '|') end)()"),
              "first|second");
    // The explicit close works only because h:lines() leaves the handle open at the end; closing a
    // closed handle raises an error.
    EXPECT_EQ(Eval("(function() local h = io.open('two.txt') local n = 0 for l in h:lines() do n = n + 1 end "
                   "h:close() return n end)()"),
              "2");
}

TEST_F(LuaFileAccessTest, ReadingAtTheEnd) {
    ASSERT_EQ(Run("h = io.open('two.txt') all = h:read('*a')"), "");
    // At the end a line read gives nil, but "a" and a byte count give an empty string. The
    // standard library would give nil for the count.
    EXPECT_EQ(Eval("h:read('l')"), "nil");
    EXPECT_EQ(Eval("h:read('a')"), "");
    EXPECT_EQ(Eval("h:read(5)"), "");
    ASSERT_EQ(Run("g = io.open('two.txt')"), "");
    // Formats work with and without the star. "L" keeps a line's newline, but "second" has none to
    // keep.
    EXPECT_EQ(Eval("g:read('*l') .. g:read('L')"), "firstsecond");
    EXPECT_EQ(Eval("io.open('two.txt'):read(3)"), "fir");
    EXPECT_NE(Run("h:read('x')").find("invalid format"), std::string::npos);
    // seek on an engine handle returns no values at all, not even nil.
    EXPECT_EQ(Eval("select('#', h:seek())"), "0");
}

TEST_F(LuaFileAccessTest, ClosedHandlesRefuseEveryUse) {
    ASSERT_EQ(Run("h = io.open('two.txt') first = h:close()"), "");
    EXPECT_EQ(Eval("first"), "true");
    EXPECT_NE(Run("h:close()").find("attempt to use a closed file"), std::string::npos);
    EXPECT_NE(Run("h:read('a')").find("attempt to use a closed file"), std::string::npos);
    EXPECT_NE(Run("h:write('x')").find("attempt to use a closed file"), std::string::npos);
    // io.type is the exception: it reports the closed state instead of raising an error.
    EXPECT_EQ(Eval("io.type(h)"), "closed file");
}

// Engine handles are no FILE*: the C library's functions refuse them, while
// the standard handles keep their own behaviour.
TEST_F(LuaFileAccessTest, EngineHandlesNeverReachTheCLibrary) {
    EXPECT_NE(Run("io.input(io.open('two.txt'))").find("FILE*"), std::string::npos);
    EXPECT_NE(Run("io.output(io.open('two.txt'))").find("FILE*"), std::string::npos);
    EXPECT_EQ(Eval("io.close(io.open('two.txt'))"), "true");
    EXPECT_EQ(Eval("io.type(io.stdout)"), "file");
    // Result 1 of pcall is its success flag, so result 2 is what close returned: nil, without an
    // error, as the C library refuses to close a standard handle.
    EXPECT_EQ(Eval("select(2, pcall(io.stdout.close, io.stdout))"), "nil");
    EXPECT_EQ(Eval("io.tmpfile():seek('end')"), "0");
}

TEST_F(LuaFileAccessTest, WriteReturnsTheHandle) {
    // rawequal compares identity without any metamethod. The chained close finishes the file
    // before the test reads it back.
    ASSERT_EQ(Run("h = io.open('out.txt', 'w') same = rawequal(h:write('ab'), h) h:write('c'):close()"), "");
    EXPECT_EQ(Eval("same"), "true");
    EXPECT_EQ(dir.Read("out.txt"), "abc");
}

TEST_F(LuaFileAccessTest, RequireLooksForTheWholeNameFirst) {
    // Lua's own search turns the dot into a folder, a/b.lua, and would miss this flat file.
    dir.Write("a.b.lua", "return 'flat'");
    dir.Write("mymod.lua", "return {value = 3}");
    EXPECT_EQ(Eval("require('a.b')"), "flat");
    EXPECT_EQ(Eval("require('mymod').value"), "3");
    dir.Write("broken.lua", "return (");
    EXPECT_NE(Run("require('broken')").find("error loading module 'broken':"), std::string::npos);
    EXPECT_NE(Run("require('nothing')").find("no file 'nothing'"), std::string::npos);
}

TEST_F(LuaFileAccessTest, DofileAndLoadfileKeepTheirMeaning) {
    dir.Write("x.lua", "ranX = (ranX or 0) + 1 return 5");
    EXPECT_EQ(Eval("dofile('x.lua')"), "5");
    EXPECT_EQ(Eval("type(loadfile('x.lua'))"), "function");
    // Still 1 after both calls: dofile ran the chunk once, and loadfile only compiled it.
    EXPECT_EQ(Eval("ranX"), "1");
}

} // namespace
