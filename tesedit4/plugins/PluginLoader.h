#pragma once

// The editor's side of a project's plug-ins: every update takes out what
// the plug-ins registered last time (action parts, valid links, texts) and
// leaves the rest of the editor's tables as they are,
// then checks, claims, runs and loads each active plug-in of the open
// project in turn. A plug-in that fails names its cause; from the claim on,
// a failure also switches it off. UI thread only.

#include <cstdint>
#include <functional>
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
// "folder: why" for each plug-in of the open project that failed in the last
// update, one a line in the project's order; empty when none failed. A
// plug-in of an untrusted project was not run and did not fail.
std::string FailedPluginLines();
// Where the plug-ins are looked for: the open project's path, and whether
// the author lets them run. The main frame gives both before the first
// update of a project. An untrusted project's active plug-ins run nothing:
// each gets the text "not run: the project is not trusted", stays switched
// on and counts as no failure.
void SetPluginProjectPath(const wxString& path, bool trusted);
bool PluginProjectTrusted();
// The number of compiled records kept between updates.
size_t LoadedPluginCount();
// Forgets what the plug-ins declared without taking it out: the tables it
// was written into are gone (a new editor session).
void ForgetPluginDeclarations();
// Runs write with the plug-ins' parts and valid-link rules taken out of the
// editor's tables, then puts them back: they never reach the editor's files.
void WithoutPluginDeclarations(const std::function<void()>& write);
