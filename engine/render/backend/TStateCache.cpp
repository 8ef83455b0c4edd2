/*
 * Tells a caller whether a state change must reach the device by comparing it with the last value
 * recorded in the same slot. The setters go through Change, apart from texture binds on units
 * other than 0, and the Forget methods put a matching slot back to 0.
 */
#include "render/backend/TStateCache.h"

bool TStateCache::Change(uint32_t& cached, uint32_t value) {
    ++m_counts.requests;
    if (cached == value) {
        ++m_counts.skipped;
        return false;
    }
    cached = value;
    return true;
}

bool TStateCache::UseProgram(uint32_t program) {
    return Change(m_program, program);
}

bool TStateCache::BindBuffer(bool indexBuffer, uint32_t buffer) {
    return Change(indexBuffer ? m_elementBuffer : m_arrayBuffer, buffer);
}

bool TStateCache::SelectUnit(int32_t unit) {
    // Change takes an unsigned reference, so the signed unit makes a round trip through a local.
    uint32_t active = uint32_t(m_activeUnit);
    const bool changed = Change(active, uint32_t(unit));
    m_activeUnit = int32_t(active);
    return changed;
}

bool TStateCache::BindTexture(uint32_t texture) {
    if (m_activeUnit == 0) return Change(m_unit0Texture, texture);
    // Counted but never skipped, since no slot records what the other units hold.
    ++m_counts.requests;
    return true;
}

void TStateCache::ForgetProgram(uint32_t program) {
    if (m_program == program) m_program = 0;
}

void TStateCache::ForgetBuffer(uint32_t buffer) {
    if (m_arrayBuffer == buffer) m_arrayBuffer = 0;
    if (m_elementBuffer == buffer) m_elementBuffer = 0;
}

void TStateCache::ForgetTexture(uint32_t texture) {
    if (m_unit0Texture == texture) m_unit0Texture = 0;
}

void TStateCache::Reset() {
    // Saved first because assigning a fresh object zeroes the counters too.
    const Counts counts = m_counts;
    *this = TStateCache();
    m_counts = counts;
}
