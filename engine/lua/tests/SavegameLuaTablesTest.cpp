// The Lua globals in a savegame: what the snapshot writes as ScriptVariables
// objects, and what the restore makes of them (without ever loading code).
#include "LuaTestSupport.h"

#include "lua/SavegameLuaTables.h"
#include "platform/tests/LogCapture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Sets Lua globals by script, writes them as objects under root with SaveLuaGlobals, reads them
// back with RestoreLuaGlobals and compares the outcome in Lua. SaveAndRestore swaps in a new Lua
// state between the two steps, so what a test sees afterwards comes from the savegame objects, the
// environment setup or the script it passes as setup. Other tests skip the save and build entries
// with Saved or MakeObject, to reach shapes a snapshot would not produce. The object tree under
// root is the state both halves share: it outlives the Lua state and carries the entries across.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Going on from at + 1 counts overlapping matches too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class SavegameLuaTablesTest : public LuaTest {
protected:
    // Snapshot, then a fresh state of the game over the same root (the
    // game's own scripts run again with setup), then the restore.
    void SaveAndRestore(const std::string& setup = "") {
        // The save reads the globals of the live state, so it has to come before the state is
        // closed.
        SaveLuaGlobals(root);
        CloseLuaState();
        ClearCommandTable();
        ASSERT_TRUE(SetupLuaEnvironment(&root, L"/home/u/app/", L""));
        // The old pointer belongs to the closed state; without this line later stack calls through
        // L would use freed memory.
        L = EngineLuaState();
        if (!setup.empty()) {
            // A failed ASSERT returns from this helper only, so the calling test still runs on,
            // without the restore.
            ASSERT_EQ(Run(setup), "");
        }
        RestoreLuaGlobals(root);
    }
    // A hand-made entry as a crafted savegame holds it: a string key, a
    // string value or (with items) a table.
    TTesObjRef Saved(const char* name, const char* value, const TObjectVector& items = {}, bool global = false) {
        // The object's name is the Lua key. A null value makes a table entry, whose fields are the
        // entries linked as items.
        TTesObjRef entry = MakeObject(root, eScriptVariables, name);
        entry.SetInt(xn::ScriptVariableKeyType, LUA_TSTRING, kSetQuiet);
        entry.SetInt(xn::ScriptVariableValueType, value ? LUA_TSTRING : LUA_TTABLE, kSetQuiet);
        if (value) entry.SetStringUtf8(xn::ScriptVariableValue, TUtf8String::FromCStr(value), kSetQuiet);
        // Nested entries keep the default false and are reached through the items of their parent.
        entry.SetBool(xn::ScriptVariableIsGlobalVar, global, kSetQuiet);
        if (!items.empty()) entry.SetLinks(xn::ScriptVariableItems, items, false);
        return entry;
    }
    TTesObjRef Entry(const char* name) {
        // The reference stays null when no entry has the name, which WhatIsLeftOut relies on.
        TTesObjRef entry;
        root.FindObjectByName(entry, eScriptVariables, wxString::FromCStr(name));
        return entry;
    }
};

TEST_F(SavegameLuaTablesTest, ValuesOfEachKindComeBack) {
    // The doubled backslash leaves the escape to Lua, so the script text holds no zero byte but
    // the Lua string does.
    ASSERT_EQ(Run("flag = true; count = 5; ratio = 2.5; name = 'Ann\\0cut'; bag = {x = 1, inner = {y = 'z'}}"),
              "");
    SaveAndRestore();
    EXPECT_EQ(Eval("flag"), "true");
    EXPECT_EQ(Eval("count"), "5.0") << "numbers come back as floats";
    EXPECT_EQ(Eval("ratio"), "2.5");
    EXPECT_EQ(Eval("name"), "Ann") << "strings end at a zero byte";
    EXPECT_EQ(Eval("bag.inner.y"), "z");
    // x was written as the integer 1, so nested numbers change their subtype as global ones do.
    EXPECT_EQ(Eval("math.type(bag.x)"), "float");
}

TEST_F(SavegameLuaTablesTest, WhatIsLeftOut) {
    ASSERT_EQ(Run("function helper() end; temp = {_temporary_ = false, a = 1}; "
                  "string = 'replaced'; keyed = {[true] = 1, [{}] = 2, [1/0] = 3, ok = 4}"),
              "");
    SaveLuaGlobals(root);
    EXPECT_TRUE(Entry("helper").IsNull()) << "global functions are the game's code";
    EXPECT_TRUE(Entry("temp").IsNull()) << "_temporary_ = false still marks a table temporary";
    EXPECT_TRUE(Entry("string").IsNull()) << "names of the environment are never written";
    TObjectVector items;
    Entry("keyed").GetLinkObjects(xn::ScriptVariableItems, 0, items);
    // This must be an ASSERT, because items[0] below needs an element.
    ASSERT_EQ(items.size(), 1u) << "boolean, table and infinite keys are skipped";
    EXPECT_EQ(std::string(items[0].GetName().c_str()), "ok");
}

TEST_F(SavegameLuaTablesTest, NumberKeysAreTruncatedAndComeBackAsIntegers) {
    // Truncation goes toward zero: 2.7 becomes 2, and -1.5 becomes -1 where rounding down would
    // give -2.
    ASSERT_EQ(Run("t = {[2.7] = 'a', [-1.5] = 'b'}"), "");
    SaveLuaGlobals(root);
    TObjectVector items;
    Entry("t").GetLinkObjects(xn::ScriptVariableItems, 0, items);
    std::vector<std::string> names;
    for (const TTesObjRef& item : items) names.push_back(item.GetName().c_str());
    // Lua promises no order when a table is traversed, so the names are compared without one.
    EXPECT_THAT(names, testing::UnorderedElementsAre("2", "-1"));
    SaveAndRestore();
    EXPECT_EQ(Eval("t[2]"), "a");
    // Either key may come first, and both are integers. next also returns the value, which
    // math.type ignores as an extra argument.
    EXPECT_EQ(Eval("math.type(next(t))"), "integer");
}

TEST_F(SavegameLuaTablesTest, SavedFunctionsAreWrittenButNeverLoaded) {
    ASSERT_EQ(Run("handlers = {_savefunctions_ = true, onOpen = function() return 'saved' end}"), "");
    SaveLuaGlobals(root);
    TObjectVector items;
    Entry("handlers").GetLinkObjects(xn::ScriptVariableItems, 0, items);
    bool written = false;
    // The entry is searched by name, since the _savefunctions_ marker is a field of the same table
    // and may be listed as well.
    for (const TTesObjRef& item : items)
        if (std::string(item.GetName().c_str()) == "onOpen") {
            written = item.GetInt(xn::ScriptVariableValueType) == LUA_TFUNCTION &&
                      item.GetString(xn::ScriptVariableValue).HasText();
        }
    EXPECT_TRUE(written);
    // These are the steps of SaveAndRestore without its save, as the snapshot was already taken
    // and inspected above.
    CloseLuaState();
    ClearCommandTable();
    ASSERT_TRUE(SetupLuaEnvironment(&root, L"/home/u/app/", L""));
    L = EngineLuaState();
    ASSERT_EQ(Run("handlers = {onOpen = function() return 'game' end}"), "");
    RestoreLuaGlobals(root);
    EXPECT_EQ(Eval("handlers.onOpen()"), "game") << "the game's own code stays";
    ASSERT_EQ(Run("handlers = nil"), "");
    RestoreLuaGlobals(root);
    // Indexing handlers works only if the table was made again, so the table does come back,
    // without its function.
    EXPECT_EQ(Eval("handlers.onOpen"), "nil") << "nothing is loaded from the savegame";
}

TEST_F(SavegameLuaTablesTest, DeepTablesAreCutWithOneWarning) {
    // A table that contains itself has no deepest level, so only the depth limit ends the save.
    ASSERT_EQ(Run("loop = {}; loop.next = loop"), "");
    LogCapture log;
    SaveAndRestore();
    EXPECT_EQ(Occurrences(log.Text(), "The whole lua table 'loop' was not saved because there are more than 10 "
                                      "nested levels"),
              1u);
    // loop is the first table and each next adds one, so nine of them reach the tenth.
    EXPECT_EQ(Eval("type(loop.next.next.next.next.next.next.next.next.next)"), "table");
    EXPECT_EQ(Eval("next(loop.next.next.next.next.next.next.next.next.next)"), "nil")
        << "the tenth table comes back empty";
    // The cycle comes back as a chain of separate tables; identity between tables is not kept.
    EXPECT_EQ(Eval("rawequal(loop, loop.next)"), "false");
}

TEST_F(SavegameLuaTablesTest, EngineObjectsComeBackOrEmptyWhenDeleted) {
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    TTesObjRef cellar = MakeObject(root, eScenes, "Cellar");
    SetGlobal("hall", hall);
    SetGlobal("cellar", cellar);
    // Clearing hall and cellar leaves room and gone as the globals a script set to these objects.
    ASSERT_EQ(Run("room = hall; gone = cellar; hall = nil; cellar = nil"), "");
    SaveLuaGlobals(root);
    root.RemoveObject(cellar);
    // This saves a second time, now with Cellar removed while the global gone still refers to it.
    SaveAndRestore();
    EXPECT_EQ(Eval("room.name"), "Hall");
    // rawequal asks for the very emptyObject value, not just for something that compares equal to
    // it.
    EXPECT_EQ(Eval("rawequal(gone, emptyObject)"), "true");
}

TEST_F(SavegameLuaTablesTest, RestoreAddsAndOverwritesButNeverRemoves) {
    ASSERT_EQ(Run("bag = {a = 1}; n = {b = 2}"), "");
    SaveAndRestore("bag = {keep = 'yes'}; n = 7; extra = 'stays'");
    // Joining both fields in one expression shows the merge: keep comes from the setup script, a
    // from the savegame as the float 1.0.
    EXPECT_EQ(Eval("bag.keep .. bag.a"), "yes1.0");
    EXPECT_EQ(Eval("n"), "7") << "a saved table over a number leaves the number";
    EXPECT_EQ(Eval("extra"), "stays");
}

TEST_F(SavegameLuaTablesTest, HandMadeEntriesCannotBreakTheRestore) {
    // A savegame is outside data: a NaN key, an unknown value type and a
    // table that lists itself must neither raise nor recurse without end.
    TTesObjRef odd = MakeObject(root, eScriptVariables, "nan");
    // The name carries the key, so this type has "nan" read as a number. Lua raises an error when
    // NaN is used as a key in an assignment.
    odd.SetInt(xn::ScriptVariableKeyType, LUA_TNUMBER, kSetQuiet);
    odd.SetInt(xn::ScriptVariableValueType, LUA_TNUMBER, kSetQuiet);
    odd.SetBool(xn::ScriptVariableIsGlobalVar, true, kSetQuiet);
    TTesObjRef strange = MakeObject(root, eScriptVariables, "thread");
    strange.SetInt(xn::ScriptVariableKeyType, LUA_TSTRING, kSetQuiet);
    strange.SetInt(xn::ScriptVariableValueType, LUA_TTHREAD, kSetQuiet);
    strange.SetBool(xn::ScriptVariableIsGlobalVar, true, kSetQuiet);
    TTesObjRef self = MakeObject(root, eScriptVariables, "self");
    self.SetInt(xn::ScriptVariableKeyType, LUA_TSTRING, kSetQuiet);
    self.SetInt(xn::ScriptVariableValueType, LUA_TTABLE, kSetQuiet);
    self.SetBool(xn::ScriptVariableIsGlobalVar, true, kSetQuiet);
    // The link can be set only once the object exists, hence the entry is built by hand and not
    // with Saved.
    self.SetLinks(xn::ScriptVariableItems, TObjectVector{self}, false);
    RestoreLuaGlobals(root);
    EXPECT_EQ(Eval("thread"), "nil");
    EXPECT_EQ(Eval("type(self)"), "table");
    EXPECT_EQ(Eval("self.self"), "nil") << "an entry is restored once";
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(SavegameLuaTablesTest, ASavegameCannotChangeTheEnvironment) {
    // The engine's libraries by their own names, and through a game table
    // that holds one of them.
    ASSERT_EQ(Run("alias = string; loaded = package.loaded"), "");
    const std::string path = Eval("package.path");
    Saved("package", nullptr, {Saved("path", "/elsewhere/?.lua"), Saved("cpath", "/elsewhere/?.so")}, true);
    Saved("string", nullptr, {Saved("format", "no")}, true);
    Saved("alias", nullptr, {Saved("format", "no")}, true);
    Saved("loaded", nullptr, {Saved("elsewhere", "no")}, true);
    Saved("require", "no", {}, true);
    Saved("_G", nullptr, {Saved("print", "no")}, true);
    // An ordinary entry among the refused ones shows that a refusal does not end the restore.
    Saved("mine", "kept", {}, true);
    LogCapture log;
    RestoreLuaGlobals(root);
    EXPECT_EQ(Eval("package.path"), path);
    EXPECT_EQ(Eval("type(string.format) .. type(require) .. type(print)"), "functionfunctionfunction");
    EXPECT_EQ(Eval("package.loaded.elsewhere"), "nil");
    EXPECT_EQ(Eval("mine"), "kept") << "the game's own globals are restored";
    EXPECT_NE(log.Text().find("'alias' is not restored"), std::string::npos);
}

TEST_F(SavegameLuaTablesTest, EntriesListedOnManyPathsAreRestoredOnce) {
    // Each entry lists the next twelve times and the last lists itself: the
    // paths grow as twelve to the power of the depth, the entries do not.
    TTesObjRef inner = Saved("inner", nullptr);
    inner.SetLinks(xn::ScriptVariableItems, TObjectVector(12, inner), false);
    TTesObjRef outer = Saved("outer", nullptr, TObjectVector(12, inner), true);
    const auto began = std::chrono::steady_clock::now();
    RestoreLuaGlobals(root);
    // Following each link would cost 12^10, about 62 billion, visits for ten levels alone, so one
    // second is ample to tell the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_EQ(Eval("type(outer.inner)"), "table");
    EXPECT_EQ(Eval("next(outer.inner)"), "nil");
}

TEST_F(SavegameLuaTablesTest, NoSavedEntriesLeaveTheStateAlone) {
    ASSERT_EQ(Run("kept = 1"), "");
    RestoreLuaGlobals(root);
    // The value still prints as 1 and not 1.0, so it did not pass through a savegame.
    EXPECT_EQ(Eval("kept"), "1");
}

} // namespace
