// The built-in parts that change the scene, limit its scrolling, steer
// running animations (frame range, position, preloading), hide the cursor
// and the interfaces, shake the screen and fade it to a colour. Only the
// scene changes wait, for the change they queue.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSceneChanges.h"
#include "game/services/TweenLists.h"
#include "tween/Easing.h"

namespace {

// The linked scene, else the active one.
TTesObjRef SceneOf(const TPartContext& c) {
    const TTesObjRef scene = c.Link(xn::ActionPartLink);
    if (!scene.IsEmpty()) return scene;
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetActiveScene() == nullptr) return TTesObjRef();
    return state->GetActiveScene()->GetDataObject();
}

// Edges are inclusive: from 100 to 1379 is 1280 wide. A right edge left of
// the left one is stored as computed.
void SetHorizontalScrollableArea(TPartContext& c) {
    TTesObjRef scene = SceneOf(c);
    TRect area = scene.GetRect(xn::SceneScrollableArea);
    area.x = c.Int(xn::ActionPartInt);
    area.width = c.Int(xn::ActionPartAltInt) - area.x + 1;
    scene.SetRect(xn::SceneScrollableArea, area, kSetChanged);
}

void SetVerticalScrollableArea(TPartContext& c) {
    TTesObjRef scene = SceneOf(c);
    TRect area = scene.GetRect(xn::SceneScrollableArea);
    area.y = c.Int(xn::ActionPartInt);
    area.height = c.Int(xn::ActionPartAltInt) - area.y + 1;
    scene.SetRect(xn::SceneScrollableArea, area, kSetChanged);
}

// The active object of the linked animation while it runs; empty else.
TTesObjRef RunningAnimationObject(const TPartContext& c, const TTesObjRef& animation) {
    if (animation.IsEmpty() || c.game.GetRoot() == nullptr) return TTesObjRef();
    return c.game.GetRoot()->GetActiveObject(eActiveAnimations, animation.GetRef());
}

void SetFirstAnimationFrame(TPartContext& c) {
    RunningAnimationObject(c, c.Link(xn::ActionPartLink))
        .SetInt(xn::AnimationFirstFrame, c.Int(xn::ActionPartInt), kSetChanged);
}

void SetLastAnimationFrame(TPartContext& c) {
    RunningAnimationObject(c, c.Link(xn::ActionPartLink))
        .SetInt(xn::AnimationLastFrame, c.Int(xn::ActionPartInt), kSetChanged);
}

void ShowHideCursor(TPartContext& c) {
    TTesObjRef(c.game).SetBool(xn::GameHideCursor, c.Int(xn::ActionPartInt) == 1, kSetChanged);
}

void ShowHideInterfaces(TPartContext& c) {
    TTesObjRef(c.game).SetBool(xn::GameHideInterfaces, c.Int(xn::ActionPartInt) == 1, kSetChanged);
}

// A start needs a force above 0; a stop is told even when nothing shakes.
void StartStopEarthquake(TPartContext& c) {
    TTesObjRef game = c.game;
    if (c.Int(xn::ActionPartInt) != 0) {
        game.SetBool(xn::GameQuake, false, kSetAlways);
        return;
    }
    const int32_t force = c.Int(xn::ActionPartAltInt);
    if (force <= 0) return;
    game.SetInt(xn::GameQuakeForce, force, kSetAlways);
    game.SetInt(xn::GameQuakeSpeed, c.Int(xn::ActionPartAltInt2), kSetAlways);
    game.SetBool(xn::GameQuake, true, kSetAlways);
}

void PreloadUnloadAnimation(TPartContext& c) {
    const TTesObjRef animation = c.Link(xn::ActionPartLink);
    if (c.Int(xn::ActionPartInt) != 0)
        UnloadAnimation(animation);
    else if (!c.skip)
        PreloadAnimation(animation);
}

// An empty link in an action of an animation frame moves that animation.
void SetAnimationPosition(TPartContext& c) {
    TTesObjRef animation = c.Link(xn::ActionPartLink);
    if (animation.IsEmpty()) {
        const TTesObjRef owner = c.action.ActionRef.GetParent();
        if (owner.GetRef().tableIndex == eAnimationFrames) animation = owner.GetParent();
    }
    TTesObjRef running = RunningAnimationObject(c, animation);
    if (running.IsEmpty()) return;
    wxPoint p = running.GetPoint(xn::AnimationCurrentPosition);
    const int32_t dx = c.Int(xn::ActionPartInt), dy = c.Int(xn::ActionPartAltInt);
    switch (c.Int(xn::ActionPartAltInt2)) {
    case 0:
        p = wxPoint(dx, dy);
        break;
    case 1:
        p = wxPoint(p.x + dx, p.y + dy);
        break;
    case 2:
        p = wxPoint(p.x - dx, p.y - dy);
        break;
    default:
        break;
    }
    running.SetPoint(xn::AnimationCurrentPosition, p, kSetChanged);
}

// The overlay's colour changes at once; its opacity fades from where it
// stands, replacing a fade that runs. The part does not wait.
void FadeToColor(TPartContext& c) {
    TGameState* state = GetGameState();
    if (state == nullptr) return;
    TTesObjRef game = c.game;
    ObjectTween tween;
    tween.first.Init(EaseLinearInOut, false, false, game.GetInt(xn::GameOverlayVisibility),
                     c.Int(xn::ActionPartAltInt), c.Int(xn::ActionPartInt));
    tween.second.Init(EaseLinearInOut, false, false, 0, 0, 1);
    tween.object = game;
    tween.fieldId = xn::GameOverlayVisibility;
    state->AddObjectTween(tween);
    game.SetInt(xn::GameOverlayColor, c.Int(xn::ActionPartAltInt2), kSetChanged);
}

// The running part waits while the change it queued runs; the action keeps
// running in a menu it changes to.
bool AwaitSceneChange(TPartContext& c, const TSceneChanges& scenes) {
    if (!c.Started()) return false;
    if (scenes.IsChangeInProgress()) {
        c.wait = true;
        return true;
    }
    c.SetStarted(false);
    c.action.KeepRunningInMenu = false;
    return true;
}

void WaitForQueuedChange(TPartContext& c, const TSceneChanges& scenes) {
    if (scenes.IsChangeInProgress()) {
        c.SetStarted(true);
        c.wait = true;
    }
    c.action.KeepRunningInMenu = true;
    c.action.Suspended = false;
}

// In a skipped cutscene the character is placed at the target at once and
// the skip's end shows the target's scene.
void ChangeScene(TPartContext& c) {
    TSceneChanges* changes = GetSceneChanges();
    TRunningInstances* instances = GetRunningInstances();
    TGameState* state = GetGameState();
    if (changes == nullptr || instances == nullptr || state == nullptr) return;
    TSceneChanges& scenes = *changes;
    if (AwaitSceneChange(c, scenes)) return;
    const TTesObjRef target = c.Link(xn::ActionPartLink);
    const TTesObjRef character = c.Link(xn::ActionPartAltLink);
    const int32_t direction = c.Int(xn::ActionPartAltInt);
    if (c.skip) {
        if (c.record != nullptr) c.record->Scene = target.GetParent();
        // No character named: the current one, as the queued change takes.
        THCharacter* running =
            character.IsEmpty() ? instances->GetCurrentCharacter() : instances->GetCharacter(character);
        if (running != nullptr && state->GetActiveScene() != nullptr)
            state->GetActiveScene()->SetCharacterToObject(*running, target, direction);
    } else {
        scenes.RequestSceneChangeToObject(character, target, c.Int(xn::ActionPartInt) != 0, direction);
    }
    WaitForQueuedChange(c, scenes);
}

void ShowScene(TPartContext& c) {
    TSceneChanges* changes = GetSceneChanges();
    if (changes == nullptr) return;
    TSceneChanges& scenes = *changes;
    if (AwaitSceneChange(c, scenes)) return;
    const TTesObjRef scene = c.Link(xn::ActionPartLink);
    if (c.skip) {
        if (c.record != nullptr) c.record->Scene = scene;
    } else {
        scenes.RequestSceneChange(scene, c.Int(xn::ActionPartInt) != 0, false);
    }
    WaitForQueuedChange(c, scenes);
}

} // namespace

void AddScreenParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::SetHorizontalScrollableArea, SetHorizontalScrollableArea,
            L"Set horizontal scrollable area", {&kScene});
    SetCase(table, ac::SetVerticalScrollableArea, SetVerticalScrollableArea, L"Set vertical scrollable area",
            {&kScene});
    SetCase(table, ac::SetFirstAnimationFrame, SetFirstAnimationFrame, L"Set first animation frame",
            {&kAnimation});
    SetCase(table, ac::SetLastAnimationFrame, SetLastAnimationFrame, L"Set last animation frame",
            {&kAnimation});
    SetCase(table, ac::ShowHideCursor, ShowHideCursor, L"Show or hide cursor");
    SetCase(table, ac::ShowHideInterfaces, ShowHideInterfaces, L"Show or hide interfaces");
    SetCase(table, ac::StartStopEarthquake, StartStopEarthquake, L"Start or stop earthquake");
    SetCase(table, ac::PreloadUnloadAnimation, PreloadUnloadAnimation, L"Preload or unload animation",
            {&kAnimation});
    SetCase(table, ac::SetAnimationPosition, SetAnimationPosition, L"Set animation position", {&kAnimation});
    SetCase(table, ac::FadeToColor, FadeToColor, L"Fade to color");
    SetCase(table, ac::ChangeScene, ChangeScene, L"Change scene", {&kSceneObject}, {&kCharacter});
    SetCase(table, ac::ShowScene, ShowScene, L"Show scene", {&kScene});
}
