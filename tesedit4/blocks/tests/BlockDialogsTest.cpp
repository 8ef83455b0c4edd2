// The block dialogs over a root: what each shows from its block, that only
// a confirmed close writes (into the block fetched anew), the prompt's
// result, and a type chooser that outlives its opener.

#include "blocks/BlockDialogs.h"
#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"
#include "BlockGame.h"
#include "blocks/BlockSelectResult.h"
#include "blocks/BlocksCanvas.h"
#include "commands/CommandGroup.h"
#include "orlin/library/LibraryUnits.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"
#include "window/TreeView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

using blocktest::BlockGame;

// Each test gets a fresh root, the script library and a BlockGame. The canvas comes into being
// when a test calls Open and stays null in the tests of free-standing choosers and prompts.
// Dialogs are not tracked by the fixture but looked up among the root's overlays.
class BlockDialogs : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        LoadScriptLibrary();
        game = std::make_unique<BlockGame>();
    }
    void TearDown() override {
        // Dialogs are closed while the canvas and the game still exist, because the getters given
        // to them look into the canvas's records. Close(0) is the cancelling close, so tear-down
        // writes nothing into blocks. Dialogs() returns a vector of its own, so the loop does not
        // walk the root's list while dialogs leave it.
        for (Dialog* dialog : Dialogs()) dialog->Close(0);
        SendToRoot(PointerEvent(kEventMove, 1, 1));
        if (canvas != nullptr) root->RemoveChild(canvas);
        delete canvas;
        game.reset();
        WidgetTest::TearDown();
    }
    void Open() {
        // The blocks live as models until WriteAll puts them on their objects, and the canvas
        // reads the objects, so Add, Connect and changes through Model have to come before Open.
        game->WriteAll();
        canvas = new BlocksCanvas();
        root->AddChild(canvas);
        canvas->Open(game->Container());
    }
    // The index matches the order of the Add calls. The reference points into the records and must
    // not be kept across a reload of them.
    BlockEditor& At(size_t index) { return *canvas->Records().blocks[index]; }
    std::vector<Dialog*> Dialogs() const {
        std::vector<Dialog*> found;
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<Dialog*>(overlay)) found.push_back(dialog);
        return found;
    }
    template <class D> D* Shown() const {
        for (Dialog* dialog : Dialogs())
            if (auto* typed = dynamic_cast<D*>(dialog)) return typed;
        return nullptr;
    }
    std::unique_ptr<BlockGame> game;
    BlocksCanvas* canvas = nullptr;
};

TEST_F(BlockDialogs, ANewClassOpensItsDialogAndOnlyOKWrites) {
    Open();
    BlockSelectResult entry;
    entry.kind = BlockKindClass;
    BlockEditor* made = PlaceChosenBlock(*canvas, {100, 100}, entry);
    ASSERT_NE(made, nullptr);
    auto* dialog = Shown<ClassDialogBox>();
    ASSERT_NE(dialog, nullptr) << "the new class's dialog";
    EXPECT_EQ(dialog->model.name, "class1");
    // Taken after placing, so the comparison below covers just the cancelled dialog and not the
    // commands of placing the block.
    const int32_t after = game->CommandIndex();
    dialog->Close(0);
    EXPECT_EQ(game->CommandIndex(), after) << "Cancel writes nothing";
    EXPECT_EQ(made->config.className, "class1") << "the name shown is kept in the record";
    // The handle outlives the record: LoadRecords below replaces the records, after which made
    // must not be used and the block is found again by its object.
    const BlockObjectHandle object = made->object;
    OpenDeclarationDialog(*canvas, *made, "");
    dialog = Shown<ClassDialogBox>();
    ASSERT_NE(dialog, nullptr);
    dialog->model.name = "Hello";
    dialog->model.superclass = "";
    dialog->model.interfaces = {"IA"};
    // The canvas rebuilds its records meanwhile.
    canvas->Records().LoadRecords(game->Container(), false);
    dialog->Close(1);
    const BlockEditor* now = canvas->Records().FindBlock(object);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->config.className, "Hello");
    // For a class block funcName carries the superclass and then the interfaces, joined by commas:
    // an empty superclass and IA give ",IA".
    EXPECT_EQ(now->config.funcName, ",IA");
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(BlockDialogs, ACommentOpensWithItsColourAndAVariableWithItsBoxes) {
    game->Add(BlockKindComment);
    game->Model(0).color = 255;
    // 1 | 8 ticks the Static and Outlet boxes of a variable; the 6 of the field below is 2 | 4 and
    // ticks Virtual and Override, leaving Static, bit 1, clear. A box that a kind does not offer
    // is null rather than hidden.
    game->Add(BlockKindVariable, "int", "count", 1 | 8);
    game->Add(BlockKindField, "int", "hp", 6);
    Open();
    CommentDialogBox comment(&At(0), MakeBlockGetter(canvas->Records(), At(0).object));
    EXPECT_EQ(comment.picker->GetColor() & 0xFFFFFF, 255u) << "pure red";
    VarFieldDialogBox variable(&At(1), MakeBlockGetter(canvas->Records(), At(1).object));
    ASSERT_NE(variable.staticBox, nullptr);
    ASSERT_NE(variable.outletBox, nullptr);
    EXPECT_EQ(variable.virtualBox, nullptr);
    EXPECT_TRUE(variable.staticBox->checked);
    EXPECT_TRUE(variable.outletBox->checked);
    VarFieldDialogBox field(&At(2), MakeBlockGetter(canvas->Records(), At(2).object));
    EXPECT_EQ(field.outletBox, nullptr);
    ASSERT_NE(field.virtualBox, nullptr);
    EXPECT_TRUE(field.virtualBox->checked);
    EXPECT_TRUE(field.overrideBox->checked);
    EXPECT_FALSE(field.staticBox->checked);
    EXPECT_FALSE(field.readonlyBox->checked);
}

TEST_F(BlockDialogs, ThePromptHandsItsTextAlsoOnCancel) {
    auto* prompt = new EditDialogBox("state1");
    std::vector<std::pair<bool, std::string>> results;
    prompt->ShowModal(root.get(), [&](bool accepted, const std::string& text) { results.push_back({accepted, text}); });
    prompt->textBox->SetText("typed");
    prompt->Close(0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_EQ(results[0].second, "typed");
}

TEST_F(BlockDialogs, AChooserWritesIntoItsOpenerOnlyWhileTheOpenerLives) {
    for (const bool openerGone : {false, true}) {
        // Resetting life stands for an opener that has been destroyed. The target variable itself
        // stays in scope in both rounds, so the test can read that it was left at int.
        DialogLife life = std::make_shared<int>(0);
        bpType target(kTypeInt);
        int done = 0;
        ChooseType(root.get(), &target, false, life, [&] { ++done; });
        auto* chooser = Shown<TypeDialogBox>();
        ASSERT_NE(chooser, nullptr);
        chooser->model.working = bpType(kTypeString);
        if (openerGone) life.reset();
        chooser->Close(1);
        // The result is read after one more event has passed through the root, so a write put off
        // until then would show too.
        SendToRoot(PointerEvent(kEventMove, 1, 1));
        EXPECT_EQ(target.kind, openerGone ? kTypeInt : kTypeString) << openerGone;
        EXPECT_EQ(done, openerGone ? 0 : 1);
    }
}

TEST_F(BlockDialogs, OKOnACategoryRowDoesNothingAndOnATypeHandsItOver) {
    bpType start(kTypeInt);
    auto* chooser = new TypeDialogBox(&start, true);
    std::vector<std::string> handed;
    chooser->resultHandler = [&](bpType* chosen) { handed.push_back(TypeToString(*chosen)); };
    chooser->ShowModal(root.get());
    TreeItem* category = chooser->RowItem("Basic Types");
    ASSERT_NE(category, nullptr);
    chooser->Tree()->Select(category);
    chooser->Accept();
    EXPECT_TRUE(handed.empty());
    EXPECT_NE(Shown<TypeDialogBox>(), nullptr) << "still open";
    // The Array<> row is no full type by itself: its element type comes from the int the chooser
    // started with, hence "int[]".
    chooser->Tree()->Select(chooser->RowItem("Array<>"));
    chooser->Accept();
    EXPECT_EQ(handed, (std::vector<std::string>{"int[]"}));
}

TEST_F(BlockDialogs, ANewStateFromAWireOpensThePromptAndCancelKeepsItsName) {
    game->Add(BlockKindState, "", "Idle", 1);
    Open();
    At(0).position = {0, 0};
    // With this empty hook the wire dropped on free canvas opens no palette, and the test can
    // choose the entry itself. The hook is shared beyond this test, so it is reset right after the
    // release.
    BlockPaletteOpenerHook() = [](BlocksCanvas&, BlockPoint, int32_t) {};
    const BlockPoint pin = At(0).PinAnchor(kOutputPinBase);
    // The move puts the pointer on the state's output pin before the press starts the wire there;
    // the release far away at 600, 600 leaves a pending wire for PlaceChosenBlockOnWire.
    for (const int32_t type : {int32_t(kEventMove), int32_t(kEventLeftDown)}) {
        Event event(type, nullptr);
        event.x = pin.x;
        event.y = pin.y;
        canvas->HandleEvent(&event);
    }
    Event release(kEventLeftUp, nullptr);
    release.x = release.y = 600;
    canvas->HandleEvent(&release);
    BlockPaletteOpenerHook() = nullptr;
    BlockSelectResult entry;
    entry.kind = BlockKindState;
    BlockEditor* made = PlaceChosenBlockOnWire(*canvas, {600, 600}, entry);
    ASSERT_NE(made, nullptr);
    auto* prompt = Shown<EditDialogBox>();
    ASSERT_NE(prompt, nullptr);
    const std::string name = made->config.funcName;
    prompt->textBox->SetText("Running");
    const int32_t before = game->CommandIndex();
    prompt->Close(0);
    EXPECT_EQ(game->CommandIndex(), before);
    EXPECT_EQ(made->config.funcName, name);
}

TEST_F(BlockDialogs, AFunctionDialogOfAnEventShowsNoKindOrFlags) {
    game->Add(BlockKindEvent, "FuncPtr<int,void>", "hit");
    game->Model(0).names = {"amount"};
    Open();
    FunctionDialogBox dialog(&At(0), "", MakeBlockGetter(canvas->Records(), At(0).object));
    EXPECT_FALSE(dialog.kindBox->IsVisible());
    ASSERT_NE(dialog.staticBox, nullptr);
    EXPECT_FALSE(dialog.staticBox->IsVisible());
    EXPECT_FALSE(dialog.virtualBox->IsVisible());
    dialog.model.AddArg();
    dialog.PopulateArgs();
    EXPECT_FALSE(dialog.staticBox->IsVisible()) << "also after Add Arg";
}

// Every visible control of a laid-out dialog with its place in the dialog;
// a scrolled view counts whole (its content is clipped to it).
void Controls(Component& c, float x, float y, std::vector<std::pair<Component*, UiRect>>& out) {
    // The recursion ends at a plain component, an empty container or a scroll pane; other
    // containers give no entry of their own.
    auto* container = dynamic_cast<Container*>(&c);
    if (container == nullptr || container->GetChildren().empty() || dynamic_cast<ScrollPane*>(&c) != nullptr) {
        out.push_back({&c, {x, y, c.width, c.height}});
        return;
    }
    // Child positions are relative to the parent, so they are added up on the way down: a button
    // at 10, 20 in a panel at 5, 30 is recorded at 15, 50. A hidden child is skipped with all it
    // holds.
    for (Component* child : container->GetChildren())
        if (child->IsVisible()) Controls(*child, x + child->x, y + child->y, out);
}

// The rows read as made: every control above the OK button's row, a box
// left of the button that adds its text.
TEST_F(BlockDialogs, TheListsAndBoxesOfTheDialogsStandAboveTheirButtonsAndBesideTheirAddButtons) {
    game->Add(BlockKindEvent, "FuncPtr<int,void>", "hit");
    Open();
    BlockSelectResult entry;
    entry.kind = BlockKindClass;
    // Placing the class leaves its dialog open, so the loop below goes over three dialogs: the
    // class's, the event's function dialog and the type chooser.
    ASSERT_NE(PlaceChosenBlock(*canvas, {100, 100}, entry), nullptr);
    auto* function = new FunctionDialogBox(&At(0), "", MakeBlockGetter(canvas->Records(), At(0).object));
    function->ShowModal(root.get());
    bpType start(kTypeInt);
    auto* chooser = new TypeDialogBox(&start, true);
    chooser->ShowModal(root.get());
    for (Dialog* dialog : Dialogs()) {
        dialog->Layout();
        std::vector<std::pair<Component*, UiRect>> controls;
        Controls(*dialog, 0, 0, controls);
        const auto ok = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
            auto* button = dynamic_cast<Button*>(c.first);
            return button != nullptr && button->GetLabel() == "OK";
        });
        ASSERT_NE(ok, controls.end()) << dialog->GetTitle();
        for (const auto& [control, rect] : controls) {
            // The OK button's own row: its neighbours.
            if (rect.height <= 0 || std::abs(rect.y - ok->second.y) <= 2) continue;
            EXPECT_LE(rect.y + rect.height, ok->second.y + 1) << dialog->GetTitle() << ": " << typeid(*control).name();
        }
        // Controls lists children in their container's order, so this relies on the box standing
        // directly before its Add button. Writing the bound as i + 1 < size keeps an empty list
        // from wrapping below zero.
        for (size_t i = 0; i + 1 < controls.size(); ++i) {
            auto* add = dynamic_cast<Button*>(controls[i + 1].first);
            if (add == nullptr || add->GetLabel() != "Add") continue;
            EXPECT_LT(controls[i].second.x, controls[i + 1].second.x) << dialog->GetTitle() << ": the box before Add";
        }
    }
}

} // namespace
