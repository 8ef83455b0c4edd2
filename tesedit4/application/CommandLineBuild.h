#pragma once

// The command-line build (after "-b" and a loaded project). The build and
// its dialog live above this library: the program registers the starter.
// Without one the build logs that no exporter is available and fails, so
// the editor ends with a failure status instead of claiming a build.

#include "platform/wxString.h"

#include <cstdint>
#include <functional>

using CommandLineBuildStarter =
    std::function<void(int32_t platform, const wxString& target, std::function<void(bool ok)> done)>;

void SetCommandLineBuildStarter(CommandLineBuildStarter starter);
// done runs once, with true when the build succeeded.
void StartCommandLineBuild(int32_t platform, const wxString& target, std::function<void(bool ok)> done);
