// The Options dialog as a whole over the editor's settings file: the zoom
// spinner only for the percent step, Cancel writing nothing, OK writing the
// ticked setting and a player's log level only when one was picked; and the about box's title, size, read-only text and the
// picture the editor's skin ships for it.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application_dialogs/DlgOptions.h"
#include "application_dialogs/TDlgInfo.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

class OptionsDialogTest : public RootTest {
protected:
    ScratchDir folder;
    std::unique_ptr<TConfigFile> settings;

    void SetUp() override {
        RootTest::SetUp();
        folder.Write("teseditor.ini", "[General]\nAskDelete=1\n");
        settings = std::make_unique<TConfigFile>(wxString::FromStdString(Path()), false);
        SetEditorSettings(settings.get());
    }
    void TearDown() override {
        SetEditorSettings(nullptr);
        settings.reset();
        RootTest::TearDown();
    }
    std::string Path() const { return folder / "teseditor.ini"; }
    // The dialog shown over the root, as the main frame shows it.
    DlgOptions* Open() {
        auto* dialog = new DlgOptions;
        dialog->ShowModal(root.get(), [](char) {});
        return dialog;
    }
};

TEST_F(OptionsDialogTest, TheZoomSpinnerWorksOnlyForAStepInPercent) {
    DlgOptions* dialog = Open();
    Spinner* zoom = dialog->Spin("ZoomStepSize");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->enabledWhen);
    dialog->Radio("ZoomStepSizeDouble")->SetSelected(true);
    dialog->Radio("ZoomStepSizeBy")->SetSelected(false);
    EXPECT_FALSE(zoom->enabledWhen());
    dialog->Radio("ZoomStepSizeDouble")->SetSelected(false);
    dialog->Radio("ZoomStepSizeBy")->SetSelected(true);
    EXPECT_TRUE(zoom->enabledWhen());
    dialog->Close(0);
}

TEST_F(OptionsDialogTest, CancelWritesNothingAndOkStoresTheTickedSetting) {
    const std::string before = folder.Read("teseditor.ini");
    DlgOptions* dialog = Open();
    dialog->Check("ShowVolumesInPercent")->checked = true;
    dialog->Close(0);
    EXPECT_EQ(folder.Read("teseditor.ini"), before) << "Cancel";
    dialog = Open();
    EXPECT_FALSE(dialog->Check("ShowVolumesInPercent")->checked);
    dialog->Check("ShowVolumesInPercent")->checked = true;
    dialog->ApplySettings();
    dialog->Close(1);
    TConfigFile written(wxString::FromStdString(Path()), false);
    bool volumes = false;
    ASSERT_TRUE(written.GetBool(L"General/ShowVolumesInPercent", volumes));
    EXPECT_TRUE(volumes);
    bool askDelete = false;
    EXPECT_TRUE(written.GetBool(L"General/AskDelete", askDelete) && askDelete) << "the stored value kept";
}

// The player's start passes a level only when one is stored: an OK in which
// nobody picked one leaves it unstored, and the player's info lines reach
// the Log panel as before.
TEST_F(OptionsDialogTest, AnUnsetLogLevelShowsNoneAndOkWritesOneOnlyWhenPicked) {
    DlgOptions* dialog = Open();
    for (const char* level : {"PlayerLogLevelError", "PlayerLogLevelWarning", "PlayerLogLevelInfo"})
        EXPECT_FALSE(dialog->Radio(level)->IsSelected()) << level;
    dialog->ApplySettings();
    dialog->Close(1);
    EXPECT_EQ(TConfigFile(wxString::FromStdString(Path()), false).HasKey(L"General/PlayerLogLevel"), 0);
    dialog = Open();
    dialog->Radio("PlayerLogLevelInfo")->SetSelected(true);
    dialog->ApplySettings();
    dialog->Close(1);
    wxString level;
    EXPECT_TRUE(TConfigFile(wxString::FromStdString(Path()), false).GetString(L"General/PlayerLogLevel", level));
    EXPECT_EQ(level.ToUtf8(), "Info");
}

TEST_F(RootTest, TheAboutBoxShowsTheVersionLineThenTheCreditsReadOnly) {
    TDlgInfo about;
    EXPECT_EQ(about.GetTitle(), "About TesEdit");
    EXPECT_EQ(about.width, 660);
    EXPECT_EQ(about.height, 660);
    const std::string text = about.GetTextBox()->GetText();
    const std::string head = "Tessarline 5.3.7 (Build 1251) Powered by Lua 5.4.0\n\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_GT(text.size(), head.size()) << "the credits follow";
    EXPECT_FALSE(about.GetTextBox()->IsEnabled());
}

// The box cannot be scrolled sideways: a credits line wider than the box
// would be cut off where nobody can read it.
TEST_F(RootTest, TheAboutBoxWrapsTheCreditsToItsWidth) {
    TDlgInfo about;
    about.Layout();
    TextBox* box = about.GetTextBox();
    box->UpdateSize();
    EXPECT_GT(box->GetDisplayLines().size(), box->GetLines().size());
}

// The picture is read from the skin's picture folder; a PNG's size stands
// big-endian at bytes 16 to 23.
TEST(AboutBoxPicture, TheEditorsSkinShipsOneThatFitsAboveTheText) {
    std::ifstream file(std::string(TES_SOURCE_DIR) + "/data/skins/2/png/splash.png", std::ios::binary);
    ASSERT_TRUE(file) << "the skin has no splash.png";
    unsigned char head[24] = {};
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(head), sizeof head));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    const auto at = [&](int i) {
        return uint32_t(head[i]) << 24 | uint32_t(head[i + 1]) << 16 | uint32_t(head[i + 2]) << 8 | head[i + 3];
    };
    EXPECT_LE(at(16), 660u - 2 * 8) << "the box's width inside its padding";
    EXPECT_LE(at(20), 550u) << "the picture's row";
    EXPECT_GE(at(20), 400u) << "a picture that fills its row rather than a stamp";
}

} // namespace
