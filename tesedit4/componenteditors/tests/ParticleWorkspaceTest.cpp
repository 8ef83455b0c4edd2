// The Particles page over the demo project: loading a container into the
// live system, the pages' edits stored as one undoable command each, the
// reload after changes made elsewhere, and refused texts.

#include "ComponentsFixture.h"

#include "animation/particles/ParticleNode.h"
#include "application/WorkspaceLayouts.h"
#include "canvas/TGraphicsTool.h"
#include "componenteditors/ColorCurveEditor.h"
#include "componenteditors/CurveEditors.h"
#include "componenteditors/ParticleSystemText.h"
#include "componenteditors/ParticleWorkspace.h"
#include "datalayer/LinkNotifications.h"
#include "lua/LuaState.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "window/ComboBox.h"
#include "canvas/TToolBox.h"
#include "window/DockManager.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/Toolbar.h"

namespace {

// Each test opens the page on a fresh demo project. The helpers stand in for the user by setting a
// control and running its handlers, then dispatch the pending link events, so that the page has
// caught up when they return.
class ParticleWorkspaceTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        // The call fills in the search function and the page, and returns the dock manager, which
        // the fixture then owns.
        manager.reset(CreateParticlesWorkspace(search, &page));
        DispatchLinkEvents();
    }
    void TearDown() override {
        // The windows go first, then the page they show, and both before the base fixture takes
        // the project down.
        manager.reset();
        page.reset();
        ComponentsTest::TearDown();
    }

    TTesObjRef Garden() const { return Named(eParticleContainers, "Garden lights"); }
    static std::string Settings(const TTesObjRef& container) {
        return container.GetString(xn::ParticleContainerSettings).c_str();
    }
    // The assertion ends this helper and not the test that called it, so a test that reads the
    // system afterwards checks it for null itself.
    void Select(const TTesObjRef& container) {
        ASSERT_TRUE(page->list->GetListCtrl()->SelectObject(container));
        DispatchLinkEvents();
    }
    // What the user's typing into the spinner does.
    static void Type(Spinner* spinner, int32_t value) {
        // The value is in place before the handlers run, so a handler that reads the spinner sees
        // the same number as the one it is given.
        spinner->SetValue(value);
        for (const auto& handler : spinner->valueHandlers) handler(value);
        DispatchLinkEvents();
    }
    static void Tick(CheckBox* box, bool on) {
        box->checked = on;
        for (const auto& handler : box->changeHandlers) handler(on);
        DispatchLinkEvents();
    }
    // A write from elsewhere: stored and announced, not a command.
    static void WriteElsewhere(TTesObjRef container, const char* text) {
        container.SetStringUtf8(xn::ParticleContainerSettings, TUtf8String::FromCStr(text), kSetAlways);
        PostFieldChange(container, xn::ParticleContainerSettings);
        DispatchLinkEvents();
    }
    std::string Text() const { return page->system != nullptr ? ParticleSystemText(*page->system) : std::string(); }

    ShowObjectsFunction search;
    std::unique_ptr<DockManager> manager;
    std::shared_ptr<ParticlePage> page;
};

// Nothing chosen, the page showed the start-up system as if it were one:
// "Point", 940 / 540, and its statistics on the canvas. It shows none, and
// its pages edit nothing until a container is chosen.
TEST_F(ParticleWorkspaceTest, BeforeAnyChoiceThePageShowsNoSystem) {
    const size_t queued = Queued();
    Type(page->controls.centreX, 12);
    EXPECT_EQ(Queued(), queued) << "nothing to store into";
    const struct {
        const char* state;
        bool choose;
        bool shown;
        int32_t type;
    } cases[] = {
        {"nothing chosen", false, false, -1},
        {"Garden lights chosen", true, true, 3},
    };
    // The cases share one page and run in this order, since the first holds just as long as
    // nothing has been selected. Type 3 is the box, and -1 means that the combo box has no
    // selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.choose) Select(Garden());
        EXPECT_EQ(page->system != nullptr, c.shown);
        EXPECT_EQ(page->controls.type->GetSelection(), c.type);
        for (TesEditor* editor : {page->emitterPage, page->emissionPage, page->particlePage})
            EXPECT_EQ(editor->IsEnabled(), c.shown);
    }
}

TEST_F(ParticleWorkspaceTest, ThePageDocksItsFourWindowsKeepsItsLayoutUnderItsIdAndPlaysTheScene) {
    EXPECT_EQ(manager->GetRegisteredWindow("particles"), page->list);
    EXPECT_EQ(manager->GetRegisteredWindow("emitter"), page->emitterPage);
    for (const char* id : {"settings", "settings2"})
        EXPECT_NE(dynamic_cast<ScrollPane*>(manager->GetRegisteredWindow(id)), nullptr) << id;
    // The stored layouts are emptied first, so the one found below must come from the change
    // handlers run here.
    WorkspaceLayouts().Clear();
    for (const auto& changed : manager->onLayoutChanged) changed();
    ASSERT_NE(WorkspaceLayouts().Find(kParticlesWorkspace), nullptr);
    const std::string stored = *WorkspaceLayouts().Find(kParticlesWorkspace);
    EXPECT_EQ(stored, manager->SaveLayout());
    ShowObjectsFunction secondSearch;
    // A second workspace opened beside the first reads the stored layout, and saving it again must
    // give the same text.
    std::unique_ptr<DockManager> again(CreateParticlesWorkspace(secondSearch));
    EXPECT_EQ(again->SaveLayout(), stored) << "reopened as it was left";
    // The second workspace is closed before the layouts are emptied. They are shared by the whole
    // program, so the layout stored here would otherwise stay for whatever opens the page next.
    again.reset();
    WorkspaceLayouts().Clear();
    Select(Garden());
    // The flag is shared as well, and ending on false leaves the animations stopped for the tests
    // that follow.
    for (const bool on : {true, false}) {
        page->toolbar->CheckTool(kParticlePlay, on);
        for (const auto& handler : page->toolbar->Handlers(kParticlePlay)) handler();
        EXPECT_EQ(GraphicsFlags().playAnimations, on) << "the scene behind the preview";
    }
}

TEST_F(ParticleWorkspaceTest, AValueEditIsOneUndoStepThatReloadsThePage) {
    const TTesObjRef garden = Garden();
    ASSERT_FALSE(garden.IsEmpty());
    const std::string before = Settings(garden);
    Select(garden);
    ASSERT_NE(page->system, nullptr);
    // The spinner shows whole numbers, so the centre's fraction is cut off for display.
    EXPECT_EQ(page->controls.centreX->GetValue(), int32_t(page->system->emitter->centerX));
    const size_t queued = Queued();
    Type(page->controls.centreX, 300);
    Type(page->controls.centreX, 300);
    EXPECT_EQ(Queued(), queued + 1) << "the same value again is no second step";
    EXPECT_NE(Settings(garden).find("center={300.000000,"), std::string::npos) << Settings(garden);
    EXPECT_EQ(page->controls.centreX->GetValue(), 300) << "its own save does not reload";
    ASSERT_TRUE(Undo());
    // The undo changes the stored settings from outside the page, which hears of it through the
    // dispatched events and reloads as for any change made elsewhere.
    DispatchLinkEvents();
    EXPECT_EQ(Settings(garden), before);
    EXPECT_NE(page->controls.centreX->GetValue(), 300) << "the undo reloads the page";
}

// Garden lights' Width 100 to 120 stores the settings as they were but for
// sizeX: the curves the demo leaves unset stay out of the stored text.
TEST_F(ParticleWorkspaceTest, AWidthEditChangesSizeXAlone) {
    const TTesObjRef garden = Garden();
    const std::string before = Settings(garden);
    Select(garden);
    ASSERT_NE(page->controls.first, nullptr);
    ASSERT_EQ(page->controls.first->GetValue(), 100);
    // The demo's text is written in another form than the one the page stores. It is built into a
    // system and written out again, so that the comparison below shows changed values and not
    // changed spelling.
    const std::unique_ptr<ParticleNode> stored = BuildParticleSystem(EngineLuaState(), before, L"Garden lights");
    ASSERT_NE(stored, nullptr);
    std::string expected = ParticleSystemText(*stored);
    const std::string width = ",sizeX=100.000000,";
    // Without the field, find would give npos and the replace below would throw, so the test stops
    // here and prints the text.
    ASSERT_NE(expected.find(width), std::string::npos) << expected;
    expected.replace(expected.find(width), width.size(), ",sizeX=120.000000,");
    Type(page->controls.first, 120);
    const std::string after = Settings(garden);
    EXPECT_EQ(after, expected);
    // The last entry is a band without keys, where nothing but the mark between minimum and
    // maximum would be left.
    for (const char* unset : {"spin=", "rotation=", "angularVelocity=", "motionRandomness=", "weight=", "{-10000,}"})
        EXPECT_EQ(after.find(unset), std::string::npos) << unset;
}

TEST_F(ParticleWorkspaceTest, ControlsConvertBetweenTheirUnitsAndTheSystems) {
    Select(Garden());
    EmitterControls& c = page->controls;
    // The spinner counts milliseconds and the system seconds, so the smallest step of 1 is stored
    // as 0.001.
    Type(c.duration, 1);
    EXPECT_FLOAT_EQ(page->system->emitter->duration, 0.001f);
    // The values go straight into the live system, and the refresh carries them into the controls
    // without storing anything. 2.5 seconds show as 2500, 0.5 radians are 28.65 degrees and show
    // as 28, and 12.7 shows as 12.
    page->system->emitter->duration = 2.5f;
    page->system->emitter->directionToRotationOffset = 0.5f;
    page->system->emitter->centerX = 12.7f;
    RefreshEmitterPage(*page);
    EXPECT_EQ(c.duration->GetValue(), 2500);
    EXPECT_EQ(c.offset->GetValue(), 28);
    EXPECT_EQ(c.centreX->GetValue(), 12);
    // The way back: 90 degrees are stored as half of pi, about 1.5708 radians.
    Type(c.offset, 90);
    EXPECT_NEAR(page->system->emitter->directionToRotationOffset, 1.5708f, 1e-4f);
    Tick(c.randomImage, true);
    // While the random box is ticked the stored choice stays "rnd", but the typed time is not
    // lost: once the box is cleared, the 300 is stored as 0.3.
    Type(c.imageTime, 300);
    EXPECT_NE(Settings(Garden()).find("imageChoice=\"rnd\""), std::string::npos);
    Tick(c.randomImage, false);
    EXPECT_NE(Settings(Garden()).find("imageChoice=0.3,"), std::string::npos) << Settings(Garden());
}

TEST_F(ParticleWorkspaceTest, ATypeSwitchRebuildsThePanelAndKeepsTheOtherKeys) {
    Select(Garden());
    // The radius is set in the live system and not stored. It turns up after the switch, so the
    // switch starts from the system as it is and not from the container's text.
    page->system->emitter->radius = 33;
    SwitchEmitterType(*page, 4);
    EXPECT_NE(Settings(Garden()).find("emitter={emitterType=\"circle\","), std::string::npos);
    ASSERT_NE(page->controls.first, nullptr);
    EXPECT_EQ(page->controls.first->GetValue(), 33) << "the radius row";
    // For a circle the second row is the inner radius. The panel has been rebuilt by the switch,
    // so the control is read from the page again and not from an older pointer.
    Type(page->controls.second, 7);
    EXPECT_FLOAT_EQ(page->system->emitter->innerRadius, 7);
    // Type 3 is the box, which has no use for a radius. The value of 33 is still written, so
    // switching to and fro loses nothing.
    SwitchEmitterType(*page, 3);
    EXPECT_EQ(page->controls.type->GetSelection(), 3);
    EXPECT_NE(Settings(Garden()).find(",radius=33.000000,"), std::string::npos) << "the box keeps the radius";
    EXPECT_EQ(page->controls.first->GetValue(), int32_t(page->system->emitter->sizeX)) << "the size row";
}

TEST_F(ParticleWorkspaceTest, TheImageEmittersColourBoxAndANewImageRebuildAfterTheirHandlers) {
    Select(Garden());
    SwitchEmitterType(*page, 5);
    ASSERT_NE(page->controls.imageColour, nullptr);
    Tick(page->controls.imageColour, false);
    EXPECT_NE(Settings(Garden()).find("imageType=\"alpha\""), std::string::npos) << Settings(Garden());
    // The pointer is fetched and checked again after each tick, because the tick can replace the
    // panel and its controls.
    ASSERT_NE(page->controls.imageColour, nullptr);
    EXPECT_FALSE(page->controls.imageColour->checked);
    // Kept for its address alone: once the page has rebuilt, the old system must not be read
    // through it.
    const ParticleNode* before = page->system;
    Tick(page->controls.imageColour, true);
    EXPECT_NE(Settings(Garden()).find("imageType=\"color\""), std::string::npos) << Settings(Garden());
    EXPECT_NE(page->system, before) << "rebuilt";
    ASSERT_NE(page->controls.imageColour, nullptr);
    EXPECT_TRUE(page->controls.imageColour->checked) << "the new panel shows it";
    // The page's controls have no entry for the image path, so it is looked for by type among the
    // children of the panel.
    TesPathsCtrl* path = nullptr;
    for (Component* child : page->controls.typePanel->GetChildren())
        if (auto* found = dynamic_cast<TesPathsCtrl*>(child)) path = found;
    ASSERT_NE(path, nullptr);
    bool aliveAfterTheHandler = false;
    // Added last, this handler runs after the page's own has rebuilt the panel. The old control
    // must by then be marked for deletion but still exist and hold its path, since its remaining
    // handlers are yet to run.
    path->changeHandlers.push_back([&aliveAfterTheHandler, path](int32_t) {
        aliveAfterTheHandler = IsDeleteLaterPending(path) && path->GetPaths().size() == 1;
    });
    path->SetPaths({"pics/spark.png"});
    // The loop goes over a copy of the list, because the handlers replace the very panel that this
    // control belongs to.
    const auto handlers = path->changeHandlers;
    for (const auto& handler : handlers) handler(0);
    DispatchLinkEvents();
    EXPECT_TRUE(aliveAfterTheHandler) << "the old panel goes only after the handler";
    EXPECT_NE(Settings(Garden()).find("image=\"tespath:pics/spark.png\""), std::string::npos) << Settings(Garden());
    // This deletes the old panels for real, so path must not be used after it.
    RunDeferredDeletions([](Component*) {});
}

// A container without settings shows the default system and stays as it
// is; its first edit stores the system as one step. A commit that changes
// nothing stores nothing, though the demo's text is written in its own
// form.
TEST_F(ParticleWorkspaceTest, AnEmptyContainerShowsTheDefaultAndOnlyAnEditStores) {
    Select(Garden());
    const size_t queued = Queued();
    // The listeners run as if the user had left the field without typing. The settings are
    // compared by meaning and not letter by letter, or this would store the demo's text in the
    // page's form and add a step.
    for (const auto& commit : page->controls.centreX->commitListeners)
        commit();
    EXPECT_EQ(Queued(), queued) << "the demo's own form of the same settings";
    TTesObjRef garden = Garden();
    WriteElsewhere(garden, "");
    Select(garden);
    EXPECT_EQ(Settings(garden), "") << "looking at it writes nothing";
    ASSERT_NE(page->system, nullptr);
    // An upper emission direction of 3.14 marks the container default. The start-up default has
    // 1.6 there.
    EXPECT_FLOAT_EQ(page->system->emitter->emissionDirection.max.values[0], 3.14f);
    Type(page->controls.centreX, 12);
    // The count is still the one taken at the start: neither the write from elsewhere nor the
    // second selection added a step, so the edit is the first.
    EXPECT_EQ(Queued(), queued + 1);
    EXPECT_NE(Settings(garden).find("center={12.000000,"), std::string::npos) << Settings(garden);
    ASSERT_TRUE(Undo());
    // The undo returns to the empty text and not to the text of the default that was on show.
    EXPECT_EQ(Settings(garden), "");
}

TEST_F(ParticleWorkspaceTest, ARefusedTextKeepsThePreviousSystemAndNamesTheContainer) {
    Select(Garden());
    ParticleNode* before = page->system;
    TTesObjRef garden = Garden();
    // An accepted text comes first, to show that the page does follow changes made elsewhere.
    // Without it, the unchanged system below could also mean that nothing was listening.
    WriteElsewhere(garden, "{maximum=5}");
    EXPECT_EQ(page->system->maximum, 5) << "a change made elsewhere reloads";
    // The accepted text built a new system, so the one to compare with is taken afresh.
    before = page->system;
    LogCapture log;
    WriteElsewhere(garden, "{} os.exit(3)");
    EXPECT_EQ(page->system, before);
    EXPECT_NE(log.Text().find("Garden lights"), std::string::npos) << log.Text();
}

TEST_F(ParticleWorkspaceTest, SelectingAContainerWritesNoPreviewScene) {
    TTesObjRef garden = Garden();
    // The link is emptied first, so that a scene found in it later could come from the selection
    // alone.
    garden.SetLink(xn::ParticleContainerPreviewScene, TTesObjRef(), false);
    const size_t queued = Queued();
    Select(garden);
    EXPECT_TRUE(garden.GetLink(xn::ParticleContainerPreviewScene).IsEmpty());
    EXPECT_EQ(Queued(), queued);
}

TEST_F(ParticleWorkspaceTest, OnlyTheAuthorsSceneChoiceIsWrittenIntoTheContainer) {
    TTesObjRef garden = Garden();
    garden.SetLink(xn::ParticleContainerPreviewScene, TTesObjRef(), false);
    Select(garden);
    EXPECT_TRUE(garden.GetLink(xn::ParticleContainerPreviewScene).IsEmpty());
    ASSERT_GE(page->scenes->GetCount(), 1);
    const int32_t last = page->scenes->GetCount() - 1;
    // Selecting the item in the combo box stands for the author's choice. The last item is used,
    // and ObjectOfItem turns its index back into the scene to compare with.
    page->scenes->Select(last);
    DispatchLinkEvents();
    EXPECT_EQ(garden.GetLink(xn::ParticleContainerPreviewScene).GetRef(), ObjectOfItem(*page->scenes, last).GetRef());
}

TEST_F(ParticleWorkspaceTest, SubSystemsAreWrittenStraightIntoTheContainerAndDrawnAsChildren) {
    TTesObjRef garden = Garden();
    Select(garden);
    EXPECT_TRUE(page->system->children.empty());
    const size_t queued = Queued();
    TObjectVector subs;
    // The container is made its own sub-system. The reload must still come to an end, and the
    // system gets exactly one child.
    subs.push_back(garden);
    page->controls.subSystems->SetLinks(subs);
    // Setting the links fills the control, and the listeners then apply them to the container. No
    // step is queued, so unlike the value edits this one leaves nothing on the undo list.
    for (const auto& listener : page->controls.subSystems->applyListeners) listener();
    DispatchLinkEvents();
    EXPECT_EQ(Queued(), queued) << "not a command";
    EXPECT_EQ(garden.GetListCount(xn::ParticleContainerSubParticles), 1);
    ASSERT_NE(page->system, nullptr);
    EXPECT_EQ(page->system->children.size(), 1u) << "the reload adopts the sub-system";
}

TEST_F(ParticleWorkspaceTest, AFoundContainerIsSelectedAndTheZoomButtonsStepTheCanvas) {
    // The search hands over a container together with the game object, which is no container, and
    // the page selects the one it can show.
    search({Garden(), game->GetGameObject()}, nullptr, "");
    DispatchLinkEvents();
    EXPECT_EQ(page->selected.GetRef(), Garden().GetRef());
    // GetView gives position and zoom together, and the position is not looked at here.
    const auto zoom = [this] {
        int32_t x = 0, y = 0;
        float z = 0;
        page->canvas->GetView(&x, &y, &z);
        return z;
    };
    for (const auto& handler : page->toolbar->Handlers(kParticleZoomIn)) handler();
    EXPECT_GT(zoom(), 1.0f);
    // The way back to exactly 1 comes between the two steps, so that zooming out starts from 1 and
    // must end below it.
    for (const auto& handler : page->toolbar->Handlers(kParticleZoomOriginal)) handler();
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
    for (const auto& handler : page->toolbar->Handlers(kParticleZoomOut)) handler();
    EXPECT_LT(zoom(), 1.0f);
}

TEST_F(ParticleWorkspaceTest, CurveEditorsFollowTheRebuiltEmitter) {
    Select(Garden());
    ASSERT_EQ(page->bandEditors.size(), 10u);
    ASSERT_EQ(page->lifeEditors.size(), 8u);
    // The editors point at curves inside the current emitter. A reload builds a new emitter, so
    // each of them has to be pointed at the new curves, as the colour editor's address below
    // shows.
    for (MinMaxCurveEditor* editor : page->bandEditors) EXPECT_NE(editor->curve, nullptr);
    EXPECT_EQ(page->colourEditor->curve, &page->system->emitter->colorOverLife);
}

} // namespace
