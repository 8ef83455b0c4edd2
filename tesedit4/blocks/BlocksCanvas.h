#pragma once

// The canvas widget of the blocks editor: the records of the open container
// drawn as blocks with their wires and error texts, the comment resize
// frame over them, and the canvas's own keys (copy, paste, delete). It
// reloads the container on the container's link events, at most once per
// drawn frame however many edits came in between.

#include "blocks/BlockEditor.h"
#include "blocks/LinkCurveCache.h"

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <memory>

class TDataLink;
class TFreetypeFont;
class BlocksCanvasWatch;

class BlocksCanvas : public Container, public CssSkinnedObject {
public:
    BlocksCanvas();
    ~BlocksCanvas() override;

    // Opens the container (null clears the canvas) and watches it.
    void Open(TTessarlineObject* container);
    bool HandleEvent(Event* event) override;
    void Draw() override;

    BlocksEditor& Records() { return records; }
    LinkCurveCache& Curves() { return curves; }

private:
    friend class BlocksCanvasWatch;
    void DrawWires(const UiPoint& origin);
    void DrawBlocks(const UiPoint& origin, bool comments);
    bool HandleKey(const Event& event);
    void Press(const Event& event);
    void FinishMove();

    BlocksEditor records;
    LinkCurveCache curves;
    std::vector<BlockWire> wires;
    TDataLink* containerLink = nullptr;
    std::unique_ptr<BlocksCanvasWatch> watch;
    bool moving = false;
    BlockPoint grab;
};

// The canvas of the newest blocks panel (null before the first).
BlocksCanvas*& CurrentBlocksCanvas();
