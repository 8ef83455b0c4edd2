// The real editor on copies of the demo that someone sent and the author has
// not trusted: the Garden's picture and music named outside the project's
// folder, through links, as a pipe or a device, or the picture an SVG that
// takes the SVG library down. On the Scenes page, with the music's
// waveform asked for, the editor opens nothing outside the folder, nor the
// pipe, says each refusal in one line, still answers a click, and leaves
// the project and its own settings as they were. A link that stays inside
// the folder is read.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "HostileDemoFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/HostileSvg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace editortest;

// The Scenes page at the editor's first layout on a 1920 × 1080 screen: its
// button, the Garden's and the menu's rows, the scene panel's tab and the
// music field's waveform button (as the Audio road finds them).
constexpr int kScenesButtonX = 157, kTopButtonY = 15;
constexpr int kRowX = 30, kGardenRowY = 95, kSavesRowY = 116;
constexpr int kScenePanelX = 188, kScenePanelY = 46;
constexpr int kWaveformButtonX = 482, kWaveformButtonY = 176;
// The Garden's sky on the canvas, right of the lists.
constexpr int kSkyColumn = 600;

int WaveColumns(const playertest::TWindowShot& shot) {
    int columns = 0;
    for (int x = 0; x < shot.width; ++x)
        for (int y = 40; y < shot.height - 40; ++y)
            if (IsWaveGreen(shot.At(x, y))) {
                ++columns;
                break;
            }
    return columns;
}

struct PagesSeen {
    bool scenes = false;     // the Scenes page came up on the Garden
    bool sky = false;        // with the Garden's picture
    bool clickTaken = false; // a click on the menu's row selected it
    int waveColumns = 0;     // the music's waveform
};

// The scene list's row in the skin's accent: the selected one. Right of the
// row's name, where no letter lies.
bool RowSelected(const playertest::TWindowShot& shot, int y) {
    return shot.At(150, y) == kAccent && shot.At(170, y) == kAccent;
}

// The Scenes page on the Garden; a click on the menu's row and back; the
// music's waveform. What is to be read is waited for; what is refused is
// looked for once the editor has drawn what the clicks changed.
PagesSeen ClickThePages(bool pictureRead, bool musicRead) {
    PagesSeen seen;
    playertest::TWindowShot shot;
    if (!WaitForGamePage(shot)) return seen;
    ClickAt(shot, kScenesButtonX, kTopButtonY);
    ClickAt(shot, kRowX, kGardenRowY);
    seen.scenes = CaptureUntil(
        10000, [](const playertest::TWindowShot& s) { return RowSelected(s, kGardenRowY); }, &shot);
    int left = 0, top = 0;
    const auto skyShown = [&](const playertest::TWindowShot& s) {
        return FindCanvas(s, left, top, kSkyColumn);
    };
    seen.sky = pictureRead ? CaptureUntil(10000, skyShown, &shot) : Capture(shot) && skyShown(shot);
    demotest::SaveShot(shot, "hostile-garden");
    ClickAt(shot, kRowX, kSavesRowY);
    seen.clickTaken = CaptureUntil(
        10000, [](const playertest::TWindowShot& s) { return RowSelected(s, kSavesRowY); }, &shot);
    ClickAt(shot, kRowX, kGardenRowY);
    ClickAt(shot, kScenePanelX, kScenePanelY);
    ClickAt(shot, kWaveformButtonX, kWaveformButtonY);
    const auto waveShown = [](const playertest::TWindowShot& s) { return WaveColumns(s) > 100; };
    if (musicRead)
        CaptureUntil(10000, waveShown, &shot);
    else
        Capture(shot);
    seen.waveColumns = WaveColumns(shot);
    demotest::SaveShot(shot, "hostile-waveform");
    return seen;
}

TEST(EditorHostileProjectDemo, AnUntrustedProjectsFilesStayInsideItsFolderAndAreRegular) {
    constexpr const char* kSvgLine =
        "The SVG picture pictures/garden.svg is not shown: reading it ended its reader";
    ScratchDir outsideHome;
    const std::string outside = hostiledemo::MakeOutsideFolder(outsideHome);
    std::vector<hostiledemo::NameCase> cases = hostiledemo::NameCases(outside);
    cases.push_back({"an SVG that ends its reader", "pictures/garden.svg", "sounds/garden.ogg", nullptr});
    for (const hostiledemo::NameCase& c : cases) {
        ScratchDir home;
        const std::string folder = CopyDemoUntrusted(home);
        // The settings as the editor writes them once it has opened the
        // project, which it does not trust: any change after is the
        // project's doing.
        std::filesystem::create_directories(home / "data/Tessarline Editor");
        std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::binary)
            << "[General]\r\nUsedActionParts=\r\n[LastOpened]\r\nFile0=" << folder
            << "/game.ked\r\n[PluginTrust]\r\nFolder0=" << std::filesystem::canonical(folder).string()
            << "\r\nRun0=0\r\n";
        const std::string project = folder + "/game.ked";
        std::string ked = playertest::FileText(project);
        ASSERT_TRUE(hostiledemo::NameGardenFiles(ked, c.picture, c.music));
        std::ofstream(project, std::ios::binary) << ked;
        hostiledemo::LeadOut(home, folder, outside);
        std::ofstream(folder + "/pictures/garden.svg", std::ios::binary) << hostilesvg::ConvolveKernelBomb();
        const std::string settingsPath = home / "data/Tessarline Editor/teseditor.ini";
        const std::string settings = playertest::FileText(settingsPath);

        hostiledemo::FolderOpens opens({outside, folder + "/pictures", folder + "/sounds"});
        playertest::PlayerRun run = EditorRun(home, folder, {project});
        run.timeoutMs = 120000;
        PagesSeen seen;
        bool done = false;
        run.stopWhen = [&] {
            if (!done)
                seen =
                    ClickThePages(c.refusal == nullptr && !c.picture.ends_with(".svg"), c.refusal == nullptr);
            done = true;
            return true;
        };
        playertest::RunPlayer(run);
        const std::string log = playertest::FileText(home / "data/Tessarline Editor/teseditor.log");
        EXPECT_TRUE(run.stopped) << c.what << ": the editor lives on; signal " << run.signal;
        EXPECT_TRUE(seen.scenes) << c.what;
        EXPECT_TRUE(seen.clickTaken) << c.what << ": a click on the menu's row selects it";
        const bool read = c.refusal == nullptr;
        const bool svg = c.picture.ends_with(".svg");
        EXPECT_EQ(seen.sky, read && !svg) << c.what << ": the Garden's picture read or not";
        EXPECT_EQ(seen.waveColumns > 100, read) << c.what << ": the music's waveform, " << seen.waveColumns;
        for (const std::string& opened : opens.Opened()) {
            EXPECT_NE(opened.rfind(outside, 0), 0u) << c.what << ": opened " << opened;
            EXPECT_EQ(opened.find("/pipe."), std::string::npos) << c.what << ": opened " << opened;
        }
        for (const std::string& name : {c.picture, c.music}) {
            EXPECT_EQ(hostiledemo::Occurrences(log, "Refused to open '" + name + "'"), read ? 0u : 1u)
                << c.what << ": " << name << "\n"
                << log;
            if (!read)
                EXPECT_EQ(hostiledemo::Occurrences(log, "Refused to open '" + name + c.refusal), 1u)
                    << c.what;
        }
        EXPECT_EQ(hostiledemo::Occurrences(log, kSvgLine), svg ? 1u : 0u) << c.what << "\n" << log;
        EXPECT_EQ(hostiledemo::Occurrences(log, "garden.svg"), svg ? 1u : 0u)
            << c.what << ": one line in all\n"
            << log;
        EXPECT_TRUE(playertest::FileText(project) == ked) << c.what << ": the project is as it was";
        EXPECT_EQ(playertest::FileText(settingsPath), settings)
            << c.what << ": the settings are as they were";
    }
}

} // namespace
