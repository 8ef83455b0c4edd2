/*
 * Checks how debugger messages are framed: an eight-byte header, made of four tag letters and a
 * little-endian payload length, and then the payload. Frames are built with DebugFrameHeader or
 * from raw bytes and read back by TakeDebugFrame. The buffer and its offset form one state that is
 * handed on from take to take, so what remains is always counted from the offset.
 */
#include "debug/DebugFrames.h"
#include "platform/DebugLink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

TEST(DebugFrames, InitIsItsLettersAndAZeroLength) {
    EXPECT_EQ(DebugFrameHeader(MakeDebugTag("INIT"), 0), Bytes({0x49, 0x4E, 0x49, 0x54, 0, 0, 0, 0}));
}

TEST(DebugFrames, TheLengthIsLittleEndian) {
    EXPECT_EQ(DebugFrameHeader(MakeDebugTag("LSRC"), 300).substr(4), Bytes({0x2C, 0x01, 0x00, 0x00}));
}

struct TakeCase {
    const char* name;
    std::string input;
    TFrameTake expected;
    std::string payload; // after the take; "kept" stands for unchanged
    size_t left;         // bytes left in the input
};

TEST(DebugFrames, TakingFramesFromTheFrontOfTheInput) {
    // Eight header bytes and six of payload, 14 in all; the cases cut it short at 10 or append the
    // first 3 bytes of another.
    const std::string lset = DebugFrameHeader(MakeDebugTag("LSET"), 6) + "(8,1);";
    const TakeCase cases[] = {
        {"fewer bytes than a header", "LSET", TFrameTake::Incomplete, "kept", 4},
        {"a payload not yet whole", lset.substr(0, 10), TFrameTake::Incomplete, "kept", 10},
        {"a whole frame", lset, TFrameTake::Taken, "(8,1);", 0},
        {"the next frame stays", lset + lset.substr(0, 3), TFrameTake::Taken, "(8,1);", 3},
        {"a zero length keeps the payload", DebugFrameHeader(MakeDebugTag("LPAU"), 0), TFrameTake::Taken,
         "kept", 0},
        {"a tag that is no letters", Bytes({'L', 'S', 0, 'T', 0, 0, 0, 0}), TFrameTake::Malformed, "kept", 8},
        {"a length beyond any message", DebugFrameHeader(MakeDebugTag("READ"), kMaxDebugPayload + 1),
         TFrameTake::Malformed, "kept", 8},
        // In 32 bits, 8 + 0xFFFFFFFF would wrap round to 7 and pass as whole.
        {"the largest length does not wrap", std::string("READ\xff\xff\xff\xff", 8) + std::string(16, 'x'),
         TFrameTake::Malformed, "kept", 24},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = c.input;
        size_t offset = 0;
        uint32_t tag = 0;
        // Filled beforehand so that a take that should leave the payload alone is caught if it
        // clears or overwrites it.
        std::string payload = "kept";
        EXPECT_EQ(TakeDebugFrame(input, offset, tag, payload), c.expected);
        EXPECT_EQ(payload, c.payload);
        EXPECT_EQ(input.size() - offset, c.left);
    }
}

// A burst of a mebibyte of empty frames: erasing each from the front copied
// the rest of the burst once per frame, seconds of a stalled game.
TEST(DebugFrames, FramesOfABurstAreTakenInLinearTime) {
    const std::string frame = DebugFrameHeader(MakeDebugTag("LPAU"), 0);
    const std::string lset = DebugFrameHeader(MakeDebugTag("LSET"), 6) + "(8,1);";
    std::string input;
    for (size_t i = 0; i < (1u << 20) / frame.size(); ++i)
        input += frame;
    input += lset;
    // The input is 1048576 + 14 bytes, and 1048590 / 8 rounds down to 131073: the 131072 empty
    // frames and the one LSET.
    const size_t frames = input.size() / frame.size();
    const auto start = std::chrono::steady_clock::now();
    size_t offset = 0;
    size_t taken = 0;
    uint32_t tag = 0;
    std::string payload;
    while (TakeDebugFrame(input, offset, tag, payload) == TFrameTake::Taken)
        ++taken;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(taken, frames);
    // The loop ends on a take that finds nothing, which must leave the tag and payload of the last
    // frame in place.
    EXPECT_EQ(tag, MakeDebugTag("LSET"));
    EXPECT_EQ(payload, "(8,1);");
    EXPECT_TRUE(input.empty());
    EXPECT_LT(seconds, 2.0);
}

TEST(DebugFrames, TagTextShowsOnlyPrintableLetters) {
    EXPECT_EQ(DebugTagText(MakeDebugTag("PFFR")), "PFFR");
    // The first letter is the high byte: 0x4C is L, 0x54 is T, and 0x00 and 0xFF between them each
    // show as a question mark.
    EXPECT_EQ(DebugTagText(0x4C00FF54u), "L??T");
}

} // namespace
