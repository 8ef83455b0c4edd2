// The one factor every wait of the tests is stretched by: from the
// processors this process may use and the machine's load, or from the
// variable that overrides them.

#include "TestDeadline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FactorCase {
    int processors;
    double runnablePerProcessor;
    const char* variable;
    double factor;
    bool noted;
};

TEST(TestDeadline, TheFactorFollowsTheProcessorsTheLoadOrTheVariable) {
    const FactorCase cases[] = {
        {15, 0.2, nullptr, 1.0, false}, {8, 1.0, nullptr, 1.0, false},  {4, 0.5, nullptr, 2.0, false},
        {2, 0.1, nullptr, 4.0, false},  {1, 0.0, nullptr, 4.0, false},  {0, 0.0, nullptr, 4.0, false},
        // A busy machine: each runnable task gets its share of a processor.
        {15, 2.5, nullptr, 2.5, false}, {4, 3.0, nullptr, 3.0, false},  {2, 3.0, nullptr, 4.0, false},
        {15, 40.0, nullptr, 8.0, false},
        // The variable outweighs both.
        {15, 2.5, "3", 3.0, false},     {2, 0.1, "0.5", 0.5, false},    {15, 0.2, "abc", 1.0, true},
        {2, 0.1, "0", 4.0, true},       {15, 0.2, "-1", 1.0, true},     {15, 0.2, "", 1.0, true},
        {15, 0.2, "2x", 1.0, true},
    };
    for (const FactorCase& c : cases) {
        std::string note;
        const std::string name =
            std::to_string(c.processors) + " processors, " + std::to_string(c.runnablePerProcessor) +
            " runnable each, " + (c.variable != nullptr ? "\"" + std::string(c.variable) + "\"" : "no variable");
        EXPECT_DOUBLE_EQ(testdeadline::TimeFactorFor(c.processors, c.runnablePerProcessor, c.variable, &note),
                         c.factor)
            << name;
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
