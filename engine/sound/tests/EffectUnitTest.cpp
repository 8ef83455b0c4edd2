// The effect units: parameter classes through the call layer, attaching to
// slots, and the states' figures and signals.

#include "MixerTestSupport.h"
#include "sound/effects/DelayEffects.h"
#include "sound/effects/FilterEffects.h"
#include "sound/effects/ReverbState.h"
#include "sound/mixer/EfxParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using mixertest::MixBlocks;
using mixertest::TestSource;

// One effect and one slot of the mixer, gone with the test.
class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        alGenEffects(1, &effect);
        alGenAuxiliaryEffectSlots(1, &slotId);
    }
    void TearDown() override {
        alDeleteAuxiliaryEffectSlots(1, &slotId);
        alDeleteEffects(1, &effect);
    }
    ALeffect& Effect() const { return *Mixer().effects.Find(effect); }
    EffectSlot& Slot() const { return *Mixer().slots.Find(slotId); }
    float Float(ALenum param) const {
        float value = -1;
        Effect().GetParamf(param, &value);
        return value;
    }
    int Int(ALenum param) const {
        int value = -1;
        Effect().GetParami(param, &value);
        return value;
    }
    template <class State>
    State& Attached(int32_t type) {
        alEffecti(effect, AL_EFFECT_TYPE, type);
        alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
        return dynamic_cast<State&>(*Slot().state);
    }
    ALuint effect = 0, slotId = 0;
};

TEST_F(EffectFixture, AFloatParameterOnANewNullEffectChangesNothing) {
    alEffectf(effect, AL_ECHO_DELAY, 0.1f);
    EffectParams zero;
    EXPECT_TRUE(std::equal(std::begin(zero.words), std::end(zero.words), std::begin(Effect().params.words)));
}

TEST_F(EffectFixture, EchoDelayOutOfRangeKeepsTheValueAndTheRangeEndIsStored) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_ECHO);
    alEffectf(effect, AL_ECHO_DELAY, 0.3f);
    EXPECT_FLOAT_EQ(Float(AL_ECHO_DELAY), 0.1f);
    alEffectf(effect, AL_ECHO_DELAY, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Float(AL_ECHO_DELAY), 0.1f);
    alEffectf(effect, AL_ECHO_DELAY, 0.207f);
    EXPECT_FLOAT_EQ(Float(AL_ECHO_DELAY), 0.207f);
}

TEST_F(EffectFixture, SettingTheTypeAgainResetsEveryParameter) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_ECHO);
    alEffectf(effect, AL_ECHO_FEEDBACK, 0.9f);
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_ECHO);
    EXPECT_FLOAT_EQ(Float(AL_ECHO_FEEDBACK), 0.5f);
}

// The strips send waveforms, phase, the decay HF limit and the compressor's
// switch as integers; they reach the effect.
TEST_F(EffectFixture, IntegerParametersReachTheEffect) {
    struct Case {
        int32_t type;
        ALenum param;
        int value;
    };
    for (const Case& c : {Case{AL_EFFECT_CHORUS, AL_CHORUS_WAVEFORM, 0}, Case{AL_EFFECT_CHORUS, AL_CHORUS_PHASE, -90},
                          Case{AL_EFFECT_FLANGER, AL_FLANGER_WAVEFORM, 0}, Case{AL_EFFECT_REVERB, AL_REVERB_DECAY_HFLIMIT, 0},
                          Case{AL_EFFECT_EAXREVERB, AL_EAXREVERB_DECAY_HFLIMIT, 0},
                          Case{AL_EFFECT_COMPRESSOR, AL_COMPRESSOR_ONOFF, 0},
                          Case{AL_EFFECT_RING_MODULATOR, AL_RING_MODULATOR_WAVEFORM, 2}}) {
        alEffecti(effect, AL_EFFECT_TYPE, c.type);
        alEffecti(effect, c.param, c.value);
        EXPECT_EQ(Int(c.param), c.value) << "type " << c.type << " param " << c.param;
    }
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_CHORUS);
    alEffecti(effect, AL_CHORUS_WAVEFORM, 2);
    EXPECT_EQ(Int(AL_CHORUS_WAVEFORM), 1) << "out of range keeps the triangle";
}

TEST_F(EffectFixture, RingModulatorTakesFrequencyAsAnIntegerAndAnswersItTruncated) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_RING_MODULATOR);
    alEffecti(effect, AL_RING_MODULATOR_FREQUENCY, 1000);
    EXPECT_FLOAT_EQ(Float(AL_RING_MODULATOR_FREQUENCY), 1000.0f);
    alEffectf(effect, AL_RING_MODULATOR_FREQUENCY, 99.9f);
    EXPECT_EQ(Int(AL_RING_MODULATOR_FREQUENCY), 99);
}

TEST_F(EffectFixture, EaxPanVectorsAreStoredOnlyWhenAllComponentsAreFinite) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    const float pan[3] = {0.5f, 0, -0.5f};
    alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, pan);
    const float bad[3] = {1, std::numeric_limits<float>::infinity(), 0};
    alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, bad);
    float out[3] = {};
    Effect().GetParamfv(AL_EAXREVERB_LATE_REVERB_PAN, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2], -0.5f);
}

TEST_F(EffectFixture, AnUnknownTypeGivesANullSlotThatKeepsTheType) {
    alEffecti(effect, AL_EFFECT_TYPE, 6);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    EXPECT_TRUE(Slot().state->IsNull());
    EXPECT_EQ(Slot().effectType, 6);
}

TEST_F(EffectFixture, ReattachingTheSameTypeDefersTheUpdateAnotherTypeRunsItAtOnce) {
    auto& echo = Attached<ALechoState>(AL_EFFECT_ECHO);
    EXPECT_EQ(echo.tap0, 4801u) << "updated at attach";
    EXPECT_EQ(Slot().needsUpdate, 0);
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_ECHO);
    alEffectf(effect, AL_ECHO_DELAY, 0.2f);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    EXPECT_EQ(&echo, Slot().state.get());
    EXPECT_EQ(echo.tap0, 4801u);
    EXPECT_EQ(Slot().needsUpdate, 1);
    MixBlocks(1);
    EXPECT_EQ(echo.tap0, 9601u);
}

TEST_F(EffectFixture, DefaultReverbPansEarlyAndLateLines) {
    for (int32_t type : {AL_EFFECT_REVERB, AL_EFFECT_EAXREVERB}) {
        auto& reverb = Attached<ALreverbState>(type);
        EXPECT_EQ(reverb.eax, type == AL_EFFECT_EAXREVERB);
        EXPECT_EQ(reverb.store.size(), 127360u);
        const float early[4][2] = {{0.5f, 0.5f}, {1, 0}, {0, 1}, {0.5f, 0.5f}};
        const float late[4][2] = {{0.1464f, 0.8536f}, {0.8536f, 0.1464f}, {0.1464f, 0.8536f}, {0.8536f, 0.1464f}};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c) {
                EXPECT_NEAR(reverb.early.panGains[i][c], early[i][c], 1e-4) << "early " << i << "," << c;
                EXPECT_NEAR(reverb.late.panGains[i][c], late[i][c], 1e-4) << "late " << i << "," << c;
            }
    }
}

TEST_F(EffectFixture, ReverbEdgeFigures) {
    auto& reverb = Attached<ALreverbState>(AL_EFFECT_EAXREVERB);
    EXPECT_EQ(reverb.modulation.range, 12000u);
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, 0);
    alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, 0.00001f); // refused: below 0.04
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    MixBlocks(1);
    for (float coefficient : reverb.early.coefficients)
        EXPECT_EQ(coefficient, 0.0f);
    EXPECT_EQ(reverb.modulation.range, 12000u);
}

// An impulse through a reverb of each kind leaves a finite tail on both sides.
TEST_F(EffectFixture, ReverbTailIsFiniteAndReachesBothChannels) {
    for (int32_t type : {AL_EFFECT_REVERB, AL_EFFECT_EAXREVERB}) {
        auto& reverb = Attached<ALreverbState>(type);
        std::vector<float> input(48000, 0.0f), output(2 * 48000, 0.0f);
        input[0] = 1;
        reverb.Process(48000, input.data(), output.data(), 2);
        double energy[2] = {};
        for (size_t i = 0; i < input.size(); ++i)
            for (int c = 0; c < 2; ++c) {
                ASSERT_TRUE(std::isfinite(output[2 * i + c]));
                energy[c] += double(output[2 * i + c]) * output[2 * i + c];
            }
        EXPECT_GT(energy[0], 1e-4) << type;
        EXPECT_GT(energy[1], 1e-4) << type;
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_NULL);
        alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    }
}

TEST_F(EffectFixture, DefaultChorusLfo) {
    auto& chorus = Attached<ALchorusState>(AL_EFFECT_CHORUS);
    EXPECT_EQ(chorus.lfoRange, 43637u);
    EXPECT_EQ(chorus.lfoOffset, 10909);
    EXPECT_EQ(chorus.size, 4096u);
    auto& flanger = Attached<ALflangerState>(AL_EFFECT_FLANGER);
    EXPECT_EQ(flanger.size, 1024u);
}

TEST_F(EffectFixture, RingModulatorSquareAt6000Hz) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_RING_MODULATOR);
    alEffectf(effect, AL_RING_MODULATOR_FREQUENCY, 6000);
    alEffectf(effect, AL_RING_MODULATOR_HIGHPASS_CUTOFF, 0); // passes a constant unchanged
    alEffecti(effect, AL_RING_MODULATOR_WAVEFORM, 2);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    auto& modulator = dynamic_cast<ALmodulatorState&>(*Slot().state);
    EXPECT_EQ(modulator.step, 2097152u);
    const std::vector<float> ones(12, 1.0f);
    std::vector<float> out(24, 0.0f);
    modulator.Process(12, ones.data(), out.data(), 2);
    const int expected[12] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(out[2 * i], expected[i] * 0.70710677f, 1e-5) << i;
}

TEST_F(EffectFixture, RingModulatorAtZeroHzStepsOnce) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_RING_MODULATOR);
    alEffectf(effect, AL_RING_MODULATOR_FREQUENCY, 0);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    EXPECT_EQ(dynamic_cast<ALmodulatorState&>(*Slot().state).step, 1u);
}

TEST_F(EffectFixture, DistortionAtFullEdgeUsesTheCappedCoefficient) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_DISTORTION);
    alEffectf(effect, AL_DISTORTION_EDGE, 1);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    auto& distortion = dynamic_cast<ALdistortionState&>(*Slot().state);
    EXPECT_NEAR(distortion.edgeCoefficient, 198.0002f, 1e-3);
    std::vector<float> input = mixertest::Sine(440, 48000, 4800, 1, 0.5f), out(9600, 0.0f);
    distortion.Process(4800, input.data(), out.data(), 2);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.001f);
}

TEST_F(EffectFixture, ASwitchedOffCompressorDriftsBackToUnityAndPassesSamples) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_COMPRESSOR);
    alEffecti(effect, AL_COMPRESSOR_ONOFF, 0);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    auto& compressor = dynamic_cast<ALcompressorState&>(*Slot().state);
    EXPECT_FALSE(compressor.enabled);
    compressor.gainControl = 0.9f;
    std::vector<float> input(2000, 0.25f), out(4000, 0.0f);
    compressor.Process(2000, input.data(), out.data(), 2);
    EXPECT_FLOAT_EQ(compressor.gainControl, 1.0f);
    EXPECT_NEAR(out[2 * 1999], 0.25f * 0.70710677f, 1e-6);
}

TEST_F(EffectFixture, EqualizerAtUnityGainsPassesTheSignal) {
    auto& equalizer = Attached<ALequalizerState>(AL_EFFECT_EQUALIZER);
    std::vector<float> input = mixertest::Sine(1000, 48000, 2000, 1), out(4000, 0.0f);
    equalizer.Process(2000, input.data(), out.data(), 2);
    EXPECT_NEAR(out[2 * 1500 + 1], input[1500] * 0.70710677f, 1e-3);
}

TEST_F(EffectFixture, AutowahWithTheLowestPeakGainOpensFully) {
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_AUTOWAH);
    alEffectf(effect, AL_AUTOWAH_PEAK_GAIN, 0.00003f);
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    auto& autowah = dynamic_cast<ALautowahState&>(*Slot().state);
    std::vector<float> input = mixertest::Sine(5000, 48000, 960, 1, 0.5f), out(1920, 0.0f);
    autowah.Process(960, input.data(), out.data(), 2);
    // Fully open at 20 kHz the low-pass leaves 5 kHz near its level.
    double in = 0, passed = 0;
    for (int i = 480; i < 960; ++i)
        in += double(input[i]) * input[i], passed += double(out[2 * i]) * out[2 * i];
    EXPECT_NEAR(std::sqrt(passed / in), 0.70710677, 0.15);
}

// The echo heard through the whole mixer: a click sent to the default echo
// comes back 4801 samples later on the right and 9601 on the left.
TEST_F(EffectFixture, AClickSentToTheDefaultEchoReturnsAtBothTaps) {
    Attached<ALechoState>(AL_EFFECT_ECHO);
    TestSource source;
    std::vector<float> click(12 * kMixBlockFrames, 0.0f);
    constexpr int kAt = 600;
    click[kAt] = 1.0f;
    source.Queue(std::move(click), AL_FORMAT_MONO_FLOAT32, 48000);
    alSourcef(source.id, AL_GAIN, 1.0f);
    alSource3i(source.id, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slotId), 0, 0);
    alSource3i(source.id, AL_AUXILIARY_SEND_GAIN, 0, 1000000, 0);
    alSourcePlay(source.id);
    const std::vector<float> out = MixBlocks(60);
    const auto loudest = [&out](int channel, int from) {
        int best = from;
        for (int f = from; f < static_cast<int>(out.size() / 2); ++f)
            if (std::fabs(out[2 * f + channel]) > std::fabs(out[2 * best + channel])) best = f;
        return best;
    };
    EXPECT_EQ(loudest(1, kAt + 1), kAt + 4801);
    EXPECT_EQ(loudest(0, kAt + 1), kAt + 9601);
}

} // namespace
