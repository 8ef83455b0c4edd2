// The speech-file import dialog: its preview of a made-up file, the option
// groups and mirrored reference lists, the remembered and dropped import
// folder, the checks of OK and of a chosen target folder, and one whole run
// behind the progress dialog up to its summary.

#include "TextProjectFixture.h"

#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"
#include "texts/DlgImportSpeechFiles.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace texttest;

namespace {

// Depth first, the component itself before its children, so the result is the first label in child
// order, or null. Boxes takes it for the message of a box: a label placed ahead of the message
// would change what the tests compare.
const Label* FirstLabel(Component* component) {
    if (auto* label = dynamic_cast<Label*>(component)) return label;
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren())
            if (const Label* found = FirstLabel(child)) return found;
    return nullptr;
}

// Points the editor's global state (project root, settings, start hooks, text lookup, working
// directory) at a small project in a temporary folder, and opens the dialog over a real root
// container. TearDown has to undo each of these, or they would reach into the next test.
class SpeechImportDialogTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        // The small-screen test compares pixels, so the scale is fixed.
        SetUiScale(1.0f);
        ui = std::make_unique<BaseContainer>();
        ui->SetRect({0, 0, 1280, 900});
        // The order gives the indexes in the dialog's language lists: 0 is English, 1 is German.
        TObjectVector languages{english, german};
        Game().SetLinks(xn::GameLanguages, languages, false);
        SetTessarline(&root);
        previous = GetCwd();
        project = dir / "game";
        // The folder has to exist before it becomes the working directory. The tests name the
        // import folder just "speech", which is meant relative to the project.
        std::filesystem::create_directories(project / "speech");
        SetWorkingDirectory(wxString::FromStdString(project.string()));
        settingsPath = dir / "teseditor.ini";
        settings = std::make_unique<TConfigFile>(wxString::FromStdString(settingsPath.string()), true);
        SetEditorSettings(settings.get());
        TEditorStartHooks hooks;
        // Reads the member at each call, so a test can turn the project into an unsaved one
        // halfway through by emptying projectFile.
        hooks.projectFilePath = [this] { return projectFile; };
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        // The one speech file the preview starts from. Its folder is named deutsch though the
        // entry is English, which gives the replacement tests a part to swap.
        SetEntry(said, english, "It is locked.", "speech/deutsch/comment03.mp3");
        // Three keys get a readable format, so that numbers and names show in the result; any
        // other key comes back as itself, which is why the tests can compare messages with their
        // keys.
        SetTextLookup([](const std::string& text) -> std::string {
            if (text == "ImportSpeechSummary%d%d") return "%d imported, %d failed";
            if (text == "ImportSpeechCreatedFile%s") return "Created (%s)";
            if (text == "ImportSpeechExistingFile%s") return "Existing (%s)";
            return text;
        });
    }
    void TearDown() override {
        // The dialogs go first, while the settings and the project they work on are still in
        // place.
        ui.reset();
        SetTextLookup({});
        SetEditorStartHooks({});
        // The global pointer is cleared before the object behind it is freed.
        SetEditorSettings(nullptr);
        settings.reset();
        SetTessarline(nullptr);
        SetWorkingDirectory(previous);
        TextProjectTest::TearDown();
    }
    // ShowModal returns while the dialog is still open, so the test goes on working with the
    // pointer.
    DlgImportSpeechFiles* Open() {
        auto* dialog = new DlgImportSpeechFiles;
        dialog->ShowModal(ui.get(), [](char) {});
        return dialog;
    }
    // The option is already selected when its handlers run, so they read the new state.
    static void Click(RadioButton* option) {
        option->SetSelected(true);
        for (auto& handler : option->selectHandlers)
            handler(true);
    }
    static void Type(TextBox* box, const std::string& text) {
        box->SetText(text);
        for (auto& listener : box->changeListeners)
            listener();
    }
    // The texts of the message boxes over the root, oldest first.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (Component* overlay : ui->GetOverlays())
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) {
                const Label* label = FirstLabel(box);
                texts.push_back(label != nullptr ? label->GetText() : std::string());
            }
        return texts;
    }
    bool HasProgress() const {
        for (Component* overlay : ui->GetOverlays())
            if (dynamic_cast<ProgressDialog*>(overlay)) return true;
        return false;
    }
    // Passes of the UI thread until the job's hand-over showed its box.
    void WaitForJob() {
        // Ends when the progress dialog is gone and a box is showing. A box left open from before
        // satisfies the second part at once, and then only the progress dialog is waited for.
        // After 1000 passes, two seconds or more, it gives up without failing; the checks that
        // follow have to notice.
        for (int i = 0; i < 1000 && (HasProgress() || Boxes().empty()); ++i) {
            ui->Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::unique_ptr<BaseContainer> ui;
    std::unique_ptr<TConfigFile> settings;
    std::filesystem::path settingsPath, project;
    wxString previous;
    // Empty stands for a project that was never saved.
    wxString projectFile = L"game.ked";
    // What came through the showMessage hook, oldest first; message boxes over the root are read
    // with Boxes instead.
    std::vector<std::string> messages;
};

TEST_F(SpeechImportDialogTest, ThePreviewFollowsTheOptions) {
    auto* dialog = Open();
    EXPECT_EQ(dialog->GetSampleText().GetRef().objectId, Id(said))
        << "a scene action's text with a speech file";
    EXPECT_EQ(dialog->GetSampleFileLabel(), "comment_117.mp3");
    EXPECT_EQ(dialog->GetExistingPath(), "speech/deutsch/comment03.mp3");
    EXPECT_EQ(dialog->GetCreatedPath(), "comment_117.mp3");
    EXPECT_EQ(dialog->GetCreatedCaption(), "Created (English)");

    Click(dialog->GetIdAtBeginning());
    EXPECT_FALSE(dialog->GetIdAtEnd()->IsSelected());
    EXPECT_EQ(dialog->GetSampleFileLabel(), "117_comment.mp3");
    EXPECT_EQ(dialog->GetCreatedPath(), "117_comment.mp3");
    // Back to the id at the end, since the later expectations name comment_117 again.
    Click(dialog->GetIdAtEnd());

    EXPECT_FALSE(dialog->GetNameReferenceBox()->IsEnabled());
    Click(dialog->GetReferenceName());
    EXPECT_TRUE(dialog->GetNameReferenceBox()->IsEnabled());
    EXPECT_FALSE(dialog->GetKeepName()->IsSelected());
    Click(dialog->GetTargetDirectoryOption());
    EXPECT_TRUE(dialog->GetTargetDirectoryBox()->IsEnabled());
    Type(dialog->GetTargetDirectoryBox(), "speech/english");
    // The folder is the one typed and the name is the reference's, comment03.mp3, so the id does
    // not appear.
    EXPECT_EQ(dialog->GetCreatedPath(), "speech/english/comment03.mp3");

    Click(dialog->GetKeepName());
    Click(dialog->GetReferenceDirectory());
    EXPECT_FALSE(dialog->GetTargetDirectoryOption()->IsSelected());
    Type(dialog->GetReplaceDirectoryBox(), "deutsch");
    // Now the other way round: the name keeps comment_117 and the folder comes from the reference
    // speech/deutsch. Taking out deutsch takes its slash along, leaving speech/ and not speech//.
    EXPECT_EQ(dialog->GetCreatedPath(), "speech/comment_117.mp3") << "an empty replacement drops the folder";
    Type(dialog->GetReplacementBox(), "english");
    EXPECT_EQ(dialog->GetCreatedPath(), "speech/english/comment_117.mp3");
}

TEST_F(SpeechImportDialogTest, TheTwoReferenceListsShowTheSameLanguage) {
    auto* dialog = Open();
    dialog->GetNameReferenceBox()->Select(1);
    EXPECT_EQ(dialog->GetDirectoryReferenceBox()->GetSelection(), 1);
    EXPECT_EQ(dialog->GetExistingCaption(), "Existing (German)");
    // The path belongs to another text, so the preview still has a German example to show.
    EXPECT_EQ(dialog->GetExistingPath(), "speech/German/comment_door.mp3") << "the sample has no German file";
    dialog->GetDirectoryReferenceBox()->Select(0);
    EXPECT_EQ(dialog->GetNameReferenceBox()->GetSelection(), 0);
    EXPECT_EQ(dialog->GetExistingPath(), "speech/deutsch/comment03.mp3");
}

TEST_F(SpeechImportDialogTest, TheRememberedFolderFillsTheBoxWhileItExistsAndADropReplacesIt) {
    // Stored before Open, because the box is filled as the dialog opens.
    settings->SetString(L"LastOpened/SpeechFilesImportDir",
                        wxString::FromStdString((project / "speech").string()));
    auto* dialog = Open();
    EXPECT_EQ(dialog->GetImportDirectoryBox()->GetText(), (project / "speech").string());
    // Nothing here creates /takes/day2: a dropped folder is expected in the box as given, while a
    // remembered one has to exist.
    Event drop(kEventDrop, nullptr);
    drop.payload = L"/takes/day2";
    dialog->GetImportDirectoryBox()->ProcessEvent(&drop);
    EXPECT_EQ(dialog->GetImportDirectoryBox()->GetText(), "/takes/day2");
    dialog->Close(0);

    settings->SetString(L"LastOpened/SpeechFilesImportDir", L"/no/such/folder");
    EXPECT_EQ(Open()->GetImportDirectoryBox()->GetText(), "");
}

// On a 720-pixel screen the dialog lies inside the window, and so do its
// controls, the OK row last.
TEST_F(SpeechImportDialogTest, TheDialogAndItsControlsFitASmallScreen) {
    ui->SetRect({0, 0, 1280, 720});
    auto* dialog = Open();
    ui->Draw();
    EXPECT_GE(dialog->y, 0.0f);
    EXPECT_LE(dialog->y + dialog->height, 720.0f);
    float lowest = 0;
    // A component's y is relative to its parent, so the walk carries the sum of the positions down
    // to each button.
    std::function<void(Component*, float)> walk = [&](Component* c, float top) {
        const float y = top + c->y;
        if (dynamic_cast<Button*>(c) != nullptr) lowest = std::max(lowest, y + c->height);
        if (auto* container = dynamic_cast<Container*>(c))
            for (Component* child : container->GetChildren())
                walk(child, y);
    };
    walk(dialog->GetContent(), dialog->y + dialog->GetContent()->y);
    // Proves that the walk met a button at all; with none, lowest would stay 0 and the next check
    // would say little.
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LE(lowest, dialog->y + dialog->height) << "the OK row is inside the dialog";
}

TEST_F(SpeechImportDialogTest, OkRefusesIncompleteChoicesAndFocusesTheirBox) {
    auto* dialog = Open();
    dialog->OnOkClick();
    // Compares the whole list, so a single box may appear: the first failed check ends the click.
    // Later steps look at back(), as the earlier boxes are still open.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ImportSpeechNoImportDirectory"}));
    EXPECT_TRUE(dialog->GetImportDirectoryBox()->HasFocus());

    dialog->GetImportDirectoryBox()->SetText("speech");
    dialog->GetReplaceDirectoryBox()->SetText("deutsch");
    dialog->OnOkClick();
    EXPECT_EQ(Boxes().back(), "ImportSpeechNoReplaceDirWith");
    EXPECT_TRUE(dialog->GetReplacementBox()->HasFocus());
    wxString stored;
    // The import folder is remembered although a later check refused the click.
    EXPECT_TRUE(settings->GetString(L"LastOpened/SpeechFilesImportDir", stored));
    EXPECT_EQ(stored.ToUtf8(), "speech");

    // With the replacement rule emptied, the check of the name is reached. Name and folder both
    // come from the reference, and without prefix or suffix nothing would set the new path apart
    // from it; the suffix _de below does, and the run starts.
    dialog->GetReplaceDirectoryBox()->SetText("");
    Click(dialog->GetReferenceName());
    Click(dialog->GetReferenceDirectory());
    dialog->OnOkClick();
    EXPECT_EQ(Boxes().back(), "ImportSpeechInvalidImportName");
    EXPECT_TRUE(dialog->GetPrefixBox()->HasFocus());
    EXPECT_FALSE(HasProgress());

    dialog->GetSuffixBox()->SetText("_de");
    dialog->OnOkClick();
    EXPECT_TRUE(HasProgress());
    // The job has to end before TearDown takes away the root and the settings.
    WaitForJob();
}

TEST_F(SpeechImportDialogTest, AChosenTargetFolderMustLieInsideASavedProject) {
    auto* dialog = Open();
    dialog->GetTargetDirectoryBox()->SetText("speech");
    dialog->TakeTargetDirectory((dir / "elsewhere").string());
    // game2 begins like the project folder game, so a plain comparison of the paths' beginnings
    // would wrongly let it in.
    dialog->TakeTargetDirectory((dir / "game2" / "speech").string());
    projectFile = L"";
    // This folder lies inside the project and is refused only because the project has no file yet,
    // hence the different message.
    dialog->TakeTargetDirectory((project / "voices").string());
    EXPECT_EQ(messages, (std::vector<std::string>{tr("#MsgPathIsAbsolute"), tr("#MsgPathIsAbsolute"),
                                                  tr("#MsgPathNotSaved")}));
    EXPECT_EQ(dialog->GetTargetDirectoryBox()->GetText(), "speech");
    projectFile = L"game.ked";
    dialog->TakeTargetDirectory((project / "voices/de").string());
    EXPECT_EQ(dialog->GetTargetDirectoryBox()->GetText(), "voices/de");
}

// A typed folder is stored as a chosen one is: relative to the project, and
// refused outside it.
TEST_F(SpeechImportDialogTest, ATypedTargetFolderIsStoredRelativeToTheProject) {
    // The id in the file name is what ties the recording to its text.
    WriteBytes(project / "speech" / ("comment_" + std::to_string(Id(said)) + ".mp3"), "take");
    auto* dialog = Open();
    dialog->GetImportDirectoryBox()->SetText("speech");
    dialog->GetTargetLanguageBox()->Select(1);
    Click(dialog->GetTargetDirectoryOption());
    dialog->GetTargetDirectoryBox()->SetText((dir / "elsewhere").string());
    dialog->OnOkClick();
    // The refusal comes through the showMessage hook and not as a box, so WaitForJob below still
    // waits for the box of the real run.
    EXPECT_EQ(messages, (std::vector<std::string>{tr("#MsgPathIsAbsolute")}));
    EXPECT_FALSE(HasProgress());
    EXPECT_TRUE(dialog->GetTargetDirectoryBox()->HasFocus());
    dialog->GetTargetDirectoryBox()->SetText((project / "speech/en").string());
    dialog->OnOkClick();
    // The absolute path was cut down to the part below the project folder before the run began.
    EXPECT_EQ(dialog->GetTargetDirectoryBox()->GetText(), "speech/en");
    WaitForJob();
    EXPECT_EQ(Entry(said, german, true), "speech/en/comment_" + std::to_string(Id(said)) + ".mp3");
}

TEST_F(SpeechImportDialogTest, ARunAssignsOnTheUiThreadAndSummarises) {
    WriteBytes(project / "speech" / ("comment_" + std::to_string(Id(said)) + ".mp3"), "take");
    // No text has this id, so the file is the one failure in the summary.
    WriteBytes(project / "speech" / "comment_987654.mp3", "take");
    auto* dialog = Open();
    dialog->GetImportDirectoryBox()->SetText("speech");
    dialog->GetTargetLanguageBox()->Select(1);
    // Cleared after the setup, so that the flag checked at the end can only come from this run.
    root.SetModified(false);
    dialog->OnOkClick();
    WaitForJob();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"1 imported, 1 failed"}));
    // The file stays where it was found: the entry gets the import folder relative to the project.
    EXPECT_EQ(Entry(said, german, true), "speech/comment_" + std::to_string(Id(said)) + ".mp3");
    EXPECT_TRUE(root.IsModified());
}

TEST_F(SpeechImportDialogTest, KeepingTheFolderOfAFolderOutsideTheProjectStopsWithoutSummary) {
    auto* dialog = Open();
    // dir is the parent of the project folder, so files in it have no path relative to the project
    // that could be kept.
    dialog->GetImportDirectoryBox()->SetText(dir.string());
    dialog->OnOkClick();
    WaitForJob();
    // One box in all: the error takes the place of the summary.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{tr("#ImportSpeechKeepDirectoryError")}));
    EXPECT_TRUE(dialog->GetImportBrowseButton()->HasFocus());
}

} // namespace
