// Every page on the demo as an author first meets it, in the shipped skin,
// in the window of a 1366 x 768 screen and of a 1024 x 600 one below the
// top bar, in English: no two widgets with a text cover each other anywhere
// in the page's tree (a heading over a row's button, a field squeezed under
// its caption), and no caption is cut by its box.

#include "../../../engine/ui/toolkit/tests/ComponentOverlaps.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "DemoProjectTest.h"

#include "application/GuiLanguageTable.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/Skin.h"
#include "window/TesEditor.h"
#include "workspaces/WorkspacePageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PageTextOverlapTest : public DemoProjectTest {
protected:
    Skin skin;

    void SetUp() override {
        DemoProjectTest::SetUp();
        SetComponentControlFactory([](int32_t, const std::string&, TToolBox*, SelectOwnerFunction, bool) {
            return new TesEditor();
        });
        skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
        LoadSkin(skin);
        const std::string english = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";
        ASSERT_TRUE(LoadLanguageFile(english.c_str()));
        InstallLanguageLookup();
    }
    void TearDown() override {
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        LoadEmptySkin(skin);
        DemoProjectTest::TearDown();
    }
};

TEST_F(PageTextOverlapTest, NoTwoTextsOfAPageCoverEachOtherOnSmallScreens) {
    ASSERT_TRUE(UIFont() != nullptr && UIFont()->IsLoaded()) << "the shipped skin's font";
    const UiSize windows[] = {{1366, 728}, {1024, 560}};
    for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 14}) {
        for (const UiSize& window : windows) {
            SCOPED_TRACE(std::to_string(workspace) + " at " + std::to_string(int(window.width)));
            WorkspaceLayouts().Clear();
            ShowObjectsFunction slot;
            Component* page = BuildWorkspacePage(workspace, slot);
            ASSERT_NE(page, nullptr);
            root->AddChild(page);
            page->SetRect({0, 0, window.width, window.height});
            page->Layout();
            page->UpdateSize();
            root->Draw();
            page->Layout();
            page->UpdateSize();
            auto* container = dynamic_cast<Container*>(page);
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(TextWidgetFaults(*container), "");
            root->RemoveChild(page);
            delete page;
            DispatchLinkEvents();
        }
    }
}

} // namespace
