/*
 * Fails each build after logging the platform's name at log level 0 or above; the target is
 * ignored.
 */
#include "application/EditorBuildStandIn.h"

#include "application/EditorCommandLine.h"
#include "platform/Log.h"

bool RunCommandLineBuild(int32_t platform, const wxString&) {
    if (GetLogLevel() >= 0)
        Log(0, L"build for %ls: no platform exporter is available",
            wxString::FromCStr(BuildPlatformName(platform)).wc_str());
    return false;
}
