// The service writes the stored unit into the edited object's field 903
// after a parse free of messages, and leaves it alone after one with any.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinLangInterface.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScriptEditor.h"

#include <gtest/gtest.h>

namespace {

TEST(OrlinStoredField, OnlyAParseWithoutMessagesWritesTheUnit) {
    ASSERT_TRUE(LoadScriptLibrary());
    TTessarlineGame game;
    TTesObjRef script = game.CreateObject(eBlockContainers, game.GetGameObject(), 0, true);
    BaseContainer root;
    auto* editor = new ScriptEditor;
    root.AddChild(editor);
    auto service = std::unique_ptr<OrlinLangInterface>(NewOrlinLangInterface(editor, false, 0, false));
    OrlinLangInterface* orlin = service.get();
    editor->SetLangInterface(std::move(service));
    orlin->SetContext(script.Get());

    editor->ResetText("class A { int F() { return 1; } }");
    const std::string stored = script.GetString(kStoredCodeField).ToStdString();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front(), '#');

    const struct {
        const char* text;
        bool storeCompiled;
    } unchanged[] = {
        {"class A { int F() { return y; } }", true}, // a checker error
        {"class A { int F( }", true},                // a syntax error
        {"class B { }", false},                      // storing switched off
    };
    for (const auto& c : unchanged) {
        orlin->storeCompiled = c.storeCompiled;
        editor->ResetText(c.text);
        EXPECT_EQ(script.GetString(kStoredCodeField).ToStdString(), stored) << c.text;
    }
    orlin->storeCompiled = true;
    editor->ResetText("class B { }");
    EXPECT_NE(script.GetString(kStoredCodeField).ToStdString(), stored);
    editor->SetLangInterface(nullptr);
}

} // namespace
