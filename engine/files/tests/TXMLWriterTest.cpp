/*
 * Compares the text an XML writer produces, byte for byte, with the text the project format
 * expects. Names are passed as numbers and looked up in a table that the fixture registers before
 * its first test. Most tests write into a string writer and compare what follows the declaration
 * line; the later ones flush with compression or scrambling, or write real files. A file writer
 * has to be closed before its file is read, and the result of Close tells whether the file was
 * replaced.
 */
#include "files/TXMLWriter.h"
#include "FilesTestSupport.h"
#include "data/store/FieldValue.h"
#include "data/store/XmlNames.h"
#include "platform/FileReplacement.h"
#include "platform/TXMLValue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// GoogleTest builds a new fixture for each test, so the writer starts with just the declaration
// line. The registered names stay for the whole suite.
class XmlWriterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterBuiltinXmlNames(); }

    // What was written after the declaration line.
    std::string Body() {
        // The declaration is cut off by its length, not by a search. Text shorter than the
        // declaration would make substr throw, which fails the test.
        TMemoryBuffer& b = *writer.GetBuffer();
        std::string all(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
        return all.substr(std::string(kDeclaration).size());
    }

    TXMLStringWriter writer;
};

TEST_F(XmlWriterTest, FreshWriterHoldsOnlyTheDeclarationLine) {
    TMemoryBuffer& b = *writer.GetBuffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize()), kDeclaration);
}

TEST_F(XmlWriterTest, NumbersInTheirTextForms) {
    // Each case is a function without captures, so it fits a plain function pointer. The smallest
    // int is listed because its positive counterpart does not fit the type, and the fractions are
    // exact in binary, so their six decimals carry no rounding.
    struct Case {
        const char* name;
        void (*write)(TXMLWriter&);
        const char* text;
    } cases[] = {
        {"most negative int", [](TXMLWriter& w) { w.WriteAttribute(13, INT32_MIN); }, " id=\"-2147483648\""},
        {"zero", [](TXMLWriter& w) { w.WriteAttribute(13, 0); }, " id=\"0\""},
        {"one and a half", [](TXMLWriter& w) { w.WriteFloatAttribute(34, 1.5f); }, " float=\"1.500000\""},
        {"negative float", [](TXMLWriter& w) { w.WriteFloatAttribute(34, -0.25f); }, " float=\"-0.250000\""},
        {"bool true", [](TXMLWriter& w) { w.WriteBoolAttribute(44, true); }, " value=\"T\""},
        {"bool false", [](TXMLWriter& w) { w.WriteBoolAttribute(44, false); }, " value=\"F\""},
        {"value of kind integer", [](TXMLWriter& w) { w.WriteStringAttribute(13, TXMLValue(int64_t(-7))); },
         " id=\"-7\""},
        {"value of kind float", [](TXMLWriter& w) { w.WriteStringAttribute(34, TXMLValue(2.0f)); },
         " float=\"2.000000\""},
        {"value of kind bool", [](TXMLWriter& w) { w.WriteStringAttribute(44, TXMLValue(true)); },
         " value=\"T\""},
    };
    for (const Case& c : cases) {
        // A new writer per case, because attributes are appended one behind the other. No tag has
        // to be open: an attribute is written as a space, the name and the quoted value.
        TXMLStringWriter w;
        c.write(w);
        TMemoryBuffer& b = *w.GetBuffer();
        std::string all(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
        EXPECT_EQ(all.substr(std::string(kDeclaration).size()), c.text) << c.name;
    }
}

// 3.0e38 is written with all 39 integral digits of the nearest float, as "%f"
// prints them.
TEST_F(XmlWriterTest, HugeFloatIsWrittenInFull) {
    // Large enough for 39 digits, the point, six decimals and the attribute around them, 55
    // characters in all.
    char expected[128];
    std::snprintf(expected, sizeof expected, " float=\"%f\"", double(3.0e38f));
    writer.WriteFloatAttribute(34, 3.0e38f);
    EXPECT_EQ(Body(), expected);
}

TEST_F(XmlWriterTest, SpecialCharactersAndLineBreaksAreEscaped) {
    const char* raw = "a&b<c>d\"e'f\tg\xC3\xA9\nh\r\n";
    // Tab, line feed and carriage return become character references, since an XML reader turns
    // the raw characters in an attribute into spaces. The apostrophe stays, as values stand in
    // double quotes, and the two UTF-8 bytes pass through unchanged.
    const char* escaped = " name=\"a&amp;b&lt;c&gt;d&quot;e'f&#9;g\xC3\xA9&#10;h&#13;&#10;\"";
    writer.WriteTextAttribute(12, raw);
    EXPECT_EQ(Body(), escaped);
    TXMLStringWriter wide;
    // The wide text takes another way in and must give the same bytes as the narrow one.
    wide.WriteWideAttribute(12, wxString::FromCStr(raw));
    TMemoryBuffer& b = *wide.GetBuffer();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize()),
              std::string(kDeclaration) + escaped);
}

TEST_F(XmlWriterTest, EditorOperationsEscapeTheirText) {
    writer.OpenTagByName("entry");
    writer.WriteQuotedAttribute("label", wxString(L"a<b&\"c\""));
    // WriteElement first ends the tag that is still open, then writes the text and a closing tag
    // with the name of its own number. This is why "entry" is opened and "name" closed. Unescaped,
    // the text would end the element early and add another.
    writer.WriteElement(12, wxString(L"x</name><evil/>"));
    EXPECT_EQ(Body(), "<entry label=\"a&lt;b&amp;&quot;c&quot;\">x&lt;/name&gt;&lt;evil/&gt;</name>\r\n");
}

TEST_F(XmlWriterTest, NestingIndentsOneTabPerLevel) {
    writer.BeginElement(100);
    // OpenTag followed by EndLine(true) leaves the element open and goes one level deeper, as
    // BeginElement does in one call. EndLine(false) would close it with "/>". Each CloseOpenTag
    // steps back a level before it indents, so the tabs run 0, 1, 2, 1, 0.
    writer.OpenTag(116);
    writer.EndLine(true);
    writer.WritePoint(8, wxPoint(3, -4));
    writer.CloseOpenTag(116);
    writer.CloseOpenTag(100);
    EXPECT_EQ(writer.GetDepth(), 0);
    std::string expected = std::string("<") + GetXmlName(100) + ">\r\n\t<" + GetXmlName(116) +
                           ">\r\n\t\t<position x=\"3\" y=\"-4\"/>\r\n\t</" + GetXmlName(116) + ">\r\n</" +
                           GetXmlName(100) + ">\r\n";
    EXPECT_EQ(Body(), expected);
}

TEST_F(XmlWriterTest, EmptyListsAsTheFormatWantsThem) {
    // Empty lists of text records and of bools leave no trace, while an empty int list still
    // writes its pair of tags.
    writer.WriteTextRecordList(26, {});
    writer.WriteBoolList(44, {});
    EXPECT_EQ(Body(), "");
    writer.WriteIntList(27, {});
    EXPECT_EQ(Body(), "<int>\r\n</int>\r\n");
}

TEST_F(XmlWriterTest, ListEntries) {
    writer.WriteIntList(27, {5, -1});
    writer.WriteBoolList(44, {true, false});
    // The text holds two backslashes and two slashes; each pair comes out as one slash, giving
    // a/b/c.
    writer.WriteStringList(7, {TUtf8String::FromCStr("a\\\\b//c")});
    writer.WriteTextRecordList(26,
                               {TTextRecord{TUtf8String::FromCStr("Hi"), TUtf8String::FromCStr("s.ogg"), 2}});
    EXPECT_EQ(Body(), "<int>\r\n\t<int int=\"5\"/>\r\n\t<int int=\"-1\"/>\r\n</int>\r\n"
                      "<value>\r\n\t<value value=\"T\"/>\r\n\t<value value=\"F\"/>\r\n</value>\r\n"
                      "<path>\r\n\t<path path=\"a/b/c\"/>\r\n</path>\r\n"
                      "<text>\r\n\t<text Text=\"Hi\" path=\"s.ogg\" int=\"2\"/>\r\n</text>\r\n");
}

TEST_F(XmlWriterTest, RectanglesWriteInclusiveEdges) {
    // Left 10 and width 5 give a right edge of 10 + 5 - 1 = 14. A height of 0 gives a bottom of 20
    // - 1 = 19, one above the top, and it is written like that.
    writer.WriteRect(22, TRect(10, 20, 5, 0));
    EXPECT_EQ(Body(), "<rect top=\"20\" left=\"10\" bottom=\"19\" right=\"14\"/>\r\n");
}

TEST_F(XmlWriterTest, SpriteAlwaysWritesTransparencyTwo) {
    TSprite s;
    s.name.AssignCStr("door");
    s.path.AssignCStr("gfx/door.png");
    s.pause = 7;
    s.position = wxPoint(1, 2);
    // Nothing above sets a transparency; the 2 in the output comes from the writer.
    writer.WriteSprite(29, s);
    EXPECT_EQ(Body(), "<sprite name=\"door\" pause=\"7\" path=\"gfx/door.png\" Transparency=\"2\">\r\n"
                      "\t<position x=\"1\" y=\"2\"/>\r\n</sprite>\r\n");
}

TEST_F(XmlWriterTest, FlushWithoutFlagsLeavesTheTextAlone) {
    writer.WriteAttribute(13, 1);
    std::string before = Body();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(Body(), before);
}

TEST_F(XmlWriterTest, FlushCompressesAndScramblesWhenAsked) {
    writer.WriteAttribute(13, 1);
    TMemoryBuffer& b = *writer.GetBuffer();
    // Taken before Flush, which changes the buffer in place; the length is also needed to inflate
    // it again.
    std::string plain(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
    writer.SetEntryFlags(kEntryCompressed | kEntryScrambled);
    writer.SetPassword(wxString(L"secret"));
    ASSERT_TRUE(writer.Flush());
    TMemoryBuffer copy;
    copy.Append(b.GetData(), b.GetSize());
    // Flush compresses first and scrambles the result, so the test goes backwards: scrambling with
    // the same password a second time restores the zlib stream, which then inflates.
    copy.Scramble(wxString(L"secret"));
    ASSERT_TRUE(copy.Decompress(plain.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.GetData()), copy.GetSize()), plain);
}

TEST_F(XmlWriterTest, NumbersIgnoreTheProcessLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
    // Copied into a string, because the pointer setlocale returns may be overwritten by the next
    // call.
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Takes the first locale the machine has. The German and French ones use a decimal comma,
    // which would show up as 0,500000.
    for (const char* l : locales)
        if (std::setlocale(LC_NUMERIC, l)) break;
    std::string during = std::setlocale(LC_NUMERIC, nullptr);
    writer.WriteFloatAttribute(34, 0.5f);
    writer.WriteStringAttribute(34, TXMLValue(0.5f));
    EXPECT_EQ(Body(), " float=\"0.500000\" float=\"0.500000\"");
    // The locale belongs to the whole process, so the writer may not switch it, and the test puts
    // back the one it found.
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), during);
    std::setlocale(LC_NUMERIC, before.c_str());
}

std::string ReadWholeFile(const std::string& path) {
    std::string out;
    // Binary mode keeps "\r\n" as stored. A file that cannot be opened reads as an empty string.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

TEST_F(XmlWriterTest, FileWriterWritesTheTextAndReportsSuccess) {
    TempFolder folder;
    std::string path = folder.Path("writer_ok.xml");
    TXMLFileWriter w(wxString::FromCStr(path.c_str()));
    ASSERT_TRUE(w.IsOpened());
    w.OpenTag(12);
    w.EndLine(false);
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(ReadWholeFile(path), std::string(kDeclaration) + "<name/>\r\n");
}

TEST_F(XmlWriterTest, FileWriterThatCouldNotOpenReportsFailure) {
    TXMLFileWriter w(wxString(L"/nonexistent-dir/x/y.xml"));
    EXPECT_FALSE(w.IsOpened());
    // Close reports the failure again, so a caller who checks just its result still learns that
    // nothing was saved.
    EXPECT_FALSE(w.Close());
}

TEST_F(XmlWriterTest, FileWriterReportsAFailingWriteSyncCloseOrRenameAndKeepsTheFile) {
    std::string path = ::testing::TempDir() + "writer_fault.xml";
    for (TFileStep step : {TFileStep::Write, TFileStep::Sync, TFileStep::Close, TFileStep::Rename}) {
        { std::ofstream(path, std::ios::binary) << "old"; }
        // The stream above is closed at the end of its braces, so "old" is on disk before the
        // writer opens the path.
        TXMLFileWriter w(wxString::FromCStr(path.c_str()));
        ASSERT_TRUE(w.IsOpened());
        w.OpenTag(12);
        w.EndLine(false);
        // Armed after opening and writing, so the fault meets the work done in Close. The old
        // content must survive a fault at each of these steps, which rules out writing into the
        // target itself.
        ArmFileFault(step, 1, EIO);
        EXPECT_FALSE(w.Close()) << static_cast<int>(step);
        // Cleared right away, so that the fault does not reach the next round.
        ResetFileFaults();
        EXPECT_EQ(ReadWholeFile(path), "old") << static_cast<int>(step);
    }
    std::remove(path.c_str());
}

TEST_F(XmlWriterTest, ScrambledFileWriterCarriesTheKeyPositionAcrossFlushes) {
    TempFolder folder;
    std::string path = folder.Path("writer_scrambled.xml");
    TXMLStringWriter reference;
    {
        TXMLFileWriter w(wxString::FromCStr(path.c_str()));
        w.SetEntryFlags(kEntryScrambled);
        w.SetPassword(wxString(L"pw"));
        // A line with a six-digit number is 22 bytes long, and the whole text comes to about 4.3
        // million bytes. The reference writer gets the same calls and keeps the plain text in
        // memory.
        for (int i = 0; i < 200000; ++i) {
            w.OpenTagFlushing(wxString(L"entry"));
            reference.OpenTagByName("entry");
            w.WriteAttribute(13, i);
            reference.WriteAttribute(13, i);
            w.EndLine(false);
            reference.EndLine(false);
        }
        ASSERT_TRUE(w.Close());
    }
    std::string stored = ReadWholeFile(path);
    TMemoryBuffer b;
    b.Append(stored.data(), stored.size());
    // Unscrambles the file in a single run from its first byte. This matches the reference just
    // when each flushed piece went on with the key where the piece before had stopped.
    b.Scramble(wxString(L"pw"));
    TMemoryBuffer& expected = *reference.GetBuffer();
    ASSERT_EQ(b.GetSize(), expected.GetSize());
    EXPECT_EQ(std::memcmp(b.GetData(), expected.GetData(), b.GetSize()), 0);
}

} // namespace
