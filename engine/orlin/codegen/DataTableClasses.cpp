// Every table of the game's data model as a script class derived from TesObj,
// whose properties read and write the table's fields; a collection class and
// a typed list class per table; every field a value of the enumeration
// TesField. Derived from the schema rows when the API is declared; the
// accessors' natives come with a later stage of the runtime.

#include "orlin/codegen/DataTableClasses.h"

#include "data/schema/GameSchemaTable.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAttachment.h"
#include "orlin/codegen/NativeBindings.h"
#include "orlin/codegen/ScriptListeners.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "orlin/codegen/ScriptTimers.h"
#include "orlin/runtime/CharacterNatives.h"
#include "orlin/runtime/DebugNatives.h"
#include "orlin/runtime/HandlerLists.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/SystemNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjServices.h"
#include "orlin/runtime/TesObjValueFields.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The game is table -1, so every array indexed by table in this code is shifted by one and holds
// the game in slot 0.
constexpr int32_t kGameTable = -1;
// The highest table index with a class. It must match kSingularNames, which has 45 entries for the
// tables -1 to 43, and it also sets the size of TableClasses.
constexpr int32_t kLastTable = 43;
// The one Int field that PropertyType declares as an enumeration instead of a plain int.
constexpr int32_t kActionPartCommandField = 179;

// By table index + 1.
const char* const kSingularNames[] = {
    "Game",          "Character",       "Interface",     "Button",        "Font",       "Scene",
    "Point",         "Object",          "Action",        "ActionPart",    "Animation",  "Condition",
    "Dialog",        "DialogPart",      "Sprite",        "Text",          "Cursor",     "CommentSet",
    "Outfit",        "Language",        "TextLanguage",  "Value",         "Loading",    "Particle",
    "ParticleContainer", "ActiveText",  "ActiveAction",  "ActiveAnimation", "CommentSetEntry", "AnimationFrame",
    "WaySystem",     "Script",          "InterfaceClass", "ActionArea",   "AreaAction", "ScriptVariable",
    "Model",         "Shader",          "AudioBus",      "Event",         "Plugin",     "BlockContainer",
    "Block",         "Curve",           "Component",
};

// One row of LinkTargetTable. Field ids go beyond 900 and need 16 bits, while a table index up to
// 43 fits in 8.
struct TLinkTarget {
    int16_t field;
    int8_t table;
};

// The single-link fields' target tables, searched front to back.
constexpr TLinkTarget LinkTargetTable[] = {
    {121, 4}, {358, 21}, {303, 0}, {306, 18}, {368, 7}, {337, 7}, {379, 7}, {381, 7}, {386, 7}, {468, 0}, {469, 4},
    {476, 11}, {477, 24}, {481, 7}, {482, 7}, {483, 2}, {484, 6}, {611, 0}, {563, 7}, {579, 11}, {610, 2}, {589, 3},
    {633, 7}, {685, 3}, {686, 6}, {735, 3}, {755, 18}, {766, 7}, {767, 7}, {768, 7}, {851, 37}, {924, 37}, {852, 37},
    {853, 37}, {854, 37}, {856, 15}, {880, 15}, {271, 14}, {275, 3}, {276, 17}, {277, 16}, {283, 15}, {311, 6},
    {457, 3}, {581, 3}, {920, 3}, {919, 3}, {503, 4}, {504, 0}, {505, 0}, {506, 0}, {517, 2}, {855, 37}, {298, 2},
    {320, 3}, {388, 7}, {607, 2}, {659, 31}, {342, 13}, {343, 13}, {229, 15}, {295, 14}, {296, 14}, {543, 10},
    {545, 9}, {882, 20}, {770, 3}, {364, 14}, {293, 15}, {348, 3}, {441, 23}, {641, 29}, {879, 0}, {251, 14},
    {169, 10}, {170, 13}, {171, 9}, {467, 23}, {665, 9}, {846, 20}, {160, 6}, {161, 2}, {190, 7}, {284, 9}, {825, 0},
    {204, 10}, {205, 14}, {206, 7}, {655, 7}, {286, 14}, {289, 11}, {465, 14}, {885, 20}, {647, 9}, {648, 9},
    {258, 18}, {824, 4}, {624, 14}, {526, 3}, {625, 7}, {626, 9}, {559, 14}, {560, 2}, {575, 7}, {678, 0}, {680, 7},
    {850, 37},
};

// Owns the class and enum definitions made here until the program ends; the symbol tables hold
// plain pointers to the same objects. A class that FindOrMakeClass found already registered is not
// added, so it is not deleted twice.
std::vector<std::unique_ptr<INode>>& TableKept() {
    static std::vector<std::unique_ptr<INode>> kept;
    return kept;
}

// Table -1 gives "Game", 0 gives "Character" and 43 gives "Component". There is no range check:
// callers pass indexes already held to -1 to 43, or targets taken from the link table or the
// schema.
const char* Singular(int32_t table) { return kSingularNames[table + 1]; }

// Returns -2 for a field without a row, because -1 already means the game's table. Field 121, for
// example, gives table 4, which Singular turns into "Scene". The first matching row wins.
int32_t LinkTarget(int32_t field) {
    for (const TLinkTarget& link : LinkTargetTable)
        if (link.field == field) return link.table;
    return -2;
}

// Works by name, so a type can be written down ahead of its class: AddTesObjClass uses
// Class("Game") before the loop over the groups has reached that class.
bpType Class(const std::string& name) { return bpType::ClassNamed(name.c_str()); }

// Built as a class type of that name, after which only the kind is changed to enum.
bpType EnumNamed(const char* name) {
    bpType type = bpType::ClassNamed(name);
    type.kind = kTypeEnum;
    return type;
}

// The name is set as an interned symbol on a type already constructed as a struct.
bpType StructNamed(const char* name) {
    bpType type(kTypeStruct);
    type.name = InternSymbol(name);
    return type;
}

// A class type with a single type argument, as in Enumerator or Enumerable of an element.
bpType Generic(const char* name, const bpType& element) {
    bpType type = bpType::ClassNamed(name);
    type.args.push_back(element);
    return type;
}

// The prefix of a table's field names: the game's "Game", else mostly the
// singular name, which the internal name "e" + plural is two longer than.
size_t PrefixLength(int32_t table, const char* internalName) {
    // The exceptions fall into two groups. Tables 24 to 26 are ActiveText, ActiveAction and
    // ActiveAnimation, where the length is that of the name without "Active": 4, 6 and 9. Tables
    // 27, 31 and 37 are CommentSetEntry, InterfaceClass and AudioBus, with the full singular
    // length of 15, 14 and 8.
    switch (table) {
    case kGameTable: return 4;
    case 24: return 4;
    case 25: return 6;
    case 26: return 9;
    case 27: return 15;
    case 31: return 14;
    case 37: return 8;
    // An internal name eButtons would give 8 - 2 = 6, the length of "Button". The game's group has
    // an empty name, for which the subtraction would wrap around, so its case has to come before
    // this one.
    default: return std::string(internalName).size() - 2;
    }
}

// Lets several steps add members to one class: the first call for a name creates and registers it,
// and later calls get the same object. A slot that exists but holds null is treated as missing and
// is filled.
ClassDef* FindOrMakeClass(const std::string& name) {
    const int16_t symbol = InternSymbol(name);
    if (ClassDef** found = BuiltinClassTable().Find(symbol); found && *found) return *found;
    auto* made = new ClassDef();
    TableKept().emplace_back(made);
    made->name = symbol;
    BuiltinClassTable().FindOrInsert(symbol) = made;
    return made;
}

// Declares one native function on a class and returns it, so that a caller can set further fields
// such as tableIndex or virtualKind. It appends without looking for an earlier function of that
// name; two calls with the same name make two overloads.
FunctionDef* Native(ClassDef& owner, const char* name, const std::vector<bpType>& params, const bpType& result,
                    bool isStatic, void* entry) {
    auto* function = new FunctionDef(InternSymbol(name), entry, result);
    function->type = bpType(kTypeFuncPtr);
    // The signature is one list with the result last: an Add taking an element and returning
    // nothing becomes {element, VoidType}. A function without parameters still has one entry.
    function->type.args = params;
    function->type.args.push_back(result);
    function->isStatic = isStatic ? 1 : 0;
    function->functionKind = isStatic ? kFunctionPlain : kFunctionNativeMethod;
    function->owner = &owner;
    owner.methods.push_back(function);
    return function;
}

// The accessors of one field type, shared by every field of the type.
struct TAccessors {
    // Both entries are untyped addresses; the field's type code is what tells which signature
    // stands behind them.
    void* getter;
    void* setter;
};

// Natives are stored as void*, whatever their signature. The parameter is a function pointer of
// deduced type, so passing anything but a function does not compile.
template <class F> void* Entry(F* function) { return reinterpret_cast<void*>(function); }

// The types this runtime reads and writes; the others fail saying so.
TAccessors BuiltAccessors(int32_t typeCode) {
    using namespace gameschema;
    // The cases must cover each type code that PropertyType accepts. The two switches are
    // separate, and a code added only there would get the failing stubs that AccessorsOf makes.
    // StringList and PathList share one pair because both are arrays of strings to a script.
    switch (typeCode) {
    case Bool: return {Entry(&FieldGetBool), Entry(&FieldSetBool)};
    case Int: return {Entry(&FieldGetInt), Entry(&FieldSetInt)};
    case String: return {Entry(&FieldGetString), Entry(&FieldSetString)};
    case Float: return {Entry(&FieldGetFloat), Entry(&FieldSetFloat)};
    case StringList:
    case PathList: return {Entry(&FieldGetStrings), Entry(&FieldSetStrings)};
    case IntList: return {Entry(&FieldGetInts), Entry(&FieldSetInts)};
    case FloatList: return {Entry(&FieldGetFloats), Entry(&FieldSetFloats)};
    case PointList: return {Entry(&FieldGetPoints), Entry(&FieldSetPoints)};
    case RectList: return {Entry(&FieldGetRects), Entry(&FieldSetRects)};
    case BoolList: return {Entry(&FieldGetBools), Entry(&FieldSetBools)};
    case Point: return {Entry(&FieldGetPoint), Entry(&FieldSetPoint)};
    case Rect: return {Entry(&FieldGetRect), Entry(&FieldSetRect)};
    case Path: return {Entry(&FieldGetPath), Entry(&FieldSetPath)};
    case Sprite: return {Entry(&FieldGetSprite), Entry(&FieldSetSprite)};
    case SpriteList: return {Entry(&FieldGetSprites), Entry(&FieldSetSprites)};
    case RecordList: return {Entry(&FieldGetRecords), Entry(&FieldSetRecords)};
    case Link: return {Entry(&FieldGetLink), Entry(&FieldSetLink)};
    case LinkList: return {Entry(&FieldGetLinks), Entry(&RuntimeNative<&FieldSetLinks>::Entry)};
    // A null getter is the signal to AccessorsOf that this type has no natives.
    default: return {nullptr, nullptr};
    }
}

TAccessors AccessorsOf(int32_t typeCode) {
    // One slot per type code, so a code must lie in 0 to 20; it is used as the index unchecked.
    // Slots start empty and are filled when the first field of their type is declared.
    static std::vector<TAccessors> accessors(21, TAccessors{nullptr, nullptr});
    TAccessors& found = accessors[static_cast<size_t>(typeCode)];
    // A null getter means here that the slot was not looked up yet, and after this line that the
    // type has no accessors. The stubs set below are stored too, so they are made once per type.
    if (!found.getter) found = BuiltAccessors(typeCode);
    if (!found.getter) {
        const std::string code = std::to_string(typeCode);
        found.getter = NotBuiltNative(("TesObj field getter of type " + code).c_str());
        found.setter = NotBuiltNative(("TesObj field setter of type " + code).c_str());
    }
    return found;
}

// The property type of a field by its type code; false for the codes that
// declare no property.
bool PropertyType(const gameschema::FieldRow& field, const std::string& shortName, bpType& type) {
    using namespace gameschema;
    // Decides what a script sees, while AccessorsOf decides how the value is moved; both start
    // from field.type.
    switch (field.type) {
    case Bool: type = BoolType; return true;
    // Field 179 is shown as ActionCommand but keeps the accessors of Int, since those are chosen
    // by the type code alone.
    case Int: type = field.id == kActionPartCommandField ? EnumNamed("ActionCommand") : IntType; return true;
    case String: type = StringType; return true;
    case Path: type = StructNamed("path"); return true;
    case Float: type = FloatType; return true;
    case RectList: type = bpType(kTypeArray, StructNamed("rect")); return true;
    case SpriteList: type = bpType(kTypeArray, StructNamed("sprite")); return true;
    case PointList: type = bpType(kTypeArray, StructNamed("point")); return true;
    case StringList:
    case PathList: type = bpType(kTypeArray, StringType); return true;
    case IntList: type = bpType(kTypeArray, IntType); return true;
    case FloatList: type = bpType(kTypeArray, FloatType); return true;
    case Point: type = StructNamed("point"); return true;
    case Rect: type = StructNamed("rect"); return true;
    case Sprite: type = StructNamed("sprite"); return true;
    case Link: {
        // The target comes from LinkTargetTable and not from the schema row. Field 303 maps to
        // table 0 and so has type Character; a field without a row gives -2 and falls back to the
        // general TesObj.
        const int32_t target = LinkTarget(field.id);
        type = Class(target >= -1 ? Singular(target) : "TesObj");
        return true;
    }
    // Unlike a single link, a link list takes its target from the row itself: target 0 gives
    // "CharacterList", and a negative one gives "TesObjList". The names must agree with those
    // AddListClass builds.
    case LinkList: type = Class(field.target >= 0 ? std::string(Singular(field.target)) + "List" : "TesObjList");
        return true;
    case RecordList: type = bpType(kTypeArray, StructNamed("text")); return true;
    case BoolList: type = bpType(kTypeArray, BoolType); return true;
    default: (void)shortName; return false;
    }
}

std::string ShortName(const gameschema::FieldRow& field, size_t prefix) {
    // The cut is limited to the name's length because substr throws when it starts beyond the end;
    // a name shorter than the prefix becomes empty.
    std::string name = std::string(field.name).substr(std::min(prefix, std::string(field.name).size()));
    // TesObj itself declares Remove, Id and Name, and every table class derives from it, so fields
    // that would shorten to these get names of their own. A String field CharacterName with prefix
    // 9 is cut to "Name" and becomes "NameField"; a Link field cut to the same word becomes
    // "NameLink".
    if (name == "Remove") return "PartRemoved";
    if (field.type == gameschema::String && name == "Id") return "GameId";
    if (field.type == gameschema::String && name == "Name") return "NameField";
    if (field.type == gameschema::Link && name == "Name") return "NameLink";
    return name;
}

void AddFieldProperty(ClassDef& owner, const gameschema::FieldRow& field, size_t prefix) {
    const std::string name = ShortName(field, prefix);
    bpType type;
    // A type without a script form adds no property here, though its field still gets its value in
    // TesField from the caller.
    if (!PropertyType(field, name, type)) return;
    auto* property = new FieldDef();
    property->owner = &owner;
    property->name = InternSymbol(name);
    property->type = type;
    const TAccessors accessors = AccessorsOf(field.type);
    property->nativeGetter = accessors.getter;
    property->nativeSetter = accessors.setter;
    property->isInstance = 1;
    // Holds the field's id and not a table number, despite its name. Accessors are shared by all
    // fields of a type, so this id is what sets one property apart from another.
    property->tableIndex = field.id;
    owner.fields.push_back(property);
}

// Makes the class through which scripts reach a whole table by name, by position or by
// enumeration. Its functions are static, as there is no collection object to call them on. The
// internal name loses its first letter, so it must not be empty.
ClassDef* AddCollectionClass(int32_t table, const char* internalName) {
    ClassDef* collection = FindOrMakeClass(std::string(internalName).substr(1));
    const bpType element = Class(Singular(table));
    const TCollectionNatives natives = CollectionNatives(table);
    // The braces evaluate their elements from left to right, so the methods are added in the order
    // written. Each one is then marked with the table it serves, because here tableIndex does hold
    // a table.
    for (FunctionDef* made :
         {Native(*collection, "Index", {StringType}, element, true, natives.indexByName),
          Native(*collection, "Len", {}, IntType, true, natives.length),
          Native(*collection, "Index", {IntType}, element, true, natives.indexByPosition),
          Native(*collection, "GetEnumerator", {}, Generic("Enumerator", element), true, natives.enumerate)})
        made->tableIndex = table;
    return collection;
}

// The list classes share their natives with TesObjList; GetEnumerator
// enumerates the links in list order.
void AddListMembers(ClassDef& list, const bpType& element) {
    // The same entries serve every element type; only the declared signatures differ from list to
    // list. This has to run once per class, since the base and the methods are appended without a
    // check.
    void* const add = Entry(&TesLinksAdd);
    void* const remove = Entry(&TesLinksRemove);
    void* const length = Entry(&TesLinksLen);
    void* const toArray = Entry(&TesLinksToArray);
    void* const enumerate = Entry(&TesLinksGetEnumerator);
    list.isSealed = 1;
    list.bases.push_back(Generic("Enumerable", element));
    Native(list, "Add", {element}, VoidType, false, add);
    Native(list, "Remove", {element}, VoidType, false, remove);
    // The two Index forms are chosen between with the receiver first, as
    // every overloaded method's signature starts.
    const bpType self = Class(SymbolName(list.name));
    Native(list, "Index", {self, IntType}, element, false, Entry(&TesLinksIndex));
    Native(list, "Index", {self, StringType}, element, false, Entry(&TesLinksIndexByName));
    Native(list, "Len", {}, IntType, false, length);
    Native(list, "ToArray", {}, bpType(kTypeArray, element), false, toArray);
    // The only list method that gets a virtualKind. It is set on the function Native returns.
    Native(list, "GetEnumerator", {}, Generic("Enumerator", element), false, enumerate)->virtualKind = 2;
    // A list is one object: == and != compare the references and = stores
    // one (object's codes), so a missing list compares with null and a list
    // variable takes another list or null.
    Native(list, "Eq", {self}, BoolType, false, reinterpret_cast<void*>(uintptr_t{92}));
    // The number takes the place of a function address, as for Eq and Assign, so this entry must
    // not be called as a pointer. The parameter is the other list, not the receiver: only
    // overloaded methods spell the receiver out.
    Native(list, "Neq", {self}, BoolType, false, reinterpret_cast<void*>(uintptr_t{93}));
    Native(list, "Assign", {self}, VoidType, false, reinterpret_cast<void*>(uintptr_t{90}));
}

// A new unbound list of the objects of an array of wrappers.
void AddArrayConstructor(ClassDef& list, const bpType& element) {
    const bpType self = Class(SymbolName(list.name));
    // Built by hand because Native would add it to the methods, while constructors hang on the
    // class in a list of their own.
    auto* constructor = new FunctionDef(int16_t{0}, Entry(&TesLinksFromArray), self);
    constructor->type = bpType(kTypeFuncPtr);
    // One parameter, the array, followed by the result, which is the list type itself.
    constructor->type.args = {bpType(kTypeArray, element), self};
    constructor->functionKind = kFunctionConstructor;
    constructor->owner = &list;
    // Replaces whatever constructor list the class had, so this is the class's sole constructor.
    // The node carries the class's name because the function was created with symbol 0.
    list.constructors = new OverloadNode(constructor);
    list.constructors->name = list.name;
}

// The list class is named after the singular form, as CharacterList for table 0, while the
// collection class uses the plural internal name; the two never share a definition.
void AddListClass(int32_t table) {
    ClassDef* list = FindOrMakeClass(std::string(Singular(table)) + "List");
    const bpType element = Class(Singular(table));
    AddArrayConstructor(*list, element);
    AddListMembers(*list, element);
}

// Runs parallel to the values of TesField: RegisterDataTableClasses appends one entry to each in
// the same step. A position here is therefore the order of declaration, not the field's id.
std::vector<TTesFieldEntry>& FieldEntries() {
    static std::vector<TTesFieldEntry> entries;
    return entries;
}

// Has 43 + 2 = 45 slots, reached by table + 1. A slot stays null when the schema has no group for
// its table. The vector is never resized, so the pointer handed to SetDataObjectClasses remains
// valid.
std::vector<ClassDef*>& TableClasses() {
    static std::vector<ClassDef*> classes(kLastTable + 2, nullptr);
    return classes;
}

// The wrapper of a data object that every table class derives from; its
// members' natives come with the wrapper.
void AddReadOnlyProperty(ClassDef& owner, const char* name, const bpType& type, void* getter) {
    // The property is always put last in owner.fields, which AddDialogMembers relies on when it
    // turns one into a writable property. It is an instance member; static properties are built
    // separately.
    auto* property = new FieldDef();
    property->owner = &owner;
    property->name = InternSymbol(name);
    property->type = type;
    property->nativeGetter = getter;
    property->isReadOnly = 1;
    property->isInstance = 1;
    owner.fields.push_back(property);
}

// The game window's statics of Tes: the cursor (as System's) and the
// display rectangle, and the execution of the object under the cursor.
void AddTesWindowStatics(ClassDef& tes) {
    Native(tes, "ExecuteObject", {}, VoidType, true, Entry(&TesExecuteObject));
    // The main loop's delayed calls and value tweens of a function value.
    bpType plainCall(kTypeFunc), valueCall(kTypeFunc);
    // Function types follow the same rule as signatures, with the result last: plainCall takes
    // nothing, and valueCall takes one float. Neither returns a value.
    plainCall.args = {VoidType};
    valueCall.args = {FloatType, VoidType};
    Native(tes, "SetDelay", {FloatType, plainCall}, VoidType, true, Entry(&TesSetDelay));
    Native(tes, "Tween", {FloatType, FloatType, FloatType, EnumNamed("Ease"), valueCall}, VoidType, true,
           Entry(&TesTween));
    Native(tes, "Debug", {Class("object")}, VoidType, true, Entry(&TesDebug));
    const bpType event = EnumNamed("CreateEventType"), at = StructNamed("point");
    Native(tes, "CreateEvent", {event}, VoidType, true, Entry(&TesCreateEvent));
    // The overloads of CreateEvent are static, so their parameter lists start with the event and
    // not with a receiver as those of instance methods do.
    Native(tes, "CreateEvent", {event, at}, VoidType, true, Entry(&TesCreateEventAt));
    Native(tes, "CreateEvent", {event, at, IntType, IntType}, VoidType, true, Entry(&TesCreateEventWith));
    const struct {
        const char* name;
        bpType type;
        void* getter;
        void* setter;
    } kStatics[] = {{"CursorPos", StructNamed("point"), Entry(&OrlinGetCursorPos), Entry(&OrlinSetCursorPos)},
                    {"DisplayResolution", StructNamed("rect"), Entry(&OrlinGetDisplayResolution), nullptr},
                    {"SystemLanguage", StringType, Entry(&TesGetSystemLanguage), nullptr},
                    {"SystemLanguageCode", StringType, Entry(&TesGetSystemLanguageCode), nullptr},
                    {"Platform", StringType, Entry(&TesGetPlatform), nullptr}};
    for (const auto& entry : kStatics) {
        auto* property = new FieldDef();
        property->owner = &tes;
        property->name = InternSymbol(entry.name);
        property->type = entry.type;
        property->nativeGetter = entry.getter;
        property->nativeSetter = entry.setter;
        // Whether the property is read-only follows from the missing setter, so the two cannot
        // disagree: CursorPos can be written, while the other four cannot.
        property->isReadOnly = entry.setter != nullptr ? 0 : 1;
        property->isStatic = 1;
        tes.fields.push_back(property);
    }
}

void AddTesObjClass() {
    // Sets up the common base of all table classes before any of them is made, together with the
    // static class Tes.
    ClassDef* wrapper = FindOrMakeClass("TesObj");
    // A counted script object like any other: held, assigned and passed as
    // "object".
    if (wrapper->bases.empty()) wrapper->bases.push_back(bpType::ClassNamed("object"));
    const struct {
        const char* name;
        bpType type;
        void* getter;
    } kProperties[] = {{"Name", StringType, Entry(&TesObjGetName)},
                       {"Id", IntType, Entry(&TesObjGetId)},
                       {"TableId", IntType, Entry(&TesObjGetTableId)},
                       {"Parent", Class("TesObj"), Entry(&TesObjGetParent)},
                       {"ParentField", EnumNamed("TesField"), Entry(&TesObjGetParentField)},
                       {"EntityId", IntType, Entry(&TesObjGetEntityId)},
                       {"IsEmpty", BoolType, Entry(&TesObjGetIsEmpty)}};
    // These are answered by the wrapper itself and not by a schema field, so no tableIndex is set
    // for them.
    for (const auto& entry : kProperties) AddReadOnlyProperty(*wrapper, entry.name, entry.type, entry.getter);
    ClassDef* tes = FindOrMakeClass("Tes");
    // GetGame() and the property Game below share one native and give the same answer.
    Native(*tes, "GetGame", {}, Class("Game"), true, Entry(&TesGetGame));
    AddTesWindowStatics(*tes);
    // Tes.Game and the engine's handler lists (made on first read).
    const struct {
        const char* name;
        bpType type;
        void* getter;
    } kStatics[] = {{"Game", Class("Game"), Entry(&TesGetGame)},
                    {"MainLoop", StructNamed("EventHandler"), Entry(&TesGetMainLoop)},
                    {"IIEvent", StructNamed("IIEventHandler"), Entry(&TesGetIIEvent)}};
    for (const auto& entry : kStatics) {
        auto* property = new FieldDef();
        property->owner = tes;
        property->name = InternSymbol(entry.name);
        property->type = entry.type;
        property->nativeGetter = entry.getter;
        property->isReadOnly = 1;
        property->isStatic = 1;
        tes->fields.push_back(property);
    }
    // The parameter is the object compared with. Table classes derive from TesObj and so take over
    // these operators, unlike the lists, which declare their own.
    Native(*wrapper, "Eq", {Class("TesObj")}, BoolType, false, Entry(&TesObjEq));
    Native(*wrapper, "Neq", {Class("TesObj")}, BoolType, false, Entry(&TesObjNeq));
    Native(*wrapper, "ToString", {}, StringType, false, Entry(&TesObjToString));
    Native(*wrapper, "AddListener", {Class("TessarlineListener")}, VoidType, false, Entry(&TesObjAddListener));
    Native(*wrapper, "RemoveListener", {Class("TessarlineListener")}, VoidType, false, Entry(&TesObjRemoveListener));
    // TesObjPtr is a struct in signatures, but the function is hung on a class of that name as a
    // static that takes the pointer as its argument.
    Native(*FindOrMakeClass("TesObjPtr"), "GetObj", {StructNamed("TesObjPtr")}, Class("TesObj"), true,
           Entry(&TesObjPtrGetObj));
}

// The engine's object services on a wrapper: field tweens, copies, created
// and removed objects.
void AddTesObjServices() {
    // Finds the class that AddTesObjClass made and adds to it; the two calls work on one
    // definition.
    ClassDef* wrapper = FindOrMakeClass("TesObj");
    const bpType self = Class("TesObj"), field = EnumNamed("TesField"), ease = EnumNamed("Ease");
    // Overloads are chosen with the receiver among the arguments.
    Native(*wrapper, "To", {self, field, StructNamed("point"), FloatType, ease}, VoidType, false,
           Entry(&TesObjToPoint));
    // The three forms of To differ only in the type of the target value, in third place after the
    // receiver and the field; that type is all that selects between them.
    Native(*wrapper, "To", {self, field, IntType, FloatType, ease}, VoidType, false, Entry(&TesObjToInt));
    Native(*wrapper, "To", {self, field, FloatType, FloatType, ease}, VoidType, false, Entry(&TesObjToFloat));
    Native(*wrapper, "Duplicate", {StringType}, Class("TesObj"), false,
           Entry(&RuntimeNative<&TesObjDuplicate>::Entry));
    // The result is declared as the general TesObj, because the signature cannot tell which table
    // the field given at run time leads to.
    Native(*wrapper, "Create", {field, StringType}, Class("TesObj"), false,
           Entry(&RuntimeNative<&TesObjCreate>::Entry));
    Native(*wrapper, "Remove", {}, VoidType, false, Entry(&TesObjRemove));
}

// What the character's running instance answers.
void AddCharacterMembers() {
    // The table loop has already made this class and given it its schema fields; these two
    // properties are added to the same definition. They have a getter only, so a script cannot
    // assign them.
    ClassDef* character = FindOrMakeClass("Character");
    AddReadOnlyProperty(*character, "TextPosition", StructNamed("point"), Entry(&CharacterGetTextPosition));
    AddReadOnlyProperty(*character, "CurrentAnimation", Class("ActiveAnimation"),
                        Entry(&CharacterGetCurrentAnimation));
}

// A running animation's current picture.
void AddActiveAnimationMembers() {
    ClassDef* active = FindOrMakeClass("ActiveAnimation");
    // Declared as methods and not as properties, so a script calls them with parentheses.
    Native(*active, "GetSize", {}, StructNamed("point"), false, Entry(&ActiveAnimationGetSize));
    Native(*active, "GetInnerSize", {}, StructNamed("rect"), false, Entry(&ActiveAnimationGetInnerSize));
    Native(*active, "GetCurrentSprite", {}, StructNamed("sprite"), false, Entry(&ActiveAnimationGetCurrentSprite));
}

// A font object's font in the font manager.
void AddFontMembers() {
    ClassDef* font = FindOrMakeClass("Font");
    Native(*font, "Dimension", {StringType}, StructNamed("point"), false, Entry(&FontDimension));
    Native(*font, "Draw", {StringType, StructNamed("point"), FloatType}, VoidType, false, Entry(&FontDraw));
    AddReadOnlyProperty(*font, "LineHeight", IntType, Entry(&FontGetLineHeight));
    // Written out in full because AddReadOnlyProperty marks its properties as instance members,
    // and Current is asked of the class Font and not of one font.
    auto* current = new FieldDef();
    current->owner = font;
    current->name = InternSymbol("Current");
    current->type = Class("Font");
    current->nativeGetter = Entry(&FontGetCurrent);
    current->isReadOnly = 1;
    current->isStatic = 1;
    font->fields.push_back(current);
}

// A text object's entry in the game's standard language.
void AddTextMembers() {
    ClassDef* text = FindOrMakeClass("Text");
    // Text and sound are pairs of methods, a getter without parameters and a setter taking one
    // string, so neither takes up a property name on the class.
    Native(*text, "GetText", {}, StringType, false, Entry(&TextObjectGetText));
    Native(*text, "GetSound", {}, StringType, false, Entry(&TextObjectGetSound));
    Native(*text, "SetText", {StringType}, VoidType, false, Entry(&TextObjectSetText));
    Native(*text, "SetSound", {StringType}, VoidType, false, Entry(&TextObjectSetSound));
}

// Actions and animations started and stopped by the running game.
void AddRunningObjectMembers() {
    ClassDef* action = FindOrMakeClass("Action");
    // Start and Stop have one form each here, so the receiver is left out of the signature;
    // Animation below has two forms of Start and has to name it.
    Native(*action, "Start", {}, VoidType, false, Entry(&ActionStart));
    Native(*action, "Stop", {}, VoidType, false, Entry(&ActionStop));
    Native(*action, "GetActiveAction", {}, Class("ActiveAction"), false, Entry(&ActionGetActiveAction));
    AddReadOnlyProperty(*action, "IsRunning", BoolType, Entry(&ActionIsRunning));
    ClassDef* animation = FindOrMakeClass("Animation");
    const bpType self = Class("Animation");
    // Overloads are chosen with the receiver among the arguments.
    Native(*animation, "Start", {self}, VoidType, false, Entry(&AnimationStart));
    // Selected when a script passes a bool. It has a native of its own, so the plain form above
    // needs no default argument.
    Native(*animation, "Start", {self, BoolType}, VoidType, false, Entry(&AnimationStartReversed));
    Native(*animation, "Stop", {}, VoidType, false, Entry(&AnimationStop));
}

// The game's dialog-option display, reached through any Dialog object.
void AddDialogMembers() {
    ClassDef* dialog = FindOrMakeClass("Dialog");
    const struct {
        const char* name;
        void* getter;
        void* setter;
    } kProperties[] = {{"CurrentOption", Entry(&DialogGetCurrentOption), Entry(&DialogSetCurrentOption)},
                       {"ScrollPosition", Entry(&DialogGetScrollPosition), Entry(&DialogSetScrollPosition)}};
    for (const auto& entry : kProperties) {
        AddReadOnlyProperty(*dialog, entry.name, IntType, entry.getter);
        // back() is the property just added, so this must follow directly on AddReadOnlyProperty.
        // The setter and the cleared flag belong together, as the helper leaves a property marked
        // read-only.
        dialog->fields.back()->nativeSetter = entry.setter;
        dialog->fields.back()->isReadOnly = 0;
    }
    // Stays read-only: a script can move between options and scroll but cannot set how many there
    // are.
    AddReadOnlyProperty(*dialog, "OptionCount", IntType, Entry(&DialogGetOptionCount));
    Native(*dialog, "SelectOption", {}, VoidType, false, Entry(&DialogSelectOption));
}

// A curve object's shape at a parameter.
void AddCurveMembers() {
    ClassDef* curve = FindOrMakeClass("Curve");
    // The parameter is a double in all three methods, while CurveDirection returns a float.
    const bpType t(kTypeDouble);
    Native(*curve, "CurveAt", {t}, StructNamed("point"), false, Entry(&CurveGetAt));
    Native(*curve, "CurveDirection", {t}, FloatType, false, Entry(&CurveGetDirection));
    Native(*curve, "CurveDerivate", {t}, StructNamed("vec2"), false, Entry(&CurveGetDerivate));
}

// Holds the singular names of the tables that got a class, "Game" among them. Collection classes,
// list classes and TesObj are not in it.
std::unordered_set<std::string>& TableClassNames() {
    static std::unordered_set<std::string> names;
    return names;
}

} // namespace

// Builds all definitions in a fixed order: the base class, the tables with their fields, the extra
// members, then the declaration checks. The work sits in the initialiser of a local static, so it
// runs once and later calls do nothing. Nothing reached from inside may call this function again,
// because C++ leaves re-entering such an initialiser undefined.
void RegisterDataTableClasses() {
    static const bool registered = [] {
        AddTesObjClass();
        AddTesObjServices();
        auto* fields = new EnumDef();
        TableKept().emplace_back(fields);
        fields->name = InternSymbol("TesField");
        // Registered under its name before the loop fills in the values; the entries are added to
        // the same object.
        GameEnumTable().FindOrInsert(fields->name) = fields;
        std::vector<ClassDef*> made, collections;
        for (const gameschema::GroupRow& group : gameschema::Groups()) {
            // An empty table name marks the game's own group, whatever its tableIndex says.
            const int32_t table = group.tableName[0] ? group.tableIndex : kGameTable;
            // This test keeps the later uses of table in range: Singular and the slot table + 1
            // rely on it.
            if (table < kGameTable || table > kLastTable) continue;
            ClassDef* owner = FindOrMakeClass(Singular(table));
            // The base is appended without a check, so the loop relies on one group per table.
            owner->bases.push_back(bpType::ClassNamed("TesObj"));
            TableClasses()[static_cast<size_t>(table + 1)] = owner;
            TableClassNames().insert(Singular(table));
            made.push_back(owner);
            const size_t prefix = PrefixLength(table, group.tableName);
            for (const gameschema::FieldRow& field : group.fields) {
                // Every field gets a value here, even one whose type declares no property, so that
                // TesField stays complete and in step with FieldEntries.
                fields->entries.push_back(EnumValueEntry::Native(field.name, static_cast<uint32_t>(field.id)));
                FieldEntries().push_back({table, field.type});
                AddFieldProperty(*owner, field, prefix);
            }
            // The game has neither a collection nor a list class. Its empty internal name could
            // not go through AddCollectionClass either, where substr(1) would throw.
            if (table == kGameTable) continue;
            collections.push_back(AddCollectionClass(table, group.tableName));
            AddListClass(table);
        }
        // From here on the classes of the loop are extended by name. This has to come before the
        // checks below, so that they see the finished classes.
        AddCharacterMembers();
        AddActiveAnimationMembers();
        AddFontMembers();
        AddTextMembers();
        AddRunningObjectMembers();
        // Names TesObjList, whose members are added a few lines further down; the type needs only
        // the name.
        AddReadOnlyProperty(*FindOrMakeClass("Scene"), "ActiveObjects", Class("TesObjList"),
                            Entry(&SceneGetActiveObjects));
        AddDialogMembers();
        AddCurveMembers();
        // The untyped list, which PropertyType names for link lists without a target table. No
        // group yields it, so it is built here with TesObj as its element.
        ClassDef* anyList = FindOrMakeClass("TesObjList");
        AddArrayConstructor(*anyList, bpType::ClassNamed("TesObj"));
        AddListMembers(*anyList, bpType::ClassNamed("TesObj"));
        RegisterBehaviourAttachment();
        DeclareTextHookLists();
        CompileContext context;
        context.isLibraryUnit = true;
        // TesObj goes first because every table class names it as its base, and all checks share
        // the one context marked as a library unit.
        FindOrMakeClass("TesObj")->CheckDeclaration(context);
        FindOrMakeClass("Tes")->CheckDeclaration(context);
        for (ClassDef* owner : made) owner->CheckDeclaration(context);
        for (ClassDef* owner : collections) owner->CheckDeclaration(context);
        // Passes 45 slots with the game in slot 0, so a reader of the array has to add 1 to a
        // table index and expect null for tables without a group.
        SetDataObjectClasses(TableClasses().data(), int32_t(TableClasses().size()), FindOrMakeClass("TesObj"));
        return true;
    }();
    (void)registered;
}

// Empty until RegisterDataTableClasses has run, like the other lookups below.
const std::vector<TTesFieldEntry>& TesFieldEntries() { return FieldEntries(); }

// Gives null for an index outside -1 to 43, for a table without a group, and for any table before
// registration.
ClassDef* DataTableClass(int32_t table) {
    return table >= kGameTable && table <= kLastTable ? TableClasses()[static_cast<size_t>(table + 1)] : nullptr;
}

const std::unordered_set<std::string>& DataTableClassNames() { return TableClassNames(); }
