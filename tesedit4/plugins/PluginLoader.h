#pragma once

// The editor's side of a project's plug-ins: every update takes out what
// the plug-ins registered last time (action parts, valid links, texts),
// then checks, claims, runs and loads each active plug-in of the open
// project in turn. A plug-in that fails names its cause; from the claim on,
// a failure also switches it off. UI thread only.

#include <cstdint>
#include <map>
#include <string>

#include "platform/wxString.h"

// True when no active plug-in failed. full drops all compiled code first,
// so every plugin.or compiles again; otherwise an unchanged one is reused.
bool PluginsUpdate(bool full);
// Releases the plug-ins' instances; full also drops their compiled records.
void UnloadPlugins(bool full);
// The load-error text of each Plugin object (by object id) of the last
// update; empty when it loaded.
std::map<int32_t, std::string>& PluginLoadErrors();
// Where the plug-ins are looked for: the open project's path. The main
// frame gives it before every update.
void SetPluginProjectPath(const wxString& path);
// The number of compiled records kept between updates.
size_t LoadedPluginCount();
// Forgets the saved copy of the editor's tables, so that the next update
// takes it anew (after the administration saved its edits, and in tests).
void RenewPluginBaseline();
