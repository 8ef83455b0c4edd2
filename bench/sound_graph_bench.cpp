// Sound graph: the full voice chain and the biquad filter.
//
// Voice chain: 32 voices, each a random container over an endless leaf,
// streamed through a mixer strip: every round each voice takes its
// streaming step (container render at 44.1 kHz, conversion to 48 kHz into
// its source, strip gain and pan) and one block is mixed; 40 rounds, against
// a plain loop that interpolates the same frames from 44.1 to 48 kHz and
// sums them with a gain and a pan. Goal: at most 8 x, and no allocation in
// steady streaming.
// Biquad: one second at 48 kHz through BiquadFilter::Process against a
// plain direct-form IIR loop with the same coefficients. Goal: at most 1.5 x.

#include "AllocationCount.h"
#include "PairedBench.h"

#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/Containers.h"
#include "sound/filters/BiquadFilter.h"
#include "sound/mixer/AlMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace soundengine;

constexpr int kVoices = 32;
constexpr int kRounds = 40;
constexpr int kTable = 4096;

const std::vector<float>& SineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kTable);
        for (int i = 0; i < kTable; ++i)
            t[i] = 0.2f * std::sin(2.0f * 3.14159265f * float(i) / kTable);
        return t;
    }();
    return table;
}

// An endless leaf that reads the sine table as interleaved stereo.
class TableLeaf final : public AudioBus {
public:
    TableLeaf() : AudioBus(kMixBus) {}
    int Render(float* out, int count, int) override {
        UpdateParameters();
        const std::vector<float>& table = SineTable();
        for (int i = 0; i < count; ++i, position = (position + 1) % kTable)
            out[i] += table[position];
        return count;
    }
    void RefreshValues() override {}
    std::unique_ptr<AudioBus> Clone() const override { return std::make_unique<TableLeaf>(); }
    int position = 0;
};

struct VoiceScene {
    VoiceScene() {
        strip.volume = -3;
        strip.pan = 0.2f;
        strip.UpdateParameters();
        for (int v = 0; v < kVoices; ++v) {
            auto root = std::make_unique<RandomBus>();
            root->objectId.objectId = 70000 + v;
            root->random = false;
            root->continuous = true;
            root->ctype = 2;
            root->AddChild(std::make_unique<TableLeaf>());
            voices.push_back(std::make_unique<BusVoice>(std::move(root)));
            voices.back()->SetOutputMixer(&strip);
            voices.back()->Update();
        }
        Stream(); // past the fade-in and the first fills
    }
    bool Stream() {
        for (int r = 0; r < kRounds; ++r) {
            for (auto& voice : voices)
                if (!voice->Update()) return false;
            MixAudioBlock(out.data());
        }
        return out[0] == out[0];
    }
    // The same frames as plain code: 44.1 kHz read with linear interpolation
    // at 48 kHz steps, gain and pan, summed.
    bool Plain() {
        const std::vector<float>& table = SineTable();
        constexpr double step = 44100.0 / 48000.0;
        const float left = 1.0f - 0.2f, right = 1.0f;
        const float gain = std::pow(10.0f, -3.0f / 20.0f);
        for (int r = 0; r < kRounds; ++r) {
            std::fill(plain.begin(), plain.end(), 0.0f);
            for (int v = 0; v < kVoices; ++v) {
                double& at = phases[v];
                for (int f = 0; f < kMixBlockFrames; ++f, at += step) {
                    const int i = static_cast<int>(at);
                    const float t = static_cast<float>(at - i);
                    const int a = (2 * i) % kTable, b = (2 * i + 2) % kTable;
                    const float l = table[a] + (table[b] - table[a]) * t;
                    const float rr = table[a + 1] + (table[b + 1] - table[a + 1]) * t;
                    plain[2 * f] += l * gain * left;
                    plain[2 * f + 1] += rr * gain * right;
                }
                if (at > 1e6) at -= 1e6;
            }
            benchmark::DoNotOptimize(plain.data());
        }
        return true;
    }

    AudioMixer strip;
    std::vector<std::unique_ptr<BusVoice>> voices;
    std::vector<float> out = std::vector<float>(kMixBlockFrames * 2);
    std::vector<float> plain = std::vector<float>(kMixBlockFrames * 2);
    double phases[kVoices] = {};
};

void BM_VoiceChainOf32AgainstPlainInterpolateAndMix(benchmark::State& state) {
    VoiceScene scene;
    for (auto _ : state)
        ComparePaired(state, "voice chain / plain", {"voices", [&] { return scene.Stream(); }},
                      {"plain", [&] { return scene.Plain(); }});
    const int64_t allocations = CountAllocations([&] { scene.Stream(); });
    state.counters["steady_allocations"] = double(allocations);
    std::printf("voice chain: %lld allocations in %d steady rounds\n", static_cast<long long>(allocations), kRounds);
    if (allocations != 0) state.SkipWithError("steady streaming allocated");
}
BENCHMARK(BM_VoiceChainOf32AgainstPlainInterpolateAndMix)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BiquadAgainstPlainIir(benchmark::State& state) {
    std::vector<float> input(48000), output(48000), plain(48000);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin(0.05f * float(i));
    BiquadFilter filter;
    filter.SetParams(Peaking, 2.0f, 1000.0f / 48000.0f, 1.0f);
    const BiquadFilter coefficients = filter;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const auto iir = [&] {
        const BiquadFilter& c = coefficients;
        for (size_t i = 0; i < input.size(); ++i) {
            const float x = input[i];
            const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            plain[i] = y;
        }
        benchmark::DoNotOptimize(plain.data());
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "biquad / plain", {"biquad", [&] {
                                                     filter.Process(output.data(), input.data(), 48000);
                                                     benchmark::DoNotOptimize(output.data());
                                                     return true;
                                                 }},
                      {"plain", iir});
    const int64_t allocations = CountAllocations([&] { filter.Process(output.data(), input.data(), 48000); });
    state.counters["allocations"] = double(allocations);
    if (allocations != 0) state.SkipWithError("the biquad allocated");
}
BENCHMARK(BM_BiquadAgainstPlainIir)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
