// Snoop markers: on request every object and character of the scene that has
// a snoop animation shows it over itself, fading in together; hidden, they
// fade out and the objects' markers go (characters keep theirs, at alpha 0,
// until the next show). A fade that is reversed half-way turns back from
// the alpha it reached, over the part of the time that alpha stands for.

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/THScene.h"

namespace {

// The marker animation on the entity; null when it does not start.
TCAnimation* StartMarker(const TTesObjRef& animation, uint32_t entity) {
    if (animation.IsEmpty()) return nullptr;
    return StartAnimation(animation, int64_t(entity), false, -1, 100.0f);
}

} // namespace

void TGScene::ShowSnoopMarkers(bool show, int32_t milliseconds) {
    TSnoopFade& fade = m_snoop;
    if (show && (fade.state == kSnoopOff || fade.state == kSnoopFadingOut)) {
        const bool turning = fade.state == kSnoopFadingOut && fade.elapsed < fade.duration;
        fade.from = turning ? fade.alpha : 0.0f;
        fade.to = 1.0f;
        fade.duration = turning ? int32_t(float(milliseconds) * (1.0f - fade.alpha)) : milliseconds;
        fade.state = kSnoopFadingIn;
        fade.elapsed = 0;
        StartSnoopAnimations();
        return;
    }
    if (!show && (fade.state == kSnoopFadingIn || fade.state == kSnoopShown)) {
        const bool turning = fade.state == kSnoopFadingIn && fade.elapsed < fade.duration;
        fade.from = turning ? fade.alpha : 1.0f;
        fade.to = 0.0f;
        fade.duration = turning ? int32_t(float(milliseconds) * fade.alpha) : milliseconds;
        fade.state = kSnoopFadingOut;
        fade.elapsed = 0;
    }
}

void TGScene::StartSnoopAnimations() {
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const std::unique_ptr<TObject>& object : m_objects) {
        const uint32_t entity = object->GetEntity();
        if (registry.Find<RSnoop>(entity) != nullptr) continue;
        TCAnimation* marker = StartMarker(object->GetLink(xn::ObjectSnoopAnimation), entity);
        if (marker == nullptr) continue;
        const wxPoint& offset = object->GetPoint(xn::ObjectSnoopAnimationPos);
        registry.Emplace(entity, RSnoop{0.0f, offset.x, offset.y, marker});
    }
    for (TGCharacter* character : m_characters) {
        const uint32_t entity = character->GetEntity();
        if (registry.Find<RSnoop>(entity) != nullptr) continue;
        TCAnimation* marker = StartMarker(character->GetLink(xn::CharacterSnoopAnimation), entity);
        if (marker == nullptr) continue;
        const TRect size = character->GetAnimationSize();
        const wxPoint& extra = character->GetPoint(xn::CharacterSnoopAnimationOffsetPos);
        registry.Emplace(entity, RSnoop{0.0f, size.x + size.width / 2 + extra.x,
                                        size.y + size.height / 2 + extra.y, marker});
    }
}

void TGScene::UpdateSnoop(int32_t milliseconds) {
    TSnoopFade& fade = m_snoop;
    if (fade.alpha != fade.to) {
        fade.elapsed += milliseconds;
        fade.alpha = fade.elapsed < fade.duration && fade.duration != 0
                         ? fade.from + (fade.to - fade.from) * float(fade.elapsed) / float(fade.duration)
                         : fade.to;
        TEntityRegistry& registry = TEntityRegistry::Get();
        TComponentPool<RSnoop>* markers = registry.Assure<RSnoop>();
        for (size_t i = 0; i < markers->Size(); ++i)
            markers->RecordAt(i).alpha = fade.alpha;
        if (fade.alpha != fade.to) return;
    }
    if (fade.state == kSnoopFadingIn) fade.state = kSnoopShown;
    if (fade.state != kSnoopFadingOut) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const std::unique_ptr<TObject>& object : m_objects)
        registry.Remove<RSnoop>(object->GetEntity());
    fade.state = kSnoopOff;
}
