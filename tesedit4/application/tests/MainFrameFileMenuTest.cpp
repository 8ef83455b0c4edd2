// The real main frame's Save As and Load name their file in the desktop's
// chooser (its back end scripted here): Save As writes the project to the
// chosen file and keeps that name, a cancel changes nothing.

#include "application/DesktopFileChooser.h"
#include "application/MainFrame.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "filedialog/FileDialog.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/UiScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct MenuChooser {
    nfd_result answer = NFD_CANCEL;
    std::string chosen;
    std::string defaultPath;
    std::string defaultName;
    int shown = 0;
};
MenuChooser menuChooser;

nfd_result MenuAnswer(const char* path, const char* name, char** out) {
    ++menuChooser.shown;
    menuChooser.defaultPath = path != nullptr ? path : "";
    menuChooser.defaultName = name != nullptr ? name : "";
    if (menuChooser.answer == NFD_OKAY) *out = strdup(menuChooser.chosen.c_str());
    return menuChooser.answer;
}

const TFileDialogBackend menuBackend{
    [](const char*, const char* p, const char* n, const char*, SDL_Window*, char** out) { return MenuAnswer(p, n, out); },
    [](const char*, const char* p, const char* n, SDL_Window*, char** out) { return MenuAnswer(p, n, out); },
    [](const char*, SDL_Window*, char**) { return NFD_CANCEL; },
    [] { return ""; },
    [](void* block) { free(block); },
};

class MainFrameFileMenuTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    TConfigFile settings = TConfigFile::ParseText("", 0, false);
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    fs::path dir = fs::temp_directory_path() / ("tes-file-menu-" + std::to_string(getpid()));
    // A save moves the working folder into dir: it must not stay in a removed folder.
    fs::path cwd = fs::current_path();

    void SetUp() override {
        fs::create_directories(dir);
        menuChooser = MenuChooser();
        SetFileDialogBackend(menuBackend);
        SetFileChooser(DesktopFileChooser());
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        SetTessarline(data.get());
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
    }

    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SDL_Quit();
        SetFileChooser(nullptr);
        SetFileDialogBackend(GtkFileDialogBackend());
        fs::current_path(cwd);
        fs::remove_all(dir);
    }

    // Save As with its result; the save runs at once without a worker.
    std::vector<bool> SaveAs() {
        std::vector<bool> results;
        frame->SaveGameAs([&](bool ok) { results.push_back(ok); });
        return results;
    }
};

TEST_F(MainFrameFileMenuTest, SaveAsWritesTheChosenFileAndKeepsItsName) {
    const std::string first = (dir / "first.ked").string();
    menuChooser.answer = NFD_OKAY;
    menuChooser.chosen = first;
    ASSERT_EQ(SaveAs(), std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(frame->ProjectFilePath().ToUtf8(), first);

    // The next chooser opens beside the project, proposing its name; a cancel keeps both.
    menuChooser.answer = NFD_CANCEL;
    EXPECT_TRUE(SaveAs().empty()) << "a cancelled choice ends there";
    EXPECT_EQ(menuChooser.defaultPath, dir.string() + "/");
    EXPECT_EQ(menuChooser.defaultName, "first.ked");
    frame->LoadGame(std::function<void()>([] { ADD_FAILURE() << "nothing was chosen to load"; }));
    EXPECT_EQ(menuChooser.shown, 3);
    EXPECT_EQ(frame->ProjectFilePath().ToUtf8(), first);
}

TEST_F(MainFrameFileMenuTest, ASaveAsThatFailsKeepsTheEarlierName) {
    menuChooser.answer = NFD_OKAY;
    menuChooser.chosen = (dir / "missing-folder" / "game.ked").string();
    EXPECT_EQ(SaveAs(), std::vector<bool>{false});
    EXPECT_TRUE(frame->ProjectFilePath().IsEmpty());
}

} // namespace
