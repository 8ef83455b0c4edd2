#pragma once

// What a data root does around the project formats: choosing the format,
// writing through a project-file writer with progress events, saving safely
// (a temporary file first, the previous file kept as ".bak"), and loading:
// emptying what the file replaces, falling back to the built game's masked
// project name, dispatching to the binary or XML reader and repairing parents
// and back-references afterwards. Neither loading nor saving changes the
// process's working directory or its number locale.

#include <cstdint>

class TKedFile;
class TSignalSlot;
class TProgressReceiver;
class TProjectFileWriter;
class TTessarline;
class TXMLWriter;
class wxString;

bool SaveProject(TTessarline* root, const wxString& path, TProgressReceiver* progress);
// The whole root through an open writer: binary into a memory writer for a
// savegame (unless forced), otherwise the XML element walk.
bool WriteProject(TTessarline* root, TXMLWriter& writer, TProgressReceiver* progress, bool forceElements);
bool WriteSavegameData(TTessarline* root, TProjectFileWriter& writer);
wxString SaveToXmlString(TTessarline* root);

// kind 1: a savegame; otherwise a project. A load that fails leaves the root
// exactly as it was (its objects, values, layout and names), never half
// filled and never emptied.
bool LoadProject(TTessarline* root, const wxString& path, const wxString& password, int32_t kind,
                 int32_t mode, int32_t* versionOut, TSignalSlot* listener, TProgressReceiver* progress);

// The same on a file already opened (an entry of a container); path names it
// in the root and in messages.
bool LoadProjectFromFile(TTessarline* root, TKedFile& file, const wxString& path, const wxString& password,
                         int32_t kind, int32_t mode, int32_t* versionOut, TSignalSlot* listener,
                         TProgressReceiver* progress);

// Registers the functions above as the object store's project format hooks.
void InstallProjectFormatHooks();
