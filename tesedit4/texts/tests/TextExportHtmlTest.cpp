// The HTML proof-reading pages: the index links the pages of one export, a
// row per text, malformed pause and voice tags flagged, every name and text
// escaped, and pages that libxml2's HTML parser and Python's read cleanly.

#include "TextProjectFixture.h"

#include "texts/TextExporterHtml.h"

using namespace texttest;

namespace {

// Pages are checked in two ways: the raw bytes show the exact escaping, and two outside parsers
// show what a reader gets from it. The tests therefore need xmllint and python3 on the machine.
class TextExportHtmlTest : public TextProjectTest {
protected:
    int32_t Export(bool single) {
        TextExporterHtml html;
        return html.Export(root, Path("texts.html"), english, german, single, false, kSpeechAll, L';');
    }
    static void ExpectXmllintQuiet(const std::string& path) {
        std::string output;
        // Success alone is not enough, since a parser can print complaints about a page and still
        // finish normally. The output must be empty as well.
        EXPECT_TRUE(RunTool({"xmllint", "--html", "--noout", path}, &output)) << output;
        EXPECT_EQ(output, "") << path;
    }
    // The text of every table cell and link, one a line, as Python's parser
    // sees them.
    static std::string PythonCells(const std::string& path) {
        // A link's target is printed when its tag opens, so it comes before the link's text. Line
        // breaks at the ends of a cell are stripped, and repr shows inner ones as \n, which keeps
        // each cell on one line. Character references arrive decoded.
        const std::string script = "import html.parser,sys\n"
                                   "class P(html.parser.HTMLParser):\n"
                                   "    cell = None\n"
                                   "    def handle_starttag(self, tag, attrs):\n"
                                   "        if tag in ('td', 'a', 'th'): self.cell = ''\n"
                                   "        if tag == 'a': print('href=' + dict(attrs)['href'])\n"
                                   "    def handle_data(self, data):\n"
                                   "        if self.cell is not None: self.cell += data\n"
                                   "    def handle_endtag(self, tag):\n"
                                   "        if tag in ('td', 'a', 'th') and self.cell is not None:\n"
                                   "            print(repr(self.cell.strip('\\n'))); self.cell = None\n"
                                   "P(convert_charrefs=True).feed(open(sys.argv[1], encoding='utf-8').read())\n";
        std::string output;
        EXPECT_TRUE(RunTool({"python3", "-c", script, path}, &output)) << output;
        return output;
    }
};

TEST_F(TextExportHtmlTest, IndexLinksTheGeneralPageAndWithCharactersTheirPages) {
    anna.SetName(TUtf8String::FromCStr("Anna & \"Bo\""));
    EXPECT_EQ(Export(false), 6) << "the narration counts in two files";
    const std::string index = ReadBytes(dir / "index.html");
    // Searching backwards from position 0 can match just at the very start, so this tests how the
    // page begins.
    EXPECT_EQ(index.rfind("<html>\n<!-- File created with Tessarline (", 0), 0u);
    ExpectXmllintQuiet(File("index.html"));
    EXPECT_EQ(PythonCells(File("index.html")),
              "href=texts.html\n'ExportTextsGeneralTexts'\n"
              "href=texts_current_character.html\n'ExportTextsCurrentCharacter'\n"
              "href=texts_character_Anna & \"Bo\".html\n'Anna & \"Bo\"'\n");
    const std::string annaPage = File("texts_character_Anna & \"Bo\".html");
    // The outer pair of quotes is put around the name by the page and the inner pair belongs to
    // the name itself, hence two &quot; in a row at the end.
    EXPECT_NE(ReadBytes(annaPage).find("<h2>ExportTextsExportAll - &quot;Anna &amp; &quot;Bo&quot;&quot;</h2>\n"),
              std::string::npos);
    ExpectXmllintQuiet(annaPage);

    // The second export writes to the same folder, so the index must be replaced as a whole for
    // the character rows to vanish.
    Export(true);
    EXPECT_EQ(PythonCells(File("index.html")), "href=texts.html\n'ExportTextsGeneralTexts'\n")
        << "a single file has only the general row";
}

TEST_F(TextExportHtmlTest, IndexOfAProjectWithoutCharactersHasNoCurrentCharacterRow) {
    anna.DeleteObject();
    // This still asks for a file per character, so the row is missing because of the deleted
    // character and not because of the single-file mode.
    Export(false);
    EXPECT_EQ(ReadBytes(dir / "index.html").find("ExportTextsCurrentCharacter"), std::string::npos);
}

TEST_F(TextExportHtmlTest, RowsHoldIdTextSpeechFileAndATagWarning) {
    SetEntry(said, english, "Wait<p500ms> & \"see\"\nnext <b>line</b>", "speech/a&b.ogg");
    SetEntry(narrated, english, "Broken <px tag");
    Export(true);
    const std::string page = ReadBytes(dir / "texts.html");
    // The line break inside the text stays a plain line break in the page. The pause tag is well
    // formed, so the warning cell is empty, whereas the broken tag in the other text fills it.
    EXPECT_NE(page.find("<td>" + std::to_string(Id(said)) +
                        "</td>\n<td>Wait&lt;p500ms&gt; &amp; &quot;see&quot;\nnext &lt;b&gt;line&lt;/b&gt;</td>\n"
                        "<td>speech/a&amp;b.ogg</td>\n<td class=\"attention\">\n</td>\n</tr>\n"),
              std::string::npos)
        << page;
    ExpectXmllintQuiet(File("texts.html"));
    const std::string cells = PythonCells(File("texts.html"));
    EXPECT_NE(cells.find("'" + std::to_string(Id(said)) +
                         "'\n'Wait<p500ms> & \"see\"\\nnext <b>line</b>'\n'speech/a&b.ogg'\n''\n"),
              std::string::npos)
        << cells;
    EXPECT_NE(cells.find("'Broken <px tag'\n''\n'ExportTextsTagProblem'\n"), std::string::npos) << cells;
}

TEST(HtmlTagCheck, PauseAndVoiceTagsMustBeWellFormed) {
    struct Case {
        const char* text;
        bool good;
    };
    // After <p the check accepts nothing, t, a, or a number with s or ms; <v needs an equals sign
    // and a closing bracket. Other tags and a lone < inside the text pass, but a < as the last
    // character fails.
    const Case cases[] = {
        {"plain", true},         {"a<p>b", true},       {"a<p12s>b", true},    {"<p300ms>", true},
        {"<pt><pa>", true},      {"<v=score> x", true}, {"<vs=x>", true},      {"<b>bold</b>", true},
        {"a < b", true},         {"ends <", false},     {"<px>", false},       {"<p", false},
        {"<p12x>", false},       {"<vx>", false},       {"<v=never closed", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasWellFormedTags(c.text), c.good) << c.text;
}

} // namespace
