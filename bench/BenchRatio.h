// Compares two pieces of work that do the same checked job on the same data:
// they run interleaved (A, B, A, B ...) for a number of repetitions, and the
// result is the median of the per-repetition ratios A / B with their spread
// (lowest and highest ratio), so that a busy machine moves single rounds, not
// the figure. Each piece returns its elapsed nanoseconds (it times itself, so
// it can leave set-up out).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct TBenchRatio {
    double median = 0;
    double lowest = 0;
    double highest = 0;
    double medianA = 0; // nanoseconds of one run of A, median over the repetitions
    double medianB = 0;
};

template <class F> double ElapsedNanoseconds(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

inline double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class A, class B> TBenchRatio InterleavedRatio(int repetitions, A&& a, B&& b) {
    std::vector<double> ratios, timesA, timesB;
    for (int i = 0; i < repetitions; ++i) {
        double ta = a();
        double tb = b();
        timesA.push_back(ta);
        timesB.push_back(tb);
        ratios.push_back(ta / tb);
    }
    TBenchRatio result;
    result.median = MedianOf(ratios);
    result.lowest = *std::min_element(ratios.begin(), ratios.end());
    result.highest = *std::max_element(ratios.begin(), ratios.end());
    result.medianA = MedianOf(timesA);
    result.medianB = MedianOf(timesB);
    return result;
}

// The figures as counters named after the comparison.
inline void ReportRatio(benchmark::State& state, const std::string& name, const TBenchRatio& ratio,
                        double perRun) {
    state.counters[name + "_ns_a"] = ratio.medianA / perRun;
    state.counters[name + "_ns_b"] = ratio.medianB / perRun;
    state.counters[name + "_ratio"] = ratio.median;
    state.counters[name + "_ratio_low"] = ratio.lowest;
    state.counters[name + "_ratio_high"] = ratio.highest;
}

// The same figures for callers that time several phases of one repetition
// and add each phase's pair of times themselves.
template <class Work> double SecondsOf(Work&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class TSamples {
public:
    void Add(double value) { m_values.push_back(value); }
    // One repetition's subject / baseline.
    void AddRatio(double subject, double baseline) {
        if (baseline > 0) Add(subject / baseline);
    }

    size_t Count() const { return m_values.size(); }
    double Median() const { return m_values.empty() ? 0 : MedianOf(m_values); }
    double Low() const { return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end()); }
    double High() const { return m_values.empty() ? 0 : *std::max_element(m_values.begin(), m_values.end()); }

    // "1.23 (1.10 to 1.40 over 11 repetitions)"
    std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "%.2f (%.2f to %.2f over %zu repetitions)", Median(), Low(), High(),
                      Count());
        return text;
    }

private:
    std::vector<double> m_values;
};
