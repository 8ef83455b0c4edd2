#pragma once

// The particle page's canvas side: the tool that paints the live system on
// every paint of the canvas and, in pick mode, moves the emitter centre to
// the pointer while the left button drags; the preview drawing itself (the
// statistics strip, the system, the emitter's outline). UI thread only.

#include "canvas/TTool.h"
#include "ui/toolkit/UiGeometry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Emitter;
class GLCharBuffer;
class ParticleNode;
class TToolBox;

class TCallbackTool : public TTool {
public:
    explicit TCallbackTool(IPaintBox* paintBox) : TTool(paintBox) {}
    bool HandleEvent(Event* event) override;
    void Draw(IPaintBox* box) override;

    std::function<void(IPaintBox*)> paint;
    bool pickCentre = false;
    // The page's, which outlive the tool.
    const std::function<void(int32_t)>* onChanged = nullptr;
    const std::function<void()>* onRefresh = nullptr;
    ParticleNode* const* system = nullptr;
};

// "live / maximum | completed cycles" into the buffer, without allocating;
// gives the length written.
size_t FormatParticleStatistics(const ParticleNode& system, char* buffer, size_t size);
// The emitter's shape in canvas coordinates, in the paint box's red.
void DrawEmitterOutline(IPaintBox& box, const Emitter& emitter);
// The statistics strip of one canvas: its text and backing are laid out
// again only when the text or its place changes, so a frame draws them
// without allocating, in one draw where the font allows it.
class ParticleStatisticsStrip {
public:
    ParticleStatisticsStrip();
    ~ParticleStatisticsStrip();
    ParticleStatisticsStrip(const ParticleStatisticsStrip&) = delete;
    ParticleStatisticsStrip& operator=(const ParticleStatisticsStrip&) = delete;
    void Draw(TToolBox& canvas, const ParticleNode& system);
    // Where the strip was last drawn (root coordinates), backing included.
    UiRect Area() const;

private:
    char text[64] = {};
    std::string shown;
    int32_t width = 0;
    int32_t height = 0;
    float x = 0;
    float y = 0;
    std::unique_ptr<GLCharBuffer> layout;
    bool layoutBacked = false; // the layout holds the backing as its first quad
};

// What a preview drew where, for the next frame to draw again: the last
// frame's area joined to this one's covers what moves out of it.
class ParticlePreviewArea {
public:
    // This frame's area (root coordinates); the area to draw again.
    UiRect Next(const UiRect& drawn);

private:
    UiRect last;
};

// One canvas frame of the preview: nothing without a system; the strip
// only on a tool box. It asks for its next frame at the previews' steady
// rate, and for the area that its particles, its emitter and its strip can
// change alone.
void DrawParticlePreview(IPaintBox* box, ParticleNode* system, ParticleStatisticsStrip& strip,
                         ParticlePreviewArea& area);
