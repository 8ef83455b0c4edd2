// The data-table classes as the schema makes them: one class per table with
// a property per field, typed by the field's type code and the link target
// table; collection and list classes for the tables but not the game; the
// TesField values with their tables.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/DataTableClasses.h"
#include "orlin/codegen/EngineBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registration runs before each lookup, so a test works alone or in any order. The table stores
// pointers, so Find gives the address of an entry or null. An unknown name comes back as null,
// which lets the tests also assert that a class is absent.
ClassDef* Declared(const std::string& name) {
    RegisterEngineBindings();
    ClassDef** found = BuiltinClassTable().Find(InternSymbol(name));
    return found ? *found : nullptr;
}

// Searches the class's own fields only, not those of its bases. Null can mean a missing class as
// well as a missing property.
const FieldDef* Property(const char* className, const char* name) {
    ClassDef* owner = Declared(className);
    if (!owner) return nullptr;
    for (const FieldDef* property : owner->fields)
        if (property->name == InternSymbol(name)) return property;
    return nullptr;
}

TEST(DataTableClasses, FieldsBecomePropertiesTypedByTheirTables) {
    const struct {
        const char* owner;
        const char* property;
        uint8_t kind;
        const char* typeName; // the named type, or null
        // A field of -1 leaves the table index unchecked, as a null type name leaves the name
        // unchecked. "Int" of ActionPart uses both and so tests only the kind and the getter.
        int32_t field;
    } kCases[] = {
        {"Game", "StartAction", kTypeClass, "Action", 368},
        {"Game", "FirstScene", kTypeClass, "Scene", 121},
        {"Character", "FollowAction", kTypeClass, "Character", 506},
        {"Character", "NameLink", kTypeClass, "Text", 271},
        {"ActionPart", "Command", kTypeEnum, "ActionCommand", 179},
        {"ActionPart", "Int", kTypeInt, nullptr, -1},
        {"Scene", "Objects", kTypeClass, "ObjectList", -1},
        {"Character", "DestinationObject", kTypeClass, "TesObj", 515}, // a link of no one table
        {"InterfaceClass", "NameField", kTypeString, nullptr, 660},
        {"Game", "AdditionalFolders", kTypeArray, nullptr, 918},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.owner) + "." + c.property);
        const FieldDef* property = Property(c.owner, c.property);
        // The assertion ends the whole test, since the lines after it read through the pointer.
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->type.kind, c.kind);
        if (c.typeName) EXPECT_EQ(property->type.name, InternSymbol(c.typeName));
        if (c.field >= 0) EXPECT_EQ(property->tableIndex, c.field);
        EXPECT_NE(property->nativeGetter, nullptr);
    }
    EXPECT_EQ(Property("Character", "Name"), nullptr) << "the link named Name is NameLink";
    EXPECT_EQ(Property("InterfaceClass", "Name"), nullptr) << "the text named Name is NameField";
    const FieldDef* folders = Property("Game", "AdditionalFolders");
    ASSERT_NE(folders, nullptr);
    // The element type is read from args[0], so the count has to be settled first.
    ASSERT_EQ(folders->type.args.size(), 1u);
    EXPECT_EQ(folders->type.args[0].kind, kTypeString) << "a path list is a string array";
    EXPECT_NE(Property("TesObj", "Name"), nullptr) << "the wrapper keeps its own Name";
}

TEST(DataTableClasses, OnlyTheTablesGetCollectionAndListClasses) {
    // Game shows the exception: its own class exists, but neither the plural nor the list class
    // does.
    ASSERT_NE(Declared("Game"), nullptr);
    EXPECT_EQ(Declared("Games"), nullptr);
    EXPECT_EQ(Declared("GameList"), nullptr);
    ClassDef* scenes = Declared("Scenes");
    ASSERT_NE(scenes, nullptr);
    ASSERT_EQ(scenes->methods.size(), 4u);
    EXPECT_TRUE(scenes->methods[0]->isStatic);
    // This is the same table number that the field test below expects for SceneObjects.
    EXPECT_EQ(scenes->methods[0]->tableIndex, 4);
    ClassDef* list = Declared("SceneList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isSealed);
    ASSERT_NE(list->constructors, nullptr);
    // After the seven list members come the two comparisons and the
    // assignment.
    ASSERT_EQ(list->methods.size(), 10u);
    // Positions 0 to 6 are the list members, with GetEnumerator as the last. The comparisons
    // follow at 7 and 8 and the assignment at 9, ten in all. A member added to the list part
    // shifts these indexes.
    FunctionDef* enumerate = list->methods[6];
    EXPECT_EQ(enumerate->name, InternSymbol("GetEnumerator"));
    EXPECT_EQ(list->methods[7]->name, InternSymbol("Eq"));
    EXPECT_EQ(list->methods[9]->name, InternSymbol("Assign"));
    // The entry of a method can also be a small operation code instead of an address, so a value
    // of 2000 or more is taken as a real entry.
    EXPECT_GE(reinterpret_cast<uintptr_t>(enumerate->nativeEntry), 2000u) << "an entry, not the number 17";
    ASSERT_NE(Declared("TesObjList"), nullptr);
    ASSERT_NE(Declared("TesObjList")->constructors, nullptr) << "made from an array of any wrappers";
    ASSERT_FALSE(Declared("Scene")->bases.empty());
    EXPECT_EQ(Declared("Scene")->bases.front().name, InternSymbol("TesObj"));
}

// A table class the binding tables declared keeps its own members.
TEST(DataTableClasses, ANativeClassIsExtendedWithTheFields) {
    ClassDef* object = Declared("Object");
    ASSERT_NE(object, nullptr);
    // These three methods must still be found after the table's fields were added to the class.
    for (const char* method : {"GetBody", "StartMovie", "GetEntity"}) {
        SCOPED_TRACE(method);
        bool seen = false;
        for (FunctionDef* m : object->methods) seen = seen || m->name == InternSymbol(method);
        EXPECT_TRUE(seen);
    }
    EXPECT_NE(Property("Object", "Movie"), nullptr);
    EXPECT_NE(Property("Object", "Sprite"), nullptr) << "the field ObjectSprite";
    ASSERT_FALSE(object->bases.empty());
    // Only the last base is checked here, so a base that the class had before may stand in front
    // of TesObj.
    EXPECT_EQ(object->bases.back().name, InternSymbol("TesObj"));
}

TEST(DataTableClasses, EveryFieldIsATesFieldValueWithItsTable) {
    RegisterEngineBindings();
    EnumDef** fields = GameEnumTable().Find(InternSymbol("TesField"));
    ASSERT_NE(fields, nullptr);
    // The enumeration and TesFieldEntries run in parallel: one index i names the same field in
    // both, which the loop below depends on.
    ASSERT_EQ((*fields)->entries.size(), TesFieldEntries().size());
    bool seen = false;
    for (size_t i = 0; i < (*fields)->entries.size(); ++i) {
        if ((*fields)->entries[i].name != "SceneObjects") continue;
        seen = true;
        // The value is the id and not the position i, so the order of the entries may change
        // without breaking this check.
        EXPECT_EQ((*fields)->entries[i].value, 136u) << "the field's own id";
        EXPECT_EQ(TesFieldEntries()[i].table, 4);
        EXPECT_EQ(TesFieldEntries()[i].typeCode, 17);
    }
    // Without this the test would pass if the name was not in the list, because the loop would
    // then check nothing.
    EXPECT_TRUE(seen);
}

} // namespace
