// Parses untrusted text as a scripts' JSON document and reads it as scripts
// do; a document's text must parse again. (Its numbers may come back one
// step off in the last digit: the parser's fast number reading is not
// exact, so the texts are not compared.)

#include "orlin/runtime/JsonNatives.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Taken(std::string* text) {
    std::string value = text != nullptr ? *text : std::string();
    ScriptTextRelease(text);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    const std::string text(reinterpret_cast<const char*>(data), size);
    or_JsonDocument* document = JsonParse(&text);
    if (document == nullptr) return 0;
    const std::string name = text.substr(0, 8);
    std::string* member = nullptr;
    JsonDocumentGetString(&member, document, &name);
    Taken(member);
    (void)JsonDocumentGetInt(document, &name);
    for (int32_t i = 0; i < JsonDocumentLen(document) && i < 4; ++i) ScriptObjectRelease(JsonDocumentIndexInt(document, i));
    std::string* serialized = nullptr;
    JsonSerialize(&serialized, document);
    const std::string once = Taken(serialized);
    ScriptObjectRelease(document);
    void* again = JsonDeserialize(&once);
    if (again == nullptr) std::abort();
    ScriptObjectRelease(again);
    return 0;
}
