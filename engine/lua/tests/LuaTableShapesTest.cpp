// The table shapes of points, rectangles, sprites, text records and lists.
#include "LuaTestSupport.h"

#include "lua/LuaTableShapes.h"

#include <cmath>

namespace {

// Reads Lua tables into C++ points, sprites, text records and lists, and pushes some of them back.
// Push leaves a table on the stack and gives its index to a reader, which fills the object passed
// in and returns whether the table was acceptable. A refused table may still have changed the
// object, so some tests check its contents too.
class LuaTableShapesTest : public LuaTest {
protected:
    // Evaluates the expression and leaves its value on the stack.
    int Push(const std::string& expression) {
        luaL_loadstring(L, ("return " + expression).c_str());
        lua_call(L, 0, 1);
        return lua_gettop(L);
    }
};

TEST_F(LuaTableShapesTest, Points) {
    wxPoint point;
    EXPECT_TRUE(ReadLuaPointTable(L, point, Push("{x = 1.9, y = -1.9}")));
    EXPECT_EQ(point, wxPoint(1, -1));
    // Starting from 9, 9 shows that x is written even though the missing y makes the read fail.
    wxPoint partial(9, 9);
    EXPECT_FALSE(ReadLuaPointTable(L, partial, Push("{x = 5}")));
    EXPECT_EQ(partial, wxPoint(5, 9));
    // A numeric string is converted and a table counts as 0; neither makes the read fail.
    EXPECT_TRUE(ReadLuaPointTable(L, point, Push("{x = '7', y = {}}")));
    EXPECT_EQ(point, wxPoint(7, 0));
    EXPECT_EQ(lua_gettop(L), 3);
}

TEST_F(LuaTableShapesTest, Sprites) {
    TSprite sprite;
    EXPECT_TRUE(ReadLuaTable(L, sprite, Push("{path = 'a.png'}")));
    EXPECT_STREQ(sprite.path.c_str(), "a.png");
    EXPECT_EQ(sprite.position, wxPoint(0, 0));
    EXPECT_EQ(sprite.pause, -1);
    // A position that is no table is passed over, and the pause is truncated.
    EXPECT_TRUE(ReadLuaTable(L, sprite, Push("{path = 'b.png', position = 4, pause = 2.5}")));
    EXPECT_EQ(sprite.position, wxPoint(0, 0));
    EXPECT_EQ(sprite.pause, 2);
    EXPECT_FALSE(ReadLuaTable(L, sprite, Push("{position = {x = 1, y = 1}}")));
    sprite.path = TUtf8String::FromCStr("dir\\pic.png");
    PushLuaTable(L, sprite);
    lua_setglobal(L, "pushed");
    EXPECT_EQ(Eval("pushed.path"), "dir/pic.png");
}

TEST_F(LuaTableShapesTest, TextRecords) {
    TTextRecord record;
    EXPECT_FALSE(ReadLuaTextRecord(L, record, Push("{text = 'hi'}")));
    EXPECT_TRUE(ReadLuaTextRecord(L, record, Push("{text = 'hi', sound = ''}")));
    EXPECT_STREQ(record.text.c_str(), "hi");
    EXPECT_EQ(record.language, -1);
}

TEST_F(LuaTableShapesTest, Lists) {
    TIntList ints;
    // No conversion here, unlike for points: the string '3' fails the read, and the elements
    // before it stay.
    EXPECT_FALSE(ReadLuaIntList(L, ints, Push("{1, 2, '3'}")));
    EXPECT_EQ(ints, (TIntList{1, 2}));
    TStringList strings;
    EXPECT_FALSE(ReadLuaStringList(L, strings, Push("{'a', 5}")));
    EXPECT_EQ(strings.size(), 1u);
    TBoolList bools;
    // The nil ends the list without failing it, so the last true is never reached.
    EXPECT_TRUE(ReadLuaBoolList(L, bools, Push("{true, false, nil, true}")));
    EXPECT_EQ(bools, (TBoolList{true, false}));
    // The float list reads raw elements, the int list through metamethods.
    const char* withIndex = "setmetatable({}, {__index = function(t, i) if i < 3 then return i end end})";
    TFloatList floats;
    EXPECT_TRUE(ReadLuaFloatList(L, floats, Push(withIndex)));
    EXPECT_TRUE(floats.empty());
    // Still holds 1 and 2, the very values expected below, so old contents could pass for a read.
    ints.clear();
    EXPECT_TRUE(ReadLuaIntList(L, ints, Push(withIndex)));
    EXPECT_EQ(ints, (TIntList{1, 2}));
    TRecordList records;
    EXPECT_TRUE(ReadLuaTextRecordList(L, records, Push("{{text = 'a', sound = 's', language = 3}}")));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].language, 3);
    PushLuaTextRecordList(L, records);
    lua_setglobal(L, "pushed");
    EXPECT_EQ(Eval("pushed[1].text .. pushed[1].sound .. pushed[1].language"), "as3");
}

TEST(TruncateToInt32Test, SaturatesAndIgnoresNaN) {
    EXPECT_EQ(TruncateToInt32(3.9), 3);
    EXPECT_EQ(TruncateToInt32(-3.9), -3);
    // Converting an out-of-range double directly is undefined in C++, so the result is held at the
    // limit.
    EXPECT_EQ(TruncateToInt32(1e20), INT32_MAX);
    EXPECT_EQ(TruncateToInt32(-1e20), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

} // namespace
