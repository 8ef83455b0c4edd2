// The geometry of block records (size, pin anchors, hit tests), their labels
// and headers, and the index lookups of the canvas. Nothing here reaches the
// object store or the command layer.

#include "blocks/BlockEditor.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Works out a block's titles, size and pin places from its kind, pin counts and header, and finds
// what lies under the pointer. UpdateLabel has to run first, since hasHeader, header and width
// decide what GetSize, PinAnchor and HitPin return. HitBlock tests the canvas pointer against
// GetSize, while HitPin reads a pointer relative to its own block. Lookups by object id go through
// blockIndex, which RebuildIndex must refill when positions in blocks shift. The parsers at the
// end turn typed text into numbers.
bool HasExtraRow(int32_t kind) {
    switch (kind) {
    case BlockKindClass:
    case BlockKindString:
    case BlockKindMakeArray:
    case BlockKindSwitch:
    case BlockKindMakeMap:
    case BlockKindState:
    case BlockKindEnum:
    case BlockKindEvent: return true;
    default: return false;
    }
}

// By name; a name's length is compared first.
constexpr std::array<std::pair<std::string_view, const char*>, 36> kOperators{{
    {"Mul", "*"},         {"Sub", "-"},         {"Add", "+"},        {"Div", "/"},       {"MulAssign", "*="},
    {"SubAssign", "-="},  {"AddAssign", "+="},  {"DivAssign", "/="}, {"ShlAssign", "<<="}, {"ShrAssign", ">>="},
    {"ModAssign", "%="},  {"BandAssign", "&="}, {"BorAssign", "|="}, {"XorAssign", "^="}, {"Or", "||"},
    {"Xor", "xor"},       {"Mod", "%"},         {"And", "&&"},       {"Eq", "=="},       {"Leq", "<="},
    {"Le", "<"},          {"Neq", "!="},        {"Geq", ">="},       {"Ge", ">"},        {"Not", "!"},
    {"Bor", "|"},         {"Bnot", "~"},        {"Band", "&"},       {"Shl", "<<"},      {"Shr", ">>"},
    {"Neg", "-"},         {"Inc", "++"},        {"Dec", "--"},       {"ToString", ""},   {"Len", "#"},
    {"Index", "[]"},
}};

// The kind table's fixed labels and headers, in the order they apply.
void ApplyKindTitle(BlockEditor& block) {
    const std::string& c = block.config.className;
    // Even an empty text sets hasHeader, which moves the pins up and takes 30 off the height
    // GetSize returns.
    auto head = [&](const char* text) {
        block.hasHeader = true;
        block.header = text;
    };
    switch (block.Kind()) {
    case BlockKindMakeMap: block.label = "MakeMap"; break;
    case BlockKindMakeArray: block.label = "MakeArray"; break;
    case BlockKindCastTo: block.label = "Cast To " + c; break;
    case BlockKindIs: block.label = "Is " + c; break;
    case BlockKindLambda: head("func"); break;
    case BlockKindBranch: head("if"); break;
    case BlockKindWhile: block.label = "While"; break;
    case BlockKindBreak: head("break"); break;
    case BlockKindContinue: head("continue"); break;
    case BlockKindSwitch: block.label = "Switch"; break;
    case BlockKindFor: block.label = "For"; break;
    case BlockKindForeach: block.label = "Foreach"; break;
    case BlockKindGetVariable: head(block.config.funcName.c_str()); break;
    case BlockKindCoalesce: head("??"); break;
    case BlockKindLocalVariable: head(""); break;
    case BlockKindRange: head("..."); break;
    case BlockKindTernary: head("?"); break;
    case BlockKindInvoke:
    case BlockKindExecInvoke: head("()"); break;
    case BlockKindGetMember: head(block.config.funcName.c_str()); break;
    case BlockKindStaticMember:
        block.label = c + "." + block.config.funcName;
        head(block.label.c_str());
        break;
    default: break;
    }
}

bool IsNumberClass(const std::string& name) {
    return name == "float" || name == "int" || name == "long" || name == "double";
}

} // namespace

// A kind listed here must also be in HasExtraRow, which makes the room below the pins that the
// button needs.
bool HasAddButton(int32_t kind) {
    return kind == BlockKindClass || kind == BlockKindString || kind == BlockKindMakeArray ||
           kind == BlockKindSwitch || kind == BlockKindMakeMap || kind == BlockKindState;
}

// Expects the bare name without its parameter list. Null means no operator, while "ToString" gives
// an empty string, so callers must test the pointer and not the text.
const char* OperatorHeader(std::string_view function) {
    // Asked of every method the palette lists: the first letter turns most
    // names away before they are compared.
    if (function.empty()) return nullptr;
    for (const auto& [name, symbol] : kOperators)
        if (name[0] == function[0] && function == name) return symbol;
    return nullptr;
}

void BlockEditor::UpdateLabel(int32_t (*textWidth)(const std::string&)) {
    // Only the header is reset; label keeps its old text for kinds that set none below.
    hasHeader = false;
    header.clear();
    const int32_t kind = Kind();
    const std::string& func = config.funcName;
    if (kind == BlockKindCall || kind == BlockKindExecCall) {
        // "Add(int,int)" is cut to "Add" and shown as "+"; without a bracket find gives npos and
        // the whole name stays.
        const std::string name = func.substr(0, func.find('('));
        if (const char* symbol = OperatorHeader(name)) {
            hasHeader = true;
            header = symbol;
        } else {
            label = config.className + "." + name;
        }
    }
    if (kind == BlockKindAssign || kind == BlockKindReturn || kind == BlockKindString) {
        hasHeader = true;
        header = kind == BlockKindAssign ? "=" : kind == BlockKindReturn ? "->" : "";
    }
    // The rfind call tests for a leading ".ctor". A number constructor gets an empty header, for
    // which GetSize returns a width of 100.
    if (func.rfind(".ctor", 0) == 0 && IsNumberClass(config.className)) {
        hasHeader = true;
        header.clear();
    }
    if (kind == BlockKindIndex) {
        if (config.InputCount() >= 2) {
            hasHeader = true;
            header = "[]";
        } else {
            label = config.className + ".Index";
        }
    }
    // Runs after the steps above so that the kind's own title replaces theirs, and before the
    // measurement, which needs the final header.
    ApplyKindTitle(*this);
    if (kind == BlockKindGetVariable || kind == BlockKindGetMember || kind == BlockKindStaticMember) {
        // Without a measuring function the text counts as 0, which leaves a width of 90 for
        // GetMember and 60 for the other two.
        const int32_t measured = textWidth != nullptr ? textWidth(header) : 0;
        width = static_cast<int32_t>(measured / textScale + (kind == BlockKindGetMember ? 90 : 60));
        widthFromText = true;
    }
}

BlockPoint BlockEditor::GetSize() const {
    const int32_t kind = Kind();
    const int32_t extra = HasExtraRow(kind) ? 30 : 0;
    if (kind == BlockKindComment) {
        // A stored width of 0 stands for no stored size.
        if (config.width != 0) return {config.width, config.height};
        return {300, 300};
    }
    if (kind == BlockKindForeach) return {200, 140};
    if (kind == BlockKindLocalVariable) return {200, 110};
    const int32_t names = static_cast<int32_t>(config.names.size());
    if (kind == BlockKindFunction) return {200, 80 + 30 * names};
    if (kind == BlockKindLambda) return {200, 90 + 30 * names};
    // The longer pin column sets the height: a Switch with 3 inputs, 1 output and no header is 90
    // + 30 + 50 = 170 high.
    const size_t pins = config.InputCount() > config.OutputCount() ? config.InputCount() : config.OutputCount();
    const int32_t rows = 30 * static_cast<int32_t>(pins);
    if (!hasHeader) return {200, rows + extra + 50};
    return {header.empty() ? 100 : width, rows + extra + 20};
}

BlockPoint BlockEditor::PinAnchor(int32_t id) const {
    // With a header, input 2 is anchored at y = 25 + 60 = 85. These offsets must stay inside the
    // 30-high bands HitPin uses.
    const int32_t top = hasHeader ? 25 : 47;
    if (id >= kOutputPinBase) return {GetSize().x - 10, top + 30 * (id - kOutputPinBase)};
    return {10, top + 30 * id};
}

int32_t BlockEditor::HitPin() const {
    // With a header, y = 70 gives (70 - 5) / 30 = row 2, the band from 65 to 94.
    const int32_t top = hasHeader ? 5 : 32;
    if (pointer.y <= top) return kHitNothing;
    const int32_t row = (pointer.y - top) / 30;
    const int32_t blockWidth = GetSize().x;
    // There is no lower bound on x, because FindInlineEdit asks with points left of the block,
    // where x is negative, and needs the input of that row.
    if (pointer.x <= 26 && row < static_cast<int32_t>(config.InputCount())) return row;
    if (pointer.x >= blockWidth - 37 && row < static_cast<int32_t>(config.OutputCount())) return kOutputPinBase + row;
    const int32_t kind = Kind();
    // Rows under the fixed ones get ids of their own: row 1 of a Function gives 2000, row 2 of a
    // LocalVariable or Foreach 2001, and row 2 of a Lambda 2000.
    if (((kind == BlockKindLocalVariable || kind == BlockKindForeach) && row > 1) ||
        (kind == BlockKindFunction && row > 0))
        return 1999 + row;
    if (kind == BlockKindLambda && row > 1) return 1998 + row;
    // Pins are tested first, so the button only gets what they leave: x from 81 to 119 on a block
    // 200 wide, at rows from the input count down.
    if (HasAddButton(kind) && row >= static_cast<int32_t>(config.InputCount()) &&
        std::abs(pointer.x - blockWidth / 2) <= 19)
        return kHitAddButton;
    return kHitNothing;
}

BlockEditor* BlocksEditor::FindBlockById(int32_t objectId) const {
    const auto found = blockIndex.find(objectId);
    if (found == blockIndex.end()) return nullptr;
    const auto at = static_cast<size_t>(found->second);
    // An index entry that points past the end of blocks gives null.
    return at < blocks.size() ? blocks[at] : nullptr;
}

BlockEditor* BlocksEditor::FindLinkedBlock(const BlockEditor& block, int32_t pinId) const {
    // Only input pins can be asked for. The first record on the pin decides, even when its target
    // is not on this canvas.
    for (const BlockConnection& connection : block.config.inConnections)
        if (connection.pin == pinId) return FindBlock(connection.target);
    return nullptr;
}

BlockEditor* BlocksEditor::HitBlock() const {
    // Most blocks lie right of or below the pointer: they are passed by
    // before their size is worked out.
    auto contains = [&](const BlockEditor* block) {
        const int32_t x = pointerCanvas.x, y = pointerCanvas.y;
        if (x < block->position.x || y < block->position.y) return false;
        const BlockPoint size = block->GetSize();
        return x <= block->position.x + size.x && y <= block->position.y + size.y;
    };
    // Blocks win over comments, the topmost of each: one walk from the top
    // keeps the first comment under the pointer while it looks for a block.
    // The position is tested before the kind is read: most blocks are passed
    // by on the one record line that holds it.
    BlockEditor* comment = nullptr;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        if (!contains(*it)) continue;
        const bool isComment = (*it)->Kind() == BlockKindComment;
        if (isComment && comment != nullptr) continue;
        if (!isComment) return *it;
        comment = *it;
    }
    return comment;
}

BlockRect BlocksEditor::GetBlockScreenRect(const BlockObjectHandle& object) const {
    const BlockEditor* block = FindBlock(object);
    if (block == nullptr) return {};
    const BlockPoint size = block->GetSize();
    // Zoom applies before scroll, so scroll counts screen units: position 101 at zoom 0.5 with
    // scroll 20 gives 50 - 20 = 30.
    return {static_cast<int32_t>(block->position.x * zoom) - scroll.x,
            static_cast<int32_t>(block->position.y * zoom) - scroll.y, static_cast<int32_t>(size.x * zoom),
            static_cast<int32_t>(size.y * zoom)};
}

void BlocksEditor::RebuildIndex() {
    NoteChange();
    blockIndex.clear();
    // If two blocks shared an object id, the later one would be found.
    for (size_t i = 0; i < blocks.size(); ++i) blockIndex[blocks[i]->ObjectId()] = static_cast<int32_t>(i);
}

std::optional<int32_t> ParseBlockInteger(const std::string& text) {
    // Decimal digits after an optional "-"; a value past int32 is refused
    // rather than wrapped into another number.
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool negative = at == 1;
    int64_t value = 0;
    // Reading stops at the first other character, so "12px" gives 12, and an empty text or a lone
    // "-" gives 0.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Stopping here keeps long input from overflowing int64. 2147483648 still passes, as it
        // may be the digits of INT32_MIN; without the "-" it is refused below.
        if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

float ParseBlockNumber(const std::string& text) {
    // strtod gives 0 for text that starts with no number and ignores what follows one.
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
