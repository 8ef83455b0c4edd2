#pragma once

// Drawing helpers that widgets share: the text colour a widget inherits
// from the skinned components above it, and pictures at the UI scale.

#include <cstdint>
#include <vector>

class Component;
class TFreetypeFont;
class TPictureIO;

// From start up the parent chain, at most six components (callers pass
// level 0): the first skinned one whose skin sets a text colour gives the
// font its colour (low 24 bits); the previous colour is kept as saved.
void ApplyInheritedTextColor(Component* start, TFreetypeFont& font, int32_t level);

// The picture at index, rasterised and drawn at (x, y) at the UI scale, in
// white; nothing for an index outside the list or a picture that cannot be
// loaded.
void DrawScaledPicture(const std::vector<TPictureIO*>& pictures, int32_t index, int32_t x, int32_t y);
