/*
 * Builds small container files in a temporary folder, opens them with Setup and reads entries back
 * by number, either through a TFile or into a TMemoryFile. The part number given to Setup decides
 * when the index is read: -1 reads it at once, while the tests with 3 and -2 show it put off until
 * an entry is wanted. Failures are judged by the returned values, the captured log text and the
 * two process-wide hooks, which the fixture installs before each test and removes after it.
 */
#include "files/TComposedFile.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "files/TFile.h"
#include "files/TMemoryFile.h"

#include "ComposedTestWriter.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Upper and lower case hash differently, as door.png and Door.png show, while both kinds of slash
// give the same value, 0x883B4407 for the file in images.
TEST(ComposedNameHashTest, MatchesValuesWorkedOutByHand) {
    struct Case {
        const wchar_t* path;
        uint32_t hash;
    };
    // "abc" and the longer paths differ from the 32-bit form of the hash
    // (0xED131F5B for "abc"): the accumulator is 64 bits wide.
    const std::vector<Case> cases = {
        {L"", 0},
        {L"a", 0xCA2E9442},
        {L"abc", 0xB6071F5B},
        {L"door.png", 0x262AC515},
        {L"Door.png", 0x3A8C579E},
        {L"images/door.png", 0x883B4407},
        {L"images\\door.png", 0x883B4407},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposedNameHash(c.path), c.hash) << wxString(c.path).ToUtf8();
}

// Hooks and the main index are process-wide: each test starts from none.
class ComposedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetMainIndex().Clear();
        // The hooks capture this fixture, so they must be gone before it is destroyed; TearDown
        // sees to that.
        SetComposedFileMissingHook(
            [this](TComposedFile&, const wxString& reason) { missingReasons.push_back(reason.ToUtf8()); });
        SetComposedFileAvailableHook([this] { ++availableCalls; });
    }
    void TearDown() override {
        SetComposedFileMissingHook(nullptr);
        SetComposedFileAvailableHook(nullptr);
        GetMainIndex().Clear();
    }

    wxString Write(const std::string& name, const std::string& bytes) {
        WriteBytes(folder.Path(name), bytes);
        return folder.WxPath(name);
    }

    // Gives the marker text "<failed>" when the entry cannot be opened, which keeps a failure
    // apart from an entry that is merely empty.
    static std::string ReadEntry(TComposedFile& container, int64_t number) {
        TFile file;
        if (!container.OpenEntry(file, L"entry", number)) return "<failed>";
        std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
        // The count returned by Read is not looked at: a short read leaves zero bytes in the
        // string, and the caller's comparison then fails.
        file.Read(bytes.data(), file.GetSize());
        return bytes;
    }

    static std::string LoadEntry(TComposedFile& container, int64_t number) {
        TMemoryFile memory;
        if (!container.LoadEntryToMemory(memory, L"entry", number)) return "<failed>";
        // An empty image returns early, so no string is built from its buffer pointer.
        if (memory.GetSize() == 0) return "";
        return std::string(reinterpret_cast<char*>(memory.GetBuffer()),
                           static_cast<size_t>(memory.GetSize()));
    }

    // Tests refer to these by position: 0 is the entry with the compressed flag, 1 the one without
    // flags, 12 bytes long.
    const std::vector<TestEntry> savegame = {
        {"ktp_savedata.xml", "<saved data>", kEntryCompressed},
        {"thumbnail.webp", "RIFF-picture"},
    };
    TempFolder folder;
    // Gains one reason for each failed attempt to find a file, so its length counts the attempts.
    std::vector<std::string> missingReasons;
    int availableCalls = 0;
};

TEST_F(ComposedFileTest, OpensAndServesEntriesInTheOrderTheyWereAdded) {
    TComposedFile container;
    // With -1 the index is read inside Setup, so its result already tells whether the header and
    // the password were right.
    ASSERT_TRUE(container.Setup(Write("save.dat", WriteTes5(savegame, L"pw")), L"pw", -1));
    ASSERT_EQ(container.GetEntryCount(), 2);
    EXPECT_EQ(ReadEntry(container, 0), "<saved data>");
    EXPECT_EQ(LoadEntry(container, 1), "RIFF-picture");
    EXPECT_EQ(container.GetEntry(0)->flags, kEntryCompressed);
}

TEST_F(ComposedFileTest, OpenedEntryCarriesFlagsNameAndPassword) {
    TComposedFile container;
    ASSERT_TRUE(container.Setup(Write("save.dat", WriteTes5(savegame, L"pw")), L"pw", -1));
    TFile file;
    ASSERT_TRUE(container.OpenEntry(file, L"dir\\ktp_savedata.xml#g#-01#00000#", 0));
    EXPECT_TRUE(file.IsCompressed());
    // The entry is chosen by its number alone; the name passed in is only attached to the file,
    // with backslashes turned into slashes.
    EXPECT_EQ(file.GetNameRef(), wxString(L"dir/ktp_savedata.xml#g#-01#00000#"));
    EXPECT_EQ(file.GetPassword(), wxString(L"pw"));
}

TEST_F(ComposedFileTest, MemoryImageIsZeroTerminatedAndSizedToTheEntry) {
    TComposedFile container;
    ASSERT_TRUE(container.Setup(Write("save.dat", WriteTes5(savegame, L"pw")), L"pw", -1));
    TMemoryFile memory;
    ASSERT_TRUE(memory.Allocate(100)); // a reused, larger image
    ASSERT_TRUE(container.LoadEntryToMemory(memory, L"x", 1));
    // The image shrinks from the 100 bytes allocated before to the 12 of the entry. The zero at
    // position 12 lies just past the size and is not counted in it.
    EXPECT_EQ(memory.GetSize(), 12);
    EXPECT_EQ(memory.GetBuffer()[12], 0);
}

TEST_F(ComposedFileTest, WrongPasswordFailsTheHeaderAndEveryEntry) {
    TComposedFile container;
    const wxString path = Write("save.dat", WriteTes5(savegame, L"pw"));
    LogCapture log;
    EXPECT_FALSE(container.Setup(path, L"other", -1));
    EXPECT_TRUE(log.Contains("Invalid header."));
    EXPECT_TRUE(log.Contains("The password given for the composed file '" + path.ToUtf8() + "' is wrong"))
        << log.Text();
    EXPECT_FALSE(log.Contains("damaged")) << "a wrong password is told apart from damage";
    // The failed Setup leaves the object usable but without entries to serve, so both ways of
    // reading must refuse.
    EXPECT_EQ(ReadEntry(container, 0), "<failed>");
    EXPECT_EQ(LoadEntry(container, 0), "<failed>");
    EXPECT_EQ(LoadEntry(container, 1), "<failed>");
}

TEST_F(ComposedFileTest, DamagedIndexFailsTheFrameCheck) {
    struct Case {
        const char* what;
        size_t byte; // counted from the end of the index block
    };
    const std::string good = WriteTes5(savegame, L"pw");
    // Eight bytes of magic and count, six for the HDR and END marks, and 20 per entry: a 4-byte
    // hash and a 16-byte record. Two entries give 54, so the cases below hit byte 53, the last of
    // END, and byte 8, the first of HDR.
    const size_t blockEnd = 8 + 6 + 20 * savegame.size();
    for (const Case c : {Case{"END damaged", 1}, Case{"HDR damaged", blockEnd - 8}}) {
        std::string bytes = good;
        bytes[blockEnd - c.byte] ^= 0x20;
        TComposedFile container;
        LogCapture log;
        EXPECT_FALSE(container.Setup(Write("damaged.dat", bytes), L"pw", -1)) << c.what;
        EXPECT_TRUE(log.Contains("Invalid header.")) << c.what;
        EXPECT_TRUE(log.Contains("is damaged: its index is not framed by HDR and END.")) << c.what;
        EXPECT_FALSE(log.Contains("password")) << c.what << ": damage is told apart from a wrong password";
        EXPECT_EQ(LoadEntry(container, 0), "<failed>") << c.what;
    }
}

TEST_F(ComposedFileTest, EntryNumberOutsideTheListFails) {
    TComposedFile container;
    ASSERT_TRUE(container.Setup(Write("save.dat", WriteTes5(savegame, L"pw")), L"pw", -1));
    // The list holds numbers 0 and 1, so 2 is the first one past it.
    for (const int64_t number : {int64_t{2}, int64_t{-1}}) {
        EXPECT_EQ(ReadEntry(container, number), "<failed>") << number;
        EXPECT_EQ(LoadEntry(container, number), "<failed>") << number;
    }
    // An unknown number gives null rather than an error, so callers have to test the pointer.
    EXPECT_EQ(container.GetEntry(2), nullptr);
}

TEST_F(ComposedFileTest, TES3OffsetsCountFromTheEndOfTheIndex) {
    const std::vector<TestEntry> entries = {{"", "first", 0, 0, 41}, {"", "second!", kEntryScrambled, 0, 42}};
    TComposedFile container;
    ASSERT_TRUE(container.Setup(Write("old.tes", WriteTes3(entries, L"pw")), L"pw", -1));
    EXPECT_FALSE(container.IsVersion5());
    // A TES3 index has 16 bytes per entry and no hashes. For two entries the data starts at 8 + 32
    // + 6 = 46, and GetEntry reports that position counted from the start of the file.
    EXPECT_EQ(container.GetEntry(0)->offset, 8 + 16 * 2 + 6);
    EXPECT_EQ(ReadEntry(container, 1), "second!");
    TFile file;
    ASSERT_TRUE(container.OpenEntry(file, L"x", 0));
    EXPECT_EQ(file.GetEntryExtra(), 41u);
}

TEST_F(ComposedFileTest, EmptyAndIndexlessContainersOpenWithNoEntries) {
    TComposedFile empty;
    EXPECT_TRUE(empty.Setup(Write("empty.tes", WriteTes5({}, L"pw")), L"pw", -1));
    EXPECT_EQ(empty.GetEntryCount(), 0);
    TComposedFile part;
    // A part without an index is still a valid container, just one with no entries to list.
    EXPECT_TRUE(part.Setup(Write("part.tes", WritePartWithHeader("data")), L"pw", -1));
    EXPECT_EQ(part.GetEntryCount(), 0);
}

TEST_F(ComposedFileTest, EntryCountLimitIs999999) {
    // A count above the limit counts as a missing file; the largest allowed count opens.
    std::string tooMany = "TES5";
    // The file ends right after this count, one above the limit, and the log must blame the count
    // rather than the missing index.
    PutU32(tooMany, 1000000);
    TComposedFile refused;
    LogCapture log;
    EXPECT_FALSE(refused.Setup(Write("big.tes", tooMany), L"pw", -1));
    EXPECT_TRUE(refused.IsMissing());
    EXPECT_EQ(missingReasons, std::vector<std::string>{"not found"});
    EXPECT_TRUE(log.Contains("Could not open."));
    EXPECT_TRUE(log.Contains("is damaged: its header counts more entries than a container holds."));

    const uint32_t count = 999999;
    std::string block = "HDR";
    // Distinct hashes keep this index free of duplicates.
    for (uint32_t i = 0; i < count; ++i)
        PutU32(block, i);
    block.append(size_t{16} * count, '\0');
    block += "END";
    std::string largest = "TES5";
    PutU32(largest, count);
    // Only the block from HDR to END is scrambled; the magic and the count before it stay readable
    // without a password.
    largest += ScrambledBlock(block, L"pw");
    TComposedFile accepted;
    EXPECT_TRUE(accepted.Setup(Write("largest.tes", largest), L"pw", -1));
    EXPECT_EQ(accepted.GetEntryCount(), count);
}

TEST_F(ComposedFileTest, CountLargerThanTheFileIsRefusedBeforeReading) {
    std::string shortIndex = "TES5";
    // This count calls for an index block of 500000 * 20 + 6 = 10000006 bytes, but only the three
    // of HDR follow.
    PutU32(shortIndex, 500000);
    shortIndex += "HDR";
    TComposedFile container;
    LogCapture log;
    EXPECT_FALSE(container.Setup(Write("short.tes", shortIndex), L"pw", -1));
    EXPECT_TRUE(log.Contains("Invalid header. Should be TES3, but was TES5"));
    EXPECT_TRUE(log.Contains("is damaged: it ends inside its index."));
    EXPECT_EQ(container.GetEntryCount(), 0);
}

TEST_F(ComposedFileTest, TooShortFileIsNoContainerOnEveryUse) {
    TComposedFile container;
    LogCapture log;
    EXPECT_FALSE(container.Setup(Write("five.bin", "TES5\0"), L"pw", -1));
    EXPECT_EQ(ReadEntry(container, 0), "<failed>");
    // Setup and the later read each log it, so the verdict is repeated on use and not only on
    // opening.
    EXPECT_EQ(log.Count("is not a composed file."), 2);
}

TEST_F(ComposedFileTest, RecordsPointingOutsideTheFileAreRefused) {
    // The last two values replace the offset and size in the record. 1 << 30 lies far beyond this
    // small file, and 0x80000000 turns negative when taken as a signed 32-bit number.
    std::vector<TestEntry> entries = {{"inside", "12345"},
                                      {"outside", "", 0, 0, 0, 1 << 30, 100},
                                      {"negative", "", 0, 0, 0, 0x80000000u, 4}};
    TComposedFile container;
    // Bad records do not stop the container from opening; they are refused one by one when an
    // entry is asked for.
    ASSERT_TRUE(container.Setup(Write("bad.tes", WriteTes5(entries, L"")), L"", -1));
    LogCapture log;
    int failed = 0;
    for (int64_t number = 0; number < 3; ++number) {
        const std::string read = ReadEntry(container, number);
        // Both ways of reading must agree on which entries are bad.
        EXPECT_EQ(read == "<failed>", LoadEntry(container, number) == "<failed>") << number;
        failed += read == "<failed>";
        if (read != "<failed>") EXPECT_EQ(read, "12345");
    }
    EXPECT_EQ(failed, 2);
    // Two bad entries are each tried in two ways, so four failed attempts leave two lines with
    // this text.
    EXPECT_EQ(log.Count("lies outside the file"), 2);
}

TEST_F(ComposedFileTest, DuplicateHashesAreNamedInAWarning) {
    const std::vector<TestEntry> entries = {{"same", "old"}, {"same", "new"}};
    TComposedFile container;
    LogCapture log;
    // A repeated hash only earns a warning: Setup still succeeds.
    ASSERT_TRUE(container.Setup(Write("dup.tes", WriteTes5(entries, L"pw")), L"pw", -1));
    const std::string text = log.Text();
    EXPECT_NE(text.find("more than one entry"), std::string::npos);
    EXPECT_NE(text.find(folder.Path("dup.tes")), std::string::npos) << "the warning names the container";
}

TEST_F(ComposedFileTest, SetupWithAPartNumberOnlyNamesTheFile) {
    TComposedFile container;
    LogCapture log;
    // The part number is appended with three digits, 3 becoming 003. True here says nothing about
    // whether such a file exists.
    EXPECT_TRUE(container.Setup(L"Scenes.ks", L"pw", 3));
    EXPECT_EQ(container.GetPath(), wxString(L"Scenes.ks003"));
    EXPECT_TRUE(log.Text().empty()) << "the file is not touched";
    EXPECT_TRUE(missingReasons.empty());
}

TEST_F(ComposedFileTest, MissingFileIsRetriedAndAnnouncedOnceWhenItAppears) {
    TComposedFile container;
    const wxString path = folder.WxPath("late.ks000");
    LogCapture log;
    EXPECT_FALSE(container.Setup(path, L"pw", -1));
    EXPECT_EQ(ReadEntry(container, 0), "<failed>");
    // One reason comes from Setup and one from the read, since a missing file is looked for again
    // on each use.
    EXPECT_EQ(missingReasons, (std::vector<std::string>{"not found", "not found"}));
    EXPECT_EQ(log.Count("Could not open."), 2);
    Write("late.ks000", WriteTes5(savegame, L"pw"));
    // This read finds the file written a moment ago, reads its index and calls the available hook;
    // the next read must not call it again.
    EXPECT_EQ(ReadEntry(container, 0), "<saved data>");
    EXPECT_EQ(ReadEntry(container, 1), "RIFF-picture");
    EXPECT_EQ(availableCalls, 1);
    EXPECT_FALSE(container.IsMissing());
}

TEST_F(ComposedFileTest, ThreadsTouchingAFreshContainerReadItsIndexOnce) {
    TComposedFile container;
    // With -2 the index is still unread when the threads start, so they race to be the first to
    // need it.
    ASSERT_TRUE(container.Setup(Write("save.dat", WriteTes5(savegame, L"pw")), L"pw", -2));
    LogCapture log;
    // The level is remembered so that the raised one does not leak into later tests.
    const int level = GetLogLevel();
    SetLogLevel(3);
    std::vector<std::thread> threads;
    // Sized before the threads start: each writes its own element, and the vector never moves
    // under them.
    std::vector<std::string> read(8);
    for (size_t i = 0; i < read.size(); ++i)
        threads.emplace_back([&, i] { read[i] = LoadEntry(container, static_cast<int64_t>(i % 2)); });
    for (std::thread& thread : threads)
        thread.join();
    SetLogLevel(level);
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], i % 2 == 0 ? "<saved data>" : "RIFF-picture") << i;
    // One line for eight loads shows that a single thread read the index and the others used its
    // result.
    EXPECT_EQ(log.Count("contains 2 files."), 1);
}

} // namespace
