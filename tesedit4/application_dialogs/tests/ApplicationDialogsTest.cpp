// The graphic dialog keeps the opener's position and pause over a new file
// and takes the new file's size, chosen or typed into its path box, refuses
// a file outside the project, and starts the file chooser where the path
// points; the sequence dialog shows the range it is given.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application_dialogs/DlgLoadGraphic.h"
#include "application_dialogs/DlgLoadSequence.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "window/TesSpinCtrl.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/Toolbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <utility>
#include <filesystem>
#include <vector>

namespace {

// Runs each test inside a temporary project folder that is made the working directory, so relative
// paths such as pictures/tree.png resolve there. Messages meant for the user are collected in a
// list instead of being shown. The working directory and the start hooks belong to the whole
// process, so TearDown has to put both back.
class GraphicDialogTest : public RootTest {
protected:
    std::filesystem::path project;
    wxString previous;
    // Filled by the showMessage hook with the first text and not the second. Tests that loop over
    // cases clear it at the start of each round, so that a count covers one case.
    std::vector<std::string> messages;

    void SetUp() override {
        RootTest::SetUp();
        previous = GetCwd();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/graphicdialogXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        project = pattern;
        std::filesystem::create_directories(project / "pictures");
        SetWorkingDirectory(wxString::FromStdString(project.string()));
        TEditorStartHooks hooks;
        // GetCwd runs when the hook is called, not here, so the answer follows the working
        // directory of that moment.
        hooks.projectFilePath = [] { return GetCwd() + L"/game.ked"; };
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        // A real picture is needed because the tests compare sizes with the file's header. The
        // name differs from the pictures/old.png that Start uses, which does not exist in this
        // folder.
        std::filesystem::copy_file(std::filesystem::path(TES_SOURCE_DIR) / "data/demo/pictures/bee.png",
                                   project / "pictures/tree.png");
    }
    void TearDown() override {
        // The message hook holds this fixture's address, so it must go before the fixture does.
        // The working directory is put back before the folder is deleted, so the process is not
        // left standing in a removed directory.
        SetEditorStartHooks({});
        SetWorkingDirectory(previous);
        std::filesystem::remove_all(project);
        RootTest::TearDown();
    }

    // The size a PNG file's header gives, read here byte by byte.
    static std::pair<int32_t, int32_t> PngSize(const std::filesystem::path& path) {
        // Gives the tests an expected size that does not come from the dialog's own picture code.
        // A PNG stores width at bytes 16 to 19 and height at 20 to 23, highest byte first: 00 00
        // 02 80 is 2 << 8 | 128 = 640. The buffer starts as zeros, so a file that cannot be opened
        // gives 0 × 0.
        std::ifstream in(path, std::ios::binary);
        uint8_t header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const auto at = [&](int i) {
            return int32_t(header[i]) << 24 | int32_t(header[i + 1]) << 16 | int32_t(header[i + 2]) << 8 | header[i + 3];
        };
        return {at(16), at(20)};
    }
    // Takes relative paths: joining an absolute one with the / operator would drop the project
    // folder.
    std::string Inside(const std::string& relative) const { return (project / relative).string(); }
    // Hands the key event straight to the box, without sending it through the root.
    static void PressReturn(TextBox& box) {
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyEnter;
        box.HandleEvent(&key);
    }

    // Each value can be recognised later: 640 × 480 belongs to no file in the project, and the
    // name is there to show that the dialog does not pass it on.
    static TSprite Start() {
        TSprite sprite;
        sprite.SetPath(TUtf8String::FromCStr("pictures/old.png"));
        sprite.SetPosition({12, 34});
        sprite.SetPause(5);
        sprite.SetSize(640, 480);
        sprite.SetName(TUtf8String::FromCStr("kept?"));
        return sprite;
    }
};

TEST_F(GraphicDialogTest, ANewFileKeepsPositionAndPauseAndBringsItsOwnSize) {
    struct Case {
        const char* file;
        int32_t width, height;
    };
    // An unreadable file never keeps the old picture's size on its path.
    const auto [width, height] = PngSize(project / "pictures/tree.png");
    // With a width of 0 the readable and the unreadable case would expect much the same, and the
    // test would prove little.
    ASSERT_GT(width, 0);
    for (const Case& c : {Case{"pictures/tree.png", width, height}, Case{"pictures/missing.png", 0, 0}}) {
        DlgLoadGraphic dialog;
        dialog.SetSprite(Start());
        // Must succeed for the missing file too: a path inside the project is accepted whether or
        // not a picture can be read from it.
        ASSERT_TRUE(dialog.ChooseFile(wxString::FromStdString(Inside(c.file))));
        const TSprite result = dialog.GetSprite();
        EXPECT_STREQ(result.PathRef().c_str(), c.file);
        // The absolute path given to ChooseFile comes back relative to the project.
        EXPECT_EQ(dialog.GetPathBox()->GetText(), c.file);
        EXPECT_EQ(result.GetPosition(), wxPoint(12, 34));
        EXPECT_EQ(result.GetPause(), 5);
        // Packs both sizes into one number, so 640 × 480 would read 640480.
        EXPECT_EQ(result.GetWidth() * 1000 + result.GetHeight(), c.width * 1000 + c.height) << c.file;
        EXPECT_FALSE(result.NameRef().HasText());
        EXPECT_FALSE(result.GetFlag2());
    }
}

// Return in the path box takes the typed path as the chooser's answer is
// taken: the canvas shows that picture and the result carries it with its
// size. An unreadable file gives 0 × 0; a path that leads out of the
// project is refused with the path check's message and the box shows the
// picture's path again.
TEST_F(GraphicDialogTest, ATypedPathIsTakenOnReturnLikeAChosenFile) {
    std::filesystem::copy_file(std::filesystem::path(TES_SOURCE_DIR) / "data/demo/pictures/garden.png",
                               project / "pictures/garden.png");
    const auto [gardenWidth, gardenHeight] = PngSize(project / "pictures/garden.png");
    const auto [treeWidth, treeHeight] = PngSize(project / "pictures/tree.png");
    // The refused cases expect garden.png and the accepted ones tree.png. With equal widths, the
    // width checks could not tell a kept picture from a replaced one.
    ASSERT_NE(gardenWidth, treeWidth);
    struct Case {
        std::string typed;
        const char* path;
        int32_t width, height;
        bool refused;
    };
    // Backslashes turn into slashes, and an absolute path inside the project is shortened. In the
    // last case the first ".." only leaves pictures, while the second climbs above the project, so
    // it is refused although it begins with a project folder.
    const Case cases[] = {
        {"pictures/tree.png", "pictures/tree.png", treeWidth, treeHeight, false},
        {"pictures\\tree.png", "pictures/tree.png", treeWidth, treeHeight, false},
        {Inside("pictures/tree.png"), "pictures/tree.png", treeWidth, treeHeight, false},
        {"pictures/missing.png", "pictures/missing.png", 0, 0, false},
        {"/etc/hostname", "pictures/garden.png", gardenWidth, gardenHeight, true},
        {"pictures/../../outside.png", "pictures/garden.png", gardenWidth, gardenHeight, true},
    };
    for (const Case& c : cases) {
        messages.clear();
        DlgLoadGraphic dialog;
        TSprite start = Start();
        // The start picture has to exist here, because after a refusal the result is expected to
        // have the size from garden.png's header and not the 640 × 480 that Start sets.
        start.SetPath(TUtf8String::FromCStr("pictures/garden.png"));
        dialog.SetSprite(start);
        dialog.GetPathBox()->SetText(c.typed);
        PressReturn(*dialog.GetPathBox());
        // Read before GetSprite is called, so the corrected text is the work of Return alone.
        EXPECT_EQ(dialog.GetPathBox()->GetText(), c.path) << c.typed;
        const TSprite result = dialog.GetSprite();
        EXPECT_STREQ(result.PathRef().c_str(), c.path) << c.typed;
        EXPECT_EQ(result.GetWidth(), c.width) << c.typed;
        EXPECT_EQ(result.GetHeight(), c.height) << c.typed;
        EXPECT_EQ(dialog.GetCanvas()->GetCanvasWidth(), c.width) << "the canvas shows " << c.path;
        EXPECT_EQ(result.GetPosition(), wxPoint(12, 34));
        EXPECT_EQ(result.GetPause(), 5);
        // Comparing whole lists checks text and count together: one message for a refusal, none
        // otherwise.
        const std::vector<std::string> told =
            c.refused ? std::vector<std::string>{tr("#MsgPathIsAbsolute")} : std::vector<std::string>{};
        EXPECT_EQ(messages, told) << c.typed;
    }
}

// OK takes a typed path that Return has not: what the box shows is what the
// opener gets. A refused one keeps the dialog open on the old picture.
TEST_F(GraphicDialogTest, OkTakesTheTypedPathOrStaysOpenOnARefusedOne) {
    // The closed field is the result the modal callback should receive; -1 stands for a callback
    // that has not run.
    struct Case {
        const char* typed;
        const char* path;
        int closed;
    };
    // An empty box is a valid answer: the dialog closes with 1 and hands back an empty path.
    for (const Case& c : {Case{"pictures/tree.png", "pictures/tree.png", 1}, Case{"", "", 1},
                          Case{"/etc/hostname", "pictures/old.png", -1}}) {
        messages.clear();
        auto* dialog = new DlgLoadGraphic;
        dialog->SetSprite(Start());
        int closed = -1;
        std::string returned;
        // Copies the path out while the dialog is still there. After an accepted OK the test looks
        // at the two locals and no longer at the dialog.
        dialog->ShowModal(root.get(), [&closed, &returned, dialog](char result) {
            closed = result;
            returned = dialog->GetSprite().PathRef().c_str();
        });
        dialog->GetPathBox()->SetText(c.typed);
        // Walks a copy of the handler list, because a click can close the dialog and the button's
        // own list may not outlast that.
        for (const auto& click : std::vector<std::function<void()>>(dialog->GetOkButton()->clickHandlers)) click();
        EXPECT_EQ(closed, c.closed) << c.typed;
        if (closed == -1) {
            EXPECT_EQ(dialog->GetPathBox()->GetText(), c.path);
            EXPECT_EQ(messages.size(), 1u);
            // Ends the refused dialog within this round, since its callback refers to locals of
            // the loop body.
            dialog->Close(0);
            continue;
        }
        EXPECT_EQ(returned, c.path) << c.typed;
    }
}

TEST_F(GraphicDialogTest, ClearThenOkKeepsPositionAndPause) {
    DlgLoadGraphic dialog;
    dialog.SetSprite(Start());
    // Calls the clear handler directly, and the sprite is read without showing the dialog or
    // pressing OK.
    dialog.OnClearPathClick();
    const TSprite result = dialog.GetSprite();
    EXPECT_TRUE(result.IsPathEmpty());
    EXPECT_TRUE(dialog.GetPathBox()->GetText().empty());
    EXPECT_EQ(result.GetPosition(), wxPoint(12, 34));
    EXPECT_EQ(result.GetPause(), 5);
}

TEST_F(GraphicDialogTest, AFileOutsideTheProjectIsRefusedAndNothingChanges) {
    DlgLoadGraphic dialog;
    dialog.SetSprite(Start());
    EXPECT_FALSE(dialog.ChooseFile(L"/etc/hostname"));
    // Stops the test if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], tr("#MsgPathIsAbsolute"));
    EXPECT_EQ(dialog.GetPathBox()->GetText(), "pictures/old.png");
    EXPECT_STREQ(dialog.GetSprite().PathRef().c_str(), "pictures/old.png");
}

TEST_F(GraphicDialogTest, AnEmptyStartGivesAnEmptyPathAtTheOriginWithoutPause) {
    DlgLoadGraphic dialog;
    // An empty reference with index -1 supplies no sprite. The pause then comes out as -1 and not
    // as 0.
    dialog.SetObject(TTesObjRef(), -1);
    const TSprite result = dialog.GetSprite();
    EXPECT_TRUE(result.IsPathEmpty());
    EXPECT_EQ(result.GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(result.GetPause(), -1);
}

TEST_F(GraphicDialogTest, TheChooserStartsInThePathsFolderOnItsFile) {
    std::string folder, name;
    // The folder does not exist in the test project, so the split works on the text: everything up
    // to the last separator goes behind the working directory with slashes, and bg.png is left as
    // the name.
    DlgLoadGraphic::StartOf("graphics\\scene1\\bg.png", folder, name);
    EXPECT_EQ(folder, GetCwd().ToUtf8() + "/graphics/scene1/");
    EXPECT_EQ(name, "bg.png");
    // Reuses the filled strings, so an empty path must clear both and not merely leave them alone.
    DlgLoadGraphic::StartOf("", folder, name);
    EXPECT_TRUE(folder.empty() && name.empty());
}

// The animation editor's frame dialog: the property frame's four rows, the
// picture part as SetShowPicture asked; without a frame no rows.
class FrameRowsTest : public GraphicDialogTest {
protected:
    // Owned here, while SetTessarline receives a bare pointer. TearDown therefore clears that
    // pointer before the game is destroyed with the fixture.
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef frame;

    void SetUp() override {
        GraphicDialogTest::SetUp();
        SetTessarline(game.get());
        RegisterXmlNames();
        // Registers the names for ids 101 to 960, both included, before the frame is created.
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        frame = game->CreateObject(eAnimationFrames, TTesObjRef(), -1, true);
    }
    void TearDown() override {
        SetTessarline(nullptr);
        GraphicDialogTest::TearDown();
    }
    // Counts labels and controls alike, so a fully shown set of four rows gives 8.
    static int Shown(const DlgLoadGraphic& dialog) {
        int shown = 0;
        for (Component* part : dialog.FrameRowParts()) shown += part->IsVisible() ? 1 : 0;
        return shown;
    }
};

TEST_F(FrameRowsTest, WithoutAFrameTheRowsNeverShow) {
    DlgLoadGraphic dialog;
    EXPECT_EQ(Shown(dialog), 0);
    dialog.SetShowPicture(false);
    EXPECT_TRUE(dialog.GetPathBox()->IsVisible()) << "no effect before a frame";
    // An empty reference counts as no frame, so the earlier request to hide the picture still has
    // no effect.
    dialog.SetFrame(TTesObjRef());
    EXPECT_EQ(Shown(dialog), 0);
    EXPECT_TRUE(dialog.GetPathBox()->IsVisible());
    EXPECT_TRUE(dialog.GetCanvas()->IsVisible());
}

TEST_F(FrameRowsTest, AFrameBindsItsSoundVolumeBalanceAndActionRows) {
    for (const bool picture : {true, false}) {
        DlgLoadGraphic dialog;
        // Asked before SetFrame, which is where the request takes effect.
        dialog.SetShowPicture(picture);
        dialog.SetFrame(frame);
        EXPECT_EQ(Shown(dialog), 8) << "four labels and four controls";
        EXPECT_EQ(dialog.GetCanvas()->IsVisible(), picture);
        EXPECT_EQ(dialog.GetPathBox()->IsVisible(), picture);
        EXPECT_TRUE(dialog.GetZoomBar()->IsVisible()) << "the zoom row stays";
        const std::pair<TesControl*, int32_t> bound[] = {
            {dialog.GetSoundField(), xn::AnimationFrameSound},
            {dialog.GetVolumeSpin(), xn::AnimationFrameSoundVolume},
            {dialog.GetBalanceSpin(), xn::AnimationFrameSoundBalance},
            {dialog.GetActionField(), xn::AnimationFrameAction}};
        for (const auto& [control, field] : bound) {
            EXPECT_TRUE(control->GetObject() == frame);
            EXPECT_EQ(control->fieldId, field);
        }
        // Folds both limits into one number: -100 * 1000 + 0 = -100000, a range from -100 to 0.
        EXPECT_EQ(dialog.GetVolumeSpin()->GetMinimum() * 1000 + dialog.GetVolumeSpin()->GetMaximum(), -100000);
        EXPECT_EQ(dialog.GetBalanceSpin()->GetMinimum(), -100);
        EXPECT_EQ(dialog.GetBalanceSpin()->GetMaximum(), 100);
        EXPECT_EQ(dialog.GetSoundField()->GetKind(), 1);
        EXPECT_EQ(dialog.GetSoundField()->PreviewField(0), xn::AnimationFrameSoundVolume);
        EXPECT_EQ(dialog.GetSoundField()->PreviewField(1), xn::AnimationFrameSoundBalance);
    }
}

class SequenceDialogTest : public RootTest {};

TEST_F(SequenceDialogTest, TheRangeShowsFirstToLastFileName) {
    // The to field says whether the word between the two names shows, and ok whether the OK button
    // can be used.
    struct Case {
        std::vector<SequenceFile> files;
        std::string first, last;
        bool to, ok;
    };
    // By text order walk_10 would come before walk_2, yet it must be the last name. A single file
    // leaves the second name empty and hides the word between. Without files the labels hold
    // placeholder texts, and the first one is checked to be hidden.
    const std::vector<Case> cases = {
        {{{L"pictures/walk_1.png", 1}, {L"pictures/walk_2.png", 2}, {L"pictures/walk_10.png", 10}},
         "walk_1.png", "walk_10.png", true, true},
        {{{L".\\walk_7.png", 7}}, "walk_7.png", "", false, true},
        {{}, "FirstImage", "LastImage", false, false},
    };
    for (const Case& c : cases) {
        DlgLoadSequence dialog;
        dialog.SetFiles(c.files);
        EXPECT_EQ(dialog.GetFirstLabel()->GetText(), c.first);
        EXPECT_EQ(dialog.GetLastLabel()->GetText(), c.last);
        EXPECT_EQ(dialog.GetToLabel()->IsVisible(), c.to);
        EXPECT_EQ(dialog.GetToLabel()->GetText(), tr("to"));
        EXPECT_EQ(dialog.GetOkButton()->IsEnabled(), c.ok);
        EXPECT_EQ(dialog.GetFirstLabel()->IsVisible(), !c.files.empty());
    }
}

} // namespace
