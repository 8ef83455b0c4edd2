// Regular expressions as scripts drive them: the match walk over a subject,
// group positions, replacement templates, splitting and the callbacks.

#include "orlin/analysis/StringNatives.h"
#include "orlin/runtime/RegexNatives.h"
#include "NativeTestSupport.h"

namespace {

// A regex carries the state of its walk: the subject, the offset and the group positions of the
// last match. Every one that Make returns is therefore used by a single test and released in
// TearDown.
class Regexes : public NativeTest {
protected:
    std::vector<or_Regex*> made;

    or_Regex* Make(const std::string& pattern, const std::string& options = "") {
        or_Regex* regex = RegexInit(Text(pattern), Text(options));
        // A pattern or option that is refused gives null, which must not enter the list of objects
        // to release.
        if (regex != nullptr) made.push_back(regex);
        return regex;
    }
    void TearDown() override {
        for (or_Regex* regex : made) ScriptObjectRelease(regex);
        NativeTest::TearDown();
    }
    // Reads a group as first and last index, both inclusive: a single character at 1 is (1, 1).
    static std::pair<int32_t, int32_t> Group(or_Regex* regex, int32_t index) {
        RangeValue range;
        RegexGroup(&range, regex, index);
        EXPECT_EQ(range.flag, 1);
        EXPECT_EQ(range.mode, 0);
        return {range.start, range.end};
    }
    static std::pair<int32_t, int32_t> RangeOf(void (*native)(RangeValue*, or_Regex*), or_Regex* regex) {
        RangeValue range;
        native(&range, regex);
        return {range.start, range.end};
    }
    using Pair = std::pair<int32_t, int32_t>;
};

TEST_F(Regexes, GroupsThatTookNoPartReadAsMinusOne) {
    or_Regex* regex = Make("(a)(b)?");
    ASSERT_NE(regex, nullptr);
    // The whole match takes one pair and each of the two groups another.
    EXPECT_EQ(regex->pairs, 3);
    // An exclusive end of 0 turns into the inclusive end -1, so the untouched vector reads as an
    // empty range at 0.
    EXPECT_EQ(Group(regex, 0), Pair(0, -1)); // the vector is all zero before the first match
    ASSERT_TRUE(RegexMatch(regex, Text("ab")));
    EXPECT_EQ(Group(regex, 2), Pair(1, 1));
    EXPECT_EQ(TextResult(RegexGroupText, regex, 2), "b");
    ASSERT_TRUE(RegexMatch(regex, Text("a")));
    // A group that took no part is -1 at both ends; its end is not lowered once more to -2.
    EXPECT_EQ(Group(regex, 2), Pair(-1, -1));
    EXPECT_EQ(TextResult(RegexGroupText, regex, 2), "");
    // Indexes past the last group or below zero are answered like a group that took no part, and
    // their text is empty.
    EXPECT_EQ(Group(regex, 3), Pair(-1, -1));
    EXPECT_EQ(Group(regex, -1), Pair(-1, -1));
    EXPECT_EQ(TextResult(RegexGroupText, regex, 3), "");
}

TEST_F(Regexes, MatchWalksTheSubjectAndStaysFalseAtItsEnd) {
    or_Regex* regex = Make("b");
    ASSERT_TRUE(RegexMatch(regex, Text("abcb")));
    EXPECT_EQ(Group(regex, 0), Pair(1, 1));
    // Another Text with the same content goes on behind the last match instead of starting again,
    // so the second "b" at 3 is found.
    ASSERT_TRUE(RegexMatch(regex, Text("abcb")));
    EXPECT_EQ(Group(regex, 0), Pair(3, 3));
    EXPECT_FALSE(RegexMatch(regex, Text("abcb")));
    EXPECT_FALSE(RegexMatch(regex, Text("abcb")));
    EXPECT_EQ(Group(regex, 0), Pair(3, 3)); // a failed match keeps the last one
    EXPECT_TRUE(RegexMatch(regex, Text("b")));  // a new subject starts over
    EXPECT_FALSE(RegexMatch(regex, Text("")));
}

TEST_F(Regexes, TextsAndRangesAroundTheMatch) {
    or_Regex* regex = Make("b");
    ASSERT_TRUE(RegexMatch(regex, Text("abc")));
    EXPECT_EQ(TextResult(RegexBeforeMatchText, regex), "a");
    EXPECT_EQ(TextResult(RegexAfterMatchText, regex), "c");
    EXPECT_EQ(RangeOf(RegexBeforeMatch, regex), Pair(0, 0));
    // In "abc" the part after the match is the single character at 2, again with an inclusive end.
    EXPECT_EQ(RangeOf(RegexAfterMatch, regex), Pair(2, 2));
}

TEST_F(Regexes, ReplaceExpandsGroupReferences) {
    // In the last case "x*" matches nothing before "a" and again before "b"; each match inserts a
    // dash and the character stepped over is kept. The end of the text gives no further match, so
    // there is no trailing dash.
    struct Case {
        const char* pattern;
        const char* text;
        const char* replace;
        const char* expected;
    } const kCases[] = {
        {"b", "abc", "[$0]", "a[b]c"},
        {"b", "abc", "$x", "a$xc"},
        {"b", "abc", "$9", "abc"},      // no group 9: group 0
        {"b", "abc", "x$", "ax$c"},     // a "$" at the end stays
        {"(a)(b)?", "a", "<$2>", "<>"}, // a group that took no part
        {"b", "abcb", "-", "a-c-"},
        {"z", "abc", "-", "abc"},
        {"x*", "ab", "-", "-a-b"}, // empty matches move on
    };
    for (const Case& c : kCases) {
        or_Regex* regex = Make(c.pattern);
        ASSERT_NE(regex, nullptr) << c.pattern;
        std::string* result = nullptr;
        RegexReplace(&result, regex, Text(c.text), Text(c.replace));
        EXPECT_EQ(*result, c.expected) << c.pattern << " on " << c.text << " by " << c.replace;
        ScriptTextRelease(result);
    }
}

TEST_F(Regexes, SplitKeepsEmptyPieces) {
    // With the empty pattern, the match at 0 cuts off an empty piece, the one at 1 cuts off "a",
    // and the rest is "b".
    struct Case {
        const char* pattern;
        const char* text;
        std::vector<std::string> pieces;
    } const kCases[] = {
        {",", "a,b,", {"a", "b", ""}},
        {",", "", {""}},
        {",", ",", {"", ""}},
        {";", "abc", {"abc"}},
        {"", "ab", {"", "a", "b"}},
    };
    for (const Case& c : kCases) {
        or_Regex* regex = Make(c.pattern);
        EXPECT_EQ(TakeTexts(RegexSplit(regex, Text(c.text))), c.pieces) << c.pattern << " on " << c.text;
    }
}

TEST_F(Regexes, EmptyMatchesAdvanceByOneCharacter) {
    or_Regex* regex = Make("x*");
    // The count is bounded in the loop, so a walk that failed to advance would fail the test and
    // not hang it. Stepping by bytes would stop inside the two-byte character.
    int matches = 0;
    while (RegexMatch(regex, Text("a\xc3\xa9z")) && matches < 10) ++matches;
    EXPECT_EQ(matches, 3); // before a, before é (two bytes), before z
}

TEST_F(Regexes, OptionLetters) {
    EXPECT_NE(Make("a", "gimsu"), nullptr);
    // The letter i is accepted, yet "A" still does not match "a".
    or_Regex* withOptions = Make("A", "gi");
    EXPECT_FALSE(RegexMatch(withOptions, Text("a"))); // the letters change nothing
    EXPECT_EQ(LogLines(), 0);
    // An unknown letter gives null and one log line that names it, but no recorded failure, unlike
    // a pattern that does not compile.
    EXPECT_EQ(Make("a", "gx"), nullptr);
    EXPECT_EQ(LogLines(), 1);
    EXPECT_NE(LogText().find("'x'"), std::string::npos) << LogText();
    EXPECT_TRUE(failures.empty());
}

TEST_F(Regexes, APatternThatDoesNotCompileFailsTheCall) {
    EXPECT_EQ(Make("(a"), nullptr);
    ASSERT_EQ(failures.size(), 1u);
    // Only the start of the message is compared, as the rest is the regex library's wording.
    // Position 2 is the end of "(a", where the closing bracket is missing.
    EXPECT_EQ(failures[0].rfind("regex compile fail at 2: ", 0), 0u) << failures[0];
}

TEST_F(Regexes, InvalidUtf8NeverMatches) {
    or_Regex* regex = Make("b");
    // The literal is split because b is a hexadecimal digit and would otherwise join the escape.
    // The byte 0xff never occurs in UTF-8, so the whole subject is rejected although it contains a
    // "b"; the next valid subject matches as usual.
    EXPECT_FALSE(RegexMatch(regex, Text("a\xff" "b")));
    EXPECT_FALSE(RegexMatch(regex, Text("a\xff" "b")));
    EXPECT_TRUE(RegexMatch(regex, Text("ab")));
}

// A function value as the natives see one: its table's third entry invokes it.
struct FakeClosure {
    void** table;
    uint64_t count = 1;
    std::vector<std::string>* seen;
};

// Runs in the middle of the walk, when group 0 of the regex is the match being reported.
void Record(void* closure, or_Regex* regex) {
    auto* self = static_cast<FakeClosure*>(closure);
    self->seen->push_back(TextResult(RegexGroupText, regex, 0));
}

// The variant that returns a text: the result slot comes first, and the new text is handed over
// through it. It records the match too, so the test can count the calls.
void Bracket(std::string** result, void* closure, or_Regex* regex) {
    Record(closure, regex);
    *result = ScriptTextNew("[" + TextResult(RegexGroupText, regex, 0) + "]");
}

TEST_F(Regexes, CallbacksRunOncePerMatch) {
    std::vector<std::string> seen;
    void* recordTable[3] = {nullptr, nullptr, reinterpret_cast<void*>(&Record)};
    FakeClosure record{recordTable, 1, &seen};
    or_Regex* regex = Make("[0-9]+");
    RegexMatchAll(regex, Text("a1b22c333"), &record);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "22", "333"}));

    seen.clear();
    void* bracketTable[3] = {nullptr, nullptr, reinterpret_cast<void*>(&Bracket)};
    FakeClosure bracket{bracketTable, 1, &seen};
    std::string* result = nullptr;
    RegexMap(&result, regex, Text("a1b22"), &bracket);
    // The text between the matches is copied as it is; only "1" and "22" are replaced by what the
    // callback returned.
    EXPECT_EQ(*result, "a[1]b[22]");
    EXPECT_EQ(seen.size(), 2u);
    ScriptTextRelease(result);

    // Without an invoke entry the walk still ends.
    void* emptyTable[3] = {nullptr, nullptr, nullptr};
    FakeClosure empty{emptyTable, 1, &seen};
    RegexMatchAll(regex, Text("1 2"), &empty);
    // The offset has reached the length of "1 2", so both matches were passed without a callback
    // to run.
    EXPECT_EQ(regex->offset, 3);
}

} // namespace
