// The per-frame Update: finished sounds go in two steps, fades run on the
// frame time, and the volume settings act through the volume strips.

#include "SoundSystemSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/Clock.h"
#include "sound/bus/AudioMixer.h"

#include <cmath>

namespace {

using soundtest::SoundSystemTest;

TEST_F(SoundSystemTest, AnEndedSoundIsMarkedByOneUpdateAndDeletedByTheNext) {
    const int32_t id = sound->PlaySound(Tone("short.wav", 0.05), TTesObjRef(), 0, 0, false, kSoundEffect, 0, 0);
    ASSERT_GE(id, 0);
    // The wait ends at either outcome, so a missing item is never dereferenced. The assert after
    // it then shows that the mark came first and that no single update both marked and deleted the
    // sound.
    ASSERT_TRUE(UpdateUntil([&] { return Item(id) == nullptr || Item(id)->removed; }));
    ASSERT_NE(Item(id), nullptr);
    EXPECT_FALSE(sound->IsSoundPlaying(id)) << "lookups pass over it";
    sound->Update();
    EXPECT_EQ(Item(id), nullptr);
}

TEST_F(SoundSystemTest, AKeptWalkSoundIsNeverMarkedAtItsEnd) {
    const int32_t id = sound->PlaySound(Tone("step.wav", 0.05), TTesObjRef(), 0, 0, false, kSoundWalk, 0, 0);
    ASSERT_TRUE(UpdateUntil([&] { return Item(id)->voice->HasEnded(); }));
    // Two updates are enough to mark and delete an ordinary ended sound, so surviving both shows
    // that a walk sound is exempt.
    sound->Update();
    sound->Update();
    ASSERT_NE(Item(id), nullptr);
    EXPECT_FALSE(Item(id)->removed);
}

TEST_F(SoundSystemTest, AFadeToSilenceDeletesTheSoundAtTheUpdateThatReachesItsEnd) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    const uint64_t start = GetTicksMs();
    // Fades run on the frame time, so an update directly before the fade keeps the time spent
    // making the tone out of its length.
    sound->Update();
    sound->FadeSound(id, 1000, -100, false);
    uint64_t lastWithSound = start;
    // The 3000 ms limit turns a fade that never ends into a failed check instead of a hang.
    // lastWithSound is taken before the sleep and so marks the last moment the item was seen, near
    // 1000 ms with steps of 50.
    while (Item(id) != nullptr && GetTicksMs() - start < 3000) {
        lastWithSound = GetTicksMs();
        SleepMs(50);
        sound->Update();
    }
    EXPECT_EQ(Item(id), nullptr);
    EXPECT_LT(lastWithSound - start, 1100u) << "it was there until about 1000 ms";
    EXPECT_GE(GetTicksMs() - start, 1000u);
}

TEST_F(SoundSystemTest, AFadeOverNoTimeEndsAtTheNextUpdate) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    // A length of 0 is valid: the next update already counts as past the end.
    sound->FadeSound(id, 0, -100, false);
    sound->Update();
    EXPECT_EQ(Item(id), nullptr);
}

// The factor is relative to the sound's volume: a sound at -6 dB starts its
// fade where it is, not at a quarter.
TEST_F(SoundSystemTest, AFadeStartsAtTheSoundsLevel) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 3.0), TTesObjRef(), -6, 0, true, kSoundEffect, 0, 0);
    sound->Update();
    // Ten seconds make the progress of one update negligible, so the gain stays about 0.501.
    // Counting the volume twice would give 0.501 * 0.501 = 0.25.
    sound->FadeSound(id, 10000, -100, false);
    sound->Update();
    EXPECT_NEAR(Item(id)->voice->gain, 0.50, 0.01);
    // With true as the last argument the target becomes the volume at once, 100 percent, and a
    // start factor of 0.5 makes up for it, so the level heard does not jump.
    sound->FadeSound(id, 10000, 0, true);
    EXPECT_EQ(Item(id)->fadeStart, 0.5f);
    EXPECT_EQ(Item(id)->volumePercent, 100.0f);
}

TEST_F(SoundSystemTest, AFadeThatKeepsItsVolumeEndsWithTheLevelAsVolume) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    sound->FadeSound(id, 0, -6, true);
    sound->Update();
    ASSERT_NE(Item(id), nullptr);
    EXPECT_EQ(sound->GetSoundItemVolume(id), 50);
    // The level has moved from the factor into the volume; a factor left at 0.5 would count it
    // twice and give 0.25.
    EXPECT_EQ(Item(id)->fadeFactor, 1.0f);
    EXPECT_FALSE(Item(id)->fading);
}

TEST_F(SoundSystemTest, FadingOutTheSoundsLeavesTheMusic) {
    const int32_t music = sound->PlaySound(Tone("m.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0);
    const int32_t effect = sound->PlaySound(Tone("e.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    sound->FadeOutSounds(0, 0);
    sound->Update();
    EXPECT_NE(Item(music), nullptr);
    EXPECT_EQ(Item(effect), nullptr);
}

// A game with a strip of that name among its mixer links.
struct GameWithStrip {
    explicit GameWithStrip(const char* name) {
        strip = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
        strip.SetName(TUtf8String::FromCStr(name));
        strip.SetInt(xn::AudioBusType, 1, kSetQuiet);
    }
    // Declared before strip, so it is built first and outlives the reference into it.
    TTessarlineGame root;
    TTesObjRef strip;
};

TEST_F(SoundSystemTest, TheMusicVolumeSetsItsStripInDecibels) {
    GameWithStrip game("eMusicVolume");
    sound->LoadSettings(game.root);
    soundengine::AudioMixer* strip = sound->ResolveOutputBus(TTesObjRef(), kSoundMusic);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name, "eMusicVolume");
    EXPECT_EQ(sound->ResolveOutputBus(TTesObjRef(), kSoundEffect), nullptr) << "no sound strip";
    sound->SetVolumes(50, -1, -1, -1, -1);
    sound->Update();
    // -6.93 is 10 * ln(0.5), not the -6.02 of 20 * log10(0.5). The gain follows from it as
    // 10^(-6.93/20) = 0.45, a little under half.
    EXPECT_NEAR(strip->volume, -6.93, 0.01);
    EXPECT_NEAR(strip->effectiveGain, 0.45, 0.001);
    sound->SetVolumes(100, -1, -1, -1, -1);
    sound->Update();
    EXPECT_EQ(strip->volume, 0.0f);
}

TEST_F(SoundSystemTest, MusicPlaysThroughItsVolumeStrip) {
    GameWithStrip game("eMusicVolume");
    // Loading comes before the start because it drops the sounds already there.
    sound->LoadSettings(game.root);
    const int32_t id = sound->PlaySound(Tone("m.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0);
    ASSERT_NE(Item(id), nullptr);
    EXPECT_EQ(Item(id)->outputMixer, sound->ResolveOutputBus(TTesObjRef(), kSoundMusic));
    EXPECT_EQ(Item(id)->voice->mixer, Item(id)->outputMixer);
}

TEST_F(SoundSystemTest, LoadingSettingsDropsEverySound) {
    sound->PlaySound(Tone("m.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    GameWithStrip game("eSoundVolume");
    sound->LoadSettings(game.root);
    EXPECT_TRUE(sound->GetSoundItems().empty());
    EXPECT_NE(sound->ResolveOutputBus(TTesObjRef(), kSoundWalk), nullptr) << "walk sounds share the sound strip";
}

} // namespace
