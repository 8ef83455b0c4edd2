#pragma once

// The static class Debug of scripts: lines for the log.

#include <string>

// Logs the text as information when the log level is above 1.
void DebugPrint(const std::string* text);
