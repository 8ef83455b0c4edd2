#pragma once

// The passwords under which game containers, savegames and separately stored
// videos are scrambled. They are settings: start-up replaces them from the
// command line or the configuration; the defaults are the values every
// existing game and savegame was written with, so those stay readable.

class wxString;

const wxString& GetGameDataPassword();
void SetGameDataPassword(const wxString& password);

const wxString& GetSavegamePassword();
void SetSavegamePassword(const wxString& password);

const wxString& GetVideoPassword();
void SetVideoPassword(const wxString& password);
