// The pictures of a script-made particle system: one picture is used as it
// is; several are packed into one square atlas texture with one image entry
// each. The atlas side starts at 128 and doubles until every picture fits
// (one pixel apart), but never beyond the largest texture the renderer takes.
#include <cstring>

#include "animation/ParticleNode.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaTableShapes.h"
#include "lua/ParticleBindings.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

constexpr int32_t kFirstAtlasSide = 128;
constexpr int32_t kDefaultTextureLimit = 8192;
constexpr int32_t kParticlePictureMode = 1;

const TParticlePictureHooks& Pictures() {
    return LuaHooks().particles;
}

int32_t TextureLimit() {
    return Pictures().maxTextureSide ? Pictures().maxTextureSide() : kDefaultTextureLimit;
}

std::string CleanPath(const TUtf8String& path) {
    wxString wide = path.ToWx();
    if (wide.StartsWith(L"tespath:")) wide = wide.Mid(8);
    NormalizePath(wide);
    return wide.ToUtf8();
}

float Aspect(int32_t width, int32_t height) {
    return width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
}

void UseSinglePicture(ParticleNode& node, const std::string& path) {
    node.imagePaths.push_back(path);
    node.pictureMode = kParticlePictureMode;
    TLoadedPicture picture;
    if (!Pictures().loadPicture || !Pictures().loadPicture(path, kParticlePictureMode, picture)) return;
    node.picture = picture.handle;
    TParticleImage image;
    image.aspect = Aspect(picture.width, picture.height);
    node.images.push_back(image);
}

bool Usable(const TRgbaPicture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() >=
               static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
}

std::vector<TRgbaPicture> LoadPictures(const std::vector<std::string>& paths) {
    std::vector<TRgbaPicture> pictures;
    if (!Pictures().loadPixels) return pictures;
    for (const std::string& path : paths) {
        TRgbaPicture picture;
        if (Pictures().loadPixels(path, picture) && Usable(picture)) pictures.push_back(std::move(picture));
    }
    return pictures;
}

// The smallest side from 128 up, doubling, at which the packer places every
// size; 0 (logged) when even the largest texture is too small.
int32_t PackAtlas(const std::vector<wxPoint>& sizes, std::vector<wxPoint>& places) {
    const int32_t limit = TextureLimit();
    int32_t side = kFirstAtlasSide;
    for (;;) {
        places.clear();
        if (side <= limit && Pictures().pack(side, sizes, places) && places.size() == sizes.size())
            return side;
        if (side > limit / 2) break;
        side *= 2;
    }
    if (GetLogLevel() >= 0)
        Log(0, L"Particle images do not fit into one texture of at most %d pixels", limit);
    return 0;
}

void BuildAtlas(ParticleNode& node, const std::vector<std::string>& paths) {
    if (!Pictures().pack || !Pictures().createTexture || !Pictures().uploadTexture) return;
    std::vector<TRgbaPicture> pictures = LoadPictures(paths);
    std::vector<wxPoint> sizes;
    for (const TRgbaPicture& picture : pictures)
        sizes.emplace_back(picture.width + 1, picture.height + 1);
    std::vector<wxPoint> places;
    const int32_t side = PackAtlas(sizes, places);
    if (side == 0) return;
    std::shared_ptr<void> texture = Pictures().createTexture(side);
    if (!texture) return;
    node.texture = texture;
    node.textureSide = side;
    const auto scale = static_cast<float>(side);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const TRgbaPicture& picture = pictures[i];
        Pictures().uploadTexture(texture.get(),
                                 TRect(places[i].x, places[i].y, picture.width, picture.height),
                                 picture.pixels.data());
        TParticleImage image;
        image.x = static_cast<float>(places[i].x) / scale;
        image.y = static_cast<float>(places[i].y) / scale;
        image.width = static_cast<float>(picture.width) / scale;
        image.height = static_cast<float>(picture.height) / scale;
        image.aspect = Aspect(picture.width, picture.height);
        node.images.push_back(image);
    }
}

// The n-th value of the description's imageCenter, when it is a pair of
// numbers, becomes the centre of the n-th image entry.
void ApplyImageCenters(lua_State* L, ParticleNode& node, int description) {
    if (lua_getfield(L, description, "imageCenter") == LUA_TTABLE) {
        const int centers = lua_gettop(L);
        size_t n = 0;
        lua_pushnil(L);
        while (lua_next(L, centers) != 0) {
            TFloatList pair;
            if (lua_istable(L, -1) && ReadLuaFloatList(L, pair, -1) && pair.size() == 2 &&
                n < node.images.size()) {
                node.images[n].centerX = pair[0];
                node.images[n].centerY = pair[1];
            }
            ++n;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
}

} // namespace

void ReadParticleImages(lua_State* L, ParticleNode& node, int description, int images) {
    description = lua_absindex(L, description);
    TStringList list;
    ReadLuaStringList(L, list, images);
    std::vector<std::string> paths;
    for (const TUtf8String& path : list)
        paths.push_back(CleanPath(path));
    if (paths.size() == 1)
        UseSinglePicture(node, paths[0]);
    else
        BuildAtlas(node, paths);
    ApplyImageCenters(L, node, description);
}
