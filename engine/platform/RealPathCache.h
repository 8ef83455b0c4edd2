#pragma once

#include "platform/wxString.h"

#include <string>
#include <unordered_map>

// Resolves many paths that share their folders, as RealPath does: each
// folder is resolved once and a file that is no link is its real folder and
// its name. A build names hundreds of files in a few folders, and resolving
// each path whole asks the system about every folder above it again.
class TRealPathCache {
public:
    // What RealPath(path) gives.
    wxString Resolve(const wxString& path);

private:
    std::unordered_map<std::string, std::string> folders;
};
