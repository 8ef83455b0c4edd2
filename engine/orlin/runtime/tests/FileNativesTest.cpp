// Files and directories as scripts reach them, in a fresh folder each test.

#include "orlin/runtime/DateTimeNatives.h"
#include "orlin/runtime/FileNatives.h"
#include "NativeTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Gives each test its own temporary folder and removes it with its contents afterwards, so file
// names can repeat between tests.
class Files : public NativeTest {
protected:
    std::filesystem::path root;

    void SetUp() override {
        NativeTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/tes-file-natives-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        NativeTest::TearDown();
    }
    // The result is a temporary that lives to the end of the calling statement, so a pointer from
    // its get() must not be kept beyond that.
    Text At(const std::string& name) const { return Text((root / name).string()); }
};

// Opening never gives the script null here. Reads and writes on the closed stream report 0 bytes,
// and the object is still released like an open one.
TEST_F(Files, AMissingFileOpensAsAClosedStream) {
    or_File* file = FileOpenRead(At("missing.txt"));
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(FileIsOpened(file));
    std::string* data = nullptr;
    EXPECT_EQ(FileRead(file, &data, 4), 0);
    EXPECT_EQ(FileWrite(file, Text("x")), 0);
    ScriptTextRelease(data);
    ScriptObjectRelease(file);
    EXPECT_EQ(TextResult(FileReadAllText, At("missing.txt").get()), "");
}

TEST_F(Files, WholeFileOperations) {
    // The first append creates the file, the second adds to it, and the later write replaces the
    // whole content.
    FileAppendAllText(At("log.txt"), Text("one,"));
    FileAppendAllText(At("log.txt"), Text("two"));
    EXPECT_EQ(TextResult(FileReadAllText, At("log.txt").get()), "one,two");
    FileWriteAllText(At("log.txt"), Text("new"));
    EXPECT_EQ(TextResult(FileReadAllText, At("log.txt").get()), "new");
    EXPECT_TRUE(FileExists(At("log.txt")));
    EXPECT_TRUE(FileRename(At("log.txt"), At("moved.txt")));
    EXPECT_FALSE(FileExists(At("log.txt")));
    EXPECT_TRUE(FileDelete(At("moved.txt")));
    // The file is already gone, so the second delete gives false and leaves the log line checked
    // next.
    EXPECT_FALSE(FileDelete(At("moved.txt")));
    EXPECT_NE(LogText().find("couldn't unlink"), std::string::npos);
    FileWriteAllText(At("no/such/folder/x.txt"), Text("lost")); // nothing happens
    EXPECT_FALSE(FileExists(At("no/such/folder/x.txt")));
}

TEST_F(Files, ReadLengthensTheStringWithZeroBytes) {
    FileWriteAllText(At("data.bin"), Text("abc"));
    or_File* file = FileOpenRead(At("data.bin"));
    ASSERT_TRUE(FileIsOpened(file));
    EXPECT_EQ(FileLength(file), 3);
    std::string* data = ScriptTextNew(std::string());
    // Ten bytes are asked for and three exist. The string grows to the ten asked for, while the
    // return value and the file position count only the three that were read.
    EXPECT_EQ(FileRead(file, &data, 10), 3);
    // The length has to be given, since a string built from the literal alone would end at the
    // first zero byte.
    EXPECT_EQ(*data, std::string("abc\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(FilePosition(file), 3);
    // From position 1 only "bc" is left to read.
    EXPECT_TRUE(FileSeek(file, 1));
    std::string* longer = ScriptTextNew("0123456789AB");
    // Four bytes are asked for and two arrive. The string is already longer than four, so it keeps
    // its twelve characters and only the first two change.
    EXPECT_EQ(FileRead(file, &longer, 4), 2);
    EXPECT_EQ(*longer, "bc23456789AB");
    ScriptTextRelease(data);
    ScriptTextRelease(longer);
    ScriptObjectRelease(file);
}

TEST_F(Files, ReadIntoACopyLeavesTheOriginal) {
    FileWriteAllText(At("data.bin"), Text("xyz"));
    or_File* file = FileOpenRead(At("data.bin"));
    const Text original("hello");
    // Both pointers name the same string until the read, which must give this one its own copy
    // before writing.
    std::string* copy = ScriptTextShare(original.get());
    EXPECT_EQ(FileRead(file, &copy, 3), 3);
    EXPECT_NE(copy, original.get()) << "the shared text was copied before the read";
    // Three bytes replace "hel", and the rest of the copied text stays.
    EXPECT_EQ(*copy, "xyzlo");
    EXPECT_EQ(*original.get(), "hello");
    // The read gave up the share it replaced, so the original is back to its single owner.
    EXPECT_EQ(ScriptTextShares(original.get()), 1);
    ScriptTextRelease(copy);
    ScriptObjectRelease(file);
}

TEST_F(Files, StreamsWriteAppendAndSeek) {
    or_File* file = FileOpenWrite(At("s.txt"));
    EXPECT_EQ(FileWrite(file, Text("hello")), 5);
    FileClose(file);
    ScriptObjectRelease(file);
    or_File* append = FileOpenAppend(At("s.txt"));
    EXPECT_EQ(FileWrite(append, Text("!")), 1);
    ScriptObjectRelease(append); // the release closes it
    EXPECT_EQ(TextResult(FileReadAllText, At("s.txt").get()), "hello!");

    or_File* read = FileOpenRead(At("s.txt"));
    // An origin of 2 counts from the end of the file: "hello!" has 6 bytes, so -2 lands at 4 and
    // leaves "o!".
    EXPECT_TRUE(FileSeekFrom(read, -2, 2));
    // A null string is a valid start; the read makes the text, which the caller then releases.
    std::string* tail = nullptr;
    EXPECT_EQ(FileRead(read, &tail, 2), 2);
    EXPECT_EQ(*tail, "o!");
    ScriptTextRelease(tail);
    ScriptObjectRelease(read);
}

TEST_F(Files, TimesOfAMissingFileAreTheEpoch) {
    ScriptDateTime written;
    FileGetLastWriteTime(&written, At("missing"));
    EXPECT_EQ(written.time, 0);
    // Compared with a converted zero and not with 1970, because in a zone west of Greenwich the
    // epoch still falls in 1969.
    const ScriptDateTime epoch = DateTimeNatives::FromTime(0);
    EXPECT_EQ(DateTimeYear(&written), DateTimeYear(&epoch));
    EXPECT_EQ(DateTimeHours(&written), DateTimeHours(&epoch));

    FileWriteAllText(At("now.txt"), Text("x"));
    ScriptDateTime now;
    DateTimeNow(&now);
    ScriptDateTime times[3];
    FileGetCreationTime(&times[0], At("now.txt"));
    FileGetLastAccessTime(&times[1], At("now.txt"));
    FileGetLastWriteTime(&times[2], At("now.txt"));
    // A minute of leeway allows for coarse file times and a slow run.
    for (const ScriptDateTime& time : times) EXPECT_LE(std::abs(DateTimeDiff(&now, &time)), 60.0);
}

TEST_F(Files, DirectoriesListFilesOfTheirSubdirectories) {
    // One call creates both a and b.
    EXPECT_TRUE(DirectoryCreate(At("a/b")));
    EXPECT_TRUE(DirectoryExists(At("a/b")));
    EXPECT_FALSE(DirectoryExists(At("a/c")));
    FileWriteAllText(At("a/top.txt"), Text("1"));
    FileWriteAllText(At("a/b/inner.txt"), Text("2"));
    std::vector<std::string> files = TakeTexts(DirectoryGetFiles(At("a")));
    // The listing goes down into b but leaves out b itself, so two entries are right. The checks
    // below search for names in any place, as they do not rely on an order.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.find("inner.txt") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.find("top.txt") != std::string::npos; }));
    // Directories come back as bare names, not as paths.
    EXPECT_EQ(TakeTexts(DirectoryGetDirectories(At("a"))), std::vector<std::string>{"b"});
    EXPECT_TRUE(TakeTexts(DirectoryGetFiles(At("none"))).empty());
    EXPECT_TRUE(DirectoryRename(At("a/b"), At("a/d")));
    EXPECT_TRUE(DirectoryExists(At("a/d")));
    // The renamed directory still holds inner.txt, and deleting it gives false.
    EXPECT_FALSE(DirectoryDelete(At("a/d")));
}

} // namespace
