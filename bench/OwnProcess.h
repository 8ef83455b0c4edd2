#pragma once

// A benchmark whose figure moves with what the benchmarks before it left in
// the process (a heap that a hundred of them grew and cut up, the tables
// they filled) runs in a tesbench process of its own: measured after the
// whole program's others it missed goals that it met alone.
//     void BM_Thing(benchmark::State& state) {
//         if (RanInOwnProcess(state, "BM_Thing")) return;
//         ...
// The child runs that benchmark alone (the same program, its filter naming
// only it); its lines of figures are printed here and the ratio counters of
// its last one copied, and its failure fails this benchmark with its message.
// In the child itself, RanInOwnProcess is false and the benchmark runs.

#include "ChildEnvironment.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace own_process {

constexpr const char* kChildVariable = "TES_BENCH_OWN_PROCESS";

// The child's whole standard output, or nothing when it could not start;
// its exit status in status (-1 when it did not exit).
inline bool RunChild(const std::string& filter, std::string& output, int& status) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> variables{std::string(kChildVariable) + "=1"};
    std::vector<char*> env = ChildEnvironment(variables);
    std::string program = "/proc/self/exe", filterArgument = "--benchmark_filter=" + filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (started) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            output.append(buffer, size_t(got));
        }
        int waited = 0;
        status = waitpid(child, &waited, 0) == child && WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    }
    close(out[0]);
    return started;
}

// "label: ratio 1.234 (1.100 .. 1.400 over 7 rounds); ..." as ReportPaired
// prints it.
inline bool CopyRatio(benchmark::State& state, const std::string& line) {
    const size_t at = line.find(": ratio ");
    if (at == std::string::npos) return false;
    double ratio = 0, lowest = 0, highest = 0;
    if (std::sscanf(line.c_str() + at, ": ratio %lf (%lf .. %lf", &ratio, &lowest, &highest) != 3) return false;
    state.counters["ratio"] = ratio;
    state.counters["ratio_low"] = lowest;
    state.counters["ratio_high"] = highest;
    return true;
}

} // namespace own_process

// True when the benchmark ran in a process of its own (its figures are
// reported); false in that process, where it is to run.
inline bool RanInOwnProcess(benchmark::State& state, const std::string& name) {
    if (std::getenv(own_process::kChildVariable) != nullptr) return false;
    std::string output;
    int status = -1;
    // The name is the whole of the run's, up to its arguments.
    if (!own_process::RunChild("^" + name + "(/|$)", output, status)) {
        state.SkipWithError("the benchmark's own process could not be started");
        return true;
    }
    std::string error;
    size_t begin = 0;
    while (begin < output.size()) {
        size_t end = output.find('\n', begin);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(begin, end - begin);
        begin = end + 1;
        if (own_process::CopyRatio(state, line)) {
            std::printf("%s\n", line.c_str());
        } else if (const size_t at = line.find("ERROR OCCURRED: "); at != std::string::npos) {
            error = line.substr(at + 16);
        } else if (line.find(" ms") != std::string::npos && line.find(name) == std::string::npos &&
                   line.find(':') != std::string::npos && line.find("Benchmark") == std::string::npos) {
            // Other figures a benchmark prints beside its ratios.
            std::printf("%s\n", line.c_str());
        }
    }
    std::fflush(stdout);
    for (auto _ : state) {
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
    else if (status != 0) state.SkipWithError("the benchmark's own process failed");
    return true;
}
