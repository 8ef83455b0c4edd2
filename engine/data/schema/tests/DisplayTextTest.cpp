// Display texts of action parts and text objects.
#include <gtest/gtest.h>

#include "data/schema/ActionPartText.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/TextLookup.h"
#include "data/store/FieldValue.h"

namespace {

// Checks what GetDisplayName returns for action parts, text objects and objects of another table.
// The tests build their objects in the fixture's own root, but the command names and the
// current-language lookup are set through free functions, so they would outlive the test that set
// them. A test sets them before it asks for a display name, and TearDown puts both back.
class DisplayText : public ::testing::Test {
protected:
    void TearDown() override {
        SetActionPartCommandNames({});
        // The lookups are locals of the test bodies and are gone by now, so the registered pointer
        // must be cleared before another test asks for a text.
        SetCurrentLanguageText(nullptr);
    }

    TTesObjRef NewPart(int command) {
        TTesObjRef part = root.CreateObject(eActionParts, TTesObjRef(), -1, false);
        part.SetInt(xn::ActionPartCommand, command, kSetAlways);
        return part;
    }

    TTesObjRef Named(int table, const char* name) {
        TTesObjRef object = root.CreateObject(table, TTesObjRef(), -1, false);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }

    TTessarlineGame root;
};

class FixedText : public TCurrentLanguageText {
public:
    wxString GetTextInCurrentLanguage(const TTesObjRef& text) override {
        return L"text of " + text.GetName().ToWx();
    }
};

} // namespace

// Nothing fills the command names in the player: any command id, also one
// past the end or negative, gives no name rather than a read past the list.
TEST_F(DisplayText, ActionPartWithoutCommandNamesStartsEmpty) {
    for (int command : {0, 5, -1, 100000})
        EXPECT_TRUE(NewPart(command)->GetDisplayName().IsEmpty()) << command;
}

TEST_F(DisplayText, ActionPartStartsWithItsCommandName) {
    SetActionPartCommandNames({L"Walk", L"Say"});
    // Command ids index the list from zero: 1 picks the second entry, while 2 equals the list's
    // size and gives an empty name.
    EXPECT_EQ(NewPart(1)->GetDisplayName(), wxString(L"Say"));
    EXPECT_TRUE(NewPart(2)->GetDisplayName().IsEmpty());
}

TEST_F(DisplayText, ActionPartNamesItsLinksAndFile) {
    SetActionPartCommandNames({L"Use"});
    TTesObjRef part = NewPart(0);
    part.SetLink(xn::ActionPartLink, Named(eObjects, "Door"), false);
    part.SetLink(xn::ActionPartAltLink, Named(eObjects, "Key"), false);
    part.SetStringWx(xn::ActionPartPath, L"sounds\\door.ogg", kSetAlways);
    // The command name comes first, then the link, the alternative link and the file, each in
    // single quotes after a space.
    EXPECT_EQ(part->GetDisplayName(), wxString(L"Use 'Door' 'Key' 'door.ogg'"));
}

TEST_F(DisplayText, ActionPartPathKeepsOnlyTheFileName) {
    SetActionPartCommandNames({L"Play"});
    struct TCase {
        const wchar_t* path;
        const wchar_t* text;
    };
    // Both kinds of slash end a folder, and a path without either is shown whole.
    const TCase cases[] = {
        {L"folder\\door.ogg", L"Play 'door.ogg'"},
        {L"a/b/door.ogg", L"Play 'door.ogg'"},
        {L"door.ogg", L"Play 'door.ogg'"},
    };
    for (const TCase& c : cases) {
        TTesObjRef part = NewPart(0);
        part.SetStringWx(xn::ActionPartPath, c.path, kSetAlways);
        EXPECT_EQ(part->GetDisplayName(), wxString(c.text)) << wxString(c.path).ToUtf8();
    }
}

TEST_F(DisplayText, TextObjectAsksTheCurrentLanguageLookup) {
    TTesObjRef text = Named(eTexts, "greeting");
    // Without a lookup the text is empty; the object's own name "greeting" is not used as a
    // fallback.
    EXPECT_TRUE(text->GetDisplayName().IsEmpty());
    FixedText lookup;
    // The text object exists already, so this also shows that the display name is worked out on
    // each call and not kept from the one before.
    SetCurrentLanguageText(&lookup);
    EXPECT_EQ(text->GetDisplayName(), wxString(L"text of greeting"));
}

TEST_F(DisplayText, ObjectsWithoutTextHandlerShowTheirName) {
    EXPECT_EQ(Named(eScenes, "Hall")->GetDisplayName(), wxString(L"Hall"));
}

// Entries of the languages 5, 7 and 7 again: the current language's first
// entry is shown; a language without entry and an empty handle show nothing.
TEST_F(DisplayText, LanguageLookupTakesTheFirstEntryOfTheLanguage) {
    TTesObjRef text = Named(eTexts, "greeting");
    TRecordList records(3);
    const std::pair<int32_t, const char*> entries[] = {{5, "Hallo"}, {7, "Hello"}, {7, "Hi"}};
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].language = entries[i].first;
        records[i].text = TUtf8String::FromCStr(entries[i].second);
    }
    text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    struct TCase {
        int32_t language;
        const wchar_t* shown;
    };
    for (const TCase& c : {TCase{5, L"Hallo"}, TCase{7, L"Hello"}, TCase{9, L""}}) {
        // A lookup lives for one pass of the loop, so each pass must register its own before it
        // asks for the text.
        TLanguageEntryText lookup(c.language);
        SetCurrentLanguageText(&lookup);
        EXPECT_EQ(text->GetDisplayName(), wxString(c.shown)) << c.language;
        // This calls the free function directly, because an empty handle has no object whose
        // display name could be asked.
        EXPECT_TRUE(GetTextInCurrentLanguage(TTesObjRef()).IsEmpty());
    }
}
