// The editor options as "teseditor.ini" gives them, the table colour names,
// the schema queries by field id, the object dump and the name index.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/SchemaQueries.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"

namespace {

// Checks the option loader, the path and colour helpers, the schema queries and the name index
// against fixed values. Most option tests go through this helper, which parses an ini text from
// memory and loads it into a fresh TEditorOptions, so they leave the shared options alone. The
// schema tests use the fixture's data root and its log, where a failed lookup shows as a message.
// The settings file, the paths and the name index are set through free functions and outlast a
// call, so the order of setting, reading and resetting matters there.
TEditorOptions OptionsFrom(const std::string& ini) {
    const TConfigFile settings = TConfigFile::ParseText(ini.data(), ini.size(), false);
    TEditorOptions options;
    LoadEditorSettingsFrom(settings, options);
    return options;
}

TEST(EditorOptions, WithoutASettingsFileEveryOptionHasItsDefault) {
    ScratchDir dir;
    // Nothing creates this file in the scratch directory, so each option has to come from its
    // default.
    TConfigFile missing(wxString::FromStdString(dir / "teseditor.ini"), false);
    SetEditorSettings(&missing);
    // A value that is not the default: reading 10 afterwards proves that loading writes the option
    // even without a file.
    EditorSettings().ZoomStepSize = 99;
    LoadEditorSettings();
    // The settings are a pointer to a local object and have to be withdrawn before it goes out of
    // scope.
    SetEditorSettings(nullptr);
    const TEditorOptions& o = EditorSettings();
    EXPECT_EQ(o.ZoomStepSize, 10);
    EXPECT_EQ(o.ScrollStepSize, 20);
    EXPECT_EQ(o.DirectionStepSize, 45);
    EXPECT_FALSE(o.AskDelete);
    EXPECT_TRUE(o.ShowActionPartSelector);
    EXPECT_TRUE(o.AutoSetObjectCenter);
    EXPECT_EQ(o.ShowSelectionDelay, 0);
    EXPECT_EQ(o.ActiveColor1, 0xFFFFFFu);
    EXPECT_EQ(o.InactiveColor1, 0x808080u);
    EXPECT_EQ(o.PointColor, 0xFFFFFFu);
    EXPECT_TRUE(o.UsedActionParts.empty());
}

TEST(EditorOptions, BoolsTakeOnlyZeroOrOneAndIntsAnyNumber) {
    // The word true is neither 0 nor 1, so the option falls back to its default, which is false.
    EXPECT_FALSE(OptionsFrom("[General]\nAskDelete=true\n").AskDelete);
    EXPECT_TRUE(OptionsFrom("[General]\nAskDelete=1\n").AskDelete);
    // The default here is true, so false can only come from the text.
    EXPECT_FALSE(OptionsFrom("[General]\nShowActionPartSelector=0\n").ShowActionPartSelector);
    EXPECT_EQ(OptionsFrom("[General]\nZoomStepSize=25\n").ZoomStepSize, 25);
    EXPECT_EQ(OptionsFrom("[General]\nZoomStepSize=1\n").ZoomStepSize, 1);
    EXPECT_EQ(OptionsFrom("[General]\nZoomStepSize=big\n").ZoomStepSize, 10);
}

TEST(EditorOptions, AColourThatDoesNotParseTakesItsFallbackNotItsDefault) {
    struct Case {
        const char* ini;
        // A pointer to member lets each row name the colour it checks, so that one loop serves
        // them all.
        uint32_t TEditorOptions::*colour;
        uint32_t expected;
    } cases[] = {
        {"[General]\nInactiveColor1=12345\n", &TEditorOptions::InactiveColor1, 0xFFFFFF},
        {"", &TEditorOptions::InactiveColor1, 0x808080},
        // One fallback per key, the options dialog's too.
        {"[General]\nPointColor=zzzzzz\n", &TEditorOptions::PointColor, 0xFFFFFF},
        {"[General]\nActiveColor2=nope\n", &TEditorOptions::ActiveColor2, 0x000000},
        // Red in the low byte.
        {"[General]\nActiveColor1=102030\n", &TEditorOptions::ActiveColor1, 0x302010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // An absent key and an unreadable one differ: without a line InactiveColor1 is 0x808080,
        // with the five digits 12345 it is 0xFFFFFF.
        EXPECT_EQ(OptionsFrom(c.ini).*c.colour, c.expected);
    }
}

TEST(EditorOptions, UsedActionPartsKeepOnlyWholeNumberPairsInOrder) {
    // The second entry does not start with a number and the third has three parts; both are
    // skipped without spoiling the entries around them.
    const TEditorOptions o = OptionsFrom("[General]\nUsedActionParts=12/3,x/4,7/1/2,5/9\n");
    const std::vector<std::pair<int32_t, int64_t>> expected = {{12, 3}, {5, 9}};
    EXPECT_EQ(o.UsedActionParts, expected);
}

TEST(EditorOptions, TablesAskTheSkinForTheirColourName) {
    std::vector<std::string> asked;
    const TSkinColourLookup skin = [&asked](const std::string& name) {
        asked.push_back(name);
        return name == "particles" ? 0x123456u : 0u;
    };
    EXPECT_EQ(GetTableColour(23, skin), 0x123456u);
    EXPECT_EQ(GetTableColour(22, skin), 0u);
    EXPECT_EQ(GetTableColour(-1, skin), 0u);
    // Tables 22 and -1 both ask for "item", so a number that is no table still leads to a question
    // to the skin. The "items" of table 6 is a different name.
    EXPECT_EQ(asked, (std::vector<std::string>{"particles", "item", "item"}));
    EXPECT_STREQ(TableColourName(6), "items");
    EXPECT_STREQ(TableColourName(20), "actions");
}

TEST(EditorPaths, FilePathsJoinTheNormalisedDataRootAndTheBasePathResolvesDots) {
    SetEditorDataRoot(L"/opt\\tes//editor");
    // The backslash becomes a slash and the doubled slash a single one before the relative path is
    // joined on.
    EXPECT_EQ(EditorFilePath(L"xml/actions.xml").ToUtf8(), "/opt/tes/editor/xml/actions.xml");
    SetEditorBasePath(L"/opt/tes/./bin/../editor");
    // The single dot is dropped, bin and the two dots after it cancel out, and a closing slash is
    // added.
    EXPECT_EQ(EditorBasePath().ToUtf8(), "/opt/tes/editor/");
}

TEST(FieldTypeNames, NamesAndUnknownCodes) {
    const std::pair<int32_t, const char*> cases[] = {{0, "BOOL"},   {5, "CONTENT"},  {16, "LINK"},  {17, "LINKS"},
                                                     {18, "UNKNOWN"}, {19, "UNKNOWN"}, {20, "VBOOL"}, {21, "UNKNOWN"},
                                                     {-1, "UNKNOWN"}};
    // The codes have gaps: 18 and 19 lie between LINKS and VBOOL and must give UNKNOWN, so the
    // names cannot be a list without holes.
    for (const auto& [code, name] : cases) EXPECT_EQ(FieldTypeName(code).ToUtf8(), name) << code;
}

using SchemaQueries = dltest::DataLayerTest;

TEST_F(SchemaQueries, AFieldOfTheGameObjectIsFoundInTableMinusOne) {
    // Here -1 is a real answer, the game object, and not a failed search.
    EXPECT_EQ(GetTableOfField(*root, xn::GameGameName), -1);
    EXPECT_EQ(GetFieldType(xn::GameGameName), 2);
    EXPECT_EQ(GetTableOfField(*root, xn::SceneObjects), eScenes);
    EXPECT_EQ(GetFieldType(xn::SceneObjects), 17);
    // Asking a table that does not hold the field gives -1, as does a table number the schema
    // lacks; neither counts as an error worth logging.
    EXPECT_EQ(GetFieldType(*root, eObjects, xn::SceneObjects), -1);
    EXPECT_EQ(GetFieldType(*root, 44, xn::SceneObjects), -1);
    EXPECT_FALSE(Logged("Invalid field-ID."));
}

TEST_F(SchemaQueries, AnUndeclaredFieldGivesOnePastTheLastTableAndAnError) {
    // A failed search cannot return -1, which already stands for the game object, so it has a
    // value of its own.
    EXPECT_EQ(GetTableOfField(*root, 5), kNoTable);
    EXPECT_TRUE(Logged("Invalid field-ID."));
    EXPECT_EQ(GetFieldType(5), -1);
    // The query by field id alone reports the same error again, which makes two.
    EXPECT_EQ(CountLogged("Invalid field-ID."), 2);
}

TEST_F(SchemaQueries, TheLinkListOfATableThatHoldsAnotherTablesObjects) {
    const int32_t field = FindLinkListField(*root, eScenes, eObjects);
    EXPECT_EQ(field, xn::SceneObjects);
    // Two tables without such a field and an unknown table number give the same -1, so the caller
    // cannot tell them apart.
    EXPECT_EQ(FindLinkListField(*root, eFonts, eScenes), -1);
    EXPECT_EQ(FindLinkListField(*root, 99, eScenes), -1);
    EXPECT_EQ(GetFieldName(xn::SceneObjects).ToUtf8(), "SceneObjects");
}

TEST_F(SchemaQueries, TheFieldListKeepsTheSchemaOrderAndTheMask) {
    StringVoidVecDataProvider list;
    // An entry from before, to show that filling clears the list first.
    list.Add("stale", nullptr);
    FillFieldList(*root, list, eScenes, 0);
    EXPECT_EQ(list.GetCount(false), 0u);
    // Bit n of the mask lets fields of type n through; bit 17 selects the link lists, and the mask
    // 0 above selects nothing.
    FillFieldList(*root, list, eScenes, 1u << 17);
    ASSERT_GT(list.GetCount(false), 0u);
    for (uint64_t i = 0; i < list.GetCount(false); ++i) {
        // The id is stored in the item's data pointer itself, so the pointer is converted back to
        // a number and must never be followed.
        const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(list.GetData(static_cast<int32_t>(i))));
        EXPECT_EQ(GetFieldType(*root, eScenes, id), 17);
        EXPECT_EQ(GetFieldName(id).ToUtf8(), list.GetItemText(static_cast<int64_t>(i)));
    }
}

TEST_F(SchemaQueries, TheDumpOfAnOwnerlessObject) {
    // Made without a parent, so the dump has to cope with a null parent and a parent field of -1
    // that has no name.
    TTesObjRef lonely = Make(eScenes, "Lonely");
    DumpObject(lonely);
    const std::string text = log.Text();
    for (const char* line : {"*** Object-dump: \"Lonely\" ***", " Table: eScenes (Id: 4)", " GetParent(): null",
                             " ParentField: -1 (V)", "*** end of dump ***"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(SchemaQueries, TheDumpWritesNothingBelowInfo) {
    SetLogLevel(1);
    DumpObject(Make(eScenes, "Quiet"));
    EXPECT_FALSE(Logged("Object-dump"));
}

TEST(NameIndex, StoredNamesThenNumbersThenMinusOne) {
    // The index is shared by the whole program, so it is emptied before the test and again at its
    // end.
    ClearNameIndex();
    EXPECT_TRUE(RegisterNameId(L"SceneObjects", 136));
    EXPECT_FALSE(RegisterNameId(L"Zero", 0));
    // A stored name wins over its reading as a number: "42" gives 7, while "12" is not stored and
    // gives 12.
    EXPECT_TRUE(RegisterNameId(L"42", 7));
    EXPECT_EQ(LookupNameId(L"SceneObjects"), 136);
    EXPECT_EQ(LookupNameId(L"42"), 7);
    EXPECT_EQ(LookupNameId(L"12"), 12);
    EXPECT_EQ(LookupNameId(L""), -1);
    EXPECT_EQ(LookupNameId(L"Nothing"), -1);
    EXPECT_EQ(LookupNameIdUtf8(nullptr), -1);
    // Registering a name again replaces its id, 136 by 9, and still counts as success.
    EXPECT_TRUE(RegisterNameId(L"SceneObjects", 9));
    EXPECT_EQ(LookupNameIdUtf8("SceneObjects"), 9);
    ClearNameIndex();
}

TEST(EditorUtilities, TextListsAndChildElements) {
    EXPECT_EQ(IndexOfText({}, L"a"), -1);
    EXPECT_EQ(IndexOfText({L"b", L"a", L"a"}, L"a"), 1);
    std::string xml = "<Root><A/>text<B>1</B><B>2</B></Root>";
    TXmlDocument doc;
    TXmlParseError error;
    ASSERT_TRUE(ParseXmlText(doc, xml.data(), error));
    TXmlNode* rootNode = doc.first_node();
    // Passes over the other element and the loose text and takes the first of the two matches.
    TXmlNode* b = FindChildElement(rootNode, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b->value(), b->value_size()), "1");
    EXPECT_EQ(FindChildElement(rootNode, "b"), nullptr);
    EXPECT_EQ(FindChildElement(rootNode, "C"), nullptr);
}

namespace rows {

// Keeps one entry for each notification, so a test sees how often it was told as well as which
// rows.
class TSelectionRecorder : public StringVecDataProvider {
public:
    void OnSelectionChanged(const std::vector<uint64_t>& rows) override { seen.push_back(rows); }
    std::vector<std::vector<uint64_t>> seen;
};

TEST(EditorUtilities, SelectingARowHandsTheItemSourceThatRowAlone) {
    auto* provider = new TSelectionRecorder();
    provider->Add("a");
    provider->Add("b");
    ListBox list(provider);
    // Selecting directly notifies nobody: the recorder ends up with the single entry {1} from the
    // call below, which also replaces row 0 instead of adding to it.
    list.SetSelection(0);
    SelectRowAndNotify(list, 1);
    EXPECT_EQ(list.GetSelections(), (std::vector<int64_t>{1}));
    EXPECT_EQ(provider->seen, (std::vector<std::vector<uint64_t>>{{1}}));
}

} // namespace rows

} // namespace
