/*
 * Resolves a picture through the skin's shared store or a fresh load, fixes its size once, and
 * from then on draws it and turns clicks into handler calls. LoadImage sets the image size that
 * Layout, ImageRect and DrawPicture read, so it comes before the others. Draw picks the picture
 * for the enabled state, and both it and DrawImageIn end in DrawPicture. A picture not loaded yet
 * is loaded when it is first drawn.
 */
#include "ui/toolkit/Bitmap.h"

#include "data/store/TSprite.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <cstring>

namespace {

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr uint32_t kUntintedBitmap = 0xffffff;

// The picture for the path at the UI scale: the current skin's when it
// keeps one, else a new one (loaded here only when `load`), which the skin
// keeps when it loaded.
std::shared_ptr<TPictureIO> PictureFor(const std::string& path, bool load) {
    // Path and scale together are the key, so a changed UI scale gets a picture of its own.
    Skin* skin = CurrentSkin();
    const float scale = UiScale();
    if (skin != nullptr)
        if (std::shared_ptr<TPictureIO> shared = skin->FindSharedPicture(path, scale)) return shared;
    auto picture = std::make_shared<TPictureIO>();
    picture->SetScale(scale);
    picture->Assign(TSprite(wxString::FromUtf8(path.c_str(), path.size())));
    if (load && picture->EnsureLoaded(false) && skin != nullptr) skin->KeepSharedPicture(path, scale, picture);
    return picture;
}

bool Loads(TPictureIO* picture) {
    return picture != nullptr && picture->EnsureLoaded(false);
}

} // namespace

Bitmap::Bitmap() : Component("bitmap"), CssSkinnedObject(this) {}

Bitmap::Bitmap(const std::string& path, const std::string& disabledPath) : Bitmap() {
    LoadImage(path, disabledPath);
}

Bitmap::~Bitmap() = default;

void Bitmap::LoadImage(const std::string& path, const std::string& disabledPath) {
    // Drops only this widget's share; a picture the skin keeps lives on.
    image.reset();
    disabledImage.reset();
    // Without a picture of its own a disabled bitmap draws the image dimmed.
    if (!disabledPath.empty()) disabledImage = PictureFor(disabledPath, false);
    image = PictureFor(path, true);
    // Asked again because a picture found in the skin comes back from PictureFor without a load
    // attempt.
    const bool loaded = image->EnsureLoaded(false);
    if (!loaded && GetLogLevel() >= 0)
        Log(0, L"couldn't load %s", wxString::FromUtf8(path.c_str(), path.size()).wc_str());
    // An SVG already has the UI scale in its size, while a pixel picture is multiplied here: at
    // scale 1.5 a PNG 32 wide becomes 48, and an SVG rasterised to 48 stays 48.
    const bool vector = path.find(".svg") != std::string::npos;
    const float factor = vector ? 1.0f : UiScale();
    imageWidth = loaded ? float(image->GetWidth()) * factor : 0;
    imageHeight = loaded ? float(image->GetHeight()) * factor : 0;
    Layout();
}

void Bitmap::Layout() {
    const UiSize size{imageWidth + paddingLeft + paddingRight, imageHeight + paddingTop + paddingBottom};
    sizeHint = size;
    minSize = size;
}

UiRect Bitmap::ImageRect() const {
    const UiPoint& offset = DrawOrigin();
    UiRect dest{offset.x + paddingLeft, offset.y + paddingTop, imageWidth, imageHeight};
    const char* path = image ? image->PathRef().c_str() : "";
    // The second last character tells ".svg" paths apart, and the length test keeps the index from
    // wrapping below zero on an empty path.
    const size_t length = std::strlen(path);
    if (length < 2 || path[length - 2] != 'v') return dest;
    // A vector picture is centred in the box the skin gives its bitmaps;
    // without one it stays where a picture of pixels is, inside the widget:
    // centred on an unset size, it would reach over the widget before it.
    if (face.width >= 0) dest.x = offset.x + float(face.width / 2) - imageWidth / 2;
    // Each axis is centred on its own and ignores the padding: offset 100, face height 40 and
    // image height 24 give 100 + 20 - 12 = 108.
    if (face.height >= 0) dest.y = offset.y + float(face.height / 2) - imageHeight / 2;
    return dest;
}

void Bitmap::DrawPicture(TPictureIO& picture, const UiRect& dest, TShader* shader, float alpha) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    const TRect source(int32_t(imageOrigin.x), int32_t(imageOrigin.y), int32_t(imageWidth),
                       int32_t(imageHeight));
    renderer->DrawSprite(picture.SpriteHandleRef(), kIdentity, source,
                         TRectF{dest.x, dest.y, dest.width, dest.height}, false, alpha, kUntintedBitmap,
                         shader, false);
}

void Bitmap::Draw() {
    // Polled on every draw, before the enabled state is read, so this frame already shows the
    // answer.
    if (hasEnableCondition) SetEnabled(enableCondition());
    Tick();
    const UiPoint& offset = DrawOrigin();
    const bool enabledInTree = IsEnabledInTree();
    DrawBackground(enabledInTree, IsHovered(), checked, HasFocus(), -1, {offset.x, offset.y, width, height});
    const UiRect dest = ImageRect();
    if (enabledInTree) {
        if (Loads(image.get())) DrawPicture(*image, dest, GetImageShader(), opacity);
        return;
    }
    // The second picture is tried first; failing that, the main one is drawn grey, an opacity of
    // 0.8 becoming 0.4.
    if (Loads(disabledImage.get())) {
        DrawPicture(*disabledImage, dest, GetImageShader(), opacity);
        return;
    }
    if (Loads(image.get()))
        DrawPicture(*image, dest, SharedToolkitShader("textured_grayscale.bin"), opacity / 2);
}

void Bitmap::DrawImageIn(const UiRect& dest) {
    if (Loads(image.get())) DrawPicture(*image, dest, GetImageShader(), opacity);
}

bool Bitmap::HandleEvent(Event* event) {
    if (Component::HandleEvent(event)) return true;
    // Runs ahead of the enabled test, so the tooltip code hears events of a disabled bitmap too.
    TooltipHolder::HandleEvent(event);
    // A disabled bitmap swallows the event: neither its hover flag nor its handlers react.
    if (!IsEnabledInTree()) return true;
    const bool click = event->type == kEventLeftUp || (event->type == kEventKeyUp && event->key == kKeySpace);
    if (event->type == kEventEnter || event->type == kEventLeave) {
        hovered = event->type == kEventEnter;
        SetNeedsLayout();
    } else if (click) {
        RunCallables(clickHandlers);
    }
    return true;
}
