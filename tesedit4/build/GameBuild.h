#pragma once

// Turns the build's own copy of a project into the player's files: the
// containers the build rules choose, the main container with the project
// data ("game.kxx"), report.txt and config.ini beside the main game file,
// then the platform exporter. Runs on the build worker; reports only
// through posted progress events.

#include "build/BuildSettings.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

class EventHandler;
class PlatformExporter;
class TTessarline;
struct BuildContext;

struct BuildTargetSize {
    int32_t width = -1;
    int32_t height = -1;
};

// The seven rules a project without rules is built with.
const std::vector<std::string>& DefaultBuildRules();

bool BuildGameData(BuildContext& context, TTessarline* root, const wxString& outputFile,
                   PlatformExporter* exporter, const wxString& reservedText,
                   const BuildSettingsList* settings, BuildTargetSize target, bool convertToWebP,
                   bool keepJpeg, EventHandler* eventTarget);
