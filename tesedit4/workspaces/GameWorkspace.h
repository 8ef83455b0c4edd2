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
// part of either is then selected in its editor. The behaviour components
// window ("game_comp") comes from the registered component control maker
// (ComponentControls.h); without one the page has none.
DockManager* CreateGameWorkspace(ShowObjectsFunction& search);
