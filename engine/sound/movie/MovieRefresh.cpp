// The picture side of a playing video, on the main thread: whether the next
// decoded picture is due, dropping pictures that are too late, drawing the
// current one with its subtitles, and noticing the end.

#include "sound/movie/MoviePlayback.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/pictures/SwscaleFunctions.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/VideoFrame.h"
#include "sound/TMoviePlayer.h"
#include "sound/movie/MovieSubtitleText.h"
#include "text/TFontManager.h"

#include <algorithm>
#include <cmath>

namespace {

// All three are seconds. The first two bound the drift that FrameDelay tolerates; the upper one is
// also how far the frame timer may lag before Refresh resets it.
constexpr double kSyncThresholdMin = 0.04;
constexpr double kSyncThresholdMax = 0.1;
constexpr double kFrameDupThreshold = 0.1;
// A picture shown longer than this says the file's timestamps are damaged:
// the longest a container may leave between pictures is an hour, and a
// game waits for no such picture.
constexpr double kLongestFrameDelay = 10.0;
// One refresh waits no longer than this for a picture that is not due yet;
// the next game frame asks again.
constexpr double kLongestRefreshWait = 0.5;

// How long a is shown before b. The difference of the timestamps is preferred; if it is missing,
// not positive or beyond the format's limit, the duration stored with a is used. With pts 2.00 and
// 2.04 the result is 0.04. Pictures from different sides of a seek give 0, so the new one comes at
// once.
double Duration(const TMoviePlayback& s, const TMovieFrame& a, const TMovieFrame& b) {
    if (a.serial != b.serial) return 0.0;
    const double difference = b.pts - a.pts;
    if (std::isnan(difference) || difference <= 0 || difference > s.maxFrameDuration) return a.duration;
    return difference;
}

// As Duration, but a difference that is not a number stays one: such a
// picture is never dropped late.
double DropDuration(const TMoviePlayback& s, const TMovieFrame& a, const TMovieFrame& b) {
    if (a.serial != b.serial) return 0.0;
    const double difference = b.pts - a.pts;
    if (std::isnan(difference)) return difference;
    return Duration(s, a, b);
}

// The movie ends at the next look at its events.
void EndDamaged(TMoviePlayback& s, double delay) {
    if (GetLogLevel() >= 0)
        Log(0, L"%s: the next picture is due in %.1f s; the file's timestamps are damaged and the movie ends",
            wxString::FromCStr(s.fileName.c_str()).wc_str(), delay);
    s.PushEvent(kMovieQuitEvent);
}

// Matches the playing speed to how fast a live source delivers. With 10 packets or fewer in an
// open stream the clock slows by 0.001 per call down to 0.9; with more than 40 in each it speeds
// up to 1.01 at most. In between it returns to 1.0 in the same steps.
void AdjustExternalClockSpeed(TMoviePlayback& s) {
    // A missing stream is never low and always high, so only the streams that exist decide.
    const bool videoLow = s.videoStream != nullptr && s.videoPackets.Count() <= 10;
    const bool audioLow = s.audioStream != nullptr && s.audioPackets.Count() <= 10;
    const bool videoHigh = s.videoStream == nullptr || s.videoPackets.Count() > 40;
    const bool audioHigh = s.audioStream == nullptr || s.audioPackets.Count() > 40;
    TMovieClock& clock = s.externalClock;
    if (videoLow || audioLow)
        clock.SetSpeed(std::max(0.9, clock.speed - 0.001));
    else if (videoHigh && audioHigh)
        clock.SetSpeed(std::min(1.01, clock.speed + 0.001));
    else if (clock.speed != 1.0)
        clock.SetSpeed(clock.speed + 0.001 * (1.0 - clock.speed) / std::fabs(1.0 - clock.speed));
}

void SetVideoBlend(const TMoviePlayback& s, TGraphicsSubSystem& graphics) {
    if (s.alphaUpload) {
        graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
        return;
    }
    // Without uploaded alpha the mode selects the destination factor: 0 replaces the background, 1
    // adds to it, 2 multiplies it by the picture's colour before adding the picture. Values
    // outside the table are clamped, so 5 acts as 2.
    static const int32_t destination[] = {kBlendZero, kBlendOne, kBlendSrcColor};
    graphics.SetBlendMode(kBlendOne, destination[std::clamp(s.blendMode, 0, 2)], 0, 0);
}

// Checks only whether the subtitle has begun; Refresh is what removes those that are over. The
// start offset is in milliseconds: pts 12.0 with 500 is drawn from the picture at 12.5 on.
void DrawDueSubtitles(TMoviePlayback& s, double picturePts) {
    if (s.subtitleStream == nullptr || s.subtitles.Remaining() <= 0) return;
    TMovieFrame* subtitle = s.subtitles.Peek();
    if (!subtitle->hasSubtitle) return;
    if (subtitle->pts + subtitle->subtitle.start_display_time / 1000.0 > picturePts) return;
    for (unsigned i = 0; i < subtitle->subtitle.num_rects; ++i) {
        const AVSubtitleRect* rect = subtitle->subtitle.rects[i];
        ShowSubtitleText(rect->text, rect->ass);
    }
}

// A picture that is not planar 4:2:0 as RGBA rows, converted whole.
// The frame's colours as its decoder reports them; a stream that does not
// say is limited-range BT.601, as the converters take it.
VideoColourSpace ColoursOf(const AVFrame& frame) {
    VideoColourSpace colours;
    colours.fullRange = frame.color_range == AVCOL_RANGE_JPEG || frame.format == AV_PIX_FMT_YUVJ420P;
    colours.bt709 = frame.colorspace == AVCOL_SPC_BT709;
    return colours;
}

const uint8_t* ConvertedPixels(TMoviePlayback& s, const AVFrame& frame) {
    // The returned context must replace the stored one, because FFmpeg frees the old one when the
    // size or format has changed. Source and target sizes are equal, so point sampling loses
    // nothing.
    s.scaler = Swscale()->sws_getCachedContext(s.scaler, frame.width, frame.height,
                                               AVPixelFormat(frame.format), frame.width, frame.height,
                                               AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) return nullptr;
    // RGB sources have no matrix, and the call refuses them harmlessly.
    const VideoColourSpace colours = ColoursOf(frame);
    // The source takes the frame's own matrix and range, the output is full range. Brightness 0
    // and 1 << 16 for contrast and saturation, which is 1.0 in 16.16 fixed point, leave the
    // picture unchanged.
    Swscale()->sws_setColorspaceDetails(
        s.scaler, Swscale()->sws_getCoefficients(colours.bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601),
        colours.fullRange ? 1 : 0, Swscale()->sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    // Four bytes per pixel without row padding: 640 by 360 needs 921,600 bytes. The buffer belongs
    // to the playback and is reused, so the returned pointer holds only until the next conversion.
    s.rgba.resize(size_t(frame.width) * size_t(frame.height) * 4);
    uint8_t* out[4] = {s.rgba.data(), nullptr, nullptr, nullptr};
    const int outStride[4] = {frame.width * 4, 0, 0, 0};
    Swscale()->sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, out, outStride);
    return s.rgba.data();
}

// The video decoder has finished and its last picture is shown.
bool PicturesOver(const TMoviePlayback& s) {
    const TMovieDecoder& decoder = s.videoDecoder;
    return decoder.queue != nullptr && decoder.finished.load() == decoder.queue->Serial() &&
           s.pictures.Remaining() == 0;
}

// Draws the texture again without uploading anything, for a pass in which no new picture became
// due. The null pixels tell the renderer to use what the texture already holds.
void DrawInRect(TMoviePlayback& s) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || s.texture == nullptr) return;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    SetVideoBlend(s, graphics);
    renderer->DrawVideoFrame(s.texture, nullptr, s.color, s.x, s.y, s.w, s.h);
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    DrawDueSubtitles(s, s.pictures.Peek()->pts);
}

} // namespace

// Returns how long to keep the last picture, given its nominal duration and how far the video
// clock is ahead of the master clock (negative when behind). An unknown or implausibly large
// difference is ignored.
double FrameDelay(double last, double diff, double maxFrameDuration) {
    // The tolerance follows the picture's duration within 0.04 to 0.1 s: at 0.04 s per picture a
    // drift of 0.02 s changes nothing.
    const double threshold = std::clamp(last, kSyncThresholdMin, kSyncThresholdMax);
    if (std::isnan(diff) || std::fabs(diff) >= maxFrameDuration) return last;
    // Video is late: the wait shrinks, but never below zero. A last of 0.04 and a diff of -0.05
    // give 0.
    if (diff <= -threshold) return std::max(0.0, last + diff);
    // Video is early. A long picture waits out the whole difference: 0.2 with a diff of 0.15 gives
    // 0.35. A short one is only doubled, 0.04 becoming 0.08, so the lead is worked off over
    // several pictures.
    if (diff >= threshold && last > kFrameDupThreshold) return last + diff;
    if (diff >= threshold) return 2 * last;
    return last;
}

// Uploads the picture at the queue's current position and draws it. Called by Refresh before Next,
// since Peek must still return the picture that is due.
void DisplayVideo(TMoviePlayback& s) {
    TMovieFrame* picture = s.pictures.Peek();
    if (picture->frame == nullptr || picture->frame->data[0] == nullptr) return;
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) {
        // Headless (tools, tests): the picture counts as shown.
        s.displayed = true;
        return;
    }
    // Declared outside the block so that the lock, once taken, is held until the function returns
    // and covers the closing DrawFrame as well. In a rectangle the surrounding frame is not begun
    // or ended here.
    std::unique_ptr<TMutexLocker> frameLock;
    if (!s.inRect) {
        if (MovieModule().frameLock != nullptr) frameLock = std::make_unique<TMutexLocker>(MovieModule().frameLock);
        renderer->BeginFrame(true, 0);
    }
    s.displayed = true;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    graphics.SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    graphics.DisableScissor();
    const AVFrame& frame = *picture->frame;
    s.alphaUpload = frame.format == AV_PIX_FMT_YUVA420P;
    s.yuvUpload = s.alphaUpload || frame.format == AV_PIX_FMT_YUV420P || frame.format == AV_PIX_FMT_YUVJ420P;
    // The texture is made once, in the size of the first picture. The uploads below run only for
    // pictures of exactly that size.
    if (!s.textureCreated) {
        s.texture = renderer->CreateVideoFrame(frame.width, frame.height, true);
        s.textureCreated = true;
    }
    const uint8_t* pixels = nullptr;
    // Planar 4:2:0 goes to the renderer as separate planes, and the colour description has to be
    // set before the upload. Only the format with alpha has a fourth plane.
    if (s.yuvUpload && frame.width == s.texture->width && frame.height == s.texture->height) {
        const uint8_t* planes[4] = {frame.data[0], frame.data[1], frame.data[2],
                                    s.alphaUpload ? frame.data[3] : nullptr};
        const int32_t strides[4] = {frame.linesize[0], frame.linesize[1], frame.linesize[2],
                                    s.alphaUpload ? frame.linesize[3] : 0};
        s.texture->colours = ColoursOf(frame);
        renderer->DrawVideoFrameYUV(s.texture, planes, strides);
    } else if (frame.width == s.texture->width && frame.height == s.texture->height) {
        pixels = ConvertedPixels(s, frame);
        // The converted rows carry an alpha byte, so SetVideoBlend blends by alpha and blendMode
        // has no effect on them.
        s.alphaUpload = true;
    }
    if (s.scissor[0] != 0) graphics.SetScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    SetVideoBlend(s, graphics);
    if (s.yuvUpload || pixels != nullptr) renderer->DrawVideoFrame(s.texture, pixels, s.color, s.x, s.y, s.w, s.h);
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    // The callbacks come after the picture, then the pause screen, then the subtitles, so each
    // lies on top of what came before.
    if (s.player != nullptr) s.player->CallAfterDrawCallbacks();
    if (s.paused && s.pauseScreen != nullptr) {
        static const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        s.pauseScreen->Draw(identity, 0xFFFFFF, nullptr, 1.0f, 1.0f);
    }
    DrawDueSubtitles(s, picture->pts);
    if (!s.inRect) renderer->DrawFrame(true, true);
}

// Shows at most one picture per call. The loop goes round again only to skip pictures that are
// outdated or too late.
void Refresh(TMoviePlayback& s) {
    // Without sound a live source has no steady clock to follow, so the external clock's speed is
    // adjusted to the buffers.
    if (!s.paused && s.audioStream == nullptr && s.realtime) AdjustExternalClockSpeed(s);
    bool forced = s.forceRefresh;
    if (s.videoStream != nullptr) {
        // Moves back to the picture kept at the read index, so that Peek returns the one already
        // shown and it is drawn again. The Next after drawing marks it as shown once more.
        if (forced) s.pictures.SetReadIndexShown(0);
        for (;;) {
            if (s.pictures.Remaining() == 0) break;
            TMovieFrame* last = s.pictures.PeekLast();
            TMovieFrame* current = s.pictures.Peek();
            // Decoded before the last seek. It is dropped, and a forced redraw is given up, since
            // the picture to be repeated is gone.
            if (current->serial != s.videoPackets.Serial()) {
                s.pictures.Next();
                forced = false;
                continue;
            }
            // The first picture after a seek starts its timing from now. Its predecessor has
            // another serial, so Duration and then FrameDelay give 0 and it is shown immediately.
            if (last->serial != current->serial && !forced) s.frameTimer = MovieSystemTime();
            if (!s.paused && !forced) {
                const double lastDuration = Duration(s, *last, *current);
                const double delay =
                    FrameDelay(lastDuration, s.videoClock.Get() - s.GetMasterClock(), s.maxFrameDuration);
                if (delay > kLongestFrameDelay) {
                    EndDamaged(s, delay);
                    break;
                }
                const double now = MovieSystemTime();
                // Not due yet: the picture stays in the queue, and RunRefresh asks again.
                if (now < s.frameTimer + delay) break;
                // The timer advances by the planned delay, not to the present, so small delays do
                // not add up. From 10.00 with a delay of 0.04, a picture shown at 10.05 still
                // leaves the timer at 10.04. If it lags by more than 0.1 s it is set to now, or a
                // burst of hurried pictures would follow.
                s.frameTimer += delay;
                if (delay > 0 && now - s.frameTimer > kSyncThresholdMax) s.frameTimer = now;
            }
            if (!s.paused) {
                {
                    std::lock_guard lock(s.pictures.Mutex());
                    // A picture without a timestamp leaves the clocks as they are.
                    if (!std::isnan(current->pts)) {
                        s.videoClock.Set(current->pts, current->serial);
                        s.externalClock.SyncToSlave(s.videoClock);
                    }
                }
                if (s.pictures.Remaining() > 1) {
                    TMovieFrame* next = s.pictures.PeekNext();
                    const double duration = DropDuration(s, *current, *next);
                    // If the next picture's time has passed too, this one is skipped. An unknown
                    // duration is NaN and makes the comparison false; a single step is never
                    // skipped, because it has to show its picture.
                    if (!s.step && MovieSystemTime() > s.frameTimer + duration) {
                        if (forced) {
                            // This picture was already shown and is only being repeated, so it is
                            // stepped over without being released or counted as a late drop.
                            s.pictures.SetReadIndexShown(1);
                        } else {
                            ++s.lateDrops;
                            s.pictures.Next();
                        }
                        forced = false;
                        continue;
                    }
                }
                // The oldest subtitle goes when a seek has made it obsolete, its display time is
                // over or the second one begins. With pts 10 and an end of 3000 ms it lasts until
                // 13.0, but a second one starting at 12.0 removes it then.
                while (s.subtitleStream != nullptr && s.subtitles.Remaining() > 0) {
                    TMovieFrame* oldest = s.subtitles.Peek();
                    TMovieFrame* second = s.subtitles.Remaining() > 1 ? s.subtitles.PeekNext() : nullptr;
                    const double clock = s.videoClock.Get();
                    const bool keep = oldest->serial == s.subtitlePackets.Serial() &&
                                      clock <= oldest->pts + oldest->subtitle.end_display_time / 1000.0 &&
                                      (second == nullptr ||
                                       clock <= second->pts + second->subtitle.start_display_time / 1000.0);
                    if (keep) break;
                    s.subtitles.Next();
                }
            }
            DisplayVideo(s);
            s.pictures.Next();
            // Completes a step: one picture has been shown, and the movie is paused again.
            if (s.step && !s.paused) s.TogglePause();
            break;
        }
    }
    s.forceRefresh = false;
}

// Returns false once the movie is over and true while it goes on. It keeps trying until something
// is displayed, there is nothing to wait for or the waiting time is used up.
bool RunRefresh(TMoviePlayback*& state, bool draw) {
    TMoviePlayback& s = *state;
    s.displayed = false;
    const double began = MovieSystemTime();
    while (!s.finished) {
        // A paused movie is drawn again on each call, because Refresh would otherwise have no new
        // picture to show.
        if (s.paused && !s.forceRefresh) s.forceRefresh = true;
        // Its own refresh request goes through the same queue as the reader's quit event, so both
        // are handled here on the main thread. The queue is emptied before going on.
        s.PushEvent(kMovieRefreshEvent);
        for (int event; (event = s.PopEvent()) != 0;) {
            if (event == kMovieRefreshEvent) {
                Refresh(s);
            } else if (event == kMovieQuitEvent) {
                StreamClose(s);
                s.finished = true;
            }
            if (s.finished) return false;
        }
        // No picture was due, but the caller wants one on the screen: the last texture is drawn
        // again, which also ends the wait.
        if (!s.displayed && draw && s.textureCreated) {
            DrawInRect(s);
            s.displayed = true;
        }
        // The reader raises endOfFile only after the decoders have finished and the frames are
        // used up, so no picture is cut off here.
        if (s.endOfFile && !s.loop) {
            s.finished = true;
            return false;
        }
        // Without pictures, or after the last one while the sound plays out,
        // there is nothing to wait for.
        if (s.displayed || (s.opened && (s.videoStream == nullptr || PicturesOver(s)))) return true;
        if (MovieSystemTime() - began > kLongestRefreshWait) return true;
        SleepMs(2);
    }
    return false;
}

// Plain text is preferred to ASS markup. A rectangle with neither, such as a bitmap subtitle,
// gives an empty string and shows nothing.
void ShowSubtitleText(const char* text, const char* ass) {
    const std::string shown = text != nullptr ? text : ass != nullptr ? AssSubtitleText(ass) : std::string();
    const TMovieModule& module = MovieModule();
    if (shown.empty() || module.fonts == nullptr) return;
    SignalRecord request;
    request.code = 8196;
    request.text = wxString::FromStdString(shown);
    request.x = module.subtitleX;
    request.y = module.subtitleY;
    // Only when both coordinates are -1 is the default place used: the middle, 100 pixels above
    // the bottom, which is (640, 620) on a 1280 by 720 target. A single -1 is passed on as it
    // stands.
    if (request.x == -1 && request.y == -1) {
        TRenderer* renderer = GetRenderer();
        request.x = renderer != nullptr ? renderer->TargetWidth() / 2 : 0;
        request.y = renderer != nullptr ? renderer->TargetHeight() - 100 : 0;
    }
    request.fontId = uint32_t(module.subtitleFont);
    int32_t handled = 0;
    module.fonts->OnSignal(request, handled);
}
