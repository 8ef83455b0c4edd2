// Reading every entry of a 200 MiB container (opening it, then each entry as
// a range read whole) against fread of the same bytes from a plain file, in
// the same run. Both files are read once before timing so that both come
// from the page cache, and the two reads alternate for a few rounds with the
// fastest of each kept, so that a busy machine disturbs the ratio less.
// Goal: the container path at most 1.2 times the plain one.

#include "files/ComposedFileFormat.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/tests/ComposedTestWriter.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kEntrySize = 1 << 20;
constexpr int kEntryCount = 200;
constexpr int kRounds = 5;

struct TBenchFiles {
    std::string container;
    std::string plain;
    TBenchFiles() {
        const std::string folder = std::filesystem::temp_directory_path().string();
        container = folder + "/tes_bench_container.tes";
        plain = folder + "/tes_bench_plain.bin";
        std::vector<TestEntry> entries(kEntryCount);
        std::string all;
        for (int i = 0; i < kEntryCount; ++i) {
            entries[i].path = "pictures/picture" + std::to_string(i) + ".png";
            entries[i].stored.assign(kEntrySize, static_cast<char>(i));
            all += entries[i].stored;
        }
        Write(container, WriteTes5(entries, L"TORNU8BEXWY2"));
        Write(plain, all);
    }
    ~TBenchFiles() {
        std::filesystem::remove(container);
        std::filesystem::remove(plain);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
};

uint64_t ReadContainer(const std::string& path) {
    TComposedFile container;
    container.Setup(wxString::FromStdString(path), L"TORNU8BEXWY2", -1);
    TMemoryBuffer buffer;
    uint64_t total = 0;
    for (int64_t i = 0; i < container.GetEntryCount(); ++i) {
        TFile file;
        if (!container.OpenEntry(file, L"entry", i)) continue;
        total += static_cast<uint64_t>(file.ReadAll(buffer, 0));
        benchmark::DoNotOptimize(buffer.GetData());
    }
    return total;
}

uint64_t ReadPlain(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    std::vector<char> buffer(kEntrySize);
    uint64_t total = 0;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        total += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    std::fclose(in);
    return total;
}

double Seconds(uint64_t (*read)(const std::string&), const std::string& path, uint64_t& bytes) {
    const auto start = std::chrono::steady_clock::now();
    bytes = read(path);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ContainerReadAllEntries(benchmark::State& state) {
    const int level = GetLogLevel();
    SetLogLevel(0); // one debug line per entry would be measured too
    TBenchFiles files;
    uint64_t bytes = 0;
    ReadContainer(files.container); // warm the page cache
    ReadPlain(files.plain);
    double containerSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            uint64_t plainBytes = 0;
            const double container = Seconds(ReadContainer, files.container, bytes);
            const double plain = Seconds(ReadPlain, files.plain, plainBytes);
            if (bytes != plainBytes) state.SkipWithError("the two reads disagree on the byte count");
            containerSeconds = round == 0 ? container : std::min(containerSeconds, container);
            plainSeconds = round == 0 ? plain : std::min(plainSeconds, plain);
        }
    }
    SetLogLevel(level);
    state.counters["container_s"] = containerSeconds;
    state.counters["fread_s"] = plainSeconds;
    state.counters["ratio"] = plainSeconds > 0 ? containerSeconds / plainSeconds : 0;
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
    std::printf("container read of %d entries: %.3f s, fread: %.3f s, ratio %.2f (goal at most 1.2)\n",
                kEntryCount, containerSeconds, plainSeconds,
                plainSeconds > 0 ? containerSeconds / plainSeconds : 0);
}

BENCHMARK(BM_ContainerReadAllEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
