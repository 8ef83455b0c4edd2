// The class index as the registration walks it: the classes in stored
// order, every list ended by its empty record, every type a table index,
// overloads kept in record order with their inline codes, and Math declared
// under its members' exact names.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/ir/Mir.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A missing class is recorded as a failure, but the caller still gets a record to read. Its list
// pointers are null, which is why the helpers below test the pointer as well as the name.
const NativeClassInfo& IndexEntry(const char* name) {
    const NativeClassInfo* entry = FindNativeClass(name);
    EXPECT_NE(entry, nullptr) << name;
    // It is static because the function returns a reference, which must stay valid after the call.
    static const NativeClassInfo none{};
    return entry ? *entry : none;
}

// Collects the records in stored order, either all of them or those of one name. An index into the
// result is therefore the overload's place when a name is given, and the place in the whole class
// when not.
std::vector<const NativeMethodInfo*> IndexMethods(const char* owner, const char* name = nullptr) {
    std::vector<const NativeMethodInfo*> found;
    for (const NativeMethodInfo* m = IndexEntry(owner).methods; m && m->name; ++m)
        if (!name || std::strcmp(m->name, name) == 0) found.push_back(m);
    return found;
}

// Gives the type index of each parameter up to the record without text. The result type is not
// among them, and a method without parameters gives an empty list.
std::vector<int32_t> RecordTypes(const NativeMethodInfo& record) {
    std::vector<int32_t> types;
    for (const NativeParamInfo* p = record.params; p && p->text; ++p) types.push_back(p->type);
    return types;
}

// Null means that the class has no such property, which the text test uses to show that one is
// absent.
const NativePropertyInfo* IndexProperty(const char* owner, const char* name) {
    for (const NativePropertyInfo* p = IndexEntry(owner).properties; p && p->name; ++p)
        if (std::strcmp(p->name, name) == 0) return p;
    return nullptr;
}

TEST(NativeClassTable, HoldsTheClassesInStoredOrderWithEndedLists) {
    const std::span<const NativeClassInfo> classes = NativeClassTable();
    // The places below are read by index, so the size is settled before them.
    ASSERT_EQ(classes.size(), kNativeClassCount);
    const struct {
        size_t index;
        const char* name;
    } kPlaces[] = {{0, "string"}, {3, "int"},       {8, "Math"},        {17, "range"},        {28, "Tween"},
                   {29, "H_TesObj"}, {43, "Picture"}, {46, "JsonObject"}, {49, "DynLib"},      {52, "b2Body"},
                   {66, "b2ContactFilter"}, {75, "GameBehaviour"}, {82, "EditorPlugin"}, {90, "ActionPartConfig"}};
    for (const auto& place : kPlaces) EXPECT_STREQ(classes[place.index].name, place.name);
    for (const NativeClassInfo& entry : classes) {
        SCOPED_TRACE(entry.name);
        // The registration steps through a list until a record has no name, so even a class
        // without methods needs a list to point to.
        ASSERT_NE(entry.methods, nullptr) << "an empty list still has its end record";
        ASSERT_NE(entry.properties, nullptr);
        ASSERT_NE(entry.fields, nullptr);
    }
    // JsonObject has neither methods nor properties: the first record of each list is already the
    // end.
    EXPECT_EQ(IndexEntry("JsonObject").methods[0].name, nullptr);
    EXPECT_EQ(IndexEntry("JsonObject").properties[0].name, nullptr);
    EXPECT_STREQ(IndexEntry("JsonObject").base, "object");
    EXPECT_EQ(IndexEntry("b2World").nativePointer, 1);
    EXPECT_EQ(IndexEntry("b2QueryCallback").callbackInterface, 1);
    EXPECT_EQ(IndexEntry("mat4").size, 64);
}

TEST(NativeClassTable, EveryRecordNamesTableTypesAndAnEntry) {
    for (const NativeClassInfo& entry : NativeClassTable()) {
        for (const NativeMethodInfo* m = entry.methods; m->name; ++m) {
            SCOPED_TRACE(std::string(entry.name) + "::" + m->name);
            EXPECT_GE(m->resultType, 0);
            for (int32_t type : RecordTypes(*m)) EXPECT_GE(type, 0);
            // The entry is a number that holds either an address or an operation code. Zero would
            // be neither.
            EXPECT_NE(m->entry, 0u);
        }
        for (const NativePropertyInfo* p = entry.properties; p->name; ++p) {
            SCOPED_TRACE(std::string(entry.name) + "::" + p->name);
            EXPECT_GE(p->type, 0);
            EXPECT_NE(p->getter, nullptr);
            // The condition covers both halves of the test: the flag is 1 only if the class has a
            // base and the property is not static. For a static property or a class without a base
            // it is 0.
            EXPECT_EQ(p->objectReceiver, entry.base && !p->isStatic ? 1 : 0);
        }
        for (const NativeFieldInfo* f = entry.fields; f->name; ++f) EXPECT_GE(f->type, 0) << entry.name;
    }
}

TEST(NativeClassTable, MemberCountsOfTheValueClasses) {
    const struct {
        const char* owner;
        size_t methods;
    } kCounts[] = {{"int", 36}, {"long", 36}, {"float", 24}, {"double", 21}, {"bool", 7}, {"char", 7},
                   {"vec2", 32}, {"vec3", 28}, {"vec4", 27}, {"point", 20}, {"mat4", 20}, {"range", 9}};
    // Overloads count one by one, so "int" reaches 36 with far fewer names. An added or dropped
    // record shows up here before the positions in the next test shift.
    for (const auto& c : kCounts) EXPECT_EQ(IndexMethods(c.owner).size(), c.methods) << c.owner;
    for (const char* owner : {"int", "long"}) {
        SCOPED_TRACE(owner);
        for (const char* name : {"MaxValue", "MinValue"}) {
            const NativePropertyInfo* limit = IndexProperty(owner, name);
            ASSERT_NE(limit, nullptr);
            EXPECT_EQ(limit->isStatic, 1);
            // A limit is a constant of the type, so it is static and has no setter.
            EXPECT_EQ(limit->setter, nullptr);
        }
    }
}

TEST(NativeClassTable, OperatorsCarryTheirInlineCodes) {
    const struct {
        const char* owner;
        // The place among all methods of the class, not among the overloads of the name.
        size_t index;
        const char* name;
        // Either a MIR instruction or a number above 1000. Adding shows why the owner matters: int
        // uses the 32-bit MIR_ADDS and long the 64-bit MIR_ADD at the same place 13.
        uint64_t code;
    } kCodes[] = {
        {"int", 0, "Init", MIR_F2I},  {"int", 2, "Init", 1001},    {"long", 2, "Init", MIR_EXT32},
        {"int", 13, "Add", MIR_ADDS}, {"long", 13, "Add", MIR_ADD}, {"int", 18, "Ge", MIR_GTS},
        {"int", 26, "Bnot", 1002},    {"long", 26, "Bnot", 1007},  {"int", 31, "Inc", 1003},
        {"long", 32, "Dec", 1009},    {"float", 8, "ModAssign", 1010}, {"double", 12, "Mod", 1011},
        {"bool", 2, "Not", 1007},     {"bool", 3, "Xor", MIR_XOR},  {"float", 20, "Neg", MIR_FNEG},
    };
    for (const auto& c : kCodes) {
        SCOPED_TRACE(std::string(c.owner) + "::" + c.name);
        const std::vector<const NativeMethodInfo*> methods = IndexMethods(c.owner);
        ASSERT_LT(c.index, methods.size());
        EXPECT_STREQ(methods[c.index]->name, c.name);
        // For an operator the entry field holds the code itself and no address.
        EXPECT_EQ(methods[c.index]->entry, c.code);
    }
    // Inc of int takes a reference, so its type index is that of "ref int" and not of "int".
    EXPECT_EQ(RecordTypes(*IndexMethods("int", "Inc")[0]), std::vector<int32_t>{StaticTypeIndex("ref int")});
    EXPECT_EQ(RecordTypes(*IndexMethods("long", "Inc")[0]), std::vector<int32_t>{StaticTypeIndex("long")})
        << "long's first operand is not declared by reference";
}

TEST(NativeClassTable, TextClassesKeepTheirOverloadsInOrder) {
    const std::vector<const NativeMethodInfo*> inits = IndexMethods("string", "Init");
    // The order is fixed: no argument, a char array, a pointer. In wstring the third constructor
    // takes a string instead, so a place found for one class says nothing about the other.
    ASSERT_EQ(inits.size(), 3u);
    EXPECT_TRUE(RecordTypes(*inits[0]).empty());
    EXPECT_EQ(RecordTypes(*inits[1]), std::vector<int32_t>{StaticTypeIndex("char[]")});
    EXPECT_EQ(RecordTypes(*inits[2]), std::vector<int32_t>{StaticTypeIndex("IntPtr")});
    EXPECT_EQ(RecordTypes(*IndexMethods("wstring", "Init")[2]), std::vector<int32_t>{StaticTypeIndex("string")});
    const std::vector<const NativeMethodInfo*> index = IndexMethods("string", "Index");
    ASSERT_EQ(index.size(), 2u);
    // Entry 0 is the receiver, so the index operand is entry 1. The int overload comes before the
    // range one, both for reading here and for Newindex below.
    EXPECT_EQ(RecordTypes(*index[0])[1], StaticTypeIndex("int"));
    EXPECT_EQ(RecordTypes(*index[1])[1], StaticTypeIndex("range"));
    const std::vector<const NativeMethodInfo*> newindex = IndexMethods("string", "Newindex");
    ASSERT_EQ(newindex.size(), 2u);
    EXPECT_EQ(RecordTypes(*newindex[0])[1], StaticTypeIndex("int"));
    EXPECT_EQ(RecordTypes(*newindex[1])[1], StaticTypeIndex("range"));
    EXPECT_TRUE(IndexMethods("string", "ToString").empty());
    EXPECT_TRUE(IndexMethods("wstring", "Resize").empty());
    // Each text class ends with a method that the other lacks: ToString for wstring and Resize for
    // string.
    EXPECT_STREQ(IndexMethods("wstring").back()->name, "ToString");
    EXPECT_STREQ(IndexMethods("string").back()->name, "Resize");
    EXPECT_EQ(IndexMethods("wstring", "AddAssign").size(), 3u) << "a further AddAssign of a string";
    const NativePropertyInfo* length = IndexProperty("string", "Len");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->setter, nullptr) << "read-only";
    EXPECT_EQ(IndexProperty("wstring", "Sha1"), nullptr);
    const char* const* names = IndexMethods("string", "Substring")[0]->paramNames;
    ASSERT_NE(names, nullptr);
    // The names run in step with the parameters, so "from" stands at 1, behind the receiver.
    EXPECT_STREQ(names[1], "from");
    EXPECT_EQ(IndexMethods("string", "AddAssign")[0]->paramNames, nullptr) << "unnamed parameters stay unnamed";
}

TEST(NativeClassTable, LibraryClassesKeepTheirOverloads) {
    const std::vector<const NativeMethodInfo*> remove = IndexMethods("Graphics", "RemoveDrawFunc");
    ASSERT_EQ(remove.size(), 2u);
    // The overload that removes one function comes before the one without parameters.
    EXPECT_EQ(RecordTypes(*remove[0]), std::vector<int32_t>{StaticTypeIndex("Func<void>")});
    EXPECT_TRUE(RecordTypes(*remove[1]).empty());
    EXPECT_EQ(IndexMethods("Graphics", "ShaderUniform").size(), 9u);
    EXPECT_EQ(IndexMethods("Regex", "Match")[0]->isStatic, 0u);
    // The callback is at 1 because the text index 0 belongs to the receiver of this instance
    // method.
    EXPECT_EQ(RecordTypes(*IndexMethods("Regex", "MatchAll")[0])[1], StaticTypeIndex("Func<Regex, void>"));
    // A picture can be moved but not resized through its properties: Position has a setter and
    // Size has none.
    EXPECT_NE(IndexProperty("Picture", "Position")->setter, nullptr);
    EXPECT_EQ(IndexProperty("Picture", "Size")->setter, nullptr);
    EXPECT_EQ(IndexMethods("Math").size(), 59u);
    EXPECT_EQ(IndexMethods("string", "Split")[0]->resultType, StaticTypeIndex("string[]"))
        << "an array result is no inline code";
    EXPECT_EQ(IndexMethods("range", "ToArray")[0]->resultType, StaticTypeIndex("int[]"));
    EXPECT_EQ(IndexMethods("Math", "MapRangeUmclamped").size(), 1u);
}

// A member without an entry of its own is the runtime's native of its
// qualified name: one of two overloads by its parameter types, a member
// without others by its bare name; one the runtime lacks fails its call.
TEST(NativeClassTable, MembersReachTheRuntimesNativesByName) {
    const struct {
        const char* owner;
        const char* name;
        // Counts only the methods of that name. File::Seek has 0 for the form with one int and 1
        // for the form with two.
        size_t overload;
        const char* native;
    } kBound[] = {
        {"Regex", "Match", 0, "Regex::Match"},
        {"Regex", "Init", 0, "Regex::Init"},
        {"File", "Seek", 0, "File::Seek(int)"},
        {"File", "Seek", 1, "File::Seek(int,int)"},
        {"DateTime", "Init", 1, "DateTime::Init(int,int,int)"},
        {"DateTime", "ToString", 1, "DateTime::ToString(DateTime,string)"},
        {"Picture", "Draw", 0, "Picture::Draw(float,int)"},
        {"Json", "Parse", 0, "Json::Parse"},
    };
    for (const auto& bound : kBound) {
        SCOPED_TRACE(bound.native);
        const std::vector<const NativeMethodInfo*> methods = IndexMethods(bound.owner, bound.name);
        ASSERT_LT(bound.overload, methods.size());
        // The lookup has to succeed first, so that the comparison after it is between real
        // addresses and not against null.
        ASSERT_NE(FindRuntimeNative(bound.native), nullptr);
        EXPECT_EQ(methods[bound.overload]->entry, reinterpret_cast<uint64_t>(FindRuntimeNative(bound.native)));
    }
    // A setter is looked up under the property's name with "=" at the end, and a getter under the
    // bare name.
    EXPECT_EQ(IndexProperty("Picture", "Scale")->setter, FindRuntimeNative("Picture::Scale="));
    EXPECT_EQ(IndexProperty("File", "IsOpened")->getter, FindRuntimeNative("File::IsOpened"));
    const NativeMethodInfo* later = IndexMethods("Network", "DownloadMemory")[0];
    EXPECT_NE(later->entry, 0u);
    EXPECT_NE(later->entry, reinterpret_cast<uint64_t>(FindRuntimeNative("Network::DownloadMemory")));
    EXPECT_NE(IndexMethods("Picture", "Draw")[1]->entry, IndexMethods("Picture", "Draw")[0]->entry)
        << "an overload the runtime lacks is not another overload's native";
}

TEST(NativeClassTable, MathIsDeclaredUnderItsMembersExactNames) {
    // The other tests read the static records. This one needs the classes declared, so it
    // registers the API first.
    RegisterScriptApi();
    ClassDef** math = BuiltinClassTable().Find(InternSymbol("Math"));
    ASSERT_NE(math, nullptr);
    size_t clamps = 0;
    bool mapped = false;
    for (FunctionDef* method : (*math)->methods) {
        // The comparison adds 0 or 1, so this counts the overloads named Clamp.
        clamps += method->name == InternSymbol("Clamp");
        mapped = mapped || method->name == InternSymbol("MapRangeUmclamped");
        // Math has no objects, so a method without the static flag could not be called by a
        // script.
        EXPECT_TRUE(method->isStatic);
    }
    EXPECT_EQ(clamps, 3u);
    EXPECT_TRUE(mapped);
}

} // namespace
