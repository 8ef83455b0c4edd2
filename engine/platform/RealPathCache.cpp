#include "platform/RealPathCache.h"

#include "platform/FileOperations.h"

#include <sys/stat.h>

wxString TRealPathCache::Resolve(const wxString& path) {
    const std::string bytes = path.ToUtf8();
    const size_t slash = bytes.find_last_of('/');
    const std::string name = slash == std::string::npos ? bytes : bytes.substr(slash + 1);
    // Names the folder's resolution would change, and links, go the whole way.
    if (name.empty() || name == "." || name == "..") return RealPath(path);
    struct stat info;
    if (lstat(bytes.c_str(), &info) != 0) return wxString();
    if (S_ISLNK(info.st_mode)) return RealPath(path);
    const std::string folder =
        slash == std::string::npos ? std::string(".") : bytes.substr(0, slash == 0 ? 1 : slash);
    auto known = folders.find(folder);
    if (known == folders.end())
        known = folders.emplace(folder, RealPath(wxString::FromUtf8(folder.data(), folder.size())).ToUtf8())
                    .first;
    const std::string& real = known->second;
    if (real.empty()) return RealPath(path);
    const std::string joined = real + (real.back() == '/' ? "" : "/") + name;
    return wxString::FromUtf8(joined.data(), joined.size());
}
