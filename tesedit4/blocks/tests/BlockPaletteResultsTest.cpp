// What a chosen palette entry makes on the canvas: the block at the point
// as one undo step, its texts from the entry, the link to the dragged pin
// and the texts of returns, function literals and overrides; and what a
// double click opens.

#include "BlockGame.h"
#include "blocks/BlockEnumChoices.h"
#include "blocks/BlockPinTypes.h"
#include "blocks/BlockSelectResult.h"
#include "blocks/BlocksCanvas.h"
#include "commands/CommandGroup.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DataTableClasses.h"
#include "orlin/library/LibraryUnits.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using blocktest::BlockGame;

// A real canvas is opened on a small game, and the palette is replaced by a hook that only notes
// where and for which pin it was asked to open. Tests add blocks to the game, call Open, drag or
// click, and then hand a chosen entry to the placing functions themselves, as the palette would.
class BlockPaletteResults : public ::testing::Test {
protected:
    void SetUp() override {
        LoadScriptLibrary();
        // The hook captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        BlockPaletteOpenerHook() = [this](BlocksCanvas&, BlockPoint at, int32_t pin) { opened = {at, pin}; };
    }
    void TearDown() override {
        BlockPaletteOpenerHook() = nullptr;
        // The canvas was opened on the game's container, so it goes while the game still exists.
        canvas.reset();
    }
    // Blocks and links have to be added before this call: it writes them to the container, which
    // the canvas then opens.
    void Open() {
        game.WriteAll();
        canvas = std::make_unique<BlocksCanvas>();
        canvas->Open(game.Container());
    }
    BlockEditor& At(size_t index) { return *canvas->Records().blocks[index]; }
    void Send(int32_t type, int32_t x, int32_t y) {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        canvas->HandleEvent(&event);
    }
    // A drag from pin of block index dropped on empty canvas at (x, y).
    void DragOut(size_t index, int32_t pin, int32_t x, int32_t y) {
        // A pin's anchor is relative to its block, so the block's position is added to get the
        // point on the canvas. The tests put the block at the origin first, which keeps the drop
        // at (500, 500) well away from it.
        const BlockPoint anchor = At(index).PinAnchor(pin);
        const BlockPoint from{At(index).position.x + anchor.x, At(index).position.y + anchor.y};
        // The pointer is brought onto the pin before the button goes down, so the press starts at
        // the pin and the release at the empty point ends the drag.
        Send(kEventMove, from.x, from.y);
        Send(kEventLeftDown, from.x, from.y);
        Send(kEventMove, x, y);
        Send(kEventLeftUp, x, y);
    }
    BlockGame game;
    std::unique_ptr<BlocksCanvas> canvas;
    // Starting values that no drag here produces, so a hook that was never called shows up in the
    // check of the pin.
    std::pair<BlockPoint, int32_t> opened{{-1, -1}, -2};
};

TEST_F(BlockPaletteResults, ANewClassLandsAtTheClickAndOneUndoTakesItOut) {
    Open();
    // One undo must bring the index back to this value. Had placing the block queued anything
    // outside its group, a single undo would stop short of it.
    const int32_t before = game.CommandIndex();
    BlockSelectResult result;
    result.kind = BlockKindClass;
    BlockEditor* made = PlaceChosenBlock(*canvas, {40, 50}, result);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->position.x, 40);
    EXPECT_EQ(made->position.y, 50);
    EXPECT_EQ(game.ContainerBlockCount(), 1u);
    EXPECT_FALSE(CommandGroup::Open());
    // The returned editor is not used from here on, since the undo takes its block out of the
    // container.
    ASSERT_TRUE(game.Undo());
    EXPECT_EQ(game.CommandIndex(), before);
    EXPECT_EQ(game.ContainerBlockCount(), 0u);
    ASSERT_TRUE(game.Redo());
    ASSERT_EQ(game.ContainerBlockCount(), 1u);
}

TEST_F(BlockPaletteResults, EntriesOfAClassNameTheBlock) {
    Open();
    ClassDef box(SourceSpan{});
    box.name = InternSymbol("Box");
    FunctionDef fromInt;
    fromInt.name = InternSymbol("Init");
    // The argument types are the owning class, the parameter and the result, in that order, and
    // the constructor's text lists them the same way: ".ctor(Box, int, void)".
    fromInt.type = bpType(kTypeMemFuncPtr, bpType::ClassNamed("Box"), bpType(kTypeInt), bpType(kTypeVoid));
    BlockSelectResult entry;
    entry.cls = &box;
    entry.kind = BlockKindGetVariable;
    const BlockEditor* read = PlaceChosenBlock(*canvas, {0, 0}, entry);
    ASSERT_NE(read, nullptr);
    // Reading a class gives the type Class<Box> with the bare name as the text, whereas the
    // constructor call below carries plain Box as its class.
    EXPECT_EQ(read->config.className, "Class<Box>");
    EXPECT_EQ(read->config.funcName, "Box");
    // The same entry is reused with its class still set; the function and the construct flag turn
    // it into a constructor call.
    entry.kind = BlockKindCall;
    entry.func = &fromInt;
    entry.construct = true;
    const BlockEditor* made = PlaceChosenBlock(*canvas, {0, 200}, entry);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->config.className, "Box");
    EXPECT_EQ(made->config.funcName, ".ctor(Box, int, void)");
}

TEST_F(BlockPaletteResults, AReturnOnAFunctionsChainTakesItsResultType) {
    game.Add(BlockKindFunction, "FuncPtr<int,string>", "name");
    Open();
    At(0).position = {0, 0};
    DragOut(0, kOutputPinBase, 500, 500);
    // This stops the test if the drag did not reach the palette, because the point used below
    // would then be meaningless.
    ASSERT_EQ(opened.second, kOutputPinBase) << "the palette opens on the exec output";
    BlockSelectResult entry;
    entry.kind = BlockKindReturn;
    // The dragged pin is not passed in. Only the canvas can supply it, so the drag has to come
    // before this call.
    const BlockEditor* made = PlaceChosenBlockOnWire(*canvas, opened.first, entry);
    ASSERT_NE(made, nullptr);
    // The last type of FuncPtr<int,string> is the result, so the return takes string and not int.
    EXPECT_EQ(made->config.className, "string");
    EXPECT_EQ(made->config.inConnections.size(), 1u) << "linked to the wire";
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockPaletteResults, AFunctionLiteralOnAFuncOutputNamesItsArguments) {
    game.Add(BlockKindGetVariable, "FuncPtr<int,string>", "pick");
    Open();
    At(0).position = {0, 0};
    DragOut(0, kOutputPinBase, 500, 500);
    BlockSelectResult entry;
    entry.kind = BlockKindLambda;
    const BlockEditor* made = PlaceChosenBlockOnWire(*canvas, opened.first, entry);
    ASSERT_NE(made, nullptr);
    // FuncPtr<int,string> has one argument and a result, so there is one name, arg0, and none for
    // the string.
    EXPECT_EQ(made->config.names, (std::vector<std::string>{"arg0"}));
    EXPECT_EQ(made->config.className, "FuncPtr<int,string>");
}

TEST_F(BlockPaletteResults, TheDraggedValueGoesToTheFirstFittingInputElseTheLast) {
    ClassDef player(SourceSpan{});
    player.name = InternSymbol("Player");
    bpType playerType = bpType::ClassNamed("Player");
    playerType.classDef = &player;
    const std::vector<bpType> list{bpType(kTypeInt), playerType, bpType(kTypeVoid)};
    // The int at 0 does not take a Player, so the search goes on to 1. A float fits neither, and
    // the answer falls back to the last index, 2, even though a void stands there.
    EXPECT_EQ(ChooseInputIndex(list, playerType, false), 1u);
    EXPECT_EQ(ChooseInputIndex(list, bpType(kTypeFloat), false), 2u) << "none fits: the last";
    EXPECT_EQ(ChooseInputIndex({bpType(kTypeFloat)}, bpType(kTypeInt), false), 0u);
    // An any entry takes the float, so the void after it is not reached.
    EXPECT_EQ(ChooseInputIndex({bpType(kTypeAny), bpType(kTypeVoid)}, bpType(kTypeFloat), true), 0u);
}

TEST_F(BlockPaletteResults, ADerivedOutputLinksToABaseInputButNotTheReverse) {
    ClassDef base(SourceSpan{});
    base.name = InternSymbol("Base");
    ClassDef derived(SourceSpan{});
    derived.name = InternSymbol("Derived");
    derived.baseClass = &base;
    bpType baseType = bpType::ClassNamed("Base");
    baseType.classDef = &base;
    bpType derivedType = bpType::ClassNamed("Derived");
    derivedType.classDef = &derived;
    const BlockPin basePin("", baseType), derivedPin("", derivedType);
    // The giving pin comes first and the taking pin second. The order matters for classes: Derived
    // into Base holds, Base into Derived does not.
    EXPECT_TRUE(PinsCompatible(derivedPin, basePin));
    EXPECT_FALSE(PinsCompatible(basePin, derivedPin));
    EXPECT_TRUE(PinsCompatible(BlockPin("", bpType(kTypeAny)), BlockPin("", bpType(kTypeInt))));
    // Any stands for any value but not for control flow, so it must not join a pin of the pending
    // type, which exec pins have.
    EXPECT_FALSE(PinsCompatible(BlockPin("", bpType(kTypeAny)), BlockPin("", bpType(kTypePending)))) << "exec";
}

TEST_F(BlockPaletteResults, AnOverrideFromAClassPinIsAFunctionWithTheOverrideBit) {
    game.Add(BlockKindClass, "Hero", "", 1);
    Open();
    At(0).position = {0, 0};
    DragOut(0, kOutputPinBase, 500, 500);
    FunctionDef update;
    update.name = InternSymbol("Update");
    BlockSelectResult entry;
    entry.kind = BlockKindFunction;
    entry.func = &update;
    entry.name = "Update";
    // The entry's own type names object as the receiver. Placing it on the wire from Hero must
    // replace that by Hero, giving FuncPtr<Hero,void>, and name that first argument "this".
    entry.returnType = bpType(kTypeFuncPtr, bpType::ClassNamed("object"), bpType(kTypeVoid));
    const BlockEditor* made = PlaceChosenBlockOnWire(*canvas, opened.first, entry);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->config.funcName, "Update");
    EXPECT_EQ(made->config.className, "FuncPtr<Hero,void>");
    EXPECT_EQ(made->config.names, (std::vector<std::string>{"this"}));
    // The override is one bit of count, so it is tested with a mask and the other bits are left
    // open.
    EXPECT_EQ(made->config.count & 2, 2);
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockPaletteResults, WhatADoubleClickOpens) {
    game.Add(BlockKindComment);
    game.Add(BlockKindField, "int", "hp");
    game.Add(BlockKindFunction, "FuncPtr<int>", "get");
    game.Add(BlockKindForeach, "int[]", "item");
    game.Add(BlockKindClass, "Hero", "", 1);
    // The field's output 0 feeds the function's input 0. That link is why a double click on the
    // function opens nothing.
    game.Connect(1, 0, 2, 0);
    Open();
    std::string owner;
    At(0).pointer = {0, 0};
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(0), owner), BlockDoubleClick::Declaration) << "a comment anywhere";
    // The pointer is relative to the block, like the pin anchors, so (60, 2) lies near the top
    // edge wherever the block stands.
    At(2).pointer = {60, 2};
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(2), owner), BlockDoubleClick::None) << "fed by a field";
    // Ten units into the third row of 30. The rows start at 5 or at 32 depending on HasHeader, so
    // y is 75 or 102.
    const int32_t nameRow = At(3).HasHeader() ? 5 + 2 * 30 + 10 : 32 + 2 * 30 + 10;
    At(3).pointer = {60, nameRow};
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(3), owner), BlockDoubleClick::NamePrompt);
    At(3).pointer = {60, 2};
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(3), owner), BlockDoubleClick::None) << "its header";
    // The same point that opened nothing on the loop opens the declaration on a class block.
    At(4).pointer = {60, 2};
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(4), owner), BlockDoubleClick::Declaration);
    const BlockPoint pin = At(4).PinAnchor(kOutputPinBase);
    // On its output pin even the class block opens nothing, so the pin is tested ahead of the
    // block's body.
    At(4).pointer = pin;
    EXPECT_EQ(DoubleClickTarget(canvas->Records(), At(4), owner), BlockDoubleClick::None) << "an output pin";
}

TEST_F(BlockPaletteResults, ATweensFieldListHoldsTheFloatFieldsOfTheFedTable) {
    const std::vector<TTesFieldEntry>& fields = TesFieldEntries();
    ASSERT_FALSE(fields.empty());
    // A table with at least two float fields, so that a later one can be
    // the stored choice.
    int32_t table = -3;
    // Takes the first table that has two or more float fields and also a class, since the class
    // name is needed to type the variable below. The value -3 remains if there is none, and the
    // check after the loop stops the test.
    for (const TTesFieldEntry& field : fields) {
        size_t floats = 0;
        for (const TTesFieldEntry& other : fields) floats += other.table == field.table && other.typeCode == 4 ? 1 : 0;
        if (floats >= 2 && DataTableClass(field.table) != nullptr) {
            table = field.table;
            break;
        }
    }
    ASSERT_NE(table, -3);
    const std::string tableClass = SymbolName(DataTableClass(table)->name);
    game.Add(BlockKindGetVariable, tableClass, "target");
    game.Add(BlockKindCall, "Tween", "to(TesObj,TesField,float,float,Ease,void)");
    game.Add(BlockKindLocalVariable, "TesField", "which");
    Open();
    BlockEditor& tween = At(1);
    // The call's inputs are set by hand: input 0 takes the table's type from the variable, input 1
    // the field enum from the local variable. This has to precede the link, which ends on input 0.
    tween.config.inputs = {At(0).config.OutputAt(0), At(2).config.InputAt(1)};
    At(0).Connect(kOutputPinBase, tween, 0, true);
    ASSERT_NE(tween.config.InputAt(1).type->enumDef, nullptr);
    // The enum's entries run parallel to the field list: entry i stands for field i. The loop
    // below relies on this to get the stored value, and the check of the choices relies on it to
    // get back from a value to its field.
    const std::vector<EnumValueEntry>& entries = tween.config.InputAt(1).type->enumDef->entries;
    int32_t last = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].table == table && fields[i].typeCode == 4) last = int32_t(entries[i].value);
    // The last float field of the table is stored, so at least one other choice comes before it.
    tween.config.GetDefault(1)->intValue = last;
    int32_t selected = -2;
    const std::vector<BlockChoice> choices = EnumChoices(canvas->Records(), tween, 1, selected);
    ASSERT_FALSE(choices.empty());
    for (const BlockChoice& choice : choices) {
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [&](const EnumValueEntry& entry) { return int32_t(entry.value) == choice.value; });
        ASSERT_NE(at, entries.end());
        // The distance from the first entry is the index of the field that the choice stands for.
        const TTesFieldEntry& field = fields[size_t(at - entries.begin())];
        EXPECT_EQ(field.table, table) << choice.text;
        EXPECT_EQ(field.typeCode, 4) << choice.text;
    }
    ASSERT_GE(selected, 0);
    // The selection counts positions in the shortened list, not in the field list. If the table's
    // float fields were numbers 7 and 9 and 9 was stored, it would be 1.
    EXPECT_EQ(choices[size_t(selected)].value, last) << "the stored field is chosen though earlier ones are left out";
    // Fed by nothing, every float field of every table.
    At(0).DisconnectPin(kOutputPinBase, BlockObjectHandle(), true, true);
    // With the feeding link gone the table no longer limits the list. The strict comparison needs
    // a float field in some other table.
    EXPECT_GT(EnumChoices(canvas->Records(), tween, 1, selected).size(), choices.size());
}

} // namespace
