#pragma once

// A tile map made with the Tiled editor and stored in its TMX format, as a
// scene object shows it: tilesets embedded in the map (one picture each) and
// tile layers, drawn layer by layer in file order, within a layer tileset by
// tileset (one renderer batch each), within a tileset row by row. Maps are
// orthogonal, isometric, staggered or hexagonal. The object's component step
// fills the map once with LoadTmxMap and hangs it on its entity as the
// pointer component TMXRenderer*; the draw pass draws it before the entity's
// own picture, and the component's destroy hook deletes it. Main thread only.
//
// Tile ids: bit 31 of a TMX id means mirrored horizontally; the readers
// store such an id as the negative of its low 31 bits. Bits 30 and 29
// (vertical and diagonal flips) are not read: an id carrying them lies in no
// tileset and draws nothing.

#include "platform/Geometry.h"
#include "render/math/RenderMath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPictureIO;
struct RTransform;

struct TMXTileset {
    TMXTileset();
    ~TMXTileset();
    TMXTileset(const TMXTileset&) = delete;
    TMXTileset& operator=(const TMXTileset&) = delete;

    // Whether the tileset lists a tile element for the tile (its local id).
    bool IsSolid(int32_t local) const {
        return local >= 0 && size_t(local) < solid.size() && solid[size_t(local)];
    }

    // Loaded by the first draw.
    std::unique_ptr<TPictureIO> picture;
    std::string imageSource;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t columns = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t spacing = 0;
    // Around the tiles, inside the picture's edge.
    int32_t margin = 0;
    int32_t firstGid = 0;
    // The first id after the tileset's.
    int32_t endGid = 0;
    std::vector<bool> solid;
};

struct TMXLayer {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0; // tiles a row, at least 1
    int32_t height = 0;
    // Row by row; 0 is empty, a negative id its tile mirrored.
    std::vector<int32_t> tiles;
};

// One cell as it is drawn.
struct TMXTileDraw {
    size_t tileset = 0;
    TRect source;  // in the tileset's picture
    TRectF dest;   // in the map, before the entity's transform
    bool mirrored = false;
};

class TMXRenderer {
public:
    enum Orientation : int32_t { kOrthogonal = 0, kIsometric = 1, kStaggered = 2, kHexagonal = 3 };

    TMXRenderer();
    ~TMXRenderer();
    TMXRenderer(const TMXRenderer&) = delete;
    TMXRenderer& operator=(const TMXRenderer&) = delete;

    // Loads the tileset pictures first; cells that cannot show in the
    // renderer's target are left out. Nothing without a renderer.
    void Draw(const RTransform& transform);
    // The draws of the cells that may overlap the view (map pixels; null:
    // every cell), in drawing order: for each layer each tileset, the
    // tileset's cells row by row.
    void CollectDraws(const TRectF* view, std::vector<TMXTileDraw>& draws) const;

    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t orientation = kOrthogonal;
    int32_t hexSideLength = 0;
    int32_t staggerAxis = 0;  // 1: rows are staggered (axis y)
    int32_t staggerIndex = 0; // 0: the even ones, 1: the odd ones
    std::vector<std::unique_ptr<TMXTileset>> tilesets;
    std::vector<std::unique_ptr<TMXLayer>> layers;
};

// Fills the map from the text of a TMX file; image sources are appended to
// directory (UTF-8, ending in '/'). Problems are logged and the map keeps
// what was read: a tileset or layer that is refused is skipped, the rest
// still read.
void LoadTmxMap(TMXRenderer& map, const std::string& directory, const std::string& text);

// Calls run(rectangle) for each row's longest runs of solid tiles of one
// tileset, layer by layer and tileset by tileset: the map pixels the run
// covers at the tileset's tile size. Empty cells and tiles of another
// tileset or not solid end a run, and so does the row's end.
void ForEachSolidRun(const TMXRenderer& map, const std::function<void(const TRect&)>& run);
