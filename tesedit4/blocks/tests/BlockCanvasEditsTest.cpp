// Edits made on the blocks canvas against the records and the editor's
// commands: the view, the rubber band and moving, new blocks that a redo
// brings back whole, wires with conversions and the statement form, the
// drags that make blocks, and the dialogs' write-back.

#include "BlockFixture.h"
#include "blocks/BlockDialogCommit.h"
#include "blocks/BlockPinTypes.h"
#include "blocks/BlocksCanvas.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "lua/TCommand.h"
#include "orlin/library/LibraryUnits.h"

#include <map>

namespace {

using blocktest::BlocksTest;

// Tests describe blocks with Add and Connect, then call Load, so the canvas starts from records
// read out of the container and not from the models themselves.
class BlockCanvasEdits : public BlocksTest {
protected:
    void SetUp() override {
        BlocksTest::SetUp();
        LoadScriptLibrary();
    }
    // The command runner is shared beyond the fixture, so a test that replaced it must not pass it
    // on to the next one. The canvas drops its records before the base class takes down the data
    // they refer to.
    void TearDown() override {
        SetCommandRunner(nullptr);
        canvas.ClearRecords();
        BlocksTest::TearDown();
    }
    void Load() {
        WriteAll();
        canvas.LoadRecords(container.Get(), false);
    }
    // Index follows the order of the Add calls, and new blocks come last. Look a block up again
    // after a reload, which replaces the records and leaves older references dangling.
    BlockEditor& At(size_t index) { return *canvas.blocks[index]; }
    std::vector<TTesObjRef> ContainerBlocks() const {
        TObjectVector list;
        container.GetLinkedObjects(xn::BlockContainerBlocks, list);
        return {list.begin(), list.end()};
    }
    // Every block's kind, configuration, position and links by object id.
    std::map<int32_t, std::string> Snapshot() const {
        // Pending link events go out first, so the links read below reflect the latest edit.
        DispatchLinkEvents();
        std::map<int32_t, std::string> state;
        for (const TTesObjRef& object : ContainerBlocks()) {
            const wxPoint& at = object.GetPoint(xn::BlockPosition);
            TObjectVector links;
            object.GetLinkedObjects(xn::BlockLinks, links);
            // A block of kind 3 with configuration c at (40, 70) that links to object 12 becomes
            // "3:c@40,70 12". Two snapshots are therefore equal only if kind, configuration,
            // position and link order all agree.
            std::string text = std::to_string(object.GetInt(xn::BlockType)) + ":" + Text(object, xn::BlockConfig) +
                               "@" + std::to_string(at.x) + "," + std::to_string(at.y);
            for (const TTesObjRef& link : links) text += " " + std::to_string(link.GetRef().objectId);
            state[object.GetRef().objectId] = text;
        }
        return state;
    }
    // Undoes to the index before and back, checking both ends.
    void ExpectOneStep(int32_t before, const std::map<int32_t, std::string>& original) {
        // Callers take the index and the original snapshot before their edit; the edited state is
        // taken here, before the undo. An edit may queue several commands, but a single Undo has
        // to pass over all of them.
        const std::map<int32_t, std::string> edited = Snapshot();
        // A group left open would swallow later edits into the same undo step.
        EXPECT_FALSE(CommandGroup::Open());
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(CommandQueue()->CurrentIndex(), before) << "one undo step";
        EXPECT_EQ(Snapshot(), original);
        ASSERT_TRUE(CommandQueue()->Redo());
        EXPECT_EQ(Snapshot(), edited) << "the redo gives the edit back whole";
    }
    // Points the pointer at pin of block (its anchor), as a press would.
    void Aim(BlockEditor& block, int32_t pin) {
        // The anchor is relative to the block, and so is the block's own pointer, while the canvas
        // pointer is absolute: an anchor at (5, 30) in a block at (400, 200) gives (405, 230).
        const BlockPoint at = block.PinAnchor(pin);
        block.pointer = at;
        canvas.pointerCanvas = {block.position.x + at.x, block.position.y + at.y};
    }
    BlocksEditor canvas;
};

// Replacement works byte by byte and keeps the length: a leading digit is overwritten rather than
// prefixed, and the two UTF-8 bytes of an accented letter give two underscores.
TEST(BlockIdentifier, BytesThatCannotStandInANameBecomeUnderscores) {
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"2d Sprite", "_d_Sprite"},
                                                         {"Map<int,float>", "Map_int_float_"},
                                                         {"Item_1", "Item_1"},
                                                         {"a\xC3\xA9z", "a__z"}};
    for (const auto& [given, expected] : cases) {
        std::string text = given;
        SanitizeIdentifier(text);
        EXPECT_EQ(text, expected) << given;
    }
}

TEST(BlockDialogValues, ClassEnumColourAndFlagTexts) {
    EXPECT_EQ(ClassBaseText("Base", {"IA", "IB"}), "Base,IA,IB");
    // The comma stays when there is no base, so the first interface cannot be read as the base
    // class.
    EXPECT_EQ(ClassBaseText("", {"IA"}), ",IA");
    EXPECT_EQ(ClassBaseText("Base", {}), "Base");
    EXPECT_EQ(JoinEnumValues({"A", "B", "C"}), "A,B,C");
    // Empty entries keep their place in the list instead of being dropped.
    EXPECT_EQ(JoinEnumValues({"A", "", "B"}), "A,,B");
    EXPECT_EQ(JoinEnumValues({}), "");
    // Red sits in the lowest byte and blue in the third, so pure blue is 16711680.
    EXPECT_EQ(CommentColourValue(255, 0, 0), 255);
    EXPECT_EQ(CommentColourValue(0, 0, 255), 255 << 16);
    // Ticks that do not apply to the kind are ignored, even though the dialog values carry them:
    // nearly all are set here, yet the result is 9.
    VarFieldTicks variable{true, false, true, true, true, true, true};
    EXPECT_EQ(VarFieldFlags(variable), 1 | 8) << "a variable has only Static and Outlet";
    VarFieldTicks field{false, true, false, true, true, true, true};
    EXPECT_EQ(VarFieldFlags(field), 4 | 2 | 16) << "a field has no Outlet: 8 is never stored";
}

TEST_F(BlockCanvasEdits, AWheelStepClampsTheZoomAndKeepsThePointUnderThePointer) {
    Load();
    struct Case {
        float zoom;
        bool up;
        float expected;
    };
    // One step up divides the zoom by 0.75 and one step down multiplies by it. From 3.5 that would
    // be about 4.67, cut to 4; from 0.12 it would be 0.09, raised to 0.1.
    const Case cases[] = {{3.5f, true, 4.0f}, {0.12f, false, 0.1f}, {1.0f, false, 0.75f}, {1.0f, true, 1.0f / 0.75f}};
    for (const Case& c : cases) {
        canvas.zoom = c.zoom;
        canvas.scroll = {120, -40};
        const BlockPoint pointer{300, 200};
        const BlockPoint under = canvas.ToCanvas(pointer.x, pointer.y);
        canvas.ZoomAbout(c.up, pointer);
        EXPECT_FLOAT_EQ(canvas.zoom, c.expected) << c.zoom;
        const BlockPoint after = canvas.ToCanvas(pointer.x, pointer.y);
        // The scroll is whole widget units: up to one of them off.
        const float slack = 1.0f / canvas.zoom + 1.0f;
        // The allowance grows as the zoom shrinks, because one widget unit then covers more
        // canvas: 11 units at 0.1, but only 1.25 at 4.
        EXPECT_NEAR(after.x, under.x, slack) << c.zoom;
        EXPECT_NEAR(after.y, under.y, slack) << c.zoom;
    }
}

TEST_F(BlockCanvasEdits, TheViewIsStoredInTheContainerWithoutACommand) {
    Load();
    const size_t queued = Queued();
    canvas.zoom = 1.0f;
    canvas.scroll = {10, 20};
    canvas.ZoomAbout(false, {0, 0});
    EXPECT_EQ(Queued(), queued) << "the view is no undoable edit";
    EXPECT_FLOAT_EQ(container.GetFloat(xn::VBlockContainerZoom), 0.75f);
    // Compared with the scroll after the zoom, since zooming about a point may shift it from the
    // (10, 20) set above.
    EXPECT_EQ(container.GetPoint(xn::VBlockContainerPos), wxPoint(canvas.scroll.x, canvas.scroll.y));
}

TEST_F(BlockCanvasEdits, TheRubberBandSelectsWhatItTouches) {
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    Load();
    At(0).position = {100, 100};
    At(1).position = {600, 600};
    const BlockPoint size = At(0).GetSize();
    // The band begins exactly at the first block's bottom-right corner, so edges count as
    // touching.
    canvas.SelectTouching({100 + size.x, 100 + size.y, 50, 50});
    EXPECT_TRUE(At(0).selected) << "an edge that only touches the band";
    EXPECT_FALSE(At(1).selected);
    // Two units further right the band misses the block. The block was selected a moment ago, so
    // this also shows that each call replaces the selection instead of adding to it.
    canvas.SelectTouching({100 + size.x + 2, 100, 50, 50});
    EXPECT_FALSE(At(0).selected);
}

TEST_F(BlockCanvasEdits, MovingTheSelectionIsOnePositionCommandEachAndOneUndoStep) {
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    Add(BlockKindBreak);
    // Positions go into the objects before Load, so the records and the original snapshot both
    // start from them.
    objects[0].SetPoint(xn::BlockPosition, wxPoint(100, 100), kSetQuiet);
    objects[1].SetPoint(xn::BlockPosition, wxPoint(300, 100), kSetQuiet);
    Load();
    const std::map<int32_t, std::string> original = Snapshot();
    At(0).selected = At(1).selected = true;
    // The offsets remember where each selected block lies relative to the pointer. Going from
    // (110, 110) to (150, 170) is a shift of (40, 60), which takes x from 100 to 140 and y from
    // 100 to 160.
    canvas.TakeMoveOffsets({110, 110});
    canvas.FollowPointer({150, 170});
    EXPECT_EQ(At(0).position.x, 140);
    EXPECT_EQ(At(1).position.y, 160);
    const int32_t before = CommandQueue()->CurrentIndex();
    canvas.StoreMovedPositions();
    // The third block is not selected and must add no command.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), before + 2) << "one command per moved block";
    ExpectOneStep(before, original);
}

TEST_F(BlockCanvasEdits, ANewBlockComesBackWholeOnRedo) {
    Load();
    const std::map<int32_t, std::string> original = Snapshot();
    const int32_t before = CommandQueue()->CurrentIndex();
    BlockEditor* made = canvas.MakeBlock(BlockKindComment, {40, 70});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), BlockKindComment);
    EXPECT_EQ(made->position.x, 40);
    // The new record must also be reachable by its object id, not just through the returned
    // pointer.
    EXPECT_EQ(canvas.FindBlockById(made->ObjectId()), made);
    ExpectOneStep(before, original);
    // The undo and redo replace the record, so the pointer returned above is no longer used and
    // the checks read the container instead.
    const std::vector<TTesObjRef> blocks = ContainerBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].GetInt(xn::BlockType), BlockKindComment);
    EXPECT_EQ(blocks[0].GetPoint(xn::BlockPosition), wxPoint(40, 70));
}

TEST_F(BlockCanvasEdits, AFailedCreationMakesNothingAndClosesTheGroup) {
    Load();
    // The runner refuses whatever it is given, so the creation command fails. MakeBlock must then
    // return null, leave no half-made record and still close the group it opened.
    SetCommandRunner([](const wxString&, TScriptValue**, int32_t, const wxString&) { return false; });
    EXPECT_EQ(canvas.MakeBlock(BlockKindClass, {0, 0}), nullptr);
    EXPECT_TRUE(canvas.blocks.empty());
    EXPECT_FALSE(CommandGroup::Open());
    EXPECT_TRUE(Logged("could not be made"));
}

// An int cannot feed a string input directly, so the drop has to create a third block and two
// links, all within one undo step.
TEST_F(BlockCanvasEdits, AnIntOnAStringInputGetsAToStringCallBetween) {
    Add(BlockKindGetVariable, "int", "count");
    Add(BlockKindLocalVariable, "string", "text");
    Load();
    At(0).position = {0, 0};
    At(1).position = {400, 200};
    const std::map<int32_t, std::string> original = Snapshot();
    const int32_t before = CommandQueue()->CurrentIndex();
    // A local variable's value is its input 1, after the exec input.
    const BlockPoint a = At(0).PinAnchor(kOutputPinBase), b = At(1).PinAnchor(1);
    // DropWire reads its target pin from the pointer, so the pointer must be placed before the
    // drop.
    Aim(At(1), 1);
    ASSERT_TRUE(canvas.DropWire(At(0), kOutputPinBase, At(1)));
    ASSERT_EQ(canvas.blocks.size(), 3u);
    const BlockEditor& call = At(2);
    EXPECT_EQ(call.Kind(), BlockKindCall);
    EXPECT_EQ(call.config.className, "int");
    EXPECT_EQ(call.config.funcName, "ToString(int, string)") << "named as the block model reads a call";
    // The call sits midway between the two pins in canvas units, less 50 on x. The first block is
    // at the origin, so its anchor needs no offset. Anchors (100, 30) and (0, 50) would give x =
    // (100 + 400 + 0) / 2 - 50 = 200 and y = (30 + 200 + 50) / 2 = 140.
    EXPECT_EQ(call.position.x, (a.x + 400 + b.x) / 2 - 50);
    EXPECT_EQ(call.position.y, (a.y + 200 + b.y) / 2);
    // One link at each end: the value runs through the call, with no direct link left beside it.
    EXPECT_EQ(At(0).config.outConnections.size(), 1u);
    EXPECT_EQ(At(1).config.inConnections.size(), 1u);
    ExpectOneStep(before, original);
}

TEST_F(BlockCanvasEdits, IncompatiblePinsWithoutAConversionLinkNothing) {
    Add(BlockKindGetVariable, "string", "name");
    Add(BlockKindLocalVariable, "bool", "flag");
    Load();
    At(1).position = {400, 0};
    const size_t queued = Queued();
    Aim(At(1), 1);
    EXPECT_FALSE(canvas.DropWire(At(0), kOutputPinBase, At(1)));
    EXPECT_EQ(Queued(), queued);
    EXPECT_EQ(canvas.blocks.size(), 2u);
    // Equal types link directly; two outputs never do.
    Add(BlockKindLocalVariable, "string", "copy");
    // A block added after a load exists only as a model, so the records are cleared and everything
    // is written and read again.
    canvas.ClearRecords();
    Load();
    At(2).position = {400, 300};
    Aim(At(2), 1);
    EXPECT_TRUE(canvas.DropWire(At(0), kOutputPinBase, At(2)));
    EXPECT_EQ(At(2).config.inConnections.size(), 1u);
    Aim(At(0), kOutputPinBase);
    EXPECT_FALSE(canvas.DropWire(At(2), kOutputPinBase, At(0))) << "an output on an output";
    EXPECT_FALSE(canvas.DropWire(At(0), kOutputPinBase, At(0))) << "a block on itself";
}

// The hint is worked out without dropping anything, and its cases mirror the drop tests: a direct
// link, a conversion, a refusal and the change into a statement.
TEST_F(BlockCanvasEdits, ADraggedWireNamesWhatItsDropWouldDo) {
    Add(BlockKindGetVariable, "int", "count");
    Add(BlockKindLocalVariable, "string", "text");
    Add(BlockKindGetVariable, "string", "name");
    Add(BlockKindLocalVariable, "bool", "flag");
    Add(BlockKindCall, "int", "ToString(int, string)");
    Add(BlockKindFunction, "FuncPtr<void>", "run");
    Add(BlockKindLocalVariable, "int", "n");
    Load();
    for (size_t i = 0; i < canvas.blocks.size(); ++i) At(i).position = {int32_t(i) * 300, 0};
    struct Case {
        const char* drag;
        size_t from;
        int32_t pin;
        size_t under;
        int32_t target; // a pin id, or -2 for the body
        const char* hint;
    };
    const Case cases[] = {
        {"int on int", 0, kOutputPinBase, 6, 1, "connect"},
        {"int on string", 0, kOutputPinBase, 1, 1, "convert"},
        {"string on bool", 2, kOutputPinBase, 3, 1, "incompatible"},
        {"int input back to an int output", 6, 1, 0, kOutputPinBase, "connect"},
        {"output on output", 0, kOutputPinBase, 2, kOutputPinBase, ""},
        {"exec on a pure call's body", 5, kOutputPinBase, 4, -2, "add exec"},
        {"int on a pure call's body", 0, kOutputPinBase, 4, -2, ""},
    };
    // From and under are positions in the Add order above. The fourth case drags backwards, from
    // an input to an output, and must still read as a connection. An empty hint means that the
    // drop has nothing to offer, as for a value wire on a call's body.
    for (const Case& c : cases) {
        BlockEditor& under = At(c.under);
        // The point (40, 2) lies in the title, away from the pins, so it stands for the body.
        const BlockPoint at = c.target == -2 ? BlockPoint{40, 2} : under.PinAnchor(c.target);
        const BlockPoint pointer{under.position.x + at.x, under.position.y + at.y};
        EXPECT_EQ(BlockDragHint(At(c.from), c.pin, under, pointer), c.hint) << c.drag;
    }
}

TEST_F(BlockCanvasEdits, AnExecWireOnAPureCallMakesItAStatementInOneStep) {
    Add(BlockKindFunction, "FuncPtr<void>", "run");
    Add(BlockKindGetVariable, "int", "count");
    Add(BlockKindCall, "int", "ToString(int, string)");
    Add(BlockKindLocalVariable, "string", "text");
    // The count feeds the call's input 0, and the call's result feeds the value input 1 of the
    // local variable. Both links are affected by the conversion: the first moves, the second goes.
    Connect(1, 0, 2, 0);
    Connect(2, 0, 3, 1);
    // Asking for the default of input 0 creates it, so the test can check that defaults move along
    // with their pins.
    models[2]->GetDefault(0);
    Load();
    ASSERT_EQ(At(2).config.InputCount(), 1u);
    const std::map<int32_t, std::string> original = Snapshot();
    const int32_t before = CommandQueue()->CurrentIndex();
    At(2).pointer = {40, 2}; // the title: no pin
    ASSERT_TRUE(canvas.DropWire(At(0), kOutputPinBase, At(2)));
    const BlockEditor& call = At(2);
    EXPECT_EQ(call.Kind(), BlockKindExecCall);
    // The exec input takes place 0 and pushes the value input from 0 to 1. Both ends of the value
    // link must agree on the new number, or the link would point at the exec input.
    ASSERT_EQ(call.config.inConnections.size(), 2u);
    EXPECT_EQ(call.config.inConnections[0].pin, 1) << "the value keeps its source one place up";
    EXPECT_EQ(At(1).config.outConnections[0].targetPin, 1);
    EXPECT_EQ(call.config.inConnections[1].pin, 0) << "the exec link";
    EXPECT_TRUE(call.config.outConnections.empty()) << "a statement delivers no values";
    // The result link is removed from both ends, here and in the local variable that received it.
    EXPECT_TRUE(At(3).config.inConnections.empty());
    ASSERT_FALSE(call.config.defaults.empty());
    EXPECT_EQ(call.config.defaults[0]->pin, 1);
    ExpectOneStep(before, original);
    // Read from the container after the redo, so the new kind is known to be stored and not only
    // held in the record.
    EXPECT_EQ(ContainerBlocks()[2].GetInt(xn::BlockType), BlockKindExecCall);
}

// Only a pure call has a statement form: an exec wire on the body of any
// other block, a call that is a statement already among them, changes
// nothing and queues nothing.
TEST_F(BlockCanvasEdits, AnExecWireOnTheBodyOfAnyOtherBlockChangesNothing) {
    Add(BlockKindFunction, "FuncPtr<void>", "run");
    Add(BlockKindLocalVariable, "string", "text");
    Add(BlockKindExecCall, "int", "ToString(int, string)");
    Add(BlockKindGetVariable, "int", "count");
    Load();
    const std::map<int32_t, std::string> original = Snapshot();
    const size_t queued = Queued();
    // Starts at 1 because block 0 is the function the wire comes from. The three targets are a
    // local variable, a call that is already a statement and a variable read.
    for (size_t target = 1; target < 4; ++target) {
        const int32_t kind = At(target).Kind();
        At(target).pointer = {40, 2}; // the title: no pin
        EXPECT_FALSE(canvas.DropWire(At(0), kOutputPinBase, At(target))) << target;
        EXPECT_EQ(At(target).Kind(), kind) << target;
    }
    EXPECT_EQ(Queued(), queued);
    EXPECT_EQ(Snapshot(), original);
}

TEST_F(BlockCanvasEdits, AFieldsSetterOnEmptyCanvasIsAFunctionOfTheOwner) {
    Add(BlockKindClass, "Player", "", 1);
    Add(BlockKindField, "int", "score");
    // The link from the class makes it the field's owner, which is where the accessor gets the
    // type of its "this".
    Connect(0, 0, 1, 0);
    Load();
    // The field's first output stands for the getter and the second for the setter, hence the 1
    // added here.
    const BlockEditor* setter = canvas.MakeFieldAccessor(At(1), kOutputPinBase + 1, {500, 40});
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(setter->config.funcName, "set");
    EXPECT_EQ(setter->config.names, (std::vector<std::string>{"this", "newValue"}));
    // The parameter types come first and the return type last: the owner, the new value, then
    // void.
    EXPECT_EQ(setter->config.className, "FuncPtr<Player,int,void>");
    EXPECT_EQ(setter->position.x, 500);
    EXPECT_EQ(At(1).config.outConnections.size(), 2u - 1u) << "linked from the field's setter output";
    // The static flag lives in the field's "count".
    At(1).config.count = 1;
    const BlockEditor* getter = canvas.MakeFieldAccessor(At(1), kOutputPinBase, {500, 200});
    ASSERT_NE(getter, nullptr);
    EXPECT_EQ(getter->config.funcName, "get");
    EXPECT_TRUE(getter->config.names.empty());
    EXPECT_EQ(getter->config.className, "FuncPtr<int>");
}

TEST_F(BlockCanvasEdits, ANameRowDropIsAReadOfThatName) {
    Add(BlockKindFunction, "FuncPtr<Player,int,void>", "hit");
    models[0]->names = {"this", "damage"};
    Load();
    std::string type, name;
    // Name rows are numbered from 2000, so 2001 is the second name, "damage", and takes the second
    // type of the signature, int. Row 2002 would be a third name, which this function does not
    // have.
    ASSERT_TRUE(NameRowTexts(At(0).config, 2001, type, name));
    EXPECT_EQ(type, "int");
    EXPECT_EQ(name, "damage");
    type = name = "kept";
    EXPECT_FALSE(NameRowTexts(At(0).config, 2002, type, name)) << "below the last name there is nothing to drag";
    const BlockEditor* read = canvas.MakeNameRead("int", "damage", {10, 10});
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Kind(), BlockKindGetVariable);
    EXPECT_EQ(read->config.funcName, "damage");
    // Without a type no variable read can be made, so the call returns null.
    EXPECT_EQ(canvas.MakeNameRead("", "damage", {10, 10}), nullptr);
}

TEST_F(BlockCanvasEdits, AConfirmedDialogWritesIntoTheCurrentRecordAsOneStep) {
    Add(BlockKindClass, "Hero");
    Load();
    // The handle names the object and not the record, so it survives the reload below, whereas a
    // reference to the record would not.
    const BlockObjectHandle object = At(0).object;
    // The getter finds the record each time it is called, which lets the commit write into the one
    // that exists when the dialog closes.
    const BlockEditorGetter getter = MakeBlockGetter(canvas, object);
    // The canvas rebuilds its records while the dialog is open.
    canvas.LoadRecords(container.Get(), false);
    const std::map<int32_t, std::string> original = Snapshot();
    const int32_t before = CommandQueue()->CurrentIndex();
    ASSERT_TRUE(CommitClassDialog(getter, "Hero", "Base", {"IA", "IB"}));
    EXPECT_EQ(At(0).config.funcName, "Base,IA,IB");
    ExpectOneStep(before, original);
    // With the records gone the getter finds no block, so the commit must report failure and leave
    // the queue as it was.
    canvas.ClearRecords();
    const size_t queued = Queued();
    EXPECT_FALSE(CommitEnumDialog(getter, "E", {"A"})) << "a block gone meanwhile";
    EXPECT_EQ(Queued(), queued);
}

TEST_F(BlockCanvasEdits, AVariableKeepsItsTypeTextAndGetsAnIdentifierName) {
    Add(BlockKindVariable, "int", "count");
    Add(BlockKindComment);
    Add(BlockKindVariable, "ref int", "source");
    Load();
    // The type as a chooser hands it over.
    const bpType& type = *At(2).config.classType;
    // The type text is stored whole, with its space, while the name goes through the identifier
    // rule and becomes my_count. The flags 1 and 8 are stored together as 9.
    ASSERT_TRUE(CommitVarFieldDialog(MakeBlockGetter(canvas, At(0).object), "my count", type, 1 | 8));
    EXPECT_EQ(At(0).config.className, "ref int");
    EXPECT_EQ(At(0).config.funcName, "my_count");
    EXPECT_EQ(At(0).config.count, 9);
    // Inside an open group a commit adds its commands and marks nothing.
    const int32_t before = CommandQueue()->CurrentIndex();
    {
        // The outer group is still open during the loop, so a mark on any of these commands would
        // mean that the commit had ended the step by itself.
        CommandGroup outer;
        ASSERT_TRUE(CommitCommentDialog(MakeBlockGetter(canvas, At(1).object), int32_t(0xFF0000FF), "note"));
        for (int32_t i = before + 1; i <= CommandQueue()->CurrentIndex(); ++i)
            EXPECT_EQ(CommandQueue()->CommandAt(size_t(i))->Mark(), 0);
    }
    // 0xFF0000FF without its top byte is 0x0000FF, which is 255, pure red in this byte order.
    EXPECT_EQ(At(1).config.color, 255) << "the alpha byte is dropped";
}

} // namespace
