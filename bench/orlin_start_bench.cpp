// An empty program's start: "tes_orlin run" of a class Program whose Main
// returns 0, against lua5.4 running "return 0", each a child process of its
// own; the time is the processor time the child used (its user and system
// time, from wait4), the median of interleaved rounds. Goal: at most 5 ms
// for the script tool.
//
// And a cold compile of real text: "tes_orlin check" of about 1,850 lines
// of behaviour classes (nine copies of the demo's three scripts and two of
// the tests' units, the types renamed in each copy) in a fresh process, less
// the same check of the empty program, against a fresh lua5.4's load
// (loadfile) of as many bytes of Lua less its load of an empty chunk, the
// medians of interleaved rounds. Goal: at most 20.

#include "LuaOfSize.h"
#include "OrlinLuaKernels.h"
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
#include <sstream>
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

void Remove(const std::string& folder, const std::vector<std::string>& files) {
    for (const std::string& file : files) std::remove(file.c_str());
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
                    Remove(folder, {script, lua});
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
    Remove(folder, {script, lua});
}
BENCHMARK(BM_OrlinEmptyProgramStartAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(TES_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr int kRealCopies = 9;

// Behaviour classes as games write them: the demo's scripts and two units
// of the tests' that check without a message, each copy's types renamed, as
// many scripts of one kind are; empty when a file cannot be read.
std::string RealBehaviourText() {
    std::string unit;
    for (const char* path : {"data/demo/scripts/bee.or", "data/demo/scripts/clock.or", "data/demo/scripts/garden.or",
                             "tests/corpus/checked/clean.orl", "tests/corpus/checked/coroutine-states.orl"}) {
        const std::string read = ReadSource(path);
        if (read.empty()) return "";
        unit += read + "\n";
    }
    std::string text;
    for (int copy = 0; copy < kRealCopies; ++copy) text += WithRenamedTypes(unit, "Copy" + std::to_string(copy));
    return text;
}

void BM_OrlinColdCheckAgainstLuaLoad(benchmark::State& state) {
    const std::string folder = MakeScratchFolder("orlin_cold_check");
    const std::string script = folder + "/real.or", empty = folder + "/empty.or";
    const std::string lua = folder + "/real.lua", emptyLua = folder + "/empty.lua";
    const std::string text = RealBehaviourText();
    if (text.empty()) {
        state.SkipWithError("the demo's and the tests' scripts could not be read");
        return;
    }
    std::ofstream(script) << text;
    std::ofstream(empty) << "class Program { static int Main() { return 0; } }\n";
    std::ofstream(lua) << LuaOfSize(text.size());
    std::ofstream(emptyLua) << "return 0\n";
    const auto load = [](const std::string& file) { return "assert(loadfile('" + file + "'))"; };
    // The text's check and the empty one's, Lua's load and its empty one.
    const std::vector<std::string> sides[4] = {{TES_ORLIN, "check", script},
                                               {TES_ORLIN, "check", empty},
                                               {"lua5.4", "-e", load(lua)},
                                               {"lua5.4", "-e", load(emptyLua)}};
    const int rounds = QuickSize(21, 1);
    for (auto _ : state) {
        std::vector<double> seconds[4];
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 4; ++turn) {
                const int side = (round + turn) % 4;
                const double taken = ChildSeconds(sides[side]);
                if (taken < 0) {
                    state.SkipWithError((sides[side][0] + " did not check or load its text").c_str());
                    Remove(folder, {script, empty, lua, emptyLua});
                    return;
                }
                seconds[side].push_back(taken);
            }
        }
        double ms[4];
        for (int side = 0; side < 4; ++side) ms[side] = Median(seconds[side]) * 1e3;
        const double orlin = ms[0] - ms[1], plain = ms[2] - ms[3];
        const double ratio = orlin / std::max(plain, 1e-3);
        state.counters["tes_orlin_check_ms"] = orlin;
        state.counters["lua_load_ms"] = plain;
        state.counters["ratio"] = ratio;
        std::printf("cold check of %d lines, %zu bytes of behaviour classes: tes_orlin %.2f ms past the empty "
                    "program's %.2f; lua5.4's load %.2f ms past an empty chunk's %.2f; ratio %.1f (goal <= 20) "
                    "over %d rounds\n",
                    int(std::count(text.begin(), text.end(), '\n')), text.size(), orlin, ms[1], plain, ms[3], ratio,
                    rounds);
        std::fflush(stdout);
    }
    Remove(folder, {script, empty, lua, emptyLua});
}
BENCHMARK(BM_OrlinColdCheckAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
