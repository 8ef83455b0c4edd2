#pragma once

// The canvas widget of the blocks editor: the records of the open container
// drawn as blocks with their wires and error texts, the comment resize
// frame over them, and the author's editing: panning and zooming, the
// rubber band and moving, wires and name drags, the context menu and the
// clipboard keys, and the defaults typed in place. It reloads the
// container on the container's link events, at most once per drawn frame
// however many edits came in between.

#include "blocks/BlockEditor.h"
#include "blocks/LinkCurveCache.h"

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ComboBox;
class Menu;
class TDataLink;
class TextBox;
class BlocksCanvasWatch;
class BlocksCanvas;

// One entry of the canvas's context menu.
struct BlockMenuEntry {
    std::string text;
    std::function<void()> action;
};

// What a double click on a block opens (the pointer point of the block set
// first): its declaration dialog, the prompt on its name, or nothing; a
// function's owner class is the class of the block feeding its input 0.
enum class BlockDoubleClick { None, Declaration, NamePrompt };
BlockDoubleClick DoubleClickTarget(const BlocksEditor& records, const BlockEditor& block, std::string& className);

// Opens the block palette over the canvas: from a click (no pin, pin -1) or
// from a wire dropped on empty canvas (the dragged pin of the active block);
// what is chosen lands at the point. Empty until the palette registers.
using BlockPaletteOpener = std::function<void(BlocksCanvas& canvas, BlockPoint at, int32_t pin)>;
BlockPaletteOpener& BlockPaletteOpenerHook();
// Set by the palette when it closed itself without a choice: the next click
// on empty canvas only clears it.
bool& BlockPaletteDismissed();

class BlocksCanvas : public Container, public CssSkinnedObject {
public:
    BlocksCanvas();
    ~BlocksCanvas() override;

    // Opens the container (null clears the canvas) and watches it.
    void Open(TTessarlineObject* container);
    // Every event the canvas receives ends here.
    bool HandleEvent(Event* event) override;
    // Loads the block font the first time, in the skin's face.
    void UpdateSize() override;
    void Draw() override;

    BlocksEditor& Records() { return records; }
    LinkCurveCache& Curves() { return curves; }
    // The entries of the menu a right release at the mouse point shows.
    std::vector<BlockMenuEntry> MenuEntries(BlockPoint at);
    const std::string& HoverText() const { return hoverText; }
    bool InlineTextOpen() const { return inlineTextActive; }
    TextBox* InlineText() const { return inlineText; }
    // The pin a drag started from (its hit code) on the active block.
    int32_t DragPin() const { return dragPin; }

private:
    friend class BlocksCanvasWatch;
    void DrawWires(const UiPoint& origin);
    void DrawBlocks(const UiPoint& origin, bool comments);
    // Over the blocks (BlockCanvasOverlays.cpp).
    void DrawAddMark(const UiPoint& origin);
    void DrawDraggedWire(const UiPoint& origin);
    void DrawHoverText(const UiPoint& origin);
    void DrawRubberBand(const UiPoint& origin);
    void Zoom(const Event& event);
    void KeyReleased(const Event& event);
    bool Pan(const Event& event);
    void PointerMoved(BlockPoint at);
    void Press(BlockPoint at, bool ctrl);
    void Release(BlockPoint at);
    bool ClickOnEmpty(BlockPoint at);
    void DropOnEmpty(BlockPoint at);
    void ShowMenu(BlockPoint at, const Event& event);
    void DoubleClick(BlockPoint at);
    void OpenInlineEditor(const BlockInlineEdit& edit);
    void InlineTextEvent(Event& event);
    void CloseInlineText(bool commit);
    void ClearSelection();

    BlocksEditor records;
    LinkCurveCache curves;
    std::vector<BlockWire> wires;
    TDataLink* containerLink = nullptr;
    std::unique_ptr<BlocksCanvasWatch> watch;
    // Widget x, y of the press and the scroll then; x -1 when not panning.
    int32_t panAnchor[4] = {-1, -1, 0, 0};
    // Canvas start and current corner; start x -1 when no band is drawn.
    int32_t band[4] = {-1, -1, -1, -1};
    bool moving = false;
    bool moved = false;
    bool wireDrag = false;
    bool memberDrag = false;
    int32_t dragPin = -1;
    std::string memberType;
    std::string memberName;
    std::string hoverText;
    bool inlineTextActive = false;
    bool inlineComboActive = false;
    std::function<void()> inlineCommit;
    TextBox* inlineText = nullptr;
    ComboBox* inlineCombo = nullptr;
    Menu* menu = nullptr;
};

// What a wire dragged from the pin of from says over the pin of under at
// the canvas point: "connect", "convert", "incompatible", "add exec" (an
// exec wire on a call's body) or nothing.
std::string BlockDragHint(const BlockEditor& from, int32_t dragPin, BlockEditor& under, BlockPoint pointer);

// The canvas of the newest blocks panel (null before the first).
BlocksCanvas*& CurrentBlocksEditor();
