#pragma once

// How long a test may wait for what it observes. Every wait has one budget,
// measured on a large machine; a machine with fewer processors for this
// process (taskset narrows them, hardware_concurrency does not see that)
// runs the sanitized programs the tests drive more slowly, so each budget is
// stretched by one factor taken once per process. TES_TEST_TIME_FACTOR
// overrides it (a positive number); anything else there is ignored with one
// line on standard error. test.sh gives CTest's per-entry limit the same
// factor.

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testdeadline {

constexpr const char* kFactorVariable = "TES_TEST_TIME_FACTOR";
// The processors the budgets were measured with; fewer stretch them, up to
// kLargestFactor.
constexpr double kMeasuredProcessors = 8.0;
constexpr double kLargestFactor = 4.0;

// The factor for that many processors and the variable's text (null: not
// set); `note` gets the line that says why the variable was ignored.
inline double TimeFactorFor(int processors, const char* variable, std::string* note) {
    if (variable != nullptr) {
        char* end = nullptr;
        const double given = std::strtod(variable, &end);
        if (end != variable && *end == '\0' && given > 0.0 && given < 1000.0) return given;
        if (note != nullptr)
            *note = std::string(kFactorVariable) + "=\"" + variable + "\" is not a positive number: ignored.";
    }
    if (processors < 1) processors = 1;
    const double factor = kMeasuredProcessors / processors;
    return factor < 1.0 ? 1.0 : factor > kLargestFactor ? kLargestFactor : factor;
}

inline int ProcessorsOfThisProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

inline double TimeFactor() {
    static const double factor = [] {
        std::string note;
        const double found = TimeFactorFor(ProcessorsOfThisProcess(), std::getenv(kFactorVariable), &note);
        if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
        return found;
    }();
    return factor;
}

// A budget in milliseconds as this machine gets it.
inline int ScaledMs(int budgetMs) {
    return static_cast<int>(budgetMs * TimeFactor());
}

inline std::chrono::steady_clock::time_point DeadlineIn(int budgetMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(budgetMs));
}

} // namespace testdeadline
