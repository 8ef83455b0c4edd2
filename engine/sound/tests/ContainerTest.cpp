// The audio containers: their settings documents, bus trees built from game
// objects, the random container's choices and timing, the switch's
// crossfade and the sync container's beat-timed jumps.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/tests/LogCapture.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/Containers.h"
#include "sound/bus/MixBus.h"
#include "sound/bus/SyncBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace soundengine;

// A child that plays 0.5 for ever, told apart by its object id.
class ToneBus : public AudioBus {
public:
    // The id is written straight into the bus, so a tone needs no game object behind it and a test
    // can still tell which child a container picked.
    explicit ToneBus(int32_t id) : AudioBus(kMixBus) { objectId.objectId = id; }
    int Render(float* out, int count, int) override {
        UpdateParameters();
        // The level is constant and the bus's own volume is not applied here, so a fade seen in a
        // container's output was made by the container.
        std::fill(out, out + count, 0.5f);
        // The full count is returned on each call, so a tone does not end by itself. A container
        // leaves it only through its own timing, a fade or an explicit call for the next child.
        return count;
    }
    void RefreshValues() override {}
    // The id must survive the copy: the tests identify a container's playing instance by it, not
    // by its address.
    std::unique_ptr<AudioBus> Clone() const override {
        auto copy = std::make_unique<ToneBus>(objectId.objectId);
        copy->volume = volume;
        return copy;
    }
};

// Ids run upward from firstId in child order. With firstId 0 the id equals the child's index:
// AddTones(bus, 3, 0) gives the children 0, 1 and 2. The bus takes ownership of them.
template <class Bus>
void AddTones(Bus& bus, int count, int firstId) {
    for (int i = 0; i < count; ++i)
        bus.AddChild(std::make_unique<ToneBus>(firstId + i));
}

class ContainerTest : public ::testing::Test {
protected:
    // Without a parent the object is linked to the game itself as an audio mix; with one it
    // becomes a child bus of that parent. Calls with the same parent therefore build a tree, in
    // the order of the calls.
    TTesObjRef Object(int32_t type, const std::string& settings, const TTesObjRef& parent = TTesObjRef()) {
        TTesObjRef object = root.CreateObject(eAudioBusses, parent.IsEmpty() ? root.GetGameObject() : parent,
                                              parent.IsEmpty() ? xn::GameAudioMixLinks : xn::AudioBusLinks, true);
        // One name serves for all objects; the test of unparsable children looks for it, in
        // quotes, in the log.
        object.SetName(TUtf8String::FromCStr("bus"));
        object.SetInt(xn::AudioBusType, type, kSetQuiet);
        object.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(settings.c_str()), kSetQuiet);
        return object;
    }
    // Builds a bus from a fresh object and returns it as the expected class. Null means either
    // that no bus was made or that it has another type, so a test that needs to tell these apart
    // must call CreateDefaultBus itself.
    template <class Bus>
    std::unique_ptr<Bus> Built(int32_t type, const std::string& settings) {
        std::unique_ptr<AudioBus> bus = CreateDefaultBus(Object(type, settings));
        // The cast comes before the release: on a mismatch the first pointer still owns the bus
        // and frees it, and after a match exactly one owner is left.
        auto* typed = dynamic_cast<Bus*>(bus.get());
        if (typed == nullptr) return nullptr;
        bus.release();
        return std::unique_ptr<Bus>(typed);
    }
    // The objects of a test live in this game. The fixture is constructed anew for each test, so
    // none sees another's objects.
    TTessarlineGame root;
};

TEST_F(ContainerTest, DefaultDocumentsKeepConstructionValues) {
    const auto sync = Built<SyncBus>(kSyncBus, "[{'type':'sync'}]");
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(sync->tracks.empty());
    EXPECT_EQ(sync->nextJump, -1);
    EXPECT_EQ(sync->volume, 0.0f);
    // Empty settings are not an error: they give the same kind of bus as a document naming just
    // the type.
    const auto random = Built<RandomBus>(kRandomBus, "");
    ASSERT_NE(random, nullptr);
    EXPECT_TRUE(random->random);
    EXPECT_EQ(random->ctype, 1);
    EXPECT_EQ(random->cdelay, 1.0);
}

TEST_F(ContainerTest, AnEmptyRandomObjectGetsItsDefaultDocumentStored) {
    // The object is kept in a variable because building has a side effect on it: the default
    // document is written back into its settings. The bus itself is a temporary and is gone when
    // the text is read.
    const TTesObjRef object = Object(kRandomBus, "");
    EXPECT_NE(dynamic_cast<RandomBus*>(CreateDefaultBus(object).get()), nullptr);
    EXPECT_STREQ(object.GetString(xn::AudioBusSettings).c_str(), "[{'type':'random'}]");
}

TEST_F(ContainerTest, OnlyTheInteger1MakesARandomContainerRandom) {
    // A JSON true is not the number 1, so it reads as false, even though a random bus is
    // constructed with random set. A key that is present thus replaces the construction value.
    EXPECT_FALSE(Built<RandomBus>(kRandomBus, "[{'type':'random','random':true}]")->random);
    EXPECT_TRUE(Built<RandomBus>(kRandomBus, "[{'type':'random','random':1,'continuous':1}]")->continuous);
}

TEST_F(ContainerTest, ASwitchIgnoresTheCommonBlockAMixTakesIt) {
    // The same key with the same value in both documents: the switch stays at its construction
    // volume of 0, the mix goes to -6.
    EXPECT_EQ(Built<SwitchBus>(kSwitchBus, "[{'type':'switch','sx':-1,'volume':-6}]")->volume, 0.0f);
    EXPECT_EQ(Built<MixBus>(kMixBus, "[{'type':'mix','volume':-6}]")->volume, -6.0f);
}

TEST_F(ContainerTest, NumbersOutsideASettingsRangeAreRefused) {
    struct Case {
        const char* document;
        // A pointer to the member lets one loop look at a different setting for each document.
        float AudioBus::*field;
    };
    // 7e62 and -1e300 are valid doubles but beyond what a float holds (about 3.4e38). 13 and 101
    // lie just past the upper ends 12 and 100, which are accepted below.
    const Case cases[] = {
        {"[{'type':'mix','volume':7e62}]", &AudioBus::volume},
        {"[{'type':'mix','volume':13}]", &AudioBus::volume},
        {"[{'type':'mix','volume':-101}]", &AudioBus::volume},
        {"[{'type':'mix','volume':0,'pan':1.5}]", &AudioBus::pan},
        {"[{'type':'mix','volume':0,'pitch':-1e300}]", &AudioBus::pitch},
        {"[{'type':'mix','volume':0,'hpf':101}]", &AudioBus::hpf},
        {"[{'type':'mix','volume':0,'lpf':-0.5}]", &AudioBus::lpf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        LogCapture log;
        const auto bus = Built<MixBus>(kMixBus, c.document);
        // A refused number costs its own setting and not the bus, which is still built.
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ((*bus).*c.field, 0.0f) << "the construction value stays";
        EXPECT_NE(log.Text().find("is not used"), std::string::npos) << log.Text();
        // Writing the bus and building another from the result shows that nothing of the refused
        // number was left behind to spoil the stored settings.
        std::string text;
        std::vector<TObjectId> ids;
        ASSERT_TRUE(SerializeBusSettings(*bus, text, ids));
        EXPECT_NE(CreateDefaultBus(Object(kMixBus, text)), nullptr) << text;
    }
    // The ends belong to their ranges: 12, 24 and 100 arrive unchanged.
    const auto edges = Built<MixBus>(kMixBus, "[{'type':'mix','volume':12,'pan':-1,'pitch':24,'hpf':100,'lpf':0}]");
    EXPECT_EQ(edges->volume, 12.0f);
    EXPECT_EQ(edges->pitch, 24.0f);
    EXPECT_EQ(edges->hpf, 100.0f);
}

TEST_F(ContainerTest, ANumberWithoutJsonFormFailsTheWriteAndLeavesTheText) {
    // The infinity is set directly, since a document's out-of-range volume would be refused on
    // reading.
    MixBus bus;
    bus.volume = INFINITY;
    std::string text = "before";
    std::vector<TObjectId> ids;
    LogCapture log;
    // The result is reported by the return value, and the caller's string is left alone on
    // failure. Code that stores the text must check for false, or it stores whatever the string
    // held before.
    EXPECT_FALSE(SerializeBusSettings(bus, text, ids));
    EXPECT_EQ(text, "before");
    EXPECT_NE(log.Text().find("not finite"), std::string::npos) << log.Text();
    // 1e300 is finite as a double, so the parser takes it, but it does not fit the float it is
    // meant for.
    EXPECT_EQ(Built<MixBus>(kMixBus, "[{'type':'mix','blendtracks':[{'sx':-1,'c':[{'s':1e300}]}]}]")
                  ->blendTracks[0]
                  .points[0]
                  .s,
              0.0f)
        << "a point no float holds";
}

// The parser reads 2e308 as an infinity: kept, the bus could never be
// written again.
TEST_F(ContainerTest, ANumberPastADoublesRangeReadsAsMissingAndTheBusWritesAgain) {
    LogCapture log;
    // The largest double is about 1.8e308, so 2e308 overflows with either sign. The sound values
    // beside it, 1 and 3, are kept: one bad number does not cost its track or marker.
    const auto sync = Built<SyncBus>(kSyncBus, "[{'type':'sync','tracks':[{'p':1,'l':-2e308,'s':2e308}],"
                                               "'markers':[{'p':2e308,'len':3}]}]");
    ASSERT_NE(sync, nullptr);
    ASSERT_EQ(sync->tracks.size(), 1u);
    EXPECT_EQ(sync->tracks[0].p, 1.0);
    EXPECT_EQ(sync->tracks[0].l, 0.0);
    EXPECT_EQ(sync->tracks[0].s, 0.0);
    ASSERT_EQ(sync->markers.size(), 1u);
    EXPECT_EQ(sync->markers[0].p, 0.0);
    EXPECT_EQ(sync->markers[0].len, 3.0);
    EXPECT_NE(log.Text().find("too large"), std::string::npos) << log.Text();
    std::string text;
    std::vector<TObjectId> ids;
    ASSERT_TRUE(SerializeBusSettings(*sync, text, ids));
    EXPECT_NE(CreateDefaultBus(Object(kSyncBus, text)), nullptr) << text;
}

TEST_F(ContainerTest, StandardQuotesReadAsTheStoredForm) {
    // Stored settings delimit strings with single quotes where JSON has double ones. Reading takes
    // both.
    EXPECT_EQ(Built<MixBus>(kMixBus, "[{\"type\":\"mix\",\"volume\":-3}]")->volume, -3.0f);
}

TEST_F(ContainerTest, AQuoteInAMarkerNameIsStoredAsABacktickAndReadsBack) {
    SyncBus sync;
    SyncMarker marker;
    // The apostrophe is the delimiter of the stored form and would end the string early if it were
    // written as it is.
    marker.n = "it's";
    sync.markers.push_back(marker);
    std::string text;
    std::vector<TObjectId> ids;
    SerializeBusSettings(sync, text, ids);
    EXPECT_NE(text.find("'n':'it`s'"), std::string::npos) << text;
    const auto read = Built<SyncBus>(kSyncBus, text);
    ASSERT_EQ(read->markers.size(), 1u);
    EXPECT_EQ(read->markers[0].n, "it's");
    // The bus written above has no track either, yet its marker came back. This hand-written
    // document lacks the tracks entry altogether, and its marker is lost.
    EXPECT_TRUE(Built<SyncBus>(kSyncBus, "[{'type':'sync','markers':[{'n':'x'}]}]")->markers.empty())
        << "markers without tracks are not read";
}

TEST_F(ContainerTest, WriteReadWriteGivesTheSameText) {
    // The values differ from the construction ones (random true, ctype 1, cdelay 1.0), so a
    // setting that is written but not read back changes the second text.
    RandomBus random;
    random.random = false;
    random.continuous = true;
    random.ctype = 0;
    random.cdelay = 0.5;
    random.dontrp = 2;
    random.volume = -6;
    SyncBus sync;
    sync.tracks.push_back({0.5, 2, 0.25, 1, 0});
    SyncMarker marker;
    marker.typ = SyncMarker::kTransition;
    marker.p = 1;
    marker.beat = 2;
    sync.markers.push_back(marker);
    const std::pair<const AudioBus*, int32_t> cases[] = {{&random, kRandomBus}, {&sync, kSyncBus}};
    for (const auto& [bus, type] : cases) {
        std::string first, second;
        std::vector<TObjectId> ids;
        SerializeBusSettings(*bus, first, ids);
        const std::unique_ptr<AudioBus> read = CreateDefaultBus(Object(type, first));
        ASSERT_NE(read, nullptr);
        SerializeBusSettings(*read, second, ids);
        // Comparing the two texts covers each written setting at once, with no need to compare the
        // buses member by member.
        EXPECT_EQ(first, second);
    }
}

TEST_F(ContainerTest, AnUnparsableChildLeavesItsEntryEmpty) {
    LogCapture log;
    // The children are, in order, good, cut off in mid-document, good, and nested too deeply.
    const TTesObjRef parent = Object(kMixBus, "");
    Object(kMixBus, "", parent);
    Object(kMixBus, "[{'type':", parent);
    Object(kMixBus, "", parent);
    // A project from elsewhere may nest beyond any stack.
    Object(kMixBus, std::string(400000, '['), parent);
    const std::unique_ptr<AudioBus> bus = CreateDefaultBus(parent);
    // A child that fails keeps its place as a null entry, so the ones after it keep their index.
    // Code that walks the children must expect nulls.
    ASSERT_EQ(bus->children.size(), 4u);
    EXPECT_NE(bus->children[0], nullptr);
    EXPECT_EQ(bus->children[1], nullptr);
    EXPECT_NE(bus->children[2], nullptr);
    EXPECT_EQ(bus->children[3], nullptr);
    EXPECT_NE(log.Text().find("\"bus\""), std::string::npos) << "the message names the object";
    EXPECT_NE(log.Text().find("JSON nested too deeply"), std::string::npos);
}

TEST_F(ContainerTest, TheFirstElementOfAKnownKindCounts) {
    // The unknown first element is skipped and the second one decides. The document also outranks
    // the object's type: the object says mix, the result is a sound source.
    EXPECT_NE(dynamic_cast<AudioSourceBus*>(CreateDefaultBus(Object(kMixBus, "[{'type':'drum'},{'type':'sound'}]")).get()),
              nullptr);
}

TEST(RandomContainer, InSequenceItPlays012AndGoesOnAfterARestart) {
    // The two runs use separate buses with one object id. The first plays 0 and 1, the second goes
    // on with 2 and wraps to 0, so the place in the sequence is remembered by object id and
    // outlives the bus.
    std::vector<int32_t> played;
    for (int run = 0; run < 2; ++run) {
        RandomBus bus;
        bus.objectId.objectId = 9001;
        bus.random = false;
        AddTones(bus, 3, 0);
        for (int i = 0; i < 2; ++i) {
            bus.PlayNext(true);
            played.push_back(bus.instances.back()->objectId.objectId);
        }
    }
    EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2, 0}));
}

TEST(RandomContainer, DontRepeatAvoidsTheLastPicksAndIsLoweredToTheChildren) {
    for (int32_t dontrp : {2, 5}) {
        RandomBus bus;
        // Each setting gets its own id (9102 and 9105), so that nothing remembered for one bus
        // affects another.
        bus.objectId.objectId = 9100 + dontrp;
        bus.dontrp = dontrp;
        AddTones(bus, 3, 0);
        std::vector<int32_t> picks;
        for (int i = 0; i < 300; ++i) {
            bus.PlayNext(true);
            picks.push_back(bus.instances.back()->objectId.objectId);
        }
        // Three children allow at most two to be avoided, or none would be left to pick. So 5 is
        // lowered to 2, in the bus's own field.
        EXPECT_EQ(bus.dontrp, 2);
        // Each window of three picks must hold three different ids. With two of three children
        // barred, the third is forced: after 1, 0 comes 2, then 1 again.
        for (size_t i = 2; i < picks.size(); ++i)
            EXPECT_EQ(std::set<int32_t>(picks.begin() + i - 2, picks.begin() + i + 1).size(), 3u) << i;
    }
}

// Blocks of 1024 frames: about 23 ms each.
TEST(RandomContainer, TypeZeroStartsEveryHalfSecondAndTheOldFadesInAQuarter) {
    RandomBus bus;
    bus.objectId.objectId = 9200;
    bus.continuous = true;
    bus.ctype = 0;
    bus.cdelay = 0.5;
    AddTones(bus, 2, 0);
    std::vector<float> out(kMaxRenderSamples);
    // The buffer counts samples of two interleaved channels, so half of it is the number of
    // frames.
    const double block = kMaxRenderSamples * 0.5 / kBusRate;
    double secondStart = -1, fadeEnd = -1;
    // Sixty blocks are about 1.4 s, enough for the second start at 0.5 s and the end of the fade
    // at 0.75 s.
    for (int i = 0; i < 60; ++i) {
        const size_t before = bus.instances.size();
        bus.Render(out.data(), kMaxRenderSamples, 0);
        // Going from one instance to two marks the second start. Tones do not end by themselves,
        // so the drop back to one can only be the first being removed after its fade.
        if (secondStart < 0 && bus.instances.size() == 2 && before == 1) secondStart = i * block;
        if (secondStart >= 0 && fadeEnd < 0 && bus.instances.size() == 1) fadeEnd = i * block;
    }
    // Changes are seen from block to block, hence a tolerance of two blocks.
    EXPECT_NEAR(secondStart, 0.5, 2 * block);
    EXPECT_NEAR(fadeEnd - secondStart, 0.25, 2 * block);
}

TEST(SwitchContainer, ACrossfadeOfZeroMillisecondsLastsOneMillisecond) {
    SwitchBus bus;
    bus.cfade = true;
    bus.cflen = 0;
    // Values count from 1: 1 selects the first child, 0 none.
    bus.switchValue = 1;
    AddTones(bus, 2, 0);
    std::vector<float> out(kMaxRenderSamples, 0.0f);
    EXPECT_EQ(bus.Render(out.data(), kMaxRenderSamples, 0), kMaxRenderSamples);
    // Sample 100 is frame 50, a little over a millisecond in, so the fade-in has just finished and
    // the tone is at its full level.
    EXPECT_FLOAT_EQ(out[100], 0.5f);
    bus.switchValue = 0;
    std::fill(out.begin(), out.end(), 0.0f);
    // A full block is returned although no child is left: the switch goes on in silence and does
    // not end.
    EXPECT_EQ(bus.Render(out.data(), kMaxRenderSamples, 0), kMaxRenderSamples);
    EXPECT_EQ(bus.current, nullptr) << "faded out within the block";
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
}

TEST(SwitchContainer, WithoutCrossfadeAValueChangeWaitsForTheChildsEnd) {
    SwitchBus bus;
    bus.switchValue = 1;
    AddTones(bus, 2, 0);
    std::vector<float> out(kMaxRenderSamples, 0.0f);
    bus.Render(out.data(), kMaxRenderSamples, 0);
    // Value 2 would select the second child, id 1. A tone has no end, so the first one stays
    // current.
    bus.switchValue = 2;
    bus.Render(out.data(), kMaxRenderSamples, 0);
    EXPECT_EQ(bus.current->objectId.objectId, 0);
}

// 120 beats a minute in 4/4 from 0: beats every 0.5 s, measures every 2 s.
SyncBus& TimedSync(SyncBus& bus, int32_t transition) {
    // The markers share a single child and timeline, so the transition kind passed in is the one
    // thing that differs between the tests.
    AddTones(bus, 1, 0);
    bus.tracks.push_back({0, 20, 0, 0, 0});
    SyncMarker tempo;
    tempo.typ = SyncMarker::kTempo;
    tempo.tem = 120;
    tempo.bar = 4;
    // What beat means depends on the marker's type: here it is the lower figure of the 4/4, in the
    // transition below it is the moment at which to jump.
    tempo.beat = 4;
    // The area covers 1.0 to 3.0 s. It contains the start at 1.2 s used below as well as the next
    // beat (1.5 s) and the next measure (2.0 s).
    SyncMarker area;
    area.typ = SyncMarker::kTransition;
    area.p = 1.0;
    area.len = 2.0;
    area.beat = transition;
    area.tar = 7;
    SyncMarker target;
    // The id matches the area's tar, which is how the jump finds its destination.
    target.id = 7;
    target.p = 10.0;
    bus.markers = {tempo, area, target};
    return bus;
}

// Renders from 1.2 s until the position jumps; the timeline position where
// the jump happened and the block and its start position.
struct Jump {
    double from = 0, landed = 0;
    std::vector<float> block;
};

Jump RenderUntilJump(SyncBus& bus) {
    Jump jump;
    bus.Start(1.2);
    jump.block.resize(kMaxRenderSamples);
    // Without a jump, 200 blocks of 23 ms reach about 5.8 s. A position above 9 therefore proves a
    // jump, and the loop ends either way.
    for (int i = 0; i < 200; ++i) {
        std::fill(jump.block.begin(), jump.block.end(), 0.0f);
        // Taken before rendering, so after the loop it is the start of the block in which the jump
        // fell.
        jump.from = bus.position;
        bus.Render(jump.block.data(), kMaxRenderSamples, 0);
        if (bus.position > 9) break;
    }
    // This is the position at the end of the block, so it lies past the destination by whatever
    // was played after the jump.
    jump.landed = bus.position;
    return jump;
}

TEST(SyncContainer, NextMeasureEnteredAt1_2JumpsAt2WithAFadeAndATail) {
    SyncBus bus;
    const Jump jump = RenderUntilJump(TimedSync(bus, SyncMarker::NextMeasure));
    // The checks below index into the block with the jump, so they make sense only once one has
    // happened.
    ASSERT_GT(jump.landed, 9.0);
    EXPECT_LT(jump.from, 2.0);
    EXPECT_GE(jump.from + kMaxRenderSamples * 0.5 / kBusRate, 2.0);
    // The cut comes 16 frames after the measure, rounded up to a whole frame, times two for the
    // channels. With 100.3 frames to go that is 117 frames, or 234 samples.
    const int part = 2 * static_cast<int>(std::ceil((2.0 - jump.from) * kBusRate + 16));
    // The fade starts at full level here and ends at 1/256, the square of 1/16: it fits a squared
    // ramp going down in sixteenths.
    EXPECT_FLOAT_EQ(jump.block[part - 16], 0.5f);
    EXPECT_FLOAT_EQ(jump.block[part - 1], 0.5f / 256.0f) << "faded over the last 16 samples";
    EXPECT_NEAR(jump.block[part], 0.5f, 1e-6) << "the 128-sample tail of the cut instance";
    EXPECT_NEAR(jump.block[part + 200], 0.5f, 1e-6) << "the new instance after its ramp";
}

TEST(SyncContainer, NextBeatToMatchingBeatLandsOnTheSameBeat) {
    SyncBus bus;
    const Jump jump = RenderUntilJump(TimedSync(bus, SyncMarker::NextBeatToMatchingBeat));
    // The next beat after 1.2 s is at 1.5 s, number 3: 10 + 3 * 0.5.
    EXPECT_LT(jump.from, 1.5);
    // The position is read at the end of the block, up to about 23 ms past the landing point,
    // which the tolerance covers.
    EXPECT_NEAR(jump.landed, 11.5, 0.05);
}

// Game value 5 against v by each operator; an operator outside the six is
// never true, and a marker without a value object always holds.
TEST_F(ContainerTest, MarkerConditionComparesTheGameValueSigned) {
    struct Case {
        int32_t o, v;
        bool holds;
    };
    // The game value stands on the left: LE with 4 asks whether 5 <= 4. The row with -1 shows the
    // sign: taken as unsigned, -1 would be the largest number and 5 > -1 would fail.
    const Case cases[] = {
        {SyncMarker::OperatorEQ, 5, true},  {SyncMarker::OperatorEQ, 4, false},
        {SyncMarker::OperatorNEQ, 4, true}, {SyncMarker::OperatorNEQ, 5, false},
        {SyncMarker::OperatorLE, 5, true},  {SyncMarker::OperatorLE, 4, false},
        {SyncMarker::OperatorL, 6, true},   {SyncMarker::OperatorL, 5, false},
        {SyncMarker::OperatorGE, 5, true},  {SyncMarker::OperatorGE, 6, false},
        {SyncMarker::OperatorG, -1, true},  {SyncMarker::OperatorG, 5, false},
        {6, 5, false},                      {-1, 5, false},
    };
    SyncMarker marker;
    // Operator 6 fails in the table above, so a true here shows that the missing value object
    // decides before the operator is looked at.
    marker.o = 6;
    EXPECT_TRUE(marker.Holds()) << "no value object";
    // Any object will do: it switches the comparison on, while the number compared is
    // currentValue, set by hand.
    marker.value = Object(kSyncBus, "");
    marker.currentValue = 5;
    for (const Case& c : cases) {
        marker.o = c.o;
        marker.v = c.v;
        EXPECT_EQ(marker.Holds(), c.holds) << "o " << c.o << " v " << c.v;
    }
}

TEST(SyncContainer, WithoutTracksAndMarkersItEndsAtOnce) {
    SyncBus bus;
    std::vector<float> out(kMaxRenderSamples);
    // A count of zero is how a bus says that it has ended.
    EXPECT_EQ(bus.Render(out.data(), kMaxRenderSamples, 0), 0);
}

} // namespace
