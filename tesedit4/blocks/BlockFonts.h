#pragma once

// The two fonts every blocks canvas draws with, loaded once and reloaded at
// the size of each new zoom, so that texts scale with the blocks and a text
// measured at one zoom is measured again at the next: the block font (the
// canvas's skin face at 20 px per canvas unit) and the operator font (the
// editor's FiraCode at 60 px) for operator symbols and the add button. A
// face that cannot be read leaves its font unloaded: its texts measure 0
// and are not drawn. UI thread only.

#include "platform/wxString.h"

class TFreetypeFont;

constexpr float kBlockFontSize = 20.0f;
constexpr float kOperatorFontSize = 60.0f;

TFreetypeFont& BlockFont();
TFreetypeFont& OperatorFont();

// First loads (nothing when the font is loaded already). The block font's
// face is the file of the skin font given, at the size for the zoom; the
// operator font's the editor's "skins/FiraCode-Regular.ttf".
void LoadBlockFontOnce(const TFreetypeFont* skinFont, float zoom);
void LoadOperatorFontOnce();
// Both fonts at the sizes for the zoom; a font already at its size, or
// never loaded, is left as it is.
void ReloadBlockFonts(float zoom);
wxString OperatorFontPath();
