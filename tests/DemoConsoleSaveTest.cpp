// The demo saved from the graphical debug console, then started from that
// savegame by the command line, in the real player. In the garden, with the
// net in Robin's hands, Tab, the Savegames tab and Save list savegame00.dat,
// which is on disk with its thumbnail; a save onto a slot that cannot be
// written says so under the list. A new player with -s 0 starts in the saved
// game (Robin holds the net, the start action does not run); -s 7 (no such
// savegame) and -s with the file's path each say why in one line and start
// the game from its beginning.

#include "DemoConsole.h"
#include "DemoGarden.h"
#include "DemoRun.h"
#include "files/ContainerPasswords.h"
#include "files/TComposedFile.h"
#include "files/TMemoryFile.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace demotest::garden;
using namespace demotest::console;
using demotest::kTitle;
using demotest::SaveShot;
using demotest::WaitLogged;
using playertest::FileText;

const std::string kStartActionRan = "Demo start action: the garden opens";
const std::string kGameState = "Demo state: ";
const std::string kSaveFailedText = "Saving failed (see the log)";

// The logged line that begins with the text, without the time in front.
std::string StateLine(const playertest::PlayerRun& run) {
    const std::string log = FileText(run.logFile);
    const size_t at = log.find(kGameState);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

// The demo, in the window of twice its size for the console, played by play
// once it has loaded; ended once play is done.
playertest::PlayerRun PlayDemo(const ScratchDir& home, bool forConsole, const std::vector<std::string>& extra,
                               const std::function<void(const playertest::PlayerRun&)>& play) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    if (forConsole)
        run.args.insert(run.args.end(),
                        {"-r", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)});
    run.args.insert(run.args.end(), extra.begin(), extra.end());
    run.timeoutMs = 120000;
    std::atomic<bool> played = false;
    run.stopWhen = [&played] { return played.load(); };
    // A log of an earlier run would be read as this one's.
    std::filesystem::remove(run.logFile);
    auto player = std::async(std::launch::async, [&run] { playertest::RunPlayer(run); });
    if (playertest::WaitForWindowTitled(kTitle, 30000) && WaitLogged(run, kLoaded, 30000) &&
        demotest::InputTaken())
        play(run);
    played = true;
    player.get();
    return run;
}

// A point of the window, as the console reads it (twice the game's pixels).
void ClickInWindow(int x, int y) {
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / kWindowWidth, (y + 0.5) / kWindowHeight);
    demotest::InputTaken();
}

bool Light(uint32_t rgb) {
    return int(rgb >> 16 & 0xFF) > 170 && int(rgb >> 8 & 0xFF) > 170 && int(rgb & 0xFF) > 170;
}

int LightPixels(const TWindowShot& shot, int left, int right, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += Light(shot.At(x, y)) ? 1 : 0;
    return count;
}

// The Savegames view: the slot list right of the tab column, the column of
// Reload, Load, Save and Delete at the dialog's right, enabled buttons in
// the accent colour, disabled ones grey.
struct TSavegamesView {
    int listLeft = -1, top = -1, buttonX = -1, pitch = -1;

    // Read on "<new>", where Reload and Save are the two enabled buttons.
    bool Read(const TWindowShot& shot) {
        listLeft = TabColumnX(shot) + 10;
        top = TabRowY(shot, 0);
        if (listLeft < 10 || top < 0) return false;
        for (int x = kDialogX + kDialogW - 1; x > kDialogX + kDialogW / 2 && buttonX < 0; --x)
            if (CheckedColour(shot.At(x, top))) buttonX = x - 8;
        if (buttonX < 0) return false;
        std::vector<int> bands;
        bool in = false;
        for (int y = kDialogY; y < kDialogY + kDialogH / 2; ++y) {
            const bool accent = CheckedColour(shot.At(buttonX, y));
            if (accent && !in) bands.push_back(y);
            in = accent;
        }
        if (bands.size() != 2) return false;
        pitch = (bands[1] - bands[0]) / 2;
        return pitch > 0;
    }
    int ButtonY(int row) const { return top + row * pitch; }
    // The list's second row holds a text: "<new>" after one slot.
    bool SecondRowShown(const TWindowShot& shot) const {
        return LightPixels(shot, listLeft, listLeft + 120, top + pitch / 2, top + pitch * 3 / 2) > 20;
    }
    // The words in the line under the list, at the dialog's foot.
    int WordsUnderList(const TWindowShot& shot) const {
        return LightPixels(shot, listLeft, listLeft + 300, kDialogY + kDialogH - 2 * pitch,
                           kDialogY + kDialogH);
    }
};

// The entries of a savegame: the game's data, then its thumbnail, a WebP
// picture.
bool HasThumbnail(const std::string& path) {
    TComposedFile reader;
    if (!reader.Setup(wxString::FromStdString(path), GetSavegamePassword(), -1) ||
        reader.GetEntryCount() != 2)
        return false;
    TMemoryFile memory;
    if (!reader.LoadEntryToMemory(memory, wxString(L"thumbnail"), 1) || memory.GetSize() < 12) return false;
    const std::string head(reinterpret_cast<const char*>(memory.GetBuffer()), 12);
    return head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP";
}

TEST(DemoConsoleSave, TheConsoleSavesAndTheCommandLineStartsFromThatSavegameOrFromTheBeginning) {
    ScratchDir home;
    const std::filesystem::path saves = home / "Tessarline/Tessarline Demo/Savegames";
    const std::string savegame = (saves / "savegame00.dat").string();
    const std::string startLog = home / "TessarlineStudio/messages.log";
    bool netTaken = false, consoleShown = false, viewShown = false, listed = false, failureSaid = false;
    int wordsBefore = -1;
    std::string saved;
    const playertest::PlayerRun first = PlayDemo(home, true, {}, [&](const playertest::PlayerRun& run) {
        // The start action walks Robin across the garden first.
        if (!WaitLogged(run, kRobinStands, 30000)) return;
        for (int tries = 0; tries < 5 && !netTaken; ++tries) {
            demotest::ClickInGame(kTakeX, kCommandY);
            demotest::InputTaken();
            demotest::ClickInGame(kNetX, kNetY);
            netTaken = WaitLogged(run, kNetTaken, 15000);
        }
        if (!netTaken) return;
        // Letters go to the console once it is shown: the state first.
        playertest::PressKeyInWindowTitled(kTitle, XK_p);
        if (!WaitLogged(run, kGameState, 10000)) return;
        saved = StateLine(run);
        playertest::PressKeyInWindowTitled(kTitle, XK_Tab);
        TWindowShot shot;
        consoleShown = demotest::CaptureUntil(10000, ConsoleShown);
        if (!consoleShown) return;
        // The tab's row is read again from a fresh capture where a click
        // checked another tab: the console's first frames may still have
        // laid its column out otherwise.
        TSavegamesView view;
        for (int tries = 0; tries < 3 && !viewShown; ++tries) {
            if (!playertest::CaptureWindowTitled(kTitle, shot)) return;
            ClickInWindow(TabColumnX(shot) - 100, TabRowY(shot, 15));
            viewShown = testwait::WaitUntil("the Savegames view", 10000, [&] {
                return playertest::CaptureWindowTitled(kTitle, shot) && CheckedTab(shot) == 15 && view.Read(shot);
            });
        }
        SaveShot(shot, "console-save-0-view");
        if (!viewShown) return;
        EXPECT_FALSE(view.SecondRowShown(shot)) << "no savegame yet: the list holds \"<new>\" alone";
        ClickInWindow(view.buttonX, view.ButtonY(2));
        listed = testwait::WaitUntil("savegame00.dat listed", 10000, [&] {
            return playertest::CaptureWindowTitled(kTitle, shot) && view.SecondRowShown(shot);
        });
        SaveShot(shot, "console-save-1-listed");
        if (!listed) return;
        wordsBefore = view.WordsUnderList(shot);
        // A slot that cannot be written: a folder where the file would go.
        const std::string bytes = FileText(savegame);
        std::error_code error;
        std::filesystem::remove(savegame, error);
        std::filesystem::create_directory(savegame, error);
        ClickInWindow(view.buttonX, view.ButtonY(0));
        ClickInWindow(view.buttonX, view.ButtonY(2));
        failureSaid = testwait::WaitUntil("the failed save said in the view", 10000, [&] {
            return playertest::CaptureWindowTitled(kTitle, shot) && view.WordsUnderList(shot) > 40;
        });
        SaveShot(shot, "console-save-2-failed");
        std::filesystem::remove(savegame, error);
        std::ofstream(savegame, std::ios::binary) << bytes;
    });
    ASSERT_TRUE(netTaken) << FileText(first.logFile);
    EXPECT_NE(saved.find("1 item(s)"), std::string::npos) << saved;
    EXPECT_TRUE(consoleShown);
    ASSERT_TRUE(viewShown);
    EXPECT_TRUE(listed) << "the saved slot's row above \"<new>\"";
    EXPECT_TRUE(std::filesystem::is_regular_file(savegame));
    EXPECT_TRUE(HasThumbnail(savegame)) << "the frame on the screen made its picture";
    const std::string firstLog = FileText(first.logFile);
    EXPECT_EQ(firstLog.find("Saving snapshot failed"), std::string::npos) << firstLog;
    EXPECT_EQ(wordsBefore, 0) << "a save that succeeds says nothing";
    EXPECT_TRUE(failureSaid) << "\"" << kSaveFailedText << "\" under the list";
    EXPECT_NE(firstLog.find("SaveGame: Write to disk failed"), std::string::npos) << firstLog;

    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string said;
        bool fromSavegame;
    } starts[] = {
        {"-s 0 starts in the saved game", {"-s", "0"}, "", true},
        {"-s 7 names no savegame on disk",
         {"-s", "7"},
         "Savegame 7 could not be loaded; the game starts from its beginning",
         false},
        {"-s with the savegame's path is no number",
         {"-s", savegame},
         "Invalid value for command line parameter 'savegame'.",
         false},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        bool netShown = false;
        const playertest::PlayerRun run =
            PlayDemo(home, false, start.args, [&](const playertest::PlayerRun& played) {
                if (!start.fromSavegame && !WaitLogged(played, kStartActionRan, 20000)) return;
                netShown = start.fromSavegame
                               ? testwait::WaitUntil("the net in the first slot", 10000, NetShownInFirstSlot)
                               : NetShownInFirstSlot();
                playertest::PressKeyInWindowTitled(kTitle, XK_p);
                WaitLogged(played, kGameState, 10000);
            });
        const std::string log = FileText(run.logFile);
        EXPECT_TRUE(run.stopped) << run.output << log;
        if (!start.said.empty()) {
            // The command line is read before the game names its own log.
            const std::string said = FileText(startLog) + log;
            const size_t at = said.find(start.said);
            EXPECT_NE(at, std::string::npos) << said;
            EXPECT_EQ(said.find(start.said, at + 1), std::string::npos) << "said once: " << said;
        }
        if (start.fromSavegame) {
            EXPECT_EQ(StateLine(run), saved) << "Robin with the net where he was saved";
            EXPECT_TRUE(netShown) << "the inventory shows the net";
            EXPECT_EQ(log.find(kStartActionRan), std::string::npos)
                << "the start action does not run: " << log;
        } else {
            EXPECT_NE(log.find(kStartActionRan), std::string::npos) << log;
            EXPECT_NE(StateLine(run).find(", 0 item(s)"), std::string::npos) << StateLine(run);
            EXPECT_FALSE(netShown);
        }
    }
}

} // namespace
