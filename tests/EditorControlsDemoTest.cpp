// The editor's controls on a scratch copy of the demo, driven through the X
// server and read back from captures: the action-part chooser of the Game
// page's action editor by mouse and keys, and the rename of the Game page's
// dialog tree.

#include "DemoRun.h"
#include "EditorDemoRun.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;
constexpr uint32_t kDialogCloseButton = 0x6A6E77;
constexpr int kGroupButtonHeight = 30;
// The demo's fourth group is "Texts"; its second part "Change commentset".
constexpr int kTextsGroup = 3;
constexpr int kChangeCommentset = 52;

void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::PointInWindowTitled(kTitle, x, y);
    InputTaken();
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
};

int Count(const playertest::TWindowShot& shot, const Box& box, const std::function<bool(uint32_t)>& test) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

std::vector<uint8_t> Pixels(const playertest::TWindowShot& shot, const Box& box) {
    std::vector<uint8_t> pixels;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const uint32_t p = shot.At(x, y);
            pixels.insert(pixels.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    return pixels;
}

// A tool's picture, enabled or greyed.
bool IsTool(uint32_t pixel) {
    return (pixel >> 16) >= 0x60 && ((pixel >> 8) & 0xFF) >= 0x60 && (pixel & 0xFF) >= 0x60;
}

// The pixels of two equal boxes that differ by more than the glyphs' edge
// shading, which the font atlas may shift by a few levels as it gains
// characters.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        bool differs = false;
        for (size_t c = i; c < i + 3; ++c)
            differs = differs || std::abs(int(a[c]) - int(b[c])) > 24;
        differing += differs ? 1 : 0;
    }
    return differing;
}

// The add tools of the panels: each "+", a light bar across a light bar,
// in the box, top to bottom.
std::vector<std::pair<int, int>> AddTools(const playertest::TWindowShot& shot, const Box& box) {
    std::vector<std::pair<int, int>> found;
    for (int y = box.top + 4; y < box.bottom - 4; ++y)
        for (int x = box.left + 4; x < box.right - 4; ++x) {
            bool plus = true;
            for (int d = -4; d <= 4 && plus; ++d)
                plus = IsTool(shot.At(x + d, y)) && IsTool(shot.At(x, y + d));
            if (!plus || IsTool(shot.At(x + 3, y + 3)) || IsTool(shot.At(x - 3, y - 3))) continue;
            // A bar two pixels wide is one "+".
            const bool seen = std::any_of(found.begin(), found.end(), [&](const std::pair<int, int>& at) {
                return std::abs(at.first - x) < 10 && std::abs(at.second - y) < 10;
            });
            if (!seen) found.push_back({x, y});
        }
    return found;
}

// The action editor's add tool: the "+" right of the window's middle in the
// top rows.
bool FindAddTool(const playertest::TWindowShot& shot, int& cx, int& cy) {
    const auto found = AddTools(shot, {shot.width / 2, 41, shot.width - 2, 124});
    if (found.empty()) return false;
    cx = found.front().first;
    cy = found.front().second;
    return true;
}

// The chooser's column of group buttons: the rows in the window's middle
// half that hold a long run of the buttons' colour.
Box GroupButtons(const playertest::TWindowShot& shot) {
    const auto blue = [](uint32_t p) { return p == kAccent || p == kAccentHovered; };
    Box box;
    for (int y = 0; y < shot.height; ++y) {
        int first = -1, last = -1;
        for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x)
            if (blue(shot.At(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        const bool row = last - first > 150;
        if (row && box.Empty()) box = {first, y, last + 1, y + 1};
        if (row) box.bottom = y + 1;
        if (!row && box.bottom - box.top >= 4 * kGroupButtonHeight) return box;
        if (!row) box = Box();
    }
    return Box();
}

// The buttons share the column's height: with one group more (the demo's
// plug-in part under "Custom") each is a little lower than its 30 pixels.
double ButtonPitch(const Box& buttons) {
    const int height = buttons.bottom - buttons.top;
    const int count = std::max(1, int(std::lround(height / double(kGroupButtonHeight))));
    return height / double(count);
}

// Where a shown group menu stands: left of the buttons, from the top of
// the clicked button down.
// A group's menu, level with its button right of the column, and the part
// of the list left of the column beside it.
Box MenuArea(const Box& buttons, int group) {
    const int top = buttons.top + int(group * ButtonPitch(buttons));
    return {buttons.right, top, buttons.right + 200, top + 8 * 25};
}

Box ListBeside(const Box& buttons, int group) {
    const int top = buttons.top + int(group * ButtonPitch(buttons));
    return {buttons.left - 200, top, buttons.left, top + 8 * 25};
}

bool MenuShown(const playertest::TWindowShot& shot, const Box& buttons, int group) {
    const Box area = MenuArea(buttons, group);
    return Count(shot, {area.left, area.top, area.right, area.top + 4},
                 [](uint32_t p) { return p == kOverlay; }) > 150 &&
           Count(shot, area, IsText) > 100;
}

// The rows of lit text in the box: their middles, top to bottom.
std::vector<int> TextRows(const playertest::TWindowShot& shot, const Box& box) {
    std::vector<int> rows;
    int start = -1;
    for (int y = box.top; y <= box.bottom; ++y) {
        const bool text = y < box.bottom && Count(shot, {box.left, y, box.right, y + 1}, IsText) > 0;
        if (text && start < 0) start = y;
        if (!text && start >= 0) {
            // A gap of a pixel or two (the dot over an i) stays in its row.
            if (!rows.empty() && start - rows.back() < 12) continue;
            rows.push_back((start + y) / 2);
            start = -1;
        }
    }
    return rows;
}

// The close button in the chooser's title row, above the group buttons.
bool FindCloseButton(const playertest::TWindowShot& shot, const Box& buttons, int& cx, int& cy) {
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, buttons.top - 50); y < buttons.top; ++y)
        for (int x = buttons.left; x < std::min(shot.width, buttons.right + 30); ++x)
            if (shot.At(x, y) == kDialogCloseButton) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n < 20) return false;
    cx = int(sx / n);
    cy = int(sy / n);
    return true;
}

// The middles of the lit text rows of the box, top to bottom, and the
// right end of each row's text.
struct TextRow {
    int middle = 0;
    int right = 0;
};
std::vector<TextRow> TextRowsWithEnds(const playertest::TWindowShot& shot, const Box& box) {
    std::vector<TextRow> rows;
    for (int middle : TextRows(shot, box)) {
        TextRow row{middle, 0};
        for (int y = middle - 6; y <= middle + 6; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (IsText(shot.At(x, y))) row.right = std::max(row.right, x);
        rows.push_back(row);
    }
    return rows;
}

// The start action's parts in their order, from the saved project.
std::vector<int32_t> StartActionCommands(const std::string& project) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    std::vector<int32_t> commands;
    if (LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr)) {
        TObjectVector parts;
        root.GetGameObject().GetLink(xn::GameStartAction).GetLinkObjects(xn::ActionActionParts, 1, parts);
        for (const TTesObjRef& part : parts)
            commands.push_back(part.GetInt(xn::ActionPartCommand));
    }
    SetTessarline(nullptr);
    return commands;
}

// The chooser opened by the action editor's add tool with its first part
// selected: a group button's menu opens right of the button column, covering
// no button and none of the parts used most often, on its own background
// whatever the list beside it shows;
// Escape closes the menu and leaves the chooser, a second Escape closes the
// chooser; the chooser's close button takes its open menu with it; and a
// click on an entry adds that part after the selected one.
TEST(EditorControlsDemo, TheActionPartChooserWorksByMouse) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::vector<int32_t> before = StartActionCommands(project);
    ASSERT_GE(before.size(), 2u) << "the demo's start action has parts";
    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot start;
        int addX = 0, addY = 0;
        const bool shown = CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            return FindAddTool(s, addX, addY);
        }, &start);
        EXPECT_TRUE(shown) << "the action editor's add tool";
        if (!shown) return true;
        // The first part of the start action: the chooser adds after it.
        ClickAt(start, addX + 50, addY + 31);
        InputTaken();
        Box buttons;
        // The chooser unfolds as it opens: its place is the one that stays.
        // A click while a closed chooser still folds shut goes to it: on a
        // slow machine the add tool is clicked again.
        const auto openChooser = [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                ClickAt(start, addX, addY);
                Settling<std::array<int, 3>> place;
                if (CaptureUntil(8000, [&](const playertest::TWindowShot& s) {
                        buttons = GroupButtons(s);
                        return !buttons.Empty() && place.Settled({buttons.left, buttons.top, buttons.bottom});
                    }))
                    return true;
            }
            return false;
        };
        const auto groupY = [&] { return buttons.top + int((kTextsGroup + 0.5) * ButtonPitch(buttons)); };
        const auto openTexts = [&](playertest::TWindowShot* kept) {
            ClickAt(start, (buttons.left + buttons.right) / 2, groupY());
            return CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
                return MenuShown(s, buttons, kTextsGroup);
            }, kept);
        };
        const auto settled = [&](playertest::TWindowShot* kept) {
            const Box area = MenuArea(buttons, kTextsGroup);
            Settling<std::vector<uint8_t>> menu;
            menu.Settled(Pixels(*kept, area));
            return CaptureUntil(5000, [&](const playertest::TWindowShot& s) { return menu.Settled(Pixels(s, area)); },
                                kept);
        };
        EXPECT_TRUE(openChooser()) << "the chooser's group buttons";
        if (buttons.Empty()) return true;
        playertest::TWindowShot menu;
        EXPECT_TRUE(openTexts(&menu)) << "the Texts menu right of the buttons, level with its button";
        // A capture may catch the window while its new frame is only partly
        // copied in: the menu is judged on two captures in a row that agree.
        EXPECT_TRUE(settled(&menu)) << "the Texts menu drawn to the end";
        EXPECT_EQ(Count(menu, buttons, [](uint32_t p) { return p == kOverlay; }), 0)
            << "nothing of the menu over the group buttons";
        const Box area = MenuArea(buttons, kTextsGroup);
        // Within a pixel; the button's rounded corner and the chooser's own
        // edge beside the buttons aside.
        EXPECT_EQ(Count(menu, {area.left + 16, area.top - 4, area.right - 8, area.top - 1},
                        [](uint32_t p) { return p == kOverlay; }),
                  0)
            << "the menu starts at its button's top";
        const std::vector<uint8_t> overEmptyList = Pixels(menu, area);

        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return !MenuShown(s, buttons, kTextsGroup);
        })) << "Escape closes the menu";
        // A capture on a busy machine may catch the frame only partly
        // copied in: the chooser's buttons are looked for for a while.
        playertest::TWindowShot afterEscape;
        EXPECT_TRUE(CaptureUntil(
            5000, [](const playertest::TWindowShot& s) { return !GroupButtons(s).Empty(); }, &afterEscape))
            << "the first Escape leaves the chooser open";

        // The search box has the keys again: its rows fill the list beside
        // where the menu opens.
        playertest::TypeTextInWindowTitled(kTitle, "e");
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return TextRows(s, ListBeside(buttons, kTextsGroup)).size() >= 5;
        })) << "the search's rows in the list";
        const bool overRows = openTexts(&menu);
        EXPECT_TRUE(overRows) << "the Texts menu beside the search's rows";
        if (!overRows) demotest::SaveShot(menu, "chooser-menu-over-rows");
        // Polled: a loaded machine may capture the frame before the menu's
        // background is drawn over the rows.
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return Differing(Pixels(s, area), overEmptyList) == 0;
        })) << "the menu the same beside the search's rows";

        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        // The second Escape only once the first has closed the menu: a busy
        // machine may take longer than any fixed pause.
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return !MenuShown(s, buttons, kTextsGroup);
        })) << "Escape closes the menu beside the search's rows";
        playertest::PressKeyInWindowTitled(kTitle, XK_Escape);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return GroupButtons(s).Empty() && !MenuShown(s, buttons, kTextsGroup);
        })) << "the second Escape closes the chooser";

        // The close button closes the chooser and its menu.
        EXPECT_TRUE(openChooser());
        EXPECT_TRUE(openTexts(&menu));
        int closeX = 0, closeY = 0;
        EXPECT_TRUE(FindCloseButton(menu, buttons, closeX, closeY)) << "the chooser's close button";
        ClickAt(start, closeX, closeY);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return GroupButtons(s).Empty() &&
                   Count(s, area, [](uint32_t p) { return p == kOverlay; }) < area.right - area.left;
        })) << "the chooser and its menu gone";

        // A click on the menu's second entry adds its part.
        EXPECT_TRUE(openChooser());
        EXPECT_TRUE(openTexts(&menu));
        const std::vector<int> entries = TextRows(menu, area);
        EXPECT_GE(entries.size(), 2u) << "the Texts group's entries";
        if (entries.size() < 2) return true;
        ClickAt(start, area.left + 60, entries[1]);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            return GroupButtons(s).Empty() && !MenuShown(s, buttons, kTextsGroup);
        })) << "the chosen entry closes the chooser";
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
        const std::string command = "ActionPartCommand=\"" + std::to_string(kChangeCommentset) + "\"";
        FileWhen(project, 8000,
                 [&](const std::string& text) { return text.find(command) != std::string::npos; });
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<int32_t> expected = before;
    expected.insert(expected.begin() + 1, kChangeCommentset);
    EXPECT_EQ(StartActionCommands(project), expected) << "one part, the chosen one, after the selected part";
}


// The dialog tree's label of a dialog part is the part's name, which the
// Game page's Name field edits; the line the player shows is its text, the
// DialogPartText field. F2 on the line "What a lovely day." renames the part
// in one undoable command, and the saved project keeps the line as it was.
TEST(EditorControlsDemo, F2InTheDialogTreeRenamesThePartAndKeepsItsLine) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::string renamed = "<DialogPart name=\"What a lovely day. 2\" id=\"0\"";
    const std::string original = "<DialogPart name=\"What a lovely day.\" id=\"0\"";
    const std::string line = "<text Text=\"What a lovely day.\"";
    ASSERT_NE(playertest::FileText(project).find(original), std::string::npos);
    playertest::PlayerRun run = TreePageRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false;
    bool savedRenamed = false;
    bool savedUndone = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        // The Dialogs panel: the second "+" of the panels left of the
        // middle (Characters, Dialogs, Texts); its rows below it, the
        // dialog's first, then its parts.
        // The page lays itself out over a few frames on a busy machine: the
        // rows are clicked where two captures in a row put them.
        playertest::TWindowShot shot;
        Box tree;
        std::vector<TextRow> rows;
        std::vector<int> before;
        const bool shown = CaptureUntil(30000, [&](const playertest::TWindowShot& s) {
            const auto tools = AddTools(s, {200, 41, s.width / 2, s.height - 2});
            if (tools.size() < 2) return false;
            tree = {tools[1].first - 10, tools[1].second + 10, s.width / 2, tools[1].second + 100};
            rows = TextRowsWithEnds(s, tree);
            std::vector<int> now{tree.left, tree.top};
            for (const TextRow& row : rows) {
                now.push_back(row.middle);
                now.push_back(row.right);
            }
            const bool same = now == before;
            before = now;
            return rows.size() >= 3 && same;
        }, &shot);
        EXPECT_TRUE(shown) << "the dialog tree with the dialog and its parts";
        if (!shown) return true;
        const TextRow part = rows[1];
        ClickAt(shot, tree.left + 60, part.middle);
        InputTaken();
        playertest::PressKeyInWindowTitled(kTitle, XK_F2);
        InputTaken();
        playertest::TypeTextInWindowTitled(kTitle, " 2");
        playertest::PressKeyInWindowTitled(kTitle, XK_Return);
        EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
            const std::vector<TextRow> now = TextRowsWithEnds(s, tree);
            return now.size() >= 2 && now[1].right > part.right + 8;
        })) << "the tree's row shows the longer name";
        const auto saveUntil = [&](const std::string& wanted) {
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            FileWhen(project, 8000,
                     [&](const std::string& text) { return text.find(wanted) != std::string::npos; });
            const std::string saved = playertest::FileText(project);
            return saved.find(wanted) != std::string::npos && saved.find(line) != std::string::npos;
        };
        savedRenamed = saveUntil(renamed);
        // Away from the tree: the keys go to the frame's shortcuts.
        ClickAt(shot, shot.width / 2 + 100, 20);
        InputTaken();
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, kControlMask);
        InputTaken();
        savedUndone = saveUntil(original);
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_TRUE(run.stopped) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(savedRenamed) << "the saved part has the new name and its line unchanged";
    EXPECT_TRUE(savedUndone) << "one Ctrl+Z gives the old name back";
}

} // namespace
