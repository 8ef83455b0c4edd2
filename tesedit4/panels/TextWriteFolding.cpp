/*
 * Looks at the tail of the undo queue for two blocks of the same shape and compares them command
 * by command. Nothing is changed until both blocks have passed in full; then the old state moves
 * from the earlier block to the later one and the earlier block is removed.
 */
#include "panels/TextWriteFolding.h"

#include "commands/CmdSetValue.h"
#include "commands/NameOrderCommands.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

bool FoldRepeatedTextWrites(size_t renames) {
    TCommandQueue* queue = CommandQueue();
    const size_t block = 1 + renames;
    // A negative index must be turned away here, because the cast to size_t below would make it a
    // huge number.
    if (queue == nullptr || renames == 0 || queue->CurrentIndex() < 0) return false;
    const auto last = size_t(queue->CurrentIndex());
    if (last + 1 < 2 * block) return false;
    // With two renames a block is 3 commands; for a current index of 7 the older block starts at 8
    // - 6 = 2 and the newer at 5.
    const size_t older = last + 1 - 2 * block;
    const size_t newer = older + block;
    auto* olderValue = dynamic_cast<CmdSetValue*>(queue->CommandAt(older));
    auto* newerValue = dynamic_cast<CmdSetValue*>(queue->CommandAt(newer));
    if (olderValue == nullptr || newerValue == nullptr || olderValue->Target() != newerValue->Target() ||
        olderValue->Field() != newerValue->Field() || olderValue->ElementIndex() != newerValue->ElementIndex())
        return false;
    // This pass proves the types that the static_casts below rely on.
    for (size_t k = 1; k <= renames; ++k) {
        auto* olderName = dynamic_cast<CmdSetName*>(queue->CommandAt(older + k));
        auto* newerName = dynamic_cast<CmdSetName*>(queue->CommandAt(newer + k));
        if (olderName == nullptr || newerName == nullptr || olderName->Target() != newerName->Target()) return false;
    }
    newerValue->TakeOldValue(*olderValue);
    for (size_t k = 1; k <= renames; ++k)
        static_cast<CmdSetName*>(queue->CommandAt(newer + k))
            ->TakeOldName(*static_cast<CmdSetName*>(queue->CommandAt(older + k)));
    // The index stays the same because the rest of the block moves down after each removal.
    for (size_t k = 0; k < block; ++k) queue->Remove(older);
    return true;
}
