// A project someone sent, opened in the real editor, each run in a network
// namespace of its own: its Greeter's editor.lua and plugin.or run commands,
// write files and load a C library shipped in the project. Until the author
// says yes they run nothing, the project is left as it was and no failure is
// shown; an unknown folder is asked about. Once trusted, editor.lua is still
// source text only (a precompiled chunk is refused, the editor lives on) and
// require finds no C library in the project.

#include "DemoRun.h"
#include "EditorDemoRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace editortest;

constexpr const char* kNotRun = "not run: the project is not trusted";
constexpr const char* kQuestion = "This project's plug-ins run code on this computer: Greeter. Run them?";
constexpr const char* kFailed = "One or more plugins have failed to load.";

enum class Answer { kNone, kNo, kYes };

struct TrustCase {
    const char* what;
    Answer answer;
    // The Greeter's editor.lua: a file of the inputs, else this text.
    const char* editorLuaFile;
    const char* editorLuaText;
    // What the log must say, and what it must not.
    std::vector<const char*> logged;
    std::vector<const char*> notLogged;
};

std::string Input(const std::string& name) {
    return std::string(TES_PROJECT_OPEN_DIR) + "/" + name;
}

// The demo copy with the case's Greeter, the probe's plugin.or and the C
// library twice in the project folder.
std::string PrepareProject(const ScratchDir& home, const TrustCase& c) {
    const std::string folder = CopyDemoUntrusted(home);
    const std::string greeter = folder + "/plugins/Greeter";
    if (c.editorLuaFile != nullptr)
        std::filesystem::copy_file(Input(c.editorLuaFile), greeter + "/editor.lua",
                                   std::filesystem::copy_options::overwrite_existing);
    else
        std::ofstream(greeter + "/editor.lua", std::ios::binary | std::ios::trunc) << c.editorLuaText;
    // Trusted, the probe's Load would run as it should: only the refused
    // ones carry it.
    if (c.answer != Answer::kYes) {
        std::filesystem::copy_file(Input("plugin_or-load-writes-file.or"), greeter + "/plugin.or",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(greeter + "/config.ini", std::ios::app) << "\nClass=Probe\n";
    }
    for (const char* name : {"evil.so", "evil2.so"})
        std::filesystem::copy_file(TES_PROJECT_OPEN_MODULE, folder + "/" + name);
    if (c.answer != Answer::kNone) TrustProjectFolder(home, folder, c.answer == Answer::kYes);
    return folder;
}

std::vector<std::string> ProofFiles(const std::string& folder) {
    std::vector<std::string> proofs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("proof-", 0) == 0)
            proofs.push_back(entry.path().filename());
    return proofs;
}

TEST(EditorProjectTrustDemo, APluginRunsOnlyOnceTrustedAndThenOnlyAsSourceText) {
    const TrustCase cases[] = {
        {"an unknown folder",
         Answer::kNone,
         "plugin_editor_lua-runs-commands.lua",
         nullptr,
         {kNotRun, kQuestion},
         {kFailed}},
        {"a refused folder",
         Answer::kNo,
         "plugin_editor_lua-runs-commands.lua",
         nullptr,
         {kNotRun},
         {kQuestion, kFailed}},
        {"a precompiled editor.lua",
         Answer::kYes,
         "plugin_editor_lua-precompiled-chunk-crash.luac",
         nullptr,
         {"attempt to load a binary chunk (mode is 't')"},
         {kNotRun, kQuestion}},
        {"require of a library in the project",
         Answer::kYes,
         nullptr,
         "require 'evil2'\n",
         {"module 'evil2' not found"},
         {kNotRun, kQuestion}},
    };
    for (const TrustCase& c : cases) {
        ScratchDir home;
        const std::string folder = PrepareProject(home, c);
        const std::string project = folder + "/game.ked";
        const std::string original = playertest::FileText(project);
        playertest::PlayerRun run = EditorRun(home, folder, {"-n", TES_PLAYER, project});
        run.program = "/usr/bin/unshare";
        run.timeoutMs = 120000;
        const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
        bool said = false;
        playertest::TWindowShot shot;
        run.stopWhen = [&] {
            said = FileHolds(
                editorLog,
                [&](const std::string& text) {
                    for (const char* line : c.logged)
                        if (text.find(line) == std::string::npos) return false;
                    return true;
                },
                90000);
            // The question or the failure box over the Game page, drawn.
            if (said) Capture(shot);
            demotest::SaveShot(shot, std::string("trust-") + std::to_string(&c - cases));
            return true;
        };
        playertest::RunPlayer(run);
        const std::string log = playertest::FileText(editorLog);
        EXPECT_TRUE(said) << c.what << "\n" << log;
        EXPECT_TRUE(run.stopped) << c.what << ": the editor lives on after its plug-ins; signal "
                                 << run.signal;
        for (const char* line : c.notLogged)
            EXPECT_EQ(log.find(line), std::string::npos) << c.what << ": " << line << "\n" << log;
        EXPECT_TRUE(ProofFiles(folder).empty()) << c.what << ": " << ProofFiles(folder).front();
        EXPECT_EQ(playertest::FileText(project), original) << c.what;
    }
}

// Yes to the question: the plug-ins run at once (and write their proofs),
// the answer is kept for the folder's real path, and a library in the
// project is still not found by require.
TEST(EditorProjectTrustDemo, YesToTheQuestionRunsThePluginsAndIsKept) {
    ScratchDir home;
    const TrustCase yes{"yes",   Answer::kNone, "plugin_editor_lua-runs-commands.lua",
                        nullptr, {kQuestion},   {}};
    const std::string folder = PrepareProject(home, yes);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {"-n", TES_PLAYER, project});
    run.program = "/usr/bin/unshare";
    run.timeoutMs = 120000;
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    bool asked = false, answered = false, ran = false;
    run.stopWhen = [&] {
        asked = FileHolds(
            editorLog, [](const std::string& t) { return t.find(kQuestion) != std::string::npos; }, 90000);
        // Yes is clicked again while the question is still shown, should a
        // click not reach it.
        for (int attempt = 0; asked && !ran && attempt < 6; ++attempt) {
            int x = 0, y = 0;
            playertest::TWindowShot shot;
            if (!CaptureUntil(
                    10000, [&](const playertest::TWindowShot& s) { return FindDialogButton(s, x, y); },
                    &shot))
                break;
            answered = true;
            demotest::SaveShot(shot, "trust-question");
            ClickAt(shot, x, y);
            ran = FileHolds(
                folder + "/proof-libraries.txt", [](const std::string& t) { return !t.empty(); }, 5000);
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(asked) << playertest::FileText(editorLog);
    EXPECT_TRUE(answered) << "the question's Yes drawn";
    EXPECT_TRUE(ran) << "editor.lua ran once the author said yes\n" << playertest::FileText(editorLog);
    for (const char* proof :
         {"proof-io_write.txt", "proof-os_execute.txt", "proof-popen.txt", "proof-orlin.txt"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + proof)) << proof;
    EXPECT_NE(playertest::FileText(folder + "/proof-libraries.txt").find(" / false"), std::string::npos)
        << "require found no library in the project: "
        << playertest::FileText(folder + "/proof-libraries.txt");
    const std::string settings = playertest::FileText(home / "data/Tessarline Editor/teseditor.ini");
    EXPECT_NE(settings.find("Folder0=" + std::filesystem::canonical(folder).string() + "\r\nRun0=1\r\n"),
              std::string::npos)
        << settings;
}

} // namespace
