#pragma once

// Reading a game's data into a data root and bringing data that older
// releases wrote up to the current version: the one way every game or
// project file is loaded, and the reading of a savegame into a root of its
// own. Data older than version 99 or newer than the root's own version is
// refused. The upgrade steps themselves are registered by the data-upgrade
// code (TDataUpgradeSteps); this file fixes their order.

#include <cstdint>

class TLoadListener;
class TProgressReceiver;
class TTessarline;
class wxString;

constexpr int32_t kOldestUpgradableVersion = 99;

struct TDataUpgradeSteps {
    // The version step of one threshold (100 ... 207, 209).
    void (*versionStep)(TTessarline* root, int32_t threshold, bool editorMode) = nullptr;
    // The repairs every load runs, after the steps up to 173.
    void (*everyLoadRepairs)(TTessarline* root, bool editorMode) = nullptr;
    // The player's own repairs; false ends the upgrade (a game without its
    // first character).
    bool (*playerRepairs)(TTessarline* root) = nullptr;
    // The second every-load repair (the standard audio busses).
    void (*audioBusRepair)(TTessarline* root) = nullptr;
};

// The registered steps; all null by default, so an upgrade only checks the
// version.
TDataUpgradeSteps& DataUpgradeSteps();

// loadMode 1 (the player's second pass) or 2 (the editor). With checkPath the
// file must exist and is read by its full path; otherwise the file-name part
// of path is opened through the game's registered files. The working
// directory is never changed.
bool LoadGameData(TTessarline* root, const wxString& path, const wxString& password, int32_t loadMode,
                  bool checkPath, TLoadListener* listener, TProgressReceiver* progress);
bool UpgradeData(TTessarline* root, int32_t loadedVersion, bool editorMode);

// Reads a savegame file into a freshly built game root and upgrades the
// savegame data of older versions.
bool LoadSavegame(TTessarline* root, const wxString& path, const wxString& password);

// The file-name part of a path: after its last backslash, else after its last
// slash, else the whole path.
wxString GetFileNamePart(const wxString& path);
