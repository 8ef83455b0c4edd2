// The Add Block dialog over a root: the tree it builds for each opening,
// the search box rebuilding it per keystroke, choosing by double click and
// by Return, group rows that choose nothing, Escape, and the lost focus
// that closes it so that the canvas's next click opens nothing.

#include "blocks/BlockSelectOverlay.h"
#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"
#include "BlockGame.h"
#include "blocks/BlockDeclarations.h"
#include "blocks/BlockPaletteEntries.h"
#include "blocks/BlocksCanvas.h"
#include "datalayer/EditorTranslation.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/services/OrlinUnitBuild.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"
#include "window/TreeView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using blocktest::BlockGame;

// Kinds as numbers, turned into a bpType where a pin is made. They are the kinds that the rows
// test uses for its filters: 11 for the string, 5 for the int, 2 for exec and 1 for a member pin.
constexpr int32_t kExecPin = 2;
constexpr int32_t kStringPin = 11;
constexpr int32_t kIntPin = 5;
constexpr int32_t kMemberPin = 1;

// Every entry under its group: "While" in "Control Flow" is "Control Flow/While".
void CollectEntries(const TreeItem* item, const std::string& path, std::vector<std::string>& out) {
    // A node with a record behind it is an entry; one without is a group, whose text joins the
    // path. Nothing below an entry is visited, and a group without entries leaves no trace in the
    // list.
    for (const TreeItem* child : item->children) {
        if (child->data != nullptr) out.push_back(path + child->text);
        else CollectEntries(child, path + child->text + "/", out);
    }
}

// Looks at the top level only, so an entry deeper down with the same text is not taken for the
// group. Null means that the group is not in the tree.
TreeItem* Top(const BlockSelectOverlay& palette, const std::string& text) {
    for (TreeItem* top : palette.Tree()->GetRoot()->children)
        if (top->text == text) return top;
    return nullptr;
}

// The entries of the built-in blocks.
std::vector<std::string> Entries(const BlockSelectOverlay& palette) {
    std::vector<std::string> out;
    // A missing group gives an empty list, the same as a group without entries; tests that care
    // about the difference look for the node itself.
    if (const TreeItem* control = Top(palette, "Control Blocks")) CollectEntries(control, "", out);
    return out;
}

// The entries of one class group: "Hero/Name(int a, float)".
std::vector<std::string> GroupEntries(const BlockSelectOverlay& palette, const std::string& group) {
    std::vector<std::string> out;
    // The path starts below the group, so its own name is not part of the entries.
    if (const TreeItem* top = Top(palette, group)) CollectEntries(top, "", out);
    return out;
}

// Compares the whole text, the node itself before its children and each child's subtree before the
// next child. Returns null when nothing matches.
TreeItem* RowUnder(TreeItem* item, const std::string& text) {
    if (item->text == text) return item;
    for (TreeItem* child : item->children)
        if (TreeItem* found = RowUnder(child, text)) return found;
    return nullptr;
}

// The first row with the text in tree order.
TreeItem* Row(const BlockSelectOverlay& palette, const std::string& text) {
    // A class named like one of its entries is met first, as the parent comes before its children.
    // Callers that use the result directly rely on the row being there.
    return RowUnder(palette.Tree()->GetRoot(), text);
}

// Sets up a root, the script library and a game without blocks; the canvas is added by the tests
// that need one. The palette's opener hook and its dismissed flag live outside the fixture, so
// they are reset around each test.
class BlockSelectOverlayTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        LoadScriptLibrary();
        game = std::make_unique<BlockGame>();
        BlockPaletteDismissed() = false;
    }
    void TearDown() override {
        // Goes over a copy, because closing a dialog changes the root's own list of overlays.
        for (Component* overlay : std::vector<Component*>(root->GetOverlays()))
            if (auto* dialog = dynamic_cast<Dialog*>(overlay)) dialog->Close(0);
        SendToRoot(PointerEvent(kEventMove, 1, 1));
        // The tests put lambdas here that refer to their local variables, which are gone by now.
        BlockPaletteOpenerHook() = nullptr;
        BlockPaletteDismissed() = false;
        // The root has to let go of the canvas before it is deleted, and the game goes last
        // because the canvas was opened on its container.
        if (canvas != nullptr) root->RemoveChild(canvas);
        delete canvas;
        game.reset();
        WidgetTest::TearDown();
    }
    void OpenCanvas() {
        // Blocks added to the game before this call are written first and so appear on the canvas;
        // a test that needs some adds them and then opens.
        game->WriteAll();
        canvas = new BlocksCanvas();
        canvas->SetRect({0, 0, 1024, 600});
        root->AddChild(canvas);
        canvas->Open(game->Container());
    }
    // Finds the palette by its type, so other dialogs over the root are passed over. Null is how
    // the tests see that it has closed.
    BlockSelectOverlay* Shown() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* palette = dynamic_cast<BlockSelectOverlay*>(overlay)) return palette;
        return nullptr;
    }
    // Palettes shown this way are made with new and are not deleted by the tests. Those that a
    // test only inspects stand on the stack and are never shown.
    BlockSelectOverlay* ShowPalette(BlockSelectOverlay* palette) {
        palette->ShowOver(root.get());
        return palette;
    }
    void DoubleClick(BlockSelectOverlay& palette, const std::string& text) {
        // The event carries no position, so the tree acts on the selected row; the selection has
        // to come first.
        palette.Tree()->Select(Row(palette, text));
        Event event(kEventDoubleClick, nullptr);
        palette.Tree()->HandleEvent(&event);
    }
    // Sends one text event per character to the root, which passes it to whatever has the focus.
    // Each character goes through the search box as if typed, so the tree is rebuilt after every
    // one.
    void Type(const std::string& text) {
        for (const char c : text) {
            Event typed(kEventText, nullptr);
            typed.key = c;
            SendToRoot(typed);
        }
    }
    void Key(int32_t type, int32_t key) {
        Event event(type, nullptr);
        event.key = key;
        SendToRoot(event);
    }
    // A whole click as the root sees it. The press is what moves the focus and the release is what
    // makes the canvas open a palette, so both are needed to test how they work together.
    void ClickCanvas(int32_t x, int32_t y) {
        SendToRoot(PointerEvent(kEventMove, x, y));
        SendToRoot(PointerEvent(kEventLeftDown, x, y));
        SendToRoot(PointerEvent(kEventLeftUp, x, y));
    }
    std::unique_ptr<BlockGame> game;
    BlocksCanvas* canvas = nullptr;
};

TEST_F(BlockSelectOverlayTest, TheTreeHoldsTheRowsThatFitThePinUnderTheirGroups) {
    struct Case {
        const char* opening;
        bool filtered;
        bool fromOutput;
        int32_t pinKind;
        std::vector<std::string> entries;
    };
    // A group stands where its first row comes and gathers its later ones. For the exec output the
    // rows run Branch, = Assign, Switch and so on, while the tree shows Control Flow with all of
    // its rows before = Assign.
    const std::vector<Case> cases = {
        {"from a string input", true, false, kStringPin, {"Helpers/String", "Helpers/? Select", "Control Flow/Return"}},
        {"from an int output",
         true,
         true,
         kIntPin,
         {"Helpers/[] Array", "Helpers/[] Map", "Helpers/? Select", "Helpers/... Range", "= Assign",
          "Control Flow/Switch", "Create Var"}},
        {"from an exec output",
         true,
         true,
         kExecPin,
         {"Control Flow/Branch", "Control Flow/Switch", "Control Flow/Foreach", "Control Flow/For",
          "Control Flow/While", "Control Flow/Return", "Control Flow/Break", "Control Flow/Continue", "= Assign",
          "Create Var", "Helpers/Call On Func Exec"}},
    };
    for (const Case& c : cases) {
        // The tree is complete after construction; nothing needs to be shown to read it. The third
        // argument names the class behind a member pin and is empty for other pins.
        BlockSelectOverlay palette(c.fromOutput, bpType(uint8_t(c.pinKind)), "", false);
        EXPECT_EQ(Entries(palette), c.entries) << c.opening;
        TreeItem* flow = Row(palette, "Control Flow");
        ASSERT_NE(flow, nullptr) << c.opening;
        EXPECT_TRUE(flow->expanded) << c.opening << ": a filtered palette opens its groups";
    }

    BlockSelectOverlay all;
    EXPECT_EQ(all.GetTitle(), "Add Block");
    const std::vector<std::string> entries = Entries(all);
    EXPECT_EQ(entries.size(), 29u);
    TreeItem* control = all.Tree()->GetRoot()->children.front();
    EXPECT_EQ(control->text, "Control Blocks");
    EXPECT_TRUE(control->expanded);
    // Counts the entries that stand directly under Control Blocks apart from the groups: 10 + 11 +
    // 8 gives the 29 above.
    size_t direct = 0;
    std::vector<std::string> groups;
    for (const TreeItem* child : control->children) {
        if (child->data != nullptr) ++direct;
        else groups.push_back(child->text + " " + std::to_string(child->children.size()));
        if (child->data == nullptr) EXPECT_FALSE(child->expanded) << child->text << ": closed without filter or search";
    }
    EXPECT_EQ(direct, 10u);
    EXPECT_EQ(groups, (std::vector<std::string>{"Helpers 11", "Control Flow 8"}));
    // The tree keeps each row's record as an untyped pointer, so the cast has to name the type
    // that the palette put there.
    EXPECT_EQ(static_cast<BlockSelectResult*>(Row(all, "While")->data)->kind, BlockKindWhile);
}

TEST_F(BlockSelectOverlayTest, EveryKeystrokeInTheSearchBoxRebuildsTheTree) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    ASSERT_EQ(Shown(), palette);
    ASSERT_EQ(root->GetFocusedComponent(), palette->SearchBox());
    Type("w");
    // A single letter is enough to filter, and it may stand anywhere in the text: the w of "New",
    // of "Switch" and of "While" all count.
    const std::vector<std::string> w = Entries(*palette);
    ASSERT_EQ(w.size(), 10u) << "the eight New rows, Switch and While";
    EXPECT_EQ(w.front(), "New Class");
    EXPECT_EQ(w.back(), "Control Flow/While");
    Type("HI");
    // The box keeps the letters as typed; the case is ignored in the comparison and not changed in
    // the text.
    EXPECT_EQ(palette->SearchBox()->GetText(), "wHI");
    EXPECT_EQ(Entries(*palette), std::vector<std::string>{"Control Flow/While"}) << "letter case ignored";
    EXPECT_TRUE(Row(*palette, "Control Flow")->expanded) << "a search opens the groups";
    // The box now holds "wHIx", which no row contains.
    Type("x");
    EXPECT_TRUE(Entries(*palette).empty()) << "nothing holds the text";
    EXPECT_EQ(Row(*palette, "Control Blocks"), nullptr) << "an empty group, which cannot be opened, is left out";
    EXPECT_FALSE(palette->HiddenHint()->IsVisible()) << "no pin, nothing left out";
    EXPECT_EQ(Shown(), palette) << "typing keeps it open";
}

TEST_F(BlockSelectOverlayTest, ADoubleClickOnAnEntryHandsItToEveryHandlerInOrderThenCloses) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    // Keeps the handler's number with the record it got, which shows both the order of the calls
    // and that the handlers share one record.
    std::vector<std::pair<int, BlockSelectResult*>> calls;
    for (int handler : {1, 2})
        palette->resultHandlers.push_back([&calls, handler](BlockSelectResult* r) { calls.push_back({handler, r}); });
    // A group row has no record to hand over, so the double click ends without a choice.
    DoubleClick(*palette, "Control Flow");
    EXPECT_TRUE(calls.empty()) << "a group row is no block";
    ASSERT_EQ(Shown(), palette) << "and leaves the palette open";
    BlockSelectResult* whileEntry = static_cast<BlockSelectResult*>(Row(*palette, "While")->data);
    DoubleClick(*palette, "While");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].first, 2);
    EXPECT_EQ(calls[0].second, whileEntry);
    EXPECT_EQ(calls[1].second, whileEntry);
    EXPECT_EQ(whileEntry->kind, BlockKindWhile);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(BlockPaletteDismissed()) << "a choice is no dismissal";
}

TEST_F(BlockSelectOverlayTest, ReturnChoosesTheSelectedEntryFromTheTreeAndFromTheSearchBox) {
    std::vector<int32_t> kinds;
    // Both halves of the test add to the same list, so the second one expects the String of the
    // first before its own Return.
    const auto open = [&] {
        BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
        palette->resultHandlers.push_back([&kinds](BlockSelectResult* r) { kinds.push_back(r->kind); });
        return palette;
    };
    BlockSelectOverlay* fromTree = open();
    // The search box has the focus on opening; moving it makes the Return key arrive at the tree
    // itself.
    fromTree->Tree()->RequestFocus();
    fromTree->Tree()->Select(Row(*fromTree, "Helpers"));
    Key(kEventKeyDown, kKeyEnter);
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(Shown(), fromTree) << "Return on a group row keeps it open";
    fromTree->Tree()->Select(Row(*fromTree, "String"));
    Key(kEventKeyDown, kKeyEnter);
    EXPECT_EQ(kinds, std::vector<int32_t>{BlockKindString});
    EXPECT_EQ(Shown(), nullptr);

    BlockSelectOverlay* fromSearch = open();
    // The typed word leaves its row in the rebuilt tree but does not select it, so Return has
    // nothing to choose, even with a single match.
    Type("Return");
    Key(kEventKeyDown, kKeyEnter);
    EXPECT_EQ(Shown(), fromSearch) << "nothing selected yet";
    // Selected after the typing, since a rebuild makes new rows. The focus is still in the search
    // box, so the next Return shows that the box passes the key on to the tree's selection.
    fromSearch->Tree()->Select(Row(*fromSearch, "Return"));
    Key(kEventKeyDown, kKeyEnter);
    EXPECT_EQ(kinds, (std::vector<int32_t>{BlockKindString, BlockKindReturn}));
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(BlockSelectOverlayTest, EscapeAndAChoiceWithoutHandlersCloseWithNothingChosen) {
    std::vector<int32_t> kinds;
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    palette->resultHandlers.push_back([&kinds](BlockSelectResult* r) { kinds.push_back(r->kind); });
    // With text in the box, Escape still closes the palette at once and does not merely empty the
    // search.
    Type("Br");
    Key(kEventKeyDown, kKeyEscape);
    Key(kEventKeyUp, kKeyEscape);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(kinds.empty());
    EXPECT_FALSE(BlockPaletteDismissed());

    // The list of handlers is empty here; a choice closes the palette whether or not anyone takes
    // the result.
    BlockSelectOverlay* bare = ShowPalette(new BlockSelectOverlay());
    DoubleClick(*bare, "For");
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(BlockSelectOverlayTest, AClickOnEmptyCanvasOpensItAndTheChosenBlockLandsThere) {
    OpenCanvas();
    std::vector<BlockPoint> opened;
    // Wraps the real opener to keep the point the canvas passes. The new block's position is
    // compared with that point, which is in the canvas's own coordinates, and not with the clicked
    // pixel.
    BlockPaletteOpenerHook() = [&opened](BlocksCanvas& on, BlockPoint at, int32_t pin) {
        opened.push_back(at);
        OpenBlockPalette(on, at, pin);
    };
    ClickCanvas(60, 300);
    ASSERT_EQ(opened.size(), 1u);
    BlockSelectOverlay* palette = Shown();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(Entries(*palette).size(), 29u) << "no pin, no filter";
    EXPECT_EQ(root->GetFocusedComponent(), palette->SearchBox());
    EXPECT_FLOAT_EQ(palette->width, 800);
    EXPECT_FLOAT_EQ(palette->height, 540);
    // Choosing this row does two things: it makes the block and opens that block's own dialog,
    // which takes the focus while the palette is closing.
    DoubleClick(*palette, "New Class");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(root->GetOverlays().size(), 1u) << "the new class's dialog";
    EXPECT_FALSE(BlockPaletteDismissed()) << "the focus that dialog took is no dismissal";
    // Checked on both sides: the object in the game's container and the record on the canvas.
    ASSERT_EQ(game->ContainerBlockCount(), 1u);
    ASSERT_EQ(canvas->Records().blocks.size(), 1u);
    const BlockEditor& made = *canvas->Records().blocks.front();
    EXPECT_EQ(made.Kind(), BlockKindClass);
    EXPECT_EQ(made.position.x, opened[0].x);
    EXPECT_EQ(made.position.y, opened[0].y);
}

TEST_F(BlockSelectOverlayTest, AClickOnTheCanvasClosesItAndOpensNoNewOneUntilTheNextClick) {
    OpenCanvas();
    int32_t opens = 0;
    BlockPaletteOpenerHook() = [&opens](BlocksCanvas& on, BlockPoint at, int32_t pin) {
        ++opens;
        OpenBlockPalette(on, at, pin);
    };
    ClickCanvas(60, 300);
    ASSERT_NE(Shown(), nullptr);
    // The press gives the focus to the canvas, which closes the palette and sets the dismissed
    // flag. The release finds the flag, opens nothing and clears it. Without the flag the same
    // click would close one palette and open another.
    ClickCanvas(40, 200);
    EXPECT_EQ(Shown(), nullptr) << "the focus went to the canvas";
    EXPECT_EQ(opens, 1) << "that click only closed the palette";
    EXPECT_FALSE(BlockPaletteDismissed()) << "the canvas's release cleared it";
    EXPECT_EQ(game->ContainerBlockCount(), 0u);
    // The flag was used up by the click before, so a click on the same point opens a palette
    // again.
    ClickCanvas(40, 200);
    EXPECT_EQ(opens, 2);
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(BlockSelectOverlayTest, AWireDroppedOnEmptyCanvasOpensItFilteredByThePinAndLinksTheChoice) {
    // Added before the canvas is opened, so that it is there as the first record when the wire is
    // drawn.
    game->Add(BlockKindFunction, "FuncPtr<int,string>", "name");
    OpenCanvas();
    BlockEditor& function = *canvas->Records().blocks.front();
    // Puts the block at a known place before its pin is asked for, since the press has to land on
    // the pin.
    function.position = {0, 0};
    BlockPaletteOpenerHook() = OpenBlockPalette;
    const BlockPoint from = function.PinAnchor(kOutputPinBase);
    // Sent to the canvas directly, past the root: a move and a press on the first output start the
    // wire, then a move and a release at (500, 500), where no block lies, drop it.
    for (const int32_t type : {int32_t(kEventMove), int32_t(kEventLeftDown)}) {
        Event event = PointerEvent(type, from.x, from.y);
        canvas->HandleEvent(&event);
    }
    for (const int32_t type : {int32_t(kEventMove), int32_t(kEventLeftUp)}) {
        Event event = PointerEvent(type, 500, 500);
        canvas->HandleEvent(&event);
    }
    BlockSelectOverlay* palette = Shown();
    ASSERT_NE(palette, nullptr);
    const std::vector<std::string> entries = Entries(*palette);
    // The same eleven rows as for the exec output in the table of the first test, here reached by
    // way of a real pin.
    EXPECT_EQ(entries.size(), 11u) << "what an exec output can feed";
    EXPECT_EQ(entries.front(), "Control Flow/Branch");
    DoubleClick(*palette, "Return");
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_EQ(canvas->Records().blocks.size(), 2u);
    // The new block is appended, so it is the last record. Its link shows on its input side, as
    // the wire came from an output.
    const BlockEditor& made = *canvas->Records().blocks.back();
    EXPECT_EQ(made.Kind(), BlockKindReturn);
    EXPECT_EQ(made.config.inConnections.size(), 1u) << "linked to the wire";
}

TEST_F(BlockSelectOverlayTest, AClassPinOffersItsVirtualsAndItsInterfacesFunctionsFirstWhateverTheSearch) {
    // Owns the class definitions that go into the game's class table below, so it has to live
    // until they are taken out again.
    OrlinUnitBuild build;
    build.Run("interface IHit { void Hit(); int Strength(); }\n"
              "class Hero : IHit { virtual void Update() {} void Plain() {} void Hit() {} int Strength() { return 1; } }\n"
              "class Knight : Hero { override void Update() {} virtual void Guard() {} }\n",
              {});
    ASSERT_TRUE(build.Errors().empty()) << build.Errors().front().message;
    for (ClassDef* found : build.Unit().classes) GameClassTable().FindOrInsert(found->name) = found;

    BlockSelectOverlay* hero = ShowPalette(new BlockSelectOverlay(true, bpType(uint8_t(kMemberPin)), "Hero", false));
    // The class's own entries come first, then the four built-in rows of a member output. Plain is
    // missing because it is not virtual, while Hit and Strength are offered although Hero has
    // bodies for them.
    const std::vector<std::string> heroEntries{"Override Update", "Implement Hit", "Implement Strength",
                                               "New Field", "New Variable", "New Function", "New State"};
    EXPECT_EQ(Entries(*hero), heroEntries);
    const auto* update = static_cast<BlockSelectResult*>(Row(*hero, "Override Update")->data);
    EXPECT_EQ(update->kind, BlockKindFunction);
    EXPECT_EQ(update->name, "Update");
    ASSERT_NE(update->func, nullptr);
    EXPECT_EQ(update->returnType.kind, update->func->type.kind) << "the signature a new override takes";
    const auto* hit = static_cast<BlockSelectResult*>(Row(*hero, "Implement Hit")->data);
    // An interface's function is handed over in ifunc, a virtual of the class in func, so the code
    // taking the result can tell the two apart.
    EXPECT_NE(hit->ifunc, nullptr);
    EXPECT_EQ(hit->name, "Hit");
    // No built-in row holds this text, so the four New rows go and what is left are the entries
    // that the search does not touch.
    Type("zzz");
    EXPECT_EQ(Entries(*hero), (std::vector<std::string>{"Override Update", "Implement Hit", "Implement Strength"}))
        << "the search leaves the class's own entries";
    hero->Close(0);

    // Knight overrides Update and adds Guard. The last constructor argument decides whether a
    // function that is itself an override is offered, so Update appears with true only. The list
    // is cut down to the "Override" entries and sorted, which leaves the order and the interface's
    // entries out of this check.
    const auto overrides = [](bool include) {
        BlockSelectOverlay palette(true, bpType(uint8_t(kMemberPin)), "Knight", include);
        std::vector<std::string> found;
        for (const std::string& entry : Entries(palette))
            if (entry.rfind("Override ", 0) == 0) found.push_back(entry);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(overrides(false), std::vector<std::string>{"Override Guard"}) << "an override is offered on request only";
    EXPECT_EQ(overrides(true), (std::vector<std::string>{"Override Guard", "Override Update"}));

    // An unknown class name is no error: the four built-in rows of a member output are left.
    BlockSelectOverlay unknown(true, bpType(uint8_t(kMemberPin)), "Nobody", true);
    EXPECT_EQ(Entries(unknown).size(), 4u) << "a class nobody declares offers nothing of its own";
    BlockSelectOverlay fromInt(true, bpType(uint8_t(kIntPin)), "Hero", true);
    EXPECT_EQ(Row(fromInt, "Override Update"), nullptr) << "only member and state pins";
    // The definitions die with build at the end of the test, while the table lives on and would
    // keep pointers to them.
    for (ClassDef* found : build.Unit().classes) GameClassTable().Remove(found->name);
}

TEST_F(BlockSelectOverlayTest, FocusMovingInsideThePaletteKeepsItOpen) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    // The box loses the focus to the tree and then gets it back. Both belong to the palette, so
    // neither loss counts as leaving it.
    palette->Tree()->RequestFocus();
    palette->SearchBox()->RequestFocus();
    EXPECT_EQ(Shown(), palette);
    EXPECT_FALSE(BlockPaletteDismissed());
}

// Adds a class to the palette's sources. Hero has a field, two methods that return nothing and one
// that returns an int, so pins and searches can tell its members apart.
class BlockPaletteClassesTest : public BlockSelectOverlayTest {
protected:
    void SetUp() override {
        // The base comes first, since it loads the library that the class is built against.
        BlockSelectOverlayTest::SetUp();
        build.Run("class Hero { int hp; void Name(int a, float b) {} void SetPosition(int x) {} int Level() { return 1; } }\n",
                  {});
        ASSERT_TRUE(build.Errors().empty()) << build.Errors().front().message;
        for (ClassDef* found : build.Unit().classes) GameClassTable().FindOrInsert(found->name) = found;
    }
    void TearDown() override {
        // Taken out of the table while build still owns them, and before the base ends the rest.
        for (ClassDef* found : build.Unit().classes) GameClassTable().Remove(found->name);
        BlockSelectOverlayTest::TearDown();
    }
    void RightClick(BlockSelectOverlay& palette, const std::string& text) {
        TreeItem* item = Row(palette, text);
        ASSERT_NE(item, nullptr) << text;
        // Calls the tree's handlers with the row itself instead of sending a pointer event, so the
        // test does not depend on where the row is drawn.
        for (const auto& handler : palette.Tree()->onRightClick) handler(item);
    }
    OrlinUnitBuild build;
};

TEST_F(BlockPaletteClassesTest, TheClassGroupsFollowTheBuiltInBlocksWithAnEntryPerMember) {
    BlockSelectOverlay palette;
    std::vector<std::string> tops;
    for (const TreeItem* top : palette.Tree()->GetRoot()->children) {
        tops.push_back(top->text);
        EXPECT_TRUE(top->expanded) << top->text;
    }
    EXPECT_EQ(tops, (std::vector<std::string>{"Control Blocks", "Basic Types", "Internal Classes", "Blocks"}));
    const std::vector<std::string> hero = GroupEntries(palette, "Blocks");
    // A method's signature starts with its receiver, named like the others.
    const std::vector<std::string> expected{"Hero/Hero -> Class<Hero>",          "Hero/Construct(Hero this) -> Hero",
                                            "Hero/Name(Hero this, int a, float b)", "Hero/SetPosition(Hero this, int x)",
                                            "Hero/Level(Hero this) -> int",      "Hero/hp -> int"};
    EXPECT_EQ(hero, expected);
    EXPECT_FALSE(Row(palette, "Hero")->expanded) << "closed without filter or search";
    const TreeItem* level = Row(palette, "Level(Hero this) -> int");
    ASSERT_NE(level, nullptr);
    // Spans mark the coloured parts of the text, with the end one past the last character: in
    // "Level(Hero this) -> int" the word Hero starts at 6, and int runs from 20 up to 23.
    ASSERT_EQ(level->spans.size(), 2u);
    EXPECT_EQ(level->spans[0].start, 6) << "Hero";
    EXPECT_EQ(level->spans[1].start, 20) << "int";
    EXPECT_EQ(level->spans[1].end, 23);
    EXPECT_EQ(level->spans[1].colour, PaletteTypeColour(IntType));
    const auto* record = static_cast<BlockSelectResult*>(level->data);
    EXPECT_EQ(record->kind, BlockKindCall);
    EXPECT_NE(record->func, nullptr);
    EXPECT_EQ(static_cast<BlockSelectResult*>(Row(palette, "hp -> int")->data)->kind, BlockKindGetMember);
    EXPECT_FALSE(GroupEntries(palette, "Basic Types").empty()) << "the members of the built-in value types";
}

TEST_F(BlockPaletteClassesTest, TheEngineClassesStandCategoriesFirstEachPartInByteOrder) {
    BlockSelectOverlay palette;
    const TreeItem* engine = Top(palette, "Internal Classes");
    ASSERT_NE(engine, nullptr);
    ASSERT_FALSE(engine->children.empty());
    std::vector<std::string> categories, classes;
    for (const TreeItem* child : engine->children) {
        // Told apart by depth: a category holds classes, which have children of their own, whereas
        // a class holds plain entries. The first child is enough to decide.
        const bool category = !child->children.empty() && !child->children.front()->children.empty();
        EXPECT_TRUE(!category || classes.empty()) << child->text << ": a category after a class";
        (category ? categories : classes).push_back(child->text);
        if (!category) continue;
        // Strictly less, so this also rules out two classes of the same name within one category;
        // the checks on the two lists below would let equal names pass.
        for (size_t i = 1; i < child->children.size(); ++i)
            EXPECT_LT(child->children[i - 1]->text, child->children[i]->text) << child->text;
    }
    EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end()));
    EXPECT_NE(std::find(classes.begin(), classes.end(), "Debug"), classes.end()) << "no category";
}

TEST_F(BlockPaletteClassesTest, ASearchKeepsTheMatchingMembersMarkedAndTheirClassNodeOpen) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    // Typed in small letters, it matches the "Pos" of SetPosition, which starts at character 3 and
    // ends before 6.
    Type("pos");
    EXPECT_EQ(GroupEntries(*palette, "Blocks"), std::vector<std::string>{"Hero/SetPosition(Hero this, int x)"});
    EXPECT_TRUE(Row(*palette, "Hero")->expanded);
    const TreeItem* row = Row(*palette, "SetPosition(Hero this, int x)");
    ASSERT_NE(row, nullptr);
    // The match adds a span to those of the types: one for it, one for Hero and one for int, in
    // the order of their place in the text.
    ASSERT_EQ(row->spans.size(), 3u);
    EXPECT_EQ(row->spans[0].start, 3) << "the match, by its first character";
    EXPECT_EQ(row->spans[0].end, 6);
    EXPECT_EQ(row->spans[0].colour, kPaletteMatchColour);
    // Adds to what is in the box, so the search is now "poszzz".
    Type("zzz");
    EXPECT_EQ(Row(*palette, "Hero"), nullptr) << "a class with no entry left has no node";
    palette->Close(0);

    // An int input takes values, so the methods that return nothing and the construction, which
    // gives a Hero, are left out.
    BlockSelectOverlay fromInt(false, IntType, "", false);
    EXPECT_EQ(GroupEntries(fromInt, "Blocks"), (std::vector<std::string>{"Hero/Level(Hero this) -> int", "Hero/hp -> int"}))
        << "from an int input: what delivers an int";
}

// Opened from a pin, the palette leaves out what cannot join it, and the
// groups left empty; a search for what it left out says where that is
// found. From an exec output a pure call is placed from empty canvas and
// takes the exec wire on its body.
TEST_F(BlockPaletteClassesTest, WhatThePinLeavesOutIsNamedByALineAndEmptyGroupsGo) {
    struct Case {
        const char* opening;
        bool fromOutput;
        bpType pin;
        const char* search;
        std::vector<std::string> tops;
        const char* hint; // null: no line
    };
    // The line appears when the pin, and not the search, is what hides a match. "zzqq" matches
    // nothing with or without a pin, and "Create Var" is on show, so neither gets one. In the last
    // row the calls with an int parameter stay, and the line speaks of the rest.
    const Case cases[] = {
        {"pure calls from an exec output", true, bpType(uint8_t(kExecPin)), "Hero", {}, "#PaletteHiddenByExecPin"},
        {"a built-in row from an exec output", true, bpType(uint8_t(kExecPin)), "String", {}, "#PaletteHiddenByExecPin"},
        // No member's name holds a space.
        {"what fits the exec output", true, bpType(uint8_t(kExecPin)), "Create Var", {"Control Blocks"}, nullptr},
        {"nothing anywhere", true, bpType(uint8_t(kExecPin)), "zzqq", {}, nullptr},
        {"the calls that take an int, not the rest", true, IntType, "Hero", {"Blocks"}, "#PaletteHiddenByPin"},
    };
    for (const Case& c : cases) {
        BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay(c.fromOutput, c.pin, "", false));
        Type(c.search);
        std::vector<std::string> tops;
        for (const TreeItem* top : palette->Tree()->GetRoot()->children) tops.push_back(top->text);
        EXPECT_EQ(tops, c.tops) << c.opening;
        EXPECT_EQ(palette->HiddenHint()->IsVisible(), c.hint != nullptr) << c.opening;
        if (c.hint != nullptr) EXPECT_EQ(palette->HiddenHint()->GetText(), tr(c.hint)) << c.opening;
        // The text is set by code and not typed, so the test calls for the rebuild itself. With
        // the search empty, nothing the user asked for is missing, although the pin still filters.
        palette->SearchBox()->SetText("");
        palette->Build();
        EXPECT_FALSE(palette->HiddenHint()->IsVisible()) << c.opening << ": no search, no line";
        // Closed in each round, so that the next palette starts as the only one and gets the typed
        // text.
        palette->Close(0);
    }
}

// The rows of a rebuild stand on records of their own, holding nothing
// an earlier build's entries put there.
TEST_F(BlockPaletteClassesTest, EachRowOfARebuildHoldsOnlyItsOwnEntry) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    // The first build has one class entry; the second has them all. A record reused between the
    // two could carry the func or cls of Level into another row.
    Type("level");
    ASSERT_EQ(GroupEntries(*palette, "Blocks"), std::vector<std::string>{"Hero/Level(Hero this) -> int"});
    palette->SearchBox()->SetText("");
    palette->Build();
    std::vector<const TreeItem*> rows;
    // A std::function, because the lambda calls itself. Unlike CollectEntries it also looks below
    // a row that has a record, so no record in the tree is missed.
    const std::function<void(const TreeItem*)> collect = [&](const TreeItem* item) {
        for (const TreeItem* child : item->children) {
            if (child->data != nullptr) rows.push_back(child);
            collect(child);
        }
    };
    collect(palette->Tree()->GetRoot());
    std::vector<const void*> records;
    for (const TreeItem* row : rows)
        records.push_back(row->data);
    // Sorting puts equal pointers side by side, which is what adjacent_find needs to see a record
    // shared by two rows anywhere in the tree.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::adjacent_find(records.begin(), records.end()), records.end())
        << "no record behind two rows";
    struct Case {
        const char* row;
        int32_t kind;
        bool func, member, cls;
    };
    // Each kind of row fills its own part of the record: a built-in block none of it, a method its
    // func and class, a field its member and class. A set flag where false is expected would be
    // left over from another entry.
    const Case cases[] = {{"While", BlockKindWhile, false, false, false},
                          {"Level(Hero this) -> int", BlockKindCall, true, false, true},
                          {"hp -> int", BlockKindGetMember, false, true, true}};
    for (const Case& c : cases) {
        const TreeItem* row = Row(*palette, c.row);
        ASSERT_NE(row, nullptr) << c.row;
        const auto* record = static_cast<const BlockSelectResult*>(row->data);
        EXPECT_EQ(record->kind, c.kind) << c.row;
        EXPECT_EQ(record->func != nullptr, c.func) << c.row;
        EXPECT_EQ(record->field != nullptr || record->var != nullptr, c.member) << c.row;
        EXPECT_EQ(record->cls != nullptr, c.cls) << c.row;
        EXPECT_FALSE(record->construct) << c.row;
        EXPECT_TRUE(record->name.empty()) << c.row;
    }
    palette->Close(0);
}

// The entries are made once per opening; a reload of the declarations in
// between shows in the next rebuild, the classes it took out gone.
TEST_F(BlockPaletteClassesTest, AReloadOfTheDeclarationsShowsInTheNextRebuild) {
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    Type("level");
    ASSERT_EQ(GroupEntries(*palette, "Blocks"), std::vector<std::string>{"Hero/Level(Hero this) -> int"});
    // Owns Villain, so it must outlive both the rebuild and the removal at the end of the test.
    OrlinUnitBuild other;
    other.Run("class Villain { int Level() { return 2; } }\n", {});
    ASSERT_TRUE(other.Errors().empty());
    for (ClassDef* found : build.Unit().classes)
        GameClassTable().Remove(found->name);
    for (ClassDef* found : other.Unit().classes)
        GameClassTable().FindOrInsert(found->name) = found;
    // Tells the palette's source that the declarations have changed; the open palette picks that
    // up in the Build that follows, without being opened again.
    ClearBlockDeclarations();
    palette->Build();
    // "level" is still in the search box, so the new class appears with its one matching method,
    // and Hero is gone although it has a Level too.
    EXPECT_EQ(GroupEntries(*palette, "Blocks"),
              std::vector<std::string>{"Villain/Level(Villain this) -> int"});
    palette->Close(0);
    // The fixture's TearDown takes out its own classes and knows nothing of this one.
    for (ClassDef* found : other.Unit().classes)
        GameClassTable().Remove(found->name);
}

TEST_F(BlockPaletteClassesTest, AMethodsMenuHandsItOverAsAMemberOrStaticReadAndKeepsThePaletteOpenMeanwhile) {
    struct Case {
        size_t entry;
        const char* text;
        int32_t kind;
    };
    // A choice from the menu closes the palette, so each of the two menu entries gets a palette of
    // its own.
    for (const Case c : {Case{0, "Get Delegate", BlockKindGetMember}, Case{1, "Get Pointer", BlockKindStaticMember}}) {
        BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
        std::vector<BlockSelectResult> chosen;
        // Copies the record at the moment it is handed over, so the checks below see the kind that
        // the handler saw.
        palette->resultHandlers.push_back([&chosen](BlockSelectResult* r) { chosen.push_back(*r); });
        const auto* entry = static_cast<BlockSelectResult*>(Row(*palette, "Level(Hero this) -> int")->data);
        FunctionDef* level = entry->func;
        RightClick(*palette, "Level(Hero this) -> int");
        Menu* menu = palette->EntryMenu();
        ASSERT_NE(menu, nullptr) << c.text;
        ASSERT_EQ(menu->GetEntries().size(), 2u);
        EXPECT_EQ(menu->GetEntries()[0].item->GetTitle(), "Get Delegate");
        EXPECT_EQ(menu->GetEntries()[1].item->GetTitle(), "Get Pointer");
        EXPECT_EQ(Shown(), palette) << c.text << ": the menu's focus closes nothing";
        EXPECT_FALSE(BlockPaletteDismissed());
        // Runs the menu entry's handlers directly, as choosing it in the menu would.
        for (const auto& handler : menu->GetEntries()[c.entry].handlers) handler();
        ASSERT_EQ(chosen.size(), 1u) << c.text;
        EXPECT_EQ(chosen[0].kind, c.kind) << c.text;
        EXPECT_EQ(chosen[0].func, level) << c.text;
        EXPECT_NE(chosen[0].cls, nullptr);
        EXPECT_EQ(Shown(), nullptr) << c.text;
        // The menu changes the kind for this one choice; the row's own record must still mean a
        // call for a double click on it.
        EXPECT_EQ(entry->kind, BlockKindCall) << "the entry itself stays a call";
    }
    BlockSelectOverlay* palette = ShowPalette(new BlockSelectOverlay());
    // No menu is made for a row with nothing to choose between, so EntryMenu stays null.
    RightClick(*palette, "hp -> int");
    EXPECT_EQ(palette->EntryMenu(), nullptr) << "a field has no menu";
    RightClick(*palette, "While");
    EXPECT_EQ(palette->EntryMenu(), nullptr) << "nor a built-in block";
}

TEST_F(BlockPaletteClassesTest, AClickOnTheCanvasAfterTheMenuOpenedClosesThePaletteAsDismissed) {
    OpenCanvas();
    int32_t opens = 0;
    BlockPaletteOpenerHook() = [&opens](BlocksCanvas& on, BlockPoint at, int32_t pin) {
        ++opens;
        OpenBlockPalette(on, at, pin);
    };
    ClickCanvas(60, 300);
    BlockSelectOverlay* palette = Shown();
    ASSERT_NE(palette, nullptr);
    // The menu takes the focus from the search box without closing the palette. The click that
    // follows has to close it all the same, although the box no longer has a focus to lose.
    RightClick(*palette, "Level(Hero this) -> int");
    ASSERT_NE(palette->EntryMenu(), nullptr);
    ClickCanvas(40, 200);
    EXPECT_EQ(Shown(), nullptr);
    // The release found the palette dismissed by the press, just as in the case without a menu, so
    // the click opened no second one and made no block.
    EXPECT_EQ(opens, 1) << "that click only closed the palette";
    EXPECT_EQ(game->ContainerBlockCount(), 0u);
}

} // namespace
