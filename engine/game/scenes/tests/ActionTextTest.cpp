// The composed action text: the command, the item in hand joined by the
// command's conjunction, and the object (the saved one first) by its name
// text only; nothing in a menu.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/TextLookup.h"
#include "game/entities/tests/EntityScope.h"
#include "game/scenes/TObjectUnderCursor.h"

#include <gtest/gtest.h>

namespace {

// Every text object reads as its own name; "-" names a text with no entry
// in the current language.
class NameAsText : public TCurrentLanguageText {
public:
    wxString GetTextInCurrentLanguage(const TTesObjRef& text) override {
        const wxString name = text.GetName().ToWx();
        return name == L"-" ? wxString() : name;
    }
};

// Composes the text from data objects and entities made by hand; state plays the cursor's part and
// is passed in directly.
class ActionText : public testing::Test {
protected:
    void SetUp() override { SetCurrentLanguageText(&texts); }
    // The texts member goes with the fixture, so the global lookup must not keep pointing at it.
    void TearDown() override { SetCurrentLanguageText(nullptr); }

    TTesObjRef Make(int32_t table, const char* name) {
        TTesObjRef object = root.CreateObject(table, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    TTesObjRef Text(const char* text) { return Make(eTexts, text); }
    // An entity showing a data object whose name field links the text.
    int32_t Shown(int32_t table, int32_t nameField, const char* name) {
        TTesObjRef object = Make(table, name);
        // With -1 the name field stays unlinked while the object keeps its own name, so a fallback
        // to that name would show up in the result.
        if (nameField != -1) object.SetLink(nameField, Text(name), false);
        const uint32_t entity = entities.Make();
        entities.Add(entity, object.Get());
        return static_cast<int32_t>(entity);
    }
    TTesObjRef Command(const char* name, const char* conjunction) {
        TTesObjRef command = Make(eButtons, name);
        command.SetLink(xn::ButtonName, Text(name), false);
        // A null conjunction leaves the link empty, which is the case where the item drops out of
        // the line.
        if (conjunction) command.SetLink(xn::ButtonConjunction, Text(conjunction), false);
        return command;
    }
    std::string Compose(bool inMenu = false) {
        return ComposeActionText(root.GetGameObject(), inMenu, state).ToUtf8();
    }

    NameAsText texts;
    TTessarlineGame root;
    // Declared after root and therefore destroyed before it, while the data objects its entities
    // point at still exist.
    EntityScope entities;
    TObjectUnderCursor state;
};

TEST_F(ActionText, CommandItemAndObjectMakeTheLine) {
    struct Case {
        const char* what;
        const char* command;     // null: none
        const char* conjunction; // null: none
        const char* item;        // null: none; "-" an item without a name text
        const char* expected;
    };
    // An item shows only together with a conjunction: "Use" and "key" without one give "Use door".
    // For "-" the linked text reads as empty and the item's own name, also "-", takes its place.
    for (const Case& c : {Case{"command and object", "Use", nullptr, nullptr, "Use door"},
                          Case{"with an item", "Use", "with", "key", "Use key with door"},
                          Case{"an item without conjunction", "Use", nullptr, "key", "Use door"},
                          Case{"no command", nullptr, nullptr, nullptr, "door"},
                          Case{"an item named by its object", "Use", "with", "-", "Use - with door"}}) {
        SCOPED_TRACE(c.what);
        TTesObjRef game = root.GetGameObject();
        // The game object is shared by all cases. Without the clearing, the "Use" of the third
        // case would remain in the fourth, which expects "door" alone.
        game.ClearLink(xn::GameActiveCommand, false);
        game.ClearLink(xn::GameUsedItem, false);
        if (c.command) game.SetLink(xn::GameActiveCommand, Command(c.command, c.conjunction), false);
        if (c.item) {
            TTesObjRef item = Make(eObjects, c.item);
            item.SetLink(xn::ObjectName, Text(c.item), false);
            game.SetLink(xn::GameUsedItem, item, false);
        }
        // The saved entity stays -1 here, so the object part comes from the current one.
        state.current = Shown(eObjects, xn::ObjectName, "door");
        EXPECT_EQ(Compose(), c.expected);
    }
}

TEST_F(ActionText, TheSavedObjectIsNamedBeforeTheOneUnderTheCursor) {
    state.current = Shown(eObjects, xn::ObjectName, "door");
    state.saved = Shown(eCharacters, xn::CharacterName, "Anna");
    // The current "door" is not appended: one object is named, never both.
    EXPECT_EQ(Compose(), "Anna");
}

TEST_F(ActionText, ObjectsWithoutANameTextAndButtonsAddNothing) {
    root.GetGameObject().SetLink(xn::GameActiveCommand, Command("Use", nullptr), false);
    state.current = Shown(eObjects, -1, "nameless");
    // The blank after the command stays when no object follows, hence the space at the end of the
    // expected text.
    EXPECT_EQ(Compose(), "Use ") << "no fallback to the object's own name";
    // This time a name text is linked, so it is being a button that keeps "Look" out.
    state.current = Shown(eButtons, xn::ButtonName, "Look");
    EXPECT_EQ(Compose(), "Use ");
}

TEST_F(ActionText, AMenuHasNoText) {
    root.GetGameObject().SetLink(xn::GameActiveCommand, Command("Use", nullptr), false);
    state.current = Shown(eObjects, xn::ObjectName, "door");
    // Outside a menu the same state gives "Use door", so the flag alone empties the text.
    EXPECT_EQ(Compose(true), "");
}

} // namespace
