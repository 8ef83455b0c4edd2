#pragma once

// A project file: recognises the binary project form by its first four bytes
// and carries the data versions that decide which field declarations apply.

#include "files/TFile.h"

class TKedFile : public TFile {
public:
    TKedFile() = default;
    ~TKedFile() override;

    // Looks at four bytes from the position: "KBIN" is a binary project, and
    // 03 00 02 05 one whose bytes are masked (the scrambled flag is set too).
    // Leaves the position at 0.
    void DetectFormat();
    bool IsBinary() const { return m_binary != 0; }
    void SetVersion(int32_t readVersion, int32_t writeVersion);
    int32_t GetReadVersion() const { return m_readVersion; }
    int32_t GetWriteVersion() const { return m_writeVersion; }
    // The write version while writing, else the read version: from <= v and
    // (to == -1 or v < to).
    bool IsVersionInRange(int32_t from, int32_t to) const;
    // 1 while a savegame is read or written.
    void SetFlag(uint8_t mode) { m_mode = mode; }
    uint8_t GetFlag() const { return m_mode; }

private:
    uint8_t m_binary = 0;
    int32_t m_readVersion = -1;
    int32_t m_writeVersion = -1;
    uint8_t m_mode = 0;
};
