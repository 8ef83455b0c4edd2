#pragma once

// The game's fonts as the game control uses them: loading the Font objects,
// choosing the font of a text, measuring and drawing it, and the per-frame
// glyph work. Nothing is drawn yet: the glyph atlases and the text drawing
// join these classes.

#include "platform/Geometry.h"

class TTesObjRef;
class wxString;

class TFontManager {
public:
    void LoadFont(const TTesObjRef&) {}
    bool SelectFont(const TTesObjRef&, bool) { return false; }
    // The size of a text in the selected font.
    wxPoint MeasureText(const wxString&) { return wxPoint(); }
    void DrawText(const wxString&, const wxPoint&) {}
};

class TCFont {
public:
    // Every font rasterises the glyphs it was asked for since the last frame.
    static void BuildGlyphs() {}
};

// True while the frame draws the scene and what its shader covers; the text
// drawing scales with the scene then.
extern bool SceneDrawingActive;
