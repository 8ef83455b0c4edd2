#pragma once

// A project's plug-ins run code on this computer: they run only once the
// author has said yes for the project's folder. The first open of a folder
// with active plug-ins asks, when someone can answer; until then, and after
// a no, the plug-ins are listed as not run and nothing of them runs. UI
// thread only.

#include "platform/wxString.h"

#include <optional>
#include <string>

// The plug-ins of the project just opened, as far as the answer kept for
// its folder allows; asks when there is none. Nothing when all that ran
// loaded, else FailedPluginLines.
std::optional<std::string> OpenProjectPlugins(const wxString& projectPath);
// The Plug-ins page's switch: keeps the answer and loads the plug-ins again.
void TrustProjectPlugins(const wxString& projectPath, bool trusted);
// The question: "This project's plug-ins run code on this computer: %s. Run
// them?" with the active plug-ins' folder names, comma-separated; empty
// when no plug-in is active.
std::string RunPluginsQuestion();
