#pragma once

// The skin mix-in of skinned widgets. A widget class derives from its
// widget base (Component, Container, ...) first and from CssSkinnedObject
// second, and constructs this part with itself:
//     Viewport() : Component("paintbox"), CssSkinnedObject(this) {}
// which links both ways: Component::GetSkinned() finds this part without a
// cast, and owner names the widget.
//
// Once the widget hangs below the root container it resolves its look from
// the current style sheet (ResolveSkin): box metrics, the normal face, the
// glyph faces, text colours and font. Each draw passes the widget's state
// flags; a change rebuilds the face and animates colours, opacity and the
// bottom border over 200 ms. A list keeps one state per row on one object.

#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class Component;
class TFreetypeFont;
class TShader;

// The skin's "not set" colour: the colour is then inherited.
constexpr uint32_t kSkinColorUnset = CssNoColor;

// The glyph layers of check boxes and radio buttons: the box or dot, its
// checked look and the second glyph.
struct CssGlyphFaces {
    CssFace glyph;
    CssFace glyphChecked;
    CssFace glyph2;
};

// The declarations that reach one widget, by state; they point into the
// sheet, which this record keeps alive. With them, made once, the look they
// give a widget that brought no face of its own: the widgets of one path
// copy it instead of applying every declaration and looking up the font
// each.
struct CssStateDeclarations {
    std::shared_ptr<CssStyleSheet> sheet;
    std::vector<CssDeclaration*> normal, down, disabled, hover, active, glyph, glyphChecked, glyph2;
    CssFace face;
    std::unique_ptr<CssGlyphFaces> glyphFaces; // none when no glyph is declared
    TFreetypeFont* font = nullptr;             // null: the interface font
};

struct CssTransition {
    int32_t elapsed = 0;
    float fromValue = 0, toValue = 0;
    uint32_t fromColor = 0, toColor = 0;
    std::vector<CssGradientStop> fromStops, toStops;
    int32_t kind = 0; // the CssProperty of the face value it drives
};

using CssTransitionList = std::vector<CssTransition>;

class CssSkinnedObject {
public:
    explicit CssSkinnedObject(Component* owner);
    CssSkinnedObject(const CssSkinnedObject&) = delete;
    CssSkinnedObject& operator=(const CssSkinnedObject&) = delete;
    virtual ~CssSkinnedObject();

    // Resolves the widget once, when it hangs below the root container.
    void ResolveSkin();
    // Resets the draw outputs and the font, then resolves.
    void ApplySkinDefaults();
    // Brings face to the look of the flags and advances the animations one
    // step; row -1 is the widget's own state, else that row's.
    void UpdateState(bool enabled, bool hovered, bool down, bool active, int32_t row);
    void UpdateOwnState(bool enabled, bool hovered, bool down, bool active);
    // Sets what the row's animations drive to their end values.
    bool ReapplyItemTransitions(int32_t row);
    // Border and background colours an owner keeps over the skin's (a field
    // marking a value it refuses): every state change and animation of the
    // face leaves them until they are cleared, which gives the current
    // state's skin colours back.
    void SetColourOverride(uint32_t border, uint32_t background);
    void ClearColourOverride();
    bool HasColourOverride() const { return colourOverride; }
    // The background of the state that the flags select, over the rectangle
    // (screen coordinates); item is a row number or -1.
    bool DrawBackground(bool enabled, bool hovered, bool down, bool active, int32_t item, const UiRect& rect);
    void DrawBackgroundDouble(bool enabled, bool hovered, bool down, bool active, double x, double y,
                              double w, double h);
    // One extra glyph layer: the checked glyph, or the second one.
    void DrawBackgroundAt(bool second, const UiRect& rect);
    // Null without an image colour; else the shared recolouring shader for
    // the face's one or two image colours, its colours set.
    TShader* GetImageShader() const;
    // The current state's text colour, or the font's colour when unset (-1).
    uint32_t GetTextColor() const;
    // The skin's plain "color" value (kSkinColorUnset when it has none).
    uint32_t GetColorProperty() const { return skinTextColor; }
    int32_t GetDisabledTextColor() const { return disabledTextColor; }
    bool IsResolved() const { return declarations != nullptr; }
    const CssStateDeclarations* GetDeclarations() const { return declarations.get(); }
    const CssTransitionList& GetTransitions() const { return transitions; }

    void SetMargin(float margin);
    void SetMargins(float left, float top, float right, float bottom);

    Component& GetOwner() const { return owner; }

    // Unset faces until the skin declares a glyph: most widgets have none,
    // and a page holds thousands of widgets.
    const CssGlyphFaces& GetGlyphFaces() const;
    // Makes the glyph faces when there are none yet.
    CssGlyphFaces& EditGlyphFaces();

    int32_t stateCode = -1;
    TFreetypeFont* font = nullptr;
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
    CssFace face;
    uint32_t underColor = CssNoColor;
    uint32_t effectiveBackgroundColor = CssNoColor;
    // The skin's own text colour (kSkinColorUnset = inherit from above).
    uint32_t skinTextColor = kSkinColorUnset;
    // The current state's text colour, -1 = the font's.
    int32_t textColor = -1;
    int32_t disabledTextColor = -1;
    float opacity = 1.0f;

protected:
    Component& owner;

private:
    // Shared by the widgets of one skin path: never changed once made.
    std::shared_ptr<const CssStateDeclarations> declarations;
    CssTransitionList transitions;
    std::unique_ptr<CssGlyphFaces> glyphFaces;
    std::vector<int32_t> itemStateCodes;
    std::vector<std::unique_ptr<CssTransitionList>> itemTransitions;
    bool colourOverride = false;
    uint32_t overrideBorder = 0;
    uint32_t overrideBackground = 0;

    void BuildFaces();
    bool BringsOwnFace() const;
    void RebuildFace(int32_t code);
    void AppendTransitions(const CssFace& before, CssTransitionList& list) const;
    void AdvanceTransitions(CssTransitionList& list);
    void ApplyTransition(const CssTransition& transition, float e);
    void ApplyColourOverride();
    void PrepareTextColours();
};
