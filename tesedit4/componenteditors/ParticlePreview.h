#pragma once

// The particle page's canvas side: the tool that paints the live system on
// every paint of the canvas and, in pick mode, moves the emitter centre to
// the pointer while the left button drags; the preview drawing itself (the
// statistics strip, the system, the emitter's outline). UI thread only.

#include "canvas/TTool.h"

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

private:
    char text[64] = {};
    std::string shown;
    int32_t width = 0;
    float x = 0;
    float y = 0;
    std::unique_ptr<GLCharBuffer> layout;
    bool layoutBacked = false; // the layout holds the backing as its first quad
};

// One canvas frame of the preview: nothing without a system; the strip
// only on a tool box.
void DrawParticlePreview(IPaintBox* box, ParticleNode* system, ParticleStatisticsStrip& strip);
