#pragma once

// The harness of every paired benchmark: our code (the subject) against the
// plainest way to do the same work (the baseline), timed in the same run.
// Follow these rules when adding one:
//   - Both sides do the same work on the same data: if one reads its input
//     from a file or allocates its output, so does the other.
//   - A side returns true only when its result is right (the load succeeded
//     and holds every object, uncompress returned Z_OK and the full size).
//     A false aborts the benchmark with an error instead of a ratio.
//   - Work that must not be timed (rebuilding the data a side consumes) goes
//     in the side's prepare step, which runs before each of its timed calls;
//     a costly check of the result goes in its check step, run right after.
//   - Compare like with like, or name the difference in the benchmark
//     (BM_StringSharedCopyAgainstFullCopy) and add a like-for-like case.
// Usage:
//     void BM_ThingAgainstPlain(benchmark::State& state) {
//         for (auto _ : state)
//             ComparePaired(state, "thing / plain", {"thing", [&] { return Thing(); }},
//                           {"plain", [&] { return Plain(); }});
//     }
//     BENCHMARK(BM_ThingAgainstPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
// Each side first runs once untimed (the same warm-up for both); then they run
// interleaved, the side that goes first alternating, for kPairRounds rounds.
// The ratio reported is the median of the per-round ratios subject / baseline
// (above 1: the subject is slower), with the lowest and highest as its spread.
// With TES_BENCH_QUICK=1 in the environment every pair runs its warm-up and
// one round, and benchmarks that size their data by QuickSize take the small
// size: the test command runs the whole program that way, so that every
// benchmark still runs, checks its results and leaves nothing behind for the
// next; its figures mean nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

constexpr int kPairRounds = 7;

inline bool QuickBench() {
    static const bool quick = [] {
        const char* value = std::getenv("TES_BENCH_QUICK");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return quick;
}

// The full size of a benchmark's data, or the small one in the quick run.
template <typename T>
T QuickSize(T full, T quick) {
    return QuickBench() ? quick : full;
}

struct TPairSide {
    std::string name;
    // The timed work; true when its result is right.
    std::function<bool()> run;
    // Untimed, before every run (the warm-up's included); may be empty.
    std::function<void()> prepare = {};
    // Untimed, after every run: true when its result is right; may be empty.
    std::function<bool()> check = {};
};

struct TPairResult {
    std::string subject, baseline;
    // Empty when both sides gave right results every time.
    std::string error;
    // Median, lowest and highest of the per-round ratios.
    double ratio = 0, lowest = 0, highest = 0;
    // Median seconds of one run of each side.
    double subjectSeconds = 0, baselineSeconds = 0;
    int rounds = 0;
};

namespace paired_bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds of one timed run, or a negative value when its result was wrong.
inline double TimeOnce(const TPairSide& side) {
    if (side.prepare) side.prepare();
    const auto start = std::chrono::steady_clock::now();
    const bool right = side.run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::ClobberMemory();
    return right && (!side.check || side.check()) ? elapsed.count() : -1;
}

} // namespace paired_bench

// Whether a pair warms up in the quick run too. The warm-up steadies the
// figures, and what a benchmark measures of a steady state after the pair
// (its allocations, say) needs it; a pair whose sides only check their
// results, as the script kernels do, skips it there, where under the
// sanitizer it doubled the kernels' time.
enum class TQuickWarmUp { kKept, kSkipped };

// Runs the pair without reporting: for a benchmark that must restore
// something (standard output, the log level) before ReportPaired prints.
inline TPairResult RunPaired(const TPairSide& subject, const TPairSide& baseline, int rounds = kPairRounds,
                             TQuickWarmUp quickWarmUp = TQuickWarmUp::kKept) {
    TPairResult result;
    result.subject = subject.name;
    result.baseline = baseline.name;
    result.rounds = QuickBench() ? 1 : std::max(rounds, 5);
    const TPairSide* sides[] = {&subject, &baseline};
    auto failed = [&](int side) {
        result.error = sides[side]->name + " gave a wrong result";
        return result;
    };
    const bool warmUp = !QuickBench() || quickWarmUp == TQuickWarmUp::kKept;
    for (int side = 0; side < 2 && warmUp; ++side)
        if (paired_bench::TimeOnce(*sides[side]) < 0) return failed(side);
    std::vector<double> seconds[2], ratios;
    for (int round = 0; round < result.rounds; ++round) {
        double taken[2];
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (round + turn) % 2;
            taken[side] = paired_bench::TimeOnce(*sides[side]);
            if (taken[side] < 0) return failed(side);
            seconds[side].push_back(taken[side]);
        }
        ratios.push_back(taken[1] > 0 ? taken[0] / taken[1] : 0);
    }
    result.ratio = paired_bench::Median(ratios);
    result.lowest = *std::min_element(ratios.begin(), ratios.end());
    result.highest = *std::max_element(ratios.begin(), ratios.end());
    result.subjectSeconds = paired_bench::Median(seconds[0]);
    result.baselineSeconds = paired_bench::Median(seconds[1]);
    return result;
}

// Prints one line and sets the counters; a wrong result fails the benchmark.
inline bool ReportPaired(benchmark::State& state, const std::string& label, const TPairResult& result) {
    if (!result.error.empty()) {
        state.SkipWithError((label + ": " + result.error).c_str());
        return false;
    }
    state.counters["ratio"] = result.ratio;
    state.counters["ratio_low"] = result.lowest;
    state.counters["ratio_high"] = result.highest;
    state.counters[result.subject + "_ms"] = result.subjectSeconds * 1e3;
    state.counters[result.baseline + "_ms"] = result.baselineSeconds * 1e3;
    std::printf("%s: ratio %.3f (%.3f .. %.3f over %d rounds); %s %.4g ms, %s %.4g ms\n", label.c_str(),
                result.ratio, result.lowest, result.highest, result.rounds, result.subject.c_str(),
                result.subjectSeconds * 1e3, result.baseline.c_str(), result.baselineSeconds * 1e3);
    std::fflush(stdout);
    return true;
}

inline bool ComparePaired(benchmark::State& state, const std::string& label, const TPairSide& subject,
                          const TPairSide& baseline, int rounds = kPairRounds) {
    return ReportPaired(state, label, RunPaired(subject, baseline, rounds));
}
