// What the console's lists show, without widgets: search helpers, value
// numbers, sound rows, the new savegame slot, Lua Errors rows, the level
// chosen and the line marked, the UI scale and the settings.

#include "debug/ConsoleHelpers.h"
#include "debug/ConsoleRows.h"
#include "debug/LuaExceptions.h"
#include "platform/TConfigFile.h"
#include "sound/bus/Containers.h"
#include "sound/bus/MixBus.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

namespace {

// Feeds plain values to the free functions behind the console's lists and compares the text or
// number that comes back, with no host, canvas or widget set up. Several tests walk a table of
// cases and stream the case's input into the failure message, so that a failing entry names
// itself. The sound tests build small trees whose children move into their parent, then let the
// row functions append to a vector. Stack rows and the savegame slot get their outside knowledge
// through a lambda, which takes the place of the object lookup and of the disk.
TEST(ConsoleHelpers, ContainsNoCase) {
    struct Case {
        const char *haystack, *needle;
        bool found;
    };
    // An empty needle finds nothing instead of everything. "aab" with "ab" needs a fresh start
    // after a partial match: the first 'a' fits, the second does not fit 'b', and the search must
    // try again from index 1.
    const Case cases[] = {
        {"Scene1", "ene", true}, {"Scene1", "SCENE1", true}, {"Scene", "scenes", false}, {"Scene", "", false},
        {"", "a", false},        {"aab", "ab", true},        {"xyz", "a", false},        {"Dooor", "OOR", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsNoCase(c.haystack, c.needle), c.found) << c.haystack << " / " << c.needle;
}

TEST(ConsoleHelpers, MatchRangesOverlap) {
    std::vector<MatchRange> ranges;
    // Ranges are half open and may share characters: "aa" fits "aaa" at 0 and at 1, which gives 0
    // to 2 and 1 to 3.
    FindMatchRanges("aaa", "aa", ranges);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 0u);
    EXPECT_EQ(ranges[0].end, 2u);
    EXPECT_EQ(ranges[1].start, 1u);
    EXPECT_EQ(ranges[1].end, 3u);
    // The vector still holds the two ranges from above, so a size of one also shows that the call
    // replaces old results.
    FindMatchRanges("Abab", "ab", ranges);
    ASSERT_EQ(ranges.size(), 1u) << "exact case only";
    EXPECT_EQ(ranges[0].start, 2u);
}

TEST(ConsoleHelpers, CallFunctionListRunsInOrderAndThrowsOnAnEmptyEntry) {
    std::string order;
    std::vector<std::function<void()>> list{[&] { order += 'a'; }, [&] { order += 'b'; }};
    CallFunctionList(list);
    EXPECT_EQ(order, "ab");
    // Adds an empty std::function. It is not skipped: calling it throws, and the exception reaches
    // the caller.
    list.emplace_back();
    EXPECT_THROW(CallFunctionList(list), std::bad_function_call);
}

TEST(ConsoleRows, ValueNumberTextCutsTwoDecimals) {
    struct Case {
        int32_t valueInt;
        double valueFloat;
        const char* text;
    };
    // The whole part comes from the integer and the decimals from the fraction, cut and not
    // rounded: 1.999 gives "1.99". Decimals that cut to 00 are left out, so 2.004 reads "2". 7.01
    // reads "7" because the nearest double lies just below it. With an integer of 0 the sign is
    // lost: -0.5 reads "0.50".
    const Case cases[] = {
        {-3, -3.256, "-3.25"}, {0, -0.5, "0.50"}, {2, 2.004, "2"}, {0, 0.0, "0"}, {7, 7.01, "7"}, {1, 1.999, "1.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueNumberText(c.valueInt, c.valueFloat), c.text) << c.valueInt << " " << c.valueFloat;
}

std::unique_ptr<soundengine::AudioBus> Bus(const char* name) {
    auto bus = std::make_unique<soundengine::MixBus>();
    bus->name = name;
    return bus;
}

TEST(ConsoleRows, BusTreeIsIndentedThreeSpacesPerLevel) {
    auto root = Bus("root");
    auto one = Bus("one");
    auto two = Bus("two");
    two->AddChild(Bus("three"));
    one->AddChild(std::move(two));
    root->AddChild(std::move(one));
    root->children.emplace_back(); // an empty entry is skipped
    std::vector<SoundRow> rows;
    AppendBusRows(*root, 0, rows);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "root 1.00 1.00 0.00 0.00");
    // rfind with position 0 is a test for the beginning only. "three" sits at depth 3, so 3 times
    // 3 makes nine spaces.
    EXPECT_EQ(rows[3].text.rfind("         three ", 0), 0u) << rows[3].text;
}

TEST(ConsoleRows, RandomContainerListsItsEntriesNotItsChildren) {
    soundengine::RandomBus random;
    random.name = "rand";
    random.AddChild(Bus("choice"));
    random.instances.push_back(Bus("playing"));
    std::vector<SoundRow> rows;
    AppendBusRows(random, 0, rows);
    // The container itself and "playing" from its instances; "choice", added as a child, gets no
    // row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].text.rfind("   playing ", 0), 0u) << rows[1].text;
}

TEST(ConsoleRows, MixerRowsNameTheirMixer) {
    soundengine::AudioMixer mixer;
    mixer.name = "Master";
    auto child = std::make_unique<soundengine::AudioMixer>();
    child->name = "Music";
    mixer.AddChild(std::move(child));
    std::vector<SoundRow> rows;
    AppendMixerRows(mixer, 0, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Mixer: Master 1.00 0.00 0.00 0.00");
    EXPECT_EQ(rows[1].text.rfind("   Mixer: Music", 0), 0u);
}

// The new slot follows the highest listed number, whatever the listing
// order, and never lands on an existing savegame file.
TEST(ConsoleRows, NewSavegameSlotIsTheHighestListedPlusOne) {
    struct Case {
        const char* what;
        std::vector<int32_t> listed;
        std::set<int32_t> files;
        int32_t slot;
    };
    // Bookmarks and savegames share one run of numbers. In the last case the highest listed number
    // is 1, so 2 is tried first; files 2 and 3 exist, and 4 is the first free one.
    const Case cases[] = {
        {"nothing listed", {}, {}, 0},
        {"bookmarks 1, 2 and savegames 0, 3", {1, 2, 0, 3}, {0, 3}, 4},
        {"bookmarks 5, 7 only", {5, 7}, {}, 8},
        {"a bookmark listed last with a lower number", {4, 9, 2}, {4, 9}, 10},
        {"an unlisted file in the way", {1}, {1, 2, 3}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewSavegameSlot(c.listed, [&](int32_t n) { return c.files.count(n) != 0; }), c.slot) << c.what;
}

TEST(ConsoleRows, StackRowsShowTheChunkKinds) {
    // An empty answer means that the reference is unknown; "(8,99)" is then shown as it stands.
    const auto resolve = [](const std::string& ref) { return ref == "(8,3)" ? std::string("OpenDoor") : std::string(); };
    struct Case {
        const char* source;
        const char* name;
        int32_t line;
        const char* text;
    };
    const Case cases[] = {
        {"#chunk", "", 4, "chunk:4"},       {"=[C]", "pcall", -1, "[C]:pcall"}, {"@/tmp/a.lua", "f", 0, "/tmp/a.lua:f:0"},
        {"(8,3)", "", 2, "OpenDoor:2"},     {"(8,99)", "", 2, "(8,99):2"},      {"print(1)", "", 1, "print(1):1"},
    };
    for (const Case& c : cases) {
        LuaStackFrame frame;
        frame.source = c.source;
        frame.name = c.name;
        frame.line = c.line;
        EXPECT_EQ(StackRowText(frame, resolve), c.text) << c.source;
    }
}

TEST(ConsoleRows, LevelChoiceSkipsACLevelAtRowTwo) {
    EXPECT_EQ(ChooseStackLevel({"h", "e"}), -1);
    // Rows count from 0. A "[C]" in row 2 is passed over only when a row 3 exists to take its
    // place.
    EXPECT_EQ(ChooseStackLevel({"h", "e", "[C]"}), 2);
    EXPECT_EQ(ChooseStackLevel({"h", "e", "code:3"}), 2);
    EXPECT_EQ(ChooseStackLevel({"h", "e", "[C]:pcall", "code:3"}), 3);
}

TEST(ConsoleRows, NoLineIsMarkedBelowLineOne) {
    EXPECT_EQ(FailingLineMark(-1), -1);
    EXPECT_EQ(FailingLineMark(0), -1);
    EXPECT_EQ(FailingLineMark(1), 0);
    EXPECT_EQ(FailingLineMark(12), 11);
}

TEST(ConsoleRows, UiScale) {
    // At 2560 both second arguments give 1.5. At 1920 a second argument of 1.2 still gives 1.0,
    // while 1.25 and 2.0 come back unchanged.
    EXPECT_FLOAT_EQ(ConsoleUiScale(2560, 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(ConsoleUiScale(2560, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(ConsoleUiScale(1920, 1.2f), 1.0f);
    EXPECT_FLOAT_EQ(ConsoleUiScale(1920, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(ConsoleUiScale(1920, 1.25f), 1.25f);
    EXPECT_FLOAT_EQ(ConsoleUiScale(2300, 0.5f), 1.0f);
}

TEST(ConsoleRows, SettingsDefaultsAndValues) {
    const ConsoleSettings none = ReadConsoleSettings(nullptr);
    EXPECT_EQ(none.font, "Consolas.ttf");
    EXPECT_EQ(none.colors, "");
    EXPECT_EQ(none.fontSize, 15);
    const char text[] = "[Settings]\nFont=Mono.ttf\nColors=dark.json\nFontSize=18\n";
    // sizeof counts the closing zero of the literal, which is not part of the text, hence the
    // minus 1.
    const TConfigFile file = TConfigFile::ParseText(text, sizeof text - 1, false);
    const ConsoleSettings read = ReadConsoleSettings(&file);
    EXPECT_EQ(read.font, "Mono.ttf");
    EXPECT_EQ(read.colors, "dark.json");
    EXPECT_EQ(read.fontSize, 18);
}

} // namespace
