#pragma once

// The built-in script library in the player: its stored units, loaded once
// after the engine API is declared and before any game script is compiled.

// Declares the engine API if that has not happened, then reads each unit in
// order; later calls do nothing. False when a unit did not load (logged).
bool LoadScriptLibrary();
