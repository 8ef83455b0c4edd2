#pragma once

// What the running game calls of compiled scripts every frame and for its
// texts: the handlers of Tes.MainLoop, and the script objects in the text
// hook lists Game.TextTextHook and Game.TextRenderHook. Each call runs
// under its own script guard: a failing one ends that call only. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

class TTesObjRef;

// Declares the two hook lists as statics of the data-table class Game.
void DeclareTextHookLists();

// Calls the handlers of Tes.MainLoop, in order.
void RunScriptMainLoop();

// Each TextText hook with the wrapper of the displayed text's object.
void CallScriptTextTextHooks(const TTesObjRef& activeText);

// What a displayed text is about to draw.
struct TScriptTextDraw {
    const TTesObjRef* activeText = nullptr;
    std::vector<std::string> lines; // UTF-8
    std::vector<int32_t> widths;
    int32_t x = 0, y = 0;
    int32_t alignment = 0;
    float opacity = 1.0f;
};
// Each TextRender hook; whether the last one answered that it drew the text
// (false without hooks, or when the last one failed).
bool CallScriptTextRenderHooks(const TScriptTextDraw& draw);

// Empties both text hook lists and Tes.MainLoop, releasing what they hold
// (the script world is about to go).
void ClearScriptFrameHooks();
