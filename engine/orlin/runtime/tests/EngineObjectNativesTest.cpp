// The small engine-object natives: eased values and debug lines.

#include "orlin/runtime/DebugNatives.h"
#include "orlin/runtime/TweenNatives.h"
#include "NativeTestSupport.h"

namespace {

using EngineObjectNatives = NativeTest;

TEST_F(EngineObjectNatives, TweenEvalClampsTheTime) {
    // Linear easing at 0.5 between 10 and 20 gives 15. The quadratic one squares the time first:
    // 0.5 becomes 0.25, which gives 12.5. Times are held within 0 to 1, so 7 ends at 20 and -1
    // stays at 10.
    constexpr int32_t kLinear = 17, kQuadIn = 21;
    struct Case {
        float t;
        int32_t ease;
        float value;
    } const kCases[] = {
        {0.5f, kLinear, 15.0f}, {2.0f, kLinear, 20.0f}, {-1.0f, kLinear, 10.0f},
        {0.5f, kQuadIn, 12.5f}, {7.0f, kQuadIn, 20.0f}, {0.5f, 99, 15.0f}, // unknown easings ease linearly
    };
    for (const Case& c : kCases) EXPECT_FLOAT_EQ(TweenEval(10.0f, 20.0f, c.t, c.ease), c.value) << c.t << " " << c.ease;
}

TEST_F(EngineObjectNatives, DebugPrintNeedsALogLevelAboveOne) {
    SetLogLevel(1);
    DebugPrint(Text("hidden"));
    SetLogLevel(2);
    // The percent signs must come out as written; text used as a format would make the logger read
    // arguments that were never passed.
    DebugPrint(Text("shown 100%s %d"));
    SetLogLevel(3);
    EXPECT_EQ(LogText().find("hidden"), std::string::npos);
    EXPECT_NE(LogText().find("shown 100%s %d"), std::string::npos) << "the text is no format: " << LogText();
}

} // namespace
