// Floating panels: placement beside a list on either side of x 900, the
// content's 10-pixel inset after every size update, toggling by a button
// without the close callbacks and closing by Escape with them, shown by one
// selected row and hidden by a cleared selection unless a condition's open
// chooser pins it, hidden once its page has left the window, and freed
// exactly once: by its page, by the page while the whole window tears down,
// or by its owner when it has no page.

#include "workspaces/OverlayHandler.h"
#include "commands/EditorCommands.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "files/ProjectFiles.h"
#include "objectlists/TesObjListCtrl.h"
#include "panels/EditorCondition.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class OverlayHandlerTest : public ::testing::Test {
protected:
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    BaseContainer* root = nullptr;
    Container* page = nullptr;
    AlignSizer* sizer = nullptr;
    TesObjListCtrl* list = nullptr;
    int freed = 0;

    void SetUp() override {
        InstallProjectFormatHooks();
        SetTessarline(data.get());
        InitEditorCommands(data.get());
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(data.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr,
                                nullptr));
        root = new BaseContainer();
        root->SetSize(1600, 900);
        page = new Container("");
        sizer = new AlignSizer(1);
        page->SetSizer(sizer);
        root->AddChild(page);
        list = new TesObjListCtrl();
        TTesObjFilter filter;
        ASSERT_TRUE(filter.Parse(data.get(), "\\eCharacters"));
        list->SetTableSource(&filter, 1);
        page->AddChild(list);
        list->SetRect({900, 40, 180, 400});
    }

    void TearDown() override {
        delete root;
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    // The page's list variant, counted when freed and added to the root.
    OverlayHandler* ListPanel(Component* content, AlignSizer* pageSizer) {
        auto* panel = new OverlayHandler(content, {0, 0, 350, 250}, list, pageSizer);
        panel->destroyCallback = [this] { ++freed; };
        root->AddOverlay(panel);
        return panel;
    }

    static Event Key(int32_t type, int32_t key) {
        Event event(type, nullptr);
        event.key = key;
        return event;
    }
};

TEST_F(OverlayHandlerTest, GoesRightOfAListAtNineHundredAndLeftOfOneBeyond) {
    OverlayHandler* panel = ListPanel(new Container(""), sizer);
    panel->PlaceBeside(*list);
    EXPECT_EQ(panel->x, 900 + 180 + 20);
    EXPECT_EQ(panel->y, 40);
    list->SetRect({901, 40, 180, 400});
    panel->PlaceBeside(*list);
    EXPECT_EQ(panel->x, 901 - panel->width - 20);
}

TEST_F(OverlayHandlerTest, ContentKeepsItsInsetAfterEverySizeUpdate) {
    auto* content = new Container("");
    OverlayHandler* panel = ListPanel(content, sizer);
    const float scale = UiScale();
    EXPECT_EQ(panel->width, 350 * scale);
    auto expectInset = [&] {
        EXPECT_EQ(content->x, 10);
        EXPECT_EQ(content->y, 10);
        EXPECT_EQ(content->width, panel->width - 20);
        EXPECT_EQ(content->height, panel->height - 20);
    };
    expectInset();
    panel->SetRect({panel->x, panel->y, 500, 300});
    panel->UpdateSize();
    expectInset();
    EXPECT_EQ(content->width, 480);
}

TEST_F(OverlayHandlerTest, ButtonTogglesWithoutCloseCallbacksWhileEscapeRunsThem) {
    auto* toggle = new Button("x");
    page->AddChild(toggle);
    auto* panel = new OverlayHandler(new Container(""), {0, 0, 350, 250}, list, toggle, sizer);
    root->AddOverlay(panel);
    int closed = 0;
    panel->closeCallbacks.push_back([&] { ++closed; });
    panel->closeCallbacks.push_back([&] { closed += 10; });
    EXPECT_FALSE(panel->IsVisible());
    for (const auto& click : toggle->clickHandlers)
        click();
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->x, 900 + 180 + 20);
    for (const auto& click : toggle->clickHandlers)
        click();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(closed, 0);

    for (const auto& click : toggle->clickHandlers)
        click();
    Event down = Key(kEventKeyDown, kKeyEscape);
    panel->HandleEvent(&down);
    EXPECT_TRUE(panel->IsVisible());
    Event up = Key(kEventKeyUp, kKeyEscape);
    panel->HandleEvent(&up);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(closed, 11);
}

TEST_F(OverlayHandlerTest, OneSelectedRowShowsItAndAClearedSelectionHidesIt) {
    ASSERT_GE(list->RowCount(), 2);
    OverlayHandler* panel = ListPanel(new Container(""), sizer);
    list->OnSelectionChanged({0});
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->x, 900 + 180 + 20);
    list->OnSelectionChanged({0, 1});
    EXPECT_TRUE(panel->IsVisible());
    list->OnSelectionChanged({});
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(OverlayHandlerTest, AnOpenChooserOfAConditionPinsIt) {
    auto* condition = new EditorCondition(false);
    OverlayHandler* panel = ListPanel(condition, sizer);
    ASSERT_NE(condition->GetConditions(), nullptr);
    list->OnSelectionChanged({0});
    ASSERT_TRUE(panel->IsVisible());
    for (const auto& told : condition->GetConditions()->popupListeners)
        told(true);
    EXPECT_TRUE(panel->IsPinned());
    list->OnSelectionChanged({});
    EXPECT_TRUE(panel->IsVisible());
    for (const auto& told : condition->GetConditions()->popupListeners)
        told(false);
    EXPECT_FALSE(panel->IsPinned());
    list->OnSelectionChanged({});
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(OverlayHandlerTest, DeletingThePageFreesItsPanelsOnce) {
    OverlayHandler* panel = ListPanel(new Container(""), sizer);
    ASSERT_TRUE(root->HasOverlay(panel));
    root->Detach(page);
    delete page;
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(root->GetOverlays().empty());
}

// Its page taken out of the window (another page shown, its deletion due
// at the next event) hides the panel at the frame drawn then; a page in the
// window keeps it.
TEST_F(OverlayHandlerTest, APanelWhosePageLeftTheWindowHidesAtTheNextDraw) {
    OverlayHandler* panel = ListPanel(new Container(""), sizer);
    panel->SetVisible(true);
    panel->Draw();
    EXPECT_TRUE(panel->IsVisible()) << "its page shows";
    root->Detach(page);
    panel->Draw();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_TRUE(root->HasOverlay(panel)) << "freed only with the page";
    delete page;
    EXPECT_EQ(freed, 1);
}

TEST_F(OverlayHandlerTest, WindowTeardownFreesThePanelOnce) {
    ListPanel(new Container(""), sizer);
    ListPanel(new Container(""), sizer);
    delete root;
    root = nullptr;
    EXPECT_EQ(freed, 2);
}

// A list variant without a page has no deletion tie: its owner frees it,
// and nothing else does.
TEST_F(OverlayHandlerTest, WithoutAPageTheOwnerFreesIt) {
    OverlayHandler* panel = ListPanel(new Container(""), nullptr);
    root->RemoveOverlay(panel);
    EXPECT_EQ(freed, 0);
    panel->Release();
    EXPECT_EQ(freed, 1);
    root->Detach(page);
    delete page;
    EXPECT_EQ(freed, 1);
}

} // namespace
