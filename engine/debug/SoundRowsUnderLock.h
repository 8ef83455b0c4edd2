#pragma once

// The sound view's rows, formatted while the sound system holds its locks:
// each playing sound, the bus tree of each running container, then the
// mixer strips with their effects.

#include "debug/ConsoleRows.h"

#include <vector>

class TSoundFFMPEG;

void FormatSoundRowsUnderLock(TSoundFFMPEG& sound, std::vector<SoundRow>& rows);
