#pragma once

// Set once by the player's start-up and never by the editor: the parts of the
// engine that both programs share behave by it where the two differ (the
// editor reads a changed sound file again, the player keeps what it read).

void SetPlayerFlag(bool on);
bool GetPlayerFlag();
