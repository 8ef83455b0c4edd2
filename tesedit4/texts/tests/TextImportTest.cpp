// Translations read back from PO and CSV files: what each line sets, which
// files are refused before anything changes, and round trips through the
// exporters with texts that need escaping.

#include "TextProjectFixture.h"

#include "texts/TextExporterCSV.h"
#include "texts/TextExporterPO.h"
#include "texts/TextImport.h"

#include <chrono>

using namespace texttest;

namespace {

// Adds to the shared project what these tests need: PO headers, id lists, and one call that writes
// a file and imports it. Each test starts from the texts said (English and German), narrated
// (English only) and answer (both).
class TextImportTest : public TextProjectTest {
protected:
    std::string PoHeader(const std::string& language, int32_t id) const {
        return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=utf-8\\n\"\n\n"
               "# active language: English, id:" +
               std::to_string(Id(english)) + "\n# translation language: " + language + ", id:" + std::to_string(id) +
               "\n\n";
    }
    // Returns the number of messages or rows taken over, or -1 for a refused file. The name's
    // extension picks the format. The translation is always imported, the source language only
    // with original set, and its speech files only when speech is set as well.
    int32_t ImportFile(const std::string& name, const std::string& bytes, bool original = false,
                       bool speech = true) {
        WriteBytes(dir / name, bytes);
        return ImportTexts(root, Path(name), original, original && speech, true, speech);
    }
    std::string Ids(std::initializer_list<TTesObjRef> texts) const {
        std::string list;
        for (const TTesObjRef& text : texts)
            list += (list.empty() ? "" : ",") + std::to_string(Id(text));
        return list;
    }
    // Searches all that was logged since the test began. Nothing here empties the capture between
    // the cases of a table, so each case needs a message that no earlier case has logged.
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }
};

// One message lists three texts, two of them without a German entry, so the import has to create
// entries as well as replace one. The file also mixes line ends, indents a continued string and
// stops without a final line break. The msgctxt line holds "id:1" too, which must not be taken for
// an id list.
TEST_F(TextImportTest, PoMessageGoesToEveryListedTextAndCountsOnce) {
    TTesObjRef fresh = Text(greeting, xn::DialogPartText, "Hi", "");
    const std::string po = PoHeader("German", Id(german)) + "#: id:" + Ids({said, narrated, fresh}) +
                           "\n#: translated speech file:de/said.ogg\nmsgctxt \"id:1, x\"\r\nmsgid \"x\"\n"
                           "msgstr \"Erst \"\n\"und \\\"dann\\\"\"\n   \"\\n\\tzuletzt \\q\"\n\n"
                           "#: id:" +
                           Ids({answer}) + "\nmsgstr \"\"";
    // The result counts messages, not texts: three texts change through one message, and the empty
    // one for the answer adds nothing.
    EXPECT_EQ(ImportFile("in.po", po), 1);
    for (const TTesObjRef& text : {said, narrated, fresh}) {
        // The three quoted pieces are joined without anything between them. \" \n and \t are
        // turned into their characters, while the unknown \q keeps its backslash.
        EXPECT_EQ(Entry(text, german), "Erst und \"dann\"\n\tzuletzt \\q") << Id(text);
        EXPECT_EQ(Entry(text, german, true), "de/said.ogg");
    }
    EXPECT_EQ(Entry(answer, german), "Hallo")
        << "an empty message at the end of the file is not translated yet";
    EXPECT_EQ(Entry(said, english), "It is locked.") << "the source language stays";
    EXPECT_TRUE(root.IsModified());
}

// As gettext reads a PO: a message not translated yet and a fuzzy guess keep
// the translation the project has, and neither counts.
TEST_F(TextImportTest, PoEmptyAndFuzzyMessagesKeepTheTranslation) {
    SetEntry(narrated, german, "Es war einmal.");
    // Four messages that must all be passed over: an empty one, a fuzzy one flagged before its
    // ids, one flagged after them among other flags, and an empty one spread over two strings.
    const std::string po =
        PoHeader("German", Id(german)) + "#: id:" + Ids({said}) + "\nmsgid \"x\"\nmsgstr \"\"\n\n" +
        "#, fuzzy\n#: id:" + Ids({answer}) + "\nmsgstr \"FUZZY-GUESS\"\n\n" + "#: id:" + Ids({narrated}) +
        "\n#, fuzzy, c-format\nmsgstr \"FUZZY-TOO\"\n\n" + "#: id:" + Ids({said}) + "\nmsgstr \"\"\n\"\"\n\n";
    const std::string translated =
        "#: id:" + Ids({said}) + "\nmsgstr \"Zu.\"\n\n#: id:" + Ids({answer}) + "\nmsgstr \"Tag\"\n";
    // Six messages are read and only the last two count. They name the same texts as skipped ones
    // before them, so a skipped message must leave no state behind for the next.
    EXPECT_EQ(ImportFile("in.po", po + translated), 2);
    EXPECT_EQ(Entry(said, german), "Zu.");
    EXPECT_EQ(Entry(answer, german), "Tag") << "the fuzzy flag ends with its message";
    EXPECT_EQ(Entry(narrated, german), "Es war einmal.") << "a flag after the ids marks the message too";
    // Without the translated part nothing is taken over, and the wording from the import before
    // survives the empty messages for the same text.
    EXPECT_EQ(ImportFile("in.po", po), 0);
    EXPECT_EQ(Entry(said, german), "Zu.");
}

TEST_F(TextImportTest, PoSpeechFilesChangeOnlyWhenAskedAndGiven) {
    SetEntry(said, german, "Es ist zu.", "de/old.ogg");
    const std::string po = PoHeader("German", Id(german)) + "#: id:" + Ids({said}) +
                           "\n#: translated speech file:de/new.ogg\nmsgstr \"Zu.\"\n\n#: id:" + Ids({answer}) +
                           "\nmsgstr \"Tag\"\n";
    struct Case {
        bool speech;
        std::string saidSpeech;
    };
    // The order of the cases matters, because the speech file of said is set once before the loop:
    // the run that must leave de/old.ogg alone has to come before the one that replaces it.
    for (const Case& c : {Case{false, "de/old.ogg"}, Case{true, "de/new.ogg"}}) {
        // Set again for each case, or the second run would find "Tag" already there from the
        // first.
        SetEntry(answer, german, "Hallo", "de/hallo.ogg");
        EXPECT_EQ(ImportFile("in.po", po, false, c.speech), 2);
        EXPECT_EQ(Entry(said, german, true), c.saidSpeech) << c.speech;
        EXPECT_EQ(Entry(answer, german, true), "de/hallo.ogg") << "a message without a speech comment";
        EXPECT_EQ(Entry(answer, german), "Tag");
    }
}

TEST_F(TextImportTest, PoLanguageIsFoundByIdAndARenamedOneIsWarned) {
    // The id is that of the German language while the name is another, so only a lookup by id
    // finds it.
    const std::string po = PoHeader("Deutsch", Id(german)) + "#: id:" + Ids({said}) + "\nmsgstr \"Zu.\"\n";
    EXPECT_EQ(ImportFile("in.po", po), 1);
    EXPECT_EQ(Entry(said, german), "Zu.");
    // The first name is the one in the file, the second the one in the project. The project's name
    // wins and the language is not renamed.
    EXPECT_TRUE(Logged("Language name of translation language changed from 'Deutsch' to 'German'."));
    EXPECT_EQ(german.GetName().c_str(), std::string("German"));
}

TEST_F(TextImportTest, PoFilesRefusedBeforeAnythingChanges) {
    const std::string entry = "#: id:" + Ids({said}) + "\nmsgstr \"Zu.\"\n";
    struct Case {
        std::string file;
        int32_t result;
        std::string logged;
    };
    // A bad language comment gives -1, yet the bare entry and the empty file give 0 without an
    // expected message. After ten blank lines the same entry is an error. The last three hold
    // bytes that are never valid UTF-8: ff and fe, an overlong slash (c0 af) and a surrogate (ed
    // a0 80). In the second of them the bad bytes follow a good message, so the check must reach
    // the end of the file before any text is written.
    const Case cases[] = {
        {PoHeader("French", 99) + entry, -1,
         "Could not find translation language 'French' with id 99 in this game."},
        {"# translation language: German\n" + entry, -1,
         "There is no id for translation language in line 1."},
        {"# translation language: German, id:2x\n" + entry, -1, "Failed to convert language id in line 1."},
        {entry, 0, ""},
        {"", 0, ""},
        {std::string(10, '\n') + entry, -1,
         "The file has translated messages but no translation language comment."},
        {PoHeader("German", Id(german)) + "#: id:" + Ids({said}) + "\nmsgstr \"Zu \xff\xfe\"\n", -1,
         "Invalid UTF-8 in line 9."},
        {PoHeader("German", Id(german)) + "#: id:" + Ids({said}) + "\nmsgstr \"Zu.\"\n# \xc0\xaf\n", -1,
         "Invalid UTF-8 in line 10."},
        {PoHeader("German", Id(german)) + "\xed\xa0\x80\n#: id:" + Ids({said}) + "\nmsgstr \"Zu.\"\n", -1,
         "Invalid UTF-8 in line 8."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since building the project may have set it; afterwards the flag
        // speaks for this import alone.
        root.SetModified(false);
        EXPECT_EQ(ImportFile("in.po", c.file), c.result) << c.file;
        EXPECT_EQ(Entry(said, german), "Es ist zu.") << c.file;
        EXPECT_FALSE(root.IsModified());
        if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // Called directly because ImportFile would create the file first.
    EXPECT_EQ(ImportTexts(root, Path("none.po"), false, false, true, true), -1);
    EXPECT_TRUE(Logged("Failed to open file " + File("none.po")));
    // The content would do for a PO file, so the extension alone decides the refusal.
    EXPECT_EQ(ImportFile("in.txt", entry), -1);
    EXPECT_TRUE(Logged("Invalid file extension. 'txt' is not supported for text import."));
}

TEST_F(TextImportTest, PoWarningsSkipOnlyTheirLineOrMessage) {
    const std::string po = PoHeader("German", Id(german)) + "#: id:" + Ids({said}) + ",x\nmsgstr Zu.\n\n#: id:" +
                           Ids({answer}) + "\nmsgstr \"Tag\"\n";
    EXPECT_EQ(ImportFile("in.po", po), 1);
    EXPECT_EQ(Entry(said, german), "Es ist zu.");
    EXPECT_EQ(Entry(answer, german), "Tag");
    EXPECT_TRUE(Logged("Failed to convert id in line 8."));
    // The warning quotes the id list as the file has it, the bad part included.
    EXPECT_TRUE(Logged("Invalid translated message for text id: " + Ids({said}) + ",x (line 9)."));
}

TEST_F(TextImportTest, PoRoundTripGivesEscapedTextsBack) {
    const std::string tricky = "Quote \" and back\\slash\\n,\nnext line\tand \\\" both";
    SetEntry(said, german, tricky);
    SetEntry(narrated, german, "\"");
    TextExporterPO po;
    po.Export(root, Path("texts.po"), english, german, true, false, kSpeechAll, L';');
    // The German wordings are emptied after the export, so what is found later can only come from
    // the file.
    SetEntry(said, german, "");
    SetEntry(narrated, german, "");
    EXPECT_GT(ImportTexts(root, Path("texts.po"), false, false, true, true), 0);
    EXPECT_EQ(Entry(said, german), tricky);
    EXPECT_EQ(Entry(narrated, german), "\"");
    EXPECT_EQ(Entry(answer, german), "Hallo");
}

TEST_F(TextImportTest, CsvHeaderGivesDelimiterQuoteColumnsAndLanguages) {
    const std::string ids = "(original language:" + std::to_string(Id(english)) +
                            ", translation language:" + std::to_string(Id(german)) + ")";
    const std::string saidId = std::to_string(Id(said));
    struct Case {
        std::string name;
        std::string file;
    };
    // Three layouts with the same content. The first has a byte order mark, double quotes and
    // semicolons. The second has single quotes and tabs, so its double quotes are plain
    // characters, and an upper-case extension. The third has an unquoted header, another column
    // order and no line break at the end. The Id cell holds a comma in each, which must not pass
    // for the delimiter.
    const Case cases[] = {
        {"in.csv", "\xEF\xBB\xBF\"Id " + ids + "\";\"Context\";\"Original text\";\"Translated text\";\"Comments\"\n" +
                       saidId + ";\"c\";\"Locked; shut\";\"Zu \"\"ja\"\"\";\n"},
        {"in.CSV", "'Id " + ids + "'\t'Original text'\t'Translated text'\n" + saidId +
                       "\t'Locked; shut'\t'Zu \"ja\"'\n"},
        {"in.csv", "Id " + ids + ";Comments;Original text;Translated text;\n" + saidId +
                       ";;\"Locked; shut\";\"Zu \"\"ja\"\""},
    };
    for (const Case& c : cases) {
        // Both entries go back to the fixture's wording, so each file has to write them itself.
        SetEntry(said, english, "It is locked.");
        SetEntry(said, german, "Es ist zu.");
        // Both languages are written from the row, but it counts once.
        EXPECT_EQ(ImportFile(c.name, c.file, true, false), 1) << c.file;
        EXPECT_EQ(Entry(said, english), "Locked; shut") << c.file;
        EXPECT_EQ(Entry(said, german), "Zu \"ja\"") << c.file;
    }
}

TEST_F(TextImportTest, CsvRowsWithoutAnIdOrColumnsWriteNothing) {
    // Left without a closing delimiter and line break so that each file below can add its own
    // columns.
    const std::string header = "\"Id (original language:" + std::to_string(Id(english)) +
                               ", translation language:" + std::to_string(Id(german)) + ")\";\"Original text\"";
    // Only the translation is asked for, and the file has no translated
    // column: the rows are read and nothing is written.
    WriteBytes(dir / "in.csv", header + ";\n" + std::to_string(Id(said)) + ";\"Neu\";\n");
    EXPECT_EQ(ImportTexts(root, Path("in.csv"), false, false, true, true), 0);
    EXPECT_EQ(Entry(said, english), "It is locked.");
    // An unquoted empty id is -1, warned about; the row still counts.
    WriteBytes(dir / "in.csv", header + ";\"Translated text\";\n;\"A\";\"B\";\n\n");
    // The blank line at the end neither counts nor stops the import.
    EXPECT_EQ(ImportTexts(root, Path("in.csv"), false, false, true, true), 1);
    EXPECT_TRUE(Logged("Invalid id for message \"B\" (line 2)."));
}

TEST_F(TextImportTest, CsvFilesRefusedBeforeAnythingChanges) {
    const std::string row = std::to_string(Id(said)) + ";\"Neu\";\n";
    struct Case {
        std::string file;
        std::string logged;
    };
    // The first header is nothing but quote pairs and a byte order mark, so no character is left
    // once they are removed. The others lack a delimiter, a translation language in the Id cell,
    // or a language the project knows. An empty CSV file gives -1, unlike an empty PO file, and
    // its case expects no particular message.
    const Case cases[] = {
        {"\"\"''\xEF\xBB\xBF\n" + row, "contains invalid header row (no characters)"},
        {"\"Id (original language:1, translation language:2)\"\n" + row, "contains no field delimiter"},
        {"\"Id (original language:1)\";\"Translated text\";\n" + row,
         "There is no Id column which contains the original language and the translation language id."},
        {"\"Id (original language:1, translation language:77)\";\"Translated text\";\n" + row,
         "Could not find language with id 77 in this game."},
        {"", ""},
    };
    for (const Case& c : cases) {
        root.SetModified(false);
        EXPECT_EQ(ImportFile("in.csv", c.file), -1) << c.file;
        EXPECT_EQ(Entry(said, german), "Es ist zu.");
        EXPECT_FALSE(root.IsModified()) << c.file;
        if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
}

TEST_F(TextImportTest, CsvRoundTripThroughPythonsWriterKeepsQuotesAndSeparators) {
    SetEntry(said, english, "Say \"hi\", then; go");
    TextExporterCSV csv;
    csv.Export(root, Path("texts.csv"), english, german, true, false, kSpeechAll, L',');
    // A translator's tool rewrites the file: Python's reader and writer, with
    // one translation changed.
    const std::string script = "import csv,sys\n"
                               "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')))\n"
                               "for row in rows:\n"
                               "    if row[2] == 'Say \"hi\", then; go': row[4] = 'Sag \"hallo\", dann; geh'\n"
                               "w = csv.writer(open(sys.argv[1], 'w', newline='', encoding='utf-8'), "
                               "quoting=csv.QUOTE_ALL, lineterminator='\\n')\n"
                               "w.writerows(rows)\n";
    std::string output;
    // Python reads all rows before it opens the same path for writing, which empties the file. It
    // drops a byte order mark, puts every cell in quotes and ends lines with \n alone. If the tool
    // fails, the checks below would say nothing about the import, so the test stops here.
    ASSERT_TRUE(RunTool({"python3", "-c", script, File("texts.csv")}, &output)) << output;
    // The header row does not count. The three are said, answer and the narrator's text, which
    // counts although it has no German wording.
    EXPECT_EQ(ImportTexts(root, Path("texts.csv"), false, false, true, false), 3);
    EXPECT_EQ(Entry(said, german), "Sag \"hallo\", dann; geh");
    EXPECT_EQ(Entry(answer, german), "Hallo");
}

// The clean-up as the import did it before it was one pass: each pair
// erased in place, the search going on where it was.
std::string ErasedInPlace(std::string text) {
    // The order shows in the result. "''" loses its single quotes first and then the double pair
    // that this brings together, so nothing remains. '""' ends as '' because the pass for single
    // quotes is already over. The search goes on at the gap and not before it, so a mark that
    // closes up around an erased one stays.
    for (const std::string part : {"''", "\"\"", "\xEF\xBB\xBF"})
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
            text.erase(at, part.size());
    return text;
}

TEST(CleanedCsvHeader, RemovesWhatTheErasingInPlaceRemoved) {
    // The two nested cases pin the order of the passes and the split byte order mark pins where
    // the search resumes. In the last one 37 single quotes leave one and 20 double quotes leave
    // none, which gives 'x'.
    const std::string cases[] = {"",
                                 "''",
                                 "'''",
                                 "\"''\"",
                                 "'\"\"'",
                                 "\xEF\xBB\xEF\xBB\xBF\xBF",
                                 "a''b\"\"\"c",
                                 std::string(37, '\'') + "x" + std::string(20, '"') + "'"};
    for (const std::string& text : cases)
        EXPECT_EQ(CleanedCsvHeader(text), ErasedInPlace(text)) << text;
    // Runs of every length across the eight-byte steps, among other bytes.
    uint32_t seed = 161;
    // Quotes are listed more than once to make pairs and longer runs frequent. The bytes of the
    // mark come singly, so whole and broken marks both occur.
    const char alphabet[] = {'\'', '\'', '\'', '"', '"', '\xEF', '\xBB', '\xBF', 'a', ';'};
    // Lengths go from 0 to 96, and 2000 rounds reach each of them at least 20 times. The fixed
    // start value makes a failure come back the same way.
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (size_t i = 0, size = round % 97; i < size; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The upper half of the number is used because the low bits of such a generator repeat
            // after a short period.
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        ASSERT_EQ(CleanedCsvHeader(text), ErasedInPlace(text)) << text;
    }
}

// Erasing in place took 39 s for half a MiB of them.
TEST_F(TextImportTest, CsvHeaderOfMegabytesOfPairsIsRefusedAtOnce) {
    // 4194304 quotes are 2097152 pairs. Erasing them one at a time would move the rest of the
    // string each time, so the cost would grow with the square of the length.
    const std::string file = std::string(4 << 20, '\'') + "\n" + std::to_string(Id(said)) + ";\"Neu\";\n";
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(ImportFile("in.csv", file), -1);
    // The time includes writing the file, and the steady clock ignores changes of the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_TRUE(Logged("contains invalid header row (no characters)"));
}

// A quote is kept and its follower skipped, so a doubled quote becomes one. A quote at the very
// end has no follower and simply stays, as in the last case.
TEST(UnquoteCsvField, EachQuoteDropsTheCharacterAfterIt) {
    EXPECT_EQ(UnquoteCsvField("a\"\"b\"\"", '"'), "a\"b\"");
    EXPECT_EQ(UnquoteCsvField("it''s", '\''), "it's");
    EXPECT_EQ(UnquoteCsvField("end\"", '"'), "end\"");
}

} // namespace
