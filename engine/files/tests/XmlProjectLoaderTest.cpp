/*
 * Feeds the XML project loader text in its stored forms and compares the resulting object tree
 * with the one the text was saved from. A fixture makes the source tree and its text; the tests
 * wrap that text by hand as plain, chunked or scrambled bytes, write it to a file and load it.
 * Damaged input has to fail with a certain log message. A load can be split into two passes, the
 * second working on a tree kept by the first outside the root, so the order of these calls
 * matters. The last tests exercise the XML parser directly, above all its bound on nesting.
 */
#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "files/ProjectFiles.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "files/XmlDocument.h"
#include "files/XmlProjectLoader.h"
#include "platform/Log.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>

using namespace formattest;

namespace {

wxString Wx(const std::string& s) {
    return wxString::FromStdString(s);
}

// The highest byte goes first: 2097153, which is 0x00200001, becomes 00 20 00 01.
std::string BigEndian32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Deflate(const std::string& text, int level = Z_DEFAULT_COMPRESSION) {
    // The bound is the worst case for this input length. compress2 stores the real length in the
    // same variable, and the string is then cut to it.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), level);
    out.resize(size);
    return out;
}

// Builds a chunk as the loader expects it: the plain length, the compressed length, both as four
// big-endian bytes, then the zlib stream.
std::string Chunk(const std::string& text, int level = Z_DEFAULT_COMPRESSION) {
    std::string packed = Deflate(text, level);
    return BigEndian32(uint32_t(text.size())) + BigEndian32(uint32_t(packed.size())) + packed;
}

// As long as a chunk header, and standing where the next header would be. The length is given
// explicitly because the literal contains zero bytes and would otherwise end after four.
const std::string kTrailer("\xFF\xEE\xFF\xEE\0\0\0\0", 8);

// Holds the source tree, its XML text and the file version reported by the last load. Loaded roots
// are compared with the source, so a test that changes the source has to save new text as well.
class XmlLoading : public ::testing::Test {
protected:
    void SetUp() override {
        FillRoot(source, 1);
        // Saved before CompleteAll works on the source, so what that call does is not reflected in
        // the text.
        text = SaveToXmlString(&source).ToUtf8();
        CompleteAll(source);
    }

    // Loads the bytes as a file with the given entry flags.
    bool Load(TTessarline& root, const std::string& bytes, uint64_t flags, int pass = 2,
              const wxString& password = wxString(), int rootId = 100) {
        // The same file name is used for each call, so one load overwrites the input of the one
        // before.
        std::string path = folder.Path("doc.bin");
        WriteBytes(path, bytes);
        TKedFile file;
        if (!file.OpenPath(Wx(path))) return false;
        // The flags decide how the bytes are read: 0 means plain text, the others ask for chunks,
        // unscrambling or both. They are set by hand here to match how the test built the bytes.
        file.SetEntryFlags(flags);
        return LoadProjectXml(&root, file, password, rootId, pass, &version, nullptr, nullptr, 44);
    }

    TempFolder folder;
    TTessarlineGame source;
    std::string text;
    // Filled in through the pointer passed to the loader; -1 until then.
    int version = -1;
};

TEST_F(XmlLoading, PlainTextWithAndWithoutByteOrderMark) {
    for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF")}) {
        TTessarlineGame root;
        // Cleared first, so that the comparison sees what the file brought and nothing the new
        // root had before.
        root.ClearAllObjects();
        ASSERT_TRUE(Load(root, prefix + text, 0)) << prefix.size();
        EXPECT_EQ(version, 209);
        EXPECT_EQ(DiffRoots(source, root), "");
    }
}

// Line breaks and tabs in an attribute as character references: an XML
// reader (Python's ElementTree) gets them back, and the loader reads that
// form and the raw one older files have.
TEST_F(XmlLoading, LineBreaksInAttributesSurviveXmlReaders) {
    const std::string name = "A\nB\tC\r\nD";
    TObjectVector scenes;
    source.GetObjects(eScenes, scenes, false);
    ASSERT_FALSE(scenes.empty());
    // The source itself is renamed, because the loaded roots are compared with it. The text made
    // in SetUp has the old name, so it is saved again below.
    scenes[0].SetName(TUtf8String::FromCStr(name.c_str()));
    const std::string saved = SaveToXmlString(&source).ToUtf8();
    // Without this form in the file, the reader below would see spaces, and the search for it
    // further down would find nothing to replace.
    ASSERT_NE(saved.find("A&#10;B&#9;C&#13;&#10;D"), std::string::npos);
    const std::string path = folder.Path("game.xml");
    WriteBytes(path, saved);
    std::string output;
    // The script takes the path as its argument and ends with an error unless one of the names
    // equals the original with its line breaks and tab. The names it found are part of the failure
    // output.
    EXPECT_TRUE(RunTool({"python3", "-c",
                         "import sys, xml.etree.ElementTree as T\n"
                         "names = [e.get('name') for e in T.parse(sys.argv[1]).iter() if e.get('name')]\n"
                         "assert 'A\\nB\\tC\\r\\nD' in names, names",
                         path},
                        &output))
        << output;
    std::string raw = saved;
    const std::string escaped = "A&#10;B&#9;C&#13;&#10;D";
    // Puts the raw characters back where the references stood. A standard XML reader would turn
    // them into spaces, but this loader has to give back the same name for both forms.
    raw.replace(raw.find(escaped), escaped.size(), name);
    for (const std::string& bytes : {saved, raw}) {
        TTessarlineGame root;
        root.ClearAllObjects();
        ASSERT_TRUE(Load(root, bytes, 0));
        EXPECT_EQ(DiffRoots(source, root), "") << (bytes == raw ? "raw" : "escaped");
    }
}

TEST_F(XmlLoading, ChunkedTextReadsTheSameWithOrWithoutTrailer) {
    // The cut at a third of the bytes may fall in the middle of a tag. That does no harm as long
    // as the chunks are joined before they are parsed.
    std::string a = text.substr(0, text.size() / 3), b = text.substr(text.size() / 3);
    // Data may end with the trailer or simply after the last chunk. In the third form, reading has
    // to stop at the trailer, since what follows is no valid chunk.
    const std::string forms[] = {Chunk(a) + Chunk(b) + kTrailer, Chunk(a) + Chunk(b),
                                 Chunk(a) + Chunk(b) + kTrailer + "garbage that is never read"};
    for (const std::string& bytes : forms) {
        TTessarlineGame root;
        root.ClearAllObjects();
        ASSERT_TRUE(Load(root, bytes, kEntryChunked));
        EXPECT_EQ(DiffRoots(source, root), "");
    }
}

TEST_F(XmlLoading, ScrambledWholeTextAndScrambledChunks) {
    wxString password(L"pw");
    TMemoryBuffer whole;
    whole.Append(text.data(), text.size());
    // Without chunks the key runs over the text from its first byte to its last.
    whole.Scramble(password);
    TTessarlineGame a;
    a.ClearAllObjects();
    ASSERT_TRUE(Load(a, std::string(reinterpret_cast<const char*>(whole.GetData()), whole.GetSize()),
                     kEntryScrambled, 2, password));
    EXPECT_EQ(DiffRoots(source, a), "");

    std::string packed = Deflate(text);
    TMemoryBuffer chunk;
    chunk.Append(packed.data(), packed.size());
    // In a chunk the compressed bytes are scrambled, while the header in front stays readable. The
    // loader therefore has to unscramble before it inflates.
    chunk.Scramble(password);
    std::string bytes = BigEndian32(uint32_t(text.size())) + BigEndian32(uint32_t(packed.size())) +
                        std::string(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetSize()) +
                        kTrailer;
    TTessarlineGame b;
    b.ClearAllObjects();
    ASSERT_TRUE(Load(b, bytes, kEntryChunked | kEntryScrambled, 2, password));
    EXPECT_EQ(DiffRoots(source, b), "");
}

TEST_F(XmlLoading, DamagedChunkedFilesFailWithTheirMessage) {
    // Each case stops at a different check: the missing data, a header of 3 bytes where 8 are
    // needed, the size limit, the length of the data, inflating, and finally the parser. The chunk
    // over the limit has one byte of data, so its message shows that the limit is checked before
    // the data is read. The cut one keeps 40 bytes, 8 of header and 32 of the stream.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "Failed to read buffer of project file. File is empty."},
        {"three bytes of a header", Chunk(text) + "abc", "Invalid chunk, file is corrupt."},
        {"compressed chunk one byte over the limit", BigEndian32(10) + BigEndian32(2097153) + "x",
         "Invalid chunk size, compressed chunk size is 2097153, maximum chunk size is 2097152. File is "
         "corrupt."},
        {"cut inside the chunk data", Chunk(text).substr(0, 40),
         "Invalid chunk size, expected chunk size is"},
        {"chunk that does not inflate", BigEndian32(100) + BigEndian32(4) + "abcd",
         "Failed to uncompress buffer of project file. File is corrupt."},
        {"chunk claiming a huge text", BigEndian32(0x7FFFFFFF) + BigEndian32(4) + "abcd", "File is corrupt."},
        {"not XML", Chunk("hello <"), "Failed to read buffer of project file. File is corrupt. Error:"},
    };
    for (const auto& c : cases) {
        TTessarlineGame root;
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(Load(root, c.bytes, kEntryChunked)) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
    }
}

// Chunks that inflate far beyond their stored size are read only up to the
// limit of one load: a small damaged file cannot take all memory and time.
TEST_F(XmlLoading, ChunkedTextBeyondTheLoadLimitIsRefused) {
    // The limit holds for the whole process, so the old value is kept here and put back at the
    // end.
    const uint64_t limit = GetXmlProjectTextLimit();
    EXPECT_GE(limit, uint64_t{1} << 30) << "generous unless the program sets another";
    const std::string spaces(1 << 20, ' '); // trailing white space of the document
    // Leaves room for exactly two chunks of spaces. With two, the total equals the limit and
    // loads; the third goes 1 MiB over and is refused. A chunk of 1 MiB of spaces takes about a
    // kilobyte in the file.
    SetXmlProjectTextLimit(text.size() + 2 * spaces.size());
    for (int extra : {2, 3}) {
        std::string bytes = Chunk(text);
        for (int i = 0; i < extra; ++i)
            bytes += Chunk(spaces);
        TTessarlineGame root;
        root.ClearAllObjects();
        LogCapture log;
        // The limit itself is still allowed. A check that refused equality would fail in the round
        // with two chunks.
        EXPECT_EQ(Load(root, bytes, kEntryChunked), extra == 2) << extra;
        EXPECT_EQ(log.Contains("the most one load reads. File is refused."), extra == 3) << log.Text();
    }
    SetXmlProjectTextLimit(limit);
}

TEST_F(XmlLoading, ChunkAtTheCompressedSizeLimitLoads) {
    // The stored bytes of a chunk are its zlib stream; what follows the end
    // of the stream within the chunk is not inflated, so padding brings the
    // chunk to exactly the largest size a reader takes.
    std::string packed = Deflate(text);
    // The padding counts in the stored length but not in the plain one, so the header still gives
    // the length of the text alone. One byte more would be the refused case of the damaged files
    // above.
    packed.resize(kXmlChunkMaxCompressed, '\0');
    std::string bytes =
        BigEndian32(uint32_t(text.size())) + BigEndian32(kXmlChunkMaxCompressed) + packed + kTrailer;
    TTessarlineGame root;
    root.ClearAllObjects();
    EXPECT_TRUE(Load(root, bytes, kEntryChunked));
    EXPECT_EQ(DiffRoots(source, root), "");
}

// A document with the expected result of its load. The message is a part of the log text, or null
// where no message is checked.
struct DocumentCase {
    const char* name;
    std::string document;
    bool ok;
    const char* message;
};

TEST_F(XmlLoading, DocumentProblemsAreReportedAndFailTheLoad) {
    const std::string head = "<?xml version=\"1.0\"?>\r\n";
    // 300 levels with as many closing tags, so the document is well formed and depth is its one
    // problem.
    std::string deep = head + "<TessarlineAdventure version=\"209\">";
    for (int i = 0; i < 300; ++i)
        deep += "<Game>";
    for (int i = 0; i < 300; ++i)
        deep += "</Game>";
    deep += "</TessarlineAdventure>";
    // The cases differ from a loadable document in one point each: the root's name, its version,
    // an unknown element, a table number that does not match the table's name, depth, or a
    // repeated id. Version 210 is just one above the supported 209. The last case is a root
    // without content, which has to load.
    const DocumentCase cases[] = {
        {"savegame root where a project is expected", head + "<SaveGame version=\"209\"/>", false,
         "Error reading project file. Expected tag TessarlineAdventure but found SaveGame"},
        {"root without version", head + "<TessarlineAdventure><Game/></TessarlineAdventure>", false,
         "Error reading project file. Missing file version."},
        {"data newer than this program",
         head + "<TessarlineAdventure version=\"210\"><Game/></TessarlineAdventure>", false,
         "newer than the supported version 209"},
        {"unknown element", head + "<TessarlineAdventure version=\"209\"><Bogus/></TessarlineAdventure>",
         false, "Error reading project file. Found unknown tag: Bogus."},
        {"wrong table index",
         head + "<TessarlineAdventure version=\"209\"><Scenes newId=\"0\" versionedId=\"-1\" tableId=\"5\"/>"
                "</TessarlineAdventure>",
         false, "Table Scenes has invalid identifier. Expected identifier 4 but found 5."},
        {"nesting far deeper than the format", deep, false, "nested too deeply"},
        {"one object id twice",
         head + "<TessarlineAdventure version=\"209\"><Values newId=\"0\" versionedId=\"-1\" tableId=\"20\">"
                "<Value name=\"a\" id=\"4\" order=\"0\" lastModified=\"0\"/>"
                "<Value name=\"b\" id=\"4\" order=\"1\" lastModified=\"0\"/></Values></TessarlineAdventure>",
         false, "Object 4 appears twice in table Values."},
        {"empty project", head + "<TessarlineAdventure version=\"209\"/>", true, nullptr},
    };
    for (const DocumentCase& c : cases) {
        TTessarlineGame root;
        LogCapture log;
        EXPECT_EQ(Load(root, c.document, 0), c.ok) << c.name;
        if (c.message) EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
    }
}

TEST_F(XmlLoading, NamesInTheirNumberForm) {
    // "T13" is "id" and "T12" is "name"; an int-list entry needs the literal "int".
    std::string doc = "<?xml version=\"1.0\"?>\r\n<TessarlineAdventure version=\"209\">"
                      "<Values newId=\"9\" versionedId=\"-1\" tableId=\"20\">"
                      "<Value T12=\"Score\" T13=\"7\" order=\"1\" lastModified=\"2\"/>"
                      "</Values></TessarlineAdventure>";
    TTessarlineGame root;
    ASSERT_TRUE(Load(root, doc, 0));
    // Object 7 of table 20. Finding it shows that T13 was read as the id, and the name below does
    // the same for T12.
    TTessarlineObject* value = root.FindObject(TObjectId(7, 20));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->GetName().c_str(), "Score");
}

// The digits of an integer field end at the first other character.
TEST_F(XmlLoading, IntegerFieldsEndAtTheFirstCharacterThatIsNoDigit) {
    // Text without digits, "-" alone included, counts as 0 and does not fail the load.
    // "4294967295" goes beyond the signed range and wraps in 32 bits: 2 to the power of 32, less
    // 1, is -1.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"42", 42}, {"-7", -7}, {"", 0}, {"R1", 0}, {"12abc", 12}, {"-", 0}, {"4294967295", -1}};
    for (const auto& c : cases) {
        std::string doc = "<?xml version=\"1.0\"?>\r\n<TessarlineAdventure version=\"209\">"
                          "<Values newId=\"9\" versionedId=\"-1\" tableId=\"20\">"
                          "<Value name=\"n\" id=\"7\" order=\"1\" lastModified=\"2\" ValueInt=\"" +
                          std::string(c.text) + "\"/></Values></TessarlineAdventure>";
        TTessarlineGame root;
        ASSERT_TRUE(Load(root, doc, 0)) << c.text;
        // The pointer is wrapped in a reference, which offers the typed field access.
        EXPECT_EQ(TTesObjRef(root.FindObject(TObjectId(7, 20))).GetInt(xn::ValueInt), c.value) << c.text;
    }
}

TEST_F(XmlLoading, TwoPassesReadLoadingsFirstAndTheRestFromTheKeptTree) {
    TTessarlineGame root;
    root.ClearAllObjects();
    // Pass 0 parses the file, reads the first part and keeps the tree for later. The default of 2
    // in the other tests does the whole work in one call.
    ASSERT_TRUE(Load(root, text, 0, 0));
    EXPECT_TRUE(HasKeptXmlTree());
    // Table 21 is already filled after the first pass, while table 4, the scenes, is still empty.
    EXPECT_GT(root.GetObjectCount(21), 0);
    EXPECT_EQ(root.GetObjectCount(4), 0) << "scenes wait for the second pass";
    // Not opened at all: the second pass works from the kept tree and needs no file. The version
    // pointer may be null as well.
    TKedFile unused;
    ASSERT_TRUE(LoadProjectXml(&root, unused, wxString(), 100, 1, nullptr, nullptr, nullptr, 44));
    // The second pass releases the tree, so it can be run once per first pass.
    EXPECT_FALSE(HasKeptXmlTree());
    EXPECT_EQ(DiffRoots(source, root), "");
}

TEST_F(XmlLoading, SecondPassReportsAProblemInTheRestOfTheTree) {
    // The first pass reads only the game and "Loadings"; the damaged table
    // is met by the second, which must not report success.
    const std::string doc =
        "<?xml version=\"1.0\"?>\r\n<TessarlineAdventure version=\"209\">"
        "<Values newId=\"0\" versionedId=\"-1\" tableId=\"20\">"
        "<Value name=\"a\" id=\"4\" order=\"0\" lastModified=\"0\"/>"
        "<Value name=\"b\" id=\"4\" order=\"1\" lastModified=\"0\"/></Values></TessarlineAdventure>";
    TTessarlineGame root;
    // Succeeds although the document is damaged, because the table with the repeated id is not
    // looked at yet.
    ASSERT_TRUE(Load(root, doc, 0, 0));
    LogCapture log;
    TKedFile unused;
    EXPECT_FALSE(LoadProjectXml(&root, unused, wxString(), 100, 1, nullptr, nullptr, nullptr, 44));
    EXPECT_TRUE(log.Contains("Object 4 appears twice in table Values.")) << log.Text();
    // The tree is dropped after a failure too, so it cannot be picked up by a later load.
    EXPECT_FALSE(HasKeptXmlTree());
}

TEST_F(XmlLoading, SecondPassWithoutAFirstFails) {
    TTessarlineGame root;
    TKedFile unused;
    LogCapture log;
    // Relies on no tree being left over from another test. The call after it uses a pass number
    // that does not exist and has to fail in the same way.
    EXPECT_FALSE(LoadProjectXml(&root, unused, wxString(), 100, 1, nullptr, nullptr, nullptr, 44));
    EXPECT_FALSE(LoadProjectXml(&root, unused, wxString(), 100, 7, nullptr, nullptr, nullptr, 44));
}

TEST_F(XmlLoading, ClipboardText) {
    TTessarlineGame root;
    // Empty text counts as a success with nothing to load, whereas text that is not XML fails and
    // reports where the parser stopped.
    EXPECT_TRUE(LoadFromClipboardXml(&root, wxString()));
    LogCapture log;
    EXPECT_FALSE(LoadFromClipboardXml(&root, wxString(L"hello")));
    EXPECT_TRUE(log.Contains("Failed to read buffer from clipboard. Error: ")) << log.Text();
    EXPECT_TRUE(log.Contains("Position: 0")) << log.Text();
    // The complete project text also passes through the clipboard, and gives the same tree as a
    // load from a file.
    TTessarlineGame pasted;
    pasted.ClearAllObjects();
    EXPECT_TRUE(LoadFromClipboardXml(&pasted, Wx(text)));
    EXPECT_EQ(DiffRoots(source, pasted), "");
}

TEST_F(XmlLoading, FailedProjectLoadLeavesTheRootAsItWas) {
    std::string path = folder.Path("broken.ked");
    // Cut the document in the middle: some objects were read before the parser failed.
    WriteBytes(path, text.substr(0, text.size() / 2));
    TTessarlineGame root;
    // Filled differently from the source, so objects left over from the broken file would stand
    // out.
    FillRoot(root, 2);
    root.SetFileName(wxString(L"previous.ked"));
    // Taken after the file name is set and before the load, to compare the whole root with its
    // earlier state. A failed load that had replaced even a part of it would show in Diff.
    const RootImage before(root);
    LogCapture log;
    EXPECT_FALSE(LoadProject(&root, Wx(path), wxString(), 0, 2, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Failed to load ked file broken"));
    EXPECT_EQ(before.Diff(root), "");
}

TEST_F(XmlLoading, LoadsOfDifferentOldVersionsIntoOneRootKeepTheBlocksInStep) {
    TTessarlineGame root;
    // The versions jump up and down, and the root is not cleared between them. Anything one load
    // leaves behind in the root would meet the next, which may need a different set of
    // conversions.
    for (const char* version : {"150", "40", "208", "99", "1", "209", "130"}) {
        std::string doc = text;
        // Replaces the 13 characters of version="209" in the root tag. The rest stays in the
        // current form, which is why the test checks success and not the contents.
        doc.replace(doc.find("version=\"209\""), 13, std::string("version=\"") + version + "\"");
        WriteBytes(folder.Path("old.ked"), doc);
        EXPECT_TRUE(LoadProject(&root, folder.WxPath("old.ked"), wxString(), 0, 2, nullptr, nullptr, nullptr))
            << version;
    }
}

TEST_F(XmlLoading, MissingFileFailsQuietly) {
    TTessarlineGame root;
    EXPECT_FALSE(
        LoadProject(&root, Wx(folder.Path("none.ked")), wxString(), 0, 2, nullptr, nullptr, nullptr));
}

} // namespace

namespace {

// Covers the three results of loading a whole file: a document the caller has to delete, null for
// a file that is missing, and an exception for malformed text.
TEST(XmlDocumentFile, WholeFileParseForDefinitionFiles) {
    TempFolder folder;
    // The three bytes in front are a UTF-8 byte order mark, which has to be skipped before the
    // first tag.
    WriteBytes(folder.Path("ok.xml"), "\xEF\xBB\xBF<actions><action name=\"walk\"/></actions>");
    std::unique_ptr<TXmlFileDocument> doc(LoadXmlDocument(folder.Path("ok.xml").c_str()));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->first_node("actions"), nullptr);
    EXPECT_STREQ(doc->first_node()->first_node()->first_attribute("name")->value(), "walk");

    EXPECT_EQ(LoadXmlDocument(folder.Path("missing.xml").c_str()), nullptr);

    WriteBytes(folder.Path("bad.xml"), "<actions><action></actions>");
    try {
        // The delete matters only if the call returns after all; then the test fails on the next
        // statement without leaking the document.
        delete LoadXmlDocument(folder.Path("bad.xml").c_str());
        ADD_FAILURE() << "a malformed file must raise the parse error";
    } catch (const TXmlParseError& e) {
        EXPECT_FALSE(e.description.empty());
        // The closing tag that does not match lies behind the start of the text, so a position of
        // 0 would mean it was not filled in.
        EXPECT_GT(e.position, 0);
    }
}

// Repeats the opening text, puts the inner text in the middle and repeats the closing text: depth
// 2 with <a> and </a> gives <a><a></a></a>. With an empty closing text and complete elements as
// the opening one, it gives siblings instead of nesting.
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// The nesting bound is checked by a pass of its own before the parser, which
// recurses once per level. The pass must find every tag end (a '>' inside a
// quoted value is none, whichever quote and wherever the value lies in the
// blocks the pass reads at once) and must not count what is no element.
TEST(XmlDocumentDepth, NestingBeyondTheBoundIsRefusedAndNothingElseIs) {
    // A start tag of 77 characters with both kinds of quotes, so its end lies far from its
    // beginning.
    const std::string padded =
        "<a name=\"" + std::string(37, 'x') + "\" note='" + std::string(21, 'y') + "'>";
    // Most of the deep cases are one level beyond the bound. If a "/>" inside a value were taken
    // for the end of an empty element, that level would not be counted and the text would pass.
    // The cases that are not deep work the other way round: twice the bound of siblings, comments
    // or CDATA sections would be refused if they were counted as levels.
    const struct {
        const char* name;
        std::string text;
        bool deep;
    } cases[] = {
        {"at the bound", Nested(kXmlMaxDepth, "<a>", "</a>"), false},
        {"one beyond", Nested(kXmlMaxDepth + 1, "<a>", "</a>"), true},
        {"long start tags", Nested(kXmlMaxDepth + 1, padded, "</a>"), true},
        {"'/>' in a double-quoted value", Nested(kXmlMaxDepth + 1, "<a x=\"/>\">", "</a>"), true},
        {"'/>' in a single-quoted value", Nested(kXmlMaxDepth + 1, "<a x='/>'>", "</a>"), true},
        {"quotes of the other kind in a value", Nested(kXmlMaxDepth + 1, "<a x=\"'/>\">", "</a>"), true},
        {"'>' and '/>' in values between others",
         Nested(kXmlMaxDepth + 1, "<a v=\"1\" x=\">\" y=\"/>\" z=\"\">", "</a>"), true},
        {"both quotes after a '>' in a value",
         Nested(kXmlMaxDepth + 1, "<a x=\">\" y='\"/>' z=\"'\">", "</a>"), true},
        {"a value across a block's edge",
         Nested(kXmlMaxDepth + 1, "<a x=\"" + std::string(14, 'x') + "/>\">", "</a>"), true},
        {"empty elements with '>' and '/>' in values",
         "<r>" + Nested(kXmlMaxDepth * 2, "<a x=\"/>\" y=\">\" z='>'/>", "") + "</r>", false},
        {"empty elements", "<r>" + Nested(kXmlMaxDepth * 2, "<a x=\">\"/>", "") + "</r>", false},
        {"comments, CDATA and instructions",
         "<r>" + Nested(kXmlMaxDepth * 2, "<!-- <a> --><![CDATA[<a>]]><?p <a>?>", "") + "</r>", false},
    };
    for (const auto& c : cases) {
        // A copy of its own, because the parser gets a pointer through which it may write. No
        // length is passed, so the zero at the end of the string marks the end of the text.
        // Declared before the document, it also outlives it.
        std::string text = c.text;
        TXmlDocument doc;
        TXmlParseError error;
        bool parsed = ParseXmlText(doc, text.data(), error);
        EXPECT_EQ(parsed, !c.deep) << c.name << ": " << error.description;
        // Checked in both directions: the deep cases must fail for this reason and no other, and
        // the rest must not carry this message.
        EXPECT_EQ(error.description == "elements nested too deeply", c.deep) << c.name;
    }
}

} // namespace
