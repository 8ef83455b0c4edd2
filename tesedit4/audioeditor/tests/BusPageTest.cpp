// The Audio page's centre on the demo: what a selection shows and loads,
// how each change is stored (the two commands of one undo step, the
// conversions, the escaping, a sound's rename), and the Eq list.

#include "AudioPageFixture.h"

#include "../../../engine/ui/toolkit/tests/ComponentOverlaps.h"
#include "../../../engine/ui/toolkit/tests/SkinTestSupport.h"
#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "audioeditor/AudioWaveformComponent.h"
#include "audioeditor/AudioWorkspace.h"
#include "audioeditor/AutomationEditor.h"
#include "audioeditor/BusPage.h"
#include "audioeditor/EffectKnobs.h"
#include "audioeditor/Fader.h"
#include "audioeditor/Knob.h"
#include "audioeditor/MixTracksEditor.h"
#include "audioeditor/ReverbPresets.h"
#include "audioeditor/SendsEditor.h"
#include "commands/EditorCommands.h"
#include "componenteditors/CurveEditors.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjectList.h"
#include "platform/TMutex.h"
#include "sound/RunningContainers.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/Containers.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SettingsDocument.h"
#include "sound/bus/SyncBus.h"
#include "sound/mixer/AlMixer.h"
#include "sound/mixer/EfxParams.h"
#include "sound/mixer/MixerState.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/DockManager.h"
#include "window/EntrySpinner.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Each test starts with an open page and checks both ends of a change: the live instances behind
// State() and the text stored in the object. Handlers are often called directly, because assigning
// a control's member such as checked or value does not by itself run them.
class BusPageTest : public AudioPageTest {
protected:
    void SetUp() override {
        AudioPageTest::SetUp();
        // Page() and State() dereference pointers held in parts without checking them, so a test
        // may use them only while the page is open.
        Open();
    }

    BusPageControls& Page() { return *parts.busPage; }
    AudioWorkspaceState& State() { return *parts.state; }

    // A fatal assertion in this helper leaves just the helper. The calling test goes on, with
    // whatever was selected before.
    void Select(const TTesObjRef& object) {
        ASSERT_FALSE(object.IsEmpty());
        ASSERT_TRUE(SelectAudioObject(State(), object));
    }

    // Runs command text the way a stored command is replayed, then delivers the pending link
    // events, so that what listens to the object has reacted before the test reads anything.
    static void Run(const std::string& command) {
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString(command), nullptr, 0, wxString())) << command;
        DispatchLinkEvents();
    }

    // The text is placed unchanged between double quotes in the command, so it has to use single
    // quotes, as in [{'type':'gen'}], or carry its double quotes already escaped.
    static void StoreSettings(const TTesObjRef& object, const std::string& stored) {
        Run("setValue(VAudioBusSettings,\"" + stored + "\",'" + object.IdText().ToUtf8() + "')");
    }

    // The first element of the object's stored settings.
    static rapidjson::Document Stored(const TTesObjRef& object) {
        // The whole array is returned and callers index [0] themselves. A failed parse is recorded
        // without ending the test, which is why callers that index may first check IsArray and
        // Empty.
        rapidjson::Document document;
        EXPECT_TRUE(soundengine::ParseStoredSettings(object.GetString(xn::AudioBusSettings).c_str(), document));
        return document;
    }

    // Gives -1000 when there is no stored record at all. No test here expects that number, so a
    // missing record cannot pass for a stored 0.
    static double StoredNumber(const TTesObjRef& object, const char* key) {
        const rapidjson::Document document = Stored(object);
        if (!document.IsArray() || document.Empty()) return -1000;
        return soundengine::JsonNumber(document[0], key);
    }

    // The id pairs are joined in link order without a separator. Comparing two results for
    // equality therefore covers the number and the order of the links, while a find tells whether
    // one object is among them.
    static std::string LinkedText(const TTesObjRef& object) {
        std::string text;
        TObjectVector links;
        object.GetLinks(xn::AudioBusLinkedObjects, 0, links);
        for (const TTesObjRef& link : links)
            text += FormatIdPairUtf8(link.GetRef());
        return text;
    }

    // Tests compare this with a start value taken just before the action. The action's first
    // command is then at start + 1, and an undo of the whole step brings the index back to start.
    static int32_t QueueIndex() { return CommandQueue()->CurrentIndex(); }

    // Walks the tree depth first and visits children in their own order, so the knobs come out in
    // the order the page added them. The order matters because tests address knobs by position.
    static void CollectKnobs(Component& at, std::vector<Knob*>& out, std::vector<std::string>& labels) {
        if (auto* knob = dynamic_cast<Knob*>(&at)) out.push_back(knob);
        if (auto* label = dynamic_cast<Label*>(&at)) labels.push_back(label->GetText());
        if (auto* container = dynamic_cast<Container*>(&at))
            for (Component* child : container->GetChildren())
                CollectKnobs(*child, out, labels);
    }

    // The pointers lead into the page's component tree, so fetch them again after a selection or a
    // change of effect type. The label list is replaced, not appended to.
    std::vector<Knob*> Knobs(std::vector<std::string>* labels = nullptr) {
        std::vector<Knob*> knobs;
        std::vector<std::string> texts;
        CollectKnobs(*Page().blendTracks, knobs, texts);
        if (labels != nullptr) *labels = texts;
        return knobs;
    }

    static std::vector<std::string> Captions(const std::vector<Knob*>& knobs) {
        std::vector<std::string> captions;
        for (const Knob* knob : knobs)
            captions.push_back(knob->caption);
        return captions;
    }

    // Adds a container under the game object. With null settings no settings command is run, so
    // the object has its type but no stored record until something applies the page.
    TTesObjRef NewContainer(int32_t kind, const char* settings = nullptr) {
        TTesObjRef made = data->CreateObject(eAudioBusses, data->GetGameObject(), xn::GameAudioContainerLinks, true);
        made.SetInt(xn::AudioBusType, kind, kSetAlways);
        if (settings != nullptr) StoreSettings(made, settings);
        return made;
    }

    // The value hangs under the strip bus and takes whole numbers for its range. Tests that expect
    // a control to pick up the first listed value have to create it before they select or click.
    TTesObjRef NewValue(const char* name, int32_t low, int32_t high, float now) {
        TTesObjRef value = data->CreateObject(eValues, Bus("Garden strip"), xn::AudioBusValues, true);
        value.SetName(TUtf8String::FromCStr(name));
        value.SetInt(xn::ValueRandomMin, low, kSetAlways);
        value.SetInt(xn::ValueRandomMax, high, kSetAlways);
        value.SetFloat(xn::ValueFloat, now, kSetAlways);
        return value;
    }

    // Looks at direct children only, unlike the recursive knob search, and skips components of
    // other types. The pointers go stale when the page rebuilds the list.
    template <class Row> std::vector<Row*> Rows(Container& list) {
        std::vector<Row*> rows;
        for (Component* child : list.GetChildren())
            if (auto* row = dynamic_cast<Row*>(child)) rows.push_back(row);
        return rows;
    }

    static void Click(Bitmap& bitmap) {
        // Iterates over a copy, since a handler may rebuild the rows and destroy this very bitmap,
        // together with the handler list it owns. A remove button does just that to its own row.
        const auto handlers = bitmap.clickHandlers;
        for (const auto& handler : handlers)
            handler();
    }

    // Compares addresses and does not look into the voice, so a pointer to a voice that has
    // already ended may be passed. The lock is held for the whole scan, so code that takes the
    // same lock cannot alter the list meanwhile.
    static bool Plays(const soundengine::BusVoice* voice) {
        TMutexLocker hold(&RunningContainers().lock);
        for (const auto& playing : RunningContainers().voices)
            if (playing.get() == voice) return true;
        return false;
    }
    static size_t PlayingVoices() {
        TMutexLocker hold(&RunningContainers().lock);
        return RunningContainers().voices.size();
    }

    // The value grid's spinners in row order.
    std::vector<Spinner*> ValueSpinners() {
        std::vector<Spinner*> spinners;
        // The cast is unchecked and relies on the value grid being laid out by a GridSizer. Items
        // that are not spinners, such as captions, are passed over.
        for (const GridItem& item : static_cast<GridSizer*>(Page().valueGrid->GetSizer())->GetItems())
            if (auto* spinner = dynamic_cast<Spinner*>(item.component)) spinners.push_back(spinner);
        return spinners;
    }

    // Casting to a reference throws std::bad_cast when the selected bus is no effect, so a wrong
    // selection fails the test instead of reading some other type's memory.
    soundengine::AudioEffect& Effect() { return dynamic_cast<soundengine::AudioEffect&>(*State().mixerInstance); }
};

TEST_F(BusPageTest, ASoundShowsItsConvertedFieldsAndItsFile) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    // rfind with position 0 that yields 0 is a prefix test, so the caption may go on after the
    // name.
    EXPECT_EQ(Page().caption->GetText().rfind(tr(std::string("Sound")) + ": Garden click", 0), 0u);
    EXPECT_TRUE(Page().path->IsVisible());
    EXPECT_EQ(Page().path->GetPath(), "sounds/click.flac") << "project-relative";
    EXPECT_TRUE(Page().outputBus->IsVisible());
    EXPECT_FALSE(Page().eq->IsVisible()) << "the Eq list is a bus's";
    EXPECT_FALSE(Page().randomPanel->IsVisible());

    // A bus without looping plays once, whatever its loops hold: its loops
    // 0 is endless only while it loops.
    struct Case {
        // The first four members are put into the live instance, and the last four are what the
        // controls have to show for them.
        float pitch, pan;
        bool looping;
        int32_t loops;
        int32_t pitchShown, panShown, loopCount;
        bool infinite;
    };
    // The spinners hold whole hundredths, so 1.5 shows as 150 and -0.25 as -25. Loops 0 cannot be
    // shown by a counter that starts at 1: it shows as 1, and the Infinite box carries the
    // meaning. Loops 5 shows as 5 with the box clear.
    for (const Case& c :
         {Case{1.5f, -0.25f, true, 0, 150, -25, 1, true}, Case{-0.3f, 1.0f, true, 5, -30, 100, 5, false},
          Case{0, 0, false, 0, 0, 0, 1, false}}) {
        State().busInstance->pitch = c.pitch;
        State().busInstance->pan = c.pan;
        State().busInstance->looping = c.looping;
        State().busInstance->loops = c.loops;
        // Copies the instance's fields into the controls. Nothing is applied here, so the loop
        // tests the display direction alone.
        State().updatePage();
        EXPECT_EQ(Page().pitch->GetValue(), c.pitchShown) << c.pitch;
        EXPECT_EQ(Page().pan->GetValue(), c.panShown) << c.pan;
        EXPECT_EQ(Page().looping->checked, c.looping) << c.loops;
        EXPECT_EQ(Page().loopCount->GetValue(), c.loopCount) << c.loops;
        EXPECT_EQ(Page().infinite->checked, c.infinite) << c.loops;
    }
}

TEST_F(BusPageTest, ASwitchWithoutValueTakesTheFirstListedOneWithOneApply) {
    // The value has to exist before the switch is selected, because the selection is what picks
    // the first listed one.
    TTesObjRef value = data->CreateObject(eValues, Bus("Garden strip"), xn::AudioBusValues, true);
    value.SetName(TUtf8String::FromCStr("Weather"));
    TTesObjRef switcher = data->CreateObject(eAudioBusses, data->GetGameObject(), xn::GameAudioContainerLinks, true);
    switcher.SetInt(xn::AudioBusType, soundengine::kSwitchBus, kSetAlways);
    // Taken after both objects are made, so the difference counts nothing but what the selection
    // itself records.
    const int32_t start = QueueIndex();
    Select(switcher);
    EXPECT_TRUE(Page().switchLink->IsVisible());
    EXPECT_FALSE(Page().looping->IsVisible()) << "a switch has no loop row";
    const auto& live = static_cast<const soundengine::SwitchBus&>(*State().busInstance);
    EXPECT_EQ(live.value, value);
    // An apply is two commands, the settings and the links. Had the page stored once for the value
    // and again for the rest, the index would stand at start + 4.
    EXPECT_EQ(QueueIndex(), start + 2) << "one apply";
    TObjectVector links;
    switcher.GetLinks(xn::AudioBusLinkedObjects, 0, links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], value);
    // The second selection finds the value already stored and must not write it again, or merely
    // clicking through objects would fill the undo history.
    Select(switcher);
    EXPECT_EQ(QueueIndex(), start + 2) << "a stored value is only shown";
    EXPECT_EQ(ComboBoxGetSelectedObject(*Page().switchLink), value);
}

TEST_F(BusPageTest, AGeneratorOfAGoneClassShowsTheEmptyItemAndABusTheEqListAgain) {
    TTesObjRef generator = data->CreateObject(eAudioBusses, data->GetGameObject(), xn::GameAudioContainerLinks, true);
    generator.SetInt(xn::AudioBusType, soundengine::kGeneratorBus, kSetAlways);
    // The stored class name matches no generator class, so the list has nothing to select and
    // falls back to its item 0, whose text is empty.
    StoreSettings(generator, "[{'type':'gen','src':'NoSuchClass'}]");
    Select(generator);
    EXPECT_TRUE(Page().generatorClass->IsVisible());
    EXPECT_FALSE(Page().eq->IsVisible());
    EXPECT_EQ(Page().generatorClass->GetSelection(), 0);
    EXPECT_EQ(Page().generatorClass->GetItem(0)->text, "");
    // The class list and the Eq list take turns in one cell. Selecting a bus has to hide the first
    // and bring back the second, not just show its own fields.
    Select(Bus("Garden strip"));
    EXPECT_FALSE(Page().generatorClass->IsVisible());
    EXPECT_TRUE(Page().eq->IsVisible()) << "the shared cell shows the Eq list";
}

TEST_F(BusPageTest, TheLoopCountAndTheCrossfadeTimeFollowTheirCheckBoxes) {
    struct Case {
        bool looping, infinite, enabled;
    };
    // The condition is asked directly and reads the boxes at the moment of the call, so no handler
    // or layout is needed. The count can be edited only while the bus loops and not endlessly.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        Page().looping->checked = c.looping;
        Page().infinite->checked = c.infinite;
        EXPECT_EQ(Page().loopCount->enabledWhen(), c.enabled) << c.looping << c.infinite;
    }
    for (bool on : {false, true}) {
        Page().crossfade->checked = on;
        EXPECT_EQ(Page().crossfadeTime->enabledWhen(), on);
    }
}

TEST_F(BusPageTest, ABuiltInVolumeBusShowsItsCaptionOnly) {
    const TTesObjRef strip = Bus("Garden strip");
    // The second name merely begins with the built-in one and still gets every field checked here,
    // so the name has to match as a whole and not by its prefix.
    for (const auto& [name, fields] : {std::pair{"eMusicVolume", false}, std::pair{"eMusicVolumeX", true}}) {
        Run("setName('" + strip.IdText().ToUtf8() + "','" + name + "')");
        // The same object is selected again after the rename, so that the page is filled according
        // to the new name.
        Select(strip);
        EXPECT_EQ(Page().caption->GetText(), tr(std::string("Bus")) + ": " + name);
        EXPECT_EQ(Page().fader->IsVisible(), fields) << name;
        EXPECT_EQ(Page().eq->IsVisible(), fields) << name;
        EXPECT_EQ(Page().newSend->IsVisible(), fields) << name;
    }
}

TEST_F(BusPageTest, TheEqListHoldsTheEqualizersInEitherQuoteStyle) {
    const TTesObjRef echo = Bus("Echo");
    const TTesObjRef strip = Bus("Garden strip");
    struct Case {
        // The double-quoted variant is escaped twice in C++, so the command text holds a backslash
        // before each quote and the stored settings hold plain double quotes.
        const char* settings;
        bool listed;
    };
    // Effect 9 is the Equalizer entry of the type list, so those two records put Echo into the
    // list. Effect 4 is a different type, and text that cannot be parsed must simply leave the bus
    // out.
    for (const Case& c : {Case{"[{'type':'effect','effect':9}]", true},
                          Case{"[{\\\"type\\\":\\\"effect\\\",\\\"effect\\\":9}]", true},
                          Case{"[{'type':'effect','effect':4}]", false}, Case{"not settings", false}}) {
        StoreSettings(echo, c.settings);
        // The strip is selected again after each change of Echo, so the list is checked as a
        // selection fills it.
        Select(strip);
        ASSERT_TRUE(Page().eq->IsVisible());
        ASSERT_GE(Page().eq->GetCount(), 1);
        EXPECT_EQ(Page().eq->GetItem(0)->text, tr(std::string("EmptyLink")));
        // Item 0 is the empty link, present in all four cases, hence a count of 2 with Echo listed
        // and 1 without.
        EXPECT_EQ(Page().eq->GetCount(), c.listed ? 2 : 1) << c.settings;
        if (c.listed) EXPECT_EQ(Page().eq->GetItem(1)->text, "Echo");
    }
}

TEST_F(BusPageTest, AChangeStoresTheConvertedFieldsWithTwoCommandsOfOneUndoStep) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    const std::string before = click.GetString(xn::AudioBusSettings).c_str();
    const std::string linksBefore = LinkedText(click);
    const int32_t start = QueueIndex();
    // The address is kept to prove later that the page did not answer its own write by building a
    // new instance, which would leave other pointers to the live bus dangling.
    const soundengine::AudioBus* live = State().busInstance.get();
    Page().pitch->SetValue(150);
    Page().pan->SetValue(-25);
    Page().looping->checked = true;
    Page().infinite->checked = true;
    // This 7 must have no effect, because Infinite is ticked. It would show up in the stored loops
    // if the count won over the box.
    Page().loopCount->SetValue(7);
    Page().fader->value = -6;
    State().applyPage(0);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "pitch"), 1.5);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "pan"), -0.25);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "volume"), -6);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "loops"), 0) << "Infinite stores 0 whatever the count";
    // Fatal on purpose: the lines below read the queue at start + 1 and start + 2, which exist
    // only if both commands were recorded.
    ASSERT_EQ(QueueIndex(), start + 2);
    TCommandQueue& queue = *CommandQueue();
    const std::string id = click.IdText().ToUtf8();
    const std::string first = queue.At(start + 1).ToUtf8();
    EXPECT_EQ(first.rfind("setValue(VAudioBusSettings,\"", 0), 0u) << first;
    EXPECT_NE(first.find("'pitch':1.5"), std::string::npos) << first;
    // The 5 counts the characters around the id at the end of the command: a double quote, a comma
    // and an apostrophe before it, an apostrophe and a bracket after it.
    EXPECT_EQ(first.substr(first.size() - id.size() - 5), "\",'" + id + "')");
    EXPECT_EQ(queue.CommandAt(size_t(start + 1))->Mark(), kMarkGroupStart);
    EXPECT_EQ(queue.At(start + 2).ToUtf8(), "setValue(VAudioBusLinkedObjects,{},'" + id + "')");
    // The start mark on the first command and the end mark on the second are what lets a single
    // undo take back both.
    EXPECT_EQ(queue.CommandAt(size_t(start + 2))->Mark(), kMarkGroupEnd);
    EXPECT_EQ(State().busInstance.get(), live) << "the page's own write keeps the instance";

    // One call has to move the index from start + 2 to start and restore settings and links
    // together. Otherwise the links could describe settings that are gone.
    ASSERT_TRUE(queue.Undo());
    DispatchLinkEvents();
    EXPECT_EQ(QueueIndex(), start);
    EXPECT_EQ(click.GetString(xn::AudioBusSettings).c_str(), before);
    EXPECT_EQ(LinkedText(click), linksBefore);
}

// Each control's edit is a step named after the control's label and the
// bus, and stores what it edited: Pan on a bus that does not loop leaves its
// loops as they were; ticking Looping, then Infinite, stores an endless
// loop. Typing into a field is one step up to Return.
TEST_F(BusPageTest, EachEditIsAStepNamedByItsControlThatStoresOnlyItself) {
    const TTesObjRef click = Bus("Garden click");
    // The record is written with loops 0 and looping off, the combination where a careless apply
    // of the whole page would turn the 0 into the displayed count of 1.
    StoreSettings(click, "[{'type':'sound','src':'tespath:sounds/click.flac','loops':0,'looping':false}]");
    Select(click);
    EXPECT_FALSE(Page().looping->checked);
    EXPECT_FALSE(Page().infinite->checked) << "a bus that does not loop shows no endless loop";
    const int32_t start = QueueIndex();
    Page().pan->RequestFocus();
    TypeOver(*Page().pan, "-40");
    Event enter(kEventKeyDown, nullptr);
    enter.key = kKeyEnter;
    // Return commits the typed text. The characters typed before it belong to the same step, so a
    // single undo further down is enough.
    Page().pan->ProcessEvent(&enter);
    // The value passes through a float, and -0.4 has no exact binary form, so the comparison is
    // made in float. -40 divided by 100 gives -0.4.
    EXPECT_FLOAT_EQ(float(StoredNumber(click, "pan")), -0.4f);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "loops"), 0) << "the loops stay as stored";
    // The caption is read from the first command of the step, the one at start + 1.
    const TCommand& opening = *CommandQueue()->CommandAt(size_t(start + 1));
    EXPECT_EQ(opening.CallerCaption(),
              SetValueCaption(wxString::FromStdString(tr("Pan")), ObjectCaption(click)));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(QueueIndex(), start) << "the typed number is one step";
    // Assigning checked does not notify anyone, so the change handlers are run by hand and the
    // link events delivered, as a real click would have it.
    const auto tick = [](CheckBox* box) {
        box->checked = true;
        for (const auto& handler : box->changeHandlers)
            handler(true);
        DispatchLinkEvents();
    };
    tick(Page().looping);
    // Stored loops 0 means endless once a bus loops. Ticking Looping alone must therefore store
    // the displayed count of 1, or the bus would become endless although Infinite is clear.
    EXPECT_DOUBLE_EQ(StoredNumber(click, "loops"), 1) << "looping as the count shows";
    tick(Page().infinite);
    const rapidjson::Document stored = Stored(click);
    EXPECT_TRUE(soundengine::JsonBool(stored[0], "looping"));
    EXPECT_DOUBLE_EQ(StoredNumber(click, "loops"), 0);
    // Refreshes the controls from the instance, so the boxes checked next reflect the saved state
    // and not what the test itself put into them.
    State().updatePage();
    EXPECT_TRUE(Page().looping->checked && Page().infinite->checked) << "shown as saved";
}

TEST_F(BusPageTest, TheRandomFieldsAreStoredInSecondsAndSemitones) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    // Swaps the sound's live instance for a random container while the sound stays selected. The
    // apply goes by the instance's type, so it reads the random controls, and the cast below is
    // valid for the same reason.
    State().busInstance = std::make_unique<soundengine::RandomBus>();
    Page().playMode->SetSelection(1);
    Page().stepMode->SetSelection(1);
    Page().continuousType->SetSelection(3);
    Page().continuousDelay->SetValue(2500);
    Page().initialDelay->SetValue(40);
    Page().delayJitter->SetValue(500);
    Page().pitchRandomization->SetValue(250);
    Page().volumeRandomization->SetValue(6);
    Page().dontRepeat->SetValue(2);
    State().applyPage(0);
    const auto& random = static_cast<const soundengine::RandomBus&>(*State().busInstance);
    // Item 1 of the play mode clears random, while item 1 of the step mode sets continuous.
    EXPECT_FALSE(random.random);
    EXPECT_TRUE(random.continuous);
    EXPECT_EQ(random.ctype, 3);
    // Times are edited in milliseconds and stored in seconds: 2500 becomes 2.5, 40 becomes 0.04
    // and 500 becomes 0.5. Pitch is edited in hundredths of a semitone, so 250 becomes 2.5, while
    // the volume's 6 goes through unchanged.
    EXPECT_DOUBLE_EQ(random.cdelay, 2.5);
    EXPECT_DOUBLE_EQ(random.delay, 0.04);
    EXPECT_DOUBLE_EQ(random.jitter, 0.5);
    EXPECT_DOUBLE_EQ(random.pitchr, 2.5);
    EXPECT_DOUBLE_EQ(random.volr, 6);
    EXPECT_EQ(random.dontrp, 2);
    EXPECT_DOUBLE_EQ(StoredNumber(click, "cdelay"), 2.5);
}

TEST_F(BusPageTest, ABackslashInTheSettingsArrivesUnchanged) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    auto& source = static_cast<soundengine::AudioSourceBus&>(*State().busInstance);
    // Holds an apostrophe, spaces and a backslash. The first and the last have a meaning in the
    // quoted command or in the settings text, so a missing level of escaping would end a string
    // early or swallow a character.
    const std::string odd = "sounds/it's a \\ click.flac";
    source.path = odd;
    // Instance and control get the same path, so the apply sees no new file. With a path in the
    // control alone it would also rename the sound.
    Page().path->SetPath(odd);
    const std::string name = click.GetName().c_str();
    State().applyPage(0);
    EXPECT_EQ(click.GetName().c_str(), name) << "the same file renames nothing";
    const rapidjson::Document document = Stored(click);
    ASSERT_TRUE(document.IsArray() && !document.Empty());
    // Reads the path back through the parser, which tests the escaping and the unescaping as a
    // pair. The stored form puts tespath: in front of the project-relative path.
    EXPECT_EQ(soundengine::JsonString(document[0], "src"), "tespath:" + odd);
}

TEST_F(BusPageTest, ANewFileRenamesTheSoundInsideTheUndoStep) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    const std::string before = click.GetString(xn::AudioBusSettings).c_str();
    const int32_t start = QueueIndex();
    Page().path->SetPath("sounds/door.ogg");
    State().applyPage(0);
    // The name is the file name without folder and extension: sounds/door.ogg gives door.
    EXPECT_EQ(std::string(click.GetName().c_str()), "door");
    EXPECT_EQ(soundengine::JsonString(Stored(click)[0], "src"), "tespath:sounds/door.ogg");
    TCommandQueue& queue = *CommandQueue();
    // A rename adds one command in front of the usual two, so the step is name, settings, links.
    ASSERT_EQ(QueueIndex(), start + 3);
    EXPECT_EQ(queue.At(start + 1).ToUtf8(), "setName('" + click.IdText().ToUtf8() + "',\"door\")");
    // The group has to open at the rename and close at the links. If it opened at the settings,
    // one undo would restore the file but leave the new name.
    EXPECT_EQ(queue.CommandAt(size_t(start + 1))->Mark(), kMarkGroupStart);
    EXPECT_EQ(queue.CommandAt(size_t(start + 3))->Mark(), kMarkGroupEnd);
    ASSERT_TRUE(queue.Undo());
    DispatchLinkEvents();
    EXPECT_EQ(QueueIndex(), start);
    EXPECT_EQ(std::string(click.GetName().c_str()), "Garden click");
    EXPECT_EQ(click.GetString(xn::AudioBusSettings).c_str(), before);
    ASSERT_TRUE(queue.Redo());
    DispatchLinkEvents();
    EXPECT_EQ(QueueIndex(), start + 3) << "redo replays the whole step";
    EXPECT_EQ(std::string(click.GetName().c_str()), "door");
}

TEST_F(BusPageTest, ChoosingAnEqualizerLinksItAndEmptyLinkDropsItFromBoth) {
    const TTesObjRef echo = Bus("Echo");
    const TTesObjRef strip = Bus("Garden strip");
    // Turns Echo into an equalizer first, because the strip's list offers no other kind of effect.
    StoreSettings(echo, "[{'type':'effect','effect':9}]");
    Select(strip);
    ASSERT_EQ(Page().eq->GetCount(), 2);
    Page().eq->Select(1);
    EXPECT_EQ(State().mixerInstance->eqEffect, echo);
    rapidjson::Document document = Stored(strip);
    ASSERT_TRUE(document.IsArray() && !document.Empty());
    // The choice is stored twice, as an eq member in the settings and as a link of the object. The
    // checks cover both, since dropping it later must clear both.
    ASSERT_TRUE(soundengine::Has(document[0], "eq"));
    EXPECT_NE(LinkedText(strip).find(FormatIdPairUtf8(echo.GetRef())), std::string::npos);
    // Going to another object and back forces the page to be filled from the stored text, so the
    // selection checked next cannot be a leftover of the click.
    Select(Bus("Garden click"));
    Select(strip);
    EXPECT_EQ(Page().eq->GetSelection(), 1) << "the stored link is shown";
    // The send to Echo keeps one link; the equaliser goes.
    Page().eq->Select(0);
    EXPECT_TRUE(State().mixerInstance->eqEffect.IsEmpty());
    document = Stored(strip);
    EXPECT_FALSE(soundengine::Has(document[0], "eq"));
    EXPECT_EQ(LinkedText(strip), FormatIdPairUtf8(echo.GetRef())) << "only the send's link is left";
}

TEST_F(BusPageTest, NothingIsRecordedWithoutASelection) {
    const int32_t start = QueueIndex();
    State().applyPage(0);
    EXPECT_EQ(QueueIndex(), start);
}

TEST_F(BusPageTest, AFailedCommandIsLoggedTheNextRunsAndTheStepStaysItsOwn) {
    const TTesObjRef click = Bus("Garden click");
    const std::string id = click.IdText().ToUtf8();
    // An earlier step that a wrongly grouped later one would take with it.
    Run("setName('" + id + "','first')");
    const int32_t start = QueueIndex();
    // The first command names an empty reference and must fail, the second must still run. The
    // result counts the recorded commands, hence 1 and not 2.
    const int32_t recorded = RunCommandGroup(
        {TEditCommand::SetName(TTesObjRef(), L"lost"), TEditCommand::SetName(click, L"second")}, wxString());
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(std::string(click.GetName().c_str()), "second");
    EXPECT_NE(log.Text().find("setName('(-1,-1)',\"lost\")"), std::string::npos) << "the failure is logged";
    // The failed command would have opened the group. The one that did run has to form a step by
    // itself, so undo stops at start and the name is back to first.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(QueueIndex(), start) << "one undo takes back only the command that ran";
    EXPECT_EQ(std::string(click.GetName().c_str()), "first");
}

TEST_F(BusPageTest, ANewEchoShowsAndHoldsItsDefaultsAndStoresThemWithTheNextApply) {
    const TTesObjRef echo = Bus("Echo");
    Select(echo);
    EXPECT_TRUE(Page().effectType->IsVisible());
    EXPECT_EQ(Page().effectType->GetSelection(), 4);
    EXPECT_FALSE(Page().fader->IsVisible());
    const std::vector<Knob*> knobs = Knobs();
    EXPECT_EQ(Captions(knobs), (std::vector<std::string>{"Delay", "LRDelay", "Damping", "Feedback", "Spread"}));
    // Pairs of parameter id and value, in the order of the knobs. The whole list is compared
    // below, so ids, values and order all have to agree.
    const std::vector<std::pair<int32_t, float>> defaults = {{38, 0.1f}, {39, 0.1f}, {40, 0.5f}, {41, 0.5f},
                                                             {42, -1.0f}};
    ASSERT_EQ(knobs.size(), defaults.size());
    for (size_t i = 0; i < knobs.size(); ++i)
        EXPECT_FLOAT_EQ(float(knobs[i]->value), defaults[i].second) << knobs[i]->caption;
    EXPECT_EQ(Effect().parameters, defaults) << "held before any knob moved";
    // The limit is a float widened to double. The plain literal 0.207 differs from it by more than
    // this comparison allows.
    EXPECT_DOUBLE_EQ(knobs[0]->maxValue, double(0.207f));
    State().applyPage(0);
    const rapidjson::Document document = Stored(echo);
    ASSERT_TRUE(document.IsArray() && !document.Empty() && soundengine::Has(document[0], "settings"));
    EXPECT_EQ(document[0]["settings"].MemberCount(), 5u);
    // The settings object is keyed by the parameter id written as text. The small tolerance is for
    // the way from float to text and back.
    EXPECT_NEAR(soundengine::JsonNumber(document[0]["settings"], "42"), -1, 1e-6);
}

TEST_F(BusPageTest, TheEffectTypeChoosesTheKnobsAndStartsFromItsDefaults) {
    const TTesObjRef echo = Bus("Echo");
    Select(echo);
    const std::vector<std::string> extra = {"GainLF", "LFRatio", "HFRef", "LFRef"};
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    std::vector<std::string> labels;
    // Selecting an item runs the page's handlers, so the kind changes, the old parameters are
    // replaced and the knobs are built anew. Each selection in this test therefore needs a fresh
    // list of knobs.
    Page().effectType->Select(0);
    EXPECT_EQ(Effect().kind, 0);
    std::vector<Knob*> knobs = Knobs(&labels);
    EXPECT_EQ(knobs.size(), 13u) << "the reverb set";
    for (const std::string& caption : extra)
        EXPECT_FALSE(has(Captions(knobs), caption)) << caption;
    EXPECT_FALSE(has(labels, "Echo"));
    for (const auto& parameter : Effect().parameters)
        EXPECT_LT(parameter.first, 28) << "the echo's parameters went";
    // The reverb holds 27 parameters although the page shows 13 knobs for it. The count of knobs
    // says nothing about the count of stored values.
    EXPECT_EQ(Effect().parameters.size(), 27u) << "a new reverb starts from the first preset";
    EXPECT_TRUE(Page().presets->IsVisible());
    Page().effectType->Select(1);
    knobs = Knobs(&labels);
    // Ids 0 to 14 are 15 knobs and ids 21 to 26 are another 6, which makes 21.
    EXPECT_EQ(knobs.size(), 21u) << "the EAX reverb set: ids 0 to 14 and 21 to 26";
    for (const std::string& caption : extra)
        EXPECT_TRUE(has(Captions(knobs), caption)) << caption;
    for (const char* heading : {"Reflections", "LateReverb", "Echo", "Modulation"})
        EXPECT_TRUE(has(labels, heading)) << heading;
    Page().effectType->Select(2);
    EXPECT_EQ(Effect().parameters.size(), 5u) << "the chorus's own five, the reverb's gone";
    for (const auto& parameter : Effect().parameters)
        EXPECT_GE(parameter.first, 28);
    Page().effectType->Select(8);
    EXPECT_TRUE(Knobs().empty()) << "a compressor has no knobs";
    EXPECT_TRUE(Effect().parameters.empty());
    EXPECT_FALSE(Page().presets->IsVisible());
    // An effect without parameters still has to store its type, or the next selection would bring
    // back the former one.
    EXPECT_EQ(soundengine::JsonNumber(Stored(echo)[0], "effect"), 8);
}

TEST_F(BusPageTest, ANewReverbTakesTheFirstPresetInOneApplyAndAPresetKeepsOtherIds) {
    const size_t presets = ReverbPresets().size();
    // A repeated call must add nothing, as the two lists are matched by index and the selection in
    // the preset box is an index into them.
    FillReverbPresets();
    EXPECT_EQ(ReverbPresets().size(), presets) << "filled once per process";
    EXPECT_EQ(ReverbPresetNames().size(), presets);
    ASSERT_EQ(presets, 113u);
    EXPECT_EQ(ReverbPresetNames()[0], "GENERIC");
    EXPECT_EQ(ReverbPresetNames()[26], "CASTLE_SMALLROOM");
    EXPECT_EQ(ReverbPresetNames()[112], "SMALLWATERROOM");
    TTesObjRef reverb = data->CreateObject(eAudioBusses, data->GetGameObject(), xn::GameAudioMixLinks, true);
    reverb.SetInt(xn::AudioBusType, 6, kSetAlways);
    StoreSettings(reverb, "[{'type':'effect','effect':0}]");
    const int32_t start = QueueIndex();
    Select(reverb);
    // Selecting a reverb without stored parameters applies the first preset, and the 27 values
    // have to arrive in one step of two commands, not in a step per value.
    EXPECT_EQ(QueueIndex(), start + 2) << "one apply";
    ASSERT_EQ(Effect().parameters.size(), 27u);
    EXPECT_FLOAT_EQ(GetEffectParam(&Effect(), 12, 0), 1.0f) << "the HF limit";
    EXPECT_FLOAT_EQ(GetEffectParam(&Effect(), 2, 0), 0.3162f);
    EXPECT_EQ(Stored(reverb)[0]["settings"].MemberCount(), 27u);
    EXPECT_EQ(Page().presets->GetCount(), int32_t(presets));
    EXPECT_EQ(Knobs().size(), 13u);
    // Id 38 is not among the preset's ids, so this adds a 28th record. Id 2 on the next line is,
    // so there an existing record is overwritten and the count stays.
    SetEffectParam(&Effect(), 38, 0.2f);
    SetEffectParam(&Effect(), 2, 0.5f);
    Page().presets->Select(1);
    // 27 preset ids plus the foreign id 38 make 28. Appending the preset instead of replacing by
    // id would give 55.
    EXPECT_EQ(Effect().parameters.size(), 28u) << "the preset's entries are replaced, not added";
    EXPECT_FLOAT_EQ(GetEffectParam(&Effect(), 2, 0), ReverbPresets()[1].gain);
    EXPECT_FLOAT_EQ(GetEffectParam(&Effect(), 4, 0), ReverbPresets()[1].decayTime);
    // Shows that the two presets differ in decay time. Without this, the check above could pass
    // even if the first preset were still in force.
    EXPECT_NE(ReverbPresets()[1].decayTime, ReverbPresets()[0].decayTime);
    EXPECT_FLOAT_EQ(GetEffectParam(&Effect(), 38, 0), 0.2f) << "an id no preset field uses stays";
    Select(Bus("Garden strip"));
    const int32_t before = QueueIndex();
    ApplyReverbPreset(State(), 0);
    EXPECT_EQ(QueueIndex(), before + 2) << "a bus that is no effect still stores and rebuilds";
}

TEST_F(BusPageTest, AKnobMoveChangesEveryRecordOfItsIdAndStores) {
    const TTesObjRef echo = Bus("Echo");
    Select(echo);
    // Id 38 is listed twice with different values, to tell a lookup, which takes the first match,
    // from a write, which has to reach all matches.
    Effect().parameters = {{38, 0.2f}, {40, 0.3f}, {38, 0.15f}};
    State().updatePage();
    std::vector<Knob*> knobs = Knobs();
    ASSERT_FALSE(knobs.empty());
    EXPECT_FLOAT_EQ(float(knobs[0]->value), 0.2f) << "the first record shows";
    for (const auto& changed : knobs[0]->onChange)
        changed(0.05);
    // Records 0 and 2 both become 0.05. If the second kept its 0.15, the stored settings and the
    // displayed knob could disagree, since a key can carry one value only.
    EXPECT_FLOAT_EQ(Effect().parameters[0].second, 0.05f);
    EXPECT_FLOAT_EQ(Effect().parameters[2].second, 0.05f);
    EXPECT_NEAR(soundengine::JsonNumber(Stored(echo)[0]["settings"], "38"), 0.05, 1e-6);
    // A null effect is allowed on both sides: the write does nothing and the read hands back the
    // default it was given.
    SetEffectParam(nullptr, 38, 1);
    EXPECT_FLOAT_EQ(GetEffectParam(nullptr, 38, 0.7f), 0.7f) << "no effect: the default";
}

TEST_F(BusPageTest, BlendTrackRowsAreNumberedInOrderAndARemovalRebuildsThem) {
    // The new tracks take the first listed value, so one has to exist before the button is
    // clicked.
    NewValue("Wind", 0, 1, 0.5f);
    const TTesObjRef mix = NewContainer(soundengine::kMixBus);
    Select(mix);
    EXPECT_TRUE(Page().newBlendTrack->IsVisible());
    EXPECT_FALSE(Page().newSend->IsVisible());
    const int32_t start = QueueIndex();
    for (int i = 0; i < 2; ++i)
        for (const auto& clicked : Page().newBlendTrack->clickHandlers)
            clicked();
    auto& live = static_cast<soundengine::MixBus&>(*State().busInstance);
    ASSERT_EQ(live.blendTracks.size(), 2u);
    // Two clicks with one apply each, and two commands per apply, make 4.
    EXPECT_EQ(QueueIndex(), start + 4) << "each new track is stored";
    std::vector<MixTracksEditor*> rows = Rows<MixTracksEditor>(*Page().blendTracks);
    ASSERT_EQ(rows.size(), 2u);
    // The row points straight at the element in the vector. Adding or erasing a track can move the
    // elements, which is why the rows have to be rebuilt after every such change.
    EXPECT_EQ(rows[1]->GetMover()->track, &live.blendTracks[1]);
    EXPECT_FALSE(live.blendTracks[0].value.IsEmpty()) << "a new track reads the first value";
    // Marks the second track, so that the survivor can be recognised after the first is removed.
    live.blendTracks[1].minimum = 0.25f;
    Click(*rows[0]->GetRemoveButton());
    ASSERT_EQ(live.blendTracks.size(), 1u);
    EXPECT_FLOAT_EQ(live.blendTracks[0].minimum, 0.25f) << "the former second track";
    rows.clear();
    for (MixTracksEditor* row : Rows<MixTracksEditor>(*Page().blendTracks))
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u) << "rebuilt";
    // The rebuilt row has to point at slot 0, where the former second track now lives. Its old
    // slot 1 no longer exists.
    EXPECT_EQ(rows[0]->GetMover()->track, &live.blendTracks[0]);
}

TEST_F(BusPageTest, ANewSendGoesToABusOnlyAndTargetsTheFirstEffect) {
    Select(NewContainer(soundengine::kMixBus));
    const int32_t start = QueueIndex();
    // The button is hidden for a container, but its handlers are called all the same. The handler
    // itself has to refuse.
    for (const auto& clicked : Page().newSend->clickHandlers)
        clicked();
    EXPECT_EQ(QueueIndex(), start) << "a container has no sends";
    const TTesObjRef strip = Bus("Garden strip");
    Select(strip);
    // The demo's strip already has one send, so the new one lands at index 1.
    ASSERT_EQ(Rows<SendsEditor>(*Page().sends).size(), 1u) << "the demo's send";
    for (const auto& clicked : Page().newSend->clickHandlers)
        clicked();
    ASSERT_EQ(State().mixerInstance->sends.size(), 2u);
    EXPECT_EQ(State().mixerInstance->sends[1].target, Bus("Echo"));
    EXPECT_EQ(Rows<SendsEditor>(*Page().sends).size(), 2u);
    const rapidjson::Document document = Stored(strip);
    EXPECT_EQ(document[0]["send"].Size(), 2u);
}

TEST_F(BusPageTest, APreviewStopsTheLastOnePlaysABusWithTheLastContainerAndStopEmptiesTheGrid) {
    // The transport's third button can be used only while a preview runs, and its condition is
    // asked directly here. The second button starts a preview.
    Bitmap& pause = *Page().transport[2];
    EXPECT_FALSE(pause.enableCondition()) << "nothing plays";
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    Click(*Page().transport[1]);
    const soundengine::BusVoice* first = Page().waveform->previewVoice;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Plays(first));
    EXPECT_TRUE(pause.enableCondition());
    soundengine::BusVoice* second = StartPreview(Page(), State(), 0);
    // The new voice may take the freed one's address: the count tells.
    EXPECT_EQ(PlayingVoices(), 1u) << "a new start stops the old";
    EXPECT_TRUE(Plays(second));
    // A bus makes no sound of its own. The preview takes the container selected last, the click,
    // as its root and sends it through the strip, which is checked below by the mixer and the
    // root's kind.
    Select(Bus("Garden strip"));
    soundengine::BusVoice* through = StartPreview(Page(), State(), 0);
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(through->mixer, State().mixerInstance.get()) << "the last container through the bus";
    ASSERT_NE(through->Root(), nullptr);
    EXPECT_EQ(through->Root()->kind, soundengine::kSourceBus);
    Click(pause);
    // The voice may be destroyed by now, which is fine here because the pointer is compared and
    // not followed.
    EXPECT_FALSE(Plays(through));
    EXPECT_FALSE(pause.enableCondition());
}

TEST_F(BusPageTest, APreviewCanStartPartWayIn) {
    // Project paths are read from the project's folder, as the editor runs.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::string(TES_SOURCE_DIR) + "/data/demo");
    // Puts the working directory back in its destructor, so that it is restored even when a fatal
    // assertion leaves the test early. Otherwise later tests would resolve their paths from the
    // wrong folder.
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{before};
    Select(NewContainer(soundengine::kSourceBus, "[{'type':'sound','src':'tespath:sounds/garden.ogg'}]"));
    soundengine::BusVoice* voice = StartPreview(Page(), State(), 1500);
    ASSERT_NE(voice, nullptr);
    auto* source = dynamic_cast<soundengine::AudioSourceBus*>(voice->Root());
    ASSERT_TRUE(source != nullptr && source->decoder != nullptr);
    // Positions are in milliseconds. The margin of 50 is there because a decoder need not stand at
    // exactly the requested 1500.
    EXPECT_NEAR(source->decoder->GetPosition(), 1500, 50);
}

TEST_F(BusPageTest, EachReadValueGetsOneScaledRowThatReachesThePlayingGraph) {
    const TTesObjRef wind = NewValue("Wind", 0, 1, 0.5f);
    const TTesObjRef rain = NewValue("Rain", 0, 50, 20);
    const TTesObjRef mix = NewContainer(soundengine::kMixBus);
    Select(mix);
    auto& live = static_cast<soundengine::MixBus&>(*State().busInstance);
    // The wind value is read by tracks 0 and 2, and rain by track 1 and by a child container. Four
    // readers of two values have to yield two rows, in the order in which the values are first
    // met.
    live.blendTracks.resize(3);
    live.blendTracks[0].value = wind;
    live.blendTracks[1].value = rain;
    live.blendTracks[2].value = wind;
    auto child = std::make_unique<soundengine::MixBus>();
    child->blendTracks.resize(1);
    child->blendTracks[0].value = rain;
    live.AddChild(std::move(child));
    soundengine::BusVoice* voice = StartPreview(Page(), State(), 0);
    ASSERT_NE(voice, nullptr);
    const std::vector<Spinner*> spinners = ValueSpinners();
    ASSERT_EQ(spinners.size(), 2u) << "one row per value";
    // A range of 0 to 1 would leave a whole-number spinner just two positions, so it is scaled by
    // 100: the range becomes 0 to 100, 0.5 becomes 50, and two decimals make it read 0.5. The
    // range of 0 to 50 stays unscaled.
    EXPECT_EQ(spinners[0]->GetMinimum(), 0);
    EXPECT_EQ(spinners[0]->GetMaximum(), 100);
    EXPECT_EQ(spinners[0]->GetValue(), 50);
    EXPECT_EQ(spinners[0]->GetDecimals(), 2) << "shows 0.5";
    EXPECT_EQ(spinners[1]->GetMaximum(), 50);
    EXPECT_EQ(spinners[1]->GetDecimals(), 0);
    // Passes a spinner value, so 25 on the scaled row has to arrive as 0.25 in the tracks.
    for (const auto& handler : spinners[0]->valueHandlers)
        handler(25);
    // The voice plays a graph of its own, so the effect of a row is looked up from the voice's
    // root and not in the page's instance.
    auto& playing = static_cast<soundengine::MixBus&>(*voice->Root());
    EXPECT_FLOAT_EQ(playing.blendTracks[0].currentValue, 0.25f);
    EXPECT_FLOAT_EQ(playing.blendTracks[2].currentValue, 0.25f) << "both tracks of the value";
    for (const auto& handler : spinners[1]->valueHandlers)
        handler(30);
    auto& inner = static_cast<soundengine::MixBus&>(*playing.children[0]);
    EXPECT_FLOAT_EQ(inner.blendTracks[0].currentValue, 30) << "a child's value follows too";
    StopPreview(Page());
    EXPECT_TRUE(ValueSpinners().empty());
}

TEST_F(BusPageTest, ASyncMarkersValueGetsAnUnscaledRowThatSetsItInThePreview) {
    const TTesObjRef level = NewValue("Level", 0, 5, 2);
    Select(NewContainer(soundengine::kSyncBus));
    auto& sync = static_cast<soundengine::SyncBus&>(*State().busInstance);
    sync.markers.resize(1);
    // A jump marker reads a value as well, so it must get a row although no blend track exists.
    sync.markers[0].typ = soundengine::SyncMarker::kJump;
    sync.markers[0].value = level;
    soundengine::BusVoice* voice = StartPreview(Page(), State(), 0);
    ASSERT_NE(voice, nullptr);
    const std::vector<Spinner*> spinners = ValueSpinners();
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_EQ(spinners[0]->GetMaximum(), 5);
    EXPECT_EQ(spinners[0]->GetDecimals(), 0);
    for (const auto& handler : spinners[0]->valueHandlers)
        handler(4);
    // The marker keeps a whole number, and the row's 4 arrives as 4. A scale of 100, as for blend
    // tracks, would have no place here.
    EXPECT_EQ(static_cast<soundengine::SyncBus&>(*voice->Root()).markers[0].v, 4);
    EXPECT_EQ(sync.markers[0].v, 0) << "the page's own instance is not the playing one";
}

TEST_F(BusPageTest, TheStripSpinnersActOnThePlayingVoiceAndStoreAfterItEnds) {
    const TTesObjRef click = Bus("Garden click");
    Select(click);
    soundengine::BusVoice* voice = StartPreview(Page(), State(), 0);
    ASSERT_NE(voice, nullptr);
    struct Case {
        Spinner* spinner;
        int32_t value;
        // A pointer to a member lets one loop check a different field of the playing bus for each
        // spinner.
        float soundengine::AudioBus::*field;
        float expected;
    };
    // Pan and pitch are divided by 100, so -50 gives -0.5 and 250 gives 2.5. The two filter values
    // are taken as they are.
    for (const Case& c : {Case{Page().pan, -50, &soundengine::AudioBus::pan, -0.5f},
                          Case{Page().lpf, 30, &soundengine::AudioBus::lpf, 30},
                          Case{Page().hpf, 20, &soundengine::AudioBus::hpf, 20},
                          Case{Page().pitch, 250, &soundengine::AudioBus::pitch, 2.5f}}) {
        c.spinner->SetValue(c.value);
        for (const auto& handler : c.spinner->valueHandlers)
            handler(c.value);
        EXPECT_FLOAT_EQ(voice->Root()->*c.field, c.expected);
    }
    EXPECT_DOUBLE_EQ(StoredNumber(click, "pitch"), 2.5) << "stored as well";
    // From here on the voice pointer must not be used. The spinner's handler has to cope with no
    // voice playing and still store the 10 as 0.1.
    StopAudioPreviews();
    Page().pan->SetValue(10);
    for (const auto& handler : Page().pan->valueHandlers)
        handler(10);
    EXPECT_FLOAT_EQ(float(StoredNumber(click, "pan")), 0.1f);
}

std::vector<std::string> Texts(const ComboBox& box) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < box.GetCount(); ++i)
        texts.push_back(box.GetItem(i)->text);
    return texts;
}

TEST_F(BusPageTest, AMixerAutomationOffersTheSendsAndNoTargetAndTakesTheFirstValue) {
    const TTesObjRef wind = NewValue("Wind", 0, 1, 0.5f);
    const TTesObjRef strip = Bus("Garden strip");
    Select(strip);
    const int32_t start = QueueIndex();
    for (const auto& clicked : Page().newAutomation->clickHandlers)
        clicked();
    const std::vector<AutomationEditor*> rows = Rows<AutomationEditor>(*Page().automations);
    ASSERT_EQ(rows.size(), 1u);
    AutomationEditor& row = *rows[0];
    // Five fixed names, then Send 1 to 4 and ScaleSource 1 to 4, 13 items in all. The order is
    // part of the check, because a row's parameter is stored by its index in this list.
    std::vector<std::string> expected = {tr(std::string("Volume")), tr(std::string("Pan")), tr(std::string("Pitch")),
                                         tr(std::string("LPF")), tr(std::string("HPF"))};
    for (const char* word : {"Send", "ScaleSource"})
        for (int i = 1; i <= 4; ++i)
            expected.push_back(tr(std::string(word)) + " " + std::to_string(i));
    EXPECT_EQ(Texts(*row.GetParameterBox()), expected);
    EXPECT_FALSE(row.GetTargetBox()->IsVisible());
    EXPECT_FALSE(row.GetTargetLabel()->IsVisible());
    ASSERT_EQ(State().mixerInstance->automations.size(), 1u);
    const soundengine::AutomationRecord& automation = State().mixerInstance->automations[0];
    EXPECT_EQ(automation.tid, 0);
    EXPECT_EQ(automation.value, wind) << "the first listed value";
    EXPECT_EQ(automation.curve.keys, std::vector<float>{0}) << "an empty curve gets one point";
    EXPECT_EQ(automation.c, (std::vector<float>{0, 0}));
    // If the row stored by itself on taking the value, and the button again afterwards, the index
    // would be start + 4 and the user would have to undo twice.
    EXPECT_EQ(QueueIndex(), start + 2) << "the value is taken before the row stores; the button stores once";
    EXPECT_EQ(Stored(strip)[0]["auto"].Size(), 1u);
}

TEST_F(BusPageTest, ASyncAutomationOffersEveryLaneUpToTheLastUsedOne) {
    Select(NewContainer(soundengine::kSyncBus));
    auto& sync = static_cast<soundengine::SyncBus&>(*State().busInstance);
    sync.tracks.resize(2);
    // Lanes count from 0 but are shown from 1. Lanes 0 and 2 in use give Track 1 to Track 3,
    // including the empty one between them, after the item for the container itself.
    sync.tracks[0].t = 0;
    sync.tracks[1].t = 2;
    sync.automations.emplace_back();
    State().updatePage();
    const std::vector<AutomationEditor*> rows = Rows<AutomationEditor>(*Page().automations);
    ASSERT_EQ(rows.size(), 1u);
    const std::string track = tr(std::string("Track"));
    EXPECT_EQ(Texts(*rows[0]->GetTargetBox()), (std::vector<std::string>{tr(std::string("#<self>")), track + " 1",
                                                                          track + " 2", track + " 3"}));
    EXPECT_EQ(rows[0]->GetParameterBox()->GetCount(), 4);
    EXPECT_TRUE(Page().newAutomation->IsVisible());
}

TEST_F(BusPageTest, TheMappingAndTheParameterShapeTheCurveEditor) {
    Select(NewContainer(soundengine::kMixBus));
    for (const auto& clicked : Page().newAutomation->clickHandlers)
        clicked();
    // The row is fetched after the click that creates it, and at() throws if it is missing instead
    // of reading past the end.
    AutomationEditor& row = *Rows<AutomationEditor>(*Page().automations).at(0);
    const float scale = UiScale();
    // Another mapping than the curve hides the editor, and the row has to shrink with it, or a gap
    // would stay in the list. Going back to item 0 must undo both.
    row.GetTypeBox()->Select(1);
    EXPECT_FALSE(row.GetCurveEditor()->IsVisible());
    // The height constants are unscaled, so they are multiplied by the interface scale before the
    // comparison.
    EXPECT_FLOAT_EQ(row.GetMinSize().height, AutomationEditor::kPlainHeight * scale);
    row.GetTypeBox()->Select(0);
    EXPECT_TRUE(row.GetCurveEditor()->IsVisible());
    EXPECT_FLOAT_EQ(row.GetMinSize().height, AutomationEditor::kCurveHeight * scale);
    FloatCurveEditor& curve = *row.GetCurveEditor();
    row.GetParameterBox()->Select(2);
    EXPECT_EQ(row.GetAutomation()->t, 2);
    // The pitch curve's spinner counts in tenths, so -12 needs a minimum of -120 or lower. A
    // narrower range would clamp the value on display.
    EXPECT_LE(curve.valueSpinner->GetMinimum(), -120) << "a pitch of -12 can be shown";
    curve.valueSpinner->SetValue(-120);
    EXPECT_EQ(curve.valueSpinner->GetValue(), -120);
    row.GetParameterBox()->Select(6);
    // Comparing the six settings as one vector prints them all when any of them is off.
    EXPECT_EQ((std::vector<float>{curve.scale, curve.maximum, curve.minimum, curve.span, curve.bottom, curve.gridStep}),
              (std::vector<float>{1000, 10000, 0, 10000, 0, 2000}));
}

TEST_F(BusPageTest, AnAutomationRowOutsideAPageChangesWithoutAPane) {
    soundengine::AudioMixer mixer;
    mixer.automations.emplace_back();
    auto* row = new AutomationEditor;
    root->AddChild(row);
    int told = 0;
    // Binds the row to a mixer that belongs to no page and to an empty object. A change then has
    // to alter the record and tell its listeners without relying on a surrounding pane.
    row->SetupMixer(&mixer, TTesObjRef(), 0);
    row->onChange.push_back([&](int32_t) { ++told; });
    row->GetTypeBox()->Select(2);
    EXPECT_EQ(mixer.automations[0].m, 2);
    EXPECT_EQ(told, 1);
}

TEST_F(BusPageTest, RemovingTheSecondOfThreeAutomationsRenumbersTheThird) {
    Select(NewContainer(soundengine::kMixBus));
    auto& mix = static_cast<soundengine::MixBus&>(*State().busInstance);
    mix.automations.resize(3);
    // Marks the third automation so that it can be recognised in slot 1 after the removal.
    mix.automations[2].t = 4;
    State().updatePage();
    std::vector<AutomationEditor*> rows = Rows<AutomationEditor>(*Page().automations);
    ASSERT_EQ(rows.size(), 3u);
    Click(*rows[1]->GetRemoveButton());
    rows = Rows<AutomationEditor>(*Page().automations);
    ASSERT_EQ(rows.size(), 2u);
    // The index a row holds has to follow the shift. A third row that still pointed at slot 2
    // would edit past the end of the shortened vector.
    EXPECT_EQ(rows[1]->GetAutomation(), &mix.automations[1]);
    EXPECT_EQ(mix.automations[1].t, 4) << "the former third";
}

TEST_F(BusPageTest, WithAVoicePlayingTheRunningEffectFollowsAKnob) {
    soundengine::AudioEffect effect;
    effect.kind = 4;
    effect.Apply();
    // Reads the echo delay out of the mixer's own effect object, not from the parameter list. The
    // result is -1 if the mixer knows no such effect.
    const auto running = [&effect] {
        float value = -1;
        if (ALeffect* live = Mixer().effects.Find(effect.effect)) live->GetParamf(AL_ECHO_DELAY, &value);
        return value;
    };
    const float before = running();
    SetEffectParam(&effect, 38, 0.15f);
    // With no voice running the mixer keeps its old value, and the new one is found only at the
    // end of the parameter list.
    EXPECT_FLOAT_EQ(running(), before) << "nothing plays: only the list changes";
    EXPECT_FLOAT_EQ(effect.parameters.back().second, 0.15f);
    {
        // The block releases the lock before SetEffectParam is called again. A voice with an empty
        // container is enough, since it is the presence of a voice that counts.
        TMutexLocker hold(&RunningContainers().lock);
        RunningContainers().voices.push_back(
            std::make_unique<soundengine::BusVoice>(std::make_unique<soundengine::MixBus>()));
    }
    SetEffectParam(&effect, 38, 0.2f);
    EXPECT_FLOAT_EQ(running(), 0.2f);
    // Removes the voice put into the shared list by hand, so that later tests do not start with
    // something playing.
    StopAudioPreviews();
}

TEST_F(BusPageTest, TheFieldsKeepToTheirRangesAndTheKindRowsStartHidden) {
    struct Case {
        Spinner* spinner;
        int32_t low, high;
    };
    // Limits are in the units of the spinner, so a pitch of 2400 stands for 24 semitones. The loop
    // count starts at 1 because 0 is kept for endless.
    for (const Case& c : {Case{Page().pitch, -2400, 2400}, Case{Page().pan, -100, 100}, Case{Page().lpf, 0, 100},
                          Case{Page().hpf, 0, 100}, Case{Page().loopCount, 1, 2000},
                          Case{Page().crossfadeTime, 0, 10000}, Case{Page().continuousDelay, 10, 100000},
                          Case{Page().pitchRandomization, 0, 2400}, Case{Page().volumeRandomization, 0, 40},
                          Case{Page().dontRepeat, 0, 4}}) {
        EXPECT_EQ(c.spinner->GetMinimum(), c.low);
        EXPECT_EQ(c.spinner->GetMaximum(), c.high);
    }
    const ComboBox& types = *Page().effectType;
    ASSERT_EQ(types.GetCount(), 10);
    EXPECT_EQ(types.GetItem(0)->text, "Reverb");
    EXPECT_EQ(types.GetItem(9)->text, "Equalizer");
    // The client data carries the effect's number in the pointer itself, so it is converted back
    // and not dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(types.GetClientData(9)), 9);
    // Nothing has been selected yet, so this is the state in which the page is built.
    for (Component* hidden : std::initializer_list<Component*>{Page().effectType, Page().presets,
                                                               Page().generatorClass, Page().newBlendTrack,
                                                               Page().pagePane})
        EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(Page().eq->IsVisible()) << "the shared cell shows the Eq list first";
    EXPECT_TRUE(Page().fader->IsVisible());
}

// The page in the editor's own skin, whose font gives every text its width.
class BusPageLookTest : public BusPageTest {
protected:
    Skin skin;

    void SetUp() override {
        BusPageTest::SetUp();
        // The base class has already opened a page with the empty skin. It is closed and opened
        // again after loading, so that the controls are built with the real skin and its font.
        Close();
        skin.directory = std::string(TES_SOURCE_DIR) + "/data/skins/2/";
        RootPartName() = "skin0";
        LoadSkin(skin);
        // Without a loaded font the text widths would mean nothing and the checks on them could
        // pass for the wrong reason.
        ASSERT_TRUE(UIFont()->IsLoaded());
        Open();
    }

    void TearDown() override {
        // The reverse order of the set-up: the page goes first, while the skin it was built with
        // is still loaded.
        Close();
        LoadEmptySkin(skin);
        BusPageTest::TearDown();
    }
};

TEST_F(BusPageLookTest, NoTwoVisibleControlsOfThePageCoverEachOtherAndEveryKnobHoldsItsTexts) {
    const struct {
        const char* name;
        TTesObjRef object;
    } cases[] = {
        {"sound", Bus("Garden click")},
        {"strip", Bus("Garden strip")},
        {"echo", Bus("Echo")},
        {"generator", NewContainer(soundengine::kGeneratorBus)},
        {"switch", NewContainer(soundengine::kSwitchBus)},
        {"random", NewContainer(soundengine::kRandomBus)},
        {"mix", NewContainer(soundengine::kMixBus)},
    };
    auto* centre = dynamic_cast<Container*>(parts.page->GetContent());
    ASSERT_NE(centre, nullptr);
    for (const auto& c : cases) {
        Select(c.object);
        // One pass, as a frame of the editor makes it.
        centre->Layout();
        centre->UpdateSize();
        // The result is a text that describes the overlaps found, so an empty one means there are
        // none and a failure names the controls.
        EXPECT_EQ(OverlapsIn(centre, c.name, true), "");
        // Selections without knobs run this loop zero times. Both the caption and the value text
        // have to fit the knob's width in the loaded font.
        for (Knob* knob : Knobs())
            for (const std::string& text : {knob->caption, knob->ValueText()})
                EXPECT_GE(knob->GetRect().width, float(knob->font->TextWidth(text))) << c.name << ": " << text;
    }
}

} // namespace
