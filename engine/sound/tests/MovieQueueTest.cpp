// The video player's hand-over structures and its pure rules: packet and
// frame queues, clocks, the picture delay, subtitle text and stream
// languages.

#include "sound/movie/MovieLanguages.h"
#include "sound/movie/MoviePlayback.h"
#include "sound/movie/MovieSubtitleText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace {

// The payload bytes are uninitialised, so the tests look only at counts, sizes and serials. The
// tests keep using the same AVPacket after a Put and free it themselves.
AVPacket* PacketOfSize(int size) {
    AVPacket* packet = av_packet_alloc();
    av_new_packet(packet, size);
    return packet;
}

TEST(MoviePacketQueue, GetOnAnAbortedQueueFailsAtOnce) {
    TMoviePacketQueue queue;
    AVPacket* packet = av_packet_alloc();
    // The Get is a blocking one, so a queue that was not aborted would hang here instead of
    // returning. -1 means aborted, apart from 0 for an empty queue and 1 for a packet.
    EXPECT_EQ(queue.Get(packet, true, nullptr), -1) << "a queue starts aborted";
    queue.Start();
    queue.Abort();
    EXPECT_EQ(queue.Get(packet, true, nullptr), -1);
    av_packet_free(&packet);
}

TEST(MoviePacketQueue, AbortWakesAWaitingGet) {
    TMoviePacketQueue queue;
    queue.Start();
    // Get blocks, so it runs on a thread of its own; the packet is made and freed there and
    // therefore outlives the wait.
    auto waiting = std::async(std::launch::async, [&] {
        AVPacket* packet = av_packet_alloc();
        const int result = queue.Get(packet, true, nullptr);
        av_packet_free(&packet);
        return result;
    });
    // Still no result after 20 ms shows that Get really waits. Without the Abort that follows, the
    // thread would never finish and the future could not be collected.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    queue.Abort();
    EXPECT_EQ(waiting.get(), -1);
}

TEST(MoviePacketQueue, FlushEmptiesTheQueueAndRaisesTheSerial) {
    TMoviePacketQueue queue;
    queue.Start();
    const int before = queue.Serial();
    AVPacket* packet = PacketOfSize(100);
    ASSERT_EQ(queue.Put(packet), 0);
    EXPECT_EQ(queue.Count(), 1);
    // Each entry counts 16 bytes besides its payload: 100 + 16 = 116.
    EXPECT_EQ(queue.Size(), 116);
    queue.Flush();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_EQ(queue.Serial(), before + 1);
    // Empty but not aborted: a Get that may not wait returns 0, not -1.
    EXPECT_EQ(queue.Get(packet, false, nullptr), 0);
    av_packet_free(&packet);
}

TEST(MoviePacketQueue, EntriesCarryTheSerialOfTheirPut) {
    TMoviePacketQueue queue;
    queue.Start();
    AVPacket* packet = PacketOfSize(4);
    queue.Put(packet);
    const int old = queue.Serial();
    queue.Flush();
    // The first payload went with the Flush, so the same AVPacket gets a new one. If the serial
    // was 1 at the first Put, this entry is stored with 2, and Get reports 2.
    av_new_packet(packet, 4);
    queue.Put(packet);
    int serial = -1;
    ASSERT_EQ(queue.Get(packet, false, &serial), 1);
    EXPECT_EQ(serial, old + 1);
    av_packet_free(&packet);
}

TEST(MovieFrameQueue, KeepLastHoldsTheShownPictureBesideTwoUnshown) {
    TMoviePacketQueue packets;
    packets.Start();
    TMovieFrameQueue pictures;
    ASSERT_TRUE(pictures.Init(&packets, 3, true));
    // Fills all three places. A fourth PeekWritable would wait for room that nobody in this single
    // thread could make.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(pictures.PeekWritable(), nullptr);
        pictures.Push();
    }
    EXPECT_EQ(pictures.Remaining(), 3);
    pictures.Next();
    EXPECT_EQ(pictures.Remaining(), 2) << "the first Next only marks the picture shown";
    // The shown picture stays in the place just before the next unshown one; the two are
    // neighbours because the ring has not wrapped yet.
    EXPECT_EQ(pictures.PeekLast(), pictures.Peek() - 1);
    // From the second call on, Next gives up the old shown picture and the next one takes its
    // role, so 2 unshown become 1.
    pictures.Next();
    EXPECT_EQ(pictures.Remaining(), 1);
    packets.Abort();
    // One unshown picture is still queued, yet the result is null: an abort outranks what is left.
    EXPECT_EQ(pictures.PeekReadable(), nullptr) << "an aborted queue ends the wait";
}

TEST(MovieFrameQueue, AbortEndsAProducerWaitingForRoom) {
    TMoviePacketQueue packets;
    packets.Start();
    TMovieFrameQueue audio;
    ASSERT_TRUE(audio.Init(&packets, 1, false));
    audio.PeekWritable();
    audio.Push();
    auto waiting = std::async(std::launch::async, [&] { return audio.PeekWritable(); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    // The frame queue takes its abort state from the packet queue, but the producer sleeps on the
    // frame queue. Abort comes first, so that the producer woken by Signal finds it set and does
    // not go back to sleep.
    packets.Abort();
    audio.Signal();
    EXPECT_EQ(waiting.get(), nullptr);
}

TEST(MovieClock, AClockSetFromAnOldSerialReadsNaN) {
    TMoviePacketQueue queue;
    queue.Start();
    TMovieClock clock;
    // The clock keeps the address of the queue's serial, so a Flush makes it stale without any
    // call to the clock. The queue has to outlive the clock's reads.
    clock.Init(queue.SerialAddress());
    EXPECT_TRUE(std::isnan(clock.Get()));
    clock.Set(5.0, queue.Serial());
    // The clock runs on with real time after Set, hence the tolerance.
    EXPECT_NEAR(clock.Get(), 5.0, 0.05);
    queue.Flush();
    EXPECT_TRUE(std::isnan(clock.Get())) << "after a seek the clock waits for new data";
}

TEST(MovieClock, PausedClockStandsAndExternalClockFollowsItsSlave) {
    TMovieClock external, audio;
    external.Init(nullptr);
    audio.Init(nullptr);
    // With no queue to compare against, the serial 3 cannot make the clock stale.
    audio.Set(12.0, 3);
    audio.paused = true;
    EXPECT_DOUBLE_EQ(audio.Get(), 12.0);
    external.SyncToSlave(audio);
    EXPECT_NEAR(external.Get(), 12.0, 0.05);
    audio.Set(14.0, 3);
    external.SyncToSlave(audio);
    EXPECT_LT(external.Get(), 13.0) << "2 s apart is within the 10 s it tolerates";
}

TEST(MovieFrameDelay, FollowsTheMasterClock) {
    struct Case {
        double last, diff, expected;
        const char* what;
    } cases[] = {
        {0.04, -0.5, 0.0, "0.5 s behind: shown back to back"},
        {0.6, -0.5, 0.1, "behind by less than a long picture"},
        {0.04, 0.5, 0.08, "0.5 s ahead with short pictures doubles"},
        {0.2, 0.5, 0.7, "ahead with long pictures waits the difference"},
        {0.04, 0.01, 0.04, "in sync"},
        {0.04, NAN, 0.04, "no master yet"},
        {0.04, -20.0, 0.04, "further off than a plausible picture"},
    };
    // By the rows: 0.04 - 0.5 is below zero and becomes 0, 0.6 - 0.5 = 0.1, 0.04 doubled is 0.08,
    // and 0.2 + 0.5 = 0.7. A difference of 20 s exceeds the limit of 10 and leaves the delay
    // alone, as NaN does.
    for (const Case& c : cases) EXPECT_NEAR(FrameDelay(c.last, c.diff, 10.0), c.expected, 1e-9) << c.what;
}

TEST(AssSubtitleText, TakesTheTextFieldWithoutMarkup) {
    struct Case {
        const char* ass;
        const char* expected;
    } cases[] = {
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\i1}Hello\\Nworld\\h!", "Hello\nworld !"},
        {"0,0,Default,,0,0,0,,{\\b1{nested}}Plain\\qtext\r\n", "Plaintext"},
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,One\nDialogue: 0,1,2,D,,0,0,0,,Two", "One\nTwo"},
        {"Dialogue: 0,0:00:01.00,Default,only a few", ""},
        {"no commas at all", ""},
    };
    // The text starts after nine commas in a "Dialogue:" line and after eight in a line without
    // that prefix; with fewer commas the result is empty. Braces nest, \N becomes a line break, \h
    // a space, and the unlisted \q vanishes.
    for (const Case& c : cases) EXPECT_EQ(AssSubtitleText(c.ass), c.expected) << c.ass;
}

TEST(MovieLanguages, CodesAndNamesOfOneLanguageMatch) {
    AVFormatContext* context = avformat_alloc_context();
    AVStream* stream = avformat_new_stream(context, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
    av_dict_set(&stream->metadata, "language", "ger", 0);
    // German has two three-letter codes, "ger" and "deu"; the stream carries one, and any form of
    // the language has to find it.
    for (const char* wanted : {"de", "ger", "deu", "German"})
        EXPECT_TRUE(MatchStreamLanguage(*stream, AVMEDIA_TYPE_SUBTITLE, wanted)) << wanted;
    EXPECT_FALSE(MatchStreamLanguage(*stream, AVMEDIA_TYPE_SUBTITLE, "fr"));
    EXPECT_FALSE(MatchStreamLanguage(*stream, AVMEDIA_TYPE_AUDIO, "de")) << "another media type";
    EXPECT_EQ(MovieLanguageTable().front().bibliographic, std::string("abk"));
    // Frees the stream and its metadata too, since both belong to the context.
    avformat_free_context(context);
}

} // namespace
