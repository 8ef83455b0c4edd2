#pragma once

// Shared libraries loaded at run time. A library, once loaded, stays loaded
// until the process ends: code and data that it handed out may still be in
// use anywhere when its owner goes away.

class wxString;

class TDynamicLibrary {
public:
    // flags bit 0: lazy binding (else immediate); bit 2: global symbols.
    bool Load(const wxString& path, int flags);
    // Null when nothing is loaded or the symbol is absent; found, when given,
    // tells whether the address is non-null.
    void* GetSymbol(const wxString& name, bool* found = nullptr) const;
    void Unload() {}
    bool IsLoaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

// The file name of a module's library: steam_api gives libsteam_api.so.
wxString FindLibraryPath(const wxString& moduleName);
