#pragma once

// What a program the roads drive costs in processor time, from /proc: its
// processes found by their command line, the user and system time of the
// whole process or of each thread, in clock ticks.

#include "game/control/tests/player/PlayerRun.h"
#include "platform/tests/TestWait.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace editortest {

// The processes of the program whose command line names the project.
inline std::vector<pid_t> ProcessesOf(const std::string& program, const std::string& project) {
    std::vector<pid_t> found;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string cmdline = playertest::FileText(entry.path().string() + "/cmdline");
        if (cmdline.find(program) == std::string::npos || cmdline.find(project) == std::string::npos)
            continue;
        found.push_back(pid_t(std::stoi(name)));
    }
    return found;
}

// Whether the process has ended its own part: it is gone, or its main
// thread has exited and the kernel is taking the rest down. A sanitized
// program's memory took a busy machine up to 21 s more to reclaim, and its
// window goes only after that.
inline bool ProcessEnding(pid_t pid) {
    const std::string stat = playertest::FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return true;
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

// User and system time of the process (or of one of its threads, by the
// path of its folder in /proc) so far, in clock ticks.
inline long ProcessorTicks(const std::string& folder) {
    const std::string stat = playertest::FileText(folder + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size()) {
        const size_t blank = stat.find(' ', at);
        fields.push_back(stat.substr(at, blank - at));
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    // After the name: state (field 3) ... utime (14) and stime (15).
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

inline long ProcessorTicks(pid_t pid) {
    return ProcessorTicks("/proc/" + std::to_string(pid));
}

// The processor time a process took over a span that passes while the test
// watches it (testwait::LetTimePass), with the span's length as it passed:
// a starved test wakes late, and what the process took meanwhile counts
// against the longer span, not the one asked for. Negative ticks when the
// time could not be read.
struct TProcessorSpan {
    long ticks = -1;
    double seconds = 0;
    // How long the process's threads, together, were ready to run and waited
    // for a processor meanwhile.
    double waited = 0;

    // The share of one processor over the span, negative when unread.
    double Share() const {
        if (ticks < 0 || seconds <= 0) return -1;
        return double(ticks) / double(sysconf(_SC_CLK_TCK)) / seconds;
    }
};

// A field of a thread's schedstat (its folder in /proc), in seconds: the
// first is the time it ran, the second the time it waited for a processor.
inline double ScheduledSeconds(const std::string& task, int field) {
    const std::string stat = playertest::FileText(task + "/schedstat");
    const size_t blank = field == 0 ? 0 : stat.find(' ');
    if (blank == std::string::npos) return 0;
    return std::strtod(stat.c_str() + (field == 0 ? 0 : blank + 1), nullptr) / 1e9;
}

// The time the process's threads have waited for a processor so far.
inline double WaitedForProcessor(pid_t pid) {
    double waited = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        waited += ScheduledSeconds(task.path().string(), 1);
    return waited;
}

// The processor time the process's main thread has taken so far, to the
// nanosecond (the clock ticks of its stat are 10 ms): what handles its
// events and draws, without its workers.
inline double MainThreadSeconds(pid_t pid) {
    const std::string main = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    return ScheduledSeconds(main, 0);
}

inline TProcessorSpan ProcessorOver(pid_t pid, int spanMs) {
    const auto began = std::chrono::steady_clock::now();
    const long before = ProcessorTicks(pid);
    const double waitedBefore = WaitedForProcessor(pid);
    testwait::LetTimePass(spanMs);
    const long after = ProcessorTicks(pid);
    TProcessorSpan span;
    span.waited = WaitedForProcessor(pid) - waitedBefore;
    span.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (before >= 0 && after >= 0) span.ticks = after - before;
    return span;
}

// The splash counts drawn frames, not seconds, and its last frames show
// nothing: on a starved machine it still draws for seconds after the window
// looks settled. Until a second costs the process at most two ticks.
inline bool ProcessorSettles(pid_t pid, int timeoutMs) {
    return testwait::WaitUntil(
        "a second that costs the editor at most two ticks", timeoutMs,
        [pid] {
            const TProcessorSpan span = ProcessorOver(pid, 1000);
            return span.ticks >= 0 && double(span.ticks) <= 2 * span.seconds;
        },
        0);
}

// Each thread's name and ticks so far, to tell which one took the time.
inline std::map<std::string, long> ThreadTicks(pid_t pid) {
    std::map<std::string, long> ticks;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name = playertest::FileText(task.path().string() + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        ticks[name + " " + task.path().filename().string()] = ProcessorTicks(task.path().string());
    }
    return ticks;
}

// The threads that took time between the two readings.
inline std::string BusyThreads(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
    std::string busy;
    for (const auto& [thread, ticks] : after) {
        const auto earlier = before.find(thread);
        const long taken = ticks - (earlier != before.end() ? earlier->second : 0);
        if (taken > 0) busy += thread + ": " + std::to_string(taken) + "; ";
    }
    return busy;
}

// The most a playing preview may take of one processor: a quarter, which the
// shipped editor's preview benchmark holds to. The sanitized editor's own
// code takes about a third more than the shipped one's (the Garden lights:
// 0.19 to 0.27 against 0.18), the rasteriser's threads the same.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_SANITIZED_COST 1
#endif
#endif
#ifdef TES_SANITIZED_COST
constexpr double kPreviewCostBound = 0.25 * 4 / 3;
#else
constexpr double kPreviewCostBound = 0.25;
#endif

// The share of one processor the process took over a span that passes while
// the test watches it, negative when it could not be read.
inline double ProcessorShare(pid_t pid, int spanMs) {
    return ProcessorOver(pid, spanMs).Share();
}

// The frames an editor drew, by the lines TES_TRACE_FRAMES has it log.
struct TDrawnFrames {
    double pixels = 0;
    // Each frame counted, in order: whether it drew the whole window.
    std::vector<bool> wholes;

    int Whole() const { return static_cast<int>(std::count(wholes.begin(), wholes.end(), true)); }
    int Areas() const { return static_cast<int>(wholes.size()) - Whole(); }
};

inline TDrawnFrames FramesLogged(const std::string& log) {
    TDrawnFrames frames;
    const std::string mark = "Frame drawn: ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t comma = log.find(", ", at);
        if (comma == std::string::npos) break;
        frames.pixels += std::strtod(log.c_str() + comma + 2, nullptr);
        frames.wholes.push_back(log.compare(at + mark.size(), 16, "the whole window") == 0);
    }
    return frames;
}

// The frames the editor has logged since the log was that long.
inline TDrawnFrames FramesSince(const std::string& log, size_t logged) {
    const std::string text = playertest::FileText(log);
    return text.size() > logged ? FramesLogged(text.substr(logged)) : TDrawnFrames{};
}

// Until the editor's last frames drew only the preview's areas: the
// window's own animations (a button's hover, a tip) have played out, and
// what draws on is the preview alone. A look at the window misses the
// last of them, whose frames a starved editor draws for seconds.
inline bool AreaFramesOnly(const std::string& log, int budgetMs) {
    constexpr size_t kFrames = 10;
    const size_t logged = playertest::FileText(log).size();
    return testwait::WaitUntil("the editor's last frames to draw only the preview's areas", budgetMs, [&] {
        const std::vector<bool> wholes = FramesSince(log, logged).wholes;
        return wholes.size() >= kFrames &&
               std::none_of(wholes.end() - kFrames, wholes.end(), [](bool whole) { return whole; });
    });
}

// What a playing preview asked of the machine over a span: the editor's
// processor time and the frames it drew, by its log (the run sets
// TES_TRACE_FRAMES). The span begins once only the preview draws.
struct TPreviewCost {
    TProcessorSpan processor;
    TDrawnFrames frames;
    std::string threads;
};

inline TPreviewCost PreviewCostOver(pid_t pid, const std::string& log, int spanMs) {
    AreaFramesOnly(log, 20000);
    const size_t logged = playertest::FileText(log).size();
    const std::map<std::string, long> threads = ThreadTicks(pid);
    TPreviewCost cost;
    cost.processor = ProcessorOver(pid, spanMs);
    cost.threads = BusyThreads(threads, ThreadTicks(pid));
    cost.frames = FramesSince(log, logged);
    return cost;
}

// A playing preview draws only its own areas, and costs at most the bound.
inline void ExpectPreviewCost(const TPreviewCost& cost, const char* what) {
    const TProcessorSpan& span = cost.processor;
    std::fprintf(stderr,
                 "While %s: %.3f of a processor, %d frames of %.0f px in %.1f s; its threads waited %.2f s for a "
                 "processor; %s\n",
                 what, span.Share(), static_cast<int>(cost.frames.wholes.size()), cost.frames.pixels, span.seconds,
                 span.waited, cost.threads.c_str());
    EXPECT_GE(span.Share(), 0) << "the editor's time could be read";
    EXPECT_EQ(cost.frames.Whole(), 0) << "only the preview's areas drawn while " << what;
    EXPECT_GT(cost.frames.Areas(), 0) << "frames drawn while " << what;
    EXPECT_LE(span.Share(), kPreviewCostBound)
        << "a quarter of one processor at most (shipped) while " << what << ": " << cost.threads;
}

} // namespace editortest
