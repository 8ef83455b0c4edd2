// The text filter of a list of texts: the filter text of each choice, the
// text tools' dialog (one option at a time, the character box only with its
// option) and the list panel that opens it and shows what the choice selects.

#include "ObjectListFixture.h"

#include "data/schema/GameTables.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "objectlists/TextFilterChoice.h"
#include "texts/DlgSelectTextFilter.h"
#include "ui/toolkit/Buttons.h"
#include "window/ComboBox.h"
#include "window/Toolbar.h"

#include <set>
#include <string>
#include <vector>

namespace {

// The whole string is compared, so the order of the conditions counts too. For character texts the
// value decides what stands before the command condition: 0 adds nothing, -1 asks for an empty
// VActionPartAltLink, 7 gives VActionPartAltLink=(eCharacters,7).
TEST(TextFilterText, EachChoiceSelectsItsTexts) {
    const std::string parts = "\\eTexts\\..VActionPartLink\\eActionParts(";
    const std::string back = ")\\VActionPartLink\\eTexts";
    struct Case {
        int32_t option;
        int32_t value;
        std::string text;
    };
    // The speaker row passes 7 as well, yet its expected text holds no 7: that option ignores the
    // value.
    const Case cases[] = {
        {TextFilterDialog::kAllTexts, 0, "\\eTexts"},
        {TextFilterDialog::kCharacterTexts, 0, parts + "VActionPartCommand=23" + back},
        {TextFilterDialog::kCharacterTexts, -1, parts + "VActionPartAltLink=empty&VActionPartCommand=23" + back},
        {TextFilterDialog::kCharacterTexts, 7, parts + "VActionPartAltLink=(eCharacters,7)&VActionPartCommand=23" + back},
        {TextFilterDialog::kSpeakerTexts, 7, parts + "VActionPartCommand=71" + back},
        {TextFilterDialog::kNoOption, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFilterText(c.option, c.value), c.text) << c.option << " " << c.value;
}

// Starts its tests with a list panel that shows the unfiltered texts. The dialog factory outlives
// a single test, so TearDown clears it and tests of other fixtures do not inherit it.
class TextFilterDialogTest : public ObjectListTest {
protected:
    void SetUp() override {
        // The base comes first because root is used further down.
        ObjectListTest::SetUp();
        RegisterTextDialogs();
        panel = new TesObjectList;
        panel->SetRect({0, 0, 300, 500});
        root->AddChild(panel);
        auto filter = Filter("\\eTexts");
        panel->SetFilter(filter.get(), 1, L"");
    }
    void TearDown() override {
        SetTextFilterDialogFactory(nullptr);
        ObjectListTest::TearDown();
    }
    // Looks the dialog up by its dynamic type among the overlays, null while none is open. The
    // tests call it afresh after each opening instead of keeping a pointer past Close.
    DlgSelectTextFilter* Shown() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<DlgSelectTextFilter*>(overlay)) return dialog;
        return nullptr;
    }
    // A set drops row order and repeats, so comparisons tell which texts are listed, not how they
    // are sorted.
    std::set<int32_t> ShownIds() const {
        std::set<int32_t> ids;
        for (int64_t row = 0; row < panel->GetListCtrl()->RowCount(); ++row)
            ids.insert(panel->GetListCtrl()->GetObjectAt(row).GetRef().objectId);
        return ids;
    }

    TesObjectList* panel = nullptr;
};

TEST_F(TextFilterDialogTest, OneOptionIsOnAtATimeAndTheCharacterBoxFollowsItsOption) {
    DlgSelectTextFilter dialog;
    EXPECT_EQ(dialog.GetOption(), TextFilterDialog::kNoOption);
    ComboBox* box = dialog.GetCharacterBox();
    ASSERT_EQ(box->GetCount(), 4) << "All, no character, Robin, Cube";
    EXPECT_EQ(box->GetSelection(), 0);
    EXPECT_EQ(dialog.GetCharacterValue(), TextFilterDialog::kAnyCharacter);
    EXPECT_FALSE(box->IsEnabled());
    // Two fixed entries stand before the characters, so Robin has index 2 but value 0: index and
    // value must not be mixed up.
    box->SetSelection(2);
    EXPECT_EQ(dialog.GetCharacterValue(), 0) << "Robin's id";
    box->SetSelection(1);
    EXPECT_EQ(dialog.GetCharacterValue(), TextFilterDialog::kNoCharacter);

    Event click(kEventLeftUp, nullptr);
    dialog.GetOptionButton(TextFilterDialog::kCharacterTexts)->HandleEvent(&click);
    // The checks follow a Draw, so state that is only brought up to date while drawing counts as
    // well.
    dialog.Draw();
    EXPECT_EQ(dialog.GetOption(), TextFilterDialog::kCharacterTexts);
    EXPECT_TRUE(box->IsEnabled());
    dialog.GetOptionButton(TextFilterDialog::kAllTexts)->HandleEvent(&click);
    dialog.Draw();
    EXPECT_EQ(dialog.GetOption(), TextFilterDialog::kAllTexts);
    EXPECT_FALSE(dialog.GetOptionButton(TextFilterDialog::kCharacterTexts)->IsSelected());
    EXPECT_FALSE(box->IsEnabled());
}

TEST_F(TextFilterDialogTest, TheTextKindsButtonShowsTheChosenTexts) {
    const std::set<int32_t> all = ShownIds();
    // The speaker filter below leaves three ids; with no more than three to begin with, it could
    // pass without narrowing anything.
    ASSERT_GT(all.size(), 3u);
    panel->OnFilterDialogClick();
    EXPECT_EQ(Shown(), nullptr) << "only the kind \"text\" opens the dialog";
    panel->SetFilterDialog(L"text");
    EXPECT_NE(panel->filterTool, 0);

    panel->OnFilterDialogClick();
    ASSERT_NE(Shown(), nullptr);
    Shown()->Close(1);
    EXPECT_EQ(ShownIds(), all) << "OK without an option changes nothing";

    panel->OnFilterDialogClick();
    Shown()->SelectOption(TextFilterDialog::kSpeakerTexts);
    Shown()->Close(0);
    EXPECT_EQ(ShownIds(), all) << "cancel changes nothing";

    // The same option as in the cancelled round, so only the value given to Close makes the
    // difference.
    panel->OnFilterDialogClick();
    Shown()->SelectOption(TextFilterDialog::kSpeakerTexts);
    Shown()->Close(1);
    EXPECT_EQ(ShownIds(), (std::set<int32_t>{16, 21, 26})) << "the butterfly's speaker texts";

    // Starts from the narrowed list: getting every text back shows that a new choice replaces the
    // earlier filter and is not applied on top of it.
    panel->OnFilterDialogClick();
    Shown()->SelectOption(TextFilterDialog::kAllTexts);
    Shown()->Close(1);
    EXPECT_EQ(ShownIds(), all);
}

} // namespace
