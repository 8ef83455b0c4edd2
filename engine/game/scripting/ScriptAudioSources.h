#pragma once

// The sound system's generator buses play the game's script audio sources:
// the bus names a compiled class derived from AudioSource, which is made with
// its constructor; its FillBuffer fills the bus's samples under a script
// guard, on the thread that renders the bus.

// Enters the factory of script generators with the sound system.
void RegisterScriptAudioSources();
