// A link list without a bound field offers the real chooser a one-entry
// list of its own filter, which lists from the data root and which the
// chooser owns: an answer, or a close by the title bar's button, reaches the
// list's callback while that list still lives.

#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgChooseTesObjAdv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test opens the chooser through the link list itself: AddCondition puts it among the root's
// overlays, Shown finds it there, and the list's texts tell what came back once it is gone. SetUp
// makes both scenes before the filter is parsed, so every test starts from the same two rows. The
// fixture keeps the game and the filter as members, because the field and the global game pointer
// work with them for the whole test.
class LinkListChooserTest : public WidgetTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef garden, saves;
    TTesObjFilter scenes;
    TesObjLinksCtrl* field = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        // Gives the close button a 20 by 20 box, so the title bar test has a rectangle whose
        // middle it can click.
        SkinWithFont("close { right: 10px; top: 10px; width: 20px; height: 20px; }");
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        RegisterStructureDialogs();
        garden = Make("Garden");
        saves = Make("Saves");
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, so
        // it must not touch the field, which is still null then.
        ASSERT_TRUE(scenes.Parse(game.get(), "\\eScenes"));
        field = new TesObjLinksCtrl;
        field->SetRect({0, 0, 300, 300});
        root->AddChild(field);
        ASSERT_TRUE(field->SetObjFilter(&scenes, TTesObjRef()));
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the global game pointer is cleared while the
        // game it points to still exists.
        SetFieldDialogFactories({});
        SetTessarline(nullptr);
        WidgetTest::TearDown();
    }

    TTesObjRef Make(const char* name) {
        TTesObjRef made = game->CreateObject(eScenes, TTesObjRef(), -1, true);
        made.SetName(TUtf8String::FromCStr(name));
        return made;
    }
    DlgChooseTesObjAdv* Shown() const {
        // Returns the first chooser among the overlays; null is how the tests recognise that it
        // has closed.
        for (Component* overlay : root->GetOverlays())
            if (auto* chooser = dynamic_cast<DlgChooseTesObjAdv*>(overlay)) return chooser;
        return nullptr;
    }
    static std::vector<std::string> Rows(TesObjListCtrl* list) {
        std::vector<std::string> rows;
        for (int64_t row = 0; row < list->RowCount(); ++row) rows.push_back(list->GetObjectAt(row).GetName().c_str());
        return rows;
    }
};

TEST_F(LinkListChooserTest, TheTitleBarsCloseButtonAddsNothing) {
    field->AddCondition();
    DlgChooseTesObjAdv* chooser = Shown();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(Rows(chooser->GetParentList()), (std::vector<std::string>{"Garden", "Saves"}));
    // With Saves selected, an answer delivered by mistake would append a text, so the empty list
    // at the end proves something.
    chooser->GetParentList()->SelectObject(saves);
    chooser->UpdateSize();
    const UiRect close = chooser->CloseRect();
    const int32_t x = int32_t(close.x + close.width / 2), y = int32_t(close.y + close.height / 2);
    // Move, press and release all go to one point, which makes a full click on the button.
    Send(*chooser, PointerEvent(kEventMove, x, y));
    Send(*chooser, PointerEvent(kEventLeftDown, x, y));
    Send(*chooser, PointerEvent(kEventLeftUp, x, y));
    EXPECT_EQ(Shown(), nullptr) << "closed by its title bar";
    EXPECT_TRUE(field->GetTexts().empty());
}

TEST_F(LinkListChooserTest, AChosenSceneIsAppended) {
    field->AddCondition();
    DlgChooseTesObjAdv* chooser = Shown();
    ASSERT_NE(chooser, nullptr);
    chooser->GetParentList()->SelectObject(saves);
    // Result 1 accepts the selection. The chooser pointer is not used after this; the test asks
    // Shown instead.
    chooser->Close(1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(field->GetTexts(), (std::vector<std::string>{"Saves"}));
}

} // namespace
