// The bus voice on the software mixer, without a device: its buffers, start,
// streaming step, fades and pan.

#include "MixerTestSupport.h"
#include "SoundFixtures.h"
#include "platform/Clock.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace soundengine;
using mixertest::MixBlocks;

// A root that gives the same number of ones every block.
class FixedRoot : public AudioBus {
public:
    // A number below the count asked for makes each block short, which the voice takes as the end
    // of the sound.
    explicit FixedRoot(int samples) : AudioBus(kMixBus), samples(samples) {}
    int Render(float* out, int count, int) override {
        UpdateParameters();
        const int n = std::min(samples, count);
        std::fill(out, out + n, 0.5f);
        ++renders;
        return n;
    }
    void RefreshValues() override {}
    int samples;
    // Lets a test see whether a call rendered anything.
    int renders = 0;
};

// A voice over a sound bus on a WAV the test keeps.
struct SoundVoice {
    explicit SoundVoice(std::string file, bool mono = false) : bytes(std::move(file)) {
        auto bus = std::make_unique<AudioSourceBus>();
        bus->decoder = CreateAudioDataSource(reinterpret_cast<const uint8_t*>(bytes.data()),
                                             static_cast<int64_t>(bytes.size()));
        bus->sampleRate = bus->decoder->sampleRate;
        // Both sides need the flag: the bus then gives one sample per frame, and the voice must
        // upload its buffers as mono to match.
        bus->monoOutput = mono;
        voice = std::make_unique<BusVoice>(std::move(bus));
        voice->monoOutput = mono;
    }
    // Declared before the voice, so the bytes outlive the decoder that reads them.
    std::string bytes;
    std::unique_ptr<BusVoice> voice;
};

const AudioBuffer& Buffer(ALuint id) {
    return *Mixer().buffers.Find(id);
}

float SourceGain(const BusVoice& voice) {
    return Mixer().sources.Find(voice.source)->gain;
}

TEST(BusVoice, ARootOf2047SamplesEndsTheVoiceWithWholeFrames) {
    BusVoice voice(std::make_unique<FixedRoot>(2047));
    ASSERT_TRUE(voice.FillBuffer(voice.buffers[0]));
    EXPECT_TRUE(voice.ended);
    // 8192 bytes are 1024 stereo frames of two 4-byte samples, so the odd 2047 does not leave half
    // a frame. The buffer is still filled although the voice is marked as ended.
    EXPECT_EQ(Buffer(voice.buffers[0]).size, 8192);
    EXPECT_EQ(Buffer(voice.buffers[0]).channels, 2);
}

TEST(BusVoice, ARootOfThreeSamplesGivesNothingAndCannotStart) {
    BusVoice voice(std::make_unique<FixedRoot>(3));
    // Three samples are too few to queue, so there is nothing to start with.
    EXPECT_FALSE(voice.Start());
    EXPECT_TRUE(voice.ended);
}

TEST(BusVoice, AMonoSoundUploadsMonoBuffersOnlyWithMonoOutput) {
    for (bool mono : {true, false}) {
        SCOPED_TRACE(mono);
        SoundVoice sound(soundtest::SineWave16(440, 44100, 44100, 1), mono);
        ASSERT_TRUE(sound.voice->FillBuffer(sound.voice->buffers[0]));
        const AudioBuffer& buffer = Buffer(sound.voice->buffers[0]);
        EXPECT_EQ(buffer.channels, mono ? 1 : 2);
        // Both cases hold 1024 frames; the second channel doubles the 4 bytes per frame to 8.
        EXPECT_EQ(buffer.size, mono ? 4096 : 8192);
        EXPECT_EQ(buffer.frequency, 44100);
        EXPECT_FALSE(sound.voice->ended);
    }
}

TEST(BusVoice, StartingAPlayingVoiceChangesNothing) {
    auto root = std::make_unique<FixedRoot>(2048);
    FixedRoot* fixed = root.get();
    BusVoice voice(std::move(root));
    ASSERT_TRUE(voice.Start());
    // Starting renders two blocks ahead. The count staying at 2 after the second call shows that
    // nothing more was queued.
    EXPECT_EQ(fixed->renders, 2);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_TRUE(voice.Start());
    EXPECT_EQ(fixed->renders, 2);
}

TEST(BusVoice, StreamsASoundToItsEndThroughTheMixer) {
    SoundVoice sound(soundtest::SineWave16(1000, 44100, 22050, 2));
    BusVoice& voice = *sound.voice;
    ASSERT_TRUE(voice.Start());
    std::vector<float> heard;
    // The round limit keeps a voice that never ends from hanging the test.
    for (int round = 0; round < 200 && !voice.HasEnded(); ++round) {
        // Once the last buffer is unqueued the step says the voice is done,
        // while the mixer still plays what its ring holds.
        voice.Update();
        const std::vector<float> block = MixBlocks(1);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(voice.HasEnded());
    // Half a second at 48 kHz, steady after the first block's ramp.
    double loudest = 0;
    size_t sounding = 0;
    // Steps by two to look at the left channel only.
    for (size_t i = 1024; i < heard.size(); i += 2) {
        loudest = std::max(loudest, double(std::fabs(heard[i])));
        sounding += std::fabs(heard[i]) > 0.01f;
    }
    EXPECT_NEAR(loudest, 0.5, 0.02);
    // The 512 skipped frames and the samples near the sine's zero crossings do not count, so
    // anything from 19680 to 23520 is accepted.
    EXPECT_NEAR(sounding, 24000u * 0.9, 24000u * 0.08);
}

TEST(BusVoice, LoopingSetOnAPlayingSoundIsEndless) {
    SoundVoice sound(soundtest::SineWave16(1000, 44100, 2000, 1));
    // A count of 3 would end the sound after four passes. Setting the loop on the voice resets it
    // to 0, which means endless.
    sound.voice->Root()->loops = 3;
    sound.voice->SetLoop(true);
    EXPECT_TRUE(sound.voice->GetLoop());
    EXPECT_EQ(sound.voice->Root()->loops, 0);
    ASSERT_TRUE(sound.voice->Start());
    for (int round = 0; round < 60; ++round) {
        sound.voice->Update();
        MixBlocks(1);
    }
    EXPECT_FALSE(sound.voice->ended);
    // More than five repeats go beyond what the earlier count of 3 would have allowed.
    EXPECT_GT(sound.voice->Root()->loopsDone, 5);
}

TEST(BusVoice, AFadeOutWithTheSixthPowerCurveHasItsShapeAndEndsTheVoice) {
    BusVoice voice(std::make_unique<FixedRoot>(2048));
    voice.Start();
    voice.StartFadeOut(1000, BusVoice::kSixthPower);
    // Moving the start back 500 ms puts the fade at its middle without waiting.
    voice.fadeStart = static_cast<int64_t>(GetTicksMs()) - 500;
    ASSERT_TRUE(voice.Update());
    // Half of the time has passed, so the gain is 1 - 0.5^6 = 0.984: this curve stays loud for
    // long and drops late.
    EXPECT_NEAR(SourceGain(voice), 1 - std::pow(0.5, 6), 0.01);
    voice.fadeStart = static_cast<int64_t>(GetTicksMs()) - 1000;
    // Once the full duration has passed, the step reports that the voice is done.
    EXPECT_FALSE(voice.Update());
    EXPECT_EQ(SourceGain(voice), 0.0f);
}

TEST(BusVoice, ACompletedFadeInLeavesThePlainGain) {
    BusVoice voice(std::make_unique<FixedRoot>(2048));
    voice.Start();
    voice.SetGain(0.5f);
    voice.StartFadeIn(100, BusVoice::kLinear);
    voice.fadeStart = static_cast<int64_t>(GetTicksMs()) - 200;
    ASSERT_TRUE(voice.Update());
    // A start of -1 means that no fade is running, so later steps use the plain gain.
    EXPECT_EQ(voice.fadeStart, -1);
    EXPECT_EQ(voice.fadeDuration, -1);
    EXPECT_FLOAT_EQ(SourceGain(voice), 0.5f);
}

TEST(BusVoice, PansAddUpAndClamp) {
    AudioMixer strip;
    strip.pan = 0.5f;
    strip.volume = -6;
    strip.UpdateParameters();
    BusVoice voice(std::make_unique<FixedRoot>(2048));
    voice.SetOutputMixer(&strip);
    voice.SetPan(0.8f);
    voice.Start();
    ASSERT_TRUE(voice.Update());
    // The voice's 0.8 and the strip's 0.5 add up to 1.3, which is held at 1.
    EXPECT_EQ(Mixer().sources.Find(voice.source)->pan, 1.0f);
    // The strip's -6 dB is a gain of 10 to the power of -6 / 20, about 0.501.
    EXPECT_NEAR(SourceGain(voice), 0.501, 0.001);
    EXPECT_EQ(voice.Root()->mixer, &strip);
}

TEST(BusVoice, APausedVoiceIsNotSteppedAndAnEndedOneIsDone) {
    // 100 samples are enough to start, unlike three, but the first short block already marks the
    // end.
    BusVoice voice(std::make_unique<FixedRoot>(100));
    ASSERT_TRUE(voice.Start());
    voice.Pause();
    EXPECT_FALSE(voice.IsPlaying());
    // A paused voice reports that it is still in use, so its owner does not drop it.
    EXPECT_TRUE(voice.Update());
    EXPECT_TRUE(voice.HasEnded()) << "its last samples are queued and it is paused";
}

} // namespace
