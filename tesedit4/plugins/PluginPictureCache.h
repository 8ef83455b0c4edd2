#pragma once

// The cache of the directory's plug-in pictures and archives: the folder
// "cache" in the log folder, a picture reused on the day it was fetched.
// A day is a calendar day of the local clock, for the file's time and for
// now alike.

#include <ctime>
#include <string>

#include "platform/wxString.h"

// The log folder's "cache" folder with a trailing "/", created when
// missing; empty (logged) when it cannot be created.
wxString PluginCacheFolder();
// The cache folder, the ID text and the extension (".png", ".zip"), with
// "." and ".." segments resolved.
wxString PluginCacheFile(const wxString& folder, const std::string& idText, const wchar_t* extension);
// Written today or later (local dates) and not empty.
bool IsPluginPictureFresh(const wxString& path, std::time_t now);
// Only a reply with bytes replaces the cached picture: a failed fetch
// leaves the last good one (or none), so the next page build asks again.
bool StorePluginPicture(const wxString& path, const std::string& bytes);
