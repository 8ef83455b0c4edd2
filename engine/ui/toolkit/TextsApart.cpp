/*
 * Decides by rectangles alone whether texts can be drawn after the faces of all their components.
 * BoxesAtDrawOffset turns a component's faces into two screen boxes, one that its text must stay
 * within and one that its faces may paint. TextsApart then compares each text with those boxes and
 * with the other texts. The boxes depend on the current DrawOrigin, so they have to be taken while
 * that component's offset is in force.
 */
#include "ui/toolkit/TextsApart.h"

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// How far a face draws past its box and how far in its edges reach.
struct FaceExtent {
    bool known = true;
    float grow = 0;
    float shrink = 0;
};

FaceExtent ExtentOf(const CssFace& face) {
    FaceExtent extent;
    const bool placed = face.left != CssNoPosition || face.right != CssNoPosition ||
                        face.top != CssNoPosition || face.bottom != CssNoPosition || face.width != -1 ||
                        face.height != -1;
    // A placed face or a picture may paint anywhere as far as these fields tell, so the extent is
    // given up; TextsApart then answers false for the whole list.
    if (placed || !face.backgroundImage.empty() || face.backgroundPicture) {
        extent.known = false;
        return extent;
    }
    const bool edges = face.borderLeftColor != CssNoColor || face.borderRightColor != CssNoColor ||
                       face.borderTopColor != CssNoColor || face.borderBottomColor != CssNoColor;
    const float scale = UiScale();
    if (edges) {
        // The right and bottom edge lines lie just outside the box.
        extent.grow = 1;
        // The widest border counts for all four sides: widths 1, 1, 2 and 1 at scale 1 give a
        // shrink of 3.
        extent.shrink = 1 + scale * std::max({face.borderLeftWidth, face.borderRightWidth, face.borderTopWidth,
                                              face.borderBottomWidth});
    }
    if (face.borderRadius > 0 || face.shadowSoftness > 0 || face.shadowOffsetX != 0 || face.shadowOffsetY != 0) {
        // A rounded face's quad: its soft shadow and a pixel past the box.
        const float shadow = 2 * face.shadowSoftness +
                             float(std::max(std::abs(face.shadowOffsetX), std::abs(face.shadowOffsetY)));
        // Softness 4 with offsets 3 and -5 at scale 1 gives 2 * 4 + 5 + 1 = 14 pixels, applied on
        // every side whichever way the shadow falls.
        extent.grow = std::max(extent.grow, shadow * scale + 1);
    }
    return extent;
}

bool BoxesMeet(const ScreenBox& a, const ScreenBox& b) {
    // Strict comparisons: boxes that only share an edge, one ending at 10 and the other starting
    // there, do not meet.
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

bool BoxWithin(const ScreenBox& inner, const ScreenBox& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

} // namespace

TextBoxes BoxesAtDrawOffset(const Component& component, const CssSkinnedObject& skinned) {
    const UiPoint& offset = DrawOrigin();
    // Whole pixels, outwards: faces round their boxes to the nearest pixel.
    const ScreenBox own = {std::floor(offset.x), std::floor(offset.y), std::ceil(offset.x + component.width),
                           std::ceil(offset.y + component.height)};
    TextBoxes boxes;
    float grow = 0, shrink = 0;
    const CssGlyphFaces& glyphs = skinned.GetGlyphFaces();
    // The largest extent of the four faces holds for the component, and one unknown face makes it
    // unbounded.
    for (const CssFace* face : {&skinned.face, &glyphs.glyph, &glyphs.glyphChecked, &glyphs.glyph2}) {
        const FaceExtent extent = ExtentOf(*face);
        boxes.bounded = boxes.bounded && extent.known;
        grow = std::max(grow, extent.grow);
        shrink = std::max(shrink, extent.shrink);
    }
    // Without edges a text may pass its own box: its own face was drawn
    // before it either way.
    constexpr float kFar = std::numeric_limits<float>::max();
    boxes.inner = shrink > 0 ? ScreenBox{own[0] + shrink, own[1] + shrink, own[2] - shrink, own[3] - shrink}
                             : ScreenBox{-kFar, -kFar, kFar, kFar};
    // An offset of 10.4 and a width of 20 give an own box from 10 to 31, so a grow of 1 reaches
    // from 9 to 32.
    boxes.reach = {own[0] - grow, own[1] - grow, own[2] + grow, own[3] + grow};
    return boxes;
}

bool TextsApart(const std::vector<TextBoxes>& components) {
    for (size_t i = 0; i < components.size(); ++i) {
        // Checked before hasText, since a component without text can still paint over another
        // one's text.
        if (!components[i].bounded) return false;
        if (!components[i].hasText) continue;
        if (!BoxWithin(components[i].text, components[i].inner)) return false;
        // Runs over all the others, not just later ones, because a text is compared with the reach
        // of components on both sides of it in the list.
        for (size_t j = 0; j < components.size(); ++j) {
            if (i == j) continue;
            if (BoxesMeet(components[i].text, components[j].reach)) return false;
            if (components[j].hasText && BoxesMeet(components[i].text, components[j].text)) return false;
        }
    }
    return true;
}
