// The demo project with the editor's commands over it, a root container for
// the lists' dialogs and menus, and helpers to save the project to bytes.
#pragma once

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "commands/CopyPasteCommands.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "files/ProjectFiles.h"
#include "lua/CommandSystem.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Gives each test a freshly loaded demo project, reached through globals like the command queue,
// and a plain string in place of the system clipboard. Commands leave link notifications pending,
// so Undo, Redo and Saved dispatch them before they hand back a result; a test that needs them
// sooner calls DispatchLinkEvents itself. Object and Filter turn ids and filter text into the
// sources the lists and trees take.
class ObjectListTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    ScratchDir dir;
    wxString clipboard;

    void SetUp() override {
        RootTest::SetUp();
        InstallProjectFormatHooks();
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        // A fatal failure here keeps the test body from running, but TearDown still runs, so it
        // has to cope with a project that did not load.
        ASSERT_TRUE(LoadProject(game.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        game->SetModified(false);
    }

    // The order matters: the components go first, while the project and commands they use still
    // exist. The clipboard handlers capture this fixture and must not outlive it. Pending
    // notifications are dropped, not delivered, and the global project pointer is cleared before
    // the game member is destroyed.
    void TearDown() override {
        root.reset();
        SetClipboardText({});
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        RootTest::TearDown();
    }

    TTesObjRef Object(int32_t table, int32_t id) const {
        // The lookup's result is not passed on, so a test that relies on the object checks the
        // reference with IsEmpty. Note that TObjectId takes the id before the table, the reverse
        // of this helper.
        TTesObjRef out;
        game->FindObjectById(TObjectId(id, table), out, false);
        return out;
    }

    static std::unique_ptr<TTesObjFilter> Filter(TTessarline* data, const std::string& text) {
        auto filter = std::make_unique<TTesObjFilter>();
        filter->Parse(data, text);
        return filter;
    }

    std::unique_ptr<TTesObjFilter> Filter(const std::string& text) { return Filter(game.get(), text); }

    std::string Saved(const char* name) {
        // Pending link updates have to reach the project before it is written, or two saves of the
        // same state could differ in bytes.
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(game.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }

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

    static size_t Queued() { return CommandQueue()->Count(); }

    static std::string NewestCommand() {
        TCommandQueue* queue = CommandQueue();
        // An empty queue has no newest entry, and Count() - 1 would be no valid index.
        return queue->Count() == 0 ? std::string() : queue->CommandAt(queue->Count() - 1)->CommandString().ToUtf8();
    }

    // The modal dialog the root shows, or null.
    MessageDialog* ShownMessage() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<MessageDialog*>(overlay)) return dialog;
        return nullptr;
    }
};
