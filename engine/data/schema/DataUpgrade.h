// Bringing game data that older releases wrote up to the current data
// version: the version steps, the repairs every load runs, the repairs only
// the player runs, and the savegame steps. The root must be laid out for the
// loaded version (DeclareSchema with it), so that the steps can read the
// fields of the loaded version and write those of the current one.
#pragma once

#include <cstdint>

class TTessarline;

constexpr int32_t kCurrentDataVersion = 209;
constexpr int32_t kOldestUpgradableDataVersion = 99;

// The whole upgrade in its fixed order: every version step whose threshold
// exceeds loadedVersion, the every-load repairs and, unless editorMode, the
// player's repairs. False for a version below 99 or above the current one,
// and (player only) for a game with scenes but no first character.
bool UpgradeGameData(TTessarline* root, int32_t loadedVersion, bool editorMode);

// The pieces, for a loader that drives the order itself.
// The version step of one threshold (100 ... 207, 209); nothing for others.
void RunDataUpgradeStep(TTessarline* root, int32_t threshold, bool editorMode);
// The repairs every load runs after the steps up to 173.
void RunEveryLoadRepairs(TTessarline* root, bool editorMode);
// The player's repairs; false ends the upgrade (no first character).
bool RunPlayerRepairs(TTessarline* root);
// The four standard audio busses, created when missing (after step 207).
void RunAudioBusRepair(TTessarline* root);

// The steps that bring savegame data of an older version up to date; they
// read a retired field only when the savegame's version has it.
void UpgradeSavegameData(TTessarline* root, int32_t savegameVersion);
