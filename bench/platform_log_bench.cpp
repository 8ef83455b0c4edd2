// Log lines against the plainest way to write the same lines to the same
// places: snprintf of the prefixed line, then puts to standard output and
// fwrite, "\n" and fflush to a file. Log additionally formats in its own
// dialect, converts to UTF-8 and takes its two locks. Standard output goes to
// /dev/null for both. Goal: at most 1.2 at every length.

#include "PairedBench.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLinesPerRun = 1000;
// Prefix without the hour's digits: "M:MM:SS.mmm: " less the first digit.
constexpr long kPrefixBytesAtLeast = 13;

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

#define MESSAGE_FORMAT "Action added: \"%s\" (active id: %d, data id: %d)"

// The bytes one run writes to its file lie between this and kLinesPerRun
// more (a two-digit hour).
long LeastRunBytes(const std::string& name) {
    long bytes = 0;
    for (int i = 0; i < kLinesPerRun; ++i)
        bytes += kPrefixBytesAtLeast + std::snprintf(nullptr, 0, MESSAGE_FORMAT, name.c_str(), i, i + 1) + 1;
    return bytes;
}

bool WroteRun(FILE* file, long leastBytes) {
    const long written = std::ftell(file);
    return written >= leastBytes && written <= leastBytes + kLinesPerRun;
}

// What follows the first line's prefix, up to its end.
std::string FirstMessage(FILE* file) {
    std::rewind(file);
    std::string line(8192, '\0');
    if (std::fgets(line.data(), static_cast<int>(line.size()), file) == nullptr) return std::string();
    line.resize(line.find('\n') == std::string::npos ? 0 : line.find('\n'));
    const size_t start = line.find(": ");
    return start == std::string::npos ? std::string() : line.substr(start + 2);
}

void BM_LogAgainstPlainWrites(benchmark::State& state) {
    const size_t nameLength = static_cast<size_t>(state.range(0));
    const std::wstring wideName(nameLength, L'n');
    const std::string name(nameLength, 'n');
    const long leastBytes = LeastRunBytes(name);
    FILE* logFile = std::tmpfile();
    FILE* plainFile = std::tmpfile();
    if (logFile == nullptr || plainFile == nullptr) {
        state.SkipWithError("could not create the scratch files");
        return;
    }
    // Both files start over each run so they stay small.
    const TPairSide log{"log", [&] {
                            std::rewind(logFile);
                            for (int i = 0; i < kLinesPerRun; ++i)
                                Log(2, L"" MESSAGE_FORMAT, wideName.c_str(), i, i + 1);
                            return WroteRun(logFile, leastBytes);
                        }};
    const TPairSide plain{"plain", [&] {
                              std::rewind(plainFile);
                              char line[8192];
                              for (int i = 0; i < kLinesPerRun; ++i) {
                                  const std::tm now = GetLocalTimeNow();
                                  const int ms = static_cast<int>(GetTicksMs() % 1000);
                                  const int length = std::snprintf(
                                      line, sizeof(line), "%d:%02d:%02d.%03d: " MESSAGE_FORMAT, now.tm_hour,
                                      now.tm_min, now.tm_sec, ms, name.c_str(), i, i + 1);
                                  std::puts(line);
                                  std::fwrite(line, 1, static_cast<size_t>(length), plainFile);
                                  std::fputc('\n', plainFile);
                                  std::fflush(plainFile);
                              }
                              return WroteRun(plainFile, leastBytes);
                          }};
    for (auto _ : state) {
        TPairResult result;
        {
            StdoutToNull quiet;
            SetLogFile(logFile);
            result = RunPaired(log, plain);
            SetLogFile(nullptr);
        }
        if (result.error.empty() && FirstMessage(logFile) != FirstMessage(plainFile))
            result.error = "the log wrote another line than the plain writes";
        ReportPaired(state, "log / plain writes, " + std::to_string(nameLength) + " characters", result);
    }
    std::fclose(logFile);
    std::fclose(plainFile);
}
BENCHMARK(BM_LogAgainstPlainWrites)
    ->Arg(8)
    ->Arg(200)
    ->Arg(4000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
