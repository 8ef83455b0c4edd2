#include "data/store/ProjectFormatHooks.h"

#include "data/store/TTessarline.h"

#include "platform/Log.h"

namespace {

bool Missing(const wchar_t* what) {
    if (GetLogLevel() >= 0) Log(0, L"No project format is installed: cannot %s", what);
    return false;
}

} // namespace

TProjectFormatHooks& ProjectFormatHooks() {
    static TProjectFormatHooks hooks;
    return hooks;
}

bool TTessarline::LoadProject(const wxString& path, const wxString& password, int32_t kind, int32_t mode,
                              int32_t* versionOut, TSignalSlot* listener, TProgressReceiver* progress) {
    auto hook = ProjectFormatHooks().loadProject;
    if (!hook) return Missing(L"load");
    return hook(this, path, password, kind, mode, versionOut, listener, progress);
}

bool TTessarline::Save(const wxString& path, TProgressReceiver* progress) {
    // Half-merged data (imported objects whose links still name the team
    // file's ids) must never replace a project file.
    if (m_teamMergeOpen) {
        if (GetLogLevel() >= 0)
            Log(0, L"Cannot save '%s' while a team file is being merged into it", path.wc_str());
        return false;
    }
    auto hook = ProjectFormatHooks().save;
    return hook ? hook(this, path, progress) : Missing(L"save");
}

bool TTessarline::WriteSavegameData(TProjectFileWriter& writer) {
    auto hook = ProjectFormatHooks().writeSavegameData;
    return hook ? hook(this, writer) : Missing(L"save");
}

wxString TTessarline::SaveToXmlString() {
    auto hook = ProjectFormatHooks().saveToXmlString;
    if (!hook) {
        Missing(L"save");
        return wxString();
    }
    return hook(this);
}

bool TTessarline::PasteFromText(const wxString& text) {
    if (text.IsEmpty()) return false;
    auto hook = ProjectFormatHooks().loadFromClipboardXml;
    if (!hook) return Missing(L"read clipboard text");
    bool read = hook(this, text);
    // Also after a failure, so that no parent record of this text waits for
    // the next read.
    ApplyPendingParents();
    SortBackReferences();
    return read;
}
