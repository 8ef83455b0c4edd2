// Mixer strips and effects: the per-frame values down the tree, automation,
// effects applied to the software mixer, shared effect slots, the strips'
// settings documents, building strips from game objects, and a voice routed
// through a strip's effect and sends.

#include "MixerTestSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/PlayerFlag.h"
#include "platform/Clock.h"
#include "platform/tests/LogCapture.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusVoice.h"
#include "sound/bus/EffectSlots.h"
#include "sound/bus/MixerBuilder.h"
#include "sound/bus/SettingsDocument.h"
#include "sound/mixer/EfxParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using namespace soundengine;

// Game objects of the table of audio objects, and a clean cache and slot
// table around each test.
class StripTest : public ::testing::Test {
protected:
    // Tests start as the player, where mixers are shared per object and released slots linger;
    // those about the editor switch the flag off themselves.
    void SetUp() override { SetPlayerFlag(true); }
    // The cache is emptied while the game objects in root still exist, and the flag is set back
    // because some tests leave it off for the next one.
    void TearDown() override {
        ClearMixerCache();
        SetPlayerFlag(true);
    }
    // The types used here are 0 for a bus, 1 for a strip and 6 for an effect. Without a parent the
    // object hangs under the game object itself. Settings are given in the stored form, with
    // single quotes.
    TTesObjRef Object(const char* name, int32_t type, const char* settings,
                      const TTesObjRef& parent = TTesObjRef(), int32_t field = xn::GameAudioMixLinks) {
        TTesObjRef object = root.CreateObject(eAudioBusses, parent.IsEmpty() ? root.GetGameObject() : parent, field, true);
        object.SetName(TUtf8String::FromCStr(name));
        object.SetInt(xn::AudioBusType, type, kSetQuiet);
        object.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(settings), kSetQuiet);
        return object;
    }
    TTessarlineGame root;
};

// The effect must already exist in the software mixer, so call Apply first.
float Stored(uint32_t effect, int word) {
    return Mixer().effects.Find(effect)->params.F(word);
}

TEST(StripValues, GainMultipliesAndFiltersTakeTheStrongestDownTheTree) {
    AudioMixer top;
    top.volume = -6;
    top.lpf = 50;
    top.pitch = 2;
    auto owned = std::make_unique<AudioMixer>();
    AudioMixer& child = *owned;
    child.volume = -6;
    child.lpf = 20;
    child.pitch = 1;
    child.pan = 0.5f;
    // Moving the unique_ptr does not move the mixer it owns, so the child reference stays good.
    top.AddChild(std::move(owned));
    top.UpdateParameters();
    // Volumes are in decibels: -6 and -6 make -12, and 10^(-12/20) is 0.251. The low-pass takes
    // the larger of 50 and 20, and the pitches add up to 3. Only the top is updated; it passes its
    // values down.
    EXPECT_NEAR(child.effectiveGain, 0.251, 0.001);
    EXPECT_EQ(child.effectiveLowPass, 50);
    EXPECT_EQ(child.effectivePitch, 3);
}

TEST(StripValues, AutomationSetsVolumeSendsAndIgnoresMissingSends) {
    AudioMixer strip;
    strip.sends.resize(1);
    struct Case {
        int32_t t;
        float value;
    };
    // The records read no game value (0), transformed by "* 100" (m 5) or unchanged.
    for (const Case& c : {Case{0, 0.0f}, Case{8, 0.0f}, Case{13, 0.0f}}) {
        AutomationRecord& record = strip.automations.emplace_back();
        record.t = c.t;
        record.currentValue = c.value;
    }
    strip.UpdateParameters();
    // An automated 0 is silence, unlike a volume of 0 dB, which would give a gain of 1.
    EXPECT_EQ(strip.effectiveGain, 0.0f) << "volume automation at 0";
    EXPECT_EQ(strip.sends[0].level, 0.0f);
    // The strip has one send, so the record with t 13 has nothing to write to and must not spill
    // over into the first one.
    EXPECT_EQ(strip.sends[0].scale, 1.0f) << "send 2 does not exist";
}

TEST(EffectStrip, ApplyLoadsKindAndParametersIncludingIntegersAndPanVectors) {
    AudioEffect eax;
    eax.kind = 1;
    // Parameters are pairs of a number and a float, whatever type the effect wants; Apply has to
    // choose the integer, float or vector call by the number. 15, 16 and 17 are the three parts of
    // one pan vector, which OpenAL takes in a single call.
    eax.parameters = {{15, 0.25f}, {16, 0.5f}, {17, -0.75f}, {12, 0}, {4, 3.0f}};
    eax.Apply();
    const ALeffect& effect = *Mixer().effects.Find(eax.effect);
    EXPECT_EQ(effect.type, AL_EFFECT_EAXREVERB);
    EXPECT_FLOAT_EQ(Stored(eax.effect, 15), 0.25f);
    EXPECT_FLOAT_EQ(Stored(eax.effect, 16), 0.5f);
    EXPECT_FLOAT_EQ(Stored(eax.effect, 17), -0.75f);
    EXPECT_EQ(effect.params.I(12), 0) << "decay HF limit as an integer";
    EXPECT_FLOAT_EQ(Stored(eax.effect, 4), 3.0f);

    AudioEffect chorus;
    chorus.kind = 2;
    // Chorus parameters are numbered from 27 while its stored words start at 0, so 27, 28 and 29
    // land in words 0, 1 and 2.
    chorus.parameters = {{27, 0}, {28, -90}, {29, 2.5f}};
    chorus.Apply();
    const ALeffect& c = *Mixer().effects.Find(chorus.effect);
    EXPECT_EQ(c.params.I(0), 0) << "the sine waveform reaches the chorus";
    // Read as an integer word: -90 stored as a float would have other bits and fail here.
    EXPECT_EQ(c.params.I(1), -90);
    EXPECT_FLOAT_EQ(c.params.F(2), 2.5f);
}

TEST_F(StripTest, AReleasedSlotAskedForWithinTwoSecondsIsTheSameSlot) {
    auto effect = CreateDefaultMixer(Object("echo", 6, "[{'type':'effect','effect':4}]"));
    auto& echo = dynamic_cast<AudioEffect&>(*effect);
    const int32_t slot = echo.AcquireEffectSlot();
    ReleaseEffectSlot(&echo);
    // The slot was released a moment ago, so the purge has to spare it although nobody holds it.
    PurgeEffectSlots();
    EXPECT_EQ(echo.AcquireEffectSlot(), slot);
    EXPECT_EQ(EffectSlotCount(), 1);
    ReleaseEffectSlot(&echo);
}

TEST_F(StripTest, TheEditorDeletesASlotAtItsLastRelease) {
    SetPlayerFlag(false);
    auto effect = CreateDefaultMixer(Object("echo", 6, "[{'type':'effect','effect':4}]"));
    auto& echo = dynamic_cast<AudioEffect&>(*effect);
    // Compared as a difference, since slots that earlier tests released as the player may still be
    // counted.
    const int before = EffectSlotCount();
    const int32_t slot = echo.AcquireEffectSlot();
    EXPECT_NE(Mixer().slots.Find(static_cast<uint32_t>(slot)), nullptr);
    ReleaseEffectSlot(&echo);
    EXPECT_EQ(EffectSlotCount(), before);
    // The slot must be gone from the software mixer as well, not just from the table of slots.
    EXPECT_EQ(Mixer().slots.Find(static_cast<uint32_t>(slot)), nullptr);
}

TEST_F(StripTest, MixerDocumentKeysAndWriteReadWriteGivesTheSameText) {
    const TTesObjRef reverb = Object("hall", 6, "[{'type':'effect','effect':0}]");
    TTesObjRef strip = Object("strip", 1,
                              "[{'type':'mixer','volume':-3.0,'lpf':10.0,'hpf':5.0,'pitch':1.0,'pan':-0.5,"
                              "'send':[{'sx':0},{'sx':0,'send':0.5,'scale':0.25}]}]");
    // Each 'sx' is an index into these linked objects, so the link has to be set before the mixer
    // is created. Both sends name index 0, the reverb.
    strip.SetLink(xn::AudioBusLinkedObjects, reverb, false);
    auto mixer = CreateDefaultMixer(strip);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->volume, -3.0f);
    EXPECT_EQ(mixer->pan, -0.5f);
    ASSERT_EQ(mixer->sends.size(), 2u);
    EXPECT_EQ(mixer->sends[0].level, 0.0f) << "no \"send\"";
    EXPECT_EQ(mixer->sends[0].scale, 1.0f) << "no \"scale\"";
    EXPECT_EQ(mixer->sends[0].target.GetRef(), reverb.GetRef());
    EXPECT_EQ(mixer->sends[1].scale, 0.25f);

    std::string first, second;
    std::vector<TObjectId> ids;
    // WriteSettings collects the referenced objects in ids and writes their indices into the text,
    // so the text means something only together with that list.
    mixer->WriteSettings(first, ids);
    ASSERT_EQ(ids.size(), 1u) << "one object referenced twice gets one index";
    // The written text has double quotes, so it goes through ToStoredForm before an object can
    // hold it.
    TTesObjRef copy = Object("copy", 1, ToStoredForm(first).c_str());
    // The copy needs the same object at index 0, or its sends would find another target or none.
    copy.SetLink(xn::AudioBusLinkedObjects, reverb, false);
    auto reread = CreateDefaultMixer(copy);
    std::vector<TObjectId> ids2;
    reread->WriteSettings(second, ids2);
    EXPECT_EQ(first, second);
}

TEST_F(StripTest, AMixerRefusesNumbersOutsideTheirRangeAndWritesNoInfinity) {
    LogCapture log;
    // 7e62 and 1e39 are valid numbers in the document but exceed the largest float, about 3.4e38,
    // and would turn into infinity. The other values are finite and merely out of range. Each one
    // is replaced by 0.
    auto mixer = CreateDefaultMixer(
        Object("s", 1, "[{'type':'mixer','volume':7e62,'lpf':200,'hpf':-1,'pitch':25,'pan':2,'send':[{'sx':-1,"
                       "'send':1e39}]}]"));
    ASSERT_NE(mixer, nullptr);
    for (float value : {mixer->volume, mixer->lpf, mixer->hpf, mixer->pitch, mixer->pan, mixer->sends[0].level})
        EXPECT_EQ(value, 0.0f);
    EXPECT_NE(log.Text().find("\"volume\" of 7"), std::string::npos) << log.Text();
    std::string text = "before";
    std::vector<TObjectId> ids;
    EXPECT_TRUE(mixer->WriteSettings(text, ids));
    mixer->pan = NAN;
    // NaN cannot be written as JSON. The refused write leaves the text of the successful one
    // before it in place.
    EXPECT_FALSE(mixer->WriteSettings(text, ids));
    EXPECT_NE(text.find("\"type\":\"mixer\""), std::string::npos) << "the last whole document stays: " << text;
}

TEST_F(StripTest, AMixerWithoutLpfKeepsHpfPitchAndPan) {
    auto mixer = CreateDefaultMixer(Object("s", 1, "[{'type':'mixer','volume':-1,'hpf':5,'pitch':2,'pan':1}]"));
    EXPECT_EQ(mixer->volume, -1.0f);
    // Without an "lpf" key only the volume is taken from this document: the 5, 2 and 1 given for
    // the others are passed over and the members stay at 0.
    EXPECT_EQ(mixer->hpf, 0.0f);
    EXPECT_EQ(mixer->pitch, 0.0f);
    EXPECT_EQ(mixer->pan, 0.0f);
}

TEST_F(StripTest, AnEffectObjectWithEmptySettingsBecomesAnEffectWithoutParameters) {
    TTesObjRef object = Object("fx", 6, "");
    auto mixer = CreateDefaultMixer(object);
    auto* effect = dynamic_cast<AudioEffect*>(mixer.get());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->parameters.empty());
    // Creating the mixer also writes to the object: the empty settings are replaced by this
    // default document.
    EXPECT_STREQ(object.GetString(xn::AudioBusSettings).c_str(), "[{'type':'effect'}]");
    effect->kind = 4;
    std::string text;
    std::vector<TObjectId> ids;
    effect->WriteSettings(text, ids);
    EXPECT_EQ(text, "[{\"type\":\"effect\",\"effect\":4,\"settings\":{}}]");
}

TEST_F(StripTest, OnlyLinkedStripsBecomeChildren) {
    TTesObjRef top = Object("top", 1, "");
    // Both objects hang on the same link field, so it is the type that decides: the bus of type 0
    // is left out and the strip of type 1 becomes a child.
    Object("bus", 0, "", top, xn::AudioBusLinks);
    Object("child", 1, "", top, xn::AudioBusLinks);
    auto mixer = CreateDefaultMixer(top);
    ASSERT_EQ(mixer->children.size(), 1u);
    EXPECT_EQ(mixer->children[0]->name, "child");
    EXPECT_EQ(mixer->children[0]->parent, mixer.get());
}

TEST_F(StripTest, SettingsThatDoNotParseAreRefusedWithAMessageNamingTheObject) {
    LogCapture log;
    EXPECT_EQ(CreateDefaultMixer(Object("Broken strip", 1, "[{'type':'mixer',")), nullptr);
    EXPECT_NE(log.Text().find("Broken strip"), std::string::npos);
    // An empty list parses but describes no mixer, so it is refused too, whereas an empty string,
    // as in the test above, gives a strip with defaults.
    EXPECT_EQ(CreateDefaultMixer(Object("empty", 1, "[]")), nullptr);
}

TEST_F(StripTest, TheEqualizerComesFromTheLinkedEffect) {
    // The keys under 'settings' are parameter numbers: 56 sets the low gain and 65 the high
    // cutoff. The 'eq' of the strip is an index into its linked objects, as 'sx' is for sends.
    const TTesObjRef eq = Object("eq", 6, "[{'type':'effect','effect':9,'settings':{'56':2.0,'65':8000}}]");
    TTesObjRef strip = Object("s", 1, "[{'type':'mixer','volume':0,'eq':0}]");
    strip.SetLink(xn::AudioBusLinkedObjects, eq, false);
    auto mixer = CreateDefaultMixer(strip);
    EXPECT_EQ(mixer->eq.lowGain, 2.0f);
    EXPECT_EQ(mixer->eq.highCutoff, 8000.0f);
    // Not among the settings, so it keeps its default.
    EXPECT_EQ(mixer->eq.mid1Center, 500.0f);
    // In the player the strip points at the shared mixer of the effect object, not at a copy.
    EXPECT_EQ(mixer->eqEffectStrip, GetMixerForObject(eq));
}

TEST_F(StripTest, ThePlayerSharesOneMixerPerObjectTheEditorBuildsAfresh) {
    const TTesObjRef object = Object("fx", 6, "[{'type':'effect','effect':4}]");
    EXPECT_EQ(GetMixerForObject(object), GetMixerForObject(object));
    SetPlayerFlag(false);
    AudioMixer* first = GetMixerForObject(object);
    int count = 0;
    ForEachCachedMixer([&count](AudioMixer&) { ++count; });
    // The newly built mixer takes the place of the one cached as the player, so there is still one
    // entry for the object.
    EXPECT_EQ(count, 1);
    EXPECT_NE(GetMixerForObject(object), nullptr);
    (void)first;
}

// A root of constant samples.
class ConstantRoot : public AudioBus {
public:
    ConstantRoot() : AudioBus(kMixBus) {}
    // Always delivers the full count, so a voice on this root never ends for lack of samples.
    int Render(float* out, int count, int) override {
        UpdateParameters();
        std::fill(out, out + count, 0.25f);
        return count;
    }
    void RefreshValues() override {}
};

// Refers to the mixer's live state, so a reference taken once shows later updates too, but only
// while the voice keeps its source.
const AudioSource& SourceOf(const BusVoice& voice) {
    return *Mixer().sources.Find(voice.source);
}

TEST_F(StripTest, AVoiceOnAnEffectStripIsHeardOnlyThroughTheEffect) {
    AudioMixer* effect = GetMixerForObject(Object("echo", 6, "[{'type':'effect','effect':4}]"));
    BusVoice voice(std::make_unique<ConstantRoot>());
    voice.SetGain(0.5f);
    voice.SetOutputMixer(effect);
    voice.Update();
    const AudioSource& source = SourceOf(voice);
    // The direct path is silent although the voice has a gain of 0.5; the sound leaves through the
    // first send, at full level.
    EXPECT_EQ(source.gain, 0.0f);
    EXPECT_EQ(source.sends[0].slot, static_cast<int32_t>(HeldSlotOf(dynamic_cast<AudioEffect&>(*effect))));
    EXPECT_FLOAT_EQ(source.sends[0].gain, 1.0f);
}

TEST_F(StripTest, TwoSendsToOneEffectHoldTwoReferencesAndSetTwoGains) {
    const TTesObjRef echo = Object("echo", 6, "[{'type':'effect','effect':4}]");
    TTesObjRef stripObject = Object("s", 1, "[{'type':'mixer','volume':0,'send':[{'sx':0,'send':0.5},{'sx':0,'send':1.0,'scale':0.5}]}]");
    stripObject.SetLink(xn::AudioBusLinkedObjects, echo, false);
    auto strip = CreateDefaultMixer(stripObject);
    strip->UpdateParameters();
    auto voice = std::make_unique<BusVoice>(std::make_unique<ConstantRoot>());
    voice->SetOutputMixer(strip.get());
    voice->Update();
    const AudioSource& source = SourceOf(*voice);
    const auto slot = static_cast<int32_t>(HeldSlotOf(dynamic_cast<AudioEffect&>(*GetMixerForObject(echo))));
    // 0 stands for no slot. Without this check the two comparisons below would also pass if
    // neither send were connected.
    EXPECT_NE(slot, 0);
    EXPECT_EQ(source.sends[0].slot, slot);
    EXPECT_EQ(source.sends[1].slot, slot);
    EXPECT_NEAR(source.sends[0].gain, 0.5f, 1e-6);
    EXPECT_NEAR(source.sends[1].gain, 1.0f, 1e-6);
    // The strip's 0 dB is a gain of 1. The first send has the default scale of 1 and the last one
    // 0.5, which gives 0.5 for the direct path.
    EXPECT_FLOAT_EQ(source.gain, 0.5f) << "the scale of the last send";
    // Leaving the strip releases both references: the player keeps the slot two seconds.
    voice->SetOutputMixer(nullptr);
    EXPECT_EQ(source.sends[0].slot, 0);
    // As the editor, a slot goes at its last release instead of after two seconds, so the result
    // can be checked without waiting.
    SetPlayerFlag(false);
    auto second = std::make_unique<BusVoice>(std::make_unique<ConstantRoot>());
    second->SetOutputMixer(strip.get());
    second->Update();
    // Destroyed while still routed to the strip: the destructor has to give back the references of
    // both sends.
    second.reset();
    EXPECT_EQ(HeldSlotOf(dynamic_cast<AudioEffect&>(*GetMixerForObject(echo))), 0u) << "every reference was released";
}

TEST_F(StripTest, PansAddUpAndClamp) {
    AudioMixer strip;
    strip.pan = 0.5f;
    BusVoice voice(std::make_unique<ConstantRoot>());
    voice.SetPan(0.8f);
    voice.SetOutputMixer(&strip);
    voice.Update();
    // 0.5 + 0.8 = 1.3, held at the limit of 1.
    EXPECT_EQ(SourceOf(voice).pan, 1.0f);
}

TEST_F(StripTest, ASixthPowerFadeOutHalfwayAndAtItsEnd) {
    BusVoice voice(std::make_unique<ConstantRoot>());
    voice.StartFadeOut(1000, BusVoice::kSixthPower);
    // Moves the start of the fade back instead of sleeping. With 500 of 1000 ms gone the gain is 1
    // - 0.5^6 = 0.984; the tolerance covers the few milliseconds until Update reads the clock.
    voice.fadeStart = static_cast<int64_t>(GetTicksMs()) - 500;
    ASSERT_TRUE(voice.Update());
    EXPECT_NEAR(SourceOf(voice).gain, 1 - std::pow(0.5, 6), 0.01);
    voice.fadeStart = static_cast<int64_t>(GetTicksMs()) - 1000;
    // At the full 1000 ms the curve reaches 1 - 1 = 0. Update returns false to say that the voice
    // has ended, and still sets the gain to 0 before that.
    EXPECT_FALSE(voice.Update());
    EXPECT_EQ(SourceOf(voice).gain, 0.0f);
}

} // namespace
