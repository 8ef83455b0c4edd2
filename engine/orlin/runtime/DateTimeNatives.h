#pragma once

// The script value DateTime: a calendar date and time in the machine's local
// zone, laid out as the C library's broken-down time with the time value
// (seconds since 1970 UTC) behind it. Values are taken by address and
// written through a hidden result address.

#include <cstdint>
#include <ctime>
#include <string>

struct ScriptDateTime {
    std::tm fields{};
    int64_t time = 0;
};
static_assert(sizeof(std::tm) == 56 && sizeof(ScriptDateTime) == 64, "generated code shares the value's layout");

namespace DateTimeNatives {

// Leap years lie in 1 to 9999.
bool IsLeapYear(int32_t year);
// 0 for a month outside 1 to 12.
int32_t DaysInMonth(int32_t year, int32_t month);

// The moment with every field from the local time of it.
ScriptDateTime FromTime(int64_t time);
// The fields as given (month 1 to 12, year in full), normalised.
ScriptDateTime FromFields(int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes, int32_t seconds);

} // namespace DateTimeNatives

void DateTimeInit(ScriptDateTime* result);
void DateTimeInitDate(ScriptDateTime* result, int32_t year, int32_t month, int32_t day);
void DateTimeInitTime(ScriptDateTime* result, int32_t year, int32_t month, int32_t day, int32_t hours, int32_t minutes,
                      int32_t seconds);
// "%Y/%m/%d %H:%M:%S"; fields the text leaves out stay zero.
void DateTimeParse(ScriptDateTime* result, const std::string* date);
void DateTimeParseFormat(ScriptDateTime* result, const std::string* date, const std::string* format);
uint8_t DateTimeTryParse(const std::string* date, const std::string* format, ScriptDateTime* dateTime);
// a minus b in seconds.
double DateTimeDiff(const ScriptDateTime* a, const ScriptDateTime* b);
uint8_t DateTimeIsLeapYear(int32_t year);
int32_t DateTimeDaysInMonth(int32_t year, int32_t month);
void DateTimeAddSeconds(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
void DateTimeAddMinutes(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
void DateTimeAddHours(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
void DateTimeAddDays(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
// The day of month is cut to the new month's last day.
void DateTimeAddMonths(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
void DateTimeAddYears(ScriptDateTime* result, const ScriptDateTime* tt, int32_t n);
// "%c"; "" when the text takes 100 bytes or more.
void DateTimeToString(std::string** result, const ScriptDateTime* t);
void DateTimeToStringFormat(std::string** result, const ScriptDateTime* t, const std::string* format);
void DateTimeNow(ScriptDateTime* result);
int32_t DateTimeCurrentMilliseconds();

int32_t DateTimeSeconds(const ScriptDateTime* t);
int32_t DateTimeMinutes(const ScriptDateTime* t);
int32_t DateTimeHours(const ScriptDateTime* t);
int32_t DateTimeDay(const ScriptDateTime* t);
// 1 Sunday to 7 Saturday.
int32_t DateTimeWeekDay(const ScriptDateTime* t);
int32_t DateTimeYearDay(const ScriptDateTime* t);
int32_t DateTimeMonth(const ScriptDateTime* t);
int32_t DateTimeYear(const ScriptDateTime* t);
