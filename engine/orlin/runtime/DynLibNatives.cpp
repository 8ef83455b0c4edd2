/*
 * Loads a shared library into a new script object and looks up symbols in it, with the UTF-8
 * script texts widened for the platform's calls.
 */
#include "orlin/runtime/DynLibNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/wxString.h"

namespace {

// Immediate binding of every symbol, kept local to the library.
constexpr int kDynLibLoadFlags = 2;

wxString WideOf(const std::string* text) {
    const std::string& bytes = ScriptText(text);
    return wxString::FromUtf8(bytes.data(), bytes.size());
}

} // namespace

or_DynLib* DynLibLoad(const std::string* path) {
    or_DynLib* self = NewNativeObject<or_DynLib>();
    if (self == nullptr) return nullptr;
    if (self->library.Load(WideOf(path), kDynLibLoadFlags)) return self;
    // A failed load gives up the new object, so a script holds either a loaded library or null.
    ScriptObjectRelease(self);
    return nullptr;
}

void* DynLibGetSymbol(or_DynLib* self, const std::string* name) { return self->library.GetSymbol(WideOf(name)); }
