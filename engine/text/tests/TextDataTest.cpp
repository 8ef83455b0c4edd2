// The data side of running texts: parts and their times, value references,
// speech and lip-sync, languages and display names.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/schema/TextLookup.h"
#include "data/store/FieldValue.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "text/LipSync.h"
#include "text/TSText.h"
#include "text/TextLanguages.h"
#include "text/TextSoundSystem.h"

#include <gtest/gtest.h>

namespace {

// Answers the text code's sound requests from plain fields and notes each request code in order. A
// test steers it through switchedOff and playing between updates.
class FakeSound : public TTextSoundSystem {
public:
    void Message(const SoundSignal& request, SoundSignalResult& reply) override {
        codes.push_back(request.code);
        // A play request is answered with the code for a playing sound and the id 42, which the
        // text must then report as its speech sound. Other requests get their own code back.
        reply.code = request.code == kSoundPlay ? kSoundIsPlaying : request.code;
        if (request.code == kSoundIsSwitchedOff) reply.value = switchedOff;
        if (request.code == kSoundOutputOpen) reply.value = 1;
        if (request.code == kSoundIsPlaying) reply.value = playing;
        if (request.code == kSoundPlay) reply.value = 42;
    }
    std::vector<int32_t> codes;
    int32_t switchedOff = 0;
    int32_t playing = 1;
};

// Holds a game with one language and one active-text object. A TSText writes its state into
// active, and the tests read it back there through Current and Wait, so texts started one after
// another in a test share that object.
class TextData : public ::testing::Test {
protected:
    void SetUp() override {
        language = root.CreateObject(eLanguages, TTesObjRef(), -1, false);
        // Must come before a text is looked up, because Text stores its record under this language
        // and the lookup goes by the current one.
        SetCurrentLanguage(language);
        SetSpeechLanguage(TTesObjRef());
        active = root.CreateObject(eActiveTexts, TTesObjRef(), -1, false);
        // 100 is the speed at which waits keep their nominal length: at 200 a two-second pause
        // lasts 1000 ms, at 50 it lasts 4000.
        root.GetGameObject().SetInt(xn::GameTextSpeed, 100, kSetAlways);
    }

    // Gives the text exactly one record, for the fixture's language, so a switch to another
    // language finds no wording. The speech argument is the path of a sound file, and empty means
    // no speech.
    TTesObjRef Text(const char* wording, const std::string& speech = std::string()) {
        TTesObjRef text = root.CreateObject(eTexts, TTesObjRef(), -1, false);
        TTextRecord record;
        record.text = TUtf8String::FromCStr(wording);
        record.sound = TUtf8String::FromCStr(speech.c_str());
        record.language = language.GetRef().objectId;
        text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        return text;
    }

    // Sets number and string together, so the same name can be read with the number tags or with
    // <vs=...>.
    void Value(const char* name, int32_t number, const char* text = "") {
        TTesObjRef value = root.CreateObject(eValues, TTesObjRef(), -1, false);
        value.SetName(TUtf8String::FromCStr(name));
        value.SetInt(xn::ValueInt, number, kSetAlways);
        value.SetStringWx(xn::ValueString, wxString::FromCStr(text), kSetAlways);
    }

    std::string Current() const { return active.GetStringWx(xn::TextCurrentText).ToUtf8(); }
    int32_t Wait() const { return active.GetInt(xn::TextTimeToWait); }

    TTessarlineGame root;
    TTesObjRef language;
    TTesObjRef active;
};

} // namespace

TEST_F(TextData, PartsEndAtPauseTagsAndTheLastTakesItsLength) {
    TSText text(active, Text("Hello<p2>World"), nullptr, true);
    text.Start(0, 0, TTesObjRef());
    EXPECT_TRUE(active.GetBool(xn::TextActive));
    EXPECT_EQ(Current(), "Hello");
    EXPECT_EQ(Wait(), 2000);
    // One millisecond short of the pause keeps the first part; the next millisecond completes 2000
    // and moves on.
    text.Update(1999);
    EXPECT_EQ(Current(), "Hello");
    text.Update(1);
    EXPECT_EQ(Current(), "World");
    // Without a pause tag the last part waits by its length: five letters at 130 ms each.
    EXPECT_EQ(Wait(), 650);
    text.Update(650);
    EXPECT_FALSE(active.GetBool(xn::TextActive)) << "the text ends after its last part";

    // With false as the last argument the final part gets no time of its own, and -1 stands for a
    // wait without an end time.
    TSText untimed(active, Text("Hello<p2>World"), nullptr, false);
    untimed.Start(0, 0, TTesObjRef());
    untimed.Update(2000);
    EXPECT_EQ(Current(), "World");
    EXPECT_EQ(Wait(), -1);
}

TEST_F(TextData, PauseTagsGiveTheirTimesAndTheSpeedScalesThem) {
    struct Case {
        const char* wording;
        int32_t speed;
        int32_t wait;
    } cases[] = {{"A<p500ms>B", 100, 500}, {"A<p3s>B", 100, 3000}, {"A<pt>B", 100, 130},
                 {"A<p>B", 100, -1},       {"A<p2>B", 200, 1000},  {"AB<pt>C", 200, 130},
                 {"A<p>B", 200, -1},       {"A<p2>B", 0, 2000},    {"A<p2>B", 50, 4000}};
    for (const Case& c : cases) {
        root.GetGameObject().SetInt(xn::GameTextSpeed, c.speed, kSetAlways);
        TSText text(active, Text(c.wording), nullptr, true);
        text.Start(0, 0, TTesObjRef());
        // The second character tells which part to expect: only the "AB" wording has a letter
        // there, the others have the tag's bracket.
        EXPECT_EQ(Current(), c.wording[1] == 'B' ? "AB" : "A") << c.wording;
        EXPECT_EQ(Wait(), c.wait) << c.wording << " at speed " << c.speed;
    }
}

TEST_F(TextData, ABadPauseTagIsLoggedAndKeepsThePreviousWait) {
    LogCapture log;
    // The first pause sets 2000 ms. The unreadable <p12x> still ends part B but gives no new time,
    // so B waits 2000 ms too. The log quotes the text from the current part on.
    TSText text(active, Text("A<p2>B<p12x>C"), nullptr, true);
    text.Start(0, 0, TTesObjRef());
    text.Update(2000);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(Wait(), 2000);
    EXPECT_NE(log.Text().find("Invalid tag in text: 'B<p12x>C'"), std::string::npos) << log.Text();
    text.Update(2000);
    EXPECT_EQ(Current(), "C");
}

TEST_F(TextData, AnUnterminatedPauseTagShowsThePartBeforeItThenEnds) {
    LogCapture log;
    TSText text(active, Text("Start<p2 and no end"), nullptr, true);
    text.Start(0, 0, TTesObjRef());
    EXPECT_EQ(Current(), "Start");
    // Moves on by hand, and since nothing after the broken tag counts as a part, the text ends.
    text.NextPartPlain();
    EXPECT_FALSE(active.GetBool(xn::TextActive));
}

TEST_F(TextData, ValueReferencesAreSubstituted) {
    Value("Gold", 7);
    Value("Name", 0, "Ada");
    // The string holds a reference itself, so it takes a second round of substitution to reach "7
    // coins".
    Value("Nested", 0, "<v=Gold> coins");
    struct Case {
        const char* text;
        bool resolved;
        const char* result;
    } cases[] = {{"Gold: <v=Gold>", true, "Gold: 7"}, {"Hi <vs=Name>!", true, "Hi Ada!"},
                 {"<vi=Gold><v=Gold>", true, "77"},   {"<vs=Nested>", true, "7 coins"},
                 {"<v=Nothing>", true, "'?'"},        {"<vx=Gold> <v=Gold>", false, "<vx=Gold> <v=Gold>"},
                 {"<v=Gold", false, "<v=Gold"},       {"<v>", false, "<v>"}};
    for (const Case& c : cases) {
        wxString text = wxString::FromCStr(c.text);
        EXPECT_EQ(TSText::ResolveText(text, &root), c.resolved) << c.text;
        EXPECT_EQ(text.ToUtf8(), c.result) << c.text;
    }
}

// Covers a value naming itself and two values naming each other. Each round yields another
// reference, so only a limit on rounds lets ResolveText return, and it must then report false.
TEST_F(TextData, AValueThatRefersToItselfEndsAfterABoundedNumberOfRounds) {
    Value("Loop", 0, "<vs=Loop>");
    Value("Ping", 0, "<vs=Pong>");
    Value("Pong", 0, "<vs=Ping>");
    for (const char* start : {"<vs=Loop>", "<vs=Ping>"}) {
        wxString text = wxString::FromCStr(start);
        EXPECT_FALSE(TSText::ResolveText(text, &root)) << start;
    }
}

TEST_F(TextData, AnUnreadableReferenceIsLoggedAtTheStart) {
    Value("Gold", 7);
    LogCapture log;
    TSText text(active, Text("<v=Gold> <vx=Gold>"), nullptr, true);
    text.Start(0, 0, TTesObjRef());
    // Substitution runs from left to right: the reference before the bad tag is already replaced,
    // both on screen and in the logged text.
    EXPECT_EQ(Current(), "7 <vx=Gold>");
    EXPECT_NE(log.Text().find("Invalid tag in text: '7 <vx=Gold>'"), std::string::npos) << log.Text();
}

TEST(LipSync, LinesGiveTimesAndMouthShapes) {
    TLipSyncList pairs;
    // Five lines give four pairs, as the one without a tab is dropped while "3" with an empty
    // shape stays. Letters are turned into numbers (B into 1, X into 8), a digit stands for
    // itself, and the carriage return does no harm.
    ParseLipSync("0.35\tB\r\n1.20\tX\nno tab here\n2\t7\n3\t", pairs);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_FLOAT_EQ(pairs[0].first, 0.35f);
    EXPECT_EQ(pairs[0].second, 1);
    EXPECT_FLOAT_EQ(pairs[1].first, 1.2f);
    EXPECT_EQ(pairs[1].second, 8);
    EXPECT_EQ(pairs[2].second, 7);
}

TEST_F(TextData, SpeechPlaysAndItsLipSyncIsLoaded) {
    ScratchDir dir;
    dir.Write("hello.ogg", "sound");
    // The timing file is found by adding .tsv to the full name of the sound file.
    dir.Write("hello.ogg.tsv", "0.35\tB\n");
    FakeSound sound;
    TSText text(active, Text("Hi", dir / "hello.ogg"), &sound, true);
    text.Start(0, 0, TTesObjRef());
    EXPECT_EQ(text.GetSpeechSoundId(), 42);
    ASSERT_EQ(text.GetLipSync().size(), 1u);
    EXPECT_EQ(text.GetLipSync()[0].second, 1);
    EXPECT_TRUE(active.GetBool(xn::TextWaitForAudio)) << "with speech the last part waits for it";
    // Far beyond the 260 ms that two letters would take, yet the text stays while the sound
    // reports that it is playing. Setting playing to 0 lets the next update end it.
    text.Update(10000);
    EXPECT_EQ(Current(), "Hi");
    sound.playing = 0;
    text.Update(16);
    EXPECT_FALSE(active.GetBool(xn::TextActive));
    text.Start(0, 0, TTesObjRef());
    EXPECT_EQ(text.GetLipSync().size(), 1u) << "a new start keeps only its own timing";
}

TEST_F(TextData, SpeechOnlyShowsNoWordingUnlessSoundIsOff) {
    ScratchDir dir;
    dir.Write("hello.ogg", "sound");
    FakeSound sound;
    TSText text(active, Text("Hi", dir / "hello.ogg"), &sound, true);
    // A first argument of 1 asks for speech without wording. The part is then empty and has no
    // time, and only the end of the audio can finish it.
    text.Start(1, 0, TTesObjRef());
    EXPECT_EQ(Current(), "");
    EXPECT_TRUE(active.GetBool(xn::TextWaitForAudio));
    EXPECT_EQ(Wait(), -1);
    // With sound switched off the speech could not be heard, so the same start shows the wording
    // and drops the speech path.
    sound.switchedOff = 1;
    text.Start(1, 0, TTesObjRef());
    EXPECT_EQ(Current(), "Hi");
    EXPECT_TRUE(text.GetSpeechPath().IsEmpty());
}

TEST_F(TextData, AnAudioPauseWithoutSpeechWarnsAndWaitsByLength) {
    LogCapture log;
    TSText text(active, Text("Wait<pa>more"), nullptr, true);
    text.Start(0, 0, TTesObjRef());
    // With no speech to wait for, <pa> falls back to the length of "Wait", 520 ms.
    EXPECT_EQ(Wait(), 4 * 130);
    EXPECT_NE(log.Text().find("has a <pa> pause tag but no speech file."), std::string::npos) << log.Text();
}

TEST_F(TextData, NoRecordForTheLanguageGivesAnEmptyTextThatEndsAtOnce) {
    TTesObjRef other = root.CreateObject(eLanguages, TTesObjRef(), -1, false);
    TTesObjRef text = Text("Hello");
    SetCurrentLanguage(other);
    wxString wording, speech;
    GetTextAndSpeechFile(text, wording, speech);
    EXPECT_TRUE(wording.IsEmpty());
    EXPECT_TRUE(speech.IsEmpty());
    TSText running(active, text, nullptr, true);
    // The text ends within Start itself; no update is needed.
    running.Start(0, 0, TTesObjRef());
    EXPECT_FALSE(active.GetBool(xn::TextActive));
    // Both lookups return an entry marked with the requested language even though the text has no
    // record for it.
    EXPECT_EQ(GetTextEntryOf(text, other.GetRef().objectId).language, other.GetRef().objectId);
    EXPECT_EQ(GetTextEntryForLanguage(text, other.GetRef().objectId).language, other.GetRef().objectId);
    SetCurrentLanguage(TTesObjRef());
    EXPECT_EQ(GetCurrentLanguage(), other.GetRef().objectId) << "an empty handle changes nothing";
}

TEST_F(TextData, DisplayNamesNameTheTextByItsPlace) {
    SetDisplayTextShowsIds(false);
    InstallTextLanguageLookup();
    TTesObjRef text = Text("Hello there");
    text.SetName(TUtf8String::FromCStr("Greeting"));
    // The object's own name and its wording play no part: the name is built from where the text
    // belongs, and this one belongs nowhere, which leaves just the separator.
    EXPECT_EQ(TextObjectDisplayName(text).ToUtf8(), ": ");
    SetDisplayTextShowsIds(true);
    EXPECT_EQ(TextObjectDisplayName(text).ToUtf8(),
              "Id: " + std::to_string(text.GetRef().objectId) + " - : ");
    EXPECT_EQ(ObjectDisplayText(text.Get()), TextObjectDisplayName(text)) << "the schema's text handler";
    EXPECT_EQ(GetTextInCurrentLanguage(text).ToUtf8(), "Hello there");
    SetCurrentLanguageText(nullptr);
    EXPECT_TRUE(TextObjectDisplayName(TTesObjRef()).IsEmpty());
}
