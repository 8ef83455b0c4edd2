// The export and import dialogs: what each format enables, the path's
// extension following the format, the checks OK makes before it closes, and
// the presets of a recording script for a character or a dialog.

#include "TextProjectFixture.h"

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"
#include "datalayer/EditorData.h"
#include "texts/DlgExportTexts.h"
#include "texts/DlgImportTexts.h"
#include "texts/TextExchangeRun.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

using namespace texttest;

namespace {

// The text of the first label inside the component.
std::string FirstLabelText(Component* component) {
    // The search goes depth first and in child order. A label ends its branch even when it is
    // empty, but the container loop passes over empty results and tries the next child. An empty
    // string at the end means that no label with text was found.
    if (auto* label = dynamic_cast<Label*>(component)) return label->GetText();
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren())
            if (std::string text = FirstLabelText(child); !text.empty()) return text;
    return std::string();
}

// Dialogs are shown over a bare container and driven by direct calls to their methods, without
// mouse or keyboard events. Tests tell the outcome from the closing result and from the message
// boxes among the container's overlays.
class TextDialogsTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        SetUiScale(1.0f);
        ui = std::make_unique<BaseContainer>();
        ui->SetRect({0, 0, 1024, 600});
        TObjectVector languages{english, german};
        Game().SetLinks(xn::GameLanguages, languages, false);
        // The dialogs are built without a project argument, so the global project has to be set
        // before a test creates one.
        SetTessarline(&root);
    }
    void TearDown() override {
        // The container goes first, while the project is still set, and the global pointer is
        // cleared before the base class takes the project down, so it never points to a project
        // that is gone.
        ui.reset();
        SetTessarline(nullptr);
        TextProjectTest::TearDown();
    }
    template <class D>
    D* Show(D* dialog) {
        // ShowModal returns at once here, which lets a test go on working with the open dialog.
        // The callback stores the result when the dialog closes.
        dialog->ShowModal(ui.get(), [this](char result) { closed = result; });
        return dialog;
    }
    // The message boxes over the dialog.
    int MessageBoxes() const {
        // The tests do not close the boxes they cause, so the count grows over a test: 1 after the
        // first refusal, 2 after the second.
        int count = 0;
        for (Component* overlay : ui->GetOverlays())
            if (dynamic_cast<MessageDialog*>(overlay)) ++count;
        return count;
    }

    std::unique_ptr<BaseContainer> ui;
    // Stays -1 while the dialog is open; a confirmed dialog sets it to 1.
    int closed = -1;
};

TEST_F(TextDialogsTest, EachFormatEnablesItsChoicesAndSetsThePathsExtension) {
    auto* dialog = Show(new DlgExportTexts);
    EXPECT_EQ(dialog->GetFormat(), DlgExportTexts::kPO);
    EXPECT_TRUE(dialog->IsFileMode(DlgExportTexts::kSingleFile));
    EXPECT_FALSE(dialog->GetSeparatorList()->IsEnabled());
    EXPECT_FALSE(dialog->GetCharacterList()->IsVisible());
    EXPECT_EQ(dialog->GetActiveLanguageList()->GetCount(), 2);
    struct Case {
        int32_t format;
        bool scene, translation, separator, rtfRow;
        const char* path;
    };
    // The rows build on each other, since the path is set once before the loop and each format
    // changes the extension left by the one before. PO comes last because the dialog starts with
    // it, so selecting it is then a real change.
    const Case cases[] = {
        {DlgExportTexts::kCSV, false, true, true, false, "c:/work/out.csv"},
        {DlgExportTexts::kHtml, false, false, false, false, "c:/work/out.html"},
        {DlgExportTexts::kRtf, true, false, false, true, "c:/work/out.rtf"},
        {DlgExportTexts::kPO, false, true, false, false, "c:/work/out.po"},
    };
    // The backslashes are deliberate: changing the extension also turns them into forward slashes.
    // The path without extension further down is not touched and keeps its backslashes.
    dialog->GetPathBox()->SetText("c:\\work\\out.po");
    for (const Case& c : cases) {
        dialog->GetFormatList()->Select(c.format);
        EXPECT_EQ(dialog->GetFileOption(DlgExportTexts::kFilePerScene)->IsEnabled(), c.scene) << c.format;
        EXPECT_EQ(dialog->GetTranslationLanguageList()->IsEnabled(), c.translation) << c.format;
        EXPECT_EQ(dialog->GetSeparatorList()->IsEnabled(), c.separator) << c.format;
        EXPECT_EQ(dialog->GetCharacterList()->IsVisible(), c.rtfRow) << c.format;
        EXPECT_EQ(dialog->GetPathBox()->GetText(), c.path);
    }
    dialog->GetPathBox()->SetText("c:\\work\\noext");
    dialog->GetFormatList()->Select(DlgExportTexts::kCSV);
    EXPECT_EQ(dialog->GetPathBox()->GetText(), "c:\\work\\noext") << "a path without extension stays as typed";
}

TEST_F(TextDialogsTest, BrowsingRefusesTheIndexPageForHtml) {
    auto* dialog = Show(new DlgExportTexts);
    dialog->GetFormatList()->Select(DlgExportTexts::kHtml);
    dialog->GetPathBox()->SetText("before.html");
    // With the format's extension this would become index.html, the name the HTML export uses for
    // its own index page. The refusal returns false, shows a box and leaves the old path in place,
    // while pages is accepted and gets .html added.
    EXPECT_FALSE(dialog->TakeBrowsedPath(File("index")));
    EXPECT_EQ(MessageBoxes(), 1);
    EXPECT_EQ(dialog->GetPathBox()->GetText(), "before.html");
    EXPECT_TRUE(dialog->TakeBrowsedPath(File("pages")));
    EXPECT_EQ(dialog->GetPathBox()->GetText(), File("pages.html"));
}

TEST_F(TextDialogsTest, OkChecksThePathAndAsksBeforeOverwritingWhatTheExportWrites) {
    auto* dialog = Show(new DlgExportTexts);
    dialog->OnOkClick();
    EXPECT_EQ(MessageBoxes(), 1) << "no output file";
    EXPECT_EQ(closed, -1);
    // In a file per character the export writes texts_character_Anna.po.
    WriteBytes(dir / "texts_character_Anna.po", "old");
    // No file texts.po exists, so the question that follows can come just from the name derived
    // for the character Anna. A check of the typed path alone would let the old file be
    // overwritten unasked.
    dialog->GetPathBox()->SetText(File("texts.po"));
    // The handler is called directly, as a click on the option would do, so that the dialog
    // switches the file mode and clears the other option.
    dialog->GetFileOption(DlgExportTexts::kFilePerCharacter)->selectHandlers[0](true);
    EXPECT_TRUE(dialog->IsFileMode(DlgExportTexts::kFilePerCharacter));
    EXPECT_FALSE(dialog->IsFileMode(DlgExportTexts::kSingleFile));
    dialog->OnOkClick();
    EXPECT_EQ(MessageBoxes(), 2) << "the question before an existing file is overwritten";
    EXPECT_EQ(closed, -1);
    dialog->GetFormatList()->Select(DlgExportTexts::kRtf);
    dialog->OnOkClick();
    EXPECT_EQ(closed, 1) << "a recording script never asks";
}

TEST_F(TextDialogsTest, ADialogPresetsARecordingScriptOfItsCharacter) {
    auto* dialog = Show(new DlgExportTexts);
    // Before this call the dialog stands at PO and a single file, so the format and file mode
    // checked below are the work of the preset.
    dialog->PresetFor(anna, talk);
    EXPECT_EQ(dialog->GetFormat(), DlgExportTexts::kRtf);
    EXPECT_TRUE(dialog->IsFileMode(DlgExportTexts::kFilePerCharacter));
    EXPECT_FALSE(dialog->IsFileMode(DlgExportTexts::kSingleFile));
    EXPECT_EQ(dialog->GetCharacter(), anna);
    EXPECT_EQ(dialog->GetDialogList()->GetCount(), 2) << "All and Talk";
    EXPECT_EQ(dialog->GetDialog(), talk);
}

TEST_F(TextDialogsTest, ImportNeedsAFileAndAChoiceTheFileCanSupply) {
    auto* dialog = Show(new DlgImportTexts);
    dialog->OnOkClick();
    EXPECT_EQ(MessageBoxes(), 1) << "no file";
    dialog->GetPathBox()->SetText("typed.csv");
    dialog->GetOriginalText()->checked = true;
    dialog->OnOkClick();
    EXPECT_EQ(MessageBoxes(), 2) << "a typed CSV path leaves the original language's choices off";
    // Taking a path from the file browser updates the choices by its extension, in upper or lower
    // case, whereas setting the text of the box does not.
    dialog->TakeBrowsedPath("chosen.CSV");
    EXPECT_TRUE(dialog->OriginalChoicesEnabled());
    EXPECT_TRUE(dialog->SetsOriginalText());
    dialog->TakeBrowsedPath("chosen.po");
    EXPECT_FALSE(dialog->OriginalChoicesEnabled());
    EXPECT_TRUE(dialog->GetOriginalText()->checked) << "kept, but it no longer counts";
    EXPECT_FALSE(dialog->SetsOriginalText());
    // The path is now valid, but the one ticked choice is switched off for a PO file, so OK still
    // finds nothing to import. Ticking the translated text clears the last obstacle.
    dialog->OnOkClick();
    EXPECT_EQ(MessageBoxes(), 3);
    dialog->GetTranslatedText()->checked = true;
    dialog->OnOkClick();
    EXPECT_EQ(closed, 1);
}

// The import as the editor runs it, from the dialog's OK to the box that
// says how it went: a refused file reads as a refusal, and changes nothing.
TEST_F(TextDialogsTest, TheImportsBoxSaysWhetherTheFileWasRefused) {
    const std::string header = "# translation language: German, id:" + std::to_string(Id(german)) + "\n";
    const std::string entry = "#: id:" + std::to_string(Id(said)) + "\nmsgstr \"Zu.\"\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string box;
        const char* german;
    };
    // The first file has two entries but reports 1, as the empty msgstr is not counted. The next
    // three hold bytes that are not valid UTF-8, and the last has a good entry but no language
    // line. In the utf16 row the Z also ends the hex escape; a digit or a letter from A to F would
    // be read as part of it.
    const Case cases[] = {
        {"translated.po", header + entry + "\n#: id:" + std::to_string(Id(answer)) + "\nmsgstr \"\"\n",
         "ImportTextsFinished1", "Zu."},
        {"utf16.po", header + "#: id:" + std::to_string(Id(said)) + "\nmsgstr \"\xff\xfeZ\"\n",
         "ImportTextsFinishedWithError", "Es ist zu."},
        {"overlong.po", header + "#: id:" + std::to_string(Id(said)) + "\nmsgstr \"\xc0\xaf\"\n",
         "ImportTextsFinishedWithError", "Es ist zu."},
        {"surrogate.po", header + "#: id:" + std::to_string(Id(said)) + "\nmsgstr \"\xed\xa0\x80\"\n",
         "ImportTextsFinishedWithError", "Es ist zu."},
        {"nolanguage.po", std::string(12, '\n') + entry, "ImportTextsFinishedWithError", "Es ist zu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case changes this text to "Zu.", so it is set again each round. Otherwise a
        // refused file could not be seen to leave it alone.
        SetEntry(said, german, "Es ist zu.");
        WriteBytes(dir / c.name, c.bytes);
        OpenImportTextsDialog(*ui);
        DlgImportTexts* dialog = nullptr;
        // The dialog is opened by the editor's own function, which does not hand it back, so it is
        // looked up among the overlays. This loop and the one for the message box keep the last
        // match, because boxes from earlier rounds are not closed here.
        for (Component* overlay : ui->GetOverlays())
            if (auto* found = dynamic_cast<DlgImportTexts*>(overlay)) dialog = found;
        ASSERT_NE(dialog, nullptr);
        dialog->GetPathBox()->SetText(File(c.name));
        dialog->GetTranslatedText()->checked = true;
        dialog->OnOkClick();
        std::string box;
        for (Component* overlay : ui->GetOverlays())
            if (auto* message = dynamic_cast<MessageDialog*>(overlay)) box = FirstLabelText(message);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(Entry(said, german), c.german);
    }
}

TEST(TextExchangeMessages, CountsGoIntoTheTranslatedText) {
    // A count of -1 stands for failure and picks another text instead of being printed. The
    // expected strings are text keys with the count put at the end, and CSV adds its warning after
    // an empty line.
    EXPECT_EQ(ExportFinishedMessage(-1, DlgExportTexts::kPO), "ExportTextsFinishedWithError");
    EXPECT_EQ(ExportFinishedMessage(15, DlgExportTexts::kPO), "ExportTextsFinished15");
    EXPECT_EQ(ExportFinishedMessage(3, DlgExportTexts::kCSV), "ExportTextsFinished3\n\nExportTextsCSVWarning");
    EXPECT_EQ(ImportFinishedMessage(1), "ImportTextsFinished1");
    EXPECT_EQ(ImportFinishedMessage(-1), "ImportTextsFinishedWithError");
}

} // namespace
