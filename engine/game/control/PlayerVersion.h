#pragma once

// The player's product data: what "-v" prints and start-up logs.

#include "platform/Version.h"

constexpr const char* kPlayerVersion = kProgramVersion;
constexpr int kPlayerBuild = 1251;
constexpr const char* kPlayerBuildTime = "2026-08-03 12:10:45";
constexpr const char* kPlayerBuildDate = "Aug  3 2026";
constexpr const char* kPlayerEdition = "full";
