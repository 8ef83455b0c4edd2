/*
 * Matches object names against an environment variable and writes the trace line at log level 2.
 */
#include "game/objects/ObjectUpdateTrace.h"

#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/TUtf8String.h"

#include <cstdlib>

namespace {

// The traced object's name; empty when none is.
const std::string& TracedName() {
    // The static is set on the first call, so later changes of the variable have no effect. An
    // unset variable and an empty one both trace nothing.
    static const std::string name = [] {
        const char* value = std::getenv("TES_TRACE_OBJECT");
        return std::string(value != nullptr ? value : "");
    }();
    return name;
}

} // namespace

bool ObjectUpdateTraced(const TUtf8String& name) {
    const std::string& traced = TracedName();
    return !traced.empty() && traced == name.c_str();
}

void LogObjectUpdate(const TUtf8String& name, const wxPoint& offset, double seconds) {
    if (GetLogLevel() < 2) return;
    Log(2, L"Trace of %s: offset %d,%d after %.4f s of updates", name.ToWx().wc_str(), offset.x, offset.y, seconds);
}
