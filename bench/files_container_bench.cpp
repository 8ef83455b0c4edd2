// Reading every entry of a 200 MiB container (opening it, then each entry as
// a range read whole into a reused buffer) against fread of the same bytes
// from a plain file into a reused buffer of an entry's size. The warm-up run
// of each puts both files in the page cache. Goal: at most 1.2.

#include "PairedBench.h"
#include "bench_support.h"

#include "files/ComposedFileFormat.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/tests/ComposedTestWriter.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kEntrySize = 1 << 20;
constexpr int kEntryCount = 200;

struct TBenchFiles {
    std::string container;
    std::string plain;
    TBenchFiles() {
        container = benchsupport::TempPath("container.tes");
        plain = benchsupport::TempPath("plain.bin");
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
        if (out == nullptr) return; // the reads then fail the benchmark
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
};

constexpr uint64_t kAllBytes = uint64_t{kEntrySize} * kEntryCount;

// False when the container or an entry cannot be opened or read whole.
bool ReadContainer(const std::string& path) {
    TComposedFile container;
    if (!container.Setup(wxString::FromStdString(path), L"TORNU8BEXWY2", -1)) return false;
    if (container.GetEntryCount() != kEntryCount) return false;
    TMemoryBuffer buffer;
    for (int64_t i = 0; i < container.GetEntryCount(); ++i) {
        TFile file;
        if (!container.OpenEntry(file, L"entry", i)) return false;
        const int64_t got = file.ReadAll(buffer, 0);
        if (got != static_cast<int64_t>(kEntrySize)) return false;
        benchmark::DoNotOptimize(buffer.GetData());
    }
    return true;
}

bool ReadPlain(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    std::vector<char> buffer(kEntrySize);
    uint64_t total = 0;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        total += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    std::fclose(in);
    return total == kAllBytes;
}

void BM_ContainerReadAgainstFread(benchmark::State& state) {
    const int level = GetLogLevel();
    SetLogLevel(0); // one debug line per entry would be measured too
    TBenchFiles files;
    const TPairSide container{"container", [&] { return ReadContainer(files.container); }};
    const TPairSide plain{"fread", [&] { return ReadPlain(files.plain); }};
    for (auto _ : state)
        ComparePaired(state, "container read of 200 entries / fread", container, plain);
    SetLogLevel(level);
}

BENCHMARK(BM_ContainerReadAgainstFread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
