#pragma once

// What the text code reads of the layers above it, and the process-wide
// switches that those layers set. Every hook may stay unset: the text code
// then does without (no script shader, no text matrix, flat noise, no reveal
// listeners), which is how its own tests run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFreetypeFont;
class TShader;

struct TTextSwitches {
    // Set once by the player's start-up; the editor never sets it.
    bool PlayerRuntimeFlag = false;
    // Set by the frame drawing while texts are to be kept on the render target.
    bool ScreenClampSwitch = false;
    // Set while a queued draw must copy the caller's lines (subtitles).
    bool CopyLinesOnQueue = false;
    // The game object's multi-resolution field, mirrored by game control.
    bool multiresolution = false;
};

TTextSwitches& TextSwitches();
// Multi-resolution text is on only in the player.
bool MultiresolutionTextOn();

struct TTextHooks {
    // The script shader that scripts chose for fonts, or null for none.
    std::function<TShader*()> fontShader;
    // How many numbers the scripts' text matrix holds (clamping needs nine).
    std::function<int32_t()> textMatrixSize;
    // 2D simplex noise of the script layer; unset reads as 0.
    std::function<float(float x, float y)> noise2D;
    // The glyph list of the script font shader: every text laid out and drawn
    // with that shader rebuilds it, one entry per drawn glyph (the index of
    // its character in the text). Null: none is kept.
    std::vector<int32_t>* fontShaderIndices = nullptr;
    // Told of every text a TrueType font is asked to draw, where its layout
    // starts (left, top) and whatever the device then does with it: the
    // layout checks of the editor's pages read what each page shows there.
    std::function<void(TFreetypeFont& font, float x, float y, const char* begin, const char* end)> textDrawn;
};

TTextHooks& TextHooks();

// Callbacks told each newly revealed absolute character index of a fading text.
std::vector<std::function<void(int32_t)>>& TextRevealListeners();

// The system font that the toolkit and the console use for their built-in
// fonts. A setting: the default is a font that Debian installs.
const std::string& GetSystemFontPath(const std::string& name);
void SetSystemFontPath(const std::string& path);
