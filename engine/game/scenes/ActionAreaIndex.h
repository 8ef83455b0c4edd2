#pragma once

// The per-scene index of action areas (SceneActionAreas), built when a game
// is loaded and cleared when the game control ends. The index and the areas'
// enter and leave tests join these functions.

class TTessarline;

inline void BuildActionAreaIndex(const TTessarline&) {}
inline void ClearActionAreaIndex() {}
