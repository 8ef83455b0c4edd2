#pragma once

// The command-line build (after "-b" and a loaded project). Until the build
// and export subsystem exists it logs that no exporter is available and
// fails, so the editor ends with a failure status instead of claiming a
// build. The real build replaces EditorBuildStandIn.cpp.

#include "platform/wxString.h"

#include <cstdint>

// True when the build for the platform number succeeded.
bool RunCommandLineBuild(int32_t platform, const wxString& target);
