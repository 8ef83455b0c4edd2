// An empty program's start: "tes_orlin run" of a class Program whose Main
// returns 0, against lua5.4 running "return 0", each a child process of its
// own; the time is the processor time the child used (its user and system
// time, from wait4), the median of interleaved rounds. Goal: at most 5 ms
// for the script tool.

#include "PairedBench.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The child's processor seconds, or a negative value when it could not be
// started or did not exit with 0.
double ChildSeconds(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What the programs print is not read.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Remove(const std::string& folder, const std::string& script, const std::string& lua) {
    std::remove(script.c_str());
    std::remove(lua.c_str());
    std::remove(folder.c_str());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_OrlinEmptyProgramStartAgainstLua(benchmark::State& state) {
    const std::string folder = MakeScratchFolder("orlin_start");
    const std::string script = folder + "/empty.or", lua = folder + "/empty.lua";
    std::ofstream(script) << "class Program { static int Main() { return 0; } }\n";
    std::ofstream(lua) << "return 0\n";
    const std::vector<std::string> sides[2] = {{TES_ORLIN, "run", script}, {"lua5.4", lua}};
    const int rounds = QuickSize(21, 1);
    for (auto _ : state) {
        std::vector<double> seconds[2], ratios;
        for (int round = 0; round < rounds; ++round) {
            double taken[2];
            for (int turn = 0; turn < 2; ++turn) {
                const int side = (round + turn) % 2;
                taken[side] = ChildSeconds(sides[side]);
                if (taken[side] < 0) {
                    state.SkipWithError((sides[side][0] + " did not run the empty program").c_str());
                    Remove(folder, script, lua);
                    return;
                }
                seconds[side].push_back(taken[side]);
            }
            // A start below the clock's tick reads 0.
            ratios.push_back(taken[0] / std::max(taken[1], 1e-6));
        }
        const double orlin = Median(seconds[0]) * 1e3, plain = Median(seconds[1]) * 1e3;
        state.counters["tes_orlin_cpu_ms"] = orlin;
        state.counters["lua_cpu_ms"] = plain;
        state.counters["ratio"] = Median(ratios);
        std::printf("empty program, tes_orlin run: %.2f ms of processor time (goal <= 5); lua5.4: %.2f ms; "
                    "ratio %.1f over %d rounds\n",
                    orlin, plain, Median(ratios), rounds);
        std::fflush(stdout);
    }
    Remove(folder, script, lua);
}
BENCHMARK(BM_OrlinEmptyProgramStartAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
