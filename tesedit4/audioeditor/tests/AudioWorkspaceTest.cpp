// The Audio page on the demo: its windows and layout, the instance a
// selection builds, the drop checks, the refresh after a change from
// elsewhere; the value editor's defaults and the sends row.

#include "AudioPageFixture.h"

#include "application/WorkspaceLayouts.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/EditorAudioValue.h"
#include "audioeditor/Knob.h"
#include "audioeditor/SendsEditor.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/BusVoice.h"
#include "objectlists/TesObjectList.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "ui/toolkit/Label.h"
#include "window/DockManager.h"
#include "window/TesObjComboBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using AudioWorkspaceTest = AudioPageTest;

// The page's layout is kept under key 37. It is first written when the layout listeners run, and a
// page opened later reads it back.
TEST_F(AudioWorkspaceTest, TheDefaultLayoutHasTheThreeWindowsAndAStoredOneWins) {
    Open();
    for (const char* id : {"busses", "values", "events"})
        EXPECT_NE(parts.page->GetRegisteredWindow(id), nullptr) << id;
    EXPECT_EQ(WorkspaceLayouts().Find(37), nullptr) << "nothing is stored before a change";
    // Runs the listeners by hand, as a change of the layout would.
    for (const auto& changed : parts.page->onLayoutChanged)
        changed();
    const std::string* stored = WorkspaceLayouts().Find(37);
    ASSERT_NE(stored, nullptr);
    // A copy of the text, since the pointer leads into the store, which may change while the page
    // is closed and opened again.
    const std::string layout = *stored;
    Close();
    Open();
    EXPECT_EQ(parts.page->SaveLayout(), layout);
}

// The state holds either a mixer instance or a bus instance, depending on the kind of object
// selected. The last selected container is remembered separately and outlives a switch to a mixer.
TEST_F(AudioWorkspaceTest, ABusThenASoundSwapsTheInstanceAndKeepsTheLastContainer) {
    Open();
    AudioWorkspaceState& state = *parts.state;
    const TTesObjRef strip = Bus("Garden strip");
    const TTesObjRef click = Bus("Garden click");
    ASSERT_FALSE(strip.IsEmpty());
    ASSERT_FALSE(click.IsEmpty());
    // SelectAudioObject returns true when it takes the selection over; the refused calls further
    // down return false and must leave both the selection and the instance as they were.
    ASSERT_TRUE(SelectAudioObject(state, strip));
    EXPECT_NE(state.mixerInstance, nullptr);
    EXPECT_EQ(state.busInstance, nullptr);
    ASSERT_TRUE(SelectAudioObject(state, click));
    EXPECT_EQ(state.mixerInstance, nullptr) << "the mixer was freed";
    EXPECT_NE(state.busInstance, nullptr);
    EXPECT_EQ(state.selectedContainer, click);
    ASSERT_TRUE(SelectAudioObject(state, strip));
    EXPECT_EQ(state.selectedContainer, click) << "a mixer leaves the container";
    EXPECT_FALSE(SelectAudioObject(state, data->GetGameObject())) << "the root changes nothing";
    EXPECT_FALSE(SelectAudioObject(state, TTesObjRef()));
    EXPECT_EQ(state.selectedObject, strip);
    EXPECT_NE(state.mixerInstance, nullptr);
}

// Puts a running preview into the shared list, closes the page and checks that both the voice and
// the page's state are gone.
TEST_F(AudioWorkspaceTest, ClosingThePageStopsThePreviewsAndFreesTheState) {
    Open();
    ASSERT_TRUE(SelectAudioObject(*parts.state, Bus("Garden click")));
    {
        // The lock guards the list of voices. The block ends before Close is called, so the test
        // does not hold the lock while the page stops its previews.
        TMutexLocker hold(&RunningContainers().lock);
        // The voice gets a clone, so the page's own instance stays with the state.
        RunningContainers().voices.push_back(std::make_unique<soundengine::BusVoice>(parts.state->busInstance->Clone()));
    }
    const std::weak_ptr<AudioWorkspaceState> state = parts.state;
    // The fixture shares ownership of the state. Its reference has to go first, or the weak
    // pointer could not expire when the page is deleted.
    parts.state.reset();
    Close();
    EXPECT_TRUE(state.expired()) << "the page held the last reference";
    TMutexLocker hold(&RunningContainers().lock);
    EXPECT_TRUE(RunningContainers().voices.empty());
}

// AudioDropAllowed takes the dragged object with the link field it hangs in, then the target with
// its own field. The result depends on the hierarchy, on locks and on whether the target lies
// below the dragged bus.
TEST_F(AudioWorkspaceTest, DropsStayInsideTheirHierarchyAndAwayFromLockedBussesAndSubtrees) {
    const TTesObjRef echo = Bus("Echo");
    const TTesObjRef strip = Bus("Garden strip");
    const TTesObjRef click = Bus("Garden click");
    const int32_t mix = xn::GameAudioMixLinks;
    const int32_t containers = xn::GameAudioContainerLinks;
    EXPECT_EQ(AudioHierarchyField(click, containers), containers);
    EXPECT_FALSE(AudioDropAllowed(click, containers, strip, mix)) << "a container onto a mixer bus";
    EXPECT_TRUE(AudioDropAllowed(echo, mix, strip, mix));
    TTesObjRef child = data->CreateObject(eAudioBusses, strip, xn::AudioBusLinks, true);
    // A nested bus hangs in AudioBusLinks, which does not tell the hierarchy. The answer comes
    // from the top of its chain: the child's parent is the strip, and the strip hangs in the
    // game's mix list.
    EXPECT_EQ(AudioHierarchyField(child, xn::AudioBusLinks), mix);
    EXPECT_FALSE(AudioDropAllowed(strip, mix, child, xn::AudioBusLinks)) << "a bus into its own child";
    // A second reference to the same object, needed because echo is const; the lock set through it
    // is seen through echo too.
    TTesObjRef locked = echo;
    locked.SetBool(xn::AudioBusLocked, true, kSetAlways);
    EXPECT_FALSE(AudioDropAllowed(echo, mix, strip, mix)) << "a locked bus is not dragged";
    EXPECT_FALSE(AudioDropAllowed(strip, mix, echo, mix)) << "nor dropped onto";
    // An empty reference is refused as the dragged object.
    EXPECT_FALSE(AudioDropAllowed(TTesObjRef(), mix, strip, mix));
}

// The applying flag tells the page's own writes from those of others. While it is set, a changed
// settings text leaves the instance alone; otherwise the instance is built again from the text.
TEST_F(AudioWorkspaceTest, AChangeFromElsewhereRebuildsThePageItsOwnWritesDoNot) {
    Open();
    AudioWorkspaceState& state = *parts.state;
    TesObjTreeCtrl* tree = parts.tree->GetTreeCtrl();
    const TTesObjRef strip = Bus("Garden strip");
    // Selecting in the tree also updates the state, as the next check confirms.
    tree->SelectObject(strip);
    ASSERT_EQ(state.selectedObject, strip);
    const soundengine::AudioMixer* first = state.mixerInstance.get();
    ASSERT_NE(first, nullptr);
    // Stores a mixer volume through the command system, so the change can be undone, and then
    // delivers the link events by which the page hears of it.
    const auto store = [&](const char* volume) {
        const std::string command = std::string("setValue(VAudioBusSettings,\"[{'type':'mixer','volume':") + volume +
                                    "}]\",'" + strip.IdText().ToUtf8() + "')";
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString(command), nullptr, 0, wxString()));
        DispatchLinkEvents();
    };
    state.applying = true;
    store("-3");
    EXPECT_EQ(state.mixerInstance.get(), first) << "the page's own write";
    state.applying = false;
    store("-6");
    ASSERT_NE(state.mixerInstance, nullptr);
    // The volume is compared and not the pointer, since a new instance could lie at the address of
    // the freed one.
    EXPECT_FLOAT_EQ(state.mixerInstance->volume, -6) << "rebuilt from the stored text";
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    ASSERT_NE(state.mixerInstance, nullptr);
    // The instance never had -3 before, because the first write was ignored, so this value must
    // come from the text the undo restored.
    EXPECT_FLOAT_EQ(state.mixerInstance->volume, -3) << "an undo rebuilds it too";
}

// A value counts as never edited when its integer, minimum and maximum are all -1. One field with
// another number is enough to leave all three alone.
TEST_F(AudioWorkspaceTest, ANeverEditedValueGetsItsDefaultsAndAPartlySetOneIsLeft) {
    const TTesObjRef strip = Bus("Garden strip");
    TTesObjRef fresh = data->CreateObject(eValues, strip, xn::AudioBusValues, true);
    fresh.SetName(TUtf8String::FromCStr("Wind"));
    for (int32_t field : {xn::ValueInt, xn::ValueRandomMin, xn::ValueRandomMax})
        fresh.SetInt(field, -1, kSetAlways);
    TTesObjRef partly = data->CreateObject(eValues, strip, xn::AudioBusValues, true);
    for (int32_t field : {xn::ValueInt, xn::ValueRandomMin})
        partly.SetInt(field, -1, kSetAlways);
    // The maximum of 7 marks this value as edited, so its minimum must stay at -1 below.
    partly.SetInt(xn::ValueRandomMax, 7, kSetAlways);
    auto* editor = new EditorAudioValue;
    root->AddChild(editor);
    editor->SetObject(fresh);
    EXPECT_EQ(fresh.GetInt(xn::ValueRandomMin), 0);
    EXPECT_EQ(fresh.GetInt(xn::ValueRandomMax), 1);
    EXPECT_EQ(fresh.GetInt(xn::ValueInt), 0);
    EXPECT_EQ(editor->GetHeading()->GetText(), "Wind");
    editor->SetObject(partly);
    EXPECT_EQ(partly.GetInt(xn::ValueRandomMin), -1);
    EXPECT_EQ(partly.GetInt(xn::ValueRandomMax), 7);
    // An empty object is accepted and clears the heading.
    editor->SetObject(TTesObjRef());
    EXPECT_EQ(editor->GetHeading()->GetText(), "");
}

// Covers the two ways a send row reports to its owner: once when SetSend meets a send without a
// target, and once for a turn of a knob. Filling the knobs from the send must not count.
TEST_F(AudioWorkspaceTest, ASendTakesTheFirstEffectOnceAndItsKnobsStoreSilently) {
    soundengine::AudioMixer mixer;
    mixer.sends.emplace_back();
    mixer.sends[0].level = 0.5f;
    mixer.sends[0].scale = 0.25f;
    auto* row = new SendsEditor;
    root->AddChild(row);
    int told = 0;
    // Registered before SetSend, so that the call made from there is counted too.
    row->onChange.push_back([&](int32_t) { ++told; });
    row->SetSend(&mixer, 0);
    EXPECT_EQ(mixer.sends[0].target, Bus("Echo")) << "the first effect bus";
    EXPECT_EQ(told, 1);
    EXPECT_DOUBLE_EQ(row->GetGainKnob()->value, 0.5) << "shown without a call";
    EXPECT_DOUBLE_EQ(row->GetScaleKnob()->value, 0.25);
    EXPECT_EQ(told, 1);
    // The knob's centre, 20 units from its left and top edges in scaled pixels.
    const float c = 20 * UiScale();
    Event press(kEventLeftDown, nullptr);
    // Three quarters of the travel: 20 + 0.75 × 320 degrees clockwise from
    // straight down, which is 90 degrees on the screen's angle.
    const double angle = (20 + 0.75 * 320 + 90) * M_PI / 180;
    // The angle comes to 350 degrees, to the right and slightly up. The press lies 1000 pixels out
    // so that rounding to whole pixels shifts the angle by less than a tenth of a degree, well
    // within the tolerance.
    press.x = int32_t(std::lround(c + 1000 * std::cos(angle)));
    press.y = int32_t(std::lround(c + 1000 * std::sin(angle)));
    // With the lower end at 0, three quarters of the travel reads as 0.75.
    row->GetGainKnob()->minValue = 0;
    row->GetGainKnob()->HandleEvent(&press);
    EXPECT_NEAR(mixer.sends[0].level, 0.75f, 1e-3);
    EXPECT_EQ(row->GetGainKnob()->ValueText(), "0.750");
    EXPECT_EQ(told, 2);
    // Without any effect bus the send stays empty; the owner hears it once.
    TTesObjRef echo = Bus("Echo");
    // Another type takes the demo's Echo out of the effect buses, so the next row finds none to
    // choose.
    echo.SetInt(xn::AudioBusType, 1, kSetAlways);
    soundengine::AudioMixer lone;
    lone.sends.emplace_back();
    auto* empty = new SendsEditor;
    root->AddChild(empty);
    int toldEmpty = 0;
    empty->onChange.push_back([&](int32_t) { ++toldEmpty; });
    empty->SetSend(&lone, 0);
    EXPECT_TRUE(lone.sends[0].target.IsEmpty());
    EXPECT_EQ(toldEmpty, 1);
}

} // namespace
