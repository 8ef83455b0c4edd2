// The PO and CSV exports: which texts go into which file, the exact lines
// the importers rely on, and files that gettext's own checker and Python's
// CSV reader accept.

#include "TextProjectFixture.h"

#include "texts/TextExporterCSV.h"
#include "texts/TextExporterPO.h"
#include "texts/TextExporterRtf.h"

#include <vector>

#include "datalayer/ProjectOrder.h"

using namespace texttest;

namespace {

// Runs the PO and CSV exporters over the fixture's project and compares the files with exact
// lines, with whole files and with what msgfmt and Python's csv module make of them. Each test
// changes the shared project first, then exports into the fixture's folder and reads the bytes
// back. The number an export returns and the texts it writes are checked apart, because a text can
// be counted and still be left out of the file. The RTF exporter appears only where a file cannot
// be created.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // Moves on by one character, not by the length of the part, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class TextExportTest : public TextProjectTest {
protected:
    // The defaults give one file with texts of either speech state. With single off, perScene
    // chooses between files per scene and files per character. The result is the count of texts,
    // or -1 if a file could not be created.
    int32_t Export(TextExporter& exporter, const std::string& name, bool single = true, bool perScene = false,
                   int32_t filter = kSpeechAll, wchar_t separator = L';') {
        return exporter.Export(root, Path(name), english, german, single, perScene, filter, separator);
    }
    // Returns the raw bytes, so that \r\n and \n stay distinct in the comparisons. The count is
    // dropped here; tests that need it call Export themselves.
    std::string ExportPo(const std::string& name = "texts.po", bool single = true, int32_t filter = kSpeechAll) {
        TextExporterPO po;
        Export(po, name, single, false, filter);
        return ReadBytes(dir / name);
    }
    // gettext's checker on the file; its complaints for a failure message.
    static void ExpectMsgfmtAccepts(const std::string& path) {
        std::string output;
        // Only the verdict matters, so the compiled catalogue goes to /dev/null. With --check,
        // msgfmt also tests the header and whether source and translation agree on a break at
        // their ends.
        EXPECT_TRUE(RunTool({"msgfmt", "--check", "-o", "/dev/null", path}, &output)) << output;
    }
    // The rows Python's CSV reader sees, one line per row, fields joined by |.
    static std::string PythonCsvRows(const std::string& path, char separator) {
        std::string output;
        // newline='' leaves the line ends to the csv module, and utf-8-sig takes the byte order
        // mark off, which would otherwise stick to the first field. The field count leads each
        // printed row, so a separator that escaped its quotes shows up as a number other than 7.
        const std::string script = "import csv,sys\n"
                                   "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                   "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                                   "        print(len(row), '|'.join(row))\n";
        EXPECT_TRUE(RunTool({"python3", "-c", script, path, std::string(1, separator)}, &output)) << output;
        return output;
    }
};

TEST_F(TextExportTest, PoFileHasTheHeaderTheImportReadsAndOneEntryPerText) {
    const std::string po = ExportPo();
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: \\n\"\n\"POT-Creation-Date: \\n\"\n"
                               "\"PO-Revision-Date: \\n\"\n\"Last-Translator: \\n\"\n\"Language-Team: \\n\"\n"
                               "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=utf-8\\n\"\n"
                               "\"Content-Transfer-Encoding: 8bit\\n\"\n\n\n"
                               "# ATTENTION! do not modify the comments (lines starting with '#')\n"
                               "# because this information is needed for the text import in the Tessarline "
                               "Editor.\n# IMPORTANT: use utf-8 encoding when modifying this file.\n# \n"
                               "# active language: English, id:" +
                               std::to_string(Id(english)) + "\n\n\n# translation language: German, id:" +
                               std::to_string(Id(german)) + "\n\n\n";
    // Compares the start of the file only. The language ids come from the project, so the header
    // is built from them and not written out.
    EXPECT_EQ(po.substr(0, header.size()), header);
    const std::string id = std::to_string(Id(said));
    // The context line ends in \r\n, while the lines around it end in \n. The id is there twice:
    // in the comment, which can list several texts, and in the context, which names one. The path
    // runs from the scene over the object and the action to the speaker.
    EXPECT_NE(po.find("#: id:" + id + "\nmsgctxt \"id:" + id +
                      ", Hall: Door: Look: Anna\"\r\nmsgid \"It is locked.\"\nmsgstr \"Es ist zu.\"\n\n"),
              std::string::npos)
        << po;
    // A dialog text has no scene, so its path starts with the character, followed by the dialog
    // and the part.
    EXPECT_NE(po.find("msgctxt \"id:" + std::to_string(Id(answer)) + ", Anna: Talk: Greeting\"\r\n"), std::string::npos);
    EXPECT_NE(po.find("msgid \"Long ago...\"\nmsgstr \"\"\n"), std::string::npos) << "an empty translation";
    ExpectMsgfmtAccepts(File("texts.po"));
}

TEST_F(TextExportTest, SpeechFileCommentsAndSpeechOnlyTexts) {
    SetEntry(said, english, "It is locked.", "speech/said.ogg");
    SetEntry(narrated, english, "", "speech/narrated.ogg");
    SetEntry(answer, german, "Hallo", "speech/hallo.ogg");
    const std::string po = ExportPo();
    EXPECT_NE(po.find("#:   original speech file:speech/said.ogg\n#: translated speech file:\nmsgctxt"),
              std::string::npos);
    // The "#: id:" at the end of the searched string is the point of the check: the next text's
    // comment follows at once, so no msgctxt or msgid was written for this one.
    EXPECT_NE(po.find("#: id:" + std::to_string(Id(narrated)) +
                      "\n#:   original speech file:speech/narrated.ogg\n#: translated speech file:\n#: id:"),
              std::string::npos)
        << "a speech file without wording is written as comments only\n"
        << po;
    // Both comment lines are written as soon as one language has a speech file; the other one then
    // stays empty after its colon.
    EXPECT_NE(po.find("#:   original speech file:\n#: translated speech file:speech/hallo.ogg\n"), std::string::npos);
    ExpectMsgfmtAccepts(File("texts.po"));
}

TEST_F(TextExportTest, TextsWithOneWordingShareTheEntryOfTheFirst) {
    // Make a text whose id starts with the digits of the answer's id and put
    // it first in project order: the group's list then starts with the longer
    // id, which a prefix test would take for the answer's own.
    const int32_t answerId = Id(answer);
    // Uses up ids until the next one is ten times the answer's. With answer id 8 the loop ends
    // once text 79 exists, and the next text gets 80. These fillers have no parent, so the walk
    // through the project does not reach them and they stay out of the file.
    while (Id(root.CreateObject(eTexts, TTesObjRef(), -1, true)) + 1 < answerId * 10) {
    }
    TTesObjRef first = PartText(look, 23, anna, "Hello there", "");
    // The rest proves nothing unless the new id really starts with the answer's digits, so a
    // change in how ids are given out must stop the test here.
    ASSERT_EQ(Id(first), answerId * 10);
    const std::string po = ExportPo();
    // The list follows the project order and not the size of the ids: "80,8" for answer id 8. The
    // entry takes its context from the first id of the list.
    const std::string list = std::to_string(Id(first)) + "," + std::to_string(answerId);
    EXPECT_EQ(Occurrences(po, "msgid \"Hello there\""), 1) << po;
    EXPECT_NE(po.find("#: id:" + list + "\nmsgctxt \"id:" + std::to_string(Id(first)) + ","), std::string::npos)
        << po;
    ExpectMsgfmtAccepts(File("texts.po"));
}

TEST_F(TextExportTest, QuotesBackslashesAndBreaksAreEscapedForGettext) {
    door.SetName(TUtf8String::FromCStr("Door \"A\""));
    // gettext wants a translation to end in a break when the source does.
    SetEntry(said, english, "She said \"no\"\\\nthen\tleft.\r");
    const std::string po = ExportPo();
    // Names from the project end up inside the quoted context, so they need the same escaping as
    // the texts.
    EXPECT_NE(po.find("Hall: Door \\\"A\\\": Look: Anna\"\r\n"), std::string::npos) << po;
    // The quotes get a backslash, the backslash is doubled, and the break and the tab become \n
    // and \t. The \r is dropped, so this source does not end in a break and still matches its
    // German text, which has none.
    EXPECT_NE(po.find("msgid \"She said \\\"no\\\"\\\\\\nthen\\tleft.\"\n"), std::string::npos) << po;
    ExpectMsgfmtAccepts(File("texts.po"));
}

TEST_F(TextExportTest, PerCharacterFilesSplitTheTextsBySpeaker) {
    TTesObjRef cube = Make(eCharacters, "Cube");
    TTesObjRef objects = PartText(look, 155, TTesObjRef(), "A plain door.", "");
    TTesObjRef cubeSays = PartText(look, 23, cube, "Beep.", "");
    TTesObjRef objectName = Text(door, xn::ObjectName, "Door", "Tür");
    TextExporterPO po;
    // The narrator's and the objects' texts are in two files each, and so
    // are the dialog part's own two (empty) lines: in no file but the
    // current character's.
    EXPECT_EQ(Export(po, "texts.po", false), 11);
    struct Case {
        std::string file;
        std::vector<TTesObjRef> in;
    };
    // The lists hold 1, 1, 1, 2, 1 and 3 texts. These nine and the dialog part's two empty lines
    // make up the 11 counted above.
    const Case cases[] = {
        {"texts_narrator.po", {narrated}},
        {"texts_objects.po", {objects}},
        {"texts.po", {objectName}},
        {"texts_character_Anna.po", {said, answer}},
        {"texts_character_Cube.po", {cubeSays}},
        {"texts_current_character.po", {narrated, objects, objectName}},
    };
    const TTesObjRef all[] = {said, narrated, answer, objects, cubeSays, objectName};
    for (const Case& c : cases) {
        const std::string text = ReadBytes(dir / c.file);
        for (const TTesObjRef& t : all) {
            // Looks for every text in every file, so a text in the wrong file fails just like a
            // missing one. The comma after the id keeps 1 from matching 11. A context names only
            // the first text of a shared wording, so the wordings in this test must stay different
            // from each other.
            const bool expected = std::find(c.in.begin(), c.in.end(), t) != c.in.end();
            EXPECT_EQ(text.find("msgctxt \"id:" + std::to_string(Id(t)) + ",") != std::string::npos, expected)
                << c.file << " text " << Id(t);
        }
        ExpectMsgfmtAccepts(File(c.file));
    }
}

TEST_F(TextExportTest, PerSceneFilesTakeTheSceneNameInsideTheOutputFolder) {
    TTesObjRef other = Make(eScenes, "../../escape/Hall", Game(), xn::GameSceneLinks);
    TTesObjRef start = Make(eActions, "Start", other, xn::SceneActions);
    TTesObjRef there = PartText(start, 71, TTesObjRef(), "Elsewhere.", "");
    TextExporterPO po;
    // Counts the two texts of the hall and the one of the other scene. The dialog texts are in
    // neither file.
    EXPECT_EQ(Export(po, "texts.po", false, true), 3);
    const std::string hallFile = ReadBytes(dir / "Hall.po");
    EXPECT_NE(hallFile.find("It is locked."), std::string::npos);
    EXPECT_EQ(hallFile.find("Hello there"), std::string::npos) << "a dialog text has no scene";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // The order of a directory iterator is not specified, so the names are sorted before they are
    // compared. The full list also shows that no texts.po is written beside the scene files and
    // that both slashes of the name were replaced.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".._.._escape_Hall.po", "Hall.po"}));
    EXPECT_NE(ReadBytes(dir / ".._.._escape_Hall.po").find("Elsewhere."), std::string::npos);
    (void)there;
}

TEST_F(TextExportTest, SpeechFilterAndDisabledPartsChooseWhatIsWrittenNotWhatIsCounted) {
    SetEntry(said, english, "It is locked.", "speech/said.ogg");
    // The switch is on the action part that owns the text, not on the text itself.
    said.GetParent().SetBool(xn::ActionPartDisabled, true, kSetAlways);
    // A text without a parent is in the table, but no walk from the project's root leads to it.
    // This is what sets the two counts apart.
    TTesObjRef unreached = root.CreateObject(eTexts, TTesObjRef(), -1, true);
    SetEntry(unreached, english, "Nowhere.");
    // Every text the walk lists counts (with the dialog part's two empty
    // lines); filter 3 takes the whole table.
    TObjectVector listed, table;
    GetObjectsInProjectOrder(root, eTexts, listed, true);
    root.GetObjects(eTexts, table, false);
    const auto reached = static_cast<int32_t>(listed.size());
    struct Case {
        int32_t filter;
        int32_t count;
        std::vector<std::string> written;
    };
    // The disabled line is the only text with a speech file, so the filter for texts with speech
    // writes none of them and yet returns the full count. The last filter goes through the table
    // and so finds the text without a parent as well.
    const Case cases[] = {
        {kSpeechAll, reached, {"Long ago...", "Hello there"}},
        {kSpeechWithout, reached, {"Long ago...", "Hello there"}},
        {kSpeechWith, reached, {}},
        {kSpeechAllWithEmpty, static_cast<int32_t>(table.size()), {"Long ago...", "Hello there", "Nowhere."}},
    };
    // The fixture's three texts and the two empty lines of the dialog part. A text added to the
    // fixture changes this number.
    EXPECT_EQ(reached, 5);
    for (const Case& c : cases) {
        TextExporterCSV csv;
        EXPECT_EQ(Export(csv, "texts.csv", true, false, c.filter), c.count) << c.filter;
        // Each filter writes to the same name, so a wording left over from the round before would
        // show up here.
        const std::string text = ReadBytes(dir / "texts.csv");
        EXPECT_EQ(text.find("It is locked."), std::string::npos) << "a disabled part's text, filter " << c.filter;
        for (const char* wording : {"Long ago...", "Hello there", "Nowhere."}) {
            const bool expected = std::find(c.written.begin(), c.written.end(), wording) != c.written.end();
            EXPECT_EQ(text.find(wording) != std::string::npos, expected) << wording << ", filter " << c.filter;
        }
    }
}

TEST_F(TextExportTest, CsvRowsAreQuotedOnOneLineAndReadBackByPython) {
    SetEntry(narrated, english, "Line one\nline \"two\"\r;end");
    TextExporterCSV csv;
    EXPECT_EQ(Export(csv, "texts.csv"), 5) << "the dialog part's two empty lines count, unwritten";
    const std::string text = ReadBytes(dir / "texts.csv");
    // The file starts with the UTF-8 byte order mark, which tells spreadsheet programs the
    // encoding.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\"Id (original language:" + std::to_string(Id(english)) +
                        ", translation language:" + std::to_string(Id(german)) +
                        ")\";\"Context\";\"Original text (English)\";\"Original speech file (English)\";"
                        "\"Translated text (German)\";\"Translated speech file (German)\";\"Comments\"\n"),
              std::string::npos);
    // The id is a bare number and the other filled columns are quoted. The last separator opens
    // the empty comments column, so a row has seven fields like the heading.
    EXPECT_NE(text.find("\n" + std::to_string(Id(said)) + ";\"Hall: Door: Look: Anna\";\"It is locked.\";\"\";"
                                                          "\"Es ist zu.\";\"\";\n"),
              std::string::npos)
        << text;
    // The break becomes <br/>, which keeps the row on one line, the quotes are doubled and the \r
    // is dropped. The semicolon may stay as it is because the field is quoted.
    EXPECT_NE(text.find(";\"Line one<br/>line \"\"two\"\";end\";"), std::string::npos) << text;
    const std::string rows = PythonCsvRows(File("texts.csv"), ';');
    EXPECT_NE(rows.find("7 " + std::to_string(Id(said)) + "|Hall: Door: Look: Anna|It is locked.||Es ist zu.||\n"),
              std::string::npos)
        << rows;
    // Four bars follow the wording: its speech file, the translation, the translated speech file
    // and the comments are all empty.
    EXPECT_NE(rows.find("|Line one<br/>line \"two\";end||||\n"), std::string::npos) << rows;
    // A row is counted by the line break before its "7 ". The first row has none before it, so it
    // is added on its own.
    EXPECT_EQ(Occurrences(rows, "\n7 ") + (rows.rfind("7 ", 0) == 0 ? 1 : 0), 4) << "header and three rows";
}

// A missing folder fails the export in every mode, so that the editor's box
// says so instead of counting the texts it could not write.
TEST_F(TextExportTest, AFileThatCannotBeCreatedFailsTheExport) {
    struct Case {
        bool single, perScene;
        std::string logged;
    };
    // One case for each way to split: a single file, a file per scene and a file per speaker. The
    // logged name is that of a file the mode tries to create, which in the last two differs from
    // the name passed in.
    const Case cases[] = {
        {true, false, "missing/texts.po"},
        {false, true, "missing/Hall.po"},
        {false, false, "missing/texts_narrator.po"},
    };
    for (const Case& c : cases) {
        TextExporterPO po;
        EXPECT_EQ(Export(po, "missing/texts.po", c.single, c.perScene), -1) << c.logged;
        // The log may still hold the messages of earlier rounds. The three names differ, so an old
        // message cannot satisfy a later case.
        EXPECT_NE(log.Text().find("Could not create file '" + File(c.logged) + "' for exporting texts."),
                  std::string::npos)
            << log.Text();
        // The exporter must report the missing folder and not create it.
        EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    }
    TextExporterRtf rtf;
    EXPECT_EQ(rtf.Export(root, Path("missing/script.rtf"), english, TTesObjRef(), TTesObjRef(), kSpeechAll,
                         false, true),
              -1);
    EXPECT_NE(
        log.Text().find("Could not create file '" + File("missing/Hall.rtf") + "' for exporting texts."),
        std::string::npos)
        << log.Text();
}

} // namespace

// The whole PO file, byte for byte, for texts that need every escape, share a
// wording, have only a speech file or nothing, or belong to a disabled part:
// the file the import and translators' tools have always been given.
TEST_F(TextExportTest, PoFileIsByteForByteTheSameForEveryKindOfText) {
    SetEntry(said, english, "She said \"no\"\\\nthen\tleft.\r", "speech/said.ogg");
    SetEntry(said, german, "Sie sagte \"nein\"\r\n", "speech/sagte.ogg");
    // The expected files hold fixed ids, and the texts made from here on get 9 to 14 in this
    // order. Moving, adding or removing one of these lines, or a text in the fixture, changes the
    // numbers below.
    TTesObjRef again = PartText(look, 23, anna, "Hello there", "Hallo");
    TTesObjRef third = PartText(look, 71, TTesObjRef(), "Hello there", "");
    TTesObjRef speechOnly = PartText(look, 71, TTesObjRef(), "", "");
    SetEntry(speechOnly, english, "", "speech/sigh.ogg");
    TTesObjRef translatedSpeechOnly = PartText(look, 71, TTesObjRef(), "", "");
    SetEntry(translatedSpeechOnly, german, "", "speech/seufz.ogg");
    TTesObjRef silent = PartText(look, 71, TTesObjRef(), "", "");
    // This text has wording in both languages, so only the switch on its part keeps it out. Its
    // id, 14, is in none of the expected files.
    TTesObjRef disabled = PartText(look, 23, anna, "Never \"said\".", "Nie.");
    disabled.GetParent().SetBool(xn::ActionPartDisabled, true, kSetAlways);
    (void)again, (void)third, (void)silent;
    // Written out in full, ids included, and not taken from the project as in the header test
    // above, so that a changed byte cannot slip through on both sides.
    const std::string header =
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: \\n\"\n"
        "\"POT-Creation-Date: \\n\"\n"
        "\"PO-Revision-Date: \\n\"\n"
        "\"Last-Translator: \\n\"\n"
        "\"Language-Team: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\n"
        "\n"
        "# ATTENTION! do not modify the comments (lines starting with '#')\n"
        "# because this information is needed for the text import in the Tessarline Editor.\n"
        "# IMPORTANT: use utf-8 encoding when modifying this file.\n"
        "# \n"
        "# active language: English, id:1\n"
        "\n"
        "\n"
        "# translation language: German, id:2\n"
        "\n"
        "\n";
    struct Case {
        int32_t filter;
        std::string entries;
    };
    // The first filter follows the project: the texts of the look action come first, so the shared
    // wording is listed as 9,10,8. The filter with empty texts follows the ids, so the same group
    // is 8,9,10 and takes its context from 8. It also writes entries for texts without wording,
    // such as 0 and 13, with no id comment above them. The speech filter goes by the original
    // language: 3 and 11 pass, while 12, which has a German speech file only, does not.
    const Case cases[] = {
        {kSpeechAll, "#: id:3\n"
                     "#:   original speech file:speech/said.ogg\n"
                     "#: translated speech file:speech/sagte.ogg\n"
                     "msgctxt \"id:3, Hall: Door: Look: Anna\"\r\n"
                     "msgid \"She said \\\"no\\\"\\\\\\nthen\\tleft.\"\n"
                     "msgstr \"Sie sagte \\\"nein\\\"\\n\"\n"
                     "\n"
                     "#: id:9,10,8\n"
                     "msgctxt \"id:9, Hall: Door: Look: Anna\"\r\n"
                     "msgid \"Hello there\"\n"
                     "msgstr \"Hallo\"\n"
                     "\n"
                     "#: id:11\n"
                     "#:   original speech file:speech/sigh.ogg\n"
                     "#: translated speech file:\n"
                     "#: id:12,13,5,7\n"
                     "#:   original speech file:\n"
                     "#: translated speech file:speech/seufz.ogg\n"
                     "#: id:4\n"
                     "msgctxt \"id:4, Hall: Start\"\r\n"
                     "msgid \"Long ago...\"\n"
                     "msgstr \"\"\n"
                     "\n"},
        {kSpeechAllWithEmpty, "msgctxt \"id:0, Anna\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "msgctxt \"id:1, Hall\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "msgctxt \"id:2, Hall: Door\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "#: id:3\n"
                              "#:   original speech file:speech/said.ogg\n"
                              "#: translated speech file:speech/sagte.ogg\n"
                              "msgctxt \"id:3, Hall: Door: Look: Anna\"\r\n"
                              "msgid \"She said \\\"no\\\"\\\\\\nthen\\tleft.\"\n"
                              "msgstr \"Sie sagte \\\"nein\\\"\\n\"\n"
                              "\n"
                              "#: id:4\n"
                              "msgctxt \"id:4, Hall: Start\"\r\n"
                              "msgid \"Long ago...\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "msgctxt \"id:5, Anna: Talk: Greeting\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "msgctxt \"id:7, Anna: Talk: Greeting\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "#: id:8,9,10\n"
                              "msgctxt \"id:8, Anna: Talk: Greeting\"\r\n"
                              "msgid \"Hello there\"\n"
                              "msgstr \"Hallo\"\n"
                              "\n"
                              "#: id:11\n"
                              "#:   original speech file:speech/sigh.ogg\n"
                              "#: translated speech file:\n"
                              "msgctxt \"id:11, Hall: Door: Look\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"
                              "msgctxt \"id:13, Hall: Door: Look\"\r\n"
                              "msgid \"\"\n"
                              "msgstr \"\"\n"
                              "\n"},
        {kSpeechWith, "#: id:3\n"
                      "#:   original speech file:speech/said.ogg\n"
                      "#: translated speech file:speech/sagte.ogg\n"
                      "msgctxt \"id:3, Hall: Door: Look: Anna\"\r\n"
                      "msgid \"She said \\\"no\\\"\\\\\\nthen\\tleft.\"\n"
                      "msgstr \"Sie sagte \\\"nein\\\"\\n\"\n"
                      "\n"
                      "#: id:11\n"
                      "#:   original speech file:speech/sigh.ogg\n"
                      "#: translated speech file:\n"},
    };
    for (const Case& c : cases) {
        const std::string po = ExportPo("texts.po", true, c.filter);
        // Compares the whole file, so an extra blank line or a changed line end fails too. The
        // header is the same for each filter.
        EXPECT_EQ(po, header + c.entries) << "filter " << c.filter;
    }
}
