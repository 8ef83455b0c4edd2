#pragma once

// Reading values back out of boxes. Each read first checks that the value
// is a box of the given record (not null, BoxClass's table, the same
// record); anything else ends the script call with the null-check failure.
// The box holds bool and byte as 8 bits, int, char, enum and float as 32
// bits, everything else as 64 bits, from byte 24.

#include <cstdint>

struct BoxRecord;

constexpr int32_t kBoxValueOffset = 24;

// 1 when the value is a box of the record, else 0; never fails.
uint8_t ScriptUnboxCheck(const void* value, const BoxRecord* record);

uint8_t UnboxValue8(const void* value, const BoxRecord* record);
int32_t UnboxValue32(const void* value, const BoxRecord* record);
int64_t UnboxValue64(const void* value, const BoxRecord* record);
float UnboxFloat(const void* value, const BoxRecord* record);
double UnboxDouble(const void* value, const BoxRecord* record);
