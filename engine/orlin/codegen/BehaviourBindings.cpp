// The behaviour and plug-in classes of the engine API with their default
// hook bodies. Record order fixes the slots: every virtual record takes the
// next slot after the two of the destructor.

#include "orlin/codegen/BehaviourBindings.h"

#include "data/store/TTesObjRef.h"
#include "orlin/codegen/BehaviourAttachment.h"

#include <array>
#include <cstring>
#include <iterator>
#include <new>

namespace behaviourbindings {
namespace {

// Type indexes of StaticType().
enum : int32_t {
    kIntPtr = 2,
    kVoid = 3,
    kBool = 6,
    kInt = 7,
    kFloat = 13,
    kFloatArray = 51,
    kBody = 59,
    kContact = 93,
    kMouseEvent = 100,
    kKeyEvent = 105,
    kControllerEvent = 106,
    kObjectCallback = 108,
    kAnyObject = 72,
    kGameBehaviourType = 104,
};

// The largest kind sets the size: GameBehaviour has nine hooks after the two destructor slots.
// Tables of smaller kinds are just as long, and their entries past BehaviourSlotCount belong to no
// hook.
constexpr int32_t kMaxSlots = 11;

// One distinct empty body per kind and slot, so that an entry tells its
// slot; the plug-in's Load refuses by default.
template <int Kind, int Slot> void DefaultHook() {}
// Load returns a bool, so it needs a body of its own: an empty void body would leave the result
// undefined.
bool DefaultPluginLoad(void*) { return false; }

template <int Kind, size_t... Slot> constexpr std::array<void*, kMaxSlots> Defaults(std::index_sequence<Slot...>) {
    // The sequence runs from 0 to 8, and adding 2 gives the bodies for slots 2 to 10. The
    // destructor slots stay null.
    return {nullptr, nullptr, reinterpret_cast<void*>(&DefaultHook<Kind, int(Slot) + 2>)...};
}

template <int Kind> const std::array<void*, kMaxSlots>& KindDefaults() {
    // Built once per kind and never changed afterwards, so the class entries can keep the pointer
    // from data() for the life of the program.
    static const std::array<void*, kMaxSlots> table = [] {
        std::array<void*, kMaxSlots> made = Defaults<Kind>(std::make_index_sequence<kMaxSlots - 2>());
        if (Kind == int(TBehaviourKind::EditorPlugin))
            made[behaviourslot::kPluginLoad] = reinterpret_cast<void*>(&DefaultPluginLoad);
        return made;
    }();
    return table;
}

const std::array<void*, kMaxSlots>& TableOf(TBehaviourKind kind) {
    // The template numbers have to equal the enum values, because KindDefaults compares its number
    // with EditorPlugin to place the plug-in's Load. EditorPlugin is 7 and takes the return after
    // the switch.
    switch (kind) {
    case TBehaviourKind::Game: return KindDefaults<0>();
    case TBehaviourKind::Object: return KindDefaults<1>();
    case TBehaviourKind::Character: return KindDefaults<2>();
    case TBehaviourKind::Scene: return KindDefaults<3>();
    case TBehaviourKind::Button: return KindDefaults<4>();
    case TBehaviourKind::Interface: return KindDefaults<5>();
    case TBehaviourKind::AudioSource: return KindDefaults<6>();
    case TBehaviourKind::EditorPlugin: break;
    }
    return KindDefaults<7>();
}

// The base part of a behaviour object: after the object header the data
// object's handle (one reference), then the id the engine made it with.
constexpr size_t kHandleOffset = 16, kIdOffset = 24;
// A data-object wrapper keeps its handle behind its header too.
constexpr size_t kWrapperHandleOffset = 16;

TTesObjRef* HandleOf(void* behaviour) {
    return reinterpret_cast<TTesObjRef*>(static_cast<char*>(behaviour) + kHandleOffset);
}

// Copies the pointer out of the wrapper without touching its reference count. Null comes back for
// a null wrapper as well as for one that holds no object.
TTessarlineObject* WrappedObject(const void* wrapper) {
    if (wrapper == nullptr) return nullptr;
    TTessarlineObject* object = nullptr;
    std::memcpy(&object, static_cast<const char*>(wrapper) + kWrapperHandleOffset, sizeof object);
    return object;
}

// Constructs the handle in place instead of assigning to it: the bytes hold no handle yet, and an
// assignment would treat them as an old one to let go.
void InitGameBehaviour(void* self, void* wrapper) { new (HandleOf(self)) TTesObjRef(WrappedObject(wrapper)); }

void InitBehaviour(void* self, void* wrapper, int32_t id) {
    InitGameBehaviour(self, wrapper);
    std::memcpy(static_cast<char*>(self) + kIdOffset, &id, sizeof id);
}

// Counterpart of the constructors: ends the handle's life and so gives its reference back. The id
// needs no cleanup, and the object's memory is not freed here.
void DestroyBehaviour(void* self) { HandleOf(self)->~TTesObjRef(); }

// Returns a reference to the stored function pointer, so the setter assigns through the same call
// that the reader uses. Null until the game sets it.
void* (*&BodyHook())(const TTesObjRef&) {
    static void* (*bodyOf)(const TTesObjRef&) = nullptr;
    return bodyOf;
}

// Audio sources and plug-ins have no base part beyond the header, which the
// derived class's constructor writes.
void InitPlainBase(void*) {}
void DestroyPlainBase(void*) {}

// The id starts at 24, right behind a handle that starts at 16. A larger handle would run into it.
static_assert(sizeof(TTesObjRef) == 8, "the handle is one word of the script object");

// An entry with a null name ends a parameter, field, method or property list. The separate name
// arrays have no such end and must match their parameter list entry for entry.
constexpr NativeParamInfo kNoParams[] = {{nullptr, 0}};
// The constructors' first entry is the object they fill.
constexpr NativeParamInfo kPlainInit[] = {{"this", kGameBehaviourType}, {nullptr, 0}};
const char* const kPlainInitNames[] = {"this"};
constexpr NativeParamInfo kGameInit[] = {{"this", kGameBehaviourType}, {"obj", kAnyObject}, {nullptr, 0}};
constexpr NativeParamInfo kBehaviourInit[] = {
    {"this", kGameBehaviourType}, {"obj", kAnyObject}, {"ID", kInt}, {nullptr, 0}};
const char* const kGameInitNames[] = {"this", "obj"};
const char* const kBehaviourInitNames[] = {"this", "obj", "ID"};
// The game behaviour's constructor takes no id, so its field list stops at the handle.
constexpr NativeFieldInfo kGameFields[] = {{"obj", kIntPtr, int32_t(kHandleOffset)}, {nullptr, 0, 0}};
constexpr NativeFieldInfo kBehaviourFields[] = {
    {"obj", kIntPtr, int32_t(kHandleOffset)}, {"ID", kInt, int32_t(kIdOffset)}, {nullptr, 0, 0}};
constexpr NativeParamInfo kDelta[] = {{"delta", kFloat}, {nullptr, 0}};
constexpr NativeParamInfo kMouse[] = {{"evt", kMouseEvent}, {nullptr, 0}};
constexpr NativeParamInfo kKey[] = {{"evt", kKeyEvent}, {nullptr, 0}};
constexpr NativeParamInfo kController[] = {{"evt", kControllerEvent}, {nullptr, 0}};
constexpr NativeParamInfo kContactParam[] = {{"contact", kContact}, {nullptr, 0}};
constexpr NativeParamInfo kBuffer[] = {{"buffer", kFloatArray}, {"count", kInt}, {nullptr, 0}};
constexpr NativeParamInfo kCallback[] = {{"callback", kObjectCallback}, {nullptr, 0}};
constexpr NativeParamInfo kIdCallback[] = {{"ID", kInt}, {"callback", kObjectCallback}, {nullptr, 0}};
const char* const kDeltaNames[] = {"delta"};
const char* const kEventNames[] = {"evt"};
const char* const kContactNames[] = {"contact"};
const char* const kBufferNames[] = {"buffer", "count"};
const char* const kCallbackNames[] = {"callback"};
const char* const kIdCallbackNames[] = {"ID", "callback"};

// The entry is 0 because a hook's code comes from the kind's default table, not from its record.
// The 1 marks the record virtual, which is what makes it take a slot.
constexpr NativeMethodInfo Hook(const char* name) { return {name, 0, 0, kVoid, kNoParams, 1, nullptr}; }
constexpr NativeMethodInfo Update() { return {"Update", 0, 0, kVoid, kDelta, 1, kDeltaNames}; }
constexpr NativeMethodInfo Mouse() { return {"MouseEvent", 0, 0, kVoid, kMouse, 1, kEventNames}; }
constexpr NativeMethodInfo kEnd = {nullptr, 0, 0, 0, nullptr, 0, nullptr};
// Constructors carry their native entry and are not virtual, so standing first in a method list
// does not shift the hook slots.
const NativeMethodInfo kGameConstructor = {"Init", 0, reinterpret_cast<uint64_t>(&InitGameBehaviour), kVoid,
                                           kGameInit, 0, kGameInitNames};
const NativeMethodInfo kPlainConstructor = {"Init", 0, reinterpret_cast<uint64_t>(&InitPlainBase), kVoid,
                                            kPlainInit, 0, kPlainInitNames};
const NativeMethodInfo kConstructor = {"Init", 0, reinterpret_cast<uint64_t>(&InitBehaviour), kVoid,
                                       kBehaviourInit, 0, kBehaviourInitNames};

// Gives Awake slot 2, Update 5 and SceneChanged 10, as the behaviourslot constants and the count
// of 11 expect. Moving or inserting a hook shifts those after it, so all three places change
// together.
const NativeMethodInfo kGameMethods[] = {
    kGameConstructor,
    Hook("Awake"), Hook("OnDestroy"), Hook("FixedUpdate"), Update(), Hook("Render"), Mouse(),
    {"KeyboardEvent", 0, 0, kVoid, kKey, 1, kEventNames},
    {"ControllerEvent", 0, 0, kVoid, kController, 1, kEventNames},
    Hook("SceneChanged"), kEnd,
};

// The two statics follow the hooks and take no slot; their natives come
// with the behaviour lists of the game.
NativeMethodInfo objectMethods[] = {
    kConstructor,
    Hook("Awake"), Hook("OnDestroy"), Hook("FixedUpdate"), Update(), Hook("Render"), Mouse(),
    {"OnContact", 0, 0, kVoid, kContactParam, 1, kContactNames},
    {"OnContactEnd", 0, 0, kVoid, kContactParam, 1, kContactNames},
    {"GetBehaviours", 1, 0, kVoid, kCallback, 0, kCallbackNames},
    {"GetBehaviours", 1, 0, kVoid, kIdCallback, 0, kIdCallbackNames},
    kEnd,
};

// Not const, because FillLaterNatives writes the getter in.
NativePropertyInfo objectProperties[] = {
    {"Body", 0, 1, nullptr, nullptr, kBody},
    {nullptr, 0, 0, nullptr, nullptr, 0},
};

// The order differs from the game's and the object's: OnStateChange takes slot 4 and Update slot
// 7, where those two have FixedUpdate and MouseEvent.
const NativeMethodInfo kCharacterMethods[] = {
    kConstructor,
    Hook("Awake"), Hook("OnDestroy"), Hook("OnStateChange"), Mouse(), Hook("Render"), Update(),
    Hook("FixedUpdate"), kEnd,
};

// BeginScene and EndScene take slots 2 and 3, which are Awake and OnDestroy for most other kinds.
// The six hooks end at slot 7.
const NativeMethodInfo kSceneMethods[] = {
    kConstructor,
    Hook("BeginScene"), Hook("EndScene"), Mouse(), Hook("Render"), Update(), Hook("FixedUpdate"), kEnd,
};

// Buttons and interfaces have the same hooks.
const NativeMethodInfo kPanelMethods[] = {
    kConstructor,
    Hook("Awake"), Hook("OnDestroy"), Mouse(), Hook("Render"), Update(), Hook("FixedUpdate"), kEnd,
};

const NativeMethodInfo kAudioSourceMethods[] = {
    kPlainConstructor,
    {"FillBuffer", 0, 0, kVoid, kBuffer, 1, kBufferNames},
    kEnd,
};

// Load takes slot 2, where the default table has the refusing body, and Update slot 3. This Update
// has no delta parameter, unlike the behaviours'.
const NativeMethodInfo kPluginMethods[] = {
    kPlainConstructor,
    {"Load", 0, 0, kBool, kNoParams, 1, nullptr},
    Hook("Update"),
    kEnd,
};

void FillLaterNatives() {
    // The indexes count records, not slots: the constructor is 0, the eight hooks are 1 to 8, and
    // the two GetBehaviours follow at 9 and 10. A record added before them moves both.
    objectMethods[9].entry = reinterpret_cast<uint64_t>(&ScriptGetBehaviours);
    objectMethods[10].entry = reinterpret_cast<uint64_t>(&ScriptGetBehavioursOf);
    objectProperties[0].getter = reinterpret_cast<void*>(&ObjectBehaviourBody);
}

const char* TableBase(TBehaviourKind kind) {
    switch (kind) {
    case TBehaviourKind::Game: return "Game";
    case TBehaviourKind::Object: return "Object";
    case TBehaviourKind::Character: return "Character";
    case TBehaviourKind::Scene: return "Scene";
    case TBehaviourKind::Button: return "Button";
    case TBehaviourKind::Interface: return "Interface";
    default: return "object";
    }
}

// A behaviour's base is its table's class (ObjectBehaviour's is Object):
// its base part keeps the data object's handle where a wrapper keeps it,
// so the table class's members read the behaviour's object. The plug-in
// classes derive from object.
NativeClassInfo Entry(const char* name, const NativeMethodInfo* methods, TBehaviourKind kind,
                       const NativePropertyInfo* properties = nullptr) {
    const bool behaviour = kind != TBehaviourKind::AudioSource && kind != TBehaviourKind::EditorPlugin;
    // Only the six behaviour kinds have a handle to describe and destroy. Audio sources and
    // plug-ins get no field list and a destroy function that does nothing.
    const NativeFieldInfo* fields = !behaviour ? nullptr : kind == TBehaviourKind::Game ? kGameFields : kBehaviourFields;
    void* destroy = reinterpret_cast<void*>(behaviour ? &DestroyBehaviour : &DestroyPlainBase);
    return {name, 0, destroy, nullptr, nullptr, methods, properties, fields, TableBase(kind), TableOf(kind).data(), 0, 0};
}

} // namespace
} // namespace behaviourbindings

void* const* BehaviourDefaultTable(TBehaviourKind kind) { return behaviourbindings::TableOf(kind).data(); }

int32_t BehaviourSlotCount(TBehaviourKind kind) {
    // Two destructor slots plus the kind's hooks. The default covers scenes, buttons and
    // interfaces, with six hooks each: 2 + 6 = 8.
    switch (kind) {
    case TBehaviourKind::Game: return 11;
    case TBehaviourKind::Object: return 10;
    case TBehaviourKind::Character: return 9;
    case TBehaviourKind::AudioSource: return 3;
    case TBehaviourKind::EditorPlugin: return 4;
    default: return 8;
    }
}

bool IsDefaultBehaviourSlot(TBehaviourKind kind, int32_t slot, const void* entry) {
    // The table holds null in slots 0 and 1 and spare bodies past the count, so a comparison there
    // would mean nothing: slot 8 of a scene gives false although the table has an entry. False
    // therefore also stands for a slot out of range, not just for a script's own code.
    if (slot < 2 || slot >= BehaviourSlotCount(kind)) return false;
    return behaviourbindings::TableOf(kind)[size_t(slot)] == entry;
}

std::span<const NativeClassInfo> BehaviourClassEntries() {
    // Built on the first call. The comma expression in the first element runs FillLaterNatives
    // before any entry is made, so whoever receives the span finds the late natives in place.
    static const NativeClassInfo kClasses[] = {
        (behaviourbindings::FillLaterNatives(), behaviourbindings::Entry("GameBehaviour", behaviourbindings::kGameMethods, TBehaviourKind::Game)),
        behaviourbindings::Entry("ObjectBehaviour", behaviourbindings::objectMethods, TBehaviourKind::Object, behaviourbindings::objectProperties),
        behaviourbindings::Entry("CharacterBehaviour", behaviourbindings::kCharacterMethods, TBehaviourKind::Character),
        behaviourbindings::Entry("SceneBehaviour", behaviourbindings::kSceneMethods, TBehaviourKind::Scene),
        behaviourbindings::Entry("ButtonBehaviour", behaviourbindings::kPanelMethods, TBehaviourKind::Button),
        behaviourbindings::Entry("InterfaceBehaviour", behaviourbindings::kPanelMethods, TBehaviourKind::Interface),
        behaviourbindings::Entry("AudioSource", behaviourbindings::kAudioSourceMethods, TBehaviourKind::AudioSource),
        behaviourbindings::Entry("EditorPlugin", behaviourbindings::kPluginMethods, TBehaviourKind::EditorPlugin),
    };
    return kClasses;
}

void SetBehaviourBodyHook(void* (*bodyOf)(const TTesObjRef& object)) { behaviourbindings::BodyHook() = bodyOf; }

void* ObjectBehaviourBody(void* behaviour) {
    void* (*bodyOf)(const TTesObjRef&) = behaviourbindings::BodyHook();
    // The hook gets the handle that lies inside the behaviour, by reference, so no further
    // reference to the data object is taken here.
    return bodyOf != nullptr && behaviour != nullptr ? bodyOf(*behaviourbindings::HandleOf(behaviour)) : nullptr;
}
