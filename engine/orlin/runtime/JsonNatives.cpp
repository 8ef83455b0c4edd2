// rapidjson comes first: clang ignores its sanitizer attribute on functions
// that headers included before it already defined.
#include "platform/JsonParse.h"

#include "orlin/runtime/JsonNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "platform/Log.h"

#include <cmath>
#include <optional>

// Owns the whole parsed tree. Values handed out by JsonDocumentIndexInt point into it, so it must
// outlive them and must not be parsed into again meanwhile.
struct or_JsonDocument {
    ScriptObjectHeader header;
    rapidjson::Document document;
};

// A view of one element inside a document's tree. It copies nothing; the reference on the owner is
// what keeps the value pointer valid after the script drops the document.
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

// Searches in document order, so the first of two equal names wins: "a" in {"a":1,"a":2} finds 1.
// A root that is not an object has no members.
const rapidjson::Value* RootMember(const or_JsonDocument* self, const std::string& name) {
    const rapidjson::Value& root = self->document;
    if (!root.IsObject()) return nullptr;
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member) {
        const rapidjson::Value& key = member->name;
        // Lengths are compared first and the bytes by count, so a zero byte inside a name does not
        // end the comparison.
        if (key.GetStringLength() == name.size() && name.compare(0, name.size(), key.GetString(), name.size()) == 0)
            return &member->value;
    }
    return nullptr;
}

// The reader hands the document a number too large for a double as ±inf,
// which no JSON text can hold: the parse refuses it where it starts.
class FiniteNumbers {
public:
    explicit FiniteNumbers(rapidjson::Document& document) : m_document(document) {}
    bool OutOfRange() const { return m_outOfRange; }

    // These events pass straight through; a false from the document stops the reader.
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned i) { return m_document.Uint(i); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t i) { return m_document.Uint64(i); }
    bool Double(double d) {
        // Overwriting the flag on each double loses nothing: the first non-finite one returns
        // false, which ends the parse with the flag still set.
        m_outOfRange = !std::isfinite(d);
        return !m_outOfRange && m_document.Double(d);
    }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
        return m_document.RawNumber(str, length, copy);
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return m_document.String(str, length, copy); }
    bool StartObject() { return m_document.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return m_document.Key(str, length, copy); }
    bool EndObject(rapidjson::SizeType count) { return m_document.EndObject(count); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return m_document.EndArray(count); }

private:
    rapidjson::Document& m_document;
    bool m_outOfRange = false;
};

// Parses into the document; logs the error and gives false for a text that
// is not one JSON value (the helper logs one nested too deeply itself).
bool ParseInto(rapidjson::Document& document, const std::string& text) {
    // Kept outside the lambda because Populate returns the document, not the parse result.
    TJsonParseResult result;
    bool outOfRange = false;
    auto parse = [&](rapidjson::Document& target) {
        FiniteNumbers handler(target);
        result = ParseJsonEvents(std::string_view(text), handler);
        outOfRange = handler.OutOfRange();
        return result.Ok();
    };
    // Populate takes over the built root only when the lambda returns true; after a failure the
    // document does not receive a partial tree.
    document.Populate(parse);
    if (result.Ok()) return true;
    if (GetLogLevel() < 0 || result.TooDeep()) return false;
    // A stop by the handler would otherwise show only as a general termination code, so this case
    // gets its own message.
    if (outOfRange) Log(0, L"json parse error: number out of range, at %d", static_cast<int>(result.Offset()));
    else Log(0, L"json parse error %d, at %d", static_cast<int>(result.Code()), static_cast<int>(result.Offset()));
    return false;
}

// None when the writer refuses the value.
std::optional<std::string> JsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer returns false for a NaN or infinite double, which JSON has no notation for.
    if (!value.Accept(writer)) return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Accepts a whole document or a single element; an object of another class gives null.
const rapidjson::Value* SerializedValue(void* object) {
    if (IsNativeObject<or_JsonDocument>(object)) return &static_cast<or_JsonDocument*>(object)->document;
    if (IsNativeObject<or_JsonObject>(object)) return static_cast<or_JsonObject*>(object)->value;
    return nullptr;
}

} // namespace

or_JsonDocument* JsonParse(const std::string* json) {
    const std::string& text = ScriptText(json);
    or_JsonDocument* self = NewNativeObject<or_JsonDocument>();
    if (self == nullptr) return nullptr;
    if (ParseInto(self->document, text)) return self;
    // Drops the only reference, so a failed parse leaves no document behind.
    ScriptObjectRelease(self);
    return nullptr;
}

void JsonSerialize(std::string** result, void* object) {
    const rapidjson::Value* value = SerializedValue(object);
    // An object that is not JSON serializes to an empty text without a failure. A refused value
    // leaves text unset, which is reported, and the result is then set to an empty text too.
    std::optional<std::string> text = value != nullptr ? JsonText(*value) : std::string();
    if (!text) RuntimeFailLater("Json.Serialize: the value holds what JSON cannot write");
    SetScriptText(result, text.value_or(std::string()));
}

void* JsonDeserialize(const std::string* json) { return JsonParse(json); }

void JsonDocumentGetString(std::string** result, or_JsonDocument* self, const std::string* name) {
    const rapidjson::Value* value = RootMember(self, ScriptText(name));
    // A missing name and a value that is not a string both read as an empty text, so the script
    // cannot tell them apart.
    if (value == nullptr || !value->IsString()) SetScriptText(result, std::string());
    else SetScriptText(result, std::string(value->GetString(), value->GetStringLength()));
}

int32_t JsonDocumentGetInt(or_JsonDocument* self, const std::string* name) {
    const rapidjson::Value* value = RootMember(self, ScriptText(name));
    // IsInt holds only for whole numbers that fit 32 signed bits: 5 reads as 5, while 5.0,
    // 3000000000 and "5" read as 0.
    return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

int32_t JsonDocumentLen(or_JsonDocument* self) {
    const rapidjson::Value& root = self->document;
    if (root.IsArray()) return static_cast<int32_t>(root.Size());
    // Counts members as written, so a repeated name counts each time. A plain string, number, bool
    // or null as root has length 0.
    if (root.IsObject()) return static_cast<int32_t>(root.MemberCount());
    return 0;
}

or_JsonObject* JsonDocumentIndexInt(or_JsonDocument* self, int32_t index) {
    const rapidjson::Value& root = self->document;
    // The index is known to be non-negative before the unsigned comparison. In an array of three,
    // 0 to 2 are valid; others give null without a log entry.
    if (!root.IsArray() || index < 0 || static_cast<uint32_t>(index) >= root.Size()) return nullptr;
    // The new object refers to the element in place and takes its own reference on the document.
    return NewNativeObject<or_JsonObject>(self, &root[static_cast<rapidjson::SizeType>(index)]);
}
