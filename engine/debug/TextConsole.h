#pragma once

// The player's text console as far as the game control reaches it: its
// drawing, the entity labels it lays over the scene, the notice that a game
// is loaded, and its option to draw the physics world. Its commands and
// input join this class.

class TextConsole {
public:
    void Draw() {}
    void DrawEntityLabels() {}
    void OnGameLoaded() {}

    // "show box2d debug": the frame draws the physics world's shapes.
    bool showBox2dDebug = false;
};
