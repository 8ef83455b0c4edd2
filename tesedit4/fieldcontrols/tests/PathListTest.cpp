// The path-list field: the chooser's start after the last path, adding and
// refusing, deleting by tool and key, its change handlers, and the whole list
// written as one undoable command.

#include "FieldsFixture.h"

#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/ListBox.h"
#include "window/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests drive one path-list control by its methods and by hand-made events, then compare its
// rows with the paths stored in an outfit of the loaded project. Until SetObject binds that outfit
// the control works on its own rows alone, which is how the chooser, add and delete tests use it.
// SetUp installs hooks for the project path and for messages, and a change handler that counts its
// calls. TearDown replaces the hooks, which capture the fixture, before the base fixture goes. The
// bound test relies on order: each edit queues one command, and undo takes them back one by one.
constexpr int32_t kOutfit = 1; // model textures: pictures/cube.png

class PathListTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        TEditorStartHooks hooks;
        hooks.projectFilePath = [this] { return saved ? GetCwd() + L"/game.ked" : wxString(); };
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        field = new TesPathsCtrl;
        field->SetRect({0, 0, 300, 200});
        root->AddChild(field);
        // The handler stays for the whole test, so every notification is also checked to carry the
        // argument 0.
        field->changeHandlers.push_back([this](int32_t argument) {
            ++changes;
            EXPECT_EQ(argument, 0);
        });
    }
    void TearDown() override {
        SetEditorStartHooks({});
        FieldsTest::TearDown();
    }
    static std::string Inside(const std::string& relative) { return GetCwd().ToUtf8() + "/" + relative; }
    TTesObjRef Outfit() const { return Object(eOutfits, kOutfit); }
    // Reads the outfit's data and not the control, so a test can tell a written list from one that
    // is merely displayed.
    std::vector<std::string> Stored() const {
        TStringList stored;
        Outfit().GetPaths(xn::OutfitModelTextures, stored);
        std::vector<std::string> out;
        for (const TUtf8String& path : stored) out.emplace_back(path.c_str());
        return out;
    }

    bool saved = true;
    int changes = 0;
    std::vector<std::string> messages;
    TesPathsCtrl* field = nullptr;
};

TEST_F(PathListTest, TheChooserStartsBesideTheLastPath) {
    struct Case {
        std::vector<std::string> paths;
        std::string folder, name;
    };
    const std::string cwd = GetCwd().ToUtf8();
    // The last path alone decides. With "gfx/a.png" last, the folder is the working directory plus
    // "/gfx/" and the name is "a.png"; backslashes come out as slashes. A last path without a
    // folder, or an empty list, gives the bare working directory without a trailing slash and no
    // name.
    const Case cases[] = {{{"x/b.png", "gfx/a.png"}, cwd + "/gfx/", "a.png"},
                          {{"gfx\\sub\\a.png"}, cwd + "/gfx/sub/", "a.png"},
                          {{"a.png"}, cwd, ""},
                          {{}, cwd, ""}};
    for (const Case& c : cases) {
        field->SetPaths(c.paths);
        std::string folder;
        std::string name;
        field->ChooserStart(folder, name);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(changes, 0) << "SetPaths tells no handler";
}

TEST_F(PathListTest, AddsPathsInTheProjectAndRefusesOthers) {
    field->AddPath(Inside("gfx/a.png"));
    field->AddPath("/elsewhere/b.png");
    // From here the project hook returns an empty path, so even a file inside the working
    // directory is refused, with the second message.
    saved = false;
    field->AddPath(Inside("gfx/c.png"));
    EXPECT_EQ(field->GetPaths(), std::vector<std::string>{"gfx/a.png"});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], tr("#MsgPathIsAbsolute"));
    EXPECT_EQ(messages[1], tr("#MsgPathNotSaved"));
    // Only the accepted path reached the change handler; the two refusals did not.
    EXPECT_EQ(changes, 1);
}

TEST_F(PathListTest, DeletingTheMiddleRowKeepsTheOrderAndSelectsNothing) {
    field->SetPaths({"a.png", "b.png", "c.png"});
    field->OnDelete();
    EXPECT_EQ(field->GetPaths().size(), 3u) << "nothing selected, nothing deleted";
    // Row 1 is the middle one, so a delete that took the wrong end or reordered the rest would
    // show in the comparison below.
    field->GetListBox()->SetSelection(1);
    field->OnDelete();
    EXPECT_EQ(field->GetPaths(), (std::vector<std::string>{"a.png", "c.png"}));
    EXPECT_EQ(field->GetListBox()->GetSelection(), -1);
    // The first OnDelete, made without a selection, must not have notified the handler either.
    EXPECT_EQ(changes, 1);
}

TEST_F(PathListTest, ReleasingDeleteDeletesPressingDoesNot) {
    field->SetPaths({"a.png", "b.png"});
    field->GetListBox()->SetSelection(0);
    // Both events go through HandleEvent with the same key code, so only the event type can
    // account for the different results.
    Event press(kEventKeyDown, nullptr);
    press.key = kKeyDelete;
    field->HandleEvent(&press);
    EXPECT_EQ(field->GetPaths().size(), 2u);
    Event release(kEventKeyUp, nullptr);
    release.key = kKeyDelete;
    field->HandleEvent(&release);
    EXPECT_EQ(field->GetPaths(), std::vector<std::string>{"b.png"});
}

TEST_F(PathListTest, ADropAddsOnceAndARightClickWithoutARowShowsNothing) {
    Event drop(kEventDrop, nullptr);
    // The payload is an absolute path, as a file drop delivers it, and it is stored relative just
    // as with AddPath.
    drop.payload = wxString::FromStdString(Inside("sounds/it's.ogg"));
    field->HandleEvent(&drop);
    EXPECT_EQ(field->GetPaths(), std::vector<std::string>{"sounds/it's.ogg"});
    EXPECT_EQ(changes, 1);
    Event right(kEventRightUp, nullptr);
    // The click counts as handled even though no row is selected and no menu is made.
    EXPECT_TRUE(field->HandleEvent(&right));
    EXPECT_EQ(field->GetContextMenu(), nullptr);
    field->GetListBox()->SetSelection(0);
    // The arguments for the menu's commands turn the stored relative path back into an absolute
    // one: the whole file for one, its folder with a trailing slash for the other.
    EXPECT_EQ(field->FileArgument(0), GetCwd().ToUtf8() + "/sounds/it's.ogg");
    EXPECT_EQ(field->FolderArgument(0), GetCwd().ToUtf8() + "/sounds/");
    field->HandleEvent(&right);
    ASSERT_NE(field->GetContextMenu(), nullptr);
    EXPECT_EQ(field->GetContextMenu()->GetEntries().size(), 2u);
}

TEST_F(PathListTest, ABoundListWritesTheWholeListAsOneUndoableCommand) {
    // Taken before any edit, as the state that the undone project must match exactly at the end.
    const std::string original = Saved("original.ked");
    field->SetObject(Outfit(), xn::OutfitModelTextures);
    EXPECT_EQ(field->GetPaths(), std::vector<std::string>{"pictures/cube.png"});
    const size_t before = Queued();
    field->AddPath(Inside("pictures/it's a.png"));
    EXPECT_EQ(Queued(), before + 1);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"pictures/cube.png", "pictures/it's a.png"}));
    field->GetListBox()->SetSelection(0);
    field->OnDelete();
    EXPECT_EQ(Stored(), std::vector<std::string>{"pictures/it's a.png"});
    // SetPaths changes the rows only; ApplyToData is what writes them. Backslash, apostrophe and
    // line break are characters that a command text could easily damage.
    field->SetPaths({"odd\\it's\nname.png"});
    field->ApplyToData();
    EXPECT_EQ(Stored(), std::vector<std::string>{"odd\\it's\nname.png"}) << "every character arrives unchanged";
    // Three commands were queued, for the add, the delete and the apply, so three undos lead back
    // to the single original path.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(field->GetPaths(), std::vector<std::string>{"pictures/cube.png"}) << "the list follows the undo";
    EXPECT_EQ(Saved("undone.ked"), original);
}

} // namespace
