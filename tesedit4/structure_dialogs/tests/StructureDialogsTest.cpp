// The stand-in choosers list what a field's valid links allow and hand
// back the chosen object; the edit-action dialog's editor holds its action.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgEditAction.h"
#include "ui/toolkit/ListBox.h"
#include "window/TesEditor.h"

#include <gtest/gtest.h>

namespace {

class StructureDialogsTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();

    void SetUp() override {
        RootTest::SetUp();
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        for (const char* name : {"Garden", "Saves"})
            game->CreateObject(eScenes, TTesObjRef(), -1, true).SetName(TUtf8String::FromCStr(name));
        std::string rules = "<ValidLinks version=\"1\"><field name=\"GameFirstScene\"><pair parentLink=\"0\">"
                            "<ObjFilter>\\eGame</ObjFilter><ObjFilterArray><ObjFilter>\\eScenes</ObjFilter>"
                            "</ObjFilterArray></pair></field></ValidLinks>";
        ASSERT_TRUE(LoadValidLinksText(rules.data()));
    }
    void TearDown() override {
        ClearValidLinks();
        SetTessarline(nullptr);
        RootTest::TearDown();
    }
};

TEST_F(StructureDialogsTest, TheLinkChooserListsTheValidTargetsAndHandsBackTheChoice) {
    auto* chooser = new DlgChooseTesObjAdv;
    ASSERT_TRUE(chooser->Setup(xn::GameFirstScene, game->GetGameObject()));
    EXPECT_EQ(chooser->rows.Count(), 2u);
    EXPECT_TRUE(chooser->GetSelectedObject().IsEmpty()) << "nothing linked yet";
    chooser->rows.GetList()->SetSelection(1);
    EXPECT_EQ(std::string(chooser->GetSelectedObject().GetName().c_str()), "Saves");
    EXPECT_FALSE(chooser->Setup(xn::GameFirstCharacter, game->GetGameObject())) << "no rule, nothing to offer";
    delete chooser;
}

TEST_F(StructureDialogsTest, TheEditActionDialogsEditorHoldsItsAction) {
    auto* dialog = new DlgEditAction;
    TTesObjRef action = game->CreateObject(eActions, TTesObjRef(), -1, true);
    dialog->GetEditor()->SetObject(action);
    EXPECT_TRUE(dialog->GetEditor()->GetObject() == action);
    delete dialog;
}

} // namespace
