// The connection pass of the canvas: which wires are drawn, from where to
// where.

#include "blocks/BlockDrawing.h"
#include "blocks/BlockEditor.h"

namespace {

bool InView(BlockPoint point, int32_t width, int32_t height) {
    return point.x >= 0 && point.x <= width && point.y >= 0 && point.y <= height;
}

BlockPoint Plus(BlockPoint a, BlockPoint b) {
    return {a.x + b.x, a.y + b.y};
}

} // namespace

BlockPoint BlocksEditor::ToScreen(BlockPoint point) const {
    return {static_cast<int32_t>(float(point.x) * zoom - float(scroll.x)),
            static_cast<int32_t>(float(point.y) * zoom - float(scroll.y))};
}

std::vector<BlockWire> BlocksEditor::VisibleWires(int32_t viewWidth, int32_t viewHeight) const {
    std::vector<BlockWire> wires;
    VisibleWires(viewWidth, viewHeight, wires);
    return wires;
}

// Every change of a pin, a link, a record or the index counts in revision:
// what is found here holds until the next one.
void BlocksEditor::ResolveWires() const {
    resolvedWires.clear();
    wiresRevision = revision;
    for (const BlockEditor* source : blocks) {
        for (const BlockConnection& record : source->config.outConnections) {
            // A link to an object without a record (removed, not loaded yet)
            // has nothing to end at.
            const BlockEditor* target = FindBlock(record.target);
            if (target == nullptr) continue;
            if (static_cast<uint32_t>(record.pin) >= source->config.OutputCount()) continue;
            if (static_cast<uint32_t>(record.targetPin) >= target->config.InputCount()) continue;
            const int32_t kind = target->config.InputAt(size_t(record.targetPin)).Kind();
            const PinColour colour = PinTypeColour(kind);
            resolvedWires.push_back({source,
                                     target,
                                     source->PinAnchor(record.pin + kOutputPinBase),
                                     target->PinAnchor(record.targetPin),
                                     {{}, {}, kind, colour.r, colour.g, colour.b}});
        }
    }
}

void BlocksEditor::VisibleWires(int32_t viewWidth, int32_t viewHeight, std::vector<BlockWire>& wires) const {
    if (wiresRevision != revision) ResolveWires();
    wires.clear();
    for (const ResolvedWire& resolved : resolvedWires) {
        const BlockPoint from = ToScreen(Plus(resolved.source->position, resolved.fromAnchor));
        const BlockPoint to = ToScreen(Plus(resolved.target->position, resolved.toAnchor));
        if (!InView(from, viewWidth, viewHeight) && !InView(to, viewWidth, viewHeight)) continue;
        BlockWire& wire = wires.emplace_back(resolved.look);
        wire.from = from;
        wire.to = to;
    }
}
