// The build dialog on a small laptop's screen (1366 x 768) at UI scale 1
// and 2, on a copy of the demo: every platform's package state stands
// apart from its name, the Linux page's yes/no rows show the skin's check
// box beside their labels, not under them; a click ticks "Change
// resolution", Build stores it in the project's build options, and the
// finished build's progress reads its last step alone in its row.

#include "BuildDialogRoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editortest;
using namespace builddialog;

// The package states' colours: not available, to be fetched, at hand.
constexpr int kStates[][3] = {{255, 102, 102}, {255, 255, 102}, {102, 255, 102}};

bool IsState(uint32_t pixel) {
    for (const auto& c : kStates)
        if (demotest::Near(pixel, c[0], c[1], c[2], 40)) return true;
    return false;
}

struct Span {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// The rows of the platform list, found by their package states' colour in
// the box's left half past the platforms' marks: where each state is.
std::vector<Span> StateRows(const playertest::TWindowShot& shot, const int box[4], int k) {
    const int from = box[0] + 60 * k, to = (box[0] + box[2]) / 2;
    std::vector<Span> rows;
    for (int y = box[1]; y <= box[3]; ++y) {
        int left = -1, right = -1;
        for (int x = from; x < to; ++x)
            if (IsState(shot.At(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        if (rows.empty() || y - rows.back().bottom > 3 * k) rows.push_back({y, y, left, right});
        Span& row = rows.back();
        row.bottom = y;
        row.left = std::min(row.left, left);
        row.right = std::max(row.right, right);
    }
    return rows;
}

// The rightmost light text pixel in the rows and columns given; -1 without.
int TextRightIn(const playertest::TWindowShot& shot, int top, int bottom, int from, int to) {
    int right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = from; x < to; ++x)
            if (IsText(shot.At(x, y))) right = std::max(right, x);
    return right;
}

// A name ends before its state starts: no light text from just before the
// state to its end; "" when every row keeps apart.
std::string PlatformRowFaults(const playertest::TWindowShot& shot, const int box[4], int k,
                              const std::vector<Span>& rows) {
    std::string faults;
    for (const Span& row : rows) {
        const int name = TextRightIn(shot, row.top, row.bottom, box[0] + 60 * k, row.left);
        const int into = TextRightIn(shot, row.top, row.bottom, row.left - 3 * k, row.right + 1);
        if (name < 0 || into >= 0)
            faults += "row at " + std::to_string(row.top) + ": name ends at " + std::to_string(name) +
                      ", text in the state at " + std::to_string(into) + "\n";
    }
    return faults;
}

// The check boxes in the box's right half from top on: squares framed in
// the skin's frame colour, found by their top and bottom edges.
std::vector<Span> CheckBoxes(const playertest::TWindowShot& shot, const int box[4], int top, int k) {
    struct Edge {
        int y, left, right;
    };
    std::vector<Edge> edges;
    for (int y = top; y <= box[3]; ++y)
        for (int x = (box[0] + box[2]) / 2; x <= box[2]; ++x) {
            if (!demotest::Near(shot.At(x, y), 0x6A, 0x6E, 0x77, 6)) continue;
            int end = x;
            while (end + 1 <= box[2] && demotest::Near(shot.At(end + 1, y), 0x6A, 0x6E, 0x77, 6))
                ++end;
            if (end - x >= 10 * k && end - x <= 80 * k) edges.push_back({y, x, end});
            x = end;
        }
    std::vector<Span> boxes;
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const int size = edges[j].y - edges[i].y;
            if (std::abs(edges[j].left - edges[i].left) > 1 ||
                std::abs(size - (edges[i].right - edges[i].left)) > 2)
                continue;
            const bool known = std::any_of(boxes.begin(), boxes.end(), [&](const Span& b) {
                return std::abs(b.left - edges[i].left) <= 1 && std::abs(b.top - edges[i].y) <= 2 * k;
            });
            if (!known) boxes.push_back({edges[i].y, edges[j].y, edges[i].left, edges[i].right});
        }
    std::sort(boxes.begin(), boxes.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
    return boxes;
}

// A label ends before its box, nothing is written into the box or right
// of it in its cell; "" when every row keeps apart.
std::string CheckRowFaults(const playertest::TWindowShot& shot, const int box[4], int k,
                           const std::vector<Span>& boxes) {
    std::string faults;
    for (const Span& b : boxes) {
        const int label = TextRightIn(shot, b.top, b.bottom, (box[0] + box[2]) / 2, b.left);
        const int over =
            TextRightIn(shot, b.top, b.bottom, b.left - 2 * k, std::min(box[2], b.right + 80 * k));
        if (label < 0 || over >= 0)
            faults += "box at " + std::to_string(b.top) + ": label ends at " + std::to_string(label) +
                      ", text over the box at " + std::to_string(over) + "\n";
    }
    return faults;
}

// The middles of the dialog's two buttons, from the lowest row of the box
// where each is one long run (their captions break the rows through them,
// and at a larger scale they touch but for their rounded corners); row the
// pixel row.
std::vector<int> TwoButtons(const playertest::TWindowShot& shot, const int box[4], int k, int& row) {
    for (row = std::min(box[3], shot.height - 1); row >= box[1]; --row) {
        std::vector<int> middles;
        int run = 0;
        for (int x = box[0]; x <= box[2] + 1 && x < shot.width; ++x) {
            if (x <= box[2] && shot.At(x, row) == kAccent) {
                ++run;
                continue;
            }
            if (run >= 40 * k) middles.push_back(x - run / 2);
            run = 0;
        }
        if (middles.size() >= 2) return middles;
    }
    return {};
}

bool Ticked(const playertest::TWindowShot& shot, const Span& b) {
    for (int y = b.top + 1; y < b.bottom; ++y)
        for (int x = b.left + 1; x < b.right; ++x)
            if (shot.At(x, y) == kAccent) return true;
    return false;
}

// The progress dialog: 640 x 480 at the scale, centred in the window and
// cut to it.
void ProgressBox(const playertest::TWindowShot& shot, int k, int box[4]) {
    const int width = std::min(640 * k, shot.width), height = std::min(480 * k, shot.height);
    box[0] = (shot.width - width) / 2;
    box[1] = (shot.height - height) / 2;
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

// Whether a row's state is drawn in the colour.
bool StateIn(const playertest::TWindowShot& shot, const Span& row, const int colour[3]) {
    for (int y = row.top; y <= row.bottom; ++y)
        for (int x = row.left; x <= row.right; ++x)
            if (demotest::Near(shot.At(x, y), colour[0], colour[1], colour[2], 20)) return true;
    return false;
}

TEST(EditorBuildDialogLayoutDemo, TextsStandApartBoxesTickAndTheFinishedTaskStandsAlone) {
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
        bool done = false, opened = false, ticked = false, built = false;
        size_t platformRows = 0, boxCount = 0;
        std::string rowFaults = "not looked at", boxFaults = "not looked at";
        int taskRight = -2, progressMiddle = 0;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            playertest::TWindowShot page, shot;
            int box[4] = {0, 0, 0, 0};
            CaptureSteady(page);
            opened = OpenBuildDialogOver(page, shot, box, k);
            if (!opened) return true;
            std::vector<Span> rows = StateRows(shot, box, k);
            platformRows = rows.size();
            rowFaults = PlatformRowFaults(shot, box, k, rows);
            KeepShot(shot, "build-layout-" + std::to_string(k));
            // Linux: the first row whose package is at hand.
            const auto linux = std::find_if(rows.begin(), rows.end(),
                                            [&](const Span& r) { return StateIn(shot, r, kStates[2]); });
            if (linux == rows.end()) return true;
            ClickAt(shot, box[0] + 80 * k, (linux->top + linux->bottom) / 2);
            std::vector<Span> boxes;
            CaptureUntil(
                10000,
                [&](const playertest::TWindowShot& s) {
                    boxes = CheckBoxes(s, box, rows.front().top - 20 * k, k);
                    return boxes.size() >= 3;
                },
                &shot);
            CaptureSteady(shot);
            boxes = CheckBoxes(shot, box, rows.front().top - 20 * k, k);
            KeepShot(shot, "build-layout-linux-" + std::to_string(k));
            boxCount = boxes.size();
            boxFaults = CheckRowFaults(shot, box, k, boxes);
            if (boxes.size() < 3) return true;
            // "Change resolution", the third yes/no row.
            const Span resolution = boxes[2];
            ClickAt(shot, (resolution.left + resolution.right) / 2, (resolution.top + resolution.bottom) / 2);
            ticked = CaptureUntil(
                10000, [&](const playertest::TWindowShot& s) { return Ticked(s, resolution); }, &shot);
            int row = 0;
            const std::vector<int> buttons = TwoButtons(shot, box, k, row);
            if (buttons.size() < 2) return true;
            ClickAt(shot, buttons[0], row);
            playertest::PointInWindowTitled(kTitle, page.width / 2, page.height - 10);
            built = FileHolds(
                folder + "/out/report.txt",
                [](const std::string& t) { return t.find("Containers:") != std::string::npos; }, 120000);
            // Finished: OK, the left button, is the one lit.
            int progress[4] = {0, 0, 0, 0};
            ProgressBox(page, k, progress);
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
            progressMiddle = (progress[0] + progress[2]) / 2;
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_TRUE(opened) << "the build dialog";
        EXPECT_GE(platformRows, k == 1 ? 6u : 3u) << "the platform rows seen";
        EXPECT_EQ(rowFaults, "");
        EXPECT_EQ(boxCount, 3u) << "the Linux page's three yes/no rows";
        EXPECT_EQ(boxFaults, "");
        EXPECT_TRUE(ticked) << "a click ticks Change resolution";
        EXPECT_TRUE(built) << "the build ran";
        EXPECT_GT(taskRight, 0) << "the task row of the finished build";
        EXPECT_LT(taskRight, progressMiddle) << "\"Build finished\" alone, no counter or slash after it";
        EXPECT_TRUE(run.stopped) << run.output;
        const std::string saved = playertest::FileText(project);
        const size_t options = saved.find("GameBuildOptions=");
        EXPECT_NE(saved.find("13;general/scale;4;true;"), std::string::npos)
            << "the ticked box in the saved build options: "
            << (options == std::string::npos ? std::string("none") : saved.substr(options, 200));
    }
}

} // namespace
