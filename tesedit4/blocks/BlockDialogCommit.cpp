// The confirmed block dialogs' write-back.

#include "blocks/BlockDialogCommit.h"
#include "commands/CommandGroup.h"

#include "orlin/analysis/bpType.h"

namespace {

// Only ASCII letters and "_" count. A byte of 128 or more is refused, so a UTF-8 letter outside
// ASCII fails on each of its bytes.
bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The group has to be alive while Store runs, so that whatever Store records falls inside one
// step; it closes when the function returns.
void StoreAsOneStep(BlockEditor& block) {
    CommandGroup group(BlockGroupCaption());
    block.Store();
}

} // namespace

// The canvas is captured by reference and must outlive the getter. The handle is copied, so the
// getter depends on no particular record.
BlockEditorGetter MakeBlockGetter(const BlocksEditor& canvas, const BlockObjectHandle& object) {
    return [&canvas, object] { return canvas.FindBlock(object); };
}

// A digit is kept anywhere but in first place: "2nd var" becomes "_nd_var". An empty text stays
// empty, so a caller that needs a name must supply one first.
void SanitizeIdentifier(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsLetter(c) && !(IsDigit(c) && i > 0)) text[i] = '_';
    }
}

// The leading "," matters when there is no superclass: ",IA" splits back into an empty superclass
// and the interface IA, while "IA" alone would be read as the superclass.
std::string ClassBaseText(const std::string& superclass, const std::vector<std::string>& interfaces) {
    std::string text = superclass;
    for (const std::string& name : interfaces) text += "," + name;
    return text;
}

// The comma goes before each value but the first, so {"A", "B"} gives "A,B", the form
// SplitBlockList takes apart.
std::string JoinEnumValues(const std::vector<std::string>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i == 0 ? "" : ",") + values[i];
    return text;
}

// Red 255, green 128 and blue 0 give 0x0080FF, which is 33023.
int32_t CommentColourValue(uint8_t red, uint8_t green, uint8_t blue) {
    return int32_t(red) | int32_t(green) << 8 | int32_t(blue) << 16;
}

// Bits: 1 static, 2 override, 4 virtual, 8 outlet, 16 readonly. Without hasVirtual the override
// and readonly ticks are ignored too, not just the virtual one. Virtual and readonly together give
// 4 + 16 = 20.
int32_t VarFieldFlags(const VarFieldTicks& ticks) {
    int32_t flags = ticks.isStatic ? 1 : 0;
    if (ticks.hasOutlet && ticks.outlet) flags |= 8;
    if (!ticks.hasVirtual) return flags;
    if (ticks.isVirtual) flags |= 4;
    if (ticks.isOverride) flags |= 2;
    if (ticks.readonly) flags |= 16;
    return flags;
}

bool CommitClassDialog(const BlockEditorGetter& getter, const std::string& name, const std::string& superclass,
                       const std::vector<std::string>& interfaces) {
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    block->config.className = name;
    block->config.funcName = ClassBaseText(superclass, interfaces);
    StoreAsOneStep(*block);
    return true;
}

bool CommitEnumDialog(const BlockEditorGetter& getter, const std::string& name,
                      const std::vector<std::string>& values) {
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    block->config.className = name;
    block->config.funcName = JoinEnumValues(values);
    StoreAsOneStep(*block);
    return true;
}

bool CommitCommentDialog(const BlockEditorGetter& getter, int32_t colour, const std::string& text) {
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    // Keeps the three colour bytes and clears the top one: 0xFF0080FF is stored as 0x0080FF.
    block->config.color = colour & 0xFFFFFF;
    block->config.funcName = text;
    StoreAsOneStep(*block);
    return true;
}

bool CommitVarFieldDialog(const BlockEditorGetter& getter, const std::string& name, const bpType& type,
                          int32_t flags) {
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    // The type is read back from its text ("ref int", "Map<int,float>"):
    // only the name must be an identifier.
    block->config.className = TypeToString(type);
    block->config.funcName = name;
    SanitizeIdentifier(block->config.funcName);
    block->config.count = flags;
    // The pins are built from the configuration, so this comes after the new type, name and flags
    // are in and before the block is stored.
    block->config.BuildPins();
    StoreAsOneStep(*block);
    return true;
}

bool CommitFunctionDialog(const BlockEditorGetter& getter, const bpType& type, const std::string& name,
                          int32_t flags, const std::vector<std::string>& names) {
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    BlockModel& c = block->config;
    *c.classType = type;
    c.className = TypeToString(type);
    if (block->Kind() == BlockKindClass) {
        // The default has to come before the clean-up, which leaves an empty name empty. Only
        // class blocks are cleaned; for other kinds className is the text of a type and may hold
        // "<" or ",".
        if (c.className.empty()) c.className = "class1";
        SanitizeIdentifier(c.className);
    }
    c.funcName = name;
    c.count = flags;
    c.names = names;
    c.BuildPins();
    StoreAsOneStep(*block);
    return true;
}

// A cancelled prompt returns before the getter is even called.
bool CommitBlockName(const BlockEditorGetter& getter, bool accepted, const std::string& text) {
    if (!accepted) return false;
    BlockEditor* block = getter();
    if (block == nullptr) return false;
    block->config.funcName = text;
    block->config.BuildPins();
    StoreAsOneStep(*block);
    return true;
}
