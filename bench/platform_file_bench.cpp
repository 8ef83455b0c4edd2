// Reading a 100 MiB file through TFileStream against plain fread into the
// same buffer, in 64 KiB reads, once each. The file is read once beforehand
// so both runs find it in the page cache. Reports stream_s, fread_s and their
// ratio (near 1: the stream adds nothing worth mentioning).

#include "platform/TFileStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t{100} << 20;
constexpr size_t kChunk = size_t{64} << 10;

std::string MakeScratchFile() {
    std::string dir = (std::filesystem::temp_directory_path() / "tes-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return std::string();
    std::string path = dir + "/big.bin";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::string();
    std::vector<char> block(kChunk);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 31);
    for (size_t written = 0; written < kFileSize; written += block.size())
        std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    return path;
}

size_t ReadWithFread(const std::string& path, std::vector<char>& buffer) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    size_t total = 0;
    while (size_t got = std::fread(buffer.data() + total, 1, std::min(kChunk, buffer.size() - total), file))
        total += got;
    std::fclose(file);
    return total;
}

size_t ReadWithStream(const std::string& path, std::vector<char>& buffer) {
    TFileStream stream;
    if (!stream.Open(wxString::FromStdString(path), wxString(L"rb"))) return 0;
    size_t total = 0;
    while (size_t got = stream.Read(buffer.data() + total, std::min(kChunk, buffer.size() - total)))
        total += got;
    stream.Close();
    return total;
}

template <typename Read> double Seconds(Read read, const std::string& path, std::vector<char>& buffer) {
    Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(read(path, buffer));
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FileStreamRead(benchmark::State& state) {
    std::string path = MakeScratchFile();
    if (path.empty()) {
        state.SkipWithError("could not create the scratch file");
        return;
    }
    std::vector<char> buffer(kFileSize);
    ReadWithFread(path, buffer);
    double streamSeconds = 0;
    double freadSeconds = 0;
    for (auto _ : state) {
        streamSeconds = Seconds(ReadWithStream, path, buffer);
        freadSeconds = Seconds(ReadWithFread, path, buffer);
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    state.counters["stream_s"] = streamSeconds;
    state.counters["fread_s"] = freadSeconds;
    state.counters["ratio"] = freadSeconds > 0 ? streamSeconds / freadSeconds : 0;
    std::printf("TFileStream/fread read of 100 MiB: %.3f s / %.3f s, ratio %.3f\n", streamSeconds,
                freadSeconds, state.counters["ratio"].value);
}
BENCHMARK(BM_FileStreamRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
