// The built-in parts that move scene objects by their offset, and those that
// change what the shown scene lays over its objects: the light map and the
// snoop markers. None of them waits.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/CharacterLinks.h"
#include "game/services/TGameState.h"
#include "game/services/TweenLists.h"
#include "tween/Easing.h"

namespace {

// Tweens the offset from where it stands to the target over AltInt2
// milliseconds, replacing a move of the object that runs.
void TweenOffset(const TPartContext& c, const TTesObjRef& object, const wxPoint& target) {
    TGameState* state = GetGameState();
    if (state == nullptr) return;
    const wxPoint from = object.GetPoint(xn::ObjectOffset);
    const int32_t duration = c.Int(xn::ActionPartAltInt2);
    ObjectTween tween;
    tween.first.Init(EaseLinearIn, false, false, from.x, target.x, duration);
    tween.second.Init(EaseLinearIn, false, false, from.y, target.y, duration);
    tween.object = object;
    tween.fieldId = xn::ObjectOffset;
    state->AddObjectTween(tween);
}

void MoveObject(TPartContext& c) {
    const TTesObjRef object = c.Link(xn::ActionPartLink);
    const wxPoint offset = object.GetPoint(xn::ObjectOffset);
    TweenOffset(c, object, wxPoint(offset.x + c.Int(xn::ActionPartInt), offset.y + c.Int(xn::ActionPartAltInt)));
}

// The offset that puts the object's position at (Int, AltInt).
void MoveObjectTo(TPartContext& c) {
    const TTesObjRef object = c.Link(xn::ActionPartLink);
    const wxPoint position = object.GetPoint(xn::ObjectPosition);
    TweenOffset(c, object,
                wxPoint(c.Int(xn::ActionPartInt) - position.x, c.Int(xn::ActionPartAltInt) - position.y));
}

// The shown scene cross-fades to its new map; another scene only takes the
// path, for when it is entered.
void SetLightmap(TPartContext& c) {
    TGameState* state = GetGameState();
    THScene* shown = state != nullptr ? state->GetActiveScene() : nullptr;
    TTesObjRef scene = c.Link(xn::ActionPartLink);
    if (shown != nullptr && (scene.IsEmpty() || scene == shown->GetDataObject())) {
        shown->SetLightMapFade(c.Int(xn::ActionPartInt));
        scene = shown->GetDataObject();
    }
    scene.SetStringWx(xn::SceneLightMap, c.Part().GetPathWx(xn::ActionPartPath), kSetChanged);
}

// Int 0 fades the markers in (not in a skipped cutscene), any other Int out,
// over AltInt milliseconds; the new state shows in this frame.
void ShowHideSnoopAnimations(TPartContext& c) {
    TGameState* state = GetGameState();
    THScene* shown = state != nullptr ? state->GetActiveScene() : nullptr;
    if (shown == nullptr) return;
    const bool show = c.Int(xn::ActionPartInt) == 0;
    if (!show || !c.skip) shown->ShowSnoopMarkers(show, c.Int(xn::ActionPartAltInt));
    shown->UpdateSnoop(0);
}

// Int 0 shows; the editor offers 1 for hiding.
constexpr TPartChoice kShowOrHide[] = {{0, L"Show"}, {1, L"Hide"}};
constexpr TPartChoices kSnoopChoices[] = {{xn::ActionPartInt, kShowOrHide}};

} // namespace

void AddSceneObjectParts(TPartTable& table) {
    using namespace linkkind;
    SetCase(table, ac::MoveObject, MoveObject, L"Move object", {&kSceneObject});
    SetCase(table, ac::MoveObjectTo, MoveObjectTo, L"Move object to", {&kSceneObject});
    SetCase(table, ac::SetLightmap, SetLightmap, L"Set light map", {&kScene});
    SetCase(table, ac::ShowHideSnoopAnimations, ShowHideSnoopAnimations, L"Show or hide snoop animations");
    SetChoices(table, ac::ShowHideSnoopAnimations, kSnoopChoices);
}
