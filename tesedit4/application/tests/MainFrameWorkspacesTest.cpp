// The workspace bar and the tabs of the real main frame: only the current
// workspace's tool is checked, across both tool bars; switching to the
// current workspace builds nothing; a remembered object reaches its page as
// a chain that ends below the game object; closing tabs keeps or clamps the
// current index; a tab without history is captioned "Tab"; Back and Forward
// walk a tab's history; GoToObject picks the workspace of an object's owners;
// on small screens every button of the top bar is whole and in reach; an
// input that comes before the frame after a layout change finds the
// widgets where that frame draws them.

#include "application/MainFrame.h"
#include "application/WorkspacePages.h"
#include "PictureTestHost.h"
#include "render/pictures/TPictureHost.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiScale.h"
#include "window/TesWindow.h"
#include "window/Toolbar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every test gets a fresh frame with its own window, over empty settings, an empty game and a page
// factory that only counts its calls. The frame's code reaches these through process-wide setters,
// so whatever SetUp installs must be taken back in TearDown, or the next test would find pointers
// into a destroyed fixture.
class MainFrameWorkspacesTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    TConfigFile settings = TConfigFile::ParseText("", 0, false);
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    // Counts the factory's calls, which shows whether a switch built a page even where the page
    // pointer alone would not tell.
    int built = 0;
    // What every page the factory builds leaves in its tab's search slot.
    ShowObjectsFunction pageSearch;

    // The settings, the game and the factory are installed before the frame exists, because
    // InitUserInterface already builds the first page through them.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        SetTessarline(data.get());
        // The factory copies pageSearch at the moment a page is built, so a test has to set it
        // before the switch that should use it. A page already built keeps what it got.
        SetWorkspacePageFactory([this](int32_t, ShowObjectsFunction& search) -> Component* {
            ++built;
            search = pageSearch;
            return nullptr;
        });
        // The current workspace is a global and would carry over from the test before; -2 is the
        // home page, where the first test expects the frame to start.
        CurrentWorkspace() = -2;
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
    }

    // The content goes before the frame that holds it, and the GL context is deleted while SDL
    // still runs. The context's global is then cleared, so that the next frame does not find a
    // dead one.
    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        RootPartName() = "skin0";
        SetWorkspacePageFactory(nullptr);
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SDL_Quit();
    }

    // Asks every listed workspace instead of only the current one, so a tool left checked by
    // mistake appears as an extra element. The result follows the order of the list, not the
    // numeric order.
    std::vector<int32_t> Checked() {
        std::vector<int32_t> checked;
        for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 23, 14, 36, 37, 40, -4, -3, 39}) {
            Toolbar* bar = frame->WorkspaceToolbar(workspace);
            const int32_t id = frame->WorkspaceButton(workspace);
            // A workspace without a button fails the test here but does not stop the loop; the
            // next condition keeps the negative id away from the bar.
            EXPECT_GE(id, 0) << workspace;
            if (bar != nullptr && id >= 0 && bar->IsToolChecked(id)) checked.push_back(workspace);
        }
        return checked;
    }

    // Only the tab buttons count: other children of the bar fail the cast and are skipped. The
    // order is that of the bar's children.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (Component* c : frame->GetTabBar()->GetChildren())
            if (auto* button = dynamic_cast<TabButton*>(c)) captions.push_back(button->GetText());
        return captions;
    }
};

TEST_F(MainFrameWorkspacesTest, TheFrameStartsOnTheHomePage) {
    EXPECT_EQ(built, 1);
    EXPECT_EQ(CurrentWorkspace(), -2);
    EXPECT_NE(frame->GetPage(), nullptr);
    EXPECT_EQ(Checked(), std::vector<int32_t>{-2});
}

// On a laptop's screen every button of the top bar lies inside the window
// and the toolkit's hit test at its centre finds that button: once the
// empty stretch beside the workspace buttons kept half of a narrow row and
// the thirteen workspace pictures lay on top of one another.
TEST_F(MainFrameWorkspacesTest, OnSmallScreensTheHitTestFindsEveryTopBarButton) {
    // The buttons measure their skin's pictures, which load through a host.
    PictureTestHost host;
    // SetUp built the interface before this host existed, so it is released and built again for
    // the buttons to measure real pictures.
    host.Install();
    frame->ReleaseContent();
    frame->InitUserInterface();
    // ScreenSize() hands out a global by reference; this copy puts it back after the loop so that
    // later tests see the former size.
    const EditorScreenSize kept = ScreenSize();
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1024, 600}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ScreenSize().width = width;
        ScreenSize().height = height;
        BaseContainer* root = frame->GetRoot();
        root->SetSize(width, height);
        int32_t buttons = 0;
        // Runs on across the three bars without a reset, so the bars too must follow each other
        // from left to right. A button that ends at 48 lets the next one start at 48, but not at
        // 47.
        float previousRight = 0;
        for (Toolbar* bar : {frame->GetWorkspaceBar(), frame->GetRunBar(), frame->GetRightBar()}) {
            ASSERT_NE(bar, nullptr);
            int32_t barX = 0, barY = 0;
            // The two variables go in as the local point 0,0 and come out as its place on the
            // screen, which is the bar's top left corner.
            bar->LocalToScreen(barX, barY, false);
            for (const ToolEntry& entry : bar->GetTools()) {
                SCOPED_TRACE(entry.id);
                int32_t x = 0, y = 0;
                entry.tool->LocalToScreen(x, y, false);
                EXPECT_GE(float(x), previousRight) << "left of the button before it ends";
                EXPECT_GT(entry.tool->width, 0.0f);
                EXPECT_GE(entry.tool->width, entry.tool->minSize.width) << "its whole picture";
                EXPECT_LE(float(x) + entry.tool->width, float(width));
                // Checked beside the window's edge because neither implies the other: a bar wider
                // than the window could hold a button that is out of sight, and a button could
                // leave its bar while still inside the window.
                EXPECT_LE(float(x) + entry.tool->width, float(barX) + bar->width) << "inside its bar";
                EXPECT_LE(float(y) + entry.tool->height, float(height));
                previousRight = float(x) + entry.tool->width;
                // The hit test may return a part inside the button, so the loop climbs the parents
                // until it meets the button. If something else lies on top, the climb ends at null
                // and the comparison fails.
                Component* found = root->FindComponentAt(float(x) + entry.tool->width / 2,
                                                         float(y) + entry.tool->height / 2);
                while (found != nullptr && found != entry.tool)
                    found = found->GetParent();
                EXPECT_EQ(found, entry.tool) << "at " << x << "," << y;
                ++buttons;
            }
        }
        // Without this count, empty bars would pass, as the checks above run once per button. The
        // sum covers all three bars and starts again for each screen size.
        EXPECT_GE(buttons, 20) << "menu, home, back, forward, the workspaces, the runs and the window's own";
    }
    ScreenSize() = kept;
    // The content is released while the host is still installed, and the host is detached before
    // it goes out of scope. TearDown releases the content a second time, so ReleaseContent has to
    // bear being called twice.
    frame->ReleaseContent();
    SetPictureHost(nullptr);
}

TEST_F(MainFrameWorkspacesTest, AfterThePluginPageAndTheScenesOnlyScenesIsChecked) {
    // The two workspaces have their buttons on different bars, so a check that is cleared only
    // within one bar would leave both 39 and 4 checked after the second switch.
    EXPECT_EQ(frame->WorkspaceToolbar(39), frame->GetRightBar());
    EXPECT_EQ(frame->WorkspaceToolbar(4), frame->GetWorkspaceBar());
    frame->SwitchWorkspace(39);
    EXPECT_EQ(Checked(), std::vector<int32_t>{39});
    frame->SwitchWorkspace(4);
    EXPECT_EQ(Checked(), std::vector<int32_t>{4});
    EXPECT_EQ(CurrentWorkspace(), 4);
}

TEST_F(MainFrameWorkspacesTest, SwitchingToTheCurrentWorkspaceBuildsNothing) {
    frame->SwitchWorkspace(4);
    Component* page = frame->GetPage();
    // The count is compared as well as the pointer, since a page built anew could land at the
    // address of the freed one.
    const int before = built;
    frame->SwitchWorkspace(4);
    EXPECT_EQ(built, before);
    EXPECT_EQ(frame->GetPage(), page);
}

TEST_F(MainFrameWorkspacesTest, ARememberedObjectsChainEndsBelowTheGameObject) {
    // Builds the ownership object, scene, game object. The page should get the first two, in that
    // order, with the game object left off.
    TTesObjRef scene = data->CreateObject(eScenes, data->GetGameObject(), xn::GameSceneLinks, true);
    TTesObjRef object = data->CreateObject(eObjects, scene, xn::SceneObjects, true);
    std::vector<std::vector<TTesObjRef>> handed;
    // Must be set before the switches below, because the factory copies it into the tab's slot
    // when it builds each page.
    pageSearch = [&handed](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
        handed.push_back(chain);
    };
    // Both objects are stored for workspaces that are not current, so nothing is shown yet; each
    // switch then hands over its own remembered chain, giving two calls in all.
    frame->SetCurrentObject(6, object);
    frame->SetCurrentObject(-1, data->GetGameObject());
    frame->SwitchWorkspace(6);
    frame->SwitchWorkspace(-1);
    ASSERT_EQ(handed.size(), 2u);
    ASSERT_EQ(handed[0].size(), 2u);
    EXPECT_TRUE(handed[0][0] == object);
    EXPECT_TRUE(handed[0][1] == scene);
    // The game object is dropped only from the end of a longer chain. Dropped here too, it would
    // leave the page an empty chain.
    ASSERT_EQ(handed[1].size(), 1u) << "the game object alone stays";
    EXPECT_TRUE(handed[1][0] == data->GetGameObject());
}

TEST_F(MainFrameWorkspacesTest, EachPageFillsItsTabsSearchSlotAndTheOldSearchGoesWithItsPage) {
    int oldCalls = 0;
    // Stored by hand in the home tab's slot, in place of a search that its page would have left
    // there.
    frame->CurrentSlot().showObjects = [&oldCalls](const std::vector<TTesObjRef>&, const SearchInfo*,
                                                   const std::string&) { ++oldCalls; };
    // pageSearch is still empty at this point, so the factory writes an empty function over the
    // old one.
    frame->SwitchWorkspace(4);
    EXPECT_FALSE(frame->CurrentSlot().showObjects) << "a page that stores no search leaves the slot empty";
    int newCalls = 0;
    pageSearch = [&newCalls](const std::vector<TTesObjRef>&, const SearchInfo*, const std::string&) { ++newCalls; };
    frame->SwitchWorkspace(6);
    TTesObjRef scene = data->CreateObject(eScenes, data->GetGameObject(), xn::GameSceneLinks, true);
    // Any page that this call builds on its way gets the same counting search, so the single call
    // expected below means that the scene is shown once in all, not once per page.
    frame->GoToObject(scene, nullptr, std::string());
    EXPECT_EQ(oldCalls, 0) << "the old page's search is gone with its page";
    EXPECT_EQ(newCalls, 1) << "the new page's search shows what the frame goes to";
}

TEST_F(MainFrameWorkspacesTest, ClosingTabsKeepsTheIndexOrShowsTheNewLast) {
    EXPECT_FALSE(frame->GetTabBar()->IsVisible()) << "one tab: no tab bar";
    frame->AddTab();
    frame->AddTab();
    frame->AddTab();
    // The tab that SetUp made plus the three added ones.
    ASSERT_EQ(frame->GetTabs().size(), 4u);
    EXPECT_TRUE(frame->GetTabBar()->IsVisible());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Tab", "Tab", "Tab", "Tab"}));
    // With tabs 0 to 3 and number 2 current, closing 1 moves the former tab 3 into place 2. The
    // index stays 2, so another tab is shown than before.
    frame->SelectTab(2);
    // All four captions are alike, so the host's pointer is what identifies the tab.
    Container* following = frame->GetTabs()[3].pageHost;
    frame->CloseTab(1);
    EXPECT_EQ(frame->GetCurrentTab(), 2u) << "the number stays";
    EXPECT_EQ(frame->GetTabs()[2].pageHost, following) << "so the tab that followed is shown";
    // Tabs 0 to 2 remain and the current one is closed: index 2 would lie past the end of the two
    // that are left, so it drops to 1.
    frame->CloseTab(2);
    EXPECT_EQ(frame->GetCurrentTab(), 1u) << "the new last tab";
    EXPECT_EQ(frame->GetTabs().size(), 2u);
    frame->CloseTab(0);
    EXPECT_FALSE(frame->GetTabBar()->IsVisible());
    // Only one tab is left here, and closing it must be refused, since the frame needs a current
    // slot.
    frame->CloseTab(0);
    EXPECT_EQ(frame->GetTabs().size(), 1u) << "the last tab stays";
    Event move(kEventMove, nullptr);
    frame->ProcessFrameEvent(move); // the closed hosts go
}

// Logs the point of every press it is given.
class PressLog : public Component {
public:
    PressLog() : Component("") {}
    // Takes every event by returning true but logs presses only, so the move sent ahead of the
    // press leaves no entry. The logged point is in this component's own coordinates.
    bool HandleEvent(Event* event) override {
        if (event->type == kEventLeftDown) presses.push_back(event->GetPosition());
        return true;
    }
    std::vector<UiPoint> presses;
};

// A row shown above the canvas (the graphics tool's) moves the canvas down
// at the next layout; a press that comes before the next frame lands where
// that frame shows the canvas, not where the last one did.
TEST_F(MainFrameWorkspacesTest, APressBeforeTheNextFrameFindsTheLayoutThatFrameDraws) {
    auto* strip = new Component("");
    auto* canvas = new PressLog;
    // The strip and the canvas are made outside because the test needs their pointers. The factory
    // adds the same two to whatever page it builds, so it may run only once, which is why the test
    // switches just once.
    SetWorkspacePageFactory([&](int32_t, ShowObjectsFunction&) -> Component* {
        auto* page = new Container("");
        auto* column = new AlignSizer(1);
        page->SetSizer(column);
        strip->SetMinSize(kUnsetSize, 40);
        strip->SetVisible(false);
        // The strip has proportion 0 and takes only its 40 when visible, while the canvas has 1
        // and takes the rest. Hidden, the strip takes no room, so showing it moves the canvas down
        // by exactly 40.
        column->Add(strip, 0, 0);
        canvas->SetMinSize(kUnsetSize, kUnsetSize);
        column->Add(canvas, 1, 1);
        return page;
    });
    frame->SwitchWorkspace(-1);
    BaseContainer* root = frame->GetRoot();
    // Settles the layout with the strip hidden, so that cx and cy are the canvas's place before
    // the change.
    root->Layout();
    root->UpdateSize();
    int32_t cx = 0, cy = 0;
    canvas->LocalToScreen(cx, cy, false);
    // From here a layout is due but not done: the events below arrive while the canvas still has
    // its old place.
    strip->SetVisible(true);
    strip->SetNeedsLayout();
    // 50 below the canvas's old top is 10 below its new one. The log must therefore hold y = 10; a
    // press found with the old layout would give 50.
    const UiPoint press{float(cx) + 10, float(cy) + 50};
    for (const int32_t type : {kEventMove, kEventLeftDown}) {
        Event event(type, nullptr);
        event.x = int32_t(press.x);
        event.y = int32_t(press.y);
        frame->ProcessFrameEvent(event);
    }
    // Does the layout of the next frame by hand, to learn where that frame puts the canvas.
    root->Layout();
    root->UpdateSize();
    int32_t nx = 0, ny = 0;
    canvas->LocalToScreen(nx, ny, false);
    ASSERT_EQ(ny, cy + 40) << "the row moved the canvas down";
    ASSERT_EQ(canvas->presses.size(), 1u);
    EXPECT_EQ(canvas->presses[0].y, press.y - float(ny)) << "the press in the moved canvas's coordinates";
    EXPECT_EQ(canvas->presses[0].x, press.x - float(nx));
}

TEST_F(MainFrameWorkspacesTest, ATabWithHistoryIsCaptionedByItsNewestObject) {
    TTesObjRef scene = data->CreateObject(eScenes, data->GetGameObject(), xn::GameSceneLinks, true);
    scene.SetName(TUtf8String::FromCStr("Garden"));
    frame->AddTab();
    // The entry is pushed straight into the slot of the added tab, which AddTab made current, so
    // the captions have to be refreshed by UpdateTabs. The first tab has no history and stays
    // "Tab".
    frame->CurrentSlot().history.push_back({4, scene, TTesObjRef()});
    frame->UpdateTabs();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Tab", "Garden"}));
}

// Back and Forward over a tab's history, and where GoToObject shows an
// object: the workspace of its owner chain's root, the chain to the page.
class MainFrameNavigationTest : public MainFrameWorkspacesTest {
protected:
    std::vector<std::vector<TTesObjRef>> handed;
    TTesObjRef scenes[3];

    // The base has already built the home page while pageSearch was empty, so the current slot
    // gets the recording search by hand. Pages built later get it from the factory.
    void SetUp() override {
        MainFrameWorkspacesTest::SetUp();
        for (TTesObjRef& scene : scenes)
            scene = data->CreateObject(eScenes, data->GetGameObject(), xn::GameSceneLinks, true);
        pageSearch = [this](const std::vector<TTesObjRef>& chain, const SearchInfo*, const std::string&) {
            handed.push_back(chain);
        };
        frame->CurrentSlot().showObjects = pageSearch;
    }

    bool Enabled(int32_t id) { return frame->GetWorkspaceBar()->GetTool(id)->IsEnabled(); }
    int32_t Back() { return frame->GetBackButtonId(); }
    int32_t Forward() { return frame->GetForwardButtonId(); }
};

TEST_F(MainFrameNavigationTest, BackAndForwardReplayEntriesWithoutAddingAny) {
    for (const TTesObjRef& scene : scenes)
        frame->AddToHistory(scene);
    WorkspaceSlot& tab = frame->CurrentSlot();
    ASSERT_EQ(tab.history.size(), 3u);
    EXPECT_TRUE(Enabled(Back()));
    EXPECT_FALSE(Enabled(Forward()));
    // The position counts back from the newest entry: with three scenes, 0 is scenes[2], 1 is
    // scenes[1] and 2 is scenes[0]. Two steps therefore reach the oldest.
    frame->NavigateBack();
    frame->NavigateBack();
    EXPECT_EQ(tab.historyPosition, 2);
    EXPECT_FALSE(Enabled(Back())) << "at the oldest entry";
    EXPECT_TRUE(Enabled(Forward()));
    frame->NavigateBack();
    EXPECT_EQ(tab.historyPosition, 2) << "back at the oldest does nothing";
    // Three steps back but two chains: the step refused at the oldest entry shows nothing again.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_TRUE(handed[0][0] == scenes[1]);
    EXPECT_TRUE(handed[1][0] == scenes[0]);
    EXPECT_EQ(tab.history.size(), 3u) << "a replayed entry adds none";
    // Moves from position 2 to 1, in the middle of the history, so scenes[1] is shown and both
    // directions are open.
    frame->NavigateForward();
    EXPECT_TRUE(handed.back()[0] == scenes[1]);
    EXPECT_TRUE(Enabled(Back()));
    frame->AddToHistory(scenes[2]);
    EXPECT_EQ(tab.historyPosition, 0) << "showing a new object ends the walk";
    EXPECT_FALSE(Enabled(Forward()));
    frame->NavigateForward();
    EXPECT_EQ(tab.historyPosition, 0) << "forward at the newest does nothing";
}

TEST_F(MainFrameNavigationTest, TheSelectedObjectOfAnEntryIsShownBeforeItsObject) {
    TTesObjRef object = data->CreateObject(eObjects, scenes[0], xn::SceneObjects, true);
    frame->AddToHistory(scenes[0]);
    // Set between the two additions, so the selection belongs to the entry of scenes[0]. Going
    // back to it then hands over the selected object first and the scene after it.
    frame->SetCurrentObject(4, object);
    frame->AddToHistory(scenes[1]);
    frame->NavigateBack();
    ASSERT_FALSE(handed.empty());
    ASSERT_EQ(handed.back().size(), 2u);
    EXPECT_TRUE(handed.back()[0] == object);
    EXPECT_TRUE(handed.back()[1] == scenes[0]);
}

TEST_F(MainFrameNavigationTest, GoToObjectSwitchesToTheWorkspaceOfTheChainsRoot) {
    TTesObjRef object = data->CreateObject(eObjects, scenes[0], xn::SceneObjects, true);
    TTesObjRef action = data->CreateObject(eActions, data->GetGameObject(), xn::GameActions, true);
    TTesObjRef text = data->CreateObject(eTexts, TTesObjRef(), -1, true);
    // The expected chain length counts the object itself, which always comes first.
    struct Case {
        const char* what;
        TTesObjRef object;
        int32_t workspace;
        size_t chain;
    };
    // For the object the chain is object and scene, without the game object above them. The action
    // hangs directly on the game object, which stays as the chain's root and gives -1. The text is
    // created without an owner, so it stands alone.
    const Case cases[] = {
        {"an object in a scene", object, eScenes, 2},
        {"an action of the game object", action, -1, 2},
        {"a text, whose table has no workspace", text, -1, 1},
    };
    // The cases share one frame and run in order, so each starts in the workspace that the one
    // before left: the text begins in -1.
    for (const Case& c : cases) {
        handed.clear();
        frame->GoToObject(c.object, nullptr, std::string());
        EXPECT_EQ(CurrentWorkspace(), c.workspace) << c.what;
        ASSERT_FALSE(handed.empty()) << c.what;
        // Looks at the last chain handed over, the one that the page ends up showing, whatever a
        // switch may have shown before it.
        EXPECT_EQ(handed.back().size(), c.chain) << c.what;
        EXPECT_TRUE(handed.back()[0] == c.object) << c.what;
    }
}

} // namespace
