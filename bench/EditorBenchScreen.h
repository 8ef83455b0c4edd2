#pragma once

// What the editor's widget benchmarks draw on: the benchmarks' renderer
// (BenchRenderer.h) with the editor's skin loaded. Needs a display.

#include "BenchRenderer.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <SDL.h>

#include <memory>
#include <string>

// The editor's skin, linked beside the benchmark program.
inline std::string EditorSkinFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "./";
    SDL_free(base);
    return folder + "skins/2/";
}

// Declared so that the skin goes before the renderer it drew with.
struct EditorBenchScreen {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    Skin skin;

    // False without a display (the skin is then not loaded).
    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        skin.directory = EditorSkinFolder();
        LoadSkin(skin);
        return true;
    }
};

// One wheel step down on the pane, then the frame.
inline void ScrollAndDraw(BaseContainer& root, ScrollPane& pane) {
    Event wheel(kEventWheelDown, nullptr);
    wheel.x = 10;
    wheel.y = 10;
    wheel.amount = -1;
    pane.ProcessEvent(&wheel);
    DrawOrigin() = {0, 0};
    root.Draw();
}
