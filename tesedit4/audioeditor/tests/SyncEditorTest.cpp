// The sync container editor: the beat grid and its snapping, the marker
// lanes and names, the ruler's labels, the tracks' boxes and drags, and the
// editor's zoom and size; the ruler's seek and the waveforms of new tracks.

#include "../../../engine/sound/tests/SoundFixtures.h"
#include "../../../engine/ui/toolkit/tests/WidgetTestSupport.h"

#include "audioeditor/SyncBusEditor.h"
#include "audioeditor/SyncGrid.h"
#include "audioeditor/SyncMarkerBar.h"
#include "audioeditor/SyncTimeline.h"
#include "audioeditor/SyncTracks.h"
#include "audioeditor/WaveformData.h"
#include "platform/TMutex.h"
#include "platform/tests/ScratchDir.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "workspaces/OverlayHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using soundengine::SyncMarker;
using soundengine::SyncTrack;

// Tests the sync container editor from its grid arithmetic up to its views. The free functions for
// snapping, beat lengths and lanes run on plain marker lists, while the SyncEditorTest fixture
// puts a real editor on a bus that the tests fill directly. Views are then driven by events, menu
// actions or direct calls, and the results are read back from bus.markers, bus.tracks and the
// fixture's count of reported changes. Drags follow a fixed order: a hover picks the item and the
// drag mode, a press starts the drag, moves change the data and the release ends it.
SyncMarker Tempo(double at, int32_t tempo = 120, int32_t beats = 4, int32_t unit = 4) {
    SyncMarker marker;
    marker.typ = SyncMarker::kTempo;
    marker.p = at;
    marker.tem = tempo;
    marker.beat = beats;
    marker.bar = unit;
    return marker;
}

SyncMarker Mark(int32_t kind, double at) {
    SyncMarker marker;
    marker.typ = kind;
    marker.p = at;
    return marker;
}

// A move counts as a drag here, since leftDown is set for kEventMove; a test that wants a plain
// hover has to clear the flag itself.
Event At(int32_t type, int32_t x, int32_t y, bool shift = false) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    event.shift = shift;
    event.leftDown = type == kEventMove;
    return event;
}

TEST(SyncGrid, SnappingMovesForwardOntoTheBeatWithATenthOfASecondBack) {
    const std::vector<SyncMarker> one{Tempo(0)};
    struct Case {
        double t, snapped;
    };
    // At 120 beats a minute the beats lie 0.5 s apart. 1.55 is only 0.05 past 1.5 and falls back
    // to it, but 1.61 is 0.11 past and goes on to 2.0.
    for (const Case& c : {Case{1.26, 1.5}, Case{1.55, 1.5}, Case{1.61, 2.0}, Case{0.95, 1.0}, Case{1.5, 1.5}})
        EXPECT_DOUBLE_EQ(SnapTime(one, c.t), c.snapped) << c.t;
    // A quarter of the 0.5 s beat is 0.125 s, so the grid takes hold at 9.875, between the 9.87
    // and 9.88 tried below.
    const std::vector<SyncMarker> late{Tempo(10)};
    EXPECT_DOUBLE_EQ(SnapTime(late, 9.8), 9.8) << "no grid before the first tempo marker";
    EXPECT_DOUBLE_EQ(SnapTime(late, 9.87), 9.87) << "the grid begins a quarter beat before it";
    EXPECT_DOUBLE_EQ(SnapTime(late, 9.88), 10.0);
    EXPECT_DOUBLE_EQ(SnapTime(late, 9.9), 10.0);
    // Markers may be stored in any order of time; the grid must not rely on the first entry being
    // the earliest.
    const std::vector<SyncMarker> reordered{Tempo(10), Tempo(5)};
    EXPECT_DOUBLE_EQ(SnapTime(reordered, 5.2), 5.5) << "the grid starts at the earlier marker";
    // From 4 s on the beat is 1 s long and is counted from that marker: 5.3 lies 0.3 past the beat
    // at 5, so it moves on to 6.
    const std::vector<SyncMarker> slower{Tempo(0), Tempo(4, 60)};
    EXPECT_DOUBLE_EQ(BeatLengthAt(slower, 2), 0.5);
    EXPECT_DOUBLE_EQ(BeatLengthAt(slower, 6), 1.0);
    EXPECT_DOUBLE_EQ(SnapTime(slower, 5.3), 6.0);
}

TEST(SyncGrid, WithoutTempoMarkersTimesSnapToNearbyMarkersButNotLoops) {
    const std::vector<SyncMarker> marks{Mark(SyncMarker::kMark, 3.0)};
    EXPECT_DOUBLE_EQ(SnapTime(marks, 3.05), 3.0);
    EXPECT_DOUBLE_EQ(SnapTime(marks, 3.2), 3.2);
    const std::vector<SyncMarker> loop{Mark(SyncMarker::kLoopToStart, 3.0)};
    EXPECT_DOUBLE_EQ(SnapTime(loop, 3.05), 3.05);
    // Without a tempo marker the beat length falls back to 1 s, which also sets the length of new
    // loops and transitions.
    EXPECT_DOUBLE_EQ(BeatLengthAt(loop, 3), 1.0);
}

// A stored tempo of 0 or a beat unit of 0 would step the grid by infinity or
// by nothing: such markers give no grid at all.
TEST(SyncGrid, TempoMarkersWithoutATempoOrBeatUnitGiveNoGrid) {
    for (const SyncMarker& broken : {Tempo(0, 0), Tempo(0, 120, 4, 0), Tempo(0, -60)}) {
        // The mark at 3 s shows that a broken tempo marker leads to the same snapping as none, and
        // not merely to no snapping.
        const std::vector<SyncMarker> markers{broken, Mark(SyncMarker::kMark, 3.0)};
        EXPECT_DOUBLE_EQ(BeatLengthAt(markers, 2), 1.0);
        EXPECT_DOUBLE_EQ(SnapTime(markers, 3.05), 3.0) << "the markers snap as without tempo";
        EXPECT_DOUBLE_EQ(SnapTime(markers, 7.3), 7.3);
        EXPECT_TRUE(TempoSegments(markers).empty());
    }
}

TEST(SyncGrid, NewMarkersAreNumberedAndLanesCompact) {
    std::vector<SyncMarker> markers;
    for (int i = 0; i < 3; ++i)
        markers.push_back(NewMarker(markers, SyncMarker::kMark, i, 0, "Marker"));
    EXPECT_EQ(markers[2].n, "Marker2");
    // Two markers remain after the removal. Numbering by their count would give Marker2 a second
    // time, so the new number has to go past the highest one in use.
    markers.erase(markers.begin() + 1);
    EXPECT_EQ(NewMarker(markers, SyncMarker::kMark, 5, 0, "Marker").n, "Marker3");
    const SyncMarker loop = NewMarker({Tempo(0)}, SyncMarker::kLoopToStart, 1, 0, "");
    EXPECT_DOUBLE_EQ(loop.len, 0.5) << "a loop is one beat long";
    EXPECT_DOUBLE_EQ(NewMarker({}, SyncMarker::kTransition, 1, 0, "").len, 1.0);
    std::vector<SyncMarker> lanes{Mark(0, 0), Mark(0, 1)};
    // Lanes 0 and 2 are in use and lane 1 is empty. The count is the highest lane plus one, so 3;
    // compacting closes the gap and moves lane 2 to 1.
    lanes[1].bi = 2;
    EXPECT_EQ(MarkerLaneCount(lanes), 3);
    CompactMarkerLanes(lanes);
    EXPECT_EQ(lanes[0].bi, 0);
    EXPECT_EQ(lanes[1].bi, 1);
    // Even an empty list has one lane.
    EXPECT_EQ(MarkerLaneCount({}), 1);
}

// Gives each test an editor of 500 by 400 pixels on an empty container, at the starting zoom of 20
// pixels per second that the pixel positions in the tests are worked out from.
class SyncEditorTest : public WidgetTest {
protected:
    soundengine::SyncBus bus;
    SyncBusEditor* editor = nullptr;
    int changes = 0;

    void SetUp() override {
        // root comes from WidgetTest, so its set-up goes before the editor is added.
        WidgetTest::SetUp();
        editor = new SyncBusEditor;
        root->AddChild(editor);
        editor->onChange.push_back([this](int32_t) { ++changes; });
        editor->SetRect({0, 0, 500, 400});
        // The editor gets the address of bus, so what a test writes into its markers and tracks is
        // what the views work on.
        editor->SetContainer(&bus);
        editor->UpdateSize();
    }

    // The child is a container and not a sound, so a track made from it gets the fixed length of 4
    // s. The bus takes ownership.
    void AddChild(const char* name) {
        auto child = std::make_unique<soundengine::MixBus>();
        child->name = name;
        bus.children.push_back(std::move(child));
    }
};

TEST_F(SyncEditorTest, TheWheelZoomsAboutThePointerAndNeverBelowATenth) {
    editor->lastPointerX = 100;
    editor->Zoom(true, 100);
    EXPECT_DOUBLE_EQ(editor->pixelsPerSecond, 30);
    // Pixel 100 is 5 s at 20 pixels per second. At 30 the same time lies at 150, so the content
    // shifts by 100 - 150 = -50.
    EXPECT_DOUBLE_EQ(editor->scrollOffset, -50) << "5 s stays under the pointer";
    // Far more steps than the lower limit needs. At such a zoom, holding a time under pixel 100
    // would take a positive offset, which means empty room before 0 s, so the offset ends at 0.
    for (int i = 0; i < 40; ++i)
        editor->Zoom(false, 100);
    EXPECT_NEAR(editor->pixelsPerSecond, 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(editor->scrollOffset, 0) << "a negative scroll position scrolls to 0";
    Event wheel = At(kEventWheelUp, 100, 10);
    EXPECT_FALSE(editor->HandleEvent(&wheel)) << "the wheel goes to no view";
}

TEST_F(SyncEditorTest, TheEditorSizesToItsClipsAndLanes) {
    editor->UpdateSize();
    EXPECT_EQ(editor->GetMinSize().width, 0);
    // This track runs from 2 s to 6 s in the third lane. Its end lies at 6 * 20 = 120 pixels and
    // the width is 500 more; three lanes of 100 pixels make the 300 in the height.
    bus.tracks.push_back({2, 4, 0, 2, 0});
    editor->GetTimeline()->minSize.height = 30;
    editor->UpdateSize();
    EXPECT_EQ(editor->GetMinSize().width, 620);
    const float bar = editor->GetMarkerBar()->GetMinSize().height;
    EXPECT_EQ(editor->GetMinSize().height, editor->GetTimeline()->GetMinSize().height + bar + 300);
}

TEST_F(SyncEditorTest, MarkerBarAddsNamesAndRemovesThroughItsMenu) {
    SyncMarkerBar* bar = editor->GetMarkerBar();
    for (int i = 0; i < 3; ++i) {
        // ItemsAt takes a time in seconds and a lane. With no marker hovered it offers the six
        // kinds to add, the named marker first and the tempo marker second.
        const ContextItems items = bar->ItemsAt(i, 0);
        ASSERT_EQ(items.size(), 6u);
        items[0].action();
    }
    EXPECT_EQ(changes, 3);
    // With a marker hovered the menu holds nothing but its removal.
    bar->hovered = 1;
    const ContextItems remove = bar->ItemsAt(1, 0);
    ASSERT_EQ(remove.size(), 1u);
    remove[0].action();
    ASSERT_EQ(bus.markers.size(), 2u);
    // hovered is not reset by hand: the removal has to clear it, or this first entry would remove
    // another marker instead of adding one.
    bar->ItemsAt(4, 0)[0].action();
    EXPECT_EQ(bus.markers.back().n, "Marker3");
    bar->ItemsAt(2.5, 1)[1].action();
    EXPECT_DOUBLE_EQ(bus.markers.back().p, 2.5) << "not snapped";
    EXPECT_EQ(bus.markers.back().bi, 1);
    EXPECT_EQ(bar->LabelOf(int32_t(bus.markers.size()) - 1), "120 4/4");
}

TEST_F(SyncEditorTest, ATransitionAreasLeftEdgeStopsABeatBeforeItsEndAndAtZero) {
    // The area covers 2 s to 4 s, and the tempo marker makes a beat 0.5 s.
    bus.markers = {Tempo(0), Mark(SyncMarker::kTransition, 2)};
    bus.markers[1].len = 2;
    SyncMarkerBar* bar = editor->GetMarkerBar();
    const double pps = editor->pixelsPerSecond;
    // At 20 pixels per second this is x 42, two pixels inside the left edge at 40, which is close
    // enough to pick drag mode 0.
    Event hover = At(kEventMove, int32_t(2.1 * pps), 5);
    hover.leftDown = false;
    bar->HandleEvent(&hover);
    ASSERT_EQ(bar->hovered, 1);
    ASSERT_EQ(bar->dragMode, 0);
    Event press = At(kEventLeftDown, int32_t(2.1 * pps), 5);
    bar->HandleEvent(&press);
    // 5 s lies beyond the area's end at 4 s, so the edge stops one beat short of it, at 3.5.
    Event right = At(kEventMove, int32_t(5 * pps), 5);
    bar->HandleEvent(&right);
    EXPECT_DOUBLE_EQ(bus.markers[1].p, 3.5);
    EXPECT_DOUBLE_EQ(bus.markers[1].p + bus.markers[1].len, 4.0) << "the end stays";
    Event left = At(kEventMove, 0, 5);
    bar->HandleEvent(&left);
    EXPECT_DOUBLE_EQ(bus.markers[1].p, 0);
    EXPECT_DOUBLE_EQ(bus.markers[1].len, 4.0);
    Event release = At(kEventLeftUp, 0, 5);
    bar->HandleEvent(&release);
    // The moves change the marker at once but report nothing; the whole drag counts as one change.
    EXPECT_EQ(changes, 1);
}

// The one number sets both the position in seconds and the id.
SyncMarker Named(const char* name, int32_t id) {
    SyncMarker marker = Mark(SyncMarker::kMark, id);
    marker.n = name;
    marker.id = id;
    return marker;
}

TEST_F(SyncEditorTest, PressingAMarkerOpensTheOverlayOfItsKind) {
    bus.markers = {Named("Verse", 0), Tempo(1), Mark(SyncMarker::kJump, 2), Mark(SyncMarker::kEvent, 3),
                   Mark(SyncMarker::kLoopToStart, 4)};
    SyncMarkerBar& bar = *editor->GetMarkerBar();
    // The loop below dereferences all four overlays, so a missing one has to end the test here.
    ASSERT_TRUE(bar.nameOverlay && bar.tempoOverlay && bar.transitionOverlay && bar.eventOverlay);
    EXPECT_EQ(bar.operatorBox->GetCount(), 6);
    EXPECT_EQ(bar.timingBox->GetCount(), 4);
    EXPECT_EQ(bar.tempoSpinner->GetMinimum(), 40);
    EXPECT_EQ(bar.tempoSpinner->GetMaximum(), 400);
    EXPECT_EQ(bar.beatsSpinner->GetMaximum(), 16);
    struct Case {
        int32_t index;
        OverlayHandler* shown;
    };
    // A jump shares the overlay of a transition area. A loop has none: nullptr equals no overlay,
    // so all four must then be hidden.
    for (const Case& c : {Case{0, bar.nameOverlay}, Case{1, bar.tempoOverlay}, Case{2, bar.transitionOverlay},
                          Case{3, bar.eventOverlay}, Case{4, nullptr}}) {
        bar.HideOverlays(true);
        bar.OpenOverlay(c.index);
        for (OverlayHandler* overlay : {bar.nameOverlay, bar.tempoOverlay, bar.transitionOverlay, bar.eventOverlay})
            EXPECT_EQ(overlay->IsVisible(), overlay == c.shown) << c.index;
    }
    bar.OpenOverlay(0);
    EXPECT_EQ(bar.nameBox->GetText(), "Verse");
    const float s = UiScale();
    for (const auto& [overlay, width] : {std::pair{bar.tempoOverlay, 300.0f}, std::pair{bar.nameOverlay, 120.0f},
                                         std::pair{bar.eventOverlay, 120.0f}, std::pair{bar.transitionOverlay, 400.0f}}) {
        EXPECT_FLOAT_EQ(overlay->width, width * s);
        EXPECT_FLOAT_EQ(overlay->height, 45 * s);
    }
}

TEST_F(SyncEditorTest, ATransitionWithoutTargetTakesTheFirstMarkerAndOnlyAnAreaHasTiming) {
    // Only the two named markers can be targets, so the target box lists two entries although the
    // container has four markers.
    bus.markers = {Named("A", 0), Named("B", 1), Mark(SyncMarker::kJump, 2), Mark(SyncMarker::kTransition, 3)};
    bus.markers[2].tar = -1;
    bus.markers[3].tar = 1;
    bus.markers[3].beat = 2;
    SyncMarkerBar& bar = *editor->GetMarkerBar();
    bar.OpenOverlay(2);
    EXPECT_EQ(bus.markers[2].tar, 0);
    EXPECT_EQ(bar.targetBox->GetCount(), 2);
    EXPECT_EQ(bar.targetBox->GetSelection(), 0);
    // Filling in the missing target alters the stored marker, so merely opening the overlay is
    // reported as a change.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(bar.timingBox->IsVisible());
    bar.OpenOverlay(3);
    EXPECT_TRUE(bar.timingBox->IsVisible());
    // For an area the timing box shows what the marker holds in beat, the field that a tempo
    // marker uses for its beats.
    EXPECT_EQ(bar.timingBox->GetSelection(), 2);
    EXPECT_EQ(bar.targetBox->GetSelection(), 1);
    bar.operatorBox->Select(4);
    EXPECT_EQ(bus.markers[3].o, 4);
    // With no named marker to jump to, the target stays at -1 and the box stays empty.
    bus.markers = {Mark(SyncMarker::kJump, 2)};
    bus.markers[0].tar = -1;
    bar.OpenOverlay(0);
    EXPECT_EQ(bar.targetBox->GetCount(), 0);
    EXPECT_EQ(bus.markers[0].tar, -1);
}

TEST_F(SyncEditorTest, TheTempoOverlayWritesTheMarkerAndAGoneMarkerTakesNothing) {
    bus.markers = {Tempo(0), Named("Verse", 0)};
    SyncMarkerBar& bar = *editor->GetMarkerBar();
    bar.OpenOverlay(0);
    EXPECT_EQ(bar.tempoSpinner->GetValue(), 120);
    // Calling the handlers directly plays the part of a user who sets the spinner to 3. The single
    // change counted below shows that opening the overlay reported nothing.
    for (const auto& handler : bar.beatsSpinner->valueHandlers)
        handler(3);
    EXPECT_EQ(bar.LabelOf(0), "120 3/4");
    EXPECT_EQ(changes, 1);
    bar.OpenOverlay(1);
    bar.RemoveMarker(1);
    EXPECT_FALSE(bar.nameOverlay->IsVisible()) << "a removal hides the overlays";
    // Taken after the removal, so that only the typing is measured. Index 1 is now past the end of
    // the list, and a late write through it would go out of bounds.
    const int before = changes;
    bar.nameBox->SetText("Chorus");
    for (const auto& handler : bar.nameBox->changeListeners)
        handler();
    EXPECT_EQ(changes, before) << "the edited marker is gone";
    EXPECT_EQ(bus.markers.size(), 1u);
}

TEST_F(SyncEditorTest, TheRulerLabelsSecondsThenBarsAndBeats) {
    SyncTimeline* ruler = editor->GetTimeline();
    EXPECT_TRUE(ruler->Marks(500).empty()) << "at 20 pixels per second the seconds carry nothing";
    editor->pixelsPerSecond = 50;
    // The labels count from 1, so the second that begins at x 0 is "1". 120 pixels have room for
    // those at 0, 50 and 100.
    const std::vector<RulerMark> seconds = ruler->Marks(120);
    ASSERT_EQ(seconds.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seconds[i].text, std::to_string(i + 1));
        EXPECT_FLOAT_EQ(seconds[i].x, 50.0f * float(i));
    }
    bus.markers = {Tempo(2)};
    editor->pixelsPerSecond = 100;
    std::vector<std::string> texts;
    std::vector<float> xs;
    for (const RulerMark& mark : ruler->Marks(600)) {
        texts.push_back(mark.text);
        xs.push_back(mark.x);
    }
    // Seconds run up to and including the tempo marker at 2 s, so x 200 has both the second "3"
    // and bar "1". From there each bar's number stands in place of its first beat, which is why
    // "2" comes twice in a row: bar 2, then its second beat.
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "1", "2", "3", "4", "2", "2", "3", "4", "3"}));
    EXPECT_EQ(xs, (std::vector<float>{0, 100, 200, 200, 250, 300, 350, 400, 450, 500, 550, 600}));
    const std::vector<RulerMark> marks = ruler->Marks(600);
    EXPECT_EQ(marks[4].colour, 0x999999u) << "beats are grey";
    EXPECT_EQ(marks[7].colour, 0xFFFFFFu) << "bars are white";
    // A bar of 2 s is now 20 pixels wide and the first starts at x 20. Leaving out every other bar
    // keeps those at 20, 60 and 100.
    editor->pixelsPerSecond = 10;
    int labelled = 0;
    for (const RulerMark& mark : ruler->Marks(100))
        if (mark.x >= 20) ++labelled;
    EXPECT_EQ(labelled, 3) << "5 pixels a beat: bars 1, 3 and 5 of the 100 pixels, no beats";
    bus.markers = {Tempo(0, 0)};
    EXPECT_TRUE(ruler->Marks(600).empty()) << "a marker without tempo gives no bars";
}

// Stored markers the tempo box would never make: a tempo far too fast, a
// beat unit far too fine, a marker long before the start. The ruler walks
// only the lines it marks, so each gives at most one per ten pixels.
TEST_F(SyncEditorTest, TheRulerOfAnAbsurdTempoStaysWithinItsWidth) {
    SyncTimeline* ruler = editor->GetTimeline();
    struct Case {
        const char* what;
        SyncMarker marker;
    };
    // Walking beat by beat would not do here. The ruler shows 50 s, over 1.6 billion beats in the
    // first case; from -1e9 s it takes two billion beats just to reach 0; and at -1e300 adding
    // half a second leaves a double unchanged.
    const Case cases[] = {
        {"two billion beats a minute", Tempo(0, 2000000000)},
        {"a beat unit of two billion", Tempo(0, 2000000000, 4, 2000000000)},
        {"a marker a billion seconds back", Tempo(-1e9)},
        {"a marker at the far end of doubles", Tempo(-1e300)},
    };
    for (const Case& c : cases) {
        bus.markers = {c.marker};
        const std::vector<RulerMark> marks = ruler->Marks(1000);
        // One mark per ten pixels over 1000 pixels, both ends included, is 101; the bound leaves
        // one to spare.
        EXPECT_LE(marks.size(), 102u) << c.what;
        for (const RulerMark& mark : marks) {
            EXPECT_GE(mark.x, 0) << c.what;
            EXPECT_LE(mark.x, 1000) << c.what;
        }
    }
    // Fifty bars of 2 s pass between -100 s and 0, so bar 51 begins at the left end.
    bus.markers = {Tempo(-100)};
    editor->pixelsPerSecond = 100;
    const std::vector<RulerMark> late = ruler->Marks(400);
    ASSERT_FALSE(late.empty());
    EXPECT_EQ(late[0].text, "51") << "200 s of bars of 2 s before the ruler's start";
    EXPECT_FLOAT_EQ(late[0].x, 0);
}

// Two voices of a two-second tone: a click on the ruler moves both.
TEST_F(SyncEditorTest, AClickOnTheRulerSeeksEveryPlayingVoice) {
    ScratchDir folder;
    folder.Write("tone.wav", soundtest::SineWave16(440, 44100, 88200, 1));
    std::vector<soundengine::BusVoice*> voices;
    ContainerVoices& running = RunningContainers();
    for (int i = 0; i < 2; ++i) {
        auto source = std::make_unique<soundengine::AudioSourceBus>();
        ASSERT_GT(source->SetSource(folder / "tone.wav"), 0);
        auto voice = std::make_unique<soundengine::BusVoice>(std::move(source));
        // The raw pointer is kept because the next lines hand the voice over to the running list,
        // which owns it from then on.
        voices.push_back(voice.get());
        // Held to the end of this pass of the loop, so the lock is free again when the click is
        // handled.
        TMutexLocker hold(&running.lock);
        running.voices.push_back(std::move(voice));
    }
    editor->pixelsPerSecond = 100;
    Event press = At(kEventLeftDown, 150, 10);
    EXPECT_TRUE(editor->GetTimeline()->HandleEvent(&press));
    // x 150 at 100 pixels per second is 1.5 s, and positions are in milliseconds.
    for (soundengine::BusVoice* voice : voices)
        EXPECT_NEAR(voice->GetPosition(), 1500, 100);
    TMutexLocker hold(&running.lock);
    // The list outlives this test, so voices left in it would still be there for the next one. The
    // pointers in voices are dead after this.
    running.voices.clear();
}

// A sound's track lasts as long as the sound; a container's track is 4 s and
// shows the first sound inside it in grey.
TEST_F(SyncEditorTest, ANewTrackTakesItsSoundsLengthAndAContainerGreysItsInnerSound) {
    ScratchDir folder;
    // 110250 samples at 44100 per second last 2.5 s.
    folder.Write("steps.wav", soundtest::SineWave16(220, 44100, 110250, 1));
    auto sound = std::make_unique<soundengine::AudioSourceBus>();
    sound->name = "Steps";
    sound->path = folder / "steps.wav";
    auto inner = std::make_unique<soundengine::AudioSourceBus>();
    // Copied before sound is moved into the bus below, after which the local pointer is empty.
    inner->path = sound->path;
    auto mix = std::make_unique<soundengine::MixBus>();
    mix->name = "Crowd";
    mix->children.push_back(std::move(inner));
    bus.children.push_back(std::move(sound));
    bus.children.push_back(std::move(mix));
    SyncTracks* tracks = editor->GetTracks();
    tracks->AddTrack(0, 1, 0);
    tracks->AddTrack(1, 2, 1);
    ASSERT_EQ(bus.tracks.size(), 2u);
    EXPECT_DOUBLE_EQ(bus.tracks[0].l, 2.5);
    EXPECT_DOUBLE_EQ(bus.tracks[1].l, 4);
    // The waveforms are looked at only after a draw, and they line up with the tracks by index.
    tracks->Draw();
    ASSERT_EQ(tracks->waveforms.size(), 2u);
    ASSERT_TRUE(tracks->waveforms[0] && tracks->waveforms[1]);
    EXPECT_FALSE(tracks->waveforms[0]->grey);
    EXPECT_TRUE(tracks->waveforms[1]->grey) << "the sound lies inside the container";
    EXPECT_FALSE(tracks->waveforms[1]->peaks.empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(SyncEditorTest, TracksAreBoxesOnTheTimeLineAndDragAtTheirEdges) {
    AddChild("Drums");
    // At 20 pixels per second, 2 s gives x 40 and 3 s a width of 60; lane 1 starts 100 pixels
    // down.
    bus.tracks.push_back({2, 3, 0, 1, 0});
    SyncTracks* tracks = editor->GetTracks();
    const UiRect box = tracks->BoxOf(0);
    EXPECT_EQ(box.x, 40);
    EXPECT_EQ(box.y, 100);
    EXPECT_EQ(box.width, 60);
    EXPECT_EQ(box.height, 100);
    Event hover = At(kEventMove, 41, 150);
    hover.leftDown = false;
    tracks->HandleEvent(&hover);
    ASSERT_EQ(tracks->dragMode, 0);
    Event press = At(kEventLeftDown, 41, 150);
    tracks->HandleEvent(&press);
    Event drag = At(kEventMove, 61, 150);
    tracks->HandleEvent(&drag);
    const SyncTrack& track = bus.tracks[0];
    // The drag of 20 pixels is 1 s: p goes from 2 to 3, s from 0 to 1 and l from 3 to 2, so p + l
    // stays at 5.
    EXPECT_DOUBLE_EQ(track.p, 3);
    EXPECT_DOUBLE_EQ(track.s, 1);
    EXPECT_DOUBLE_EQ(track.l, 2);
    // A trim past the other edge stops there: no negative length or offset.
    Event far = At(kEventMove, 400, 150);
    tracks->HandleEvent(&far);
    EXPECT_GE(track.l, 0);
    Event back = At(kEventMove, 0, 150);
    tracks->HandleEvent(&back);
    EXPECT_GE(track.s, 0);
    EXPECT_GE(track.p, 0);
    Event release = At(kEventLeftUp, 0, 150);
    tracks->HandleEvent(&release);
    EXPECT_EQ(changes, 1);
}

TEST_F(SyncEditorTest, MovedTracksSnapToTheGridUnlessShiftIsHeld) {
    AddChild("Drums");
    bus.markers = {Tempo(0)};
    bus.tracks.push_back({1, 2, 0, 0, 0});
    SyncTracks* tracks = editor->GetTracks();
    // The track covers x 20 to 60, so 30 is away from both edges and picks mode 2, which moves the
    // whole track.
    Event hover = At(kEventMove, 30, 50);
    hover.leftDown = false;
    tracks->HandleEvent(&hover);
    ASSERT_EQ(tracks->dragMode, 2);
    Event press = At(kEventLeftDown, 30, 50);
    tracks->HandleEvent(&press);
    // Five pixels are 0.25 s, and y 150 lies in the second lane, so one move changes both time and
    // lane.
    Event snapped = At(kEventMove, 35, 150);
    tracks->HandleEvent(&snapped);
    EXPECT_DOUBLE_EQ(bus.tracks[0].p, 1.5) << "1.25 s goes on to the next half second";
    EXPECT_EQ(bus.tracks[0].t, 1);
    Event exact = At(kEventMove, 36, 150, true);
    tracks->HandleEvent(&exact);
    // Six pixels from the press give 1 + 0.3. The move is measured from where the drag began, not
    // from the snapped 1.5.
    EXPECT_NEAR(bus.tracks[0].p, 1.3, 1e-9);
    // 30 pixels to the left would put the track at -0.5 s.
    Event left = At(kEventMove, 0, 150, true);
    tracks->HandleEvent(&left);
    EXPECT_GE(bus.tracks[0].p, 0);
}

TEST_F(SyncEditorTest, TheTrackMenuOffersChildrenOrRemoval) {
    SyncTracks* tracks = editor->GetTracks();
    EXPECT_TRUE(tracks->ItemsAt(10, 10).empty()) << "no children, no entries";
    AddChild("Pads");
    // Unlike the marker bar's menu this one takes pixels: x 40 is 2 s and y 150 is lane 1. There
    // is one entry for each child.
    const ContextItems items = tracks->ItemsAt(40, 150);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Pads");
    items[0].action();
    ASSERT_EQ(bus.tracks.size(), 1u);
    EXPECT_DOUBLE_EQ(bus.tracks[0].p, 2);
    EXPECT_EQ(bus.tracks[0].t, 1);
    EXPECT_DOUBLE_EQ(bus.tracks[0].l, 4) << "a container's track is 4 s";
    // The hovered track decides what the menu holds, so the point passed next does not matter.
    tracks->hovered = 0;
    tracks->ItemsAt(0, 0)[0].action();
    EXPECT_TRUE(bus.tracks.empty());
    EXPECT_EQ(changes, 2);
}

TEST(SyncTracksWaveform, TheOffsetIntoTheSoundCountsWholeEntriesPerSecond) {
    WaveformData mono;
    mono.sampleRate = 22050;
    EXPECT_EQ(SyncTracks::WaveformOffset(mono, 1.0), 344);
    mono.channels = 2;
    // Twice 344: the entries per second are cut to a whole number before the channels multiply
    // them. Multiplying first could let the lost fraction through and give an odd 689, which would
    // swap the channels.
    EXPECT_EQ(SyncTracks::WaveformOffset(mono, 1.0), 688);
}

} // namespace
