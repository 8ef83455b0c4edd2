#include "orlin/runtime/RuntimeFailure.h"

#include "platform/Log.h"

#include <cstdlib>

namespace {

TRuntimeFailures& Registered() {
    static TRuntimeFailures failures;
    return failures;
}

[[noreturn]] void Raise(RuntimeFailureHandler handler, const wchar_t* what) {
    if (handler != nullptr) handler();
    Log(0, L"%ls outside a script call", what);
    std::abort();
}

} // namespace

void SetRuntimeFailures(const TRuntimeFailures& failures) { Registered() = failures; }

void RuntimeRangeFail() { Raise(Registered().rangeCheck, L"rangecheck fail"); }
void RuntimeNullFail() { Raise(Registered().nullCheck, L"nullcheck fail"); }
void RuntimeOutOfMemory() { Raise(Registered().outOfMemory, L"out of memory"); }
