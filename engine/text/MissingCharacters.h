#pragma once

// The one-time report of characters that no font can draw: each code point is
// logged once per process.

#include <cstdint>
#include <string>

void ReportMissingCharacter(uint32_t ch, const std::string& fontPath);
// For tests: forget what was reported.
void ResetMissingCharacterReports();
