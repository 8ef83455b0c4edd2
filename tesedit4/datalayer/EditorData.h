// The editor's process-wide data side: the data root of the open project, the
// program directory, the root of the editor's own files and the settings
// store of "teseditor.ini". The start-up fills them in and the teardown
// releases them; everything else only reads them.
#pragma once

#include <cstdint>

class TConfigFile;
class TTessarline;
class wxString;

// The data root of the open project; null before the start-up made it.
TTessarline* GetTessarline();
// The root is not owned here: the start-up keeps it alive until the teardown.
void SetTessarline(TTessarline* root);

// The program directory with "." and ".." segments resolved, ending in "/".
wxString EditorBasePath();
// The data-file root followed directly by the relative name.
wxString EditorFilePath(const wxString& relative);
void SetEditorBasePath(const wxString& directory);
void SetEditorDataRoot(const wxString& directory);

// The store of "teseditor.ini"; null before the start-up made it. Not owned.
TConfigFile* GetEditorSettings();
void SetEditorSettings(TConfigFile* settings);

// Set while a worker loads or saves the root in the background: nothing that
// changes or deletes data objects may run on the main thread meanwhile.
void SetDataRootBusy(bool busy);
bool IsDataRootBusy();
// Waits until no worker holds the root, at most the given time; true when
// none does.
bool WaitForDataRoot(int32_t milliseconds);
