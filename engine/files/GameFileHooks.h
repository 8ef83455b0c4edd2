#pragma once

// What the file layer needs of game control, as hooks that game control
// installs; each does nothing until it is set, so this library works alone.
//
// - The game's folder: names taken from game data are opened inside it.
//   Empty means none is set (tools, the editor before a project is open).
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
const wxString& GetGameFolder();
