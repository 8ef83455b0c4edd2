// The one factor every wait of the tests is stretched by: from the
// processors this process may use, or from the variable that overrides it.

#include "TestDeadline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FactorCase {
    int processors;
    const char* variable;
    double factor;
    bool noted;
};

TEST(TestDeadline, TheFactorFollowsTheProcessorsOrTheVariable) {
    const FactorCase cases[] = {
        {15, nullptr, 1.0, false}, {8, nullptr, 1.0, false}, {4, nullptr, 2.0, false},
        {2, nullptr, 4.0, false},  {1, nullptr, 4.0, false}, {0, nullptr, 4.0, false},
        {15, "3", 3.0, false},     {2, "0.5", 0.5, false},   {15, "abc", 1.0, true},
        {2, "0", 4.0, true},       {15, "-1", 1.0, true},    {15, "", 1.0, true},
        {15, "2x", 1.0, true},
    };
    for (const FactorCase& c : cases) {
        std::string note;
        const std::string name =
            std::to_string(c.processors) + " processors, " +
            (c.variable != nullptr ? "\"" + std::string(c.variable) + "\"" : "no variable");
        EXPECT_DOUBLE_EQ(testdeadline::TimeFactorFor(c.processors, c.variable, &note), c.factor) << name;
        EXPECT_EQ(!note.empty(), c.noted) << name;
        if (c.noted) EXPECT_NE(note.find(testdeadline::kFactorVariable), std::string::npos) << note;
    }
}

TEST(TestDeadline, TheProcessCountsTheProcessorsItMayUse) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
    EXPECT_EQ(testdeadline::ProcessorsOfThisProcess(), CPU_COUNT(&set));
}

} // namespace
