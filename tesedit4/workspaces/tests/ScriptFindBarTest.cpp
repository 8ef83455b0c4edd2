// The script find bar: marks of every occurrence regardless of case (and
// overlapping), F3 stepping through them with its counter and wrapping, the
// keys that do nothing, Escape clearing marks even while the bar is hidden,
// the box still editing, and the bar's pieces going with their page.

#include "workspaces/ScriptFindBar.h"

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "workspaces/OverlayHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a find bar built over a real editor inside a scroll pane. SetUp puts the editor on a page
// and creates the bar in that page's sizer; Type then feeds the find box, Press sends key-downs to
// the editor or the box, and the outcome is read back from the editor's annotations and front
// caret and from the bar's counter. Expected offsets are zero-based positions in the script text
// that a test sets first.
constexpr int32_t kFindKeyF3 = kKeyF1 + 2;
constexpr int32_t kFindKeyF = kKeyA + 5;

struct KeyPress {
    int32_t key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

class ScriptFindBarTest : public ::testing::Test {
protected:
    BaseContainer* root = nullptr;
    Container* page = nullptr;
    ScriptEditor* editor = nullptr;
    std::shared_ptr<ScriptFindBar> bar;

    void SetUp() override {
        root = new BaseContainer();
        root->SetSize(1600, 900);
        page = new Container("");
        auto* sizer = new AlignSizer(1);
        page->SetSizer(sizer);
        root->AddChild(page);
        editor = new ScriptEditor();
        sizer->Add(new ScrollPane(editor), -1, 1);
        bar = ScriptFindBar::Create(*editor, sizer);
    }

    void TearDown() override {
        // The bar was created on the editor, so the fixture lets go of it before deleting the root
        // takes page and editor down.
        bar.reset();
        delete root;
    }

    static void Press(Component& target, const KeyPress& press) {
        Event event(kEventKeyDown, &target);
        event.key = press.key;
        event.ctrl = press.ctrl;
        event.shift = press.shift;
        event.alt = press.alt;
        target.HandleEvent(&event);
    }

    // Sends one text event per char, so it suits ASCII only. The box receives them even while the
    // bar is hidden, which is how tests get marks without opening it.
    void Type(const std::string& text) {
        for (char c : text) {
            Event event(kEventText, bar->GetFindBox());
            event.key = c;
            bar->GetFindBox()->HandleEvent(&event);
        }
    }

    void PutCaret(uint64_t at) {
        editor->GetCarets().front() = TextCaret{at, at, at, 0};
    }

    // Picks the bar's marks out by colour and keeps the order of the annotation list, so comparing
    // the result also checks that order.
    std::vector<uint64_t> MarkStarts() const {
        std::vector<uint64_t> starts;
        for (const TextAnnotation& mark : editor->annotations)
            if (mark.color == kFindMarkColor) starts.push_back(mark.start);
        return starts;
    }

    uint64_t Selected() const {
        const TextCaret& caret = editor->GetCarets().front();
        EXPECT_EQ(caret.position, caret.selectionStart);
        return caret.selectionStart;
    }
};

TEST_F(ScriptFindBarTest, TypingMarksEveryOccurrenceIgnoringCaseAndOverlaps) {
    struct Case {
        const char* script;
        const char* typed;
        std::vector<uint64_t> starts;
    };
    // In "x AB ab Ab" the pairs begin at 2, 5 and 8. In "aaa" the second "aa" begins at 1, inside
    // the first, so the search must move on by one character and not by the match's length.
    const Case cases[] = {
        {"x AB ab Ab", "ab", {2, 5, 8}},
        {"aaa", "aa", {0, 1}},
        {"Demo script", "DEMO", {0}},
        {"nothing here", "zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        editor->ResetText(c.script);
        bar->GetFindBox()->SetText("");
        Type(c.typed);
        EXPECT_EQ(MarkStarts(), c.starts);
        EXPECT_EQ(bar->GetTotal(), int32_t(c.starts.size()));
        for (const TextAnnotation& mark : editor->annotations) EXPECT_EQ(mark.end - mark.start, strlen(c.typed));
    }
}

TEST_F(ScriptFindBarTest, MarksKeepOtherAnnotationsInStartOrder) {
    editor->ResetText("ab ab ab");
    // Starts at 3, exactly where the second "ab" does (0, 3, 6). The tie is settled in favour of
    // the older annotation, giving mark 0, error 3, mark 3, mark 6.
    editor->annotations.push_back({3, 4, 0xff0000, 1, "error"});
    Type("ab");
    ASSERT_EQ(editor->annotations.size(), 4u);
    EXPECT_EQ(editor->annotations[1].color, 0xff0000u);
    EXPECT_EQ(editor->annotations[2].start, 3u);
    EXPECT_EQ(editor->annotations[2].color, kFindMarkColor);
    Press(*editor, {kKeyEscape});
    ASSERT_EQ(editor->annotations.size(), 1u);
    EXPECT_EQ(editor->annotations[0].text, "error");
}

TEST_F(ScriptFindBarTest, F3StepsThroughTheOccurrencesAfterTheCaretAndWraps) {
    editor->ResetText("x AB ab Ab");
    Type("ab");
    PutCaret(0);
    // The caret lands on the start of each match, and the next step looks strictly beyond it: 0
    // leads to 2, 2 to 5, 5 to 8, and after 8 the search wraps to 2.
    const std::pair<uint64_t, const char*> steps[] = {{2, "1/3"}, {5, "2/3"}, {8, "3/3"}, {2, "1/3"}};
    for (const auto& [at, label] : steps) {
        Press(*editor, {kFindKeyF3});
        EXPECT_EQ(Selected(), at);
        EXPECT_EQ(editor->GetCarets().front().selectionEnd, at + 2);
        EXPECT_EQ(bar->CounterText(), label);
    }
    EXPECT_TRUE(bar->GetOverlay()->IsVisible());
    // An occurrence right at the caret is not the next one.
    PutCaret(5);
    Press(*bar->GetFindBox(), {kFindKeyF3});
    EXPECT_EQ(Selected(), 8u);
    EXPECT_EQ(bar->CounterText(), "3/3");
}

TEST_F(ScriptFindBarTest, ClearingTheBoxKeepsMarksAndCounter) {
    editor->ResetText("x AB ab Ab");
    Type("ab");
    Press(*editor, {kFindKeyF3});
    // The first Backspace leaves "a", which also occurs at 2, 5 and 8; the second empties the box,
    // and an empty box leaves the last marks and counter standing.
    Press(*bar->GetFindBox(), {kKeyBackspace});
    Press(*bar->GetFindBox(), {kKeyBackspace});
    EXPECT_TRUE(bar->GetFindBox()->IsEmpty());
    EXPECT_EQ(MarkStarts(), (std::vector<uint64_t>{2, 5, 8}));
    EXPECT_EQ(bar->CounterText(), "1/3");
}

TEST_F(ScriptFindBarTest, ModifiedShortcutsDoNothing) {
    editor->ResetText("x AB ab Ab");
    // SetText alone sets no marks, so a mark seen in the loop could come only from a shortcut.
    bar->GetFindBox()->SetText("ab");
    PutCaret(0);
    const KeyPress ignored[] = {
        {kFindKeyF, true, true, false}, {kFindKeyF, true, false, true}, {kFindKeyF3, true},
        {kFindKeyF3, false, true},      {kFindKeyF3, false, false, true},
    };
    for (const KeyPress& press : ignored) {
        Press(*editor, press);
        EXPECT_FALSE(bar->GetOverlay()->IsVisible());
        EXPECT_TRUE(MarkStarts().empty());
        EXPECT_EQ(editor->GetCarets().front().selectionEnd, 0u);
    }
    Press(*editor, {kFindKeyF, true});
    EXPECT_TRUE(bar->GetOverlay()->IsVisible());
    EXPECT_TRUE(bar->GetFindBox()->HasFocus());
    EXPECT_EQ(bar->GetFindBox()->GetCarets().front().selectionEnd, 2u);
}

TEST_F(ScriptFindBarTest, EscapeInTheEditorClearsMarksEvenWhileHidden) {
    editor->ResetText("x AB ab Ab");
    Type("ab");
    EXPECT_FALSE(bar->GetOverlay()->IsVisible());
    ASSERT_EQ(MarkStarts().size(), 3u);
    Press(*editor, {kKeyEscape});
    EXPECT_TRUE(MarkStarts().empty());
    // The close button's way resets the counter as well.
    Type("b");
    Press(*editor, {kFindKeyF3});
    bar->GetOverlay()->Close();
    EXPECT_TRUE(MarkStarts().empty());
    EXPECT_EQ(bar->CounterText(), "");
    EXPECT_FALSE(bar->GetOverlay()->IsVisible());
}

TEST_F(ScriptFindBarTest, TheBoxStillEditsWithArrowsAndBackspace) {
    Type("abc");
    Press(*bar->GetFindBox(), {kKeyLeft});
    Press(*bar->GetFindBox(), {kKeyBackspace});
    EXPECT_EQ(bar->GetFindBox()->GetText(), "ac");
}

TEST_F(ScriptFindBarTest, ThePageTakesTheBarAlongAndTheEditorOutlivesIt) {
    editor->ResetText("ab");
    root->RemoveChild(page);
    delete page;
    // The bar object is still held by the fixture here; it has to report its destroyed pieces as
    // null.
    EXPECT_EQ(bar->GetFindBox(), nullptr);
    EXPECT_EQ(bar->GetOverlay(), nullptr);
    page = nullptr;
}

} // namespace
