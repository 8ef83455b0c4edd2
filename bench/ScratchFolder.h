#pragma once

// A new folder of its own under /tmp for a benchmark's files ("/tmp/<prefix>-XXXXXX");
// /tmp itself when none can be made.

#include <cstdlib>
#include <string>

inline std::string MakeScratchFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? made : "/tmp";
}
