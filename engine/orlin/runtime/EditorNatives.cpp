/*
 * Passes the editor calls of scripts to the installed host, or falls back to the log or to nothing
 * when there is none.
 */
#include "orlin/runtime/EditorNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

EditorNativesHost* g_host = nullptr;

wxString EditorText(const std::string* text) {
    const std::string& bytes = ScriptText(text);
    return wxString::FromUtf8(bytes.data(), bytes.size());
}

} // namespace

void SetEditorNativesHost(EditorNativesHost* host) { g_host = host; }

void EditorMessage(const std::string* title, const std::string* message) {
    if (g_host != nullptr) {
        g_host->Message(ScriptText(title), ScriptText(message));
        return;
    }
    if (GetLogLevel() < 0) return;
    Log(0, L"%s: %s", EditorText(title).wc_str(), EditorText(message).wc_str());
}

void EditorRegisterActionPart(const std::string* name, void* action) {
    // Without a host the registration is dropped, not kept for a host installed later.
    if (g_host != nullptr) g_host->RegisterActionPart(ScriptText(name), action);
}

// Like a registration, a translation reaches only the host installed at the time of the call.
void EditorTranslation(int32_t langid, const std::string* name, const std::string* translation) {
    if (g_host != nullptr) g_host->Translation(langid, ScriptText(name), ScriptText(translation));
}
