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
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/HostileSvg.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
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

bool ReplaceInProject(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

bool WaveGreen(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return (r < 20 && g > 80 && g < 120 && b < 20) || (r > 107 && r < 147 && g > 230 && b > 80 && b < 120);
}

int WaveColumns(const playertest::TWindowShot& shot) {
    int columns = 0;
    for (int x = 0; x < shot.width; ++x)
        for (int y = 40; y < shot.height - 40; ++y)
            if (WaveGreen(shot.At(x, y))) {
                ++columns;
                break;
            }
    return columns;
}

// Which files of the watched folders something opened while it lived.
class FolderOpens {
public:
    explicit FolderOpens(const std::vector<std::string>& folders) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::string& folder : folders)
            watched[inotify_add_watch(fd, folder.c_str(), IN_OPEN)] = folder;
    }
    ~FolderOpens() { close(fd); }
    FolderOpens(const FolderOpens&) = delete;
    FolderOpens& operator=(const FolderOpens&) = delete;

    std::vector<std::string> Opened() {
        std::vector<std::string> opened;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                opened.push_back(watched[event->wd] + "/" + (event->len > 0 ? event->name : ""));
                at += sizeof(inotify_event) + event->len;
            }
        return opened;
    }

private:
    int fd;
    std::map<int, std::string> watched;
};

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
    seen.scenes = CaptureUntil(10000, [](const playertest::TWindowShot& s) { return RowSelected(s, kGardenRowY); },
                               &shot);
    int left = 0, top = 0;
    const auto skyShown = [&](const playertest::TWindowShot& s) { return FindCanvas(s, left, top, kSkyColumn); };
    seen.sky = pictureRead ? CaptureUntil(10000, skyShown, &shot) : Capture(shot) && skyShown(shot);
    demotest::SaveShot(shot, "hostile-garden");
    ClickAt(shot, kRowX, kSavesRowY);
    seen.clickTaken =
        CaptureUntil(10000, [](const playertest::TWindowShot& s) { return RowSelected(s, kSavesRowY); }, &shot);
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

struct Case {
    const char* what;
    std::string picture, music;
    const char* refusal; // the end of each refusal's line; null: both are read
};

TEST(EditorHostileProjectDemo, AnUntrustedProjectsFilesStayInsideItsFolderAndAreRegular) {
    constexpr const char* kOutsideLine = "': the name leads outside the game folder.";
    constexpr const char* kPipeLine = "': it is not a regular file.";
    constexpr const char* kSvgLine = "The SVG picture pictures/garden.svg is not shown: reading it ended its reader";
    ScratchDir outsideHome;
    const std::string outside = outsideHome / "outside";
    std::filesystem::create_directories(outside);
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo";
    std::filesystem::copy_file(demo + "/pictures/garden.png", outside + "/garden.png");
    std::filesystem::copy_file(demo + "/sounds/garden.ogg", outside + "/garden.ogg");
    const std::vector<Case> cases = {
        {"absolute", outside + "/garden.png", outside + "/garden.ogg", kOutsideLine},
        {"a link out", "pictures/out.png", "sounds/out.ogg", kOutsideLine},
        {"..", "../outside/garden.png", "../outside/garden.ogg", kOutsideLine},
        {"a pipe", "pictures/pipe.png", "sounds/pipe.ogg", kPipeLine},
        {"a device", "/dev/zero", "/dev/urandom", kOutsideLine},
        {"a link inside", "pictures/in.png", "sounds/in.ogg", nullptr},
        {"an SVG that ends its reader", "pictures/garden.svg", "sounds/garden.ogg", nullptr},
    };
    for (const Case& c : cases) {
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
        ASSERT_TRUE(ReplaceInProject(ked, "path=\"pictures/garden.png\"", "path=\"" + c.picture + "\""));
        ASSERT_TRUE(ReplaceInProject(ked, "SceneBackgroundMusic=\"sounds/garden.ogg\"",
                                     "SceneBackgroundMusic=\"" + c.music + "\""));
        std::ofstream(project, std::ios::binary) << ked;
        std::filesystem::create_symlink(outside, home / "outside");
        std::filesystem::create_symlink(outside + "/garden.png", folder + "/pictures/out.png");
        std::filesystem::create_symlink(outside + "/garden.ogg", folder + "/sounds/out.ogg");
        std::filesystem::create_symlink("garden.png", folder + "/pictures/in.png");
        std::filesystem::create_symlink("garden.ogg", folder + "/sounds/in.ogg");
        std::ofstream(folder + "/pictures/garden.svg", std::ios::binary) << hostilesvg::ConvolveKernelBomb();
        ASSERT_EQ(mkfifo((folder + "/pictures/pipe.png").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((folder + "/sounds/pipe.ogg").c_str(), 0600), 0);
        const std::string settingsPath = home / "data/Tessarline Editor/teseditor.ini";
        const std::string settings = playertest::FileText(settingsPath);

        FolderOpens opens({outside, folder + "/pictures", folder + "/sounds"});
        playertest::PlayerRun run = EditorRun(home, folder, {project});
        run.timeoutMs = 120000;
        PagesSeen seen;
        bool done = false;
        run.stopWhen = [&] {
            if (!done) seen = ClickThePages(c.refusal == nullptr && !c.picture.ends_with(".svg"), c.refusal == nullptr);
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
            EXPECT_EQ(Occurrences(log, "Refused to open '" + name + "'"), read ? 0u : 1u)
                << c.what << ": " << name << "\n" << log;
            if (!read) EXPECT_EQ(Occurrences(log, "Refused to open '" + name + c.refusal), 1u) << c.what;
        }
        EXPECT_EQ(Occurrences(log, kSvgLine), svg ? 1u : 0u) << c.what << "\n" << log;
        EXPECT_TRUE(playertest::FileText(project) == ked) << c.what << ": the project is as it was";
        EXPECT_EQ(playertest::FileText(settingsPath), settings) << c.what << ": the settings are as they were";
    }
}

} // namespace
