// The speech-file import: which names match a text, where the created file
// goes and under which name, what is copied, what counts as failed, and that
// the scan itself leaves the texts alone until its result is applied.

#include "TextProjectFixture.h"

#include "platform/wxFileName.h"
#include "texts/SpeechImport.h"

#include <set>

using namespace texttest;

namespace {

// Tests run with the project folder as working directory, because the import folder "speech" is
// relative and paths stored in the texts are expected relative to that directory. The choices
// start with German as target and English as reference, and a test changes just the ones it is
// about.
class SpeechImportTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        // The working directory belongs to the whole process, so it is saved before the change and
        // put back first thing in TearDown. Otherwise later tests would start inside this test's
        // project folder.
        previous = GetCwd();
        project = dir / "game";
        std::filesystem::create_directories(project / "speech");
        SetWorkingDirectory(wxString::FromStdString(project.string()));
        choices.importDirectory = L"speech";
        choices.targetLanguage = L"German";
        choices.referenceLanguage = L"English";
    }
    void TearDown() override {
        SetWorkingDirectory(previous);
        TextProjectTest::TearDown();
    }
    // Writes a file below the project folder and creates its parent folders first. The default
    // bytes are the same for .mp3, .ogg and .wav names, so a match rests on the name and not on
    // valid audio data.
    void Audio(const std::string& relative, const std::string& bytes = "RIFF-audio") {
        std::filesystem::create_directories((project / relative).parent_path());
        WriteBytes(project / relative, bytes);
    }
    // Does the scan and the applying in one go, as most tests need just the end state. A test that
    // looks at the texts between the two steps has to call both functions itself.
    TSpeechImportResult Run() {
        TSpeechImportResult result = CollectSpeechImports(root, choices, GetCwd());
        ApplySpeechImports(root, result.assignments);
        return result;
    }
    // The true makes Entry return the speech file's path of the German entry; without it Entry
    // returns the text.
    std::string Speech(const TTesObjRef& text) const { return Entry(text, german, true); }
    std::string Ids(const TTesObjRef& text) const { return std::to_string(Id(text)); }

    wxString previous;
    std::filesystem::path project;
    TSpeechImportChoices choices;
};

TEST_F(SpeechImportTest, NamesCarryingATextsIdAtTheChosenEndMatchIt) {
    const std::string id = Ids(said);
    struct Case {
        std::string file;
        TSpeechIdPosition position;
        int32_t imported, failed;
    };
    // Imported and failed both 0 means the file was passed over. A number that no text has is a
    // failure, as with 987654, but 99999999999 lies above the int32_t maximum of 2147483647 and is
    // passed over as if it were no id. Leading zeros and an upper-case extension do not hinder a
    // match.
    const Case cases[] = {
        {"comment_" + id + ".mp3", TSpeechIdPosition::End, 1, 0},
        {"comment_" + id + ".mp3", TSpeechIdPosition::Beginning, 0, 0},
        {id + "_comment.mp3", TSpeechIdPosition::Beginning, 1, 0},
        {id + "_comment.mp3", TSpeechIdPosition::End, 0, 0},
        {"comment_00" + id + ".OGG", TSpeechIdPosition::End, 1, 0},
        {"comment.mp3", TSpeechIdPosition::End, 0, 0},
        {"notes_" + id + ".txt", TSpeechIdPosition::End, 0, 0},
        {id + ".flac", TSpeechIdPosition::End, 0, 0},
        {"line_99999999999.wav", TSpeechIdPosition::End, 0, 0},
        {"comment_987654.mp3", TSpeechIdPosition::End, 0, 1},
    };
    for (const Case& c : cases) {
        // The folder and the German entry are reset for each case. If the first case's file
        // stayed, the fifth case, which also looks at the end of the name, would count 2 imports
        // instead of 1, and an old path would hide a case that assigns nothing.
        std::filesystem::remove_all(project / "speech");
        Audio("speech/" + c.file);
        SetEntry(said, german, "Es ist zu.", "");
        choices.idPosition = c.position;
        const TSpeechImportResult result = Run();
        EXPECT_EQ(result.imported, c.imported) << c.file;
        EXPECT_EQ(result.failed, c.failed) << c.file;
        EXPECT_EQ(Speech(said), c.imported == 1 ? "speech/" + c.file : "") << c.file;
    }
    // The message comes from the last case and names both the file and the id read from it. The
    // case holds as long as no text of the fixture gets the id 987654.
    EXPECT_NE(
        log.Text().find("Failed to import text 'comment_987654.mp3' (id: 987654) because text object could "
                        "not be found."),
        std::string::npos);
}

TEST_F(SpeechImportTest, KeptDirectoryAndNameAssignTheFileWhereItIsAndAPrefixCopiesBesideIt) {
    const std::string name = "comment_" + Ids(said) + ".mp3";
    Audio("speech/" + name, "voice");
    TSpeechImportResult result = Run();
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(Speech(said), "speech/" + name);
    // The empty braces are the end iterator, so the distance is the number of entries in the
    // folder. A copy made next to the source would give 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project / "speech"), {}), 1)
        << "nothing copied";

    // With a prefix the target name differs from the source name, so the file has to be copied.
    // The copy ends with the id as well, so a third run here would match two files.
    choices.prefix = L"en_";
    result = Run();
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(Speech(said), "speech/en_" + name);
    EXPECT_EQ(ReadBytes(project / "speech" / ("en_" + name)), "voice");
}

TEST_F(SpeechImportTest, TheReferenceLanguagesFileGivesDirectoryAndNameWithAReplacedFolder) {
    // No file is created at this reference path. Its folder and name are just the pattern for the
    // target: speech/deutsch/comment03.mp3 becomes speech/english/comment03.mp3. The folder
    // speech/english does not exist beforehand either, so the import must create it before
    // copying.
    SetEntry(said, english, "It is locked.", "speech/deutsch/comment03.mp3");
    Audio("speech/comment_" + Ids(said) + ".mp3", "take two");
    choices.directoryMode = TSpeechDirectoryMode::Reference;
    choices.nameMode = TSpeechNameMode::Reference;
    choices.replaceDirectory = L"deutsch";
    choices.replacement = L"english";
    const TSpeechImportResult result = Run();
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(Speech(said), "speech/english/comment03.mp3");
    EXPECT_EQ(ReadBytes(project / "speech/english/comment03.mp3"), "take two");
}

// The target path is worked out from the import folder, the file name, the reference path and the
// choices. None of the files named here is created, so the expected values do not depend on the
// disk.
TEST_F(SpeechImportTest, TargetPathRulesOfTheModes) {
    struct Case {
        TSpeechDirectoryMode directory;
        TSpeechNameMode name;
        const wchar_t *target, *prefix, *suffix, *replace, *with;
        bool preview;
        const char* expected;
    };
    // In Keep mode the preview shows the bare name, while the real path has the folder in front.
    // An empty target folder means the project folder itself. Replacing a folder by nothing
    // removes that level, so speech/deutsch becomes speech. A suffix goes before the extension:
    // comment03.mp3 with _de gives comment03_de.mp3.
    const Case cases[] = {
        {TSpeechDirectoryMode::Keep, TSpeechNameMode::Keep, L"", L"", L"", L"", L"", false,
         "speech/comment_117.mp3"},
        {TSpeechDirectoryMode::Keep, TSpeechNameMode::Keep, L"", L"", L"", L"", L"", true, "comment_117.mp3"},
        {TSpeechDirectoryMode::Target, TSpeechNameMode::Reference, L"speech/english", L"", L"", L"", L"",
         false, "speech/english/comment03.mp3"},
        {TSpeechDirectoryMode::Target, TSpeechNameMode::Keep, L"", L"", L"", L"", L"", false,
         "comment_117.mp3"},
        {TSpeechDirectoryMode::Reference, TSpeechNameMode::Keep, L"", L"", L"", L"deutsch", L"english", true,
         "speech/english/comment_117.mp3"},
        {TSpeechDirectoryMode::Reference, TSpeechNameMode::Keep, L"", L"", L"", L"deutsch", L"", true,
         "speech/comment_117.mp3"},
        {TSpeechDirectoryMode::Reference, TSpeechNameMode::Reference, L"", L"", L"_de", L"", L"", false,
         "speech/deutsch/comment03_de.mp3"},
        {TSpeechDirectoryMode::Keep, TSpeechNameMode::Keep, L"", L"x_", L"_y", L"", L"", false,
         "speech/x_comment_117_y.mp3"},
    };
    for (const Case& c : cases) {
        // The choices object is shared by the cases, so each round sets every field that the table
        // varies. A field left out would carry its value over from the row before.
        choices.directoryMode = c.directory;
        choices.nameMode = c.name;
        choices.targetDirectory = c.target;
        choices.prefix = c.prefix;
        choices.suffix = c.suffix;
        choices.replaceDirectory = c.replace;
        choices.replacement = c.with;
        EXPECT_EQ(SpeechTargetPath(L"speech", L"comment_117.mp3", L"speech/deutsch/comment03.mp3", choices,
                                   c.preview)
                      .ToUtf8(),
                  c.expected);
    }
    // The reference file's extension stays in the preview only.
    choices.directoryMode = TSpeechDirectoryMode::Reference;
    choices.nameMode = TSpeechNameMode::Reference;
    choices.prefix = L"";
    choices.suffix = L"";
    // The real path takes its extension from the imported file: a_1.ogg with the reference b.mp3
    // gives b.ogg, so the copied bytes keep a fitting extension. The preview below still shows
    // b.mp3.
    EXPECT_EQ(SpeechTargetPath(L"speech", L"a_1.ogg", L"speech/de/b.mp3", choices).ToUtf8(),
              "speech/de/b.ogg");
    EXPECT_EQ(SpeechTargetPath(L"", L"a_1.ogg", L"speech/de/b.mp3", choices, true).ToUtf8(),
              "speech/de/b.mp3");
}

TEST_F(SpeechImportTest, KeepingTheDirectoryNeedsAnImportFolderInsideTheProject) {
    std::filesystem::create_directories(dir / "game2");
    WriteBytes(dir / "game2" / ("comment_" + Ids(said) + ".mp3"), "x");
    // The first folder, game2, starts with the same characters as the project folder game, so a
    // plain comparison of leading text would wrongly take it as inside. The second reaches it by a
    // relative path, and the third is the project's parent.
    for (const std::string& folder : {(dir / "game2").string(), std::string("../game2"), dir.string()}) {
        choices.importDirectory = wxString::FromStdString(folder);
        const TSpeechImportResult result = Run();
        EXPECT_TRUE(result.keepDirectoryError) << folder;
        // Files in a refused folder count neither as imported nor as failed, so the error flag is
        // what tells this result apart from that of an empty folder.
        EXPECT_EQ(result.imported + result.failed, 0) << folder;
        EXPECT_TRUE(result.assignments.empty()) << folder;
    }
    EXPECT_EQ(Speech(said), "");
    // Inside the project by its full path: made relative.
    Audio("speech/comment_" + Ids(said) + ".mp3");
    choices.importDirectory = wxString::FromStdString((project / "speech").string());
    const TSpeechImportResult result = Run();
    EXPECT_FALSE(result.keepDirectoryError);
    EXPECT_EQ(Speech(said), "speech/comment_" + Ids(said) + ".mp3");
}

TEST_F(SpeechImportTest, ATargetThatIsTheSourceByAnotherSpellingIsNotCopiedOntoItself) {
    const std::string name = "comment_" + Ids(said) + ".mp3";
    Audio("speech/" + name, "the only take");
    // Through the link, speech and voices are one directory, so the target path differs as text
    // but leads to the source file. Copying would then open the same file for reading and writing
    // and could empty it, which the check of the bytes would show.
    std::filesystem::create_directory_symlink(project / "speech", project / "voices");
    choices.directoryMode = TSpeechDirectoryMode::Target;
    for (const wchar_t* target : {L"./speech", L"voices"}) {
        choices.targetDirectory = target;
        const TSpeechImportResult result = Run();
        EXPECT_EQ(result.imported, 1);
        EXPECT_EQ(result.failed, 0);
        EXPECT_EQ(ReadBytes(project / "speech" / name), "the only take");
    }
    // The link was the last target in the loop. The stored path keeps the spelling that was chosen
    // and is not resolved to speech.
    EXPECT_EQ(Speech(said), "voices/" + name);
}

TEST_F(SpeechImportTest, TheScanChangesNoTextAndTheAppliedResultMarksTheProject) {
    SetEntry(answer, english, "Hello there");
    // The whole record list is compared, not just the German entry, so an empty entry added by the
    // scan would be noticed too.
    TRecordList before;
    answer.GetRecordList(xn::TextTextLanguages, before);
    Audio("speech/comment_" + Ids(answer) + ".mp3");
    // The flag is cleared after the texts are set up, so that it tells what the scan and the
    // applying do and not what the preparation did.
    root.SetModified(false);
    const TSpeechImportResult result = CollectSpeechImports(root, choices, GetCwd());
    TRecordList during;
    answer.GetRecordList(xn::TextTextLanguages, during);
    EXPECT_EQ(during, before) << "the worker writes nothing";
    EXPECT_FALSE(root.IsModified());
    ApplySpeechImports(root, result.assignments);
    EXPECT_EQ(Speech(answer), "speech/comment_" + Ids(answer) + ".mp3");
    EXPECT_TRUE(root.IsModified()) << "closing must ask";
}

TEST_F(SpeechImportTest, AMissingReferenceFileFailsButTheTargetEntryIsMade) {
    // The narrated text has no English speech file here, so there is no directory to take over.
    // The file matches by its id and therefore counts as failed instead of being passed over.
    Audio("speech/comment_" + Ids(narrated) + ".mp3");
    choices.directoryMode = TSpeechDirectoryMode::Reference;
    choices.prefix = L"de_";
    const TSpeechImportResult result = Run();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(Entry(narrated, german), "") << "an empty entry, not none";
    EXPECT_NE(log.Text().find(
                  "because path of existing speech file is used but does not exist for language English."),
              std::string::npos);
}

TEST_F(SpeechImportTest, TheReferencesOwnFileIsNotReplaced) {
    SetEntry(said, english, "It is locked.", "speech/en/said.mp3");
    // With directory and name both taken from the reference, the German file would land exactly on
    // this English one. Both are .mp3; since the extension follows the imported file, an .ogg
    // would have got a different target.
    Audio("speech/en/said.mp3", "english take");
    Audio("speech/comment_" + Ids(said) + ".mp3", "german take");
    choices.directoryMode = TSpeechDirectoryMode::Reference;
    choices.nameMode = TSpeechNameMode::Reference;
    const TSpeechImportResult result = Run();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(ReadBytes(project / "speech/en/said.mp3"), "english take");
    EXPECT_NE(log.Text().find("because file already exists for language English."), std::string::npos);
}

TEST_F(SpeechImportTest, TwoFilesOfOneIdBothCountAndTheLastHandledWins) {
    Audio("speech/a_" + Ids(said) + ".mp3");
    Audio("speech/b_" + Ids(said) + ".ogg");
    const TSpeechImportResult result = Run();
    EXPECT_EQ(result.imported, 2);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // assigned. The winner is read from the result because the order in which a folder lists its
    // files is not fixed.
    ASSERT_FALSE(result.assignments.empty());
    EXPECT_EQ(Speech(said), result.assignments.back().path.ToUtf8());
}

TEST_F(SpeechImportTest, SubdirectoriesAreSearchedOnRequestAndKeepTheirOwnDirectory) {
    Audio("speech/one/two/comment_" + Ids(said) + ".wav");
    // The file lies two levels below the import folder, so without the choice it is not seen at
    // all. Once found, it keeps the directory it lies in, not the import folder.
    EXPECT_EQ(Run().imported, 0);
    choices.searchSubdirectories = true;
    EXPECT_EQ(Run().imported, 1);
    EXPECT_EQ(Speech(said), "speech/one/two/comment_" + Ids(said) + ".wav");
}

TEST_F(SpeechImportTest, WithoutMatchingLanguagesTheEntriesGetLanguageZero) {
    choices.targetLanguage = L"Klingon";
    choices.referenceLanguage = L"Klingon";
    // An unknown language name gives 0 and does not stop the import: the file is still assigned,
    // in an entry whose language is 0.
    EXPECT_EQ(SpeechLanguageId(root, L"Klingon"), 0);
    Audio("speech/comment_" + Ids(narrated) + ".mp3");
    EXPECT_EQ(Run().imported, 1);
    const TRecordList* records = nullptr;
    narrated.GetRecordListRef(xn::TextTextLanguages, records);
    // The assertion ends the test before the pointer is used if there is no list. The new entry is
    // expected at the end, hence back() below.
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->back().language, 0);
    EXPECT_EQ(std::string(records->back().sound.c_str()), "speech/comment_" + Ids(narrated) + ".mp3");
}

TEST(SpeechImportPaths, ThePathIsMadeRelativeOnlyInsideTheWorkingDirectory) {
    // The trailing slash stays on the remaining path, and the working directory itself becomes an
    // empty string. demo2 is left whole because the match has to end at a folder boundary, and a
    // path that is already relative comes back as it was.
    EXPECT_EQ(RelativeToWorkingDirectory(L"/games/demo/speech/", L"/games/demo").ToUtf8(), "speech/");
    EXPECT_EQ(RelativeToWorkingDirectory(L"/games/demo/", L"/games/demo").ToUtf8(), "");
    EXPECT_EQ(RelativeToWorkingDirectory(L"/games/demo2/speech/", L"/games/demo").ToUtf8(),
              "/games/demo2/speech/");
    EXPECT_EQ(RelativeToWorkingDirectory(L"speech/", L"/games/demo").ToUtf8(), "speech/");
}

} // namespace
