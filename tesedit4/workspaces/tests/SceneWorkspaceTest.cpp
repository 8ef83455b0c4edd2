// The Scenes page on the demo: the objects list follows the scenes list and
// a drag reorders it by one command; the tool buttons as one group, the
// placement tools of the first way system, the way-systems tree's tools,
// the zoom steps; a click on the canvas selects in the list and the panels
// follow; the search places found objects; the scene panel's floating
// height; a dropped picture becomes an object in two undo steps.

#include "workspaces/SceneWorkspace.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"

#include "application/WorkspaceLayouts.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/TGraphicsTool.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TToolBox.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "files/ProjectFiles.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorObjectProperties.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/RedrawRequests.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/FastLayout.h"
#include "workspaces/SceneCanvasTools.h"
#include "workspaces/SceneObjectDrop.h"

#include "DemoProjectTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

template <typename T> void FindAll(Component* from, std::vector<T*>& out) {
    if (auto* found = dynamic_cast<T*>(from)) out.push_back(found);
    auto* container = dynamic_cast<Container*>(from);
    if (container == nullptr) return;
    for (Component* child : container->GetChildren()) FindAll(child, out);
}

class SceneWorkspaceTest : public DemoProjectTest {
protected:
    DockManager* page = nullptr;

    void SetUp() override { OpenDemo(1600, 1000); }

    void Build() {
        page = CreateSceneWorkspace(search);
        root->AddChild(page);
        page->SetRect({0, 0, 1600, 1000});
        page->UpdateSize();
    }

    TTesObjRef Object(int32_t table, int32_t id) const {
        TTesObjRef found;
        data->FindObjectById(TObjectId(id, table), found, false);
        return found;
    }
    TTesObjRef Garden() const { return Object(eScenes, 0); }
    TTesObjRef Saves() const { return Object(eScenes, 1); }

    TesObjListCtrl* List(const char* id) const {
        Component* window = page->GetRegisteredWindow(id);
        std::vector<TesObjListCtrl*> lists;
        FindAll(window, lists);
        return lists.empty() ? nullptr : lists.front();
    }
    TToolBox& Canvas() const {
        std::vector<TToolBox*> boxes;
        FindAll(page->GetContent(), boxes);
        return *boxes.at(0);
    }
    Toolbar& Bar() const {
        std::vector<Toolbar*> bars;
        FindAll(page->GetContent(), bars);
        return *bars.at(0);
    }
    void SelectScene(const TTesObjRef& scene) {
        List("scenes")->SelectObject(scene);
        DispatchLinkEvents();
    }
    void Click(int32_t id) {
        Toolbar& bar = Bar();
        bar.OnToolClicked(bar.GetTool(id));
        DispatchLinkEvents();
    }
    std::vector<std::wstring> ToolNames() const {
        std::vector<std::wstring> names;
        for (TTool* tool : Canvas().Tools())
            names.push_back(tool->Name().wc_str());
        return names;
    }
    static std::vector<std::string> Rows(DataProvider& provider) {
        std::vector<std::string> rows;
        for (uint64_t row = 0; row < provider.GetCount(false); ++row) rows.push_back(provider.GetItemText(int64_t(row)));
        return rows;
    }
};

TEST_F(SceneWorkspaceTest, TheGardensObjectsFollowADragItsUndoAndRedo) {
    Build();
    // The description's scene panel is no window: logged and skipped.
    EXPECT_NE(log.Text().find("cant dock window with id 'scene_properties'"), std::string::npos);
    EXPECT_NE(page->FindContainer("objects"), nullptr);
    SelectScene(Garden());
    TesObjListCtrl& objects = *List("objects");
    const std::vector<std::string> garden{"Path", "Butterfly", "Tree", "Kite", "Net", "Bee"};
    ASSERT_EQ(Rows(objects), garden);
    const size_t queued = CommandQueue()->Count();
    objects.MoveItem(0, int64_t(garden.size()));
    EXPECT_EQ(CommandQueue()->Count(), queued + 1);
    DispatchLinkEvents();
    const std::vector<std::string> moved{"Butterfly", "Tree", "Kite", "Net", "Bee", "Path"};
    EXPECT_EQ(Rows(objects), moved);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Rows(objects), garden);
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_EQ(Rows(objects), moved);
}

// The objects tool rests from the start; the buttons 0-4 switch one another
// off, a second click leaves no editing tool, and the graphics tool wakes
// the objects tool and shows its strip.
TEST_F(SceneWorkspaceTest, TheToolButtonsAreOneGroup) {
    Build();
    SelectScene(Saves());
    ASSERT_EQ(ToolNames(), std::vector<std::wstring>{L"ObjectsTool"});
    EXPECT_FALSE(Canvas().Tools()[0]->IsActive());
    const struct {
        int32_t id;
        std::vector<std::wstring> tools;
    } cases[] = {
        {kSceneObjectPolygonTool, {L"ObjectsTool", L"PolygonTool"}},
        {kSceneSnoopTool, {L"ObjectsTool", L"SnoopTool"}},
        {kSceneSavegameAreaTool, {L"ObjectsTool", L"RectangleTool"}},
    };
    for (const auto& c : cases) {
        Click(c.id);
        EXPECT_EQ(ToolNames(), c.tools) << c.id;
        EXPECT_TRUE(Canvas().Tools().back()->IsActive()) << c.id;
        EXPECT_FALSE(Canvas().Tools()[0]->IsActive()) << c.id;
        for (int32_t other = 0; other <= kScenePlacementTool; ++other)
            EXPECT_EQ(Bar().IsToolChecked(other), other == c.id) << c.id << " " << other;
    }
    // The savegame area drawn on the menu is one command.
    TToolBox& canvas = Canvas();
    const size_t queued = CommandQueue()->Count();
    const auto send = [&](int32_t type, int32_t x, bool left) {
        Event event(type, nullptr);
        event.x = int32_t(canvas.x) + x;
        event.y = int32_t(canvas.y) + 85;
        event.leftDown = left;
        canvas.HandleEvent(&event);
    };
    send(kEventLeftDown, 120, true);
    send(kEventMove, 150, true);
    send(kEventLeftUp, 150, false);
    EXPECT_EQ(CommandQueue()->Count(), queued + 1);
    Click(kSceneSavegameAreaTool);
    EXPECT_EQ(ToolNames(), std::vector<std::wstring>{L"ObjectsTool"});
    EXPECT_FALSE(Canvas().Tools()[0]->IsActive());
    Click(kSceneGraphicsTool);
    EXPECT_TRUE(Canvas().Tools()[0]->IsActive());
    EXPECT_TRUE(Bar().GetTools().size() > 0);
    Click(kSceneGraphicsTool);
    EXPECT_FALSE(Canvas().Tools()[0]->IsActive());
}

// The garden's way systems: the first in sorted order is shown for
// orientation, the positions tool edits.
TEST_F(SceneWorkspaceTest, ThePlacementToolShowsTheFirstWaySystemAndFollowsTheScene) {
    Build();
    SelectScene(Garden());
    Click(kScenePlacementTool);
    EXPECT_EQ(ToolNames(), (std::vector<std::wstring>{L"ObjectsTool", L"WayborderTool", L"WaypointsTool",
                                                      L"PositionsTool"}));
    TObjectVector systems;
    ASSERT_TRUE(Garden().GetLinkObjects(xn::SceneWaySystems, 1, systems));
    ASSERT_FALSE(systems.empty());
    EXPECT_TRUE(Canvas().Tools()[1]->GetObject() == systems.front());
    EXPECT_FALSE(Canvas().Tools()[1]->IsActive());
    EXPECT_TRUE(Canvas().Tools()[3]->IsActive());
    // A menu without way systems: the positions tool alone.
    SelectScene(Saves());
    EXPECT_EQ(ToolNames(), (std::vector<std::wstring>{L"ObjectsTool", L"PositionsTool"}));
    // With no tool on, a scene leaves the objects tool resting and no other.
    Click(kScenePlacementTool);
    SelectScene(Garden());
    EXPECT_EQ(ToolNames(), std::vector<std::wstring>{L"ObjectsTool"});
    EXPECT_FALSE(Canvas().Tools()[0]->IsActive());
}

TEST_F(SceneWorkspaceTest, AMenuShowsTheSavegameAreaToolAndAPlayableSceneHidesIt) {
    Build();
    SelectScene(Saves());
    EXPECT_TRUE(Bar().GetTool(kSceneSavegameAreaTool)->IsVisible());
    SelectScene(Garden());
    EXPECT_FALSE(Bar().GetTool(kSceneSavegameAreaTool)->IsVisible());
}

// The play and mute toggles keep one picture pressed or not: in the shipped
// skin their pressed state has a look of its own (it looked the same as
// released), which a push button's does not need.
TEST_F(SceneWorkspaceTest, ThePlaybackTogglesShowWhetherTheyArePressed) {
    Skin skin;
    skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
    LoadSkin(skin);
    Build();
    const auto pressedLook = [&](int32_t id) {
        Bitmap* tool = Bar().GetTool(id);
        tool->ResolveSkin();
        return tool->GetDeclarations() != nullptr && !tool->GetDeclarations()->down.empty();
    };
    for (const int32_t id : {kScenePlayAnimations, kScenePlayParticles, kSceneMute})
        EXPECT_TRUE(pressedLook(id)) << id;
    EXPECT_FALSE(pressedLook(kSceneZoomIn));
    LoadEmptySkin(skin);
}

// The playback toggles of a new page show the states last chosen on any.
TEST_F(SceneWorkspaceTest, ThePlaybackTogglesStartFromTheLastChoice) {
    const GraphicsToolFlags kept = GraphicsFlags();
    GraphicsFlags().playAnimations = true;
    GraphicsFlags().playParticles = false;
    GraphicsFlags().mute = true;
    Build();
    EXPECT_TRUE(Bar().IsToolChecked(kScenePlayAnimations));
    EXPECT_FALSE(Bar().IsToolChecked(kScenePlayParticles));
    EXPECT_TRUE(Bar().IsToolChecked(kSceneMute));
    // The objects' graphics tool exists once a scene is shown.
    SelectScene(Garden());
    Click(kScenePlayParticles);
    EXPECT_TRUE(GraphicsFlags().playParticles) << "the click reached the objects' graphics tool";
    ShowObjectsFunction second;
    DockManager* next = CreateSceneWorkspace(second);
    root->AddChild(next);
    std::vector<Toolbar*> bars;
    FindAll(next->GetContent(), bars);
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(bars[0]->IsToolChecked(kScenePlayParticles));
    GraphicsFlags() = kept;
}

TEST_F(SceneWorkspaceTest, ZoomStepsInAndOutStopAtTheirEnds) {
    Build();
    SelectScene(Garden());
    const auto zoom = [this] {
        int32_t x = 0, y = 0;
        float z = 0;
        Canvas().GetView(&x, &y, &z);
        return z;
    };
    for (float expected : {2.0f, 4.0f, 8.0f, 8.0f}) {
        Click(kSceneZoomIn);
        EXPECT_FLOAT_EQ(zoom(), expected);
    }
    Click(kSceneZoomOriginal);
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
    for (float expected : {0.75f, 0.5f, 0.25f, 0.25f}) {
        Click(kSceneZoomOut);
        EXPECT_FLOAT_EQ(zoom(), expected);
    }
}

// The canvas's choice comes back into the objects list, and the object
// panel and the animations follow it.
TEST_F(SceneWorkspaceTest, AnObjectChosenOnTheCanvasIsSelectedInTheListAndThePanelsFollow) {
    Build();
    SelectScene(Garden());
    const TTesObjRef butterfly = List("objects")->GetObjectAt(1);
    ASSERT_EQ(std::string(butterfly.GetName().c_str()), "Butterfly");
    Canvas().Selection().Select(butterfly);
    DispatchLinkEvents();
    TTesObjRef selected;
    ASSERT_TRUE(List("objects")->GetSelectedObject(selected));
    EXPECT_TRUE(selected == butterfly);
    auto* panel = dynamic_cast<EditorObjectProperties*>(page->GetRegisteredWindow("object_settings"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetObject() == butterfly);
    TesObjListCtrl& animations = *List("object_animations");
    EXPECT_EQ(Rows(animations), (std::vector<std::string>{"Butterfly flying", "Butterfly snoop"}));
    // As a click chooses it: through the list's own selection.
    animations.OnSelectionChanged({0});
    DispatchLinkEvents();
    TTesObjRef chosen;
    ASSERT_TRUE(animations.GetSelectedObject(chosen));
    EXPECT_EQ(std::string(chosen.GetName().c_str()), "Butterfly flying");
    std::vector<EditorAnimation*> editors;
    FindAll(page->GetRegisteredWindow("object_animations"), editors);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->GetTimeline()->GetFrameCount(), 2);
}

// An action part of an object's action: scene, object, action and part,
// each with its window in front.
TEST_F(SceneWorkspaceTest, TheSearchPlacesAPartOfAnObjectsAction) {
    Build();
    const TTesObjRef butterfly = Object(eObjects, 1);
    TObjectVector actions;
    ASSERT_TRUE(butterfly.GetLinkedObjects(xn::ObjectActions, actions) && !actions.empty());
    TObjectVector parts;
    ASSERT_TRUE(actions[0].GetLinkedObjects(xn::ActionActionParts, parts) && !parts.empty());
    search({parts[0], actions[0], butterfly, Garden()}, nullptr, "");
    DispatchLinkEvents();
    TTesObjRef shown;
    ASSERT_TRUE(List("scenes")->GetSelectedObject(shown));
    EXPECT_TRUE(shown == Garden());
    ASSERT_TRUE(List("objects")->GetSelectedObject(shown));
    EXPECT_TRUE(shown == butterfly);
    ASSERT_TRUE(List("object_actions")->GetSelectedObject(shown));
    EXPECT_TRUE(shown == actions[0]);
    // Not a scene at the top: nothing moves.
    search({butterfly}, nullptr, "");
    ASSERT_TRUE(List("objects")->GetSelectedObject(shown));
    EXPECT_TRUE(shown == butterfly);
}

TEST_F(SceneWorkspaceTest, TheScenePanelsHeightFollowsTheRootAndTheScale) {
    const struct {
        float height, scale;
        int32_t expected;
    } cases[] = {{1000, 1, 750}, {700, 1, 500}, {1000, 2, 400}, {200, 1, 0}, {150, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(SceneOverlayHeight(c.height, c.scale), c.expected) << c.height;
}

// A stored layout without the objects' leaf: no settings picture, no
// floating scene panel, and the page still works.
TEST_F(SceneWorkspaceTest, AStoredLayoutWithoutTheObjectsLeafLeavesOutTheScenePanel) {
    std::string description = kSceneWorkspaceLayout;
    description.erase(description.find("objects,"), 8);
    WorkspaceLayouts().Set(kSceneWorkspace, FastLayout(description.c_str(), false));
    const size_t overlays = root->GetOverlays().size();
    Build();
    // The value and condition panels float; the scene panel does not.
    EXPECT_EQ(root->GetOverlays().size(), overlays + 2);
    SelectScene(Garden());
    EXPECT_EQ(Rows(*List("objects")).size(), 6u);
}

// The picture's object: named after the file in one undo step with its
// creation, its sprite record with the picture in a second.
TEST_F(SceneWorkspaceTest, ADroppedPictureMakesAnObjectInTwoUndoSteps) {
    bool saved = true;
    std::vector<std::string> messages;
    TEditorStartHooks hooks;
    hooks.projectFilePath = [&saved] { return saved ? GetCwd() + L"/game.ked" : wxString(); };
    hooks.showMessage = [&messages](const std::string& text, const std::string&) { messages.push_back(text); };
    SetEditorStartHooks(hooks);
    const size_t objects = Garden().GetListCount(xn::SceneObjects);
    const wxString door = GetCwd() + L"/pictures/door.png";
    EXPECT_TRUE(CreateObjectFromDroppedFile(TTesObjRef(), door).IsEmpty());
    const size_t queued = CommandQueue()->Count();
    const TTesObjRef created = CreateObjectFromDroppedFile(Garden(), door);
    DispatchLinkEvents();
    ASSERT_FALSE(created.IsEmpty());
    EXPECT_EQ(std::string(created.GetName().c_str()), "door");
    EXPECT_EQ(Garden().GetListCount(xn::SceneObjects), size_t(objects + 1));
    const TTesObjRef record = created.GetLink(xn::ObjectSprite);
    ASSERT_FALSE(record.IsEmpty());
    EXPECT_EQ(std::string(record.GetSprite(xn::SpriteSprite).PathRef().c_str()), "pictures/door.png");
    ASSERT_EQ(CommandQueue()->Count(), queued + 4);
    const int32_t marks[] = {1, 2, 1, 2};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(CommandQueue()->CommandAt(queued + i)->Mark(), marks[i]) << i;
    EXPECT_FALSE(CommandQueue()->CommandAt(queued)->CallerCaption().IsEmpty());
    EXPECT_NE(CommandQueue()->CommandAt(queued + 2)->CallerCaption().ToUtf8().find("door"), std::string::npos);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(created.GetLink(xn::ObjectSprite).IsEmpty());
    EXPECT_EQ(Garden().GetListCount(xn::SceneObjects), size_t(objects + 1));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(size_t(Garden().GetListCount(xn::SceneObjects)), size_t(objects));
    ASSERT_TRUE(CommandQueue()->Redo());
    TObjectVector after;
    ASSERT_TRUE(Garden().GetLinkedObjects(xn::SceneObjects, after));
    EXPECT_EQ(std::string(after.back().GetName().c_str()), "door") << "redo brings the name back";
    // Outside the project, or unsaved: a message and nothing made.
    const size_t before = CommandQueue()->Count();
    EXPECT_TRUE(CreateObjectFromDroppedFile(Garden(), L"/elsewhere/door.png").IsEmpty());
    saved = false;
    EXPECT_TRUE(CreateObjectFromDroppedFile(Garden(), door).IsEmpty());
    EXPECT_EQ(CommandQueue()->Count(), before);
    EXPECT_EQ(messages.size(), 2u);
}

} // namespace

namespace {

// The Garden's canvas plays the scene's animations as the player does once
// its play button is down: the butterfly's default animation flaps between
// its two frames, every drawing asks for the next, and with the button up
// it holds its frame and asks for none.
TEST_F(SceneWorkspaceTest, TheGardenCanvasPlaysTheButterflyOnlyWhilePlayIsDown) {
    const GraphicsToolFlags kept = GraphicsFlags();
    GraphicsFlags().playAnimations = false;
    Build();
    SelectScene(Garden());
    auto* objects = dynamic_cast<TObjectsTool*>(Canvas().Tools().at(0));
    ASSERT_NE(objects, nullptr);
    auto* graphics = dynamic_cast<TGraphicsTool*>(objects->SubTool());
    ASSERT_NE(graphics, nullptr);
    GraphicsEntry* butterfly = nullptr;
    for (GraphicsEntry* entry : graphics->Entries())
        if (std::string(entry->object.GetName().c_str()) == "Butterfly") butterfly = entry;
    ASSERT_NE(butterfly, nullptr);
    ASSERT_FALSE(butterfly->animations.empty());
    ASSERT_TRUE(butterfly->animationShown[0]) << "its default animation";
    const TEditableAnimation& flying = *butterfly->animations[0];
    EXPECT_TRUE(flying.GetActiveObject().GetBool(xn::AnimationActive));
    // A quarter of a second more than the frames' pause between drawings.
    const auto frames = [&] {
        std::vector<int32_t> shown;
        for (int step = 0; step < 4; ++step) {
            AdvanceEditableAnimations(300);
            TakeRedrawRequest();
            graphics->DrawObject(&Canvas(), butterfly);
            shown.push_back(flying.GetFrameIndex());
        }
        return shown;
    };
    const std::vector<int32_t> still = frames();
    EXPECT_EQ(still, std::vector<int32_t>(4, still[0])) << "play is up";
    EXPECT_EQ(TakeRedrawRequest(), -1);
    Click(kScenePlayAnimations);
    ASSERT_TRUE(GraphicsFlags().playAnimations);
    EXPECT_EQ(frames(), (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_GE(TakeRedrawRequest(), 0) << "the next drawing is asked for";
    GraphicsFlags() = kept;
}

} // namespace
