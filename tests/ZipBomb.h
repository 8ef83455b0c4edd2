#pragma once

// A hostile download as the roads hand it to the editor: a zip of about
// 2 MB (2,087,420 bytes as Python's zlib makes it) whose one entry unpacks
// to 2 GiB of zeros.

#include "platform/tests/ToolRun.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace editortest {

constexpr uint64_t kZipBombEntryBytes = uint64_t(2) << 30;

inline bool MakeZipBomb(const std::string& path, const std::string& entry, std::string* output) {
    return RunTool({"python3", "-c",
                    "import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                    "    with z.open(sys.argv[2], 'w', force_zip64=True) as f:\n"
                    "        block = bytes(1 << 20)\n"
                    "        for _ in range(2048): f.write(block)\n",
                    path, entry},
                   output);
}

// The bytes of the files below a folder, in all.
inline uint64_t FolderBytes(const std::string& folder) {
    uint64_t bytes = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file(error)) bytes += entry.file_size(error);
    return bytes;
}

} // namespace editortest
