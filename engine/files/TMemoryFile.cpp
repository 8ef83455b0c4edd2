/*
 * Owns one heap block that Allocate reuses when it is large enough, Free releases and Reset merely
 * forgets.
 */
#include "files/TMemoryFile.h"

#include "platform/Log.h"

#include <new>

TMemoryFile::~TMemoryFile() {
    delete[] m_data;
}

bool TMemoryFile::Allocate(int64_t n) {
    if (m_data != nullptr && m_capacity >= n) {
        // Reuse never shrinks the size: with 100 bytes held, Allocate(40) leaves it at 100.
        if (m_size < n) m_size = n;
        return true;
    }
    Free();
    if (n < 0) return false;
    // An empty file still gets one byte, so its image is not null.
    m_data = new (std::nothrow) uint8_t[n > 0 ? n : 1];
    m_size = m_data != nullptr ? n : 0;
    m_capacity = m_size;
    return m_data != nullptr;
}

bool TMemoryFile::SetSize(int64_t n) {
    if (m_data == nullptr || n < 0 || n > m_capacity) return false;
    m_size = n;
    return true;
}

uint8_t* TMemoryFile::GetBuffer() const {
    if (m_data == nullptr && GetLogLevel() >= 0)
        Log(0, L"Accessing buffer of memory file but buffer does not exist");
    return m_data;
}

void TMemoryFile::Free() {
    delete[] m_data;
    Reset();
}

void TMemoryFile::Reset() {
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}
