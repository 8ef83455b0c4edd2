#pragma once

// The player's config.ini beside the main game file: "FILE = " and the game
// file's name, then a commented template of the player's options. A rebuild
// keeps the user's lines and only puts the new game-file line first; the
// old file stays as "config.ini.bak".

class wxString;

void WritePlayerConfig(const wxString& outputFile, const wxString& mainContainerName);
