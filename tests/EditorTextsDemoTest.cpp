// The Texts page and the speech-file import in the real editor on a copy of
// the demo that speaks a second language, Deutsch, with two recorded files
// named by their texts' ids: a text translated through a loopback
// chat-completions service, undone to the saved bytes and redone; then the
// recorded files assigned to the Deutsch entries and saved, and the player,
// speaking Deutsch, plays the file of a text it shows.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ToolRun.h"

#include "../tesedit4/workspaces/tests/TranslateServer.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace editortest;

// Where the page's controls stand in the editor's 1920 × 1080 window (the list
// below its filter flag, whose count takes a second line).
constexpr int kTextsButton[2] = {357, 14};
constexpr int kWindRow[2] = {120, 277};
constexpr int kTranslateButton[2] = {1588, 1039};
constexpr int kImportFolderBox[2] = {976, 186};
constexpr int kTargetLanguageBox[2] = {1049, 226};
constexpr int kTargetDeutsch[2] = {830, 272};
constexpr int kImportOk[2] = {637, 578};
constexpr int kSummaryOk[2] = {788, 562};
constexpr int kImportCancel[2] = {692, 578};

const char* const kTranslated = "Text=\"Wohin der Wind weht.\" path=\"\" int=\"1\"";

bool Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The demo's one language and a second one, Deutsch, in the game's list.
bool AddDeutsch(const std::string& project) {
    std::string text = playertest::FileText(project);
    const bool added =
        Replace(text, "<Languages newId=\"1\" versionedId=\"-1\" tableId=\"18\">\r\n",
                "<Languages newId=\"2\" versionedId=\"-1\" tableId=\"18\">\r\n\t\t<Language name=\"Deutsch\" "
                "id=\"1\" order=\"1\" lastModified=\"-1\">\r\n\t\t</Language>\r\n") &&
        Replace(
            text, "\t\t</GameLanguages>",
            "\t\t\t<Link parentLink=\"T\" id=\"1\" tableId=\"18\" LinkAny=\"F\"/>\r\n\t\t</GameLanguages>");
    std::ofstream(project, std::ios::binary) << text;
    return added;
}

void Click(const playertest::TWindowShot& shot, const int (&at)[2]) {
    ClickAt(shot, at[0], at[1]);
}

void CtrlKey(const playertest::TWindowShot& shot, unsigned long key) {
    ClickAt(shot, 1000, 20);
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, key, 4);
}

// The saved game with its start action speaking Deutsch from its first
// line on (as a script sets it: the player's settings file passes no speech
// language to the game), showing "Wherever the wind goes." in the background
// in place of its first pause and, a pause of 1.5 s later (the recorded file
// lasts 4 s), logging the id of the sound its speech file plays (-1 when none
// plays). The start action runs on its own: no click in the player is needed.
bool ShowsTheWindTextAtStart(const std::string& project) {
    std::string text = playertest::FileText(project);
    const bool edited =
        Replace(text, "ActionPartString=\"print('Demo start action: the garden opens')",
                "ActionPartString=\"getObject('Game').GameSpeechLanguage = getObject('Languages[Deutsch]') "
                "print('Demo start action: the garden opens')") &&
        Replace(text,
                "ActionPartCommand=\"30\" ActionPartPath=\"\" ActionPartInt=\"300\" ActionPartAltInt=\"0\" "
                "ActionPartAltInt2=\"0\" ActionPartString=\"\" ActionPartDisabled=\"F\">\r\n\t\t\t<ActionPartLink "
                "parentLink=\"F\" id=\"-1\" tableId=\"-1\"",
                "ActionPartCommand=\"23\" ActionPartPath=\"\" ActionPartInt=\"1\" ActionPartAltInt=\"0\" "
                "ActionPartAltInt2=\"0\" ActionPartString=\"\" ActionPartDisabled=\"F\">\r\n\t\t\t<ActionPartLink "
                "parentLink=\"F\" id=\"21\" tableId=\"14\"") &&
        Replace(text, "ActionPartString=\"getObject('Characters[Robin]').CharacterDestination = {x = 580",
                "ActionPartString=\"print('Demo speech: ' .. getSoundId('speech/comment_21.wav')) "
                "getObject('Characters[Robin]').CharacterDestination = {x = 580");
    std::ofstream(project, std::ios::binary) << text;
    return edited;
}

bool Holds(const std::string& project, const std::string& part) {
    return FileHolds(
        project, [&](const std::string& t) { return t.find(part) != std::string::npos; }, 15000);
}

TEST(EditorTextsDemo, ATextIsTranslatedUndoneAndRedoneAndRecordedFilesAreAssigned) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    ASSERT_TRUE(AddDeutsch(project));
    std::filesystem::create_directories(folder + "/speech");
    for (const char* id : {"21", "25"}) {
        std::string output;
        ASSERT_TRUE(RunTool({"sox", "-n", "-r", "22050", "-c", "1", folder + "/speech/comment_" + id + ".wav",
                             "trim", "0", "4"},
                            &output))
            << output;
    }
    TranslateServer server(home / "service",
                           {{"{\"choices\":[{\"message\":{\"content\":\"1. Wohin der Wind weht.\"}}]}"}});
    ASSERT_TRUE(server.IsReady());
    std::filesystem::create_directories(home / "data/Tessarline Editor");
    std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::binary | std::ios::app)
        << "[Translate]\r\nEndpoint=" << server.Endpoint() << "\r\nKey=sk-road\r\n";

    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false;
    std::string baseline;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page of the demo";
        baseline = SaveBaseline(project);
        Click(page, kTextsButton);
        Click(page, kWindRow);
        Click(page, kTranslateButton);
        playertest::TWindowShot asked;
        Capture(asked);
        testwait::WaitUntil("the translation service's request", 10000,
                            [&] { return !server.Requests().empty(); });
        // The answer lands in the list.
        CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return s.rgb != asked.rgb; }, nullptr,
            "the translation in the list");
        if (CaptureSteady(shot)) demotest::SaveShot(shot, "texts-translated");
        CtrlKey(page, XK_s);
        EXPECT_TRUE(Holds(project, kTranslated)) << "the Deutsch entry of the text, saved";
        CtrlKey(page, XK_z);
        InputTaken();
        CtrlKey(page, XK_s);
        EXPECT_TRUE(FileHolds(
            project, [&](const std::string& t) { return t == baseline; }, 15000))
            << "undone: the bytes of the first save";
        CtrlKey(page, XK_y);
        InputTaken();
        CtrlKey(page, XK_s);
        EXPECT_TRUE(Holds(project, kTranslated)) << "redone";

        playertest::TWindowShot open;
        EXPECT_TRUE(ClickMenuRow(page, 2, 3, open)) << "Extras > ImportSpeechFiles...";
        Click(page, kImportFolderBox);
        playertest::TypeTextInWindowTitled(kTitle, "speech");
        Click(page, kTargetLanguageBox);
        Click(page, kTargetDeutsch);
        Click(page, kImportOk);
        if (Capture(shot)) demotest::SaveShot(shot, "texts-speech-summary");
        Click(page, kSummaryOk);
        Click(page, kImportCancel);
        CtrlKey(page, XK_s);
        EXPECT_TRUE(Holds(project, "path=\"speech/comment_25.wav\" int=\"1\""));
        EXPECT_TRUE(Holds(project, "Text=\"Wohin der Wind weht.\" path=\"speech/comment_21.wav\" int=\"1\""));
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("[\"Authorization\", \"Bearer sk-road\"]"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("from English to Deutsch"), std::string::npos) << requests[0];

    ASSERT_TRUE(ShowsTheWindTextAtStart(project));
    const std::string played = PlayerLogUntil(TES_REAL_PLAYER, folder, "Demo speech: ");
    const size_t line = played.find("Demo speech: ");
    ASSERT_NE(line, std::string::npos) << played;
    EXPECT_NE(played[line + 13], '-') << "the Deutsch entry's file plays: " << played.substr(line, 20);
    EXPECT_EQ(played.find("does not exist"), std::string::npos) << played;
    EXPECT_EQ(played.find("Failed to open soundfile"), std::string::npos) << played;
}

} // namespace
