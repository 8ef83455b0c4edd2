#pragma once

// The vertex attribute arrays a back end has enabled (0 to 6) and the
// descriptors recorded for the next triangle draw. It decides which device
// calls a layout or a draw needs and hands each to a sink, which makes it
// (OpenGL) or writes it down (the recording back end); arrays already in the
// wanted state cause no call.

#include "render/backend/TGraphicsSubSystem.h"

#include <array>
#include <cstdint>

class TVertexArraySink {
public:
    virtual void EnableArray(int32_t index) = 0;
    virtual void DisableArray(int32_t index) = 0;
    // isFloat: 32-bit floats, else unsigned bytes (never normalised).
    virtual void AttributePointer(const TVertexAttribute& attribute, bool isFloat) = 0;

protected:
    ~TVertexArraySink() = default;
};

class TVertexArrayState {
public:
    static constexpr int32_t kArrays = 7;

    // Indexes outside 0 to 6 are ignored: no draw would ever apply them.
    void SetAttribute(int32_t index, int32_t components, int32_t stride, int32_t offset,
                      int32_t componentBytes);
    // Arrays 0 to count − 1 on, the rest off, then every descriptor pointed
    // (1 byte per component is unsigned bytes, anything else floats). Leaves
    // the recorded descriptors alone.
    void ApplyLayout(TVertexArraySink& sink, const TVertexAttribute* const* descriptors, int32_t count);
    // Before a triangle draw: when descriptors were recorded, each pending
    // one is enabled and pointed (4 bytes per component is floats, anything
    // else unsigned bytes) and every other enabled array disabled.
    void ApplyPending(TVertexArraySink& sink);
    // After a triangle draw: the next draw keeps the arrays as they are.
    void FinishTriangleDraw();

    bool IsEnabled(int32_t index) const { return (m_enabled >> index) & 1; }
    bool IsDirty() const { return m_dirty; }
    const TVertexAttribute& GetDescriptor(int32_t index) const { return m_table[size_t(index)]; }

private:
    std::array<TVertexAttribute, kArrays> m_table{};
    uint8_t m_enabled = 0;
    bool m_dirty = false;

    void Want(TVertexArraySink& sink, int32_t index, bool enabled);
};
