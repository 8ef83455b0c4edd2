// A character's walking sound: it loops while the character walks on the
// shown scene, from the side of the screen where it walks and softer the
// smaller it is drawn, and stops when it stands, talks or leaves the scene.

#include "game/objects/TGCharacter.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/services/TGameState.h"
#include "game/services/TSceneChanges.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kWalkSoundKind = 3;
// The level of a character of no size: silent in all but name.
constexpr float kSilentDb = -100.0f;

struct TWalkLevel {
    float volumeDb;
    int32_t balance;
};

// Balance -100 at the screen's left edge, 0 in its middle, 100 at its right
// edge; the volume in whole decibels of the size (0 at full size, -6 at half).
TWalkLevel WalkLevelOf(const TGCharacter& character) {
    TWalkLevel level{0.0f, 0};
    TGameState* state = GetGameState();
    TSceneChanges* changes = GetSceneChanges();
    if (state == nullptr || changes == nullptr) return level;
    int32_t width = 0, height = 0;
    state->GetScreenSize(width, height);
    float x = float(character.GetPosition().x);
    if (const int32_t scene = changes->GetActiveSceneEntity(); scene >= 0)
        if (const RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(uint32_t(scene)))
            x -= scroll->x;
    if (width > 0) {
        x = std::clamp(x, 0.0f, float(width));
        level.balance = int32_t(x / (float(width) * 0.5f) * 100.0f - 100.0f);
    }
    const float size = character.GetFloat(xn::CharacterSize);
    const float factor = size > 100.0f ? 1.0f : size / 100.0f;
    level.volumeDb = factor > 0.0f ? std::trunc(20.0f * std::log10(factor)) : kSilentDb;
    return level;
}

} // namespace

void TGCharacter::UpdateWalkingSound() {
    const bool walking = m_state == kStateWalking && !m_walkingSound.IsEmpty() && IsOnCurrentScene();
    if (!walking) {
        StopWalkingSound();
        return;
    }
    if (m_walkingSoundPlaying) return;
    TSoundFFMPEG* sound = GetSoundSystem();
    if (sound == nullptr) return;
    const TWalkLevel level = WalkLevelOf(*this);
    sound->PlaySound(m_walkingSound, TTesObjRef(), level.volumeDb, level.balance, true, kWalkSoundKind, 0, 0);
    m_walkingSoundPlaying = true;
}

void TGCharacter::StopWalkingSound() {
    if (!m_walkingSoundPlaying) return;
    m_walkingSoundPlaying = false;
    if (TSoundFFMPEG* sound = GetSoundSystem()) sound->StopSoundByPath(m_walkingSound);
}

void TGCharacter::UpdateWalkingSoundBalance() {
    TSoundFFMPEG* sound = GetSoundSystem();
    if (sound == nullptr || !m_walkingSoundPlaying) return;
    const TWalkLevel level = WalkLevelOf(*this);
    sound->SetSoundPropertiesByPath(m_walkingSound, int32_t(level.volumeDb), level.balance, kWalkSoundKind,
                                    true, 0);
}

void TGCharacter::SetWalkingSound(const wxString& path) {
    StopWalkingSound();
    m_walkingSound = path;
    UpdateWalkingSound();
}
