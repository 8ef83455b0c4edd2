#include "ui/toolkit/Skin.h"

#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr float kSkinIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Skin::Skin() = default;
void ForgetCurrentSkin(const Skin* skin);

Skin::~Skin() {
    ForgetCurrentSkin(this);
}

float Skin::GetScale() const {
    return UiScale();
}

void Skin::SetScale(float scale) {
    SetUiScale(scale);
}

TPictureIO* Skin::LoadedPicture(const std::string& name, bool scaled) {
    std::unique_ptr<TPictureIO>& slot = pictures[name];
    if (!slot) {
        slot = std::make_unique<TPictureIO>();
        if (scaled) slot->SetScale(GetScale());
        slot->LoadFile(wxString::FromStdString(directory + name), 0);
    }
    return slot->EnsureLoaded(false) ? slot.get() : nullptr;
}

TPictureIO* Skin::GetPicture(const std::string& name) {
    return LoadedPicture(name, false);
}

bool Skin::DrawPicture(float x, float y, const std::string& name, uint32_t tint) {
    TPictureIO* picture = LoadedPicture(name, true);
    TRenderer* renderer = GetRenderer();
    if (picture == nullptr || renderer == nullptr) return false;
    const float k = GetScale();
    const int32_t w = int32_t(float(picture->GetWidth()) * k);
    const int32_t h = int32_t(float(picture->GetHeight()) * k);
    renderer->DrawSprite(picture->SpriteHandleRef(), kSkinIdentity, TRect(0, 0, w, h),
                         TRectF{x, y, float(w), float(h)}, false, 1.0f, tint, nullptr, false);
    return true;
}

std::shared_ptr<TPictureIO> Skin::FindSharedPicture(const std::string& path, float scale) const {
    const auto found = sharedPictures.find(path);
    if (found == sharedPictures.end() || found->second.scale != scale) return nullptr;
    return found->second.picture;
}

void Skin::KeepSharedPicture(const std::string& path, float scale, std::shared_ptr<TPictureIO> picture) {
    if (picture == nullptr || !InFolder(path)) return;
    sharedPictures[path] = SharedPicture{scale, std::move(picture)};
}

bool Skin::InFolder(const std::string& path) {
    if (directory.empty()) return false;
    if (directory != directoryOfFolder) {
        directoryOfFolder = directory;
        folder = PathCollapseDots(wxString::FromStdString(directory + "/")).ToUtf8();
        if (folder.empty() || folder.back() != '/') folder += '/';
    }
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find("..", folder.size()) == std::string::npos;
}

uint32_t Skin::GetStyleColor(const std::string& name) const {
    const auto found = scriptColors.find(name);
    return found != scriptColors.end() ? found->second : 0;
}

void Skin::SetStyleColor(const std::string& name, uint32_t color) {
    scriptColors[name] = color;
}

uint32_t SkinColor(const std::string& name) {
    const Skin* skin = CurrentSkin();
    if (skin == nullptr) return 0;
    const auto found = skin->namedColors.find(name);
    return found != skin->namedColors.end() ? found->second : 0;
}

uint32_t Skin::GetActionPartColor(const std::string& name) const {
    const auto found = actionPartColors.find(name);
    return found != actionPartColors.end() ? found->second : 0;
}

uint32_t Skin::ParseColor(const std::string& text, uint32_t fallback) const {
    if ((text.size() == 7 || text.size() == 4) && text[0] == '#') {
        std::string digits = text.substr(1);
        if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
        uint32_t channels[3] = {};
        bool valid = true;
        for (size_t c = 0; c < 3; ++c) {
            const int high = HexValue(digits[c * 2]), low = HexValue(digits[c * 2 + 1]);
            valid = valid && high >= 0 && low >= 0;
            channels[c] = uint32_t(high * 16 + low);
        }
        if (valid) return channels[0] | channels[1] << 8 | channels[2] << 16;
    }
    const auto found = actionPartColors.find(text);
    return found != actionPartColors.end() ? found->second : fallback;
}
