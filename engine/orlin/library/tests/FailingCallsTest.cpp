// A call that a failure ends lets go of everything its frames held: the
// objects, texts and structs of every script function between the failing
// point and the guard are released, as their returns would have released
// them. Each case fails a thousand times; the script objects alive and the
// holders of a kept text are the same before and after. Each case runs as
// machine code and interpreted.

#include "LibraryModeTest.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/runtime/ScriptArray.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Tracked@ counts its live objects; Keeper@'s holder has the text whose
// holders are counted. "@" becomes the mode, so each mode compiles classes of its
// own.
const char kSource[] = R"(
class Tracked@ {
    static int live;
    string name;
    Tracked@(string n) { name = n; live++; }
    ~Tracked@ { live--; }
}
struct Pair@ {
    string label;
    Tracked@ item;
}
// Its constructor fails once it holds a member: the new object goes, and
// the member with it.
class Failing@ {
    Tracked@ item;
    Failing@(string n, int at) { item = new Tracked@(n); int x = Keeper@.three[at]; }
}
// Fails in its base constructor's argument: nothing of the object is
// written yet.
class Based@ {
    Tracked@ part;
    Based@(int v) { part = new Tracked@("part"); }
}
class Early@ : Based@ {
    Early@(int at) : Based@(Keeper@.three[at]) { }
}
class Keeper@ {
    static Tracked@ holder;
    static int[] three;
    static void Setup() { holder = new Tracked@("kept" + " text"); three = new int[](3); }
    // The statics live in the code's memory, which the leak checker does
    // not search.
    static void Teardown() { holder = null; three = null; }
    static int Live() { return Tracked@.live; }
    // In an array: a string result would come back through a hidden pointer.
    static string[] Kept() { string[] one = new string[](1); one[0] = holder.name; return one; }

    static int Index(Tracked@ lent, string copy, int at) { Tracked@ own = new Tracked@(copy); return three[at]; }
    static int Nested(int at) {
        Tracked@ local = new Tracked@("local");
        string copy = holder.name + "!";
        return Index(new Tracked@(holder.name), copy, at) + local.name.Len();
    }
    static int RangeFailsTwoCallsDown() { string mine = holder.name; Tracked@ a = new Tracked@(mine); return Nested(7); }
    static int RangeReturns() { string mine = holder.name; Tracked@ a = new Tracked@(mine); return Nested(1); }

    static int NullFails() {
        Tracked@ a = new Tracked@(holder.name);
        Tracked@ none = null;
        return a.name.Len() + none.name.Len();
    }
    static Tracked@ Made(int i) { Tracked@ t = new Tracked@(holder.name); return three[i] == 0 ? t : null; }
    // The temporary of Made's result was handed to t in the rounds before.
    static int LoopFailsAfterHandingOver() {
        for (int i = 0; i < 5; i++) { Tracked@ t = Made(i); }
        return 0;
    }
    static int StructFails() {
        Pair@ p;
        p.label = holder.name + "?";
        p.item = new Tracked@(holder.name);
        return three[p.label.Len()];
    }
    static int ConstructorFails() { Failing@ f = new Failing@(holder.name, 7); return 0; }
    static int BaseArgumentFails() { Early@ e = new Early@(7); return 0; }
    static int BaseArgumentPasses() { Early@ e = new Early@(1); return 0; }
    static int NativeFails() {
        Tracked@ a = new Tracked@(holder.name);
        Regex broken = new Regex("(", "");
        return a.name.Len();
    }
}
)";

// One row names a static method of Keeper@ that takes no arguments. The second field also fixes
// the expected outcome: with a text, the call must fail and log it; with null, the call must
// succeed.
struct FailingCase {
    const char* function;
    // What the failure logs; null for a call that returns.
    const char* logged;
};

// The index decides most rows, since the array three has 3 elements. RangeFailsTwoCallsDown passes
// 7 through Nested to Index, so three script frames hold objects when the read fails, while
// RangeReturns takes the same path with 1 as the control. LoopFailsAfterHandingOver gets through i
// = 0, 1 and 2 and fails at 3. StructFails reads at the length of "kept text?", which is 10.
const FailingCase kCases[] = {
    {"RangeFailsTwoCallsDown", "rangecheck fail"},
    {"RangeReturns", nullptr},
    {"NullFails", "nullcheck fail"},
    {"LoopFailsAfterHandingOver", "rangecheck fail"},
    {"StructFails", "rangecheck fail"},
    {"NativeFails", "fail: regex compile fail"},
    {"ConstructorFails", "rangecheck fail"},
    {"BaseArgumentFails", "rangecheck fail"},
    {"BaseArgumentPasses", nullptr},
};

// Compiles the script classes before each test and finds their methods by name. Call is the one
// way into a script here, and Live and KeptHolders are built on it, so taking a measurement runs
// script code too.
class FailingCalls : public LibraryModeTest {
protected:
    void SetUp() override {
        LibraryModeTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        std::string source = kSource;
        // The search resumes where the digit was put in, which is never an '@', so the loop ends.
        // In mode 1, Tracked@ becomes Tracked1.
        for (size_t at = source.find('@'); at != std::string::npos; at = source.find('@', at))
            source.replace(at, 1, std::to_string(GetParam()));
        LogCapture log;
        ASSERT_TRUE(CompileGameScriptBatch({}, source)) << log.Text();
        RunGameScriptConstructors();
        int64_t ignored = 0;
        // Setup makes the kept text and the 3-element array that the cases read. Without it they
        // would fail on null statics and not for the reason their row names.
        ASSERT_TRUE(Call("Setup", ignored)) << log.Text();
    }

    void TearDown() override {
        int64_t ignored = 0;
        // After a fatal failure the classes may not exist, so the script call is skipped; the base
        // tear-down runs either way.
        if (!HasFatalFailure()) EXPECT_TRUE(Call("Teardown", ignored));
        LibraryModeTest::TearDown();
    }

    // Looks only among the classes of the last compiled batch, so compiling another batch inside a
    // test would make these lookups return null.
    ClassDef* Class(const char* prefix) {
        const auto owner = InternSymbol(prefix + std::to_string(GetParam()));
        for (ClassDef* made : LastCompiledGameClasses())
            if (made->name == owner) return made;
        return nullptr;
    }

    // Takes the first method of that name and does not look at parameters, so a method called from
    // here must not be overloaded.
    FunctionDef* Function(const char* name) {
        ClassDef* keeper = Class("Keeper");
        if (keeper == nullptr) return nullptr;
        for (FunctionDef* function : keeper->methods)
            if (function->name == InternSymbol(name)) return function;
        return nullptr;
    }

    // False means either that the method was not found or that the call failed. Only the first
    // records a test failure here, so a missing method cannot pass for the failure a case expects.
    bool Call(const char* name, int64_t& result) {
        FunctionDef* function = Function(name);
        EXPECT_NE(function, nullptr) << name << " was not compiled";
        return function && TryCallCompiledFunction(function, result);
    }

    int64_t Live() {
        // Starting at -1 keeps a call that failed from reading as a count of zero.
        int64_t live = -1;
        EXPECT_TRUE(Call("Live", live));
        return live;
    }

    // The kept text's holders, the one handed out for counting left out.
    int32_t KeptHolders() {
        int64_t array = 0;
        EXPECT_TRUE(Call("Kept", array));
        if (!array) return -1;
        std::string* kept = nullptr;
        // The elements follow the array's header, and a text element is a pointer to the string.
        // Copying out just the pointer adds no holder to the count.
        std::memcpy(&kept, reinterpret_cast<uint8_t*>(array) + sizeof(ScriptArrayHeader), sizeof kept);
        const int32_t holders = ScriptTextShares(kept) - 1;
        // The array holds a share of the text, so it is released only after counting. Left alive,
        // it would make the next reading one higher.
        ScriptObjectRelease(reinterpret_cast<void*>(array));
        return holders;
    }
};

// Each case is bracketed by its own readings, so one case's leak is not charged to the next. One
// object lost per call would show as 1000 more.
TEST_P(FailingCalls, AThousandCallsLeaveTheLiveObjectsAndTextHoldersAsTheyWere) {
    for (const FailingCase& c : kCases) {
        SCOPED_TRACE(c.function);
        const int64_t live = Live();
        const int32_t holders = KeptHolders();
        int64_t result = 0;
        {
            LogCapture log;
            EXPECT_EQ(Call(c.function, result), c.logged == nullptr) << log.Text();
            if (c.logged) EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
        }
        // The failure's lines are not what is measured.
        SetLogLevel(-1);
        // The outcome was checked on the first call; these repeats only make a leak add up.
        for (int i = 0; i < 999; ++i) Call(c.function, result);
        SetLogLevel(2);
        EXPECT_EQ(Live(), live);
        EXPECT_EQ(KeptHolders(), holders);
    }
}

// The engine makes an object from settings (a plug-in, a component's
// class): a constructor that fails gives null and leaves nothing behind.
TEST_P(FailingCalls, AnObjectTheEngineMakesIsLetGoWhenItsConstructorFails) {
    ClassDef* failing = Class("Failing");
    ASSERT_NE(failing, nullptr);
    const int64_t live = Live();
    rapidjson::Document settings;
    // The keys are the parameter names of Failing@'s constructor. Index 7 fails after item is
    // stored, so both the half-made object and its member have to go.
    settings.Parse(R"({"n": "made", "at": 7})");
    TScriptArgumentSource source;
    {
        LogCapture log;
        EXPECT_EQ(MakeScriptObject(*failing, {}, &settings, source), nullptr) << log.Text();
        EXPECT_NE(log.Text().find("rangecheck fail"), std::string::npos) << log.Text();
    }
    EXPECT_EQ(Live(), live);
    // Index 1 is within the array, so the same constructor now runs to its end.
    settings["at"] = 1;
    void* made = MakeScriptObject(*failing, {}, &settings, source);
    ASSERT_NE(made, nullptr);
    // Failing@ does not count itself; the one more is the Tracked@ in its item, which goes when
    // the object is released.
    EXPECT_EQ(Live(), live + 1);
    ScriptObjectRelease(made);
    EXPECT_EQ(Live(), live);
}

// The parameter is both the run mode and the digit in the class names.
INSTANTIATE_TEST_SUITE_P(BothModes, FailingCalls, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param ? "Interpreted" : "MachineCode";
                         });

} // namespace
