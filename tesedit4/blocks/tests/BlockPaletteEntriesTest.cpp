// The palette's entries of script classes: the category of an engine class,
// entry texts with their coloured type spans, and which entries a pin admits.

#include "blocks/BlockDrawing.h"
#include "blocks/BlockPaletteEntries.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A non-null address that only fills the constructor's argument. Nothing here calls or reads
// through it.
void* const kNative = reinterpret_cast<void*>(uintptr_t(1));

// The type's args hold the parameters in order and the result last: Add has int, int, int, and Len
// has just its int result. Code that reads parameters from args must leave the last one out.
std::unique_ptr<FunctionDef> Function(const char* name, const bpType& result, std::vector<bpType> parameters) {
    auto f = std::make_unique<FunctionDef>(InternSymbol(name), kNative, result);
    f->type.args = std::move(parameters);
    f->type.args.push_back(result);
    return f;
}

// Names go in the order of the parameter types. An empty string becomes symbol 0, a parameter
// without a name, which is how "Name(int a, float)" comes about.
void Name(FunctionDef& f, std::vector<const char*> names) {
    for (const char* name : names) {
        auto* param = new bpParam();
        param->name = name[0] != '\0' ? InternSymbol(name) : 0;
        f.params.push_back(param);
    }
}

// Made in a text that held another entry: each maker starts afresh.
template <class F> PaletteEntryText Made(F&& make) {
    PaletteEntryText out;
    // The leftover int gives the maker something to clear. One that only appended would start its
    // text with "int" and have a span too many, failing both the text and the count below.
    out.AddType(IntType);
    make(out);
    return out;
}

// A span runs from first up to, but not including, end. In "Max -> int" the type is 7 to 10, so
// three characters are cut from position 7.
std::string Spanned(const PaletteEntryText& entry, size_t i) {
    const PaletteSpan& span = entry.spans.at(i);
    return entry.text.substr(size_t(span.first), size_t(span.end - span.first));
}

TEST(PaletteEntries, EngineClassesGoToTheirCategoryLaterRulesWinning) {
    struct Case {
        const char* name;
        bool objectClass;
        const char* category;
    };
    // The flagged rows show the order of the rules: b2Scene leaves Box2D, where b2Body stays, for
    // the object category, while Color carries the same flag and still ends in Graphics. Names
    // that match no rule, such as Vector beside vec2, get an empty category.
    const Case cases[] = {
        {"vec2", false, "Math"},       {"mat4", false, "Math"},          {"Random", false, "Math"},
        {"b2Body", false, "Box2D"},    {"userdata", false, "Box2D"},     {"int[]", false, "_Arrays"},
        {"Func<int>", false, "_Arrays"}, {"Color", true, "Graphics"},    {"File", false, "FileSystem"},
        {"Scene", true, "Tessarline Objects"}, {"b2Scene", true, "Tessarline Objects"},
        {"Debug", false, ""},          {"Vector", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteCategory(c.name, c.objectClass), c.category) << c.name;
}

TEST(PaletteEntries, TextsShowOperatorsSignaturesAndTypesInTheirColours) {
    const auto add = Function("Add", IntType, {IntType, IntType});
    const auto neg = Function("Neg", FloatType, {FloatType});
    const auto len = Function("Len", IntType, {});
    const auto named = Function("Name", VoidType, {IntType, FloatType});
    // One named and one unnamed parameter, so that both forms appear in a single signature.
    Name(*named, {"a", ""});
    const auto build = Function("Build", IntType, {IntType});
    struct Case {
        PaletteEntryText entry;
        std::string text;
        std::vector<std::string> spanned;
    };
    // Spans cover types only. Parameter names, operators and arrows stay outside them, and a void
    // result adds neither arrow nor span, so Name has two spans. Hero appears twice in its text,
    // but only the Class<Hero> after the arrow is a span.
    const std::vector<Case> cases = {
        {Made([&](auto& out) { MethodEntryText(*add, false, out); }), "int + int -> int", {"int", "int", "int"}},
        {Made([&](auto& out) { MethodEntryText(*neg, false, out); }), "-float -> float", {"float", "float"}},
        {Made([&](auto& out) { MethodEntryText(*len, false, out); }), "Len() -> int", {"int"}},
        {Made([&](auto& out) { MethodEntryText(*named, false, out); }), "Name(int a, float)", {"int", "float"}},
        {Made([&](auto& out) { MethodEntryText(*build, true, out); }), "BuildConstruct(int) -> int", {"int", "int"}},
        {Made([&](auto& out) { MemberEntryText("Max", IntType, out); }), "Max -> int", {"int"}},
        {Made([&](auto& out) { ClassEntryText("Hero", out); }), "Hero -> Class<Hero>", {"Class<Hero>"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.text, c.text);
        // A wrong count must stop the test here, since the loop reads the entry's spans by the
        // expected indices.
        ASSERT_EQ(c.entry.spans.size(), c.spanned.size()) << c.text;
        for (size_t i = 0; i < c.spanned.size(); ++i) EXPECT_EQ(Spanned(c.entry, i), c.spanned[i]) << c.text;
    }
    const PaletteEntryText negated = Made([&](auto& out) { MethodEntryText(*neg, false, out); });
    EXPECT_EQ(negated.spans[0].colour, int32_t(PackPinColour(PinTypeColour(FloatType))));
    const PaletteEntryText hero = Made([&](auto& out) { ClassEntryText("Hero", out); });
    EXPECT_EQ(hero.spans[0].colour, int32_t(PackPinColour(PinTypeColour(20))));
}

// Two classes, one the base of the other, linked by a pointer between members of the same fixture,
// so it holds for the whole test.
class PaletteFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        base.name = InternSymbol("PaletteBase");
        derived.name = InternSymbol("PaletteDerived");
        derived.baseClass = &base;
    }
    // The definition is set as well as the name, so that the base class can be reached from the
    // type.
    bpType Of(ClassDef& c) {
        bpType type(kTypeClass);
        type.name = c.name;
        type.classDef = &c;
        return type;
    }
    ClassDef base;
    ClassDef derived;
};

TEST_F(PaletteFilterTest, ClassAndMemberEntriesFollowThePinsClass) {
    // The first flag turns the filter on, the second says that the drag began at an output, and
    // the type is that of the pin. A default filter is off and admits the entry.
    const PaletteClassFilter fromDerivedOutput{true, true, Of(derived)};
    const PaletteClassFilter fromDerivedInput{true, false, Of(derived)};
    const PaletteClassFilter fromIntInput{true, false, IntType};
    EXPECT_TRUE(ClassEntryFits(base, {}));
    EXPECT_TRUE(ClassEntryFits(base, fromDerivedOutput)) << "a base class of the pin's class";
    EXPECT_TRUE(ClassEntryFits(derived, fromDerivedOutput));
    // A value of the base class need not be a derived one, so the derived class's entry is
    // refused.
    EXPECT_FALSE(ClassEntryFits(derived, {true, true, Of(base)})) << "not a derived one";
    EXPECT_FALSE(ClassEntryFits(derived, fromDerivedInput)) << "never from an input";
    // From an output the class that owns the member is compared with the pin, and the int type of
    // the member plays no part. From an input it is the member's own type that must fit, as the
    // int and float cases below show.
    EXPECT_TRUE(MemberEntryFits(base, IntType, fromDerivedOutput)) << "a member of a base reads the value";
    EXPECT_FALSE(MemberEntryFits(derived, IntType, {true, true, Of(base)}));
    EXPECT_TRUE(MemberEntryFits(base, IntType, fromIntInput));
    EXPECT_FALSE(MemberEntryFits(base, FloatType, fromIntInput));
    EXPECT_TRUE(MemberEntryFits(base, Of(derived), {true, false, Of(base)})) << "a derived value fills a base input";
}

TEST_F(PaletteFilterTest, MethodsTakeThePinsValueOrDeliverWhatItWants) {
    const auto returnsInt = Function("Count", IntType, {});
    const auto takesBase = Function("Take", VoidType, {FloatType, Of(base)});
    const auto nothing = Function("Run", VoidType, {});
    struct Case {
        const char* what;
        // The table refers to the functions made above, so their owners must stay alive until the
        // loop is done.
        const FunctionDef& f;
        PaletteClassFilter filter;
        bool fits;
    };
    // From an input the result is judged, from an output the parameters. The base parameter of
    // Take stands second, so the search must go past the float. Count has int as the last of its
    // args, yet an int output must not match it, because that entry is the result. A void result
    // does not even fill an any input.
    const Case cases[] = {
        {"int result, float input", *returnsInt, {true, false, FloatType}, false},
        {"int result, int input", *returnsInt, {true, false, IntType}, true},
        {"int result, any input", *returnsInt, {true, false, bpType(kTypeAny)}, true},
        {"no result, any input", *nothing, {true, false, bpType(kTypeAny)}, false},
        {"derived output into a base parameter", *takesBase, {true, true, Of(derived)}, true},
        {"int output, no int parameter", *takesBase, {true, true, IntType}, false},
        {"no parameters from an output", *returnsInt, {true, true, IntType}, false},
        {"no filter", *nothing, {}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(MethodEntryFits(c.f, c.filter), c.fits) << c.what;
}

} // namespace
