// Reading TMX maps and where their cells are drawn from and to.

#include "TmxText.h"

#include "game/entities/TMXRenderer.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Box4 = std::array<float, 4>;
// std::array has its own comparison, and gtest prints it element by element, so a mismatch shows
// all four numbers.
Box4 Box(const TRectF& r) {
    return {r.x, r.y, r.width, r.height};
}

// One 32 × 32 tileset on a 128 × 64 picture: 4 columns, 2 rows, ids 1 to 8.
const std::string kTileset = TmxTileset(1, 32, 32, 128, 64);

// log is declared before map, so it is capturing before the map is built and until after it is
// gone.
struct TmxMapTest : testing::Test {
    // Nothing is returned: a test sees the outcome in the map's tilesets and layers and in the
    // captured log.
    void Load(const std::string& text) { LoadTmxMap(map, "maps/", text); }
    std::vector<TMXTileDraw> Draws() const {
        std::vector<TMXTileDraw> draws;
        // A null view sets no limit, so the cells of the whole map are collected.
        map.CollectDraws(nullptr, draws);
        return draws;
    }
    LogCapture log;
    TMXRenderer map;
};

TEST_F(TmxMapTest, TilesetSizeComesFromItsPicture) {
    // Id 6 is the sixth tile, index 5: with 4 columns that is column 1 of row 1, so its source
    // starts at 32, 32. endGid is one past the last id, 1 + 8 = 9.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + TmxLayer(1, 1, TmxCsv({6}))));
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TMXTileset& tileset = *map.tilesets[0];
    EXPECT_EQ(tileset.columns, 4);
    EXPECT_EQ(tileset.endGid, 9);
    EXPECT_EQ(tileset.imageSource, "tiles.png");
    const std::vector<TMXTileDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].source, TRect(32, 32, 32, 32));
}

TEST_F(TmxMapTest, SpacingAndMarginMoveTheSourceCells) {
    // Two tiles a row: 2 + 32 + 4 + 32 + 2 pixels.
    const std::string tileset = "<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\" spacing=\"4\" margin=\"2\">"
                                "<image source=\"t.png\" width=\"72\" height=\"72\"/></tileset>";
    // Id 2 is column 1 of row 0: x = 2 + 32 + 4 = 38, y = 2. Id 3 starts row 1, so the same sum
    // applies to y. Four tiles fit, which makes endGid 5.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", tileset + TmxLayer(2, 1, TmxCsv({2, 3}))));
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0]->endGid, 5);
    const std::vector<TMXTileDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].source, TRect(38, 2, 32, 32));
    EXPECT_EQ(draws[1].source, TRect(2, 38, 32, 32));
}

// The same ids in each data form give the same tiles; bit 31 mirrors.
TEST_F(TmxMapTest, EveryDataFormReadsTheSameIds) {
    // 2147483650 is 0x80000002, id 2 with bit 31 set. The layer keeps it as -2, so the sign
    // carries the mirroring and the magnitude the id.
    const std::vector<uint32_t> ids{1, 2147483650u, 0, 8};
    for (const std::string& data : {TmxCsv(ids), TmxBase64(ids), TmxElements(ids)}) {
        SCOPED_TRACE(data);
        TMXRenderer one;
        LoadTmxMap(one, "", TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + TmxLayer(2, 2, data)));
        ASSERT_EQ(one.layers.size(), 1u);
        EXPECT_EQ(one.layers[0]->tiles, (std::vector<int32_t>{1, -2, 0, 8}));
        std::vector<TMXTileDraw> draws;
        one.CollectDraws(nullptr, draws);
        // The 0 in the third cell draws nothing, so draws[2] belongs to the fourth cell: column 1,
        // row 1, at 32, 32.
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_FALSE(draws[0].mirrored);
        EXPECT_TRUE(draws[1].mirrored);
        EXPECT_EQ(draws[1].source, TRect(32, 0, 32, 32));
        EXPECT_EQ(Box(draws[1].dest), (Box4{32, 0, 32, 32}));
        EXPECT_EQ(Box(draws[2].dest), (Box4{32, 32, 32, 32}));
    }
}

// Bits 30 and 29 are the format's vertical and diagonal flips. Such cells are left out instead of
// being drawn unflipped.
TEST_F(TmxMapTest, VerticallyOrDiagonallyFlippedIdsDrawNothing) {
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"",
                kTileset + TmxLayer(2, 1, TmxCsv({0x40000000u | 1u, 0x20000000u | 2u}))));
    EXPECT_TRUE(Draws().empty());
}

TEST_F(TmxMapTest, IsometricCellsStepHalfATile) {
    Load(TmxMap("orientation=\"isometric\" tilewidth=\"64\" tileheight=\"32\"",
                TmxTileset(1, 64, 32, 64, 32) + TmxLayer(10, 1, TmxCsv({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}))));
    // The second cell lies half a 64 × 32 tile further: 160 + 32 = 192 and 0 + 16 = 16. The eight
    // zeros draw nothing and only fill the layer's width of 10.
    const std::vector<TMXTileDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Box(draws[0].dest), (Box4{160, 0, 64, 32}));
    EXPECT_EQ(Box(draws[1].dest), (Box4{192, 16, 64, 32}));
}

// Rows count from 0, so "odd" shifts the second row and "even" the first, by half the tile width,
// 32. Either way the rows lie half a tile height, 16, apart.
TEST_F(TmxMapTest, StaggerIndexPicksTheShiftedRows) {
    struct Case {
        const char* index;
        float row0, row1;
    };
    for (const Case& c : {Case{"odd", 0, 32}, Case{"even", 32, 0}}) {
        SCOPED_TRACE(c.index);
        TMXRenderer one;
        LoadTmxMap(one, "",
                   TmxMap(std::string("orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"") + c.index +
                              "\" tilewidth=\"64\" tileheight=\"32\"",
                          TmxTileset(1, 64, 32, 64, 32) + TmxLayer(1, 2, TmxCsv({1, 1}))));
        std::vector<TMXTileDraw> draws;
        one.CollectDraws(nullptr, draws);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].dest.x, c.row0);
        EXPECT_EQ(draws[1].dest.x, c.row1);
        EXPECT_EQ(draws[1].dest.y, 16.0f);
    }
}

// A hexagonal map's cells as the map format lays them out: along the stagger
// axis they step by the side length plus one slanted part, across it by a
// whole tile, and the staggered rows (or columns) move by half a tile.
TEST_F(TmxMapTest, HexagonalCellsFollowTheStaggerAxis) {
    struct Case {
        const char* axis;
        std::vector<std::array<float, 2>> places; // cells of a 3 × 2 layer, row by row
    };
    // 32 × 28 tiles with a side of 16: the slanted part is 8 across and 6 down.
    const Case cases[] = {
        {"y", {{0, 0}, {32, 0}, {64, 0}, {16, 22}, {48, 22}, {80, 22}}},
        {"x", {{0, 0}, {24, 14}, {48, 0}, {0, 28}, {24, 42}, {48, 28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        TMXRenderer one;
        LoadTmxMap(
            one, "",
            TmxMap(std::string("orientation=\"hexagonal\" staggeraxis=\"") + c.axis +
                       "\" staggerindex=\"odd\" hexsidelength=\"16\" tilewidth=\"32\" tileheight=\"28\"",
                   TmxTileset(1, 32, 28, 32, 28) + TmxLayer(3, 2, TmxCsv({1, 1, 1, 1, 1, 1}))));
        std::vector<TMXTileDraw> draws;
        one.CollectDraws(nullptr, draws);
        // Has to hold before the loop below, which uses the index of a draw to read places.
        ASSERT_EQ(draws.size(), c.places.size());
        // Cell i is column i % 3 of row i / 3. Cell 4 is thus column 1, row 1: with axis x it lies
        // at 16 + 8 = 24 across and 28 + 14 = 42 down, with axis y at 32 + 16 = 48 across and 16 +
        // 6 = 22 down.
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ((std::array<float, 2>{draws[i].dest.x, draws[i].dest.y}), c.places[i]) << "cell " << i;
    }
}

TEST_F(TmxMapTest, ExternalTilesetIsRefusedOnceAndLaterLayersRead) {
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"",
                "<tileset firstgid=\"1\" source=\"ground.tsx\"/>\n" + TmxLayer(2, 1, TmxCsv({1, 2}))));
    const std::string text = log.Text();
    const size_t at = text.find("tmx: tilesets need to be inlined");
    ASSERT_NE(at, std::string::npos) << text;
    // Searching on from just behind the first hit shows that the message is logged once only.
    EXPECT_EQ(text.find("tmx: tilesets need to be inlined", at + 1), std::string::npos);
    EXPECT_TRUE(map.tilesets.empty());
    ASSERT_EQ(map.layers.size(), 1u);
    // The layer keeps its ids although no tileset covers them; they are simply not drawn.
    EXPECT_EQ(map.layers[0]->tiles, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Draws().empty());
}

TEST_F(TmxMapTest, GzipLayerLogsAndKeepsEmptyCells) {
    const std::string data = "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAAAA2NkYGAAAE6UgqwIAAAA</data>";
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + TmxLayer(3, 2, data)));
    EXPECT_NE(log.Text().find("decompressing code failed"), std::string::npos);
    ASSERT_EQ(map.layers.size(), 1u);
    // The layer stays, at its full 3 × 2 cells and all of them 0, unlike a layer without a data
    // element, which is dropped.
    EXPECT_EQ(map.layers[0]->tiles, std::vector<int32_t>(6, 0));
}

TEST_F(TmxMapTest, ShortBase64DataLeavesTheRestEmpty) {
    // One id for four cells: the id that is there is used and the other cells stay 0.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + TmxLayer(2, 2, TmxBase64({3}))));
    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0]->tiles, (std::vector<int32_t>{3, 0, 0, 0}));
}

TEST_F(TmxMapTest, Base64DataLongerThanTheLayerIsRefused) {
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + TmxLayer(1, 1, TmxBase64({3, 4, 5}))));
    EXPECT_NE(log.Text().find("decompressing code failed"), std::string::npos);
    ASSERT_EQ(map.layers.size(), 1u);
    // Three ids for one cell are refused as a whole. The cell stays 0 and doesn't take the first
    // id, 3.
    EXPECT_EQ(map.layers[0]->tiles, std::vector<int32_t>{0});
}

TEST_F(TmxMapTest, SyntaxErrorLogsWhereAndLeavesTheMapEmpty) {
    Load("<map tilewidth=\"32\"><layer width=\"2\" <data/></layer></map>");
    const std::string text = log.Text();
    EXPECT_NE(text.find("Failed to parse tmx file. Error: "), std::string::npos) << text;
    // The position counts characters from 0: the map tag takes 20 and the layer tag up to its
    // stray bracket 17, so 37 is where the data element opens inside the unfinished tag. The
    // excerpt starts 8 characters before that.
    EXPECT_NE(text.find("Position: 37 dth=\"2\" <data/>"), std::string::npos) << text;
    EXPECT_TRUE(map.layers.empty());
}

// Well-formed text without a map element is not an error: the map stays empty and the log has to
// stay empty too.
TEST_F(TmxMapTest, TextWithoutMapIsIgnoredSilently) {
    Load("<tileset/>");
    EXPECT_TRUE(map.tilesets.empty());
    EXPECT_EQ(log.Text(), "");
}

// The faulty layer stands first, so the count of 1 also shows that reading goes on after it.
TEST_F(TmxMapTest, LayerWithoutDataIsSkipped) {
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", "<layer width=\"1\" height=\"1\"/>" +
                                                          TmxLayer(1, 1, TmxCsv({1}))));
    EXPECT_NE(log.Text().find("tmx: data in layer is missing"), std::string::npos);
    EXPECT_EQ(map.layers.size(), 1u);
}

// Sizes from the file are checked before anything is allocated or indexed.
TEST_F(TmxMapTest, OversizedOrNonsensicalSizesAreRefused) {
    struct Case {
        const char* what;
        std::string body;
        size_t tilesets, layers;
    };
    // Each size has to be checked by itself: -4 × -4 gives a harmless-looking 16 cells. A spacing
    // of -32 would make the step between 32-pixel tiles 0, and 4096 tiles from id 2147483640 run
    // past the largest signed 32-bit id.
    const std::vector<Case> cases{
        {"huge layer", kTileset + TmxLayer(100000, 100000, TmxBase64({1})), 1, 0},
        {"empty layer", kTileset + TmxLayer(0, 5, TmxCsv({1})), 1, 0},
        {"negative layer", kTileset + TmxLayer(-4, -4, TmxCsv({1})), 1, 0},
        {"zero tile", TmxTileset(1, 0, 32, 128, 64), 0, 0},
        {"negative spacing", TmxTileset(1, 32, 32, 128, 64, "", -32), 0, 0},
        {"first id 0", TmxTileset(0, 32, 32, 128, 64), 0, 0},
        {"ids past 2^31", TmxTileset(2147483640, 1, 1, 64, 64), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMXRenderer one;
        LoadTmxMap(one, "", TmxMap("tilewidth=\"32\" tileheight=\"32\"", c.body));
        // A refused layer leaves the tileset before it in place, so only the faulty part is lost.
        EXPECT_EQ(one.tilesets.size(), c.tilesets);
        EXPECT_EQ(one.layers.size(), c.layers);
    }
    EXPECT_NE(log.Text().find("tmx: layer of 100000 x 100000 tiles refused"), std::string::npos);
}

// Each full-size layer takes 64 MiB of a few bytes of text: beyond two of
// them the map's total refuses the rest.
TEST_F(TmxMapTest, LayersBeyondTheMapsTotalAreRefused) {
    std::string layers;
    for (int i = 0; i < 5; ++i)
        layers += TmxLayer(4096, 4096, TmxBase64({1}));
    // The closing 1 × 1 layer would be tiny, but two layers of 4096 × 4096 cells at 4 bytes have
    // already used up the total, so it is refused too and the count stays 2.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + layers + TmxLayer(1, 1, TmxCsv({1}))));
    EXPECT_EQ(map.layers.size(), 2u);
    EXPECT_NE(log.Text().find("tmx: layer of 4096 x 4096 tiles refused: the layers of a map hold at most"),
              std::string::npos)
        << log.Text();
}

TEST_F(TmxMapTest, SolidMarksFollowTheTileElements) {
    // Tile elements use ids local to the tileset, counted from 0. This one has 8 tiles, so 0 to 7
    // are valid, and 8 and -1 must be passed over without marking or touching anything.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"",
                TmxTileset(1, 32, 32, 128, 64, "<tile id=\"1\"/><tile id=\"7\"/><tile id=\"8\"/><tile id=\"-1\"/>")));
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TMXTileset& tileset = *map.tilesets[0];
    EXPECT_TRUE(tileset.IsSolid(1));
    EXPECT_TRUE(tileset.IsSolid(7));
    EXPECT_FALSE(tileset.IsSolid(0));
    EXPECT_FALSE(tileset.IsSolid(8));
}

// Only the cells near the view are walked, and a layer's offset moves them.
TEST_F(TmxMapTest, ViewLimitsTheOrthogonalCells) {
    const std::string layer = "<layer width=\"4\" height=\"4\" offsetx=\"10\" offsety=\"0\">" +
                              TmxCsv(std::vector<uint32_t>(16, 1)) + "</layer>";
    // With the offset of 10 the columns start at 10, 42, 74 and 106 and the rows at 0, 32, 64 and
    // 96. The view spans 50 to 60 both ways, which only column 1 and row 1 cover, so a single cell
    // at 42, 32 is left of the 16.
    Load(TmxMap("tilewidth=\"32\" tileheight=\"32\"", kTileset + layer));
    const TRectF view{50, 50, 10, 10};
    std::vector<TMXTileDraw> draws;
    map.CollectDraws(&view, draws);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(Box(draws[0].dest), (Box4{42, 32, 32, 32}));
}

} // namespace
