// Colour themes: the global item's colours, scope items by their scope
// text, the "scope" mix, and files that change nothing.

#include "WidgetTestSupport.h"

#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"
#include "ui/toolkit/ScriptEditor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Small builders put together the XML of a colour theme, an array of items that each hold a scope
// text and a dictionary of settings, or settings alone for the global item. Load writes that text
// to a file in the test's folder and has the script editor read it through its static LoadStyle.
// The result is read back from the skin, where colours gather from load to load until they are
// cleared. A theme writes red first, while the skin keeps red in the lowest byte.
std::string Theme(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>name</key>"
           "<string>Test</string><key>settings</key><array>" +
           items + "</array></dict></plist>\n";
}

std::string Global(const std::string& pairs) {
    return "<dict><key>settings</key><dict>" + pairs + "</dict></dict>";
}

std::string Scope(const std::string& scope, const std::string& settings) {
    return "<dict><key>name</key><string>n</string><key>scope</key><string>" + scope +
           "</string><key>settings</key><dict>" + settings + "</dict></dict>";
}

std::string Foreground(const std::string& colour) {
    return "<key>foreground</key><string>" + colour + "</string>";
}

class ScriptThemeTest : public WidgetTest {
protected:
    void Load(const std::string& content) {
        const std::string path = folder.directory + "/theme.tmTheme";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadStyle opens it. Binary mode keeps the bytes as given, the byte order mark
        // among them.
        std::ofstream(path, std::ios::binary) << content;
        ScriptEditor::LoadStyle(wxString::FromStdString(path));
    }
    // A colour that no theme has set reads 0 in these cases.
    uint32_t Color(const char* name) const { return skin.GetStyleColor(name); }
};

TEST_F(ScriptThemeTest, AWhiteGlobalForegroundMakesEveryTokenColourWhite) {
    // The first three bytes are the UTF-8 byte order mark, which the reader has to skip before the
    // XML declaration.
    Load("\xEF\xBB\xBF" + Theme(Global(Foreground("#ffffff"))));
    for (const char* name : {"foreground", "comment", "string", "keyword", "numeric", "unknown", "field",
                             "knownglobal", "operator", "upvalue", "error", "selection", "lineHighlight"})
        EXPECT_EQ(Color(name), 0xFFFFFFu) << name;
}

TEST_F(ScriptThemeTest, ScopeTextsPickTheirColours) {
    struct Case {
        const char* scope;
        const char* color;
        bool set;
    };
    // Scope texts are not matched by their beginning: "comment.line" does not set the comment
    // colour, though the longer list that opens with "comment" does.
    const Case cases[] = {
        {"comment, punctuation.definition.comment", "comment", true},
        {"comment.line", "comment", false},
        {"storage.type", "knownglobal", true},
        {"variable.other", "unknown", false},
        {"variable", "field", true},
        {"keyword.operator", "operator", true},
        {"constant.numeric.integer", "numeric", true},
    };
    for (const Case& c : cases) {
        // Without this a colour set by an earlier row would still stand, and a row that expects
        // nothing set could not read 0.
        skin.scriptColors.clear();
        Load(Theme(Scope(c.scope, Foreground("#102030"))));
        // #102030 is red 0x10, green 0x20, blue 0x30; with red in the lowest byte that is
        // 0x302010.
        EXPECT_EQ(Color(c.color), c.set ? 0x302010u : 0u) << c.scope;
    }
}

TEST_F(ScriptThemeTest, AScopeWithoutForegroundGetsCCCCCCAndScopeMixesBackgroundAndForeground) {
    Load(Theme(Global("<key>background</key><string>#000000</string>" + Foreground("#ffffff")) +
               Scope("string", "<key>fontStyle</key><string>italic</string>")));
    // The item has settings but no foreground, and it gets this grey, not the white of the global
    // item.
    EXPECT_EQ(Color("string"), 0xCCCCCCu);
    // 0x26 is 38 of 255: about 15 percent of the white foreground over the black background.
    EXPECT_EQ(Color("scope"), 0x262626u);
    EXPECT_EQ(Color("autocompletebg"), 0u);
}

TEST_F(ScriptThemeTest, ItemsWithoutSettingsOrScopeKeyAreSkipped) {
    // In turn: a dictionary that no settings key announces, a scope without settings, and a
    // settings key without a value. Each is passed over by itself, and the reading goes on to the
    // whole item at the end.
    Load(Theme("<dict><key>name</key><string>no scope</string><dict>" + Foreground("#ffffff") + "</dict></dict>" +
               "<dict><key>name</key><string>n</string><key>scope</key><string>keyword</string></dict>" +
               "<dict><key>settings</key></dict>" + Scope("keyword", Foreground("#00ff00"))));
    EXPECT_EQ(Color("keyword"), 0x00FF00u) << "the last, whole item";
}

TEST_F(ScriptThemeTest, MalformedOrMissingFilesChangeNothingAndBadXmlIsLogged) {
    // A colour that none of the files below contains, so any change to it would show.
    skin.SetStyleColor("keyword", 0x123456);
    LogCapture log;
    Load("\xEF\xBB\xBF  not xml");
    EXPECT_NE(log.Text().find("theme.tmTheme"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("expected <"), std::string::npos) << log.Text();
    // The first 120 characters end in the head that Theme writes, before the array of items opens.
    Load(Theme(Scope("keyword", Foreground("#ffffff"))).substr(0, 120));
    ScriptEditor::LoadStyle(wxString::FromStdString(folder.directory + "/none.tmTheme"));
    // Well-formed XML this time, but without a dictionary to read.
    Load("<plist/>");
    EXPECT_EQ(Color("keyword"), 0x123456u);
}

} // namespace
