#pragma once

// Whether the texts of components drawn one after the other may wait and
// reach the device together after the components' other drawing (see
// text/TextRun.h): the pixels stay the same when no component's text comes
// near where another one draws or another text lands, nor onto its own
// edges.

#include <array>
#include <vector>

class Component;
class CssSkinnedObject;

// Left, top, right and bottom, on the screen.
using ScreenBox = std::array<float, 4>;

struct TextBoxes {
    // False when the faces' extent cannot be told without drawing them (a
    // placed face or a picture).
    bool bounded = true;
    bool hasText = false;
    ScreenBox text{};  // where the text's glyphs land
    ScreenBox inner{}; // the component's box within its edges, if it has any
    ScreenBox reach{}; // as far as its faces draw
};

// The component's boxes at the draw offset; no text.
TextBoxes BoxesAtDrawOffset(const Component& component, const CssSkinnedObject& skinned);
// Each text inside its own component's edges and clear of every other
// component's reach and text.
bool TextsApart(const std::vector<TextBoxes>& components);
