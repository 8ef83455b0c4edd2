// The tagged script value: setters, getters and their fallbacks, appenders,
// conversions, deep copies, and its Lua forms.
#include "LuaTestSupport.h"

#include "lua/ObjectUserdata.h"
#include "lua/ScriptValueLua.h"
#include "lua/TScriptValue.h"

namespace {

// Checks a value that carries its kind with it: what the setters store, what the getters give when
// the kind differs, and how appending, converting and copying change the kind. The first group
// needs no Lua state. The second, on the ScriptValueLuaTest fixture, uses the object tree under
// root to turn text into objects and the state L to push and read values. In both, a conversion
// that returns false is a normal outcome that the caller has to handle, and the tests check what
// the value still holds afterwards.
TEST(ScriptValueTest, PathsLoseTheirPrefix) {
    TScriptValue value;
    value.SetPath(L"tespath:scenes/a.png");
    EXPECT_EQ(value.Kind(), kScriptPath);
    EXPECT_EQ(value.GetPath(), wxString(L"scenes/a.png"));
    value.SetPath(L"scenes/b.png");
    EXPECT_EQ(value.GetPath(), wxString(L"scenes/b.png"));
    // Appending to a single path starts a new list: b.png is not carried over, so the size is 1.
    value.AppendPath(L"tespath:x.png");
    ASSERT_EQ(value.GetPathList().size(), 1u);
    EXPECT_STREQ(value.GetPathList()[0].c_str(), "x.png");
}

TEST(ScriptValueTest, FloatToIntTruncatesTowardZero) {
    // -2.7 gives -2, where rounding down would give -3. 1e12 does not fit and is held at
    // INT32_MAX; a plain cast of such a value is undefined in C++.
    for (auto [input, expected] : {std::pair{2.7, 2}, std::pair{-2.7, -2}, std::pair{1e12, INT32_MAX}}) {
        TScriptValue value;
        value.SetFloat(input);
        EXPECT_TRUE(value.FloatToInt());
        EXPECT_EQ(value.Kind(), kScriptInt);
        EXPECT_EQ(value.GetInt(), expected) << input;
    }
    TScriptValue integer;
    integer.SetInt(3);
    // False means that there was no float to convert; the integer stays usable.
    EXPECT_FALSE(integer.FloatToInt());
    EXPECT_EQ(integer.GetInt(), 3);
}

TEST(ScriptValueTest, GettersOfAnotherKindGiveTheirFallbacks) {
    TScriptValue boolean;
    boolean.SetBool(true);
    // There is no conversion between kinds: true does not read as 1, nor does the number below
    // read as true.
    EXPECT_EQ(boolean.GetInt(), 0);
    // The fallback is (-1, -1), which differs from the (0, 0) of a value that was Reset to a
    // point.
    EXPECT_EQ(boolean.GetPoint(), wxPoint(-1, -1));
    EXPECT_TRUE(boolean.GetRect() == TRect());
    EXPECT_EQ(boolean.GetText().language, -1);
    EXPECT_TRUE(boolean.GetString().IsEmpty());
    EXPECT_TRUE(boolean.GetObject().IsNull());
    EXPECT_TRUE(boolean.GetIntList().empty());
    TScriptValue number;
    number.SetFloat(0.1);
    EXPECT_EQ(number.GetFloat(), 0.1f);
    EXPECT_FALSE(number.GetBool());
}

// Points and rectangles come back as values: a second call cannot change
// what the first returned.
TEST(ScriptValueTest, PointsAndRectanglesAreValues) {
    TScriptValue a, b;
    a.SetPoint(wxPoint(1, 2));
    b.SetPoint(wxPoint(3, 4));
    // A returned temporary lives as long as the const reference bound to it. A reference into
    // shared storage would instead show (3, 4) after the next call.
    const wxPoint& first = a.GetPoint();
    wxPoint second = b.GetPoint();
    EXPECT_EQ(first, wxPoint(1, 2));
    EXPECT_EQ(second, wxPoint(3, 4));
    a.SetRect(TRect(1, 2, 3, 4));
    b.SetRect(TRect(5, 6, 7, 8));
    const TRect& r = a.GetRect();
    (void)b.GetRect();
    EXPECT_TRUE(r == TRect(1, 2, 3, 4));
}

TEST(ScriptValueTest, AppendingReplacesAnotherKind) {
    TScriptValue value;
    value.SetString(L"text");
    value.AppendInt(5);
    EXPECT_EQ(value.Kind(), kScriptIntList);
    EXPECT_EQ(value.GetIntList(), (TIntList{5}));
    value.AppendInt(6);
    EXPECT_EQ(value.GetIntList(), (TIntList{5, 6}));
    // The integer list is dropped here just as the text was, even though both kinds are lists.
    value.AppendBool(true);
    value.AppendBool(false);
    EXPECT_EQ(value.GetBoolList(), (TBoolList{true, false}));
}

TEST(ScriptValueTest, ResetGivesTheEmptyValueOfTheKind) {
    TScriptValue value;
    value.SetString(L"x");
    // Resetting to the kind it already has still discards the text.
    value.Reset(kScriptString);
    EXPECT_EQ(value.Kind(), kScriptString);
    EXPECT_FALSE(value.HasPayload());
    EXPECT_TRUE(value.GetString().IsEmpty());
    value.Reset(kScriptPoint);
    EXPECT_EQ(value.GetPoint(), wxPoint(0, 0));
    // A number that is no known kind gives a value without a kind, not one tagged 99.
    value.Reset(99);
    EXPECT_EQ(value.Kind(), kScriptNone);
}

TEST(ScriptValueTest, CopiesAreDeepAndKeepTheKind) {
    TScriptValue path;
    path.SetPath(L"a/b.png");
    TScriptValue target;
    target.SetInt(1);
    path.CopyTo(target);
    EXPECT_EQ(target.Kind(), kScriptPath);
    EXPECT_EQ(target.GetPath(), wxString(L"a/b.png"));
    // Changing the source afterwards would show through in target if the two shared their storage.
    path.SetPath(L"changed");
    EXPECT_EQ(target.GetPath(), wxString(L"a/b.png"));

    TScriptValue empty;
    empty.Reset(kScriptTextList);
    // target still holds a path here, so copying a value without a payload must also remove the
    // old payload.
    empty.CopyTo(target);
    EXPECT_EQ(target.Kind(), kScriptTextList);
    EXPECT_FALSE(target.HasPayload());

    TScriptValue list;
    list.SetIntList({1, 2});
    TScriptValue copy(list);
    // The source grows after the copy was made; the copy must stay at two elements.
    list.AppendInt(3);
    EXPECT_EQ(copy.GetIntList(), (TIntList{1, 2}));
    TScriptValue moved(std::move(copy));
    EXPECT_EQ(moved.GetIntList(), (TIntList{1, 2}));
}

TEST(ScriptValueTest, FloatListToIntList) {
    TScriptValue value;
    value.SetFloatList({1.9f, -1.9f});
    EXPECT_TRUE(value.FloatListToIntList());
    EXPECT_EQ(value.GetIntList(), (TIntList{1, -1}));
    TScriptValue none;
    // A value without a kind counts as an empty list and converts, while the text below is
    // refused.
    EXPECT_TRUE(none.FloatListToIntList());
    EXPECT_EQ(none.Kind(), kScriptIntList);
    TScriptValue text;
    text.SetString(L"1");
    EXPECT_FALSE(text.FloatListToIntList());
}

// Adds nothing to LuaTest, but GoogleTest does not allow TEST and TEST_F to share one suite name,
// so these tests need a name of their own.
class ScriptValueLuaTest : public LuaTest {};

TEST_F(ScriptValueLuaTest, StringToObject) {
    TTesObjRef scene = MakeObject(root, eScenes, "Hall");
    // A pair in brackets is the object's type and its id: (4,0) is the scene Hall, the first one
    // made. (-1,-1) succeeds and gives the null object, so ok must be checked apart from whether
    // an object came out.
    struct Case {
        const wchar_t* text;
        bool ok;
        TTesObjRef expected;
    } cases[] = {{L"(-2,-2)", true, root.GetAnyObject()},
                 {L"(-1,-1)", true, TTesObjRef()},
                 {L"(4,0)", true, scene},
                 {L"Scenes[Hall]", true, scene},
                 {L"Scenes[Nowhere]", false, TTesObjRef()}};
    SetLogLevel(-1);
    for (const Case& c : cases) {
        TScriptValue value;
        value.SetString(c.text);
        EXPECT_EQ(value.StringToObject(), c.ok) << wxString(c.text).ToUtf8();
        if (!c.ok) {
            EXPECT_EQ(value.Kind(), kScriptString);
            continue;
        }
        EXPECT_EQ(value.Kind(), kScriptObject);
        EXPECT_TRUE(value.GetObject() == c.expected) << wxString(c.text).ToUtf8();
    }
}

TEST_F(ScriptValueLuaTest, StringListToObjectListKeepsTheListOnFailure) {
    MakeObject(root, eScenes, "Hall");
    TScriptValue value;
    // This element could be converted, so the test shows that one bad element leaves the whole
    // list as text and not half converted.
    value.AppendString(L"Scenes[Hall]");
    value.AppendString(L"Scenes[Nowhere]");
    SetLogLevel(-1);
    EXPECT_FALSE(value.StringListToObjectList());
    EXPECT_EQ(value.Kind(), kScriptStringList);
    EXPECT_EQ(value.GetStringList().size(), 2u);
    // The null object is a valid element and keeps its place, hence two objects.
    value.SetStringList({TUtf8String::FromCStr("Scenes[Hall]"), TUtf8String::FromCStr("(-1,-1)")});
    EXPECT_TRUE(value.StringListToObjectList());
    ASSERT_EQ(value.GetObjectList().size(), 2u);
    EXPECT_STREQ(value.GetObjectList()[0].GetName().c_str(), "Hall");
}

TEST_F(ScriptValueLuaTest, PushScriptValueForms) {
    // How many values were pushed, and what the one value is.
    auto describe = [this](const TScriptValue& value) {
        int top = lua_gettop(L);
        PushScriptValue(L, value);
        int pushed = lua_gettop(L) - top;
        std::string text = std::to_string(pushed);
        if (pushed == 1) {
            // Pops the value and makes it visible to Eval as the global v.
            lua_setglobal(L, "v");
            // A table with x gives x, y and width, another table its length and first element, a
            // number its subtype, the rest their text. The list {7, 8} is therefore described as
            // "1:2:7".
            text +=
                ":" + Eval("type(v) == 'table' and (v.x and (v.x .. ',' .. v.y .. ',' .. tostring(v.width)) "
                           "or #v .. ':' .. tostring(v[1])) or (math.type(v) or tostring(v))");
        }
        lua_settop(L, top);
        return text;
    };
    TScriptValue none, boolean, integer, number, rect, emptyString, emptyList, ints, sprites;
    boolean.SetBool(true);
    integer.SetInt(4);
    number.SetFloat(2.5);
    rect.SetRect(TRect(1, 2, 3, 4));
    emptyString.Reset(kScriptString);
    emptyList.Reset(kScriptIntList);
    ints.SetIntList({7, 8});
    sprites.AppendSprite(TSprite());
    EXPECT_EQ(describe(none), "0");
    EXPECT_EQ(describe(boolean), "1:true");
    EXPECT_EQ(describe(integer), "1:integer");
    EXPECT_EQ(describe(number), "1:float");
    EXPECT_EQ(describe(rect), "1:1,2,3");
    EXPECT_EQ(describe(emptyString), "1:");
    // An empty list pushes nothing, while the empty string above pushes one value, so a caller
    // cannot count on one push per value.
    EXPECT_EQ(describe(emptyList), "0");
    EXPECT_EQ(describe(ints), "1:2:7");
    // The list is not empty; sprites just have no Lua form.
    EXPECT_EQ(describe(sprites), "0");
}

TEST_F(ScriptValueLuaTest, ReadLuaObjectList) {
    TTesObjRef a = MakeObject(root, eScenes, "A");
    TTesObjRef b = MakeObject(root, eScenes, "B");
    SetGlobal("a", a);
    // Mixes an object, a gap and an object written as text; the gap is skipped, so two objects are
    // read.
    ASSERT_EQ(Run("holes = {a, nil, '(4," + std::to_string(b.GetRef().objectId) + ")'} bad = {a, 5}"), "");
    TObjectVector list;
    lua_getglobal(L, "holes");
    EXPECT_TRUE(ReadLuaObjectList(L, list, -1));
    lua_pop(L, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == a);
    EXPECT_TRUE(list[1] == b);
    // Emptied so that the size below counts what this read adds.
    list.clear();
    lua_getglobal(L, "bad");
    EXPECT_FALSE(ReadLuaObjectList(L, list, -1));
    lua_pop(L, 1);
    // The object before the bad element was already added when the read failed, so after false the
    // list may be partly filled.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptValueLuaTest, IsLuaPointTable) {
    ASSERT_EQ(Run("p = {x = 1, y = 2} q = {x = 1}"), "");
    lua_getglobal(L, "p");
    lua_getglobal(L, "q");
    EXPECT_TRUE(IsLuaPointTable(L, 1));
    // A table with x alone is not a point; both fields are needed.
    EXPECT_FALSE(IsLuaPointTable(L, 2));
    EXPECT_EQ(lua_gettop(L), 2);
}

} // namespace
