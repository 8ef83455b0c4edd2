#include "window/PictureIconList.h"

#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

namespace {

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

struct PictureIconList::Loaded {
    TPictureIO picture;
    bool tried = false;
};

PictureIconList::PictureIconList() = default;
PictureIconList::~PictureIconList() = default;

void PictureIconList::Draw(int32_t index, float x, float y) {
    if (index < 0 || size_t(index) >= paths.size()) return;
    while (loaded.size() < paths.size())
        loaded.push_back(std::make_unique<Loaded>());
    Loaded& icon = *loaded[size_t(index)];
    if (!icon.tried) {
        icon.tried = true;
        icon.picture.LoadFile(wxString::FromStdString(paths[size_t(index)]), 0);
    }
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || !icon.picture.EnsureLoaded(false)) return;
    const int32_t w = icon.picture.GetWidth();
    const int32_t h = icon.picture.GetHeight();
    renderer->DrawSprite(icon.picture.SpriteHandleRef(), kIdentity, TRect(0, 0, w, h),
                         TRectF{x, y, float(w), float(h)}, false, 1.0f, 0xFFFFFF, nullptr, false);
}
