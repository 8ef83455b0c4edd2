/*
 * Turns recorded vertex attributes into the fewest enable and disable calls on a sink.
 * SetAttribute marks entries pending, ApplyPending sends them before a draw, and
 * FinishTriangleDraw clears the marks afterwards. ApplyLayout bypasses the table but shares the
 * enabled bits.
 */
#include "render/backend/TVertexArrayState.h"

void TVertexArrayState::SetAttribute(int32_t index, int32_t components, int32_t stride, int32_t offset,
                                     int32_t componentBytes) {
    if (index < 0 || index >= kArrays) return;
    TVertexAttribute& entry = m_table[size_t(index)];
    entry.index = index;
    entry.offset = offset;
    entry.stride = stride;
    entry.components = components;
    entry.componentBytes = componentBytes;
    entry.pending = true;
    m_dirty = true;
}

void TVertexArrayState::Want(TVertexArraySink& sink, int32_t index, bool enabled) {
    if (IsEnabled(index) == enabled) return;
    if (enabled) {
        sink.EnableArray(index);
        // One bit per array: enabling array 1 while 0 and 2 are on turns 101 into 111 in binary.
        m_enabled = uint8_t(m_enabled | (1u << index));
    } else {
        sink.DisableArray(index);
        m_enabled = uint8_t(m_enabled & ~(1u << index));
    }
}

// count must not exceed kArrays, because the second loop points every descriptor while the first
// enables at most seven arrays.
void TVertexArrayState::ApplyLayout(TVertexArraySink& sink, const TVertexAttribute* const* descriptors,
                                    int32_t count) {
    for (int32_t i = 0; i < kArrays; ++i)
        Want(sink, i, i < count);
    for (int32_t i = 0; i < count; ++i)
        sink.AttributePointer(*descriptors[i], descriptors[i]->componentBytes != 1);
}

void TVertexArrayState::ApplyPending(TVertexArraySink& sink) {
    if (!m_dirty) return;
    for (int32_t i = 0; i < kArrays; ++i) {
        const TVertexAttribute& entry = m_table[size_t(i)];
        // The marks stay set here, so another call before FinishTriangleDraw repeats the pointer
        // calls.
        Want(sink, i, entry.pending);
        if (entry.pending) sink.AttributePointer(entry, entry.componentBytes == 4);
    }
}

void TVertexArrayState::FinishTriangleDraw() {
    for (TVertexAttribute& entry : m_table)
        entry.pending = false;
    m_dirty = false;
}
