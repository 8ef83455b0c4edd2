// The sound and video parts: volume classes, waiting on sounds and videos,
// the sound mode a video is played with, and container fades.

#include "ActionTestFixture.h"

#include "sound/TSoundFFMPEG.h"

#include <fstream>

namespace {

using actiontest::TPart;

// A second of a 440 Hz tone as 16-bit mono WAV.
std::string ToneWave() {
    std::string samples;
    // 22050 samples at 22050 Hz make one second. The sign flips every 25 samples, so this is a
    // square wave with a period of 50 samples, 22050 / 50 = 441 periods a second.
    for (int i = 0; i < 22050; ++i) {
        const auto v = static_cast<int16_t>(8000 * ((i / 25) % 2 ? 1 : -1));
        // WAV stores its samples low byte first.
        samples.push_back(char(v & 0xFF));
        samples.push_back(char((v >> 8) & 0xFF));
    }
    // Writes the lowest bytes of a number in little-endian order whatever the host's own order:
    // le(22050, 4), which is 0x5622, gives 22 56 00 00.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(char(value >> (8 * i) & 0xFF));
        return out;
    };
    // PCM, one channel, the sample rate, bytes per second (22050 * 2 = 44100), bytes per sample
    // frame and bits per sample. The fields add up to the 16 bytes announced as the length of the
    // "fmt " chunk below.
    const std::string format = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
    const std::string chunks = "fmt " + le(16, 4) + format + "data" + le(uint32_t(samples.size()), 4) + samples;
    // The RIFF size counts the four letters "WAVE" and the chunks, but not "RIFF" and the size
    // field itself.
    return "RIFF" + le(uint32_t(chunks.size() + 4), 4) + "WAVE" + chunks;
}

class SoundVideoParts : public actiontest::ActionTest {
protected:
    TSoundFFMPEG& Sound() { return *control->GetSound(); }
    // Sets the path on the action's part at the given index, counted from 0. The index is not
    // checked, so it must be below the number of parts; call this before the action runs the part.
    TTesObjRef PartWithPath(const TTesObjRef& action, size_t index, const std::string& path) {
        TObjectVector parts;
        action.GetLinks(xn::ActionActionParts, 0, parts);
        TTesObjRef part = parts[index];
        part.SetStringWx(xn::ActionPartPath, wxString::FromStdString(path), kSetQuiet);
        return part;
    }
    std::string WriteTone() {
        const std::string path = scratch / "tone.wav";
        // The temporary stream is closed at the end of the statement, so the file is fully written
        // before anyone opens the path.
        std::ofstream(path, std::ios::binary) << ToneWave();
        return path;
    }
    ScratchDir scratch;
};

TEST_F(SoundVideoParts, SetVolumeChangesOneClassWithinZeroToHundred) {
    struct Case {
        int32_t kind, mode, amount, expected;
        // Kind 1 is the music; modes 0, 1 and 2 set, add and subtract. The sums leave the range on
        // purpose: 80 + 30 = 110 and 80 - 100 = -20.
        const char* what;
    } cases[] = {
        {1, 1, 30, 100, "music +30 at 80 stops at 100"},
        {1, 2, 100, 0, "music -100 at 80 stops at 0"},
        {1, 0, 55, 55, "music set"},
        {1, 3, 10, 80, "an unknown mode writes the value back"},
        {0, 0, 40, 80, "the sound class leaves the music"},
    };
    for (const Case& c : cases) {
        // Each case starts from 80 again, or the result of one would shift the next.
        Sound().SetVolumes(80, 80, 80, 80, 80);
        StartAction(MakeAction("Volume", {TPart{.command = ac::SetVolume, .i = c.kind, .altInt = c.mode,
                                               .altInt2 = c.amount}}));
        Frame();
        EXPECT_EQ(Sound().GetMusicVolume(), c.expected) << c.what;
    }
    Sound().SetVolumes(80, 80, 80, 80, 80);
    // The amount 10 differs from the 80 set everywhere, so a write to any of the five volumes
    // would show.
    StartAction(MakeAction("Volume", {TPart{.command = ac::SetVolume, .i = 5, .altInt2 = 10}}));
    Frame();
    for (int32_t volume : {Sound().GetMusicVolume(), Sound().GetSoundVolume(), Sound().GetSpeechVolume(),
                           Sound().GetMovieVolume(), Sound().GetGlobalVolume()})
        EXPECT_EQ(volume, 80) << "Int 5 names no class";
}

TEST_F(SoundVideoParts, PlaySoundDoesNotWaitForASoundThatCannotPlay) {
    // With the sound off nothing starts to play, and a part that waited for the sound's end
    // regardless would hold up the run.
    Sound().SetSoundOff();
    const TTesObjRef action = MakeAction("Play", {TPart{.command = ac::PlaySound, .altInt2 = 1}});
    PartWithPath(action, 0, WriteTone());
    StartAction(action);
    EXPECT_EQ(FramesUntilDone(action), 1);
}

TEST_F(SoundVideoParts, PlaySoundWithWaitWaitsWhileTheSoundPlays) {
    const TTesObjRef action = MakeAction("Play", {TPart{.command = ac::PlaySound, .altInt2 = 1}});
    const std::string tone = WriteTone();
    PartWithPath(action, 0, tone);
    StartAction(action);
    Frame();
    // Without this check a sound that failed to start would look like a wait that ended properly.
    ASSERT_TRUE(Sound().IsSoundPlayingByPath(wxString::FromStdString(tone)));
    EXPECT_TRUE(IsActionRunning(action));
    // Stopping the sound by hand ends the wait in the next frame, without the test sitting through
    // the tone.
    Sound().StopSoundByPath(wxString::FromStdString(tone));
    Frame();
    EXPECT_FALSE(IsActionRunning(action));
}

TEST_F(SoundVideoParts, PlayVideoCompletesWhenNoVideoStarted) {
    // PlayVideo then starts nothing, and the run must not hang on a video that never began.
    control->SetVideosEnabled(false);
    const TTesObjRef action = MakeAction("Video", {TPart{.command = ac::PlayVideo}});
    PartWithPath(action, 0, "videos/intro.mp4");
    StartAction(action);
    EXPECT_EQ(FramesUntilDone(action), 2) << "it waits one frame, then finds no video";
}

TEST_F(SoundVideoParts, PlayVideoBeforeASceneChangeStopsAllSounds) {
    const std::string tone = WriteTone();
    ASSERT_NE(Sound().PlaySound(wxString::FromStdString(tone), TTesObjRef(), 0, 0, true, 1, 0, 0), -1);
    // The ChangeScene behind the video is what makes it stop the sounds, so the two parts belong
    // together here.
    const TTesObjRef action = MakeAction("Video", {TPart{.command = ac::PlayVideo}, TPart{.command = ac::ChangeScene}});
    // A missing file still counts as a playing video until the first UpdateVideo, which gives the
    // test a video that is under way and needs no real file.
    PartWithPath(action, 0, scratch / "missing.mp4");
    StartAction(action);
    Frame();
    EXPECT_TRUE(control->IsVideoPlaying());
    EXPECT_FALSE(Sound().IsSoundPlayingByPath(wxString::FromStdString(tone)));
    EXPECT_TRUE(IsActionRunning(action)) << "it waits while the video plays";
    EXPECT_FALSE(control->UpdateVideo()) << "the missing file ends the video";
    EXPECT_FALSE(control->IsVideoPlaying());
}

TEST_F(SoundVideoParts, PlayAviAppliesTheSoundModes) {
    const std::string tone = WriteTone();
    const wxString path = wxString::FromStdString(tone);
    const wxString video = wxString::FromStdString(scratch / "missing.mp4");
    struct Case {
        int32_t mode;
        bool pausedDuring, pausedAfter, playingAfter;
    } cases[] = {{0, true, true, true}, {1, true, false, true}, {2, false, false, true}, {3, false, false, false}};
    for (const Case& c : cases) {
        Sound().StopAllSounds();
        // Mode 0 leaves the audio paused, which would otherwise carry over into the next case.
        Sound().ResumeAudio(true);
        const int32_t id = Sound().PlaySound(path, TTesObjRef(), 0, 0, true, 1, 0, 0);
        ASSERT_NE(id, -1);
        ASSERT_TRUE(control->PlayAVI(video, true, c.mode));
        EXPECT_EQ(Sound().IsSoundPaused(id), c.pausedDuring) << "mode " << c.mode;
        while (control->UpdateVideo()) {}
        // A paused sound still exists, so it counts as kept; only mode 3 loses it.
        EXPECT_EQ(Sound().IsSoundPlaying(id) || Sound().IsSoundPaused(id), c.playingAfter) << "mode " << c.mode;
        EXPECT_EQ(Sound().IsSoundPaused(id), c.pausedAfter) << "mode " << c.mode;
    }
    control->SetVideosEnabled(false);
    Sound().StopAllSounds();
    const int32_t id = Sound().PlaySound(path, TTesObjRef(), 0, 0, true, 1, 0, 0);
    // Mode 3 would have stopped the sound had the video started, so a tone that still plays shows
    // that the mode has no effect when videos are off.
    EXPECT_FALSE(control->PlayAVI(video, true, 3));
    EXPECT_TRUE(Sound().IsSoundPlaying(id)) << "videos off touch no sound";
    EXPECT_FALSE(control->PlayAVI(wxString(), true, 2));
}

TEST_F(SoundVideoParts, FadeSoundWhileSkippingSetsTheVolumeAtOnce) {
    const std::string tone = WriteTone();
    const wxString path = wxString::FromStdString(tone);
    const int32_t id = Sound().PlaySound(path, TTesObjRef(), 0, 0, true, 1, 0, 0);
    ASSERT_NE(id, -1);
    const TTesObjRef action = MakeAction("Fade", {TPart{.command = ac::FadeSound, .i = -20, .altInt = 1000}});
    PartWithPath(action, 0, tone);
    TGAction* running = StartAction(action);
    ASSERT_NE(running, nullptr);
    // The run is stepped directly because the second argument, true, asks for skipping. A step of
    // 16 is far short of the fade's 1000, so the final volume can only come from the skip.
    running->Execute(16, true, nullptr);
    // -20 dB is a factor of 10^(-20/20) = 0.1, which takes 100 to 10.
    EXPECT_EQ(Sound().GetSoundItemVolume(id), 10) << "-20 dB at once: a tenth";
    EXPECT_FALSE(Sound().GetSoundLoop(id)) << "only the scene's music loops on";
}

TEST_F(SoundVideoParts, FadeBusWithoutABusChangesNothing) {
    // Neither part names a bus, so both have to finish without logging an error.
    StartAction(MakeAction("Bus", {TPart{.command = ac::FadeBus, .i = 0, .altInt = 500}}));
    Frame();
    StartAction(MakeAction("Bus", {TPart{.command = ac::SetOutputBus}}));
    Frame();
    EXPECT_FALSE(Logged("error"));
}

} // namespace
