/*
 * Builds small games in memory, writes them out as savegames and compares the text files that
 * DumpSavegame puts beside them: conditions and values in .kc.txt, global script variables in .lua
 * and the data in .xml. The savegame holds the state and the game file supplies the object names,
 * so SaveBoth() has to run before Dump(). Tests of a missing game file or a broken savegame call
 * DumpSavegame directly.
 */
#include "game/control/SavegameDump.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/ContainerPasswords.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TXMLWriter.h"
#include "game/control/tests/GameFixture.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

namespace {

using playertest::MakeObject;
using playertest::ReadAll;

// The value is stored as text whatever the type. In the dumps type 3 appears bare, type 4 in
// quotes and type 5 as a table with its items in braces.
TTesObjRef Variable(TTessarline& root, const char* name, int32_t type, const char* value, bool global) {
    TTesObjRef variable = MakeObject(root, eScriptVariables, name);
    variable.SetInt(xn::ScriptVariableValueType, type, kSetQuiet);
    variable.SetStringWx(xn::ScriptVariableValue, wxString::FromCStr(value), kSetQuiet);
    variable.SetBool(xn::ScriptVariableIsGlobalVar, global, kSetQuiet);
    return variable;
}

// A savegame container as the game writes one: the saved data first.
void WriteSavegame(TTessarlineGame& source, const std::string& path) {
    TXMLStringWriter data;
    ASSERT_TRUE(WriteSavegameData(&source, data));
    TComposedFile container;
    // The index is set up for the savegame format before the first buffer goes in.
    container.ResetIndex(-1, kComposedSavegame, true);
    wxString entry;
    ASSERT_TRUE(container.AddBuffer(data.GetBuffer(), wxString(L"ktp_savedata.xml"), entry, 0));
    ASSERT_TRUE(container.Write(true, wxString::FromStdString(path), GetSavegamePassword(), nullptr, nullptr,
                                nullptr));
}

// The two paths are built from dir in their initialisers, so dir has to be declared before them.
struct SavegameDump : testing::Test {
    ScratchDir dir;
    TTessarlineGame source;
    std::string path = dir / "savegame03.dat";
    std::string game = dir / "game.ked";

    // The game file first, the running state over it.
    void SaveBoth() {
        ASSERT_TRUE(playertest::SaveGame(source, game));
        WriteSavegame(source, path);
    }
    void Dump() { DumpSavegame(wxString::FromStdString(path), wxString::FromStdString(game)); }
};

TEST_F(SavegameDump, ConditionsValuesAndGlobalVariablesAreWrittenAsText) {
    // The first output file keeps the order of creation: door before lamp and, among the values,
    // score before name.
    MakeObject(source, eConditions, "door").SetBool(xn::ConditionValue, true, kSetQuiet);
    MakeObject(source, eConditions, "lamp").SetBool(xn::ConditionValue, false, kSetQuiet);
    MakeObject(source, eValues, "score").SetInt(xn::ValueInt, 42, kSetQuiet);
    MakeObject(source, eValues, "name").SetStringWx(xn::ValueString, wxString(L"Ann"), kSetQuiet);
    // Created before alpha but expected last, because the variables are written sorted by name.
    Variable(source, "zeta", 4, "say \"hi\"", true);
    Variable(source, "alpha", 3, "7", true);
    // A variable that is not global is left out at the top level. The items of a table are written
    // whether they are global or not.
    Variable(source, "local", 3, "1", false);
    TTesObjRef table = Variable(source, "bag", 5, "table", true);
    TTesObjRef inner = Variable(source, "inner", 5, "table", false);
    Variable(source, "b", 3, "2", false);
    // Linked in the order y, inner, a and expected as a, inner, y: sorting applies inside tables
    // as well, and a nested table is indented one step further.
    table.SetLinks(
        xn::ScriptVariableItems,
        TObjectVector{Variable(source, "y", 4, "x", false), inner, Variable(source, "a", 3, "1", false)},
        false);
    inner.SetLinks(xn::ScriptVariableItems, TObjectVector{Variable(source, "deep", 3, "3", false)}, false);
    SaveBoth();

    Dump();

    EXPECT_EQ(ReadAll(path + ".kc.txt"), "door=true\nlamp=false\n\n\nValues\n\nscore=42\nname=Ann\n");
    EXPECT_EQ(ReadAll(path + ".lua"), "alpha=7\n"
                                      "bag=table\n{\n  a=1\n  inner=table  {\n    deep=3\n  }\n  y=\"x\"\n}\n"
                                      "zeta=\"say \"hi\"\"\n");
    const std::string xml = ReadAll(path + ".xml");
    EXPECT_NE(xml.find("<SaveGame"), std::string::npos);
    EXPECT_NE(xml.find("score"), std::string::npos);
}

TEST_F(SavegameDump, NoGlobalVariablesGiveAnEmptyLuaFile) {
    Variable(source, "local", 3, "1", false);
    SaveBoth();
    Dump();
    // Checked on its own, so that an empty result below means an empty file and not an absent one.
    EXPECT_TRUE(dir.Exists("savegame03.dat.lua"));
    EXPECT_EQ(ReadAll(path + ".lua"), "");
}

TEST_F(SavegameDump, WithoutItsGameTheObjectsHaveNoNames) {
    MakeObject(source, eConditions, "door").SetBool(xn::ConditionValue, true, kSetQuiet);
    WriteSavegame(source, path);
    // Without a game file the condition still has its value, but the line begins with the equals
    // sign because there is no name to put before it.
    DumpSavegame(wxString::FromStdString(path), wxString());
    EXPECT_EQ(ReadAll(path + ".kc.txt"), "=true\n\n\nValues\n\n");
}

TEST_F(SavegameDump, AnUnreadableSavegameGivesTheFilesOfAnEmptyGame) {
    playertest::WriteAll(path, "TES5 not really a savegame");
    DumpSavegame(wxString::FromStdString(path), wxString());
    // The dump does not stop at the broken input: the heading for the values is still written,
    // with nothing under it.
    EXPECT_EQ(ReadAll(path + ".kc.txt"), "\n\nValues\n\n");
    EXPECT_EQ(ReadAll(path + ".lua"), "");
}

TEST_F(SavegameDump, ATableThatHoldsItselfIsWrittenOnce) {
    TTesObjRef loop = Variable(source, "loop", 5, "table", true);
    loop.SetLinks(xn::ScriptVariableItems, TObjectVector{loop}, false);
    // The table meets itself as its own item, is named once and not opened again; otherwise the
    // recursion would have no end. The function is called directly, so no files are needed.
    EXPECT_EQ(DumpScriptTable(loop, 1), "{\n  loop=table\n}");
}

} // namespace
