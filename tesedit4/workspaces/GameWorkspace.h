#pragma once

// The Game workspace (-1): the game properties, the mouse actions, the key
// actions (the game's own action list beside an action editor), the game
// information and the game's behaviour components, as tabs of one centre
// group. It starts from its description every time: no layout is stored for
// it.

#include "application/MainFrame.h"

class Component;
class DockManager;

extern const char* const kGameWorkspaceLayout;

// Builds the page and puts its search into `search`: given an object and its
// owners (the object first), a key action is selected in the key actions'
// list, a mouse action or the start action opens through its link, and a
// part of either is then selected in its editor.
DockManager* CreateGameWorkspace(ShowObjectsFunction& search);

// The behaviour components window is built by a library above this one,
// which registers its maker at start-up; without one the page has no
// "game_comp" window.
using GameComponentsFactory = Component* (*)();
void SetGameComponentsFactory(GameComponentsFactory factory);
