// The editor as a new author meets it, on a scratch copy of the demo: a
// scene opened in the Game page tree is open again when the saved project is
// opened anew (the tree-state file beside it); every workspace opens with
// all its pictures; each colour scheme recolours the panels, lists and
// fields.

#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "application/TreeStateFile.h"
#include "data/schema/GameTables.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace editortest;

constexpr unsigned kControlMask = 4;

// The index of the first row with the text; rows.size() when there is none.
size_t RowIndex(const std::vector<std::string>& rows, const std::string& text) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == text) return i;
    return rows.size();
}

// Where the rows shown under the Garden row have their letters, once the
// tree shows them. The letters only: below a selected row they are drawn
// brighter.
std::vector<bool> BelowGarden(const playertest::TWindowShot& shot, size_t garden) {
    const std::vector<std::pair<int, int>> bands = TextBands(shot);
    std::vector<bool> letters;
    if (bands.size() <= garden + 3) return letters;
    for (int y = bands[garden + 1].first - 2; y <= bands[garden + 3].second + 2; ++y)
        for (int x = 0; x < kTreeRight; ++x)
            letters.push_back(IsText(shot.At(x, y)));
    return letters;
}

// The same letters, but for a few of their edge pixels.
bool SameLetters(const std::vector<bool>& a, const std::vector<bool>& b) {
    if (a.size() != b.size() || a.empty()) return false;
    size_t lit = 0, differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        lit += a[i] ? 1 : 0;
        differing += a[i] != b[i] ? 1 : 0;
    }
    return differing * 4 <= lit;
}

TEST(EditorNewAuthorDemo, ASceneOpenedInTheTreeIsOpenAgainWhenTheSavedProjectIsOpenedAnew) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const std::vector<std::string> rows = RowsOf(project);
    const size_t garden = RowIndex(rows, "Garden");
    ASSERT_LT(garden, rows.size()) << "the demo's tree shows the scene Garden";
    ASSERT_EQ(RowIndex(rows, "Saves"), garden + 1) << "the scenes start closed";
    std::vector<bool> closed, opened;
    {
        playertest::PlayerRun run = TreePageRun(home, folder, {project});
        run.timeoutMs = 90000;
        bool done = false;
        run.stopWhen = [&] {
            if (done) return true;
            done = true;
            EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
            playertest::TWindowShot shot;
            EXPECT_TRUE(CaptureUntil(
                30000, [&](const playertest::TWindowShot& s) { return TextBands(s).size() > garden + 3; },
                &shot))
                << "the tree down below Garden";
            playertest::PointInWindowTitled(kTitle, 1000, shot.height - 20);
            InputTaken();
            Capture(shot);
            closed = BelowGarden(shot, garden);
            const std::vector<std::pair<int, int>> bands = TextBands(shot);
            if (bands.size() <= garden) return true;
            // The expander stands left of the row's text.
            const int gardenY = (bands[garden].first + bands[garden].second) / 2;
            playertest::ClickInWindowTitled(kTitle, 5.5 / shot.width, (gardenY + 0.5) / shot.height);
            playertest::PointInWindowTitled(kTitle, 1000, shot.height - 20);
            EXPECT_TRUE(CaptureUntil(5000, [&](const playertest::TWindowShot& s) {
                return !SameLetters(BelowGarden(s, garden), closed);
            })) << "the scene's objects below Garden";
            CaptureSteady(shot);
            opened = BelowGarden(shot, garden);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_s, kControlMask);
            testwait::WaitUntil("the save's session file", 8000,
                                [&] { return std::filesystem::exists(project + ".session"); });
            return true;
        };
        playertest::RunPlayer(run);
        EXPECT_EQ(run.status, 0) << run.output;
    }
    TreeNodeSets written;
    ReadTreeStateFile(wxString::FromStdString(project), written);
    EXPECT_EQ(written[eScenes].size(), 1u) << "the one opened scene in " << project
                                           << ".session: " << playertest::FileText(project + ".session");
    ASSERT_FALSE(opened.empty());
    EXPECT_FALSE(SameLetters(opened, closed));
    playertest::PlayerRun again = TreePageRun(home, folder, {project});
    again.timeoutMs = 90000;
    bool done = false;
    again.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::PointInWindowTitled(kTitle, 1000, 1000);
        playertest::TWindowShot shot;
        EXPECT_TRUE(CaptureUntil(
            30000,
            [&](const playertest::TWindowShot& s) { return SameLetters(BelowGarden(s, garden), opened); },
            &shot))
            << "Garden open with its objects below it";
        Capture(shot);
        return true;
    };
    playertest::RunPlayer(again);
    EXPECT_EQ(again.status, 0) << again.output;
}

// The editor's log in the scratch data folder.
std::string EditorLog(const playertest::PlayerRun& run) {
    return playertest::FileText(run.dataHome + "/Tessarline Editor/teseditor.log");
}

TEST(EditorNewAuthorDemo, EveryWorkspaceOpensWithAllItsPictures) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PlayerRun run = TreePageRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 120000;
    size_t opened = 0;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        EXPECT_TRUE(CaptureUntil(
            30000, [&](const playertest::TWindowShot& s) { return TextBands(s).size() > 10; }, &shot))
            << "the Game page";
        const std::vector<int> buttons = TopBarButtons(shot);
        EXPECT_GE(buttons.size(), 14u) << "home, back, forward and the workspaces";
        int previous = -100;
        for (int x : buttons) {
            // A picture of dots lights spans a few pixels apart: one click
            // per button.
            const bool sameButton = x - previous < 12;
            previous = x;
            if (sameButton) continue;
            playertest::TWindowShot before;
            Capture(before);
            playertest::ClickInWindowTitled(kTitle, (x + 0.5) / shot.width, 18.5 / shot.height);
            playertest::PointInWindowTitled(kTitle, shot.width / 2, shot.height - 30);
            // Each workspace heads its page with its own caption.
            playertest::TWindowShot page;
            if (CaptureUntil(
                    4000,
                    [&](const playertest::TWindowShot& s) { return TreeArea(s, 36, 56) != TreeArea(before, 36, 56); },
                    &page))
                ++opened;
            if (page.width > 0) demotest::SaveShot(page, "workspace-" + std::to_string(x));
            InputTaken();
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_GE(opened, 10u) << "the workspaces opened one after another";
    const std::string log = EditorLog(run);
    ASSERT_NE(log.find("Loading"), std::string::npos) << "the editor's log: " << run.dataHome;
    // The skin's loader says "couldn't load", the picture reader "could not
    // be opened".
    size_t at = std::string::npos;
    for (const char* missing : {"couldn't load", "could not be opened"}) {
        at = log.find(missing);
        for (int shown = 0; at != std::string::npos && shown < 10; at = log.find(missing, at + 1), ++shown)
            ADD_FAILURE() << log.substr(at, log.find('\n', at) - at);
    }
    // No font is asked for a control character: none is ever drawn.
    for (at = log.find("warning: character"); at != std::string::npos;
         at = log.find("warning: character", at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        const size_t code = line.rfind("/ ", line.find(" not in "));
        const int value = code != std::string::npos ? std::atoi(line.c_str() + code + 2) : -1;
        EXPECT_FALSE((value >= 0 && value < 32) || value == 127) << line;
    }
}

// The four squares at the right end of the status row choose the colour
// scheme; each scheme's panels (the tree), fields (the game panel's boxes)
// and lists (the Texts list) have their own background.
constexpr uint32_t kSchemeSquares[4] = {0x202124, 0x1B2A3A, 0x2A2033, 0xD9DADD};

TEST(EditorNewAuthorDemo, EachColourSchemeRecoloursThePanelsListsAndFields) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    playertest::PlayerRun run = TreePageRun(home, folder, {folder + "/game.ked"});
    run.timeoutMs = 90000;
    // Background points at 1920x1080: the tree right of its rows, an empty
    // field of the game panel, the Texts list right of its rows.
    const std::vector<std::pair<int, int>> points = {{270, 600}, {1300, 161}, {1300, 1000}};
    std::vector<std::vector<uint32_t>> seen;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        EXPECT_TRUE(ShowTreePage()) << "the tree page under the Texts button";
        playertest::TWindowShot shot;
        EXPECT_TRUE(CaptureUntil(
            30000, [&](const playertest::TWindowShot& s) { return TextBands(s).size() > 10; }, &shot))
            << "the Game page";
        std::vector<int> squares;
        for (uint32_t colour : kSchemeSquares) {
            int found = -1;
            for (int x = shot.width - 1; x > shot.width - 200 && found < 0; --x)
                if (shot.At(x, shot.height - 12) == colour) found = x - 8;
            squares.push_back(found);
        }
        for (size_t scheme = 0; scheme < squares.size(); ++scheme) {
            EXPECT_GT(squares[scheme], 0) << "the square of scheme " << scheme;
            if (squares[scheme] < 0) return true;
        }
        for (int scheme : {1, 2, 3, 0}) {
            playertest::PointInWindowTitled(kTitle, 1000, 500);
            InputTaken();
            playertest::ClickInWindowTitled(kTitle, (squares[size_t(scheme)] + 0.5) / shot.width,
                                            (shot.height - 11.5) / shot.height);
            playertest::PointInWindowTitled(kTitle, 1000, 500);
            // The rebuilt page, its tree rows drawn again.
            InputTaken();
            playertest::TWindowShot schemed;
            EXPECT_TRUE(CaptureUntil(
                8000, [&](const playertest::TWindowShot& s) { return TextBands(s).size() > 10; }, &schemed));
            demotest::SaveShot(schemed, "scheme-" + std::to_string(scheme));
            std::vector<uint32_t> colours;
            for (const auto& [x, y] : points)
                colours.push_back(schemed.At(x * schemed.width / 1920, y * schemed.height / 1080));
            seen.push_back(colours);
        }
        return true;
    };
    playertest::RunPlayer(run);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(seen.size(), 4u);
    const char* names[] = {"tree", "field", "list"};
    for (size_t point = 0; point < points.size(); ++point)
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b)
                EXPECT_NE(seen[a][point], seen[b][point])
                    << names[point] << ": schemes " << (a + 1) % 4 << " and " << (b + 1) % 4 << " alike, "
                    << std::hex << seen[a][point];
}

} // namespace
