// The editor's data side brought up and down: log, program folder, settings,
// language, data root, definition tables, valid links, cursors, commands and
// the template script, and their release at the end in order. What lies above
// the data layer (the commands, the language table, the image list, the
// main frame's project path and its message box) is reached through hooks
// that the application registers before the start.
#pragma once

#include <functional>
#include <string>

class TConfigFile;
class TTessarline;
class TTextSoundSystem;
class wxString;

struct TEditorStartHooks {
    std::function<void(TTessarline* root)> initCommands;
    std::function<void()> shutdownCommands;
    // UTF-8 path; true when the whole file was read.
    std::function<bool(const std::string& path)> loadLanguageFile;
    std::function<bool(const wxString& path)> loadImageList;
    std::function<void()> freeImageList;
    // The open project's file path; empty while it was never saved.
    std::function<wxString()> projectFilePath;
    // The name of the editor's current text language; false when none is set.
    std::function<bool(wxString& name)> textLanguageName;
    std::function<void(const std::string& text, const std::string& title)> showMessage;
};
// Unset hooks do nothing: commands are not set up, no language is loaded,
// the image list answers true, the project counts as never saved, messages
// go to the log.
void SetEditorStartHooks(TEditorStartHooks hooks);

// The portable flag, log level 2, "teseditor.log" emptied.
void OpenEditorLog();
// The start-up from the running executable's folder (which becomes the
// working directory); true when the definition tables and the valid links
// were loaded. A table that fails ends it early: the editor runs on.
bool InitEditorData();
// The same with the program folder given.
bool InitEditorDataAt(const wxString& programDirectory);
// The start-up in two parts. The first reads the settings, the tables, the
// language and the definitions and makes the data root and the commands;
// it needs no window, renderer or device, so it may run on a worker while
// the window opens (nothing else may touch the editor's data meanwhile).
// The second, on the main thread once the renderer runs, makes the pointer
// cursors, runs "lua/createTemplate.lua" and starts the sound interface.
bool ReadEditorData();
void CompleteEditorStart();
void ShutdownEditorData();
// The editor's sound interface (the text previews speak through it): null
// before the start-up made it and after the shut-down.
TTextSoundSystem* EditorSoundInterface();

// The language file the settings choose, storing a converted old language
// name as "General/LanguageFile".
wxString ChooseLanguageFile(TConfigFile& settings);
// Stores a text setting; a key or value holding CR or LF is refused with a
// message (it would add lines, and keys, to the file).
bool StoreEditorSetting(TConfigFile& settings, const wxString& key, const wxString& value);
bool IsStorableSettingText(const wxString& text);

// A message box of the main frame (the log without one).
void ShowEditorMessage(const std::string& text, const std::string& title);

// True when the chosen path can be stored relative to the project; else
// false after a message.
bool CheckProjectRelativePath(const wxString& path);
