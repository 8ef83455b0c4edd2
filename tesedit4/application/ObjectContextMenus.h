#pragma once

// The texts the main frame's object menus put on the clipboard, and the
// object archive functions the menus' Export and Import reach: those lie
// above the main frame and are registered by the program at start-up.
// UI thread only.

#include "platform/wxString.h"

#include <functional>
#include <string>
#include <vector>

class BaseContainer;
class TTesObjRef;

// The object's path as a script names it: "game" or the table's name, then
// each owner's field and name down to the object; a name that is no plain
// identifier as ["name"] with its double quotes escaped.
std::string LuaPathOf(const TTesObjRef& object);

using ObjectArchiveSaver = std::function<bool(const wxString& archivePath, const std::vector<TTesObjRef>& objects)>;
// The paste takes the archive's template text and tells whether it took it.
using ObjectArchiveImporter = std::function<void(BaseContainer* root, const wxString& archivePath,
                                                 const wxString& folder, std::function<bool(const wxString&)> paste)>;
void SetObjectArchiveFunctions(ObjectArchiveSaver saver, ObjectArchiveImporter importer);
const ObjectArchiveSaver& ObjectArchiveSaveFunction();
const ObjectArchiveImporter& ObjectArchiveImportFunction();
