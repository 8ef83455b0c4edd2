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
    static int NativeFails() {
        Tracked@ a = new Tracked@(holder.name);
        Regex broken = new Regex("(", "");
        return a.name.Len();
    }
}
)";

struct FailingCase {
    const char* function;
    // What the failure logs; null for a call that returns.
    const char* logged;
};

const FailingCase kCases[] = {
    {"RangeFailsTwoCallsDown", "rangecheck fail"},
    {"RangeReturns", nullptr},
    {"NullFails", "nullcheck fail"},
    {"LoopFailsAfterHandingOver", "rangecheck fail"},
    {"StructFails", "rangecheck fail"},
    {"NativeFails", "fail: regex compile fail"},
};

class FailingCalls : public LibraryModeTest {
protected:
    void SetUp() override {
        LibraryModeTest::SetUp();
        if (HasFatalFailure()) return;
        std::string source = kSource;
        for (size_t at = source.find('@'); at != std::string::npos; at = source.find('@', at))
            source.replace(at, 1, std::to_string(GetParam()));
        LogCapture log;
        ASSERT_TRUE(CompileGameScriptBatch({}, source)) << log.Text();
        RunGameScriptConstructors();
        int64_t ignored = 0;
        ASSERT_TRUE(Call("Setup", ignored)) << log.Text();
    }

    void TearDown() override {
        int64_t ignored = 0;
        if (!HasFatalFailure()) EXPECT_TRUE(Call("Teardown", ignored));
        LibraryModeTest::TearDown();
    }

    FunctionDef* Function(const char* name) {
        const auto owner = InternSymbol("Keeper" + std::to_string(GetParam()));
        for (ClassDef* made : LastCompiledGameClasses()) {
            if (made->name != owner) continue;
            for (FunctionDef* function : made->methods)
                if (function->name == InternSymbol(name)) return function;
        }
        return nullptr;
    }

    bool Call(const char* name, int64_t& result) {
        FunctionDef* function = Function(name);
        EXPECT_NE(function, nullptr) << name << " was not compiled";
        return function && TryCallCompiledFunction(function, result);
    }

    int64_t Live() {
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
        std::memcpy(&kept, reinterpret_cast<uint8_t*>(array) + sizeof(ScriptArrayHeader), sizeof kept);
        const int32_t holders = ScriptTextShares(kept) - 1;
        ScriptObjectRelease(reinterpret_cast<void*>(array));
        return holders;
    }
};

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
        for (int i = 0; i < 999; ++i) Call(c.function, result);
        SetLogLevel(2);
        EXPECT_EQ(Live(), live);
        EXPECT_EQ(KeptHolders(), holders);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, FailingCalls, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param ? "Interpreted" : "MachineCode";
                         });

} // namespace
