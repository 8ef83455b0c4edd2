#include "ui/toolkit/CssSkinnedObject.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/Component.h"

CssSkinnedObject::CssSkinnedObject(Component* owner) : owner(*owner) {
    this->owner.AttachSkin(this);
}

CssSkinnedObject::~CssSkinnedObject() {
    owner.AttachSkin(nullptr);
}

void CssSkinnedObject::ResolveSkin() {}

void CssSkinnedObject::ReloadSkin() {
    skinTextColor = kSkinColorUnset;
    textColor = -1;
    ResolveSkin();
}

void CssSkinnedObject::DrawBackground(bool, bool, bool, bool, int32_t, const UiRect&) {}

void CssSkinnedObject::DrawBackgroundAt(bool, const UiRect&) {}

uint32_t CssSkinnedObject::GetTextColor() const {
    if (textColor != -1) return uint32_t(textColor);
    return font != nullptr ? font->colour : 0xFFFFFF;
}

void CssSkinnedObject::SetMargin(float margin) {
    SetMargins(margin, margin, margin, margin);
}

void CssSkinnedObject::SetMargins(float left, float top, float right, float bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
}
