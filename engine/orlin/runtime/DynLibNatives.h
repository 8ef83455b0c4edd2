#pragma once

// The script class DynLib: a shared library loaded by the script's path as
// given (the system's search rules apply to a bare name) and the addresses
// of its symbols. A loaded library stays loaded until the process ends,
// also after its last DynLib is gone.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "platform/DynamicLibrary.h"

#include <string>

struct or_DynLib {
    ScriptObjectHeader header;
    TDynamicLibrary library;

    or_DynLib() = default;
    or_DynLib(const or_DynLib&) = delete;
    or_DynLib& operator=(const or_DynLib&) = delete;
    ~or_DynLib() { library.Unload(); }
};

// A new object (count 1), or null with the error line naming the path.
or_DynLib* DynLibLoad(const std::string* path);
// Null for a symbol the library does not export.
void* DynLibGetSymbol(or_DynLib* self, const std::string* name);
