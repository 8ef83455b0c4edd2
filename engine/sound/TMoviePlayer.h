#pragma once

// The video player as far as the game control reaches a scene video: pausing
// and resuming it, the mark that the window's focus loss paused it, what it
// was asked to play and the script callbacks of its end. The reader, decoder
// and drawing join this class.

#include <array>
#include <cstdint>
#include <string>

#include "data/store/TTesObjRef.h"

class ScriptObject;

// What a video plays with beside its path: where its subtitles show (-1, -1:
// the player's place), their language and font, the audio language, and the
// object the video belongs to.
struct TMovieOptions {
    wxPoint subtitlePosition{-1, -1};
    std::string subtitleLanguage;
    std::string audioLanguage;
    TTesObjRef subtitleFont;
    TTesObjRef link;
};

class TMoviePlayer {
public:
    // Until the reader joins, opening keeps the path and plays nothing.
    bool Open(const std::string& path) {
        m_path = path;
        m_open = true;
        return true;
    }
    bool Open(const std::string& path, const TMovieOptions& options) {
        m_options = options;
        return Open(path);
    }
    const TMovieOptions& GetOptions() const { return m_options; }
    // Ends playback: the decoding threads stop and the playback state goes.
    void Close() {
        m_open = false;
        m_path.clear();
    }
    bool IsOpen() const { return m_open; }
    const std::string& GetPath() const { return m_path; }
    // 0 opaque, 1 additive.
    void SetBlendMode(int32_t mode) { m_blendMode = mode; }
    int32_t GetBlendMode() const { return m_blendMode; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool GetLoop() const { return m_loop; }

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

    // Called when the video ends by itself, not when it is closed first: a
    // script object (one reference held) and a Lua function (a registry
    // reference, -1 for none). The player only keeps them; whoever ends the
    // video calls and releases them.
    ScriptObject* finishObject = nullptr;
    int32_t finishLuaReference = -1;

private:
    std::string m_path;
    TMovieOptions m_options;
    int32_t m_blendMode = 0;
    bool m_loop = false;
    bool m_open = false;
    bool m_paused = false;
};
