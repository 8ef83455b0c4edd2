/*
 * Opens all the files before looking up a function, so a library that cannot be opened leaves the
 * caller's table untouched; the lookups then write straight into that table.
 */
#include "platform/LibraryFunctions.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <dlfcn.h>

#include <vector>

namespace {

wxString FileNames(std::initializer_list<const char*> files) {
    wxString names;
    for (const char* file : files) {
        if (!names.IsEmpty()) names += L", ";
        names += wxString::FromCStr(file);
    }
    return names;
}

} // namespace

bool OpenLibraryFunctions(std::initializer_list<const char*> files, const char* feature,
                          std::initializer_list<TLibraryFunction> functions) {
    std::vector<void*> handles;
    for (const char* file : files) {
        // RTLD_NOW makes unresolved symbols fail here, not at a later call; RTLD_LOCAL keeps the
        // library's symbols from resolving those of libraries loaded afterwards.
        void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            if (GetLogLevel() >= 0)
                Log(0, L"Cannot %s: could not open %s [%s]", wxString::FromCStr(feature).wc_str(),
                    wxString::FromCStr(file).wc_str(), wxString::FromCStr(dlerror()).wc_str());
            return false;
        }
        handles.push_back(handle);
    }
    for (const TLibraryFunction& function : functions) {
        void* address = nullptr;
        // dlsym also searches the libraries a handle depends on.
        for (size_t i = 0; i < handles.size() && address == nullptr; ++i)
            address = dlsym(handles[i], function.name);
        if (address == nullptr) {
            if (GetLogLevel() >= 0)
                Log(0, L"Cannot %s: no function %s in %s", wxString::FromCStr(feature).wc_str(),
                    wxString::FromCStr(function.name).wc_str(), FileNames(files).wc_str());
            // Slots filled earlier keep their addresses: if the third name is missing, the first
            // two are set, so only the result tells whether the table is usable.
            return false;
        }
        *function.address = address;
    }
    return true;
}
