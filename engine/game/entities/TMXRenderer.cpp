// Where each cell of a tile map goes and its drawing through the renderer's
// batch. Positions are worked out in 64 bits: a layer may be millions of
// cells wide, and its far cells must not wrap around onto the near ones.

#include "game/entities/TMXRenderer.h"

#include "game/entities/EntityComponents.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <cmath>

TMXTileset::TMXTileset() = default;
TMXTileset::~TMXTileset() = default;
TMXRenderer::TMXRenderer() = default;
TMXRenderer::~TMXRenderer() = default;

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFF;

struct TCellPlace {
    int64_t x = 0;
    int64_t y = 0;
};

// The staggered and hexagonal maps shift every other row (axis y) or column.
void Stagger(const TMXRenderer& map, int64_t col, int64_t row, TCellPlace& place) {
    if (map.staggerAxis == 1) {
        if (row % 2 == map.staggerIndex) place.x += map.tileWidth / 2;
    } else if (col % 2 == map.staggerIndex) {
        place.y += map.tileHeight / 2;
    }
}

TCellPlace PlaceCell(const TMXRenderer& map, const TMXTileset& tileset, int64_t layerWidth, int64_t col,
                     int64_t row) {
    const int64_t w = map.tileWidth, h = map.tileHeight;
    TCellPlace place;
    switch (map.orientation) {
    case TMXRenderer::kIsometric:
        place.x = (w / 2) * (layerWidth / 2 + col - row);
        place.y = (h / 2) * (col + row);
        break;
    case TMXRenderer::kStaggered:
        place.x = col * w;
        place.y = row * (h / 2);
        Stagger(map, col, row, place);
        break;
    case TMXRenderer::kHexagonal: {
        // The side length runs along the stagger axis: cells overlap there by
        // the slanted part of the hexagon and sit a whole tile apart across it.
        const int64_t side = map.hexSideLength;
        if (map.staggerAxis == 1) {
            place.x = col * w;
            place.y = row * (side + (h - side) / 2);
        } else {
            place.x = col * (side + (w - side) / 2);
            place.y = row * h;
        }
        Stagger(map, col, row, place);
        break;
    }
    default:
        place.x = col * tileset.tileWidth;
        place.y = row * tileset.tileHeight;
        break;
    }
    return place;
}

bool Overlaps(const TRectF& a, const TRectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Cells [first, last] along one axis of tiles of the size that touch the
// view's span [from, to); empty (first > last) when none do.
void SpanOfCells(double from, double to, double size, int64_t count, int64_t& first, int64_t& last) {
    const double low = std::clamp(std::floor(from / size), -1.0, double(count));
    const double high = std::clamp(std::floor(to / size), -1.0, double(count));
    first = std::max<int64_t>(0, int64_t(low));
    last = std::min<int64_t>(count - 1, int64_t(high));
}

// Calls cell(draw) for each cell of the layer that lies in the tileset (and
// may overlap the view), row by row.
template <class Cell>
void WalkLayerTileset(const TMXRenderer& map, const TMXLayer& layer, size_t index, const TRectF* view,
                      Cell cell) {
    const TMXTileset& tileset = *map.tilesets[index];
    const int64_t width = layer.width, count = int64_t(layer.tiles.size());
    if (width < 1 || count == 0 || tileset.endGid <= tileset.firstGid) return;
    int64_t firstRow = 0, lastRow = (count - 1) / width, firstCol = 0, lastCol = width - 1;
    const bool orthogonal = map.orientation == TMXRenderer::kOrthogonal;
    if (view != nullptr && orthogonal) {
        SpanOfCells(double(view->x) - layer.offsetX, double(view->x + view->width) - layer.offsetX,
                    tileset.tileWidth, width, firstCol, lastCol);
        SpanOfCells(double(view->y) - layer.offsetY, double(view->y + view->height) - layer.offsetY,
                    tileset.tileHeight, lastRow + 1, firstRow, lastRow);
    }
    const int32_t stepX = tileset.tileWidth + tileset.spacing, stepY = tileset.tileHeight + tileset.spacing;
    TMXTileDraw draw;
    draw.tileset = index;
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t col = firstCol; col <= lastCol; ++col) {
            const int64_t i = row * width + col;
            if (i >= count) return;
            const int32_t id = layer.tiles[size_t(i)];
            const int32_t m = id < 0 ? -id : id;
            if (m < tileset.firstGid || m >= tileset.endGid) continue;
            const int32_t local = m - tileset.firstGid;
            const TCellPlace place = PlaceCell(map, tileset, width, col, row);
            draw.dest = TRectF{float(place.x + layer.offsetX), float(place.y + layer.offsetY),
                               float(tileset.tileWidth), float(tileset.tileHeight)};
            if (view != nullptr && !orthogonal && !Overlaps(draw.dest, *view)) continue;
            draw.source = TRect(tileset.margin + local % tileset.columns * stepX,
                                tileset.margin + local / tileset.columns * stepY, tileset.tileWidth,
                                tileset.tileHeight);
            draw.mirrored = id < 0;
            cell(draw);
        }
}

// The renderer's target in the map's pixels: the bounding box of its
// corners taken back through the transform, a pixel wider each side. False
// when the transform cannot be undone.
bool ViewInMap(const RTransform& transform, const TRenderer& renderer, TRectF& view) {
    const float w = float(renderer.TargetWidth()), h = float(renderer.TargetHeight());
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const Vec3& corner : {Vec3{0, 0, 1}, Vec3{w, 0, 1}, Vec3{0, h, 1}, Vec3{w, h, 1}}) {
        const Vec3 p = Matrix3TransformPoint(transform.inverse.data(), corner);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    view = TRectF{left - 1.0f, top - 1.0f, right - left + 2.0f, bottom - top + 2.0f};
    return true;
}

} // namespace

void TMXRenderer::CollectDraws(const TRectF* view, std::vector<TMXTileDraw>& draws) const {
    for (const std::unique_ptr<TMXLayer>& layer : layers)
        for (size_t t = 0; t < tilesets.size(); ++t)
            WalkLayerTileset(*this, *layer, t, view, [&](const TMXTileDraw& draw) { draws.push_back(draw); });
}

void TMXRenderer::Draw(const RTransform& transform) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    for (const std::unique_ptr<TMXTileset>& tileset : tilesets)
        tileset->picture->EnsureLoaded(false);
    TRectF view;
    const bool culled = ViewInMap(transform, *renderer, view);
    const float* matrix = transform.matrix.data();
    for (const std::unique_ptr<TMXLayer>& layer : layers)
        for (size_t t = 0; t < tilesets.size(); ++t) {
            const TSpritePtr& sprite = tilesets[t]->picture->SpriteHandleRef();
            if (!sprite) continue;
            renderer->FlushBatch();
            WalkLayerTileset(*this, *layer, t, culled ? &view : nullptr, [&](const TMXTileDraw& draw) {
                renderer->DrawSprite(sprite, matrix, draw.source, draw.dest, draw.mirrored, 1.0f, kOpaqueWhite,
                                     nullptr, false);
            });
            renderer->EndBatch();
        }
}

void ForEachSolidRun(const TMXRenderer& map, const std::function<void(const TRect&)>& run) {
    for (const std::unique_ptr<TMXLayer>& layer : map.layers)
        for (const std::unique_ptr<TMXTileset>& tileset : map.tilesets) {
            const size_t width = size_t(layer->width), count = layer->tiles.size();
            if (width == 0) continue;
            const int32_t w = tileset->tileWidth, h = tileset->tileHeight;
            for (size_t rowStart = 0; rowStart < count; rowStart += width) {
                const size_t rowEnd = std::min(count, rowStart + width);
                size_t first = rowEnd; // no run yet
                for (size_t i = rowStart; i <= rowEnd; ++i) {
                    bool solid = false;
                    if (i < rowEnd) {
                        const int32_t id = layer->tiles[i];
                        const int32_t m = id < 0 ? -id : id;
                        solid = m >= tileset->firstGid && m < tileset->endGid && tileset->IsSolid(m - tileset->firstGid);
                    }
                    if (solid && first == rowEnd) first = i;
                    if (solid || first == rowEnd) continue;
                    const int64_t row = int64_t(rowStart / width);
                    run(TRect(int32_t(int64_t(first - rowStart) * w), int32_t(row * h), int32_t(int64_t(i - first) * w), h));
                    first = rowEnd;
                }
            }
        }
}
