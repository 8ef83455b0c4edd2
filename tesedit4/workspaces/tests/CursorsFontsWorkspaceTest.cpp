// The Cursors and Fonts pages on the demo: a chosen cursor's two animations
// in its two editors, a found animation choosing its cursor, a chosen font
// in the panel and on the canvas with the persistent font tool, a found
// font chosen, and each page's layout kept under its workspace.

#include "workspaces/CursorsWorkspace.h"
#include "workspaces/FontsWorkspace.h"

#include "application/WorkspaceLayouts.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TFontTool.h"
#include "canvas/TToolBox.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorFontProperties.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/DockManager.h"

#include "DemoProjectTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs each page inside the loaded demo project. A test creates its page, passes it to Show,
// drives it through the list or the search function the page was given, and ends with
// LayoutKeptUnder. Link notifications are dispatched by hand, so a change is followed by
// DispatchLinkEvents before the panels are read.
class CursorsFontsWorkspaceTest : public DemoProjectTest {
protected:
    // The page gets the same 1600 by 900 as the root from SetUp; the dispatch then delivers what
    // building the page queued.
    void Show(DockManager* page) {
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 900});
        page->UpdateSize();
        DispatchLinkEvents();
    }

    // Calls the page's layout callbacks directly instead of moving a panel. The first check needs
    // an empty entry, so this works once per workspace number in a test. The ASSERT guards the
    // dereference below it, but leaves only this helper, not the calling test.
    static void LayoutKeptUnder(DockManager& page, int32_t workspace) {
        EXPECT_EQ(WorkspaceLayouts().Find(workspace), nullptr);
        for (auto& changed : page.onLayoutChanged) changed();
        ASSERT_NE(WorkspaceLayouts().Find(workspace), nullptr);
        EXPECT_EQ(*WorkspaceLayouts().Find(workspace), page.SaveLayout());
    }
};

TEST_F(CursorsFontsWorkspaceTest, ACursorShowsItsTwoAnimationsAndAFoundAnimationChoosesIt) {
    // The test needs two cursors whose active animations differ; this adds one to the game before
    // the page is built.
    data->CreateObject(eCursors, data->GetGameObject(), xn::GameCursors, true);
    CursorsPageParts parts;
    DockManager* page = CreateCursorsWorkspace(search, &parts);
    Show(page);
    TesObjListCtrl* list = parts.list->GetListCtrl();
    ASSERT_GE(list->RowCount(), 2);
    const TTesObjRef first = list->GetObjectAt(0);
    const TTesObjRef second = list->GetObjectAt(1);
    // With equal animations, an editor that never followed the selection would still pass the loop
    // below.
    ASSERT_NE(second.GetLink(xn::CursorActiveAnimation), first.GetLink(xn::CursorActiveAnimation));
    // The third round goes back to the first cursor, so the editors must follow a return as well
    // as a first visit.
    for (const TTesObjRef& cursor : {first, second, first}) {
        ASSERT_TRUE(list->SelectObject(cursor));
        DispatchLinkEvents();
        EXPECT_EQ(parts.active->GetObject(), cursor.GetLink(xn::CursorActiveAnimation));
        EXPECT_EQ(parts.inactive->GetObject(), cursor.GetLink(xn::CursorInactiveAnimation));
    }
    const TTesObjRef animation = first.GetLink(xn::CursorInactiveAnimation);
    ASSERT_FALSE(animation.IsEmpty());
    // The chain runs from the found object up through its owner to the game: animation, cursor,
    // game.
    search({animation, first, data->GetGameObject()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(list->GetSelectedObject(chosen));
    EXPECT_EQ(chosen.GetRef(), first.GetRef());
    // A chain that holds no cursor must leave the list's selection as it was.
    search({data->GetGameObject()}, nullptr, "");
    ASSERT_TRUE(list->GetSelectedObject(chosen));
    EXPECT_EQ(chosen.GetRef(), first.GetRef());
    LayoutKeptUnder(*page, 15);
}

TEST_F(CursorsFontsWorkspaceTest, AFontShowsInThePanelAndOnTheCanvasWithItsTool) {
    FontsPageParts parts;
    DockManager* page = CreateFontsWorkspace(search, &parts);
    Show(page);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(parts.canvas->Tools().size(), 1u);
    auto* tool = dynamic_cast<TFontTool*>(parts.canvas->Tools()[0]);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Name(), wxString(L"FontsTool"));
    EXPECT_TRUE(tool->IsPersistent());
    EXPECT_TRUE(tool->IsActive());
    EXPECT_EQ(tool->SecondFieldId(), xn::FontLetters);
    TesObjListCtrl* list = parts.list->GetListCtrl();
    ASSERT_GE(list->RowCount(), 2);
    // Row 1 rather than row 0, so a page that merely showed its first font would fail.
    const TTesObjRef font = list->GetObjectAt(1);
    // The font is chosen through the search alone; panel, canvas and tool must then all hold the
    // same object.
    search({font, data->GetGameObject()}, nullptr, "");
    DispatchLinkEvents();
    EXPECT_EQ(parts.properties->GetObject(), font);
    EXPECT_EQ(parts.canvas->BoundObject(), font);
    EXPECT_EQ(tool->GetObject(), font);
    // The demo's fonts are TrueType fonts: the tool loaded the sample's font.
    EXPECT_EQ(tool->TrueTypeFont() != nullptr, font.GetBool(xn::FontTrueTypeFont));
    LayoutKeptUnder(*page, 3);
}

} // namespace
