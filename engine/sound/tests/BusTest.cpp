// The bus graph: the sound bus's resampling, looping and mono output, the
// generator bus, the mix bus's mixing, automation and blend tracks, the
// parameters passed down the tree, and the sound cache.

#include "SoundFixtures.h"
#include "data/store/PlayerFlag.h"
#include "platform/tests/LogCapture.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/GeneratorBus.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SoundCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace soundengine;

// A 16-bit mono WAV whose sample i is i (so a copy shows where it came from).
std::string RampWave(int rate, int frames) {
    // The frame counts used here stay at or below 30000, so each index fits a positive 16-bit
    // sample. Above 32767 the ramp would turn negative.
    std::string samples;
    for (int i = 0; i < frames; ++i)
        soundtest::PutLe(samples, static_cast<uint16_t>(i), 2);
    return soundtest::Wave(1, 1, rate, 16, samples);
}

// A sound bus over bytes the test keeps.
struct SoundBus {
    explicit SoundBus(std::string file) : bytes(std::move(file)) {
        bus.decoder = CreateAudioDataSource(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<int64_t>(bytes.size()));
        // A file that no decoder accepts leaves the rate at 0, and the test can still inspect the
        // null decoder.
        bus.sampleRate = bus.decoder ? bus.decoder->sampleRate : 0;
    }
    // Declared before the bus, so it is destroyed after it: the decoder was given a pointer into
    // this string.
    std::string bytes;
    AudioSourceBus bus;
};

// Renders blocks until the bus ends; the frames (or mono samples) it gave.
int RenderToEnd(AudioBus& bus, int limit = 1000) {
    // The limit stops a bus that would never end, such as one that loops endlessly.
    std::vector<float> block(kMaxRenderSamples);
    int total = 0;
    for (int i = 0; i < limit; ++i) {
        std::fill(block.begin(), block.end(), 0.0f);
        const int n = bus.Render(block.data(), kMaxRenderSamples, 0);
        total += n;
        // A block shorter than asked for is the sign that the bus has ended.
        if (n < kMaxRenderSamples) break;
    }
    return total;
}

TEST(SoundBus, TheStepFollowsTheRateAndPitch) {
    // A step counts 1/4096 of an input frame per output frame: 48000 / 44100 * 4096 is about
    // 4458.2, giving 4458. The pitch here is a factor, and 300 is held at 0xFF000, which is 255
    // whole frames.
    struct Case {
        int rate;
        float pitch;
        int step;
    } cases[] = {{44100, 1.0f, 4096}, {48000, 1.0f, 4458}, {22050, 1.0f, 2048}, {44100, 300.0f, 0xFF000}};
    for (const Case& c : cases)
        EXPECT_EQ(StreamingBus::Step(c.rate, c.pitch), c.step) << c.rate << " " << c.pitch;
}

TEST(SoundBus, At44100HzAndNoPitchItCopiesTheSamples) {
    SoundBus sound(RampWave(44100, 5000));
    std::vector<float> out(kMaxRenderSamples * 3);
    for (int block = 0; block < 3; ++block)
        ASSERT_EQ(sound.bus.Render(out.data() + block * kMaxRenderSamples, kMaxRenderSamples, 0), kMaxRenderSamples);
    // The output is interleaved stereo, so frame f starts at 2 * f and both channels carry the
    // mono sample. The frames around 1024 and 2048 would show one lost or repeated at a border.
    for (int frame : {0, 1, 1023, 1024, 1025, 2047, 2048, 3000})
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_FLOAT_EQ(out[2 * frame + channel], frame / 32767.0f) << frame;
}

TEST(SoundBus, HalfTheRateInterpolatesBetweenSamples) {
    SoundBus sound(RampWave(22050, 3000));
    std::vector<float> out(kMaxRenderSamples * 2);
    // At half the rate each output frame advances half an input frame, so output frame 3 lies at
    // 1.5 and must be the mean of samples 1 and 2.
    sound.bus.Render(out.data(), kMaxRenderSamples, 0);
    sound.bus.Render(out.data() + kMaxRenderSamples, kMaxRenderSamples, 0);
    // Continuous over the chunk and block borders.
    for (int frame = 0; frame < 2048; ++frame)
        ASSERT_NEAR(out[2 * frame] * 32767.0f, frame / 2.0f, 0.01f) << frame;
}

// A step above one frame per output passes over input between chunks; the
// position stays exact in fixed point.
TEST(SoundBus, FastStepsPassOverInputAndStayInStep) {
    struct Case {
        int rate;
        float pitch;
    } cases[] = {{44100, 12}, {96000, 0}, {48000, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SoundBus sound(RampWave(c.rate, 30000));
        // The pitch is in semitones: 12 doubles the speed, and 19 at 48000 Hz advances about 3.26
        // input frames per output frame. Frame 3000 then lies near input frame 9785, well inside
        // the 30000 supplied.
        sound.bus.pitch = c.pitch;
        std::vector<float> out(kMaxRenderSamples * 3);
        for (int block = 0; block < 3; ++block)
            sound.bus.Render(out.data() + block * kMaxRenderSamples, kMaxRenderSamples, 0);
        // The expected position uses the fixed-point step, because the exact ratio would miss the
        // tolerance. At 96000 Hz the step is 8916 / 4096, about 2.17676, against a ratio of
        // 2.17687, which is a third of a frame apart by frame 3000.
        const double step = StreamingBus::Step(c.rate, sound.bus.pitchFactor) / 4096.0;
        for (int frame : {0, 500, 511, 512, 1023, 1024, 2047, 2048, 3000})
            EXPECT_NEAR(out[2 * frame] * 32767.0f, frame * step, 0.05) << frame;
    }
}

TEST(SoundBus, LoopsTwiceToPlayThreeTimes) {
    SoundBus sound(RampWave(44100, 1000));
    sound.bus.looping = true;
    sound.bus.loops = 2;
    // The loop count is the number of repeats after the first pass, so 2 gives three passes of
    // 1000 frames. The total is in samples and is halved to get stereo frames.
    EXPECT_NEAR(RenderToEnd(sound.bus) / 2, 3000, 2);
    EXPECT_EQ(sound.bus.loopsDone, 2);
}

TEST(SoundBus, WithoutALoopItEndsWithTheSound) {
    SoundBus sound(RampWave(44100, 5000));
    EXPECT_NEAR(RenderToEnd(sound.bus) / 2, 5000, 2);
}

TEST(SoundBus, AnEmptyLoopingSoundStillEnds) {
    SoundBus sound(soundtest::Wave(1, 1, 44100, 16, "") + soundtest::Chunk("pad ", std::string(8, '\0')));
    ASSERT_NE(sound.bus.decoder, nullptr);
    sound.bus.looping = true;
    // The total is 0 only if no round gave a sample, so looping over nothing must not report full
    // blocks.
    EXPECT_EQ(RenderToEnd(sound.bus, 3), 0);
}

TEST(SoundBus, AMonoSoundWithMonoOutputFillsHalfTheBlock) {
    SoundBus sound(RampWave(44100, 5000));
    sound.bus.monoOutput = true;
    std::vector<float> out(kMaxRenderSamples);
    // The count asked for is sized for stereo. With one sample per frame the same number of frames
    // takes half the room, and index 1000 below is frame 1000 rather than frame 500.
    EXPECT_EQ(sound.bus.Render(out.data(), kMaxRenderSamples, 0), kMaxRenderSamples / 2);
    EXPECT_FLOAT_EQ(out[1000], 1000 / 32767.0f);
}

TEST(SoundBus, WithoutDecoderItRendersNothing) {
    AudioSourceBus bus;
    std::vector<float> out(16, 1.0f);
    EXPECT_EQ(bus.Render(out.data(), 16, 0), 0);
}

TEST(SoundBus, ALowPassShelfTakesTheHighsAndTheEqualiserItsBand) {
    // A 10 kHz tone through the low-pass shelf at 100 comes out far quieter.
    SoundBus plain(soundtest::SineWave16(10000, 44100, 4096, 1));
    // Both buses get the same tone, so the unfiltered one serves as the reference level.
    SoundBus filtered(soundtest::SineWave16(10000, 44100, 4096, 1));
    filtered.bus.lpf = 100;
    std::vector<float> a(kMaxRenderSamples), b(kMaxRenderSamples);
    plain.bus.Render(a.data(), kMaxRenderSamples, 0);
    filtered.bus.Render(b.data(), kMaxRenderSamples, 0);
    double energyA = 0, energyB = 0;
    // The first 500 stereo frames are left out while the filter settles. A hundredth of the energy
    // is a tenth of the amplitude, or 20 dB down.
    for (int i = 1000; i < kMaxRenderSamples; ++i)
        energyA += a[i] * a[i], energyB += b[i] * b[i];
    EXPECT_LT(energyB, energyA * 0.01);
    EXPECT_EQ(filtered.bus.filterMode, 1);
}

TEST(BusParameters, PassDownFromTheStripOrTheParent) {
    AudioMixer strip;
    strip.pitch = 12;
    strip.lpf = 40;
    strip.eq.lowGain = 0.5f;
    strip.UpdateParameters();
    MixBus root;
    root.mixer = &strip;
    root.lpf = 20;
    root.UpdateParameters();
    // The larger of the two low-pass values wins, 40 from the strip over the bus's own 20. The
    // strip's 12 semitones become a factor of 2.
    EXPECT_FLOAT_EQ(root.effectiveLowPass, 40);
    EXPECT_NEAR(root.pitchFactor, 2.0f, 0.001f);
    EXPECT_FLOAT_EQ(root.eq.lowGain, 0.5f);
    auto child = std::make_unique<MixBus>();
    MixBus* inner = child.get();
    root.AddChild(std::move(child));
    inner->hpf = 10;
    inner->pitch = -12;
    // The child is updated after its parent, whose results it builds on. Semitones add up along
    // the way, so 12 - 12 = 0 gives a factor of 1, while the filters again take the larger value.
    inner->UpdateParameters();
    EXPECT_FLOAT_EQ(inner->effectiveLowPass, 40);
    EXPECT_FLOAT_EQ(inner->effectiveHighPass, 10);
    EXPECT_NEAR(inner->pitchFactor, 1.0f, 0.001f);
    EXPECT_FLOAT_EQ(inner->eq.lowGain, 0.5f);
}

TEST(MixerStrip, GainsMultiplyAndFiltersTakeTheStrongestDownTheTree) {
    AudioMixer top;
    top.volume = -6;
    top.lpf = 50;
    top.pitch = 2;
    auto child = std::make_unique<AudioMixer>();
    AudioMixer* inner = child.get();
    inner->volume = -6;
    inner->lpf = 20;
    inner->pitch = 1;
    top.AddChild(std::move(child));
    // One call at the top reaches the child as well. Decibels add, so -6 and -6 make -12, a gain
    // of 0.251; the semitones add to 3, and the stronger low-pass, 50, holds for both.
    top.UpdateParameters();
    EXPECT_NEAR(inner->effectiveGain, 0.251, 0.001);
    EXPECT_FLOAT_EQ(inner->effectiveLowPass, 50);
    EXPECT_FLOAT_EQ(inner->effectivePitch, 3);
}

// A child whose blocks are all ones, or that ends at once.
class ConstantBus : public AudioBus {
public:
    // A negative result means filling whatever count is asked for; any other value is given back
    // as it is and must not exceed the buffer.
    explicit ConstantBus(int result = -1) : AudioBus(kMixBus), result(result) {}
    int Render(float* out, int count, int) override {
        UpdateParameters();
        const int n = result < 0 ? count : result;
        std::fill(out, out + n, 1.0f);
        return n;
    }
    void RefreshValues() override {}
    int result;
};

TEST(MixBus, WithoutChildrenItGivesTheFullCountAndNothingElse) {
    MixBus mix;
    std::vector<float> out(64, 0.0f);
    // A short count would read as the end of the bus, so an empty mix reports a full block of
    // silence.
    EXPECT_EQ(mix.Render(out.data(), 64, 0), 64);
    EXPECT_EQ(out, std::vector<float>(64, 0.0f));
}

TEST(MixBus, AChildRampsItsGainOverTheFirst64FramesAndPans) {
    MixBus mix;
    auto child = std::make_unique<ConstantBus>();
    ConstantBus* one = child.get();
    one->pan = 0.5f;
    mix.AddChild(std::move(child));
    std::vector<float> out(512, 0.0f);
    mix.Render(out.data(), 512, 0);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "the ramp starts at the last gain";
    // The ramp covers 64 frames, or 128 samples. Sample 64 is halfway, where the gain is 0.5, and
    // the pan of 0.5 halves the left channel again, giving 0.25.
    EXPECT_NEAR(out[64], 0.5f * 64 / 128, 1e-5);
    EXPECT_FLOAT_EQ(out[200], 0.5f);
    EXPECT_FLOAT_EQ(out[201], 1.0f);
    // The remembered gain is the one before panning, so it is 1 although the left channel gets
    // only half.
    EXPECT_FLOAT_EQ(one->lastGain, 1.0f);
}

TEST(MixBus, AChildOfTwoSamplesOrFewerAddsNothing) {
    MixBus mix;
    mix.AddChild(std::make_unique<ConstantBus>(2));
    std::vector<float> out(64, 0.0f);
    mix.Render(out.data(), 64, 0);
    EXPECT_EQ(out, std::vector<float>(64, 0.0f));
}

TEST(MixBus, VolumeAutomationAtZeroSilencesTheBusOrItsChild) {
    MixBus mix;
    mix.AddChild(std::make_unique<ConstantBus>());
    // A record with its default tid acts on the bus that holds it, while tid 0 picks the first
    // child. In both, a t of 0 selects the volume.
    AutomationRecord own;
    own.t = 0;
    AutomationRecord child;
    child.tid = 0;
    child.t = 0;
    mix.automations = {own, child};
    std::vector<float> out(64, 0.0f);
    mix.Render(out.data(), 64, 0);
    EXPECT_EQ(mix.gain, 0.0f);
    // The bus's own volume follows the gain of 0 down to minus infinity in decibels, whereas a
    // child's volume stops at -100.
    EXPECT_TRUE(std::isinf(mix.volume) && mix.volume < 0);
    EXPECT_EQ(mix.children[0]->volume, -100.0f);
}

TEST(MixBus, AutomationTransformsItsValue) {
    // The first case turns decibels into a gain, 10 to the power of -20 / 20 = 0.1. The third fits
    // a square root, the fourth a division by 100 and the fifth a multiplication by 100. The
    // unknown 9 leaves its value alone.
    struct Case {
        int m;
        float value, expected;
    } cases[] = {{1, -20, 0.1f}, {2, 0.3f, 0.3f}, {3, 0.25f, 0.5f}, {4, 50, 0.5f}, {5, 0.01f, 1.0f}, {9, 0.7f, 0.7f}};
    for (const Case& c : cases) {
        AutomationRecord record;
        record.m = c.m;
        record.currentValue = c.value;
        EXPECT_NEAR(record.Transformed(), c.expected, 1e-5) << c.m;
    }
    AutomationRecord curve;
    curve.m = 0;
    // The curve is given as pairs of input and output, (0, 0) and (10, 1), so 5 lies halfway and
    // gives 0.5.
    curve.SetCurve({0, 0, 10, 1});
    curve.currentValue = 5;
    EXPECT_FLOAT_EQ(curve.Transformed(), 0.5f);
}

TEST(MixBus, AutomationClampsPanAndPitchOfItsTarget) {
    MixBus mix;
    mix.AddChild(std::make_unique<ConstantBus>());
    AutomationRecord pan;
    pan.tid = 0;
    pan.t = 1;
    pan.currentValue = 3;
    AutomationRecord pitch;
    pitch.t = 2;
    pitch.currentValue = -40;
    // There is only one child, so this record has no target and must be passed over without
    // disturbing the others.
    AutomationRecord outside;
    outside.tid = 5;
    outside.t = 1;
    mix.automations = {pan, pitch, outside};
    std::vector<float> out(64, 0.0f);
    mix.Render(out.data(), 64, 0);
    // A pan of 3 stops at 1, and a pitch of -40 stops at two octaves down, -24.
    EXPECT_EQ(mix.children[0]->pan, 1.0f);
    EXPECT_EQ(mix.pitch, -24.0f);
}

TEST(BlendTrack, FactorsCrossfadeWithSquareRoots) {
    // The numbers after the child's index are a start and a length, so the first point covers 0 to
    // 0.5 and the second 0.4 to 1.0. They overlap for 0.1, and 0.45 is the middle of it.
    BlendPoint first{0, 0.0f, 0.5f, false, false, 0, 0};
    BlendPoint second{1, 0.4f, 0.6f, false, false, 0, 0};
    // The last two numbers are fractions of the length. From 0.2 with a length of 0.5, the fade-in
    // ends at 0.2 + 0.2 * 0.5 = 0.3, and the fade-out runs from 0.2 + 0.6 * 0.5 = 0.5 to 0.7. The
    // values 0.25 and 0.6 are therefore the middles of the two fades.
    BlendPoint fading{0, 0.2f, 0.5f, true, true, 0.2f, 0.6f};
    struct Case {
        const char* name;
        const BlendPoint& point;
        const BlendPoint* previous;
        const BlendPoint* next;
        float k, expected;
    } cases[] = {
        {"before the next starts", first, nullptr, &second, 0.3f, 1.0f},
        {"into the next", first, nullptr, &second, 0.45f, 1.0f - std::sqrt(0.5f)},
        {"at the start, overlapping", second, &first, nullptr, 0.4f, 0.0f},
        {"overlapping the previous", second, &first, nullptr, 0.45f, std::sqrt(0.5f)},
        {"fading in", fading, nullptr, nullptr, 0.25f, std::sqrt(0.5f)},
        {"at the start of a fade-in", fading, nullptr, nullptr, 0.2f, 0.0f},
        {"between the fades", fading, nullptr, nullptr, 0.4f, 1.0f},
        {"fading out", fading, nullptr, nullptr, 0.6f, 1.0f - std::sqrt(0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BlendFactor(c.point, c.previous, c.next, c.k), c.expected, 1e-5) << c.name;
}

TEST(BlendTrack, AChildOutsideItsRangeIsSilentAndOneJustInsideIsHeard) {
    MixBus mix;
    mix.AddChild(std::make_unique<ConstantBus>());
    mix.AddChild(std::make_unique<ConstantBus>());
    BlendTrack track;
    track.currentValue = 0.295f;
    track.maximum = 1;
    // Child 0 covers 0 to 0.3 and child 1 covers 0.3 to 1.0. Index 7 has no child behind it and
    // must be ignored.
    track.points = {BlendPoint{0, 0.0f, 0.3f}, BlendPoint{1, 0.3f, 0.7f}, BlendPoint{7, 0, 1}};
    track.points[1].mi = false;
    mix.blendTracks = {track};
    std::vector<float> out(512, 0.0f);
    mix.Render(out.data(), 512, 0);
    EXPECT_EQ(mix.children[0]->lastGain, 1.0f);
    // Its start is 0.005 above the value: inside the tolerance, at ramp(0).
    EXPECT_EQ(mix.children[1]->lastGain, 0.0f);
    // 0.9 is far past the end of child 0, so its gain has to fall back from 1 to 0.
    mix.blendTracks[0].currentValue = 0.9f;
    mix.Render(out.data(), 512, 0);
    EXPECT_EQ(mix.children[0]->lastGain, 0.0f);
}

// A script generator that counts its calls.
class CountingGenerator : public AudioGenerator {
public:
    // The flag says whether the class has its own FillBuffer, and a test may change it between
    // renders.
    explicit CountingGenerator(bool overrides) : overrides(overrides) {}
    bool OverridesFillBuffer() const override { return overrides; }
    void FillBuffer(float* samples, int n, GeneratorBus&) override {
        ++calls;
        std::fill(samples, samples + n, 0.25f);
    }
    bool overrides;
    int calls = 0;
};

TEST(GeneratorBus, AClassWithoutFillBufferPlaysItsArrayOfZeros) {
    GeneratorBus bus;
    bus.SetClassName("Hum");
    auto generator = std::make_shared<CountingGenerator>(false);
    bus.generator = generator;
    // Filled with ones, so the zero found later must have been written by the bus.
    std::vector<float> out(kMaxRenderSamples, 1.0f);
    EXPECT_EQ(bus.Render(out.data(), kMaxRenderSamples, 0), kMaxRenderSamples);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_EQ(generator->calls, 0);
    // The answer is not fixed by the first render: once it changes, the next render calls the
    // generator.
    generator->overrides = true;
    bus.Render(out.data(), kMaxRenderSamples, 0);
    EXPECT_GT(generator->calls, 0);
    EXPECT_FLOAT_EQ(out[101], 0.25f);
}

TEST(GeneratorBus, ItsContainersHaveAGeneratorAndAnEmptyOneHasNot) {
    MixBus empty;
    EXPECT_FALSE(empty.HasGenerator());
    MixBus mix;
    // The generator comes second, so the search must not stop at a first child without one.
    mix.AddChild(std::make_unique<ConstantBus>());
    mix.AddChild(std::make_unique<GeneratorBus>());
    EXPECT_TRUE(mix.HasGenerator());
    EXPECT_FALSE(AudioSourceBus().HasGenerator());
}

TEST(GeneratorBus, AClonesGeneratorComesFromTheRegisteredFactory) {
    // The factory is shared by the whole program, so the test clears it again at its end.
    SetGeneratorFactory([](const std::string& name) -> std::shared_ptr<AudioGenerator> {
        if (name != "Hum") return nullptr;
        return std::make_shared<CountingGenerator>(true);
    });
    GeneratorBus bus;
    bus.SetClassName("Hum");
    // The original never had a generator of its own; the clone gets one by class name alone.
    auto clone = bus.Clone();
    EXPECT_NE(static_cast<GeneratorBus&>(*clone).generator, nullptr);
    bus.SetClassName("Nothing");
    // A name the factory does not know leaves the clone without a generator, and cloning still
    // succeeds.
    EXPECT_EQ(static_cast<GeneratorBus&>(*bus.Clone()).generator, nullptr);
    SetGeneratorFactory(nullptr);
}

TEST(BusClone, CopiesTheSettingsAndTheSubtree) {
    MixBus mix;
    mix.volume = -3;
    mix.pan = 0.5f;
    mix.looping = true;
    mix.loops = 4;
    mix.name = "Garden";
    mix.objectId = TObjectId(7, 37);
    mix.AddChild(std::make_unique<MixBus>());
    // An empty slot is copied as an empty slot. Automation records and blend points find children
    // by position, so dropping it would shift the ones behind it.
    mix.AddChild(nullptr);
    mix.loopsDone = 3;
    auto copy = mix.Clone();
    EXPECT_EQ(copy->volume, -3);
    EXPECT_EQ(copy->pan, 0.5f);
    EXPECT_TRUE(copy->looping);
    EXPECT_EQ(copy->loops, 4);
    EXPECT_EQ(copy->name, "Garden");
    EXPECT_EQ(copy->objectId.objectId, 7);
    // The loops already played are progress rather than a setting, so a clone starts counting from
    // 0.
    EXPECT_EQ(copy->loopsDone, 0);
    ASSERT_EQ(copy->children.size(), 2u);
    // The copied children must point to the copy, or they would take their parameters from the
    // original tree.
    EXPECT_EQ(copy->children[0]->parent, copy.get());
    EXPECT_EQ(copy->children[1], nullptr);
}

TEST(BusClone, ASoundWhoseFileCannotBeReadIsLoggedAndSilent) {
    LogCapture log;
    AudioSourceBus bus;
    bus.path = "/nonexistent/sound.wav";
    // Cloning is what tries to open the path here. The failure still yields a usable bus, which
    // renders 0 samples.
    auto copy = bus.Clone();
    EXPECT_NE(log.Text().find("File not loaded '/nonexistent/sound.wav'"), std::string::npos) << log.Text();
    std::vector<float> out(16);
    EXPECT_EQ(copy->Render(out.data(), 16, 0), 0);
}

TEST(SoundCache, SharesOneEntryPerFileAndClonesDecodeIndependently) {
    SetPlayerFlag(true);
    ScratchDir dir;
    dir.Write("ramp.wav", RampWave(44100, 3000));
    AudioSourceBus bus;
    ASSERT_EQ(bus.SetSource(dir / "ramp.wav"), 44100);
    auto clone = bus.Clone();
    EXPECT_EQ(static_cast<AudioSourceBus&>(*clone).cacheEntry, bus.cacheEntry);
    std::vector<float> block(kMaxRenderSamples);
    bus.Render(block.data(), kMaxRenderSamples, 0);
    std::vector<float> fromClone(kMaxRenderSamples);
    // The original has already moved on by a block, so equal output shows that the clone reads
    // from the start with its own position.
    clone->Render(fromClone.data(), kMaxRenderSamples, 0);
    EXPECT_EQ(fromClone, block);
    EXPECT_TRUE(SoundCache::Instance().Holds(dir / "ramp.wav"));
}

// Leaves one idle file of more than 5 MiB, which the next Get trims away.
void FlushIdleFiles(SoundCache& cache) {
    ScratchDir dir;
    // These 5300000 bytes alone exceed 5 MiB, which is 5242880, so idle files left by other tests
    // cannot stay beside them.
    dir.Write("big.wav", std::string(5300000, 'c'));
    cache.Release(cache.Get(dir / "big.wav"));
}

TEST(SoundCache, IdleFilesStayUpTo5MiBAndOneByteMoreTrimsTheOldest) {
    SetPlayerFlag(true);
    SoundCache& cache = SoundCache::Instance();
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        FlushIdleFiles(cache);
        ScratchDir dir;
        // The two files together make 5242879 bytes when extra is 0 and exactly 5242880 when it is
        // 1, and only the second total trims.
        dir.Write("old.wav", std::string(5242879 - 1000, 'a'));
        dir.Write("new.wav", std::string(1000 + extra, 'b'));
        TMemoryFile* older = cache.Get(dir / "old.wav");
        TMemoryFile* newer = cache.Get(dir / "new.wav");
        ASSERT_TRUE(older && newer);
        // A file counts as idle once it is released. The older one is both fetched and released
        // first, so it is the one to go.
        cache.Release(older);
        cache.Release(newer);
        EXPECT_EQ(cache.Holds(dir / "old.wav"), extra == 0);
        EXPECT_TRUE(cache.Holds(dir / "new.wav"));
    }
    // Leaves none of this test's small files idle in the shared cache.
    FlushIdleFiles(cache);
}

} // namespace
