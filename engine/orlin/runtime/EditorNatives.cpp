#include "orlin/runtime/EditorNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

wxString EditorText(const std::string* text) {
    const std::string& bytes = ScriptText(text);
    return wxString::FromUtf8(bytes.data(), bytes.size());
}

} // namespace

void EditorMessage(const std::string* title, const std::string* message) {
    if (GetLogLevel() < 0) return;
    Log(0, L"%s: %s", EditorText(title).wc_str(), EditorText(message).wc_str());
}

void EditorRegisterActionPart(const std::string*, void*) {}

void EditorTranslation(int32_t, const std::string*, const std::string*) {}
