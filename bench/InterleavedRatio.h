#pragma once

// Two sides of a comparison timed in turns: every repetition runs side A,
// then side B, on the same work, so drift in the machine's speed touches
// both alike. The ratio reported is the median of the per-repetition ratios
// A / B (above 1: A is slower), with the smallest and largest as its spread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

struct TRatioSummary {
    double median = 0;
    double low = 0;
    double high = 0;
    double medianSecondsA = 0;
    double medianSecondsB = 0;
};

namespace interleaved {

template <class Side> double Seconds(Side& side) {
    const auto start = std::chrono::steady_clock::now();
    side();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace interleaved

// At least five repetitions are run whatever is asked.
template <class SideA, class SideB> TRatioSummary MeasureInterleaved(int repetitions, SideA&& a, SideB&& b) {
    repetitions = std::max(repetitions, 5);
    std::vector<double> ratios, secondsA, secondsB;
    for (int i = 0; i < repetitions; ++i) {
        secondsA.push_back(interleaved::Seconds(a));
        secondsB.push_back(interleaved::Seconds(b));
        ratios.push_back(secondsB.back() > 0 ? secondsA.back() / secondsB.back() : 0);
    }
    TRatioSummary summary;
    summary.median = interleaved::Median(ratios);
    summary.low = *std::min_element(ratios.begin(), ratios.end());
    summary.high = *std::max_element(ratios.begin(), ratios.end());
    summary.medianSecondsA = interleaved::Median(secondsA);
    summary.medianSecondsB = interleaved::Median(secondsB);
    return summary;
}

inline void ReportRatio(benchmark::State& state, const TRatioSummary& summary) {
    state.counters["ratio"] = summary.median;
    state.counters["ratio_low"] = summary.low;
    state.counters["ratio_high"] = summary.high;
}
