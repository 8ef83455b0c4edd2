#pragma once

// Recorded speech files assigned to texts by the text id in their names. The
// scan (CollectSpeechImports) reads the project's texts and copies files on
// the import dialog's worker; what it decides is applied to the texts later,
// on the UI thread, in one pass (ApplySpeechImports), so that nothing the UI
// thread draws changes under it. Paths are '/'-separated and relative to the
// working directory, which is the project's directory.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

class TTessarline;

enum class TSpeechIdPosition { Beginning, End };
enum class TSpeechNameMode { Keep, Reference };
enum class TSpeechDirectoryMode { Keep, Target, Reference };

struct TSpeechImportChoices {
    wxString importDirectory;
    bool searchSubdirectories = false;
    wxString targetLanguage;
    wxString referenceLanguage;
    TSpeechIdPosition idPosition = TSpeechIdPosition::End;
    TSpeechNameMode nameMode = TSpeechNameMode::Keep;
    wxString prefix;
    wxString suffix;
    TSpeechDirectoryMode directoryMode = TSpeechDirectoryMode::Keep;
    wxString targetDirectory;
    wxString replaceDirectory;
    wxString replacement;
};

// One text's entry for a language: created when missing; its speech file
// set when setPath.
struct TSpeechAssignment {
    TTesObjRef text;
    int32_t language = 0;
    bool setPath = false;
    wxString path;
};

struct TSpeechImportResult {
    // The keep-directory check refused the run: nothing else happened.
    bool keepDirectoryError = false;
    int32_t imported = 0;
    int32_t failed = 0;
    std::vector<TSpeechAssignment> assignments;
};

// The imported file's target: directory by the directory mode, the directory
// to replace exchanged, the name by the name mode, prefix and suffix. The
// preview form has no directory of its own and takes the reference's whole
// file name.
wxString SpeechTargetPath(const wxString& ownDirectory, const wxString& importedName,
                          const wxString& referencePath, const TSpeechImportChoices& choices,
                          bool preview = false);

// The id the name (without directory and extension) carries at the chosen
// end; false when it carries none that fits 32 bits.
bool SpeechFileId(const wxString& nameOnly, TSpeechIdPosition position, int32_t& id);
bool IsSpeechFileExtension(const wxString& extension);

// The path made relative to the working directory when it lies inside it
// (the directory itself gives the empty path); anything else unchanged.
wxString RelativeToWorkingDirectory(const wxString& path, const wxString& workingDirectory);

// The object id of the last language carrying the name; 0 when none does.
int32_t SpeechLanguageId(const TTessarline& root, const wxString& name);

// The scan on the worker: reads texts, copies files, logs failures.
TSpeechImportResult CollectSpeechImports(const TTessarline& root, const TSpeechImportChoices& choices,
                                         const wxString& workingDirectory);
// UI thread: writes the entries and marks the project modified when any
// entry changed.
void ApplySpeechImports(TTessarline& root, const std::vector<TSpeechAssignment>& assignments);
