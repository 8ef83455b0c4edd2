// The path field's previews over the real sound system (SDL's dummy audio
// driver): the play and stop buttons of a sound, the waveform dialog and its
// voices, and the video dialog's bar and seeking.

#include "../../../engine/sound/tests/SoundFixtures.h"
#include "../../window/tests/EditorFixture.h"

#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/DlgVideoPreview.h"
#include "fieldcontrols/DlgWaveformPreview.h"
#include "fieldcontrols/PreviewVoices.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/TMoviePlayer.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests run path controls and preview dialogs against generated sound files and a demo video,
// and observe buttons, voices and seek targets. SetUp makes a scratch directory the working
// directory, so plain names such as "tone.wav" resolve there, and then creates the sound system
// that the controls play through. Playback goes on in real time, so WaitFor checks a condition
// every 5 ms and gives up with false once the limit has passed. A test that waits for a sound to
// end must also call Update on the sound system inside that condition. Messages are collected
// through a start hook and not shown.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class PathPreviewTest : public EditorDataTest {
protected:
    void SetUp() override {
        EditorDataTest::SetUp();
        oldCwd = fs::current_path();
        fs::current_path(files.Path());
        // At 44100 samples a second, 44100 / 5 samples last 0.2 s and 44100 * 5 last 5 s. The
        // first is short enough to wait for its end, the second long enough to be stopped or
        // entered in the middle.
        files.Write("tone.wav", soundtest::SineWave16(1000, 44100, 44100 / 5, 1));
        files.Write("long.wav", soundtest::SineWave16(1000, 44100, 44100 * 5, 1));
        files.Write("text.wav", "not a sound at all");
        const std::string whole = soundtest::SineWave16(1000, 44100, 44100, 1);
        files.Write("cut.wav", whole.substr(0, 44)); // the header, no samples
        TEditorStartHooks hooks;
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        sound = std::make_unique<TSoundFFMPEG>();
    }
    // The sound system goes first, while the message hook and the scratch files still exist. The
    // working directory is restored here because files, a member, is destroyed only after
    // TearDown.
    void TearDown() override {
        sound.reset();
        SetEditorStartHooks({});
        fs::current_path(oldCwd);
        EditorDataTest::TearDown();
    }
    // Writes the file name into the game's intro and binds a new control of kind 1 to it. Controls
    // made in one test share that one property, so a second call also changes the data behind the
    // first control.
    TesPathCtrl* SoundField(const char* file) {
        Game().SetStringWx(xn::GameIntro, wxString::FromCStr(file), kSetAlways);
        auto* field = new TesPathCtrl(1);
        root->AddChild(field);
        field->SetObject(Game(), xn::GameIntro);
        return field;
    }

    ScratchDir files;
    fs::path oldCwd;
    std::unique_ptr<TSoundFFMPEG> sound;
    std::vector<std::string> messages;
};

TEST_F(PathPreviewTest, TheKindChoosesThePreviewButtons) {
    struct Case {
        int32_t kind;
        bool play, stop, zoom;
    };
    // Kind 1 shows all three buttons, kind 2 only play, and kinds 0 and 3 none.
    const Case cases[] = {{0, false, false, false}, {1, true, true, true}, {2, true, false, false}, {3, false, false, false}};
    TesPathCtrl field(0);
    for (const Case& c : cases) {
        field.SetKind(c.kind);
        EXPECT_EQ(field.GetPlayButton()->IsVisible(), c.play) << c.kind;
        EXPECT_EQ(field.GetStopButton()->IsVisible(), c.stop) << c.kind;
        EXPECT_EQ(field.GetZoomButton()->IsVisible(), c.zoom) << c.kind;
    }
}

TEST_F(PathPreviewTest, PlayIsEnabledOnlyWhileANameShowsAndNothingPlays) {
    TesPathCtrl* empty = SoundField("");
    EXPECT_FALSE(empty->CanPlay());
    TesPathCtrl* field = SoundField("tone.wav");
    EXPECT_TRUE(field->CanPlay());
    EXPECT_FALSE(field->CanStop());
    field->OnPlayClick();
    EXPECT_FALSE(field->CanPlay());
    EXPECT_TRUE(field->CanStop());
    const int32_t id = sound->GetSoundId(L"tone.wav");
    ASSERT_GE(id, 0);
    for (const auto& item : sound->GetSoundItems())
        if (item->id == id) EXPECT_EQ(item->volumeDb, 0.0f) << "no volume field plays at 0 dB";
    // Each poll calls Update, as nothing else in this test drives the sound system while it waits.
    EXPECT_TRUE(WaitFor([&] {
        sound->Update();
        return !field->CanStop();
    })) << "stop disables itself once the sound has ended";
    EXPECT_TRUE(field->CanPlay());
}

TEST_F(PathPreviewTest, StopEndsTheSoundPreview) {
    TesPathCtrl* field = SoundField("long.wav");
    field->OnPlayClick();
    // Makes sure that the sound really runs before it is stopped; otherwise the checks below would
    // pass without a stop.
    ASSERT_TRUE(sound->IsSoundPlayingByPath(L"long.wav"));
    field->StopPreview();
    sound->Update();
    EXPECT_FALSE(field->CanStop());
    EXPECT_TRUE(field->CanPlay());
}

// The view comes from the registered maker, with the path and a seek that
// plays from the milliseconds through the dialog's own voices.
TEST_F(PathPreviewTest, TheWaveformDialogIsFourFifthsOfTheRootAndItsViewSeeksInMilliseconds) {
    std::string madeFor;
    WaveformSeek seek;
    // The maker keeps references to the local madeFor and seek, so it must be unregistered before
    // this test returns.
    SetWaveformViewFactory([&](const std::string& path, WaveformSeek handler) {
        madeFor = path;
        seek = std::move(handler);
        return new Component("made");
    });
    {
        DlgWaveformPreview dialog("long.wav", root.get());
        ASSERT_TRUE(dialog.HasAudio());
        EXPECT_FLOAT_EQ(dialog.GetRect().width, 0.8f * root->GetSize().width);
        EXPECT_EQ(dialog.GetView()->GetSkinName(), "made");
        EXPECT_EQ(madeFor, "long.wav");
        ASSERT_TRUE(seek);
        // 2500 ms is the middle of the 5 s file, far from both ends. The handler plays through the
        // dialog's voices, so it is called only inside this block, while the dialog lives.
        soundengine::BusVoice* voice = seek(2500);
        ASSERT_NE(voice, nullptr);
        // The decoder stands past the start by the two buffers the voice primed.
        EXPECT_NEAR(voice->GetPosition(), 2500, 100);
        EXPECT_EQ(dialog.GetVoices().Playing(), 1u);
    }
    SetWaveformViewFactory(nullptr);
    DlgWaveformPreview plain("long.wav", root.get());
    ASSERT_NE(plain.GetView(), nullptr) << "without a maker the dialog still opens";
}

TEST_F(PathPreviewTest, FilesWithoutAudioGiveNoDialogButAMessage) {
    // Three ways to fail: content that is no sound, a header without samples, and no file at all.
    // The constructor succeeds in each case, so a caller has to ask HasAudio.
    for (const char* file : {"text.wav", "cut.wav", "missing.wav"}) {
        DlgWaveformPreview dialog(file, root.get());
        EXPECT_FALSE(dialog.HasAudio()) << file;
    }
    TesPathCtrl* field = SoundField("text.wav");
    field->ShowWaveformPreview();
    EXPECT_TRUE(root->GetOverlays().empty());
    ASSERT_EQ(messages.size(), 1u);
    // Finding the text at position 0 means that the message starts with it; whatever follows is
    // left open.
    EXPECT_EQ(messages[0].rfind(tr("#MsgSoundNotLoaded"), 0), 0u);
    field->OnPlayClick();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind(tr("#MsgSoundNotPlayed"), 0), 0u);
    EXPECT_TRUE(field->CanPlay()) << "nothing is remembered as playing";
}

// Closing a waveform dialog stops the voices it started and leaves every
// other sound playing.
TEST_F(PathPreviewTest, ClosingTheDialogStopsOnlyItsOwnVoices) {
    // The bus and its voices are declared outside the inner block, so they outlive the dialog and
    // can show whether closing it touched them.
    soundengine::AudioSourceBus elsewhere;
    ASSERT_GT(elsewhere.SetSource("long.wav"), 0);
    PreviewVoices other;
    ASSERT_TRUE(other.Play(elsewhere, 0));
    {
        DlgWaveformPreview dialog("long.wav", root.get());
        ASSERT_TRUE(dialog.HasAudio());
        dialog.PlayFrom(0);
        dialog.PlayFrom(44100);
        EXPECT_EQ(dialog.GetVoices().Playing(), 2u) << "two clicks, two overlapping voices";
    }
    EXPECT_EQ(other.Playing(), 1u);
    other.StopAll();
    EXPECT_EQ(other.Playing(), 0u);
}

TEST(DlgVideoPreview, TheBarIsASixtiethOfTheHeightAndGrowsWithTheVideo) {
    struct Case {
        float w, h, p;
        UiRect bar;
    };
    // The height is h / 60 rounded down, and the bar sits on the lower edge: 510 / 60 gives 8, so
    // y is 510 - 8 = 502, and half of 854 is 427 wide. Below 60 pixels the height becomes 0, as
    // with 59. Progress above 1 is held at 1, so 1.25 still gives 300 of 300.
    const Case cases[] = {{854, 510, 0.5f, {0, 502, 427, 8}},
                          {854, 510, 0, {0, 502, 0, 8}},
                          {300, 59, 1, {0, 59, 300, 0}},
                          {300, 120, 1, {0, 118, 300, 2}},
                          {300, 120, 1.25f, {0, 118, 300, 2}}};
    for (const Case& c : cases) {
        const UiRect bar = DlgVideoPreview::ProgressBar(c.w, c.h, c.p);
        EXPECT_EQ(bar.x, c.bar.x);
        EXPECT_EQ(bar.y, c.bar.y) << c.h;
        EXPECT_EQ(bar.width, c.bar.width) << c.p;
        EXPECT_EQ(bar.height, c.bar.height) << c.h;
    }
}

TEST_F(PathPreviewTest, AClickAtTheMiddleSeeksToTheMiddleAndEachDialogHasItsOwnPlayer) {
    // The path is built from the source directory because the working directory is now the scratch
    // one.
    const std::string video = std::string(TES_SOURCE_DIR) + "/data/demo/videos/intro.mp4";
    DlgVideoPreview first(video);
    DlgVideoPreview second(video);
    EXPECT_NE(&first.GetPlayer(), &second.GetPlayer());
    ASSERT_TRUE(first.GetPlayer().IsOpen());
    // The target is computed from the duration, so the click has to wait until the player knows
    // it.
    ASSERT_TRUE(WaitFor([&] { return first.GetPlayer().GetDuration() > 0; }));
    // The paint box gets a fixed width of 400, so a click at x = 200 is exactly one half.
    first.GetPaintBox()->SetRect({0, 0, 400, 300});
    first.SeekAt(200);
    // The factor 1e6 converts the duration to the unit of the seek target; the tolerance of 2000
    // is in that finer unit and absorbs rounding. A target of -1 means that no seek is pending.
    const double half = double(first.GetPlayer().GetDuration()) / 2 * 1e6;
    EXPECT_NEAR(double(first.GetPlayer().PendingSeekTarget()), half, 2000);
    EXPECT_EQ(second.GetPlayer().PendingSeekTarget(), -1) << "the other preview plays on";
}

} // namespace
