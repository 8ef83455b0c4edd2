// Every page the top bar opens, on the demo as an author first meets it, in
// the shipped skin and in English, in the content area the main frame
// leaves on a 1366 x 768 screen and on a 1920 x 1080 one: as it opens, with
// rows of its lists and parts of its actions chosen, and with each tab of
// each dock leaf in front. Every string the page draws (a caption, a list's
// or a tree's rows, a canvas's blocks, a chart's numbers) is read where its
// glyphs land: none is cut by the pane that holds it or reaches out of its
// widget, none runs out of the window, none meets a button or another
// string; and no two widgets with a text cover each other.

#include "../../../engine/ui/toolkit/tests/DrawnTexts.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "../../../engine/ui/toolkit/tests/RecordedScreen.h"
#include "DemoProjectTest.h"

#include "application/GuiLanguageTable.h"
#include "audioeditor/AudioWorkspace.h"
#include "blocks/BlockDeclarations.h"
#include "blocks/BlockFonts.h"
#include "blocks/BlocksWorkspace.h"
#include "blocks/TesBlockCtrl.h"
#include "componenteditors/ParticleWorkspace.h"
#include "componenteditors/TesComponentControl.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugSessionState.h"
#include "debugger/DebugWorkspace.h"
#include "debugger/ProfilerWorkspace.h"
#include "data/schema/GameXmlIds.h"
#include "objectlists/TesObjListCtrl.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorActionPartProperties.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "orlin/services/CompletionListData.h"
#include "orlin/services/CompletionPopup.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Tooltip.h"
#include "window/ComboBox.h"
#include "window/Menu.h"
#include "lua/TCommandQueue.h"
#include "platform/TConfigFile.h"
#include "plugins/PluginsPage.h"
#include "program/EditorPages.h"
#include "ui/toolkit/Skin.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/WorkspacePageTable.h"
#include "workspaces/shaders/ShadersWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The page area of the main frame: the top bar's 41 rows above it and the
// status row's 24 below.
constexpr float kTopBarHeight = 41;
constexpr float kStatusRowHeight = 24;

// What an author does on a page before reading it: rows chosen by name
// wherever they show, then tool bar toggles pressed by their pictures.
struct PageSteps {
    std::vector<std::string> rows;
    std::vector<std::string> tools;
    // Commands the first part of each action shown takes in turn.
    std::vector<int32_t> partCommands;
};

template <class T> void CollectOf(Component& c, std::vector<T*>& out) {
    if (auto* found = dynamic_cast<T*>(&c)) out.push_back(found);
    if (auto* container = dynamic_cast<Container*>(&c))
        for (Component* child : container->GetChildren())
            CollectOf(*child, out);
}

class PageTextOverlapTest : public DemoProjectTest {
protected:
    Skin skin;
    std::unique_ptr<RecordedScreen> screen = std::make_unique<RecordedScreen>();
    std::unique_ptr<DrawnTextRecorder> drawn;
    // An author's editor has opened as many projects as it keeps, three of
    // them of one name.
    static constexpr std::string_view kRecent =
        "[LastOpened]\nFile0=/projects/garden/adv.ked\nFile1=/projects/forest/adv.ked\n"
        "File2=/projects/cave/adv.ked\nFile3=/projects/tower.ked\nFile4=/projects/moor.ked\n"
        "File5=/projects/lake.ked\nFile6=/projects/mill.ked\nFile7=/projects/inn.ked\n"
        "File8=/projects/port.ked\nFile9=/projects/keep.ked\n";
    TConfigFile settings = TConfigFile::ParseText(kRecent.data(), kRecent.size(), false);

    void SetUp() override {
        DemoProjectTest::SetUp();
        ASSERT_TRUE(screen->IsReady());
        RegisterComponentEditors();
        SetActionPartBlocksMaker([]() -> TesControl* { return new TesBlockCtrl; });
        LoadBlockDeclarations(nullptr, nullptr);
        skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
        LoadSkin(skin);
        const std::string english = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";
        ASSERT_TRUE(LoadLanguageFile(english.c_str()));
        InstallLanguageLookup();
        // The definition tables the editor reads at its start: what the
        // action lists and the part panels show.
        const std::string xml = std::string(TES_SOURCE_DIR) + "/data/editor/xml/";
        ASSERT_TRUE(LoadDefinitionFile(StructureNodes(), StructureTemplates(), (xml + "structures.xml").c_str()));
        ASSERT_TRUE(LoadDefinitionFile(ActionNodes(), ActionTemplates(), (xml + "actions.xml").c_str()));
        ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), (xml + "actionParts.xml").c_str()));
        SortActionPartsByGroup(ActionPartNodes());
        drawn = std::make_unique<DrawnTextRecorder>(*root);
        SetEditorSettings(&settings);
    }
    void TearDown() override {
        SetEditorSettings(nullptr);
        drawn.reset();
        for (TDefinitionList* list : {&StructureNodes(), &StructureTemplates(), &ActionNodes(), &ActionTemplates(),
                                      &ActionPartNodes(), &ActionPartTemplates()})
            list->clear();
        SetActionPartBlocksMaker(nullptr);
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        LoadEmptySkin(skin);
        DemoProjectTest::TearDown();
        // The blocks canvas's fonts live on: their atlases must not outlast
        // the back end that made them.
        BlockFont().Unload();
        OperatorFont().Unload();
        screen.reset();
    }

    // As the editor's frame does, twice so that what the first drawing
    // measured is laid out; the strings of the second drawing.
    std::string Frame(Component& page) {
        for (int pass = 0; pass < 2; ++pass) {
            DispatchLinkEvents();
            page.Layout();
            page.UpdateSize();
            drawn->Clear();
            screen->Draw(*root);
        }
        auto* container = dynamic_cast<Container*>(&page);
        // The page's own area: below it stands the status row.
        return drawn->Faults(page.GetRect()) + (container != nullptr ? TextWidgetFaults(*container) : std::string());
    }

    // The faults of the page in each state an author meets it in, each
    // under its state's name: as it opens; with each of the first rows of
    // its first list chosen; with the rows named chosen wherever they show
    // and the tools named pressed;
    // with the first row of every list that follows the choices; with each
    // part of every action shown chosen; and with each tab of each dock
    // leaf in front, its lists' first rows and its actions' parts chosen.
    std::string Walk(Component& page, const PageSteps& steps) {
        std::string found;
        const auto read = [&](const std::string& state) {
            const std::string faults = Frame(page);
            if (!faults.empty()) found += "-- " + state + ":\n" + faults;
        };
        read("as opened");
        if (TesObjListCtrl* first = FirstList(page)) {
            for (int64_t row = 0; row < std::min<int64_t>(first->RowCount(), kRowsTried); ++row) {
                first->SelectObject(first->GetObjectAt(row));
                read("the row \"" + NameOf(first->GetObjectAt(row)) + "\" of the first list chosen");
            }
            first->SelectObject(first->GetObjectAt(0));
        }
        for (const std::string& name : steps.rows) {
            Frame(page);
            EXPECT_TRUE(ChooseNamed(page, name)) << name;
            read("the row \"" + name + "\" chosen");
        }
        for (const std::string& picture : steps.tools) {
            Frame(page);
            EXPECT_TRUE(PressTool(page, picture)) << picture;
            read("the tool " + picture + " on");
        }
        ChooseFollowingRows(page);
        read("the first row of every list chosen");
        ChooseEachPart(page, read, steps.partCommands);
        std::vector<DockableContainer*> leaves;
        CollectOf(page, leaves);
        for (DockableContainer* leaf : leaves) {
            if (leaf->tabBar == nullptr || leaf->windows.size() < 2) continue;
            for (size_t tab = 0; tab < leaf->windows.size(); ++tab) {
                leaf->SelectTab(int32_t(tab));
                ChooseFollowingRows(page);
                read("the tab \"" + leaf->titles[tab] + "\" in front");
                ChooseEachPart(page, read);
            }
        }
        return found;
    }

    // Rows of a list tried one by one.
    static constexpr int64_t kRowsTried = 3;
    // A profiling run long enough that the chart ends on three-digit frames.
    static constexpr int kProfiledFrames = 150;
    // Parts of an action tried one by one.
    static constexpr size_t kPartsTried = 10;
    static constexpr int32_t kStartDialog = 13;
    static constexpr int32_t kPlaySound = 24;
    static constexpr int32_t kChangeScene = 10;

    static std::string NameOf(const TTesObjRef& object) { return object.GetName().c_str(); }

    static bool Shown(Component& c) {
        for (Component* at = &c; at != nullptr; at = at->GetParent())
            if (!at->IsVisible()) return false;
        return true;
    }

    static std::vector<TesObjListCtrl*> ShownLists(Component& page) {
        std::vector<TesObjListCtrl*> lists;
        CollectOf(page, lists);
        std::erase_if(lists, [](TesObjListCtrl* list) { return !Shown(*list) || list->RowCount() == 0; });
        return lists;
    }

    static TesObjListCtrl* FirstList(Component& page) {
        const std::vector<TesObjListCtrl*> lists = ShownLists(page);
        return lists.empty() ? nullptr : lists.front();
    }

    // A toggle of a page's tool bar pressed, as a click does.
    static bool PressTool(Component& page, const std::string& picture) {
        std::vector<Toolbar*> bars;
        CollectOf(page, bars);
        for (Toolbar* bar : bars)
            for (const ToolEntry& tool : bar->GetTools()) {
                if (tool.image.find(picture) == std::string::npos) continue;
                bar->CheckTool(tool.id, true);
                for (const auto& handler : std::vector<std::function<void()>>(tool.handlers)) handler();
                return true;
            }
        return false;
    }

    static bool ChooseNamed(Component& page, const std::string& name) {
        for (TesObjListCtrl* list : ShownLists(page))
            for (int64_t row = 0; row < list->RowCount(); ++row)
                if (NameOf(list->GetObjectAt(row)) == name) return list->SelectObject(list->GetObjectAt(row));
        return false;
    }

    // What an author clicks down the page: the first row of each shown list
    // that has none chosen, until the lists that follow the choices have
    // all filled.
    void ChooseFollowingRows(Component& page) {
        for (int round = 0; round < 5; ++round) {
            Frame(page);
            bool chose = false;
            for (TesObjListCtrl* list : ShownLists(page))
                if (list->GetSelection() < 0) chose = list->SelectObject(list->GetObjectAt(0)) || chose;
            if (!chose) return;
        }
    }

    // Each part of every action shown chosen in turn, and the first one
    // given each of the commands: its rows read, and its panel never
    // scrolled sideways (the rows fit the panel).
    void ChooseEachPart(Component& page, const std::function<void(const std::string&)>& read,
                        const std::vector<int32_t>& commands = {}) {
        std::vector<EditorActionProperties*> editors;
        CollectOf(page, editors);
        for (EditorActionProperties* editor : editors) {
            if (!Shown(*editor) || editor->GetObject().IsEmpty()) continue;
            TObjectVector parts;
            editor->GetObject().GetLinkObjects(xn::ActionActionParts, 1, parts);
            const std::string action = NameOf(editor->GetObject());
            const auto readPart = [&](const TTesObjRef& part, const std::string& state) {
                editor->SelectPart(part, false);
                read(state);
                EXPECT_FALSE(PanelScrollsSideways(*editor)) << state;
            };
            for (size_t i = 0; i < std::min(parts.size(), kPartsTried); ++i)
                readPart(parts[i], "the part " + std::to_string(i + 1) + " of the action \"" + action + "\" chosen");
            if (parts.empty()) continue;
            for (const int32_t command : commands) {
                editor->GetPartEditor()->SetActionPartCommand(parts[0], command);
                DispatchLinkEvents();
                readPart(parts[0], "the first part of the action \"" + action + "\" given the command " +
                                       std::to_string(command));
                ASSERT_TRUE(CommandQueue()->Undo());
                DispatchLinkEvents();
            }
        }
    }

    static bool PanelScrollsSideways(EditorActionProperties& editor) {
        for (Container* at = editor.GetPartEditor()->GetParent(); at != nullptr; at = at->GetParent())
            if (auto* pane = dynamic_cast<ScrollPane*>(at)) return pane->IsHorizontalShown();
        return false;
    }

    void WalkEveryPage(UiSize screen) {
        ASSERT_TRUE(UIFont() != nullptr && UIFont()->IsLoaded()) << "the shipped skin's font";

        root->SetSize(screen.width, screen.height);
        for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 23, 14, 36, 37, 40, -4, -3, 39}) {
            SCOPED_TRACE("workspace " + std::to_string(workspace) + " at " + std::to_string(int(screen.width)));
            WorkspaceLayouts().Clear();
            // The Scenes page on the Butterfly, whose click action has parts,
            // with the graphics tool on it.
            // Start dialog, Play sound and Change scene, whose rows had needed
            // sideways scrolling.
            const PageSteps steps =
                workspace == 4 ? PageSteps{{"Butterfly"}, {"tool_graphics"}, {kStartDialog, kPlaySound, kChangeScene}}
                               : PageSteps{};
            ShowObjectsFunction slot;
            Component* page = workspace == kPluginsWorkspace ? CreatePluginsPage(DemoPath()) : BuildEditorPage(workspace, slot);
            ASSERT_NE(page, nullptr);
            root->AddChild(page);
            page->SetRect({0, kTopBarHeight, screen.width, screen.height - kTopBarHeight - kStatusRowHeight});
            // A profiling run's frames come in while the chart shows, which
            // follows the newest.
            if (workspace == kProfilerWorkspace)
                for (int frame = 0; frame < kProfiledFrames; ++frame) {
                    AddProfileFrame(std::to_string(4 + frame % 9 * 3.5));
                    if (frame % 5 == 0) Frame(*page);
                }
            EXPECT_EQ(Walk(*page, steps), "");
            root->RemoveChild(page);
            delete page;
            DispatchLinkEvents();
            DebugSessionState& debug = DebugState();
            debug.ProfileFrames.clear();
            debug.FrameLabels.clear();
            debug.FrameTimes.clear();
            debug.FramesBySlowest.clear();
        }
    }

    static wxString DemoPath() { return wxString::FromStdString(std::string(TES_SOURCE_DIR) + "/data/demo/game.ked"); }
};

// The workspaces' own pages on a 1024 x 600 screen below the top bar, their
// widgets' own sizes without their pictures: no two widgets with a text
// cover each other anywhere in the page's tree, and no caption is cut by
// its box.
TEST_F(PageTextOverlapTest, NoTwoTextsOfAPageCoverEachOtherOnASmallScreen) {
    drawn.reset();
    screen.reset();
    for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 14}) {
        SCOPED_TRACE(std::to_string(workspace));
        WorkspaceLayouts().Clear();
        ShowObjectsFunction slot;
        Component* page = BuildWorkspacePage(workspace, slot);
        ASSERT_NE(page, nullptr);
        root->AddChild(page);
        page->SetRect({0, 0, 1024, 560});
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

// What opens over a page stands apart from the rows it covers: a face of
// its own colour, framed or shadowed.
std::string ReadsApart(const char* what, const CssSkinnedObject& overlay) {
    const CssFace& face = overlay.face;
    const bool framed = face.borderTopWidth > 0 || face.borderLeftWidth > 0 || (face.shadowColor >> 24) != 0;
    if (face.backgroundColor == CssNoColor) return std::string(what) + " is see-through\n";
    if (!framed) return std::string(what) + " has neither frame nor shadow\n";
    return "";
}

// On a laptop's screen below the top bar: the Game page's text alignment
// opened (frameless in the page's colour it read as the rows below), the
// Scenes page's part chooser over the Butterfly's dialog part with its
// Dialogs menu (it lay over the parts used most often) and the link
// button's tip under it (it showed in the chooser), and a script's
// completion list (see-through: the skin had no rule for it).
TEST_F(PageTextOverlapTest, WhatOpensOverAPageReadsApartFromItOnALaptopScreen) {
    root->SetSize(1366, 768);
    root->SetReservedTop(kTopBarHeight);
    const auto open = [&](int32_t workspace) {
        WorkspaceLayouts().Clear();
        ShowObjectsFunction slot;
        Component* page = BuildEditorPage(workspace, slot);
        root->AddChild(page);
        page->SetRect({0, kTopBarHeight, 1366, 768 - kTopBarHeight - kStatusRowHeight});
        Frame(*page);
        return page;
    };
    const auto close = [&](Component* page) {
        root->RemoveChild(page);
        delete page;
        DispatchLinkEvents();
    };

    Component* game = open(-1);
    std::vector<ComboBox*> boxes;
    CollectOf(*game, boxes);
    const auto centred = std::find_if(boxes.begin(), boxes.end(), [](ComboBox* box) { return box->ShownText() == "Centred"; });
    ASSERT_NE(centred, boxes.end()) << "the text alignment";
    Event press(kEventLeftDown, nullptr);
    (*centred)->HandleEvent(&press);
    Frame(*game);
    ASSERT_TRUE(root->HasOverlay((*centred)->GetPopupPane()));
    EXPECT_EQ(ReadsApart("the open drop-down", *(*centred)->GetPopupList()), "");
    EXPECT_GE((*centred)->GetPopupPane()->y, kTopBarHeight);
    (*centred)->HandleEvent(&press);
    close(game);

    Component* scenes = open(4);
    ASSERT_TRUE(ChooseNamed(*scenes, "Butterfly"));
    std::vector<DockableContainer*> leaves;
    CollectOf(*scenes, leaves);
    for (DockableContainer* leaf : leaves)
        for (size_t tab = 0; tab < leaf->titles.size(); ++tab)
            if (leaf->titles[tab] == "Object actions") leaf->SelectTab(int32_t(tab));
    ChooseFollowingRows(*scenes);
    std::vector<EditorActionProperties*> editors;
    CollectOf(*scenes, editors);
    EditorActionProperties* editor = nullptr;
    for (EditorActionProperties* shown : editors)
        if (Shown(*shown) && !shown->GetObject().IsEmpty()) editor = shown;
    ASSERT_NE(editor, nullptr);
    TObjectVector parts;
    editor->GetObject().GetLinkObjects(xn::ActionActionParts, 1, parts);
    const auto dialogPart = std::find_if(parts.begin(), parts.end(), [](const TTesObjRef& part) {
        return part.GetInt(xn::ActionPartCommand) == kStartDialog;
    });
    ASSERT_NE(dialogPart, parts.end()) << "the Butterfly's Start dialog";
    editor->SelectPart(*dialogPart, false);
    Frame(*scenes);
    Bitmap* link = editor->GetPartEditor()->GetLink1Field()->GetLinkButton();
    uint64_t (*realClock)() = TooltipHolder::clock;
    static uint64_t now = 0;
    TooltipHolder::clock = [] { return now; };
    Event enter(kEventEnter, nullptr);
    link->HandleEvent(&enter);
    Event move(kEventMove, nullptr);
    move.x = 2;
    move.y = 2;
    link->HandleEvent(&move);
    editor->GetPartEditor()->DoSelectActionCommand();
    now += TooltipHolder::kRestMs + 1;
    Frame(*scenes);
    EXPECT_FALSE(link->IsTooltipShown()) << "the tip of a button the chooser covers";
    TooltipHolder::clock = realClock;
    std::vector<ActionCommandSelector*> selectors;
    for (Component* overlay : root->GetOverlays()) CollectOf(*overlay, selectors);
    ASSERT_EQ(selectors.size(), 1u) << "the part chooser";
    ActionCommandSelector& selector = *selectors.front();
    auto* chooser = dynamic_cast<Dialog*>(selector.GetParent()->GetParent());
    ASSERT_NE(chooser, nullptr);
    EXPECT_GE(chooser->y, kTopBarHeight);
    EXPECT_LE(chooser->y + chooser->height, 768.0f);
    const auto dialogs = std::find_if(selector.GetGroupButtons().begin(), selector.GetGroupButtons().end(),
                                      [](Button* button) { return button->GetLabel() == "Dialogs"; });
    ASSERT_NE(dialogs, selector.GetGroupButtons().end());
    selector.OnButtonOver(*dialogs);
    Frame(*scenes);
    ASSERT_NE(selector.GetGroupMenu(), nullptr);
    const UiRect menu = selector.GetGroupMenu()->GetPopup()->GetRect();
    EXPECT_FALSE(RectsOverlap(menu, ScreenRect(*selector.GetHeading()))) << "Used most often";
    EXPECT_FALSE(RectsOverlap(menu, ScreenRect(*selector.GetList())));
    chooser->Close(0);
    Frame(*scenes);
    close(scenes);

    auto* script = new ScriptEditor;
    root->AddChild(script);
    script->SetRect({400, 300, 600, 300});
    script->ResetText("gard");
    struct Row {
        std::string name, detail;
        int32_t icon = 0;
        std::string display;
    };
    auto* rows = new CompletionListData<Row>;
    rows->items = {{"garden", "", 0, {}}, {"gardener", "", 0, {}}};
    CompletionPopup completion;
    completion.Create(rows, *script, [] {});
    completion.Show(*script);
    screen->Draw(*root);
    EXPECT_EQ(ReadsApart("the completion list", *completion.List()), "");
    completion.Close();
    root->RemoveChild(script);
    delete script;
}

TEST_F(PageTextOverlapTest, EveryPageReadsWellOnALaptopScreen) {
    WalkEveryPage({1366, 768});
}

TEST_F(PageTextOverlapTest, EveryPageReadsWellOnAFullHdScreen) {
    WalkEveryPage({1920, 1080});
}

} // namespace
