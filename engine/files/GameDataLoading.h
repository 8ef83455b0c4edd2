#pragma once

// Reading a game's data into a data root and bringing data that older
// releases wrote up to the current version: the one way every game or
// project file is loaded, and the reading of a savegame into a root of its
// own. Data older than version 99 or newer than the root's own version is
// refused; the upgrade steps are the game schema's.

#include <cstdint>

class TSignalSlot;
class TProgressReceiver;
class TTessarline;
class wxString;

// loadMode 1 (the player's second pass) or 2 (the editor). With checkPath the
// file must exist and is read by its full path; otherwise the file-name part
// of path is opened through the game's registered files. The working
// directory is never changed. A load that fails, in reading or in the
// upgrade, leaves the root as it was.
bool LoadGameData(TTessarline* root, const wxString& path, const wxString& password, int32_t loadMode,
                  bool checkPath, TSignalSlot* listener, TProgressReceiver* progress);
// The game schema's upgrade of loaded data (UpgradeGameData).
bool UpgradeData(TTessarline* root, int32_t loadedVersion, bool editorMode);

// Reads a savegame file into a freshly built game root and upgrades the
// savegame data of older versions.
bool LoadSavegame(TTessarline* root, const wxString& path, const wxString& password);

// The file-name part of a path: after its last backslash, else after its last
// slash, else the whole path.
wxString GetFileNamePart(const wxString& path);
