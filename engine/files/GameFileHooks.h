#pragma once

// What the file layer needs of game control, as hooks that game control
// installs; each does nothing until it is set, so this library works alone.
//
// - The game's folder: names taken from game data are opened inside it, and
//   what they lead to once links are followed must lie inside its real path
//   too. Empty means none is set (tools, the editor before a project is
//   open or on a trusted one).
// - The missing hook: a container file could not be opened (with the reason).
// - The available-again hook: a container that was missing opened again.

#include <functional>

class TComposedFile;
class wxString;

using TComposedFileMissingHook = std::function<void(TComposedFile& container, const wxString& reason)>;
using TComposedFileAvailableHook = std::function<void()>;

void SetComposedFileMissingHook(TComposedFileMissingHook hook);
void SetComposedFileAvailableHook(TComposedFileAvailableHook hook);
void CallComposedFileMissingHook(TComposedFile& container, const wxString& reason);
void CallComposedFileAvailableHook();

void SetGameFolder(const wxString& folder);
wxString GetGameFolder();
// The folder with its links resolved when it was set; empty when none is set
// or it did not exist then.
wxString GetRealGameFolder();
