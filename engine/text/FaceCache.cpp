#include "text/FaceCache.h"

#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "platform/wxString.h"
#include "text/FontWarmUp.h"
#include "text/TextHooks.h"
#include "text/TextVertexRing.h"

#include <map>
#include <memory>
#include <string>

struct FaceCacheEntry {
    int32_t references = 0;
    TMemoryFile file;
    std::vector<std::unique_ptr<TFontWarmUp>> warmUps;
};

namespace {

using TFaceCache = std::map<std::wstring, std::unique_ptr<FaceCacheEntry>>;

TFaceCache* g_cache = nullptr;
int64_t g_fileReads = 0;

wxString NormalizedPath(const wxString& path) {
    std::wstring text(path.wc_str());
    for (wchar_t& c : text)
        if (c == L'\\') c = L'/';
    for (size_t at = text.find(L"//"); at != std::wstring::npos; at = text.find(L"//", at))
        text.erase(at, 1);
    return wxString(text.c_str());
}

// The system font is a setting of the program, read from the system, not a
// game file: a game folder does not bound it. Every other font is the
// game's, found in its containers or its folder.
bool ReadFaceFile(TMemoryFile& memory, const wxString& path) {
    if (path == NormalizedPath(wxString::FromStdString(GetSystemFontPath(std::string()))))
        return ReadResourceFileToMemory(memory, path);
    return ReadFileToMemory(memory, path);
}

} // namespace

FaceCacheEntry* AcquireFaceEntry(const wxString& path) {
    if (g_cache == nullptr) g_cache = new TFaceCache;
    const std::wstring key(path.wc_str());
    const auto found = g_cache->find(key);
    if (found != g_cache->end()) {
        ++found->second->references;
        return found->second.get();
    }
    auto entry = std::make_unique<FaceCacheEntry>();
    entry->references = 1;
    ++g_fileReads;
    if (!ReadFaceFile(entry->file, NormalizedPath(path)) || entry->file.GetSize() <= 0) {
        if (g_cache->empty()) {
            delete g_cache;
            g_cache = nullptr;
        }
        return nullptr;
    }
    FaceCacheEntry* raw = entry.get();
    g_cache->emplace(key, std::move(entry));
    return raw;
}

void ReleaseFaceEntry(FaceCacheEntry* entry) {
    if (entry == nullptr || g_cache == nullptr) return;
    if (--entry->references > 0) return;
    for (auto it = g_cache->begin(); it != g_cache->end(); ++it) {
        if (it->second.get() != entry) continue;
        g_cache->erase(it);
        break;
    }
    if (!g_cache->empty()) return;
    ReleaseTextVertexRing();
    delete g_cache;
    g_cache = nullptr;
}

const uint8_t* FaceEntryBytes(const FaceCacheEntry* entry) {
    return entry->file.GetBuffer();
}

int64_t FaceEntrySize(const FaceCacheEntry* entry) {
    return entry->file.GetSize();
}

std::vector<std::unique_ptr<TFontWarmUp>>& FaceEntryWarmUps(FaceCacheEntry* entry) {
    return entry->warmUps;
}

size_t FaceCacheEntryCount() {
    return g_cache != nullptr ? g_cache->size() : 0;
}

bool FaceCacheExists() {
    return g_cache != nullptr;
}

int64_t FaceCacheFileReads() {
    return g_fileReads;
}
