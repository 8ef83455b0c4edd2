#pragma once

// The video player as far as the game control reaches a scene video: pausing
// and resuming it, and the mark that the window's focus loss paused it. The
// reader, decoder and drawing join this class.

#include <array>
#include <cstdint>

class TMoviePlayer {
public:
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }

    // The colour (8 bits each) the frame is drawn with.
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { color = {r, g, b, a}; }
    // The frame's size; 0 without playback.
    int32_t GetWidth() const { return 0; }
    int32_t GetHeight() const { return 0; }
    // Draws the current frame into the rectangle and plays on; false when the
    // video has ended or nothing plays (until the decoder joins: always).
    bool StartInRect(float, float, float, float) { return false; }
    std::array<uint8_t, 4> color{255, 255, 255, 255};

    // Set when the focus loss paused it, so regaining the focus resumes only
    // the videos the game did not pause itself.
    bool pausedByFocusLoss = false;

private:
    bool m_paused = false;
};
