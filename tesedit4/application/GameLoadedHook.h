#pragma once

// What runs once a project has loaded, before the main frame announces the
// new game: the blocks editor's declarations of all block containers sit
// above the application and register themselves here at start-up.

#include <functional>

using GameLoadedHook = std::function<void()>;

// An empty hook runs nothing.
void SetGameLoadedHook(GameLoadedHook hook);
void RunGameLoadedHook();

// The open project's plug-ins brought in line once it has loaded: false when
// one of them failed. No hook: a project has no plug-ins to load.
class wxString;
using PluginsLoadHook = std::function<bool(const wxString& projectPath)>;
void SetPluginsLoadHook(PluginsLoadHook hook);
bool RunPluginsLoadHook(const wxString& projectPath);
