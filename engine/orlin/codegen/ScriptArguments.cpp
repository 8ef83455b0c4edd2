/*
 * Converts JSON settings into script call arguments and array elements. ConvertSettingArgument
 * treats a JSON null or a value of the wrong type as missing, then picks the slot member and the
 * conversion by the parameter's kind, so the branches only deal with a usable value or none.
 * Arrays go through ArrayOf and WriteElement, which repeat the type check for each element. Texts,
 * wrappers, arrays and struct boxes made on the way are entered in the caller's ScriptValueList,
 * which must stay uncleared until the call has used the slots.
 */
#include "orlin/codegen/ScriptArguments.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ScriptArray.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace scriptarguments {
namespace {

// A number as the integer of the given width: 64-bit values whole, doubles
// truncated and held inside the range.
template <class Integer> Integer IntegerOf(const rapidjson::Value& value) {
    if (value.IsInt64()) return static_cast<Integer>(value.GetInt64());
    if (value.IsUint64()) return static_cast<Integer>(value.GetUint64());
    const double number = value.GetDouble();
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(number)) return 0;
    constexpr double low = double(std::numeric_limits<Integer>::min());
    // For 64 bits the maximum rounds up to 2^63 as a double, which no int64_t holds; comparing
    // with >= keeps that value away from the cast.
    constexpr double high = double(std::numeric_limits<Integer>::max());
    return number <= low ? std::numeric_limits<Integer>::min()
           : number >= high ? std::numeric_limits<Integer>::max()
                            : static_cast<Integer>(number);
}

// Integers wrap while doubles saturate: the JSON integer 3000000000 becomes -1294967296, but 3e9
// written as a double becomes 2147483647.
int32_t Int32Of(const rapidjson::Value& value) {
    // A 32-bit parameter keeps the low 32 bits of a wider integer.
    if (value.IsInt64() || value.IsUint64()) return static_cast<int32_t>(IntegerOf<int64_t>(value));
    return IntegerOf<int32_t>(value);
}

bool IsIntegerSettingKind(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeChar || kind == kTypeEnum || kind == kTypeByte;
}

// Whether the JSON value has the type the kind reads; numbers serve bool.
bool Fits(const rapidjson::Value& value, const bpType& type) {
    switch (type.kind) {
    case kTypeBool: return value.IsBool() || value.IsNumber();
    case kTypeInt: case kTypeChar: case kTypeEnum: case kTypeByte: case kTypeLong:
    case kTypeFloat: case kTypeDouble: return value.IsNumber();
    case kTypeString: return value.IsString();
    // Only the JSON type is checked here; whether the number names a linked object is decided in
    // LinkedObject.
    case kTypeClass: return value.IsUint64() || value.IsInt64();
    case kTypeArray: return value.IsArray();
    case kTypeStruct: {
        const char* name = type.name >= 0 ? SymbolName(type.name) : "";
        if (std::strcmp(name, "path") == 0) return value.IsString();
        if (std::strcmp(name, "point") == 0) return value.IsObject();
        // Other structs and unlisted kinds pass, so they cause no log line; ConvertSettingArgument
        // then gives them a zero slot.
        return true;
    }
    default: return true;
    }
}

// Expects a value that passed Fits for bool, so anything that is not a bool is a number: 0 is
// false, 0.5 is true.
bool TrueOf(const rapidjson::Value& value) { return value.IsBool() ? value.GetBool() : value.GetDouble() != 0.0; }

// A path's bytes are one script text: the setting's, or empty.
std::string* PathTextOf(const rapidjson::Value* value) {
    return ScriptTextNew(value != nullptr ? std::string(value->GetString(), value->GetStringLength()) : std::string());
}

bool IsStructNamed(const bpType& type, const char* name) {
    return type.kind == kTypeStruct && type.name >= 0 && std::strcmp(SymbolName(type.name), name) == 0;
}

// The per-table classes of the data objects derive from TesObj.
bool IsDataObjectClass(const ClassDef* owner) {
    // Starts at the class itself, so a parameter declared as TesObj counts too.
    for (const ClassDef* at = owner; at != nullptr; at = at->baseClass)
        if (at->name >= 0 && std::strcmp(SymbolName(at->name), "TesObj") == 0) return true;
    return false;
}

void* LinkedObject(const rapidjson::Value* value, const bpType& type, const TScriptArgumentSource& source) {
    if (value == nullptr || source.wrap == nullptr || !IsDataObjectClass(type.classDef)) return nullptr;
    // A number outside the list names no object.
    if (!value->IsUint64() || value->GetUint64() >= source.objects.size()) return nullptr;
    void* object = source.objects[size_t(value->GetUint64())];
    return object != nullptr ? source.wrap(object) : nullptr;
}

// One element, by its kind; false for a kind arrays from settings do not
// hold. A value of another type is the element's default.
bool WriteElement(uint8_t* at, const bpType& element, const rapidjson::Value& value) {
    // A misfit affects its own element only and is not logged: [1, "a", 3] for an int array gives
    // 1, 0, 3.
    const bool fits = Fits(value, element);
    switch (element.kind) {
    case kTypeBool: *at = fits && TrueOf(value) ? 1 : 0; return true;
    // Keeps the low 8 bits, so 300 is stored as 44 and -1 as 255.
    case kTypeByte: *at = fits ? uint8_t(Int32Of(value)) : 0; return true;
    case kTypeInt: case kTypeChar: case kTypeEnum: {
        const int32_t number = fits ? Int32Of(value) : 0;
        // Elements are raw bytes in the array's storage, so values are copied in rather than
        // assigned through a typed pointer.
        std::memcpy(at, &number, sizeof number);
        return true;
    }
    case kTypeLong: {
        const int64_t number = fits ? IntegerOf<int64_t>(value) : 0;
        std::memcpy(at, &number, sizeof number);
        return true;
    }
    case kTypeFloat: {
        const float number = fits ? float(value.GetDouble()) : 0.0f;
        std::memcpy(at, &number, sizeof number);
        return true;
    }
    case kTypeDouble: {
        const double number = fits ? value.GetDouble() : 0.0;
        std::memcpy(at, &number, sizeof number);
        return true;
    }
    case kTypeString: {
        auto* text = ScriptTextNew(fits ? std::string(value.GetString(), value.GetStringLength()) : std::string());
        std::memcpy(at, &text, sizeof text);
        return true;
    }
    default: break;
    }
    if (IsStructNamed(element, "path")) {
        std::string* text = PathTextOf(fits ? &value : nullptr);
        // A path element is the text pointer itself, stored inline; a path parameter instead gets
        // a box that holds this pointer.
        std::memcpy(at, &text, sizeof text);
        return true;
    }
    if (IsStructNamed(element, "point")) {
        const TJsonPoint point = fits ? JsonPointValue(value) : TJsonPoint();
        std::memcpy(at, &point, sizeof point);
        return true;
    }
    return false;
}

// Must accept the same kinds WriteElement can write, because ArrayOf ignores that function's
// return value.
bool IsSettingsElement(const bpType& element) {
    switch (element.kind) {
    case kTypeBool: case kTypeByte: case kTypeInt: case kTypeChar: case kTypeEnum: case kTypeLong:
    case kTypeFloat: case kTypeDouble: case kTypeString: return true;
    default: return IsStructNamed(element, "path") || IsStructNamed(element, "point");
    }
}

// Null when the element kind is not one settings fill.
void* ArrayOf(const rapidjson::Value* value, const bpType& type) {
    ClassDef* arrayClass = type.classDef != nullptr && type.classDef->isArray ? type.classDef : nullptr;
    if (arrayClass == nullptr || type.args.empty() || !IsSettingsElement(type.args.front())) return nullptr;
    const bpType& element = type.args.front();
    // A missing value gives an array of length zero, not null; null is kept for types settings
    // cannot fill.
    const rapidjson::SizeType count = value != nullptr ? value->Size() : 0;
    void* array = ArrayNew(arrayClass, count);
    const size_t size = size_t(ArrayElementSize(arrayClass));
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        // Elements lie side by side at the class's element size: with 4-byte elements, index 3
        // starts at byte 12.
        uint8_t* at = ArrayElements(array) + size_t(i) * size;
        // A text element replaces the default the array made.
        if (element.kind == kTypeString) {
            std::string* old = nullptr;
            std::memcpy(&old, at, sizeof old);
            ScriptTextRelease(old);
        }
        WriteElement(at, element, (*value)[i]);
    }
    return array;
}

// The kind tells the list how to release the value: 0 is used for wrappers and arrays, 1 for
// texts, 3 for boxes made with new. Null is skipped, so an unresolved link leaves no record.
void Record(ScriptValueList& values, int32_t kind, void* value) {
    if (value != nullptr) values.records.push_back({kind, value});
}

void LogMismatch(const char* parameter, const TScriptArgumentSource& source) {
    if (GetLogLevel() < 0) return;
    // The converted strings are temporaries that live until the end of this statement, so their
    // pointers are valid for the whole Log call.
    Log(0, L"script argument '%s' of class '%s' is not of its parameter's type; it gets its default",
        wxString::FromUtf8(parameter, std::strlen(parameter)).wc_str(),
        wxString::FromUtf8(source.className, std::strlen(source.className)).wc_str());
}

} // namespace
} // namespace scriptarguments

void ConvertSettingArgument(const rapidjson::Value* value, const bpType& type, const char* parameter,
                            MirValue* slots, size_t index, ScriptValueList& values,
                            const TScriptArgumentSource& source) {
    using namespace scriptarguments;
    // Done before the type check, so an explicit JSON null counts as a missing member and is not
    // logged as a mismatch.
    if (value != nullptr && value->IsNull()) value = nullptr;
    if (value != nullptr && !Fits(*value, type)) {
        LogMismatch(parameter, source);
        value = nullptr;
    }
    MirValue& slot = slots[index];
    const uint8_t kind = type.kind;
    if (kind == kTypeBool) {
        slot.i = value != nullptr && TrueOf(*value) ? 1 : 0;
    } else if (IsIntegerSettingKind(kind)) {
        // The 32-bit result is widened with its sign, so -1 fills the whole 64-bit slot member.
        slot.i = value != nullptr ? int64_t(Int32Of(*value)) : 0;
    } else if (kind == kTypeLong) {
        slot.i = value != nullptr ? IntegerOf<int64_t>(*value) : 0;
    } else if (kind == kTypeFloat) {
        slot.f = value != nullptr ? float(value->GetDouble()) : 0.0f;
    } else if (kind == kTypeDouble) {
        slot.d = value != nullptr ? value->GetDouble() : 0.0;
    } else if (kind == kTypeString) {
        auto* text = ScriptTextNew(value != nullptr ? std::string(value->GetString(), value->GetStringLength()) : std::string());
        Record(values, 1, text);
        slot.a = text;
    } else if (kind == kTypeClass) {
        void* wrapper = LinkedObject(value, type, source);
        Record(values, 0, wrapper);
        slot.a = wrapper;
    } else if (IsStructNamed(type, "path")) {
        std::string* text = PathTextOf(value);
        // A struct argument is passed as the address of its eight bytes, here the text pointer.
        // Text and box are separate allocations, so each gets its own record.
        auto* box = new int64_t(0);
        std::memcpy(box, &text, sizeof text);
        Record(values, 1, text);
        Record(values, 3, box);
        slot.a = box;
    } else if (IsStructNamed(type, "point")) {
        const TJsonPoint point = value != nullptr ? JsonPointValue(*value) : TJsonPoint();
        // The point's two 32-bit members fill the eight bytes exactly, x first.
        auto* box = new int64_t(0);
        std::memcpy(box, &point, sizeof point);
        Record(values, 3, box);
        slot.a = box;
    } else if (kind == kTypeArray) {
        void* array = ArrayOf(value, type);
        Record(values, 0, array);
        slot.a = array;
    } else {
        slot.i = 0;
    }
}

// Checks for an object itself, so a caller may pass any JSON value; one that is no object gives
// (0, 0).
TJsonPoint JsonPointValue(const rapidjson::Value& object) {
    TJsonPoint point;
    if (!object.IsObject()) return point;
    const auto member = [&](const char* name) {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || !found->value.IsNumber()) return 0;
        // Every number as a double first, as the editor writes them.
        const double number = found->value.GetDouble();
        if (std::isnan(number)) return 0;
        // Clamping comes before the cast because casting a double outside the int32_t range is
        // undefined. So -2.9 becomes -2, and 3000000000 becomes 2147483647 instead of wrapping as
        // in Int32Of.
        return static_cast<int32_t>(std::clamp(number, -2147483648.0, 2147483647.0));
    };
    point.y = member("y");
    point.x = member("x");
    return point;
}
