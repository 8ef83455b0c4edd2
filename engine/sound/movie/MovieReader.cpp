// The reader thread of a video: opens the file through the engine's file
// layer, chooses the streams, starts their decoders and demuxes packets into
// the queues until it is told to stop; it also seeks, loops and tells the
// main thread when the file ends or cannot be played.

#include "sound/movie/MoviePlayback.h"

#include "files/ContainerPasswords.h"
#include "files/PasswordScrambler.h"
#include "files/TFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "sound/decoders/FFmpegCodecMutex.h"
#include "sound/decoders/FFmpegFunctions.h"
#include "sound/movie/MovieLanguages.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kIoBufferBytes = 32768;
// Compared with the sum of the audio, video and subtitle queues, so one busy stream can use up the
// whole 15,728,640 bytes and stop reading for the others too.
constexpr int kMaxQueueBytes = 15 * 1024 * 1024;
// Counted in packets and tested with "more than", so a queue has enough from its 21st packet on.
constexpr int kMinFrames = 20;

// What FFmpeg's I/O reads through: the engine's file, with the head of a
// packed video unscrambled on the bytes read (the file itself is never
// written).
struct ReaderInput {
    // FFmpeg's I/O context keeps a pointer to this struct, so it must outlive that context.
    // ReaderThread holds it as a local and frees the context before returning.
    TFile file;
    bool descramble = false;
    wxString password;
};

// The position is taken before the read because Read moves it, and the unscrambling depends on
// where in the file the bytes came from. Zero bytes and a failed read both become AVERROR_EOF, so
// to the demuxer a failing file looks like one that has ended.
int ReadPacketCallback(void* opaque, uint8_t* buffer, int size) {
    auto* input = static_cast<ReaderInput*>(opaque);
    const int64_t offset = input->file.Tell();
    const int64_t count = input->file.Read(buffer, size);
    if (count <= 0) return AVERROR_EOF;
    if (input->descramble) ScrambleHeadBytes(buffer, uint64_t(count), offset, input->password);
    return int(count);
}

// FFmpeg also asks for the file size through this callback, with AVSEEK_SIZE, and then nothing may
// move. AVSEEK_FORCE is only a hint mixed into whence and must be masked off before the
// comparison. The engine's Seek takes 0 for the start, 1 for the current position and 2 for the
// end.
int64_t SeekPacketCallback(void* opaque, int64_t offset, int whence) {
    auto* input = static_cast<ReaderInput*>(opaque);
    if (whence == AVSEEK_SIZE) return input->file.GetSize();
    whence &= ~AVSEEK_FORCE;
    const int from = whence == SEEK_SET ? 0 : whence == SEEK_END ? 2 : 1;
    if (!input->file.Seek(offset, from)) return -1;
    return input->file.Tell();
}

// FFmpeg polls this during blocking operations and gives up on a nonzero result, so a stop request
// can end a long open or probe before the main loop looks at the flag.
int InterruptCallback(void* opaque) {
    return static_cast<TMoviePlayback*>(opaque)->abortRequest.load() ? 1 : 0;
}

// A video names no other file: playlists and concatenations open nothing.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// A missing stream or an aborted queue counts as enough; otherwise QueuesFull could never become
// true for a file without, say, subtitles. A cover picture is a single packet and would never
// reach the count, so for video it is enough by itself.
bool Enough(const TMoviePacketQueue& queue, const AVStream* stream, bool attachedPictureCounts) {
    if (stream == nullptr || queue.IsAborted()) return true;
    if (attachedPictureCounts && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) return true;
    return queue.Count() > kMinFrames;
}

// The decoder's finished value is compared with the queue's current serial, so an end reached
// before a seek no longer counts once the flush has raised the serial. The stream is tested first,
// which keeps the decoder's queue pointer untouched when there is no such stream.
bool SideDone(const AVStream* stream, const TMovieDecoder& decoder,
              const TMovieFrameQueue& frames) {
    return stream == nullptr ||
           (decoder.finished.load() == decoder.queue->Serial() && frames.Remaining() == 0);
}

// Subtitles are left out on purpose of the test: a subtitle still waiting for its time does not
// hold up the end or the loop.
bool BothSidesDone(TMoviePlayback& s) {
    return SideDone(s.audioStream, s.audioDecoder, s.audioFrames) &&
           SideDone(s.videoStream, s.videoDecoder, s.pictures);
}

// The request flag is raised after the target, the relative distance and the flags, so that
// whoever sees it finds them complete. The byte flag is cleared because the target 0 is meant as a
// time.
void RequestSeekToStart(TMoviePlayback& s) {
    s.seekTarget = 0;
    s.seekRelative = 0;
    s.seekFlags = s.seekFlags.load() & ~AVSEEK_FLAG_BYTE;
    s.seekRequest = true;
    s.continueRead.Signal();
}

void DoSeek(TMoviePlayback& s) {
    const int64_t target = s.seekTarget, relative = s.seekRelative;
    // A relative seek must not land back on the side it came from. Going 10 s forward to
    // 70,000,000 µs gives a low limit of 60,000,002, just past the old position; going 10 s back
    // to 50,000,000 gives a high limit of 59,999,998. An absolute seek has no limits.
    const int64_t low = relative > 0 ? target - relative + 2 : INT64_MIN;
    const int64_t high = relative < 0 ? target - relative - 2 : INT64_MAX;
    if (FFmpegCodecs()->avformat_seek_file(s.input, -1, low, target, high, s.seekFlags) < 0) {
        if (GetLogLevel() >= 0) Log(0, L"%s: error while seeking", wxString::FromCStr(s.fileName.c_str()).wc_str());
    } else {
        // Only after a successful seek are the queues flushed. When the seek fails, what is queued
        // stays valid and playback goes on from where it was.
        for (TMoviePacketQueue* queue : {&s.audioPackets, &s.subtitlePackets, &s.videoPackets}) {
            const AVStream* stream = queue == &s.audioPackets      ? s.audioStream.load()
                                     : queue == &s.subtitlePackets ? s.subtitleStream.load()
                                                                   : s.videoStream.load();
            if (stream == nullptr) continue;
            queue->Flush();
            queue->PutEmpty(stream->index);
        }
        // After a byte seek the target is an offset and not a time, so the external clock becomes
        // unknown (NaN) until it is set from a picture. Otherwise the target in microseconds
        // becomes seconds: 70,000,000 gives 70.0.
        if (s.seekFlags & AVSEEK_FLAG_BYTE)
            s.externalClock.Set(NAN, 0);
        else
            s.externalClock.Set(double(target) / 1000000.0, 0);
    }
    // The request is cleared after a failure as well, so a position that cannot be reached is
    // tried once and not on each pass.
    s.seekRequest = false;
    // The flush also threw away a cover picture, so ReadPass is asked to queue it again.
    s.attachmentsRequest = true;
    s.endOfFile = false;
    // A paused movie would go on showing the old picture. It is set running with step raised, and
    // Refresh pauses it again as soon as one picture has been shown.
    if (s.paused) {
        s.TogglePause();
        s.step = true;
    }
}

// A positive infiniteBuffer lifts both limits, as OpenInput arranges for realtime formats.
// Otherwise reading stops when the bytes exceed the limit or when every open stream has enough
// packets; a single starving stream keeps the reader going within the byte limit.
bool QueuesFull(TMoviePlayback& s) {
    if (s.infiniteBuffer > 0) return false;
    const int bytes = s.audioPackets.Size() + s.videoPackets.Size() + s.subtitlePackets.Size();
    return bytes > kMaxQueueBytes || (Enough(s.audioPackets, s.audioStream, false) &&
                                      Enough(s.videoPackets, s.videoStream, true) &&
                                      Enough(s.subtitlePackets, s.subtitleStream, false));
}

// The packet's reference ends here in every branch: Put moves it into a queue, and the last branch
// releases it. That lets ReadPass use the same packet again. Packets of a cover picture stream are
// not queued as video, because ReadPass queues the attached picture itself.
void RoutePacket(TMoviePlayback& s, AVPacket* packet) {
    const int index = packet->stream_index;
    if (index == s.audioStreamIndex)
        s.audioPackets.Put(packet);
    else if (index == s.videoStreamIndex && !(s.videoStream.load()->disposition & AV_DISPOSITION_ATTACHED_PIC))
        s.videoPackets.Put(packet);
    else if (index == s.subtitleStreamIndex)
        s.subtitlePackets.Put(packet);
    else
        FFmpegCodecs()->av_packet_unref(packet);
}

// These empty packets make the decoders give out the pictures and samples they still hold back.
// Without them the last frames would stay inside the codecs.
void PutEmptyIntoOpenQueues(TMoviePlayback& s) {
    if (s.videoStream != nullptr) s.videoPackets.PutEmpty(s.videoStreamIndex);
    if (s.audioStream != nullptr) s.audioPackets.PutEmpty(s.audioStreamIndex);
    if (s.subtitleStream != nullptr) s.subtitlePackets.PutEmpty(s.subtitleStreamIndex);
}

// Fills only the three entries that OpenInput reads. A negative value, whether -1 or an FFmpeg
// error code, means no such stream.
void ChooseStreams(TMoviePlayback& s, int chosen[AVMEDIA_TYPE_NB]) {
    chosen[AVMEDIA_TYPE_VIDEO] =
        FFmpegCodecs()->av_find_best_stream(s.input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    chosen[AVMEDIA_TYPE_AUDIO] = FFmpegCodecs()->av_find_best_stream(s.input, AVMEDIA_TYPE_AUDIO, -1,
                                                                     chosen[AVMEDIA_TYPE_VIDEO], nullptr, 0);
    // Subtitles have no default: without a configured language that matches a stream, none are
    // shown.
    chosen[AVMEDIA_TYPE_SUBTITLE] = -1;
    const TMovieModule& module = MovieModule();
    // The loop does not stop at a match, so of several streams in the wanted language the last one
    // wins. For audio without a match the stream found above stays.
    for (unsigned i = 0; i < s.input->nb_streams; ++i) {
        const AVStream& stream = *s.input->streams[i];
        if (!module.subtitleLanguage.empty() &&
            MatchStreamLanguage(stream, AVMEDIA_TYPE_SUBTITLE, module.subtitleLanguage.substr(0, 99)))
            chosen[AVMEDIA_TYPE_SUBTITLE] = int(i);
        if (!module.audioLanguage.empty() &&
            MatchStreamLanguage(stream, AVMEDIA_TYPE_AUDIO, module.audioLanguage.substr(0, 99)))
            chosen[AVMEDIA_TYPE_AUDIO] = int(i);
    }
}

// Everything before the main loop; the result code (0 on success).
int OpenInput(TMoviePlayback& s, ReaderInput& input, AVIOContext*& io) {
    const wxString name = wxString::FromCStr(s.fileName.c_str());
    const bool opened = s.diskPath ? input.file.OpenPath(name) : input.file.Open(NormalizePathCopy(name));
    input.descramble = s.descramble;
    input.password = GetVideoPassword();
    auto* buffer = static_cast<uint8_t*>(FFmpegUtil()->av_malloc(kIoBufferBytes));
    if (buffer != nullptr)
        io = FFmpegCodecs()->avio_alloc_context(buffer, kIoBufferBytes, 0, &input, ReadPacketCallback,
                                                nullptr, SeekPacketCallback);
    // The buffer belongs to the I/O context only once that context exists. When its creation
    // failed, the buffer must be freed here; av_free accepts null.
    if (io == nullptr) FFmpegUtil()->av_free(buffer);
    s.input = FFmpegCodecs()->avformat_alloc_context();
    if (io == nullptr || s.input == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Could not allocate context (ffmpeg)");
        return AVERROR(ENOMEM);
    }
    // Tested after the contexts are allocated; ReaderThread releases whatever exists on each
    // failure path, so the returns here need no cleanup.
    if (!opened) {
        if (GetLogLevel() >= 0) Log(0, L"Could not open file %s", name.wc_str());
        return AVERROR(EINVAL);
    }
    s.inputSize = input.file.GetSize();
    s.input->pb = io;
    // Tells FFmpeg that the I/O context is the caller's, so closing the input leaves it alone and
    // ReaderThread frees it.
    s.input->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.input->interrupt_callback = {InterruptCallback, &s};
    s.input->io_open = RefuseNestedOpen;
    // On failure FFmpeg frees the format context and sets the pointer to null, which is why
    // ReaderThread tests s.input before closing it.
    if (FFmpegCodecs()->avformat_open_input(&s.input, "", nullptr, nullptr) < 0) {
        if (GetLogLevel() > 0) Log(1, L"Could not open video file '%s'", name.wc_str());
        return -1;
    }
    int probed;
    {
        // Probing may open decoders, so it runs under the codec mutex.
        TMutexLocker lock(&FFmpegCodecMutex());
        probed = FFmpegCodecs()->avformat_find_stream_info(s.input, nullptr);
    }
    if (probed < 0) {
        if (GetLogLevel() >= 0) Log(0, L"Could not find codec parameters '%s'", name.wc_str());
        return -1;
    }
    // Probing may have read up to the end of the file. ReadPass asks avio_feof after a failed
    // read, and a flag left over from here could be taken for the real end.
    if (s.input->pb != nullptr) s.input->pb->eof_reached = 0;
    s.duration = s.input->duration > 0 ? s.input->duration : 0;
    s.startTime = s.input->start_time != AV_NOPTS_VALUE ? s.input->start_time : 0;
    const bool discontinuous = (s.input->iformat->flags & AVFMT_TS_DISCONT) != 0;
    // A negative seekByBytes means undecided. Formats whose timestamps may jump are then sought by
    // byte position, with Ogg as the exception; a value already chosen is kept.
    if (s.seekByBytes < 0) s.seekByBytes = discontinuous && std::strcmp("ogg", s.input->iformat->name) != 0;
    s.maxFrameDuration = discontinuous ? 10.0 : 3600.0;
    const char* format = s.input->iformat->name;
    s.realtime = !std::strcmp(format, "rtp") || !std::strcmp(format, "rtsp") || !std::strcmp(format, "sdp");
    if (s.showStatus && GetLogLevel() >= 3) FFmpegCodecs()->av_dump_format(s.input, 0, s.fileName.c_str(), 0);
    // All streams start out discarded, so the demuxer does not deliver packets of streams nobody
    // plays.
    for (unsigned i = 0; i < s.input->nb_streams; ++i) s.input->streams[i]->discard = AVDISCARD_ALL;
    int chosen[AVMEDIA_TYPE_NB];
    ChooseStreams(s, chosen);
    for (AVMediaType type : {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_SUBTITLE})
        if (chosen[type] >= 0) OpenStreamComponent(s, chosen[type]);
    // Either sound or pictures is enough to go on; subtitles alone are not.
    if (s.videoStreamIndex < 0 && s.audioStreamIndex < 0) {
        if (GetLogLevel() >= 0) Log(0, L"%s: could not open codecs", name.wc_str());
        return -1;
    }
    if (s.infiniteBuffer < 0 && s.realtime) s.infiniteBuffer = 1;
    return 0;
}

// One pass of the main loop; false ends it with that result.
bool ReadPass(TMoviePlayback& s, AVPacket* packet, bool& ended, int& result) {
    // The demuxer is told of a pause once per change, not on each pass.
    if (s.paused != s.lastPaused) {
        s.lastPaused = s.paused;
        if (s.lastPaused)
            s.readPauseResult = FFmpegCodecs()->av_read_pause(s.input);
        else
            FFmpegCodecs()->av_read_play(s.input);
    }
    if (s.seekRequest) {
        DoSeek(s);
        ended = false;
    }
    if (s.attachmentsRequest) {
        const AVStream* video = s.videoStream;
        if (video != nullptr && (video->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            const int referenced = FFmpegCodecs()->av_packet_ref(packet, &video->attached_pic);
            if (referenced < 0) {
                result = referenced;
                return false;
            }
            s.videoPackets.Put(packet);
            s.videoPackets.PutEmpty(s.videoStreamIndex);
        }
        s.attachmentsRequest = false;
    }
    if (QueuesFull(s)) {
        s.continueRead.WaitMs(10);
        return true;
    }
    if (!s.paused && s.loop && !s.seekRequest && BothSidesDone(s)) RequestSeekToStart(s);
    if (ended) {
        // The queue of the main stream is watched: video if there is any, otherwise audio.
        const TMoviePacketQueue& watched = s.videoStream != nullptr ? s.videoPackets : s.audioPackets;
        // The sound handed to the mixer plays out before the movie ends.
        const bool soundPlaying = !s.loop && s.audioStream != nullptr && MovieSystemTime() < s.soundEndsAt;
        if (watched.Count() > 0 || s.finished || s.paused || s.abortRequest || !BothSidesDone(s) ||
            soundPlaying) {
            SleepMs(2);
            return true;
        }
        if (s.loop) {
            RequestSeekToStart(s);
            ended = false;
        } else {
            // RunRefresh sees this on the main thread and finishes the movie. The reader itself
            // stays in its loop until it is asked to abort.
            s.endOfFile = true;
            SleepMs(1);
        }
        return true;
    }
    // With video, only a subtitle queue of 21 or more packets holds reading back; without video,
    // the audio queue does so from the same count.
    const bool heldBack = s.videoStream != nullptr
                              ? (s.subtitleStream != nullptr && s.subtitlePackets.Count() >= 21)
                              : s.audioPackets.Count() > kMinFrames;
    if (heldBack) {
        SleepMs(1);
        return true;
    }
    const int read = FFmpegCodecs()->av_read_frame(s.input, packet);
    if (read < 0) {
        const bool atEnd =
            read == AVERROR_EOF || (s.input->pb != nullptr && FFmpegCodecs()->avio_feof(s.input->pb));
        // The end is signalled to the decoders once. While ended is set the passes return before
        // reading, until a seek or a loop clears it.
        if (atEnd && !s.endOfFile && !ended) {
            PutEmptyIntoOpenQueues(s);
            ended = true;
        }
        if (s.input->pb != nullptr && s.input->pb->error) {
            // A broken file or an I/O failure: playback ends.
            result = s.input->pb->error;
            return false;
        }
        if (!ended) s.continueRead.WaitMs(10);
        return true;
    }
    s.endOfFile = false;
    RoutePacket(s, packet);
    return true;
}

} // namespace

// There is no condition to test, so a signal sent before the wait begins is lost and a wake-up may
// be early. The time limit bounds the delay, and ReadPass checks everything afresh.
void TMovieWakeUp::WaitMs(int milliseconds) {
    std::unique_lock lock(mutex);
    condition.wait_for(lock, std::chrono::milliseconds(milliseconds));
}

int ReaderThread(void* opaque) {
    auto& s = *static_cast<TMoviePlayback*>(opaque);
    s.videoStreamIndex = s.audioStreamIndex = s.subtitleStreamIndex = -1;
    s.endOfFile = false;
    ReaderInput input;
    AVIOContext* io = nullptr;
    int result = OpenInput(s, input, io);
    // A failure is told by the quit event as the reader leaves.
    s.opened = result == 0;
    AVPacket* packet = FFmpegCodecs()->av_packet_alloc();
    bool ended = false;
    if (result == 0 && packet == nullptr) result = AVERROR(ENOMEM);
    while (result == 0 && !s.abortRequest)
        if (!ReadPass(s, packet, ended, result)) break;
    FFmpegCodecs()->av_packet_free(&packet);
    if (s.input != nullptr) {
        // The decoders are closed before the input because their streams belong to it, and the
        // input before the I/O context it reads through.
        for (int index : {s.audioStreamIndex.load(), s.videoStreamIndex.load(), s.subtitleStreamIndex.load()})
            if (index >= 0) CloseStreamComponent(s, index);
        FFmpegCodecs()->avformat_close_input(&s.input);
    }
    if (io != nullptr) {
        // FFmpeg may have replaced the buffer since OpenInput allocated it, so the one to free is
        // found through the context.
        FFmpegUtil()->av_freep(&io->buffer);
        FFmpegCodecs()->avio_context_free(&io);
    }
    // Only a failure sends the quit event; a reader that was asked to stop leaves silently.
    if (result != 0) s.PushEvent(kMovieQuitEvent);
    return 0;
}

// Both sides go through MovieLanguageName, so different spellings match when that gives them the
// same name. The suffix flag also accepts keys that merely begin with "language". A stream without
// such a tag never matches.
bool MatchStreamLanguage(const AVStream& stream, AVMediaType type, const std::string& language) {
    if (stream.codecpar == nullptr || stream.codecpar->codec_type != type) return false;
    const AVDictionaryEntry* tag =
        FFmpegUtil()->av_dict_get(stream.metadata, "language", nullptr, AV_DICT_IGNORE_SUFFIX);
    if (tag == nullptr) return false;
    return MovieLanguageName(tag->value) == MovieLanguageName(language);
}
