#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

// How a native of this library ends the script call it runs in: through
// the failures the script world registers (they return to the innermost
// guard and never come back). With nothing registered the failure is logged
// and the process ends, since the native cannot go on.

using RuntimeFailureHandler = void (*)();
using RuntimeFailureReporter = void (*)(const char* message);

struct TRuntimeFailures {
    RuntimeFailureHandler rangeCheck = nullptr; // "rangecheck fail"
    RuntimeFailureHandler nullCheck = nullptr;  // "nullcheck fail"
    RuntimeFailureHandler outOfMemory = nullptr;
    // Records a script failure ("fail: <message>") that the native's entry
    // raises once the native has returned and its C++ objects are gone.
    RuntimeFailureReporter failLater = nullptr;
    // Raises the recorded failure, if any.
    RuntimeFailureHandler raisePending = nullptr;
    // Runs body(context) under a guard of its own; false after a failure.
    bool (*guardedCall)(int64_t (*body)(void*), void* context, int64_t& result) = nullptr;
};

void SetRuntimeFailures(const TRuntimeFailures& failures);

[[noreturn]] void RuntimeRangeFail();
[[noreturn]] void RuntimeNullFail();
[[noreturn]] void RuntimeOutOfMemory();

// A native that cannot go on releases what it made, reports here and
// returns; with nothing registered the failure is logged and the call goes
// on with the native's empty result.
void RuntimeFailLater(const std::string& message);
void RuntimeRaisePendingFailure();

// A native's call back into scripts: a failure below it returns here with
// false (and result 0) and the native goes on. Its frames between the guard
// and the script hold plain values only.
bool RuntimeCallGuarded(int64_t (*body)(void*), void* context, int64_t& result);

// The C entry of a native that reports failures: runs it, then raises what
// it reported, once its C++ objects are gone.
template <auto Native> struct RuntimeNative;
template <class R, class... Args, R (*Native)(Args...)> struct RuntimeNative<Native> {
    static R Entry(Args... args) {
        if constexpr (std::is_void_v<R>) {
            Native(args...);
            RuntimeRaisePendingFailure();
        } else {
            const R result = Native(args...);
            RuntimeRaisePendingFailure();
            return result;
        }
    }
};
