// The Audio page in the real editor on a copy of the demo: the Audio button
// shows the tree of busses ("Echo" and "Garden strip" under the mixer
// busses, "Garden click" apart under the containers); dragging the sound
// onto the mixer bus changes nothing; a moved splitter is the layout the
// next start of the editor shows; Ctrl+S then gives the editor's own save
// of the untouched demo, which the real player plays with its echo.

#include "AudioCapture.h"
#include "DemoRun.h"
#include "EditorDemoRun.h"
#include "game/control/tests/player/PlayerRun.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace editortest;

// The places at the editor's first layout on a 1920 × 1080 screen: the
// Audio workspace's button on the top bar; the tree's rows of "Garden
// click" and "Garden strip"; the splitter right of the bus tree at the
// default layout (280 pixels wide), and where the test moves it.
constexpr int kAudioButtonX = 407, kTopButtonY = 15;
constexpr int kRowX = 90, kClickRowY = 103, kEchoRowY = 149, kStripRowY = 172;
constexpr int kDefaultEdge = 280, kSplitterFrom = 277, kSplitterTo = 420, kSplitterY = 600;
constexpr int kRowsTop = 70, kRowsBottom = 200;
// The Scenes page: its button, the Garden row, the scene panel's picture on
// the objects' tab bar and the music field's waveform button on the panel.
constexpr int kScenesButtonX = 157, kGardenRowX = 30, kGardenRowY = 95;
constexpr int kScenePanelX = 188, kScenePanelY = 46;
constexpr int kWaveformButtonX = 482, kWaveformButtonY = 176;

// The first column right of the tree where the tree panel's colour ends,
// low on the page where the tree has no rows.
int TreeEdge(const playertest::TWindowShot& shot) {
    const int y = shot.height - 60;
    const uint32_t panel = shot.At(100, y);
    for (int x = 150; x < 800; ++x)
        if (shot.At(x, y) != panel) return x;
    return -1;
}

// The Audio button, then the page once the tree's column changed.
bool ShowAudioPage(playertest::TWindowShot& shot) {
    const playertest::TWindowShot before = shot;
    ClickAt(shot, kAudioButtonX, kTopButtonY);
    return CaptureUntil(
        10000,
        [&](const playertest::TWindowShot& s) {
            return Area(s, 0, 40, kDefaultEdge, 300) != Area(before, 0, 40, kDefaultEdge, 300) &&
                   TextRows(s, 30, kDefaultEdge - 10, kRowsTop, kRowsBottom).size() == 5;
        },
        &shot);
}

// The left and right ends of the text in one row band of the tree.
std::pair<int, int> RowExtent(const playertest::TWindowShot& shot, std::pair<int, int> band) {
    int left = kDefaultEdge, right = -1;
    for (int y = band.first; y <= band.second; ++y)
        for (int x = 0; x < kDefaultEdge - 10; ++x) {
            if (!IsText(shot.At(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    return {left, right};
}

// The tree's five rows read by their shape: the two group rows at the left,
// "Garden click" alone under the first, then "Echo" (the short name) and
// "Garden strip" (ending where "Garden click" ends) under the second.
bool TreeRowsAsTheDemoHasThem(const playertest::TWindowShot& shot) {
    const std::vector<std::pair<int, int>> rows = TextRows(shot, 30, kDefaultEdge - 10, kRowsTop, kRowsBottom);
    if (rows.size() != 5) return false;
    std::vector<std::pair<int, int>> extents;
    for (const auto& row : rows)
        extents.push_back(RowExtent(shot, row));
    const auto end = [&](size_t i) { return extents[i].second; };
    const bool nested = extents[1].first > extents[0].first && extents[3].first > extents[2].first &&
                        extents[4].first > extents[2].first;
    const bool clickAtItsPlace = rows[1].first < kClickRowY && rows[1].second > kClickRowY - 10;
    // The names end where their widths put them, the rows starting alike.
    return nested && clickAtItsPlace && end(3) + 30 < end(4) && std::abs(end(1) - end(4)) < 6;
}

struct FirstStart {
    bool shown = false;
    bool rows = false;
    std::string baseline, afterDrop;
    int movedEdge = -1;
};

FirstStart RunFirstStart(const ScratchDir& home, const std::string& folder, const std::string& project) {
    FirstStart outcome;
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.timeoutMs = 120000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        // The editor's own save of the untouched demo is what must come back.
        outcome.baseline = SaveAndRead(shot, project);
        outcome.shown = ShowAudioPage(shot);
        demotest::SaveShot(shot, "audio-tree");
        if (!outcome.shown) return true;
        outcome.rows = TreeRowsAsTheDemoHasThem(shot);
        playertest::DragInWindowTitled(kTitle, kRowX, kClickRowY, kRowX, kStripRowY);
        InputTaken();
        // The splitter's drag below is lost while the save's ring is up.
        outcome.afterDrop = SaveAndRead(shot, project);
        playertest::DragInWindowTitled(kTitle, kSplitterFrom, kSplitterY, kSplitterTo, kSplitterY);
        CaptureUntil(
            5000, [](const playertest::TWindowShot& s) { return TreeEdge(s) > kDefaultEdge + 50; }, &shot);
        outcome.movedEdge = TreeEdge(shot);
        return true;
    };
    playertest::RunPlayer(run);
    return outcome;
}

struct WaveformPreview {
    int greenColumns = 0;
    bool clicked = false;
};

// The columns of the shot that hold the waveform's green, and the rows
// they span.
int GreenColumns(const playertest::TWindowShot& shot, int& left, int& right, int& top, int& bottom) {
    int count = 0;
    left = shot.width;
    right = -1;
    top = shot.height;
    bottom = -1;
    for (int x = 0; x < shot.width; ++x) {
        bool green = false;
        for (int y = 40; y < shot.height - 40; ++y) {
            if (!IsWaveGreen(shot.At(x, y))) continue;
            green = true;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (!green) continue;
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return count;
}

// The Garden's music field on the scene panel, its waveform preview, and a
// click in the middle of the sound's columns.
WaveformPreview PlayFromTheMiddleOfTheMusic(playertest::TWindowShot& shot, const std::string& sound) {
    WaveformPreview preview;
    ClickAt(shot, kScenesButtonX, kTopButtonY);
    ClickAt(shot, kGardenRowX, kGardenRowY);
    ClickAt(shot, kScenePanelX, kScenePanelY);
    ClickAt(shot, kWaveformButtonX, kWaveformButtonY);
    int left = 0, right = 0, top = 0, bottom = 0;
    CaptureUntil(
        10000, [&](const playertest::TWindowShot& s) { return GreenColumns(s, left, right, top, bottom) > 100; },
        &shot);
    demotest::SaveShot(shot, "audio-waveform");
    preview.greenColumns = GreenColumns(shot, left, right, top, bottom);
    if (preview.greenColumns <= 100) return preview;
    const std::uintmax_t beforePlay = audiocapture::CapturedBytes(sound);
    ClickAt(shot, (left + right) / 2, (top + bottom) / 2);
    preview.clicked = true;
    // The second half of the sound plays out, and a little silence after it.
    audiocapture::WaitForSound(sound, 1.5, beforePlay);
    return preview;
}

// The second start on the same editor data: the Audio page's tree edge, the
// project saved once more, and the waveform preview of the Garden's music.
int RunSecondStart(const ScratchDir& home, const std::string& folder, const std::string& project, std::string& saved,
                   WaveformPreview& preview) {
    int edge = -1;
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.environment.emplace_back("SDL_AUDIODRIVER", "disk");
    run.environment.emplace_back("SDL_DISKAUDIOFILE", home / "editor-sound.raw");
    run.timeoutMs = 120000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot) || !ShowAudioPage(shot)) return true;
        edge = TreeEdge(shot);
        demotest::SaveShot(shot, "audio-restarted");
        saved = SaveAndRead(shot, project);
        preview = PlayFromTheMiddleOfTheMusic(shot, home / "editor-sound.raw");
        return true;
    };
    playertest::RunPlayer(run);
    return edge;
}

TEST(EditorAudioDemo, TheBusTreeRefusesCrossDropsKeepsItsLayoutAndThePlayerHearsTheEcho) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const FirstStart first = RunFirstStart(home, folder, project);
    ASSERT_TRUE(first.shown) << "the Audio button shows the tree's five rows";
    EXPECT_TRUE(first.rows) << "\"Garden click\" under the containers, \"Echo\" and \"Garden strip\" under the busses";
    EXPECT_TRUE(first.afterDrop == first.baseline) << "the sound dropped onto the mixer bus changed nothing";
    EXPECT_GE(first.movedEdge, kSplitterTo - 10) << "the splitter moved";
    const std::string settings = playertest::FileText(home / "data/Tessarline Editor/teseditor.ini");
    EXPECT_NE(settings.find("37~"), std::string::npos) << "the page's layout is stored\n" << settings;
    std::string saved;
    WaveformPreview preview;
    const int edge = RunSecondStart(home, folder, project, saved, preview);
    EXPECT_NEAR(edge, first.movedEdge, 3) << "the next start shows the moved layout";
    EXPECT_TRUE(saved == first.baseline) << "Ctrl+S gives the original bytes";
    EXPECT_GT(preview.greenColumns, 100) << "the music's waveform in green";
    ASSERT_TRUE(preview.clicked);
    const std::string heard = playertest::FileText(home / "editor-sound.raw");
    const audiocapture::Tone tone = audiocapture::LongestTone(heard);
    EXPECT_NEAR(tone.hertz, 440, 4.4) << "the music's tone in " << heard.size() << " bytes";
    EXPECT_NEAR(tone.peak, 0.25, 0.025) << "at a quarter of full scale";
    EXPECT_NEAR(tone.seconds, 1.0, 0.1) << "from the middle of its two seconds";
    // The real player on what the editor saved: the click and its echo.
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"},
                                      {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", playerHome / "capture.raw"}});
    const bool loaded = FileHolds(
        log, [](const std::string& text) { return text.find("Time needed for loading game: ") != std::string::npos; },
        60000);
    // The sound it plays once the game is loaded, captured as it plays: four
    // seconds of the device's own time after the load.
    const std::string capture = playerHome / "capture.raw";
    if (loaded) audiocapture::WaitForSound(capture, 4, audiocapture::CapturedBytes(capture));
    StopRealPlayer(child);
    ASSERT_TRUE(loaded) << playertest::FileText(log);
    audiocapture::ExpectClickWithEchoes(playertest::FileText(playerHome / "capture.raw"));
}

// The bus page's places on the same screen: the transport's play picture,
// a point in the middle of the fader's travel, and the area of the Echo's
// first knob (Delay) on the effect page.
constexpr int kPlayX = 1536, kPlayY = 102;
constexpr int kFaderX = 1620, kFaderMiddleY = 264;
constexpr int kKnobLeft = 270, kKnobTop = 105, kKnobRight = 340, kKnobBottom = 160;

// The pivot of the Delay knob: the pointer's lowest pixel, in the column of
// the pivot that presses are measured from.
bool KnobPivot(const playertest::TWindowShot& shot, int& x, int& y) {
    x = -1;
    y = -1;
    for (int py = kKnobTop; py < kKnobBottom; ++py)
        for (int px = kKnobLeft; px < kKnobRight; ++px)
            if (demotest::Near(shot.At(px, py), 255, 255, 255, 40) && py >= y) {
                x = px;
                y = py;
            }
    return x >= 0;
}

// The first element of a stored settings text, as the project file holds
// it: the number after "'key':" in the object of the named bus.
double StoredNumber(const std::string& project, const std::string& bus, const std::string& key) {
    const size_t at = project.find("name=\"" + bus + "\"");
    if (at == std::string::npos) return -1000;
    const size_t settings = project.find("AudioBusSettings=\"", at);
    const size_t end = project.find('"', settings + 18);
    const std::string text = project.substr(settings + 18, end - settings - 18);
    // The busses' text has single quotes, the mixers' standard JSON quotes,
    // which the file writes as entities.
    for (const std::string& quote : {std::string("'"), std::string("&quot;")}) {
        const std::string quoted = quote + key + quote + ":";
        const size_t found = text.find(quoted);
        if (found != std::string::npos) return std::strtod(text.c_str() + found + quoted.size(), nullptr);
    }
    return -1000;
}

struct PageEdits {
    bool shown = false;
    bool pivot = false;
    std::string baseline, edited, undone;
};

// Selects the sound and then the strip, plays the sound through it, sets the
// fader and the Echo's delay, saves, undoes both and saves again.
PageEdits EditOnTheBusPage(const ScratchDir& home, const std::string& folder, const std::string& project) {
    PageEdits edits;
    playertest::PlayerRun run = EditorRun(home, folder, {project});
    run.environment.emplace_back("SDL_AUDIODRIVER", "disk");
    run.environment.emplace_back("SDL_DISKAUDIOFILE", home / "editor-sound.raw");
    run.timeoutMs = 120000;
    bool done = false;
    run.stopWhen = [&] {
        if (done) return true;
        done = true;
        playertest::TWindowShot shot;
        if (!WaitForGamePage(shot)) return true;
        SaveProject(shot);
        edits.baseline = FirstSave(project, 5000);
        if (!ShowAudioPage(shot)) return true;
        edits.shown = true;
        ClickAt(shot, kRowX, kClickRowY);
        ClickAt(shot, kRowX, kStripRowY);
        Capture(shot);
        demotest::SaveShot(shot, "bus-strip");
        // The click and its echoes reach the capture before the fader
        // lowers the strip: the disk driver writes as the sound plays.
        const std::string sound = home / "editor-sound.raw";
        const std::uintmax_t beforePlay = audiocapture::CapturedBytes(sound);
        ClickAt(shot, kPlayX, kPlayY);
        audiocapture::WaitForSound(sound, 3, beforePlay, 30000);
        ClickAt(shot, kFaderX, kFaderMiddleY);
        ClickAt(shot, kRowX, kEchoRowY);
        InputTaken();
        Capture(shot);
        demotest::SaveShot(shot, "bus-echo");
        int x = 0, y = 0;
        edits.pivot = KnobPivot(shot, x, y);
        if (edits.pivot) ClickAt(shot, x, y - 15);
        Capture(shot);
        demotest::SaveShot(shot, "bus-echo-delay");
        SaveProject(shot);
        edits.edited = FileWhen(project, 5000, [&](const std::string& text) { return text != edits.baseline; });
        for (int i = 0; i < 2; ++i) {
            ClickAt(shot, 1000, 20);
            playertest::PressKeyWithModifiersInWindowTitled(kTitle, XK_z, 4);
            InputTaken();
        }
        SaveProject(shot);
        edits.undone = FileWhen(project, 5000, [&](const std::string& text) { return text != edits.edited; });
        return true;
    };
    playertest::RunPlayer(run);
    return edits;
}

// The real player on the folder's game with the disk driver: its capture.
std::string PlayerCapture(const std::string& folder) {
    ScratchDir playerHome;
    const std::string log = playerHome / "Tessarline/Tessarline Demo/messages.log";
    const pid_t child = StartPlayerIn(TES_REAL_PLAYER, folder, playerHome.Path(), {"-ll", "Info"},
                                      {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", playerHome / "capture.raw"}});
    const bool loaded = FileHolds(
        log, [](const std::string& text) { return text.find("Time needed for loading game: ") != std::string::npos; },
        60000);
    // The sound it plays once the game is loaded, captured as it plays: four
    // seconds of the device's own time after the load.
    const std::string capture = playerHome / "capture.raw";
    if (loaded) audiocapture::WaitForSound(capture, 4, audiocapture::CapturedBytes(capture));
    StopRealPlayer(child);
    EXPECT_TRUE(loaded) << playertest::FileText(log);
    return playertest::FileText(playerHome / "capture.raw");
}

TEST(EditorAudioDemo, TheBusPageSetsTheStripAndTheEchoThePlayerHearsThemAndUndoGivesTheOriginal) {
    ScratchDir home;
    const std::string folder = CopyDemo(home);
    const std::string project = folder + "/game.ked";
    const PageEdits edits = EditOnTheBusPage(home, folder, project);
    ASSERT_TRUE(edits.shown) << "the Audio page";
    ASSERT_TRUE(edits.pivot) << "the Delay knob's pointer";
    // The editor's preview: the sound through the strip and its send.
    audiocapture::ExpectClickWithEchoes(playertest::FileText(home / "editor-sound.raw"));
    const double volume = StoredNumber(edits.edited, "Garden strip", "volume");
    EXPECT_GE(volume, -13);
    EXPECT_LE(volume, -11) << "the middle of the fader's travel";
    const double delay = StoredNumber(edits.edited, "Echo", "38");
    EXPECT_NEAR(delay, 0.1035, 0.0005) << "straight above the knob's pivot: half its travel";
    EXPECT_TRUE(edits.undone == edits.baseline) << "two undos and Ctrl+S give the original bytes";

    // The player on the untouched demo and on the edited one.
    ScratchDir plainHome;
    const std::string plain = CopyDemo(plainHome);
    const audiocapture::ClickStep plainStep = audiocapture::ExpectClickWithTaps(PlayerCapture(plain), {4801, 9601}, 0);
    ScratchDir editedHome;
    const std::string edited = CopyDemo(editedHome);
    {
        std::ofstream out(edited + "/game.ked", std::ios::binary);
        out << edits.edited;
    }
    const size_t tap = size_t(std::lround(delay * 48000)) + 1;
    const float gain = float(std::pow(10.0, volume / 20));
    // The lowered strip's taps are no louder than the music: their places
    // tell them, found by their likeness to the click. That reads the first
    // frame of the echo's copy, two frames before where the onset of a tap
    // that stands out is read (4967 for 4969, quiet or beside hogs), within
    // the slack; the first step of half the loudest, which it replaced,
    // took a step of the music beside hogs, where the click came at another
    // moment of it.
    const audiocapture::ClickStep step =
        audiocapture::ExpectClickWithTaps(PlayerCapture(edited), {tap, tap + 4800}, 2, 0.4f * gain, false);
    ASSERT_GT(plainStep.click, 0);
    // The music under each click adds to its step or takes from it by at
    // most the music's own loudest step, a few per cent of the lowered one.
    const float spread = step.music + gain * plainStep.music + 0.03f * gain * plainStep.click;
    EXPECT_NEAR(step.click, gain * plainStep.click, spread) << "the click through the lowered strip";
}

} // namespace
