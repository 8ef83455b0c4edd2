// Loading a project of 100,000 objects in both formats against the work no
// loader can avoid, each side reading the file itself and building its
// output: XML loading against reading the text and a bare rapidxml
// parse<0> of it, binary loading against reading the file and zlib's
// uncompress of its data block into a new buffer. A load must succeed and
// hold every object, the parse must find the root element, uncompress must
// return Z_OK and the full size. Goals: XML at most 3, binary at most 1.5.
// The binary load inflates its block on a second thread while it reads what
// has arrived, so its wall time is set against the inflate alone; a second
// pair runs both sides on one processor, where the load's whole work shows.
// scripts/callgrind-load-ratio.sh gives the ratios in instructions (the
// binary load's with its inflate thread's).

#include "PairedBench.h"
#include "bench_support.h"

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>
#include <zlib.h>

#include <sched.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kObjects = QuickSize(100000, 10000);

// A whole file read into a buffer that is not cleared first, with a zero
// after the bytes (rapidxml parses a terminated text in place).
struct TFileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

TFileBytes ReadFile(const std::string& path) {
    TFileBytes bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return bytes;
    const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    std::rewind(in);
    if (size > 0) {
        bytes.data.reset(new char[static_cast<size_t>(size) + 1]);
        bytes.size = std::fread(bytes.data.get(), 1, static_cast<size_t>(size), in);
        bytes.data[bytes.size] = 0;
    }
    std::fclose(in);
    if (bytes.size != static_cast<size_t>(size)) bytes.size = 0;
    return bytes;
}

int64_t CountObjects(const TTessarline& root) {
    int64_t count = 0;
    for (int32_t table = 0; table < kGameTableCount; ++table)
        count += root.GetObjectCount(table);
    return count;
}

// The project saved in both formats once for all benchmarks of this file.
struct TProjectFiles {
    std::string xml, kbin;
    int64_t objects = 0;
    TProjectFiles() {
        xml = benchsupport::TempPath("project.ked");
        kbin = benchsupport::TempPath("project.keb");
        TTessarlineGame root;
        benchsupport::FillProject(root, kObjects);
        objects = CountObjects(root);
        if (!SaveProject(&root, wxString::FromStdString(xml), nullptr)) xml.clear();
        if (!SaveProject(&root, wxString::FromStdString(kbin), nullptr)) kbin.clear();
    }
    ~TProjectFiles() {
        if (!xml.empty()) std::filesystem::remove(xml);
        if (!kbin.empty()) std::filesystem::remove(kbin);
    }
    static const TProjectFiles& Get() {
        static const TProjectFiles files;
        return files;
    }
};

// Loads into a root made (and the previous one destroyed) untimed.
TPairSide LoadSide(const std::string& path, int64_t objects, std::unique_ptr<TTessarlineGame>& root) {
    return {"load",
            [&root, path, objects] {
                return LoadProject(root.get(), wxString::FromStdString(path), wxString(), 0, 2, nullptr,
                                   nullptr, nullptr) &&
                       CountObjects(*root) == objects;
            },
            [&root] {
                root.reset();
                root = std::make_unique<TTessarlineGame>();
            }};
}

bool ParseXmlFile(const std::string& path, rapidxml::xml_document<>& document) {
    const TFileBytes text = ReadFile(path);
    if (text.size == 0) return false;
    try {
        document.parse<0>(text.data.get());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const rapidxml::xml_node<>* top = document.first_node();
    return top != nullptr && std::strcmp(top->name(), "TessarlineAdventure") == 0;
}

// The binary header: the data block's inflated size at byte 8, the block
// itself from byte 16.
bool InflateKbinFile(const std::string& path) {
    const TFileBytes file = ReadFile(path);
    if (file.size < 16) return false;
    const auto* bytes = reinterpret_cast<const Bytef*>(file.data.get());
    const uint32_t dataSize = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (uint32_t(bytes[11]) << 24);
    std::unique_ptr<Bytef[]> out(new Bytef[dataSize]);
    uLongf size = dataSize;
    const int result = uncompress(out.get(), &size, bytes + 16, uLong(file.size - 16));
    benchmark::DoNotOptimize(out.get());
    return result == Z_OK && size == dataSize;
}

// Loading writes no lines of its own at level 0; errors still show.
class TQuietLog {
public:
    TQuietLog() : level_(GetLogLevel()) { SetLogLevel(0); }
    ~TQuietLog() { SetLogLevel(level_); }

private:
    int level_;
};

std::string Label(const char* what, const std::string& path) {
    char size[32];
    std::snprintf(size, sizeof(size), ", %.1f MiB", double(std::filesystem::file_size(path)) / (1 << 20));
    return what + std::string(size);
}

void BM_XmlLoadAgainstBareParse(benchmark::State& state) {
    TQuietLog quiet;
    const TProjectFiles& files = TProjectFiles::Get();
    if (files.xml.empty()) {
        state.SkipWithError("could not save the XML project");
        return;
    }
    std::unique_ptr<TTessarlineGame> root;
    rapidxml::xml_document<> document;
    const TPairSide parse{"parse", [&] { return ParseXmlFile(files.xml, document); },
                          [&] { document.clear(); }};
    for (auto _ : state)
        ComparePaired(state, Label("XML load / read and bare parse", files.xml),
                      LoadSide(files.xml, files.objects, root), parse);
}
BENCHMARK(BM_XmlLoadAgainstBareParse)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps the calling thread, and the threads it starts, on the processor it
// runs on, for as long as it lives.
class TOnOneProcessor {
public:
    TOnOneProcessor() {
        cpu_set_t one;
        CPU_ZERO(&one);
        const int cpu = sched_getcpu();
        CPU_SET(cpu >= 0 ? cpu : 0, &one);
        pinned_ = sched_getaffinity(0, sizeof(before_), &before_) == 0 &&
                  sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~TOnOneProcessor() {
        if (pinned_) sched_setaffinity(0, sizeof(before_), &before_);
    }
    bool Pinned() const { return pinned_; }

private:
    cpu_set_t before_;
    bool pinned_ = false;
};

void CompareKbinLoad(benchmark::State& state, const std::string& label) {
    TQuietLog quiet;
    const TProjectFiles& files = TProjectFiles::Get();
    if (files.kbin.empty()) {
        state.SkipWithError("could not save the binary project");
        return;
    }
    std::unique_ptr<TTessarlineGame> root;
    const TPairSide inflate{"inflate", [&] { return InflateKbinFile(files.kbin); }};
    for (auto _ : state)
        ComparePaired(state, Label(label.c_str(), files.kbin), LoadSide(files.kbin, files.objects, root),
                      inflate);
}

void BM_KbinLoadAgainstInflate(benchmark::State& state) {
    CompareKbinLoad(state, "KBIN load (inflate beside the reading) / read and inflate");
}
BENCHMARK(BM_KbinLoadAgainstInflate)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_KbinLoadOnOneProcessorAgainstInflate(benchmark::State& state) {
    TOnOneProcessor one;
    if (!one.Pinned()) {
        state.SkipWithError("could not keep the benchmark on one processor");
        return;
    }
    CompareKbinLoad(state, "KBIN load / read and inflate, both on one processor");
}
BENCHMARK(BM_KbinLoadOnOneProcessorAgainstInflate)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
