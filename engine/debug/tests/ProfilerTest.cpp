// The frame profiler's zones and the Lua call profiler's call tree, on an
// injected clock where timing matters.

#include "debug/FrameProfiler.h"
#include "debug/LuaCallProfiler.h"
#include "debug/tests/LuaDebugFixture.h"

#include <atomic>
#include <thread>

namespace {

using debugtest::LuaDebugTest;
using debugtest::PayloadReader;

// A clock the test sets by hand.
timespec g_now{};
// The profiler is given a plain function as its clock, so the time it returns lives in a global
// that SetNow changes. A test sets the time before it creates its profiler, because the start time
// is read from then on.
timespec ManualClock() {
    return g_now;
}
void SetNow(long seconds, long nanoseconds) {
    g_now = timespec{seconds, nanoseconds};
}

// A clock that moves one millisecond at every reading, from any thread.
std::atomic<long> g_ticks{0};
// The counter is atomic, so two threads never get the same reading. Reading 1500 gives 1 second
// and 500000000 nanoseconds. As time moves with every reading, a closed zone has a duration above
// zero without any real waiting.
timespec TickingClock() {
    const long ms = g_ticks.fetch_add(1) + 1;
    return timespec{ms / 1000, (ms % 1000) * 1000000};
}

// A main thread zone as read back from the payload, with times in milliseconds. Worker zones have
// another layout and are read field by field in their test.
struct Zone {
    int kind = 0;
    double duration = 0, start = 0;
    std::string name;
    std::vector<Zone> children;
};

// A list is its count followed by its zones, and a zone ends with the list of its children in the
// same form. A zone without children ends with a count of 0, which stops the recursion. The reads
// must stay in the payload's order, since the reader cannot go back.
std::vector<Zone> ReadZones(PayloadReader& reader) {
    std::vector<Zone> zones(static_cast<size_t>(reader.Int()));
    for (Zone& zone : zones) {
        zone.kind = static_cast<int>(reader.Int());
        zone.duration = reader.Float();
        zone.start = reader.Float();
        zone.name = reader.Counted();
        zone.children = ReadZones(reader);
    }
    return zones;
}

TEST(FrameProfiler, AFrameWithoutZonesSendsZeroAndTwoEmptyLists) {
    TFrameProfiler profiler(MonotonicNow);
    // The three fields are the frame's duration, the count of main thread zones and the count of
    // worker zones.
    EXPECT_EQ(profiler.TakeFrame(), "0.000000;0;0;");
}

TEST(FrameProfiler, ADurationIsTheClockDifferenceInMilliseconds) {
    // The zone crosses a full second, from 0.999 s to 1.001 s. The nanoseconds alone fall from
    // 999000000 to 1000000, so a difference that left out the seconds would be negative instead of
    // 2 ms.
    SetNow(0, 999000000);
    TFrameProfiler profiler(ManualClock);
    profiler.Begin(3, "", -1);
    SetNow(1, 1000000);
    profiler.End(-1);
    // Read in order: frame 2 ms, one zone, kind 3, duration 2, start 0, a name of length 0 with
    // its empty text, no children, no worker zones.
    EXPECT_EQ(profiler.TakeFrame(), "2.000000;1;3;2.000000;0.000000;0;;0;0;");
}

TEST(FrameProfiler, LongerZonesComeFirstAtEveryLevel) {
    // The outer zone runs from 1 to 8 ms, Texts from 1 to 3 and Sound from 3 to 8, then the second
    // root from 8 to 9. Sound therefore comes before Texts, although it began later.
    SetNow(10, 0);
    TFrameProfiler profiler(ManualClock);
    SetNow(10, 1000000);
    profiler.Begin(4, "", -1);
    profiler.Begin(4, "Texts", -1);
    SetNow(10, 3000000);
    profiler.End(-1);
    profiler.Begin(4, "Sound", -1);
    SetNow(10, 8000000);
    profiler.End(-1);
    profiler.End(-1);
    profiler.Begin(3, "", -1);
    SetNow(10, 9000000);
    profiler.End(-1);
    PayloadReader reader(profiler.TakeFrame());
    // The two roots take 7 and 1 ms. The millisecond between the profiler's creation and the first
    // zone is not in the frame's 8 ms, though the zone's start of 1.0 does count from that
    // creation.
    EXPECT_DOUBLE_EQ(reader.Float(), 8.0);
    const std::vector<Zone> roots = ReadZones(reader);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].kind, 4);
    EXPECT_DOUBLE_EQ(roots[0].duration, 7.0);
    EXPECT_DOUBLE_EQ(roots[0].start, 1.0);
    ASSERT_EQ(roots[0].children.size(), 2u);
    EXPECT_EQ(roots[0].children[0].name, "Sound");
    EXPECT_DOUBLE_EQ(roots[0].children[0].duration, 5.0);
    EXPECT_EQ(roots[0].children[1].name, "Texts");
    EXPECT_DOUBLE_EQ(roots[0].children[1].duration, 2.0);
    EXPECT_EQ(roots[1].kind, 3);
    EXPECT_EQ(reader.Int(), 0) << "no worker zones";
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FrameProfiler, AnEndWithoutAZoneAndAZoneLeftOpenAreHarmless) {
    TFrameProfiler profiler(MonotonicNow);
    // Neither the main thread, -1, nor worker 7 has begun a zone, so both calls must leave the
    // profiler as it was.
    profiler.End(-1);
    profiler.End(7);
    profiler.Begin(3, "left open", -1);
    PayloadReader reader(profiler.TakeFrame());
    reader.Float();
    // The zone that was never ended is still sent with its frame.
    EXPECT_EQ(ReadZones(reader).size(), 1u);
    // The next frame starts clean: the open zone went with its frame.
    profiler.Begin(4, "next", -1);
    profiler.End(-1);
    PayloadReader next(profiler.TakeFrame());
    next.Float();
    const std::vector<Zone> roots = ReadZones(next);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].name, "next");
}

TEST(FrameProfiler, WorkerThreadsCloseTheirOwnZones) {
    g_ticks = 0;
    TFrameProfiler profiler(TickingClock);
    // Each piece of work gets a thread of its own that is joined at once, so the order is fixed.
    // Begin and End for one number thus run on different threads, and a zone can be found again by
    // the number passed in but not by the calling thread.
    auto onThread = [&](auto work) { std::thread(work).join(); };
    onThread([&] { profiler.Begin(3, "Reading: a.png", 0); });
    onThread([&] { profiler.Begin(6, "Wait", 1); });
    onThread([&] { profiler.Begin(4, "Blocked", 2); });
    onThread([&] { profiler.End(0); });
    onThread([&] { profiler.End(1); });
    PayloadReader reader(profiler.TakeFrame());
    reader.Float();
    // Zones begun with a number of 0 or more go to the worker list, so the main list is empty
    // here.
    EXPECT_EQ(reader.Int(), 0);
    ASSERT_EQ(reader.Int(), 3);
    for (int thread = 0; thread < 3; ++thread) {
        SCOPED_TRACE(thread);
        // A worker zone is flat: kind, thread number, duration, start and name, with no list of
        // children. Fields that are not checked are still read, to move the reader to the next
        // one.
        reader.Int();
        EXPECT_EQ(reader.Int(), thread);
        const double duration = reader.Float();
        reader.Float();
        reader.Counted();
        if (thread < 2)
            EXPECT_GT(duration, 0.0) << "ended by its own number";
        else
            EXPECT_EQ(duration, 0.0) << "still open: sent as 0";
    }
    EXPECT_EQ(profiler.TakeFrame(), "0.000000;0;0;") << "worker zones go with their frame";
}

// The call profile's nodes: key text, own and total time, children.
struct CallNode {
    double total = 0, own = 0;
    std::string key;
    std::vector<CallNode> children;
};

// The total comes before the own time in the payload. As with the zones, each node ends with its
// children's count and nodes, and 0 ends the recursion.
std::vector<CallNode> ReadCallNodes(PayloadReader& reader) {
    std::vector<CallNode> nodes(static_cast<size_t>(reader.Int()));
    for (CallNode& node : nodes) {
        node.total = reader.Float();
        node.own = reader.Float();
        node.key = reader.Counted();
        node.children = ReadCallNodes(reader);
    }
    return nodes;
}

// Profiles real Lua scripts on the ticking clock, so that two readings always differ and even an
// empty function gets an own time above zero.
class CallProfilerTest : public LuaDebugTest {
protected:
    void SetUp() override {
        // The base fixture comes first: it provides the Lua state that the hook is installed on
        // below.
        LuaDebugTest::SetUp();
        LuaProfilerOn = true;
        InstallDebuggerHooks();
        g_ticks = 0;
        DebugClient().SetSystem(debugtest::RecordingSystem(TickingClock));
        InstallLuaDebugHook(L);
    }
    void TearDown() override {
        // The summary takes what was profiled: the next test starts empty.
        DebugClient().Disconnect();
        // With the link already closed, this summary does not reach the editor; it is sent for its
        // effect of emptying the profile. The flag is set again because nothing is taken while the
        // profiler is off.
        LuaProfilerOn = true;
        DebugClient().SendProfileSummary();
        LuaDebugTest::TearDown();
    }

    // The summary as the editor receives it.
    std::vector<CallNode> Summary() {
        DebugClient().SendProfileSummary();
        std::string tag, payload;
        // A missing frame or a different tag gives an empty list, which the callers' check for one
        // root then reports.
        if (!editor.ReadFrameSkippingLog(tag, payload, 2000) || tag != "PFLU") return {};
        PayloadReader reader(payload);
        std::vector<CallNode> roots = ReadCallNodes(reader);
        EXPECT_TRUE(reader.AtEnd());
        return roots;
    }
};

TEST_F(CallProfilerTest, AFunctionCalledFromTwoLinesHasTwoNodes) {
    const TTesObjRef part = Part("TwoCalls", "local function f() return 1 end\nf()\nf()\n");
    ASSERT_TRUE(Run(part));
    const std::vector<CallNode> roots = Summary();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].key, "TwoCalls:0");
    ASSERT_EQ(roots[0].children.size(), 2u);
    std::vector<std::string> keys{roots[0].children[0].key, roots[0].children[1].key};
    // The keys are sorted because the order of the two siblings depends on the profile and is not
    // what this test checks.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"TwoCalls:2:f", "TwoCalls:3:f"}));
    EXPECT_EQ(debugtest::Sleeps(), std::vector<int>{5000}) << "the editor is given time to take it";
}

TEST_F(CallProfilerTest, EachRecursionDepthIsAChildOfTheOneBefore) {
    const TTesObjRef part =
        Part("Recursion", "local function r(n) if n > 1 then r(n - 1) end end\nr(3)\n");
    ASSERT_TRUE(Run(part));
    const std::vector<CallNode> roots = Summary();
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0].children.size(), 1u);
    const CallNode& first = roots[0].children[0];
    EXPECT_EQ(first.key, "Recursion:2:r");
    ASSERT_EQ(first.children.size(), 1u);
    EXPECT_EQ(first.children[0].key, "Recursion:1:r");
    ASSERT_EQ(first.children[0].children.size(), 1u);
    EXPECT_EQ(first.children[0].children[0].key, "Recursion:1:r");
    EXPECT_TRUE(first.children[0].children[0].children.empty());
}

TEST_F(CallProfilerTest, TotalsAddTheChildrenToTheirOwnTime) {
    const TTesObjRef part = Part("Totals", "local function g() end\nlocal function f() g() end\nf()\n");
    ASSERT_TRUE(Run(part));
    const std::vector<CallNode> roots = Summary();
    ASSERT_EQ(roots.size(), 1u);
    const CallNode& f = roots[0].children.at(0);
    EXPECT_GT(f.own, 0.0);
    // The total is built from the tree, as f's own time plus the total of its child g, so the two
    // sides must agree exactly.
    EXPECT_DOUBLE_EQ(f.total, f.own + f.children.at(0).total);
    EXPECT_GT(roots[0].total, roots[0].own);
}

TEST_F(CallProfilerTest, AScriptReferenceIsSentWithTheScriptsName) {
    std::string code = "local function update() end\n";
    for (int line = 2; line < 40; ++line)
        code += "\n";
    code += "update()\n";
    const TTesObjRef part = Part("Garden update", code);
    ASSERT_TRUE(Run(part));
    const std::vector<CallNode> roots = Summary();
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0].children.size(), 1u);
    EXPECT_EQ(roots[0].children[0].key, "Garden update:40:update");
}

TEST_F(CallProfilerTest, WithoutLuaCallsNothingIsSentAndNothingWaits) {
    // The profiler is on but no script has run. An empty profile must skip both the frame and the
    // wait that follows a sent one.
    DebugClient().SendProfileSummary();
    EXPECT_TRUE(editor.NothingArrives(200));
    EXPECT_TRUE(debugtest::Sleeps().empty());
}

TEST_F(CallProfilerTest, LinesDoNotStopWhileProfiling) {
    const TTesObjRef part = Part("NoStops", "local a = 1\nlocal b = 2\n");
    Debugger().breakpoints.Add(Ref(part) + ";2");
    ASSERT_TRUE(Run(part));
    EXPECT_TRUE(editor.NothingArrives(200));
}

TEST_F(LuaDebugTest, TheFrameProfileGoesOutOncePerFrame) {
    FrameProfilerOn = true;
    // The second zone begins while the first is open and ends before it, which makes it the child.
    // The ends are given in reverse order of the begins, with the kind of the zone they close.
    DebugClient().ProfilerBeginZone(4, "", -1);
    DebugClient().ProfilerBeginZone(2, "(8,1)", -1);
    DebugClient().ProfilerEndZone(2, -1);
    DebugClient().ProfilerEndZone(4, -1);
    DebugClient().SendProfileFrame();
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrameSkippingLog(tag, payload, 2000));
    EXPECT_EQ(tag, "PFFR");
    PayloadReader reader(payload);
    reader.Float();
    const std::vector<Zone> roots = ReadZones(reader);
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0].children.size(), 1u);
    EXPECT_EQ(roots[0].children[0].name, "(8,1)");
}

// This uses the base fixture and sets neither profiler flag. The calls are the same ones that send
// a frame when the flags are on, so the silence comes from the flags.
TEST_F(LuaDebugTest, WithTheProfilersOffZonesAndFramesCostNothing) {
    DebugClient().ProfilerBeginZone(4, "", -1);
    DebugClient().ProfilerEndZone(4, -1);
    DebugClient().SendProfileFrame();
    DebugClient().SendProfileSummary();
    EXPECT_TRUE(editor.NothingArrives(200));
}

} // namespace
