#pragma once

// What the block dialogs write when the author confirms them: each fetches
// its block anew through its getter (the canvas may have rebuilt its
// records meanwhile, or the block may be gone, and then nothing is
// written), copies the dialog's values into the configuration and writes
// the block back as one undo step.

#include "blocks/BlockEditor.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class bpType;

using BlockEditorGetter = std::function<BlockEditor*()>;

// The getter of a block on the canvas: its current record, null once gone.
BlockEditorGetter MakeBlockGetter(const BlocksEditor& canvas, const BlockObjectHandle& object);

// Every byte that cannot stand at its place in an identifier becomes "_";
// the length never changes.
void SanitizeIdentifier(std::string& text);

// "Base,IA,IB"; an empty superclass leaves nothing before the first ",".
std::string ClassBaseText(const std::string& superclass, const std::vector<std::string>& interfaces);
std::string JoinEnumValues(const std::vector<std::string>& values);
// Red in the low byte, blue in the third; no alpha.
int32_t CommentColourValue(uint8_t red, uint8_t green, uint8_t blue);

// The ticks of a variable or field dialog; a box the dialog does not show
// counts as unticked.
struct VarFieldTicks {
    bool hasOutlet = false;
    bool hasVirtual = false;
    bool isStatic = false;
    bool outlet = false;
    bool isVirtual = false;
    bool isOverride = false;
    bool readonly = false;
};
int32_t VarFieldFlags(const VarFieldTicks& ticks);

// The commits; false when the block is gone.
bool CommitClassDialog(const BlockEditorGetter& getter, const std::string& name, const std::string& superclass,
                       const std::vector<std::string>& interfaces);
bool CommitEnumDialog(const BlockEditorGetter& getter, const std::string& name,
                      const std::vector<std::string>& values);
bool CommitCommentDialog(const BlockEditorGetter& getter, int32_t colour, const std::string& text);
bool CommitVarFieldDialog(const BlockEditorGetter& getter, const std::string& name, const bpType& type,
                          int32_t flags);
bool CommitFunctionDialog(const BlockEditorGetter& getter, const bpType& type, const std::string& name,
                          int32_t flags, const std::vector<std::string>& names);
// A one-text prompt's result on a block's "func" (a state's or variable's
// name): written only when confirmed and the block still there.
bool CommitBlockName(const BlockEditorGetter& getter, bool accepted, const std::string& text);
