// Reading a TMX map: the map's attributes, its embedded tilesets and its
// tile layers (CSV, zlib-compressed Base64 or tile elements). Numbers are
// read like the object store reads them, without an error check, so every
// size is checked here before it allocates or indexes anything: a map file
// is outside input to the player.

#include "game/entities/TMXRenderer.h"

#include "data/store/FieldValue.h"
#include "files/Base64.h"
#include "files/XmlDocument.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Larger tiles, pictures, spacings or margins are no tileset of a picture
// the renderer could hold.
constexpr int32_t kMaxTmxSide = 1 << 16;
constexpr int64_t kMaxTilesetTiles = int64_t{1} << 20;
// 64 MiB of tile ids: a 4096 × 4096 layer.
constexpr int64_t kMaxLayerCells = int64_t{1} << 24;
// The layers of one map together: a few kilobytes of text could otherwise
// ask for one full layer after another.
constexpr int64_t kMaxMapCells = int64_t{2} << 24;

void LogTmxError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, message);
}

const char* Attribute(const TXmlNode& node, const char* name) {
    const TXmlAttribute* attribute = node.first_attribute(name);
    return attribute != nullptr ? attribute->value() : "";
}

int32_t IntAttribute(const TXmlNode& node, const char* name) {
    return ParseDecimal(Attribute(node, name));
}

const TXmlNode* FirstElement(const TXmlNode& parent, const char* name) {
    for (const TXmlNode* child = parent.first_node(name); child != nullptr; child = child->next_sibling(name))
        if (child->type() == rapidxml::node_element) return child;
    return nullptr;
}

// Bit 31 (mirrored horizontally) becomes the sign.
int32_t TileId(uint32_t value) {
    return (value & 0x80000000u) ? -int32_t(value & 0x7FFFFFFFu) : int32_t(value);
}

bool IsTrimmed(char c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

std::string TrimmedText(const TXmlNode& node) {
    const char* begin = node.value();
    const char* end = begin + node.value_size();
    while (begin < end && IsTrimmed(*begin))
        ++begin;
    while (end > begin && IsTrimmed(end[-1]))
        --end;
    return std::string(begin, end);
}

void ReadMapAttributes(TMXRenderer& map, const TXmlNode& node) {
    map.tileWidth = IntAttribute(node, "tilewidth");
    map.tileHeight = IntAttribute(node, "tileheight");
    const TXmlAttribute* orientation = node.first_attribute("orientation");
    const std::string kind = orientation != nullptr ? orientation->value() : "orthogonal";
    if (kind == "staggered") {
        map.orientation = TMXRenderer::kStaggered;
    } else if (kind == "hexagonal") {
        map.orientation = TMXRenderer::kHexagonal;
        map.hexSideLength = IntAttribute(node, "hexsidelength");
    } else {
        map.orientation = kind == "isometric" ? TMXRenderer::kIsometric : TMXRenderer::kOrthogonal;
    }
    if (map.orientation != TMXRenderer::kStaggered && map.orientation != TMXRenderer::kHexagonal) return;
    map.staggerAxis = Attribute(node, "staggeraxis")[0] == 'y' ? 1 : 0;
    map.staggerIndex = Attribute(node, "staggerindex")[0] == 'e' ? 0 : 1;
}

bool InRange(int32_t value, int32_t low) {
    return value >= low && value <= kMaxTmxSide;
}

// Tiles along one side of the picture; 0 when not one fits.
int32_t TilesAlong(int32_t picture, int32_t margin, int32_t spacing, int32_t tile) {
    const int32_t room = picture - 2 * margin + spacing;
    return room > 0 ? room / (tile + spacing) : 0;
}

// Columns, rows and the id range; false for sizes no picture could have or
// ids beyond what a map can hold.
bool SizeTileset(TMXTileset& tileset) {
    if (!InRange(tileset.tileWidth, 1) || !InRange(tileset.tileHeight, 1) || !InRange(tileset.spacing, 0) ||
        !InRange(tileset.margin, 0) || !InRange(tileset.imageWidth, 0) || !InRange(tileset.imageHeight, 0) ||
        tileset.firstGid < 1)
        return false;
    tileset.columns = TilesAlong(tileset.imageWidth, tileset.margin, tileset.spacing, tileset.tileWidth);
    const int32_t rows = TilesAlong(tileset.imageHeight, tileset.margin, tileset.spacing, tileset.tileHeight);
    const int64_t count = int64_t(tileset.columns) * rows;
    if (count > kMaxTilesetTiles || tileset.firstGid > std::numeric_limits<int32_t>::max() - count) return false;
    tileset.endGid = tileset.firstGid + int32_t(count);
    tileset.solid.assign(size_t(count), false);
    return true;
}

void ReadTileset(TMXRenderer& map, const TXmlNode& node, const std::string& directory) {
    const TXmlNode* image = FirstElement(node, "image");
    if (image == nullptr) {
        LogTmxError(L"tmx: tilesets need to be inlined");
        return;
    }
    auto tileset = std::make_unique<TMXTileset>();
    tileset->imageSource = Attribute(*image, "source");
    tileset->imageWidth = IntAttribute(*image, "width");
    tileset->imageHeight = IntAttribute(*image, "height");
    tileset->spacing = IntAttribute(node, "spacing");
    tileset->margin = IntAttribute(node, "margin");
    tileset->firstGid = IntAttribute(node, "firstgid");
    tileset->tileWidth = IntAttribute(node, "tilewidth");
    tileset->tileHeight = IntAttribute(node, "tileheight");
    if (!SizeTileset(*tileset)) {
        if (GetLogLevel() >= 0)
            Log(0, L"tmx: tileset '%s' refused: tiles of %d x %d, spacing %d, margin %d, picture of %d x %d, first id %d",
                wxString::FromStdString(tileset->imageSource).wc_str(), tileset->tileWidth, tileset->tileHeight,
                tileset->spacing, tileset->margin, tileset->imageWidth, tileset->imageHeight, tileset->firstGid);
        return;
    }
    wxString path = wxString::FromStdString(directory + tileset->imageSource);
    NormalizePath(path);
    tileset->picture = std::make_unique<TPictureIO>(TSprite(path), false);
    for (const TXmlNode* tile = node.first_node("tile"); tile != nullptr; tile = tile->next_sibling("tile")) {
        const int32_t id = IntAttribute(*tile, "id");
        if (tile->type() == rapidxml::node_element && id >= 0 && size_t(id) < tileset->solid.size())
            tileset->solid[size_t(id)] = true;
    }
    map.tilesets.push_back(std::move(tileset));
}

void ReadCsv(TMXLayer& layer, const TXmlNode& data) {
    const std::string text = TrimmedText(data);
    layer.tiles.reserve(size_t(layer.width) * size_t(layer.height));
    uint32_t value = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c == ',') {
            layer.tiles.push_back(TileId(value));
            value = 0;
            continue;
        }
        value = value * 10 + uint32_t(c - '0');
    }
    layer.tiles.push_back(TileId(value));
}

// The inflated bytes fill the cells from the first; cells it does not reach
// stay empty. The ids are inflated straight into the cells, which have room
// for exactly the layer: a stream that inflates to more is refused by zlib,
// however small it is.
void ReadBase64(TMXLayer& layer, const TXmlNode& data) {
    const std::string bytes = Base64Decode(TrimmedText(data));
    layer.tiles.assign(size_t(layer.width) * size_t(layer.height), 0);
    uint8_t* cells = reinterpret_cast<uint8_t*>(layer.tiles.data());
    uLongf length = uLongf(layer.tiles.size() * 4);
    if (uncompress(cells, &length, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size())) != Z_OK) {
        std::fill(layer.tiles.begin(), layer.tiles.end(), 0);
        LogTmxError(L"decompressing code failed");
        return;
    }
    // The stream holds little-endian ids.
    for (size_t i = 0; i < length / 4; ++i) {
        const uint8_t* p = cells + i * 4;
        layer.tiles[i] = TileId(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    // A trailing part of an id is no id.
    if (length % 4 != 0) layer.tiles[length / 4] = 0;
}

// In TMX files the first attribute of a tile element is its gid.
void ReadTileElements(TMXLayer& layer, const TXmlNode& data) {
    layer.tiles.reserve(size_t(layer.width) * size_t(layer.height));
    for (const TXmlNode* tile = data.first_node(); tile != nullptr; tile = tile->next_sibling()) {
        if (tile->type() != rapidxml::node_element) continue;
        const TXmlAttribute* first = tile->first_attribute();
        layer.tiles.push_back(first != nullptr ? TileId(uint32_t(ParseDecimal(first->value()))) : 0);
    }
}

// mapCells: the tiles of the map's layers so far, this one's added once read.
void ReadLayer(TMXRenderer& map, const TXmlNode& node, int64_t& mapCells) {
    const TXmlNode* data = FirstElement(node, "data");
    if (data == nullptr) {
        LogTmxError(L"tmx: data in layer is missing");
        return;
    }
    auto layer = std::make_unique<TMXLayer>();
    layer->width = IntAttribute(node, "width");
    layer->height = IntAttribute(node, "height");
    layer->offsetX = IntAttribute(node, "offsetx");
    layer->offsetY = IntAttribute(node, "offsety");
    if (layer->width < 1 || layer->height < 1 || int64_t(layer->width) * layer->height > kMaxLayerCells) {
        if (GetLogLevel() >= 0)
            Log(0, L"tmx: layer of %d x %d tiles refused: a layer holds 1 to %d tiles", layer->width,
                layer->height, int(kMaxLayerCells));
        return;
    }
    const int64_t cells = int64_t(layer->width) * layer->height;
    if (cells > kMaxMapCells - mapCells) {
        if (GetLogLevel() >= 0)
            Log(0, L"tmx: layer of %d x %d tiles refused: the layers of a map hold at most %d tiles together",
                layer->width, layer->height, int(kMaxMapCells));
        return;
    }
    mapCells += cells;
    const TXmlAttribute* encoding = data->first_attribute("encoding");
    if (encoding == nullptr)
        ReadTileElements(*layer, *data);
    else if (std::strcmp(encoding->value(), "csv") == 0)
        ReadCsv(*layer, *data);
    else if (std::strcmp(encoding->value(), "base64") == 0)
        ReadBase64(*layer, *data);
    map.layers.push_back(std::move(layer));
}

void LogParseError(const std::string& text, const TXmlParseError& error) {
    if (GetLogLevel() < 0) return;
    const size_t at = size_t(std::max<long>(0, std::min<long>(error.position, long(text.size()))));
    const std::string from = text.substr(at >= 8 ? at - 8 : 0);
    Log(0, L"Failed to parse tmx file. Error: %s Position: %d %s",
        wxString::FromStdString(error.description).wc_str(), int(error.position),
        wxString::FromStdString(from).wc_str());
}

} // namespace

void LoadTmxMap(TMXRenderer& map, const std::string& directory, const std::string& text) {
    // The parser works in place and needs the terminating zero.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    TXmlDocument document;
    TXmlParseError error;
    if (!ParseXmlText(document, copy.data(), error)) {
        LogParseError(text, error);
        return;
    }
    const TXmlNode* root = FirstElement(document, "map");
    if (root == nullptr) return;
    ReadMapAttributes(map, *root);
    int64_t mapCells = 0;
    for (const auto& layer : map.layers)
        mapCells += int64_t(layer->width) * layer->height;
    for (const TXmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element) continue;
        if (std::strcmp(child->name(), "tileset") == 0)
            ReadTileset(map, *child, directory);
        else if (std::strcmp(child->name(), "layer") == 0)
            ReadLayer(map, *child, mapCells);
    }
}
