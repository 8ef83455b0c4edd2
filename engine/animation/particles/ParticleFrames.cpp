// The images of a particle system. One picture is drawn from its own sprite;
// several are decoded and packed into one square atlas texture, whose side
// starts at 128 and doubles until every picture fits (one pixel apart, so
// filtering never reaches a neighbour), but never beyond the largest texture
// the device takes.
#include <algorithm>

#include "animation/particles/ParticleNode.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TTexture.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRectPacker.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

namespace {

constexpr uint32_t kLoadDrawable = 0;
constexpr uint32_t kLoadDecodeOnly = 2;
constexpr int32_t kFirstAtlasSide = 128;
constexpr int32_t kAtlasGap = 1;

wxString WidePath(const std::string& path) {
    wxString wide = wxString::FromUtf8(path.data(), path.size());
    NormalizePath(wide);
    return wide;
}

float Aspect(int32_t width, int32_t height) {
    return width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
}

// A decoded picture as tightly packed RGBA rows, top row first.
struct TAtlasImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    TRect place;
};

bool DecodeImage(const std::string& path, TAtlasImage& out) {
    TPictureIO picture;
    if (!picture.LoadFile(WidePath(path), kLoadDecodeOnly)) return false;
    out.width = picture.GetPixelWidth();
    out.height = picture.GetPixelHeight();
    if (out.width <= 0 || out.height <= 0) return false;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    uint8_t* to = out.rgba.data();
    for (int32_t row = 0; row < out.height; ++row) {
        uint8_t* from = picture.GetRow(row);
        if (from == nullptr) return false;
        for (int32_t column = 0; column < out.width; ++column, to += 4) {
            to[3] = 255;
            from = picture.ReadPixel(from, to[0], to[1], to[2], to[3]);
        }
    }
    return true;
}

// Bottom-left placement of every image in a square of the side; false when
// one does not fit.
bool PlaceAll(int32_t side, std::vector<TAtlasImage>& images) {
    TRectPacker packer;
    packer.Init(side, side, false);
    for (TAtlasImage& image : images) {
        int32_t top = 0, x = 0;
        const TRect found = packer.FindBottomLeft(image.width + kAtlasGap, image.height + kAtlasGap, top, x);
        if (found.width == 0) return false;
        packer.Place(found);
        image.place = TRect(found.x, found.y, image.width, image.height);
    }
    return true;
}

// The smallest side from 128 up, doubling, that holds every image; 0
// (logged) when even the largest texture is too small.
int32_t PackAtlas(std::vector<TAtlasImage>& images, int32_t limit) {
    for (int32_t side = kFirstAtlasSide; side <= limit; side *= 2) {
        if (PlaceAll(side, images)) return side;
        if (side > limit / 2) break;
    }
    if (GetLogLevel() >= 0) Log(0, L"Particle images do not fit into one texture of at most %d pixels", limit);
    return 0;
}

// Where the first part of a sprite lies on its page, in texture units.
bool FirstPartFrame(const TSpriteRef& sprite, ParticleFrame& frame) {
    if (!sprite || sprite->parts.empty()) return false;
    const TSpritePartHandle& part = *sprite->parts.front();
    const std::vector<TTexturePage*>& pages = TextureList();
    if (part.pageIndex < 0 || size_t(part.pageIndex) >= pages.size()) return false;
    const TTexturePage& page = *pages[size_t(part.pageIndex)];
    const float width = page.texture != nullptr ? float(page.texture->width) : page.width;
    const float height = page.texture != nullptr ? float(page.texture->height) : page.height;
    if (width <= 0 || height <= 0) return false;
    frame.u = float(part.pageX) / width;
    frame.v = float(part.pageY) / height;
    frame.width = float(part.pageRight - part.pageX) / width;
    frame.height = float(part.pageBottom - part.pageY) / height;
    return true;
}

} // namespace

void ParticleNode::LoadImages(const std::vector<std::string>& paths) {
    imagePaths.insert(imagePaths.end(), paths.begin(), paths.end());
    if (paths.size() == 1)
        LoadSinglePicture(paths.front());
    else if (!paths.empty())
        LoadAtlas(paths);
}

// The sprite may share its page with others: the frame covers its own part
// of the page, kept whole (untrimmed) so the frame is the whole picture.
void ParticleNode::LoadSinglePicture(const std::string& path) {
    if (!picture) picture = std::make_unique<TPictureIO>();
    picture->SetNoTrim(true);
    if (GetRenderer() == nullptr || !picture->LoadFile(WidePath(path), kLoadDrawable)) return;
    ParticleFrame frame;
    if (!FirstPartFrame(picture->SpriteHandleRef(), frame)) return;
    frame.aspect = Aspect(picture->GetWidth(), picture->GetHeight());
    frames.push_back(frame);
}

void ParticleNode::LoadAtlas(const std::vector<std::string>& paths) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    std::vector<TAtlasImage> images;
    for (const std::string& path : paths) {
        TAtlasImage image;
        if (DecodeImage(path, image)) images.push_back(std::move(image));
    }
    if (images.empty()) return;
    const int32_t side = PackAtlas(images, graphics->GetMaxTextureSize());
    if (side == 0) return;
    TMutexLocker lock(&GraphicsMutex());
    std::unique_ptr<TTexture> texture(graphics->CreateTexture());
    texture->Create(false, false, false, false, 4, side, side);
    const auto scale = static_cast<float>(side);
    for (const TAtlasImage& image : images) {
        texture->UploadRect(image.place.x, image.place.y, image.width, image.height, image.rgba.data());
        ParticleFrame frame;
        frame.u = float(image.place.x) / scale;
        frame.v = float(image.place.y) / scale;
        frame.width = float(image.width) / scale;
        frame.height = float(image.height) / scale;
        frame.aspect = Aspect(image.width, image.height);
        frames.push_back(frame);
    }
    atlasTexture = std::move(texture);
}
