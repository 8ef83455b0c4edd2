#include "orlin/codegen/EngineClassBindings.h"

#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/ScriptMovieCallbacks.h"
#include "orlin/runtime/MovieNatives.h"

#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>

namespace engineclassbindings {
namespace {

// Type indexes of StaticType().
enum : int32_t {
    kString = 0,
    kVoid = 3,
    kBool = 6,
    kInt = 7,
    kFloat = 13,
    kColor = 32,
    kMovie = 60,
    kFunc = 65,
    kEventType = 99,
    kPoint = 26,
};

constexpr NativeParamInfo kNoParams[] = {{nullptr, 0}};
constexpr NativeParamInfo kFile[] = {{"file", kString}, {nullptr, 0}};
constexpr NativeParamInfo kArea[] = {{"x", kFloat}, {"y", kFloat}, {"w", kFloat}, {"h", kFloat}, {nullptr, 0}};
const char* const kFileNames[] = {"file"};
const char* const kAreaNames[] = {"x", "y", "w", "h"};

constexpr NativeMethodInfo kEnd = {nullptr, 0, 0, 0, nullptr, 0, nullptr};
constexpr NativePropertyInfo kNoProperty = {nullptr, 0, 0, nullptr, nullptr, 0};

NativeMethodInfo movieMethods[] = {
    {"Open", 1, 0, kMovie, kFile, 0, kFileNames},
    {"Draw", 0, 0, kBool, kNoParams, 0, nullptr},
    {"Draw", 0, 0, kBool, kArea, 0, kAreaNames},
    {"Pause", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Resume", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Finish", 0, 0, kVoid, kNoParams, 0, nullptr},
    kEnd,
};

// Settable where a setter is named; Callback is called when the movie ends.
struct TPropertyRow {
    const char* name;
    bool settable;
};
constexpr TPropertyRow kMovieRows[] = {{"Time", true},   {"Duration", false}, {"Loop", true},
                                       {"Blend", true},  {"Color", true},     {"Callback", true}};
NativePropertyInfo movieProperties[] = {
    {"Time", 0, 1, nullptr, nullptr, kFloat},  {"Duration", 0, 1, nullptr, nullptr, kFloat},
    {"Loop", 0, 1, nullptr, nullptr, kBool},   {"Blend", 0, 1, nullptr, nullptr, kBool},
    {"Color", 0, 1, nullptr, nullptr, kColor}, {"Callback", 0, 1, nullptr, nullptr, kFunc},
    kNoProperty,
};

// MouseEvent is a value with two methods: a behaviour takes the event for
// itself or lets it pass.
NativeMethodInfo mouseEventMethods[] = {
    {"Capture", 0, 0, kVoid, kNoParams, 0, nullptr},
    {"Skip", 0, 0, kVoid, kNoParams, 0, nullptr},
    kEnd,
};
// Position (a point at 4) joins when the value structs are declared.
constexpr NativeFieldInfo kMouseEventFields[] = {
    {"Type", kEventType, 0}, {"Position", kPoint, 4}, {"Button", kInt, 12}, {nullptr, 0, 0}};
constexpr NativeFieldInfo kControllerEventFields[] = {{"Type", kEventType, 0}, {"Value", kFloat, 4},
                                                       {"Axis", kInt, 8},       {"Device", kInt, 12},
                                                       {"Button", kInt, 16},    {nullptr, 0, 0}};
constexpr NativeFieldInfo kKeyEventFields[] = {
    {"Type", kEventType, 0}, {"KeyCode", kInt, 4}, {"Char", kString, 8}, {"Mod", kInt, 16}, {nullptr, 0, 0}};

void Fill(NativeMethodInfo* records, const char* owner) {
    for (NativeMethodInfo* record = records; record->name; ++record) {
        int overloads = 0;
        for (const NativeMethodInfo* other = records; other->name; ++other)
            overloads += std::strcmp(other->name, record->name) == 0 ? 1 : 0;
        record->entry = reinterpret_cast<uint64_t>(MemberNative(owner, record->name, record->params, overloads > 1));
    }
}

template <size_t N>
void Fill(NativePropertyInfo* records, const TPropertyRow (&rows)[N], const char* owner) {
    for (size_t i = 0; i < N; ++i) {
        const std::string name = std::string(owner) + "::" + rows[i].name;
        records[i].getter = NotBuiltNative(name.c_str());
        if (rows[i].settable) records[i].setter = NotBuiltNative((name + "=").c_str());
    }
}

// A behaviour's input chain takes no notice of them: an event captured or
// skipped goes on as any other.
void MouseEventLeftAlone(const void*) {}

void FillLaterNatives() {
    Fill(movieMethods, "Movie");
    Fill(movieProperties, kMovieRows, "Movie");
    // The end call is a script's function value: its natives are this
    // layer's, and so is what becomes of it when a script's movie ends.
    for (NativePropertyInfo* record = movieProperties; record->name; ++record) {
        if (std::strcmp(record->name, "Callback") != 0) continue;
        record->getter = reinterpret_cast<void*>(&MovieGetCallback);
        record->setter = reinterpret_cast<void*>(&MovieSetCallback);
    }
    SetMovieEndCalls({&RunMovieEndCall, &DropMovieEndCall});
    for (NativeMethodInfo* record = mouseEventMethods; record->name; ++record)
        record->entry = reinterpret_cast<uint64_t>(&MouseEventLeftAlone);
}

NativeClassInfo Entry(const char* name, int32_t size, const NativeMethodInfo* methods,
                       const NativePropertyInfo* properties, const NativeFieldInfo* fields,
                       const char* base = nullptr) {
    return {name, size, nullptr, nullptr, nullptr, methods, properties, fields, base, nullptr, 0, 0};
}

} // namespace
} // namespace engineclassbindings

std::span<const NativeClassInfo> EngineClassEntries() {
    static const NativeClassInfo kClasses[] = {
        (engineclassbindings::FillLaterNatives(), engineclassbindings::Entry("H_TesObj", 0, nullptr, nullptr, nullptr)),
        // A counted object like any other: held, compared with null, passed as object.
        engineclassbindings::Entry("Movie", 0, engineclassbindings::movieMethods, engineclassbindings::movieProperties, nullptr,
                                   "object"),
        engineclassbindings::Entry("MouseEvent", 16, engineclassbindings::mouseEventMethods, nullptr, engineclassbindings::kMouseEventFields),
        engineclassbindings::Entry("ControllerEvent", 20, nullptr, nullptr, engineclassbindings::kControllerEventFields),
        engineclassbindings::Entry("KeyEvent", 24, nullptr, nullptr, engineclassbindings::kKeyEventFields),
    };
    return kClasses;
}
