#include "data/store/ProjectFormatHooks.h"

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

bool LoadProjectThroughHooks(TTessarline* root, const wxString& path, const wxString& password, int32_t kind,
                             int32_t mode, int32_t* versionOut, TLoadListener* listener,
                             TProgressReceiver* progress) {
    auto hook = ProjectFormatHooks().loadProject;
    if (!hook) return Missing(L"load");
    return hook(root, path, password, kind, mode, versionOut, listener, progress);
}

bool SaveThroughHooks(TTessarline* root, const wxString& path, TProgressReceiver* progress) {
    auto hook = ProjectFormatHooks().save;
    return hook ? hook(root, path, progress) : Missing(L"save");
}

bool WriteSavegameDataThroughHooks(TTessarline* root, TProjectFileWriter& writer) {
    auto hook = ProjectFormatHooks().writeSavegameData;
    return hook ? hook(root, writer) : Missing(L"save");
}

wxString SaveToXmlStringThroughHooks(TTessarline* root) {
    auto hook = ProjectFormatHooks().saveToXmlString;
    if (!hook) {
        Missing(L"save");
        return wxString();
    }
    return hook(root);
}
