// Comparing two pieces of work run interleaved: each repetition times both
// sides once (on the same data), and the result is the median of the
// per-repetition ratios with their spread, so that a busy machine moves
// single repetitions, not the figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

struct TBenchRatio {
    double median = 0, lowest = 0, highest = 0;
    double measuredSeconds = 0, baselineSeconds = 0; // medians of each side
};

template <class F> double BenchSeconds(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double BenchMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// repetition() times both sides and returns {measured, baseline} seconds.
template <class F> TBenchRatio BenchRatioOver(int repetitions, F&& repetition) {
    std::vector<double> ratios, measured, baseline;
    for (int i = 0; i < repetitions; ++i) {
        std::pair<double, double> times = repetition();
        measured.push_back(times.first);
        baseline.push_back(times.second);
        ratios.push_back(times.second > 0 ? times.first / times.second : 0);
    }
    TBenchRatio r;
    r.median = BenchMedian(ratios);
    r.lowest = *std::min_element(ratios.begin(), ratios.end());
    r.highest = *std::max_element(ratios.begin(), ratios.end());
    r.measuredSeconds = BenchMedian(measured);
    r.baselineSeconds = BenchMedian(baseline);
    return r;
}

inline void BenchPrintRatio(const char* what, const char* measured, const char* baseline,
                            const TBenchRatio& r, int repetitions, const char* goal) {
    std::printf(
        "%s: %s %.1f ms, %s %.1f ms (medians), ratio %.2f (from %.2f to %.2f over %d repetitions)%s%s\n",
        what, measured, r.measuredSeconds * 1000, baseline, r.baselineSeconds * 1000, r.median, r.lowest,
        r.highest, repetitions, goal ? ", goal " : "", goal ? goal : "");
}
