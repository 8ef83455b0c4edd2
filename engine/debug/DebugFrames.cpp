/*
 * Builds frame headers and cuts frames out of a growing input buffer. The caller appends received
 * bytes and calls TakeDebugFrame with the same offset until it stops returning Taken.
 */
#include "debug/DebugFrames.h"

bool IsTagLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string DebugFrameHeader(uint32_t tag, uint64_t length) {
    std::string header(8, '\0');
    // The tag goes out high byte first and the length low byte first: a length of 300 (0x12C)
    // becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<char>(tag >> (24 - 8 * i) & 0xFF);
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<char>(length >> (8 * i) & 0xFF);
    return header;
}

TFrameTake TakeDebugFrame(std::string& input, size_t& offset, uint32_t& tag, std::string& payload,
                          uint64_t* length) {
    // Keeps the subtraction below from wrapping around.
    if (offset > input.size()) offset = input.size();
    const size_t available = input.size() - offset;
    if (available < 8) return TFrameTake::Incomplete;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data() + offset);
    uint64_t declared = 0;
    for (int i = 3; i >= 0; --i)
        declared = declared << 8 | bytes[4 + i];
    if (length) *length = declared;
    tag = 0;
    for (int i = 0; i < 4; ++i)
        tag = tag << 8 | bytes[i];
    // Tag and length are judged before waiting for the payload, so a stream out of step is not
    // left waiting for bytes that may never come.
    for (int i = 0; i < 4; ++i)
        if (!IsTagLetter(bytes[i])) return TFrameTake::Malformed;
    if (declared > kMaxDebugPayload) return TFrameTake::Malformed;
    // 64-bit arithmetic: the header plus the largest length cannot wrap.
    if (available < 8 + declared) return TFrameTake::Incomplete;
    if (declared > 0) payload.assign(input, offset + 8, static_cast<size_t>(declared));
    offset += 8 + static_cast<size_t>(declared);
    if (offset == input.size()) {
        input.clear();
        // With 100 bytes of input, an offset of 50 stays, while 60 erases the front and leaves 40
        // bytes at offset 0.
        offset = 0;
    } else if (offset > input.size() / 2) {
        input.erase(0, offset);
        offset = 0;
    }
    return TFrameTake::Taken;
}

std::string DebugTagText(uint32_t tag) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(tag >> (24 - 8 * i) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text[i] = static_cast<char>(c);
    }
    return text;
}
