#pragma once

// The text drawn as the window's title: the project path (its file name
// alone when the whole path does not fit), " [master]" for a master project
// (type 0), " [team]" for a team file (type 1), and "*" while it has unsaved
// changes.

#include "platform/wxString.h"

#include <cstdint>
#include <functional>
#include <string>

std::string ComposeWindowTitle(const wxString& path, int32_t projectType, bool modified,
                               const std::function<bool(const std::string&)>& fits);
