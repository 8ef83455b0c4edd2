#include "orlin/runtime/DebugNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/Log.h"
#include "platform/wxString.h"

void DebugPrint(const std::string* text) {
    if (GetLogLevel() <= 1) return;
    const std::string& bytes = ScriptText(text);
    Log(2, L"%s", wxString::FromUtf8(bytes.data(), bytes.size()).wc_str());
}
