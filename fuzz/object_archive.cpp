// Reads an untrusted object archive (".kzp") and unpacks it into a scratch
// project folder: nothing may land outside the folder, and an archive the
// reader refuses writes nothing at all.

#include "build/exporters/PackedObjects.h"
#include "platform/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A refused archive is logged once per input: millions of lines in a long run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("fuzz-kzp-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "project");
    std::ofstream(base / "in.kzp", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::string archive = (base / "in.kzp").string();
    const std::string folder = (base / "project").string();
    const wxString archivePath = wxString::FromUtf8(archive.data(), archive.size());
    const wxString target = wxString::FromUtf8(folder.data(), folder.size());
    PackedArchiveContents contents;
    std::string error;
    const bool readable = ReadPackedArchive(archivePath, contents, error);
    bool pasted = false;
    ImportFromZip(nullptr, archivePath, target, [&](const wxString&) { return pasted = true; });
    if (!readable && pasted) std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (entry.path().filename() != "project" && entry.path().filename() != "in.kzp") std::abort();
    if (!readable && !std::filesystem::is_empty(base / "project")) std::abort();
    std::filesystem::remove_all(base);
    return 0;
}
