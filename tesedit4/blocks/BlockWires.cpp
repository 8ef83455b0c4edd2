// The connection pass of the canvas: which wires are drawn, from where to
// where.

#include "blocks/BlockEditor.h"

namespace {

bool InView(BlockPoint point, int32_t width, int32_t height) {
    return point.x >= 0 && point.x <= width && point.y >= 0 && point.y <= height;
}

BlockPoint Plus(BlockPoint a, BlockPoint b) {
    return {a.x + b.x, a.y + b.y};
}

} // namespace

std::vector<BlockEditor::WireTarget>& BlocksEditor::WireTargetsOf(const BlockEditor& source) const {
    std::vector<BlockEditor::WireTarget>& found = source.wireTargets;
    if (source.wireTargetsIndex != indexRevision || found.size() != source.config.outConnections.size()) {
        found.assign(source.config.outConnections.size(), {});
        source.wireTargetsIndex = indexRevision;
    }
    return found;
}

BlockPoint BlocksEditor::ToScreen(BlockPoint point) const {
    return {static_cast<int32_t>(float(point.x) * zoom - float(scroll.x)),
            static_cast<int32_t>(float(point.y) * zoom - float(scroll.y))};
}

std::vector<BlockWire> BlocksEditor::VisibleWires(int32_t viewWidth, int32_t viewHeight) const {
    std::vector<BlockWire> wires;
    VisibleWires(viewWidth, viewHeight, wires);
    return wires;
}

void BlocksEditor::VisibleWires(int32_t viewWidth, int32_t viewHeight, std::vector<BlockWire>& wires) const {
    wires.clear();
    for (const BlockEditor* source : blocks) {
        const std::vector<BlockConnection>& links = source->config.outConnections;
        if (links.empty()) continue;
        std::vector<BlockEditor::WireTarget>& found = WireTargetsOf(*source);
        for (size_t i = 0; i < links.size(); ++i) {
            const BlockConnection& record = links[i];
            BlockEditor::WireTarget& slot = found[i];
            if (slot.object != record.target.Get() || slot.object == nullptr)
                slot = {record.target.Get(), FindBlock(record.target)};
            // A link to an object without a record (removed, not loaded yet)
            // has nothing to end at.
            const BlockEditor* target = slot.record;
            if (target == nullptr) continue;
            if (static_cast<uint32_t>(record.pin) >= source->config.OutputCount()) continue;
            if (static_cast<uint32_t>(record.targetPin) >= target->config.InputCount()) continue;
            const BlockPoint from =
                ToScreen(Plus(source->position, source->PinAnchor(record.pin + kOutputPinBase)));
            const BlockPoint to = ToScreen(Plus(target->position, target->PinAnchor(record.targetPin)));
            if (!InView(from, viewWidth, viewHeight) && !InView(to, viewWidth, viewHeight)) continue;
            wires.push_back({from, to, target->config.InputAt(size_t(record.targetPin)).Kind()});
        }
    }
}
