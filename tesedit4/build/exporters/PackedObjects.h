#pragma once

// Object archives (".kzp"): a set of objects as clipboard text in the entry
// "tmpl.xml" together with every project file they use, each under its path
// relative to the project folder. An archive comes from elsewhere: its entry
// names are checked before anything is written, entries are copied in
// pieces, and a file is put in place only once it has been written whole.
// UI thread only (the import asks its questions in dialogs).

#include "platform/wxString.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class BaseContainer;
class TTesObjRef;

// Project-relative paths with '/' separators; empty ones are never written.
using PackedPathSet = std::set<std::string>;

// Every file the object and the objects it owns use.
void CollectObjectFiles(const TTesObjRef& object, PackedPathSet& paths);
// Replaces the archive; a file that cannot be added is logged ("error adding
// file: %s") and left out. Paths are read relative to the working folder
// (the project's). False when the archive itself cannot be written.
bool SavePackedObjects(const wxString& archivePath, const std::vector<TTesObjRef>& objects);

// What the reader found: the template text and the names of the files.
struct PackedArchiveContents {
    std::string templateText;
    std::vector<std::string> files;
};
// Reads the template and checks every entry name (no absolute path, no ".."
// part, no backslash, no link); false with a reason when the archive is
// unreadable or unsafe, which then writes nothing.
bool ReadPackedArchive(const wxString& archivePath, PackedArchiveContents& out, std::string& error);
// The files of the archive that exist already under the folder.
std::vector<std::string> ExistingPackedFiles(const PackedArchiveContents& contents, const wxString& folder);
// Writes the archive's files under the folder, each through a temporary file
// beside its target; false with a reason on the first that fails.
bool ExtractPackedFiles(const wxString& archivePath, const wxString& folder, std::string& error);

// The whole import: reads the archive, reports "#MsgLoadFailed" without a
// template, asks "#FilesExistOverwrite" when files would be replaced (only
// Yes goes on), hands the template to accept and writes the files only when
// accept took it.
void ImportFromZip(BaseContainer* root, const wxString& archivePath, const wxString& folder,
                   std::function<bool(const wxString&)> accept);
