#pragma once

// The demo game's pictures, drawn by code so that the tree holds no opaque
// image files it cannot remake: each is an RGBA image written as a PNG.

#include <cstdint>
#include <string>
#include <vector>

struct TDemoImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top to bottom, 4 bytes a pixel

    TDemoImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void Set(int x, int y, uint32_t rgbaValue);
};

TDemoImage DrawGarden(int width, int height);
struct TDemoRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The garden with the savegame menu's places on it: each darkened inside a
// light frame, so that a free place shows before anything is saved there.
TDemoImage DrawSavegameMenu(int width, int height, const std::vector<TDemoRect>& places);
TDemoImage DrawFigure(int width, int height);
// The loading screen: a dusk-blue field with a dark trough across its lower
// part, and the bar that fills the trough as the game loads.
TDemoImage DrawLoadingScreen(int width, int height, const TDemoRect& trough);
TDemoImage DrawLoadingBar(int width, int height);
TDemoImage DrawArrowCursor(int size);
TDemoImage DrawInventoryBar(int width, int height);
// A command button: a plate with its label in dark letters, light when it is
// the active command. The letters are those of the demo's commands ("Take",
// "Use"); others leave a gap.
TDemoImage DrawCommandButton(int width, int height, bool active, const std::string& label);
// An item slot's frame, and the butterfly net that fills one.
TDemoImage DrawItemSlot(int width, int height);
TDemoImage DrawNet(int width, int height);
// open: 0 folded wings to 1 spread.
// Two square path tiles side by side: a stone, darker on its left half, and
// gravel.
TDemoImage DrawPathTiles(int tile);
TDemoImage DrawButterfly(int width, int height, double open);
TDemoImage DrawSpark(int size);
// A small bee flying right, on a transparent ground.
TDemoImage DrawBee(int width, int height);
// A diamond kite of bright pink with a brown spar down its middle and a cross
// bar above it, on a transparent ground: the skeleton demo's atlas page.
TDemoImage DrawKite(int size);
// A side of the demo's cube: gold with a blue band down its middle, a
// quarter of the side wide.
TDemoImage DrawCubeFace(int size);
// A tree: a brown trunk under a round green crown, on a transparent ground.
TDemoImage DrawTree(int width, int height);
// A bright ring on a transparent ground, the snoop marker.
TDemoImage DrawSnoopRing(int size);
// The left half in the shade's colour, the right half white (a light map).
TDemoImage DrawHalfShade(int width, int height, int r, int g, int b);

// The PNG file's bytes (8-bit RGBA, no interlace); the same image always
// gives the same bytes.
std::string EncodePng(const TDemoImage& image);
