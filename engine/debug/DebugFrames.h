#pragma once

// The debugger link's frames, the same in both directions: the four tag
// letters (first letter most significant in the tag number), the payload
// length as 4 bytes little endian, then the payload. No header, version or
// terminator: a byte stream that goes out of step cannot find its way back,
// so a frame that cannot be one ends the connection instead.

#include <cstdint>
#include <string>

// More than any message of the link carries (a whole file in an "OPEN" reply
// included); a longer length means the stream is out of step.
inline constexpr uint64_t kMaxDebugPayload = 512u << 20;

enum class TFrameTake {
    Incomplete, // fewer bytes than the frame needs: wait for more
    Taken,      // tag and payload set, the frame removed from the input
    Malformed,  // a length beyond kMaxDebugPayload or a tag that is no four letters
};

// Whether the byte may be one of a tag's four letters (A-Z, a-z).
bool IsTagLetter(unsigned char c);

// The 8 header bytes of a frame; the length must fit 32 bits.
std::string DebugFrameHeader(uint32_t tag, uint64_t length);

// Takes the frame that starts at offset in input and moves offset past it. A
// frame of length 0 leaves payload as it was. Once the header is there, tag
// and length (when given) receive what it says, even when the frame is
// incomplete or malformed. Taken bytes leave input only once they are half
// of it or all of it (offset moving back by as many): erasing each frame
// from the front would copy the rest of a burst once per frame.
TFrameTake TakeDebugFrame(std::string& input, size_t& offset, uint32_t& tag, std::string& payload,
                          uint64_t* length = nullptr);

// The four letters of a tag, for log lines.
std::string DebugTagText(uint32_t tag);
