// Unpacks an untrusted zip archive (a player package) into a scratch folder
// and rewrites its bytes as a start script: nothing may land outside the
// folder, and a rewritten script ends in one line feed.

#include "build/exporters/LinuxPlaformExporter.h"
#include "build/exporters/ZipArchives.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("fuzz-package-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "in");
    std::ofstream(base / "package.zip", std::ios::binary) << bytes;
    const std::string folder = (base / "in").string() + "/";
    ExtractZipToFolder(wxString::FromUtf8(base.string().data(), base.string().size()) + L"/package.zip",
                       wxString::FromUtf8(folder.data(), folder.size()));
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (entry.path().filename() != "in" && entry.path().filename() != "package.zip") std::abort();
    const std::string script = RewriteStartScript(bytes, {{"company", "A\"$"}, {"gamename", "B`\\"}});
    if (bytes.find('\0') == std::string::npos && !script.empty() && script.back() != '\n') std::abort();
    std::filesystem::remove_all(base);
    return 0;
}
