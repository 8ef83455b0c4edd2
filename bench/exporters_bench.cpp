// The platform exporters' package copy against copying the same entries
// with the zip library alone, and the Windows player's resource rewrite
// against copying its image plus scaling the icons it takes.

#include "PairedBench.h"

#include "build/exporters/ByteFields.h"
#include "build/exporters/ExecutableResources.h"
#include "build/exporters/ZipArchives.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"

#include <zip.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Makes its own inputs in a scratch folder, then times each exporter step against a plain
// equivalent through ComparePaired. The package pair writes a zip once and copies it repeatedly,
// through a ZipCopyJob on one side and bare libzip calls on the other. The executable pair
// assembles a small PE image field by field in memory and sets ExportIconPath before the rewrite
// is timed. Paths pass from UTF-8 to wxString here.
wxString ExportWide(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// Entries of mixed bytes, half repetitive and half random, 1 MB each.
bool WriteBenchPackage(const std::string& path, int entries) {
    std::mt19937 random(7);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    // libzip only borrows these buffers (the last argument of zip_source_buffer is 0) and reads
    // them in zip_close, so they must live until then. Holding them by pointer keeps their
    // addresses fixed as the vector grows.
    std::vector<std::unique_ptr<std::string>> held;
    for (int i = 0; i < entries; ++i) {
        auto bytes = std::make_unique<std::string>(1 << 20, 'x');
        for (size_t k = 0; k < bytes->size() / 2; ++k) (*bytes)[k] = char(random());
        zip_source_t* source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
        zip_file_add(archive, ("data/entry" + std::to_string(i) + ".bin").c_str(), source, 0);
        held.push_back(std::move(bytes));
    }
    // The length 12 leaves out the literal's terminating zero.
    zip_source_t* script = zip_source_buffer(archive, "GAME_NAME=x\n", 12, 0);
    zip_file_add(archive, "start.sh", script, 0);
    // The compressing and writing happen in this call, so its result tells whether the package
    // exists.
    return zip_close(archive) == 0;
}

// Every entry read and added again with the library's default compression.
bool CopyWithLibzip(const std::string& from, const std::string& to) {
    int error = 0;
    zip_t* in = zip_open(from.c_str(), ZIP_RDONLY, &error);
    zip_t* out = zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (in == nullptr || out == nullptr) return false;
    // As in WriteBenchPackage, the bytes must outlive the closing of the output archive.
    std::vector<std::unique_ptr<std::string>> held;
    for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(in, zip_uint64_t(i), 0, &stat);
        auto bytes = std::make_unique<std::string>(stat.size, '\0');
        // Without flags the entry is read decompressed, so the copy pays for inflating and
        // deflating each entry.
        zip_file_t* file = zip_fopen_index(in, zip_uint64_t(i), 0);
        if (stat.size > 0) zip_fread(file, bytes->data(), stat.size);
        zip_fclose(file);
        zip_file_add(out, stat.name, zip_source_buffer(out, bytes->data(), bytes->size(), 0), 0);
        held.push_back(std::move(bytes));
    }
    const bool written = zip_close(out) == 0;
    // The input was only read, so it is dropped with nothing to write back.
    zip_discard(in);
    return written;
}

std::string UppercaseScript(const std::string& bytes, const BuildSettingsList&) {
    std::string out = bytes;
    // toupper is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void BM_PackageCopyAgainstLibzip(benchmark::State& state) {
    ScratchDir home;
    const std::string package = home / "package.zip";
    if (!WriteBenchPackage(package, QuickSize(50, 2))) return state.SkipWithError("no package");
    ZipCopyJob job;
    job.packagePath = ExportWide(package);
    job.prefix = wxString(L"/");
    job.outputPath = ExportWide(home / "copy.zip");
    // Only this side is given a transform; the libzip copy passes its entries on unchanged.
    job.transforms.push_back({wxString(L"start"), UppercaseScript});
    for (auto _ : state)
        ComparePaired(state, "package copy / libzip",
                      {"package copy", [&] { return CopyPackageToZip(job) && std::filesystem::exists(home / "copy.zip"); }},
                      {"libzip", [&] { return CopyWithLibzip(package, home / "plain.zip"); }});
}
BENCHMARK(BM_PackageCopyAgainstLibzip)->Iterations(1)->Unit(benchmark::kMillisecond);

// A PE32 image of .text, .rsrc and .reloc whose code section holds most of
// the bytes.
std::string BenchImage(uint32_t codeBytes) {
    // Rounds up to the 512-byte file alignment: 1000 becomes 1024, which puts .rsrc at 0x800,
    // .reloc at 0xA00 and the end of the image at 0xC00.
    const uint32_t code = (codeBytes + 511) / 512 * 512;
    const uint32_t rsrc = 0x400 + code, reloc = rsrc + 0x200;
    std::string image(reloc + 0x200, '\0');
    // The DOS header's field at 0x3C points to the PE signature at 0x80. The COFF header follows
    // at 0x84, with the section count at 0x86 and the optional header's size at 0x94; the optional
    // header starts at 0x98 with the PE32 magic.
    PutU32(image, 0x3C, 0x80);
    std::memcpy(image.data() + 0x80, "PE\0\0", 4);
    PutU16(image, 0x86, 3);
    PutU16(image, 0x94, 224);
    PutU16(image, 0x98, 0x10B);
    // Each row holds virtual address, virtual size, raw size and file offset. Addresses advance in
    // 4096-byte pages: with 1024 bytes of code .rsrc lands at 0x2000 and .reloc at 0x3000.
    const uint32_t rows[3][4] = {{0x1000, code, code, 0x400},
                                 {0x1000 + (code + 4095) / 4096 * 4096, 0x80, 0x200, rsrc},
                                 {0x2000 + (code + 4095) / 4096 * 4096, 0x20, 0x200, reloc}};
    const char* names[] = {".text", ".rsrc", ".reloc"};
    for (int i = 0; i < 3; ++i) {
        // The section table starts right after the 224-byte optional header, with 40 bytes a row.
        const size_t at = 0x98 + 224 + 40 * size_t(i);
        std::strncpy(image.data() + at, names[i], 8);
        PutU32(image, at + 8, rows[i][1]);
        PutU32(image, at + 12, rows[i][0]);
        PutU32(image, at + 16, rows[i][2]);
        PutU32(image, at + 20, rows[i][3]);
    }
    for (uint32_t k = 0; k < code; ++k) image[0x400 + k] = char(k * 31);
    return image;
}

void BM_ExecutableRewriteAgainstCopyAndScaling(benchmark::State& state) {
    ScratchDir home;
    TPictureIO picture;
    picture.SetSize(512, 512);
    if (!picture.Allocate(true)) return state.SkipWithError("no picture");
    std::memset(picture.GetPixelData(), 90, size_t(512) * 512 * 4);
    if (!picture.SaveImage(ExportWide(home / "icon.png"), false)) return state.SkipWithError("no icon");
    // Set before the timing starts, since the rewrite is handed no icon path as an argument.
    ExportIconPath = ExportWide(home / "icon.png");
    const std::string image = BenchImage(QuickSize(20u << 20, 1u << 20));
    std::string copied;
    for (auto _ : state)
        ComparePaired(state, "rewrite / copy and icons",
                      {"rewrite", [&] { return RewriteExecutableResources(image, {}).size() > image.size(); }},
                      {"copy and icons", [&] {
                           // The string outlives the runs, so only the first one allocates and
                           // later ones measure the copying.
                           copied.resize(image.size());
                           std::memcpy(copied.data(), image.data(), image.size());
                           return LoadIconSet(home / "icon.png").count == 4 && copied.size() == image.size();
                       }});
    // The path points into this benchmark's scratch folder, so it must not stay set for code that
    // runs later.
    ExportIconPath = wxString();
}
BENCHMARK(BM_ExecutableRewriteAgainstCopyAndScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
