// Loading a project of 100,000 objects in both formats, against the work no
// loader can avoid: XML loading against a bare rapidxml parse<0> of the same
// text, binary loading against zlib's uncompress of its data block. One run
// of each, as ratios, with the file sizes, after one untimed load of each so
// that the allocator and the page cache are warm for both sides alike. Goals:
// XML at most 3x the parse, binary at most 2x the inflate.

#include "bench_support.h"

#include "files/ProjectFiles.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename F> double Seconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Load(const std::string& path) {
    TTessarlineGame root;
    return Seconds([&] {
        bool ok =
            LoadProject(&root, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(ok);
    });
}

double BareParse(const std::string& text) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back(0);
    rapidxml::xml_document<> doc;
    return Seconds([&] { doc.parse<0>(copy.data()); });
}

double BareInflate(const std::string& file) {
    uint32_t dataSize = uint8_t(file[8]) | (uint8_t(file[9]) << 8) | (uint8_t(file[10]) << 16) |
                        (uint32_t(uint8_t(file[11])) << 24);
    std::vector<Bytef> out(dataSize);
    return Seconds([&] {
        uLongf size = dataSize;
        uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(file.data() + 16),
                   uLong(file.size() - 16));
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_ProjectLoading(benchmark::State& state) {
    int level = GetLogLevel();
    SetLogLevel(0);
    std::string folder = std::filesystem::temp_directory_path().string();
    std::string xml = folder + "/tes_bench_project.ked", kbin = folder + "/tes_bench_project.keb";
    {
        TTessarlineGame root;
        benchsupport::FillProject(root, kObjects);
        SaveProject(&root, wxString::FromStdString(xml), nullptr);
        SaveProject(&root, wxString::FromStdString(kbin), nullptr);
    }
    std::string xmlText = ReadAll(xml), kbinFile = ReadAll(kbin);
    double xmlLoad = 0, parse = 0, kbinLoad = 0, inflate = 0;
    Load(xml);
    Load(kbin);
    for (auto _ : state) {
        xmlLoad = Load(xml);
        parse = BareParse(xmlText);
        kbinLoad = Load(kbin);
        inflate = BareInflate(kbinFile);
    }
    SetLogLevel(level);
    state.counters["xml_ratio"] = parse > 0 ? xmlLoad / parse : 0;
    state.counters["kbin_ratio"] = inflate > 0 ? kbinLoad / inflate : 0;
    state.counters["xml_MiB"] = double(xmlText.size()) / (1 << 20);
    state.counters["kbin_MiB"] = double(kbinFile.size()) / (1 << 20);
    std::printf("XML: %.1f MiB, load %.3f s, bare parse %.3f s, ratio %.2f (goal at most 3)\n",
                double(xmlText.size()) / (1 << 20), xmlLoad, parse, parse > 0 ? xmlLoad / parse : 0);
    std::printf("KBIN: %.1f MiB, load %.3f s, bare inflate %.3f s, ratio %.2f (goal at most 2)\n",
                double(kbinFile.size()) / (1 << 20), kbinLoad, inflate, inflate > 0 ? kbinLoad / inflate : 0);
    std::filesystem::remove(xml);
    std::filesystem::remove(kbin);
}

BENCHMARK(BM_ProjectLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
