#pragma once

// The video player as far as the game control reaches a scene video: pausing
// and resuming it, and the mark that the window's focus loss paused it. The
// reader, decoder and drawing join this class.

class TMoviePlayer {
public:
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }

    // Set when the focus loss paused it, so regaining the focus resumes only
    // the videos the game did not pause itself.
    bool pausedByFocusLoss = false;

private:
    bool m_paused = false;
};
