#pragma once

// The program's own log file: both programs open it first thing at start and
// close it last thing at exit.

#include "platform/wxString.h"

// Opens the named file in the log folder (TStandardPaths::GetLogFileDir),
// emptied, and makes Log write every line to it. The file is locked for the
// process until it is closed; while another process holds it, this one
// writes "<name>.<n>.<extension>" (the first free n) and names it on
// standard error. Returns the file's path, or an empty text when it cannot
// be opened (logged; lines then go to standard output and the debugger
// link only).
wxString OpenLogFile(const wxString& fileName);

// Stops file output, closes the file and frees the log's line buffer.
void CloseLogFile();
