// Dates: the calendar rules, month arithmetic, parsing and the fields.

#include "orlin/runtime/DateTimeNatives.h"
#include "NativeTestSupport.h"

#include <cstdlib>
#include <ctime>

namespace {

using DateTimes = NativeTest;

// The native fills its first argument, so this wrapper returns the date by value, which lets dates
// stand inside the case tables. The time of day is midnight, as the summer-time test checks.
ScriptDateTime Date(int32_t year, int32_t month, int32_t day) {
    ScriptDateTime value;
    DateTimeInitDate(&value, year, month, day);
    return value;
}

// Nothing is padded with zeros, so expected texts read "2021-2-28" and not "2021-02-28".
std::string Ymd(const ScriptDateTime& value) {
    return std::to_string(DateTimeYear(&value)) + "-" + std::to_string(DateTimeMonth(&value)) + "-" +
           std::to_string(DateTimeDay(&value));
}

// A month outside 1 to 12 has 0 days: 2024/13 and 2024/0 both give 0 instead of wrapping into a
// neighbouring year.
TEST_F(DateTimes, DaysInMonthAndLeapYears) {
    struct Case {
        int32_t year, month, days;
    } const kCases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2024, 2, 29}, {2023, 2, 28}, {2024, 13, 0},
        {2024, 0, 0},  {0, 2, 28},    {2024, 12, 31}, {2024, 4, 30}, {10000, 2, 28},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DateTimeDaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
    // 10000 divides by 400, so the calendar rule alone would make it a leap year. It counts as a
    // common year, as 0 and -4 do below, and its February therefore has 28 days in the table
    // above.
    EXPECT_FALSE(DateTimeIsLeapYear(10000));
    EXPECT_TRUE(DateTimeIsLeapYear(2000));
    // 2100 divides by 100 but not by 400, unlike 2000.
    EXPECT_FALSE(DateTimeIsLeapYear(2100));
    EXPECT_FALSE(DateTimeIsLeapYear(0));
    EXPECT_FALSE(DateTimeIsLeapYear(-4));
}

// A day that the target month lacks is cut to that month's last day: 31 March 2021 less one month
// is 28 February, not 3 March. Negative counts borrow from the year, so January 2020 less 13
// months is December 2018.
TEST_F(DateTimes, MonthArithmeticKeepsTheDayWithinTheMonth) {
    struct Case {
        ScriptDateTime from;
        int32_t months;
        const char* expected;
    } const kCases[] = {
        {Date(2021, 3, 31), -1, "2021-2-28"}, {Date(2020, 1, 15), -12, "2019-1-15"},
        {Date(2020, 1, 31), 1, "2020-2-29"},  {Date(2020, 12, 5), 1, "2021-1-5"},
        {Date(2020, 1, 5), -1, "2019-12-5"},  {Date(2020, 1, 5), -13, "2018-12-5"},
        {Date(2024, 2, 29), 12, "2025-2-28"},
    };
    for (const Case& c : kCases) {
        ScriptDateTime result;
        DateTimeAddMonths(&result, &c.from, c.months);
        EXPECT_EQ(Ymd(result), c.expected) << Ymd(c.from) << " + " << c.months;
    }
    // Adding a year to a leap day must agree with the twelve-month row of the table.
    const ScriptDateTime leapDay = Date(2024, 2, 29);
    ScriptDateTime nextYear;
    DateTimeAddYears(&nextYear, &leapDay, 1);
    EXPECT_EQ(Ymd(nextYear), "2025-2-28");
}

TEST_F(DateTimes, SecondsArithmeticAndDifference) {
    const ScriptDateTime start = Date(2021, 6, 1);
    ScriptDateTime later;
    DateTimeAddMinutes(&later, &start, 2);
    EXPECT_EQ(later.time - start.time, 120);
    DateTimeAddDays(&later, &start, 1);
    // The difference is the first argument minus the second, in seconds, so an earlier first date
    // gives a negative result.
    EXPECT_EQ(DateTimeDiff(&start, &later), -86400.0);
    EXPECT_EQ(Ymd(later), "2021-6-2");
    // A negative count steps back over the start of the month: 1 June less 24 hours is 31 May.
    DateTimeAddHours(&later, &start, -24);
    EXPECT_EQ(Ymd(later), "2021-5-31");
}

TEST_F(DateTimes, FieldsReadAsScriptsCountThem) {
    // 1 August 2021 was a Sunday. Scripts count weekdays, months and days of the year from 1,
    // where the C library's tm fields for these count from 0.
    const ScriptDateTime sunday = Date(2021, 8, 1);
    EXPECT_EQ(DateTimeWeekDay(&sunday), 1);
    const ScriptDateTime newYear = Date(2021, 1, 1);
    EXPECT_EQ(DateTimeMonth(&newYear), 1);
    EXPECT_EQ(DateTimeYearDay(&newYear), 1);
}

TEST_F(DateTimes, ParsingWithTheStandardAndAGivenFormat) {
    ScriptDateTime parsed;
    DateTimeParse(&parsed, Text("2020/05/17 13:45:00"));
    EXPECT_EQ(Ymd(parsed), "2020-5-17");
    EXPECT_EQ(DateTimeHours(&parsed), 13);
    EXPECT_EQ(DateTimeMinutes(&parsed), 45);
    EXPECT_EQ(DateTimeSeconds(&parsed), 0);

    ScriptDateTime tried;
    // An empty text is reported through the return value; the same variable then takes the result
    // of the next parse.
    EXPECT_FALSE(DateTimeTryParse(Text(""), Text("%Y/%m/%d %H:%M:%S"), &tried));
    EXPECT_TRUE(DateTimeTryParse(Text("24.12.2022"), Text("%d.%m.%Y"), &tried));
    EXPECT_EQ(Ymd(tried), "2022-12-24");
}

// In a zone with summer time a summer date keeps the hour it was given: the
// C library decides whether summer time applies.
TEST_F(DateTimes, SummerDatesKeepTheirHourWhereTheClockChanges) {
    const char* before = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv gave. After that
    // the pointer only tells whether the variable was set at all, so that an unset one is unset
    // again and not left empty.
    const std::string saved = before != nullptr ? before : "";
    setenv("TZ", "Europe/Berlin", 1);
    // The C library takes up the changed variable here; without this call the conversions below
    // might still use the earlier zone.
    tzset();
    ScriptDateTime parsed;
    DateTimeParse(&parsed, Text("2020/05/17 13:45:00"));
    const ScriptDateTime winter = Date(2020, 1, 17);
    const ScriptDateTime summer = Date(2020, 7, 17);
    ScriptDateTime later;
    // January to July crosses the change to summer time. Carrying the winter offset along would
    // turn midnight into 01:00.
    DateTimeAddMonths(&later, &winter, 6);
    // The zone is put back before the checks, so the tests that follow run in the process's own
    // zone. The hours read below must therefore come from fields fixed when each value was made,
    // not from a fresh conversion.
    if (before != nullptr) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(DateTimeHours(&parsed), 13);
    EXPECT_EQ(DateTimeMinutes(&parsed), 45);
    EXPECT_EQ(DateTimeHours(&later), 0);
    EXPECT_EQ(DateTimeHours(&summer), 0);
}

TEST_F(DateTimes, TextForms) {
    const ScriptDateTime value = Date(2022, 12, 24);
    EXPECT_EQ(TextResult(DateTimeToStringFormat, &value, Text("%Y-%m-%d")), "2022-12-24");
    EXPECT_FALSE(TextResult(DateTimeToString, &value).empty());
    // 100 bytes or more do not fit.
    EXPECT_EQ(TextResult(DateTimeToStringFormat, &value, Text(std::string(120, 'x'))), "");
}

TEST_F(DateTimes, NowAndTheMillisecondClock) {
    ScriptDateTime now;
    DateTimeNow(&now);
    // This holds only on a machine whose clock is set to 2024 or later.
    EXPECT_GE(DateTimeYear(&now), 2024);
    const int32_t first = DateTimeCurrentMilliseconds();
    // Both readings can fall within the same millisecond, so a difference of 0 is accepted.
    EXPECT_GE(DateTimeCurrentMilliseconds() - first, 0);
}

} // namespace
