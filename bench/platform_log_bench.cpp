// Log lines per second against the plainest way to write the same lines: an
// fprintf of the prefixed line plus an fflush per line. Log additionally
// formats in its own dialect, converts to UTF-8, takes its two locks and
// writes standard output (sent to /dev/null here). Reports both rates and
// their ratio (log time / fprintf time: above 1 means Log is slower).

#include "platform/Clock.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kLinesPerRound = 200;

double Seconds(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Keeps the benchmark's own report on the real standard output.
class StdoutToNull {
public:
    StdoutToNull() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~StdoutToNull() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

void BM_LogAgainstFprintf(benchmark::State& state) {
    const size_t nameLength = static_cast<size_t>(state.range(0));
    const std::wstring wideName(nameLength, L'n');
    const std::string name(nameLength, 'n');
    FILE* logFile = std::tmpfile();
    FILE* plainFile = std::tmpfile();
    double logSeconds = 0;
    double plainSeconds = 0;
    {
        StdoutToNull quiet;
        SetLogFile(logFile);
        for (auto _ : state) {
            // Both files start over each round so they stay small.
            std::rewind(logFile);
            std::rewind(plainFile);
            SteadyClock::time_point start = SteadyClock::now();
            for (int i = 0; i < kLinesPerRound; ++i)
                Log(2, L"Action added: \"%s\" (active id: %d, data id: %d)", wideName.c_str(), i, i + 1);
            logSeconds += Seconds(start);

            start = SteadyClock::now();
            for (int i = 0; i < kLinesPerRound; ++i) {
                const std::tm now = GetLocalTimeNow();
                const int ms = static_cast<int>(GetTicksMs() % 1000);
                std::fprintf(plainFile,
                             "%d:%02d:%02d.%03d: Action added: \"%s\" (active id: %d, data id: %d)\n",
                             now.tm_hour, now.tm_min, now.tm_sec, ms, name.c_str(), i, i + 1);
                std::fflush(plainFile);
            }
            plainSeconds += Seconds(start);
        }
        SetLogFile(nullptr);
    }
    std::fclose(logFile);
    std::fclose(plainFile);

    const double lines = static_cast<double>(state.iterations()) * kLinesPerRound;
    state.counters["log_lines_per_s"] = logSeconds > 0 ? lines / logSeconds : 0;
    state.counters["fprintf_lines_per_s"] = plainSeconds > 0 ? lines / plainSeconds : 0;
    state.counters["ratio"] = plainSeconds > 0 ? logSeconds / plainSeconds : 0;
}
BENCHMARK(BM_LogAgainstFprintf)->Arg(8)->Arg(200)->Arg(4000);

} // namespace
