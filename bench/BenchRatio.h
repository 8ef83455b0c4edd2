#pragma once

// Comparing a subject against a baseline that does the same checked work on
// the same data: the caller runs the two interleaved, one repetition each at
// a time, and adds each repetition's pair of times here. The figure to print
// is the median of the per-repetition ratios (subject / baseline) with their
// spread, which a busy machine disturbs far less than a ratio of sums.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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
    double Median() const {
        if (m_values.empty()) return 0;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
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
