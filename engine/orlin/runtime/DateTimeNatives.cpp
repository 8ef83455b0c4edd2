/*
 * Builds, shifts, parses and prints local dates held as broken-down fields plus a time value. The
 * natives copy operands out with Load and write results with Store, so a result may lie at its
 * operand's address. New values arise on two routes: Made goes from fields to time through mktime,
 * FromTime from time to fields through localtime_r. Shifts by seconds to days start from the time
 * value, shifts by months and years from the fields.
 */
#include "orlin/runtime/DateTimeNatives.h"

#include "orlin/runtime/NativeObject.h"
#include "platform/Clock.h"

#include <cstring>

namespace {

// A date held in a map's entry after its int key lies at any address: the
// natives read and write the value through aligned copies.
ScriptDateTime Load(const ScriptDateTime* at) {
    ScriptDateTime value;
    std::memcpy(static_cast<void*>(&value), static_cast<const void*>(at), sizeof value);
    return value;
}

void Store(ScriptDateTime* at, const ScriptDateTime& value) {
    std::memcpy(static_cast<void*>(at), static_cast<const void*>(&value), sizeof value);
}

// Entry m holds the days before month m + 1 and entry 12 the whole year, so a month's length is
// the difference of two neighbours: March is 90 - 59 = 31.
constexpr int32_t kCommonDaysBefore[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kLeapDaysBefore[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// mktime normalises the fields in place; the time value follows them.
ScriptDateTime Made(std::tm fields) {
    ScriptDateTime value;
    value.fields = fields;
    // With -1 mktime works out itself whether summer time holds on that date. A flag carried over
    // from another month could move the time by an hour.
    value.fields.tm_isdst = -1;
    value.time = static_cast<int64_t>(std::mktime(&value.fields));
    return value;
}

// Counts elapsed seconds, not wall-clock time: 86400 seconds added to 12:00 across a spring clock
// change show 13:00 the next day.
ScriptDateTime Shifted(const ScriptDateTime* tt, int64_t seconds) {
    return DateTimeNatives::FromTime(Load(tt).time + seconds);
}

ScriptDateTime MonthsLater(const ScriptDateTime* tt, int64_t n) {
    std::tm fields = Load(tt).fields;
    const int64_t month = fields.tm_mon + n;
    // Division truncates toward zero, so a negative month needs the step below: January (0) less
    // one month is -1, giving years 0 and newMonth -1, corrected to 11 and -1, December of the
    // year before.
    int64_t years = month / 12;
    int64_t newMonth = month % 12;
    if (newMonth < 0) {
        newMonth += 12;
        --years;
    }
    fields.tm_mon = static_cast<int32_t>(newMonth);
    fields.tm_year = static_cast<int32_t>(fields.tm_year + years);
    // The day is cut before mktime sees it, or it would carry over: 31 January 2023 plus one month
    // would become 3 March, not 28 February.
    const int32_t last = DateTimeNatives::DaysInMonth(fields.tm_year + 1900, fields.tm_mon + 1);
    if (fields.tm_mday > last) fields.tm_mday = last;
    return DateTimeNatives::FromTime(Made(fields).time);
}

// The result is stored whether or not the text matches, built from what strptime left in the
// fields; only the return value tells the two apart. Text after the matched part is ignored.
bool ParseInto(ScriptDateTime* result, const std::string& date, const char* format) {
    // strptime sets only what the format names, so the rest must start at zero. A format with
    // hours and minutes alone leaves year 0, month 0 and day 0, which mktime turns into 31
    // December 1899.
    std::tm fields{};
    const bool parsed = strptime(date.c_str(), format, &fields) != nullptr;
    Store(result, Made(fields));
    return parsed;
}

std::string Formatted(const ScriptDateTime* t, const char* format) {
    char buffer[100];
    const ScriptDateTime held = Load(t);
    const size_t written = std::strftime(buffer, sizeof buffer, format, &held.fields);
    // strftime returns 0 for an empty output as well as for one that does not fit, and the buffer
    // may then hold anything, so it is not read.
    return written == 0 ? std::string() : std::string(buffer, written);
}

} // namespace

namespace DateTimeNatives {

bool IsLeapYear(int32_t year) {
    // Years outside the range count as common years, so DaysInMonth gives 28 for their February.
    if (year < 1 || year > 9999) return false;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 0;
    const int32_t* table = IsLeapYear(year) ? kLeapDaysBefore : kCommonDaysBefore;
    return table[month] - table[month - 1];
}

// Keeps the time exactly as given and derives only the fields, so a moment in the hour repeated at
// the end of summer time is not mistaken for its twin.
ScriptDateTime FromTime(int64_t time) {
    ScriptDateTime value;
    value.time = time;
    const auto moment = static_cast<std::time_t>(time);
    localtime_r(&moment, &value.fields);
    return value;
}

ScriptDateTime FromFields(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes, int32_t seconds) {
    std::tm fields{};
    // The C library counts years from 1900 and months from 0: March 2024 is 124 and 2. Values out
    // of range are carried, not refused: 30 February 2023 becomes 2 March.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hours;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    return Made(fields);
}

} // namespace DateTimeNatives

void DateTimeInit(ScriptDateTime* result) {
    // All-zero fields mean day 0 of January 1900, so an initialised date reads 31 December 1899,
    // not 1970.
    Store(result, Made(std::tm{}));
}

void DateTimeInitDate(ScriptDateTime* result, int32_t year, int32_t month, int32_t day) {
    Store(result, DateTimeNatives::FromFields(year, month, day, 0, 0, 0));
}

void DateTimeInitTime(ScriptDateTime* result, int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
                      int32_t seconds) {
    Store(result, DateTimeNatives::FromFields(year, month, day, hours, minutes, seconds));
}

void DateTimeParse(ScriptDateTime* result, const std::string* date) {
    ParseInto(result, ScriptText(date), "%Y/%m/%d %H:%M:%S");
}

void DateTimeParseFormat(ScriptDateTime* result, const std::string* date, const std::string* format) {
    ParseInto(result, ScriptText(date), ScriptText(format).c_str());
}

uint8_t DateTimeTryParse(const std::string* date, const std::string* format, ScriptDateTime* dateTime) {
    return ParseInto(dateTime, ScriptText(date), ScriptText(format).c_str()) ? 1 : 0;
}

double DateTimeDiff(const ScriptDateTime* a, const ScriptDateTime* b) {
    return std::difftime(static_cast<std::time_t>(Load(a).time), static_cast<std::time_t>(Load(b).time));
}

uint8_t DateTimeIsLeapYear(int32_t year) { return DateTimeNatives::IsLeapYear(year) ? 1 : 0; }
int32_t DateTimeDaysInMonth(int32_t year, int32_t month) { return DateTimeNatives::DaysInMonth(year, month); }

void DateTimeAddSeconds(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    Store(result, Shifted(tt, n));
}
void DateTimeAddMinutes(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    // Widened before the multiplication, since 35791395 minutes already exceed 32 bits when
    // counted in seconds.
    Store(result, Shifted(tt, int64_t{n} * 60));
}
void DateTimeAddHours(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    Store(result, Shifted(tt, int64_t{n} * 3600));
}
void DateTimeAddDays(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    Store(result, Shifted(tt, int64_t{n} * 86400));
}
void DateTimeAddMonths(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    Store(result, MonthsLater(tt, n));
}
void DateTimeAddYears(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n) {
    // Goes by months so that the day is cut here too: 29 February 2024 plus one year is 28
    // February 2025.
    Store(result, MonthsLater(tt, int64_t{n} * 12));
}

void DateTimeToString(std::string** result, const ScriptDateTime* t) { SetScriptText(result, Formatted(t, "%c")); }

void DateTimeToStringFormat(std::string** result, const ScriptDateTime* t, const std::string* format) {
    SetScriptText(result, Formatted(t, ScriptText(format).c_str()));
}

void DateTimeNow(ScriptDateTime* result) {
    Store(result, DateTimeNatives::FromTime(static_cast<int64_t>(std::time(nullptr))));
}

// Keeps the low 32 bits of the counter, so the result turns negative once the counter passes
// 2147483647.
int32_t DateTimeCurrentMilliseconds() { return static_cast<int32_t>(static_cast<uint32_t>(GetTicksMs())); }

int32_t DateTimeSeconds(const ScriptDateTime* t) {
    return Load(t).fields.tm_sec;
}
int32_t DateTimeMinutes(const ScriptDateTime* t) {
    return Load(t).fields.tm_min;
}
int32_t DateTimeHours(const ScriptDateTime* t) {
    return Load(t).fields.tm_hour;
}
int32_t DateTimeDay(const ScriptDateTime* t) {
    return Load(t).fields.tm_mday;
}
int32_t DateTimeWeekDay(const ScriptDateTime* t) {
    return Load(t).fields.tm_wday + 1;
}
int32_t DateTimeYearDay(const ScriptDateTime* t) {
    return Load(t).fields.tm_yday + 1;
}
int32_t DateTimeMonth(const ScriptDateTime* t) {
    return Load(t).fields.tm_mon + 1;
}
int32_t DateTimeYear(const ScriptDateTime* t) {
    return Load(t).fields.tm_year + 1900;
}
