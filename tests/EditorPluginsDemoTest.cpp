// The demo's plug-in in the real editor on a copy of the demo: the Greeter
// loads when the project opens (no failure box, its editor.lua runs) and
// the start action "Welcome" shows its custom part as "Greet Robin"; the
// action-part administration, on a copy of the editor's data, shows the
// characters' "#APCharacterGotoXy" and its first link's valid links, whose
// OK saves them back with the same bytes; Int 1's label chosen from its
// drop-down with the keyboard, Apply writes it with the editor's own parts
// and without the Greeter's; Cancel asks and closes. The Greeter stays
// switched on through Ctrl+S, and the real player then runs its part Greet
// from the saved project.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "TextInk.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;
using namespace textink;

constexpr const char* kFailed = "One or more plugins have failed to load.";
constexpr const char* kGreeted = "Demo plug-in: Greet ran for Robin";

using Box = std::pair<std::pair<int, int>, std::pair<int, int>>; // (left, top), (right, bottom)

// The editor's program beside a copy of its data: what the administration
// writes lands in the copy, not in the data the build links to. The
// program is linked, not copied, where the file system allows it.
std::string EditorWithDataCopy(const ScratchDir& home) {
    namespace fs = std::filesystem;
    const fs::path runtime = fs::path(TES_PLAYER).parent_path();
    const fs::path copy = home / "editor";
    fs::create_directories(copy);
    std::error_code linked;
    fs::create_hard_link(TES_PLAYER, copy / "tesedit", linked);
    if (linked) fs::copy_file(TES_PLAYER, copy / "tesedit");
    fs::create_directory_symlink(fs::canonical(runtime / "skins"), copy / "skins");
    fs::create_directory_symlink(fs::canonical(runtime / "lua"), copy / "lua");
    fs::copy(fs::canonical(runtime / "xml"), copy / "xml", fs::copy_options::recursive);
    return (copy / "tesedit").string();
}

// Where two captures differ within the region (the whole window when
// none): the box of a dialog that opened over the page.
Box ChangedBox(const playertest::TWindowShot& before, const playertest::TWindowShot& after, Box region = {}) {
    if (region.second.first == 0) region = {{0, 0}, {after.width - 1, after.height - 1}};
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = region.first.second; y <= region.second.second; ++y)
        for (int x = region.first.first; x <= region.second.first; ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return {{left, top}, {right, bottom}};
}

bool Opened(const Box& box, int width, int height) {
    return box.second.first - box.first.first > width && box.second.second - box.first.second > height;
}

// The skin's blue of a button.
bool IsButton(uint32_t pixel) {
    return demotest::Near(pixel, 0x3D, 0x7E, 0xEA, 16);
}

// The middles of the buttons on the lowest button row in the box, left to
// right: their rounded corners part them on the row's bottom edge. Runs
// narrower than the least width (a selected radio button's dot) are none.
std::vector<std::pair<int, int>> LowestButtons(const playertest::TWindowShot& shot, const Box& box,
                                               int leastWidth = 8) {
    const auto [left, top] = box.first;
    const auto [right, bottom] = box.second;
    for (int y = bottom; y > top; --y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = left; x <= right; ++x) {
            if (!IsButton(shot.At(x, y))) continue;
            if (runs.empty() || x - runs.back().second > 1)
                runs.push_back({x, x});
            else
                runs.back().second = x;
        }
        std::erase_if(runs, [leastWidth](const std::pair<int, int>& run) {
            return run.second - run.first < leastWidth;
        });
        if (runs.empty()) continue;
        std::vector<std::pair<int, int>> middles;
        for (const auto& [from, to] : runs)
            middles.push_back({(from + to) / 2, y - 10});
        return middles;
    }
    return {};
}

// Clicks a message box's button (0 the first) once the box shows over the
// shot, in the middle of the window, away from the buttons a pointer may
// have lit; false when no box came.
bool AnswerBox(const playertest::TWindowShot& under, size_t button, const std::string& name) {
    playertest::TWindowShot shot;
    Box box;
    const Box middle = {{under.width / 2 - 320, under.height / 2 - 200},
                        {under.width / 2 + 320, under.height / 2 + 200}};
    const bool shown = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) { return Opened(box = ChangedBox(under, s, middle), 250, 50); },
        &shot);
    // The buttons are read off the settled box, whose first frame may not
    // show them yet.
    if (shown && CaptureSteady(shot)) box = ChangedBox(under, shot, middle);
    demotest::SaveShot(shot, name);
    const std::vector<std::pair<int, int>> buttons = LowestButtons(shot, box);
    if (!shown || buttons.size() <= button) return false;
    ClickAt(shot, buttons[button].first, buttons[button].second);
    InputTaken();
    return true;
}

// The real player on the saved project until its start action ran Greet.
std::string RunGreet(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path());
    FileHolds(
        log, [](const std::string& text) { return text.find(kGreeted) != std::string::npos; }, 60000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return playertest::FileText(log);
}

// The Game page's view button of the start action at the screen the roads
// run on. The action dialog's part list stands over its Close button;
// Welcome's custom part is the eleventh of its parts from the last.
constexpr int kViewStartX = 395, kViewStartY = 457;
constexpr int kPartListWidth = 190;
constexpr size_t kGreetFromLast = 10;
// The action dialog's Close button: the box of the accent blue in the
// window's bottom-left corner (none while the dialog is not shown).
Box CloseButton(const playertest::TWindowShot& shot) {
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = shot.height - 300; y < shot.height; ++y)
        for (int x = 0; x < 500; ++x) {
            if (shot.At(x, y) != kAccent) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {{left, top}, {right, bottom}};
}

// The text rows over the Close button, the dialog's title and tool bar
// first, then its parts.
std::vector<std::pair<int, int>> PartRows(const playertest::TWindowShot& shot, const Box& close) {
    return TextRows(shot, close.first.first, close.first.first + kPartListWidth, 40, close.first.second - 10);
}

// The start action opened from the Game page's view button, its rows
// settled: its custom part's row read against "Greet Robin" drawn in the
// skin's font, then the dialog closed. What the row read as is left in
// `shown` for the message.
bool WelcomeShowsGreetRobin(std::string& shown) {
    playertest::TWindowShot page;
    Capture(page);
    ClickAt(page, kViewStartX, kViewStartY);
    playertest::TWindowShot dialog;
    Settling<std::vector<std::pair<int, int>>> rows;
    const bool opened = CaptureUntil(
        15000,
        [&](const playertest::TWindowShot& s) {
            const Box close = CloseButton(s);
            return Opened(close, 30, 10) && rows.Settled(PartRows(s, close));
        },
        &dialog);
    demotest::SaveShot(dialog, "plugins-welcome");
    const Box close = CloseButton(dialog);
    const std::vector<std::pair<int, int>> parts = PartRows(dialog, close);
    if (!opened || parts.size() <= kGreetFromLast + 2) {
        shown = "no start action dialog with its parts";
        return false;
    }
    const std::pair<int, int> row = parts[parts.size() - 1 - kGreetFromLast];
    const InkColumns ink = ShownInk(dialog, row, close.first.first, close.first.first + kPartListWidth);
    const std::vector<TGlyphInk> greet = RenderedGlyphs("Greet Robin");
    const double reading = Reading(ink, greet);
    shown = "row " + std::to_string(row.first) + ".." + std::to_string(row.second) + ": " +
            std::to_string(ink.size()) + " px wide (\"Greet Robin\" " + std::to_string(InkWidth(greet)) +
            " px), reads " + std::to_string(reading) + " as it";
    // The plug-in's own text reads about 0.9 here; a text that differs in a
    // letter or two, about as high: what this tells apart is the raw key, a
    // missing row and another part's caption.
    const bool reads = reading >= 0.8;
    ClickAt(dialog, (close.first.first + close.second.first) / 2,
            (close.first.second + close.second.second) / 2);
    // The page settled again: the dialog's closing is over before the next
    // dialog opens.
    Settling<std::vector<uint8_t>> settled;
    CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
        return !Opened(CloseButton(s), 30, 10) && settled.Settled(Area(s, 0, 40, s.width, s.height));
    });
    return reads;
}

// Opens the administration from the Tools column (with General/Debug on,
// its row stands before the command console's, the last); the box of its
// dialog, or none.
bool OpenAdministration(const playertest::TWindowShot& page, Box& box, playertest::TWindowShot& shot) {
    playertest::ClickInWindowTitled(kTitle, 12.5 / page.width, 20.5 / page.height);
    playertest::TWindowShot open;
    if (!CaptureUntil(
            5000,
            [](const playertest::TWindowShot& s) {
                return s.At(3, 60) == kOverlay && MenuRows(s, 1).size() > 2;
            },
            &open))
        return false;
    demotest::SaveShot(open, "admin-menu");
    const std::vector<std::pair<int, int>> rows = MenuRows(open, 1);
    const std::pair<int, int> row = rows[rows.size() - 2];
    ClickAt(open, MenuColumnStarts(open)[1] + 20, (row.first + row.second) / 2);
    InputTaken();
    const bool shown = CaptureUntil(
        15000, [&](const playertest::TWindowShot& s) { return Opened(box = ChangedBox(page, s), 1000, 600); },
        &shot);
    // The tree and the fields fill in after the dialog's first frame: the
    // box and the rows the road aims at are read off the settled dialog.
    if (shown && CaptureSteady(shot)) box = ChangedBox(page, shot);
    demotest::SaveShot(shot, "admin-open");
    return shown;
}

// The characters' fourth part, "#APCharacterGotoXy", from the tree (its
// groups collapsed, characters the seventh), then its first link's valid
// links, closed with OK: the rules saved again keep the file's bytes.
void EditLinkRules(playertest::TWindowShot& dialog, const Box& box, const std::string& data) {
    const std::string rulesFile = data + "/validlinks.xml";
    const std::string rules = playertest::FileText(rulesFile);
    const int treeLeft = box.first.first + 30, treeRight = box.first.first + 300;
    // The tree starts below the toolbar's row, whose "&Add" is a button.
    const std::vector<std::pair<int, int>> lines =
        TextRows(dialog, treeLeft, treeRight, box.first.second, box.first.second + 700);
    size_t toolbar = 0;
    for (size_t i = 0; i < lines.size() && toolbar == 0; ++i)
        for (int y = lines[i].first; y <= lines[i].second && toolbar == 0; ++y)
            for (int x = box.first.first; x < box.first.first + 80 && toolbar == 0; ++x)
                if (IsButton(dialog.At(x, y))) toolbar = i + 1;
    ASSERT_GT(toolbar, 0u) << "the toolbar";
    const int treeTop = lines[toolbar - 1].second + 2;
    const std::vector<std::pair<int, int>> groups(lines.begin() + long(toolbar), lines.end());
    ASSERT_GE(groups.size(), 7u) << "the groups";
    const int characters = (groups[6].first + groups[6].second) / 2;
    // The group's opener stands left of its name.
    ClickAt(dialog, box.first.first + 22, characters);
    playertest::TWindowShot opened;
    ASSERT_TRUE(CaptureUntil(
        5000,
        [&](const playertest::TWindowShot& s) {
            return TextRows(s, treeLeft, treeRight, treeTop, treeTop + 800).size() > groups.size() + 4;
        },
        &opened))
        << "the characters' parts";
    CaptureSteady(opened);
    const std::vector<std::pair<int, int>> rows =
        TextRows(opened, treeLeft, treeRight, treeTop, treeTop + 800);
    ClickAt(opened, treeLeft + 20, (rows[10].first + rows[10].second) / 2);
    InputTaken();
    playertest::TWindowShot shown;
    CaptureSteady(shown);
    demotest::SaveShot(shown, "admin-part");
    // Link 1's "Valid links", lit now that the part uses its first link: the
    // first button of the links' rows right of the radio buttons.
    const Box links = {{box.first.first + 900, box.first.second + 60},
                       {box.first.first + 1300, box.first.second + 160}};
    const std::vector<std::pair<int, int>> lit =
        LowestButtons(shown, {links.first, {links.second.first, links.first.second + 68}}, 40);
    ASSERT_EQ(lit.size(), 1u) << "link 1's Valid links";
    ClickAt(shown, lit[0].first, lit[0].second);
    playertest::TWindowShot editor;
    Box editorBox;
    const bool linksShown = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) { return Opened(editorBox = ChangedBox(shown, s), 300, 150); },
        &editor);
    demotest::SaveShot(editor, "admin-validlinks");
    ASSERT_TRUE(linksShown) << "the valid links over the administration ";
    // Its box is read off the settled dialog: its first frames may not
    // reach down to its OK yet.
    if (CaptureSteady(editor)) editorBox = ChangedBox(shown, editor);
    demotest::SaveShot(editor, "admin-validlinks");
    // The title, "Owner" over the command's entry, "Parent Link", "Valid
    // links" over the part's one rule ("\\eCharacters"), and OK.
    EXPECT_GE(TextRows(editor, editorBox.first.first + 4, editorBox.second.first - 4, editorBox.first.second,
                       editorBox.second.second)
                  .size(),
              7u);
    const std::vector<std::pair<int, int>> ok = LowestButtons(editor, editorBox);
    ASSERT_FALSE(ok.empty()) << "the valid links' OK";
    ClickAt(editor, ok[0].first, ok[0].second);
    InputTaken();
    EXPECT_TRUE(playertest::FileText(rulesFile) == rules) << "the valid links saved as they were read";
}

// Int 1's label in the definitions' record of "#APCharacterGotoXy".
std::string IntegerLabel(const std::string& definitions) {
    const size_t part = definitions.find("name=\"#APCharacterGotoXy\"");
    if (part == std::string::npos) return {};
    const std::string field = "name=\"integer1\" label=\"";
    const size_t at = definitions.find(field, part);
    if (at == std::string::npos) return {};
    const size_t from = at + field.size();
    return definitions.substr(from, definitions.find('"', from) - from);
}

// Int 1's label box of the shown part, from the dialog's top left: opened
// with a click, two rows down with the arrows, Return chooses. Its label
// ("#APLabelNumber1") is none of the language's keys, so the arrows start
// at the first. Whether the box then shows a text.
bool ChangeFirstIntegerLabel(const Box& box) {
    const int x = box.first.first + 477, y = box.first.second + 301;
    // A click or key before the dialog has drawn can be lost on a loaded
    // machine.
    WindowSettles(kTitle, 10000);
    playertest::TWindowShot closed;
    Capture(closed);
    ClickAt(closed, x, y);
    playertest::TWindowShot open;
    const Box below = {{x - 150, y + 20}, {x + 100, y + 200}};
    const bool shown = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) { return Opened(ChangedBox(closed, s, below), 100, 100); },
        &open);
    demotest::SaveShot(open, "admin-label-open");
    if (!shown) return false;
    WindowSettles(kTitle, 10000);
    playertest::PressKeyInWindowTitled(kTitle, XK_Down);
    playertest::PressKeyInWindowTitled(kTitle, XK_Down);
    playertest::PressKeyInWindowTitled(kTitle, XK_Return);
    playertest::TWindowShot chosen;
    const bool gone = CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) { return !Opened(ChangedBox(closed, s, below), 100, 100); },
        &chosen);
    demotest::SaveShot(chosen, "admin-label-chosen");
    if (!gone) return false;
    const Box field = {{x - 100, y - 8}, {x + 100, y + 8}};
    return Opened(ChangedBox(closed, chosen, field), 20, 4);
}

// The administration on the data copy: a new Int 1 label, then Apply writes
// it with the editor's own definitions, without the part the Greeter
// declared; Cancel, yes, closes the dialog.
void Administer(playertest::TWindowShot& page, const std::string& data) {
    playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
    InputTaken();
    Capture(page);
    const std::string parts = data + "/actionParts.xml";
    const auto written = std::filesystem::last_write_time(parts);
    Box box;
    playertest::TWindowShot dialog;
    const bool opened = OpenAdministration(page, box, dialog);
    EXPECT_TRUE(opened) << "the administration over the page";
    const std::vector<std::pair<int, int>> buttons = LowestButtons(dialog, box);
    ASSERT_EQ(buttons.size(), 3u) << "OK, Cancel and Apply";
    EditLinkRules(dialog, box, data);
    const std::string before = IntegerLabel(playertest::FileText(parts));
    const bool labelled = ChangeFirstIntegerLabel(box);
    // The part's third integer shows its frame: the buttons moved down.
    WindowSettles(kTitle, 10000);
    Capture(dialog);
    const std::vector<std::pair<int, int>> moved = LowestButtons(dialog, box);
    ASSERT_EQ(moved.size(), 3u) << "OK, Cancel and Apply";
    ClickAt(dialog, moved[2].first, moved[2].second);
    EXPECT_TRUE(AnswerBox(dialog, 0, "admin-saved")) << "the saved notice";
    const std::string applied = FileWhen(
        parts, 10000, [&](const std::string&) { return std::filesystem::last_write_time(parts) != written; });
    EXPECT_NE(std::filesystem::last_write_time(parts), written) << "Apply wrote the definitions";
    EXPECT_NE(applied.find("APCharacterGotoXy"), std::string::npos) << "the editor's own parts";
    EXPECT_EQ(applied.find("Greet"), std::string::npos) << "no part a plug-in declared";
    EXPECT_EQ(before, "#APLabelNumber1");
    EXPECT_TRUE(labelled) << "the label box shows the chosen key";
    EXPECT_FALSE(IntegerLabel(applied).empty());
    EXPECT_NE(IntegerLabel(applied), before) << "Int 1's new label";
    Capture(dialog);
    ClickAt(dialog, moved[1].first, moved[1].second);
    EXPECT_TRUE(AnswerBox(dialog, 0, "admin-cancel")) << "\"Really cancel?\", yes";
    playertest::TWindowShot closed;
    EXPECT_TRUE(CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return !Opened(ChangedBox(page, s), 1000, 600); },
        &closed))
        << "the dialog closed";
    demotest::SaveShot(closed, "admin-closed");
    Capture(page);
}

TEST(EditorPluginsDemo, TheGreeterLoadsWithTheProjectAndThePlayerRunsItsPartFromTheSave) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.program = EditorWithDataCopy(home);
    const std::string data = home / "editor/xml";
    std::filesystem::create_directories(run.dataHome + "/Tessarline Editor");
    {
        std::FILE* ini = std::fopen((run.dataHome + "/Tessarline Editor/teseditor.ini").c_str(), "a");
        ASSERT_NE(ini, nullptr);
        std::fputs("[General]\nDebug=1\n", ini);
        std::fclose(ini);
    }
    run.timeoutMs = 180000;
    const std::string editorLog = home / "data/Tessarline Editor/teseditor.log";
    bool done = false, shown = false, greeted = false;
    std::string saved, played, greetRow;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        shown = WaitForGamePage(shot);
        demotest::SaveShot(shot, "plugins-opened");
        if (!shown) return true;
        // Before the administration, whose Cancel reads the definitions
        // back from the file without the plug-in's part.
        greeted = WelcomeShowsGreetRobin(greetRow);
        Capture(shot);
        Administer(shot, data);
        SaveProject(shot);
        // The unchanged demo saves to its own bytes: the save shows in the
        // backup it keeps of the file it replaces.
        if (!FileWhen(project + ".bak", 15000, [](const std::string& text) { return !text.empty(); }).empty())
            saved = playertest::FileText(project);
        if (!saved.empty()) played = RunGreet(folder);
        return true;
    };
    playertest::RunPlayer(run);
    const std::string log = playertest::FileText(editorLog);
    EXPECT_TRUE(shown) << "the Game page under the top bar";
    EXPECT_EQ(log.find(kFailed), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to load and run file"), std::string::npos) << log;
    EXPECT_TRUE(greeted) << "\"Welcome\" shows its custom part as \"Greet Robin\": " << greetRow;
    EXPECT_FALSE(saved.empty()) << "Ctrl+S wrote the project";
    EXPECT_NE(saved.find("PluginActive=\"T\" PluginDirectory=\"Greeter\""), std::string::npos)
        << "the Greeter stays switched on";
    EXPECT_NE(played.find(kGreeted), std::string::npos) << played;
}

} // namespace
