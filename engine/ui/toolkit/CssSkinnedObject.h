#pragma once

// The skin mix-in of skinned widgets. A widget class derives from its
// widget base (Component, Container, ...) first and from CssSkinnedObject
// second, and constructs this part with itself:
//     Viewport() : Component("paintbox"), CssSkinnedObject(this) {}
// which links both ways: Component::GetSkinned() finds this part without a
// cast, and owner names the widget.
//
// This is the toolkit's stand-in until the skin files are read: every box
// metric is 0, no face is drawn, no text colour is set. The skin code
// replaces the bodies and adds faces, states and transitions behind the
// same fields and calls.

#include "ui/toolkit/UiGeometry.h"

#include <cstdint>

class Component;
class TFreetypeFont;

// The skin's "not set" text colour: the colour is then inherited.
constexpr uint32_t kSkinColorUnset = 0xfefefefc;

class CssSkinnedObject {
public:
    explicit CssSkinnedObject(Component* owner);
    CssSkinnedObject(const CssSkinnedObject&) = delete;
    CssSkinnedObject& operator=(const CssSkinnedObject&) = delete;
    virtual ~CssSkinnedObject();

    // Works out the skin that applies at the widget's skin path
    // (Component::CollectSkinPath) into the fields below.
    void ResolveSkin();
    // Resets the text colour and the font, then resolves again.
    void ReloadSkin();
    // The background of the state that the flags select, over the rectangle
    // (screen coordinates); item is a row number or -1.
    void DrawBackground(bool enabled, bool hovered, bool down, bool focused, int32_t item,
                        const UiRect& rect);
    // One extra glyph layer: the checked glyph, or the second one.
    void DrawBackgroundAt(bool second, const UiRect& rect);
    // The current state's text colour, or the font's colour when unset (-1).
    uint32_t GetTextColor() const;

    void SetMargin(float margin);
    void SetMargins(float left, float top, float right, float bottom);

    Component& GetOwner() const { return owner; }

    float paddingLeft = 0;
    float paddingTop = 0;
    float paddingRight = 0;
    float paddingBottom = 0;
    float marginLeft = 0;
    float marginTop = 0;
    float marginRight = 0;
    float marginBottom = 0;
    int32_t lineHeight = 0;
    int32_t minHeight = 0;
    // The skin font; null until a skin provides one.
    TFreetypeFont* font = nullptr;
    // The skin's own text colour (kSkinColorUnset = inherit from above).
    uint32_t skinTextColor = kSkinColorUnset;
    // The current state's text colour, -1 = the font's.
    int32_t textColor = -1;
    float opacity = 1.0f;

protected:
    Component& owner;
};
