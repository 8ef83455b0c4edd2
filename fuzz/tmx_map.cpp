// Tile maps come with a game's data and are read by the player: any text
// must load without a crash, and whatever loads must draw within the
// tilesets' pictures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/entities/TMXRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMXRenderer map;
    LoadTmxMap(map, "fuzz/", std::string(reinterpret_cast<const char*>(data), size));
    // A window's worth of the map: a layer may hold millions of cells.
    const TRectF view{-640, -360, 2560, 1440};
    std::vector<TMXTileDraw> draws;
    map.CollectDraws(&view, draws);
    for (const TMXTileDraw& draw : draws) {
        const TMXTileset& tileset = *map.tilesets[draw.tileset];
        if (draw.source.x < 0 || draw.source.y < 0 || draw.source.x + draw.source.width > tileset.imageWidth ||
            draw.source.y + draw.source.height > tileset.imageHeight)
            __builtin_trap();
    }
    return 0;
}
