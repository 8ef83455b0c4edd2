#pragma once

// The programs' error box. A person at a desktop reads it and clicks it away;
// a run without a person (the tests, scripts, a test run started by the
// editor) sets the environment variable TESSARLINE_NO_MESSAGE_BOX to anything
// but "" or "0", and the box's title and text go to standard error instead.

class wxString;

inline constexpr const char* kNoMessageBoxVariable = "TESSARLINE_NO_MESSAGE_BOX";

bool MessageBoxesEnabled();

// A modal error box with the title and text, no parent window and one button
// "OK" (the Return key's default); returns when it is closed. While it is up,
// SIGTERM and SIGINT end the process as they end any program, and the box
// with it (the box runs in a child process that ends first). A quit that was
// asked for before the box came up (by a signal or the window) is not made to
// wait for it.
void ShowMessageBox(const wxString& title, const wxString& text);
