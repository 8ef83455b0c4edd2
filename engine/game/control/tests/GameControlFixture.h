#pragma once

// The game control in a test process: games opened and loaded the way
// start-up opens them, without a window or renderer; a clock a test moves by
// hand; and a record of the steps the main loop and the frame drawing take.
// Opening a game changes the working directory, so each test puts it back.
// A renderer exists (as after start-up) over the recording back end.

#include "files/ProjectFiles.h"
#include "RecordingGraphics.h"
#include "render/renderer/TRenderer.h"
#include "game/control/TGameControl.h"
#include "game/control/tests/GameFixture.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace controltest {

// The renderer of start-up over the recording back end, its surface set up
// for a 320 × 240 game; the renderer deletes the back end.
inline TGraphicsSubSystemRecording* CreateRecordingRenderer() {
    auto* graphics = new TGraphicsSubSystemRecording();
    SetGraphicsSubSystem(graphics);
    auto* renderer = new TRenderer(false, 0, false, false, false, wxSize(320, 240));
    TRect viewport;
    renderer->InitSurface(wxSize(320, 240), wxSize(320, 240), viewport);
    return graphics;
}

inline void DestroyRenderer() {
    delete GetRenderer();
}

// Opens the file and loads the rest, as start-up does; false as soon as a
// step fails.
inline bool LoadGame(TGameControl& control, const std::string& path, const wxString& language = wxString()) {
    wxString name = wxString::FromStdString(path), password;
    if (!control.OpenGameFile(name, password, false)) return false;
    return control.LoadGameData(name, password, language, wxString(), false, [] { return true; });
}

// The frame clock of a test: milliseconds it sets itself.
struct TestClock {
    static inline uint64_t now = 1000;
    static uint64_t Now() { return now; }
};

// The steps a frame took, in order.
struct StepLog {
    static inline std::vector<std::string> steps;
    static void Record(const char* step) { steps.emplace_back(step); }
};

class GameControlTest : public testing::Test {
protected:
    void SetUp() override {
        InstallProjectFormatHooks();
        m_cwd = std::filesystem::current_path();
        graphics = CreateRecordingRenderer();
        control = std::make_unique<TGameControl>();
        control->SetTickSource(TestClock::Now);
        control->SetStepTrace(StepLog::Record);
        StepLog::steps.clear();
    }
    void TearDown() override {
        control.reset();
        controltest::DestroyRenderer();
        std::filesystem::current_path(m_cwd);
    }

    // Saves a game described by the test's description, plus whatever
    // addTo adds, and loads it into the control.
    template <class Add> bool SaveAndLoad(const std::string& file, Add addTo) {
        TTessarlineGame root;
        playertest::Describe(root, description);
        addTo(root);
        return playertest::SaveGame(root, work / file) && controltest::LoadGame(*control, work / file);
    }
    bool SaveAndLoad(const std::string& file) {
        return SaveAndLoad(file, [](TTessarlineGame&) {});
    }
    TTesObjRef Game() const { return control->GetGame()->GetGameObject(); }

    ScratchDir work;
    TGraphicsSubSystemRecording* graphics = nullptr; // the renderer's
    playertest::GameDescription description;
    std::unique_ptr<TGameControl> control;

private:
    std::filesystem::path m_cwd;
};

} // namespace controltest
