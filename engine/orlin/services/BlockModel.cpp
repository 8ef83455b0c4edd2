/*
 * Turns a block's stored configuration text into a model and back. Loading restores the JSON, then
 * applies each object of its array: texts first, then the pins, then connections and default
 * values. Display texts come last, since they depend on the pin types. Saving writes one object in
 * an array, escapes quotes inside values and swaps the quote characters. Connections name their
 * targets by position in a separate link list, so a text is only meaningful together with the list
 * it was written with.
 */
#include "orlin/services/BlockModel.h"

#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/bpType.h"

#include "platform/JsonParse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<char>, rapidjson::UTF8<char>,
                                     rapidjson::CrtAllocator, 0>;

// Narrower than PinDefault::Create, which also accepts array and function kinds.
bool IsValueKind(uint8_t kind) {
    switch (kind) {
    case kTypeBool:
    case kTypeInt:
    case kTypeChar:
    case kTypeFloat:
    case kTypeDouble:
    case kTypeEnum:
    case kTypeString:
    case kTypeClass: return true;
    default: return false;
    }
}

// For a block kind not listed here the names are left out of the stored text, and the next load
// clears them. A new kind that uses names has to be added.
bool WritesNames(int32_t kind) {
    return kind == 1 || kind == 22 || kind == 35;
}

// The same rule for count: a kind missing here reads back as 0.
bool WritesCount(int32_t kind) {
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 8:
    case 12:
    case 27:
    case 29:
    case 33: return true;
    default: return false;
    }
}

constexpr int32_t kCommentBlock = 32;

// A JSON number as an int32, truncated toward zero and held to the range.
int32_t TruncatedInt(const rapidjson::Value& value) {
    if (value.IsInt()) return value.GetInt();
    const double number = std::trunc(value.GetDouble());
    // The bounds are tested before the cast because converting a double outside the int32 range is
    // undefined. 2.9 gives 2, -2.9 gives -2 and 1e12 gives the maximum.
    if (number >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (number <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(number);
}

// The value must be an object, which callers check first. The result points into the parsed
// document and lasts no longer than it does.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// On a missing key or a value that is not an int32, out keeps what it held, so callers set their
// fallback beforehand.
bool ReadInt(const rapidjson::Value& object, const char* key, int32_t& out) {
    const rapidjson::Value* value = Member(object, key);
    if (value == nullptr || !value->IsInt()) return false;
    out = value->GetInt();
    return true;
}

// JSON has no infinities (a stored 1e300 read into a float is one): the
// writer would stop there and leave the whole text unreadable.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

void WriteString(JsonWriter& writer, const std::string& text) {
    writer.String(text.data(), rapidjson::SizeType(text.size()));
}

// A double quote inside a string value is written as \u0022: no quote byte
// of a value reaches the stored form, where quote bytes become apostrophes.
std::string EscapeInnerQuotes(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // An escape is consumed as a pair. In a value ending with an escaped backslash, the second
        // backslash therefore cannot claim the quote after it, and that quote closes the string.
        if (inString && c == '\\' && i + 1 < json.size()) {
            if (json[i + 1] == '"') {
                out += "\\u0022";
            } else {
                out += c;
                out += json[i + 1];
            }
            ++i;
            continue;
        }
        if (c == '"') inString = !inString;
        out += c;
    }
    return out;
}

// The stored form: each apostrophe gets a backslash, then each double quote
// becomes an apostrophe.
std::string ToStoredForm(const std::string& json) {
    std::string out;
    out.reserve(json.size() + 16);
    // {"a":"it's"} becomes {'a':'it\'s'}. Quotes inside values must already be escaped by
    // EscapeInnerQuotes, or they would turn into apostrophes that look like string ends.
    for (char c : json) {
        if (c == '\'') out += "\\'";
        else if (c == '"') out += '\'';
        else out += c;
    }
    return out;
}

// Back to JSON. An apostrophe after an odd run of backslashes was an
// apostrophe (the run's last backslash is the stored escape); after an even
// run, none included, it was a double quote, so a value ending in a
// backslash ("\\" before its closing quote) reads back. Every block is read
// at every load: the text is written into a buffer of the stored text's
// size, which the form never exceeds.
std::string FromStoredForm(const std::string& text) {
    std::string out(text.size(), '\0');
    char* const start = out.data();
    char* next = start;
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\'') {
            if (backslashes % 2 == 1) {
                // An odd run means the last byte written is the stored backslash, so it is
                // overwritten in place: it\'s becomes it's, one byte shorter.
                next[-1] = '\'';
            } else {
                *next++ = '"';
            }
            backslashes = 0;
            continue;
        }
        // Counts only the backslashes directly before the current character; any other character
        // ends the run.
        backslashes = c == '\\' ? backslashes + 1 : 0;
        *next++ = c;
    }
    out.resize(size_t(next - start));
    return out;
}

} // namespace

// A pin made by either constructor has a type, which lets Kind, TypeText and IsByReference
// dereference it unchecked.
BlockPin::BlockPin() : type(std::make_shared<bpType>()) {}

// The type is copied here, so the caller's object may change or go away. Copies of the pin itself
// share that one type.
BlockPin::BlockPin(std::string name_, const bpType& type_) : name(std::move(name_)), type(std::make_shared<bpType>(type_)) {}

uint8_t BlockPin::Kind() const {
    return type->kind;
}

std::string BlockPin::TypeText() const {
    return TypeToString(*type);
}

bool BlockPin::IsByReference() const {
    return type->isRef != 0;
}

// The default's kind can differ from the pin's. An enum is held as its integer value, and arrays
// and functions are held like a class, which shows as "null". Any other kind gives null, which
// callers must check.
std::unique_ptr<PinDefault> PinDefault::Create(int32_t pin, uint8_t pinKind) {
    auto made = std::make_unique<PinDefault>();
    made->pin = pin;
    switch (pinKind) {
    case kTypeBool: made->kind = kTypeBool; break;
    case kTypeInt:
    case kTypeEnum: made->kind = kTypeInt; break;
    case kTypeChar:
        made->kind = kTypeChar;
        // A new character default is a space, not 0, and UpdateText shows its code as "32".
        made->intValue = ' ';
        break;
    case kTypeFloat: made->kind = kTypeFloat; break;
    case kTypeDouble: made->kind = kTypeDouble; break;
    case kTypeString: made->kind = kTypeString; break;
    case kTypeClass:
    case kTypeArray:
    case kTypeFunc: made->kind = kTypeClass; break;
    default: return nullptr;
    }
    return made;
}

void PinDefault::UpdateText(const BlockPin& input) {
    // The pin decides this case, not the default: an enum default carries the integer kind and
    // would otherwise be shown as a number.
    if (input.Kind() == kTypeEnum) {
        const EnumDef* values = input.type->enumDef;
        if (values == nullptr) {
            display = std::to_string(intValue);
            return;
        }
        // The loop runs to the end, so of several names with the same value the last is shown.
        // With no match the earlier display text stays.
        for (const EnumValueEntry& entry : values->entries)
            if (int32_t(entry.value) == intValue) display = entry.name;
        return;
    }
    char number[64];
    switch (kind) {
    case kTypeBool: display = boolValue ? "true" : "false"; break;
    case kTypeInt:
    case kTypeChar: display = std::to_string(intValue); break;
    case kTypeFloat:
    case kTypeDouble:
        // Six decimals are written, so 0.5 shows as 0.500000; a text longer than 63 characters is
        // cut.
        std::snprintf(number, sizeof number, "%f", kind == kTypeFloat ? double(floatValue) : doubleValue);
        display = number;
        break;
    case kTypeString: display = text; break;
    case kTypeClass: display = "null"; break;
    default: break;
    }
}

BlockModel::BlockModel() : classType(std::make_unique<bpType>()), elementType(std::make_unique<bpType>()) {}

// The destructor and moves are defined here because the header only declares bpType, and a
// unique_ptr needs the complete type to delete it.
BlockModel::~BlockModel() = default;
BlockModel::BlockModel(BlockModel&&) noexcept = default;
BlockModel& BlockModel::operator=(BlockModel&&) noexcept = default;

void BlockModel::LoadFromObject(TTessarlineObject* block) {
    // Set before the text is read, so that BuildPins, called while reading, runs with the new
    // block type in place.
    blockType = BlockObjectInt(block, kBlockTypeField);
    const std::vector<BlockObjectHandle> links = BlockObjectLinks(block, kBlockLinksField);
    ReadConfigText(BlockObjectText(block, kBlockConfigField), links);
    // The pin number comes from the stored text and may lie outside the inputs; such a default is
    // kept without a display text.
    for (const std::unique_ptr<PinDefault>& found : defaults)
        if (found->pin >= 0 && size_t(found->pin) < inputs.size()) found->UpdateText(inputs[size_t(found->pin)]);
}

void BlockModel::ReadConfigText(const std::string& text, const std::vector<BlockObjectHandle>& links) {
    const std::string json = FromStoredForm(text);
    // A block's configuration is small: its values start in a buffer here,
    // not in a fresh 64 KiB heap chunk per block (the pool takes more from
    // the heap only when a text needs it).
    char valueBuffer[4096];
    // The order of declaration matters: buffer, allocator and document are destroyed in reverse,
    // so the document goes before the memory it uses.
    rapidjson::MemoryPoolAllocator<> values(valueBuffer, sizeof valueBuffer);
    rapidjson::Document document(&values);
    if (!ParseJson(document, json).Ok() || !document.IsArray()) return;
    // Objects apply one after another to the same model, so with several of them the later ones
    // win.
    for (const rapidjson::Value& element : document.GetArray()) {
        if (!element.IsObject()) continue;
        ReadConfigObject(element, links);
    }
}

void BlockModel::ReadConfigObject(const rapidjson::Value& object, const std::vector<BlockObjectHandle>& links) {
    // These four start afresh for each object. The comment, colour and size instead keep their
    // earlier values when their key is missing.
    names.clear();
    funcName.clear();
    className.clear();
    count = 0;
    if (const auto* value = Member(object, "func"); value != nullptr && value->IsString()) funcName = value->GetString();
    if (const auto* value = Member(object, "class"); value != nullptr && value->IsString()) className = value->GetString();
    if (const auto* value = Member(object, "count"); value != nullptr && value->IsNumber()) count = TruncatedInt(*value);
    if (const auto* value = Member(object, "comment"); value != nullptr && value->IsString()) comment = value->GetString();
    ReadInt(object, "color", color);
    ReadInt(object, "w", width);
    ReadInt(object, "h", height);
    if (const auto* value = Member(object, "names"); value != nullptr && value->IsArray())
        for (const rapidjson::Value& name : value->GetArray())
            if (name.IsString()) names.emplace_back(name.GetString());
    // The pins are rebuilt after the func, class, count and names values have been read, and
    // before any connection or default that refers to them by number.
    BuildPins();
    const rapidjson::Value* in = Member(object, "ic");
    // Without "ic" the object leaves connections and defaults as they were. With it, all three
    // lists are emptied first, even if "oc" or "df" is missing.
    if (in == nullptr) return;
    inConnections.clear();
    outConnections.clear();
    defaults.clear();
    ReadConnections(in, links, inConnections);
    ReadConnections(Member(object, "oc"), links, outConnections);
    const rapidjson::Value* stored = Member(object, "df");
    if (stored == nullptr || !stored->IsArray()) return;
    for (const rapidjson::Value& element : stored->GetArray()) ReadDefault(element);
}

// A connection whose target position is not in the list, or names a block
// that is gone, is dropped.
void BlockModel::ReadConnections(const rapidjson::Value* list, const std::vector<BlockObjectHandle>& links,
                                 std::vector<BlockConnection>& out) {
    if (list == nullptr || !list->IsArray()) return;
    for (const rapidjson::Value& element : list->GetArray()) {
        if (!element.IsObject()) continue;
        int32_t target = -1;
        BlockConnection connection;
        // WriteConnections stores -1 for a connection without a target, so such an entry is
        // dropped here on reading.
        if (!ReadInt(element, "t", target) || target < 0 || size_t(target) >= links.size()) continue;
        if (links[size_t(target)].IsEmpty()) continue;
        // A missing pin number on either side stays 0, the first pin.
        ReadInt(element, "i", connection.pin);
        ReadInt(element, "ti", connection.targetPin);
        connection.target = links[size_t(target)];
        out.push_back(std::move(connection));
    }
}

void BlockModel::ReadDefault(const rapidjson::Value& element) {
    if (!element.IsObject()) return;
    int32_t pin = 0;
    int32_t kind = 0;
    ReadInt(element, "i", pin);
    // The range test relies on the numeric order of the kinds, and long is refused although it
    // lies apart from the other checks. A default without a usable kind is skipped, while a
    // missing pin number counts as 0.
    if (!ReadInt(element, "t", kind) || kind == kTypeLong || kind < kTypeBool || kind > kTypeClass) return;
    auto made = std::make_unique<PinDefault>();
    made->pin = pin;
    // Matches PinDefault::Create, so enum defaults look the same whether loaded or newly made.
    made->kind = uint8_t(kind == kTypeEnum ? kTypeInt : kind);
    const rapidjson::Value* value = Member(element, "v");
    const bool number = value != nullptr && value->IsNumber();
    switch (kind) {
    // Only the number 1 reads as true, which is what the writer stores; a JSON true is not a
    // number and gives false.
    case kTypeBool: made->boolValue = number && value->GetDouble() == 1.0; break;
    case kTypeInt:
    case kTypeEnum:
    // A missing or wrongly typed value gives 0 and the default is still added, so a character read
    // this way is 0, not the space a new one gets.
    case kTypeChar: made->intValue = number ? TruncatedInt(*value) : 0; break;
    case kTypeFloat: made->floatValue = number ? float(value->GetDouble()) : 0.0f; break;
    case kTypeDouble: made->doubleValue = number ? value->GetDouble() : 0.0; break;
    case kTypeString:
        if (value != nullptr && value->IsString()) made->text = value->GetString();
        break;
    default: break;
    }
    defaults.push_back(std::move(made));
}

void BlockModel::WriteConfigText(std::string& text, std::vector<BlockObjectHandle>& links) const {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartArray();
    WriteConfigObject(writer, links);
    writer.EndArray();
    text = ToStoredForm(EscapeInnerQuotes(std::string(buffer.GetString(), buffer.GetSize())));
}

void BlockModel::WriteConnections(JsonWriter& writer, const std::vector<BlockConnection>& list,
                                  std::vector<BlockObjectHandle>& links) const {
    writer.StartArray();
    for (const BlockConnection& connection : list) {
        int32_t position = -1;
        if (!connection.target.IsEmpty()) {
            // Entries already in the list are reused, so several connections to one block share a
            // position.
            auto found = std::find_if(links.begin(), links.end(),
                                      [&](const BlockObjectHandle& link) { return link.SameObject(connection.target); });
            // Taken before the push, which may invalidate the iterator. For a new target the
            // search ends at the list's size, the index it is about to get: with two links present
            // it is 2.
            position = int32_t(found - links.begin());
            if (found == links.end()) links.push_back(connection.target);
        }
        writer.StartObject();
        writer.Key("i");
        writer.Int(connection.pin);
        writer.Key("t");
        writer.Int(position);
        writer.Key("ti");
        writer.Int(connection.targetPin);
        writer.EndObject();
    }
    writer.EndArray();
}

void BlockModel::WriteConfigObject(JsonWriter& writer, std::vector<BlockObjectHandle>& links) const {
    writer.StartObject();
    // A comment block writes its func further down, even when empty, so it is left out here to
    // avoid a second key.
    if (!funcName.empty() && blockType != kCommentBlock) {
        writer.Key("func");
        WriteString(writer, funcName);
    }
    if (!className.empty()) {
        writer.Key("class");
        WriteString(writer, className);
    }
    if (WritesNames(blockType)) {
        writer.Key("names");
        writer.StartArray();
        for (const std::string& name : names) WriteString(writer, name);
        writer.EndArray();
    }
    if (WritesCount(blockType)) {
        writer.Key("count");
        writer.Int(count);
    }
    // Written even when there are no connections, because ReadConfigObject stops at a missing "ic"
    // and would skip the defaults too.
    writer.Key("ic");
    WriteConnections(writer, inConnections, links);
    writer.Key("oc");
    WriteConnections(writer, outConnections, links);
    writer.Key("df");
    writer.StartArray();
    for (const std::unique_ptr<PinDefault>& found : defaults) {
        writer.StartObject();
        writer.Key("i");
        writer.Int(found->pin);
        writer.Key("t");
        // This is the default's own kind, so an enum input is stored as an integer and ReadDefault
        // needs no pin to read it.
        writer.Int(found->kind);
        switch (found->kind) {
        case kTypeBool: writer.Key("v"); writer.Int(found->boolValue ? 1 : 0); break;
        case kTypeInt:
        case kTypeChar: writer.Key("v"); writer.Int(found->intValue); break;
        case kTypeFloat: writer.Key("v"); writer.Double(Finite(double(found->floatValue))); break;
        case kTypeDouble: writer.Key("v"); writer.Double(Finite(found->doubleValue)); break;
        case kTypeString: writer.Key("v"); WriteString(writer, found->text); break;
        // A class default has no "v"; its kind and pin number are all that is stored.
        default: break;
        }
        writer.EndObject();
    }
    writer.EndArray();
    if (blockType == kCommentBlock) {
        writer.Key("func");
        WriteString(writer, funcName);
        writer.Key("color");
        writer.Int(color);
        writer.Key("w");
        writer.Int(width);
        writer.Key("h");
        writer.Int(height);
    }
    writer.EndObject();
}

// Inputs use ids 0 to 999 and outputs start at 1000, so 1002 is outputs[2]. An unknown id gives
// one shared empty pin, not an error. The reference to a real pin holds only until the pins are
// rebuilt.
const BlockPin& BlockModel::PinById(int32_t id) const {
    static const BlockPin none;
    if (id >= 0 && id <= 999) return size_t(id) < inputs.size() ? inputs[size_t(id)] : none;
    // Widened to 64 bits so that subtracting from a very low id cannot overflow.
    const int64_t index = int64_t(id) - 1000;
    return index >= 0 && size_t(index) < outputs.size() ? outputs[size_t(index)] : none;
}

bool BlockModel::IsValueInput(size_t index) const {
    return index < inputs.size() && IsValueKind(inputs[index].Kind());
}

// Compares stored pin numbers only; it does not check that the input exists.
bool BlockModel::IsInputConnected(int32_t index) const {
    return std::any_of(inConnections.begin(), inConnections.end(), [&](const BlockConnection& c) { return c.pin == index; });
}

bool BlockModel::IsOutputConnected(int32_t index) const {
    return std::any_of(outConnections.begin(), outConnections.end(), [&](const BlockConnection& c) { return c.pin == index; });
}

// When two defaults name the same pin, the first in the list is returned. The model keeps
// ownership.
PinDefault* BlockModel::FindDefault(int32_t index) const {
    for (const std::unique_ptr<PinDefault>& found : defaults)
        if (found->pin == index) return found.get();
    return nullptr;
}

PinDefault* BlockModel::GetDefault(int32_t index) {
    // The lookup comes before the range test, so a stored default is returned even when its pin is
    // no longer among the inputs.
    if (PinDefault* found = FindDefault(index)) return found;
    if (index < 0 || size_t(index) >= inputs.size()) return nullptr;
    std::unique_ptr<PinDefault> made = PinDefault::Create(index, inputs[size_t(index)].Kind());
    if (made == nullptr) return nullptr;
    // The new default joins the model and is written at the next save, even if its value is not
    // changed. The returned pointer survives growth of the list but not a reload that clears it.
    defaults.push_back(std::move(made));
    return defaults.back().get();
}

std::string BlockModel::GetDefaultText(int32_t index) {
    // Must be asked before GetDefault, which adds a missing default. Only a new one gets its text
    // here, and its index is then known to be in range; an existing one returns the text it
    // already has.
    const bool existed = FindDefault(index) != nullptr;
    PinDefault* found = GetDefault(index);
    if (found == nullptr) return {};
    if (!existed) found->UpdateText(inputs[size_t(index)]);
    return found->display;
}

// To be called after a default's value is changed, since GetDefaultText does not renew an existing
// text. It creates no default, and it updates every one that names the pin.
void BlockModel::RefreshDefaultText(int32_t index) {
    if (index < 0 || size_t(index) >= inputs.size()) return;
    for (const std::unique_ptr<PinDefault>& found : defaults)
        if (found->pin == index) found->UpdateText(inputs[size_t(index)]);
}
