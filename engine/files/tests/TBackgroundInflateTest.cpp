/*
 * Inflates a compressed buffer into a target that the caller may read while it still grows. Plain
 * makes repeatable bytes and Compressed deflates them. Start then takes over the source, WaitFor
 * holds the reader until enough bytes have arrived, and Finish gives the verdict. The target may
 * be read only up to its current size, and that size is final only once the stream has ended.
 */
#include "files/TBackgroundInflate.h"
#include "files/TMemoryBuffer.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using TResult = TBackgroundInflate::TResult;

// Compressible but not uniform: a couple of MiB, many publishes' worth.
std::vector<uint8_t> Plain(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The first 200 of each 251 bytes cycle through 0 to 6 and the other 51 take the
        // generator's top byte. The fixed seed gives the same data on every run.
        bytes[i] = uint8_t(i % 251 < 200 ? i % 7 : x >> 24);
    }
    return bytes;
}

TMemoryBuffer Compressed(const std::vector<uint8_t>& plain) {
    TMemoryBuffer buffer;
    buffer.Append(plain.data(), plain.size());
    EXPECT_TRUE(buffer.Compress());
    return buffer;
}

// The size is checked before memcmp, so a short buffer gives false instead of a read past its end.
// The caller keeps count within plain.
bool SameBytes(const TMemoryBuffer& buffer, const std::vector<uint8_t>& plain, size_t count) {
    return buffer.GetSize() >= count && std::memcmp(buffer.GetData(), plain.data(), count) == 0;
}

void ReadAsItArrives(const std::vector<uint8_t>& plain) {
    TMemoryBuffer source = Compressed(plain);
    TMemoryBuffer target;
    TBackgroundInflate inflate;
    ASSERT_TRUE(inflate.Start(source, target, plain.size()));
    EXPECT_EQ(source.GetSize(), 0u) << "the compressed bytes were taken";
    // Asks for 1, 20, 77, 248 bytes and so on, so both small and large waits occur.
    for (size_t end = 1; end < plain.size(); end = end * 3 + 17) {
        ASSERT_TRUE(inflate.WaitFor(end)) << end;
        // What has arrived may run ahead of what was asked for: all of it is right.
        ASSERT_TRUE(SameBytes(target, plain, target.GetSize())) << end;
        ASSERT_GE(target.GetSize(), end);
    }
    EXPECT_FALSE(inflate.WaitFor(plain.size() + 1)) << "nothing arrives past the end";
    EXPECT_EQ(inflate.Finish(), TResult::kInflated);
    EXPECT_EQ(target.GetSize(), plain.size());
    EXPECT_TRUE(SameBytes(target, plain, plain.size()));
}

// Beside the reader where there are processors for both; on one processor
// the stream is inflated first, and reading works the same.
TEST(TBackgroundInflateTest, BytesCanBeReadAsTheyArriveAndEndWhole) {
    const std::vector<uint8_t> plain = Plain(3 << 20);
    ReadAsItArrives(plain);
    bool pinned = false;
    // The affinity applies to the calling thread, so a short-lived thread takes the pin and the
    // test's own thread keeps its processors. After the join, pinned can be read without a race.
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        const int cpu = sched_getcpu();
        CPU_SET(cpu >= 0 ? cpu : 0, &one);
        pinned = sched_setaffinity(0, sizeof(one), &one) == 0;
        if (pinned) ReadAsItArrives(plain);
    }).join();
    EXPECT_TRUE(pinned);
}

TEST(TBackgroundInflateTest, SourceAndTargetMayBeOneBuffer) {
    const std::vector<uint8_t> plain = Plain(300000);
    TMemoryBuffer buffer = Compressed(plain);
    TBackgroundInflate inflate;
    // With one buffer in both roles, the compressed bytes must be out of it before inflated ones
    // go in.
    ASSERT_TRUE(inflate.Start(buffer, buffer, plain.size()));
    EXPECT_EQ(inflate.Finish(), TResult::kInflated);
    EXPECT_TRUE(SameBytes(buffer, plain, plain.size()));
    EXPECT_EQ(buffer.GetSize(), plain.size());
}

TEST(TBackgroundInflateTest, DamagedStreamsEndWithTheirFault) {
    const std::vector<uint8_t> plain = Plain(1 << 20);
    const TMemoryBuffer whole = Compressed(plain);
    const std::string stream(reinterpret_cast<const char*>(whole.GetData()), whole.GetSize());
    std::string badCheck = stream;
    badCheck.back() = char(badCheck.back() ^ 1);
    struct Case {
        const char* name;
        std::string stream;
        uint64_t size;
        TResult result;
        uint64_t arrivesAtLeast; // bytes known right before the fault shows
    };
    // One byte too little room makes the stream bad, while a stream that ends soundly one byte
    // short of the promised size is a wrong size.
    const Case cases[] = {
        {"cut in the middle", stream.substr(0, stream.size() / 2), plain.size(), TResult::kBadStream, 0},
        {"cut before its check", stream.substr(0, stream.size() - 4), plain.size(), TResult::kBadStream,
         plain.size()},
        {"wrong check", badCheck, plain.size(), TResult::kBadStream, plain.size()},
        {"more than the room", stream, plain.size() - 1, TResult::kBadStream, plain.size() - 1},
        {"less than the size", stream, plain.size() + 1, TResult::kWrongSize, plain.size()},
        {"not a stream", std::string(1000, 'x'), plain.size(), TResult::kBadStream, 0},
        {"nothing", std::string(), plain.size(), TResult::kBadStream, 0},
    };
    for (const Case& c : cases) {
        TMemoryBuffer source;
        source.Append(c.stream.data(), c.stream.size());
        TMemoryBuffer target;
        TBackgroundInflate inflate;
        ASSERT_TRUE(inflate.Start(source, target, c.size)) << c.name;
        // One byte more than promised cannot arrive, so this returns only when the stream is over.
        EXPECT_FALSE(inflate.WaitFor(c.size + 1)) << c.name;
        EXPECT_GE(target.GetSize(), c.arrivesAtLeast) << c.name;
        EXPECT_TRUE(SameBytes(target, plain, std::min<uint64_t>(target.GetSize(), plain.size()))) << c.name;
        EXPECT_EQ(inflate.Finish(), c.result) << c.name;
    }
}

TEST(TBackgroundInflateTest, NothingStartedHasNothingToWaitFor) {
    TBackgroundInflate inflate;
    EXPECT_FALSE(inflate.WaitFor(1));
    EXPECT_EQ(inflate.Finish(), TResult::kInflated);
}

TEST(TBackgroundInflateTest, DestroyedWhileInflatingWaitsForTheThread) {
    const std::vector<uint8_t> plain = Plain(4 << 20);
    TMemoryBuffer source = Compressed(plain);
    TMemoryBuffer target;
    {
        TBackgroundInflate inflate;
        // Neither WaitFor nor Finish follows, so the destructor runs right after Start. Both
        // buffers are declared outside the block and outlive the inflater.
        ASSERT_TRUE(inflate.Start(source, target, plain.size()));
    }
    // The object went only once the thread had written everything.
    EXPECT_EQ(target.GetSize(), plain.size());
    EXPECT_TRUE(SameBytes(target, plain, plain.size()));
}

} // namespace
