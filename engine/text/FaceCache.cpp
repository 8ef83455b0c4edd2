/*
 * Keeps font files in memory and the FreeType faces opened on them, both counted by their users. A
 * font first takes an entry for its path and then a face for its size, and gives them back in the
 * opposite order, because a face reads the entry's bytes. The map exists only while it holds
 * entries, and the last release also frees the text vertex ring.
 */
#include "text/FaceCache.h"

#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "platform/wxString.h"
#include "text/FontWarmUp.h"
#include "text/FreetypeFunctions.h"
#include "text/FreetypeSupport.h"
#include "text/TextHooks.h"
#include "text/TextVertexRing.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <string>

struct FaceCacheEntry {
    // One open face per character size; users counts the fonts on it, apart from the entry's own
    // references.
    struct TSizedFace {
        int64_t charSize = 0;
        FT_Face face = nullptr;
        int32_t users = 0;
    };

    int32_t references = 0;
    TMemoryFile file;
    std::vector<TSizedFace> faces;
    std::vector<std::unique_ptr<TFontWarmUp>> warmUps;
};

namespace {

using TFaceCache = std::map<std::wstring, std::unique_ptr<FaceCacheEntry>>;

TFaceCache* g_cache = nullptr;
int64_t g_fileReads = 0;
int64_t g_faceOpenings = 0;

wxString NormalizedPath(const wxString& path) {
    std::wstring text(path.wc_str());
    for (wchar_t& c : text)
        if (c == L'\\') c = L'/';
    // Searching again from the same place shortens longer runs too: "a///b" becomes "a//b" and
    // then "a/b".
    for (size_t at = text.find(L"//"); at != std::wstring::npos; at = text.find(L"//", at))
        text.erase(at, 1);
    return wxString(text.c_str());
}

// The system font is a setting of the program, read from the system, not a
// game file: a game folder does not bound it. Every other font is the
// game's, found in its containers or its folder.
bool ReadFaceFile(TMemoryFile& memory, const wxString& path) {
    // The path must arrive normalised, since it is compared with the normalised system font path.
    if (path == NormalizedPath(wxString::FromStdString(GetSystemFontPath(std::string()))))
        return ReadResourceFileToMemory(memory, path);
    return ReadFileToMemory(memory, path);
}

// A size's hinting programs run on its first glyph load: loading glyph 0 as
// the face opens runs them once for every font on it, and with the font
// rather than in the first frame that draws a character.
FT_Face OpenSizedFace(const FaceCacheEntry& entry, int64_t charSize, int32_t loadFlags) {
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so the entry's file must stay loaded until the face is
    // done.
    if (FreetypeLibrary() == nullptr ||
        Freetype()->FT_New_Memory_Face(FreetypeLibrary(), entry.file.GetBuffer(),
                                       FT_Long(entry.file.GetSize()), 0, &face) != 0)
        return nullptr;
    ++g_faceOpenings;
    Freetype()->FT_Set_Char_Size(face, 0, FT_F26Dot6(charSize), 0, 0);
    Freetype()->FT_Load_Glyph(face, 0, loadFlags);
    return face;
}

} // namespace

FaceCacheEntry* AcquireFaceEntry(const wxString& path) {
    if (g_cache == nullptr) g_cache = new TFaceCache;
    // The key is the path as passed; only the reading below uses the normalised form.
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
        // A failed first read leaves no empty map behind, so FaceCacheExists stays false.
        if (g_cache->empty()) {
            delete g_cache;
            g_cache = nullptr;
        }
        return nullptr;
    }
    // The map holds the entry by unique_ptr, so this address stays valid while other entries come
    // and go.
    FaceCacheEntry* raw = entry.get();
    g_cache->emplace(key, std::move(entry));
    return raw;
}

void ReleaseFaceEntry(FaceCacheEntry* entry) {
    if (entry == nullptr || g_cache == nullptr) return;
    if (--entry->references > 0) return;
    assert(entry->faces.empty() && "a face outlived the bytes it reads");
    // The entry does not know its key, so it is looked up by address.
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

std::vector<std::unique_ptr<TFontWarmUp>>& FaceEntryWarmUps(FaceCacheEntry* entry) {
    return entry->warmUps;
}

// A shared face keeps the loadFlags of its first user; those of later callers are not looked at. A
// failed opening stores nothing, so the next call tries again.
FT_FaceRec_* AcquireSizedFace(FaceCacheEntry* entry, int64_t charSize, int32_t loadFlags) {
    for (FaceCacheEntry::TSizedFace& open : entry->faces) {
        if (open.charSize != charSize) continue;
        ++open.users;
        return open.face;
    }
    FT_Face face = OpenSizedFace(*entry, charSize, loadFlags);
    if (face == nullptr) return nullptr;
    entry->faces.push_back({charSize, face, 1});
    return face;
}

void ReleaseSizedFace(FaceCacheEntry* entry, FT_FaceRec_* face) {
    if (entry == nullptr || face == nullptr) return;
    const auto open = std::find_if(entry->faces.begin(), entry->faces.end(),
                                   [&](const FaceCacheEntry::TSizedFace& f) { return f.face == face; });
    // The count drops only for a face found in the list; an unknown one is ignored. The last user
    // closes the face and removes its record, so a later request opens it anew.
    if (open == entry->faces.end() || --open->users > 0) return;
    Freetype()->FT_Done_Face(face);
    entry->faces.erase(open);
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

int64_t FaceCacheFaceOpenings() {
    return g_faceOpenings;
}
