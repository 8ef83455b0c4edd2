/*
 * Keeps one point or one height that the mouse or text parameters set, and draws its mark over an
 * optional object picture. Mouse presses and drags write the same two coordinates that
 * SetParameter fills and GetParameter formats back. Loading an object prepares an animation, a
 * sprite picture or both, and Draw falls back to the sprite when the animation yields nothing to
 * draw.
 */
#include "canvas/TSelectPosTool.h"

#include "canvas/PlayingAnimation.h"
#include "data/schema/GameXmlIds.h"
#include "lua/ObjectReferences.h"
#include "paintbox/IPaintBox.h"
#include "render/pictures/TPictureIO.h"

namespace {

constexpr int32_t kMarkCrossReach = 10;
constexpr uint32_t kInactiveMark = 0x808080;
constexpr uint32_t kActiveMark = 0xFFFFFF;
constexpr int32_t kPictureWhite = 0xFFFFFF;
constexpr int32_t kPictureGreyed = 0xC8C8C8;

} // namespace

TSelectPosTool::TSelectPosTool(IPaintBox* paintBox) : TTool(paintBox) {}

TSelectPosTool::~TSelectPosTool() = default;

// Text that isn't a whole decimal number leaves the coordinate as it was: "120" sets 120, while
// "12a" or an empty text changes nothing.
void TSelectPosTool::SetCoordinate(int32_t& coordinate, const wxString& value) {
    long number = 0;
    if (value.ToLong(&number, 10)) coordinate = static_cast<int32_t>(number);
}

void TSelectPosTool::SetParameter(const wxString& parameterName, const wxString& value) {
    if (parameterName.CmpNoCase(wxString(L"x")) == 0) {
        SetCoordinate(x, value);
    } else if (parameterName.CmpNoCase(wxString(L"y")) == 0) {
        SetCoordinate(y, value);
    } else if (parameterName.CmpNoCase(wxString(L"select")) == 0) {
        // Any other word keeps the current mode.
        if (value.CmpNoCase(wxString(L"point")) == 0) mode = 0;
        if (value.CmpNoCase(wxString(L"horizontalLine")) == 0) mode = 1;
    } else if (parameterName.CmpNoCase(wxString(L"objId")) == 0) {
        LoadObject(value);
    }
}

bool TSelectPosTool::GetParameter(const wxString& parameterName, wxString& value) {
    if (parameterName.CmpNoCase(wxString(L"x")) == 0) {
        value = wxString::Format(L"%d", x);
        return true;
    }
    if (parameterName.CmpNoCase(wxString(L"y")) == 0) {
        value = wxString::Format(L"%d", y);
        return true;
    }
    return false;
}

// A second object replaces what the first one loaded.
void TSelectPosTool::LoadObject(const wxString& reference) {
    TTesObjRef shown;
    // This return comes before the resets, so an unreadable or empty reference leaves the
    // previously loaded object on show.
    if (!ParseObjectReference(reference, shown, false) || shown.IsEmpty()) return;
    animation.reset();
    picture.reset();
    animation = PlayOnCanvas(shown.GetLink(xn::ObjectAnimation));
    const TTesObjRef sprite = shown.GetLink(xn::ObjectSprite);
    if (!sprite.IsEmpty()) picture = std::make_unique<TPictureIO>(sprite.GetSprite(xn::SpriteSprite), false);
}

bool TSelectPosTool::HandleEvent(Event* event) {
    if (event == nullptr) return true;
    if (event->type == kEventLeftDown || (event->type == kEventMove && event->leftDown)) {
        x = event->x;
        y = event->y;
    }
    return true;
}

// The current frame is drawn at the animation's position plus the picture's own: (100, 50) and (4,
// -6) give (104, 44). With no current frame, an animation that isn't inactive shows its first
// frame greyed, without that offset.
bool TSelectPosTool::DrawAnimation(IPaintBox& box) {
    if (!animation) return false;
    const wxPoint at = animation->GetAnimationRef().GetPoint(xn::AnimationPosition);
    animation->NextFrame(false);
    if (TPictureIO* current = animation->GetPicture()) {
        const wxPoint own = current->GetPosition();
        const float position[2] = {float(at.x + own.x), float(at.y + own.y)};
        box.DrawPicture(box.GetTransform(), current, position, kPictureWhite, nullptr, 1.0f);
        return true;
    }
    if (animation->IsInactive()) return false;
    TPictureIO* first = animation->PositionFirstFrame();
    if (first == nullptr) return false;
    const float position[2] = {float(at.x), float(at.y)};
    box.DrawPicture(box.GetTransform(), first, position, kPictureGreyed, nullptr, 1.0f);
    return true;
}

// In mode 1 the line spans the canvas width and x plays no part. Otherwise the cross reaches 10
// each way: at (100, 50) it runs from 40 to 60 down and from 90 to 110 across.
void TSelectPosTool::DrawMark(IPaintBox& box, uint32_t colour) {
    if (mode == 1) {
        const float from[2] = {0.0f, float(y)};
        const float to[2] = {float(box.GetCanvasWidth()), float(y)};
        box.DrawLine(from, to, colour, 0);
        return;
    }
    const float top[2] = {float(x), float(y - kMarkCrossReach)};
    const float bottom[2] = {float(x), float(y + kMarkCrossReach)};
    const float left[2] = {float(x - kMarkCrossReach), float(y)};
    const float right[2] = {float(x + kMarkCrossReach), float(y)};
    box.DrawLine(top, bottom, colour, 0);
    box.DrawLine(left, right, colour, 0);
}

void TSelectPosTool::Draw(IPaintBox* box) {
    TTool::Draw(box);
    if (box == nullptr) return;
    if (!IsActive()) {
        DrawMark(*box, kInactiveMark);
        return;
    }
    // The call draws as well as tests, so the sprite appears only if no animation frame did. The
    // mark comes last to stay on top of either.
    if (!DrawAnimation(*box) && picture) {
        const wxPoint own = picture->GetPosition();
        const float position[2] = {float(own.x), float(own.y)};
        picture->EnsureLoaded(false);
        box->DrawPicture(box->GetTransform(), picture.get(), position, kPictureWhite, nullptr, 1.0f);
    }
    DrawMark(*box, kActiveMark);
}
