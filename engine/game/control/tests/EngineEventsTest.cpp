// Engine events, signals and the focus: what the callbacks queue, what an
// audio event starts, how a drain copes with events queued meanwhile, the
// signals the game control answers and the scene videos a focus loss pauses.

#include "game/control/EngineEvents.h"
#include "RecordingGraphics.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "files/TComposedFile.h"
#include "game/actions/RunningActions.h"
#include "game/control/TLoadingControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "lua/ObjectReferences.h"
#include "sound/TMoviePlayer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TextHooks.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// Empties the engine event queue and returns what was in it, in the order it was handed out.
// Calling it and ignoring the result discards leftover events.
Events Drain() {
    Events events;
    DrainEngineEvents([&events](const std::string& name, const std::string& payload) {
        events.emplace_back(name, payload);
    });
    return events;
}

// Connects the object paths to the test's game, so that a payload such as "(38,7)" can be turned
// back into one of its objects.
class EngineEvents : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        // The queue does not belong to the control, so events from an earlier test or from the
        // base set-up may still wait in it. Tests that compare the whole queue need it empty.
        Drain();
        SetObjectPathRoot(control->GetGame());
    }
    void TearDown() override {
        // The path root and the running actions refer to objects of the game, so both are let go
        // before the base class takes the game down.
        SetObjectPathRoot(nullptr);
        DeleteAllActions();
        GameControlTest::TearDown();
    }
};

TEST_F(EngineEvents, TheCallbacksQueueTheirEventsWithTheirPayloads) {
    TTesObjRef event = playertest::MakeObject(*control->GetGame(), eEvents, "Beat");
    // Every registered callback is called, and the comparison below covers the whole queue, so a
    // callback registered twice would show up as an extra event.
    for (const auto& callback : AudioEventCallbacks())
        callback(event);
    for (const auto& listener : TextRevealListeners())
        listener(7);
    TComposedFile container;
    container.Setup(wxString(L"parts/scenes1.dat"), wxString(), -2);
    // The container was set up with a relative path, but the payload carries the absolute one,
    // followed by a semicolon and the name of the wanted part.
    control->OnComposedFileMissing(container, wxString(L"door.png#s#001#00003#"));
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(Drain(), (Events{{"AudioEvent", "(38," + std::to_string(event.GetRef().objectId) + ")"},
                               {"TextTransitionIndex", "7"},
                               {"ComposedFileMissing", cwd + "/parts/scenes1.dat;door.png#s#001#00003#"}}));
}

TEST_F(EngineEvents, AnAudioEventStartsItsEventActionOnly) {
    TTesObjRef action = playertest::MakeObject(*control->GetGame(), eActions, "Dance");
    TTesObjRef withAction = playertest::MakeObject(*control->GetGame(), eEvents, "Beat");
    withAction.SetLink(xn::EventAction, action, false);
    TTesObjRef without = playertest::MakeObject(*control->GetGame(), eEvents, "Rest");
    // Three calls that must start nothing: an event without an action, a payload that is no object
    // reference, and the right object under another event name. The empty list afterwards proves
    // that the one action found later comes from the last call.
    control->EngineEventHandler("AudioEvent", FormatIdPairUtf8(without.GetRef()));
    control->EngineEventHandler("AudioEvent", "not an object");
    control->EngineEventHandler("OtherEvent", FormatIdPairUtf8(withAction.GetRef()));
    EXPECT_TRUE(GetRunningActions().empty());
    control->EngineEventHandler("AudioEvent", FormatIdPairUtf8(withAction.GetRef()));
    ASSERT_EQ(GetRunningActions().size(), 1u);
    EXPECT_TRUE(GetRunningActions().front()->GetDataObject() == action);
}

TEST_F(EngineEvents, AnEventQueuedDuringTheDrainWaitsForTheNextOne) {
    QueueEngineEvent("One", "");
    Events first;
    // A drain delivers what was queued when it began. If it ran until the queue was empty, "Two"
    // would already turn up in the first list. The handler queues just on "One", so the test
    // cannot feed itself forever.
    DrainEngineEvents([&first](const std::string& name, const std::string&) {
        first.emplace_back(name, "");
        if (name == "One") QueueEngineEvent("Two", ""); // the same thread holds the lock
    });
    EXPECT_EQ(first, (Events{{"One", ""}}));
    EXPECT_EQ(Drain(), (Events{{"Two", ""}}));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(EngineEvents, FocusLossPausesOnlyTheVideosThatPlay) {
    // The entities own their players.
    TMoviePlayer& playing = *new TMoviePlayer;
    TMoviePlayer& pausedByGame = *new TMoviePlayer;
    // Only a player with a playback state pauses: an open one (the file
    // need not exist until the first drawn frame).
    playing.Open("no-such-video.ogv");
    pausedByGame.Open("no-such-video.ogv");
    pausedByGame.Pause();
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t a = registry.Create(), b = registry.Create();
    registry.Emplace(a, RMovie{&playing});
    registry.Emplace(b, RMovie{&pausedByGame});
    // Pausing marks each video it stops. The one the game had already paused gets no mark, and
    // that is how ResumeSceneVideos knows to leave it alone.
    control->PauseSceneVideos();
    EXPECT_TRUE(playing.IsPaused());
    EXPECT_TRUE(playing.pausedByFocusLoss);
    EXPECT_FALSE(pausedByGame.pausedByFocusLoss);
    control->ResumeSceneVideos();
    EXPECT_FALSE(playing.IsPaused());
    EXPECT_FALSE(playing.pausedByFocusLoss);
    EXPECT_TRUE(pausedByGame.IsPaused()) << "the game paused it itself";
    // Destroying the entities also deletes the players they own, so neither reference may be used
    // after this.
    registry.Destroy(a);
    registry.Destroy(b);
}

TEST_F(EngineEvents, SignalsRunAFrameStepDrawAFrameOrTheLoadingScreen) {
    // Starts at a value no handled signal gives, so the 0 below shows that the handler wrote its
    // answer.
    int32_t result = -1;
    control->OnSignal(TSignal{TGameControl::kSignalMainLoop}, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(controltest::StepLog::steps.at(1), "FrameTime");
    // The step log is static and keeps growing, so it is cleared before each signal whose steps
    // are checked.
    controltest::StepLog::steps.clear();
    control->OnSignal(TSignal{TGameControl::kSignalDrawFrame}, result);
    EXPECT_FALSE(controltest::StepLog::steps.empty());
    EXPECT_EQ(std::count(controltest::StepLog::steps.begin(), controltest::StepLog::steps.end(), "Present"),
              0);
    // The count is still zero here, so the single present seen after the next signal belongs to
    // the loading screen.
    EXPECT_EQ(graphics->GetPresentCount(), 0) << "a drawing signal draws into the current target only";
    control->OnSignal(TSignal{TGameControl::kSignalLoadingScreen, 3, 12}, result);
    EXPECT_EQ(graphics->GetPresentCount(), 1);
    EXPECT_GE(graphics->CountCalls("Clear color"), 1);
    controltest::StepLog::steps.clear();
    // A number the control does not handle must run no frame step.
    control->OnSignal(TSignal{1234}, result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(controltest::StepLog::steps.empty());
    controltest::DestroyRenderer();
    auto* bare = new TGraphicsSubSystemRecording(); // a back end, but no renderer made
    SetGraphicsSubSystem(bare);
    control->OnSignal(TSignal{TGameControl::kSignalLoadingScreen, 4, 12}, result);
    EXPECT_EQ(bare->GetPresentCount(), 0) << "without a renderer the loading screen draws nothing";
    // The subsystem pointer is taken back before the object is deleted, or it would be left
    // pointing at freed memory.
    SetGraphicsSubSystem(nullptr);
    delete bare;
}

} // namespace
