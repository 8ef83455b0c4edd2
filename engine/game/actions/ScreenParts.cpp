// The built-in parts that limit a scene's scrolling, steer running
// animations (frame range, position, preloading), hide the cursor and the
// interfaces, and shake the screen. None of them waits.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/control/TGameControl.h"
#include "game/objects/RunningAnimations.h"
#include "game/scenes/THScene.h"

namespace {

constexpr int32_t kAlways = TTessarlineObject::kSetAlways;
constexpr int32_t kNotified = TTessarlineObject::kSetChanged;

// The linked scene, else the active one.
TTesObjRef SceneOf(const TPartContext& c) {
    const TTesObjRef scene = c.Link(xn::ActionPartLink);
    if (!scene.IsEmpty()) return scene;
    TGameControl* control = GetGameControl();
    if (control == nullptr || control->GetActiveScene() == nullptr) return TTesObjRef();
    return control->GetActiveScene()->GetDataObject();
}

// Edges are inclusive: from 100 to 1379 is 1280 wide. A right edge left of
// the left one is stored as computed.
void SetHorizontalScrollableArea(TPartContext& c) {
    TTesObjRef scene = SceneOf(c);
    TRect area = scene.GetRect(xn::SceneScrollableArea);
    area.x = c.Int(xn::ActionPartInt);
    area.width = c.Int(xn::ActionPartAltInt) - area.x + 1;
    scene.SetRect(xn::SceneScrollableArea, area, kNotified);
}

void SetVerticalScrollableArea(TPartContext& c) {
    TTesObjRef scene = SceneOf(c);
    TRect area = scene.GetRect(xn::SceneScrollableArea);
    area.y = c.Int(xn::ActionPartInt);
    area.height = c.Int(xn::ActionPartAltInt) - area.y + 1;
    scene.SetRect(xn::SceneScrollableArea, area, kNotified);
}

// The active object of the linked animation while it runs; empty else.
TTesObjRef RunningAnimationObject(const TPartContext& c, const TTesObjRef& animation) {
    if (animation.IsEmpty() || c.game.GetRoot() == nullptr) return TTesObjRef();
    return c.game.GetRoot()->GetActiveObject(eActiveAnimations, animation.GetRef());
}

void SetFirstAnimationFrame(TPartContext& c) {
    RunningAnimationObject(c, c.Link(xn::ActionPartLink))
        .SetInt(xn::AnimationFirstFrame, c.Int(xn::ActionPartInt), kNotified);
}

void SetLastAnimationFrame(TPartContext& c) {
    RunningAnimationObject(c, c.Link(xn::ActionPartLink))
        .SetInt(xn::AnimationLastFrame, c.Int(xn::ActionPartInt), kNotified);
}

void ShowHideCursor(TPartContext& c) {
    TTesObjRef(c.game).SetBool(xn::GameHideCursor, c.Int(xn::ActionPartInt) == 1, kNotified);
}

void ShowHideInterfaces(TPartContext& c) {
    TTesObjRef(c.game).SetBool(xn::GameHideInterfaces, c.Int(xn::ActionPartInt) == 1, kNotified);
}

// A start needs a force above 0; a stop is told even when nothing shakes.
void StartStopEarthquake(TPartContext& c) {
    TTesObjRef game = c.game;
    if (c.Int(xn::ActionPartInt) != 0) {
        game.SetBool(xn::GameQuake, false, kAlways);
        return;
    }
    const int32_t force = c.Int(xn::ActionPartAltInt);
    if (force <= 0) return;
    game.SetInt(xn::GameQuakeForce, force, kAlways);
    game.SetInt(xn::GameQuakeSpeed, c.Int(xn::ActionPartAltInt2), kAlways);
    game.SetBool(xn::GameQuake, true, kAlways);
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
    running.SetPoint(xn::AnimationCurrentPosition, p, kNotified);
}

} // namespace

void AddScreenParts(TPartTable& table) {
    SetCase(table, ac::SetHorizontalScrollableArea, SetHorizontalScrollableArea);
    SetCase(table, ac::SetVerticalScrollableArea, SetVerticalScrollableArea);
    SetCase(table, ac::SetFirstAnimationFrame, SetFirstAnimationFrame);
    SetCase(table, ac::SetLastAnimationFrame, SetLastAnimationFrame);
    SetCase(table, ac::ShowHideCursor, ShowHideCursor);
    SetCase(table, ac::ShowHideInterfaces, ShowHideInterfaces);
    SetCase(table, ac::StartStopEarthquake, StartStopEarthquake);
    SetCase(table, ac::PreloadUnloadAnimation, PreloadUnloadAnimation);
    SetCase(table, ac::SetAnimationPosition, SetAnimationPosition);
}
