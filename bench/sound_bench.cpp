// Sound: the mixer's block mix and the Vorbis decoder.
//
// Mix: 40 blocks of 64 playing mono sources at 48 kHz, with gain ramps, pan
// and the clamp, against a plain loop that sums the same samples with a
// gain and a pan. Goal: at most 3 ×, and no allocation in a steady mix.
// Vorbis: a 10 s stereo file through the engine's decoder (from memory, as
// the sound cache holds it) against a bare vorbisfile loop over the same
// memory. Goal: at most 1.2 ×.

#include "AllocationCount.h"
#include "PairedBench.h"
#include "platform/tests/ToolRun.h"

#include "sound/decoders/AudioDataSourceOggVorbis.h"
#include "sound/mixer/AlMixer.h"

#include <vorbis/vorbisfile.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSources = 64;
constexpr int kBlocks = 40;
// Samples per source: exactly what one MixAll or one SumPlain goes through.
constexpr int kSamples = kBlocks * kMixBlockFrames;

// Holds 64 sources with their samples, gains and pans, from which both sides work. MixAll uses up
// the queued blocks and needs a Refill before each run; SumPlain reads the samples directly and
// can be repeated as it is.
struct MixScene {
    MixScene() {
        alGenSources(kSources, sources);
        alGenBuffers(kSources, buffers);
        for (int s = 0; s < kSources; ++s) {
            samples[s].resize(kSamples);
            // The gains run from 0.30 to 0.93 and add up to 39.36, so with an amplitude of 0.01
            // the plain sum stays below 0.4 even if all peaks meet.
            for (int i = 0; i < kSamples; ++i)
                samples[s][i] = 0.01f * std::sin(0.01f * float(i * (s + 1)));
            gains[s] = 0.3f + 0.01f * float(s);
            // Spreads the sources from left to right: source 0 is at -1, source 32 at 0 and source
            // 63 at about 0.97.
            pans[s] = -1.0f + 2.0f * float(s) / kSources;
            alSourcef(sources[s], AL_GAIN, gains[s]);
            alSource3f(sources[s], AL_POSITION, pans[s], 0, 0);
        }
        // The sources need queued samples before they are told to play.
        Refill();
        for (ALuint source : sources)
            alSourcePlay(source);
        MixAudioBlock(out.data()); // past the fade-in
        // The block just mixed came out of the 40, so the queues are filled again for a full
        // MixAll.
        Refill();
    }
    ~MixScene() {
        // OpenAL does not delete a buffer that is still attached to a source, so the sources go
        // first, and one more block is mixed before the buffers follow.
        alDeleteSources(kSources, sources);
        MixAudioBlock(out.data());
        alDeleteBuffers(kSources, buffers);
    }
    // Every source's ring holds the 40 blocks again.
    void Refill() {
        for (int s = 0; s < kSources; ++s) {
            ALuint id = 0;
            // The comma discards the call's result and tests id, so the loop ends once a call
            // leaves 0 there. As id is not reset between calls, the mixer has to write 0 when
            // nothing is left to unqueue.
            while (alSourceUnqueueBuffers(sources[s], 1, &id), id != 0) {
            }
            // Comes after the unqueueing, because OpenAL refuses new data for a buffer still in a
            // queue. The size is in bytes, four for each float sample.
            alBufferData(buffers[s], AL_FORMAT_MONO_FLOAT32, samples[s].data(), kSamples * 4, kMixerRate);
            alSourceQueueBuffers(sources[s], 1, &buffers[s]);
        }
    }
    bool MixAll() {
        for (int b = 0; b < kBlocks; ++b)
            MixAudioBlock(out.data());
        // False only when the first sample is NaN; a cheap check, not a comparison with the plain
        // sum.
        return out[0] == out[0];
    }
    bool SumPlain() {
        for (int b = 0; b < kBlocks; ++b) {
            std::fill(plain.begin(), plain.end(), 0.0f);
            for (int s = 0; s < kSources; ++s) {
                // The pan lowers only the far side: at -0.5 left stays at 1 and right becomes 0.5,
                // and in the middle both are 1.
                const float left = std::clamp(1.0f - pans[s], 0.0f, 1.0f);
                const float right = std::clamp(1.0f + pans[s], 0.0f, 1.0f);
                const float* in = samples[s].data() + b * kMixBlockFrames;
                for (int i = 0; i < kMixBlockFrames; ++i) {
                    const float v = in[i] * gains[s];
                    plain[2 * i] += v * left;
                    plain[2 * i + 1] += v * right;
                }
            }
            // Nothing reads the sums afterwards, so without this the optimiser could drop the
            // loops above.
            benchmark::DoNotOptimize(plain.data());
        }
        return true;
    }

    ALuint sources[kSources] = {};
    ALuint buffers[kSources] = {};
    std::vector<float> samples[kSources];
    float gains[kSources] = {};
    float pans[kSources] = {};
    std::vector<float> out = std::vector<float>(kMixBlockFrames * 2);
    std::vector<float> plain = std::vector<float>(kMixBlockFrames * 2);
};

void BM_MixBlockOf64SourcesAgainstPlainSumming(benchmark::State& state) {
    MixScene scene;
    for (auto _ : state)
        ComparePaired(state, "mix / plain", {"mix", [&] { return scene.MixAll(); }, [&] { scene.Refill(); }},
                      {"plain", [&] { return scene.SumPlain(); }});
    // Refilled outside the counted part, so only allocations made by the mixing itself are
    // counted.
    scene.Refill();
    const int64_t allocations = CountAllocations([&] { scene.MixAll(); });
    state.counters["steady_allocations"] = double(allocations);
    std::printf("mix: %lld allocations in 40 steady blocks\n", static_cast<long long>(allocations));
    if (allocations != 0) state.SkipWithError("a steady mix allocated");
}
BENCHMARK(BM_MixBlockOf64SourcesAgainstPlainSumming)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten seconds of two tones, made once by ffmpeg.
std::string TenSecondsOfVorbis() {
    const std::string path = "/tmp/tes-bench-ten-seconds.ogg";
    // An empty string reports failure, and the caller then skips the benchmark. The -y option
    // overwrites a file left by an earlier run.
    if (!RunTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=10",
                  "-ac", "2", "-c:a", "libvorbis", "-q:a", "4", path}))
        return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bare loop reads the memory through callbacks too.
struct Memory {
    const std::string* bytes;
    size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* user) {
    auto* memory = static_cast<Memory*>(user);
    // Hands out whole items only, as fread does: with 10 bytes left and items of 4 it returns 2.
    // The subtraction cannot wrap, because position never passes the end.
    const size_t items = std::min(count, (memory->bytes->size() - memory->position) / size);
    std::memcpy(out, memory->bytes->data() + memory->position, items * size);
    memory->position += items * size;
    return items;
}

int SeekMemory(void* user, ogg_int64_t offset, int whence) {
    auto* memory = static_cast<Memory*>(user);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(memory->position)
                                                                      : int64_t(memory->bytes->size());
    // Keeps the position between 0 and the size, which ReadMemory relies on; a seek past the end
    // lands on the end. Returning 0 tells vorbisfile that the stream can seek.
    memory->position = size_t(std::clamp<int64_t>(base + offset, 0, int64_t(memory->bytes->size())));
    return 0;
}

long TellMemory(void* user) {
    return long(static_cast<Memory*>(user)->position);
}

int64_t DecodeBare(const std::string& file, std::vector<char>& block) {
    Memory memory{&file};
    OggVorbis_File vorbis;
    // The close callback is null because there is no file to close. A failed open returns -1,
    // which lies far outside the tolerance checked by the caller.
    if (ov_open_callbacks(&memory, &vorbis, nullptr, 0, {ReadMemory, SeekMemory, nullptr, TellMemory}) != 0)
        return -1;
    int64_t total = 0;
    int section = 0;
    // Asks for little-endian, signed 16-bit samples. ov_read may return less than a full block, so
    // the bytes are summed; zero at the end and a negative error both stop the loop.
    for (long got; (got = ov_read(&vorbis, block.data(), int(block.size()), 0, 2, 1, &section)) > 0;)
        total += got;
    ov_clear(&vorbis);
    return total;
}

int64_t DecodeEngine(const std::string& file, std::vector<char>& block) {
    soundengine::AudioDataSourceOggVorbis decoder;
    if (!decoder.Open(reinterpret_cast<const uint8_t*>(file.data()), int64_t(file.size()))) return -1;
    int64_t total = 0;
    for (int got; (got = decoder.Read(block.data(), int(block.size()))) > 0;)
        total += got;
    return total;
}

void BM_VorbisDecoderAgainstBareVorbisfile(benchmark::State& state) {
    const std::string file = TenSecondsOfVorbis();
    if (file.empty()) {
        state.SkipWithError("ffmpeg could not make the Vorbis file");
        return;
    }
    // One voice buffer of 16-bit samples at a time, as the sound bus reads.
    std::vector<char> block(4100);
    // Ten seconds at 44,100 frames of two 16-bit channels are 1,764,000 bytes. The checks below
    // allow a difference of under 8,192 bytes, or 2,048 frames, so a decode that stops early by
    // more than that fails.
    const int64_t expected = 10 * 44100 * 4;
    for (auto _ : state)
        ComparePaired(state, "decoder / vorbisfile",
                      {"decoder", [&] { return std::llabs(DecodeEngine(file, block) - expected) < 8192; }},
                      {"vorbisfile", [&] { return std::llabs(DecodeBare(file, block) - expected) < 8192; }});
}
BENCHMARK(BM_VorbisDecoderAgainstBareVorbisfile)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
