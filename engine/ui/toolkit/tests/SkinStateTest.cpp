// Resolving a widget's look from the current skin, and its state changes
// with their 200 ms transitions.

#include "SkinTestSupport.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/SkinPath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Follows single widgets from rule text to the look they show. Resolved loads a skin, hangs a new
// probe below the root and resolves it; the tests then drive its state and read the face, the box
// metrics or the declarations. Resolving depends on the widget's path from the root, so a probe
// has to be attached first. Resolved widgets keep the sheet they came from, while a later load
// affects those resolved after it. A state change starts a transition, and repeated update calls
// move it to its end. Face text colours carry no alpha: #f00 reads 0x000000ff.
class SkinStateTest : public ::testing::Test {
protected:
    Skin skin;
    SkinFolder folder;
    // Holds the widgets of a test. They are made with new and handed to AddChild, and no test
    // deletes them itself.
    std::unique_ptr<BaseContainer> root = std::make_unique<BaseContainer>();

    // May be called several times in one test: each call replaces the current skin, but earlier
    // probes stay below the root with their look. The reference stays valid until the root is
    // reset.
    SkinnedProbe& Resolved(const std::string& css, const char* name = "button", float scale = 1.0f) {
        LoadSkinText(skin, folder, css, scale);
        auto* probe = new SkinnedProbe(name);
        // Has to come before ResolveSkin, because a widget that doesn't hang below the root finds
        // no path and stays unresolved.
        root->AddChild(probe);
        probe->ResolveSkin();
        EXPECT_TRUE(probe->IsResolved());
        return *probe;
    }

    void TearDown() override {
        // The widgets go first, while the skin they were resolved from is still the current one.
        root.reset();
        LoadEmptySkin(skin);
        skin.SetScale(1.0f);
    }
};

TEST_F(SkinStateTest, HoveringFadesTheTextColourInThirteenSteps) {
    SkinnedProbe& button = Resolved("button { color: #fff; } button:hover { color: #f00; }");
    EXPECT_EQ(button.face.color, 0x00ffffffu);
    // The first argument says whether the widget is enabled, the second whether it is hovered.
    // This first call sets the starting state, so there is no earlier look to fade from.
    button.UpdateOwnState(true, false, false, false);
    EXPECT_TRUE(button.GetTransitions().empty()) << "the first state makes no transition";

    button.UpdateOwnState(true, true, false, false);
    ASSERT_EQ(button.GetTransitions().size(), 1u);
    const CssTransition& t = button.GetTransitions()[0];
    EXPECT_EQ(t.kind, kCssColor);
    EXPECT_EQ(t.fromColor, 0x00ffffffu);
    EXPECT_EQ(t.toColor, 0x000000ffu);
    // Counts from 2 because the call that started the transition was already its first step. After
    // call 13 the target colour is reached and the transition is removed.
    for (int call = 2; call <= 13; ++call)
        button.UpdateOwnState(true, true, false, false);
    EXPECT_EQ(button.face.color, 0x000000ffu);
    EXPECT_TRUE(button.GetTransitions().empty());
}

// A field marking a refused value keeps its colours while the pointer and
// the focus change its state and the skin animates the change.
TEST_F(SkinStateTest, AColourOverrideOutlastsStateChangesAndTheirTransitionsUntilCleared) {
    SkinnedProbe& box = Resolved("textbox { background-color: #1c1d20; border-bottom: 1px solid #6a6e77; } "
                                 "textbox:hover { background-color: #333333; color: #f00; }",
                                 "textbox");
    // Sets the starting state before the colours are noted, so that the first hover below counts
    // as a change and starts a transition.
    box.UpdateOwnState(true, false, false, false);
    const uint32_t normalBackground = box.face.backgroundColor;
    const uint32_t normalBorder = box.face.borderBottomColor;
    // The first colour goes to the borders and the second to the background. The top border gets
    // it too, although the rules give this box no top border.
    box.SetColourOverride(0xFF0000FFu, 0xFF000055u);
    EXPECT_EQ(box.face.backgroundColor, 0xFF000055u);
    // The pointer comes and goes, and the order matters: the loop has to end without hover,
    // because the colours noted earlier belong to the normal state and are compared after the
    // override is cleared.
    for (const bool hovered : {true, false}) {
        box.UpdateOwnState(true, hovered, false, false);
        EXPECT_FALSE(box.GetTransitions().empty()) << "the skin animates the text colour";
        // One call has already started the transition, so 13 more run it past its end. The
        // override is checked on the way and after the last step, where a finished transition
        // would write its target.
        for (int step = 0; step < 13; ++step) {
            box.UpdateOwnState(true, hovered, false, false);
            EXPECT_EQ(box.face.backgroundColor, 0xFF000055u);
            EXPECT_EQ(box.face.borderBottomColor, 0xFF0000FFu);
            EXPECT_EQ(box.face.borderTopColor, 0xFF0000FFu);
        }
    }
    box.ClearColourOverride();
    EXPECT_FALSE(box.HasColourOverride());
    EXPECT_EQ(box.face.backgroundColor, normalBackground);
    EXPECT_EQ(box.face.borderBottomColor, normalBorder);
}

TEST_F(SkinStateTest, StateListsHoldOnlyWhatDiffersFromTheNormalLook) {
    SkinnedProbe& later = Resolved("button:hover { color: #f00; } button { color: #fff; }");
    // A hovered button also matches the stateless rule. As that rule stands last, its colour wins
    // in both states, and the hover list has no difference to record.
    EXPECT_TRUE(later.GetDeclarations()->hover.empty()) << "the later stateless rule wins";

    SkinnedProbe& both = Resolved("button { color: #fff; } button:hover { color: #f00; } "
                                  "button:disabled { color: #888; }");
    // Disabled and hovered at once, to see which look wins. The 13 calls that follow leave time
    // for any transition to finish before the colour is read.
    both.UpdateOwnState(false, true, false, false);
    for (int i = 0; i < 13; ++i)
        both.UpdateOwnState(false, true, false, false);
    EXPECT_EQ(both.face.color, 0x00888888u) << "disabled beats hovered";
    EXPECT_EQ(both.GetDisabledTextColor(), 0x888888);
}

// The loader scales a glyph's sizes once, as it scales the padding that the
// widget's text starts after: at any scale the box keeps its place beside
// the text.
TEST_F(SkinStateTest, GlyphRulesStyleTheWidgetsGlyphAtTheSkinsSizeTimesTheScale) {
    struct Case {
        float scale;
        int32_t width, checkedHeight, glyph2Height;
        float padding;
    };
    // The expected numbers are the sheet's sizes times the scale: at 1.5 the width 10 gives 15,
    // the heights 4 and 2 give 6 and 3, and the padding 20 gives 30. Scaling the width twice would
    // give 22.5.
    const Case cases[] = {{1.0f, 10, 4, 2, 20}, {1.5f, 15, 6, 3, 30}, {2.0f, 20, 8, 4, 40}};
    for (const Case& c : cases) {
        // Names the scale in a failure message, since all cases run through the same checks.
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        SkinnedProbe& box =
            Resolved("checkbox { padding-left: 20px; } checkbox glyph { width: 10px; } "
                     "checkbox glyph:checked { height: 4px; } checkbox glyph2 { height: 2px; }",
                     "checkbox", c.scale);
        EXPECT_EQ(box.GetGlyphFaces().glyph.width, c.width);
        EXPECT_EQ(box.GetGlyphFaces().glyphChecked.height, c.checkedHeight);
        EXPECT_EQ(box.GetGlyphFaces().glyph2.height, c.glyph2Height);
        EXPECT_EQ(box.paddingLeft, c.padding);
    }
}

TEST_F(SkinStateTest, VariablesOfTheRootRuleReachEveryWidget) {
    SkinnedProbe& label = Resolved("skin0 { --accent: #00ff00; } label { color: var(--accent); }", "label");
    EXPECT_EQ(label.face.color, 0x0000ff00u);
    const CssStyleSheet& sheet = *CurrentStyleSheet();
    // The variable is replaced in the sheet itself: the declaration now holds a colour and no
    // longer a reference to --accent. That is how a value set in the root rule reaches a widget
    // that doesn't match that rule.
    EXPECT_EQ(ValuesOf(sheet, sheet.rules.at(1).declarations.at(0)).at(0).type, CssValueType::Color);
}

// Skin fonts draw sub-pixel glyphs, and the sample letters fix their line
// height and ascent: a taller glyph drawn later does not move the lines.
TEST_F(SkinStateTest, SkinFontsDrawSubPixelGlyphsWithLinesFixedByTheSampleLetters) {
    const char* const kSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&/()=?*+~#'";
    const char* const kTall = "\xc7\xba\xe2\x88\xab\xc3\x85"; // Ǻ, ∫, Å
    SkinnedProbe& label = Resolved("label { font-size: 17px; }", "label");
    // Stops here if the label fell back to the shared font, as the loop below would then check one
    // font twice.
    ASSERT_NE(label.font, UIFont()) << "a font of its own";
    for (TFreetypeFont* font : {UIFont(), label.font}) {
        ASSERT_TRUE(font->IsLoaded());
        EXPECT_TRUE(font->lcdMode);
        EXPECT_EQ(font->lcdBackground, 0xffffffu);
        EXPECT_TRUE(font->metricsLocked);
        // The same face unlocked: the tall glyphs do raise its ascent.
        TFreetypeFont unlocked;
        // A font with the same file and size but without locked metrics serves as the yardstick.
        ASSERT_TRUE(unlocked.Load(wxString::FromStdString(font->GetPath()), 0xffffff, false, 0xff0000, false,
                                  float(font->GetSize()), 10.0f, wxPoint(1, 1), 0));
        // Called for its side effect, not for the width: measuring text brings its glyphs into the
        // font, and a taller glyph raises the ascent of an unlocked one.
        unlocked.TextWidth(kSample);
        const int32_t sampleAscent = unlocked.GetMaximumAscent();
        unlocked.TextWidth(kTall);
        // Proves that the tall letters matter in this face. If they were no taller than the
        // sample, the checks on the locked font would hold for any font.
        ASSERT_GT(unlocked.GetMaximumAscent(), sampleAscent);

        // Both are read before the tall text is measured; read afterwards, they could not show a
        // change.
        const int32_t lineHeight = font->GetLineHeight(), ascent = font->GetMaximumAscent();
        EXPECT_EQ(ascent, sampleAscent);
        font->TextWidth(kTall);
        EXPECT_EQ(font->GetLineHeight(), lineHeight);
        EXPECT_EQ(font->GetMaximumAscent(), ascent);
    }
}

TEST_F(SkinStateTest, BoxMetricsComeFromTheNormalRules) {
    SkinnedProbe& pane =
        Resolved("* { padding: 2px; } pane { margin-left: 3px; line-height: 7px; min-height: 9px; }", "pane");
    // The pane sets no padding of its own, so the 2px of the "*" rule stay in force beside the
    // values from its own rule.
    EXPECT_EQ(pane.paddingLeft, 2.0f);
    EXPECT_EQ(pane.paddingBottom, 2.0f);
    EXPECT_EQ(pane.marginLeft, 3.0f);
    EXPECT_EQ(pane.lineHeight, 7);
    EXPECT_EQ(pane.minHeight, 9);
}

TEST_F(SkinStateTest, ClassRulesAddToTheNormalLookOnly) {
    LoadSkinText(skin, folder,
                 "button { color: #fff; padding: 1px; } topbutton { color: #f00; } "
                 "topbutton:hover { color: #0f0; } dialog topbutton { padding: 5px; }");
    auto* plain = new SkinnedProbe("button");
    auto* classed = new SkinnedProbe("button");
    // The class has to be set before the widget resolves, because its rules are gathered then.
    classed->SetSkinClass("topbutton");
    for (SkinnedProbe* probe : {plain, classed}) {
        root->AddChild(probe);
        probe->ResolveSkin();
    }
    EXPECT_EQ(plain->face.color, 0x00ffffffu);
    EXPECT_EQ(classed->face.color, 0x000000ffu) << "the class rule after the widget's own";
    EXPECT_EQ(classed->paddingLeft, 1.0f) << "'dialog topbutton' needs a dialog";
    classed->UpdateOwnState(true, false, false, false);
    // One call starts a possible transition and the other twelve finish it. Had the class's hover
    // rule been used, the colour would now be 0x0000ff00.
    for (int frame = 0; frame < 13; ++frame)
        classed->UpdateOwnState(true, true, false, false);
    EXPECT_EQ(classed->face.color, 0x000000ffu) << "class rules do not reach the hover look";
}

TEST_F(SkinStateTest, AWidgetOutsideTheRootStaysUnresolved) {
    LoadSkinText(skin, folder, "button { color: #fff; }");
    // Lives on the stack and is never given to a parent, so no root can be found from it.
    // ResolveSkin then leaves it as it was, and a state update has to cope without declarations.
    SkinnedProbe loose("button");
    loose.ResolveSkin();
    EXPECT_FALSE(loose.IsResolved());
    loose.UpdateOwnState(true, true, false, false);
    EXPECT_EQ(loose.face.color, CssNoColor);
}

// A new skin used to free the sheet that resolved widgets point into; a
// hover after a theme switch then read freed memory.
TEST_F(SkinStateTest, AThemeSwitchKeepsTheOldSheetForResolvedWidgets) {
    SkinnedProbe& button = Resolved("button { color: #fff; } button:hover { color: #f00; }");
    // The new skin has no rule for buttons. The red that is expected after the hover can therefore
    // come from nowhere but the earlier sheet.
    LoadSkinText(skin, folder, "label { color: #000; }");
    for (int i = 0; i < 14; ++i)
        button.UpdateOwnState(true, true, false, false);
    EXPECT_EQ(button.face.color, 0x000000ffu);
}

// Widgets of one skin path share what the sheet declares for it; whatever
// changes the path or the sheet must still reach a widget resolved after it.
TEST_F(SkinStateTest, WidgetsOfOnePathShareTheirLookAndAnotherPathGetsItsOwn) {
    LoadSkinText(skin, folder, "button { color: #fff; } dialog button { color: #f00; }");
    auto* first = new SkinnedProbe("button");
    auto* second = new SkinnedProbe("button");
    auto* dialog = new Container("dialog");
    auto* inDialog = new SkinnedProbe("button");
    dialog->AddChild(inDialog);
    // The casts give the list one element type; a braced list of different pointer types doesn't
    // compile in a range for.
    for (Component* child :
         {static_cast<Component*>(first), static_cast<Component*>(second), static_cast<Component*>(dialog)})
        root->AddChild(child);
    for (SkinnedProbe* probe : {first, second, inDialog})
        probe->ResolveSkin();
    // Compares the addresses and not the contents: two buttons directly below the root share a
    // single record.
    EXPECT_EQ(first->GetDeclarations(), second->GetDeclarations()) << "one path, one record";
    EXPECT_EQ(second->face.color, 0x00ffffffu);
    // The button in the dialog has the same name but a longer path, and needs its own record
    // because "dialog button" matches it as well.
    EXPECT_NE(inDialog->GetDeclarations(), first->GetDeclarations());
    EXPECT_EQ(inDialog->face.color, 0x000000ffu);
}

// The look a path's widgets copy is the one each would build from the unset
// face; a widget that set what a face's reset keeps builds its own.
TEST_F(SkinStateTest, AWidgetThatSetItsInsetsBeforeResolvingKeepsThemAndGetsThePathsColours) {
    LoadSkinText(skin, folder, "button { color: #fff; background-color: #123456; }");
    auto* plain = new SkinnedProbe("button");
    auto* inset = new SkinnedProbe("button");
    // Set before resolving, on a field that a face's reset leaves alone. That makes this face
    // differ from the unset one, so the path's finished look can't simply be copied over it.
    inset->face.nineRect[0] = 4;
    root->AddChild(plain);
    root->AddChild(inset);
    // The plain widget resolves first, so the path's look already exists when the inset one comes.
    // In the other order the test could not show whether that look is wrongly copied.
    plain->ResolveSkin();
    inset->ResolveSkin();
    for (const SkinnedProbe* probe : {plain, inset}) {
        EXPECT_EQ(probe->face.color, 0x00ffffffu);
        EXPECT_EQ(probe->face.backgroundColor, 0xff563412u);
        EXPECT_EQ(probe->font, plain->font);
    }
    EXPECT_EQ(inset->face.nineRect[0], 4.0f) << "what a reset keeps stays";
    EXPECT_EQ(plain->face.nineRect[0], 0.0f) << "and reaches no other widget";
}

TEST_F(SkinStateTest, AWidgetMovedBeforeItResolvesTakesItsNewPlacesLook) {
    LoadSkinText(skin, folder, "button { color: #fff; } dialog button { color: #f00; }");
    auto* placed = new SkinnedProbe("button");
    root->AddChild(placed);
    // Resolves a button directly below the root first, so that this path's look is known before
    // the other button leaves the same place.
    placed->ResolveSkin();
    auto* moved = new SkinnedProbe("button");
    root->AddChild(moved);
    // Detach takes the widget out without destroying it, which is what allows it to be added to
    // the dialog afterwards.
    root->Detach(moved);
    auto* dialog = new Container("dialog");
    root->AddChild(dialog);
    dialog->AddChild(moved);
    moved->ResolveSkin();
    EXPECT_EQ(placed->face.color, 0x00ffffffu);
    EXPECT_EQ(moved->face.color, 0x000000ffu);
}

// A widget remembers the path it found; whatever changes a path after
// another widget resolved under it (an ancestor renamed or moved, the
// widget's own new name) is seen by the next widget resolved there.
TEST_F(SkinStateTest, AChangedPathIsFoundAnewAfterWidgetsResolvedUnderTheOldOne) {
    struct Case {
        const char* what;
        std::function<void(Container& outer, Container& group, SkinnedProbe& next)> change;
        uint32_t color;
    };
    const Case cases[] = {
        {"an ancestor renamed",
         [](Container&, Container& group, SkinnedProbe&) { group.SetSkinName("panel"); }, 0x0000ff00u},
        {"an ancestor moved to the root",
         [this](Container& outer, Container& group, SkinnedProbe&) {
             // Directly below the root the path has lost its dialog, so the plain button rule
             // alone matches and gives white. The lambda captures this and not the root, because
             // the root is replaced after each case.
             outer.Detach(&group);
             root->AddChild(&group);
         },
         0x00ffffffu},
        {"the widget's own new name",
         [](Container&, Container&, SkinnedProbe& next) { next.SetSkinName("checkbox"); }, 0x00ff0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadSkinText(
            skin, folder,
            "button { color: #fff; } dialog group button { color: #f00; } panel button { color: #0f0; } "
            "dialog group checkbox { color: #00f; }");
        auto* outer = new Container("dialog");
        auto* group = new Container("group");
        auto* first = new SkinnedProbe("button");
        root->AddChild(outer);
        outer->AddChild(group);
        group->AddChild(first);
        first->ResolveSkin();
        // Shows that the three-part rule applied at the starting place, so that a different colour
        // further down really comes from the change.
        EXPECT_EQ(first->face.color, 0x000000ffu);
        auto* next = new SkinnedProbe("button");
        group->AddChild(next);
        // Asking for the path also makes the widget remember it. Without this call the change
        // would come before anything was remembered, and the case would prove nothing.
        EXPECT_EQ(SkinPathOf(*next).parent, &SkinPathOf(*group)) << "remembered before the change";
        c.change(*outer, *group, *next);
        next->ResolveSkin();
        EXPECT_EQ(next->face.color, c.color);
        EXPECT_EQ(first->face.color, 0x000000ffu) << "a resolved widget keeps its look";
        // Drops the whole tree, so that the next case builds its dialog and group below an empty
        // root.
        root.reset(new BaseContainer);
    }
}

TEST_F(SkinStateTest, AWidgetLaidOutBeforeItHangsBelowTheRootResolvesOnceItDoes) {
    LoadSkinText(skin, folder, "dialog button { color: #f00; }");
    auto* dialog = new Container("dialog");
    auto* button = new SkinnedProbe("button");
    dialog->AddChild(button);
    dialog->UpdateSize();
    button->UpdateSize();
    EXPECT_FALSE(button->IsResolved());
    // A failed attempt must not count as done: the widget still asks for its skin, which is why
    // the next layout tries again.
    EXPECT_TRUE(button->NeedsSkin());
    root->AddChild(dialog);
    // Laying out the dialog is enough to resolve the button inside it; the button's own UpdateSize
    // isn't called again.
    dialog->UpdateSize();
    EXPECT_TRUE(button->IsResolved());
    EXPECT_FALSE(button->NeedsSkin());
    EXPECT_EQ(button->face.color, 0x000000ffu);
    EXPECT_FALSE(dialog->NeedsSkin()) << "a plain container has no skin to resolve";
}

TEST_F(SkinStateTest, ANewSkinOrSchemeReachesWidgetsResolvedAfterIt) {
    SkinnedProbe& before = Resolved("button { color: #fff; }");
    // Has the same path as the first button but comes after a new skin. A look kept by path alone
    // would still be white here.
    SkinnedProbe& after = Resolved("button { color: #f00; }");
    EXPECT_EQ(before.face.color, 0x00ffffffu) << "a resolved widget keeps its sheet";
    EXPECT_EQ(after.face.color, 0x000000ffu);

    LoadSkinText(skin, folder, "button { color: #fff; } skin1 button { color: #0f0; }");
    // The function returns a reference to the name itself, so the assignment changes the root part
    // of paths found from now on. It has to be done before the widget resolves.
    RootPartName() = "skin1";
    auto* schemed = new SkinnedProbe("button");
    root->AddChild(schemed);
    schemed->ResolveSkin();
    // Put back before the check, because the name is kept outside the fixture and later tests
    // expect skin0.
    RootPartName() = "skin0";
    EXPECT_EQ(schemed->face.color, 0x0000ff00u) << "the scheme's root name is part of the path";
}

TEST_F(SkinStateTest, RulesParsedIntoTheCurrentSheetReachWidgetsResolvedLater) {
    SkinnedProbe& early = Resolved("button { color: #fff; }");
    // Adds to the rules already in the sheet. The path has been resolved once by now, so its
    // earlier answer must not be used again; the added rule stands last and wins with blue,
    // 0x00ff0000.
    CurrentStyleSheet()->Parse("button { color: #00f; }");
    auto* late = new SkinnedProbe("button");
    root->AddChild(late);
    late->ResolveSkin();
    EXPECT_EQ(early.face.color, 0x00ffffffu);
    EXPECT_EQ(late->face.color, 0x00ff0000u);
}

TEST_F(SkinStateTest, RowsKeepTheirOwnStateOnOneFace) {
    SkinnedProbe& list =
        Resolved("item { background-color: #000; } item:hover { background-color: #fff; }", "item");
    // The last argument is the row. The rows share one face, which shows the row updated last, so
    // the state of row 2 must be kept apart from that of row 0.
    list.UpdateState(true, true, false, false, 2);
    list.UpdateState(true, false, false, false, 0);
    EXPECT_EQ(list.face.backgroundColor, 0xff000000u) << "row 0 shows the normal look";
    list.UpdateState(true, true, false, false, 2);
    // Puts the row's end colour on the face and returns true. Row 0 has no transition, so the call
    // for it returns false.
    EXPECT_TRUE(list.ReapplyItemTransitions(2));
    EXPECT_EQ(list.face.backgroundColor, 0xffffffffu) << "row 2's animation taken to its end";
    EXPECT_FALSE(list.ReapplyItemTransitions(0));
}

} // namespace
