// The sound system's items: music, kept walk sounds, properties, pausing,
// muting, stopping and the signals.

#include "SoundSystemSupport.h"
#include "data/store/TTesObjRef.h"
#include "platform/tests/LogCapture.h"

namespace {

using soundtest::SoundSystemTest;

// The -1 here means that nothing new was started, not that something failed: a request for the
// track already playing is turned down and its item stays.
TEST_F(SoundSystemTest, TheSameMusicAgainPlaysOn) {
    const wxString music = Tone("music.wav", 2.0);
    const int32_t id = sound->PlaySound(music, TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0);
    ASSERT_GE(id, 0);
    EXPECT_EQ(sound->PlaySound(music, TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0), -1);
    // Only the part before the first '#' names the music.
    EXPECT_EQ(sound->PlaySound(music + L"#s#001#", TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0), -1);
    EXPECT_EQ(sound->GetSoundItems().size(), 1u);
    EXPECT_TRUE(sound->IsSoundPlaying(id));
}

// Replacing music is a crossfade: for a while both items exist, the old one falling and the new
// one rising, and the end of the fade removes the old one.
TEST_F(SoundSystemTest, NewMusicFadesTheOldOutAndDeletesIt) {
    const int32_t old = sound->PlaySound(Tone("old.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0);
    const int32_t fresh = sound->PlaySound(Tone("new.wav", 3.0), TTesObjRef(), 0, 0, true, kSoundMusic, 200, 0);
    ASSERT_GE(fresh, 0);
    ASSERT_NE(Item(old), nullptr);
    EXPECT_TRUE(Item(old)->fading);
    // fadeEnd is a linear factor, not decibels: -100 dB is 10^(-100/20) = 0.00001, well under this
    // bound.
    EXPECT_LT(Item(old)->fadeEnd, 0.0001f) << "to -100 dB";
    EXPECT_TRUE(Item(fresh)->fading) << "the new music fades in";
    EXPECT_EQ(Item(fresh)->fadeStart, 0.0f);
    EXPECT_TRUE(UpdateUntil([&] { return Item(old) == nullptr; }));
    EXPECT_NE(Item(fresh), nullptr);
}

TEST_F(SoundSystemTest, StopMusicFadesItAndForgetsItsPath) {
    const wxString music = Tone("music.wav", 3.0);
    const int32_t id = sound->PlaySound(music, TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0);
    ASSERT_TRUE(UpdateUntil([&] { return sound->IsSoundPlaying(id); }));
    sound->StopMusic(100);
    EXPECT_TRUE(Item(id)->fading);
    EXPECT_TRUE(UpdateUntil([&] { return Item(id) == nullptr; }));
    // If the path were still held as the current music, this start would answer -1 as a repeat.
    EXPECT_GE(sound->PlaySound(music, TTesObjRef(), 0, 0, true, kSoundMusic, 0, 0), 0) << "it may start again";
}

// Volumes go in as decibels and come back as percent of the linear level: -6 dB is 10^(-6/20) =
// 0.501, read back as 50. Balance is read in the unit it was given in, while the voice holds
// hundredths of it, 50 becoming 0.5.
TEST_F(SoundSystemTest, VolumeAndBalanceReadBackInPercent) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 1.0), TTesObjRef(), -6, 50, false, kSoundEffect, 0, 0);
    EXPECT_EQ(sound->GetSoundItemVolume(id), 50);
    EXPECT_EQ(sound->GetSoundBalance(id), 50);
    EXPECT_EQ(Item(id)->voice->pan, 0.5f);
    EXPECT_TRUE(sound->SetSoundProperties(id, 10, 0, 0, false, 0));
    EXPECT_EQ(Item(id)->volumeDb, 0.0f);
    EXPECT_EQ(sound->GetSoundItemVolume(id), 100);
    // Both values lie below their ranges, so -150 dB is cut to -100 dB and a balance of -300 to
    // -100, just as 10 dB was cut to 0 above.
    EXPECT_TRUE(sound->SetSoundProperties(id, -150, -300, 0, true, 0));
    EXPECT_EQ(Item(id)->volumeDb, -100.0f);
    EXPECT_EQ(sound->GetSoundBalance(id), -100);
    EXPECT_TRUE(sound->GetSoundLoop(id));
    EXPECT_FALSE(sound->SetSoundProperties(id + 1000, 0, 0, 0, false, 0));
}

// A walk sound stopped by path keeps its item, marked as stopped, and the next start of that path
// revives the item under its old id instead of making a second one.
TEST_F(SoundSystemTest, AWalkSoundStoppedByPathIsKeptAndReused) {
    const wxString walk = Tone("steps.wav", 1.0);
    const int32_t id = sound->PlaySound(walk, TTesObjRef(), 0, 0, true, kSoundWalk, 0, 0);
    ASSERT_GE(id, 0);
    sound->StopSoundByPath(walk);
    ASSERT_EQ(sound->GetSoundItems().size(), 1u);
    EXPECT_TRUE(Item(id)->stopped);
    EXPECT_EQ(sound->GetSoundId(walk), -1) << "lookups pass over a kept sound";
    std::vector<wxString> lines;
    sound->ListSounds(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], wxString(L"Volume: 100, Balance: 0, Paused: False, Stopped: True"));
    EXPECT_EQ(lines[3], wxString(L"Streamed: False"));
    EXPECT_EQ(sound->PlaySound(walk, TTesObjRef(), 0, 0, true, kSoundWalk, 0, 0), id);
    EXPECT_FALSE(Item(id)->stopped);
    EXPECT_TRUE(sound->StopSound(id)) << "a kept sound stopped by id stays too";
    EXPECT_EQ(sound->GetSoundItems().size(), 1u);
}

// No sound was started, so 77 names nothing. Volume, position and duration answer -1, which is no
// real value for them; balance answers 0, because -1 lies inside its range of -100 to 100.
TEST_F(SoundSystemTest, AnUnknownSoundAnswersEmpty) {
    EXPECT_FALSE(sound->ToggleSoundPause(77));
    EXPECT_FALSE(sound->StopSound(77));
    EXPECT_EQ(sound->GetSoundItemVolume(77), -1);
    EXPECT_EQ(sound->GetSoundPosition(77), -1);
    EXPECT_EQ(sound->GetSoundDuration(77), -1);
    EXPECT_EQ(sound->GetSoundBalance(77), 0);
    EXPECT_EQ(sound->GetSoundPath(77), wxString());
    EXPECT_FALSE(sound->IsSoundPaused(77));
    std::vector<wxString> lines;
    sound->ListSounds(lines);
    EXPECT_EQ(lines, std::vector<wxString>{wxString(L"No Loaded Sounds")});
}

TEST_F(SoundSystemTest, AFileThatCannotBeReadStartsNothing) {
    LogCapture log;
    // Only the name is formed; no Tone call writes the file, so opening it has to fail.
    const wxString missing = wxString::FromStdString(folder / "missing.wav");
    EXPECT_EQ(sound->PlaySound(missing, TTesObjRef(), 0, 0, false, kSoundEffect, 0, 0), -1);
    EXPECT_NE(log.Text().find("Failed to open soundfile '" + folder / "missing.wav" +
                              "'. Audio format is probably not supported or file is corrupt."),
              std::string::npos)
        << log.Text();
    EXPECT_TRUE(sound->GetSoundItems().empty());
}

TEST_F(SoundSystemTest, SoundOffStartsNothing) {
    sound->SetSoundOff();
    // Tone supplies a playable file, so the -1 comes from the switch and not from a missing file.
    EXPECT_EQ(sound->PlaySound(Tone("a.wav", 0.5), TTesObjRef(), 0, 0, false, kSoundEffect, 0, 0), -1);
}

// The arguments are music, sound, speech, movie and global volume, in that order. Each is judged
// by itself: -1 leaves its setting alone, so 0 can serve as a real value, as the second call
// shows.
TEST_F(SoundSystemTest, VolumeSettingsTakeOnlyPercentages) {
    sound->SetVolumes(150, -1, -1, -1, -1);
    EXPECT_EQ(sound->GetMusicVolume(), 100);
    EXPECT_EQ(sound->GetGlobalVolume(), 100);
    sound->SetVolumes(0, 10, 20, 30, 40);
    EXPECT_EQ(sound->GetMusicVolume(), 0);
    EXPECT_EQ(sound->GetSoundVolume(), 10);
    EXPECT_EQ(sound->GetSpeechVolume(), 20);
    EXPECT_EQ(sound->GetMovieVolume(), 30);
    EXPECT_EQ(sound->GetGlobalVolume(), 40);
}

// A pause made with true is not lifted by a resume with false; it takes a resume with true.
TEST_F(SoundSystemTest, AMarkedGlobalPauseHoldsUntilAForcedResume) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    sound->PauseAudio(true);
    EXPECT_TRUE(sound->IsSoundPaused(id));
    EXPECT_FALSE(sound->IsSoundPlaying(id));
    sound->ResumeAudio(false);
    EXPECT_TRUE(sound->IsSoundPaused(id));
    sound->ResumeAudio(true);
    EXPECT_FALSE(sound->IsSoundPaused(id));
    EXPECT_TRUE(UpdateUntil([&] { return sound->IsSoundPlaying(id); }));
    EXPECT_TRUE(sound->ToggleSoundPause(id));
    EXPECT_TRUE(sound->IsSoundPaused(id));
    EXPECT_EQ(sound->GetSoundPath(id).ToUtf8(), folder / "a.wav") << "a paused sound keeps its path";
}

TEST_F(SoundSystemTest, PausingByKindLeavesTheOtherKinds) {
    const int32_t effect = sound->PlaySound(Tone("a.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    const int32_t speech = sound->PlaySound(Tone("b.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundSpeech, 0, 0);
    sound->Pause(kSoundEffect, false);
    EXPECT_TRUE(sound->IsSoundPaused(effect));
    EXPECT_FALSE(sound->IsSoundPaused(speech));
    sound->Resume(kSoundEffect, false);
    EXPECT_FALSE(sound->IsSoundPaused(effect));
}

// Muting holds through the per-frame updates and fades, and for sounds that
// start while it holds.
TEST_F(SoundSystemTest, WhileMutedEverySoundIsSilentUntilUnmuted) {
    const int32_t id = sound->PlaySound(Tone("a.wav", 2.0), TTesObjRef(), -6, 0, true, kSoundEffect, 0, 0);
    sound->SetMuted(true);
    const int32_t later = sound->PlaySound(Tone("b.wav", 2.0), TTesObjRef(), 0, 0, true, kSoundEffect, 0, 0);
    // Pausing, resuming and updating are moments when a gain may be written anew; none of them may
    // bring the sound back while muted.
    sound->PauseSound(id, false);
    sound->ResumeSound(id, false);
    sound->Update();
    EXPECT_EQ(Item(id)->voice->gain, 0.0f);
    EXPECT_EQ(Item(later)->voice->gain, 0.0f);
    sound->SetMuted(false);
    // Unmuting acts at once, with no Update in between, and restores the sound's own level:
    // 10^(-6/20) = 0.501.
    EXPECT_NEAR(Item(id)->voice->gain, 0.501, 0.001);
    EXPECT_EQ(Item(later)->voice->gain, 1.0f);
}

// A play signal is answered with code 0x1000 and the new item's id as the value, so the value
// serves for lookups straight away.
TEST_F(SoundSystemTest, Signal0x1008PlaysAndAnswersWithTheNewId) {
    SoundSignal signal;
    signal.code = kSoundPlay;
    signal.path = Tone("speech.wav", 1.0);
    signal.volume = 0;
    signal.type = kSoundSpeech;
    SoundSignalResult result;
    sound->OnSignal(signal, result);
    EXPECT_EQ(result.code, 0x1000);
    ASSERT_NE(Item(result.value), nullptr);
    EXPECT_EQ(Item(result.value)->kind, kSoundSpeech);
    // The signal is reused with its path still set and no id put in, so the path has to tell which
    // sound is meant.
    signal.code = kSoundIsPlaying;
    EXPECT_TRUE(UpdateUntil([&] {
        sound->Message(signal, result);
        return result.value == 1;
    }));
    signal.code = 0x1011;
    // The result is filled with 5 beforehand, so that a code of 0 proves it was cleared and not
    // just left alone.
    result = {5, 5};
    sound->OnSignal(signal, result);
    EXPECT_EQ(result.code, 0);
    // 0x1002 takes its value from the volume field and 0x1001 reads it back: 1 goes in, 1 comes
    // out.
    signal.code = 0x1002;
    signal.volume = 1;
    sound->OnSignal(signal, result);
    signal.code = 0x1001;
    sound->OnSignal(signal, result);
    EXPECT_EQ(result.code, 0x1001);
    EXPECT_EQ(result.value, 1);
    signal.code = 0x1012;
    sound->OnSignal(signal, result);
    EXPECT_EQ(result.code, 0x1012);
    EXPECT_EQ(result.value, sound->HasAudioContext() ? 1 : 0);
}

TEST_F(SoundSystemTest, TheDeviceOfTheTestCommandIsOpen) {
    EXPECT_TRUE(sound->HasAudioContext()) << "SDL_AUDIODRIVER=dummy opens a device";
    EXPECT_EQ(GetSoundSystem(), sound.get());
}

} // namespace
