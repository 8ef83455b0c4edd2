/*
 * Writes script texts and objects to the log. Both entries return early at log level 1 or below,
 * before any text is converted or built.
 */
#include "orlin/runtime/DebugNatives.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TextForms.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Logs the text and lets it go.
void LogTaken(std::string* text) {
    const std::string& bytes = ScriptText(text);
    // The text goes in as an argument, never as the format, so a percent sign in it is printed as
    // it stands.
    Log(2, L"%s", wxString::FromUtf8(bytes.data(), bytes.size()).wc_str());
    ScriptTextRelease(text);
}

// The class of a compiled class's object, as its table records it; null for
// the engine's own runtime objects.
const ClassDef* ClassOf(const void* object) {
    // The object's first word points to its table, and the locator sits in the word just before
    // the table's first slot.
    void* const* table = *static_cast<void* const* const*>(object);
    const auto* locator = table != nullptr ? static_cast<const RTObjectLocator*>(table[-1]) : nullptr;
    return locator != nullptr && locator->offset < 100 ? locator->owner : nullptr;
}

bool IsWrapper(const void* object) {
    const int16_t wrapper = InternSymbol("TesObj");
    // Walks up the base classes, so an object of a class derived from TesObj counts too.
    for (const ClassDef* owner = ClassOf(object); owner != nullptr; owner = owner->baseClass)
        if (owner->name == wrapper) return true;
    return false;
}

} // namespace

void DebugPrint(const std::string* text) {
    if (GetLogLevel() <= 1) return;
    const std::string& bytes = ScriptText(text);
    Log(2, L"%s", wxString::FromUtf8(bytes.data(), bytes.size()).wc_str());
}

void TesDebug(void* object) {
    if (GetLogLevel() <= 1) return;
    // Must come before IsWrapper, which reads the object's first word.
    if (object == nullptr) return LogTaken(TextForms::Object(nullptr));
    if (IsWrapper(object)) return LogTaken(TesObjToString(object));
    LogTaken(TextForms::Object(object));
}
