// The machine translation: batches, the filled prompt, the request body, the
// reading of replies, the commands that write translations (one undo step
// each, byte-exact), the settings with their defaults, and the dialog
// against a loopback service: what it sends, what it writes and when it
// stops.

#include "DemoProjectTest.h"
#include "TranslateServer.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorLanguages.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "platform/TConfigFile.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/TextBox.h"
#include "workspaces/TranslateOptionsDialog.h"
#include "workspaces/TranslateViaOpenAiDialog.h"
#include "workspaces/TranslationBatch.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// Wraps a text as the smallest chat-completions answer, with the text at
// choices[0].message.content. The JSON writer escapes quotes and line feeds, so callers pass the
// text as the model would have written it.
std::string Reply(const std::string& content) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("choices");
    writer.StartArray();
    writer.StartObject();
    writer.Key("message");
    writer.StartObject();
    writer.Key("role");
    writer.String("assistant");
    writer.Key("content");
    writer.String(content.c_str(), rapidjson::SizeType(content.size()));
    writer.EndObject();
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

// The text that crosses the limit still belongs to the batch. Here two texts make 2007 bytes and
// leave the batch open, the third brings it to 3011 and closes it, and the fourth waits for the
// next one.
TEST(TranslationBatches, ABatchClosesOnceItsTextPassesTheLimit) {
    const std::vector<std::string> four(4, std::string(1000, 'a'));
    const TTranslationBatch first = BuildTranslationBatch(four, 0);
    EXPECT_EQ(first.positions, (std::vector<int32_t>{0, 1, 2}));
    // Three wordings of 1000 bytes, "1. " with 3 bytes, then two separators such as "\n2. " with 4
    // each: 3000 + 3 + 8.
    EXPECT_EQ(first.numbered.size(), 3011u);
    EXPECT_EQ(first.numbered.substr(0, 4), "1. a");
    // The first entry fills bytes 0 to 1002, so the second one's line feed and number start at
    // 1003.
    EXPECT_EQ(first.numbered.substr(1003, 4), "\n2. ");
    const TTranslationBatch second = BuildTranslationBatch(four, first.next);
    EXPECT_EQ(second.positions, (std::vector<int32_t>{3}));
    EXPECT_EQ(second.numbered.substr(0, 3), "1. ");

    const std::vector<std::string> long_then_short{std::string(3500, 'b'), "Hi"};
    // A wording longer than the limit is neither split nor dropped: it goes out alone, and "Hi" is
    // left for the next batch.
    EXPECT_EQ(BuildTranslationBatch(long_then_short, 0).positions, (std::vector<int32_t>{0}));
    const std::vector<std::string> lines{"Hello", "Good bye<br/>see you"};
    EXPECT_EQ(BuildTranslationBatch(lines, 0).numbered, "1. Hello\n2. Good bye\nsee you");
    EXPECT_EQ(BuildTranslationBatch({}, 0).numbered, "");
}

TEST(TranslationBatches, EachLineIsNumberedAndOnlyWholeBreakTagsBecomeLineFeeds) {
    const struct {
        const char* name;
        std::vector<std::string> wordings;
        int32_t from;
        const char* numbered;
        std::vector<int32_t> positions;
    } cases[] = {
        {"a break at each end", {"<br/>Hi<br/>"}, 0, "1. \nHi\n", {0}},
        {"two breaks in a row", {"a<br/><br/>b"}, 0, "1. a\n\nb", {0}},
        {"other tags and a lone bracket stay", {"<b>x</b> < y <br> <BR/>"}, 0, "1. <b>x</b> < y <br> <BR/>", {0}},
        {"a tag cut at the end stays", {"end<br/", "<"}, 0, "1. end<br/\n2. <", {0, 1}},
        {"an empty wording keeps its number", {"", "b"}, 0, "1. \n2. b", {0, 1}},
        {"numbers restart at one from a later text", {"a", "b", "c"}, 1, "1. b\n2. c", {1, 2}},
        {"two-digit numbers", std::vector<std::string>(11, "w"), 0,
         "1. w\n2. w\n3. w\n4. w\n5. w\n6. w\n7. w\n8. w\n9. w\n10. w\n11. w",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"nothing from the end", {"a"}, 1, "", {}},
        {"nothing from before the start", {"a"}, -1, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTranslationBatch batch = BuildTranslationBatch(c.wordings, c.from);
        EXPECT_EQ(batch.numbered, c.numbered);
        EXPECT_EQ(batch.positions, c.positions);
        // The next start is one past the last text taken. An empty batch gives its own start back,
        // even -1, so a caller that loops on it has to stop at an empty batch rather than wait for
        // the start to move.
        EXPECT_EQ(batch.next, c.positions.empty() ? c.from : c.positions.back() + 1);
    }
}

// The plainest numbered text, to hold the batch against.
std::string PlainNumbered(const std::vector<std::string>& wordings) {
    std::string numbered;
    for (size_t i = 0; i < wordings.size(); ++i) {
        std::string line = wordings[i];
        // The replacement is one byte long, so searching on from at + 1 begins right behind the
        // new line feed and also finds a tag that follows directly.
        for (size_t at = line.find("<br/>"); at != std::string::npos; at = line.find("<br/>", at + 1))
            line.replace(at, 5, "\n");
        numbered += (i == 0 ? "" : "\n") + std::to_string(i + 1) + ". " + line;
    }
    return numbered;
}

// Wordings of every length up to a few copied chunks, with a break, a lone
// bracket or a cut tag at each place, so that chunk ends fall anywhere.
TEST(TranslationBatches, WordingsOfAnyLengthWithATagAnywhereMatchThePlainText) {
    // A whole tag must be replaced, while a lone bracket and a cut tag must be copied unchanged
    // even where the wording ends inside them.
    for (const char* tag : {"<br/>", "<", "<br"}) {
        for (size_t length = 0; length <= 40; ++length) {
            std::string letters;
            for (size_t i = 0; i < length; ++i)
                letters += char('a' + i % 26);
            std::vector<std::string> wordings;
            // The bound is inclusive so that the tag also lands behind the last letter. Length 0
            // gives one wording that is just the tag.
            for (size_t at = 0; at <= length; ++at)
                wordings.push_back(std::string(letters).insert(at, tag));
            SCOPED_TRACE(std::string(tag) + " in " + std::to_string(length) + " bytes");
            const TTranslationBatch batch = BuildTranslationBatch(wordings, 0);
            // The comparison below needs the whole list in one batch. The longest list, 41
            // wordings of 43 bytes, numbers to 1958 bytes, less than the 2007 that leave a batch
            // open in the first test.
            ASSERT_EQ(batch.positions.size(), wordings.size()) << "all in one batch";
            EXPECT_EQ(batch.numbered, PlainNumbered(wordings));
        }
    }
    // Numbers past 9 and 99 in one batch.
    const std::vector<std::string> many(700, "w");
    const TTranslationBatch batch = BuildTranslationBatch(many, 0);
    // The first 99 entries take only 584 bytes ("1. w", then 5 or 6 bytes each), so three-digit
    // numbers are reached long before the batch closes.
    ASSERT_GT(batch.positions.size(), 100u);
    // Compared with as many wordings as the batch took, so the check does not depend on the exact
    // limit.
    EXPECT_EQ(batch.numbered, PlainNumbered(std::vector<std::string>(batch.positions.size(), "w")));
}

// The first three %s take the source language, the target language and the numbered text, in that
// order; %% gives one percent sign. Everything else is copied, so a prompt typed by the user
// cannot ask for a value that is not there.
TEST(TranslationPrompts, OnlyThreeValuesAndDoublePercentsAreFilled) {
    const std::string defaultPrompt = PromptFromStored(kDefaultTranslatePrompt);
    EXPECT_EQ(FillTranslationPrompt(defaultPrompt, "English", "German", "1. Hello"),
              "Translate the following text from English to German, reply only with the result and keep the "
              "number:\n1. Hello");
    struct Case {
        const char *prompt, *expected;
    };
    // The third case shows a fourth and fifth %s left standing. In the last one %% is used up as a
    // pair, and the s behind it stays a plain letter instead of forming a new %s.
    const Case cases[] = {
        {"%s>%s: %s", "en>de: 1. x"},
        {"100%% %d %x %n %s", "100% %d %x %n en"},
        {"%s %s %s %s %s", "en de 1. x %s %s"},
        {"%", "%"},
        {"", ""},
        {"%s%%s", "en%s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillTranslationPrompt(c.prompt, "en", "de", "1. x"), c.expected) << c.prompt;
}

TEST(TranslationPrompts, StoredOnOneLineAndReadBackOnThree) {
    // The stored form holds a backslash and an n, two characters, in place of each line feed;
    // reading turns each such pair back.
    EXPECT_EQ(PromptToStored("one\ntwo\nthree"), "one\\ntwo\\nthree");
    EXPECT_EQ(PromptFromStored("one\\ntwo\\nthree"), "one\ntwo\nthree");
}

TEST(TranslationRequests, TheBodyIsCompactJsonInItsOrder) {
    // Compared as text, not as parsed JSON, so the order of the members, the missing spaces and
    // the way 0.4 is printed all count.
    EXPECT_EQ(
        TranslationRequestBody("gpt-4.1", "Say \"hi\"\n1. x"),
        R"({"model":"gpt-4.1","temperature":0.4,"messages":[{"role":"user","content":"Say \"hi\"\n1. x"}]})");
    EXPECT_EQ(BearerHeader("sk-1"), "Authorization: Bearer sk-1");
    // The slash at the end of the endpoint is not doubled. The loopback endpoint has none and
    // reaches the same path.
    EXPECT_EQ(TranslateUrl("https://api.example.org/"), "https://api.example.org/v1/chat/completions");
}

// A result starts behind a line's "1." and keeps the space there; lines without a number continue
// the result above, and lines before the first number are dropped. ParseError means the body is
// not JSON, NoContent that it is JSON without a string at choices[0].message.content.
TEST(TranslationReplies, NumberedLinesGiveTheResults) {
    struct Case {
        std::string body;
        size_t expected;
        TTranslationReplyState state;
        std::vector<std::string> results;
    };
    // "1)" does not count as a number, so that reply yields no results at all. A mismatch still
    // hands over what was found, so callers must look at the state before using the results. The
    // 400000 open brackets would exhaust the stack of a parser that recurses per level; they have
    // to end as an ordinary ParseError.
    const Case cases[] = {
        {Reply("Here it is:\n1. Hallo\n2. Welt"), 2, TTranslationReplyState::Ok, {" Hallo", " Welt"}},
        {Reply("1. Hallo\nWelt\n2. Tsch\xC3\xBCss"),
         2,
         TTranslationReplyState::Ok,
         {" Hallo\nWelt", " Tsch\xC3\xBCss"}},
        {Reply("1) Hallo\n2) Welt"), 2, TTranslationReplyState::CountMismatch, {}},
        {Reply("1. Hallo"), 2, TTranslationReplyState::CountMismatch, {" Hallo"}},
        {"<html>bad gateway</html>", 1, TTranslationReplyState::ParseError, {}},
        {"", 1, TTranslationReplyState::ParseError, {}},
        {R"({"error":{"message":"invalid key"}})", 1, TTranslationReplyState::NoContent, {}},
        {R"({"choices":[{"message":{"content":7}}]})", 1, TTranslationReplyState::NoContent, {}},
        {R"({"choices":[]})", 1, TTranslationReplyState::NoContent, {}},
        {"[1,2]", 1, TTranslationReplyState::NoContent, {}},
        {std::string(400000, '['), 1, TTranslationReplyState::ParseError, {}},
    };
    for (const Case& c : cases) {
        const TTranslationReply reply = ParseTranslationReply(c.body, c.expected);
        EXPECT_EQ(reply.state, c.state) << c.body;
        EXPECT_EQ(reply.results, c.results) << c.body;
    }
    // The ends are trimmed first and only the inner line feeds become break tags; otherwise the
    // trailing "\r\n" would leave a tag behind the last word.
    EXPECT_EQ(TranslationEntryText(" Hallo\nWelt \r\n"), "Hallo<br/>Welt");
    EXPECT_EQ(TranslationEntryText("\t \n"), "");
}

// Whether the key is present decides, not whether its value is empty: a model cleared by the user
// stays cleared and does not fall back to the default.
TEST(TranslationSettings, AbsentKeysGiveTheDefaultsAndPresentOnesCountEvenEmpty) {
    TConfigFile settings = TConfigFile::ParseText("", 0, true);
    TTranslateSettings read = ReadTranslateSettings(&settings);
    EXPECT_EQ(read.key, "");
    EXPECT_EQ(read.model, "gpt-4.1");
    EXPECT_EQ(read.prompt, PromptFromStored(kDefaultTranslatePrompt));
    EXPECT_EQ(read.endpoint, kDefaultTranslateEndpoint);
    settings.SetString(L"Translate/Model", L"");
    settings.SetString(L"Translate/Prompt", L"");
    read = ReadTranslateSettings(&settings);
    EXPECT_EQ(read.model, "");
    EXPECT_EQ(read.prompt, "");
}

// Gives each test the demo project, a second language and a settings file of its own. The texts
// made here have an English entry only, so any German wording comes from the code under test.
class TranslationTest : public DemoProjectTest {
protected:
    void SetUp() override {
        DemoProjectTest::SetUp();
        // The process id and the test's name keep parallel runs apart; the removal below clears
        // what an earlier run with the same id may have left.
        folder = std::filesystem::temp_directory_path() /
                 ("tes-translate-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        settings =
            std::make_unique<TConfigFile>(wxString::FromStdString((folder / "teseditor.ini").string()), true);
        SetEditorSettings(settings.get());
        TObjectVector languages;
        data->GetObjects(eLanguages, languages, false);
        // A fatal failure here keeps the test body from running, and front() on an empty vector
        // would be undefined.
        ASSERT_FALSE(languages.empty());
        english = languages.front();
        deutsch = data->CreateObject(eLanguages, TTesObjRef(), -1, false);
        deutsch.SetName(TUtf8String::FromCStr("Deutsch"));
        SetCurrentTextLanguage(english);
        SetEditorTranslationLanguage(deutsch);
    }
    // The editor holds plain references to the languages and a raw pointer to the settings, so
    // these are taken back before the settings object and the project go. The folder is removed
    // last, after the settings that belong to a file in it.
    void TearDown() override {
        SetCurrentTextLanguage(TTesObjRef());
        SetEditorTranslationLanguage(TTesObjRef());
        SetEditorSettings(nullptr);
        settings.reset();
        DemoProjectTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    TTesObjRef Text(const std::string& wording) {
        TTesObjRef text = data->CreateObject(eTexts, TTesObjRef(), -1, false);
        TRecordList records(1);
        records[0].text = TUtf8String::FromCStr(wording.c_str());
        records[0].sound = TUtf8String::FromCStr("speech/a.ogg");
        records[0].language = english.GetRef().objectId;
        text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
        return text;
    }
    // Returns a copy, so a state read before a command can be compared with the one after it.
    static TRecordList Records(const TTesObjRef& text) {
        TRecordList records;
        text.GetRecordList(xn::TextTextLanguages, records);
        return records;
    }
    std::string German(const TTesObjRef& text) const { return TextWording(text, deutsch.GetRef().objectId); }
    // Sets the endpoint and a key that the tests can look for in the request and in the dialog's
    // lines. Called before Open, since the dialog starts its request from these settings.
    void UseServer(const TranslateServer& server) {
        settings->SetString(L"Translate/Endpoint", wxString::FromStdString(server.Endpoint()));
        settings->SetString(L"Translate/Key", L"sk-test");
    }
    TranslateViaOpenAiDialog* Open(const std::vector<TTesObjRef>& texts) {
        auto* dialog = new TranslateViaOpenAiDialog(texts, "English", "Deutsch");
        dialog->ShowModal(root, [this](char result) { closedWith = result; });
        return dialog;
    }
    // The UI thread's passes until the dialog stopped or closed.
    void Settle(TranslateViaOpenAiDialog* dialog) {
        // Ends when the close callback ran or OK became enabled, the sign of a stopped dialog that
        // stays open. The cap of 2000 passes of at least 2 ms keeps a stuck request from hanging
        // the run; reaching it is not reported here but shows in the caller's checks.
        for (int i = 0; i < 2000 && closedWith < 0 && !dialog->GetOkButton()->IsEnabled(); ++i) {
            dialog->GetTransfer().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::filesystem::path folder;
    std::unique_ptr<TConfigFile> settings;
    TTesObjRef english, deutsch;
    // The result the dialog closed with, or -1 while it is open. Settle returns at once if this
    // still holds an earlier dialog's result.
    int closedWith = -1;
};

TEST_F(TranslationTest, EachTranslationIsOneCommandWhoseUndoRestoresTheBytes) {
    TTesObjRef text = Text("Hello");
    const TRecordList before = Records(text);
    // Counted from here, so commands already queued do not matter.
    const size_t queued = CommandQueue()->Count();
    TTextRecord entry;
    entry.language = deutsch.GetRef().objectId;
    // A command is Lua text, so the wording must survive quoting: backslashes would start escapes,
    // quotes would end a short string, "]]" would close a long one, and a long string would turn
    // the lone carriage return into a line feed.
    const std::string awkward = "It's C:\\temp\\a\rb ]] [[x]] '' \\'";
    // Index -1 says that the text has no entry for this language yet, so the command also adds the
    // entry. The second command below passes the index of that entry and replaces its wording.
    ASSERT_TRUE(TranslationCommand(text, entry, -1, awkward).Run());
    EXPECT_EQ(German(text), awkward);
    EXPECT_EQ(Records(text).size(), 2u) << "the entry came with the command";
    const TRecordList added = Records(text);
    ASSERT_TRUE(
        TranslationCommand(text, added[1], FindLanguageEntryIndex(text, deutsch.GetRef().objectId), "Hallo")
            .Run());
    EXPECT_EQ(German(text), "Hallo");
    EXPECT_EQ(CommandQueue()->Count(), queued + 2);
    // The newest command goes first: this undo brings the awkward wording back, the next one
    // removes the whole entry.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Records(text), added);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Records(text), before);
}

TEST_F(TranslationTest, ADialogSendsTheBatchAndWritesWhatCameBack) {
    TranslateServer server(folder / "server",
                           {{Reply("Here it is:\n1. Hallo\n2. Welt<br/>und\nmehr\n3. Leer")}});
    ASSERT_TRUE(server.IsReady());
    UseServer(server);
    TTesObjRef hello = Text("Hello");
    TTesObjRef world = Text("World<br/>and more");
    // This text has no record list at all, not even an English entry.
    TTesObjRef empty = data->CreateObject(eTexts, TTesObjRef(), -1, false);
    auto* dialog = Open({hello, world, empty});
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    Settle(dialog);
    // After the last batch the dialog closes itself with 1; nobody presses OK.
    EXPECT_EQ(closedWith, 1);
    EXPECT_EQ(German(hello), "Hallo");
    // The tag sent back by the model and the bare line feed both end up as break tags, as the
    // game's texts store them.
    EXPECT_EQ(German(world), "Welt<br/>und<br/>mehr");
    EXPECT_EQ(Records(hello)[0].sound.c_str(), std::string("speech/a.ogg"));
    EXPECT_EQ(dialog->GetLines(), (std::vector<std::string>{"Request started with 3 texts", "Got 3 back"}));
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(R"(["Authorization", "Bearer sk-test"])"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find(R"("path": "/v1/chat/completions")"), std::string::npos);
    // The body is JSON inside a JSON log line, so it is escaped twice: the prompt's line feed is
    // \n in the body and \\n in the log, and the quote that ends the content is \". The empty
    // wording still has its number, "3. ", which keeps the reply's numbers in step.
    EXPECT_NE(requests[0].find(R"(keep the number:\\n1. Hello\\n2. World\\nand more\\n3. \"}]})"),
              std::string::npos)
        << requests[0];
    // Sent with an empty wording; only the translation's command gave it an
    // entry.
    ASSERT_EQ(Records(empty).size(), 1u);
    EXPECT_EQ(German(empty), "Leer");
    // The key travels in the request header and must not show up in the lines the user sees.
    for (const std::string& line : dialog->GetLines())
        EXPECT_EQ(line.find("sk-test"), std::string::npos);
}

TEST_F(TranslationTest, ABadReplyStopsTheDialogAndWritesNothingOfItsBatch) {
    struct Case {
        TranslateReply reply;
        std::vector<std::string> log;
    };
    const std::string error = R"({"error":{"message":"Incorrect API key"}})";
    // An unreadable body is shown before its state, an error answer is shown as it came with no
    // state line, and a count mismatch is followed by the model's text rather than the whole body.
    const Case cases[] = {
        {{"<html>oops</html>"}, {"Request started with 1 texts", "<html>oops</html>", "Parse Error"}},
        {{error, 401}, {"Request started with 1 texts", error}},
        {{Reply("1) Hallo")}, {"Request started with 1 texts", "Count mismatch", "1) Hallo"}},
    };
    for (const Case& c : cases) {
        TranslateServer server(folder / "server", {c.reply});
        ASSERT_TRUE(server.IsReady());
        UseServer(server);
        TTesObjRef hello = Text("Hello");
        const TRecordList before = Records(hello);
        // The Close(1) of the round before reports to the same member; without the reset Settle
        // would not wait for this dialog.
        closedWith = -1;
        auto* dialog = Open({hello});
        Settle(dialog);
        // The dialog stays open after a failure so that its lines can be read. OK is then the way
        // out, and Cancel has nothing left to abort.
        EXPECT_EQ(closedWith, -1) << c.reply.body;
        EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
        EXPECT_FALSE(dialog->GetCancelButton()->IsEnabled());
        EXPECT_EQ(dialog->GetLines(), c.log);
        EXPECT_EQ(Records(hello), before);
        dialog->Close(1);
    }
}

TEST_F(TranslationTest, CancelAbortsTheRequestAndTheBarShowsTheShareDone) {
    // One such text numbers to 1603 bytes and two to 3207, which closes the batch. So the first
    // request carries two texts and the second carries "three" alone, whose reply is held back for
    // 3 seconds.
    const std::string half(1600, 'x');
    TranslateServer server(folder / "server", {{Reply("1. eins\n2. zwei")}, {Reply("1. drei"), 200, 3000}});
    ASSERT_TRUE(server.IsReady());
    UseServer(server);
    TTesObjRef one = Text(half), two = Text(half), three = Text("three");
    auto* dialog = Open({one, two, three});
    // Settle would wait for the whole dialog to stop. This loop leaves as soon as the first batch
    // is written, while the second request is still waiting for its delayed reply.
    for (int i = 0; i < 2000 && German(two).empty(); ++i) {
        dialog->GetTransfer().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(German(two), "zwei");
    // Two of three texts are done: 200 / 3, rounded down.
    EXPECT_EQ(dialog->GetProgress()->GetValue(), 66);
    EXPECT_TRUE(dialog->GetTransfer().IsBusy());
    dialog->OnCancel();
    EXPECT_EQ(dialog->GetLines().back(), "Aborted");
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_EQ(German(three), "");
    // A second cancel finds nothing running and must not add another line.
    dialog->OnCancel();
    EXPECT_EQ(dialog->GetLines().back(), "Aborted");
    EXPECT_EQ(std::count(dialog->GetLines().begin(), dialog->GetLines().end(), "Aborted"), 1);
}

TEST_F(TranslationTest, TheOptionsStoreAllThreeOnOkAndNothingOnCancel) {
    // Only the key is stored, so the dialog has to fill the model and the prompt with their
    // defaults.
    settings->SetString(L"Translate/Key", L"sk-old");
    auto* dialog = new TranslateOptionsDialog;
    dialog->ShowModal(root, [](char) {});
    EXPECT_EQ(dialog->GetKeyBox()->GetText(), "sk-old");
    EXPECT_EQ(dialog->GetModelBox()->GetText(), "gpt-4.1");
    EXPECT_EQ(dialog->GetPromptBox()->GetText(), PromptFromStored(kDefaultTranslatePrompt));
    dialog->GetKeyBox()->SetText("sk-new");
    dialog->GetModelBox()->SetText("");
    dialog->GetPromptBox()->SetText("one\ntwo\nthree %s");
    for (auto& handler : dialog->GetCancelButton()->clickHandlers)
        handler();
    wxString stored;
    EXPECT_TRUE(settings->GetString(L"Translate/Key", stored));
    EXPECT_EQ(stored.ToUtf8(), "sk-old");
    // The model key is still absent: showing a default in the box does not store it, and neither
    // does editing the box without OK.
    EXPECT_FALSE(settings->GetString(L"Translate/Model", stored));

    dialog = new TranslateOptionsDialog;
    dialog->ShowModal(root, [](char) {});
    dialog->GetKeyBox()->SetText("sk-new");
    dialog->GetModelBox()->SetText("");
    dialog->GetPromptBox()->SetText("one\ntwo\nthree %s");
    for (auto& handler : dialog->GetOkButton()->clickHandlers)
        handler();
    EXPECT_TRUE(settings->GetString(L"Translate/Prompt", stored));
    // The prompt is stored in its one-line form with %s untouched; it is filled when a request is
    // made, not when it is saved.
    EXPECT_EQ(stored.ToUtf8(), "one\\ntwo\\nthree %s");
    const TTranslateSettings read = ReadTranslateSettings(settings.get());
    EXPECT_EQ(read.key, "sk-new");
    // OK wrote the key with an empty value, so the reader takes it as chosen and does not return
    // gpt-4.1.
    EXPECT_EQ(read.model, "");
    EXPECT_EQ(read.prompt, "one\ntwo\nthree %s");
    auto* again = new TranslateOptionsDialog;
    again->ShowModal(root, [](char) {});
    EXPECT_EQ(again->GetPromptBox()->GetText(), "one\ntwo\nthree %s");
}

} // namespace
