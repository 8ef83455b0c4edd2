/*
 * Checks TTextFile against real files in a ScratchDir, going from bytes to a line list and back to
 * bytes. Loads cover line ends, UTF-8 and failures, and several start with an "old" line in the
 * list so that its count afterwards tells whether a load kept, replaced or cleared it. Reading
 * goes through one cursor: GetFirstLine sets it to the start and GetNextLine moves it on. Writing
 * needs an order: add lines, create the file, write, close.
 */
#include "platform/TTextFile.h"
#include "WxText.h"

#include "LogCapture.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts lines instead of testing Eof(), which turns true only after a read beyond the last line,
// so a loop on it would collect one empty string too many. The early return is needed because
// GetFirstLine gives "" for an empty list, which would look like one blank line.
std::vector<std::string> LinesOf(TTextFile& file) {
    std::vector<std::string> lines;
    if (file.GetLineCount() == 0) return lines;
    lines.push_back(file.GetFirstLine().ToUtf8());
    while (static_cast<int>(lines.size()) < file.GetLineCount())
        lines.push_back(file.GetNextLine().ToUtf8());
    return lines;
}

TEST(TextFileLoad, LineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // One \r directly before \n belongs to the line end, so "a\r\r\nb" keeps "a\r". A final line
    // needs no \n, and a closing \n adds no blank line. The explicit length 7 carries the bytes
    // after \0 into the file.
    const Case cases[] = {
        {"crlf", "a\r\nb\n", {"a", "b"}},
        {"lf with empty line", "a\n\nb", {"a", "", "b"}},
        {"one cr only per line", "a\r\r\nb", {"a\r", "b"}},
        {"utf8", "\xC3\xA9t\xC3\xA9\r\n", {"\xC3\xA9t\xC3\xA9"}},
        {"zero byte ends the text", std::string("a\nb\0c\nd", 7), {"a", "b"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("t.txt", c.bytes);
        TTextFile file;
        ASSERT_TRUE(file.Load(W(dir / "t.txt"))) << c.name;
        EXPECT_EQ(LinesOf(file), c.lines) << c.name;
    }
}

TEST(TextFileLoad, MissingFileFailsAndEmptyFileKeepsLines) {
    ScratchDir dir;
    TTextFile file;
    file.AddLine(W("old"));
    EXPECT_FALSE(file.Load(W(dir / "missing.txt")));
    dir.Write("empty.txt", "");
    EXPECT_TRUE(file.Load(W(dir / "empty.txt")));
    // Still 1 after both loads: an empty file loads successfully yet leaves the list alone, unlike
    // one with text.
    EXPECT_EQ(file.GetLineCount(), 1);
}

TEST(TextFileLoad, FolderFailsAndSaysSo) {
    ScratchDir dir;
    // Linux can open a folder for reading and fail only at the read, so a successful open alone
    // does not prove a file.
    std::filesystem::create_directory(dir / "config.ini");
    TTextFile file;
    file.AddLine(W("old"));
    LogCapture log;
    EXPECT_FALSE(file.Load(W(dir / "config.ini")));
    EXPECT_NE(log.Text().find("config.ini as a text file: it is a folder"), std::string::npos) << log.Text();
    EXPECT_EQ(file.GetLineCount(), 1);
    EXPECT_FALSE(file.IsOpened());
}

// Bytes that decoding would drop: the strict load refuses the file and names
// the line, the plain one reads what decodes.
TEST(TextFileLoad, Utf8OnlyRefusesWhatIsNotUtf8) {
    struct Case {
        std::string bytes;
        int32_t line;
    };
    // Lines count from 1 and 0 means valid. In "a\n\xff\xfe b\n" the bad byte follows one \n,
    // hence 2. A sequence cut off by the end of the file is refused too.
    const Case cases[] = {
        {"ok\n\xEF\xBB\xBF\xC3\xA9 \xF0\x9F\x98\x80\n", 0},
        {"a\n\xff\xfe b\n", 2},
        {"a\nb\n\xc0\xaf\n", 3},
        {"\xed\xa0\x80", 1},
        {"cut \xC3", 1},
        {"past the range \xF4\x90\x80\x80", 1},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("t.txt", c.bytes);
        TTextFile file;
        file.AddLine(W("old"));
        LogCapture log;
        EXPECT_EQ(file.LoadUtf8(W(dir / "t.txt")), c.line == 0) << c.bytes;
        EXPECT_EQ(file.InvalidUtf8Line(), c.line) << c.bytes;
        if (c.line == 0) continue;
        EXPECT_NE(log.Text().find("Invalid UTF-8 in line " + std::to_string(c.line) + "."), std::string::npos)
            << log.Text();
        // The "old" line is gone as well, whereas a Load that fails on a missing file or a folder
        // leaves it.
        EXPECT_EQ(file.GetLineCount(), 0) << "nothing of a refused file is kept";
        EXPECT_TRUE(file.Load(W(dir / "t.txt")));
        EXPECT_EQ(file.InvalidUtf8Line(), 0);
    }
}

TEST(TextFileLoad, ReloadUsesTheStoredPathAndReplacesLines) {
    ScratchDir dir;
    dir.Write("t.txt", "x\ny\n");
    TTextFile file(W(dir / "t.txt"));
    file.AddLine(W("old"));
    EXPECT_TRUE(file.Exists());
    ASSERT_TRUE(file.Reload());
    EXPECT_EQ(LinesOf(file), (std::vector<std::string>{"x", "y"}));
}

TEST(TextFileCursor, NextLinePastTheEndIsEmptyAndEof) {
    ScratchDir dir;
    dir.Write("t.txt", "only\n");
    TTextFile file;
    ASSERT_TRUE(file.Load(W(dir / "t.txt")));
    EXPECT_EQ(file.GetFirstLine().ToUtf8(), "only");
    EXPECT_FALSE(file.Eof());
    // The cursor now stands behind the last line, and further calls keep returning "" without
    // harm.
    EXPECT_EQ(file.GetNextLine().ToUtf8(), "");
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.GetNextLine().ToUtf8(), "");
}

TEST(TextFileCursor, NoLinesGivesEmptyFirstLine) {
    TTextFile file;
    EXPECT_EQ(file.GetFirstLine().ToUtf8(), "");
    EXPECT_TRUE(file.Eof());
}

TEST(TextFileWrite, WritesCrlfLines) {
    ScratchDir dir;
    TTextFile file;
    file.AddLine(W("x"));
    file.AddLine(W("\xC3\xA9"));
    ASSERT_TRUE(file.CreateAt(W(dir / "out.txt")));
    EXPECT_TRUE(file.WriteAllLines());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(dir.Read("out.txt"), "x\r\n\xC3\xA9\r\n");
}

TEST(TextFileWrite, CreateFailsInAMissingDirectory) {
    ScratchDir dir;
    TTextFile file(W(dir / "missing/out.txt"));
    EXPECT_FALSE(file.Create());
}

} // namespace
