#pragma once

// The records of one open block container: one BlockEditor per block object
// (its configuration, position and the geometry that drawing and pointer
// handling share) and the BlocksEditor that owns them with the object-id
// index. The header stays clear of the object store's and the checker's
// headers (their kind enumerations share names): objects are held through
// the block model's counted handles.

#include "blocks/ResizeFrame.h"
#include "orlin/services/BlockModel.h"
#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class BlocksEditor;
class TDataLink;
class BlockRecordHandler;

enum BlockKind : int32_t {
    BlockKindClass = 0,
    BlockKindFunction = 1,
    BlockKindInterfaceFunction = 2,
    BlockKindField = 3,
    BlockKindVariable = 4,
    BlockKindGetVariable = 5,
    BlockKindGetMember = 6,
    BlockKindStaticMember = 7,
    BlockKindString = 8,
    BlockKindIs = 9,
    BlockKindCastTo = 10,
    BlockKindCoalesce = 11,
    BlockKindMakeArray = 12,
    BlockKindIndex = 13,
    BlockKindCall = 14,
    BlockKindExecCall = 15,
    BlockKindInvoke = 16,
    BlockKindExecInvoke = 17,
    BlockKindLocalVariable = 18,
    BlockKindBranch = 19,
    BlockKindReturn = 20,
    BlockKindAssign = 21,
    BlockKindLambda = 22,
    BlockKindBreak = 23,
    BlockKindWhile = 24,
    BlockKindForeach = 25,
    BlockKindFor = 26,
    BlockKindSwitch = 27,
    BlockKindRange = 28,
    BlockKindMakeMap = 29,
    BlockKindTernary = 30,
    BlockKindContinue = 31,
    BlockKindComment = 32,
    BlockKindState = 33,
    BlockKindEnum = 34,
    BlockKindEvent = 35,
};

// Pin ids: input i is i, output i is 1000 + i. Hit codes above 1999 are name
// rows, -2 nothing, -3 the add button of the extra row.
constexpr int32_t kOutputPinBase = 1000;
constexpr int32_t kHitNothing = -2;
constexpr int32_t kHitAddButton = -3;

struct BlockPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One connection as the canvas draws it: screen points of the output and
// the input, the type kind of the input pin and that kind's pin colour (the
// wire's).
struct BlockWire {
    BlockPoint from;
    BlockPoint to;
    int32_t kind = 0;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

struct BlockRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

class BlockEditor {
public:
    BlockEditor(BlocksEditor* editor, TTessarlineObject* object);
    ~BlockEditor();
    BlockEditor(const BlockEditor&) = delete;
    BlockEditor& operator=(const BlockEditor&) = delete;

    // Configuration, position, label, header and width from the block object.
    void Reload();
    const BlockPin& GetPin(int32_t id) const { return config.PinById(id); }
    BlockPoint GetSize() const;
    BlockPoint PinAnchor(int32_t id) const;
    int32_t HitPin() const;
    int32_t Kind() const { return config.blockType; }
    int32_t ObjectId() const;
    bool HasHeader() const { return hasHeader; }

    // Three setValue commands (configuration, position, links), unmarked.
    void Store();
    // Sets the links straight on the object, without a command, and only
    // when they changed; the configuration and position likewise.
    void StoreDirect();
    // Binds the record's data link to its object, so that it reloads.
    void Watch();

    // Links (BlockLinks.cpp). A write-back of a changed block runs inside
    // the open undo group (one is opened when none is), or straight on the
    // objects with direct.
    void DisconnectPin(int32_t pinId, const BlockObjectHandle& peer, bool bothEnds, bool direct);
    void DisconnectAll(bool clearDefaults);
    void Connect(int32_t ownPin, BlockEditor& other, int32_t otherPin, bool direct);
    void RemoveLastInput();

    // Sets the header from the kind and configuration (Reload's last step);
    // textWidth measures a header text (0 without a font).
    void UpdateLabel(int32_t (*textWidth)(const std::string&) = nullptr);

    TDataLink* link = nullptr;
    BlocksEditor* editor = nullptr;
    bool highlighted = false;
    BlockModel config;
    // Right after the configuration, whose kind ends it: the hit test reads
    // both of every block on one pointer move.
    BlockPoint position;
    BlockObjectHandle object;
    BlockPoint pointer;
    bool hasHeader = false;
    std::string header;
    std::string label;
    bool widthFromText = false;
    bool selected = false;
    int32_t width = 150;
    BlockPoint dragOffset;
    float textScale = 1.0f;

private:
    std::unique_ptr<BlockRecordHandler> handler;
};

// What a click left of a block edits in place: nothing (block null), or
// input pin of block with an editor of the kind.
enum class BlockInlineKind { None, Toggle, Integer, Number, Text, Choice };
struct BlockInlineEdit {
    BlockEditor* block = nullptr;
    int32_t pin = -1;
    BlockInlineKind kind = BlockInlineKind::None;
    // Widget units whatever the zoom (the choice list's is scaled by the
    // caller's UI scale).
    int32_t width = 0;
};

class BlocksEditor {
public:
    BlocksEditor();
    ~BlocksEditor();
    BlocksEditor(const BlocksEditor&) = delete;
    BlocksEditor& operator=(const BlocksEditor&) = delete;

    BlockEditor* FindBlock(const BlockObjectHandle& object) const;
    // The object id of the container, -1 without one.
    int32_t ContainerId() const;
    BlockEditor* FindBlockById(int32_t objectId) const;
    BlockEditor* FindLinkedBlock(const BlockEditor& block, int32_t pinId) const;
    BlockEditor* HitBlock() const;
    BlockRect GetBlockScreenRect(const BlockObjectHandle& object) const;
    BlockPoint ToScreen(BlockPoint canvasPoint) const;
    // The connections to draw in a view of the size, in block and list
    // order: a wire with either end in view; none to a block without a
    // record or to a pin that is not there. Into out (emptied first), whose
    // room is kept from frame to frame. What the pass finds besides the
    // places is kept until revision moves on.
    void VisibleWires(int32_t viewWidth, int32_t viewHeight, std::vector<BlockWire>& out) const;
    std::vector<BlockWire> VisibleWires(int32_t viewWidth, int32_t viewHeight) const;

    // One undo step captioned tr("BlockGroupLabel"), unless a group is open.
    void StoreGrouped(BlockEditor& block);
    // Drops every record without its reverse, to a missing block or pin, to
    // the block itself, or doubled; then writes every block back as one
    // undo step when anything changed.
    void RepairLinks();
    void DisconnectSelected();
    // The "class" of the class block a block hangs from, or "".
    std::string OwningClassName(const BlockEditor& block) const;

    // Rebuilds the records from the container's block objects (watching each
    // when watch is set), then the index.
    void LoadRecords(TTessarlineObject* containerObject, bool watch);
    void ClearRecords();
    void RebuildIndex();

    // The clipboard (BlockClipboard.cpp). Copying queues nothing; a paste
    // and its moves are one undo step, so that redo puts the blocks where
    // the paste put them; the pasted blocks become the selection.
    void CopySelection();
    void PasteAt(int32_t x, int32_t y);
    void DeleteBlock(const BlockEditor& block);
    // The selected blocks with their links, as one undo step (after the
    // caller's confirmation).
    void DeleteSelected();

    // After a selection change: the resize frame goes round the one
    // selected comment, else it is off. Resizing changes the comment's
    // record; the release writes it back as one undo step.
    void UpdateResizeFrame(Component* owner);

    // The view (BlockCanvasView.cpp). Canvas units of a widget point; a
    // wheel step about the widget point (zoom 0.1 to 4.0, the point under
    // the pointer kept); the view written silently into the container.
    BlockPoint ToCanvas(int32_t x, int32_t y) const;
    void ZoomAbout(bool up, BlockPoint pointer);
    void StoreView() const;
    // Selects exactly the blocks whose rectangle overlaps or touches band.
    void SelectTouching(const BlockRect& band);
    // Moving: every selected block's offset from the mouse point, the
    // selection following the mouse, and one position command per moved
    // block as one undo step.
    void TakeMoveOffsets(BlockPoint mouse);
    void FollowPointer(BlockPoint mouse);
    void StoreMovedPositions();
    // "type name" of the pin under the mouse point, "" elsewhere.
    std::string HoverText();

    // A new block of the kind at the point, inside the open undo group (one
    // is opened when none is): the object is made and its kind and position
    // set by commands, so that a redo brings it back whole. Null, with a log
    // line, when the object could not be made.
    BlockEditor* MakeBlock(int32_t kind, BlockPoint at);

    // Drops (BlockWireDrops.cpp). A wire from pin dragPin of from released
    // on block on at the mouse point: a link, a conversion call between,
    // or an exec wire turning a pure call into its statement form. True
    // when anything was made.
    bool DropWire(BlockEditor& from, int32_t dragPin, BlockEditor& on);
    // A field's accessor output dropped on empty canvas: the getter or
    // setter function at the point, linked to the field.
    BlockEditor* MakeFieldAccessor(BlockEditor& field, int32_t dragPin, BlockPoint at);
    // A name row dropped on empty canvas: a block reading that name.
    BlockEditor* MakeNameRead(const std::string& type, const std::string& name, BlockPoint at);

    // The inline value editors (BlockInlineDefaults.cpp): the unlinked value
    // input whose 50-unit strip left of its block holds the mouse point and
    // the editor it takes (a bool flips at once); the commits write the typed
    // text as the default, one undo step. An integer beyond int32 writes
    // nothing.
    BlockInlineEdit FindInlineEdit();
    bool FlipBoolDefault(BlockEditor& block, int32_t pin);
    bool CommitInlineText(BlockEditor& block, int32_t pin, const std::string& text);
    bool CommitInlineChoice(BlockEditor& block, int32_t pin, int32_t value);

    BlockPoint pointerCanvas;
    std::vector<BlockEditor*> blocks;
    std::unordered_map<int32_t, int32_t> blockIndex;
    // Counts the changes of the records (one added, removed, reloaded or
    // written back, a width measured anew) and of the index: whatever was
    // worked out from an older state is worked out again. Positions are not
    // counted: they are read afresh every time.
    uint32_t revision = 1;
    void NoteChange() { ++revision; }
    BlockObjectHandle container;
    // The block the pointer last pressed on; cleared when it is deleted.
    BlockEditor* current = nullptr;
    // Whether the loaded records watch their objects (a reload keeps it).
    bool watching = false;
    float zoom = 1.0f;
    BlockPoint scroll;
    bool regeneratePending = false;
    ResizeFrame resizeFrame;

private:
    // A connection as the wire pass found it at wiresRevision: both records,
    // the pins' anchors from their blocks' corners and the colour, so that a
    // warm frame only places and culls it.
    struct ResolvedWire {
        const BlockEditor* source = nullptr;
        const BlockEditor* target = nullptr;
        BlockPoint fromAnchor;
        BlockPoint toAnchor;
        BlockWire look;
    };
    void ResolveWires() const;

    mutable std::vector<ResolvedWire> resolvedWires;
    mutable uint32_t wiresRevision = 0;
};

// The operator symbol that stands for a function of that name in a block's
// header ("" for ToString, "#" for Len), or null for other names.
const char* OperatorHeader(std::string_view function);
// Kinds whose blocks grow by an input through their "+" button.
bool HasAddButton(int32_t kind);

// The caption of a block edit's undo step.
wxString BlockGroupCaption();

// For blocks built by code (the demo's maker, tests): the link from output
// of one model to input of another, recorded at both ends; and a block
// object written straight from its model (kind, configuration, links), no
// command.
void LinkBlockModels(BlockModel& from, TTessarlineObject* fromObject, int32_t output, BlockModel& to,
                     TTessarlineObject* toObject, int32_t input);
void WriteBlockObject(TTessarlineObject* object, const BlockModel& model);

// The type text of a map type (the text given, or "Map" with two any
// arguments when empty) with argument 0 (even input) or 1 (odd input)
// replaced by the pin's type.
std::string MapTypeWith(const std::string& mapText, int32_t input, const BlockPin& value);

// The inline editors' commits: a decimal integer ("-12"; none past int32,
// whose commit then writes nothing), a number with trailing text ignored
// ("2.5x" gives 2.5, no number gives 0).
std::optional<int32_t> ParseBlockInteger(const std::string& text);
float ParseBlockNumber(const std::string& text);
