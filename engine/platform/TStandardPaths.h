#pragma once

// Where things go on the user's machine: the game's per-user folder, the log
// folder, savegames, temporary files and the program's own folder. The
// folders are composed from the XDG data home, the company and game names of
// the loaded game, an override from the command line, and the editor-folder
// flag. The start-up code sets that state on the main thread before the first
// folder is asked for; nothing here is locked.

#include "platform/wxString.h"

#include <string>

void SetProgramName(const wxString& company, const wxString& game, const wxString& fallback);
// Replaces the composed per-user and log folders (the player's "sp" option).
void SetUserDataDirOverride(const wxString& directory);
// Points the per-user and log folders at the editor's own folder.
void SetPortableFlag(bool editorFolder);
// Stored only; no folder depends on it.
void SetPortableFlag2(bool flag);

// The XDG data home with a trailing "/", created when missing (mode 0700);
// empty when neither XDG_DATA_HOME nor HOME is set or it cannot be created
// (the reason is left in SDL_GetError).
wxString GetXdgDataHome();

// The running program's file (/proc/self/exe); empty when the system does
// not tell.
std::string RunningProgramPath();

class TStandardPaths {
public:
    virtual ~TStandardPaths() = default;

    // The working directory: the player's game data lives there.
    wxString GetDataDir(bool unused = false) const;
    // Created when missing; ends in "/" (also in the editor's folder).
    wxString GetUserDataDir() const;
    wxString GetLogFileDir() const;
    // GetUserDataDir + "Savegames", without a trailing "/"; not created here.
    wxString GetSavegameDir() const;
    // TMPDIR, TMP, TEMP or /tmp, whichever is an existing folder, else ".";
    // with a trailing "/".
    wxString GetTempDir() const;
    // The folder of the running executable; empty when it cannot be told.
    wxString GetExecutableDir() const;
};

// Creates a new, empty file with an unpredictable name in the temporary
// folder: the folder, name, six random characters and suffix. The caller
// writes into it; DeleteTempFiles removes it later. Empty (logged) when the
// file cannot be created.
wxString MakeTempFilePath(const wxString& name, const wxString& suffix);
// Removes every file MakeTempFilePath made, in order, and forgets them.
void DeleteTempFiles();
