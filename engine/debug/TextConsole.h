#pragma once

// The player's text console as far as the game control reaches it: its
// drawing, the entity labels it lays over the scene, the notice that a game
// is loaded, its option to draw the physics world, and the editor's remote
// input. Its commands and input join this class.

#include "debug/RemoteConsole.h"

#include <cstdint>

class TextConsole : public TRemoteConsole {
public:
    void Draw() {}
    void DrawEntityLabels() {}
    void OnGameLoaded() {}
    // A key, text or pad event (the game control's event kinds); true when
    // the console took it.
    bool HandleKey(int32_t, const wchar_t*, int32_t, int32_t) override { return false; }
    void SetDiagnostics(bool) override {}
    void SetOpen(bool) override {}

    // "show box2d debug": the frame draws the physics world's shapes.
    bool showBox2dDebug = false;
};
