#pragma once

// Opens a file or a folder with the desktop's default program: "xdg-open",
// found on PATH, started with the path as its one argument and no shell, so
// blanks, quotes and line breaks of the path reach it as they are. The
// editor does not wait for it (some openers stay until their viewer closes);
// a thread of its own collects its end. False, with a log line, when it
// cannot be started.

#include <string>

bool OpenWithDesktop(const std::string& path);
