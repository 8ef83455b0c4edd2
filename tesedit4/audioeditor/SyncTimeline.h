#pragma once

// The ruler above a sync container's markers: seconds up to the first
// tempo marker, bars and beats from each tempo marker on (bars counted
// from 1 again at each), and the play position of a playing sync
// container. A click moves every playing voice to the clicked time.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <string>
#include <vector>

class SyncBusEditor;

struct RulerMark {
    float x = 0;
    std::string text;
    uint32_t colour = 0; // 0xBBGGRR
    float alpha = 1.0f;  // of the tick
};

class SyncTimeline : public Component, public CssSkinnedObject {
public:
    static constexpr float kHeight = 30; // scaled

    explicit SyncTimeline(SyncBusEditor* host);

    // The labels and ticks of a ruler `width` pixels wide.
    std::vector<RulerMark> Marks(float width) const;
    // Moves every playing voice to the time under the pointer's x.
    void SeekAt(int32_t x) const;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    SyncBusEditor* host = nullptr;
};
