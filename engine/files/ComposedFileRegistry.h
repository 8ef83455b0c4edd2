#pragma once

// The containers of the running game and the way a game file name becomes a
// container entry or a disk file. Game-opening code fills the registry on the
// main thread before worker threads start; afterwards lookups only read it.
//
// Entry names: a path, then '#', kind letter, '#', part (3+ digits), '#',
// number (5+ digits), '#' ("door.png#s#002#00017#"). In a packed TES5 game the
// path alone finds the entry through the main index by its hash; in an
// unpacked game the suffix is dropped and the file is read from the game's
// folder, which names from game data may not leave.

#include <cstdint>
#include <vector>

class TComposedFile;
class TMemoryFile;
class wxString;

struct TResolvedEntryName {
    int64_t number = 0;
    int64_t part = 0;
    uint32_t kind = 0;
};

bool OpenMainComposedFile(const wxString& path, const wxString& password);
// The numbered part files of a TES5 game: every path of the list but the last.
void InitRegistry(const wxString& password, const std::vector<wxString>& containerPaths);
void RegisterParts(const wxString& password, int otherCount, const wxString& otherPath, int sceneCount,
                   const wxString& scenePath, int characterCount, const wxString& characterPath,
                   int interfaceCount, const wxString& interfacePath, int videoCount,
                   const wxString& videoPath);
bool RegisterComposedFile(const wxString& path, const wxString& password);
void DestroyRegistry();

TComposedFile& GetMainComposedFile();
TComposedFile& GetSavegameComposedFile();
bool ComposedFilesActive();

bool ResolveEntryName(const wxString& name, TResolvedEntryName& resolved);
TComposedFile* GetContainerOfEntry(const TResolvedEntryName& resolved);

// The whole file of a game by name; its size is the file's length and a zero
// byte follows the image.
bool ReadFileToMemory(TMemoryFile& memory, const wxString& name);
// A read-only file of the system or the installation (the system font) in
// the same form: the disk path as given, never a container entry and not
// bound to the game folder. Only for paths the program names itself, never
// for names taken from game data.
bool ReadResourceFileToMemory(TMemoryFile& memory, const wxString& path);
bool GetEntryFlags(const wxString& name, int64_t& flags);
bool GameFileExists(const wxString& name);
bool GetEntryContainerPath(const wxString& name, wxString& path);

// A separately stored video: the path of its part file. The file is never
// changed: its first 300 bytes stay scrambled on disk and the reader undoes
// that on the bytes it reads (ScrambleHeadBytes with the video password).
bool PrepareVideoPartFile(const wxString& name, wxString& path, const wxString& password);
bool ReleaseVideoPartFile(const wxString& name, const wxString& password);

bool IsComposedFile(const wxString& path);
bool ExtractFileFromContainers(const wxString& name, wxString& path, const wxString& copyName);

// The disk path for a name taken from game data: inside the game's folder
// (GameFileHooks.h), with no ".." leading out of it and no link leading
// elsewhere; false, with a log line the first time for a name, for a name
// that would leave it and for one that names no regular file (a pipe, a
// device, a folder).
bool ResolveGameDiskPath(const wxString& name, wxString& diskPath);
// Whether the absolute path names a file of the program's own data
// (platform/ProgramDataDir.h) outside the game folder, which no game
// writes: read as the program's, wherever the game is.
bool IsProgramDataFile(const wxString& path);
