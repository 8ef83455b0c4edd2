// The build dialog on a small laptop's screen (1366 x 768) at UI scale 1
// and 2, on a copy of the demo: the whole dialog reads cleanly as it opens,
// on the Linux page and on the build rules' page (no text runs into another,
// onto a check box or under a scroll bar, no check box lies on another,
// each package state is whole, the two buttons stand apart); a click ticks
// "Change resolution", Build stores it in the project's build options, and
// the finished build's progress reads cleanly, its last step alone in its
// row.

#include "BuildDialogRoad.h"
#include "CapturedLayout.h"
#include "TextInk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;
using namespace builddialog;
using capturedlayout::Box;
using capturedlayout::TextBlock;

// The package states' texts by the colour they are drawn in.
const std::vector<std::pair<int, std::vector<const char*>>> kStateTexts = {
    {capturedlayout::kRedInk, {"not available on server"}},
    {capturedlayout::kYellowInk, {"will be downloaded", "out of date"}},
    {capturedlayout::kGreenInk, {"locally available"}},
};

// The blocks of the package states: those drawn in a state's colour, but
// for the sliver of a state the platform list's scrolled edge cuts across
// (its rows scroll; a state cut at its side is what reads wrongly).
std::vector<TextBlock> StateBlocks(const std::vector<TextBlock>& blocks, int k) {
    std::vector<TextBlock> states;
    for (const TextBlock& block : blocks)
        if (block.Colour() > capturedlayout::kLightInk && block.box.Height() >= 6 * k) states.push_back(block);
    return states;
}

// A state cut where its list ends is narrower than its text in the skin's
// font at the scale; "" when each is whole.
std::string CutStates(const std::vector<TextBlock>& states, int k) {
    std::string faults;
    for (const TextBlock& state : states) {
        bool whole = false;
        for (const auto& [colour, texts] : kStateTexts)
            for (const char* text : texts)
                whole = whole || (colour == state.Colour() &&
                                  std::abs(textink::InkWidth(textink::RenderedGlyphs(text, 14 * k)) -
                                           long(state.box.Width())) <= 2 * k + 1);
        if (!whole) faults += "a package state cut at " + state.box.Describe() + "\n";
    }
    return faults;
}

// Everything that does not stand apart in the dialog, and the package
// states that are not whole.
std::string DialogFaults(const playertest::TWindowShot& shot, const Box& area, int k) {
    return capturedlayout::LayoutFaults(shot, area, k) +
           CutStates(StateBlocks(capturedlayout::TextBlocks(shot, area, k), k), k);
}

// The check boxes below the dock's tabs (the "separate file" boxes or the
// rules' checks) and those above them, right of the platform list (the
// option grid's).
struct Boxes {
    std::vector<Box> docked, options;
};

Boxes BoxesIn(const playertest::TWindowShot& shot, const Box& area, int k, int tabsBottom) {
    Boxes found;
    for (const capturedlayout::CheckBox& check : capturedlayout::CheckBoxes(shot, area, k)) {
        if (check.box.top > tabsBottom)
            found.docked.push_back(check.box);
        else if (check.box.left > area.left + 100 * k)
            found.options.push_back(check.box);
    }
    return found;
}

// The dock's tabs, "Simplified" and "Advanced": the texts just above the
// first "separate file" box at the dialog's left; empty without them.
std::vector<Box> DockTabs(const playertest::TWindowShot& shot, const Box& area, int k) {
    int first = -1;
    for (const capturedlayout::CheckBox& check : capturedlayout::CheckBoxes(shot, area, k))
        if (check.box.left < area.left + 60 * k) {
            first = check.box.top;
            break;
        }
    std::vector<Box> tabs;
    if (first < 0) return tabs;
    for (const TextBlock& block : capturedlayout::TextBlocks(shot, area, k))
        if (block.box.bottom < first && block.box.bottom > first - 20 * k) tabs.push_back(block.box);
    std::sort(tabs.begin(), tabs.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    return tabs;
}

// The rightmost light text pixel in the rows and columns given; -1 without.
int TextRightIn(const playertest::TWindowShot& shot, int top, int bottom, int from, int to) {
    int right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = from; x < to; ++x)
            if (IsText(shot.At(x, y))) right = std::max(right, x);
    return right;
}

// A dialog's buttons: the runs of a button's colour (the accent blue, or
// the grey of a disabled one), each one long run, on the lowest row of the
// box that holds two (their captions break the rows through them); row the
// pixel row.
std::vector<std::pair<int, int>> TwoButtons(const playertest::TWindowShot& shot, const Box& area, int k,
                                            int& row) {
    const auto button = [](uint32_t pixel) { return pixel == kAccent || pixel == 0x3A3C41; };
    for (row = std::min(area.bottom, shot.height - 1); row >= area.top; --row) {
        std::vector<std::pair<int, int>> runs;
        int start = area.left;
        for (int x = area.left; x <= area.right + 1; ++x) {
            const uint32_t pixel = x <= area.right ? shot.At(x, row) : 0;
            if (x <= area.right && button(pixel) && pixel == shot.At(start, row)) continue;
            if (button(shot.At(start, row)) && x - start >= kButtonRun * k) runs.emplace_back(start, x - 1);
            start = x;
        }
        if (runs.size() >= 2) return runs;
    }
    return {};
}

// The gap between the two buttons; -1 without two.
int ButtonGap(const playertest::TWindowShot& shot, const Box& area, int k) {
    int row = 0;
    const std::vector<std::pair<int, int>> buttons = TwoButtons(shot, area, k, row);
    return buttons.size() < 2 ? -1 : buttons[1].first - buttons[0].second - 1;
}

bool Ticked(const playertest::TWindowShot& shot, const Box& b) {
    for (int y = b.top + 1; y < b.bottom; ++y)
        for (int x = b.left + 1; x < b.right; ++x)
            if (shot.At(x, y) == kAccent) return true;
    return false;
}

// The rows of the editor's top bar at the scale, which dialogs keep clear of.
constexpr int kTopBarRows = 39;

// A dialog of the size at the scale, centred in the window and cut to the
// room below the top bar, moved below it where centring reached under it:
// the box inside its shadow.
void CentredBox(const playertest::TWindowShot& shot, int width, int height, int k, int box[4]) {
    const int room = kTopBarRows * k;
    width = std::min(width * k, shot.width);
    height = std::min(height * k, shot.height - room);
    box[0] = (shot.width - width) / 2;
    box[1] = std::max(room, (shot.height - height) / 2);
    box[2] = box[0] + width - 1;
    box[3] = box[1] + height - 1;
}

bool IsAccent(uint32_t pixel) {
    return demotest::Near(pixel, 0x3D, 0x7E, 0xEA, 16);
}

// The longest run of the accent blue in a row of the box.
int AccentRun(const playertest::TWindowShot& shot, const int box[4], int y) {
    int run = 0, longest = 0;
    for (int x = box[0]; x <= box[2]; ++x) {
        run = IsAccent(shot.At(x, y)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The task row of a finished build's progress: the first band of text
// below the total bar (a long accent-blue run); its rightmost text pixel,
// -1 when the row cannot be found.
int TaskRowRight(const playertest::TWindowShot& shot, const int box[4], int k) {
    const int left = box[0] + 5 * k, right = box[2] - 5 * k;
    int y = box[1];
    while (y <= box[3] && AccentRun(shot, box, y) < 100 * k)
        ++y;
    while (y <= box[3] && AccentRun(shot, box, y) >= 100 * k)
        ++y;
    while (y <= box[3] && TextRightIn(shot, y, y, left, right) < 0)
        ++y;
    const int top = y;
    while (y <= box[3] && TextRightIn(shot, y, y, left, right) >= 0)
        ++y;
    return top <= box[3] ? TextRightIn(shot, top, y - 1, left, right) : -1;
}

TEST(EditorBuildDialogLayoutDemo, TheWholeDialogReadsCleanlyBoxesTickAndTheFinishedTaskStandsAlone) {
    for (int k : {1, 2}) {
        SCOPED_TRACE("UI scale " + std::to_string(k));
        ScratchDir home;
        const std::string folder = CopyDemo(home);
        const std::string project = folder + "/game.ked";
        std::string text = playertest::FileText(project);
        const std::string unset = "GameComposedFile=\"\"";
        ASSERT_NE(text.find(unset), std::string::npos);
        text.replace(text.find(unset), unset.size(), "GameComposedFile=\"out/Demo.tes\"");
        WriteText(project, text);
        // No package service: the Linux package the build made beside the
        // programs is the one at hand.
        std::ofstream(home / "data/Tessarline Editor/teseditor.ini", std::ios::app)
            << "[General]\nUpdateHost=127.0.0.1:9\nDPI=" << k << "\n";
        playertest::PlayerRun run = EditorRun(home, folder, {project});
        run.timeoutMs = 240000;
        bool done = false, opened = false, advanced = false, ticked = false, built = false;
        size_t stateRows = 0, optionBoxes = 0, ruleBoxes = 0;
        std::string openFaults = "not looked at", linuxFaults = "not looked at",
                    rulesFaults = "not looked at";
        std::string progressFaults = "not looked at";
        int buttonGap = -1, progressGap = -1, taskRight = -2, progressMiddle = 0;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            playertest::TWindowShot page, shot;
            int box[4] = {0, 0, 0, 0};
            CaptureSteady(page);
            opened = OpenBuildDialogOver(page, shot, box, k);
            if (!opened) return true;
            // Within its shadow, which darkens the page around it.
            CentredBox(shot, 800, 700, k, box);
            const Box area{box[0], box[1], box[2], box[3]};
            KeepShot(shot, "build-layout-" + std::to_string(k));
            openFaults = DialogFaults(shot, area, k);
            const std::vector<TextBlock> states = StateBlocks(capturedlayout::TextBlocks(shot, area, k), k);
            stateRows = states.size();
            const std::vector<Box> tabs = DockTabs(shot, area, k);
            if (tabs.size() < 2) {
                openFaults += "no tabs above the first \"separate file\" box\n";
                return true;
            }
            const int tabsBottom = std::max(tabs[0].bottom, tabs[1].bottom);
            // Linux: the first row whose package is at hand, scrolled into
            // view as an author would where the dialog below the top bar
            // shows fewer rows (UI scale 2).
            const auto atHand = [](const std::vector<TextBlock>& blocks) {
                return std::find_if(blocks.begin(), blocks.end(), [](const TextBlock& b) {
                    return b.Colour() == capturedlayout::kGreenInk;
                });
            };
            std::vector<TextBlock> shown = states;
            for (int turn = 0; turn < 4 && atHand(shown) == shown.end() && !states.empty(); ++turn) {
                playertest::PointInWindowTitled(kTitle, states.front().box.left, states.front().box.top);
                playertest::WheelWherePointerIsInWindowTitled(kTitle, true);
                CaptureUntil(
                    5000,
                    [&](const playertest::TWindowShot& s) {
                        shown = StateBlocks(capturedlayout::TextBlocks(s, area, k), k);
                        return atHand(shown) != shown.end();
                    },
                    &shot, "the platform list scrolled to Linux");
            }
            const auto linux = atHand(shown);
            if (linux == shown.end()) return true;
            ClickAt(shot, area.left + 80 * k, (linux->box.top + linux->box.bottom) / 2);
            Boxes boxes;
            CaptureUntil(
                10000,
                [&](const playertest::TWindowShot& s) {
                    boxes = BoxesIn(s, area, k, tabsBottom);
                    return boxes.options.size() >= 3;
                },
                &shot);
            CaptureSteady(shot);
            KeepShot(shot, "build-layout-linux-" + std::to_string(k));
            boxes = BoxesIn(shot, area, k, tabsBottom);
            optionBoxes = boxes.options.size();
            linuxFaults = DialogFaults(shot, area, k);
            if (boxes.options.size() < 3) return true;
            // The build rules, each row's check in its third column.
            ClickAt(shot, (tabs[1].left + tabs[1].right) / 2, (tabs[1].top + tabs[1].bottom) / 2);
            advanced = CaptureUntil(
                10000,
                [&](const playertest::TWindowShot& s) {
                    const std::vector<Box> docked = BoxesIn(s, area, k, tabsBottom).docked;
                    return docked.size() >= 4 &&
                           std::none_of(docked.begin(), docked.end(),
                                        [&](const Box& b) { return b.left < area.left + 60 * k; });
                },
                &shot);
            CaptureSteady(shot);
            KeepShot(shot, "build-layout-rules-" + std::to_string(k));
            ruleBoxes = BoxesIn(shot, area, k, tabsBottom).docked.size();
            rulesFaults = DialogFaults(shot, area, k);
            // "Change resolution", the third yes/no row.
            const Box resolution = boxes.options[2];
            ClickAt(shot, (resolution.left + resolution.right) / 2, (resolution.top + resolution.bottom) / 2);
            ticked = CaptureUntil(
                10000, [&](const playertest::TWindowShot& s) { return Ticked(s, resolution); }, &shot);
            int row = 0;
            const std::vector<std::pair<int, int>> buttons = TwoButtons(shot, area, k, row);
            if (buttons.size() < 2) return true;
            buttonGap = ButtonGap(shot, area, k);
            ClickAt(shot, (buttons[0].first + buttons[0].second) / 2, row);
            playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
            built = FileHolds(
                folder + "/out/report.txt",
                [](const std::string& t) { return t.find("Containers:") != std::string::npos; }, 120000);
            // Finished: OK, the left button, is the one lit.
            int progress[4] = {0, 0, 0, 0};
            CentredBox(page, 640, 480, k, progress);
            CaptureUntil(
                60000,
                [&](const playertest::TWindowShot& s) {
                    int buttonRow = 0;
                    const std::vector<int> lit = ButtonMiddles(s, progress, buttonRow);
                    return lit.size() == 1 && lit[0] < (progress[0] + progress[2]) / 2;
                },
                &shot);
            CaptureSteady(shot);
            KeepShot(shot, "build-layout-finished-" + std::to_string(k));
            taskRight = TaskRowRight(shot, progress, k);
            const Box finished{progress[0], progress[1], progress[2], progress[3]};
            progressFaults = capturedlayout::LayoutFaults(shot, finished, k);
            progressGap = ButtonGap(shot, finished, k);
            progressMiddle = (progress[0] + progress[2]) / 2;
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_TRUE(opened) << "the build dialog";
        EXPECT_GE(stateRows, k == 1 ? 6u : 2u) << "the platform rows' states seen";
        EXPECT_EQ(openFaults, "") << "as the dialog opens";
        EXPECT_EQ(optionBoxes, 3u) << "the Linux page's three yes/no rows";
        EXPECT_EQ(linuxFaults, "") << "on the Linux page";
        EXPECT_TRUE(advanced) << "the build rules' page";
        EXPECT_GE(ruleBoxes, 4u) << "the rules' checks";
        EXPECT_EQ(rulesFaults, "") << "on the build rules' page";
        EXPECT_TRUE(ticked) << "a click ticks Change resolution";
        EXPECT_GE(buttonGap, 3 * k) << "Build and Close apart";
        EXPECT_TRUE(built) << "the build ran";
        EXPECT_GT(taskRight, 0) << "the task row of the finished build";
        EXPECT_LT(taskRight, progressMiddle) << "\"Build finished\" alone, no counter or slash after it";
        EXPECT_EQ(progressFaults, "") << "the finished build's progress";
        EXPECT_GE(progressGap, 3 * k) << "OK and Cancel apart";
        EXPECT_TRUE(run.stopped) << run.output;
        const std::string saved = playertest::FileText(project);
        const size_t options = saved.find("GameBuildOptions=");
        EXPECT_NE(saved.find("13;general/scale;4;true;"), std::string::npos)
            << "the ticked box in the saved build options: "
            << (options == std::string::npos ? std::string("none") : saved.substr(options, 200));
    }
}

} // namespace
