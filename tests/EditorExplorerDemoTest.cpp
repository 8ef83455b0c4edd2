// The explorer in the real editor on a copy of the demo: the File drop-down
// opens it, the "eCharacters" item's menu creates a character, Ctrl+S saves
// it, the real player runs the saved game, the tree's keys reach the game's
// GameFirstScene whose "Link to" entry shows its valid links (saved back
// unchanged), the command list's Undo greys the newest line, and Ctrl+S
// gives the first save's bytes back.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
using Box = std::pair<std::pair<int, int>, std::pair<int, int>>; // (left, top), (right, bottom)

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Where two captures differ: the box of a dialog that opened over the page.
bool ChangedBox(const playertest::TWindowShot& before, const playertest::TWindowShot& after, Box& box) {
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 40; y < after.height - 30; ++y)
        for (int x = 0; x < after.width; ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    box = {{left, top}, {right, bottom}};
    return right - left > 300 && bottom - top > 200;
}

// The command list's last rows are "Undo or redo:" with the Undo and Redo
// buttons, then Close: the word groups of the buttons' row (the label, Undo;
// Redo is drawn disabled, which is no light text), and the row itself.
std::vector<std::pair<int, int>> UndoRowGroups(const playertest::TWindowShot& list, const Box& box,
                                               std::pair<int, int>& buttons) {
    const int left = box.first.first, top = box.first.second, right = box.second.first, bottom = box.second.second;
    const std::vector<std::pair<int, int>> rows = TextRows(list, left + 4, right - 4, top, bottom);
    std::vector<std::pair<int, int>> groups;
    if (rows.size() < 4) return groups;
    buttons = rows[rows.size() - 2];
    for (int x = left + 4; x < right - 4; ++x) {
        bool lit = false;
        for (int y = buttons.first; y <= buttons.second && !lit; ++y) lit = editortest::IsText(list.At(x, y));
        if (!lit) continue;
        if (groups.empty() || x - groups.back().second > 14)
            groups.push_back({x, x});
        else
            groups.back().second = x;
    }
    return groups;
}

bool PlayerStarts(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    const bool logged = FileHolds(
        log, [](const std::string& t) { return t.find("Demo start action: the garden opens") != std::string::npos; },
        30000);
    StopRealPlayer(child);
    return logged;
}

TEST(EditorExplorerDemo, TheExplorerCreatesACharacterThePlayerRunsAndUndoGivesTheBytesBack) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 240000;
    // The editor saves its valid links where it read them when their dialog
    // closes: unchanged, the same bytes.
    const std::string validLinks = std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml";
    const std::string shippedLinks = playertest::FileText(validLinks);
    bool done = false, played = false;
    std::string first, created, undone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page";
        // The first save is the reference: the editor names the demo's
        // interface classes as it loads it.
        const auto stamp = std::filesystem::last_write_time(project);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        testwait::WaitUntil("the first save", 15000,
                            [&] { return std::filesystem::last_write_time(project) != stamp; });
        first = playertest::FileText(project);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        InputTaken();
        Capture(page);

        playertest::TWindowShot open;
        EXPECT_TRUE(ClickMenuRow(page, 1, 4, open)) << "Tools > Explorer";
        playertest::TWindowShot shot;
        Box box;
        const bool shown =
            CaptureUntil(15000, [&](const playertest::TWindowShot& s) { return ChangedBox(page, s, box); }, &shot);
        // The first change is the dialog's frame; its tree fills after it.
        if (shown && WindowSettles(kTitle, 15000) && Capture(shot)) ChangedBox(page, shot, box);
        demotest::SaveShot(shot, "explorer-open");
        EXPECT_TRUE(shown) << "the explorer over the page";
        if (!shown) return true;
        const int left = box.first.first, top = box.first.second;
        const int right = box.second.first, bottom = box.second.second;
        // The dialog's left part: its title "Explorer", then the tree's rows
        // "eGame" and "eCharacters".
        const std::vector<std::pair<int, int>> rows =
            TextRows(shot, left + 4, left + (right - left) / 3, top, bottom - 10);
        EXPECT_GE(rows.size(), 10u) << "the tables";
        if (rows.size() < 3) return true;
        const int x = left + 30, y = (rows[2].first + rows[2].second) / 2;
        // A click a busy editor lost is given once more.
        const auto menuShows = [&](const playertest::TWindowShot& s) {
            return TextRows(s, x + 2, x + 200, y + 2, y + 24).size() > 0 && s.At(x + 150, y + 8) != shot.At(x + 150, y + 8);
        };
        playertest::TWindowShot menu;
        bool popped = false;
        for (int attempt = 0; attempt < 2 && !popped; ++attempt) {
            playertest::RightClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
            popped = CaptureUntil(8000, menuShows, &menu);
        }
        demotest::SaveShot(menu, "explorer-menu");
        EXPECT_TRUE(popped) << "the table's menu at the pointer";
        ClickAt(menu, x + 30, y + 10);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        const size_t characters = Count(first, "<Character ");
        EXPECT_TRUE(FileHolds(
            project, [&](const std::string& t) { return Count(t, "<Character ") == characters + 1; }, 15000))
            << "the new character saved";
        created = playertest::FileText(project);
        played = PlayerStarts(folder);

        // eGame › the game object › its seventh field, GameFirstScene, by the
        // tree's keys; its menu opens the field's valid links ("\\eGame" over
        // "\\eScenes").
        playertest::TWindowShot rebuilt;
        Capture(rebuilt);
        const int rowHeight = rows[2].first - rows[1].first;
        // A click on the table's row selects and opens it.
        ClickAt(rebuilt, x, (rows[1].first + rows[1].second) / 2);
        for (const unsigned long key : {XK_Right, XK_Right, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down,
                                        XK_Down}) {
            playertest::PressKeyInWindowTitled(kTitle, key);
            InputTaken();
        }
        playertest::TWindowShot fields;
        CaptureSteady(fields);
        demotest::SaveShot(fields, "explorer-fields");
        const int fieldY = (rows[1].first + rows[1].second) / 2 + 8 * rowHeight;
        playertest::RightClickInWindowTitled(kTitle, (x + 40.5) / fields.width, (fieldY + 0.5) / fields.height);
        InputTaken();
        playertest::TWindowShot linkMenu;
        Capture(linkMenu);
        demotest::SaveShot(linkMenu, "explorer-link-menu");
        ClickAt(linkMenu, x + 70, fieldY + 10);
        playertest::TWindowShot links;
        Box linksBox;
        const bool linksShown = CaptureUntil(
            10000, [&](const playertest::TWindowShot& s) { return ChangedBox(linkMenu, s, linksBox); }, &links);
        demotest::SaveShot(links, "explorer-validlinks");
        EXPECT_TRUE(linksShown) << "the valid links of GameFirstScene";
        if (linksShown) {
            // Owner, its path, Parent Link, Valid links, the target path, OK.
            EXPECT_GE(TextRows(links, linksBox.first.first + 4, linksBox.second.first - 4, linksBox.first.second,
                               linksBox.second.second)
                          .size(),
                      6u);
        }
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        InputTaken();

        playertest::TWindowShot before;
        Capture(before);
        playertest::TWindowShot queueMenu;
        EXPECT_TRUE(ClickMenuRow(before, 1, 3, queueMenu)) << "Tools > Command list";
        playertest::TWindowShot list;
        // The list opens centred, 560 by 520: only its own rows count, not the
        // explorer's beside it. It is caught once its rows are drawn: on a
        // busy machine the first change shows the box before its buttons.
        const auto centred = [](const playertest::TWindowShot& s) {
            return Box{{s.width / 2 - 276, s.height / 2 - 256}, {s.width / 2 + 276, s.height / 2 + 256}};
        };
        std::pair<int, int> buttons;
        std::vector<std::pair<int, int>> groups;
        const bool listed = CaptureUntil(
            10000,
            [&](const playertest::TWindowShot& s) {
                Box changed;
                groups = UndoRowGroups(s, centred(s), buttons);
                return ChangedBox(before, s, changed) && groups.size() >= 2;
            },
            &list);
        demotest::SaveShot(list, "explorer-commands");
        EXPECT_TRUE(listed) << "the command list with the label and Undo";
        if (!listed) return true;
        const Box listBox = centred(list);
        const int listLeft = listBox.first.first, listRight = listBox.second.first;
        const std::vector<std::pair<int, int>> listRows =
            TextRows(list, listLeft + 4, listRight - 4, listBox.first.second, listBox.second.second);
        ClickAt(list, (groups[1].first + groups[1].second) / 2, (buttons.first + buttons.second) / 2);
        playertest::TWindowShot greyed;
        // The newest line, drawn in the skin's light text while done, turns
        // grey once undone; the other rows (title, heading) stay as they were.
        const auto brightest = [&](const playertest::TWindowShot& s, std::pair<int, int> row) {
            uint32_t most = 0;
            for (int y = row.first; y <= row.second; ++y)
                for (int x = listLeft + 8; x < (listLeft + listRight) / 2; ++x) {
                    const uint32_t p = s.At(x, y);
                    most = std::max({most, p >> 16, (p >> 8) & 0xFF, p & 0xFF});
                }
            return most;
        };
        const auto grey = [&](const playertest::TWindowShot& s) {
            for (size_t row = 0; row + 2 < listRows.size(); ++row)
                if (brightest(list, listRows[row]) > 0xA0 && brightest(s, listRows[row]) <= 0x90) return true;
            return false;
        };
        const bool greyShown = CaptureUntil(5000, grey, &greyed);
        if (!greyShown) Capture(greyed);
        EXPECT_TRUE(greyShown) << "the undone line grey";
        demotest::SaveShot(greyed, "explorer-undone");
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        FileHolds(project, [&](const std::string& t) { return Count(t, "<Character ") == characters; }, 15000);
        undone = playertest::FileText(project);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(played) << "the player ran the saved game's start action";
    EXPECT_TRUE(created != first) << "the character was saved";
    EXPECT_TRUE(undone == first) << "undo and Ctrl+S give the first save's bytes";
    EXPECT_TRUE(playertest::FileText(validLinks) == shippedLinks) << "the valid links saved as they were read";
}

// Presses the keys in the editor's window, one by one.
void Keys(const std::vector<unsigned long>& keys) {
    for (const unsigned long key : keys) {
        playertest::PressKeyInWindowTitled(kTitle, key);
        InputTaken();
    }
}

// eActions › Welcome › ActionActionParts › the first part › ActionPartString
// by the tree's keys: its text field shows the part's script, an edit
// typed there is saved, the real player runs it, and Ctrl+Z gives the first
// save's bytes back.
TEST(EditorExplorerDemo, TheFirstPartOfTheStartActionIsEditedInItsTextFieldAndThePlayerPrintsIt) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 150000;
    bool done = false, shown = false;
    std::string first, edited, undone;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot page, open, shot;
        EXPECT_TRUE(WaitForGamePage(page)) << "the Game page";
        first = SaveBaseline(project);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        InputTaken();
        Capture(page);
        EXPECT_TRUE(ClickMenuRow(page, 1, 4, open)) << "Tools > Explorer";
        Box box;
        shown = CaptureUntil(15000, [&](const playertest::TWindowShot& s) { return ChangedBox(page, s, box); }, &shot);
        EXPECT_TRUE(shown) << "the explorer over the page";
        if (!shown) return true;
        // Its tree fills in after its first frame: the box and the rows are
        // read off the settled explorer.
        CaptureSteady(shot);
        ChangedBox(page, shot, box);
        const int left = box.first.first, top = box.first.second;
        const int right = box.second.first, bottom = box.second.second;
        const std::vector<std::pair<int, int>> rows = TextRows(shot, left + 4, left + (right - left) / 3, top, bottom - 10);
        // The title, then eGame, eCharacters, … eActions, the ninth table.
        EXPECT_GE(rows.size(), 11u) << "the tables";
        if (rows.size() < 11) return true;
        ClickAt(shot, left + 40, (rows[9].first + rows[9].second) / 2);
        // Open eActions, to its first action, down to Welcome (the seventh),
        // open it, to its first field, down to ActionActionParts (the
        // fourth), open it, to the first part, open it, to its first field,
        // down to ActionPartString (the eighth).
        Keys({XK_Right, XK_Right, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down, XK_Right, XK_Right, XK_Down,
              XK_Down, XK_Down, XK_Right, XK_Right, XK_Right, XK_Right, XK_Down, XK_Down, XK_Down, XK_Down, XK_Down,
              XK_Down, XK_Down});
        // The panel beside the tree: its caption row, then "Text" and the
        // field holding the script. The tree and the panel follow each key
        // (a busy machine may take seconds over them): read once both have
        // settled.
        const int panelLeft = left + (right - left) * 58 / 100;
        playertest::TWindowShot panel;
        Settling<std::vector<uint8_t>> explorer;
        CaptureUntil(
            20000,
            [&](const playertest::TWindowShot& s) {
                return explorer.Settled(Area(s, left, top, right, bottom)) &&
                       TextRows(s, panelLeft, right - 20, top + 30, bottom - 10).size() >= 2;
            },
            &panel);
        demotest::SaveShot(panel, "explorer-part-string");
        const std::vector<std::pair<int, int>> panelRows = TextRows(panel, panelLeft, right - 20, top + 30, bottom - 10);
        EXPECT_GE(panelRows.size(), 2u) << "the caption and the text field";
        if (panelRows.size() < 2) return true;
        // The field: the lit run of the second row right of its label.
        const int rowY = (panelRows[1].first + panelRows[1].second) / 2;
        int fieldX = -1;
        for (int x = right - 20; x > panelLeft && fieldX < 0; --x)
            for (int y = panelRows[1].first; y <= panelRows[1].second && fieldX < 0; ++y)
                if (IsText(panel.At(x, y))) fieldX = x;
        EXPECT_GT(fieldX, panelLeft) << "the script's text in its field";
        if (fieldX < 0) return true;
        ClickAt(panel, fieldX - 10, rowY);
        // Keys sent before the focused field has drawn can be lost on a
        // loaded machine.
        WindowSettles(kTitle, 10000);
        // Before the closing quote and parenthesis.
        Keys({XK_End, XK_Left, XK_Left});
        playertest::TypeTextInWindowTitled(kTitle, " at dawn");
        WindowSettles(kTitle, 10000);
        Keys({XK_Return});
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        edited = FileWhen(project, 15000, [&](const std::string& t) { return t != first; });
        // The keys go to the frame again once the field lets the focus go.
        ClickAt(panel, panelLeft + 40, bottom - 40);
        playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        undone = FileWhen(project, 15000, [&](const std::string& t) { return t != edited; });
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    if (!shown) return;
    EXPECT_NE(edited.find("print('Demo start action: the garden opens at dawn')"), std::string::npos)
        << "the edited part saved";
    EXPECT_TRUE(undone == first) << "Ctrl+Z and Ctrl+S give the first save's bytes";

    // The real player on the edited game prints the new line.
    std::ofstream(project, std::ios::binary) << edited;
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"});
    EXPECT_TRUE(FileHolds(
        log, [](const std::string& t) { return t.find("Demo start action: the garden opens at dawn") != std::string::npos; },
        30000))
        << playertest::FileText(log);
    StopRealPlayer(child);
}

} // namespace
