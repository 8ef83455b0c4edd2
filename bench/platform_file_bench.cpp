// Reading a 100 MiB file through TFileStream against plain fread into the
// same buffer, in 64 KiB reads. The warm-up run of each puts the file in the
// page cache. Near 1: the stream adds nothing worth mentioning.

#include "PairedBench.h"

#include "platform/TFileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 100 << 20 is 104,857,600 bytes, exactly 1,600 chunks of 65,536. The scratch file is written in
// whole chunks, so a size that is not a multiple of kChunk would make the file longer than this.
constexpr size_t kFileSize = size_t{100} << 20;
constexpr size_t kChunk = size_t{64} << 10;

std::string MakeScratchFile() {
    // mkdtemp replaces the X's in place, so dir holds the real directory name afterwards.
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
    // Once the buffer is full the request shrinks to 0 bytes, fread returns 0 and the loop ends,
    // just as at end of file.
    while (size_t got = std::fread(buffer.data() + total, 1, std::min(kChunk, buffer.size() - total), file))
        total += got;
    std::fclose(file);
    return total;
}

// Keeps the same loop and chunk size as ReadWithFread, so that only the reading layer differs;
// change both together.
size_t ReadWithStream(const std::string& path, std::vector<char>& buffer) {
    TFileStream stream;
    if (!stream.Open(wxString::FromStdString(path), wxString(L"rb"))) return 0;
    size_t total = 0;
    while (size_t got = stream.Read(buffer.data() + total, std::min(kChunk, buffer.size() - total)))
        total += got;
    stream.Close();
    return total;
}

void BM_FileStreamAgainstFread(benchmark::State& state) {
    const std::string path = MakeScratchFile();
    if (path.empty()) {
        state.SkipWithError("could not create the scratch file");
        return;
    }
    // Allocated and zero-filled before any run, so neither side pays for first touching its pages.
    std::vector<char> buffer(kFileSize);
    // A failed open returns 0 and a short read less than kFileSize, so either yields false.
    const TPairSide stream{"stream", [&] { return ReadWithStream(path, buffer) == kFileSize; }};
    const TPairSide plain{"fread", [&] { return ReadWithFread(path, buffer) == kFileSize; }};
    for (auto _ : state)
        ComparePaired(state, "TFileStream / fread of 100 MiB", stream, plain);
    // The parent path is the directory mkdtemp made, so the file and its directory go together.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_FileStreamAgainstFread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
