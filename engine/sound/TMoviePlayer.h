#pragma once

// The engine's video player: one object per playing video, over FFmpeg. It
// opens a video of the game data (also a packed game's separately stored
// part file, whose scrambled head is undone on the bytes read), plays its
// pictures, sound and text subtitles on its own threads, and is drawn either
// as a full-screen video that presents its own frames (Update) or into a
// rectangle of the frame its owner is drawing (StartInRect). A file that
// cannot be played is noticed by the reader: the next Update or StartInRect
// is false and the player is closed. Main thread only.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScriptObject;
class TFontManager;
class TMutex;
class TPictureIO;
class TSoundFFMPEG;
struct TMoviePlayback;
union SDL_Event;

// What a video plays with beside its path: where its subtitles show (-1, -1:
// the player's place), their language and font, the audio language, and the
// object the video belongs to (whose audio bus its sound goes through).
struct TMovieOptions {
    wxPoint subtitlePosition{-1, -1};
    std::string subtitleLanguage;
    std::string audioLanguage;
    TTesObjRef subtitleFont;
    TTesObjRef link;
};

// Everything Open takes beside the file name.
struct TMovieOpenSettings {
    TSoundFFMPEG* sound = nullptr; // null keeps the previous one
    TFontManager* fonts = nullptr;
    wxPoint subtitlePosition{-1, -1};
    std::string subtitleLanguage;
    std::string audioLanguage;
    bool encrypted = false;
    bool blackFrameAfterClose = false;
    TPictureIO* pauseScreen = nullptr; // not owned
    int32_t subtitleFont = -1;         // object id, -1 none
    TTesObjRef audioOwner;
};

class TMoviePlayer {
public:
    TMoviePlayer();
    ~TMoviePlayer();
    TMoviePlayer(const TMoviePlayer&) = delete;
    TMoviePlayer& operator=(const TMoviePlayer&) = delete;

    // A fresh playback state; inRect is the drawing mode until Open.
    void Create(bool inRect);
    // Starts the reader; always true (a file that cannot play ends at the
    // next Update or StartInRect).
    bool Open(const std::string& name, const TMovieOpenSettings& settings);
    // Create and Open the way scene and script movies do.
    bool Open(const std::string& path, const TMovieOptions& options);
    bool Open(const std::string& path) { return Open(path, TMovieOptions()); }
    const TMovieOptions& GetOptions() const { return m_options; }
    // Stops every thread and frees the state; nothing without one.
    void Close();
    bool IsOpen() const { return m_state != nullptr; }
    const std::string& GetPath() const { return m_name; }
    const std::string& GetResolvedPath() const { return m_resolvedPath; }

    // Presents one new picture of a full-screen video; false (and closed)
    // when it has ended.
    bool Update();
    // Draws the current picture into the rectangle of the frame being drawn
    // and plays on; false (and closed) when the video has ended.
    bool StartInRect(float x, float y, float width, float height);
    // True when the event is consumed (Escape ends, Space pauses).
    bool HandleEvent(const SDL_Event& event);

    void Pause();
    void Resume();
    bool IsPaused() const;
    void Seek(float seconds);
    float GetTime() const;
    float GetDuration() const;
    float GetProgress() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // 0 opaque, 1 additive, 2 weighted by the source colour.
    void SetBlendMode(int32_t mode);
    int32_t GetBlendMode() const;
    bool HasBlendMode() const { return GetBlendMode() != 0; }
    // The colour (8 bits each) the picture is multiplied with.
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    const uint32_t* GetColor() const;
    void SetLoop(bool loop);
    bool GetLoop() const;
    // An x of 0 clips nothing.
    void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetMuted(bool muted);

    // After each drawn picture: B, then A.
    std::function<void()> afterDrawA;
    std::function<void()> afterDrawB;
    std::function<void(const SDL_Event&)> ownerEventCallback;
    void CallAfterDrawCallbacks();

    // Set when the game's pause (or the focus loss) paused it, so resuming
    // wakes only the videos the game paused itself.
    bool pausedByFocusLoss = false;

    // Called when the video ends by itself, not when it is closed first: a
    // script object (one reference held) and a Lua function (a registry
    // reference, -1 for none). The player only keeps them; whoever ends the
    // video calls and releases them.
    ScriptObject* finishObject = nullptr;
    int32_t finishLuaReference = -1;
    std::string creationCallStack;

    // The reader's requested seek target in microseconds (or bytes), for
    // callers that check what a seek asked.
    int64_t PendingSeekTarget() const;
    // The playback state (null without one), for the tools that list videos.
    const TMoviePlayback* GetPlayback() const { return m_state; }

private:
    TMoviePlayback* m_state = nullptr;
    TMovieOptions m_options;
    std::string m_name;
    std::string m_resolvedPath;
    bool m_created = false;
    bool m_blackFrameAfterClose = false;

    bool Finish(bool goesOn);
    void RequestSeek(int64_t target, bool bytes);
};

// Every constructed player not yet closed, in construction order.
const std::vector<TMoviePlayer*>& MoviePlayers();
// Called with each player as it is destroyed, for those that keep its
// address (the script movies of a scene object's player).
void SetMoviePlayerGoneHook(void (*gone)(TMoviePlayer* player));
// The "moviePauseAllowed" option of the script system table: Space pauses.
void SetMoviePauseAllowed(bool allowed);
bool IsMoviePauseAllowed();
// The lock of the program's frame drawing, held while a full-screen video
// presents a frame.
void SetMovieFrameLock(TMutex* lock);
// The sound system videos play through; its owner clears it before the
// sound system goes.
void SetMovieSoundSystem(TSoundFFMPEG* sound);
