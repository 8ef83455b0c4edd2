// The price of durability: saving a project of 100,000 objects as XML and as
// the binary form through the safe replacement (a fresh temporary file,
// fsync, the backup kept by a hard link, the rename and the folder's fsync)
// against writing the same bytes straight over the file with no fsync and no
// rename. Both sides serialise the same root with the same writers and check
// every result; they run interleaved, alternating which goes first, seven
// repetitions each, and the printed ratio (safe / plain) is the median of the
// per-repetition ratios with its spread. Expected to be small, above all for
// the binary form, whose file is a fraction of the XML text.

#include "bench_support.h"

#include "files/KbinProject.h"
#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int kRepetitions = 7;

template <typename F> double Seconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool WriteOver(const std::string& path, const TMemoryBuffer& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.GetData(), 1, bytes.GetSize(), file) == bytes.GetSize();
    return std::fclose(file) == 0 && written;
}

// The bytes the save would write, made by the same writers, written in place.
bool PlainSave(TTessarlineGame& root, const std::string& path, bool binary) {
    TXMLStringWriter writer;
    if (binary)
        return SaveProjectKbin(&root, wxString(), nullptr, false, &writer) &&
               WriteOver(path, *writer.GetBuffer());
    writer.SetFlag(0);
    return root.PrepareSave() && WriteProject(&root, writer, nullptr, false) && writer.Flush() &&
           WriteOver(path, *writer.GetBuffer());
}

bool SafeSave(TTessarlineGame& root, const std::string& path) {
    return SaveProject(&root, wxString::FromStdString(path), nullptr);
}

void Compare(TTessarlineGame& root, const std::string& folder, const char* name, bool binary,
             benchmark::State& state) {
    const std::string safe = folder + "/safe" + name, plain = folder + "/plain" + name;
    bool ok = SafeSave(root, safe) && PlainSave(root, plain, binary); // warm, and a file to replace
    std::vector<double> ratios;
    double safeTotal = 0, plainTotal = 0;
    for (int rep = 0; rep < kRepetitions && ok; ++rep) {
        double safeSeconds = 0, plainSeconds = 0;
        auto runSafe = [&] { safeSeconds = Seconds([&] { ok = SafeSave(root, safe) && ok; }); };
        auto runPlain = [&] { plainSeconds = Seconds([&] { ok = PlainSave(root, plain, binary) && ok; }); };
        if (rep % 2) {
            runPlain();
            runSafe();
        } else {
            runSafe();
            runPlain();
        }
        ratios.push_back(plainSeconds > 0 ? safeSeconds / plainSeconds : 0);
        safeTotal += safeSeconds;
        plainTotal += plainSeconds;
    }
    if (!ok) {
        state.SkipWithError("a save failed");
        return;
    }
    benchsupport::RatioSummary r = benchsupport::SummariseRatios(ratios);
    state.counters[std::string(binary ? "kbin" : "xml") + "_ratio"] = r.median;
    std::printf(
        "%s, %.1f MiB: safe save %.3f s, plain write %.3f s (means), ratio median %.3f (%.3f to %.3f) "
        "over %d repetitions\n",
        binary ? "KBIN" : "XML", double(std::filesystem::file_size(safe)) / (1 << 20),
        safeTotal / kRepetitions, plainTotal / kRepetitions, r.median, r.low, r.high, kRepetitions);
}

void BM_ProjectSaveDurability(benchmark::State& state) {
    int level = GetLogLevel();
    SetLogLevel(0);
    const std::string folder = (std::filesystem::temp_directory_path() / "tes_bench_save").string();
    std::filesystem::create_directories(folder);
    TTessarlineGame root;
    benchsupport::FillProject(root, kObjects);
    for (auto _ : state) {
        Compare(root, folder, ".ked", false, state);
        Compare(root, folder, ".keb", true, state);
    }
    SetLogLevel(level);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_ProjectSaveDurability)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
