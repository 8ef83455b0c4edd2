// Script arguments from JSON settings: each parameter kind from its JSON
// value, the missing member's value, numbers for bool and 64-bit longs,
// values of another type refused with one log line, linked objects by
// their number and arrays of the listed element kinds.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/DataTableClasses.h"
#include "orlin/codegen/EngineBindings.h"
#include "orlin/codegen/ScriptArguments.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/ScriptArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

using codegentest::LogCapture;

// Parses a small JSON text, runs one member through ConvertSettingArgument into a slot and reads
// the slot back in the field that suits the parameter's type. The slot holds numbers directly, and
// texts, paths, points, arrays and wrapped objects by address. Values made for a conversion are
// listed in values, so a result must be read before TearDown clears that list. Arguments of a
// class type also need source, which gives the linked objects and the function that wraps them.
class ScriptArguments : public ::testing::Test {
protected:
    MirValue slots[4]{};
    ScriptValueList values;
    TScriptArgumentSource source;
    rapidjson::Document settings;
    // Owns the classes made by ArrayOf. The types keep raw pointers to them, and unique_ptr leaves
    // each class at its address while the vector grows.
    std::vector<std::unique_ptr<ClassDef>> arrays;

    void SetUp() override { source.className = "Bee"; }
    void TearDown() override { values.Clear(); }

    // The slot of the member (missing when absent) for a parameter of the type.
    MirValue Convert(const char* json, const char* member, const bpType& type) {
        settings.Parse<rapidjson::kParseIterativeFlag>(json);
        EXPECT_FALSE(settings.HasParseError()) << json;
        // Cleared so that a conversion that left the slot alone would not show the previous case's
        // result.
        slots[0] = MirValue{};
        // Absence is tested first because rapidjson asserts when an absent member is indexed; it
        // is passed on as a null pointer. The member's name goes along for the log line.
        ConvertSettingArgument(settings.HasMember(member) ? &settings[member] : nullptr, type, member, slots,
                               0, values, source);
        return slots[0];
    }

    // Makes an array type with a class of its own. The size is in bytes per element and has to
    // agree with the element type, since the tests read the elements back with that width: 1 for
    // bool, 4 for int and float, 8 for long.
    bpType ArrayOf(const bpType& element, int32_t size) {
        arrays.push_back(std::make_unique<ClassDef>());
        ClassDef* arrayClass = arrays.back().get();
        arrayClass->isArray = 1;
        arrayClass->elementType = element;
        arrayClass->elementSize = size;
        bpType type(kTypeArray, element);
        type.classDef = arrayClass;
        return type;
    }
};

TEST_F(ScriptArguments, NumbersAndFlagsTakeTheirParametersKind) {
    const struct {
        const char* json;
        const bpType* type;
        int64_t integer;
    } kCases[] = {
        {R"({"v": 7})", &IntType, 7},
        {R"({"v": -7})", &IntType, -7},
        {R"({"v": true})", &BoolType, 1},
        {R"({"v": false})", &BoolType, 0},
        // Any non-zero number is true.
        {R"({"v": 1})", &BoolType, 1},
        {R"({"v": 0.5})", &BoolType, 1},
        {R"({"v": 0})", &BoolType, 0},
        // A long keeps all 64 bits.
        {R"({"v": 5000000000})", &LongType, 5000000000},
        {R"({"v": -5000000000})", &LongType, -5000000000},
        {R"({"v": 3.9})", &IntType, 3},
        {R"({"v": 200})", &ByteType, 200},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        // Every case reads the 64-bit field, so narrower kinds must fill the whole slot: the byte
        // 200 has to come back as 200, not as -56. A fraction is cut off towards zero, 3.9 to 3.
        EXPECT_EQ(Convert(c.json, "v", *c.type).i, c.integer);
    }
    EXPECT_EQ(Convert(R"({"v": 3})", "v", FloatType).f, 3.0f) << "an integer for a float";
    EXPECT_FLOAT_EQ(Convert(R"({"v": 2.25})", "v", FloatType).f, 2.25f);
    // A double must not pass through a float on its way, or 0.1 would come back as about
    // 0.1000000015 and fail.
    EXPECT_DOUBLE_EQ(Convert(R"({"v": 0.1})", "v", DoubleType).d, 0.1);
}

TEST_F(ScriptArguments, AMissingMemberGivesTheEmptyValueOfItsKind) {
    EXPECT_EQ(Convert("{}", "v", BoolType).i, 0);
    EXPECT_EQ(Convert("{}", "v", IntType).i, 0);
    EXPECT_EQ(Convert("{}", "v", LongType).i, 0);
    EXPECT_EQ(Convert("{}", "v", FloatType).f, 0.0f);
    EXPECT_EQ(Convert("{}", "v", DoubleType).d, 0.0);
    EXPECT_EQ(Convert(R"({"v": null})", "v", IntType).i, 0) << "a JSON null counts as missing";
    const auto* text = static_cast<const std::string*>(Convert("{}", "v", StringType).a);
    ASSERT_NE(text, nullptr) << "a string parameter gets an empty text, not null";
    EXPECT_EQ(*text, "");
    bpType path(kTypeStruct);
    // Paths, points and other structs share kTypeStruct, so the name decides which conversion is
    // used.
    path.name = InternSymbol("path");
    const auto* empty = static_cast<const ScriptPathValue*>(Convert("{}", "v", path).a);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->text, nullptr);
    EXPECT_EQ(*empty->text, "");
    void* array = Convert("{}", "v", ArrayOf(IntType, 4)).a;
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(ArrayLength(array), 0u);
    // The list is not cleared between the conversions of one test, so it counts them all: one
    // record for the text, two for the path, one for the array and none for the numbers.
    EXPECT_EQ(values.records.size(), 4u)
        << "the text, the path's text and its box and the array are released after the call";
}

// A value of another type is not read as if it had the parameter's: the
// parameter gets its missing value and the log names parameter and class.
TEST_F(ScriptArguments, AValueOfAnotherTypeGivesTheDefaultAndOneLogLine) {
    const struct {
        const char* json;
        const bpType* type;
    } kCases[] = {
        {R"({"speed": "fast"})", &IntType},
        {R"({"speed": [1]})", &FloatType},
        {R"({"speed": {"x": 1}})", &BoolType},
        {R"({"speed": 5})", &StringType},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, so the count of one below belongs to this conversion alone.
        LogCapture log;
        const MirValue slot = Convert(c.json, "speed", *c.type);
        if (c.type == &StringType) {
            ASSERT_NE(slot.a, nullptr);
            EXPECT_EQ(*static_cast<const std::string*>(slot.a), "");
        } else {
            // This serves the float parameter too, as 0.0f has all its bits zero.
            EXPECT_EQ(slot.i, 0);
        }
        EXPECT_EQ(log.Count("'speed' of class 'Bee'"), 1) << log.Text();
    }
}

TEST_F(ScriptArguments, TextsAndPointsAreNewValuesPassedByAddress) {
    const auto* text = static_cast<const std::string*>(Convert(R"({"v": "Bee\u00e9"})", "v", StringType).a);
    ASSERT_NE(text, nullptr);
    // The raw literal leaves the escape to the JSON parser, which turns it into the two UTF-8
    // bytes.
    EXPECT_EQ(*text, "Bee\xc3\xa9");
    bpType path(kTypeStruct);
    path.name = InternSymbol("path");
    const auto* given = static_cast<const ScriptPathValue*>(Convert(R"({"v": "a/\u00e9"})", "v", path).a);
    ASSERT_NE(given, nullptr);
    ASSERT_NE(given->text, nullptr);
    EXPECT_EQ(*given->text, "a/\xc3\xa9");
    bpType point(kTypeStruct);
    point.name = InternSymbol("point");
    const auto* box = static_cast<const int32_t*>(Convert(R"({"v": {"x": 4, "y": -5}})", "v", point).a);
    ASSERT_NE(box, nullptr);
    // A point is passed as the address of two 32-bit integers, x before y.
    EXPECT_EQ(box[0], 4);
    EXPECT_EQ(box[1], -5);
    bpType other(kTypeStruct);
    other.name = InternSymbol("rect");
    EXPECT_EQ(Convert(R"({"v": {"x": 4}})", "v", other).a, nullptr) << "other structs get null";
}

// A number beyond the int range stops at the limit. 4294967296 is 2 to the 32nd, whose low 32 bits
// are 0, so the expected 2147483647 tells stopping at the limit from dropping the high bits. A
// member of another type, such as the text "3", reads as zero, and so do both members when the
// value is an array.
TEST_F(ScriptArguments, JsonPointValueTruncatesAndReadsAMissingMemberAsZero) {
    const struct {
        const char* json;
        int32_t x, y;
    } kCases[] = {
        {R"({"x": 3.7, "y": -2})", 3, -2},
        {R"({"y": 9})", 0, 9},
        {R"({"x": "3", "y": 1})", 0, 1},
        {R"({"x": 4294967296, "y": 1e20})", 2147483647, 2147483647},
        {R"([1, 2])", 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(c.json);
        const TJsonPoint point = JsonPointValue(document);
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

// The number indexes the component's linked objects; one outside them, an
// unresolved link or a class that is no data-object class gives null.
TEST_F(ScriptArguments, AClassTypedNumberNamesALinkedObjectOrNothing) {
    RegisterEngineBindings();
    static int wrapped = 0;
    // Static, so that the lambda below can use them without a capture. Two buffers take turns,
    // which keeps one wrapper from overwriting the one made just before it.
    static char wrappers[2][32];
    int first = 0, second = 0;
    source.objects = {&first, nullptr, &second};
    source.wrap = [](void* object) -> void* {
        ++wrapped;
        char* wrapper = wrappers[wrapped % 2];
        // The object's address goes to offset 16, where the loop below reads it back. Copying
        // bytes asks for no alignment of the char buffer.
        std::memcpy(wrapper + 16, &object, sizeof object);
        return nullptr == object ? nullptr : static_cast<void*>(wrapper);
    };
    bpType game(kTypeClass);
    game.classDef = DataTableClass(-1);
    ASSERT_NE(game.classDef, nullptr);
    const struct {
        const char* json;
        void* object;
    } kCases[] = {
        {R"({"o": 0})", &first}, {R"({"o": 2})", &second}, {R"({"o": 1})", nullptr},
        {R"({"o": 3})", nullptr}, {R"({"o": -1})", nullptr}, {R"({})", nullptr},
    };
    // With three links, 0 and 2 give objects, 1 is the null entry, 3 is one past the end and -1
    // lies before the start.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        void* wrapper = Convert(c.json, "o", game).a;
        void* object = nullptr;
        if (wrapper != nullptr) std::memcpy(&object, static_cast<char*>(wrapper) + 16, sizeof object);
        EXPECT_EQ(object, c.object);
        // The records are dropped without a release: they may name the static buffers, which are
        // not script objects that Clear could release.
        values.records.clear();
    }
    bpType plain(kTypeClass);
    plain.classDef = nullptr;
    // The number 0 is a valid link here, so the null comes from the missing class.
    EXPECT_EQ(Convert(R"({"o": 0})", "o", plain).a, nullptr);
}

TEST_F(ScriptArguments, ArraysHoldTheirElementsInOrder) {
    void* ints = Convert(R"({"v": [3, -4, 5000000000]})", "v", ArrayOf(IntType, 4)).a;
    ASSERT_NE(ints, nullptr);
    ASSERT_EQ(ArrayLength(ints), 3u);
    const auto* numbers = reinterpret_cast<const int32_t*>(ArrayElements(ints));
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(numbers[1], -4);
    // 5000000000 - 4294967296 = 705032704, which is positive as an int32_t. Array elements thus
    // wrap, where the members of a point stop at the limit.
    EXPECT_EQ(numbers[2], int32_t(5000000000 & 0xffffffff)) << "an int element keeps the low 32 bits";
    void* longs = Convert(R"({"v": [5000000000]})", "v", ArrayOf(LongType, 8)).a;
    EXPECT_EQ(reinterpret_cast<const int64_t*>(ArrayElements(longs))[0], 5000000000);
    void* flags = Convert(R"({"v": [true, 0, 2]})", "v", ArrayOf(BoolType, 1)).a;
    EXPECT_EQ(ArrayElements(flags)[0], 1);
    EXPECT_EQ(ArrayElements(flags)[1], 0);
    // Flags take one byte each and are stored as 0 or 1, so the number 2 becomes 1.
    EXPECT_EQ(ArrayElements(flags)[2], 1);
    void* empty = Convert(R"({"v": []})", "v", ArrayOf(FloatType, 4)).a;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ArrayLength(empty), 0u);
    bpType other(kTypeClass);
    EXPECT_EQ(Convert(R"({"v": [1]})", "v", ArrayOf(other, 8)).a, nullptr) << "no array of objects from settings";
}

} // namespace
