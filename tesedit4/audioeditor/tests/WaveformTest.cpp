// The analysed waveform: its zoom, its reduction to pixel columns and its
// time conversions, and the waveform view's wheel and clicks against the
// running preview voices.

#include "../../../engine/sound/tests/SoundFixtures.h"
#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/WaveformData.h"
#include "fieldcontrols/DlgWaveformPreview.h"
#include "platform/TMutex.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The fitting zoom is entries divided by width, plus one: 1000 / 500 + 1 = 3 and 400 / 500 + 1 =
// 1.8. With no entries the sum still gives 1, so an empty sound never ends up with a zoom of zero.
TEST(WaveformData, TheViewFitsTheWholeSoundIntoItsInnerWidth) {
    struct Case {
        size_t entries;
        float zoom;
    };
    for (const Case& c : {Case{1000, 3.0f}, Case{400, 1.8f}, Case{0, 1.0f}})
        EXPECT_FLOAT_EQ(AudioWaveformComponent::FitZoom(c.entries, 500), c.zoom) << c.entries;
}

// There is one level for every two peaks, so a column at zoom 3 starts at entry 3 × column and
// level 3 × column / 2. Whichever runs out first, the width or the levels, ends the reduction.
TEST(WaveformData, AReductionGivesOneColumnPerPixelUntilTheLevelsRunOut) {
    WaveformData waveform;
    waveform.peaks.assign(3000, 0);
    waveform.levels.assign(1500, 10);
    // Highs and lows alternate, so each column of three entries meets both values.
    for (size_t i = 0; i < waveform.peaks.size(); i += 2) {
        waveform.peaks[i] = 1000;
        waveform.peaks[i + 1] = -601;
    }
    waveform.zoom = 3.0f;
    waveform.Reduce(0, 500, 0);
    EXPECT_LE(waveform.columns.size(), 502u);
    EXPECT_EQ(waveform.columns.size(), 502u) << "the columns 0 to 501";
    EXPECT_EQ(waveform.columns[0].high, 500);
    // The odd value -601 is there to tell the roundings apart: cutting gives -300, rounding down
    // would give -301.
    EXPECT_EQ(waveform.columns[0].low, -300) << "halved towards zero";
    EXPECT_EQ(waveform.columns[0].level, 10);
    // With 100 levels, column 66 reads level 198 / 2 = 99, the last one, and column 67 would need
    // level 100. That leaves columns 0 to 66, though the peaks go on.
    waveform.levels.resize(100);
    waveform.Reduce(0, 500, 0);
    EXPECT_EQ(waveform.columns.size(), 67u) << "the sound ends with its levels";
    // The 67 columns of the reduction before must go as well, or a sound that was cleared would
    // still be drawn.
    waveform.peaks.clear();
    waveform.levels.clear();
    waveform.Reduce(0, 500, 0);
    EXPECT_TRUE(waveform.columns.empty());
}

// A peak entry covers 64 frames of one channel, so 44100 / 64 gives 689 entries a second, cut to a
// whole number. The whole-number frame rate makes that second read as 1002 ms, not 1000.
TEST(WaveformData, TimesUseWholeFramesPerMillisecond) {
    WaveformData waveform;
    waveform.sampleRate = 44100;
    EXPECT_EQ(waveform.EntriesPerSecond(), 689);
    waveform.zoom = 1.0f;
    // 44100 Hz counts as 44 frames a millisecond: 689 entries × 64 / 44.
    EXPECT_EQ(waveform.PixelToMilliseconds(689), 1002);
    // Stereo entries are interleaved, so twice as many make up the same time: 1378 entries are 689
    // for each channel, again 1002 ms.
    waveform.channels = 2;
    EXPECT_EQ(waveform.EntriesPerSecond(), 1378);
    EXPECT_EQ(waveform.PixelToMilliseconds(1378), 1002);
    // 500 / 1000 is zero frames a millisecond in whole numbers, which must be caught before it is
    // divided by.
    waveform.sampleRate = 500;
    EXPECT_EQ(waveform.PixelToMilliseconds(100), 0) << "below a frame a millisecond there is no time";
}

// Sets up a view 500 wide whose seek handler notes the requested time and returns no voice. A
// click therefore leaves a trace in seeks without starting any sound, and tests that need a
// running voice add one through Running.
class WaveformViewTest : public WidgetTest {
protected:
    ScratchDir folder;
    AudioWaveformComponent* view = nullptr;
    std::vector<int32_t> seeks;

    void SetUp() override {
        WidgetTest::SetUp();
        view = new AudioWaveformComponent;
        root->AddChild(view);
        view->SetRect({0, 0, 500, 200});
        view->seekHandler = [this](int32_t ms) -> soundengine::BusVoice* {
            seeks.push_back(ms);
            return nullptr;
        };
    }

    // The list of running voices is shared by the whole process, so voices left in it would make
    // the next test's view believe something is playing. The inner block gives up the lock before
    // the widgets are torn down.
    void TearDown() override {
        ContainerVoices& running = RunningContainers();
        {
            TMutexLocker hold(&running.lock);
            running.voices.clear();
        }
        WidgetTest::TearDown();
    }

    // Puts a voice for the file into the shared list, as if a widget had started it. The list owns
    // the voice; the returned pointer is good until the voice is removed. Null means the file
    // could not be opened as a source.
    soundengine::BusVoice* Running(const std::string& file) {
        auto source = std::make_unique<soundengine::AudioSourceBus>();
        if (source->SetSource(file) <= 0) return nullptr;
        auto voice = std::make_unique<soundengine::BusVoice>(std::move(source));
        // Taken before the move into the list, after which voice is empty.
        soundengine::BusVoice* address = voice.get();
        TMutexLocker hold(&RunningContainers().lock);
        RunningContainers().voices.push_back(std::move(voice));
        return address;
    }

    void Press(int32_t x) {
        Event press(kEventLeftDown, nullptr);
        press.x = x;
        view->HandleEvent(&press);
    }
};

TEST_F(WaveformViewTest, ASecondOfSoundGivesItsPeakEntriesForMonoAndStereo) {
    for (int channels : {1, 2}) {
        const std::string file = folder / ("second" + std::to_string(channels) + ".wav");
        folder.Write("second" + std::to_string(channels) + ".wav", soundtest::SineWave16(440, 44100, 44100, channels));
        view->SetSound(file);
        view->LoadNow();
        const WaveformData& waveform = view->GetWaveform();
        // The allowance of two entries a channel leaves room for a partly filled block at the end.
        EXPECT_NEAR(double(waveform.peaks.size()), 689.0 * channels, 2.0 * channels) << channels;
        EXPECT_EQ(waveform.levels.size() * 2, waveform.peaks.size());
        EXPECT_EQ(waveform.durationMs, 1000);
        // For mono this is about 689 / 500 + 1 = 2.38, for stereo about 3.76.
        EXPECT_FLOAT_EQ(waveform.zoom, float(waveform.peaks.size()) / 500 + 1);
    }
}

// Without peaks the zoom falls back to the fit of zero entries, which is 1, and the click handler
// does not depend on loaded data.
TEST_F(WaveformViewTest, AMissingFileDrawsNothingButAClickStillSeeks) {
    view->SetSound(folder / "missing.wav");
    view->LoadNow();
    EXPECT_TRUE(view->GetWaveform().peaks.empty());
    EXPECT_FLOAT_EQ(view->GetWaveform().zoom, 1.0f);
    Press(100);
    EXPECT_EQ(seeks.size(), 1u);
}

// No sound is loaded, so the zoom starts at 1. The step down to 0.5 is allowed because the zoom
// was not yet below one; the second wheel event finds it below and changes nothing.
TEST_F(WaveformViewTest, WheelDownHalvesTheZoomOnceBelowOne) {
    Event down(kEventWheelDown, nullptr);
    view->HandleEvent(&down);
    EXPECT_FLOAT_EQ(view->GetWaveform().zoom, 0.5f);
    view->HandleEvent(&down);
    EXPECT_FLOAT_EQ(view->GetWaveform().zoom, 0.5f);
    Event up(kEventWheelUp, nullptr);
    view->HandleEvent(&up);
    EXPECT_FLOAT_EQ(view->GetWaveform().zoom, 1.0f);
}

TEST_F(WaveformViewTest, AClickSeeksWhenIdleStopsItsOwnVoiceAndLeavesOthers) {
    folder.Write("tone.wav", soundtest::SineWave16(440, 44100, 44100, 1));
    view->SetSound(folder / "tone.wav");
    view->LoadNow();
    // Loading fitted the zoom to the width. At 1, a pixel is one entry, so the click 689 pixels
    // past the left padding must ask for the 1002 ms worked out above.
    view->GetWaveform().zoom = 1.0f;
    Press(int32_t(view->paddingLeft) + 689);
    ASSERT_EQ(seeks, std::vector<int32_t>{1002});
    // Plays the same file on purpose: the view must tell its own voice by the pointer it keeps,
    // not by the file name.
    soundengine::BusVoice* other = Running(folder / "tone.wav");
    ASSERT_NE(other, nullptr);
    Press(50);
    EXPECT_EQ(seeks.size(), 1u) << "another widget's voice plays: nothing starts";
    EXPECT_EQ(RunningContainers().voices.size(), 1u) << "nor is it stopped";
    soundengine::BusVoice* own = Running(folder / "tone.wav");
    // Set by hand because this fixture's seek handler returns null and so never gives the view a
    // voice.
    view->previewVoice = own;
    EXPECT_TRUE(view->OwnVoicePlays());
    // Stopping takes the voice out of the list that owned it, so own must not be used after this
    // press.
    Press(50);
    EXPECT_EQ(view->previewVoice, nullptr);
    ASSERT_EQ(RunningContainers().voices.size(), 1u);
    EXPECT_EQ(RunningContainers().voices.front().get(), other) << "only its own voice went";
}

// The field's preview dialog with the view the program registers: a click
// plays the sound from the clicked time through the dialog's own voices,
// the next click stops it.
TEST_F(WaveformViewTest, TheDialogsViewPlaysFromTheClickedTimeAndStopsOnTheNextClick) {
    folder.Write("two.wav", soundtest::SineWave16(440, 44100, 88200, 1));
    SetWaveformViewFactory([](const std::string& path, WaveformSeek seek) -> Component* {
        auto* made = new AudioWaveformComponent;
        made->SetSound(path);
        made->seekHandler = std::move(seek);
        return made;
    });
    {
        // The inner block ends the dialog, with its view and voices, before the factory is reset.
        DlgWaveformPreview dialog(folder / "two.wav", root.get());
        ASSERT_TRUE(dialog.HasAudio());
        auto* shown = dynamic_cast<AudioWaveformComponent*>(dialog.GetView());
        ASSERT_NE(shown, nullptr);
        // The rectangle comes before LoadNow because loading fits the zoom to the width.
        shown->SetRect({0, 0, 500, 160});
        shown->LoadNow();
        const int32_t middle = int32_t(shown->paddingLeft) + 250;
        // Asked of the view itself, since the zoom depends on how many entries were loaded. Two
        // seconds of mono give a zoom near 3.76, so pixel 250 is about entry 939, or some 1365 ms.
        const int32_t ms = shown->GetWaveform().PixelToMilliseconds(250);
        EXPECT_GT(ms, 0);
        Event press(kEventLeftDown, nullptr);
        press.x = middle;
        shown->HandleEvent(&press);
        ASSERT_NE(shown->previewVoice, nullptr);
        // The decoder stands past the start by the two buffers the voice primed.
        EXPECT_NEAR(shown->previewVoice->GetPosition(), ms, 100);
        EXPECT_EQ(dialog.GetVoices().Playing(), 1u);
        // The same event again: what differs is that the view now holds a playing voice, so the
        // click stops it instead of seeking.
        shown->HandleEvent(&press);
        EXPECT_EQ(shown->previewVoice, nullptr);
        EXPECT_EQ(dialog.GetVoices().Playing(), 0u);
    }
    // The factory is a global setting and would otherwise carry over into later tests.
    SetWaveformViewFactory(nullptr);
}

} // namespace
