// The language table behind tr: lookups of "#" keys and bare words, the
// escapes and empty texts of language files, and the loads that fail; the
// interface classes of the open project named in the interface language.

#include <gtest/gtest.h>

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives the process-wide text table behind tr with small language documents built in memory, with
// keys set directly, and with the English file of the editor's data folder. SetUp empties the
// table and installs the lookup, so a test starts without texts; TearDown empties it again and
// removes the lookup and the translator. Tests load first and look up afterwards, since a lookup
// reads whatever the last successful load left. The last two tests also publish a local project
// object through SetTessarline, and reset that pointer before the object goes out of scope.
class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuiTexts().Clear();
        InstallLanguageLookup();
    }
    void TearDown() override {
        GuiTexts().Clear();
        SetTextLookup(nullptr);
        SetTranslator(nullptr);
    }
    // The closing tag is root cut at its first space: the default closes as </language>. A root
    // without a space, such as "language", makes find return npos, and substr then keeps it whole.
    // The buffer dies with this call while lookups come later, so the table can't rest on it.
    static bool Load(std::string entries, const char* root = "language name=\"English\"") {
        std::string text = std::string("<") + root + "><g>" + entries + "</g></" + std::string(root).substr(0, std::string(root).find(' ')) + ">";
        return LoadLanguageText(text.data());
    }
    // Neither argument is escaped here. A caller has to write markup inside a text as XML
    // entities, and a plain double quote would end the attribute.
    static std::string Entry(const std::string& name, const std::string& text) {
        return "<e name=\"" + name + "\" text=\"" + text + "\"/>";
    }
};

TEST_F(LanguageTableTest, LookupsOfKeysAndWords) {
    ASSERT_TRUE(Load(Entry("X", "Ex") + Entry("CheckForUpdate", "Check for updates") + Entry("Tilde", "~Abc") +
                     Entry("Lone", "~") + Entry("Inside", "a~b") + Entry("Fmt%s", "Set %s")));
    struct Case {
        const char* text;
        const char* expected;
    };
    // A miss returns the text as it was given, "#" included. A "~" is dropped only at the front,
    // so "~Abc" gives "Abc" and a lone "~" gives nothing, while "a~b" stays whole. Case counts:
    // "#x" does not find "X".
    const Case cases[] = {
        {"#X", "Ex"},       {"X", "Ex"},       {"#Missing", "#Missing"}, {"Word", "Word"},
        {"CheckForUpdate", "Check for updates"}, {"#Tilde", "Abc"},     {"#Lone", ""},
        {"#Inside", "a~b"}, {"#Fmt%s", "Set %s"}, {"#x", "#x"},
    };
    for (const Case& c : cases) EXPECT_EQ(tr(c.text), c.expected) << c.text;
    EXPECT_EQ(tr(std::string()), "");
    // The commands' captions translate through the same table.
    EXPECT_EQ(tr(wxString(L"#X")), wxString(L"Ex"));
}

TEST_F(LanguageTableTest, EscapesEmptyTextsAndRepeatedKeys) {
    // Two layers of escapes meet here. The XML parser turns the entities into <br/>, which the
    // table turns into a newline; the doubled backslash is one backslash in the file, followed by
    // n or t.
    ASSERT_TRUE(Load(Entry("Br", "one&lt;br/&gt;two") + Entry("Nl", "one\\ntwo") + Entry("Tab", "a\\tb") +
                     Entry("Empty", "") + Entry("Twice", "first") + Entry("Twice", "second")));
    EXPECT_EQ(tr("#Br"), "one\ntwo");
    EXPECT_EQ(tr("#Nl"), "one\ntwo");
    EXPECT_EQ(tr("#Tab"), "a\tb");
    // An empty text yields the key without its "#", unlike a missing key, which keeps it.
    EXPECT_EQ(tr("#Empty"), "Empty");
    EXPECT_EQ(tr("#Twice"), "second");
    // Six entries were loaded, but the second "Twice" replaced the first, which leaves five keys.
    EXPECT_EQ(GuiTexts().Count(), 5u);
    std::vector<std::string> keys;
    GetAllTextKeys(keys);
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(LanguageTableTest, FailedLoadsKeepTheTableAsItWas) {
    ASSERT_TRUE(Load(Entry("Old", "old")));
    {
        LogCapture capture;
        // The closing tag follows the root name, so this document is well formed and fails on its
        // root element alone.
        EXPECT_FALSE(Load(Entry("New", "new"), "lang name=\"x\""));
        EXPECT_NE(capture.Text().find("Invalid root-element. Expected <language>."), std::string::npos);
        EXPECT_FALSE(Load(Entry("New", "new"), "language"));
        EXPECT_NE(capture.Text().find("Attribute 'name' not found."), std::string::npos);
        std::string broken = "<language name=\"x\"><g>";
        EXPECT_FALSE(LoadLanguageText(broken.data()));
        EXPECT_NE(capture.Text().find("Failed to parse document"), std::string::npos);
        ScratchDir dir;
        EXPECT_FALSE(LoadLanguageFile((dir / "missing.xml").c_str()));
    }
    EXPECT_EQ(tr("#Old"), "old");

    // Nine complete entries come before K10, which lacks its text, so the load has already read
    // good entries when it fails.
    std::string nine;
    for (int i = 1; i <= 9; ++i) nine += Entry("K" + std::to_string(i), "t");
    LogCapture capture;
    EXPECT_FALSE(Load(nine + "<e name=\"K10\"/>" + Entry("K11", "t")));
    EXPECT_NE(capture.Text().find("Attribute 'text' not found."), std::string::npos);
    // A file that fails half way mixes nothing of it into the table.
    EXPECT_EQ(GuiTexts().Count(), 1u);
    EXPECT_EQ(tr("#Old"), "old");
    EXPECT_EQ(tr("#K1"), "#K1");
}

TEST_F(LanguageTableTest, KeysLieInTheBucketsOfTheirHash) {
    EXPECT_EQ(GuiLanguageTable::BucketOf(""), 0u);
    // Keys of one bucket keep their insertion order in the listing.
    GuiTexts().Set("b", "1");
    GuiTexts().Set("a", "2");
    std::vector<std::string> keys;
    GetAllTextKeys(keys);
    // The listing runs through the buckets in rising order, so the expected order is worked out
    // from the hash. Should both keys share a bucket, aFirst is false and the insertion order b, a
    // is expected.
    const bool aFirst = GuiLanguageTable::BucketOf("a") < GuiLanguageTable::BucketOf("b");
    EXPECT_EQ(keys, aFirst ? (std::vector<std::string>{"a", "b"}) : (std::vector<std::string>{"b", "a"}));
}

TEST_F(LanguageTableTest, TheShippedEnglishFileLoadsWithTheStartUpKeys) {
    ASSERT_TRUE(LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"));
    for (const char* key : {"#OK", "#ButtonYes", "#ButtonNo", "#MsgPathNotSaved", "#MsgPathIsAbsolute",
                            "#TitleSetPathFailed", "CmdSetValue%s%s", "CmdSelectObject%s"})
        EXPECT_NE(tr(key), key) << key;
}

// A key without a text shows as the bare key where a heading belongs.
TEST_F(LanguageTableTest, TheShippedEnglishFileNamesThePanelsListTitles) {
    ASSERT_TRUE(LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"));
    // Asked for without "#", a key comes back unchanged for a missing text and for an empty one,
    // so either fails here.
    for (const char* key : {"AreaActions"}) EXPECT_NE(tr(key), key) << key;
}

// The demo's classes carry the built-in keys; their names follow the
// language, and without a text a class is named by its key.
TEST_F(LanguageTableTest, TheInterfaceClassesAreNamedInTheInterfaceLanguage) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(LoadProject(&root, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    // Reads the classes afresh on each call and joins key and shown name, so that one search
    // checks both for the same class.
    const auto names = [&] {
        TObjectVector classes;
        root.GetObjects(eInterfaceClasses, classes, false);
        std::vector<std::string> out;
        for (const TTesObjRef& item : classes)
            out.push_back(std::string(item.GetString(xn::InterfaceClassName).c_str()) + "=" + item.GetName().c_str());
        return out;
    };
    ASSERT_TRUE(LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"));
    TranslateInterfaceClassNames();
    const std::vector<std::string> english = names();
    EXPECT_NE(std::find(english.begin(), english.end(), "MainInterface=Main interface"), english.end());
    EXPECT_NE(std::find(english.begin(), english.end(), "OptionsInterface=Options"), english.end());
    // This document has a single entry and replaces the English table rather than adding to it.
    // OptionsInterface therefore loses its text and falls back to its key instead of keeping
    // "Options".
    ASSERT_TRUE(Load(Entry("MainInterface", "Hauptinterface")));
    TranslateInterfaceClassNames();
    const std::vector<std::string> other = names();
    EXPECT_NE(std::find(other.begin(), other.end(), "MainInterface=Hauptinterface"), other.end());
    EXPECT_NE(std::find(other.begin(), other.end(), "OptionsInterface=OptionsInterface"), other.end());
    SetTessarline(nullptr);
}

// A new game's language is made without a name: it takes the interface
// language's, and one the game already named (by a template) keeps its own.
TEST_F(LanguageTableTest, ANewGamesUnnamedLanguageTakesTheInterfaceLanguagesName) {
    TTessarlineGame root;
    SetTessarline(&root);
    ASSERT_TRUE(root.ResetToNewGame());
    // Follows the link anew each time, so every check sees the language as the last call left it.
    const auto standard = [&] { return root.GetGameObject().GetLink(xn::GameStandardLanguage); };
    ASSERT_FALSE(standard().IsEmpty());
    ASSERT_STREQ(standard().GetName().c_str(), "") << "the game's defaults leave it unnamed";
    NameNewGameLanguage();
    EXPECT_STREQ(standard().GetName().c_str(), "") << "no interface language loaded, no name to give";
    ASSERT_TRUE(Load(Entry("X", "Ex"), "language name=\"Deutsch\""));
    NameNewGameLanguage();
    EXPECT_STREQ(standard().GetName().c_str(), "Deutsch");
    // The interface language changes to English while the game's language is already named, so the
    // next call has a different name on offer and must not use it.
    ASSERT_TRUE(LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"));
    EXPECT_EQ(GuiTexts().Name(), "English");
    NameNewGameLanguage();
    EXPECT_STREQ(standard().GetName().c_str(), "Deutsch") << "a named language keeps its name";
    SetTessarline(nullptr);
}

} // namespace
