#pragma once

// The device state a back end keeps so that it never sets a value twice: the
// current program, the array and element buffers, the active texture unit
// and the texture bound on unit 0 (binds on other units are never skipped).
// Each request answers whether the call must reach the device and records
// the new state. Deleting an object must forget it: the device unbinds a
// deleted object, and a recycled name would otherwise skip its first bind.

#include <cstdint>

class TStateCache {
public:
    struct Counts {
        uint64_t requests = 0;
        uint64_t skipped = 0;
    };

    bool UseProgram(uint32_t program);
    bool BindBuffer(bool indexBuffer, uint32_t buffer);
    bool SelectUnit(int32_t unit);
    // On the active unit.
    bool BindTexture(uint32_t texture);

    void ForgetProgram(uint32_t program);
    void ForgetBuffer(uint32_t buffer);
    void ForgetTexture(uint32_t texture);
    // A new context starts with nothing bound.
    void Reset();

    int32_t GetActiveUnit() const { return m_activeUnit; }
    uint32_t GetProgram() const { return m_program; }
    const Counts& GetCounts() const { return m_counts; }
    void ResetCounts() { m_counts = Counts(); }

private:
    uint32_t m_program = 0;
    uint32_t m_arrayBuffer = 0;
    uint32_t m_elementBuffer = 0;
    int32_t m_activeUnit = 0;
    uint32_t m_unit0Texture = 0;
    Counts m_counts;

    bool Change(uint32_t& cached, uint32_t value);
};
