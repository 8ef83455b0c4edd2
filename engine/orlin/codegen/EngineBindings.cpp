// The engine API's binding tables as far as this runtime has them: the
// native enumerations, the easing enumeration and the first native classes.
// Natives of later stages of the runtime are declared with an entry that
// fails the call saying so.

#include "orlin/codegen/EngineBindings.h"

#include "data/schema/ActionPartCommands.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/DataTableClasses.h"
#include "orlin/codegen/EngineClassBindings.h"
#include "orlin/codegen/NativeBindings.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/PhysicsClassBindings.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptListeners.h"
#include "orlin/runtime/NumberNatives.h"
#include "orlin/runtime/ScriptArray.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

namespace {

// Type indexes of StaticType().
enum : int32_t {
    kString = 0,
    kVoid = 3,
    kBool = 6,
    kInt = 7,
    kFloat = 13,
    kPath = 29,
    kStringArray = 9,
    kIntArray = 34,
    kPoint = 26,
    kBody = 59,
    kMovie = 60,
    kActiveText = 96,
    kTextAlignment = 97,
    kTesField = 102,
    kTesObjPtr = 103,
};

constexpr NativeEnumValue kb2BodyTypeValues[] = {
    {"StaticBody", 0}, {"KinematicBody", 1}, {"DynamicBody", 2}, {nullptr, 0}};
constexpr NativeEnumValue kb2JointTypeValues[] = {
    {"Unknown", 0}, {"Revolute", 1}, {"Prismatic", 2}, {"Distance", 3}, {"Pulley", 4}, {"Mouse", 5}, {"Gear", 6},
    {"Wheel", 7}, {"Weld", 8}, {"Friction", 9}, {"Rope", 10}, {"Motor", 11}, {nullptr, 0}};
constexpr NativeEnumValue kb2ShapeTypeValues[] = {
    {"Circle", 0}, {"Edge", 1}, {"Poly", 2}, {"Chain", 3}, {nullptr, 0}};
constexpr NativeEnumValue kTextAlignmentValues[] = {
    {"Left", 0}, {"Center", 1}, {"Right", 2}, {nullptr, 0}};
constexpr NativeEnumValue kEventTypeValues[] = {
    {"MouseOver", 0}, {"MouseOut", 1}, {"MouseMove", 2}, {"MouseDown", 3}, {"MouseUp", 4}, {"MouseDouble", 5},
    {"WheelUp", 6}, {"WheelDown", 7}, {"KeyChar", 8}, {"KeyDown", 9}, {"KeyUp", 10}, {"ControllerDown", 11},
    {"ControllerUp", 12}, {"ControllerAxis", 13}, {"TouchDown", 14}, {"TouchUp", 15}, {"TouchMove", 16},
    {"MultiGesture", 17}, {"DollarGesture", 18}, {"TextInput", 19}, {"ControllerConnected", 20},
    {"ControllerDisconnected", 21}, {nullptr, 0}};
constexpr NativeEnumValue kCreateEventTypeValues[] = {
    {"LButtonDown", 0}, {"LButtonUp", 1}, {"MButtonDown", 2}, {"MButtonUp", 3}, {"RButtonDown", 4}, {"RButtonUp", 5},
    {"WheelDown", 6}, {"WheelUp", 7}, {"AxisMouseMove", 8}, {"AxisCharacterMove", 9}, {"KeyboardDown", 10},
    {"KeyboardUp", 11}, {"ControllerKeyDown", 12}, {"ControllerKeyUp", 13}, {"ControllerAxis", 14}, {nullptr, 0}};
constexpr NativeEnumValue kKeyModValues[] = {
    {"Alt", 1}, {"Ctrl", 2}, {"Shift", 4}, {nullptr, 0}};
// The part commands by their names in the game schema's list.
constexpr NativeEnumValue kActionCommandValues[] = {
#define TES_ACTION_COMMAND_VALUE(name, id) {#name, id},
    TES_ACTION_COMMANDS(TES_ACTION_COMMAND_VALUE)
#undef TES_ACTION_COMMAND_VALUE
        {nullptr, 0}};
constexpr NativeEnumEntry kNativeEnums[] = {
    {"b2BodyType", kb2BodyTypeValues},
    {"b2JointType", kb2JointTypeValues},
    {"b2ShapeType", kb2ShapeTypeValues},
    {"TextAlignment", kTextAlignmentValues},
    {"EventType", kEventTypeValues},
    {"CreateEventType", kCreateEventTypeValues},
    {"KeyMod", kKeyModValues},
    {"ActionCommand", kActionCommandValues},
};


constexpr NativeParamInfo kNoParams[] = {{nullptr, 0}};
constexpr NativeParamInfo kTextRenderParams[] = {{"text", kActiveText},    {"strs", kStringArray},
                                                 {"widths", kIntArray},    {"point", kPoint},
                                                 {"alignment", kTextAlignment}, {"alpha", kFloat},
                                                 {nullptr, 0}};
constexpr NativeParamInfo kTextTextParams[] = {{"text", kActiveText}, {nullptr, 0}};
constexpr NativeParamInfo kStartMovieParams[] = {{"path", kPath},  {"additive", kBool}, {"scale", kFloat},
                                                 {"offset", kPoint}, {"loop", kBool},    {nullptr, 0}};
const char* const kStartMovieNames[] = {"path", "additive", "scale", "offset", "loop"};
const char* const kTextRenderNames[] = {"text", "strs", "widths", "point", "alignment", "alpha"};
const char* const kTextTextNames[] = {"text"};

// The natives' entries are filled once, before the tables are read. The scene
// object's own members; the data-table classes add its fields.
NativeMethodInfo objectMethods[] = {
    {"GetBody", 0, 0, kBody, kNoParams, 0, nullptr},
    {"StartMovie", 0, 0, kVoid, kStartMovieParams, 0, kStartMovieNames},
    {"GetEntity", 0, 0, kInt, kNoParams, 0, nullptr},
    {nullptr, 0, 0, 0, nullptr, 0, nullptr},
};

NativePropertyInfo objectProperties[] = {
    {"Movie", 0, 1, nullptr, nullptr, kMovie},
    {nullptr, 0, 0, nullptr, nullptr, 0},
};

constexpr NativeMethodInfo kTextRenderHookMethods[] = {
    {"TextRender", 0, 0, kBool, kTextRenderParams, 1, kTextRenderNames},
    {nullptr, 0, 0, 0, nullptr, 0, nullptr},
};

// A change of a data object the script listens to: the field and the
// object.
constexpr NativeParamInfo kListenerParams[] = {{"field", kTesField}, {"ptr", kTesObjPtr}, {nullptr, 0}};
const char* const kListenerNames[] = {"field", "ptr"};
constexpr NativeMethodInfo kListenerMethods[] = {
    {"OnEvent", 0, 0, kVoid, kListenerParams, 1, kListenerNames},
    {nullptr, 0, 0, 0, nullptr, 0, nullptr},
};

constexpr NativeMethodInfo kTextTextHookMethods[] = {
    {"TextText", 0, 0, kVoid, kTextTextParams, 1, kTextTextNames},
    {nullptr, 0, 0, 0, nullptr, 0, nullptr},
};

void FillLaterNatives() {
    objectMethods[0].entry = reinterpret_cast<uint64_t>(NotBuiltNative("Object::GetBody"));
    objectMethods[1].entry = reinterpret_cast<uint64_t>(NotBuiltNative("Object::StartMovie"));
    objectMethods[2].entry = reinterpret_cast<uint64_t>(NotBuiltNative("Object::GetEntity"));
    objectProperties[0].getter = NotBuiltNative("Object::Movie");
}

const NativeClassInfo* ClassTable(size_t& count) {
    static const NativeClassInfo kClasses[] = {
        *FindNativeClass("Color"),
        *FindNativeClass("System"),
        *FindNativeClass("Player"),
        {"Object", 0, nullptr, nullptr, nullptr, objectMethods, objectProperties, nullptr, nullptr, nullptr,
         0, 0},
        {"TextRenderHook", 0, nullptr, nullptr, nullptr, kTextRenderHookMethods, nullptr, nullptr, nullptr,
         nullptr, 0, 0},
        {"TessarlineListener", 0, nullptr, nullptr, nullptr, kListenerMethods, nullptr, nullptr, nullptr,
         nullptr, 0, 0},
        // The object a listener hears of: one raw word, copied as it is; its
        // static GetObj comes with the data-object wrappers.
        {"TesObjPtr", 8, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
        {"TextTextHook", 0, nullptr, nullptr, nullptr, kTextTextHookMethods, nullptr, nullptr, nullptr,
         nullptr, 0, 0},
    };
    count = std::size(kClasses);
    return kClasses;
}

FunctionDef* ArrayStatic(const char* name, std::vector<bpType> params, const bpType& result, void* entry) {
    ClassDef& arrays = ArrayClass();
    auto* function = new FunctionDef(InternSymbol(name), entry, result);
    function->type = bpType(kTypeFuncPtr);
    function->type.args = std::move(params);
    function->type.args.push_back(result);
    function->isStatic = 1;
    function->owner = &arrays;
    arrays.methods.push_back(function);
    return function;
}

// The statics of every array; GetHashCode of long, object and IntPtr is one
// native.
void RegisterArrayStatics() {
    // Any array: the class every array class answers with.
    const bpType array = bpType::ClassNamed("Array");
    BuiltinClassTable().FindOrInsert(InternSymbol("Array")) = &ArrayClass();
    ArrayStatic("Clear", {array, IntType, IntType}, VoidType, reinterpret_cast<void*>(&ArrayClear));
    ArrayStatic("Copy", {array, IntType, array, IntType, IntType}, VoidType, reinterpret_cast<void*>(&ArrayCopy));
    void* const wide = reinterpret_cast<void*>(&NumberNatives::HashWide);
    const struct {
        bpType type;
        void* entry;
    } kHashes[] = {
        {StringType, reinterpret_cast<void*>(&NumberNatives::HashString)},
        {IntType, reinterpret_cast<void*>(&NumberNatives::HashInt)},
        {FloatType, reinterpret_cast<void*>(&NumberNatives::HashFloat)},
        {bpType(kTypeDouble), reinterpret_cast<void*>(&NumberNatives::HashDouble)},
        {bpType(kTypeLong), wide},
        {bpType::ClassNamed("object"), wide},
        {bpType(kTypeIntPtr), wide},
    };
    for (const auto& hash : kHashes) ArrayStatic("GetHashCode", {hash.type}, IntType, hash.entry);
}

// A behaviour is an object of its own, whichever data object it serves:
// == compares the references, not the data objects as its table's class
// would (and a null behaviour compares without a call on it).
void RegisterBehaviourIdentity() {
    for (const NativeClassInfo& entry : BehaviourClassEntries()) {
        ClassDef** made = BuiltinClassTable().Find(InternSymbol(entry.name));
        if (!made || std::strcmp(entry.base, "object") == 0) continue;
        engine_api_standin::AddMethod(**made, "Eq", 92, BoolType, {bpType::ClassNamed("object")});
        engine_api_standin::AddMethod(**made, "Neq", 93, BoolType, {bpType::ClassNamed("object")});
    }
}

} // namespace

void* const* GameBehaviourDefaultTable() { return BehaviourDefaultTable(TBehaviourKind::Game); }

void RegisterEngineBindings() {
    static const bool registered = [] {
        RegisterScriptApi();
        FillLaterNatives();
        RegisterNativeEnums(kNativeEnums);
        size_t count = 0;
        const NativeClassInfo* classes = ClassTable(count);
        const std::span<const NativeClassInfo> behaviours = BehaviourClassEntries();
        const std::span<const NativeClassInfo> physics = PhysicsClassEntries();
        const std::span<const NativeClassInfo> groups[] = {{classes, count}, EngineClassEntries(), physics, behaviours};
        for (const std::span<const NativeClassInfo>& group : groups) RegisterNativeClasses(group);
        RegisterArrayStatics();
        RegisterBehaviourIdentity();
        // The library's own range checks (a list index past its end, a key
        // added twice) end the call as an array's do.
        engine_api_standin::AddGlobal("rangecheck_fail", bpType(kTypeFuncPtr, VoidType), 0,
                                      reinterpret_cast<void*>(&RangeCheckFail));
        CompileContext context;
        context.isLibraryUnit = true;
        // A table's class (Object) is declared with the data-table classes,
        // once its base and its fields are there; System names a table's
        // class (ActionPart), Player two (ActiveAction, ActionPart), the listener the fields' enumeration
        // (TesField), TesObjPtr a wrapper (TesObj) and a body its scene
        // object (Object, which the physics classes reach through b2Body),
        // and the behaviour classes derive from the tables' classes: they
        // come after them, as a class is declared once, and a base missing
        // then stays missing.
        static constexpr const char* kLater[] = {"System", "Player", "TessarlineListener", "TesObjPtr"};
        auto later = [physics](const char* name) {
            auto named = [name](const char* other) { return std::strcmp(name, other) == 0; };
            return named("Object") || std::any_of(std::begin(kLater), std::end(kLater), named) ||
                   std::any_of(physics.begin(), physics.end(),
                               [&named](const NativeClassInfo& entry) { return named(entry.name); });
        };
        for (const std::span<const NativeClassInfo>& group : groups)
            for (const NativeClassInfo& entry : group)
                if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(entry.name));
                    made && group.data() != behaviours.data() && !later(entry.name))
                    (*made)->CheckDeclaration(context);
        // The array statics and the enums' members become members scripts
        // can name.
        ArrayClass().CheckDeclaration(context);
        if (ClassDef* const* enums = KindClassTable().Find(kTypeEnum)) (*enums)->CheckDeclaration(context);
        RegisterDataTableClasses();
        // The global "game" is Tes.Game by another name: it reads the game's
        // wrapper when it is used, so a script compiled before the game was
        // loaded (the library is registered first) still finds it.
        engine_api_standin::AddGlobalAlias("game", "Tes", "Game");
        for (const char* name : kLater)
            if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(name))) (*made)->CheckDeclaration(context);
        for (const NativeClassInfo& entry : physics)
            if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(entry.name))) (*made)->CheckDeclaration(context);
        for (const NativeClassInfo& entry : behaviours)
            if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(entry.name))) (*made)->CheckDeclaration(context);
        InstallScriptStoreHooks();
        return true;
    }();
    (void)registered;
}
