// The editor on an untrusted demo copy whose scripts need more distinct names
// than the symbol table takes: it opens the project, logs the one message,
// tells it in a box, and takes the next click; the project stays as it was.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "ScriptNamesProject.h"

#include <gtest/gtest.h>

namespace {

using namespace editortest;

TEST(EditorScriptNamesDemo, ScriptsThatRunOutOfNamesAreToldOnceAndTheEditorGoesOn) {
    ScratchDir home;
    const std::string project = scriptnames::AddUnits(home);
    ASSERT_FALSE(project.empty()) << "the demo copy with the two stored units";
    // Untrusted: its plug-ins are refused without a question.
    TrustProjectFolder(home, home / "demo", false);
    const std::string original = playertest::FileText(project);
    playertest::PlayerRun run = EditorRun(home, home / "demo", {project});
    run.logFile = home / "data/Tessarline Editor/teseditor.log";
    run.timeoutMs = 120000;
    bool told = false, boxShown = false, closed = false;
    run.stopWhen = [&] {
        told = FileHolds(
            run.logFile,
            [](const std::string& text) { return text.find(scriptnames::kRefused) != std::string::npos; },
            90000);
        // The box lays out its text after its first drawing: the button is
        // looked for once the editor takes input, where it stays, and again
        // before each click, should one on a busy machine not reach it.
        for (int attempt = 0; told && !closed && attempt < 6; ++attempt) {
            playertest::InputTaken(kTitle, 60000);
            int x = 0, y = 0;
            playertest::TWindowShot box;
            Settling<std::vector<uint8_t>> window;
            if (!CaptureUntil(
                    30000,
                    [&](const playertest::TWindowShot& s) {
                        return FindDialogButton(s, x, y) && window.Settled(s.rgb);
                    },
                    &box, "the box to show its button"))
                break;
            boxShown = true;
            demotest::SaveShot(box, "script-names-box");
            ClickAt(box, x, y);
            int stillX = 0, stillY = 0;
            closed = CaptureUntil(
                10000, [&](const playertest::TWindowShot& s) { return !FindDialogButton(s, stillX, stillY); },
                nullptr, "the box to close");
        }
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(run.logFile);
    ASSERT_TRUE(told) << run.output << "\n" << log.substr(0, 4000);
    EXPECT_TRUE(boxShown) << "the box that tells it";
    EXPECT_TRUE(closed) << "the box closed at the click";
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(scriptnames::Occurrences(log, scriptnames::kRefused), 1u) << log.substr(0, 4000);
    EXPECT_LT(log.size(), size_t(1) << 20);
    EXPECT_TRUE(playertest::FileText(project) == original) << "the project changed";
}

} // namespace
