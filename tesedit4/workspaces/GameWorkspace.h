#pragma once

// The Game workspace (-1): the game properties, the mouse actions, the key
// actions (the game's own action list beside an action editor), the game
// information and the game's behaviour components, as tabs of one centre
// group. It starts from its description every time: no layout is stored for
// it.

class Component;
class DockManager;

extern const char* const kGameWorkspaceLayout;

DockManager* CreateGameWorkspace();

// The behaviour components window is built by a library above this one,
// which registers its maker at start-up; without one the page has no
// "game_comp" window.
using GameComponentsFactory = Component* (*)();
void SetGameComponentsFactory(GameComponentsFactory factory);
