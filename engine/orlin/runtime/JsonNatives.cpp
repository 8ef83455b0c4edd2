// rapidjson comes first: clang ignores its sanitizer attribute on functions
// that headers included before it already defined.
#include "platform/RapidJson.h"

#include "orlin/runtime/JsonNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/Log.h"

struct or_JsonDocument {
    ScriptObjectHeader header;
    rapidjson::Document document;
};

struct or_JsonObject {
    ScriptObjectHeader header;
    or_JsonDocument* owner = nullptr; // one reference
    const rapidjson::Value* value = nullptr;

    or_JsonObject(or_JsonDocument* document, const rapidjson::Value* element) : owner(document), value(element) {
        ScriptObjectAddRef(owner);
    }
    or_JsonObject(const or_JsonObject&) = delete;
    or_JsonObject& operator=(const or_JsonObject&) = delete;
    ~or_JsonObject() { ScriptObjectRelease(owner); }
};

namespace {

const rapidjson::Value* RootMember(const or_JsonDocument* self, const std::string& name) {
    const rapidjson::Value& root = self->document;
    if (!root.IsObject()) return nullptr;
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member) {
        const rapidjson::Value& key = member->name;
        if (key.GetStringLength() == name.size() && name.compare(0, name.size(), key.GetString(), name.size()) == 0)
            return &member->value;
    }
    return nullptr;
}

std::string JsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

or_JsonDocument* JsonParse(const std::string* json) {
    const std::string& text = ScriptText(json);
    or_JsonDocument* self = NewNativeObject<or_JsonDocument>();
    if (self == nullptr) return nullptr;
    self->document.Parse(text.data(), text.size());
    if (!self->document.HasParseError()) return self;
    if (GetLogLevel() >= 0)
        Log(0, L"json parse error %d, at %d", static_cast<int>(self->document.GetParseError()),
            static_cast<int>(self->document.GetErrorOffset()));
    ScriptObjectRelease(self);
    return nullptr;
}

void JsonSerialize(std::string** result, void* object) {
    if (IsNativeObject<or_JsonDocument>(object)) SetScriptText(result, JsonText(static_cast<or_JsonDocument*>(object)->document));
    else if (IsNativeObject<or_JsonObject>(object)) SetScriptText(result, JsonText(*static_cast<or_JsonObject*>(object)->value));
    else SetScriptText(result, std::string());
}

void* JsonDeserialize(const std::string* json) { return JsonParse(json); }

void JsonDocumentGetString(std::string** result, or_JsonDocument* self, const std::string* name) {
    const rapidjson::Value* value = RootMember(self, ScriptText(name));
    if (value == nullptr || !value->IsString()) SetScriptText(result, std::string());
    else SetScriptText(result, std::string(value->GetString(), value->GetStringLength()));
}

int32_t JsonDocumentGetInt(or_JsonDocument* self, const std::string* name) {
    const rapidjson::Value* value = RootMember(self, ScriptText(name));
    return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

int32_t JsonDocumentLen(or_JsonDocument* self) {
    const rapidjson::Value& root = self->document;
    if (root.IsArray()) return static_cast<int32_t>(root.Size());
    if (root.IsObject()) return static_cast<int32_t>(root.MemberCount());
    return 0;
}

or_JsonObject* JsonDocumentIndexInt(or_JsonDocument* self, int32_t index) {
    const rapidjson::Value& root = self->document;
    if (!root.IsArray() || index < 0 || static_cast<uint32_t>(index) >= root.Size()) return nullptr;
    return NewNativeObject<or_JsonObject>(self, &root[static_cast<rapidjson::SizeType>(index)]);
}
