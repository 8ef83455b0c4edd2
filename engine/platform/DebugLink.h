#pragma once

#include <cstddef>
#include <cstdint>

// The remote-debugger client as the platform layer sees it. The debugger
// subsystem implements this and registers its single instance at start-up;
// until then (and in every program that never connects) the link is absent
// and the platform layer behaves as if no editor were listening.
class TDebugLink {
public:
    virtual ~TDebugLink() = default;
    // True while an open connection to the editor is held.
    virtual bool IsConnected() const = 0;
    // Writes one frame: the tag letters, the payload length (4 bytes, little
    // endian), the payload. Does nothing while not connected.
    virtual void SendData(uint32_t tag, const void* data, size_t size) = 0;
};

// Registers the link (null removes it); the caller keeps ownership.
void SetDebugLink(TDebugLink* link);
TDebugLink* GetDebugLink();

// A frame tag: four letters packed with the first in the most significant byte.
constexpr uint32_t MakeDebugTag(const char (&letters)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(letters[3]));
}
