#pragma once

// The run-time failures of compiled code and natives. Each logs its line and
// the script stack trace at level 0 and returns to the innermost guard of
// the thread (ScriptGuard.h); with no guard active it logs that no script
// call was active and ends the process.
//
// Raising jumps over every frame up to the guard without running their
// destructors, so only code whose frames hold plain values may raise: the
// code layer's imports and thin C entries. A native written in C++ reports
// the failure instead and returns normally; its entry, wrapped by
// ScriptNative, raises it once the native's locals are gone:
//
//     int64_t FindIndexImpl(const char* text) {
//         std::string copy = text;
//         if (copy.empty()) { ScriptFailLater("empty text"); return 0; }
//         ...
//     }
//     ImportOperand("Find", ScriptNative<&FindIndexImpl>::Entry);

#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

class ClassDef;
class FunctionDef;
class INode;

[[noreturn]] void ScriptFail(const char* message);
[[noreturn]] void RangeCheckFail();
[[noreturn]] void NullCheckFail();
// Ends the script call without a log line (the failure was reported before).
[[noreturn]] void ScriptFailQuietly();

// Natives: record the failure and return; the first recorded one counts.
void ScriptFailLater(const std::string& message);
void RangeCheckFailLater();
void NullCheckFailLater();
bool ScriptFailurePending();
// Raises the recorded failure, if any.
void RaisePendingScriptFailure();

// The C entry of a native: runs it, then raises what it recorded. Its only
// local is the native's plain result.
template <auto Native> struct ScriptNative;
template <class R, class... Args, R (*Native)(Args...)> struct ScriptNative<Native> {
    static_assert(std::is_trivially_destructible_v<R> || std::is_void_v<R>, "a native's result must be a plain value");
    static_assert((std::is_trivially_destructible_v<Args> && ...), "a native's arguments must be plain values");
    static R Entry(Args... args) {
        if constexpr (std::is_void_v<R>) {
            Native(args...);
            RaisePendingScriptFailure();
        } else {
            const R result = Native(args...);
            RaisePendingScriptFailure();
            return result;
        }
    }
};

// Logs a failure line at level 0 (the format takes one narrow text) and the
// trace; guard refusals use it too.
void LogScriptFailure(const char* format, const char* text);

// The script functions active on this thread, one line each.
std::string ScriptStackTrace();
// Debug.Stack: that trace as a script text.
std::string* DebugGetStack();

// Generated code's address ranges, sorted by start, for native-mode traces.
struct TCodeRange {
    ClassDef* owner = nullptr;
    INode* function = nullptr; // FunctionDef or FunctionNode
    int32_t size = 0;
    uintptr_t start = 0;
};
std::vector<TCodeRange>& CodeRangeTable();
void SortCodeRangeTable();
// Held by what writes the table, and by a trace on a thread that does not
// compile: a function turning hot adds its range while scripts run.
std::mutex& CodeRangeLock();

// "Class::name(param types)"; special functions by their kind.
std::string QualifiedFunctionName(const FunctionDef* function);
// "(param types)", without "ref " and without the receiver.
std::string ParamListText(const FunctionDef* function);
// "FunctionNode%x,"
std::string LambdaCodeName(const INode* node);
