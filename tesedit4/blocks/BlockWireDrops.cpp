// What a released drag makes: links between pins (with a conversion call
// when the types differ), the statement form of a call that an exec wire
// reaches, a field's accessor and a block reading a dragged name.

#include "blocks/BlockEditor.h"
#include "blocks/BlockPinTypes.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditCommand.h"

#include "data/store/TTesObjRef.h"
#include "lua/ObjectReferences.h"

#include <algorithm>

namespace {

// Turns the release of a dragged wire or name into canvas edits, reporting failure by false or
// null. DropWire sorts out what lies under the pointer: a call's body takes an exec wire by
// becoming a statement, a pin of the opposite direction takes a link, and pins of unlike type are
// joined through a conversion call placed between them. The two Make methods serve drops on empty
// canvas. The edits run inside a CommandGroup, and a new block gets its names first, then
// BuildPins, then its wires, because links address pins by index.
constexpr int32_t kFirstNameRow = 2000;
constexpr int32_t kConversionLeft = 50;

// Pin codes below kOutputPinBase are inputs; an output's code is the base plus its index.
bool IsInput(int32_t pin) {
    return pin < kOutputPinBase;
}

// Gives null for a pin the block doesn't have. A negative code counts as an input, and its cast to
// size_t wraps to a huge value that fails the range test.
const BlockPin* PinOf(const BlockEditor& block, int32_t pin) {
    if (IsInput(pin)) return size_t(pin) < block.config.InputCount() ? &block.config.InputAt(size_t(pin)) : nullptr;
    const size_t output = size_t(pin - kOutputPinBase);
    return output < block.config.OutputCount() ? &block.config.OutputAt(output) : nullptr;
}

// PinAnchor is relative to the block, so its position is added to get a canvas point that can be
// compared between blocks.
BlockPoint Anchor(const BlockEditor& block, int32_t pin) {
    const BlockPoint at = block.PinAnchor(pin);
    return {block.position.x + at.x, block.position.y + at.y};
}

struct PinEnd {
    BlockEditor* block;
    int32_t pin;
};

// Exec reaches the pure form of a call: it becomes the statement form, whose
// exec input stands before the former inputs. Its values keep their
// sources; what it delivered is dropped, the statement delivers no values.
void TurnIntoStatement(BlocksEditor& canvas, BlockEditor& from, int32_t dragPin, BlockEditor& call) {
    CommandGroup group(BlockGroupCaption());
    BlockModel& c = call.config;
    // DropWire lets only the two pure kinds through, so whatever isn't BlockKindCall here is
    // BlockKindInvoke.
    c.blockType = c.blockType == BlockKindCall ? BlockKindExecCall : BlockKindExecInvoke;
    TEditCommand::SetValue(TTesObjRef(call.object.Get()), xn::BlockType, TCommandValue::Int(c.blockType))
        .Run();
    c.BuildPins();
    // The new exec input takes index 0, so a default typed for input 0 now belongs to input 1, and
    // so on up.
    for (auto& record : c.defaults) ++record->pin;
    for (BlockConnection& record : c.inConnections) {
        if (BlockEditor* source = canvas.FindBlock(record.target)) {
            auto& out = source->config.outConnections;
            auto it = std::find_if(out.begin(), out.end(), [&](const BlockConnection& link) {
                return link.targetPin == record.pin && link.target.SameObject(call.object);
            });
            if (it != out.end()) ++it->targetPin;
            source->Store();
        }
        ++record.pin;
    }
    while (!c.outConnections.empty()) {
        // Copied, not referenced: the record is still needed for the disconnect and is then erased
        // from the front of the same vector.
        const BlockConnection record = c.outConnections.front();
        if (BlockEditor* target = canvas.FindBlock(record.target))
            target->DisconnectPin(record.targetPin, call.object, false, false);
        c.outConnections.erase(c.outConnections.begin());
    }
    call.Store();
    // Wired last, once the former inputs have moved up and the old outputs are gone. A drag from
    // an output ends at the new input 0; a drag from an input ends at the first output.
    from.Connect(dragPin, call, IsInput(dragPin) ? kOutputPinBase : 0, false);
}

bool InsertConversion(BlocksEditor& canvas, PinEnd output, PinEnd input) {
    // Looked up before anything is created, so a pair without a conversion leaves the canvas
    // untouched.
    const auto conversion = ConversionBetween(*PinOf(*output.block, output.pin), *PinOf(*input.block, input.pin));
    if (!conversion) return false;
    const BlockPoint a = Anchor(*output.block, output.pin);
    const BlockPoint b = Anchor(*input.block, input.pin);
    CommandGroup group(BlockGroupCaption());
    // Placed midway between the two pin anchors and shifted left: anchors (100, 40) and (300, 80)
    // put the block at (150, 60).
    BlockEditor* call = canvas.MakeBlock(BlockKindCall, {(a.x + b.x) / 2 - kConversionLeft, (a.y + b.y) / 2});
    if (call == nullptr) return false;
    call->config.className = conversion->className;
    call->config.funcName = conversion->funcName;
    call->config.BuildPins();
    if (call->config.OutputCount() == 0) return true;
    // The value runs from the output into the call's input 0, and from the call's first output on
    // to the input. Both pins exist only since BuildPins.
    output.block->Connect(output.pin, *call, 0, false);
    call->Connect(kOutputPinBase, *input.block, input.pin, false);
    call->Store();
    call->Reload();
    return true;
}

} // namespace

// Returns true when the drop changed something. The caller must set the pointer of the block
// dropped on beforehand, since HitPin takes no point of its own.
bool BlocksEditor::DropWire(BlockEditor& from, int32_t dragPin, BlockEditor& on) {
    if (&from == &on) return false;
    const BlockPin* dragged = PinOf(from, dragPin);
    if (dragged == nullptr) return false;
    const int32_t hit = on.HitPin();
    if (hit < 0) {
        // Without a pin under the pointer, only an exec wire over a pure call does anything.
        if (!IsExecPin(*dragged) || (on.Kind() != BlockKindCall && on.Kind() != BlockKindInvoke)) return false;
        TurnIntoStatement(*this, from, dragPin, on);
        return true;
    }
    // Refuses name rows, two inputs or two outputs, and codes for which the block has no pin.
    if (hit >= kFirstNameRow || IsInput(hit) == IsInput(dragPin) || PinOf(on, hit) == nullptr) return false;
    // A wire can be dragged from either end; sorting the ends by direction lets the type check and
    // the conversion see output before input.
    const PinEnd output = IsInput(dragPin) ? PinEnd{&on, hit} : PinEnd{&from, dragPin};
    const PinEnd input = IsInput(dragPin) ? PinEnd{&from, dragPin} : PinEnd{&on, hit};
    if (!PinsCompatible(*PinOf(*output.block, output.pin), *PinOf(*input.block, input.pin)))
        return InsertConversion(*this, output, input);
    CommandGroup group(BlockGroupCaption());
    from.Connect(dragPin, on, hit, false);
    return true;
}

// The field's first output makes a getter, its second a setter; another pin gives null before
// anything is created.
BlockEditor* BlocksEditor::MakeFieldAccessor(BlockEditor& field, int32_t dragPin, BlockPoint at) {
    const bool setter = dragPin == kOutputPinBase + 1;
    if (dragPin != kOutputPinBase && !setter) return nullptr;
    // The field's flags say whether it is static, as its dialog stores them.
    const bool isStatic = (field.config.count & 1) != 0;
    // Stays the owner type unless a class block is linked to the field's input 0.
    std::string owner = "object";
    if (const BlockEditor* linked = FindLinkedBlock(field, 0); linked != nullptr && linked->Kind() == BlockKindClass)
        owner = linked->config.className;
    CommandGroup group(BlockGroupCaption());
    BlockEditor* made = MakeBlock(BlockKindFunction, at);
    if (made == nullptr) return nullptr;
    BlockModel& c = made->config;
    c.funcName = setter ? "set" : "get";
    c.className = AccessorSignature(field.config, owner, isStatic, setter);
    // The order matters: an instance setter gets "this" and then "newValue", a static setter just
    // "newValue", a static getter no names.
    if (!isStatic) c.names.push_back("this");
    if (setter) c.names.push_back("newValue");
    c.BuildPins();
    field.Connect(dragPin, *made, 0, false);
    made->Store();
    made->Reload();
    return made;
}

// Makes a variable block from the texts of a dragged name row. Both texts are needed; with either
// empty no block is made.
BlockEditor* BlocksEditor::MakeNameRead(const std::string& type, const std::string& name, BlockPoint at) {
    if (type.empty() || name.empty()) return nullptr;
    CommandGroup group(BlockGroupCaption());
    BlockEditor* made = MakeBlock(BlockKindGetVariable, at);
    if (made == nullptr) return nullptr;
    made->config.className = type;
    made->config.funcName = name;
    made->config.BuildPins();
    made->Store();
    return made;
}
