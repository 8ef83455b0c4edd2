#include "files/ProjectFiles.h"

#include "data/store/LoadSaveProgress.h"
#include "data/store/ProjectFormatHooks.h"
#include "data/store/TRootLoadGuard.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "files/FormatLog.h"
#include "files/FormatNameIds.h"
#include "files/KbinProject.h"
#include "files/TKedFile.h"
#include "files/TXMLWriter.h"
#include "files/XmlProjectLoader.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

#include <chrono>

namespace {

bool IsBinaryPath(const wxString& path) {
    wxString ext = wxFileName::GetExt(path);
    return ext == wxString(L"keb") || ext == wxString(L"kxx");
}

// The writer replaces the file whole or not at all and keeps the previous
// version as ".bak" (FileReplacement.h).
bool SaveXml(TTessarline* root, const wxString& path, TProgressReceiver* progress) {
    PostLoadSave(progress, L"ProgressSave", -1, false);
    if (!root->PrepareSave()) return false;
    TXMLFileWriter writer(path, kKeepBackup);
    if (!writer.IsOpened()) {
        if (FormatLogEnabled(0)) FormatLogError(L"failed to open file '%ls' for saving", path.wc_str());
        return false;
    }
    writer.SetFlag(0);
    if (!WriteProject(root, writer, progress, false) || !writer.Close()) return false;
    root->SetFileName(path);
    root->SetProjectPath(path);
    root->SetModified(false);
    return true;
}

int64_t Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
        .count();
}

void EmptyForLoad(TTessarline* root, bool savegame) {
    if (!savegame) {
        // A first pass of an older file lays the root out by that file's
        // version until its second pass upgrades it. Should that second pass
        // fail, the next load would empty the root by the older layout and
        // keep the values of every field it lacks: the game object's lists
        // would carry the previous game's entries into the next, one more
        // with each load.
        const int32_t current = root->GetDataVersion();
        if (root->GetDeclaredSchemaVersion() != current) {
            root->FreeOutOfLineData();
            root->DeclareSchema(current);
        }
        root->ClearAllObjects();
        return;
    }
    for (TTable* table : root->GetTablesInOrder())
        root->ClearTable(table->GetTableIndex());
}

// The project file is the one the program was given, not a name the game's
// data holds: a path on disk opens where it lies, whatever game folder the
// names of an open project are bounded by (an editor opening a second
// project). Entry names and the relative names of the network mode go
// through the containers and the game folder.
bool OpenProjectFile(TKedFile& file, const wxString& path) {
    if (PathIsAbsolute(path) && !path.Contains(L"#")) {
        file.SetName(path);
        if (file.OpenPath(path)) return true;
        if (GetLogLevel() >= 0) Log(0, L"%s could not be opened", path.wc_str());
        return false;
    }
    if (file.Open(path)) return true;
    return path == wxString(L"game.keb") && file.Open(wxString(L"game.kxx"));
}

} // namespace

bool WriteProject(TTessarline* root, TXMLWriter& writer, TProgressReceiver* progress, bool forceElements) {
    bool savegame = writer.GetFlag();
    if (savegame && !forceElements) {
        auto* memory = dynamic_cast<TXMLStringWriter*>(&writer);
        return memory && SaveProjectKbin(root, wxString(), progress, true, memory);
    }
    writer.OpenTag(savegame ? fid::kSaveGame : fid::kProjectRoot);
    if (!savegame) {
        writer.WriteAttribute(fid::kProjectType, root->GetProjectType());
        writer.WriteAttribute(fid::kRevision, root->GetRevision());
    }
    int32_t version = root->GetDataVersion();
    root->DeclareSchema(version);
    writer.SetVersion(version, version);
    writer.WriteAttribute(fid::kVersion, version);
    writer.EndLine(true);
    TTessarlineObject* game = root->GetGameObjectPtr();
    if (!game || game->IsEmpty() || !game->GetSchemaField()) return false;
    PostLoadSave(progress, L"ProgressSave%s", -1, true);
    game->GetSchemaField()->CollectFields(savegame, false, true);
    if (!game->WriteTo(writer)) return false;
    for (TTable* table : root->GetTablesInOrder()) {
        PostLoadSave(progress, L"ProgressSave%s", table->GetTableIndex(), true);
        if (!table->GetSchema()) continue;
        table->GetSchema()->CollectFields(savegame, false, true);
        table->WriteTo(writer);
    }
    writer.CloseOpenTag(savegame ? fid::kSaveGame : fid::kProjectRoot);
    return true;
}

bool WriteSavegameData(TTessarline* root, TProjectFileWriter& writer) {
    auto* memory = dynamic_cast<TXMLStringWriter*>(&writer);
    if (!memory) return false;
    memory->SetFlag(1);
    return SaveProjectKbin(root, wxString(), nullptr, true, memory) && memory->Flush();
}

wxString SaveToXmlString(TTessarline* root) {
    if (!root->PrepareSave()) return wxString();
    TXMLStringWriter writer;
    writer.SetFlag(0);
    if (!WriteProject(root, writer, nullptr, false)) return wxString();
    writer.Flush();
    TMemoryBuffer& text = *writer.GetBuffer();
    return wxString::FromUtf8(reinterpret_cast<const char*>(text.GetData()), text.GetSize());
}

bool SaveProject(TTessarline* root, const wxString& path, TProgressReceiver* progress) {
    wxString target = NormalizePathCopy(path);
    if (!IsBinaryPath(path)) return SaveXml(root, target, progress);
    bool masked = wxFileName::GetExt(path) == wxString(L"kxx");
    return SaveProjectKbinAs(root, target, masked, progress, false, nullptr, kKeepBackup);
}

bool LoadProjectFromFile(TTessarline* root, TKedFile& file, const wxString& path, const wxString& password,
                         int32_t kind, int32_t mode, int32_t* versionOut, TSignalSlot* listener,
                         TProgressReceiver* progress) {
    bool savegame = kind == 1;
    // Only a complete load changes the root (TRootLoadGuard.h); a pass that
    // does not empty the root first updates the objects it finds.
    TRootLoadGuard guard(root, savegame || (mode != 0 && mode != 2));
    if (path.HasText()) root->SetProjectPath(path);
    auto started = std::chrono::steady_clock::now();
    if (mode == 0 || mode == 2) EmptyForLoad(root, savegame);
    file.DetectFormat();
    file.SetFlag(savegame ? 1 : 0);
    // A second pass without its file continues whichever first pass kept data.
    bool binary = file.IsOpened() ? file.IsBinary() : !HasKeptXmlTree();
    bool ok = binary ? LoadProjectKbin(root, file, mode, listener, versionOut, progress)
                     : LoadProjectXml(root, file, password, savegame ? fid::kSaveGame : fid::kProjectRoot,
                                      mode, versionOut, listener, progress, TTessarline::kTableCount);
    if (!ok) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to load ked file %ls", wxFileName::GetNameOnly(path).wc_str());
        return false;
    }
    if (FormatLogEnabled(2))
        FormatLog(2, L"Serialization finished. Needed time: %ld ms", long(Milliseconds(started)));
    // Not before: emptying the root for the load clears its file name.
    root->SetFileName(path);
    if (mode == 0) {
        guard.Commit();
        return true;
    }
    started = std::chrono::steady_clock::now();
    root->ApplyPendingParents();
    if (FormatLogEnabled(2))
        FormatLog(2, L"SetupParents finished. Needed time: %ld ms", long(Milliseconds(started)));
    started = std::chrono::steady_clock::now();
    root->SortBackReferences();
    if (FormatLogEnabled(2))
        FormatLog(2, L"SortLinks finished. Needed time: %ld ms", long(Milliseconds(started)));
    guard.Commit();
    return true;
}

bool LoadProject(TTessarline* root, const wxString& path, const wxString& password, int32_t kind,
                 int32_t mode, int32_t* versionOut, TSignalSlot* listener, TProgressReceiver* progress) {
    TKedFile file;
    // A second pass reads what the first one kept; the file is not needed.
    bool kept = mode == 1 || mode == 3;
    if (!OpenProjectFile(file, path) && !kept) return false;
    return LoadProjectFromFile(root, file, path, password, kind, mode, versionOut, listener, progress);
}

namespace {

bool SaveHook(TTessarline* root, const wxString& path, TProgressReceiver* progress) {
    return SaveProject(root, path, progress);
}

} // namespace

void InstallProjectFormatHooks() {
    TProjectFormatHooks& hooks = ProjectFormatHooks();
    hooks.loadProject = LoadProject;
    hooks.save = SaveHook;
    hooks.writeSavegameData = WriteSavegameData;
    hooks.saveToXmlString = SaveToXmlString;
    hooks.loadFromClipboardXml = LoadFromClipboardXml;
}
