// The link field: choosing, clearing, the drag's painter and drop, and its
// display rules.

#include "FakeChoosers.h"
#include "FieldsFixture.h"

#include "application/FindObjectAtPoint.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "platform/Clock.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"

namespace {

// Drives one TesLinkCtrl, bound to the game's first-scene link, beside two object lists that serve
// as drag targets. A choice, a drop or a clear on the bound field goes through the command queue,
// so the tests compare queue lengths, command texts and the link read back from the game. The text
// box follows only once DispatchLinkEvents has run, which is why that call comes before a check of
// the shown text. A standalone field keeps its value to itself and reports through changeListeners
// instead. The chooser is a fake that answers from the shared script, and Close(1) stands for OK,
// Close(0) for a cancel.
class LinkFieldTest : public FieldsTest {
protected:
    // Shared with the fake chooser: a test sets the answer before the browse click and afterwards
    // reads what the field passed in.
    ChooserScript script;
    TesLinkCtrl* field = nullptr;
    TesObjListCtrl* scenes = nullptr;
    TesObjListCtrl* characters = nullptr;

    // The field sits at the root's origin and its button at x 250, which Button() relies on. The
    // lists lie at y 100 and 300, clear of the 24 high field, so a point on a row never falls on
    // the button.
    void SetUp() override {
        FieldsTest::SetUp();
        UseFakeChooser(script);
        field = new TesLinkCtrl;
        field->SetRect({0, 0, 300, 24});
        root->AddChild(field);
        field->GetLinkButton()->SetRect({250, 0, 24, 24});
        field->SetObject(game->GetGameObject(), xn::GameFirstScene);
        scenes = AddList("\\eScenes", 100);
        characters = AddList("\\eCharacters", 300);
    }
    // The dialog factories and the tooltip setting outlive a single test, so both are put back
    // here or the next test would start with them.
    void TearDown() override {
        SetFieldDialogFactories({});
        EditorSettings().ShowPathAsToolTip = false;
        FieldsTest::TearDown();
    }

    // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros return without a value
    // and this method returns the list.
    TesObjListCtrl* AddList(const char* table, float top) {
        auto* list = new TesObjListCtrl;
        list->SetRect({0, top, 300, 150});
        root->AddChild(list);
        EXPECT_TRUE(list->SetTableSource(Filter(table).get(), 1));
        return list;
    }

    // The centre of a list row in root coordinates, as the button sees it.
    UiPoint RowPoint(TesObjListCtrl* list, int64_t row) const {
        // ItemRect is relative to the list, so the list's own position is added. One addition is
        // enough because the lists are direct children of the root.
        const UiRect rect = list->ItemRect(row);
        return {list->x + rect.x + rect.width / 2, list->y + rect.y + rect.height / 2};
    }

    // Events reach the field in the button's coordinates: root x 260 becomes 10, and y stays as it
    // is because the button is at the top. The result tells whether the field consumed the event.
    bool Button(int32_t type, float rootX, float rootY) {
        Event event(type, nullptr);
        event.x = int32_t(rootX - 250);
        event.y = int32_t(rootY);
        return field->BrowseEvent(&event);
    }

    // Reads the link from the game's data, not from the field, so it shows what was really
    // written.
    std::string FirstScene() const { return game->GetGameObject().GetLink(xn::GameFirstScene).IdText().ToUtf8(); }
};

TEST_F(LinkFieldTest, TheChooserWritesTheChoiceAndOkWithoutOneAnEmptyLink) {
    field->UpdateFromData();
    EXPECT_EQ(field->GetTextBox()->GetText(), "Garden");
    script.chosen = Object(eScenes, 1);
    field->OnLinkctrlBrowseClick();
    EXPECT_EQ(script.setupField, xn::GameFirstScene);
    auto* chooser = Shown<FakeChooserAdv>();
    ASSERT_NE(chooser, nullptr);
    chooser->Close(1);
    DispatchLinkEvents();
    EXPECT_EQ(FirstScene(), "(4,1)");
    EXPECT_EQ(field->GetTextBox()->GetText(), "Saves");
    // OK without a choice is not a cancel: it writes the empty link, whose id text is (-1,-1).
    script.chosen = TTesObjRef();
    field->OnLinkctrlBrowseClick();
    Shown<FakeChooserAdv>()->Close(1);
    EXPECT_NE(NewestCommand().find("'(-1,-1)'"), std::string::npos) << NewestCommand();
    // Counted after the empty link was queued, so the comparison below sees the cancel alone.
    const size_t before = Queued();
    field->OnLinkctrlBrowseClick();
    Shown<FakeChooserAdv>()->Close(0);
    EXPECT_EQ(Queued(), before) << "a cancel writes nothing";
}

TEST_F(LinkFieldTest, AChooserWithNothingToOfferClosesAndWritesNothing) {
    script.offers = false;
    const size_t before = Queued();
    field->OnLinkctrlBrowseClick();
    EXPECT_EQ(Shown<FakeChooserAdv>(), nullptr);
    EXPECT_EQ(Queued(), before);
}

TEST_F(LinkFieldTest, AChooserClosedAfterTheFieldWentWritesNothing) {
    script.chosen = Object(eScenes, 1);
    field->OnLinkctrlBrowseClick();
    auto* chooser = Shown<FakeChooserAdv>();
    // The field is taken out of the root before it is deleted, so the root keeps no pointer to it.
    // The chooser lives on and is answered afterwards, when its result has no field to go to.
    root->RemoveChild(field);
    delete field;
    const size_t before = Queued();
    chooser->Close(1);
    EXPECT_EQ(Queued(), before);
}

TEST_F(LinkFieldTest, DraggingFillsLinkableRowsGreenOthersRedAndNothingOverEmptySpace) {
    const UiPoint saves = RowPoint(scenes, 1);
    const UiPoint robin = RowPoint(characters, 0);
    float rect[4];
    EXPECT_TRUE(FindObjectAtPoint(root.get(), saves.x, saves.y, rect) == Object(eScenes, 1));
    EXPECT_TRUE(Button(kEventLeftDown, 260, 10));
    EXPECT_TRUE(field->GetLinkButton()->HasCapture());
    EXPECT_TRUE(Button(kEventMove, saves.x, saves.y));
    struct Case {
        TTesObjRef candidate;
        std::optional<uint32_t> fill;
    };
    // The fill colours hold red in the low byte: 0x0000FF is the red of a refused row, 0x00FF00
    // the green of a linkable one. An empty candidate gives no fill at all.
    const Case cases[] = {
        {Object(eScenes, 1), 0x00FF00u},
        {FindObjectAtPoint(root.get(), robin.x, robin.y, rect), 0x0000FFu},
        {TTesObjRef(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto fill = field->HighlightFor(c.candidate, {1, 2, 3, 4});
        // Compared before the colour is read, since dereferencing an empty optional is undefined.
        // The ASSERT ends the test if only one side has a fill.
        ASSERT_EQ(fill.has_value(), c.fill.has_value());
        if (!fill) continue;
        EXPECT_EQ(fill->color, *c.fill);
        EXPECT_FLOAT_EQ(fill->alpha, 0.6f);
    }
    const size_t before = Queued();
    // A refused drop still consumes the release and gives up the capture; only the command is left
    // out. The next press therefore starts a fresh drag.
    EXPECT_TRUE(Button(kEventLeftUp, robin.x, robin.y));
    EXPECT_EQ(Queued(), before) << "a character may not be the first scene";
    EXPECT_FALSE(field->GetLinkButton()->HasCapture());
    EXPECT_TRUE(Button(kEventLeftDown, 260, 10));
    EXPECT_TRUE(Button(kEventLeftUp, saves.x, saves.y));
    DispatchLinkEvents();
    EXPECT_EQ(FirstScene(), "(4,1)");
    EXPECT_EQ(field->GetTextBox()->GetText(), "Saves");
    Undo();
    EXPECT_EQ(FirstScene(), "(4,0)");
}

TEST_F(LinkFieldTest, AReleaseOnTheButtonClicksAndOnePixelOutsideTriesADrop) {
    EXPECT_TRUE(Button(kEventLeftDown, 260, 10));
    // Root (273,23) is (23,23) on the button, the last pixel inside its 24 by 24 area. At 274 the
    // local x is 24, which is already outside.
    EXPECT_FALSE(Button(kEventLeftUp, 273, 23)) << "inside: the button's own click runs";
    EXPECT_TRUE(Button(kEventLeftDown, 260, 10));
    EXPECT_TRUE(Button(kEventLeftUp, 274, 23)) << "one pixel outside";
}

TEST_F(LinkFieldTest, TheStrokeBendsAtItsMiddleAndTapers) {
    // The middle of the line is (50,20). The two inner points lie off it by (2,-5) and (-2,5), at
    // right angles to the line since 2*100 - 5*40 = 0, and that gives the bend. The widths fall by
    // 3 from 10 to 1.
    const LinkStroke stroke = MakeLinkStroke(0, 0, 100, 40);
    EXPECT_FLOAT_EQ(stroke.points[1].x, 50 + 2);
    EXPECT_FLOAT_EQ(stroke.points[1].y, 20 - 5);
    EXPECT_FLOAT_EQ(stroke.points[2].x, 50 - 2);
    EXPECT_FLOAT_EQ(stroke.points[2].y, 20 + 5);
    EXPECT_FLOAT_EQ(stroke.points[3].x, 100);
    EXPECT_EQ(stroke.widths, (std::array<float, 4>{10, 7, 4, 1}));
}

TEST_F(LinkFieldTest, TheDragsPainterGoesWithTheField) {
    const UiPoint saves = RowPoint(scenes, 1);
    Button(kEventLeftDown, 260, 10);
    // The move gives the drag a row to highlight, so there is something to paint when the field is
    // deleted in mid-drag without a release.
    Button(kEventMove, saves.x, saves.y);
    root->RemoveChild(field);
    delete field;
    field = nullptr;
    root->Draw(); // would paint through the freed field
}

TEST_F(LinkFieldTest, ClearEmptiesALinkOrAStringFieldsText) {
    field->Clear();
    DispatchLinkEvents();
    EXPECT_EQ(FirstScene(), "(-1,-1)");
    EXPECT_EQ(field->GetTextBox()->GetText(), tr(std::string("")));
    Undo();
    // A string field may hold an object's id text. The field resolves '(4,1)' to the scene, so it
    // counts as linked and can be cleared like a real link.
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VGameGameName,'(4,1)','" + game->GetGameObject().IdText() + L"')",
                                     nullptr, 0, L""));
    DispatchLinkEvents();
    field->SetObject(game->GetGameObject(), xn::GameGameName);
    EXPECT_TRUE(field->GetLinkedObject() == Object(eScenes, 1));
    EXPECT_TRUE(field->CanClear());
    field->Clear();
    DispatchLinkEvents();
    EXPECT_STREQ(game->GetGameObject().GetString(xn::GameGameName).c_str(), "");
}

TEST_F(LinkFieldTest, APathTooltipOnlyWithTheSettingShownAfterThePointerRests) {
    field->UpdateFromData();
    EXPECT_EQ(field->GetTooltipText(), "");
    EditorSettings().ShowPathAsToolTip = true;
    // The setting is read when the field updates, so switching it on shows in the tooltip text
    // only after this call.
    field->UpdateFromData();
    EXPECT_EQ(field->GetTooltipText(), "Garden");

    Event enter(kEventEnter, nullptr);
    field->HandleEvent(&enter);
    Event move(kEventMove, nullptr);
    move.x = 20;
    move.y = 10;
    field->HandleEvent(&move);
    root->Draw();
    EXPECT_FALSE(field->IsTooltipShown());
    // Half a second later on the holder's clock.
    static uint64_t later = 0;
    // The lambda must convert to a plain function pointer and so cannot capture; a static local is
    // what it can still read.
    later = GetTicksMs() + TooltipHolder::kRestMs;
    uint64_t (*realClock)() = TooltipHolder::clock;
    TooltipHolder::clock = [] { return later; };
    root->Draw();
    // Restored before the checks, because the clock is static and a later test would otherwise see
    // a frozen time.
    TooltipHolder::clock = realClock;
    EXPECT_TRUE(field->IsTooltipShown());
    EXPECT_TRUE(root->HasOverlay(&field->GetTooltip()));
}

TEST_F(LinkFieldTest, StandaloneValueFollowsItsFilterAndTellsItsListeners) {
    int heard = 0;
    field->changeListeners.push_back([&heard] { ++heard; });
    field->SetEmptyText(L"#EmptyLink");
    // Standalone mode has no object or field behind it: the filter alone decides what is linkable,
    // here scenes but not characters.
    field->SetStandaloneValue(TTesObjRef(), Filter("\\eScenes").get(), nullptr);
    EXPECT_EQ(field->GetTextBox()->GetText(), tr(std::string("#EmptyLink")));
    EXPECT_FALSE(field->CanClear());
    EXPECT_TRUE(field->IsLinkable(Object(eScenes, 0)));
    EXPECT_FALSE(field->IsLinkable(Object(eCharacters, 0)));
    const UiPoint saves = RowPoint(scenes, 1);
    const size_t before = Queued();
    Button(kEventLeftDown, 260, 10);
    Button(kEventLeftUp, saves.x, saves.y);
    EXPECT_TRUE(field->GetValue() == Object(eScenes, 1));
    // A drop and a clear each tell the listeners once; binding the value beforehand told them
    // nothing.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Queued(), before) << "standalone writes nothing";
    field->Clear();
    EXPECT_TRUE(field->GetValue().IsEmpty());
    EXPECT_EQ(heard, 2);
}

TEST_F(LinkFieldTest, AStandaloneFieldWithItsOwnValidLinksHandsThemToTheChooser) {
    // The field takes ownership of the rules through the move, so the test does not touch them
    // afterwards.
    auto rules = std::make_unique<TTesObjFilterPairArray>(1);
    rules->front().targetFilters.push_back(*Filter("\\eScenes"));
    field->SetStandaloneValue(Object(eScenes, 0), nullptr, std::move(rules));
    script.chosen = Object(eScenes, 1);
    field->OnLinkctrlBrowseClick();
    EXPECT_TRUE(script.gotValidLinks);
    EXPECT_EQ(script.validLinks.size(), 1u);
    EXPECT_EQ(script.setupField, 370) << "the game's id field stands for the own list";
    EXPECT_TRUE(script.setupSource.IsEmpty());
    // The current value is handed over as the preselection, so the chooser can open on the scene
    // already linked.
    EXPECT_TRUE(script.preselected == Object(eScenes, 0));
    const size_t before = Queued();
    Shown<FakeChooserAdv>()->Close(1);
    EXPECT_TRUE(field->GetValue() == Object(eScenes, 1));
    EXPECT_EQ(Queued(), before);
}

} // namespace
