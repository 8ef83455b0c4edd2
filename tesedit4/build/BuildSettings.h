#pragma once

// The settings a build runs with: an ordered list of key and value texts
// (UTF-8), looked up by the first matching key, and its stored text form in
// the game's build options, each pair "%d;%s;%d;%s;" with byte lengths.

#include "platform/wxString.h"

#include <string>
#include <utility>
#include <vector>

using BuildSettingsList = std::vector<std::pair<std::string, std::string>>;

// One row of a platform's settings grid; a table ends with a null key.
struct BuildSettingDef {
    const char* key;
    int kind; // 0 text, 1 number, 2 yes/no
    const char* label;
    const char* defaultValue;
};

// The table of a platform without settings of its own: only the end.
const BuildSettingDef* EmptyBuildSettings();
// The rows every platform shows before its own.
const BuildSettingDef* CommonBuildSettings();

std::string GetBuildSetting(const BuildSettingsList& list, const std::string& key);
bool HasBuildSetting(const BuildSettingsList& list, const std::string& key);
// Replaces the first pair's value in place, or appends the pair.
void SetBuildSetting(BuildSettingsList& list, const std::string& key, const std::string& value);
// A yes/no setting counts as on only when it is exactly "true".
bool IsBuildSettingOn(const BuildSettingsList& list, const std::string& key);

wxString SerializeBuildSettings(const BuildSettingsList& list);
// Appends the pairs of a stored text. A length that is not digits, or one
// that runs past the text, ends the parse: what came before stays.
void ParseBuildSettings(BuildSettingsList& list, const std::string& text);
