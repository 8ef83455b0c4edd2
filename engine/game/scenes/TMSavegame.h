#pragma once

// A savegame slot: one savegame file of the running game, either a numbered
// savegame with a thumbnail and a title (the savegame menus show these) or a
// numbered bookmark without a thumbnail. A slot names its file in the
// per-user "Savegames" folder, tells whether it exists, deletes it, reads
// the stored title and game file name, draws its thumbnail and title in a
// menu area, and writes a new savegame container: entry 0 the data root in
// the binary project form, entry 1 (savegames only) a WebP thumbnail made
// from the renderer's savegame screenshot. Main thread only.
//
// The file is replaced whole or not at all: a save that fails keeps the
// previous file of that number.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

class TBufferedProjectFileWriter;
class TPictureIO;
class TTessarline;

class TMSavegame {
public:
    TMSavegame(bool bookmark, int32_t number, int32_t thumbnailWidth, int32_t thumbnailHeight,
               TTessarline* game);
    virtual ~TMSavegame();
    TMSavegame(const TMSavegame&) = delete;
    TMSavegame& operator=(const TMSavegame&) = delete;

    int32_t GetNumber() const { return m_number; }
    bool IsBookmark() const { return m_bookmark; }
    bool IsActive() const { return m_active; }
    // The folder, "savegame" or "bookmark", "0" for numbers up to 9, the
    // number and ".dat".
    wxString GetFileName() const;
    bool Exists() const;
    bool Delete();
    const wxString& GetTitle() const { return m_title; }
    // The game file (a name of the game's folder, never a path) the savegame
    // was written from; empty when unknown.
    wxString GetSavedGameFile() const { return m_savedGameFile; }
    // Reads title and game file name; a file that does not open keeps both.
    void Load();
    // Loads (true) or releases (false) title and thumbnail; bookmarks ignore it.
    void SetActive(bool active);
    void SetArea(const TRect& area);
    void DrawThumbnail(const float* transform);
    void DrawTitle(const float* transform);
    // The thumbnail of a new savegame at path (WebP of the thumbnail size),
    // from the renderer's savegame screenshot; false without one.
    bool TakeSnapshot(const wxString& path);
    // Starts making the thumbnail TakeSnapshot writes on a worker thread, so
    // that it is made while the game's data is written; nothing for a
    // bookmark.
    void PrepareSnapshot() const;
    // Writes the container from the data the writer holds; false, with a
    // warning, when the snapshot or the write fails (the old file stays).
    bool Save(TBufferedProjectFileWriter& data);

private:
    wxString ThumbnailEntryName() const;
    bool Register() const;
    void ReadInfo();
    // Title and game file from a game object, as a saved root holds them.
    void TakeInfo(const TTesObjRef& game);
    // Activation; with written, the title and game file come from the root
    // that was just saved instead of from reading the file back.
    void Activate(const TTessarline* written);
    void ForgetCachedTexture();

    std::unique_ptr<TPictureIO> m_thumbnail;
    bool m_thumbnailFailed = false;
    bool m_thumbnailLoaded = false;
    wxString m_title;
    wxString m_savedGameFile;
    wxPoint m_textPosition;
    int32_t m_textShift = 0;
    int32_t m_number;
    int32_t m_thumbnailWidth, m_thumbnailHeight;
    TTessarline* m_game;
    bool m_active = false;
    bool m_bookmark;
};

// The per-user savegame folder, set once at start-up (tests may name their
// own); empty before.
void SetSavegameDirectory();
void SetSavegameDirectory(const wxString& folder);
const wxString& GetSavegameDirectory();
bool HasSavegameFiles();
// The numbers of "savegame<n>…" and "bookmark<n>…" entries, ascending
// (duplicates kept); true when any.
bool ListSavegameFiles(std::vector<int32_t>& numbers);
bool ListBookmarkFiles(std::vector<int32_t>& numbers);
// The title of a new savegame: the scene's name, then " d.m.yyyy, h:mmh".
wxString BuildSavegameName(const TTesObjRef& scene);
wxString FormatSavegameTitle(const wxString& sceneName, const std::tm& time);
// The file-name part of a stored game file name: after the last "/" or "\";
// empty for a name that would name a folder ("", ".", "..").
wxString SafeGameFileName(const wxString& stored);
