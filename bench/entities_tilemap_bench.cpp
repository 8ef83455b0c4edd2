// Tile maps: drawing a 200 × 200 orthogonal map of 32-pixel tiles scrolled
// every frame, against the same visible tiles drawn as sprites by hand in
// one batch (goal at most 1.3); loading a TMX file of about 1 MiB (zlib
// layers in Base64) against RapidXML's parse plus the Base64 decoding and
// zlib inflating of its layers (goal at most 2). The drawing needs a
// display: run the benchmark program under xvfb-run.

#include "PairedBench.h"
#include "SpriteSceneBench.h"

#include "files/Base64.h"
#include "files/XmlDocument.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TMXRenderer.h"
#include "game/entities/tests/TmxText.h"
#include "platform/Log.h"
#include "platform/tests/ScratchDir.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"

#include <zlib.h>

#include <cstring>
#include <random>

namespace {

// Builds maps as TMX text from pseudo-random tile ids, loads them with LoadTmxMap and has
// ComparePaired time the result next to a baseline on the same data. In the drawing pair both
// sides take their view from Scrolled, and the baseline reads its ids out of the loaded map's own
// layer. In the loading pair the load leaves its cell count in a shared variable, which the
// baseline then has to match.
constexpr int32_t kMapSide = 200;
constexpr int32_t kTile = 32;

// Ids run from 1 to 8 and are never 0, so no cell is empty, which the hand-drawn baseline relies
// on. About one in four also carries the top bit, TMX's horizontal flip flag.
std::vector<uint32_t> MapIds(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> ids(count);
    for (uint32_t& id : ids)
        id = 1 + random() % 8 | (random() % 4 == 0 ? 0x80000000u : 0u);
    return ids;
}

// The translation of frame f: the view wanders over the whole map.
RTransform Scrolled(int32_t frame) {
    RTransform transform;
    // The remainders keep a 640 × 360 view inside the 6400-pixel map: x stays below 5760 and y
    // below 6040. Frame 200 gives 5800 % 5760 = 40 and 3400, so the translation is (-40, -3400).
    const float x = -float(frame * 29 % (kMapSide * kTile - 640)), y = -float(frame * 17 % (kMapSide * kTile - 360));
    transform.matrix = {1, 0, 0, 0, 1, 0, x, y, 1};
    transform.inverse = {1, 0, 0, 0, 1, 0, -x, -y, 1};
    return transform;
}

void BM_TileMapDrawAgainstSpritesByHand(benchmark::State& state) {
    spritebench::SpriteScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    SetLogLevel(0);
    ScratchDir dir;
    TPictureIO tiles;
    // Four by two tiles make eight, one for each id that MapIds can yield.
    tiles.SetSize(4 * kTile, 2 * kTile);
    tiles.Allocate(false);
    tiles.SaveImage(wxString::FromCStr((dir / "tiles.png").c_str()), false);
    TMXRenderer map;
    const std::vector<uint32_t> ids = MapIds(size_t(kMapSide) * kMapSide, 1);
    LoadTmxMap(map, dir.Path() + "/",
               TmxMap("tilewidth=\"32\" tileheight=\"32\"", TmxTileset(1, kTile, kTile, 4 * kTile, 2 * kTile) +
                                                               TmxLayer(kMapSide, kMapSide, TmxBase64(ids))));
    // The picture has to be there before its sprite handle is taken, and checking it here keeps a
    // first load out of the timed frames.
    if (map.tilesets.size() != 1 || !map.tilesets[0]->picture->EnsureLoaded(false)) {
        state.SkipWithError("the tileset did not load");
        return;
    }
    const TSpritePtr& sprite = map.tilesets[0]->picture->SpriteHandleRef();
    const TMXLayer& layer = *map.layers[0];
    // The baseline knows the map: one tileset, every cell a tile of it.
    auto byHand = [&](int32_t frame) {
        const RTransform transform = Scrolled(frame);
        // Elements 6 and 7 hold the translation. For (-40, -3400) the first visible cell is column
        // 1, row 106.
        const int32_t left = int32_t(-transform.matrix[6]) / kTile, top = int32_t(-transform.matrix[7]) / kTile;
        TRenderer& renderer = *scene.renderer;
        renderer.FlushBatch();
        // One row beyond 360 / 32 = 11 covers a view that starts partway into a tile. The clamp
        // matters at the far edge, where top can be 188 and top + 12 would index past row 199.
        for (int32_t row = top; row <= std::min(kMapSide - 1, top + 360 / kTile + 1); ++row)
            for (int32_t col = left; col <= std::min(kMapSide - 1, left + 640 / kTile + 1); ++col) {
                const int32_t id = layer.tiles[size_t(row * kMapSide + col)];
                // A negative id marks a flipped cell, and its magnitude less one is the tile. Id
                // -6 gives local 5, which is column 1, row 1 of the picture.
                const int32_t local = (id < 0 ? -id : id) - 1;
                renderer.DrawSprite(sprite, transform.matrix.data(),
                                    TRect(local % 4 * kTile, local / 4 * kTile, kTile, kTile),
                                    TRectF{float(col * kTile), float(row * kTile), float(kTile), float(kTile)},
                                    id < 0, 1.0f, 0xFFFFFF, nullptr, false);
            }
        renderer.EndBatch();
    };
    for (auto _ : state)
        ComparePaired(state, "tile map draw / sprites by hand",
                      {"tile map", [&] { return scene.Frames([&](int f) { map.Draw(Scrolled(f)); }); }},
                      {"by hand", [&] { return scene.Frames(byHand); }}, 5);
}
BENCHMARK(BM_TileMapDrawAgainstSpritesByHand)->Iterations(1)->Unit(benchmark::kMillisecond);

// Layers of 256 × 256 cells until the text passes 1 MiB.
std::string MegabyteMap() {
    std::string layers;
    // The limit applies to the encoded text, not to the cells, so the last layer carries it past 1
    // MiB. A new seed for each layer keeps the layers from being copies of one another.
    for (uint32_t seed = 1; layers.size() < (size_t(1) << 20); ++seed)
        layers += TmxLayer(256, 256, TmxBase64(MapIds(256 * 256, seed)));
    return TmxMap("tilewidth=\"32\" tileheight=\"32\"", TmxTileset(1, kTile, kTile, 4 * kTile, 2 * kTile) + layers);
}

void BM_TileMapLoadAgainstParseAndInflate(benchmark::State& state) {
    SetLogLevel(0);
    const std::string text = MegabyteMap();
    // Written by load and read by parseAndInflate, so a load must have run before the baseline can
    // succeed.
    size_t cells = 0;
    auto load = [&] {
        TMXRenderer map;
        LoadTmxMap(map, "", text);
        cells = 0;
        for (const auto& layer : map.layers)
            cells += layer->tiles.size();
        return !map.layers.empty() && map.layers.back()->tiles.size() == 256 * 256;
    };
    auto parseAndInflate = [&] {
        // RapidXML parses in place and changes the text, so each run needs its own terminated
        // copy. It is declared before the document because the nodes point into it.
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back('\0');
        TXmlDocument document;
        TXmlParseError error;
        if (!ParseXmlText(document, copy.data(), error)) return false;
        size_t inflated = 0;
        for (const TXmlNode* layer = document.first_node("map")->first_node("layer"); layer != nullptr;
             layer = layer->next_sibling("layer")) {
            const TXmlNode* data = layer->first_node("data");
            std::string encoded(data->value(), data->value_size());
            // Base64 text may be set on lines of its own. If it is all blanks, both searches find
            // nothing: the first erase empties the string and the second starts at 0.
            encoded.erase(0, encoded.find_first_not_of(" \n"));
            encoded.erase(encoded.find_last_not_of(" \n") + 1);
            const std::string bytes = Base64Decode(encoded);
            std::vector<int32_t> ids(256 * 256);
            // Goes in as the room available, 262144 bytes, and comes back as the bytes written. A
            // layer of more than 65536 cells would make uncompress fail.
            uLongf length = uLongf(ids.size() * 4);
            if (uncompress(reinterpret_cast<Bytef*>(ids.data()), &length,
                           reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size())) != Z_OK)
                return false;
            inflated += length / 4;
        }
        return inflated == cells;
    };
    for (auto _ : state)
        ComparePaired(state, "TMX load / parse and inflate", {"load", load}, {"parse and inflate", parseAndInflate});
    state.counters["MiB"] = double(text.size()) / double(1 << 20);
}
BENCHMARK(BM_TileMapLoadAgainstParseAndInflate)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
