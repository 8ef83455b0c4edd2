// The pins each block kind gets from its kind, type text, signature text and
// count, and the type-text parsers.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/services/BlockModel.h"
#include "orlin/services/OrlinUnitBuild.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pin {
    std::string name;
    uint8_t kind;
    bool operator==(const Pin& other) const { return name == other.name && kind == other.kind; }
};

// The kind is an 8-bit integer that the stream would print as a character, hence the int.
std::ostream& operator<<(std::ostream& out, const Pin& pin) {
    return out << "{" << pin.name << ", " << int(pin.kind) << "}";
}

std::vector<Pin> Pins(const std::vector<BlockPin>& pins) {
    std::vector<Pin> out;
    for (const BlockPin& pin : pins) out.push_back({pin.name, pin.Kind()});
    return out;
}

constexpr uint8_t kExecKind = 2;
constexpr uint8_t kLinkKind = 1;

// The fields are set before BuildPins, which derives the pins from them; a field changed later
// would need another call.
BlockModel Block(int32_t kind, const std::string& className = "", const std::string& funcName = "",
                 int32_t count = 0) {
    BlockModel model;
    model.blockType = kind;
    model.className = className;
    model.funcName = funcName;
    model.count = count;
    model.BuildPins();
    return model;
}

// The game's script classes, as the editor knows them while blocks are edited.
class BlockPins : public ::testing::Test {
protected:
    // Compiles three small types and enters them in the game's tables, where building a block
    // looks up class and enum names. A compile error ends the set-up before anything is entered.
    void SetUp() override {
        RegisterEngineApi();
        build.Run("enum Shade { Dark = 1, Light = 2, Pale = 2 }\n"
                  "class Calc { int Add(int a, int b) { return a + b; } }\n"
                  "class Box<T> { T item; }\n",
                  {});
        ASSERT_TRUE(build.Errors().empty()) << build.Errors().front().message;
        // The tables receive plain pointers to definitions that belong to the build's unit.
        for (ClassDef* found : build.Unit().classes) GameClassTable().FindOrInsert(found->name) = found;
        for (EnumDef* found : build.Unit().enums) GameEnumTable().FindOrInsert(found->name) = found;
    }
    // Takes the entries out while the build still owns the definitions, so the global tables keep
    // no pointer to them once the fixture is destroyed.
    void TearDown() override {
        for (ClassDef* found : build.Unit().classes) GameClassTable().Remove(found->name);
        for (EnumDef* found : build.Unit().enums) GameEnumTable().Remove(found->name);
    }

    // Must not be run again inside a test: a new run drops the definitions the tables point to.
    OrlinUnitBuild build;
};

TEST_F(BlockPins, RepeatedPinsFollowTheCount) {
    // Kind 0 has as many outputs as its count, and a negative count gives none. Kind 8 keeps at
    // least one input, so 0 and -1 both give 1. Kind 27 adds two pins on either side to a count of
    // at least one: 0 gives 3 and 2 gives 4. Kind 29 adds two inputs to the plain count: 0 gives 2
    // and 2 gives 4. Kind 34 ignores its count.
    const struct {
        int32_t kind;
        int32_t count;
        size_t inputs;
        size_t outputs;
    } cases[] = {
        {0, 0, 0, 0},  {0, -3, 0, 0},  {0, 2, 0, 2},   {8, 0, 1, 1},  {8, -1, 1, 1}, {8, 3, 3, 1},
        {12, 0, 1, 1}, {27, 0, 3, 3},  {27, 2, 4, 4},  {29, 0, 2, 1}, {29, 2, 4, 1}, {34, 5, 0, 0},
    };
    for (const auto& c : cases) {
        BlockModel model = Block(c.kind, "", "", c.count);
        EXPECT_EQ(model.InputCount(), c.inputs) << c.kind << " count " << c.count;
        EXPECT_EQ(model.OutputCount(), c.outputs) << c.kind << " count " << c.count;
    }
}

TEST_F(BlockPins, AStateBlockHasItsEventsThenItsStateLinks) {
    BlockModel model = Block(33, "", "", 2);
    // The vectors are compared by position, so the order of the pins is checked as well. The count
    // of 2 gives the two unnamed pins of kind 23; the two events do not count towards it.
    EXPECT_EQ(Pins(model.outputs),
              (std::vector<Pin>{{"OnEnter", kExecKind}, {"OnExit", kExecKind}, {"", 23}, {"", 23}}));
    EXPECT_EQ(Pins(model.inputs), (std::vector<Pin>{{"", kLinkKind}, {"", kExecKind}}));
}

TEST_F(BlockPins, FunctionPointerTypeTextsAreRewrittenAndStoredSo) {
    // BuildPins rewrites className itself: the first underscore after the leading word becomes
    // "<", the middle one "," and the last one ">". The config text is written from the same field
    // and so holds the rewritten form.
    BlockModel model = Block(5, "MemFuncPtr_A_B_");
    EXPECT_EQ(model.className, "MemFuncPtr<A,B>");
    BlockModel other = Block(5, "FuncPtr_int_float_");
    EXPECT_EQ(other.className, "FuncPtr<int,float>");
    std::vector<BlockObjectHandle> links;
    std::string text;
    model.WriteConfigText(text, links);
    EXPECT_NE(text.find("'class':'MemFuncPtr<A,B>'"), std::string::npos) << text;
}

TEST_F(BlockPins, AForeachBlockFindsItsElementType) {
    const struct {
        const char* collection;
        uint8_t element;
    } cases[] = {{"string[]", kTypeString}, {"range", kTypeInt}};
    for (const auto& c : cases) {
        BlockModel loop = Block(25, c.collection);
        EXPECT_EQ(loop.elementType->kind, c.element) << c.collection;
        // An empty funcName is filled in with "i"; the "each" given below is kept.
        EXPECT_EQ(loop.funcName, "i");
    }
    BlockModel named = Block(25, "int[]", "each");
    EXPECT_EQ(named.funcName, "each");
    EXPECT_EQ(Pins(named.outputs), (std::vector<Pin>{{"", kExecKind}, {"foreach", kExecKind}}));
}

TEST_F(BlockPins, TypeTextsParse) {
    const bpType reference = ParseTypeChecked("ref int");
    EXPECT_EQ(reference.kind, kTypeInt);
    // The reference is a flag beside the kind, so "ref int" still has the kind of an int.
    EXPECT_EQ(reference.isRef, 1);
    const bpType anyEnum = ParseTypeChecked("enum");
    EXPECT_EQ(anyEnum.kind, kTypeEnum);
    // Name 0 means that no particular enum is named.
    EXPECT_EQ(anyEnum.name, 0);
    EXPECT_EQ(ParseTypeChecked("").kind, kTypeAny);
    EXPECT_EQ(ParseType("").kind, kTypeAny);
    // An empty text is the any type when one type is parsed, but an empty list when several are.
    EXPECT_TRUE(ParseTypes("").empty());
    const std::vector<bpType> list = ParseTypes("int, string[]");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].kind, kTypeArray);
    // A text that is no type still gives a type, never a failure.
    EXPECT_NO_THROW(ParseTypeChecked("<<"));
}

TEST_F(BlockPins, ACastWithoutSourceTakesAnObject) {
    BlockModel model = Block(10, "Calc");
    // Asserted rather than expected, because the lines below index the first pin.
    ASSERT_EQ(model.InputCount(), 1u);
    EXPECT_EQ(model.InputAt(0).Kind(), kTypeClass);
    EXPECT_EQ(model.InputAt(0).TypeText(), "object");
    EXPECT_EQ(model.OutputAt(0).TypeText(), "Calc");
}

TEST_F(BlockPins, ACallStatementHasExecPinsAndACallExpressionItsResult) {
    const std::string signature = "Add(Calc, int, int, int)";
    BlockModel statement = Block(15, "Calc", signature);
    BlockModel expression = Block(14, "Calc", signature);
    ASSERT_GE(statement.InputCount(), 1u);
    EXPECT_EQ(statement.InputAt(0).Kind(), kExecKind);
    ASSERT_EQ(statement.OutputCount(), 1u);
    EXPECT_EQ(statement.OutputAt(0).Kind(), kExecKind);
    ASSERT_EQ(expression.OutputCount(), 1u);
    EXPECT_EQ(expression.OutputAt(0).Kind(), kTypeInt);
    // The two kinds differ on the input side by exactly one pin, the exec pin of the statement.
    EXPECT_EQ(expression.InputCount() + 1, statement.InputCount());
    for (const BlockPin& pin : expression.inputs) EXPECT_NE(pin.Kind(), kExecKind);
    EXPECT_GE(expression.InputCount(), 2u);
}

TEST_F(BlockPins, AnEnumDefaultReadsAsIntAndShowsTheMemberName) {
    // Block() is not used here: ReadConfigText takes the class from the text and builds the pins
    // itself.
    BlockModel model;
    model.blockType = 4;
    model.ReadConfigText("[{'class':'Shade','ic':[],'oc':[],'df':[{'i':1,'t':10,'v':2}]}]", {});
    ASSERT_EQ(model.InputCount(), 2u);
    EXPECT_EQ(model.InputAt(1).Kind(), kTypeEnum);
    PinDefault* stored = model.FindDefault(1);
    ASSERT_NE(stored, nullptr);
    // The pin stays an enum while its default is held as an int. Value 2 belongs to both Light and
    // Pale, and the display takes the later one.
    EXPECT_EQ(stored->kind, kTypeInt);
    model.RefreshDefaultText(1);
    EXPECT_EQ(stored->display, "Pale"); // the last member of that value
    EXPECT_EQ(model.GetDefaultText(0), ""); // a link takes no default
}

// A member named without a signature, or on a class the tables do not hold
// (one of the game's blocks not yet declared, an event's function type),
// reads without a syntax error in the log: blocks are read at every load.
TEST_F(BlockPins, AMemberNameAloneOrAnUnknownClassLogsNothing) {
    // An unknown class gives no pins, even when the name carries a signature. On Calc the bare
    // name "Add" is enough to find the method and name its inputs, and the statement form adds an
    // exec pin on both sides. The expression form gets no output from a bare name.
    const struct {
        int32_t kind;
        const char* className;
        const char* funcName;
        std::vector<Pin> inputs;
        std::vector<Pin> outputs;
    } cases[] = {
        {6, "Nowhere", "size", {}, {}},
        {7, "Nowhere", "count", {}, {}},
        {35, "Func<int, void>", "Changed", {}, {}},
        {14, "Nowhere", "Add(int, int)", {}, {}},
        {14, "Calc", "Add", {{"this", kTypeClass}, {"a", kTypeInt}, {"b", kTypeInt}}, {}},
        {15,
         "Calc",
         "Add",
         {{"", kExecKind}, {"this", kTypeClass}, {"a", kTypeInt}, {"b", kTypeInt}},
         {{"", kExecKind}}},
    };
    for (const auto& c : cases) {
        // Must exist before Block is called, since the pins are built in there; a new one for each
        // case keeps the texts apart.
        LogCapture log;
        const BlockModel model = Block(c.kind, c.className, c.funcName);
        EXPECT_EQ(Pins(model.inputs), c.inputs) << c.kind << " " << c.funcName;
        EXPECT_EQ(Pins(model.outputs), c.outputs) << c.kind << " " << c.funcName;
        EXPECT_EQ(log.Text(), "") << c.kind << " " << c.className << " " << c.funcName;
    }
}

// Resolving a block's type never replaces a class of the global table.
TEST_F(BlockPins, OnlyMissingClassesJoinTheGlobalTable) {
    // Box<int> could also be made from the script class Box<T>, so a class already entered under
    // that name shows whether building the block replaces it.
    const int16_t symbol = InternSymbol("Box<int>");
    ClassDef engineClass;
    engineClass.name = symbol;
    ClassDef*& entry = BuiltinClassTable().FindOrInsert(symbol);
    // Kept so that the global table can be put back as it was.
    ClassDef* const before = entry;
    entry = &engineClass;
    BlockModel model = Block(5, "Box<int>");
    // Looked up anew rather than read through entry, which refers into a table that building the
    // block may have changed. A failed EXPECT does not end the test, so the clean-up below still
    // runs.
    EXPECT_EQ(*BuiltinClassTable().Find(symbol), &engineClass);
    // engineClass is a local, so its address must leave the table before the test returns.
    if (before != nullptr)
        BuiltinClassTable().FindOrInsert(symbol) = before;
    else
        BuiltinClassTable().Remove(symbol);
}

} // namespace
