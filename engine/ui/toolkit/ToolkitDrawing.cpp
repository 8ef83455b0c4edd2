/*
 * Lets widgets take a text colour from their ancestors' skins and draw pictures sized by UiScale.
 * Both helpers change the object they work on: the font keeps its new colour and the picture its
 * new scale.
 */
#include "ui/toolkit/ToolkitDrawing.h"

#include "platform/Geometry.h"
#include "render/pictures/TPictureIO.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr int32_t kInheritLevels = 6;
constexpr uint32_t kWhite = 16777215;

} // namespace

void ApplyInheritedTextColor(Component* start, TFreetypeFont& font, int32_t level) {
    // Unskinned components use up a level too; when no colour turns up within the limit, the font
    // stays untouched.
    for (Component* c = start; c != nullptr && level != kInheritLevels; c = c->GetParent(), ++level) {
        const CssSkinnedObject* skin = c->GetSkinned();
        if (skin == nullptr || skin->skinTextColor == kSkinColorUnset) continue;
        font.previousColour = font.colour;
        font.colour = skin->skinTextColor & 0xFFFFFF;
        return;
    }
}

void DrawScaledPicture(const std::vector<TPictureIO*>& pictures, int32_t index, int32_t x, int32_t y) {
    if (index < 0 || size_t(index) >= pictures.size() || pictures[size_t(index)] == nullptr) return;
    TPictureIO& picture = *pictures[size_t(index)];
    const float scale = UiScale();
    // Set before EnsureLoaded so that the load sees the current scale.
    picture.SetScale(scale);
    if (!picture.EnsureLoaded(false)) return;
    // The scaled size is truncated: 15 pixels at scale 1.5 become 22.
    picture.DrawPart(
        TRect(x, y, int32_t(float(picture.GetWidth()) * scale), int32_t(float(picture.GetHeight()) * scale)),
        int32_t(kWhite), 1.0f);
}
