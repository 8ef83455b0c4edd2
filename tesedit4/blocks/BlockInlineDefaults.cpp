// Defaults typed into unlinked value inputs: which input a click left of a
// block reaches and the write-back of what was typed or chosen.

#include "blocks/BlockEditor.h"

namespace {

// Finds the unlinked value input beside the pointer and writes its new default. FindInlineEdit
// turns a point in the strip left of a block into a block, a pin and an editor kind.
// FlipBoolDefault, CommitInlineText and CommitInlineChoice then change the value, and they share
// WriteDefault for the text refresh and the store.
constexpr int32_t kStripWidth = 50;

enum PinKind : uint8_t {
    kBool = 4,
    kInt = 5,
    kFloat = 7,
    kEnum = 10,
    kString = 11,
};

BlockInlineEdit EditorFor(BlockEditor& block, int32_t pin) {
    // InputAt takes the pin unchecked here, so callers compare it with InputCount first. Other
    // kinds give an edit with a null block.
    switch (block.config.InputAt(size_t(pin)).Kind()) {
    case kBool: return {&block, pin, BlockInlineKind::Toggle, 0};
    case kInt: return {&block, pin, BlockInlineKind::Integer, 70};
    case kFloat: return {&block, pin, BlockInlineKind::Number, 100};
    case kString: return {&block, pin, BlockInlineKind::Text, 250};
    case kEnum: return {&block, pin, BlockInlineKind::Choice, 200};
    default: return {};
    }
}

bool InStrip(const BlockEditor& block, BlockPoint at) {
    const int32_t height = block.GetSize().y;
    return at.x >= block.position.x - kStripWidth && at.x <= block.position.x && at.y >= block.position.y &&
           at.y <= block.position.y + height;
}

void WriteDefault(BlocksEditor& canvas, BlockEditor& block, int32_t pin) {
    // The text must be refreshed before the store, or the block would be written with the old one.
    block.config.RefreshDefaultText(pin);
    canvas.StoreGrouped(block);
}

} // namespace

BlockInlineEdit BlocksEditor::FindInlineEdit() {
    for (BlockEditor* block : blocks) {
        if (!InStrip(*block, pointerCanvas)) continue;
        // HitPin reads block->pointer, so it has to be set first; x is zero or negative in the
        // strip.
        block->pointer = {pointerCanvas.x - block->position.x, pointerCanvas.y - block->position.y};
        const int32_t pin = block->HitPin();
        // HitPin also returns ids for outputs, extra rows and the add button, none of which has a
        // default.
        if (pin < 0 || pin >= kOutputPinBase || size_t(pin) >= block->config.InputCount()) continue;
        if (block->config.IsInputConnected(pin) || !block->config.IsValueInput(size_t(pin))) continue;
        if (block->config.GetDefault(pin) == nullptr) continue;
        const BlockInlineEdit edit = EditorFor(*block, pin);
        if (edit.block != nullptr) return edit;
    }
    return {};
}

bool BlocksEditor::FlipBoolDefault(BlockEditor& block, int32_t pin) {
    PinDefault* value = block.config.GetDefault(pin);
    if (value == nullptr) return false;
    value->boolValue = !value->boolValue;
    WriteDefault(*this, block, pin);
    return true;
}

bool BlocksEditor::CommitInlineText(BlockEditor& block, int32_t pin, const std::string& text) {
    PinDefault* value = block.config.GetDefault(pin);
    if (value == nullptr || size_t(pin) >= block.config.InputCount()) return false;
    switch (block.config.InputAt(size_t(pin)).Kind()) {
    case kInt: {
        const std::optional<int32_t> number = ParseBlockInteger(text);
        // Returning before the assignment keeps the old default when the number does not fit.
        if (!number) return false;
        value->intValue = *number;
        break;
    }
    case kFloat: value->floatValue = ParseBlockNumber(text); break;
    case kString: value->text = text; break;
    // Toggles and choices have their own methods.
    default: return false;
    }
    WriteDefault(*this, block, pin);
    return true;
}

bool BlocksEditor::CommitInlineChoice(BlockEditor& block, int32_t pin, int32_t choice) {
    PinDefault* value = block.config.GetDefault(pin);
    if (value == nullptr) return false;
    // A choice shares intValue with the integer inputs.
    value->intValue = choice;
    WriteDefault(*this, block, pin);
    return true;
}
