// The built-in parts that show and hide animations and wait for them: scene
// animations start on their owner's entity, outfit animations are played by
// their character.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/services/TRunningInstances.h"

// Named, so that the unity build keeps these helpers apart from the other
// part files'.
namespace animationparts {
namespace {

// The emptiness test comes first, so Get() is called only on a filled reference; an empty one
// belongs to no table.
bool IsOfTable(const TTesObjRef& object, int32_t table) {
    return !object.IsEmpty() && object.Get()->GetTableIndex() == table;
}

// The character that wears the outfit an animation belongs to; null for
// any other animation.
TGCharacter* OutfitCharacter(const TTesObjRef& animation) {
    const TTesObjRef outfit = animation.GetParent();
    TRunningInstances* instances = GetRunningInstances();
    if (!IsOfTable(outfit, eOutfits) || instances == nullptr) return nullptr;
    return instances->FindCharacterOrNull(outfit.GetParent());
}

// Takes one of two routes. An outfit animation is played by the character wearing the outfit, and
// nothing starts when that character is not running. Any other animation starts on its parent's
// entity, unless it is running already.
void PlayAnimation(const TTesObjRef& animation, bool reverse) {
    TCAnimation* started = nullptr;
    if (IsOfTable(animation.GetParent(), eOutfits)) {
        if (TGCharacter* character = OutfitCharacter(animation))
            started = character->PlayAnimation(animation, kAnimCharacter, reverse, -1);
    } else if (FindRunningAnimation(animation) == nullptr) {
        TRunningInstances* instances = GetRunningInstances();
        // -1 stands for no entity. The animation is still started then, but the notice below is
        // sent only for an entity of 0 or more.
        const int32_t entity =
            instances != nullptr ? instances->GetEntityOfObject(animation.GetParent()) : -1;
        started = StartAnimation(animation, entity, reverse, -1, 100.0f);
        if (started != nullptr && entity >= 0) SendAnimationStarted(uint32_t(entity), started);
    }
    // Both routes meet here. The mark goes on the active object of the started animation, not on
    // the data object the part links to.
    if (started != nullptr)
        TTesObjRef(started->GetActiveObject()).SetBool(xn::AnimationStartedByUser, true, kSetQuiet);
}

bool IsPlayingActionAnimation(const TTesObjRef& character) {
    return character.GetInt(xn::CharacterAnimState) == kAnimCharacter;
}

// A character is busy only while it plays an action animation. An empty link or an object of
// another table is never busy, so waiting on it ends at once.
bool IsAnimationBusy(const TTesObjRef& object) {
    if (IsOfTable(object, eAnimations)) return IsAnimationActive(object);
    if (IsOfTable(object, eCharacters)) return IsPlayingActionAnimation(object);
    return false;
}

void StopOrHideAnimation(const TTesObjRef& animation) {
    if (animation.IsEmpty()) return;
    if (!IsOfTable(animation.GetParent(), eOutfits)) {
        HideAnimation(animation);
        return;
    }
    TGCharacter* character = OutfitCharacter(animation);
    if (character == nullptr || !IsPlayingActionAnimation(*character)) return;
    // The character may have moved on to another animation since, so it is stopped only when its
    // current one was made from the animation named here.
    const TCAnimation* current = character->GetCurrentAnimation();
    if (current == nullptr || !SameObject(current->GetActiveObject().GetLink(xn::AnimationSavedObject), animation))
        return;
    character->StopAnimation(0);
    character->UpdateAnimation();
}

// A nonzero Int stops or hides and is done in one pass. Int 0 shows, and with AltInt2 set the part
// is run over several passes, with the started mark telling the first from the later ones.
void ShowHideAnimation(TPartContext& c) {
    const TTesObjRef target = c.Link(xn::ActionPartLink);
    if (c.Int(xn::ActionPartInt) != 0) {
        if (IsOfTable(target, eAnimations)) {
            StopOrHideAnimation(target);
        } else if (IsOfTable(target, eCharacters) && IsPlayingActionAnimation(target)) {
            TRunningInstances* instances = GetRunningInstances();
            if (TGCharacter* character =
                    instances != nullptr ? instances->FindCharacterOrNull(target) : nullptr)
                character->StopAnimation(0);
        }
        return;
    }
    // A skip shows nothing and drops the mark, so the next run of this part begins afresh.
    if (c.skip) {
        c.SetStarted(false);
        return;
    }
    const bool wait = c.Int(xn::ActionPartAltInt2) != 0;
    // With waiting, the first pass plays and sets the mark; later passes go straight to the busy
    // test. Without this check each pass would play the animation again.
    if (!wait || !c.Started()) {
        PlayAnimation(target, c.Int(xn::ActionPartAltInt) == 1);
        if (!wait) return;
        c.SetStarted(true);
    }
    // Asked in the starting pass too, so an animation that did not start does not hold the action
    // up.
    if (IsAnimationBusy(target)) {
        c.wait = true;
        return;
    }
    c.SetStarted(false);
}

// Keeps no mark of its own: each pass asks again, and an animation that has already ended causes
// no wait.
void WaitonAnimation(TPartContext& c) {
    if (c.skip) return;
    if (IsAnimationBusy(c.Link(xn::ActionPartLink))) c.wait = true;
}

} // namespace
} // namespace animationparts

void AddAnimationParts(TPartTable& table) {
    using namespace linkkind;
    using namespace animationparts;
    SetCase(table, ac::ShowHideAnimation, ShowHideAnimation, L"Show or hide animation",
            {&kAnimation, &kCharacter});
    SetCase(table, ac::WaitonAnimation, WaitonAnimation, L"Wait on animation", {&kAnimation, &kCharacter});
}
