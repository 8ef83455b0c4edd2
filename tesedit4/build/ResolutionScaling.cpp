#include "build/ResolutionScaling.h"

#include "build/FieldTexts.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTypeGroup.h"

namespace {

constexpr int32_t kSeparatorX = -10000;

int32_t Scaled(int32_t value, float ratio) {
    return int32_t(float(value) * ratio);
}

void ScalePoint(wxPoint& p, float rx, float ry) {
    p.x = Scaled(p.x, rx);
    p.y = Scaled(p.y, ry);
}

// The right and bottom edges are scaled, not the sizes, so that touching
// rectangles stay touching.
void ScaleRect(TRect& r, float rx, float ry) {
    const int32_t right = r.GetRight();
    const int32_t bottom = r.GetBottom();
    r.x = Scaled(r.x, rx);
    r.y = Scaled(r.y, ry);
    r.SetRight(Scaled(right, rx));
    r.SetBottom(Scaled(bottom, ry));
}

bool IsEmptyRect(const TRect& r) {
    return r.x == -1 && r.y == -1 && r.width == -1 && r.height == -1;
}

bool ScalesIntByName(int32_t id) {
    return id == xn::FontLetterSpacing || id == xn::OutfitCharacterSpeed || id == xn::VerticalLetterSpacing ||
           id == xn::FontSpaceWidth || id == xn::FontLineWidth;
}

void ScaleByName(TTesObjRef& object, int32_t id, float rx) {
    if (ScalesIntByName(id)) object.SetInt(id, Scaled(object.GetInt(id), rx), kSetQuiet);
    if (id == xn::ObjectCenter && object.GetInt(id) != -1)
        object.SetInt(id, Scaled(object.GetInt(id), rx), kSetQuiet);
    if (id == xn::FontSize || id == xn::FontBorderSize)
        object.SetFloat(id, object.GetFloat(id) * rx, kSetQuiet);
}

void ScaleSprite(TSprite& sprite, float rx, float ry) {
    wxPoint p = sprite.GetPosition();
    if (p.x == -1 && p.y == -1) return;
    ScalePoint(p, rx, ry);
    sprite.SetPosition(p);
}

void ScaleByType(TTesObjRef& object, int32_t id, int32_t type, float rx, float ry) {
    switch (type) {
    case kTypeSprite: {
        TSprite sprite = object.GetSprite(id);
        ScaleSprite(sprite, rx, ry);
        object.SetSprite(id, sprite, kSetQuiet);
        break;
    }
    case kTypeSpriteList: {
        TSpriteList sprites;
        object.GetSprites(id, sprites);
        for (TSprite& s : sprites)
            ScaleSprite(s, rx, ry);
        object.SetSprites(id, sprites, kSetQuiet);
        break;
    }
    case kTypePoint: {
        wxPoint p = object.GetPoint(id);
        if (p.x == -1 && p.y == -1) break;
        ScalePoint(p, rx, ry);
        object.SetPoint(id, p, kSetQuiet);
        break;
    }
    case kTypePointList: {
        TPointList points;
        object.GetPoints(id, points);
        for (wxPoint& p : points)
            if (p.x != kSeparatorX && p.x != -1) ScalePoint(p, rx, ry);
        object.SetPoints(id, points, kSetQuiet);
        break;
    }
    case kTypeRect: {
        TRect r = object.GetRect(id);
        if (r.width >= -1 && r.width <= 1) break;
        ScaleRect(r, rx, ry);
        object.SetRect(id, r, kSetQuiet);
        break;
    }
    case kTypeRectList: {
        TRectList rects;
        object.GetRects(id, rects);
        for (TRect& r : rects)
            if (!IsEmptyRect(r)) ScaleRect(r, rx, ry);
        object.SetRects(id, rects, kSetQuiet);
        break;
    }
    default:
        break;
    }
}

} // namespace

void ScaleObjectGeometry(const TTypeGroup& schema, TTesObjRef& object, float ratioX, float ratioY) {
    for (const TFieldDef& field : schema.GetFields()) {
        ScaleByName(object, field.GetFieldId(), ratioX);
        ScaleByType(object, field.GetFieldId(), field.GetType(), ratioX, ratioY);
    }
}

bool IsPositionActionPart(int32_t command) {
    switch (command) {
    case 47:
    case 49:
    case 71:
    case 96:
    case 132:
    case 152:
    case 155:
    case 159:
        return true;
    default:
        return false;
    }
}

void ScaleActionPartPosition(TTesObjRef& part, float ratioX, float ratioY) {
    if (!IsPositionActionPart(part.GetInt(xn::ActionPartCommand))) return;
    part.SetInt(xn::ActionPartInt, Scaled(part.GetInt(xn::ActionPartInt), ratioX), kSetQuiet);
    part.SetInt(xn::ActionPartAltInt, Scaled(part.GetInt(xn::ActionPartAltInt), ratioY), kSetQuiet);
}
