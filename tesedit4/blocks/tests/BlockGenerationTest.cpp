// From blocks to stored code: the declarations each kind gives, the exec
// chain, source positions naming the blocks, the checker's messages filed
// under their blocks, loops cut with a message, and what is stored (or left
// alone) in the container.

#include "blocks/BlockGeneration.h"
#include "BlockGame.h"
#include "blocks/BlockContainer.h"
#include "blocks/BlockDeclarations.h"
#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/library/LibraryUnits.h"

#include <algorithm>

namespace {

using blocktest::kCodeField;
using blocktest::kSourceField;

// Each test builds its blocks in a fresh BlockGame, and most run them through LoadContainer, which
// generates, checks and stores the code. The block error map and the declaration tables are shared
// by the tests of the process, so the map is emptied after each test, and tests that load
// declarations clear them themselves.
class BlockGeneration : public ::testing::Test {
protected:
    void SetUp() override { LoadScriptLibrary(); }
    void TearDown() override { BlockErrorMap().clear(); }
    size_t Add(int32_t kind, const std::string& className = "", const std::string& funcName = "",
               int32_t count = 0, TTessarlineObject* owner = nullptr) {
        return game.Add(kind, className, funcName, count, owner);
    }
    void Connect(size_t from, int32_t output, size_t to, int32_t input) {
        game.Connect(from, output, to, input);
    }
    // Stores the container's code; the unit read back from it.
    bool Generate(StoredUnit& unit) {
        // WriteAll comes first, because LoadContainer reads the objects and not the models.
        // LoadContainer's own result is dropped: it is false when the check finds something, while
        // code can still have been stored. The helper answers true when the container holds code
        // that can be read back into unit.
        game.WriteAll();
        BlocksEditor editor;
        LoadContainer(editor, game.Container(), false);
        const std::string code = game.Text(game.Container(), kCodeField);
        return !code.empty() && LoadSerializedUnit(code, unit);
    }
    std::string Source(INode* node) { return node != nullptr ? node->ToSource(0) : std::string(); }
    int32_t Id(size_t index) const { return game.Id(index); }

    blocktest::BlockGame game;
};

TEST_F(BlockGeneration, AContainerWithoutDeclarationsStoresTheBareHeader) {
    // A comment declares nothing, so the container ends up with an empty unit rather than an empty
    // field. The field is read directly here because the size of the encoded bytes matters.
    Add(BlockKindComment);
    game.WriteAll();
    BlocksEditor editor;
    LoadContainer(editor, game.Container(), false);
    const std::string code = game.Text(game.Container(), kCodeField);
    ASSERT_EQ(code.substr(0, 1), "#");
    std::string bytes;
    ASSERT_TRUE(DecodeStoredUnit(code, bytes));
    // The marker and the format's version, and no node.
    ASSERT_EQ(bytes.size(), 5u);
    // The cast keeps the marker comparable: where char is signed, the byte 0xFF would otherwise
    // read as -1.
    EXPECT_EQ(uint8_t(bytes[0]), 0xFFu);
}

TEST_F(BlockGeneration, ClassMembersComeFromTheOutputPinsWithTheirFlags) {
    // The 5 gives the class five output pins, 0 to 4, one for each member linked below. The counts
    // on the members are flag sums: the field's 21 is 16 + 4 + 1 and comes out read-only, virtual
    // and static; the method's 6 is 4 + 2, Virtual and Override.
    const size_t cls = Add(BlockKindClass, "Counter", "", 5);
    const size_t total = Add(BlockKindVariable, "int", "total", 1);
    const size_t field = Add(BlockKindField, "int", "Peek", 21);
    const size_t bump = Add(BlockKindFunction, "Func<Counter, int, void>", "Bump", 6);
    const size_t make1 = Add(BlockKindFunction, "Func<Counter, void>", ".ctor", 0);
    const size_t make2 = Add(BlockKindFunction, "Func<Counter, int, void>", ".ctor", 0);
    game.Model(bump).names = {"this", "by"};
    game.Model(make2).names = {"this", "start"};
    Connect(cls, 0, total, 0);
    Connect(cls, 1, field, 0);
    Connect(cls, 2, bump, 0);
    Connect(cls, 3, make1, 0);
    Connect(cls, 4, make2, 0);
    // Input 1 of a variable block is its initial value. With nothing linked there, the pin's
    // stored default, 5, becomes the init node.
    if (PinDefault* start = game.Model(total).GetDefault(1)) start->intValue = 5;
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.unit.classes.size(), 1u);
    ClassDef* made = unit.unit.classes[0];
    EXPECT_STREQ(SymbolName(made->name), "Counter");
    EXPECT_EQ(made->span.firstToken, Id(cls)) << "a node's first line is its block's object id";
    EXPECT_EQ(made->span.lastToken, -1);
    ASSERT_EQ(made->variables.size(), 1u);
    EXPECT_EQ(made->variables[0]->isStatic, 1);
    ASSERT_NE(made->variables[0]->init, nullptr);
    EXPECT_EQ(made->variables[0]->init->span.firstToken, -1) << "a stored default has no position";
    ASSERT_EQ(made->fields.size(), 1u);
    EXPECT_EQ(made->fields[0]->isReadOnly, 1);
    EXPECT_EQ(made->fields[0]->isVirtual, 1);
    EXPECT_EQ(made->fields[0]->isStatic, 1);
    ASSERT_EQ(made->methods.size(), 1u);
    EXPECT_EQ(made->methods[0]->virtualKind, 1) << "Override and Virtual: virtual";
    ASSERT_EQ(made->methods[0]->params.size(), 2u);
    EXPECT_STREQ(SymbolName(made->methods[0]->params[1]->name), "by");
    // Constructors do not stand among the methods, which is why methods has one entry for three
    // linked functions. Both constructors share one overload node, in the order of their pins.
    ASSERT_NE(made->constructors, nullptr);
    ASSERT_EQ(made->constructors->functions.size(), 2u) << "two constructors, one overload set";
    // The two are compared with each other rather than with fixed numbers, so the test does not
    // depend on whether "this" is listed as a parameter.
    EXPECT_EQ(made->constructors->functions[1]->params.size(),
              made->constructors->functions[0]->params.size() + 1);
    EXPECT_EQ(made->constructors->functions[0]->functionKind, kFunctionConstructor);
    EXPECT_STREQ(SymbolName(made->constructors->functions[1]->params.back()->name), "start");
}

TEST_F(BlockGeneration, AnEnumKeepsEmptyEntriesAndNumbersThemInOrder) {
    // The names are split at the commas, so "A,,B" gives three entries with the values 0, 1 and 2.
    // Dropping the empty one would move B to 1 and change what a stored number means.
    Add(BlockKindEnum, "Shade", "A,,B");
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.unit.enums.size(), 1u);
    const std::vector<EnumValueEntry>& entries = unit.unit.enums[0]->entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[1].name, "");
    EXPECT_EQ(entries[1].value, 1u);
    EXPECT_EQ(entries[2].name, "B");
    EXPECT_EQ(entries[2].value, 2u);
}

TEST_F(BlockGeneration, TwoBlocksOnOutputZeroFollowInLinkOrderAndAValueEndsTheChain) {
    const size_t cls = Add(BlockKindClass, "Chain", "", 1);
    const size_t run = Add(BlockKindFunction, "", "Run", 1);
    const size_t head = Add(BlockKindLocalVariable, "int", "head");
    // second is made before first but linked after it, so the expected order head, first, second
    // can come from the links alone and not from the order of the blocks.
    const size_t second = Add(BlockKindLocalVariable, "int", "second");
    const size_t first = Add(BlockKindLocalVariable, "int", "first");
    const size_t value = Add(BlockKindGetVariable, "", "first");
    const size_t after = Add(BlockKindLocalVariable, "int", "never");
    Connect(cls, 0, run, 0);
    Connect(run, 0, head, 0);
    Connect(head, 0, first, 0);
    Connect(head, 0, second, 0);
    Connect(second, 0, value, 0);
    // A value block gives no statement and the walk stops at it, so the block linked behind it,
    // "never", is missing from the body: three statements from five linked blocks.
    Connect(value, 0, after, 0);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.unit.classes.size(), 1u);
    ASSERT_EQ(unit.unit.classes[0]->methods.size(), 1u);
    auto* body = static_cast<BlockNode*>(unit.unit.classes[0]->methods[0]->body);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->statements.size(), 3u) << Source(body);
    EXPECT_EQ(body->statements[0]->span.firstToken, Id(head));
    EXPECT_EQ(body->statements[1]->span.firstToken, Id(first));
    EXPECT_EQ(body->statements[2]->span.firstToken, Id(second));
}

TEST_F(BlockGeneration, ASwitchPairsInputsWithOutputsAndAForKeepsItsFirstStep) {
    const size_t cls = Add(BlockKindClass, "Flow", "", 1);
    const size_t run = Add(BlockKindFunction, "", "Run", 1);
    // The 3 gives three cases. Their labels sit on inputs 2, 3 and 4 and get 20, 30 and 40 below.
    // The body of a case hangs from the output with the label's number, so the Break on output 3
    // belongs to label 30, index 1. Output 0 leads on to the statement after the switch.
    const size_t choose = Add(BlockKindSwitch, "int", "", 3);
    const size_t loop = Add(BlockKindFor);
    const size_t step1 = Add(BlockKindLocalVariable, "int", "s1");
    const size_t step2 = Add(BlockKindLocalVariable, "int", "s2");
    const size_t inCase = Add(BlockKindBreak);
    Connect(cls, 0, run, 0);
    Connect(run, 0, choose, 0);
    Connect(choose, 3, inCase, 0);
    Connect(choose, 0, loop, 0);
    // Output 2 of a For is its step. The node has room for one step statement, so of the chain
    // step1, step2 the first is kept and the second has no place.
    Connect(loop, 2, step1, 0);
    Connect(step1, 0, step2, 0);
    for (int32_t pin = 2; pin <= 4; ++pin)
        if (PinDefault* label = game.Model(choose).GetDefault(pin)) label->intValue = pin * 10;
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    auto* body = static_cast<BlockNode*>(unit.unit.classes[0]->methods[0]->body);
    ASSERT_EQ(body->statements.size(), 2u) << Source(body);
    ASSERT_EQ(body->statements[0]->tag, kTagSwitchNode);
    auto* cases = static_cast<SwitchNode*>(body->statements[0]);
    ASSERT_EQ(cases->caseLabels.size(), 3u) << "inputs 2, 3 and 4";
    // Outputs 0 and 3 are the linked ones, so no default body is made, while caseBodies still has
    // one entry for each label.
    EXPECT_EQ(cases->defaultBody, nullptr);
    ASSERT_EQ(cases->caseBodies.size(), 3u);
    EXPECT_EQ(static_cast<BlockNode*>(cases->caseBodies[1])->statements.size(), 1u)
        << "output 3 with input 3";
    ASSERT_EQ(body->statements[1]->tag, kTagForNode);
    auto* loopNode = static_cast<ForNode*>(body->statements[1]);
    ASSERT_NE(loopNode->step, nullptr);
    EXPECT_EQ(loopNode->step->span.firstToken, Id(step1)) << "the first statement of the step chain";
}

TEST_F(BlockGeneration, ConstructorCallsBecomeNewOrTheBaseConstructorCall) {
    const size_t base = Add(BlockKindClass, "Base", "", 1);
    const size_t baseMake = Add(BlockKindFunction, "Func<Base, int, void>", ".ctor", 0);
    const size_t cls = Add(BlockKindClass, "Derived", "Base", 1);
    const size_t make = Add(BlockKindFunction, "Func<Derived, void>", ".ctor", 0);
    // funcName holds the whole signature, with the owner first and the result last. As an exec
    // block at the head of a constructor the call becomes a base constructor entry and leaves the
    // body, while the value call fresh, with the same text, becomes a new expression as the
    // variable's initial value.
    const size_t super = Add(BlockKindExecCall, "Base", ".ctor(Base, int, void)", 0);
    const size_t local = Add(BlockKindLocalVariable, "Base", "other");
    const size_t fresh = Add(BlockKindCall, "Base", ".ctor(Base, int, void)", 0);
    game.Model(baseMake).names = {"this", "n"};
    Connect(base, 0, baseMake, 0);
    Connect(cls, 0, make, 0);
    Connect(make, 0, super, 0);
    Connect(super, 0, local, 0);
    Connect(fresh, 0, local, 1);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.unit.classes.size(), 2u);
    // Derived is expected second, after Base, as its block was made later.
    ClassDef* derived = unit.unit.classes[1];
    ASSERT_EQ(derived->constructors->functions.size(), 1u);
    FunctionDef* constructor = derived->constructors->functions[0];
    ASSERT_EQ(constructor->subconstructors.size(), 1u) << "a leading exec .ctor call";
    EXPECT_STREQ(SymbolName(constructor->subconstructors[0].name), "Base");
    auto* body = static_cast<BlockNode*>(constructor->body);
    ASSERT_EQ(body->statements.size(), 1u) << "the blocks after it are the constructor's statements";
    auto* definition = static_cast<VarDefNode*>(body->statements[0]);
    ASSERT_NE(definition->init, nullptr);
    EXPECT_EQ(definition->init->tag, kTagNewNode);
}

TEST_F(BlockGeneration, CheckerMessagesAreFiledUnderTheirBlock) {
    const size_t cls = Add(BlockKindClass, "Broken", "", 1);
    const size_t run = Add(BlockKindFunction, "", "Run", 1);
    const size_t set = Add(BlockKindAssign, "int");
    // No variable of this name is declared, so the blocks can be turned into code but the code
    // fails the check, and LoadContainer answers false.
    const size_t target = Add(BlockKindGetVariable, "", "missing");
    Connect(cls, 0, run, 0);
    Connect(run, 0, set, 0);
    Connect(target, 0, set, 1);
    if (PinDefault* value = game.Model(set).GetDefault(2)) value->intValue = 3;
    game.WriteAll();
    BlocksEditor editor;
    EXPECT_FALSE(LoadContainer(editor, game.Container(), false));
    bool filed = false;
    // Either the name's block or the assignment counts as the right place; a message filed only
    // under some other block, or lost, fails the test.
    for (const auto& [id, messages] : BlockErrorMap())
        filed = filed || ((id == Id(target) || id == Id(set)) && !messages.empty());
    EXPECT_TRUE(filed) << "the unknown name's message under its block";
}

TEST_F(BlockGeneration, BlocksThatLinkInALoopEndWithAMessageUnderTheClosingBlock) {
    const size_t cls = Add(BlockKindClass, "Loop", "", 1);
    const size_t run = Add(BlockKindFunction, "", "Run", 1);
    const size_t a = Add(BlockKindLocalVariable, "int", "a");
    const size_t b = Add(BlockKindLocalVariable, "int", "b");
    Connect(cls, 0, run, 0);
    Connect(run, 0, a, 0);
    Connect(a, 0, b, 0);
    // This link closes the circle a, b, a. The walk meets a for the second time, files the message
    // under it and stops there, so the body holds a and b and code is still stored.
    Connect(b, 0, a, 0);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    // The count is checked first, because operator[] on a map adds an empty list for a missing id,
    // and front() on that list would be undefined. Later tests use the same pair of checks.
    ASSERT_EQ(BlockErrorMap().count(Id(a)), 1u);
    EXPECT_EQ(BlockErrorMap()[Id(a)].front(), "blocks form a loop");
    auto* body = static_cast<BlockNode*>(unit.unit.classes[0]->methods[0]->body);
    EXPECT_EQ(body->statements.size(), 2u) << "each block once";
}

// An owner that is no behaviour has nothing to attach a machine to: the
// plain start-up call stays and the check's message stands under the block
// of the state handled last, which the call's position names; the code is
// stored all the same.
TEST_F(BlockGeneration, AMachineOnAnOwnerThatCannotAttachOneIsNamedByTheCheck) {
    const size_t cls = Add(BlockKindClass, "Plain", "", 1);
    const size_t machine = Add(BlockKindState, "Plain", "Idle");
    // Reached from machine's output 0, this state is the one handled last, so its id is the key
    // looked up below.
    const size_t other = Add(BlockKindState, "Plain", "Busy");
    Connect(cls, 0, machine, 0);
    Connect(machine, 0, other, 1);
    game.WriteAll();
    BlocksEditor editor;
    EXPECT_FALSE(LoadContainer(editor, game.Container(), false));
    ASSERT_EQ(BlockErrorMap().count(Id(other)), 1u);
    const std::vector<std::string>& messages = BlockErrorMap()[Id(other)];
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Can't resolve AttachBehaviour"), messages.end());
    // The stored text is read back directly, since the helper Generate would load the container a
    // second time.
    StoredUnit unit;
    ASSERT_TRUE(LoadSerializedUnit(game.Text(game.Container(), kCodeField), unit));
    bool stored = false;
    for (const ClassDef* found : unit.unit.classes)
        stored = stored || SymbolName(found->name) == std::string("orObjectStateMachine_Plain_Idle");
    EXPECT_TRUE(stored);
    // A failed check is told through the block's messages; nothing of it goes to the log.
    EXPECT_EQ(game.LogText(), "");
}

TEST_F(BlockGeneration, ACodeContainerKeepsItsCode) {
    Add(BlockKindEnum, "Shade", "A,B");
    game.WriteAll();
    // Source text in the container means that its code does not come from the blocks, so they are
    // loaded but not turned into code. "#kept" would not survive a generation, which gives the
    // comparison below its force.
    game.SetText(game.Container(), kSourceField, "enum Other { X }");
    game.SetText(game.Container(), kCodeField, "#kept");
    BlocksEditor editor;
    EXPECT_TRUE(LoadContainer(editor, game.Container(), false));
    EXPECT_EQ(game.Text(game.Container(), kCodeField), "#kept");
    EXPECT_EQ(editor.blocks.size(), 1u) << "its blocks are still shown";
}

TEST_F(BlockGeneration, CodeTheFormatCannotHoldLeavesTheOldCodeAndSaysSoUnderTheFirstDeclaration) {
    const size_t cls = Add(BlockKindClass, "Big", "", 1);
    const size_t text = Add(BlockKindVariable, "string", "text", 1);
    // 300 parts are more than the 255 that the stored format can count, so storing the unit fails
    // although the blocks are linked as they should be.
    const size_t parts = Add(BlockKindString, "", "", 300);
    Connect(cls, 0, text, 0);
    Connect(parts, 0, text, 1);
    game.WriteAll();
    // The old code is put in after WriteAll and before the load, so what stands in the field
    // afterwards shows whether the failed load touched it.
    game.SetText(game.Container(), kCodeField, "#old");
    BlocksEditor editor;
    EXPECT_FALSE(LoadContainer(editor, game.Container(), false));
    EXPECT_EQ(game.Text(game.Container(), kCodeField), "#old");
    ASSERT_EQ(BlockErrorMap().count(Id(cls)), 1u);
    // The message is looked for at the end of the list, so earlier messages on the class block do
    // not matter.
    EXPECT_NE(BlockErrorMap()[Id(cls)].back().find("at most 255"), std::string::npos);
}

TEST_F(BlockGeneration, AnUnchangedCodeIsNotWrittenAgain) {
    Add(BlockKindEnum, "Shade", "A,B");
    game.WriteAll();
    BlocksEditor editor;
    LoadContainer(editor, game.Container(), false);
    // The first load had code to store and may have marked the project modified. With the flag
    // cleared, a second load of the same blocks must leave it so.
    game.SetModified(false);
    LoadContainer(editor, game.Container(), false);
    EXPECT_FALSE(game.IsModified());
}

// The editor loads every container's declarations with the project; a
// container opened on the canvas afterwards must generate the same code as
// before, not an empty unit beside its own class already declared.
TEST_F(BlockGeneration, AnOpenedContainerRegeneratesItsCodeWhileItsClassIsDeclared) {
    const size_t cls = Add(BlockKindClass, "Reopened", "", 2);
    const size_t field = Add(BlockKindVariable, "int", "loads", 1);
    Connect(cls, 0, field, 0);
    game.WriteAll();
    BlocksEditor fresh;
    ASSERT_TRUE(LoadContainer(fresh, game.Container(), false));
    const std::string code = game.Text(game.Container(), kCodeField);
    // Null for both arguments leaves out no container and no block, so the container's own class
    // now stands in the game table, which is the state the second load must cope with.
    LoadBlockDeclarations(nullptr, nullptr);
    ASSERT_NE(GameClassTable().Find(InternSymbol("Reopened")), nullptr);
    BlocksEditor reopened;
    EXPECT_TRUE(LoadContainer(reopened, game.Container(), false));
    EXPECT_EQ(game.Text(game.Container(), kCodeField), code);
    // The tables outlive the test, so what the load entered is taken out again.
    ClearBlockDeclarations();
}

// Declarations across containers: only the other containers count, the
// later of two same-named classes stays, damaged code is logged once and
// its container's blocks still count, and a second load takes out only what
// the first entered.
TEST_F(BlockGeneration, OtherContainersDeclareForTheOpenOne) {
    const size_t own = Add(BlockKindClass, "OwnClass");
    TTessarlineObject* second = game.NewContainer();
    TTessarlineObject* third = game.NewContainer();
    const size_t other = Add(BlockKindClass, "Shared", "", 0, second);
    const size_t later = Add(BlockKindClass, "Shared", "", 0, third);
    // "#AAAA" has the leading sign of stored code but no readable contents, which gives the logged
    // failure. The class block in that container is still found through its object.
    game.SetText(third, kCodeField, "#AAAA");
    game.WriteAll();
    // This class lives on the stack while the shared table points at it, so it must be taken out
    // of the table before the test returns. It stands for an entry that block declarations did not
    // make.
    ClassDef engineClass{SourceSpan()};
    const int16_t engineName = InternSymbol("EngineOwnedForTest");
    GameClassTable().FindOrInsert(engineName) = &engineClass;
    LoadBlockDeclarations(game.Container(), nullptr);
    EXPECT_EQ(GameClassTable().Find(InternSymbol("OwnClass")), nullptr) << "the open container's own class";
    ClassDef** shared = GameClassTable().Find(InternSymbol("Shared"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ((*shared)->span.firstToken, Id(later)) << "the later of two same-named classes";
    // First and last occurrence being equal means at most one; the check after it rules out that
    // both are npos. Together they ask for exactly one log message.
    EXPECT_EQ(game.LogText().find("decompressing code failed"),
              game.LogText().rfind("decompressing code failed"));
    EXPECT_NE(game.LogText().find("decompressing code failed"), std::string::npos);
    // No clear comes between the loads, so this call has to take out the first load's entries
    // itself. No container is left out now, so OwnClass appears; the block later is left out, so
    // Shared falls to the class in the second container.
    LoadBlockDeclarations(nullptr, game.Object(later));
    ASSERT_NE(GameClassTable().Find(InternSymbol("OwnClass")), nullptr);
    shared = GameClassTable().Find(InternSymbol("Shared"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ((*shared)->span.firstToken, Id(other)) << "the excluded block declares nothing";
    ClearBlockDeclarations();
    EXPECT_EQ(GameClassTable().Find(InternSymbol("Shared")), nullptr);
    ASSERT_NE(GameClassTable().Find(engineName), nullptr) << "what the load did not enter stays";
    GameClassTable().Remove(engineName);
    (void)own;
}

} // namespace

namespace {

// Two small classes: Named converts to a string through its ToString, Box is
// made from an int by its one-parameter constructor.
TEST(BlockConversion, StringsUseToStringAndOthersAOneParameterConstructor) {
    ClassDef named{SourceSpan()};
    named.name = InternSymbol("NamedForConversion");
    auto* toString = new FunctionDef(SourceSpan());
    toString->name = kSymToString;
    // The one parameter stands for "this", so ToString can be called on an object without further
    // arguments.
    toString->params.push_back(new bpParam());
    named.methods.push_back(toString);
    toString->owner = &named;
    // Members are found through the table the check collects.
    CompileContext context;
    named.CollectMembers(context);
    ClassDef box{SourceSpan()};
    box.name = InternSymbol("BoxForConversion");
    auto* fromInt = new FunctionDef(SourceSpan());
    fromInt->functionKind = kFunctionConstructor;
    auto* param = new bpParam();
    param->type = bpType(kTypeInt);
    // A single parameter is the form that counts as a conversion from that parameter's type. The
    // int pin fits it; the float pin does not, as the parameter's type has to match.
    fromInt->params.push_back(param);
    box.constructors = new OverloadNode(fromInt);
    bpType namedType(kTypeClass);
    namedType.classDef = &named;
    bpType boxType(kTypeClass);
    boxType.classDef = &box;
    const BlockPin source("", namedType), text("", bpType(kTypeString)), number("", bpType(kTypeInt));
    const BlockPin target("", boxType), fraction("", bpType(kTypeFloat));
    bpType byReference = boxType;
    byReference.isRef = 1;
    // The function itself is returned and not a yes or no, so the caller learns which function
    // makes the conversion and the test can compare pointers.
    EXPECT_EQ(FindConversion(source, text), toString);
    EXPECT_EQ(FindConversion(number, target), fromInt);
    EXPECT_EQ(FindConversion(fraction, target), nullptr) << "no constructor takes a float";
    // The same class taken by reference gets no conversion, although by value it has one from the
    // same int pin.
    EXPECT_EQ(FindConversion(number, BlockPin("", byReference)), nullptr);
}

} // namespace

namespace {

using blocktest::kCodeField;

// Generation through the records of a loaded container, for the shapes the
// stored configuration cannot hold (the records' pins changed by hand).
class BlockShapes : public ::testing::Test {
protected:
    void SetUp() override { LoadScriptLibrary(); }
    void TearDown() override { BlockErrorMap().clear(); }
    // The code of the container's records, read back into unit.
    bool Generate(BlocksEditor& editor, StoredUnit& unit) {
        // Nothing is read from the container here, so pins changed by hand in the records reach
        // the generator. LoadContainer would build the records anew from the objects and lose
        // those changes.
        const BlockCodeResult result = GenerateContainerCode(editor);
        return !result.code.empty() && LoadSerializedUnit(result.code, unit);
    }
    bool Generate(StoredUnit& unit) {
        game.WriteAll();
        BlocksEditor editor;
        LoadContainer(editor, game.Container(), false);
        const std::string code = game.Text(game.Container(), kCodeField);
        return !code.empty() && LoadSerializedUnit(code, unit);
    }
    static std::string Source(INode* node) { return node != nullptr ? node->ToSource(0) : std::string(); }
    // The finders pass null along: a missing class gives null, MethodNamed of null gives null and
    // Statements of null gives null. Calls can thus be nested, and one check on the final result
    // covers the steps before it. Where names repeat, the first match is returned.
    static ClassDef* ClassNamed(const StoredUnit& unit, const std::string& name) {
        for (ClassDef* found : unit.unit.classes)
            if (found != nullptr && SymbolName(found->name) == name) return found;
        return nullptr;
    }
    static FunctionDef* MethodNamed(const ClassDef* owner, const std::string& name) {
        if (owner == nullptr) return nullptr;
        for (FunctionDef* method : owner->methods)
            if (SymbolName(method->name) == name) return method;
        return nullptr;
    }
    // The statements of a method's body.
    static const std::vector<INode*>* Statements(const FunctionDef* method) {
        if (method == nullptr || method->body == nullptr || method->body->tag != kTagBlockNode)
            return nullptr;
        // Points at the vector inside the node, so it is valid just as long as the unit it was
        // read into. Null stands for a missing function, a function without a body and a body that
        // is no statement block.
        return &static_cast<BlockNode*>(method->body)->statements;
    }

    blocktest::BlockGame game;
};

TEST_F(BlockShapes, AMapOfFiveInputsHasThreeKeysAndLacksTheLastValue) {
    const size_t cls = game.Add(BlockKindClass, "Maps", "", 1);
    const size_t held = game.Add(BlockKindVariable, "Map<int, int>", "held", 1);
    // The 3 gives three pairs, thus inputs 0 to 5, with the keys on the even and the values on the
    // odd ones.
    const size_t map = game.Add(BlockKindMakeMap, "Map<int, int>", "", 3);
    game.Connect(cls, 0, held, 0);
    game.Connect(map, 0, held, 1);
    game.WriteAll();
    BlocksEditor editor;
    editor.LoadRecords(game.Container(), false);
    BlockEditor* record = editor.FindBlockById(game.Id(map));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->config.inputs.size(), 6u);
    // A stored count gives whole pairs, so the odd input is made by taking the last one off the
    // record. Keys then come from inputs 0, 2 and 4 and values from 1 and 3. The third value is
    // kept as a null entry, so keys and values stay the same length and match by index.
    record->config.inputs.pop_back();
    StoredUnit unit;
    ASSERT_TRUE(Generate(editor, unit));
    ClassDef* maps = ClassNamed(unit, "Maps");
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->variables.size(), 1u);
    ASSERT_NE(maps->variables[0]->init, nullptr);
    ASSERT_EQ(maps->variables[0]->init->tag, kTagMapConstructor);
    auto* made = static_cast<MapConstructor*>(maps->variables[0]->init);
    EXPECT_EQ(made->keys.size(), 3u);
    ASSERT_EQ(made->values.size(), 3u);
    EXPECT_EQ(made->values[2], nullptr) << "input 5 is not there";
}

// A machine block M of class C whose entry code switches to state S, whose
// own entry code switches back: two state classes numbered in the order met.
TEST_F(BlockShapes, TwoStatesSwitchingToEachOtherGiveTwoStateClassesAndAMachine) {
    const size_t cls = game.Add(BlockKindClass, "C", "", 1);
    const size_t machine = game.Add(BlockKindState, "C", "M");
    const size_t other = game.Add(BlockKindState, "C", "S");
    game.Connect(cls, 0, machine, 0);
    // Output 0 is a state's entry code, and input 1 is where a switch to a state arrives. The two
    // links form a circle, but each switch becomes a call with a state number and not a nested
    // walk, so no loop message may appear.
    game.Connect(machine, 0, other, 1);
    game.Connect(other, 0, machine, 1);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    for (const auto& [id, messages] : BlockErrorMap())
        for (const std::string& message : messages)
            EXPECT_NE(message, "blocks form a loop") << id;
    for (const char* name : {"orState_object", "orState_C_M", "orState_C_S", "orObjectStateMachine_C_M"})
        EXPECT_NE(ClassNamed(unit, name), nullptr) << name;
    const std::vector<INode*>* first = Statements(MethodNamed(ClassNamed(unit, "orState_C_M"), "OnEnter"));
    const std::vector<INode*>* second = Statements(MethodNamed(ClassNamed(unit, "orState_C_S"), "OnEnter"));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ASSERT_EQ(first->size(), 1u);
    ASSERT_EQ(second->size(), 1u);
    // M is met first and gets 0, S gets 1, so M's entry code switches to 1 and S's back to 0. The
    // machine's states array, checked below for its two elements, is indexed by these numbers.
    EXPECT_EQ(Source((*first)[0]), "__stm.UpdateState(1)");
    EXPECT_EQ(Source((*second)[0]), "__stm.UpdateState(0)");
    EXPECT_EQ((*first)[0]->span.firstToken, game.Id(other)) << "the switch names the state it goes to";
    const ClassDef* firstState = ClassNamed(unit, "orState_C_M");
    ASSERT_EQ(firstState->variables.size(), 2u);
    EXPECT_EQ(firstState->variables[1]->modifier, 2) << "a weak hold on the machine that holds the state";
    const ClassDef* machineClass = ClassNamed(unit, "orObjectStateMachine_C_M");
    ASSERT_NE(machineClass, nullptr);
    ASSERT_EQ(machineClass->variables.size(), 3u);
    EXPECT_STREQ(SymbolName(machineClass->variables[1]->name), "states");
    ASSERT_NE(machineClass->variables[1]->init, nullptr);
    EXPECT_EQ(static_cast<ArrayConstructor*>(machineClass->variables[1]->init)->elements.size(), 2u);
    const std::vector<INode*>* update = Statements(MethodNamed(machineClass, "UpdateState"));
    ASSERT_NE(update, nullptr);
    // Both calls are written states[state], so their place decides which object they reach: the
    // exit call has to stand before the number changes and the enter call after it.
    ASSERT_EQ(update->size(), 3u);
    EXPECT_EQ(Source((*update)[0]), "states[state].OnExit()");
    EXPECT_EQ(Source((*update)[2]), "states[state].OnEnter()");
    // No Awake function is linked to the class block, so the one found here is made by the
    // generator.
    const std::vector<INode*>* awake = Statements(MethodNamed(ClassNamed(unit, "C"), "Awake"));
    ASSERT_NE(awake, nullptr) << "the class gets an Awake that attaches the machine";
    ASSERT_EQ(awake->size(), 1u);
    // The start of the call is compared and not its end, so the arguments given to the machine are
    // left open.
    EXPECT_NE(Source((*awake)[0]).find("AttachBehaviour(new orObjectStateMachine_C_M("), std::string::npos)
        << Source((*awake)[0]);
    // The state base names the machine's block; the machine, its functions
    // and the start-up call the state handled last; its variables none.
    const ClassDef* base = ClassNamed(unit, "orState_object");
    EXPECT_EQ(base->span.firstToken, game.Id(machine));
    EXPECT_EQ(MethodNamed(base, "OnExit")->span.firstToken, game.Id(machine));
    EXPECT_EQ(ClassNamed(unit, "orState_C_S")->span.firstToken, game.Id(other));
    EXPECT_EQ(machineClass->span.firstToken, game.Id(other));
    EXPECT_EQ(MethodNamed(machineClass, "UpdateState")->span.firstToken, game.Id(other));
    EXPECT_EQ((*awake)[0]->span.firstToken, game.Id(other));
    EXPECT_EQ(machineClass->variables[2]->span.firstToken, -1);
}

TEST_F(BlockShapes, StartUpCallsLeadAwakeInReversePinOrderAndAnUnnamedMachineMakesNone) {
    // Output 0 carries the class's own Awake and outputs 1 to 3 carry the machines. Each start-up
    // call is put at the front of Awake, so pin 3's ends up before pin 1's: Last, First, then
    // mine. The unnamed machine on pin 2 adds no call, hence three statements and not four.
    const size_t cls = game.Add(BlockKindClass, "Owner", "", 4);
    const size_t awake = game.Add(BlockKindFunction, "Func<Owner, void>", "Awake", 2);
    const size_t own = game.Add(BlockKindLocalVariable, "int", "mine");
    const size_t first = game.Add(BlockKindState, "Owner", "First");
    const size_t unnamed = game.Add(BlockKindState, "Owner", "");
    const size_t last = game.Add(BlockKindState, "Owner", "Last");
    game.Model(awake).names = {"this"};
    game.Connect(cls, 0, awake, 0);
    game.Connect(awake, 0, own, 0);
    game.Connect(cls, 1, first, 0);
    game.Connect(cls, 2, unnamed, 0);
    game.Connect(cls, 3, last, 0);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    const std::vector<INode*>* body = Statements(MethodNamed(ClassNamed(unit, "Owner"), "Awake"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->size(), 3u);
    EXPECT_NE(Source((*body)[0]).find("orObjectStateMachine_Owner_Last"), std::string::npos);
    EXPECT_NE(Source((*body)[1]).find("orObjectStateMachine_Owner_First"), std::string::npos);
    EXPECT_EQ((*body)[2]->span.firstToken, game.Id(own)) << "Awake's own statements come after";
    // The comparison below gives 0 or 1, so the sum counts the classes of that name.
    int32_t bases = 0;
    for (const ClassDef* found : unit.unit.classes)
        bases += SymbolName(found->name) == std::string("orState_object");
    EXPECT_EQ(bases, 1) << "two machines of one owner share one state base";
}

// A state block in an ordinary function's code makes nothing; the chain
// after it goes on.
TEST_F(BlockShapes, AStateBlockOutsideAMachineIsPassedOver) {
    const size_t cls = game.Add(BlockKindClass, "Plain", "", 1);
    const size_t run = game.Add(BlockKindFunction, "", "Run", 1);
    const size_t state = game.Add(BlockKindState, "Plain", "Idle");
    const size_t after = game.Add(BlockKindLocalVariable, "int", "after");
    game.Connect(cls, 0, run, 0);
    // The chain enters the state at input 1, which inside a machine means a switch, and leaves by
    // output 0. Run belongs to no machine, so its body holds just the statement of after.
    game.Connect(run, 0, state, 1);
    game.Connect(state, 0, after, 0);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    const std::vector<INode*>* body = Statements(MethodNamed(ClassNamed(unit, "Plain"), "Run"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->size(), 1u);
    EXPECT_EQ((*body)[0]->span.firstToken, game.Id(after));
    EXPECT_EQ(ClassNamed(unit, "orState_Plain_Idle"), nullptr);
}

TEST_F(BlockShapes, AnEventIsStoredAsAVirtualFunctionWhoseUnnamedParameterIsThis) {
    // The last type in the signature is the result: int and string are parameters, bool is
    // returned. One name is given for two parameters, so the second falls back to "this". The
    // block hangs from no class and is stored among the unit's functions.
    const size_t event = game.Add(BlockKindEvent, "Func<int, string, bool>", "Changed");
    game.Model(event).names = {"amount"};
    // Without a signature the event takes no parameters and returns void.
    game.Add(BlockKindEvent, "", "Plain");
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.functions.size(), 2u);
    const FunctionDef* changed = unit.functions[0].get();
    EXPECT_STREQ(SymbolName(changed->name), "Changed");
    EXPECT_EQ(changed->span.firstToken, game.Id(event));
    EXPECT_EQ(changed->virtualKind, 1);
    EXPECT_EQ(changed->returnType.kind, kTypeBool);
    ASSERT_EQ(changed->params.size(), 2u);
    EXPECT_STREQ(SymbolName(changed->params[0]->name), "amount");
    EXPECT_EQ(changed->params[0]->type.kind, kTypeInt);
    EXPECT_EQ(changed->params[1]->name, kSymThis);
    EXPECT_EQ(changed->params[1]->span.firstToken, -1) << "parameters have no position";
    const FunctionDef* plain = unit.functions[1].get();
    EXPECT_EQ(plain->returnType.kind, kTypeVoid);
    EXPECT_TRUE(plain->params.empty());
}

TEST_F(BlockShapes, TheLaterOfTwoSameNamedDeclarationsIsMarkedAndAloneStored) {
    // The two enums differ in their number of entries, one against two, and the classes in their
    // block ids, so the test can tell which of a pair was stored. In both cases it is the later
    // block, the same one that carries the message, while the earlier stays unmarked.
    const size_t firstEnum = game.Add(BlockKindEnum, "Twice", "A");
    const size_t secondEnum = game.Add(BlockKindEnum, "Twice", "B,C");
    const size_t firstClass = game.Add(BlockKindClass, "Again");
    const size_t secondClass = game.Add(BlockKindClass, "Again");
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    EXPECT_EQ(BlockErrorMap().count(game.Id(firstEnum)), 0u);
    EXPECT_EQ(BlockErrorMap().count(game.Id(firstClass)), 0u);
    ASSERT_EQ(BlockErrorMap().count(game.Id(secondEnum)), 1u);
    EXPECT_EQ(BlockErrorMap()[game.Id(secondEnum)].front(), "name collides");
    ASSERT_EQ(BlockErrorMap().count(game.Id(secondClass)), 1u);
    EXPECT_EQ(BlockErrorMap()[game.Id(secondClass)].front(), "name collides");
    ASSERT_EQ(unit.unit.enums.size(), 1u);
    EXPECT_EQ(unit.unit.enums[0]->entries.size(), 2u) << "the second enum";
    ASSERT_EQ(unit.unit.classes.size(), 1u);
    EXPECT_EQ(unit.unit.classes[0]->span.firstToken, game.Id(secondClass));
}

TEST_F(BlockShapes, AClassAnotherContainerDeclaresCollidesButIsStillStored) {
    TTessarlineObject* other = game.NewContainer();
    game.Add(BlockKindClass, "Taken", "", 0, other);
    const size_t own = game.Add(BlockKindClass, "Taken");
    game.WriteAll();
    // The open container is left out of the load, so the Taken in the table is the other
    // container's. The load must come before Generate, which has to find that name already
    // declared.
    LoadBlockDeclarations(game.Container(), nullptr);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ClearBlockDeclarations();
    ASSERT_EQ(BlockErrorMap().count(game.Id(own)), 1u);
    EXPECT_EQ(BlockErrorMap()[game.Id(own)].front(), "name collides");
    ASSERT_EQ(unit.unit.classes.size(), 1u);
}

// Opening a container: a stored zoom of 0 or a scroll point with a zero
// coordinate keeps the canvas's view; a full one is taken.
TEST_F(BlockShapes, TheStoredViewIsTakenOnlyWhenItHoldsOne) {
    struct Case {
        float zoom;
        int32_t x, y;
        float wantZoom;
        int32_t wantX, wantY;
    };
    // The first row has no zoom and x at 0, the second a negative zoom and y at 0; both must leave
    // the 1.5 and 7, 9 set below. The other coordinate is 250 in both, so code that refused a
    // point only when both coordinates are 0 would fail here.
    const Case cases[] = {
        {0.0f, 0, 250, 1.5f, 7, 9},
        {-1.0f, 250, 0, 1.5f, 7, 9},
        {2.0f, 30, 40, 2.0f, 30, 40},
    };
    game.Add(BlockKindComment);
    game.WriteAll();
    for (const Case& c : cases) {
        game.SetView(game.Container(), c.zoom, c.x, c.y);
        BlocksEditor editor;
        editor.zoom = 1.5f;
        editor.scroll = {7, 9};
        LoadContainer(editor, game.Container(), false);
        EXPECT_FLOAT_EQ(editor.zoom, c.wantZoom) << c.zoom;
        EXPECT_EQ(editor.scroll.x, c.wantX) << c.x;
        EXPECT_EQ(editor.scroll.y, c.wantY) << c.y;
    }
    // The container still holds the last row's view, 2.0 at 30, 40. The first load takes it; the
    // second finds this container already open in the editor, so the 5, 6 scrolled to in between
    // must survive.
    BlocksEditor open;
    LoadContainer(open, game.Container(), false);
    open.scroll = {5, 6};
    LoadContainer(open, game.Container(), false);
    EXPECT_EQ(open.scroll.x, 5) << "a reload of the open container keeps the author's view";
}

TEST_F(BlockShapes, AReloadKeepsTheSelectionAndTheActiveBlock) {
    const size_t picked = game.Add(BlockKindComment);
    const size_t active = game.Add(BlockKindComment);
    game.WriteAll();
    BlocksEditor editor;
    LoadContainer(editor, game.Container(), false);
    // Blocks are looked up by object id before and after the reload, because the load builds new
    // records and pointers to the old ones cannot be relied on. Selection and current block are
    // separate, so they are put on different blocks; the current one must not come back selected.
    editor.FindBlockById(game.Id(picked))->selected = true;
    editor.current = editor.FindBlockById(game.Id(active));
    LoadContainer(editor, game.Container(), false);
    EXPECT_TRUE(editor.FindBlockById(game.Id(picked))->selected);
    EXPECT_FALSE(editor.FindBlockById(game.Id(active))->selected);
    EXPECT_EQ(editor.current, editor.FindBlockById(game.Id(active)));
}

} // namespace

namespace {

// An int default on a pin of an enum type is written as the enum's entry of
// that value; a value the enum lacks stays a number.
TEST_F(BlockShapes, AnIntDefaultOfAnEnumPinBecomesTheEntry) {
    EnumDef shade;
    shade.span = SourceSpan(1, -1);
    shade.name = InternSymbol("ShadeForDefaults");
    for (const char* name : {"Light", "Dark"}) {
        EnumValueEntry entry;
        entry.name = name;
        // The size before push_back is the entry's index, so Light gets 0 and Dark gets 1.
        entry.value = static_cast<uint32_t>(shade.entries.size());
        shade.entries.push_back(std::move(entry));
    }
    GameEnumTable().FindOrInsert(shade.name) = &shade;
    const size_t cls = game.Add(BlockKindClass, "Shaded", "", 1);
    const size_t run = game.Add(BlockKindFunction, "", "Run", 1);
    const size_t named = game.Add(BlockKindLocalVariable, "ShadeForDefaults", "named");
    const size_t plain = game.Add(BlockKindLocalVariable, "ShadeForDefaults", "plain");
    game.Connect(cls, 0, run, 0);
    game.Connect(run, 0, named, 0);
    game.Connect(named, 0, plain, 0);
    // Value 1 is in the enum and is written as ShadeForDefaults.Dark; 7 is beyond the two entries
    // and stays the number 7.
    const std::pair<size_t, int32_t> values[] = {{named, 1}, {plain, 7}};
    for (const auto& [block, value] : values) {
        PinDefault* stored = game.Model(block).GetDefault(1);
        ASSERT_NE(stored, nullptr);
        stored->kind = 5;
        stored->intValue = value;
    }
    StoredUnit unit;
    const bool made = Generate(unit);
    // The enum is taken out before the ASSERT on made, because a failed ASSERT returns at once and
    // would leave the shared table pointing at a local of a finished test.
    GameEnumTable().Remove(shade.name);
    ASSERT_TRUE(made);
    const std::vector<INode*>* body = Statements(MethodNamed(ClassNamed(unit, "Shaded"), "Run"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->size(), 2u);
    auto* first = static_cast<VarDefNode*>((*body)[0]);
    auto* second = static_cast<VarDefNode*>((*body)[1]);
    EXPECT_EQ(Source(first->init), "ShadeForDefaults.Dark");
    EXPECT_EQ(Source(second->init), "7");
    EXPECT_EQ(first->init->span.firstToken, -1) << "a stored default has no position";
}

} // namespace

namespace {

// What another container declares: the member of a pin's last link, and one
// "Raise" function per event of an owner even when two blocks declare it.
TEST_F(BlockShapes, OtherContainersGiveTheLastLinksMemberAndOneRaisePerEvent) {
    TTessarlineObject* other = game.NewContainer();
    const size_t cls = game.Add(BlockKindClass, "Announcer", "", 1, other);
    const size_t early = game.Add(BlockKindVariable, "int", "early", 0, other);
    const size_t late = game.Add(BlockKindVariable, "int", "late", 0, other);
    // Both variables hang from the class's single output. The later link wins, so late becomes the
    // member and early is left out.
    game.Connect(cls, 0, early, 0);
    game.Connect(cls, 0, late, 0);
    // The same event is declared twice. In its signature the named parameter is loudness, and the
    // unnamed Announcer makes that class the event's owner. The owner must get one Said and one
    // RaiseSaid, whose parameters are x, the Announcer, and then loudness.
    for (int32_t copy = 0; copy < 2; ++copy) {
        const size_t event = game.Add(BlockKindEvent, "Func<int, Announcer, void>", "Said", 0, other);
        game.Model(event).names = {"loudness"};
    }
    game.WriteAll();
    LoadBlockDeclarations(game.Container(), nullptr);
    ClassDef** found = GameClassTable().Find(InternSymbol("Announcer"));
    ASSERT_NE(found, nullptr);
    const ClassDef* announcer = *found;
    ASSERT_EQ(announcer->variables.size(), 1u);
    EXPECT_STREQ(SymbolName(announcer->variables[0]->name), "late");
    int32_t said = 0, raised = 0;
    const FunctionDef* raise = nullptr;
    for (const FunctionDef* method : announcer->methods) {
        said += SymbolName(method->name) == std::string("Said");
        if (SymbolName(method->name) != std::string("RaiseSaid")) continue;
        ++raised;
        raise = method;
    }
    EXPECT_EQ(said, 1);
    ASSERT_EQ(raised, 1);
    ASSERT_EQ(raise->params.size(), 2u);
    EXPECT_STREQ(SymbolName(raise->params[0]->name), "x");
    EXPECT_STREQ(SymbolName(raise->params[0]->type.name), "Announcer");
    EXPECT_STREQ(SymbolName(raise->params[1]->name), "loudness");
    ClearBlockDeclarations();
    EXPECT_EQ(GameClassTable().Find(InternSymbol("Announcer")), nullptr);
    EXPECT_EQ(BlockEventMembersHeld(), 0u);
}

// Every load hangs its events on classes of its own; a clear takes them off
// before those classes go, so loads one after another hold one set.
TEST_F(BlockShapes, ALoadAfterAClearHoldsEachEventOnce) {
    TTessarlineObject* other = game.NewContainer();
    game.Add(BlockKindClass, "Announcer", "", 0, other);
    game.Model(game.Add(BlockKindEvent, "Func<int, Announcer, void>", "Said", 0, other)).names = {"loudness"};
    game.WriteAll();
    for (int32_t load = 0; load < 3; ++load) {
        LoadBlockDeclarations(game.Container(), nullptr);
        // Two are held because one event gives two members, Said and its RaiseSaid. Leftovers of
        // earlier rounds would show as 4 in the second round and 6 in the third.
        EXPECT_EQ(BlockEventMembersHeld(), 2u) << "load " << load;
        ClassDef** found = GameClassTable().Find(InternSymbol("Announcer"));
        ASSERT_NE(found, nullptr);
        int32_t said = 0;
        for (const FunctionDef* method : (*found)->methods)
            said += SymbolName(method->name) == std::string("Said");
        EXPECT_EQ(said, 1) << "load " << load;
        ClearBlockDeclarations();
    }
    EXPECT_EQ(BlockEventMembersHeld(), 0u);
}

} // namespace

namespace {

TEST_F(BlockShapes, APropertyTakesItsAccessorsOrIsAutomaticAndACallKeepsItsTypeArguments) {
    // The class's three outputs carry the two properties and Run. On a property block output 0
    // leads to the getter and output 1 to the setter; with neither linked, as on Plain, the
    // property is automatic.
    const size_t cls = game.Add(BlockKindClass, "Props", "", 3);
    const size_t computed = game.Add(BlockKindField, "int", "Computed");
    const size_t getter = game.Add(BlockKindFunction, "Func<Props, int>", "get");
    const size_t setter = game.Add(BlockKindFunction, "Func<Props, int, void>", "set");
    const size_t automatic = game.Add(BlockKindField, "int", "Plain");
    const size_t run = game.Add(BlockKindFunction, "", "Run", 1);
    // Props declares no Pick, and the test does not need it to: it looks at the form of the call,
    // whose type arguments int and string are read out of the name, while the int in parentheses
    // belongs to the parameter list.
    const size_t generic = game.Add(BlockKindCall, "Props", "Pick<int, string>(int)");
    game.Model(getter).names = {"this"};
    game.Model(setter).names = {"this", "value"};
    game.Connect(cls, 0, computed, 0);
    game.Connect(computed, 0, getter, 0);
    game.Connect(computed, 1, setter, 0);
    game.Connect(cls, 1, automatic, 0);
    game.Connect(cls, 2, run, 0);
    game.Connect(run, 0, generic, 0);
    game.WriteAll();
    BlocksEditor editor;
    editor.LoadRecords(game.Container(), false);
    StoredUnit unit;
    ASSERT_TRUE(Generate(editor, unit));
    ClassDef* props = ClassNamed(unit, "Props");
    ASSERT_NE(props, nullptr);
    ASSERT_EQ(props->fields.size(), 2u);
    EXPECT_NE(props->fields[0]->getter, nullptr);
    EXPECT_NE(props->fields[0]->setter, nullptr);
    EXPECT_EQ(props->fields[0]->isAuto, 0);
    EXPECT_EQ(props->fields[1]->isAuto, 1) << "no getter: an automatic property";
    const std::vector<INode*>* body = Statements(MethodNamed(props, "Run"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->size(), 1u);
    ASSERT_EQ((*body)[0]->tag, kTagFunctionCallNode);
    // The tag of the call is checked above, but the cast of the callee is not, so a change in the
    // node that holds a callee must be followed here.
    auto* callee = static_cast<IndexNode*>(static_cast<FunctionCallNode*>((*body)[0])->callee);
    ASSERT_EQ(callee->typeArgs.size(), 2u);
    EXPECT_EQ(callee->typeArgs[0].kind, kTypeInt);
    EXPECT_EQ(callee->typeArgs[1].kind, kTypeString);
}

} // namespace

namespace {

TEST_F(BlockShapes, ClassesOfTheCompilersOwnNamesAreNotStored) {
    // Six names go in and one is stored. The other five are shaped like made-up class names, with
    // a leading "__", a state machine prefix, a ScopeNode ending, angle brackets or array
    // brackets, and are dropped although their blocks are ordinary class blocks.
    for (const char* name :
         {"__ActionPartsOR", "orStateMachine1F", "MyScopeNode", "Box<int>", "Row[]", "Kept"})
        game.Add(BlockKindClass, name);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    ASSERT_EQ(unit.unit.classes.size(), 1u);
    EXPECT_STREQ(SymbolName(unit.unit.classes[0]->name), "Kept");
}

} // namespace

namespace {

// Inside a state's code "this" is the state's owner, "__this"; a state met
// twice is one state; same-named functions of two states share one
// forwarder on the machine, made from the first.
TEST_F(BlockShapes, AStateMetTwiceIsOneStateAndSameNamedFunctionsShareAForwarder) {
    // On a state block output 0 is the entry code, output 1 the exit code and, with a count of 1,
    // output 2 its function. M reaches S twice, at the end of its entry code and directly from its
    // exit code, and both links must lead to state number 1.
    const size_t cls = game.Add(BlockKindClass, "D", "", 1);
    const size_t machine = game.Add(BlockKindState, "D", "M", 1);
    const size_t other = game.Add(BlockKindState, "D", "S", 1);
    const size_t me = game.Add(BlockKindLocalVariable, "object", "me");
    const size_t self = game.Add(BlockKindGetVariable, "", "this");
    const size_t tick = game.Add(BlockKindFunction, "Func<D, void>", "Tick", 0);
    const size_t otherTick = game.Add(BlockKindFunction, "Func<D, void>", "Tick", 0);
    game.Model(tick).names = {"this"};
    game.Model(otherTick).names = {"this"};
    game.Connect(cls, 0, machine, 0);
    game.Connect(machine, 0, me, 0);
    game.Connect(self, 0, me, 1);
    game.Connect(me, 0, other, 1);
    game.Connect(machine, 1, other, 1);
    game.Connect(machine, 2, tick, 0);
    game.Connect(other, 2, otherTick, 0);
    StoredUnit unit;
    ASSERT_TRUE(Generate(unit));
    const std::vector<INode*>* enter = Statements(MethodNamed(ClassNamed(unit, "orState_D_M"), "OnEnter"));
    ASSERT_NE(enter, nullptr);
    ASSERT_EQ(enter->size(), 2u);
    EXPECT_EQ(Source(static_cast<VarDefNode*>((*enter)[0])->init), "__this");
    EXPECT_EQ(Source((*enter)[1]), "__stm.UpdateState(1)");
    const std::vector<INode*>* exit = Statements(MethodNamed(ClassNamed(unit, "orState_D_M"), "OnExit"));
    ASSERT_NE(exit, nullptr);
    ASSERT_EQ(exit->size(), 1u);
    EXPECT_EQ(Source((*exit)[0]), "__stm.UpdateState(1)") << "the same state, the same number";
    int32_t stateClasses = 0;
    // rfind with position 0 can match only at the start, so the loop counts the classes whose
    // names begin with the owner's state prefix. They are M's and S's, though S was reached by two
    // links.
    for (const ClassDef* found : unit.unit.classes)
        stateClasses += std::string(SymbolName(found->name)).rfind("orState_D_", 0) == 0;
    EXPECT_EQ(stateClasses, 2);
    const ClassDef* machineClass = ClassNamed(unit, "orObjectStateMachine_D_M");
    ASSERT_NE(machineClass, nullptr);
    // Each state has a Tick, but the machine may get only one function of that name and signature.
    // The forwarder passes the call to whichever state is current, so one serves both.
    int32_t forwarders = 0;
    for (const FunctionDef* method : machineClass->methods)
        forwarders += SymbolName(method->name) == std::string("Tick");
    EXPECT_EQ(forwarders, 1);
    const std::vector<INode*>* forward = Statements(MethodNamed(machineClass, "Tick"));
    ASSERT_NE(forward, nullptr);
    ASSERT_EQ(forward->size(), 1u);
    EXPECT_EQ(Source((*forward)[0]), "states[state].Tick()");
    const FunctionDef* stateTick = MethodNamed(ClassNamed(unit, "orState_D_S"), "Tick");
    ASSERT_NE(stateTick, nullptr);
    ASSERT_FALSE(stateTick->params.empty());
    EXPECT_STREQ(SymbolName(stateTick->params[0]->type.name), "orState_D_S") << "the state's own this";
    // The machine's call on its current state reaches the state's own Tick
    // through an empty virtual of the state base; the owner's base has no
    // Tick for the forwarder to override.
    EXPECT_EQ(stateTick->virtualKind, 2);
    const FunctionDef* baseTick = MethodNamed(ClassNamed(unit, "orState_object"), "Tick");
    ASSERT_NE(baseTick, nullptr);
    EXPECT_EQ(baseTick->virtualKind, 1);
    EXPECT_EQ(MethodNamed(machineClass, "Tick")->virtualKind, 0);
}

} // namespace

namespace {

// What the open container itself declared when the project loaded is no
// other container's name: of two same-named blocks only the later is
// marked, also while the project's declarations are loaded.
TEST_F(BlockShapes, TheOpenContainersOwnLoadedDeclarationsAreNoCollision) {
    // Loading with nothing left out puts this container's own Twice and OwnShade into the shared
    // tables. Were they taken for foreign names, first and shade would be marked too, which the
    // counts of 0 below rule out.
    const size_t first = game.Add(BlockKindClass, "Twice");
    const size_t second = game.Add(BlockKindClass, "Twice");
    const size_t shade = game.Add(BlockKindEnum, "OwnShade", "A");
    game.WriteAll();
    LoadBlockDeclarations(nullptr, nullptr);
    StoredUnit unit;
    const bool made = Generate(unit);
    // Cleared before the ASSERT, whose failure would return and leave the declarations in the
    // shared tables for the next test.
    ClearBlockDeclarations();
    ASSERT_TRUE(made);
    EXPECT_EQ(BlockErrorMap().count(game.Id(first)), 0u);
    EXPECT_EQ(BlockErrorMap().count(game.Id(shade)), 0u);
    ASSERT_EQ(BlockErrorMap().count(game.Id(second)), 1u);
    EXPECT_EQ(BlockErrorMap()[game.Id(second)].size(), 1u);
}

} // namespace
