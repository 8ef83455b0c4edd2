// The price of durability: saving a project of 100,000 objects as XML and as
// the binary form through the safe replacement (a fresh temporary file,
// fsync, the backup kept by a hard link, the rename and the folder's fsync)
// against writing the same bytes straight over the file with no fsync and no
// rename. Both sides serialise the same root with the same writers and check
// every result. Expected to be small, above all for the binary form, whose
// file is a fraction of the XML text.

#include "PairedBench.h"
#include "bench_support.h"

#include "files/KbinProject.h"
#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const int kObjects = QuickSize(100000, 10000);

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
    // A file to replace on both sides before the first timed save.
    if (!SafeSave(root, safe) || !PlainSave(root, plain, binary)) {
        state.SkipWithError("a save failed");
        return;
    }
    std::string label = std::string(binary ? "KBIN" : "XML") + " safe save / plain write";
    ComparePaired(state, label, {"safe", [&] { return SafeSave(root, safe); }},
                  {"plain", [&] { return PlainSave(root, plain, binary); }});
}

void BM_ProjectSaveDurability(benchmark::State& state, bool binary) {
    int level = GetLogLevel();
    SetLogLevel(0);
    const std::string folder = benchsupport::TempPath("save");
    std::filesystem::create_directories(folder);
    TTessarlineGame root;
    benchsupport::FillProject(root, kObjects);
    for (auto _ : state)
        Compare(root, folder, binary ? ".keb" : ".ked", binary, state);
    SetLogLevel(level);
    std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_ProjectSaveDurability, xml, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProjectSaveDurability, kbin, true)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
