#pragma once

// The editor's build without the build dialog: the open project's settings
// and rules (the default rules when it has none, saved first), the build
// behind its progress dialog, which closes itself when the build ends.

#include "platform/wxString.h"

#include <cstdint>
#include <functional>

// Registers the command-line build with the application.
void RegisterBuildJobs();
void StartBuildFromCommandLine(int32_t platform, const wxString& target, std::function<void(bool ok)> done);
