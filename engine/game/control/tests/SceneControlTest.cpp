// Scene changes carried out from the queue one at a time, with and without a
// transition, and the loading screen's pictures and status bar.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/RunningActions.h"
#include "game/control/LoadingScreenInfo.h"
#include "game/control/TCursorControl.h"
#include "game/control/TLoadingControl.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "orlin/codegen/ScriptObjects.h"
#include "render/tests/PictureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using controltest::TestClock;

// Runs scene changes against a clock that moves only by Later(), so each phase of a transition can
// be stopped at an exact millisecond.
class SceneChanges : public controltest::GameControlTest {
protected:
    TSceneControl& Scenes() { return control->GetSceneControl(); }
    // Makes a new scene on each call and does not look one up: asking twice for the same name
    // gives two scenes.
    TTesObjRef Scene(const char* name) { return playertest::MakeObject(*control->GetGame(), eScenes, name); }
    void Fade(int32_t effect, int32_t delay) {
        Game().SetInt(xn::GameFadeEffect, effect, kSetQuiet);
        Game().SetInt(xn::GameFadeDelay, delay, kSetQuiet);
    }
    std::string Shown() { return control->GetActiveScene()->GetDataObject().GetName().ToWx().ToUtf8(); }
    // The frame drawing's call while a change runs, after ms milliseconds.
    void Later(uint64_t ms) {
        // The clock moves before the update, so the update already sees the new time.
        TestClock::now += ms;
        Scenes().UpdateTransition();
    }
    // The alpha of the last black fill the renderer drew over the frame: the
    // fades darken it by their progress.
    float LastFadeAlpha() {
        const std::vector<RecordedDraw>& draws = graphics->GetDraws();
        // Searched from the end, because later fills lie over earlier ones. Other draws are passed
        // over by the shader's name and the missing color value.
        for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
            auto color = draw->uniforms.find("color");
            if (draw->shaderName.find("color") != std::string::npos && color != draw->uniforms.end())
                return color->second.floats.at(3);
        }
        // Outside the range of any alpha, so a frame without a fill cannot pass for a fully clear
        // one.
        return -1.0f;
    }
};

TEST_F(SceneChanges, WithoutTransitionAChangeIsCompleteWhenTheRequestReturns) {
    for (int32_t effect : {0, 3}) {
        SCOPED_TRACE(effect);
        Fade(effect, 1000);
        TTesObjRef hall = Scene("Hall");
        // Two ways to do without a transition: effect 0 although one is allowed, and effect 3 with
        // the transition switched off in the request.
        Scenes().RequestSceneChange(hall, effect == 3 ? false : true, false);
        EXPECT_FALSE(Scenes().IsChangeInProgress());
        EXPECT_TRUE(Game().GetLink(xn::GameCurrentScene) == hall);
        EXPECT_EQ(Shown(), "Hall");
        EXPECT_TRUE(control->GetCursorControl()->shown);
        EXPECT_TRUE(control->TakeSceneSwitched());
    }
}

// Counts one OnDestroy() for each occurrence that leaves a list, not one for the object.
struct DestroyCounter : SceneBehaviour {
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST_F(SceneChanges, ASceneBehaviourLeavesOnlyTheShownSceneAndEveryOccurrenceGoes) {
    Fade(0, 0);
    TTesObjRef hall = Scene("Hall");
    Scenes().RequestSceneChange(hall, true, false);
    auto* behaviour = new DestroyCounter;
    std::vector<SceneBehaviour*>& list = control->GetActiveScene()->GetBehaviours();
    for (int i = 0; i < 2; ++i) {
        // Each entry in the list owns a reference of its own. With the one from new there are
        // three, and the removal may release only two.
        behaviour->AddRef();
        list.push_back(behaviour);
    }
    // Cellar exists but is not shown, and the next call names no scene at all; neither may touch
    // the shown scene's list.
    control->RemoveSceneBehaviour(Scene("Cellar"), behaviour);
    control->RemoveSceneBehaviour(TTesObjRef(), behaviour);
    EXPECT_EQ(list.size(), 2u) << "a scene that is not shown keeps no behaviours to remove";
    control->RemoveSceneBehaviour(hall, behaviour);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(behaviour->destroyed, 2);
    behaviour->Release(); // the test's own reference; ASan sees any release too many
}

// Each half lasts 1000 / 2 = 500 ms. After 499 ms the black fill stands at 499 / 500 = 0.998, and
// one more millisecond exchanges the scenes.
TEST_F(SceneChanges, EffectThreeFadesOutThenInOverHalfTheDelayEach) {
    Fade(3, 1000);
    Scenes().RequestSceneChange(Scene("Hall"), true, false);
    EXPECT_TRUE(Scenes().IsChangeInProgress());
    EXPECT_FALSE(control->GetCursorControl()->shown);
    Later(0); // the phase clock starts with the first frame of the change
    Later(499);
    EXPECT_NEAR(LastFadeAlpha(), 0.998f, 1e-3) << "fading out to black";
    EXPECT_NE(Shown(), "Hall");
    Later(1);
    EXPECT_EQ(Shown(), "Hall") << "the exchange ends the fade-out";
    // The fade-in has a clock of its own that also starts with its first frame. After 250 of 500
    // ms the darkness is back to 0.5.
    Later(0);
    Later(250);
    EXPECT_NEAR(LastFadeAlpha(), 0.5f, 1e-3) << "fading in from black";
    Later(250);
    EXPECT_NEAR(LastFadeAlpha(), 0.0f, 1e-3);
    EXPECT_FALSE(Scenes().IsChangeInProgress());
    EXPECT_TRUE(control->GetCursorControl()->shown);
}

TEST_F(SceneChanges, RequestsAreCarriedOutOneAfterTheOtherInTheirOrder) {
    Fade(2, 100); // fade out, then exchange and finish
    Scenes().RequestSceneChange(Scene("First"), true, false);
    Scenes().RequestSceneChange(Scene("Second"), true, false);
    // The request being carried out stays in the queue until it is finished, so both are counted.
    EXPECT_EQ(Scenes().GetQueue().size(), 2u) << "the second waits for the first";
    // Starts the phase clock at the first frame; the next call then completes the whole 100 ms at
    // once.
    Later(0);
    Later(100);
    EXPECT_EQ(Shown(), "First");
    EXPECT_TRUE(Scenes().IsChangeInProgress()) << "the second started with its own transition";
    // Joins the end of the queue and must neither break off nor restart the running change to the
    // second scene.
    Scenes().RequestSceneChange(Scene("Third"), true, false); // made during a transition
    Later(0);
    // Halfway through the fade-out the exchange has not happened yet, so the first scene is still
    // the one shown.
    Later(50);
    EXPECT_EQ(Shown(), "First");
    Later(50);
    EXPECT_EQ(Shown(), "Second");
    Later(0);
    Later(100);
    EXPECT_EQ(Shown(), "Third");
    EXPECT_FALSE(Scenes().IsChangeInProgress());
    EXPECT_TRUE(Scenes().GetQueue().empty());
}

TEST_F(SceneChanges, AnEmptySceneIsNoRequest) {
    Scenes().RequestSceneChange(TTesObjRef(), true, false);
    // Here both the scene and the object are empty, so no scene can be found through the object
    // either.
    Scenes().RequestSceneChangeToObject(TTesObjRef(), TTesObjRef(), true, -1);
    EXPECT_TRUE(Scenes().GetQueue().empty());
    EXPECT_FALSE(Scenes().IsChangeInProgress());
}

// The new direction is the object's plus 180, brought back below 360: 200 + 180 = 380 becomes 20.
// From the second round on, the character is already in the hall and still has to be placed again.
TEST_F(SceneChanges, AChangeToAnObjectPlacesTheCurrentCharacterFacingAway) {
    Fade(0, 0);
    TTesObjRef hero = playertest::MakeObject(*control->GetGame(), eCharacters, "Hero");
    Game().SetLink(xn::GameFirstCharacter, hero, false);
    ASSERT_TRUE(control->CreateCharacters());
    TTesObjRef hall = Scene("Hall");
    struct Case {
        int32_t objectDirection, faces;
    };
    for (const Case& c : {Case{90, 270}, Case{200, 20}, Case{0, 180}}) {
        SCOPED_TRACE(c.objectDirection);
        TTesObjRef door = control->GetGame()->CreateObject(eObjects, hall, xn::SceneObjects, true);
        door.SetPoint(xn::ObjectPosition, wxPoint(40, 50), kSetQuiet);
        door.SetInt(xn::ObjectDirection, c.objectDirection, kSetQuiet);
        // The scene is left empty and is found through the object's owner. With -1 the direction
        // comes from the object as well.
        Scenes().RequestSceneChangeToObject(TTesObjRef(), door, true, -1);
        const THCharacter& character = *control->GetCurrentCharacter();
        EXPECT_TRUE(character.GetScene() == hall);
        EXPECT_EQ(character.GetPosition(), wxPoint(40, 50));
        EXPECT_EQ(character.GetDirection(), c.faces);
    }
}

// Remembers the scene that was active while it drew.
struct ActiveSceneProbe : SceneBehaviour {
    TGameControl* control = nullptr;
    std::vector<THScene*> seen;
    void Render() override { seen.push_back(control->GetActiveScene()); }
};

TEST_F(SceneChanges, TheOutgoingSceneIsActiveOnlyWhileItDraws) {
    Fade(4, 1000); // both scenes are drawn while the new one fades in
    // Kept before the request, because the exchange happens at once with this effect and makes the
    // new scene the active one.
    THScene* outgoing = control->GetActiveScene();
    auto* old = new ActiveSceneProbe;
    old->control = control.get();
    outgoing->GetBehaviours().push_back(old);
    Scenes().RequestSceneChange(Scene("Hall"), true, false);
    ASSERT_TRUE(Scenes().IsChangeInProgress());
    THScene* current = control->GetActiveScene();
    // If both were the same scene, the checks on who was active would prove nothing.
    ASSERT_NE(current, outgoing);
    auto* now = new ActiveSceneProbe;
    now->control = control.get();
    current->GetBehaviours().push_back(now);
    Scenes().DrawScenes();
    // Each probe draws once and must find its own scene active. The outgoing scene is therefore
    // made active for its drawing only, and the current one is back when DrawScenes() returns.
    EXPECT_EQ(old->seen, std::vector<THScene*>{outgoing});
    EXPECT_EQ(now->seen, std::vector<THScene*>{current});
    EXPECT_EQ(control->GetActiveScene(), current);
    // The probes come out of the lists before their last references go, so neither scene is left
    // with a pointer to a deleted object.
    outgoing->GetBehaviours().clear();
    current->GetBehaviours().clear();
    old->Release();
    now->Release();
}

// A behaviour that leaves its scene's list in its own Render, as a removal
// does (the list's reference goes with it); one that counts its Renders.
struct LeavingSceneProbe : SceneBehaviour {
    THScene* scene = nullptr;
    void Render() override {
        std::vector<SceneBehaviour*>& list = scene->GetBehaviours();
        // Closes the gap at once, so the behaviours behind move forward while the scene is still
        // walking the list.
        list.erase(std::find(list.begin(), list.end(), this));
        // Comes last because it may be the final reference; nothing of this object is used after
        // it.
        Release();
    }
};
struct CountingSceneProbe : SceneBehaviour {
    int renders = 0;
    void Render() override { ++renders; }
};

TEST_F(SceneChanges, ABehaviourLeavingInItsRenderSkipsNoOther) {
    Fade(0, 0);
    THScene* scene = control->GetActiveScene();
    auto* leaving = new LeavingSceneProbe;
    leaving->scene = scene;
    auto* first = new CountingSceneProbe;
    auto* second = new CountingSceneProbe;
    // The list takes over the leaving probe's only reference, which the probe drops itself. The
    // test keeps those of the two counters and releases them at the end.
    scene->GetBehaviours() = {leaving, first, second};
    Scenes().DrawScenes();
    EXPECT_EQ(first->renders, 1);
    EXPECT_EQ(second->renders, 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(scene->GetBehaviours(), (std::vector<SceneBehaviour*>{first, second}));
    scene->GetBehaviours().clear();
    first->Release();
    second->Release();
}

TEST_F(SceneChanges, AGameSavedFromAMenuResumesBehindIt) {
    Fade(0, 0);
    TTesObjRef garden = Scene("Garden");
    Scenes().lastNonMenuScene = garden; // scene entering keeps these
    Scenes().lastNonMenuScroll = wxPoint(80, 0);
    TTesObjRef menu = Scene("Menu");
    menu.SetBool(xn::SceneIsMenu, true, kSetQuiet);
    Scenes().RequestSceneChange(menu, false, false);
    TTesObjRef scene;
    wxPoint scroll;
    // The menu is the scene shown, but the state to save names the last scene that was no menu,
    // with the scroll position it had.
    Scenes().GetSaveState(scene, scroll);
    EXPECT_TRUE(scene == garden);
    EXPECT_EQ(scroll, wxPoint(80, 0));
}

// While both scenes are drawn, the outgoing one keeps a copy of the carried
// character's entity; the finish destroys it.
TEST_F(SceneChanges, TheCarriedCharactersCopyLivesFromTheExchangeToTheFinish) {
    // The first change runs without a transition and only brings the hero into the garden. The
    // effect that draws both scenes is switched on afterwards, so just the second change makes a
    // copy.
    Fade(0, 0);
    TTesObjRef garden = Scene("Garden");
    TTesObjRef hero = playertest::MakeObject(*control->GetGame(), eCharacters, "Hero");
    hero.SetLink(xn::CharacterStartScene, garden, false);
    Game().SetLink(xn::GameFirstCharacter, hero, false);
    ASSERT_TRUE(control->CreateCharacters());
    Scenes().RequestSceneChange(garden, false, false);
    Fade(4, 1000);
    // Taken before the change, since afterwards the active scene is already the hall.
    const uint32_t outgoing = control->GetActiveScene()->GetEntity();
    Scenes().RequestSceneChangeToPosition(TTesObjRef(), Scene("Hall"), true, wxPoint(30, 40), 90);
    const int32_t copy = Scenes().GetTransitionCopy();
    // -1 stands for no copy; going on would turn it into a huge unsigned entity number below.
    ASSERT_NE(copy, -1);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The copy stays under the outgoing scene, while the character's own entity moves to the hall,
    // so each scene has one to draw.
    EXPECT_EQ(registry.Find<EParent>(uint32_t(copy))->parent, int32_t(outgoing));
    const uint32_t hall = control->GetActiveScene()->GetEntity();
    EXPECT_EQ(registry.Find<EParent>(control->GetCurrentCharacter()->GetEntity())->parent, int32_t(hall));
    EXPECT_EQ(control->GetCurrentCharacter()->GetPosition(), wxPoint(30, 40));
    Later(0);
    Later(1000);
    EXPECT_FALSE(Scenes().IsChangeInProgress());
    EXPECT_EQ(Scenes().GetTransitionCopy(), -1);
    // The number was kept in a local because the scene control has already forgotten it. The
    // lookup shows that the entity itself was destroyed, not just its number reset.
    EXPECT_EQ(registry.Find<EParent>(uint32_t(copy)), nullptr) << "the copy is gone";
}

// A scene shown with both scenes drawn is entered once, at the finish.
TEST_F(SceneChanges, EntryActionsRunOnceWhateverTheTransition) {
    // The three effects enter the scene at different moments: at once, after an exchange between
    // two fades, and at the end of a shared drawing.
    for (int32_t effect : {0, 3, 4}) {
        SCOPED_TRACE(effect);
        Fade(effect, 100);
        TTesObjRef hall = Scene("Hall");
        // A counter inside the scene: the entry action adds 1 to it, so a second entry would show
        // as 2.
        TTesObjRef visits = control->GetGame()->CreateObject(eValues, hall, xn::SceneValues, true);
        visits.SetInt(xn::ValueInt, 0, kSetQuiet);
        TTesObjRef action = control->GetGame()->CreateObject(eActions, hall, xn::SceneActions, true);
        // The type with which the action starts on entering the scene.
        action.SetInt(xn::ActionExecutionType, 31, kSetQuiet);
        TTesObjRef part = control->GetGame()->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, 70, kSetQuiet); // add 1 to the value
        part.SetLink(xn::ActionPartLink, visits, false);
        part.SetInt(xn::ActionPartInt, 1, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, 1, kSetQuiet);
        Scenes().RequestSceneChange(hall, true, false);
        // Four frames are just enough for effect 3: each of its two phases takes one frame to
        // start its clock and one to complete 50 ms. The limit keeps a change that never ends from
        // hanging the test.
        for (int i = 0; i < 4 && Scenes().IsChangeInProgress(); ++i)
            Later(100);
        EXPECT_FALSE(Scenes().IsChangeInProgress());
        EXPECT_EQ(visits.GetInt(xn::ValueInt), 1);
        // Actions from this round must not run on into the next one.
        DeleteAllActions();
    }
}

// The loading screen, with pictures of these sizes.
// The pictures are real files: their sizes come from their headers.
class LoadingScreen : public testing::Test {
protected:
    // Writes the pictures anew for each call. The background has the wanted size, while the bar is
    // 200 by 20 in every case, which the widths expected below rely on.
    LoadingScreenInfo Info(wxPoint background, wxPoint statusAt, bool grows) {
        work.Write("back.png", GradientPng(background.x, background.y));
        work.Write("bar.png", GradientPng(200, 20));
        LoadingScreenInfo info;
        info.background.path = TUtf8String::FromCStr((work / "back.png").c_str());
        info.status.path = TUtf8String::FromCStr((work / "bar.png").c_str());
        info.status.position = statusAt;
        info.statusGrows = grows;
        info.screenWidth = 640;
        info.screenHeight = 480;
        return info;
    }
    ScratchDir work;
    TLoadingControl loading;
};

TEST_F(LoadingScreen, ThePicturesAreCentredTogether) {
    loading.Setup(Info(wxPoint(640, 480), wxPoint(0, 0), true), nullptr);
    EXPECT_EQ(loading.GetBackground().GetPosition(), wxPoint(0, 0));
    loading.Setup(Info(wxPoint(320, 300), wxPoint(100, 500), true), nullptr);
    // The background is centred by its own size: (640 - 320) / 2 = 160 and (480 - 300) / 2 = 90.
    // The bar's place counts from the background's corner, so it moves along to 160 + 100 = 260
    // and 90 + 500 = 590, even if that lies below the screen.
    EXPECT_EQ(loading.GetBackground().GetPosition(), wxPoint(160, 90));
    EXPECT_EQ(loading.GetStatusPicture().GetPosition(), wxPoint(260, 590));
    loading.Setup(Info(wxPoint(643, 485), wxPoint(0, 0), true), nullptr);
    // A background larger than the screen gives odd negative differences: -3 / 2 has to become -2
    // and -5 / 2 has to become -3, where plain integer division would give -1 and -2.
    EXPECT_EQ(loading.GetBackground().GetPosition(), wxPoint(-2, -3)) << "the floor of half the difference";
}

// The done part is 200 * done / total, truncated, so 1 of 3 gives 66. A growing bar shows that
// width at its fixed place; the other kind loses it from the left, so at 5 of 10 it is 100 wide
// and drawn at 100 + 100 = 200.
TEST_F(LoadingScreen, TheStatusBarGrowsOrUncoversWithTheProgress) {
    struct Case {
        bool grows;
        int32_t done, total;
        int32_t visibleWidth, drawnAtX;
    };
    // The bar is 200 wide and placed at x = 100 (background as large as the screen).
    for (const Case& c :
         {Case{true, 0, 10, 0, 100}, Case{true, 5, 10, 100, 100}, Case{true, 10, 10, 200, 100},
          Case{true, 1, 3, 66, 100}, Case{false, 0, 10, 200, 100}, Case{false, 5, 10, 100, 200},
          Case{false, 10, 10, 0, 300}}) {
        SCOPED_TRACE(testing::Message() << c.grows << " " << c.done << "/" << c.total);
        // Set up again in each round, so that no progress carries over from the case before.
        loading.Setup(Info(wxPoint(640, 480), wxPoint(100, 400), c.grows), nullptr);
        loading.SetProgress(c.done, c.total);
        EXPECT_EQ(loading.GetStatusVisible(), TRect(0, 0, c.visibleWidth, 20));
        EXPECT_EQ(loading.GetStatusPicture().GetPosition(), wxPoint(c.drawnAtX, 400));
        // The offset is applied to the drawn picture only. If the base place moved as well,
        // repeated progress calls would add up their shifts.
        EXPECT_EQ(loading.GetStatusPosition(), wxPoint(100, 400)) << "the place itself stays";
    }
}

TEST_F(LoadingScreen, PicturesThatDoNotLoadStayEmpty) {
    LoadingScreenInfo info;
    // The two pictures are absent for different reasons: the background's path names no existing
    // file, and the status picture has no path set at all.
    info.background.path = TUtf8String::FromCStr((work / "missing.png").c_str());
    info.screenWidth = 640;
    info.screenHeight = 480;
    loading.Setup(info, nullptr);
    EXPECT_EQ(loading.GetBackground().GetWidth(), 0);
    EXPECT_EQ(loading.GetStatusPicture().GetWidth(), 0);
    // A total of 0 must not end in a division by zero.
    loading.SetProgress(3, 0); // never sent; changes nothing
    EXPECT_EQ(loading.GetStatusVisible().width, 0);
}

} // namespace
