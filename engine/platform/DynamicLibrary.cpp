/*
 * Wraps dlopen and dlsym behind wide-character names; Load must succeed before GetSymbol can find
 * anything.
 */
#include "platform/DynamicLibrary.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <dlfcn.h>

bool TDynamicLibrary::Load(const wxString& path, int flags) {
    // Flags 5 gives RTLD_LAZY | RTLD_GLOBAL; flags 0 gives RTLD_NOW, where an unresolved function
    // makes the load itself fail.
    int mode = (flags & 1) ? RTLD_LAZY : RTLD_NOW;
    if (flags & 4) mode |= RTLD_GLOBAL;
    handle_ = dlopen(wxString::ToUtf8(path).c_str(), mode);
    if (handle_ != nullptr) return true;
    if (GetLogLevel() >= 0) {
        // dlerror describes the latest dl failure and clears it, so it is read once.
        wxString reason = wxString::FromCStr(dlerror());
        Log(0, L"Could not open shared library %s [%s]", path.wc_str(), reason.wc_str());
    }
    return false;
}

void* TDynamicLibrary::GetSymbol(const wxString& name, bool* found) const {
    // dlsym with a null handle would search the whole program instead
    void* address = handle_ ? dlsym(handle_, wxString::ToUtf8(name).c_str()) : nullptr;
    if (found != nullptr) *found = address != nullptr;
    return address;
}

wxString FindLibraryPath(const wxString& moduleName) {
    return wxString::FromCStr("lib") + moduleName + wxString::FromCStr(".so");
}
