#pragma once

// What runs once a project has loaded, before the main frame announces the
// new game: the blocks editor's declarations of all block containers sit
// above the application and register themselves here at start-up.

#include <functional>
#include <optional>
#include <string>

using GameLoadedHook = std::function<void()>;

// An empty hook runs nothing.
void SetGameLoadedHook(GameLoadedHook hook);
void RunGameLoadedHook();

// The open project's plug-ins brought in line once it has loaded: nothing
// when all loaded, else which failed and why ("folder: why", one a line).
// No hook: a project has no plug-ins to load.
class wxString;
using PluginsLoadHook = std::function<std::optional<std::string>(const wxString& projectPath)>;
void SetPluginsLoadHook(PluginsLoadHook hook);
std::optional<std::string> RunPluginsLoadHook(const wxString& projectPath);
