// The main frame's colour-scheme buttons: a click stores the scheme and
// rebuilds the widget tree in its skin class; two rebuilds in one pass keep
// both old trees until the next event, which deletes them (AddressSanitizer
// sees any tree lost or freed while its handler runs); the shortcut table
// holds every key once afterwards; the title shows only past 1280 unscaled
// pixels.

#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "platform/TConfigFile.h"
#include "datalayer/EditorData.h"
#include "datalayer/TDataLink.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

class MainFrameSchemeTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    // A store without a file: what the buttons write stays in memory.
    TConfigFile settings = TConfigFile::ParseText("", 0, false);

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->ApplyUISettings();
    }

    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        RootPartName() = "skin0";
        SetEditorSettings(nullptr);
        SDL_Quit();
    }

    void Release(Component& target) {
        Event event(kEventLeftUp, nullptr);
        target.HandleEvent(&event);
    }
};

TEST_F(MainFrameSchemeTest, TwoSchemeClicksInOnePassKeepBothOldTreesUntilTheNextEvent) {
    BaseContainer* first = frame->GetRoot();
    Component* oldButton = frame->GetSchemeButton(1);
    Release(*frame->GetSchemeButton(2));
    int stored = -1;
    EXPECT_TRUE(settings.GetInt(L"UI/ColorScheme", stored));
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(RootPartName(), "skin2");
    EXPECT_NE(frame->GetRoot(), first);
    // The handler of the old tree's button runs again, as a second click
    // before the next event would.
    Release(*oldButton);
    EXPECT_EQ(RootPartName(), "skin1");
    EXPECT_EQ(frame->PendingOldRoots(), 2u);
    Event move(kEventMove, nullptr);
    frame->ProcessFrameEvent(move);
    EXPECT_EQ(frame->PendingOldRoots(), 0u);
    EXPECT_EQ(frame->GetTabs().size(), 1u);
    EXPECT_FALSE(frame->GetTabBar()->IsVisible()) << "one tab: no tab bar";
    std::set<std::tuple<bool, bool, bool, int32_t>> keys;
    for (const ShortcutEntry& entry : frame->shortcuts)
        EXPECT_TRUE(keys.insert({entry.ctrl, entry.shift, entry.alt, entry.key}).second) << entry.key;
    EXPECT_EQ(keys.size(), 5u) << "undo, redo, save and the two scene runs on F8";
}

TEST_F(MainFrameSchemeTest, TheTitleShowsOnlyPastTwelveHundredEightyUnscaledPixels) {
    struct Case {
        int32_t width;
        float scale;
        bool shown;
    };
    const EditorScreenSize kept = ScreenSize();
    for (const Case& c : {Case{1280, 1.0f, false}, Case{1281, 1.0f, true}, Case{2560, 2.0f, false},
                          Case{1920, 1.0f, true}}) {
        ScreenSize().width = c.width;
        SetUiScale(c.scale);
        EXPECT_EQ(frame->IsTitleShown(), c.shown) << c.width << " at " << c.scale;
    }
    ScreenSize() = kept;
    SetUiScale(1.0f);
}

TEST_F(MainFrameSchemeTest, TheMenuButtonTogglesTheDropDownAndTheFocusElsewhereClosesIt) {
    Toolbar* bar = frame->GetWorkspaceBar();
    const int32_t id = frame->GetMenuButtonId();
    frame->OnFrame();
    bar->OnToolClicked(bar->GetTool(id));
    ASSERT_TRUE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_TRUE(bar->IsToolChecked(id));
    bar->OnToolClicked(bar->GetTool(id));
    EXPECT_FALSE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_FALSE(bar->IsToolChecked(id));
    bar->OnToolClicked(bar->GetTool(id));
    ASSERT_TRUE(frame->GetMenuOverlay()->IsVisible());
    frame->GetSchemeButton(0)->RequestFocus();
    EXPECT_FALSE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_FALSE(bar->IsToolChecked(id)) << "the button no longer shows the menu open";
}

TEST_F(MainFrameSchemeTest, TheFrameWatchesTheActionPartsAndScriptsTablesThroughARebuild) {
    Release(*frame->GetSchemeButton(3));
    ASSERT_EQ(frame->GetTableLinks().size(), 2u) << "a rebuild makes no second pair";
    const int32_t tables[] = {8, 30};
    for (size_t i = 0; i < 2; ++i) {
        const TDataLink& link = *frame->GetTableLinks()[i];
        EXPECT_EQ(link.table, tables[i]);
        EXPECT_TRUE(link.watching);
        EXPECT_TRUE(link.inTableList);
        EXPECT_EQ(link.changeHandler, frame);
    }
    Event other(kEventMove, nullptr);
    EXPECT_FALSE(frame->HandleEvent(&other));
}

} // namespace
