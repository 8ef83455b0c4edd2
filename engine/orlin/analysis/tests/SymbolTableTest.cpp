/*
 * Checks the table that turns script names into small integer ids and back, and the arena that
 * stores texts in blocks. Intern returns the id a name already has or hands out the next one, and
 * Name gives the text for an id. Most tests build a table of their own, which starts out with 46
 * built-in names, so the ids they expect don't depend on other tests. One test goes through the
 * process-wide functions instead, and the last two drive the arena directly to pin down when it
 * opens a block.
 */
#include "orlin/analysis/StringArena.h"
#include "orlin/analysis/SymbolTable.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

TEST(SymbolTable, BuiltinNamesHaveFixedIdsAndTheFirstNewNameIs46) {
    SymbolTable table;
    EXPECT_EQ(table.Intern("this"), 26);
    EXPECT_EQ(table.Intern("__state"), 44);
    EXPECT_EQ(table.Intern("object"), 1);
    EXPECT_EQ(table.Intern("null"), 3);
    EXPECT_EQ(table.Intern("__ActionPartsOR"), 7);
    EXPECT_EQ(table.Intern("newValue"), 30);
    EXPECT_EQ(table.Intern("AudioSource"), 45);
    EXPECT_EQ(table.Intern("Zebra"), 46);
    EXPECT_EQ(table.Intern("Zebra"), 46);
    // Ids 0 to 45 are taken from the start, so only Zebra adds an entry, and adds it once: 46 + 1
    // = 47.
    EXPECT_EQ(table.Count(), 47u);
}

TEST(SymbolTable, NamesAreCaseSensitiveAndTheEmptyNameIsZero) {
    SymbolTable table;
    EXPECT_EQ(table.Intern("current"), 42);
    EXPECT_EQ(table.Intern("Current"), 36);
    EXPECT_EQ(table.Intern(""), 0);
    EXPECT_EQ(table.Count(), 46u);
    EXPECT_STREQ(table.Name(0), "");
}

TEST(SymbolTable, NameOfAnUnknownIdIsEmpty) {
    SymbolTable table;
    EXPECT_STREQ(table.Name(-1), "");
    // In a fresh table 46 is the first id not handed out. An unknown id reads as empty text, never
    // null, which is also how id 0 reads, so the text alone can't tell the two apart.
    EXPECT_STREQ(table.Name(46), "");
    EXPECT_STREQ(table.Name(38), "Len");
}

TEST(SymbolTable, NameIsTheArenasCopy) {
    SymbolTable table;
    std::string name = "Transient";
    const int16_t id = table.Intern(name);
    // Changing the caller's buffer after the call shows whether the table kept a pointer into it.
    name[0] = 'X';
    EXPECT_STREQ(table.Name(id), "Transient");
    EXPECT_NE(table.Name(id), name.data());
}

TEST(SymbolTable, AVeryLongNameIsStoredWhole) {
    SymbolTable table;
    // Longer than the 4096 bytes of an ordinary arena block, so the name can't share one.
    const std::string name(5000, 'n');
    const int16_t id = table.Intern(name);
    ASSERT_GT(id, 45);
    EXPECT_EQ(std::strlen(table.Name(id)), 5000u);
    EXPECT_EQ(table.Name(id), name);
    EXPECT_EQ(table.Intern(name), id);
}

// The first refusal is the one line: a full table refuses every new name
// from then on, and an editor checks its scripts on every edit.
TEST(SymbolTable, TheNameAfterId32767IsRefusedWithOneLineForTheRun) {
    SymbolTable table;
    // Fills the table to its limit of 32768: n0 gets id 46, and n32721 gets the last one, 32767.
    for (int i = 0; table.Count() < SymbolTable::kMaxSymbols; ++i) table.Intern("n" + std::to_string(i));
    // A full table still finds the names it holds; only new ones are refused.
    EXPECT_EQ(table.Intern("n0"), 46);
    LogCapture log;
    EXPECT_EQ(table.Intern("OneTooMany"), -1);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(table.Intern("More" + std::to_string(i)), -1);
    EXPECT_EQ(table.Intern("OneTooMany"), -1);
    // Every refused call counts, repeats of a name included: 1 + 1000 + 1.
    EXPECT_EQ(table.Refusals(), 1002u);
    EXPECT_EQ(table.Count(), SymbolTable::kMaxSymbols);
    const std::string message = "Too many distinct names in scripts (at most 32768): OneTooMany";
    // The message keeps the first refused name, even after a thousand others.
    EXPECT_EQ(table.RefusalMessage(), message);
    const std::string logged = log.Text();
    EXPECT_NE(logged.find(message), std::string::npos) << logged;
    // The first and last occurrence being the same place means the text was logged exactly once.
    EXPECT_EQ(logged.find("Too many"), logged.rfind("Too many")) << logged;
    EXPECT_STREQ(table.Name(32767), ("n" + std::to_string(32767 - 46)).c_str());
}

// Names are read without the table's lock while other threads enter new
// ones, over several of the chunks that hold them: every id handed out reads
// as its text, in every thread.
TEST(SymbolTable, NamesReadWhileOthersAreEnteredReadAsEntered) {
    SymbolTable table;
    constexpr int kWriters = 3;
    constexpr int kNames = 1500;
    auto text = [](int writer, int i) { return "w" + std::to_string(writer) + "_" + std::to_string(i); };
    // Sized before the threads start, so each writer appends only to its own inner vector and
    // needs no lock.
    std::vector<std::vector<int16_t>> ids(kWriters);
    std::atomic<bool> entering{true};
    std::atomic<int> unnamed{0};
    std::thread reader([&] {
        while (entering.load()) {
            // The count is read before the names: each id below it must already have its text, so
            // a table that raised its count before storing the name would show up here as unnamed.
            // Id 0 is left out because its text is rightly empty.
            const size_t count = table.Count();
            for (size_t id = 0; id < count; ++id)
                if (std::strlen(table.Name(static_cast<int16_t>(id))) == 0 && id != kSymEmpty) ++unnamed;
        }
    });
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer)
        writers.emplace_back([&, writer] {
            for (int i = 0; i < kNames; ++i) ids[writer].push_back(table.Intern(text(writer, i)));
        });
    // The writers are joined first so that the reader keeps running while names are entered; it
    // ends only once the flag is cleared, so joining it earlier would hang.
    for (std::thread& writer : writers) writer.join();
    entering.store(false);
    reader.join();
    EXPECT_EQ(unnamed.load(), 0);
    // The writer number in each text keeps the names distinct across threads, so all 3 * 1500 =
    // 4500 add an entry.
    EXPECT_EQ(table.Count(), kBuiltinSymbolCount + size_t{kWriters} * kNames);
    for (int writer = 0; writer < kWriters; ++writer)
        for (int i = 0; i < kNames; ++i) ASSERT_EQ(table.Name(ids[writer][i]), text(writer, i));
}

TEST(SymbolTable, TheProcessTableInternsByLength) {
    // Only the first 4 characters count, which makes this "this"; with length 0 the text doesn't
    // matter and the id is that of the empty name.
    EXPECT_EQ(InternSymbol(4, "thisAndMore"), kSymThis);
    EXPECT_EQ(InternSymbol(0, "ignored"), 0);
    EXPECT_STREQ(SymbolName(kSymLen), "Len");
}

TEST(StringArena, BlocksFillUpToTheirLastByte) {
    StringArena arena;
    EXPECT_EQ(arena.BlockCount(), 0u);
    arena.Store("abc");
    EXPECT_EQ(arena.BlockCount(), 1u);
    // Three characters and the terminating zero.
    EXPECT_EQ(arena.Used(), 4);
    // A 4095-character name fills a block of its own; the next store opens another.
    const std::string full(4095, 'f');
    // With its terminator the text needs 4096 bytes: too many for the 4092 left in the first
    // block, exactly enough for a new one.
    const char* stored = arena.Store(full);
    EXPECT_EQ(arena.BlockCount(), 2u);
    EXPECT_EQ(arena.Used(), 4096);
    EXPECT_EQ(std::string(stored), full);
    arena.Store("x");
    EXPECT_EQ(arena.BlockCount(), 3u);
    EXPECT_EQ(arena.Used(), 2);
}

TEST(StringArena, ATextThatDoesNotFitStartsANewBlock) {
    StringArena arena;
    arena.Store(std::string(4000, 'a'));
    // The first text used 4001 bytes and leaves 95, fewer than the 201 needed here; the rest of
    // that block is given up.
    arena.Store(std::string(200, 'b'));
    EXPECT_EQ(arena.BlockCount(), 2u);
    EXPECT_EQ(arena.Used(), 201);
    // A text longer than a block gets a block of its own size.
    const std::string huge(10000, 'h');
    EXPECT_EQ(std::string(arena.Store(huge)), huge);
    EXPECT_EQ(arena.BlockCount(), 3u);
    // The block of a huge text takes no further texts, so even one character opens another.
    arena.Store("y");
    EXPECT_EQ(arena.BlockCount(), 4u);
}
