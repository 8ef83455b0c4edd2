// The demo project with the editor's commands, its action and action-part
// definitions, its English texts and valid links, and an action editor in a
// root; helpers to save the project to bytes and to step the undo history.
#pragma once

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application/GuiLanguageTable.h"
#include "commands/CopyPasteCommands.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "data/store/XmlNames.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "files/ProjectFiles.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TActionDataProvider.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every test gets its own project and scratch folder, but the definitions, the name index, the
// valid links, the texts, the settings and the command queue are reached through global functions.
// SetUp fills them and TearDown empties them again, so a test must not count on what another one
// left. The queue is empty when a test body starts, which is why many tests read its marks from
// index 0.
class ActionEditorTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    ScratchDir dir;
    wxString clipboard;
    // Handed to root in SetUp and not deleted in TearDown. A test that deletes it early has to
    // take it out of root first and set this to null.
    EditorActionProperties* editor = nullptr;

    static std::string EditorXml(const char* name) { return std::string(TES_SOURCE_DIR) + "/data/editor/xml/" + name; }

    // The order matters: the project is made current before the commands are set up, the
    // definitions and texts are loaded before the editor is built, and the editor comes last, when
    // all it reads is in place.
    void SetUp() override {
        RootTest::SetUp();
        InstallProjectFormatHooks();
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        // Copy and paste go through a string of the fixture, so the tests neither read nor change
        // the system clipboard. Both lambdas hold this, so TearDown has to replace them.
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        ASSERT_TRUE(LoadDefinitionFile(ActionNodes(), ActionTemplates(), EditorXml("actions.xml").c_str()));
        ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), EditorXml("actionParts.xml").c_str()));
        ASSERT_TRUE(LoadLanguageFile(EditorXml("language.2.english.xml").c_str()));
        InstallLanguageLookup();
        // With the chooser off, OnAdd(false) creates the part at once; tests of the chooser switch
        // it on themselves.
        EditorSettings().ShowActionPartSelector = false;
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(game.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        game->SetModified(false);
        // The start-up enters every schema name before the valid links.
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        ASSERT_TRUE(LoadValidLinks(EditorXml("validlinks.xml").c_str()));
        editor = new EditorActionProperties("Scenes");
        editor->SetRect({0, 0, 1000, 500});
        root->AddChild(editor);
    }

    // The component tree goes first, while the project, the definitions and the texts its
    // components use are still there. The project itself is a member and is destroyed only after
    // this method has run.
    void TearDown() override {
        root.reset();
        SetClipboardText({});
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        ClearValidLinks();
        ClearNameIndex();
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        ActionNodes().clear();
        ActionTemplates().clear();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        EditorSettings() = TEditorOptions();
        RootTest::TearDown();
    }

    // The table comes first here, the reverse of the order TObjectId takes. The result of the
    // lookup is not passed on, so a test that depends on the object being there checks the
    // reference.
    TTesObjRef Object(int32_t table, int32_t id) const {
        TTesObjRef out;
        game->FindObjectById(TObjectId(id, table), out, false);
        return out;
    }

    // The demo's start action: 24 parts.
    TTesObjRef Welcome() const { return Object(eActions, 6); }

    // Link events still waiting are delivered before the save, so that changes they cause are in
    // the bytes. The name is a file in the scratch folder; saves that are to be compared use
    // different names.
    std::string Saved(const char* name) {
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(game.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }

    // Empty when equal, else both sides around the first difference.
    static std::string Difference(const std::string& a, const std::string& b) {
        // If one text is the beginning of the other, the scan stops at the shorter length, which
        // is still a valid start for substr. A difference at 200 gives from = 80, so the excerpt
        // has 120 characters before the difference and up to 120 from it on; one at 50 starts at
        // 0.
        if (a == b) return std::string();
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        const size_t from = at > 120 ? at - 120 : 0;
        return "at " + std::to_string(at) + ":\n" + a.substr(from, 240) + "\n---\n" + b.substr(from, 240);
    }

    // The events are delivered after the step so that the editor's list has followed the project
    // before a test reads its lines.
    static bool Undo() {
        const bool done = CommandQueue()->Undo();
        DispatchLinkEvents();
        return done;
    }

    static bool Redo() {
        const bool done = CommandQueue()->Redo();
        DispatchLinkEvents();
        return done;
    }

    // Counts the commands held in the queue. How far they are applied is a different number,
    // CurrentIndex, which the tests read after an undo.
    static size_t Queued() { return CommandQueue()->Count(); }

    // Marks of the commands from the given index to the end of the queue. Passing an earlier
    // Queued() gives just the commands added since then, and an empty list if there are none.
    static std::vector<int32_t> Marks(size_t from) {
        std::vector<int32_t> marks;
        for (size_t i = from; i < Queued(); ++i) marks.push_back(CommandQueue()->CommandAt(i)->Mark());
        return marks;
    }

    static std::string CommandText(size_t index) { return CommandQueue()->CommandAt(index)->CommandString().ToUtf8(); }

    // The part ids in the list's order.
    std::vector<int32_t> LineIds() const {
        std::vector<int32_t> ids;
        for (const TTesObjRef& part : editor->GetProvider()->Objects()) ids.push_back(part.GetRef().objectId);
        return ids;
    }

    // Takes a zero-based position in the list, not a part id, so the same number can mean another
    // part after an add, a move or a removal.
    TTesObjRef Line(int64_t line) const { return editor->GetProvider()->GetObjectAt(line); }

    // Clears first, so the given lines replace the old selection instead of joining it.
    void Select(std::initializer_list<int64_t> lines) {
        editor->GetPartList()->ClearSelection();
        for (int64_t line : lines) editor->GetPartList()->SelectItem(line, true);
    }

    // The first component of type T in the tree under c, depth first.
    template <class T>
    static T* FindChild(Component* c) {
        // The component passed in is tested as well, and a null one falls through both casts and
        // gives null.
        if (auto* found = dynamic_cast<T*>(c)) return found;
        if (auto* container = dynamic_cast<Container*>(c))
            for (Component* child : container->GetChildren())
                if (T* found = FindChild<T>(child)) return found;
        return nullptr;
    }

    // Finds the first message still open, so a test that expects several has to close each before
    // it looks for the next.
    MessageDialog* ShownMessage() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<MessageDialog*>(overlay)) return dialog;
        return nullptr;
    }

    Event Key(int32_t key, bool ctrl = false, bool alt = false) const {
        Event event(kEventKeyDown, nullptr);
        event.key = key;
        event.ctrl = ctrl;
        event.alt = alt;
        return event;
    }

    // Keys reach the editor while its part list has the focus.
    void Press(int32_t key, bool ctrl = false, bool alt = false) {
        editor->GetPartList()->RequestFocus();
        Event event = Key(key, ctrl, alt);
        root->ProcessEvent(&event);
        // A key may run commands; their events have to be delivered before the test looks at the
        // lines.
        DispatchLinkEvents();
    }
};
