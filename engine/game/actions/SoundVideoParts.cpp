// The built-in parts that play, change, fade and stop sounds and the scene
// music, set the volume classes, route a character's sounds, fade audio
// containers and play full-screen videos. None of them sounds or shows in
// skip mode; the skip preamble ends what such parts started before.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "sound/TSoundFFMPEG.h"

#include <algorithm>

// Named, so that the unity build keeps these helpers apart from the other
// part files'.
namespace soundvideoparts {
namespace {
// The value passed as the kind to PlaySound: both sound effect parts use this one, and SetMusic
// uses the one below.
constexpr int32_t kSoundEffectKind = 1;
constexpr int32_t kMusicKind = 0;

// Null without a game state, or when that state has no sound object, so each caller tests the
// result before using it.
TSoundFFMPEG* Sound() {
    TGameState* state = GetGameState();
    return state != nullptr ? state->GetSound() : nullptr;
}

TTesObjRef ActiveScene() {
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetActiveScene() == nullptr) return TTesObjRef();
    return state->GetActiveScene()->GetDataObject();
}

// Compares with the path stored in the active scene, not with what is heard at the moment. Without
// an active scene the answer is false.
bool IsActiveSceneMusic(const wxString& path) {
    const TTesObjRef scene = ActiveScene();
    return !scene.IsEmpty() && path == scene.GetPathWx(xn::SceneBackgroundMusic);
}

wxString PartPath(const TPartContext& c) {
    return c.Part().GetPathWx(xn::ActionPartPath);
}

// With AltInt2 1 the part runs again each frame: the first run starts the sound and sets the
// started flag, later runs only test whether it still plays. With any other AltInt2 the action
// goes straight on.
void PlaySound(TPartContext& c) {
    if (c.skip) return;
    TSoundFFMPEG* sound = Sound();
    if (sound == nullptr) return;
    const bool wait = c.Int(xn::ActionPartAltInt2) == 1;
    const wxString path = PartPath(c);
    if (wait && c.Started()) {
        // The test is by path, so another playing sound with the same path also prolongs the wait.
        if (sound->IsSoundPlayingByPath(path)) {
            c.wait = true;
            return;
        }
        c.SetStarted(false);
        return;
    }
    const int32_t id = sound->PlaySound(path, c.Link(xn::ActionPartLink), float(c.Int(xn::ActionPartInt)),
                                        c.Int(xn::ActionPartAltInt), false, kSoundEffectKind, 0, 0);
    // A sound that did not start (id -1) must not set the started flag; the action then goes on at
    // once.
    if (id == -1 || !wait) return;
    c.Active().SetInt(xn::ActionSavedValue, id, kSetChanged);
    c.SetStarted(true);
    c.wait = true;
}

void PlayLoopedSound(TPartContext& c) {
    if (c.skip || Sound() == nullptr) return;
    Sound()->PlaySound(PartPath(c), c.Link(xn::ActionPartLink), float(c.Int(xn::ActionPartInt)),
                       c.Int(xn::ActionPartAltInt), true, kSoundEffectKind, 0, 0);
}

// Has no skip test, so the sound is stopped in a skipped cutscene too.
void StopSound(TPartContext& c) {
    if (Sound() != nullptr) Sound()->StopSoundByPath(PartPath(c));
}

// An empty link means the active scene. The values are stored in the scene in every case, but
// music is started only if that scene is the active one, and not while skipping.
void SetMusic(TPartContext& c) {
    TTesObjRef scene = c.Link(xn::ActionPartLink);
    if (scene.IsEmpty()) scene = ActiveScene();
    if (scene.IsEmpty()) return;
    // Written before the path comparison below, so volume and balance are stored even when a
    // skipped part names the music the scene already has.
    scene.SetInt(xn::SceneMusicVolume, c.Int(xn::ActionPartInt), kSetQuiet);
    scene.SetInt(xn::SceneMusicBalance, c.Int(xn::ActionPartAltInt), kSetQuiet);
    const wxString path = PartPath(c);
    if (c.skip) {
        if (path == scene.GetPathWx(xn::SceneBackgroundMusic)) return;
        // Each scene is recorded once, however many skipped parts change its music.
        if (c.record != nullptr && std::find(c.record->MusicScenes.begin(), c.record->MusicScenes.end(), scene) ==
                                       c.record->MusicScenes.end())
            c.record->MusicScenes.push_back(scene);
        scene.SetStringWx(xn::SceneBackgroundMusic, path, kSetQuiet);
        return;
    }
    scene.SetStringWx(xn::SceneBackgroundMusic, path, kSetQuiet);
    if (!SameObject(scene, ActiveScene()) || Sound() == nullptr) return;
    Sound()->PlaySound(scene.GetPathWx(xn::SceneBackgroundMusic), TTesObjRef(),
                       float(scene.GetInt(xn::SceneMusicVolume)), scene.GetInt(xn::SceneMusicBalance), false,
                       kMusicKind, c.Int(xn::ActionPartAltInt2), 0);
}

void ChangeSoundSettings(TPartContext& c) {
    TSoundFFMPEG* sound = Sound();
    if (sound == nullptr) return;
    const wxString path = PartPath(c);
    const int32_t volume = c.Int(xn::ActionPartInt), balance = c.Int(xn::ActionPartAltInt);
    // Music of the active scene is passed on as looping; any other sound keeps the loop state it
    // has now.
    if (IsActiveSceneMusic(path)) {
        sound->SetSoundPropertiesByPath(path, volume, balance, 0, true, 0);
        return;
    }
    const int32_t id = sound->GetSoundId(path);
    // GetSoundLoop is asked only for a valid id; a path without a sound gives loop false.
    const bool loop = id != -1 && sound->GetSoundLoop(id);
    sound->SetSoundPropertiesByPath(path, volume, balance, 0, loop, 0);
}

// The next part starts a scene or character change: the video's sounds
// would not fit what follows it.
bool ChangeFollows(const TPartContext& c) {
    // Only the directly following entry counts. For the last part, say position 4 of 5, next is 5
    // and the answer is false. In a part run through RunActionPart, position is that of the outer
    // part, so the entry after the outer one is tested.
    const size_t next = size_t(c.position) + 1;
    if (next >= c.parts.size()) return false;
    const int32_t command = c.parts[next].GetInt(xn::ActionPartCommand);
    return command == ac::ChangeScene || command == ac::ChangeCharacter || command == ac::ShowScene ||
           command == ac::ShowCharacter;
}

void PlayVideo(TPartContext& c) {
    if (c.skip) return;
    TGameState* state = GetGameState();
    if (state == nullptr) return;
    // The flag tells this part's own video from one started elsewhere: once its own has ended, the
    // part clears the flag and lets the action go on.
    if (c.Started()) {
        if (state->IsVideoPlaying()) {
            c.wait = true;
            return;
        }
        c.SetStarted(false);
        return;
    }
    // Another video still plays. The part waits without setting the started flag, so that a later
    // frame starts its own video.
    if (state->IsVideoPlaying()) {
        c.wait = true;
        return;
    }
    int32_t mode = c.Int(xn::ActionPartAltInt);
    // AltInt 0 leaves the choice to the next part: 3 before a scene or character change, else 1.
    // Other values are passed on as they are.
    if (mode == 0) mode = ChangeFollows(c) ? 3 : 1;
    state->PlayAVI(PartPath(c), c.Int(xn::ActionPartInt) != 0, mode);
    // Also when it did not start: the next run finds no video and goes on.
    c.SetStarted(true);
    c.wait = true;
}

// Keeps no started flag: the path is tested afresh each frame, and the action goes on in the first
// frame without such a sound.
void WaitonSound(TPartContext& c) {
    if (c.skip || Sound() == nullptr) return;
    if (Sound()->IsSoundPlayingByPath(PartPath(c))) c.wait = true;
}

// Classes by Int: 0 sound, 1 music, 2 speech, 3 movie, 4 global.
void SetVolume(TPartContext& c) {
    TSoundFFMPEG* sound = Sound();
    const int32_t kind = c.Int(xn::ActionPartInt);
    if (sound == nullptr || kind < 0 || kind > 4) return;
    const int32_t current[] = {sound->GetSoundVolume(), sound->GetMusicVolume(), sound->GetSpeechVolume(),
                               sound->GetMovieVolume(), sound->GetGlobalVolume()};
    int32_t value = current[kind];
    const int32_t amount = c.Int(xn::ActionPartAltInt2);
    // AltInt 0 sets the amount, 1 adds it, 2 subtracts it; other values send the current volume
    // again.
    switch (c.Int(xn::ActionPartAltInt)) {
    case 0:
        value = amount;
        break;
    case 1:
        value += amount;
        break;
    case 2:
        value -= amount;
        break;
    default:
        break;
    }
    // For example, 90 raised by 25 gives 115 and is stored as 100.
    value = std::clamp(value, 0, 100);
    // SetVolumes takes music, sound, speech, movie, global.
    uint64_t volumes[5] = {uint64_t(-1), uint64_t(-1), uint64_t(-1), uint64_t(-1), uint64_t(-1)};
    // Maps the part's class to its argument place, as sound and music are swapped between the two
    // orders. Music at 80 lowered by 30: kind 1 goes to place 0, so volumes[0] is 50 and the other
    // four stay uint64_t(-1).
    static const int32_t place[] = {1, 0, 2, 3, 4};
    volumes[place[kind]] = uint64_t(value);
    sound->SetVolumes(volumes[0], volumes[1], volumes[2], volumes[3], volumes[4]);
}

void FadeSound(TPartContext& c) {
    TSoundFFMPEG* sound = Sound();
    if (sound == nullptr) return;
    const wxString path = PartPath(c);
    const int32_t id = sound->GetSoundId(path);
    if (id == -1) return;
    const int32_t volume = c.Int(xn::ActionPartInt);
    // The fade runs on while the action continues. In skip mode the final volume is set at once
    // and the balance is kept.
    if (!c.skip) {
        sound->FadeSound(id, c.Int(xn::ActionPartAltInt), float(volume), false);
        return;
    }
    sound->SetSoundProperties(id, volume, sound->GetSoundBalance(id), 0, IsActiveSceneMusic(path), 0);
}

void SetOutputBus(TPartContext& c) {
    const TTesObjRef bus = c.Link(xn::ActionPartLink);
    // An empty bus link changes nothing, so this part cannot clear a character's bus.
    if (bus.IsEmpty()) return;
    TTesObjRef character = c.Link(xn::ActionPartAltLink);
    if (character.IsEmpty()) character = c.game.GetLink(xn::GameCurrentCharacter);
    character.SetLink(xn::CharacterAudioBus, bus, true);
}

void FadeBus(TPartContext& c) {
    const TTesObjRef bus = c.Link(xn::ActionPartLink);
    TSoundFFMPEG* sound = Sound();
    if (bus.IsEmpty() || sound == nullptr) return;
    // A negative duration counts as 0.
    const int32_t ms = std::max(0, c.Int(xn::ActionPartAltInt)), curve = c.Int(xn::ActionPartAltInt2);
    if (c.Int(xn::ActionPartInt) == 0)
        sound->StartBus(bus, curve, ms);
    else
        sound->StopBus(bus, curve, ms);
}

} // namespace
} // namespace soundvideoparts

// The first list of kinds belongs to the part's link, the second to its alternative link, as
// SetOutputBus reads them: bus first, then character.
void AddSoundVideoParts(TPartTable& table) {
    using namespace linkkind;
    using namespace soundvideoparts;
    SetCase(table, ac::PlaySound, PlaySound, L"Play sound", {&kCharacter, &kAudioBus});
    SetCase(table, ac::SetMusic, SetMusic, L"Set music", {&kScene});
    SetCase(table, ac::PlayVideo, PlayVideo, L"Play video");
    SetCase(table, ac::PlayLoopedSound, PlayLoopedSound, L"Play looped sound", {&kCharacter, &kAudioBus});
    SetCase(table, ac::StopSound, StopSound, L"Stop sound");
    SetCase(table, ac::ChangeSoundSettings, ChangeSoundSettings, L"Change sound settings");
    SetCase(table, ac::WaitonSound, WaitonSound, L"Wait on sound");
    SetCase(table, ac::SetVolume, SetVolume, L"Set volume");
    SetCase(table, ac::FadeSound, FadeSound, L"Fade sound");
    SetCase(table, ac::SetOutputBus, SetOutputBus, L"Set output bus", {&kAudioBus}, {&kCharacter});
    SetCase(table, ac::FadeBus, FadeBus, L"Fade bus", {&kAudioBus});
}
