#pragma once

// The running game as the Lua graphics library sees it: the game control's
// fonts and texts, the running animations and characters, and the particle
// systems of the active scene's objects. Installed once; it answers for
// whichever game control lives and finds nothing without one.
void InstallGameLuaGraphics();
