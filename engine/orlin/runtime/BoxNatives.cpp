/*
 * Checks that a value is a box of the expected record and copies its content out. The typed
 * functions share one template, and a mismatch goes to RuntimeNullFail before any content is read.
 */
#include "orlin/runtime/BoxNatives.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <cstring>

namespace {

template <class T> T Read(const void* value, const BoxRecord* record) {
    if (!IsBoxOf(value, record)) RuntimeNullFail();
    T result;
    std::memcpy(&result, static_cast<const uint8_t*>(value) + kBoxValueOffset, sizeof result);
    return result;
}

} // namespace

uint8_t ScriptUnboxCheck(const void* value, const BoxRecord* record) {
    return IsBoxOf(value, record) ? 1 : 0;
}

// The function called decides how many bytes are read, so it must fit the boxed type.
uint8_t UnboxValue8(const void* value, const BoxRecord* record) { return Read<uint8_t>(value, record); }
int32_t UnboxValue32(const void* value, const BoxRecord* record) { return Read<int32_t>(value, record); }
int64_t UnboxValue64(const void* value, const BoxRecord* record) { return Read<int64_t>(value, record); }
float UnboxFloat(const void* value, const BoxRecord* record) { return Read<float>(value, record); }
double UnboxDouble(const void* value, const BoxRecord* record) { return Read<double>(value, record); }
