#pragma once

// How long a test may wait for what it observes. Every wait has one budget,
// measured on a large quiet machine; a machine with fewer processors for
// this process (taskset narrows them, hardware_concurrency does not see
// that) runs the sanitized programs the tests drive more slowly, and so does
// a machine with more runnable tasks than processors, where each gets only
// its share of one. So each budget is stretched by one factor, taken as the
// budget is. TES_TEST_TIME_FACTOR overrides it (a positive number); anything
// else there is ignored with one line on standard error. test.sh gives
// CTest's per-entry limit the same factor.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testdeadline {

constexpr const char* kFactorVariable = "TES_TEST_TIME_FACTOR";
// The processors the budgets were measured with; fewer stretch them, up to
// kLargestFactor. A load beyond the processors stretches them by the
// runnable tasks per processor, up to kLargestLoadFactor.
constexpr double kMeasuredProcessors = 8.0;
constexpr double kLargestFactor = 4.0;
constexpr double kLargestLoadFactor = 8.0;

// The factor for that many processors, that many runnable tasks per
// processor of the machine and the variable's text (null: not set); `note`
// gets the line that says why the variable was ignored.
inline double TimeFactorFor(int processors, double runnablePerProcessor, const char* variable,
                            std::string* note) {
    if (variable != nullptr) {
        char* end = nullptr;
        const double given = std::strtod(variable, &end);
        if (end != variable && *end == '\0' && given > 0.0 && given < 1000.0) return given;
        if (note != nullptr)
            *note = std::string(kFactorVariable) + "=\"" + variable + "\" is not a positive number: ignored.";
    }
    if (processors < 1) processors = 1;
    const double byProcessors = std::clamp(kMeasuredProcessors / processors, 1.0, kLargestFactor);
    const double byLoad = std::clamp(runnablePerProcessor, 1.0, kLargestLoadFactor);
    return std::max(byProcessors, byLoad);
}

inline int ProcessorsOfThisProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

// Runnable tasks per processor of the machine now: the
// larger of the last minute's load average and the tasks running at this
// moment, less this one (the load average lags by a minute behind hogs that
// started just before the tests). 0 when /proc/loadavg can't be read.
inline double RunnablePerProcessor() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) return 0;
    double lastMinute = 0;
    int running = 0;
    const int read = std::fscanf(file, "%lf %*f %*f %d/", &lastMinute, &running);
    std::fclose(file);
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (read != 2 || processors < 1) return 0;
    return std::max(lastMinute, double(running - 1)) / double(processors);
}

// The variable's text, read once per process; the line that says why it is
// ignored, once.
inline const char* FactorVariable() {
    static const char* const variable = [] {
        const char* value = std::getenv(kFactorVariable);
        std::string note;
        TimeFactorFor(1, 0, value, &note);
        if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
        return value;
    }();
    return variable;
}

// The processors are counted once per process; the load is read at each
// budget, since a road's process runs for minutes while the machine's load
// comes and goes.
inline double TimeFactor() {
    static const int processors = ProcessorsOfThisProcess();
    return TimeFactorFor(processors, RunnablePerProcessor(), FactorVariable(), nullptr);
}

// A budget in milliseconds as this machine gets it.
inline int ScaledMs(int budgetMs) {
    return static_cast<int>(budgetMs * TimeFactor());
}

inline std::chrono::steady_clock::time_point DeadlineIn(int budgetMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(budgetMs));
}

} // namespace testdeadline
