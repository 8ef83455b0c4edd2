#pragma once

// The player's settings file config.ini: one in the working directory names
// the game to start, one in the game's user-data folder keeps the player's
// settings and is rewritten at every orderly shut-down. Lines are
// "key = value"; comments start with ' or #; keys are compared without regard
// to case, except the preset prefixes "V_", "VS_" and "C_".

#include "platform/wxString.h"

struct TPlayerSettings;

// Set when the start-up file names Language or SpeechLanguage (or a script
// changes either); the writer writes those keys only then.
bool GetLanguageMark();
void SetLanguageMark();
// The same for Fullscreen and Resolution.
bool GetDisplayMark();
void SetDisplayMark();

// "desktop" when the game window has the desktop's size, else "<w>x<h>" of
// the renderer's surface.
wxString CurrentResolutionText();

// Reads one file into the record: only the keys present change it, presets
// are appended. firstRead (the start-up file) sets the marks. False when the
// file is missing or unreadable or a line has no "=" or an unknown key; the
// other lines are taken all the same. A file that is there but cannot be read,
// or holds nothing but empty lines, is named in a warning. With problem given,
// the first line without "=" is described there: the file, the line's number
// and its text (a password line without its text).
bool ReadConfigFile(const wxString& path, TPlayerSettings& record, bool firstRead, wxString* problem = nullptr);

// Writes the running game's settings into config.ini of the user-data
// folder: lines of keys it writes are replaced in place, other lines kept,
// missing keys appended. The new file is written beside the old one and moved
// over it in one step, so the old file stays whole until the new one is.
void WriteConfigFile();
