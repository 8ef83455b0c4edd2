#pragma once

// The properties of a font: a TrueType font (file, size, border, shadow) or
// a sprite font (picture, letters, alphabet, kerning, space width), and what
// both share. Every row is shown; UpdateControls enables the rows that
// apply. A new sprite picture has its letters found and written with it,
// so that one undo takes back both. UI thread only.

#include "window/TesEditor.h"

#include <cstdint>
#include <vector>

class TesControl;

class EditorFontProperties : public TesEditor {
public:
    EditorFontProperties();

    void UpdateControls() override;
    // After the sprite path was written: the letters of the new picture
    // into the font's letter list.
    static void OnSpriteChanged(const TTesObjRef& font);

    // The control bound to the field; null for a field the panel lacks.
    TesControl* ControlOf(int32_t fieldId) const;

private:
    std::vector<std::pair<int32_t, TesControl*>> fields; // children
    void Enable(int32_t fieldId, bool on) const;
};
