#include "orlin/codegen/NativeBindings.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

bpType Kind(uint8_t kind) { return bpType(kind); }

bpType DeclareNamed(uint8_t kind, const char* name) {
    bpType type(kind);
    type.name = InternSymbol(name);
    return type;
}

bpType DeclareStruct(const char* name) { return DeclareNamed(kTypeStruct, name); }

bpType Ref(bpType type) {
    type.isRef = 1;
    return type;
}

bpType ArrayOf(const bpType& element) { return bpType(kTypeArray, element); }

bpType Func(std::vector<bpType> args) {
    bpType type(kTypeFunc);
    type.args = std::move(args);
    return type;
}

const std::vector<bpType>& StaticTypeTable() {
    static const std::vector<bpType> types = {
    Kind(kTypeString), // 0 string
    ArrayOf(Kind(kTypeChar)), // 1 char[]
    Kind(kTypeIntPtr), // 2 IntPtr (native pointer)
    Kind(kTypeVoid), // 3 void
    Ref(Kind(kTypeString)), // 4 ref string
    Kind(kTypeChar), // 5 char
    Kind(kTypeBool), // 6 bool
    Kind(kTypeInt), // 7 int
    Kind(kTypeRange), // 8 range
    ArrayOf(Kind(kTypeString)), // 9 string[]
    DeclareStruct("wstring"), // 10 wstring (struct)
    Ref(DeclareNamed(kTypeClass, "wstring")), // 11 ref wstring
    ArrayOf(DeclareStruct("wstring")), // 12 wstring[]
    Kind(kTypeFloat), // 13 float
    Kind(kTypeDouble), // 14 double
    Kind(kTypeLong), // 15 long
    Ref(Kind(kTypeInt)), // 16 ref int
    Kind(kTypeByte), // 17 byte
    Ref(Kind(kTypeFloat)), // 18 ref float
    DeclareStruct("vec2"), // 19 vec2 (struct)
    DeclareStruct("vec3"), // 20 vec3 (struct)
    DeclareStruct("vec4"), // 21 vec4 (struct)
    DeclareStruct("mat3"), // 22 mat3 (struct)
    DeclareStruct("mat4"), // 23 mat4 (struct)
    Ref(DeclareNamed(kTypeClass, "mat4")), // 24 ref mat4
    Ref(DeclareNamed(kTypeClass, "vec2")), // 25 ref vec2
    DeclareStruct("point"), // 26 point (struct)
    Ref(DeclareNamed(kTypeClass, "vec3")), // 27 ref vec3
    Ref(DeclareNamed(kTypeClass, "vec4")), // 28 ref vec4
    DeclareStruct("path"), // 29 path (struct)
    Ref(DeclareNamed(kTypeClass, "path")), // 30 ref path
    Ref(DeclareNamed(kTypeClass, "point")), // 31 ref point
    DeclareStruct("Color"), // 32 Color (struct)
    Ref(DeclareNamed(kTypeClass, "Color")), // 33 ref Color
    ArrayOf(Kind(kTypeInt)), // 34 int[]
    DeclareStruct("sprite"), // 35 sprite (struct)
    Ref(DeclareNamed(kTypeClass, "sprite")), // 36 ref sprite
    DeclareStruct("rect"), // 37 rect (struct)
    Ref(DeclareNamed(kTypeClass, "rect")), // 38 ref rect
    DeclareStruct("text"), // 39 text (struct)
    Ref(DeclareNamed(kTypeClass, "text")), // 40 ref text
    DeclareNamed(kTypeClass, "Regex"), // 41 Regex (class)
    Func({DeclareNamed(kTypeClass, "Regex"), Kind(kTypeVoid)}), // 42 Func<Regex,void>
    Func({DeclareNamed(kTypeClass, "Regex"), Kind(kTypeString)}), // 43 Func<Regex,string>
    DeclareNamed(kTypeClass, "DateTime"), // 44 DateTime (class)
    Ref(DeclareNamed(kTypeClass, "DateTime")), // 45 ref DateTime
    DeclareNamed(kTypeClass, "File"), // 46 File (class)
    DeclareNamed(kTypeClass, "Shader"), // 47 Shader (class)
    DeclareNamed(kTypeClass, "Framebuffer"), // 48 Framebuffer (class)
    ArrayOf(Kind(kTypeByte)), // 49 byte[]
    DeclareNamed(kTypeClass, "Buffer"), // 50 Buffer (class)
    ArrayOf(Kind(kTypeFloat)), // 51 float[]
    DeclareNamed(kTypeEnum, "Ease"), // 52 Ease (enum)
    DeclareNamed(kTypeClass, "Action"), // 53 Action (class)
    DeclareNamed(kTypeClass, "ActiveAction"), // 54 ActiveAction (class)
    DeclareNamed(kTypeClass, "Animation"), // 55 Animation (class)
    DeclareNamed(kTypeClass, "ActiveAnimation"), // 56 ActiveAnimation (class)
    DeclareNamed(kTypeClass, "Font"), // 57 Font (class)
    DeclareNamed(kTypeClass, "Object"), // 58 Object (class)
    DeclareNamed(kTypeClass, "b2Body"), // 59 b2Body (native pointer)
    DeclareNamed(kTypeClass, "Movie"), // 60 Movie (class)
    DeclareNamed(kTypeClass, "TesObjList"), // 61 TesObjList (class)
    DeclareNamed(kTypeClass, "Curve"), // 62 Curve (class)
    DeclareNamed(kTypeClass, "Text"), // 63 Text (class)
    DeclareNamed(kTypeClass, "Dialog"), // 64 Dialog (class)
    Func({Kind(kTypeVoid)}), // 65 Func<void>
    DeclareNamed(kTypeEnum, "ActionCommand"), // 66 ActionCommand (enum)
    DeclareNamed(kTypeClass, "ActionPart"), // 67 ActionPart (class)
    Func({DeclareNamed(kTypeClass, "ActionPart"), Kind(kTypeBool)}), // 68 Func<ActionPart,bool>
    DeclareNamed(kTypeClass, "Picture"), // 69 Picture (class)
    DeclareNamed(kTypeClass, "JsonDocument"), // 70 JsonDocument (class)
    DeclareNamed(kTypeClass, "JsonObject"), // 71 JsonObject (class)
    DeclareNamed(kTypeClass, "object"), // 72 object (class)
    Func({Kind(kTypeString), Kind(kTypeVoid)}), // 73 Func<string,void>
    DeclareNamed(kTypeClass, "DynLib"), // 74 DynLib (class)
    DeclareStruct("b2Transform"), // 75 b2Transform (struct)
    DeclareStruct("b2FixtureDef"), // 76 b2FixtureDef (struct)
    DeclareNamed(kTypeClass, "b2Fixture"), // 77 b2Fixture (native pointer)
    DeclareNamed(kTypeEnum, "b2BodyType"), // 78 b2BodyType (enum)
    DeclareNamed(kTypeClass, "b2JointEdge"), // 79 b2JointEdge (native pointer)
    DeclareNamed(kTypeClass, "b2ContactEdge"), // 80 b2ContactEdge (native pointer)
    DeclareNamed(kTypeClass, "b2World"), // 81 b2World (native pointer)
    DeclareNamed(kTypeClass, "b2Joint"), // 82 b2Joint (native pointer)
    DeclareStruct("b2BodyDef"), // 83 b2BodyDef (struct)
    DeclareStruct("b2Filter"), // 84 b2Filter (struct)
    DeclareStruct("userdata"), // 85 userdata (struct)
    DeclareStruct("b2AABB"), // 86 b2AABB (struct)
    DeclareNamed(kTypeEnum, "b2JointType"), // 87 b2JointType (enum)
    DeclareStruct("b2JointDef"), // 88 b2JointDef (struct)
    DeclareStruct("b2MouseJointDef"), // 89 b2MouseJointDef (struct)
    DeclareNamed(kTypeClass, "b2ContactFilter"), // 90 b2ContactFilter (class)
    DeclareNamed(kTypeClass, "b2QueryCallback"), // 91 b2QueryCallback (class)
    DeclareNamed(kTypeClass, "b2RayCastCallback"), // 92 b2RayCastCallback (class)
    DeclareNamed(kTypeClass, "b2Contact"), // 93 b2Contact (native pointer)
    DeclareNamed(kTypeEnum, "b2ShapeType"), // 94 b2ShapeType (enum)
    DeclareNamed(kTypeClass, "TextRenderHook"), // 95 TextRenderHook (class)
    DeclareNamed(kTypeClass, "ActiveText"), // 96 ActiveText (class)
    DeclareNamed(kTypeEnum, "TextAlignment"), // 97 TextAlignment (enum)
    DeclareNamed(kTypeClass, "TextTextHook"), // 98 TextTextHook (class)
    DeclareNamed(kTypeEnum, "EventType"), // 99 EventType (enum)
    DeclareStruct("MouseEvent"), // 100 MouseEvent (struct)
    DeclareNamed(kTypeClass, "TessarlineListener"), // 101 TessarlineListener (class)
    DeclareNamed(kTypeEnum, "TesField"), // 102 TesField (enum)
    DeclareStruct("TesObjPtr"), // 103 TesObjPtr (struct)
    DeclareNamed(kTypeClass, "GameBehaviour"), // 104 GameBehaviour (class)
    DeclareStruct("KeyEvent"), // 105 KeyEvent (struct)
    DeclareStruct("ControllerEvent"), // 106 ControllerEvent (struct)
    DeclareNamed(kTypeClass, "ObjectBehaviour"), // 107 ObjectBehaviour (class)
    Func({DeclareNamed(kTypeClass, "ObjectBehaviour"), Kind(kTypeVoid)}), // 108 Func<ObjectBehaviour,void>
    DeclareNamed(kTypeClass, "CharacterBehaviour"), // 109 CharacterBehaviour (class)
    DeclareNamed(kTypeClass, "SceneBehaviour"), // 110 SceneBehaviour (class)
    DeclareNamed(kTypeClass, "ButtonBehaviour"), // 111 ButtonBehaviour (class)
    DeclareNamed(kTypeClass, "InterfaceBehaviour"), // 112 InterfaceBehaviour (class)
    DeclareNamed(kTypeClass, "AudioSource"), // 113 AudioSource (class)
    DeclareNamed(kTypeClass, "EditorPlugin"), // 114 EditorPlugin (class)
    DeclareNamed(kTypeClass, "ActionPartConfig"), // 115 ActionPartConfig (class)
    Func({DeclareNamed(kTypeClass, "ActiveAction"), DeclareNamed(kTypeClass, "ActionPart"), Kind(kTypeBool)}), // 116 Func<ActiveAction,ActionPart,bool>
    DeclareStruct("APConfigLink"), // 117 APConfigLink (struct)
    DeclareStruct("APConfigIntegers"), // 118 APConfigIntegers (struct)
    DeclareStruct("APConfigInteger"), // 119 APConfigInteger (struct)
    DeclareStruct("APConfigLinkP"), // 120 APConfigLinkP (struct)
    DeclareStruct("APConfigLinkS"), // 121 APConfigLinkS (struct)
    DeclareStruct("EventHandler"), // 122 EventHandler (struct)
    DeclareStruct("IEventHandler"), // 123 IEventHandler (struct)
    DeclareStruct("IIEventHandler"), // 124 IIEventHandler (struct)
    DeclareStruct("TextTextHookList"), // 125 TextTextHookList (struct)
    DeclareStruct("TextRenderHookList"), // 126 TextRenderHookList (struct)
    Func({Kind(kTypeInt), Kind(kTypeVoid)}), // 127 Func<int,void>
    Func({Kind(kTypeInt), Kind(kTypeInt), Kind(kTypeVoid)}), // 128 Func<int,int,void>
    };
    return types;
}

// What registration makes lives until exit.
std::vector<std::unique_ptr<INode>>& Kept() {
    static std::vector<std::unique_ptr<INode>> kept;
    return kept;
}

template <class T> T* Keep(T* node) {
    Kept().emplace_back(node);
    return node;
}

std::vector<bpType> ParameterTypes(const NativeParamInfo* params) {
    std::vector<bpType> types;
    for (const NativeParamInfo* p = params; p && p->text; ++p) types.push_back(StaticType(p->type));
    return types;
}

std::vector<bpParam*> NamedParameters(const NativeMethodInfo& record, const std::vector<bpType>& types) {
    std::vector<bpParam*> params;
    if (!record.paramNames) return params;
    for (size_t i = 0; i < types.size(); ++i) {
        auto* param = new bpParam();
        param->name = InternSymbol(record.paramNames[i]);
        param->type = types[i];
        params.push_back(param);
    }
    return params;
}

bpType SelfType(const ClassDef& owner) {
    bpType type(owner.isStruct ? kTypeStruct : kTypeClass);
    type.name = owner.name;
    return type;
}

void AddMethod(ClassDef& owner, const NativeMethodInfo& record, int32_t& virtualIndex,
               const NativeClassInfo& entry) {
    std::vector<bpType> types = ParameterTypes(record.params);
    const bpType result = StaticType(record.resultType);
    const bool constructor = std::string_view(record.name) == "Init";
    if (record.isVirtual && !entry.defaultInstance) {
        owner.isInterface = 1;
        // As a script's interface method: the receiver first, the types
        // resolved with the class's declaration, so a script class's method
        // of the same parameters implements it.
        auto* method = new IFunctionDef(InternSymbol(record.name), result);
        auto* self = new bpParam();
        self->name = kSymThis;
        self->type = SelfType(owner);
        method->params.push_back(self);
        for (size_t i = 0; i < types.size(); ++i) {
            auto* param = new bpParam();
            param->name = record.paramNames ? InternSymbol(record.paramNames[i]) : int16_t{0};
            param->type = types[i];
            method->params.push_back(param);
        }
        method->type = bpType(kTypeMemFuncPtr);
        owner.interfaceMethods.push_back(method);
        return;
    }
    void* code = reinterpret_cast<void*>(record.entry);
    if (record.isVirtual) code = entry.defaultInstance[virtualIndex++ + 2];
    // A value type's constructor gets the storage to fill as a hidden first
    // argument, which is not part of its visible signature.
    if (constructor && !types.empty() && result.kind == kTypeVoid) types.erase(types.begin());
    auto* function = new FunctionDef(constructor ? int16_t{0} : InternSymbol(record.name), code, result);
    function->type = bpType(kTypeFuncPtr);
    function->type.args = types;
    function->type.args.push_back(constructor ? SelfType(owner) : result);
    // A method's signature starts with its receiver, as a script method's
    // does: overloads are chosen with the receiver first, and a script
    // class's override of a hook matches it.
    if (record.isVirtual) function->type.kind = kTypeMemFuncPtr;
    if (record.isVirtual || (!record.isStatic && !constructor))
        function->type.args.insert(function->type.args.begin(), SelfType(owner));
    function->params = NamedParameters(record, ParameterTypes(record.params));
    function->isStatic = record.isStatic ? 1 : 0;
    function->functionKind = constructor ? kFunctionConstructor : record.isStatic ? kFunctionPlain : kFunctionNativeMethod;
    function->virtualKind = record.isVirtual ? 1 : 0;
    function->owner = &owner;
    if (!constructor) {
        owner.methods.push_back(function);
        return;
    }
    if (!owner.constructors) {
        owner.constructors = new OverloadNode(function);
        owner.constructors->name = owner.name;
    } else {
        owner.constructors->functions.push_back(function);
    }
}

void AddProperty(ClassDef& owner, const NativePropertyInfo& record) {
    auto* property = new FieldDef();
    property->owner = &owner;
    property->name = InternSymbol(record.name);
    property->type = StaticType(record.type);
    property->nativeGetter = record.getter;
    property->nativeSetter = record.setter;
    property->isReadOnly = record.setter ? 0 : 1;
    property->isInstance = record.objectReceiver;
    property->isStatic = record.isStatic;
    owner.fields.push_back(property);
}

void AddField(ClassDef& owner, const NativeFieldInfo& record) {
    auto* variable = new VariableDef();
    variable->owner = &owner;
    variable->type = new bpType(StaticType(record.type));
    variable->name = InternSymbol(record.name);
    variable->offset = record.offset;
    owner.variables.push_back(variable);
}

// Natives of later stages, by stub.
constexpr size_t kNotBuiltStubs = 512;
struct TNotBuilt {
    std::string message; // made beforehand: the failure jumps over the stub's frame
    bool reported = false;
};
std::array<TNotBuilt, kNotBuiltStubs>& NotBuiltNames() {
    static std::array<TNotBuilt, kNotBuiltStubs> names;
    return names;
}
size_t notBuiltUsed = 0;

// Called with the native's arguments, which it does not read; it never
// returns.
template <size_t I> int64_t NotBuiltStub() {
    TNotBuilt& native = NotBuiltNames()[I];
    if (native.reported) ScriptFailQuietly();
    native.reported = true;
    ScriptFail(native.message.c_str());
}

template <size_t... I> constexpr std::array<int64_t (*)(), sizeof...(I)> StubTable(std::index_sequence<I...>) {
    return {&NotBuiltStub<I>...};
}
constexpr auto kNotBuiltEntries = StubTable(std::make_index_sequence<kNotBuiltStubs>());

} // namespace

const bpType& StaticType(int32_t index) {
    static const bpType none;
    return index >= 0 && index < kStaticTypeCount ? StaticTypeTable()[static_cast<size_t>(index)] : none;
}

void RegisterNativeEnums(std::span<const NativeEnumEntry> enums) {
    for (const NativeEnumEntry& entry : enums) {
        auto* made = Keep(new EnumDef());
        made->name = InternSymbol(entry.name);
        for (const NativeEnumValue* value = entry.values; value && value->name; ++value)
            made->entries.push_back(EnumValueEntry::Native(value->name, static_cast<uint32_t>(value->value)));
        GameEnumTable().FindOrInsert(made->name) = made;
    }
}

void RegisterNativeClasses(std::span<const NativeClassInfo> classes) {
    for (const NativeClassInfo& entry : classes) {
        auto* made = Keep(new ClassDef());
        made->name = InternSymbol(entry.name);
        BuiltinClassTable().FindOrInsert(made->name) = made;
        if (entry.size > 0) {
            made->isStruct = 1;
            made->valueSize = entry.size;
            made->valueRelease = reinterpret_cast<void (*)(void*)>(entry.destroy);
            made->valueAssign = reinterpret_cast<void (*)(void*, const void*)>(entry.assign);
            made->valueClone = reinterpret_cast<void (*)(void*, const void*)>(entry.clone);
        }
        // A value of a native-pointer class is the engine object's address
        // alone: no header, no count, copied and compared as a plain word.
        if (entry.nativePointer) made->isHandle = 1;
        if (entry.base) made->bases.push_back(bpType::ClassNamed(entry.base));
        int32_t virtualIndex = 0;
        for (const NativeMethodInfo* m = entry.methods; m && m->name; ++m) AddMethod(*made, *m, virtualIndex, entry);
        for (const NativePropertyInfo* p = entry.properties; p && p->name; ++p) AddProperty(*made, *p);
        for (const NativeFieldInfo* f = entry.fields; f && f->name; ++f) AddField(*made, *f);
        // A class whose base part holds engine state releases it natively;
        // the destructors of derived script classes call it last.
        if (entry.size <= 0 && entry.destroy) {
            auto* destructor = new FunctionDef(made, kFunctionDestructor);
            destructor->nativeEntry = entry.destroy;
            destructor->type = bpType(kTypeMemFuncPtr);
            destructor->type.args = {SelfType(*made), VoidType};
            made->destructor = destructor;
        }
    }
}

ClassDef* RegisterNativeKindClass(const NativeClassInfo& entry, uint8_t kind) {
    auto* made = Keep(new ClassDef());
    made->name = InternSymbol(entry.name);
    KindClassTable().FindOrInsert(kind) = made;
    AddNativeKindMembers(*made, entry, kind, {});
    return made;
}

void AddNativeConstructors(ClassDef& owner, const NativeClassInfo& entry) {
    int32_t virtualIndex = 0;
    for (const NativeMethodInfo* m = entry.methods; m && m->name; ++m)
        if (std::string_view(m->name) == "Init") AddMethod(owner, *m, virtualIndex, entry);
}

void AddNativeKindMembers(ClassDef& owner, const NativeClassInfo& entry, uint8_t kind,
                         std::initializer_list<const char*> leftOut) {
    const auto declared = [&](const char* name) {
        const int16_t symbol = InternSymbol(name);
        for (const FunctionDef* method : owner.methods)
            if (method->name == symbol) return true;
        for (const FieldDef* field : owner.fields)
            if (field->name == symbol) return true;
        for (const char* skipped : leftOut)
            if (std::string_view(skipped) == name) return true;
        return false;
    };
    std::vector<const char*> added;
    int32_t virtualIndex = 0;
    for (const NativeMethodInfo* m = entry.methods; m && m->name; ++m) {
        if (std::string_view(m->name) == "Init") continue;
        if (std::find(added.begin(), added.end(), std::string_view(m->name)) == added.end()) {
            if (declared(m->name)) continue;
            added.push_back(m->name);
        }
        std::vector<bpType> types = ParameterTypes(m->params);
        // Join joins its second argument's texts: string.Join(",", parts).
        const bool onValues = m->isStatic && !types.empty() && types.front().kind == kind &&
                              std::string_view(m->name) != "Join";
        if (!onValues) {
            AddMethod(owner, *m, virtualIndex, entry);
            continue;
        }
        // The operator changes its receiver in place itself; the receiver
        // is any value of the kind, not only a variable passed by reference.
        types.front().isRef = 0;
        const bpType result = StaticType(m->resultType);
        auto* method = new FunctionDef(InternSymbol(m->name), reinterpret_cast<void*>(m->entry), result);
        method->type.args = std::move(types);
        method->type.args.push_back(result);
        method->returnType = bpType();
        method->functionKind = kFunctionNativeMethod;
        method->owner = &owner;
        owner.methods.push_back(method);
    }
    for (const NativePropertyInfo* p = entry.properties; p && p->name; ++p)
        if (!declared(p->name)) AddProperty(owner, *p);
    if (owner.isDeclared == 0) return;
    // A class declared already collects its members again, the new ones
    // with their signatures resolved.
    CompileContext context;
    context.isLibraryUnit = true;
    for (FunctionDef* method : owner.methods) method->ResolveSignature(context);
    owner.members.Clear();
    owner.CollectMembers(context);
}

void* NotBuiltNative(const char* name) {
    if (void* built = FindRuntimeNative(name)) return built;
    // Past the stubs, the natives share the last one's name.
    const size_t index = notBuiltUsed < kNotBuiltStubs ? notBuiltUsed++ : kNotBuiltStubs - 1;
    NotBuiltNames()[index].message = std::string(name) + " is not built yet";
    return reinterpret_cast<void*>(kNotBuiltEntries[index]);
}

const char* NotBuiltNativeName(const void* entry) {
    for (size_t index = 0; index < notBuiltUsed; ++index)
        if (reinterpret_cast<const void*>(kNotBuiltEntries[index]) == entry) return NotBuiltNames()[index].message.c_str();
    return nullptr;
}
