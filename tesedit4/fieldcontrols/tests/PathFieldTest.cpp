// The file-path field: a chosen file is stored relative to the project,
// shown by its name; outside the project nothing changes; a text record's
// sound path is written with the rest of its record.

#include "../../window/tests/EditorFixture.h"

#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test binds one path control to the game object or to a text record, hands it an absolute
// path through ChoosePath, and then reads back the data, the text box, the tooltip or the command
// queue. SetUp installs start hooks that supply the project file path and collect messages in a
// vector instead of showing them. Both hooks capture the fixture, so TearDown replaces them before
// the base fixture is taken down. The project hook looks at saved when it is called: while saved
// is false it returns an empty path.
class PathFieldTest : public EditorDataTest {
protected:
    void SetUp() override {
        EditorDataTest::SetUp();
        TEditorStartHooks hooks;
        hooks.projectFilePath = [this] { return saved ? GetCwd() + L"/game.ked" : wxString(); };
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        scene = Game();
        path = new TesPathCtrl(0);
        root->AddChild(path);
    }
    void TearDown() override {
        SetEditorStartHooks({});
        EditorDataTest::TearDown();
    }
    std::string Inside(const std::string& relative) const { return GetCwd().ToUtf8() + "/" + relative; }

    bool saved = true;
    std::vector<std::string> messages;
    TTesObjRef scene; // the game object, whose intro is a path
    TesPathCtrl* path = nullptr;
};

TEST_F(PathFieldTest, AFileInTheProjectIsStoredRelativeAndShownByItsName) {
    path->SetObject(scene, xn::GameIntro);
    path->ChoosePath(Inside("gfx/a.png"));
    EXPECT_EQ(scene.GetPathWx(xn::GameIntro).ToUtf8(), "gfx/a.png");
    EXPECT_EQ(path->GetTextBox()->GetText(), "a.png");
    EXPECT_EQ(path->GetTooltipText(), "gfx/a.png");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PathFieldTest, AFileOutsideOrAnUnsavedProjectChangesNothing) {
    // The old value gives the two refusals something to preserve. This direct set does not pass
    // through the command queue, so the later check for zero commands still holds.
    scene.SetStringWx(xn::GameIntro, L"gfx/old.png", kSetAlways);
    path->SetObject(scene, xn::GameIntro);
    path->ChoosePath("/elsewhere/a.png");
    // The next file lies inside the working directory, so only the empty project path can be the
    // reason for its refusal.
    saved = false;
    path->ChoosePath(Inside("gfx/a.png"));
    EXPECT_EQ(scene.GetPathWx(xn::GameIntro).ToUtf8(), "gfx/old.png");
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], tr("#MsgPathIsAbsolute"));
    EXPECT_EQ(messages[1], tr("#MsgPathNotSaved"));
}

TEST_F(PathFieldTest, ARecordsSoundPathIsWrittenWithItsTextAndLanguage) {
    TTesObjRef text = Make(eTexts, "Line");
    TRecordList records(2);
    records[0] = {TUtf8String::FromCStr("One"), TUtf8String(), 3};
    // The two records differ in text and language, so a write that mixed them up would show. The
    // apostrophe checks that a quote character in the text survives when the record is written
    // back.
    records[1] = {TUtf8String::FromCStr("It's"), TUtf8String(), 4};
    text.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    path->SetLanguageObject(text, -1, xn::TextTextLanguages);
    path->ChoosePath(Inside("speech/a.ogg"));
    EXPECT_EQ(Queued(), 0u) << "index -1 neither shows nor writes";
    path->SetLanguageObject(text, 1, xn::TextTextLanguages);
    path->ChoosePath(Inside("speech/a.ogg"));
    // The local list is filled again from the data, so the checks below see what was stored. The
    // local copy never had a sound path.
    text.GetRecordList(xn::TextTextLanguages, records);
    EXPECT_STREQ(records[1].sound.c_str(), "speech/a.ogg");
    EXPECT_STREQ(records[1].text.c_str(), "It's");
    EXPECT_EQ(records[1].language, 4);
    EXPECT_STREQ(records[0].sound.c_str(), "") << "the other records are left alone";
}

} // namespace
