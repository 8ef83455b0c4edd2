#pragma once

// The real editor on a scratch copy of the demo, shared by the editor's
// window suites: the copy, the run with its data in the scratch folder, and
// captures of its window polled until they show what a test waits for, and
// the Game page tree's rows in the file and on the capture, and the real
// player started on what the editor saved.

#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "game/control/tests/player/InputTaken.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/TestDeadline.h"
#include "platform/tests/TestWait.h"
#include "workspaces/GamePage.h"

#include <X11/keysym.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace editortest {

constexpr const char* kTitle = "Tessarline Studio";
// The background of the frame's drop-down and the other overlays.
constexpr uint32_t kOverlay = 0x2B2D31;
// The skin's accent blue (buttons, a selected row, a focused box's frame),
// and its lighter shade under the pointer.
constexpr uint32_t kAccent = 0x3D7EEA;
constexpr uint32_t kAccentHovered = 0x5A94F0;

// Mesa keeps three allocations of its software driver for the process's
// life; SDL unloads the driver before the leak check, which then cannot name
// it. The editor's own leaks are checked by its libraries' tests.
inline std::string EditorAsanOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options != nullptr ? options : "") + ":detect_leaks=0";
}

// The editor's settings in the scratch folder's "data" say yes to the
// plug-ins of the project folder (the answer its first open asks for).
// Roads that write settings of their own append them.
inline void TrustProjectFolder(const ScratchDir& home, const std::string& folder, bool run = true) {
    std::filesystem::create_directories(home / "data/Tessarline Editor");
    std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::app)
        << "[PluginTrust]\nFolder0=" << std::filesystem::canonical(folder).string()
        << "\nRun0=" << (run ? 1 : 0) << "\n";
}

// A scratch copy of the demo in the folder, as someone sent it; its path.
inline std::string CopyDemoUntrusted(const ScratchDir& home) {
    const std::string folder = home / "demo";
    std::filesystem::copy(std::string(TES_SOURCE_DIR) + "/data/demo", folder,
                          std::filesystem::copy_options::recursive);
    return folder;
}

// The same copy with its plug-ins trusted.
inline std::string CopyDemo(const ScratchDir& home) {
    const std::string folder = CopyDemoUntrusted(home);
    TrustProjectFolder(home, folder);
    return folder;
}

// True once the editor has taken the inputs sent before and drawn what
// they changed (playertest::InputDrawn): a click that starts a job or opens
// the desktop's chooser is drawn at once, and what the road waits for next
// (the chooser's window, the lit window after a save) it sees for itself.
inline bool InputTaken(int budgetMs = 20000) {
    return playertest::InputDrawn(kTitle, budgetMs);
}

// The editor run in the folder with the arguments, its data in the scratch
// folder's "data", its signal pipe for InputTaken.
inline playertest::PlayerRun EditorRun(const ScratchDir& home, const std::string& folder,
                                       std::vector<std::string> args) {
    playertest::PlayerRun run;
    run.args = std::move(args);
    run.workDir = folder;
    run.environment.emplace_back("ASAN_OPTIONS", EditorAsanOptions());
    run.environment.push_back(playertest::InputTakenVariable(kTitle));
    run.dataHome = home / "data";
    return run;
}

// An editor run whose Texts button shows the project's tree page instead of
// its own: the roads written on the tree before every button had its page.
inline playertest::PlayerRun TreePageRun(const ScratchDir& home, const std::string& folder,
                                         std::vector<std::string> args) {
    playertest::PlayerRun run = EditorRun(home, folder, std::move(args));
    run.environment.emplace_back("TES_TREE_PAGE_WORKSPACE", "14");
    return run;
}

// The real player forked in the folder with its data in dataHome and the
// arguments after its name, as the player's own suites start it (the
// environment's variables set over the defaults); its process id for the
// test to end it.
inline pid_t StartPlayerIn(const char* program, const std::string& folder, const std::string& dataHome,
                           std::vector<std::string> args = {},
                           const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    // The demo's window title: the input-taken signal of demotest::InputTaken.
    const std::pair<std::string, std::string> probeVariable =
        playertest::InputTakenVariable("Tessarline Demo");
    playertest::PreparedExec start(program, args);
    start.Set("XDG_DATA_HOME", dataHome);
    start.Set("SDL_AUDIODRIVER", "dummy");
    start.Set(kNoMessageBoxVariable, "1");
    start.Set(probeVariable.first, probeVariable.second);
    for (const auto& [name, value] : environment)
        start.Set(name, value);
    playertest::KeepGLDriverLoaded(start);
    playertest::UnwindFastOnAllocation(start);
    const pid_t child = fork();
    if (child != 0) return child;
    start.Exec(folder.c_str());
}

// The tree panel's rows: below the top bar and the panel's caption, left of
// the panel's scroll bar (the game panel stands beside it from x 300).
constexpr int kTreeTop = 56;
constexpr int kTreeRight = 280;

// The Game page's rows in order, as the editor builds them from the file.
inline std::vector<std::string> RowsOf(const std::string& project) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    std::vector<std::string> rows;
    if (LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr)) {
        GamePageTree tree;
        tree.Rebuild();
        std::function<void(TreeItem*)> walk = [&](TreeItem* item) {
            for (TreeItem* child : item->children) {
                rows.push_back(child->text);
                if (child->expanded) walk(child);
            }
        };
        walk(tree.GetRoot());
    }
    SetTessarline(nullptr);
    return rows;
}

inline bool IsText(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r > 0x90 && g > 0x90 && b > 0x90;
}

// The vertical bands of the tree area that hold text pixels.
inline std::vector<std::pair<int, int>> TextBands(const playertest::TWindowShot& shot) {
    std::vector<std::pair<int, int>> bands;
    bool inside = false;
    for (int y = kTreeTop; y < shot.height; ++y) {
        bool text = false;
        for (int x = 0; x < kTreeRight && !text; ++x)
            text = IsText(shot.At(x, y));
        // A gap of a few pixels (the dot over an i) stays inside one row.
        if (text && !inside && (bands.empty() || y - bands.back().second > 4)) bands.push_back({y, y});
        if (text) bands.back().second = y;
        inside = text;
    }
    return bands;
}

// The pixels of a rectangle of the shot (right and bottom outside it), as
// RGB bytes, black where the rectangle leaves the shot. Copied by rows: the
// roads compare large areas of every capture they poll.
inline std::vector<uint8_t> Area(const playertest::TWindowShot& shot, int left, int top, int right,
                                 int bottom) {
    if (right <= left || bottom <= top) return {};
    const size_t width = size_t(right - left);
    std::vector<uint8_t> area(width * size_t(bottom - top) * 3, 0);
    const int from = std::max(left, 0), to = std::min(right, shot.width);
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height) && from < to; ++y) {
        const auto in = shot.rgb.begin() + std::ptrdiff_t((size_t(y) * shot.width + from) * 3);
        std::copy(in, in + std::ptrdiff_t(to - from) * 3,
                  area.begin() + std::ptrdiff_t((size_t(y - top) * width + size_t(from - left)) * 3));
    }
    return area;
}

// The project's path in the top bar, which ends in "*" while the project
// holds unsaved changes.
inline std::vector<uint8_t> TitleArea(const playertest::TWindowShot& shot) {
    return Area(shot, 420, 2, std::min(1200, shot.width), 30);
}

// The tree area, or one row band of it (top to bottom inclusive).
inline std::vector<uint8_t> TreeArea(const playertest::TWindowShot& shot, int top = kTreeTop,
                                     int bottom = -1) {
    if (bottom < 0) bottom = shot.height - 1;
    return Area(shot, 0, top, kTreeRight, std::min(bottom + 1, shot.height));
}

// The box that differs from the page below the top bar (a dialog over it):
// true once it is at least minWidth × minHeight.
inline bool DialogBox(const playertest::TWindowShot& page, const playertest::TWindowShot& shot, int box[4],
                      int minWidth, int minHeight) {
    box[0] = shot.width;
    box[1] = shot.height;
    box[2] = -1;
    box[3] = -1;
    for (int y = 40; y < shot.height - 30; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (page.At(x, y) == shot.At(x, y)) continue;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    return box[2] - box[0] > minWidth && box[3] - box[1] > minHeight;
}

// Equal but for the glyphs' edge shading, which the font atlas may shift by
// a few levels when it gains the new name's characters.
inline bool Alike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 24) return false;
    return true;
}

// The virtual display may put back an older frame of a window that has
// stopped drawing, without telling it (the editor draws only on change):
// the editor is asked to draw its whole window first, and the capture waits
// until it has.
inline bool Capture(playertest::TWindowShot& shot) {
    playertest::ExposeWindowTitled(kTitle);
    // An editor that does not answer soon (its first load still running, a
    // desktop chooser up) is captured as it stands: the caller's own wait
    // polls again.
    playertest::InputDrawn(kTitle, 3000, false);
    return playertest::CaptureWindowTitled(kTitle, shot);
}

// The shot as a picture file for a person to look at: in TES_SHOT_DIR as
// "<name>.ppm" when that is set, else in the temporary folder; its path
// (empty when it could not be written).
inline std::string KeepShot(const playertest::TWindowShot& shot, const std::string& name) {
    const char* dir = std::getenv("TES_SHOT_DIR");
    const std::string path =
        std::string(dir != nullptr ? dir : std::filesystem::temp_directory_path().c_str()) + "/" + name +
        ".ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
    return out ? path : std::string();
}

// Captures until the test holds, for at most timeoutMs. kept gets the
// last capture either way: a shot saved after a failed wait shows what the
// window held then, not an older state. A failed wait keeps its last
// capture as a picture and names it.
inline bool CaptureUntil(int timeoutMs, const std::function<bool(const playertest::TWindowShot&)>& test,
                         playertest::TWindowShot* kept = nullptr,
                         const std::string& what = "the window to show it") {
    playertest::TWindowShot last;
    const bool held = testwait::WaitUntil(what, timeoutMs, [&] {
        playertest::TWindowShot shot;
        if (!Capture(shot)) return false;
        last = std::move(shot);
        return test(last);
    });
    if (kept != nullptr && !last.rgb.empty()) *kept = last;
    if (!held && !last.rgb.empty()) {
        // One file per process, the last failed wait's: a road's tentative
        // waits (a walk along a bar) leave no trail of pictures.
        const std::string path = KeepShot(last, "failed-wait-" + std::to_string(getpid()));
        if (!path.empty()) std::fprintf(stderr, "the last capture of that wait: %s\n", path.c_str());
    }
    if (!held && last.rgb.empty())
        std::fprintf(stderr, "no capture in that wait: %s\n", playertest::DescribeWindowTitled(kTitle).c_str());
    return held;
}

// Whether what the captures show has settled: the same value read from two
// captures at least a second apart. Two captures in a row may both come
// before an overlay's or a dialog's last drawing on a busy machine.
template <class T> class Settling {
public:
    bool Settled(T now) {
        const auto at = std::chrono::steady_clock::now();
        if (seen && at - seenAt < std::chrono::seconds(1)) return false;
        const bool same = seen && *seen == now;
        seen = std::move(now);
        seenAt = at;
        return same;
    }

private:
    std::optional<T> seen;
    std::chrono::steady_clock::time_point seenAt;
};

// A capture once the window has stopped changing (two captures a second
// apart alike): a hover's or a fade's animation played out, a list filled.
inline bool CaptureSteady(playertest::TWindowShot& shot, int budgetMs = 15000) {
    Settling<std::vector<uint8_t>> window;
    return CaptureUntil(
        budgetMs, [&](const playertest::TWindowShot& s) { return window.Settled(s.rgb); }, &shot,
        "the window to settle");
}

// Captures until the Game page shows under the top bar (at most 30 s).
inline bool WaitForGamePage(playertest::TWindowShot& shot) {
    return CaptureUntil(
        30000, [](const playertest::TWindowShot& s) { return TextBands(s).size() > 10 && s.At(1000, 20) == kOverlay; },
        &shot);
}

// The left edges of the drop-down's columns (File, Tools, Extras, Help),
// found in the band of their heads; k is the editor's UI scale.
inline std::vector<int> MenuColumnStarts(const playertest::TWindowShot& open, int k = 1) {
    std::vector<int> starts;
    int lastText = -100;
    for (int x = 5; x < open.width && open.At(x, 47 * k) == kOverlay; ++x) {
        bool text = false;
        for (int y = 45 * k; y < 62 * k && !text; ++y)
            text = IsText(open.At(x, y)) || (open.At(x, y) & 0xFF) > 0x70;
        if (!text) continue;
        // The gap between two heads is far wider than one between letters.
        if (x - lastText > 30 * k) starts.push_back(x);
        lastText = x;
    }
    return starts;
}

// The rows of one column of the frame's drop-down (its head, then its
// entries) as bands of the open overlay; column 0 is File.
inline std::vector<std::pair<int, int>> MenuRows(const playertest::TWindowShot& open, size_t column = 0,
                                                 int k = 1) {
    std::vector<std::pair<int, int>> rows;
    const std::vector<int> starts = MenuColumnStarts(open, k);
    if (column >= starts.size()) return rows;
    const int left = starts[column];
    const int right = column + 1 < starts.size() ? starts[column + 1] - 40 * k : left + 110 * k;
    bool inside = false;
    for (int y = 45 * k; y < open.height; ++y) {
        if (open.At(3, y) != kOverlay) break;
        bool text = false;
        for (int x = left; x < right && !text; ++x)
            text = IsText(open.At(x, y)) || (open.At(x, y) & 0xFF) > 0x70;
        if (text && !inside && (rows.empty() || y - rows.back().second > 3)) rows.push_back({y, y});
        if (text) rows.back().second = y;
        inside = text;
    }
    return rows;
}

// The blue of the demo scenes' sky, which the canvas shows at its top.
inline bool IsSky(uint32_t pixel) {
    const int r = int(pixel >> 16), b = int(pixel & 0xFF);
    return b > 150 && b > r + 40;
}

// The scene canvas's top-left corner: where the shown scene's sky begins,
// looked for down the column (clear of the buttons above the canvas), then
// along the row as the first stretch of sky (a panel's blue mark, a tab's
// or a selected row's, is shorter).
inline bool FindCanvas(const playertest::TWindowShot& shot, int& left, int& top, int column = 400) {
    constexpr int kSkyStretch = 16;
    for (top = 40; top < 200; ++top)
        if (IsSky(shot.At(column, top))) break;
    const int right = column > 400 ? column : 400;
    int stretch = 0;
    for (left = 200; left < right + kSkyStretch && stretch < kSkyStretch; ++left)
        stretch = IsSky(shot.At(left, top + 5)) ? stretch + 1 : 0;
    left -= stretch;
    return top < 200 && stretch == kSkyStretch && left < right;
}

// Ends a player started by StartPlayerIn and waits for it.
inline void StopRealPlayer(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

// True once the window's captures have settled, within ms: the window has
// drawn what it was given (a chooser its folder, a field the typed text)
// and takes the next key. On a loaded machine keys typed before it has
// drawn are lost. For windows of other programs (the desktop's chooser),
// which give no signal of their own.
inline bool WindowSettles(const char* title, int ms) {
    Settling<std::tuple<int, int, std::vector<uint8_t>>> window;
    return testwait::WaitUntil(
        std::string("the window \"") + title + "\" to settle", ms,
        [&] {
            playertest::TWindowShot shot;
            return playertest::CaptureWindowTitled(title, shot) &&
                   window.Settled({shot.width, shot.height, std::move(shot.rgb)});
        },
        300);
}

// Opens the drop-down from the menu button and clicks the row of a column;
// what the row opens the caller waits for (a dialog's capture, the desktop's
// chooser, during which the editor answers nothing).
// A click while the editor still finishes a save (its window dimmed) is
// lost: the button is clicked again, up to three times, while no drop-down
// shows.
inline bool ClickMenuRow(const playertest::TWindowShot& shot, size_t column, size_t row,
                         playertest::TWindowShot& open, int k = 1) {
    const auto opened = [column, row, k](const playertest::TWindowShot& s) {
        return s.At(3, 60 * k) == kOverlay && MenuRows(s, column, k).size() > row;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        // A click while a job holds the project (a save finishing) is lost:
        // the editor takes input again first.
        playertest::InputTaken(kTitle);
        playertest::ClickInWindowTitled(kTitle, 12.5 * k / shot.width, 20.5 * k / shot.height);
        shown = CaptureUntil(5000, opened, &open);
    }
    if (!shown) return false;
    const std::vector<std::pair<int, int>> rows = MenuRows(open, column, k);
    const int x = MenuColumnStarts(open, k)[column] + 20 * k;
    const int y = (rows[row].first + rows[row].second) / 2;
    return playertest::ClickInWindowTitled(kTitle, (x + 0.5) / open.width, (y + 0.5) / open.height);
}

// File > Quit, the File column's last row (its head, New ... Import team
// file, Quit). With nothing unsaved the editor asks nothing and ends.
constexpr size_t kFileQuitRow = 9;
inline bool ClickFileQuit(const playertest::TWindowShot& shot) {
    playertest::TWindowShot open;
    return ClickMenuRow(shot, 0, kFileQuitRow, open);
}

// The middles of the runs of columns that hold light pixels in a band of
// rows (left to right, from left up to right), two runs less than gap
// columns apart taken as one.
inline std::vector<int> LitSpanMiddles(const playertest::TWindowShot& shot, int left, int right, int top,
                                       int bottom, int gap) {
    std::vector<std::pair<int, int>> spans;
    for (int x = left; x < right && x < shot.width; ++x) {
        bool lit = false;
        for (int y = top; y < bottom && !lit; ++y)
            lit = IsText(shot.At(x, y));
        if (!lit) continue;
        if (spans.empty() || x - spans.back().second > gap)
            spans.push_back({x, x});
        else
            spans.back().second = x;
    }
    std::vector<int> middles;
    for (const auto& [start, end] : spans)
        middles.push_back((start + end) / 2);
    return middles;
}

// The buttons of the top bar right of the menu button: home, back,
// forward and the workspaces, each drawn as light pixels with a gap between
// them; the middle of each. The menu button ends left of the band at scale
// 1; at a larger one its right part reaches into it, and a run lit at the
// band's first column is that part.
inline std::vector<int> TopBarButtons(const playertest::TWindowShot& shot) {
    constexpr int kLeft = 25;
    std::vector<int> middles = LitSpanMiddles(shot, kLeft, 480, 4, 32, 3);
    if (!middles.empty() && !LitSpanMiddles(shot, kLeft, kLeft + 1, 4, 32, 3).empty()) middles.erase(middles.begin());
    return middles;
}

// The project's tree page stands under the Texts button (the tenth of the
// workspace buttons that start with game, scenes and characters, evenly
// spaced after home, back and forward) while the project opens on the Game
// page:
// once the Game page shows (text at the left, where the home page has
// none), a click on the button brings the tree. Back and forward draw no
// light pixels while they are disabled: then home stands more than two
// button widths left of the next lit button. Where the bar's pictures
// cannot be told apart, the clicks walk along the bar until the tree shows.
// The pointer stays off the page while it is
// compared, so that no hover tells pages apart; each page heads itself with
// its own caption, and the tree holds more rows than the other pages show
// at the left.
inline bool ShowTreePage() {
    playertest::TWindowShot game;
    if (!CaptureUntil(
            30000, [](const playertest::TWindowShot& s) { return TextBands(s).size() >= 3; }, &game))
        return false;
    playertest::PointInWindowTitled(kTitle, game.width / 2, game.height - 30);
    if (!Capture(game)) return false;
    const auto treeShown = [&](const playertest::TWindowShot& s) {
        return TreeArea(s, 36, 130) != TreeArea(game, 36, 130) && TextBands(s).size() > 12;
    };
    const auto treeAfterClickAt = [&](const playertest::TWindowShot& bar, int x, int waitMs) {
        playertest::ClickInWindowTitled(kTitle, (x + 0.5) / bar.width, 18.5 / bar.height);
        playertest::PointInWindowTitled(kTitle, bar.width / 2, bar.height - 30);
        return CaptureUntil(waitMs, treeShown);
    };
    // The top bar is read again for each try: on a busy machine a capture
    // may show it before the page's last layout pass, and a sanitized editor
    // beside a full test run may take several tries' time to answer. The
    // tries share one budget, so that a bar that never shows (a dialog left
    // over it) fails the road in a minute and a half, not in ten.
    const auto until = testdeadline::DeadlineIn(90000);
    const auto inTime = [&until] { return std::chrono::steady_clock::now() < until; };
    playertest::TWindowShot bar = game;
    for (int attempt = 0; inTime(); ++attempt) {
        if (attempt > 0) {
            if (!Capture(bar)) return false;
            if (treeShown(bar)) return true;
        }
        const std::vector<int> buttons = TopBarButtons(bar);
        if (buttons.size() >= 6) {
            const bool arrowsLit = buttons[1] - buttons[0] <= 2 * (buttons[3] - buttons[2]);
            const int game = buttons[arrowsLit ? 3 : 1];
            const int step = buttons[arrowsLit ? 4 : 2] - game;
            if (treeAfterClickAt(bar, game + 9 * step, 10000)) return true;
            continue;
        }
        // The Texts button (the tenth workspace) stands between x 200 and
        // 480 on every window the roads use.
        for (int x = 200; x < 480 && inTime(); x += 6)
            if (treeAfterClickAt(bar, x, 2500)) return true;
    }
    return false;
}

// The rows of light text in a band of columns, top to bottom.
inline std::vector<std::pair<int, int>> TextRows(const playertest::TWindowShot& shot, int left, int right, int top,
                                                 int bottom) {
    std::vector<std::pair<int, int>> rows;
    for (int y = top; y < bottom && y < shot.height; ++y) {
        bool text = false;
        for (int x = left; x < right && x < shot.width && !text; ++x)
            text = IsText(shot.At(x, y));
        if (!text) continue;
        if (rows.empty() || y - rows.back().second > 2)
            rows.push_back({y, y});
        else
            rows.back().second = y;
    }
    return rows;
}

// The "Add Component" overlay, centred on the window: its rows (title, the
// search once it holds text, groups and items, the buttons lowest) once two
// captures running agree and the rows are the wanted ones. On two slow
// processors a capture right after the typing still held the whole list,
// whose fourth row is another component.
inline bool SettledOverlayRows(playertest::TWindowShot& shot, std::vector<std::pair<int, int>>& rows,
                               const std::function<bool(const std::vector<std::pair<int, int>>&)>& wanted) {
    const int left = shot.width / 2 - 390, right = shot.width / 2 + 390;
    std::vector<std::pair<int, int>> previous;
    return CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) {
            rows = TextRows(s, left, right, 60, s.height - 10);
            const bool settled =
                rows.size() >= 3 && rows.back().first > s.height * 3 / 4 && rows == previous && wanted(rows);
            previous = rows;
            return settled;
        },
        &shot);
}

// The overlay with the text typed into its search: its rows once the search
// shows the text (a row under the title where the open overlay had none)
// and the list below it is the narrowed one.
inline bool SearchedOverlayRows(playertest::TWindowShot& shot, const std::string& text,
                                std::vector<std::pair<int, int>>& rows) {
    std::vector<std::pair<int, int>> opened;
    if (!SettledOverlayRows(shot, opened, [](const auto&) { return true; })) return false;
    playertest::TypeTextInWindowTitled(kTitle, text);
    InputTaken();
    return SettledOverlayRows(shot, rows, [&](const std::vector<std::pair<int, int>>& now) {
        return now.size() >= 5 && now[1] != opened[1];
    });
}

// The middle of the overlay's OK, the first button of its lowest row, once
// the chosen item has lit it: unlit, its caption is grey and a scan of the
// row met Cancel first.
inline bool LitOkButton(playertest::TWindowShot& shot, const std::pair<int, int>& buttons, int& x) {
    const int left = shot.width / 2 - 390, right = shot.width / 2 + 390;
    std::vector<int> middles;
    const bool lit = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) {
            middles = LitSpanMiddles(s, left, right, buttons.first, buttons.second + 1, 12);
            return middles.size() >= 2;
        },
        &shot);
    if (lit) x = middles.front();
    return lit;
}

// The home page's right column: "Recently opened", then the recent entry's
// name and its time, the lowest rows of the page; the point just right of
// the name's start, where a click opens the project.
inline bool RecentEntry(const playertest::TWindowShot& shot, int& x, int& y) {
    const int left = shot.width * 2 / 5, right = shot.width * 7 / 10;
    const std::vector<std::pair<int, int>> rows = TextRows(shot, left, right, 60, shot.height - 25);
    if (rows.size() < 3) return false;
    const std::pair<int, int> name = rows[rows.size() - 2];
    x = -1;
    for (int column = left; column < right && x < 0; ++column)
        for (int row = name.first; row <= name.second && x < 0; ++row)
            if (IsText(shot.At(column, row))) x = column + 10;
    y = (name.first + name.second) / 2;
    return x > left;
}

// Captures until the home page shows its recent entry (at most 30 s).
inline bool WaitForRecentEntry(playertest::TWindowShot& shot, int& x, int& y) {
    return CaptureUntil(30000, [&](const playertest::TWindowShot& s) { return RecentEntry(s, x, y); }, &shot);
}

// Polls the file until its text passes the test; false after ms.
inline bool FileHolds(const std::string& path, const std::function<bool(const std::string&)>& test, int ms) {
    return testwait::WaitUntil(
        "the file " + path + " to hold its text", ms, [&] { return test(playertest::FileText(path)); }, 200);
}

// Two clicks at one point less than the editor's double-click time apart
// (999 ms) are a double click: a second single click there waits out the
// rest of that time, the gap being what tells the two apart.
inline void KeepFromDoubleClick(int x, int y) {
    static int lastX = -100, lastY = -100;
    static std::chrono::steady_clock::time_point lastAt;
    const auto now = std::chrono::steady_clock::now();
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastAt).count();
    if (std::abs(x - lastX) <= 2 && std::abs(y - lastY) <= 2 && since < 1000)
        testwait::LetTimePass(int(1000 - since));
    lastX = x;
    lastY = y;
    lastAt = std::chrono::steady_clock::now();
}

// A dialog's buttons: white captions on a strong blue.
inline bool IsDialogButton(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 200 && r < 110 && g > 90 && g < 170;
}

// A blue patch whose left edge stands straight from the row down: a button,
// not a slanted shape of the same blue (the skin's logo behind the load's
// ring is made of triangles).
inline bool StraightLeftEdge(const playertest::TWindowShot& shot, int col, int row) {
    constexpr int kRows = 6;
    if (col < 1 || row + kRows > shot.height) return false;
    for (int y = row; y < row + kRows; ++y)
        if (!IsDialogButton(shot.At(col, y)) || IsDialogButton(shot.At(col - 1, y))) return false;
    return true;
}

// The first blue button of a dialog in the middle of the window (a
// question's Yes, a message's OK); false while none is drawn.
inline bool FindDialogButton(const playertest::TWindowShot& shot, int& x, int& y) {
    for (int row = shot.height / 4; row < shot.height * 3 / 4; ++row) {
        int run = 0;
        for (int col = shot.width / 4; col < shot.width * 3 / 4; ++col) {
            run = IsDialogButton(shot.At(col, row)) ? run + 1 : 0;
            if (run < 20 || !StraightLeftEdge(shot, col - run + 1, row)) continue;
            x = col - run / 2;
            y = row + 3;
            return true;
        }
    }
    return false;
}

// A click once the editor takes input (a click while a save's ring is up is
// lost), and until it has drawn what the click changed.
inline void ClickAt(const playertest::TWindowShot& shot, int x, int y) {
    playertest::InputTaken(kTitle);
    KeepFromDoubleClick(x, y);
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
    InputTaken();
}

// A click that opens the desktop's chooser: the editor answers nothing while
// the chooser is up, so the caller waits for the chooser's window instead.
inline void ClickOpeningChooser(const playertest::TWindowShot& shot, int x, int y) {
    playertest::InputTaken(kTitle);
    KeepFromDoubleClick(x, y);
    playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, (y + 0.5) / shot.height);
}

// A pixel of a sound's waveform preview: the peaks' dark green (0, 100, 0)
// or the levels' light green (127, 255, 100).
inline bool IsWaveGreen(uint32_t pixel) {
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return (r < 20 && g > 80 && g < 120 && b < 20) || (r > 107 && r < 147 && g > 230 && b > 80 && b < 120);
}

// The butterfly's box in the player's 640 x 360 game.
constexpr int kButterflyLeft = 200, kButterflyTop = 120, kButterflyRight = 248, kButterflyBottom = 152;

// The butterfly's orange wings somewhere in its box.
inline bool ButterflyShown(const playertest::TWindowShot& shot) {
    for (int y = kButterflyTop; y < kButterflyBottom; ++y)
        for (int x = kButterflyLeft; x < kButterflyRight; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (r > 180 && g > 80 && g < 180 && b < 90) return true;
        }
    return false;
}

// The file's text once the test holds on it, within timeoutMs.
inline std::string FileWhen(const std::string& path, int timeoutMs,
                            const std::function<bool(const std::string&)>& test) {
    std::string text;
    testwait::WaitUntil(
        "the file " + path + " to hold its text", timeoutMs,
        [&] {
            text = playertest::FileText(path);
            return test(text);
        },
        200);
    return text;
}

// The project as the editor's first save wrote it, the unchanged demo's own
// bytes among them: the save shows in the backup it keeps of the file it
// replaces.
inline std::string FirstSave(const std::string& project, int timeoutMs) {
    FileWhen(project + ".bak", timeoutMs, [](const std::string& text) { return !text.empty(); });
    return FileWhen(project, timeoutMs, [](const std::string& text) { return !text.empty(); });
}

// The player program on the folder's game until its log holds the text
// (at most 30 s); the log as it stood then.
inline std::string PlayerLogUntil(const char* program, const std::string& folder, const std::string& text) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(program, folder, playerHome.Path(), {"-ll", "Info"});
    FileHolds(log, [&text](const std::string& logged) { return logged.find(text) != std::string::npos; }, 30000);
    StopRealPlayer(child);
    return playertest::FileText(log);
}

// Ctrl+S, away from the page first, so that the keys reach the frame's
// shortcuts.
inline void SaveProject(const playertest::TWindowShot& shot) {
    ClickAt(shot, 1000, 20);
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, 4);
}

// The file's inode; 0 when there is none. Every save renames a fresh file
// over the project, so a new inode tells that a save has landed.
inline ino_t FileInode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The project's text once a save has replaced the file whose inode was
// `before` and the window is lit again behind the save's progress ring (the
// top bar in its own colour: a click or key while the ring is up is lost),
// each at most timeoutMs; the text as it stands then either way.
inline std::string TextOnceSaved(const std::string& project, ino_t before, int timeoutMs = 10000) {
    testwait::WaitUntil("a save to replace " + project, timeoutMs,
                        [&] { return FileInode(project) != before; });
    CaptureUntil(
        timeoutMs, [](const playertest::TWindowShot& s) { return s.At(1000, 20) == kOverlay; }, nullptr,
        "the window to be lit again after the save");
    return playertest::FileText(project);
}

// SaveProject, and the text it wrote (TextOnceSaved).
inline std::string SaveAndRead(const playertest::TWindowShot& shot, const std::string& project,
                               int timeoutMs = 10000) {
    const ino_t before = FileInode(project);
    SaveProject(shot);
    return TextOnceSaved(project, before, timeoutMs);
}

// Ctrl+Z step by step, away from the page first so that the keys reach the
// frame's shortcuts, saved after every perSave steps until the saved file
// is `wanted` again, for at most `steps` steps; the last saved text.
inline std::string UndoUntilSaved(const playertest::TWindowShot& shot, const std::string& project,
                                  const std::string& wanted, int perSave, int steps) {
    std::string back;
    for (int step = 0; step < steps; ++step) {
        ClickAt(shot, 1000, 20);
        playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, 4);
        InputTaken();
        if (step % perSave != perSave - 1) continue;
        back = SaveAndRead(shot, project);
        if (back == wanted) break;
    }
    return back;
}

// Ctrl+S on the untouched project and the bytes it wrote: this editor's
// first save names the interface classes the demo's file leaves empty, so
// undo is checked against this save, not against the demo's file.
inline std::string SaveBaseline(const std::string& project) {
    const ino_t before = FileInode(project);
    playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, 4);
    return TextOnceSaved(project, before);
}

} // namespace editortest
