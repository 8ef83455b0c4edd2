#pragma once

// The loading of a game's scripts and plug-ins (TGameControl::LoadScripts)
// and the names plug-ins may register action parts for. A plug-in is a folder
// under "plugins" in the game's folder with a config.ini that names the
// action parts it claims; its player.lua registers functions for them with
// the Lua global registerActionPart. Main thread only.

#include <cstdint>
#include <map>
#include <string>

// The claimed part names of the plug-in loaded last that are custom parts of
// the game, with their ids (1000 + the position in GameCustomActionParts).
std::map<std::string, int32_t>& PluginPartIds();

// The Lua global registerActionPart(name, function [, isIf]).
int RegisterActionPartLua(struct lua_State* state);
// Player.RegisterActionPart(name, function) of compiled scripts; takes its
// own reference of the function.
void RegisterPluginPart(const std::string& name, class ScriptFunction* function);

class wxString;
// A plug-in's folder name: one path component (no separator, not "." or
// "..") that stays inside the plugins folder.
bool IsPluginFolderName(const wxString& name);
