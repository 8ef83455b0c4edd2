// The one wait of the tests that drive the real programs: it polls until the
// condition holds or the budget passes, and a failure names what it waited
// for and for how long.

#include "TestWait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestWait, AConditionThatComesTrueEndsTheWaitAndOneThatNeverDoesFailsNamingIt) {
    int polls = 0;
    EXPECT_TRUE(testwait::WaitUntil(
        "the third poll", 5000, [&] { return ++polls == 3; }, 1));
    EXPECT_EQ(polls, 3);

    testwait::LastFailure().clear();
    EXPECT_FALSE(testwait::WaitUntil(
        "a line that never comes", 30, [] { return false; }, 5));
    const std::string failure = testwait::LastFailure();
    EXPECT_NE(failure.find("a line that never comes"), std::string::npos) << failure;
    EXPECT_NE(failure.find(" ms "), std::string::npos) << failure;

    // Asked once more at the deadline: a poll interval past the budget still
    // sees the condition that came true meanwhile.
    int late = 0;
    EXPECT_TRUE(testwait::PollUntil(
        50, [&] { return ++late >= 2; }, 1000));
}

TEST(TestWait, HoldsForFailsAtTheFirstLookThatDoesNotHold) {
    int looks = 0;
    EXPECT_TRUE(testwait::HoldsFor(
        20, [&] { return ++looks > 0; }, 1));
    EXPECT_GT(looks, 1);
    looks = 0;
    EXPECT_FALSE(testwait::HoldsFor(
        5000, [&] { return ++looks < 3; }, 1));
    EXPECT_EQ(looks, 3);
}

} // namespace
