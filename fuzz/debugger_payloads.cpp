// The player's messages the editor reads ("LSTA", "PFFR", "PFLU") and the
// ".breakpoints" file: any bytes read as some rows, zones or breakpoints
// without harm, within the depth and thread limits, and a table written
// back reads again as the same table.

#include "application/ScriptBreakpoints.h"
#include "debugger/DebugSession.h"
#include "debugger/ZoneTimeline.h"

#include <cstdlib>
#include <string>

namespace {

char item;

void* CountItem(void*, const std::string&) { return &item; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseCallStack(text);
    AddProfileFrame(text);
    ReadFrameZones(CountItem, nullptr, text);
    for (const ZoneBar& bar : ZoneView().ZoneBars)
        if (bar.depth >= kMaxZoneDepth) std::abort();
    if (ZoneView().ThreadZoneBars.size() > size_t(kMaxThreads)) std::abort();
    size_t position = 0;
    ParseLuaSummary(CountItem, nullptr, text, position);
    DebugState() = DebugSessionState();

    TScriptBreakpoints table;
    ParseBreakpoints(text, table);
    TScriptBreakpoints again;
    ParseBreakpoints(FormatBreakpoints(table), again);
    if (FormatBreakpoints(again) != FormatBreakpoints(table)) std::abort();
    return 0;
}
