// The script editor's model: gutter width, bounds moved by edits,
// highlight rules and their overlaps, gutter icons, annotations under the
// pointer, zoom limits and what the language service hears.

#include "WidgetTestSupport.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/ScriptEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cases drive one script editor, placed 600 by 400 in the root, and read its public lists of
// annotations, style regions and gutter entries directly. Text goes in by ResetText, SetText or a
// text event. Where the language service matters, the editor is handed a service that writes its
// calls, in order, into a list the test body keeps. Such a case clears the list after its
// preparation, so that what it compares comes from the step under test alone. The script font and
// its path are globals shared by the editors, so the case that sets them also puts them back.
class LoggingService : public LangInterface {
public:
    explicit LoggingService(std::vector<std::string>& log) : log(log) {}
    std::string WordAt(int32_t) override { return {}; }
    void Reset() override { log.push_back("Reset"); }
    void Parse() override { log.push_back("Parse"); }
    void OnChar(uint32_t c) override { log.push_back("OnChar " + std::to_string(c)); }
    void SetContext(TTessarlineObject*) override {}
    void OnCursorMoved() override { log.push_back("OnCursorMoved"); }

private:
    // A reference, because the editor owns the service while the test goes on reading the list.
    std::vector<std::string>& log;
};

class ScriptEditorTest : public WidgetTest {
protected:
    ScriptEditor* editor = nullptr;

    void SetUp() override {
        // The base set-up comes first: the editor is added to its root two lines on.
        WidgetTest::SetUp();
        editor = Placed(new ScriptEditor, 0, 0, 600, 400);
        root->AddChild(editor);
    }

    // The key goes in by ProcessEvent, so an event filter on the editor sees it before the text
    // does.
    void Type(uint32_t c) {
        Event typed(kEventText, nullptr);
        typed.key = int32_t(c);
        editor->ProcessEvent(&typed);
    }
};

// Ten lines give two digits and eleven give three, which fits one digit more than the last line's
// index from zero has (9, then 10).
TEST_F(ScriptEditorTest, TheGutterHoldsOneMoreDigitThanTheLineCountNeeds) {
    std::string ten;
    for (int i = 0; i < 9; ++i)
        ten += "x\n";
    // The last x has no line break, so nine breaks make ten lines.
    ten += "x";
    editor->ResetText(ten);
    EXPECT_EQ(editor->GetGutterWidth(), UIFont()->TextWidth("00") + 30);
    editor->ResetText(ten + "\ny");
    EXPECT_EQ(editor->GetGutterWidth(), UIFont()->TextWidth("000") + 30);
}

// An insertion moves a bound that lies after the position and leaves one exactly on it: with 2
// inserted at 4, {4, 6} becomes {4, 8}. A negative count removes text from the position on. With
// [0, 5) gone, {4, 6} becomes {0, 1}, since 4 - 5 stops at 0, and {1, 3} shrinks to {0, 0}.
TEST_F(ScriptEditorTest, EditsMoveBoundsAfterThePositionAndDeletionsClampThem) {
    editor->ResetText("0123456789");
    editor->annotations = {{4, 6, 1, 0, "at four"}, {2, 8, 1, 0, "around"}};
    editor->styleRegions = {{4, 6, 1}};
    editor->NotifyEdit(4, 2); // inserted exactly at the start
    EXPECT_EQ(editor->annotations[0].start, 4u);
    EXPECT_EQ(editor->annotations[0].end, 8u);
    editor->ResetText("0123456789");
    editor->annotations = {{4, 6, 1, 0, "inside"}};
    // Set after ResetText, which builds the style regions anew from the highlight rules.
    editor->styleRegions = {{1, 3, 1}};
    editor->NotifyEdit(0, -5); // removes [0, 5)
    EXPECT_EQ(editor->annotations[0].start, 0u);
    EXPECT_EQ(editor->annotations[0].end, 1u);
    EXPECT_EQ(editor->styleRegions[0].start, 0u) << "never negative";
    EXPECT_EQ(editor->styleRegions[0].end, 0u);
}

TEST_F(ScriptEditorTest, OfTwoOverlappingRulesTheFirstWinsAndEmptyMatchesEnd) {
    // The order of the rules is their priority: the first two both match "local" at 0, and the
    // region must carry the colour of the first. The third can match without taking a character,
    // so the scan has to step on after an empty match or ResetText would not return.
    editor->highlightRules = {{"local", "keyword"}, {"loc\\w*", "other"}, {"x*", "empty"}};
    editor->ResetText("local a");
    ASSERT_FALSE(editor->styleRegions.empty());
    EXPECT_EQ(editor->styleRegions[0].start, 0u);
    EXPECT_EQ(editor->styleRegions[0].end, 5u);
    EXPECT_EQ(editor->styleRegions[0].color, CurrentSkin()->GetStyleColor("keyword"));
    for (size_t i = 1; i < editor->styleRegions.size(); ++i)
        EXPECT_GT(editor->styleRegions[i].start, editor->styleRegions[i - 1].end);
    editor->highlightRules = {{"(unclosed", "keyword"}};
    editor->ResetText("(unclosed");
    EXPECT_TRUE(editor->styleRegions.empty()) << "a pattern that does not compile colours nothing";
}

TEST_F(ScriptEditorTest, GutterIconsFillTwoSlotsPerEntryAndRemoveByName) {
    editor->AddLineIcon(3, "a");
    editor->AddLineIcon(3, "b");
    editor->AddLineIcon(3, "c");
    editor->AddLineIcon(1, "d");
    ASSERT_EQ(editor->gutterEntries.size(), 3u);
    EXPECT_EQ(editor->gutterEntries[0].line, 1);
    EXPECT_EQ(editor->gutterEntries[1].secondIcon, "b");
    EXPECT_EQ(editor->gutterEntries[2].icon, "c");
    editor->RemoveGutterIcon("c");
    EXPECT_EQ(editor->gutterEntries.size(), 2u);
    editor->RemoveGutterIcon("");
    EXPECT_TRUE(editor->gutterEntries.empty());
}

TEST_F(ScriptEditorTest, ZoomStopsAtItsLimitsAndPlainWheelsPassThrough) {
    Event wheel(kEventWheelUp, nullptr);
    // False without Ctrl leaves the wheel unhandled; with Ctrl the same event is a zoom step.
    EXPECT_FALSE(editor->ProcessEvent(&wheel));
    wheel.ctrl = true;
    EXPECT_TRUE(editor->HandleEvent(&wheel));
    EXPECT_EQ(editor->GetFontSize(), 17);
    // More steps than it takes to get from 17 to 100. The surplus ones leave the size alone, and a
    // step at the limit answers false.
    for (int i = 0; i < 100; ++i)
        editor->HandleEvent(&wheel);
    EXPECT_EQ(editor->GetFontSize(), 100);
    EXPECT_FALSE(editor->HandleEvent(&wheel));
}

TEST_F(ScriptEditorTest, AZoomStepReloadsTheSharedScriptFontForEveryEditor) {
    // The path has to stand before the wheel step, as that step loads the font from it.
    ScriptEditorFontPath() = kMonoFontFile;
    auto* other = Placed(new ScriptEditor, 0, 0, 300, 200);
    root->AddChild(other);
    std::vector<int32_t> sizes;
    editor->fontSizeChanged = [&](int32_t size) { sizes.push_back(size); };
    Event wheel(kEventWheelUp, nullptr);
    wheel.ctrl = true;
    editor->HandleEvent(&wheel);
    EXPECT_EQ(sizes, std::vector<int32_t>{17});
    EXPECT_TRUE(ScriptEditorFont().IsLoaded());
    EXPECT_EQ(ScriptEditorFont().GetSize(), 17);
    EXPECT_EQ(editor->GetTextFont(), &ScriptEditorFont());
    // The other editor had no event of its own. It takes up the shared font when its text is built
    // again.
    other->ResetText("x");
    EXPECT_EQ(other->GetTextFont(), &ScriptEditorFont()) << "shared at its next rebuild";
    // Font and path outlive the test, and left as they are they would reach the editors of later
    // cases. The checks above are EXPECTs, so a failed one still gets here.
    ScriptEditorFont().Unload();
    ScriptEditorFontPath().clear();
}

TEST_F(ScriptEditorTest, ATypedCharacterParsesMovesTheCaretAndReachesOnCharLast) {
    std::vector<std::string> log;
    editor->SetLangInterface(std::make_unique<LoggingService>(log));
    editor->ResetText("");
    log.clear();
    Type('a');
    // The service hears of the character last, when the text is parsed and the caret has moved, so
    // it can answer from the new state. 97 is the code of 'a'.
    EXPECT_EQ(log, (std::vector<std::string>{"Parse", "OnCursorMoved", "OnChar 97"}));
    log.clear();
    // Return is stored as a line feed, but the service is given the code that was typed, 13.
    Type(13);
    EXPECT_EQ(editor->GetText(), "a\n");
    EXPECT_EQ(log.back(), "OnChar 13");
}

// The layout after a key (and any other that changes nothing the lines are
// made of) leaves the lines, and the service's parse, as the key made them;
// a new width, a new text or the font's new size builds them again.
TEST_F(ScriptEditorTest, ALayoutThatChangesNothingParsesNothing) {
    std::vector<std::string> log;
    editor->SetLangInterface(std::make_unique<LoggingService>(log));
    editor->ResetText("local a = 1\nprint(a)");
    // A first layout before the list is cleared, so that its work is not counted as the key's.
    editor->UpdateSize();
    log.clear();
    Type('b');
    EXPECT_EQ(std::count(log.begin(), log.end(), "Parse"), 1);
    editor->UpdateSize();
    editor->UpdateSize();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Parse"), 1) << "the key's parse stands";
    // The list is not cleared here: the count goes from the key's 1 to 2, one parse for the change
    // from 600 to 300 wide.
    editor->SetRect({0, 0, 300, 400});
    editor->UpdateSize();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Parse"), 2) << "a new width wraps again";
    editor->SetText("x = 2");
    log.clear();
    editor->UpdateSize();
    EXPECT_TRUE(log.empty()) << "the text set was built at once";
}

TEST_F(ScriptEditorTest, AnEventFilterReturningFalseStopsEverything) {
    // The filter runs ahead of the editor's own handling, so the key does not get as far as the
    // text.
    editor->eventFilter = [](Event*) { return false; };
    Type('a');
    EXPECT_EQ(editor->GetText(), "");
}

} // namespace
