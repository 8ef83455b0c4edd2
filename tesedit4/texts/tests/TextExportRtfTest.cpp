// The RTF recording scripts: which blocks go into the file of a character,
// a scene or a dialog, the speakers' colour slots, the escaping that keeps
// every letter, and files that pandoc's RTF reader turns back into the
// speaker, the id and the text of each block.

#include "TextProjectFixture.h"

#include "texts/TextExporterRtf.h"

using namespace texttest;

namespace {

// Exports the fixture's project as RTF in several modes and checks it in two ways: the raw bytes
// for escapes and colour words, and pandoc's plain text for what a reader gets. Two flags choose
// the split: files per character, files per scene or, with neither set, files per dialog. The
// project tests add their objects first, then export, then read the files from the fixture's
// folder, so an object made after Export would be missing from the script. The last test needs no
// project and checks the tag stripping alone.
class TextExportRtfTest : public TextProjectTest {
protected:
    // The name script.rtf only sets the folder in these tests: the files checked afterwards are
    // named after a scene, a character or a dialog. The result is the number of text blocks, not
    // of files.
    int32_t Export(bool perCharacter, bool perScene, const TTesObjRef& character = TTesObjRef(),
                   const TTesObjRef& dialog = TTesObjRef()) {
        TextExporterRtf rtf;
        return rtf.Export(root, Path("script.rtf"), english, character, dialog, kSpeechAll, perCharacter, perScene);
    }
    // What a reader sees in the file: pandoc's plain text, blanks folded.
    static std::string Plain(const std::string& path) {
        std::string output;
        EXPECT_TRUE(RunTool({"pandoc", "-f", "rtf", "-t", "plain", "--wrap=none", path}, &output)) << output;
        std::string folded;
        for (char c : output) {
            const char d = c == '\n' ? ' ' : c;
            // Drops a blank at the start and any blank after another, so "a\n\n b" becomes "a b".
            // A single blank at the end may stay, which is why the tests search for parts and do
            // not compare the whole.
            if (d == ' ' && (folded.empty() || folded.back() == ' ')) continue;
            folded += d;
        }
        return folded;
    }
    std::string IdText(const TTesObjRef& text) { return "(ID " + std::to_string(Id(text)) + ")"; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

TEST_F(TextExportRtfTest, PandocReadsSpeakerIdAndTextOfEveryBlock) {
    SetEntry(said, english, "Hello world, {braces} \\ back<br/>next <b>bold</b> ä ü € 𝄞<p500>end<p>");
    // A name or text that opens with a digit must be kept apart from a control word before it: RTF
    // would read the 1 as that word's parameter, and the reader would lose it.
    TTesObjRef digits = Make(eObjects, "1st Door", hall, xn::SceneObjects);
    TTesObjRef open = Make(eActions, "Open", digits, xn::ObjectActions);
    TTesObjRef line = PartText(open, 23, anna, "2 keys", "");
    // Three blocks: the narrated text, Anna's line and the new one. The dialog text belongs to no
    // scene.
    EXPECT_EQ(Export(false, true), 3);
    const std::string file = ReadBytes(dir / "Hall.rtf");
    // RTF writes a UTF-16 unit as a signed 16-bit number, with ? as the fallback for old readers.
    // The last sign needs two units: 0xD834 is 55348, minus 65536 gives -10188, and 0xDD1E gives
    // -8930. The <p500> inside the text becomes a line break, while the <p> at its end leaves
    // nothing.
    EXPECT_NE(file.find("Hello world, \\{braces\\} \\\\ back\\line next bold \\u228 ? \\u252 ? \\u8364 ? "
                        "\\u-10188 ?\\u-8930 ?\\line end\r\n"),
              std::string::npos)
        << file;
    const std::string plain = Plain(File("Hall.rtf"));
    for (const std::string& part :
         {std::string("Hall"), std::string("Start"), "ExportTextsSpeaker: " + IdText(narrated) + " Long ago...",
          std::string("Door"), std::string("Look"),
          // pandoc 2.17 shows a surrogate pair as two unknown characters.
          "Anna: " + IdText(said) + " Hello world, {braces} \\ back next bold ä ü € ", std::string("end"),
          std::string("1st Door"),
          std::string("Open"), "Anna: " + IdText(line) + " 2 keys"}) {
        const size_t at = plain.find(part);
        EXPECT_NE(at, std::string::npos) << part << "\nin: " << plain;
    }
}

TEST_F(TextExportRtfTest, SpeakersKeepOneColourSlotFromTheirId) {
    // The slot starts at the id's remainder by 16 and moves on past used ones.
    TObjectVector speakers;
    // Forty new characters are enough for the ids 3, 19 and 35 to turn up, whatever the fixture
    // made before. The assertion below stops the test if one is missing.
    while (speakers.size() < 40)
        speakers.push_back(Make(eCharacters, "extra"));
    TTesObjRef id35, id19, id3;
    for (const TTesObjRef& s : speakers) {
        if (Id(s) == 35) id35 = s;
        if (Id(s) == 19) id19 = s;
        if (Id(s) == 3) id3 = s;
    }
    ASSERT_FALSE(id35.IsEmpty() || id19.IsEmpty() || id3.IsEmpty());
    TTesObjRef talkMore = Make(eActions, "More", hall, xn::SceneActions);
    PartText(talkMore, 23, id35, "first", "");
    PartText(talkMore, 23, id19, "second", "");
    PartText(talkMore, 23, id3, "third", "");
    Export(false, true);
    const std::string file = ReadBytes(dir / "Hall.rtf");
    const size_t first = file.find("first"), second = file.find("second"), third = file.find("third");
    auto colourBefore = [&file](size_t at) {
        // Searches backwards from the text to the nearest \cb and cuts at the blank that ends the
        // control word.
        const size_t open = file.rfind("\\cb", at);
        return file.substr(open, file.find(' ', open) - open);
    };
    // The number is the slot plus one, as entry 0 of the colour table is not a speaker's. Speaker
    // 35 comes first and so gets slot 3, although its id is the highest of the three.
    EXPECT_EQ(colourBefore(first), "\\cb4") << "35 → slot 3";
    EXPECT_EQ(colourBefore(second), "\\cb5") << "19 → slot 3 taken → slot 4";
    EXPECT_EQ(colourBefore(third), "\\cb6") << "3 → slots 3 and 4 taken → slot 5";
}

TEST_F(TextExportRtfTest, CharacterFilesHoldWholeActionsTheCharacterSpeaksIn) {
    TTesObjRef robin = Make(eCharacters, "Robin", Game(), xn::GameCharacterLinks);
    TTesObjRef silent = Make(eCharacters, "Silent", Game(), xn::GameCharacterLinks);
    Game().SetLink(xn::GameFirstCharacter, robin, false);
    TTesObjRef robinSays = PartText(look, 23, robin, "Robin too.", "");
    // An action that calls itself is walked once.
    TTesObjRef loop = Make(eActions, "Loop", hall, xn::SceneActions);
    TTesObjRef call = Make(eActionParts, "call", loop, xn::ActionActionParts);
    call.SetInt(xn::ActionPartCommand, 148, kSetAlways);
    call.SetInt(xn::ActionPartInt, 0, kSetAlways);
    call.SetLink(xn::ActionPartLink, loop, false);
    TTesObjRef loopLine = PartText(loop, 23, robin, "Round and round.", "");
    // A script left by an earlier export must go, or it would look as if this character still had
    // lines.
    WriteBytes(dir / "Silent.rtf", "an old script");
    EXPECT_GT(Export(true, false), 0);
    EXPECT_FALSE(Exists("Silent.rtf")) << "a character who says nothing has no file";
    const std::string annaFile = Plain(File("Anna.rtf"));
    EXPECT_NE(annaFile.find(IdText(said)), std::string::npos);
    EXPECT_NE(annaFile.find("Robin: " + IdText(robinSays)), std::string::npos) << "the whole action: " << annaFile;
    EXPECT_EQ(annaFile.find(IdText(loopLine)), std::string::npos);
    EXPECT_EQ(annaFile.find("Long ago"), std::string::npos) << "narration belongs to the first character";
    const std::string robinFile = Plain(File("Robin.rtf"));
    EXPECT_NE(robinFile.find("Long ago"), std::string::npos);
    const std::string raw = ReadBytes(dir / "Robin.rtf");
    // Equal first and last positions mean one match at most. Two misses are equal as well, so the
    // next check is needed to show that the line is there.
    EXPECT_EQ(raw.find("Round and round.") , raw.rfind("Round and round.")) << "the loop is walked once";
    EXPECT_NE(raw.find("Round and round."), std::string::npos);
    (void)silent;
}

TEST_F(TextExportRtfTest, DialogFilesNumberTheirPartsAndEndAtALoop) {
    TTesObjRef butterfly = Make(eDialogs, "Butterfly/../x", anna, xn::CharacterDialogs);
    butterfly.SetLink(xn::DialogCharacter, anna, false);
    TTesObjRef first = Make(eDialogParts, "first", butterfly, xn::DialogDialogParts);
    Text(first, xn::DialogPartText, "Pretty wings.", "");
    TTesObjRef second = Make(eDialogParts, "second", butterfly, xn::DialogDialogParts);
    TTesObjRef alt = Text(second, xn::DialogPartAltText, "Fly away!", "");
    Text(second, xn::DialogPartText, "Not this one.", "");
    // With this flag the alternative text is the one exported, so the part's normal text must not
    // appear.
    second.SetBool(xn::DialogPartUseAltText, true, kSetAlways);
    TTesObjRef sub = Make(eDialogs, "sub", second, xn::DialogPartNextDialog);
    TTesObjRef deeper = Make(eDialogParts, "deeper", sub, xn::DialogDialogParts);
    Text(deeper, xn::DialogPartAnswerText, "Deep answer.", "");
    // A next dialog that leads back to its own dialog.
    TTesObjRef back = Make(eDialogParts, "back", sub, xn::DialogDialogParts);
    back.SetLink(xn::DialogPartNextDialog, butterfly, false);
    EXPECT_EQ(Export(false, false, anna, butterfly), 3);
    EXPECT_FALSE(Exists("Anna_Talk.rtf")) << "only the selected dialog";
    // The slashes of the dialog's name become underscores, so the name cannot lead out of the
    // folder. The title inside the file keeps them.
    const std::string name = "Anna_Butterfly_.._x.rtf";
    ASSERT_TRUE(Exists(name));
    const std::string plain = Plain(File(name));
    size_t at = 0;
    for (const std::string& part : {std::string("Anna - Butterfly/../x"), std::string("1."), std::string("Pretty wings."),
                                    std::string("2."), IdText(alt) + " Fly away!", std::string("2.1."),
                                    std::string("Anna: "), std::string("Deep answer."), std::string("2.2.")}) {
        // Each search starts where the last match began, which checks the order as well as the
        // presence. A miss has to end the test, because npos is no place to start the next search.
        at = plain.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in order in: " << plain;
    }
    EXPECT_EQ(plain.find("Not this one."), std::string::npos);
}

TEST(RtfText, TagsAreDroppedAndBreaksKept) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // Breaks become \n, and style and colour tags go. <p500> stays, for the exporter to turn into
    // a line break later, and so does <v=1>. A < followed by a blank is plain text. In "<b<i>x"
    // the inner tag is complete and goes, while the unclosed "<b" stays.
    const Case cases[] = {
        {"a<br/>b", "a\nb"},         {"<b>bold</b>", "bold"},  {"<#ff0000>red", "red"},
        {"<p500>kept", "<p500>kept"}, {"a < b > c", "a < b > c"}, {"<b<i>x", "<bx"},
        {"<v=1>x", "<v=1>x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripTextTags(c.text), c.stripped) << c.text;
}

} // namespace
