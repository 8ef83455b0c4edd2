// Pin links: each link is a record in the output block's "oc" list and its
// reverse in the input block's "ic" list. An exec output and a data input
// keep one link; an "any" pin takes the type of what is joined to it.

#include "blocks/BlockEditor.h"
#include "commands/CommandGroup.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Makes, removes and repairs links while keeping both blocks' records in step. Connect first drops
// the links a pin may not keep, then settles "any" types and adds the two records. DisconnectPin
// removes matching records on one end or both, and the Drop helpers use it for the far end.
// RepairLinks removes records that no longer have a valid partner, for example after
// RemoveLastInput has rebuilt the pins. Records hold plain pin numbers on both sides;
// kOutputPinBase is added only to tell outputs apart in method arguments.
constexpr uint8_t kExecKind = 2;
constexpr uint8_t kAnyKind = 3;

// An empty peer matches every record, so DisconnectPin can clear a whole pin.
bool Matches(const BlockConnection& record, const BlockObjectHandle& peer) {
    return peer.IsEmpty() || record.target.SameObject(peer);
}

// Direct writes skip the command group; the others are stored inside one.
void WriteBack(BlockEditor& block, bool direct) {
    if (direct) {
        block.StoreDirect();
        return;
    }
    CommandGroup group(BlockGroupCaption());
    block.Store();
}

// Removes the links of output k of source (records and reverses), writing
// back the peers.
void DropOutputLinks(BlockEditor& source, int32_t k, bool direct) {
    std::vector<BlockConnection>& out = source.config.outConnections;
    for (auto it = out.begin(); it != out.end();) {
        if (it->pin != k) {
            ++it;
            continue;
        }
        // bothEnds is false so that the peer removes only its own record. Otherwise it would call
        // back and erase from the list being walked here.
        if (BlockEditor* peer = source.editor != nullptr ? source.editor->FindBlock(it->target) : nullptr)
            peer->DisconnectPin(it->targetPin, source.object, false, direct);
        it = out.erase(it);
    }
}

void DropInputLinks(BlockEditor& target, int32_t j, bool direct) {
    std::vector<BlockConnection>& in = target.config.inConnections;
    for (auto it = in.begin(); it != in.end();) {
        if (it->pin != j) {
            ++it;
            continue;
        }
        // The peer's end is an output, so its plain pin number needs kOutputPinBase added.
        if (BlockEditor* peer = target.editor != nullptr ? target.editor->FindBlock(it->target) : nullptr)
            peer->DisconnectPin(kOutputPinBase + it->targetPin, target.object, false, direct);
        it = in.erase(it);
    }
}

// An "any" input takes the type of the output joined to it.
void RetypeAnyInput(BlockModel& target, int32_t j, const BlockPin& value) {
    // Which field holds the type depends on the kind: the invoke kinds keep it in funcName, the
    // others in className.
    switch (target.blockType) {
    case BlockKindField:
    case BlockKindVariable:
    case BlockKindLocalVariable:
    case BlockKindAssign:
    case BlockKindLambda:
    case BlockKindForeach:
    case BlockKindSwitch:
    case BlockKindTernary: target.className = value.TypeText(); break;
    case BlockKindInvoke:
    case BlockKindExecInvoke: target.funcName = value.TypeText(); break;
    // className holds the array's type, not the element's: joining an "int" makes it "int[]".
    case BlockKindMakeArray: target.className = value.TypeText() + "[]"; break;
    case BlockKindMakeMap: target.className = MapTypeWith(target.className, j, value); break;
    default: return;
    }
    // The pins are made from the names just changed, so they must be rebuilt before anyone reads
    // their types.
    target.BuildPins();
}

bool TakesOutputType(int32_t kind) {
    return kind == BlockKindCastTo || kind == BlockKindMakeArray || kind == BlockKindLambda ||
           kind == BlockKindMakeMap || kind == BlockKindTernary;
}

// The peer's list holds the reverse: a record naming the owner and its pin.
bool HasReverse(const std::vector<BlockConnection>& list, int32_t ownerPin, const BlockEditor& owner) {
    return std::any_of(list.begin(), list.end(), [&](const BlockConnection& record) {
        return record.targetPin == ownerPin && record.target.SameObject(owner.object);
    });
}

// Drops the records of one list that break the two-sided rule; true when
// any went.
bool RepairList(BlocksEditor& editor, BlockEditor& block, bool incoming) {
    std::vector<BlockConnection>& list = incoming ? block.config.inConnections : block.config.outConnections;
    const size_t ownCount = incoming ? block.config.InputCount() : block.config.OutputCount();
    std::vector<std::pair<int32_t, std::pair<TTessarlineObject*, int32_t>>> kept;
    bool changed = false;
    for (auto it = list.begin(); it != list.end();) {
        BlockEditor* other = editor.FindBlock(it->target);
        const std::pair<int32_t, std::pair<TTessarlineObject*, int32_t>> key{it->pin, {it->target.Get(), it->targetPin}};
        // A record stays only if its target is another block on this canvas, both pin numbers
        // exist, the far list holds the reverse and the same link was not kept before. Order
        // matters: other is tested for null before it is used.
        const bool valid =
            other != nullptr && other != &block && it->pin >= 0 && size_t(it->pin) < ownCount && it->targetPin >= 0 &&
            size_t(it->targetPin) < (incoming ? other->config.OutputCount() : other->config.InputCount()) &&
            HasReverse(incoming ? other->config.outConnections : other->config.inConnections, it->pin, block) &&
            std::find(kept.begin(), kept.end(), key) == kept.end();
        if (valid) {
            kept.push_back(key);
            ++it;
            continue;
        }
        it = list.erase(it);
        changed = true;
    }
    return changed;
}

} // namespace

void BlockEditor::DisconnectPin(int32_t pinId, const BlockObjectHandle& peer, bool bothEnds, bool direct) {
    const bool input = pinId < kOutputPinBase;
    std::vector<BlockConnection>& list = input ? config.inConnections : config.outConnections;
    const int32_t own = input ? pinId : pinId - kOutputPinBase;
    for (auto it = list.begin(); it != list.end();) {
        // Records on other pins, or leading to other peers, stay.
        if (it->pin != own || !Matches(*it, peer)) {
            ++it;
            continue;
        }
        // The far end is called with bothEnds false, which ends the exchange after one step. Input
        // 2 linked to output 0 asks the peer for kOutputPinBase + 0.
        BlockEditor* other = bothEnds && editor != nullptr ? editor->FindBlock(it->target) : nullptr;
        if (other != nullptr)
            other->DisconnectPin(input ? it->targetPin + kOutputPinBase : it->targetPin, object, false, direct);
        it = list.erase(it);
    }
    // The block is stored even if no record matched.
    WriteBack(*this, direct);
}

void BlockEditor::DisconnectAll(bool clearDefaults) {
    // One group spans the peers' stores and this block's own.
    CommandGroup group(BlockGroupCaption());
    while (!config.outConnections.empty()) {
        // The record is copied because it is erased from the list at the end of the pass. Each
        // pass removes one, so the loop ends.
        const BlockConnection record = config.outConnections.front();
        if (BlockEditor* other = editor != nullptr ? editor->FindBlock(record.target) : nullptr)
            other->DisconnectPin(record.targetPin, object, false, false);
        config.outConnections.erase(config.outConnections.begin());
    }
    while (!config.inConnections.empty()) {
        const BlockConnection record = config.inConnections.front();
        if (BlockEditor* other = editor != nullptr ? editor->FindBlock(record.target) : nullptr)
            other->DisconnectPin(record.targetPin + kOutputPinBase, object, false, false);
        config.inConnections.erase(config.inConnections.begin());
    }
    if (clearDefaults) config.defaults.clear();
    Store();
}

void BlockEditor::Connect(int32_t ownPin, BlockEditor& other, int32_t otherPin, bool direct) {
    // A link may be started from either end. If the second pin is the output, the call is turned
    // round, so that below this block is the output side.
    if (otherPin >= kOutputPinBase) {
        other.Connect(otherPin, *this, ownPin, direct);
        return;
    }
    CommandGroup group(BlockGroupCaption());
    const int32_t k = ownPin - kOutputPinBase;
    const int32_t j = otherPin;
    if (k < 0 || size_t(k) >= config.OutputCount() || j < 0 || size_t(j) >= other.config.InputCount()) return;
    // Old links go before the new one is added. Exec inputs and data outputs are left alone, so
    // they can hold several.
    if (config.OutputAt(size_t(k)).Kind() == kExecKind) DropOutputLinks(*this, k, direct);
    if (other.config.InputAt(size_t(j)).Kind() != kExecKind) DropInputLinks(other, j, direct);
    // The output settles its type first, so that an "any" input below is given the rebuilt pin's
    // type.
    if (config.OutputAt(size_t(k)).Kind() == kAnyKind && TakesOutputType(Kind())) {
        config.className = other.config.InputAt(size_t(j)).TypeText();
        config.BuildPins();
    }
    // The counts are tested again because BuildPins may have changed the number of pins.
    if (size_t(k) < config.OutputCount() && size_t(j) < other.config.InputCount() &&
        other.config.InputAt(size_t(j)).Kind() == kAnyKind)
        RetypeAnyInput(other.config, j, config.OutputAt(size_t(k)));
    // Output 1 joined to input 0 is stored as {1, other, 0} here and as {0, this, 1} on the other
    // block. RepairList drops either one without its partner.
    config.outConnections.push_back({k, other.object, j});
    other.config.inConnections.push_back({j, object, k});
    WriteBack(*this, direct);
    WriteBack(other, direct);
}

void BlockEditor::RemoveLastInput() {
    CommandGroup group(BlockGroupCaption());
    // The pins are rebuilt from the lower count first; RepairLinks then finds links whose pin
    // number is no longer below InputCount and drops them at both ends.
    --config.count;
    config.BuildPins();
    Store();
    if (editor != nullptr) editor->RepairLinks();
}

void BlocksEditor::RepairLinks() {
    bool changed = false;
    for (BlockEditor* block : blocks) {
        // RepairList stands left of the "||" so that it runs even when changed is already true.
        changed = RepairList(*this, *block, true) || changed;
        changed = RepairList(*this, *block, false) || changed;
    }
    // Without a change no group is opened and nothing is stored.
    if (!changed) return;
    CommandGroup group(BlockGroupCaption());
    for (BlockEditor* block : blocks) block->Store();
}

void BlocksEditor::DisconnectSelected() {
    CommandGroup group(BlockGroupCaption());
    for (BlockEditor* block : blocks)
        if (block->selected) block->DisconnectAll(true);
}

std::string BlocksEditor::OwningClassName(const BlockEditor& block) const {
    // The list is both the queue and the record of blocks seen, so links that form a loop end the
    // search. It grows during the walk, hence the index instead of an iterator.
    std::vector<const BlockEditor*> work{&block};
    for (size_t i = 0; i < work.size(); ++i) {
        const BlockEditor* at = work[i];
        for (const BlockConnection& record : at->config.inConnections) {
            // The search climbs through input 0, and for a State block through input 1 as well;
            // other inputs do not lead to an owner.
            if (record.pin != 0 && !(record.pin == 1 && at->Kind() == BlockKindState)) continue;
            const BlockEditor* found = FindBlock(record.target);
            if (found != nullptr && std::find(work.begin(), work.end(), found) == work.end()) work.push_back(found);
        }
        // The nearest class wins, and the starting block counts too. With no class in reach the
        // name is empty.
        if (at->Kind() == BlockKindClass) return at->config.className;
    }
    return {};
}
