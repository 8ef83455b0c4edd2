/*
 * Routes the failures of natives to the handlers that SetRuntimeFailures stores in one shared
 * table. The immediate failures go through Raise, while RuntimeFailLater only records, so that a
 * native can return before RuntimeRaisePendingFailure raises. A handler that is not set is
 * replaced by logging, by a plain call or by doing nothing.
 */
#include "orlin/runtime/RuntimeFailure.h"

#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdlib>

namespace {

TRuntimeFailures& Registered() {
    static TRuntimeFailures failures;
    return failures;
}

[[noreturn]] void Raise(RuntimeFailureHandler handler, const wchar_t* what) {
    if (handler != nullptr) handler();
    // Also reached when a registered handler returns; the abort keeps the noreturn promise.
    Log(0, L"%ls outside a script call", what);
    std::abort();
}

} // namespace

void SetRuntimeFailures(const TRuntimeFailures& failures) { Registered() = failures; }

void RuntimeRangeFail() { Raise(Registered().rangeCheck, L"rangecheck fail"); }
void RuntimeNullFail() { Raise(Registered().nullCheck, L"nullcheck fail"); }
void RuntimeOutOfMemory() { Raise(Registered().outOfMemory, L"out of memory"); }

void RuntimeFailLater(const std::string& message) {
    if (Registered().failLater != nullptr) {
        Registered().failLater(message.c_str());
        return;
    }
    const wxString text = wxString::FromUtf8(message.data(), message.size());
    Log(0, L"fail: %s", text.wc_str());
}

void RuntimeRaisePendingFailure() {
    if (Registered().raisePending != nullptr) Registered().raisePending();
}

bool RuntimeCallGuarded(int64_t (*body)(void*), void* context, int64_t& result) {
    if (Registered().guardedCall != nullptr) return Registered().guardedCall(body, context, result);
    // Without a guard nothing catches a failure below, and true is returned whenever body comes
    // back.
    result = body(context);
    return true;
}
