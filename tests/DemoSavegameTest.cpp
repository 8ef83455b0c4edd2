// A savegame of the demo, end to end in the real player: Robin walks, takes
// the net and meets the butterfly, the game is saved from the savegame menu,
// the player ends; a new player loads the savegame from the menu and finds
// the game as it was: Robin's place, the inventory (logged and on screen), the
// value the butterfly set, the Lua global and the saving action going on.

#include "DemoGarden.h"
#include "DemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace demotest::garden;
using demotest::WaitLogged;

using demotest::kTitle;
using playertest::FileText;

// The fourth savegame area of the menu: with three savegames listed it is
// the free place after them, where a save makes savegame 3.
constexpr int kFourthAreaX = 320, kFourthAreaY = 225;
const std::string kSaved = "Demo: the game was saved";
const std::string kLoadedGame = "Demo: the game was loaded";
const std::string kState = "Demo state: ";

void Click(int x, int y) {
    demotest::ClickInGame(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Press(unsigned long key) {
    playertest::PressKeyInWindowTitled(kTitle, key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The lawn with Robin and the item slots, where nothing moves by itself:
// at most 1 % of their pixels may differ between the two shots. The bee's
// flight band over the lawn's far side (its middle along y 180 from x 460
// to 600, 24 × 18 pixels) is left out: it flies on while the game is saved.
bool SameStillParts(const playertest::TWindowShot& a, const playertest::TWindowShot& b) {
    struct TRegion {
        int left, top, right, bottom;
        bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };
    const TRegion regions[] = {{0, 180, 639, 311}, {190, 312, 340, 359}};
    const TRegion beeBand{440, 168, 620, 192};
    int differing = 0, total = 0;
    for (const TRegion& r : regions)
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                if (beeBand.Contains(x, y)) continue;
                ++total;
                const uint32_t p = a.At(x, y), q = b.At(x, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 24) {
                        ++differing;
                        break;
                    }
            }
    return differing * 100 <= total;
}

// The menu's places framed on its picture: the frame's left edge halfway
// down each place.
int FramedPlaces(const playertest::TWindowShot& shot) {
    const int places[4][2] = {{40, 40}, {240, 40}, {40, 180}, {240, 180}};
    int framed = 0;
    for (const auto& [x, y] : places) {
        const demotest::TRgb rim = demotest::PixelAt(shot, x, y + 45);
        if (std::abs(rim.r - 200) < 20 && std::abs(rim.g - 160) < 20 && std::abs(rim.b - 110) < 20) ++framed;
    }
    return framed;
}

// The savegame menu's scene, its four places framed.
bool SavesMenuShown(const playertest::TWindowShot& shot) {
    return FramedPlaces(shot) == 4;
}

// The saved place's picture: the garden made small, sky above, the
// inventory's brown bar below.
bool ThumbnailUpright(const playertest::TWindowShot& shot) {
    const demotest::TRgb top = demotest::PixelAt(shot, 395, 184);
    const demotest::TRgb bottom = demotest::PixelAt(shot, 390, 262);
    return top.b > 150 && top.b > top.r + 40 && bottom.r > bottom.b + 20 && bottom.b < 100;
}

bool NetShownWithin(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until)
        if (NetShownInFirstSlot()) return true;
    return false;
}

// The logged line that begins with the text, without the time in front.
std::string LoggedLine(const playertest::PlayerRun& run, const std::string& text) {
    const std::string log = FileText(run.logFile);
    const size_t at = log.find(text);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

playertest::PlayerRun Play(const ScratchDir& home, const std::string& stopWhen,
                           const std::function<void(const playertest::PlayerRun&)>& play) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.stopWhenLogged = stopWhen;
    run.timeoutMs = 90000;
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000) && WaitLogged(run, kLoaded, 30000)) play(run);
    player.get();
    return run;
}

TEST(DemoSavegame, AGameSavedFromTheMenuComesBackInANewPlayer) {
    ScratchDir home;
    // Three savegames listed already (their files unreadable: no titles).
    const std::filesystem::path saves = home / "Tessarline/Tessarline Demo/Savegames";
    std::filesystem::create_directories(saves);
    for (const char* name : {"savegame00.dat", "savegame01.dat", "savegame02.dat"})
        std::ofstream(saves / name) << "not a savegame";

    bool netBeforeSave = false, savedPlaceShown = false;
    int framedPlaces = 0;
    playertest::TWindowShot beforeSave, afterLoad;
    const playertest::PlayerRun first = Play(home, kState, [&](const playertest::PlayerRun& run) {
        if (!WaitLogged(run, kRobinStands, 30000)) return;
        for (int tries = 0; tries < 10 && !WaitLogged(run, kNetTaken, 10); ++tries) {
            Click(kTakeX, kCommandY);
            Click(kNetX, kNetY);
        }
        netBeforeSave = NetShownWithin(5000);
        Click(kButterflyX, kButterflyY); // Robin speaks: the butterfly is met
        std::this_thread::sleep_for(std::chrono::milliseconds(6000));
        playertest::CaptureWindowTitled(kTitle, beforeSave);
        Press(XK_m);
        // The menu's scene, once its four places show, takes the click.
        demotest::CaptureUntil(10000, SavesMenuShown);
        playertest::TWindowShot freeMenu;
        if (playertest::CaptureWindowTitled(kTitle, freeMenu)) framedPlaces = FramedPlaces(freeMenu);
        Click(kFourthAreaX, kFourthAreaY);
        Press(XK_v);
        if (!WaitLogged(run, kSaved, 10000)) return;
        savedPlaceShown = demotest::CaptureUntil(5000, ThumbnailUpright);
        playertest::TWindowShot menu;
        playertest::CaptureWindowTitled(kTitle, menu);
        demotest::SaveShot(menu, "savegame-menu");
        Press(XK_p);
    });
    ASSERT_TRUE(first.stopped) << first.output << FileText(first.logFile);
    ASSERT_TRUE(netBeforeSave);
    EXPECT_EQ(framedPlaces, 4) << "the menu's places show before anything is saved there";
    EXPECT_TRUE(savedPlaceShown) << "the saved place shows the garden upright: sky at the top";
    ASSERT_TRUE(std::filesystem::exists(saves / "savegame03.dat"));
    const std::string saved = LoggedLine(first, kState);
    EXPECT_NE(saved.find("1 item(s), butterfly met 1, note saved in the menu"), std::string::npos) << saved;
    // The new player logs into the same file: it starts empty.
    std::filesystem::remove(first.logFile);

    bool netBeforeLoad = true, netAfterLoad = false;
    const playertest::PlayerRun second = Play(home, kState, [&](const playertest::PlayerRun& run) {
        // A frame of the new game first: until then the window may show
        // what the display held before.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        netBeforeLoad = NetShownInFirstSlot();
        Press(XK_m);
        demotest::CaptureUntil(10000, SavesMenuShown);
        Click(kFourthAreaX, kFourthAreaY);
        Press(XK_l);
        // The saving action goes on after its save part in the loaded game,
        // which tells the load from a save.
        if (!WaitLogged(run, kLoadedGame, 10000)) return;
        netAfterLoad = NetShownWithin(5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        playertest::CaptureWindowTitled(kTitle, afterLoad);
        Press(XK_p);
    });
    EXPECT_TRUE(second.stopped) << second.output << FileText(second.logFile);
    EXPECT_EQ(FileText(second.logFile).find(kSaved), std::string::npos) << "a load is no save";
    EXPECT_FALSE(netBeforeLoad);
    EXPECT_TRUE(netAfterLoad) << "the inventory shows the net again";
    EXPECT_EQ(LoggedLine(second, kState), saved);
    EXPECT_TRUE(SameStillParts(beforeSave, afterLoad)) << "the garden looks as it did when it was saved";
}

} // namespace

namespace {

// A scene run, as the editor's F8 starts one: "-sc Saves" shows the savegame
// menu's four framed places once the start action has run; a name no scene
// has is logged with a warning and the game starts in the garden.
TEST(DemoStartScene, TheSceneAskedForIsShownAndAnUnknownOneStartsTheGame) {
    struct TCase {
        const char* scene;
        const char* logged;
        std::function<bool(const playertest::TWindowShot&)> shown;
    };
    const TCase cases[] = {
        {"Saves", "Demo start action: done after a pause",
         SavesMenuShown},
        {"NoSuchScene", "There is no scene 'NoSuchScene' to start at",
         [](const playertest::TWindowShot& shot) { return demotest::Near(shot.At(10, 10), 100, 159, 221); }},
    };
    for (const TCase& c : cases) {
        ScratchDir home;
        playertest::PlayerRun run = demotest::DemoRun(home);
        run.args.insert(run.args.end(), {"-sc", c.scene});
        bool logged = false, shown = false;
        run.stopWhen = [&] {
            logged = WaitLogged(run, c.logged, 30000);
            shown = logged && demotest::CaptureUntil(15000, [&](const playertest::TWindowShot& shot) {
                        demotest::SaveShot(shot, std::string("start-scene-") + c.scene);
                        return c.shown(shot);
                    });
            return true;
        };
        run.timeoutMs = 60000;
        playertest::RunPlayer(run);
        EXPECT_TRUE(logged) << c.scene << "\n" << FileText(run.logFile) << run.output;
        EXPECT_TRUE(shown) << c.scene << "\n" << FileText(run.logFile);
    }
}

} // namespace
