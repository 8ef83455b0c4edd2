// The path field on the demo's sprite and sprite-link fields: what a choice,
// a drop and a clear write, the undo group of a new sprite object, the
// graphic dialog behind Ctrl+browse with what its typed path writes, and the
// chooser's start folder.

#include "FieldsFixture.h"

#include "application_dialogs/DlgLoadGraphic.h"

#include "data/store/TSprite.h"
#include "datalayer/EditorStartup.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "filedialog/FileDialog.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// These tests run the path field against a scripted file chooser and either a fake or the real
// graphic dialog. The indexes name the demo objects whose sprites they change. A picked path is
// absolute, the field stores it relative to the project folder, and the change runs as commands.
// The tests compare those commands, the stored sprite and, after undo, the saved project with a
// copy taken at the start.
constexpr int32_t kGarden = 0;
constexpr int32_t kPathObject = 0; // an object without a sprite
constexpr int32_t kTree = 2;       // links sprite 10, which it does not own

// What the last open chooser was asked, and its answer.
struct ChooserCall {
    std::string defaultPath;
    std::string defaultName;
    std::string answer;
    int calls = 0;
};
// Global because the backend consists of plain function pointers, which cannot carry a test's
// state. SetUp resets it, so counts and answers do not leak between tests.
ChooserCall chooser;

nfd_result ScriptedOpen(const char*, const char* defaultPath, const char* defaultName, const char*, SDL_Window*,
                        char** out) {
    // Counted before the answer is looked at, so a cancelled chooser counts as opened too.
    ++chooser.calls;
    // A null folder or name is recorded as an empty string, since a std::string must not be built
    // from null.
    chooser.defaultPath = defaultPath != nullptr ? defaultPath : "";
    chooser.defaultName = defaultName != nullptr ? defaultName : "";
    // An empty answer plays a cancel and leaves the out pointer untouched.
    if (chooser.answer.empty()) return NFD_CANCEL;
    *out = strdup(chooser.answer.c_str());
    return NFD_OKAY;
}
nfd_result NoSave(const char*, const char*, const char*, SDL_Window*, char**) { return NFD_CANCEL; }
nfd_result NoFolder(const char*, SDL_Window*, char**) { return NFD_CANCEL; }
const char* NoError() { return ""; }
// The last entry releases the path that ScriptedOpen returns. It has to be free, because strdup
// allocates with malloc.
const TFileDialogBackend kScripted{ScriptedOpen, NoSave, NoFolder, NoError, free};

// The graphic dialog answers OK with its sprite at once when shown.
class FakeGraphicDialog : public GraphicDialog {
public:
    FakeGraphicDialog() : GraphicDialog("graphic") {}
    void SetTarget(const TTesObjRef& object, int32_t fieldId, bool) override {
        target = object;
        field = fieldId;
    }
    // The position is away from the origin on purpose: a file picked directly lands at (0,0), so
    // (7,8) proves that the dialog's whole sprite was taken.
    TSprite GetSprite() const override {
        TSprite sprite;
        sprite.SetPath(TUtf8String::FromCStr("pictures/chosen.png"));
        sprite.SetPosition({7, 8});
        return sprite;
    }
    // Static, so a test can read what the field passed without holding the dialog, and the values
    // remain after it has closed.
    static inline TTesObjRef target;
    static inline int32_t field = -1;
};

class PathFieldKindsTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        TEditorStartHooks hooks;
        // The project file's folder is the base for relative paths. With game.ked in the working
        // directory, a path made by Inside() lies within the project.
        hooks.projectFilePath = [] { return GetCwd() + L"/game.ked"; };
        // Collects messages instead of showing them. The hook holds this fixture's address, so
        // TearDown has to remove it.
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        SetFileDialogBackend(kScripted);
        chooser = ChooserCall();
        field = new TesPathCtrl(0);
        field->SetRect({0, 0, 400, 24});
        root->AddChild(field);
    }
    // Backend, dialog factory and hooks are process-wide. They are reset before the base fixture
    // goes, so that no later test calls into this one.
    void TearDown() override {
        SetFileDialogBackend(GtkFileDialogBackend());
        SetGraphicDialogFactory(nullptr);
        SetEditorStartHooks({});
        FieldsTest::TearDown();
    }
    // Builds the absolute path a real chooser would return; the tests then expect only the
    // relative part to be stored.
    static std::string Inside(const std::string& relative) { return GetCwd().ToUtf8() + "/" + relative; }
    TTesObjRef Garden() const { return Object(eScenes, kGarden); }
    TTesObjRef SpriteOf(int32_t object) const { return Object(eObjects, object).GetLink(xn::ObjectSprite); }

    std::vector<std::string> messages;
    TesPathCtrl* field = nullptr;
};

TEST_F(PathFieldKindsTest, ASpriteFieldTakesTheChoiceAtTheOriginAndClearsWithClearValue) {
    const std::string original = Saved("original.ked");
    field->SetObject(Garden(), xn::SceneSprite);
    EXPECT_EQ(field->GetTextBox()->GetText(), "garden.png");
    field->ChoosePath(Inside("pictures/it's\nnew.png"));
    const TSprite& chosen = Garden().GetSprite(xn::SceneSprite);
    EXPECT_STREQ(chosen.PathRef().c_str(), "pictures/it's\nnew.png") << "quote and line break arrive unchanged";
    // A scene's sprite field takes a chosen file at the origin, whereas a sprite reached through a
    // link keeps its position, as the next test shows.
    EXPECT_EQ(chosen.GetPosition(), wxPoint(0, 0));
    field->Clear();
    EXPECT_EQ(NewestCommand(), "clearValue(VSceneSprite,'(4,0)')");
    EXPECT_TRUE(Garden().GetSprite(xn::SceneSprite).IsPathEmpty());
    EXPECT_EQ(field->GetTextBox()->GetText(), "");
    // Two steps to take back, the clear and then the choice. The text box is checked without any
    // update call in between.
    Undo();
    Undo();
    EXPECT_EQ(field->GetTextBox()->GetText(), "garden.png") << "the field follows the undo";
    EXPECT_EQ(Saved("undone.ked"), original);
}

TEST_F(PathFieldKindsTest, TheFirstChoiceOfAnEmptySpriteLinkIsOneUndoGroup) {
    const std::string original = Saved("original.ked");
    const TTesObjRef object = Object(eObjects, kPathObject);
    field->SetObject(object, xn::ObjectSprite);
    const size_t before = Queued();
    field->ChoosePath(Inside("pictures/a.png"));
    const std::vector<std::string> commands = CommandsFrom(before);
    ASSERT_EQ(commands.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix. The rest of the
    // setValue text is left open.
    EXPECT_EQ(commands[0].rfind("createObject(eSprites,'(6,0)',VObjectSprite)", 0), 0u);
    EXPECT_EQ(commands[1].rfind("setValue(VSpriteSprite,{path=", 0), 0u);
    TTesObjRef sprite = SpriteOf(kPathObject);
    ASSERT_FALSE(sprite.IsEmpty());
    EXPECT_STREQ(sprite.GetSprite(xn::SpriteSprite).PathRef().c_str(), "pictures/a.png");

    // A second choice keeps where the sprite was placed.
    sprite.SetSprite(
        xn::SpriteSprite,
        [] {
            TSprite placed(wxString(L"pictures/a.png"));
            placed.SetPosition({40, 50});
            return placed;
        }(),
        kSetAlways);
    field->UpdateFromData();
    const size_t second = Queued();
    field->ChoosePath(Inside("pictures/b.png"));
    // The sprite object exists by now, so one setValue is enough and no second object is created.
    EXPECT_EQ(Queued(), second + 1);
    EXPECT_EQ(SpriteOf(kPathObject).GetSprite(xn::SpriteSprite).GetPosition(), wxPoint(40, 50));
    // The first undo takes back b.png, the second the group of createObject and setValue. The
    // position set by hand goes away with the sprite object, so the saved file equals the
    // original.
    Undo();
    Undo();
    EXPECT_TRUE(SpriteOf(kPathObject).IsEmpty()) << "one undo takes back the sprite object and its sprite";
    EXPECT_EQ(Saved("undone.ked"), original);
}

TEST_F(PathFieldKindsTest, ClearingDeletesOnlyASpriteTheObjectOwns) {
    const TTesObjRef object = Object(eObjects, kPathObject);
    field->SetObject(object, xn::ObjectSprite);
    field->ChoosePath(Inside("pictures/a.png"));
    const TTesObjRef owned = SpriteOf(kPathObject);
    const std::string chosen = Saved("chosen.ked");
    field->Clear();
    // For a sprite the object owns, a clear deletes the sprite object instead of only emptying the
    // link. The link reads as empty once the events have been dispatched.
    EXPECT_EQ(NewestCommand(), "deleteObject('" + std::string(owned.IdText().ToUtf8()) + "')");
    DispatchLinkEvents();
    EXPECT_TRUE(SpriteOf(kPathObject).IsEmpty());
    TTesObjRef gone;
    EXPECT_FALSE(game->FindObjectById(owned.GetRef(), gone, false));
    Undo();
    EXPECT_EQ(Saved("undone.ked"), chosen) << "one undo brings the sprite object and its link back";

    // A sprite the tree only links to, which hangs in no object of its own.
    TTesObjRef shared = game->CreateObject(eSprites, TTesObjRef(), -1, true);
    shared.SetSprite(xn::SpriteSprite, TSprite(wxString(L"pictures/tree.png")), kSetQuiet);
    Object(eObjects, kTree).SetLink(xn::ObjectSprite, shared, false);
    ASSERT_EQ(SpriteOf(kTree).GetRef(), shared.GetRef());
    field->SetObject(Object(eObjects, kTree), xn::ObjectSprite);
    field->Clear();
    DispatchLinkEvents();
    EXPECT_TRUE(SpriteOf(kTree).IsEmpty()) << "the link is cleared";
    TTesObjRef stillThere;
    EXPECT_TRUE(game->FindObjectById(shared.GetRef(), stillThere, false)) << "the linked sprite is kept";
    EXPECT_STREQ(stillThere.GetSprite(xn::SpriteSprite).PathRef().c_str(), "pictures/tree.png");
}

TEST_F(PathFieldKindsTest, ADroppedFileIsTakenLikeAChosenOne) {
    int changes = 0;
    field->changeListeners.push_back([&changes](int32_t) { ++changes; });
    field->SetObject(Garden(), xn::SceneSprite);
    Event over(kEventDragOver, nullptr);
    field->HandleEvent(&over);
    // The field answers a drag by writing to the event: 3 in amount means that it would take the
    // files.
    EXPECT_EQ(over.amount, 3) << "the field accepts files";
    Event drop(kEventDrop, nullptr);
    drop.payload = wxString::FromStdString(Inside("pictures/dropped.png"));
    field->HandleEvent(&drop);
    EXPECT_STREQ(Garden().GetSprite(xn::SceneSprite).PathRef().c_str(), "pictures/dropped.png");
    // A path outside the project folder is refused with a message. The sprite stays as it was and
    // the listener is not called, so changes remains 1 after two drops.
    drop.payload = L"/elsewhere/outside.png";
    field->HandleEvent(&drop);
    EXPECT_STREQ(Garden().GetSprite(xn::SceneSprite).PathRef().c_str(), "pictures/dropped.png");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], tr("#MsgPathIsAbsolute"));
    EXPECT_EQ(changes, 1);
}

TEST_F(PathFieldKindsTest, CtrlBrowseOpensTheGraphicDialogOnlyForSpriteFields) {
    SetGraphicDialogFactory([] { return new FakeGraphicDialog; });
    field->SetObject(Garden(), xn::SceneSprite);
    field->OnPathctrlBrowseClick(true);
    auto* dialog = Shown<FakeGraphicDialog>();
    ASSERT_NE(dialog, nullptr);
    // The Ctrl click replaces the file chooser for a sprite field; it does not open both.
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_EQ(FakeGraphicDialog::target, Garden());
    EXPECT_EQ(FakeGraphicDialog::field, xn::SceneSprite);
    dialog->Close(1);
    const TSprite& sprite = Garden().GetSprite(xn::SceneSprite);
    EXPECT_STREQ(sprite.PathRef().c_str(), "pictures/chosen.png");
    EXPECT_EQ(sprite.GetPosition(), wxPoint(7, 8)) << "the dialog's position is kept";

    field->SetObject(game->GetGameObject(), xn::GameIntro);
    // The argument is the Ctrl state. The intro field has no sprite to edit, so the chooser opens
    // anyway and, with no scripted answer, cancels.
    field->OnPathctrlBrowseClick(true);
    EXPECT_EQ(chooser.calls, 1) << "a path field opens the chooser with Ctrl too";
}

TEST_F(PathFieldKindsTest, TheGraphicDialogEditsTheSpriteOfASpriteOrALinkField) {
    // Installs the real dialogs, so from here on the browse click shows a DlgLoadGraphic. TearDown
    // takes the graphic factory out again.
    RegisterApplicationDialogs();
    // The field holds a link, yet the dialog edits the sprite behind it. The change is therefore
    // read through SpriteOf, and the tree keeps its link.
    field->SetObject(Object(eObjects, kTree), xn::ObjectSprite);
    field->OnPathctrlBrowseClick(true);
    auto* dialog = Shown<DlgLoadGraphic>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPathBox()->GetText(), "pictures/tree.png");
    ASSERT_TRUE(dialog->ChooseFile(wxString::FromStdString(Inside("pictures/garden.png"))));
    dialog->Close(1);
    const TSprite linked = SpriteOf(kTree).GetSprite(xn::SpriteSprite);
    EXPECT_STREQ(linked.PathRef().c_str(), "pictures/garden.png");
    EXPECT_EQ(linked.GetPosition(), wxPoint(96, 84)) << "a new file keeps the sprite's position";

    field->SetObject(Garden(), xn::SceneSprite);
    field->OnPathctrlBrowseClick(true);
    dialog = Shown<DlgLoadGraphic>();
    ASSERT_NE(dialog, nullptr);
    // Typed but then cancelled: the text stays in the dialog's box and never reaches the scene.
    dialog->GetPathBox()->SetText("pictures/tree.png");
    dialog->Close(0);
    EXPECT_STREQ(Garden().GetSprite(xn::SceneSprite).PathRef().c_str(), "pictures/garden.png") << "cancel keeps it";
}

// The graphic dialog over the Garden's background: a path typed into its
// box and OK write one setValue, which the field shows and one undo takes
// back; OK on the same picture, and Cancel after typing, write nothing and
// leave the project unmodified.
TEST_F(PathFieldKindsTest, ThePathTypedIntoTheGraphicDialogIsWhatOkWrites) {
    RegisterApplicationDialogs();
    const std::string original = Saved("original.ked");
    field->SetObject(Garden(), xn::SceneSprite);
    struct Case {
        const char* typed;
        bool ok;
        const char* stored;
    };
    // The order matters. The first two cases must leave the project unmodified, so the only one
    // that writes comes last; placed earlier, it would spoil the IsModified check of the others.
    for (const Case& c : {Case{"pictures/tree.png", false, "pictures/garden.png"},
                          Case{"pictures/garden.png", true, "pictures/garden.png"},
                          Case{"pictures/tree.png", true, "pictures/tree.png"}}) {
        const size_t before = Queued();
        field->OnPathctrlBrowseClick(true);
        auto* dialog = Shown<DlgLoadGraphic>();
        ASSERT_NE(dialog, nullptr);
        dialog->GetPathBox()->SetText(c.typed);
        // Enter in the path box takes over the typed text but must not close the dialog, since the
        // button is clicked afterwards.
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyEnter;
        dialog->GetPathBox()->HandleEvent(&key);
        Button* button = c.ok ? dialog->GetOkButton() : dialog->GetCancelButton();
        // Runs a copy of the handlers, because a click closes the dialog and the button's own list
        // may go with it during the loop.
        for (const auto& click : std::vector<std::function<void()>>(button->clickHandlers)) click();
        EXPECT_EQ(Shown<DlgLoadGraphic>(), nullptr) << "closed";
        EXPECT_STREQ(Garden().GetSprite(xn::SceneSprite).PathRef().c_str(), c.stored);
        // A case has written exactly when the stored path differs from the scene's first one. The
        // queue length, the modified flag and the shown name are all derived from this.
        const bool written = std::string(c.stored) != "pictures/garden.png";
        EXPECT_EQ(Queued(), before + (written ? 1 : 0)) << c.typed << (c.ok ? " OK" : " Cancel");
        EXPECT_EQ(game->IsModified(), written) << c.typed << (c.ok ? " OK" : " Cancel");
        EXPECT_EQ(field->GetTextBox()->GetText(), written ? "tree.png" : "garden.png");
    }
    EXPECT_EQ(NewestCommand().rfind("setValue(VSceneSprite,{path=", 0), 0u) << NewestCommand();
    // One undo is enough to get the original file back, so the dialog wrote a single step.
    Undo();
    EXPECT_EQ(field->GetTextBox()->GetText(), "garden.png");
    EXPECT_EQ(Saved("undone.ked"), original);
}

TEST_F(PathFieldKindsTest, TheChooserStartsInTheFoldersOfThePath) {
    const TTesObjRef project = game->GetGameObject();
    field->SetObject(project, xn::GameIntro);
    chooser.answer = Inside("videos/intro.mp4");
    field->OnPathctrlBrowseClick(false);
    // The intro has no path yet, so the chooser gets neither a folder nor a name.
    EXPECT_EQ(chooser.defaultPath, "");
    EXPECT_EQ(chooser.defaultName, "");
    EXPECT_EQ(project.GetPathWx(xn::GameIntro).ToUtf8(), "videos/intro.mp4");
    // Without an answer the next opening cancels, and the test can look at the start folder alone.
    chooser.answer.clear();
    field->OnPathctrlBrowseClick(false);
    // The stored videos/intro.mp4 is split: its folder is made absolute and ends in a slash, and
    // the file name is passed separately.
    EXPECT_EQ(chooser.defaultPath, GetCwd().ToUtf8() + "/videos/");
    EXPECT_EQ(chooser.defaultName, "intro.mp4");
    EXPECT_EQ(project.GetPathWx(xn::GameIntro).ToUtf8(), "videos/intro.mp4") << "cancel changes nothing";
}

TEST_F(PathFieldKindsTest, TheContextMenuOpensTheFileOrItsFolder) {
    field->SetObject(Garden(), xn::SceneSprite);
    // Both arguments are absolute although the sprite stores a relative path, so they do not
    // depend on where the opening program runs.
    EXPECT_EQ(field->FileArgument(), GetCwd().ToUtf8() + "/pictures/garden.png");
    EXPECT_EQ(field->FolderArgument(), GetCwd().ToUtf8() + "/pictures/");
    Event right(kEventRightUp, nullptr);
    EXPECT_TRUE(field->HandleEvent(&right));
    ASSERT_NE(field->GetContextMenu(), nullptr);
    // An ASSERT, so that the access to the first entry below cannot run past the end of the list.
    ASSERT_EQ(field->GetContextMenu()->GetEntries().size(), 2u);
    EXPECT_EQ(field->GetContextMenu()->GetEntries()[0].item->GetTitle(), tr("#OpenFile"));
}

} // namespace
