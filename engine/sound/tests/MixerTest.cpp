// The software mixer without a device: queueing, the block mix, its ramps,
// pan, clamp and sends, and the device callback's whole blocks.

#include "MixerTestSupport.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using mixertest::ChannelRms;
using mixertest::MixBlocks;
using mixertest::Sine;
using mixertest::TestSource;

constexpr int kBlock = kMixBlockFrames * 2;

TEST(MixerQueue, A44100HzSourceSizesItsRingFromTheFirstBuffer) {
    TestSource source;
    source.Queue(std::vector<float>(2048, 0.1f), AL_FORMAT_STEREO_FLOAT32, 44100, 0);
    source.Queue(std::vector<float>(2048, 0.1f), AL_FORMAT_STEREO_FLOAT32, 44100, 1);
    EXPECT_EQ(source.State().bufferSize48k, 8916);
    EXPECT_EQ(source.State().capacity, 89164);
    EXPECT_EQ(source.State().channels, 2);
    EXPECT_EQ(source.Get(AL_BUFFERS_QUEUED), 2);
}

TEST(MixerQueue, ProcessedIsOneAsSoonAsTheRingHasRoomForABuffer) {
    TestSource source;
    source.Queue(std::vector<float>(2048, 0.1f), AL_FORMAT_STEREO_FLOAT32, 48000, 0);
    EXPECT_EQ(source.Get(AL_BUFFERS_PROCESSED), 1);
}

TEST(MixerQueue, UnqueueingFromAnEmptyQueueWritesZero) {
    TestSource source;
    ALuint out[2] = {7, 7};
    alSourceUnqueueBuffers(source.id, 2, out);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(source.Get(AL_BUFFERS_QUEUED), 0);
}

TEST(MixerQueue, AFullRingDropsTheSamplesAndKeepsTheId) {
    TestSource source;
    for (int i = 0; i < 11; ++i)
        source.Queue(std::vector<float>(1024, 0.1f), AL_FORMAT_STEREO_FLOAT32, 48000, i % 2);
    EXPECT_EQ(source.State().available, 10 * 4096);
    EXPECT_EQ(source.Get(AL_BUFFERS_QUEUED), 11);
}

// A buffer of a format the mixer does not know would give the source no
// channels (and every later division by them).
TEST(MixerQueue, ABufferOfAnUnknownFormatIsLoggedAndNeverShapesTheSource) {
    LogCapture log;
    TestSource source;
    source.Queue(std::vector<float>(64, 0.1f), 0x1234, 44100, 0);
    EXPECT_NE(log.Text().find("wrong channel number 4660"), std::string::npos);
    EXPECT_EQ(source.State().channels, 0);
    EXPECT_EQ(source.State().available, 0);
    alSourcePlay(source.id);
    MixBlocks(1);
    source.Queue(std::vector<float>(512, 0.1f), AL_FORMAT_STEREO_FLOAT32, 48000, 1);
    EXPECT_EQ(source.State().channels, 2);
}

TEST(MixerBlock, OutputIsClampedAndNotANumberBecomesTheLowerBound) {
    TestSource source;
    std::vector<float> samples;
    for (int i = 0; i < 2 * kBlock / 3 + 3; ++i)
        for (float v : {1.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
            samples.push_back(v);
    source.Queue(samples, AL_FORMAT_MONO_FLOAT32, 48000);
    alSourcef(source.id, AL_GAIN, 1.0f);
    alSourcePlay(source.id);
    const std::vector<float> out = MixBlocks(2);
    // The second block plays at full gain; mono sample i is frame i.
    const float* second = out.data() + kBlock;
    const int phase = kMixBlockFrames % 3;
    for (int f = 0; f < 3; ++f) {
        const float expected[] = {0.98f, -0.98f, -0.98f};
        EXPECT_FLOAT_EQ(second[2 * f], expected[(f + phase) % 3]) << f;
        EXPECT_FLOAT_EQ(second[2 * f + 1], expected[(f + phase) % 3]) << f;
    }
}

TEST(MixerBlock, MonoPanIsLinearAndClamped) {
    struct Case {
        float pan, left, right;
    } cases[] = {{-1, 0.5f, 0}, {2, 0, 0.5f}, {0, 0.5f, 0.5f}, {0.5f, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        TestSource source;
        source.Queue(std::vector<float>(2 * kMixBlockFrames, 0.5f), AL_FORMAT_MONO_FLOAT32, 48000);
        alSourcef(source.id, AL_GAIN, 1.0f);
        alSource3f(source.id, AL_POSITION, c.pan, 0, 0);
        alSourcePlay(source.id);
        const std::vector<float> out = MixBlocks(2);
        EXPECT_FLOAT_EQ(out[kBlock + 10], c.left);
        EXPECT_FLOAT_EQ(out[kBlock + 11], c.right);
    }
}

TEST(MixerBlock, PlayRampsInOverOneBlockFromSilence) {
    TestSource source;
    source.Queue(std::vector<float>(2 * kMixBlockFrames, 1.0f), AL_FORMAT_MONO_FLOAT32, 48000);
    alSourcef(source.id, AL_GAIN, 0.5f);
    alSourcePlay(source.id);
    const std::vector<float> out = MixBlocks(2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[2 * 128], 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(out[kBlock], 0.5f);
}

TEST(MixerBlock, StopRampsOutAndKeepsTheRestForTheNextPlay) {
    TestSource source;
    source.Queue(std::vector<float>(4 * kMixBlockFrames, 0.5f), AL_FORMAT_MONO_FLOAT32, 48000);
    alSourcef(source.id, AL_GAIN, 1.0f);
    alSourcePlay(source.id);
    MixBlocks(2);
    alSourceStop(source.id);
    const std::vector<float> fading = MixBlocks(1);
    EXPECT_NEAR(fading[0], 0.5f, 0.01f);
    EXPECT_NEAR(fading[kBlock - 2], 0.0f, 0.01f);
    EXPECT_EQ(MixBlocks(1)[0], 0.0f) << "a stopped source is silent";
    EXPECT_EQ(source.State().available, kMixBlockFrames * 4);
    EXPECT_EQ(source.Get(AL_SOURCE_STATE), AL_STOPPED);
}

// Most blocks are mixed where they lie in the ring; the one that runs over
// the ring's end is gathered from both ends, and the stream goes on unbroken.
TEST(MixerBlock, TheStreamIsUnbrokenAcrossTheRingsEnd) {
    constexpr int kBufferFloats = 300; // a ring of 3000 floats: block 11 wraps
    auto value = [](int k) { return static_cast<float>(k % 997) / 1024.0f; };
    TestSource source;
    int queued = 0;
    auto queueNext = [&] {
        std::vector<float> samples(kBufferFloats);
        for (float& sample : samples) sample = value(queued++);
        source.Queue(std::move(samples), AL_FORMAT_MONO_FLOAT32, 48000, (queued / kBufferFloats) % 2);
    };
    for (int i = 0; i < 10; ++i) queueNext();
    ASSERT_EQ(source.State().capacity, 10 * kBufferFloats * 4);
    alSourcef(source.id, AL_GAIN, 1.0f);
    alSourcePlay(source.id);
    std::vector<float> out = MixBlocks(10);
    for (int i = 0; i < 2; ++i) queueNext();
    const std::vector<float> more = MixBlocks(2);
    out.insert(out.end(), more.begin(), more.end());
    int wrong = 0;
    for (int k = kMixBlockFrames; k < 12 * kMixBlockFrames; ++k) // the first block ramps in
        wrong += out[2 * k] != value(k) || out[2 * k + 1] != value(k);
    EXPECT_EQ(wrong, 0);
}

TEST(MixerBlock, ASourceWithLessThanOneSampleStopsWhileAnEmptyOneAnswersStopped) {
    TestSource crumbs;
    std::vector<float> three(1, 0.0f);
    crumbs.kept.push_back(three);
    alBufferData(crumbs.buffers[0], AL_FORMAT_MONO16, crumbs.kept.back().data(), 3, 48000);
    alSourceQueueBuffers(crumbs.id, 1, &crumbs.buffers[0]);
    alSourcePlay(crumbs.id);
    TestSource empty;
    empty.Queue(std::vector<float>(kMixBlockFrames, 0.0f), AL_FORMAT_MONO_FLOAT32, 48000);
    alSourcePlay(empty.id);
    MixBlocks(2);
    EXPECT_FALSE(crumbs.State().playing);
    EXPECT_TRUE(empty.State().playing);
    EXPECT_EQ(empty.Get(AL_SOURCE_STATE), AL_STOPPED);
}

TEST(MixerBlock, AQuietSineAtHalfGainHasTheRmsOfItsAmplitude) {
    TestSource source;
    // 44100 Hz, so the samples go through the rate converter.
    const std::vector<float> sine = Sine(1000, 44100, 44100 / 4, 2);
    source.Queue(sine, AL_FORMAT_STEREO_FLOAT32, 44100);
    alSourcef(source.id, AL_GAIN, 0.5f);
    alSourcePlay(source.id);
    const std::vector<float> out = MixBlocks(40);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(ChannelRms(out, channel, 2 * kMixBlockFrames, 4800), 0.3536, 0.3536 * 0.01) << channel;
}

// Setting up a converter takes time that grows with the input rate: a rate
// above the highest that sound is recorded at gets none and stays silent.
TEST(MixerBlock, ASourceAboveTheHighestConvertedRateStaysSilent) {
    const struct {
        int rate;
        bool heard;
    } cases[] = {{768000, true}, {768001, false}, {2000000000, false}};
    for (const auto& c : cases) {
        TestSource source;
        source.Queue(std::vector<float>(40 * kMixBlockFrames, 0.5f), AL_FORMAT_MONO_FLOAT32, c.rate);
        alSourcef(source.id, AL_GAIN, 1.0f);
        alSourcePlay(source.id);
        const std::vector<float> out = MixBlocks(2);
        EXPECT_EQ(source.State().converter != nullptr, c.heard) << c.rate;
        EXPECT_EQ(*std::max_element(out.begin(), out.end()) > 0.1f, c.heard) << c.rate;
    }
}

TEST(MixerBlock, ADeletedSourceFadesOutAndIsGoneAfterTheBlock) {
    ALuint id = 0, buffer = 0;
    alGenSources(1, &id);
    alGenBuffers(1, &buffer);
    std::vector<float> samples(4 * kMixBlockFrames, 0.5f);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), 4 * kMixBlockFrames * 4, 48000);
    alSourceQueueBuffers(id, 1, &buffer);
    alSourcef(id, AL_GAIN, 1.0f);
    alSourcePlay(id);
    MixBlocks(2);
    alDeleteSources(1, &id);
    const std::vector<float> last = MixBlocks(1);
    EXPECT_NEAR(last[0], 0.5f, 0.01f);
    EXPECT_NEAR(last[kBlock - 2], 0.0f, 0.01f);
    EXPECT_EQ(Mixer().sources.Find(id), nullptr);
    alDeleteBuffers(1, &buffer);
}

// Records what the mix hands to an effect slot's state.
class RecordingState : public ALeffectState {
public:
    void Update(const EffectSlot&) override { ++updates; }
    void Process(int samples, const float* input, float*, int channels) override {
        processed = samples;
        outputChannels = channels;
        firstWet = input[200];
    }
    int updates = 0, processed = 0, outputChannels = 0;
    float firstWet = 0;
};

TEST(MixerBlock, ASendFeedsItsSlotsWetBufferAndTheStateRunsOnIt) {
    ALuint slot = 0;
    alGenAuxiliaryEffectSlots(1, &slot);
    auto owned = std::make_unique<RecordingState>();
    RecordingState* state = owned.get();
    Mixer().slots.Find(slot)->state = std::move(owned);
    Mixer().slots.Find(slot)->needsUpdate = 1;
    TestSource source;
    source.Queue(std::vector<float>(4 * kMixBlockFrames, 0.5f), AL_FORMAT_STEREO_FLOAT32, 48000);
    alSource3i(source.id, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot), 1, 0);
    alSource3i(source.id, AL_AUXILIARY_SEND_GAIN, 1, 1000000, 0);
    alSourcePlay(source.id);
    MixBlocks(2);
    EXPECT_EQ(state->updates, 1);
    EXPECT_EQ(state->processed, 256);
    EXPECT_EQ(state->outputChannels, 2);
    EXPECT_FLOAT_EQ(state->firstWet, 0.5f);
    alDeleteAuxiliaryEffectSlots(1, &slot);
}

TEST(MixerDeviceCallback, AOneByteRequestMixesOneWholeBlockAndCarriesTheRest) {
    TestSource source;
    source.Queue(std::vector<float>(8 * kMixBlockFrames, 0.25f), AL_FORMAT_STEREO_FLOAT32, 48000);
    alSourcef(source.id, AL_GAIN, 1.0f);
    alSourcePlay(source.id);
    const int before = source.State().available;
    uint8_t byte = 0;
    AudioStreamCallback(nullptr, &byte, 1);
    EXPECT_EQ(before - source.State().available, kMixBlockBytes);
    std::vector<uint8_t> rest(kMixBlockBytes - 1);
    AudioStreamCallback(nullptr, rest.data(), static_cast<int>(rest.size()));
    EXPECT_EQ(before - source.State().available, kMixBlockBytes) << "the rest came from the carried block";
    std::vector<float> next(kBlock);
    AudioStreamCallback(nullptr, reinterpret_cast<uint8_t*>(next.data()), kMixBlockBytes);
    EXPECT_FLOAT_EQ(next[0], 0.25f);
}

} // namespace
