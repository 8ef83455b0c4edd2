/*
 * Drives one video at a time per player object by forwarding each request to a heap-allocated
 * playback state, which Open fills and StreamOpen sets running. Update and StartInRect step that
 * state through RunRefresh and hand the result to Finish, which closes the player as soon as it
 * turns false. Without a state, queries answer 0, false or null and controls do nothing. Sound
 * system, subtitle settings and frame lock sit in one module record shared by all players, so the
 * latest Open decides them for everyone. Constructed players are also kept in a process-wide list,
 * which Close and the destructor take them off again.
 */
#include "sound/TMoviePlayer.h"

#include "files/ComposedFileRegistry.h"
#include "files/ContainerPasswords.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "render/renderer/TRenderer.h"
#include "sound/AudioDevice.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/movie/MoviePlayback.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// A function-local static is built on first use, so a player constructed during static
// initialisation already finds a valid list.
std::vector<TMoviePlayer*>& PlayerList() {
    static std::vector<TMoviePlayer*> players;
    return players;
}

bool& PauseAllowed() {
    static bool allowed = true;
    return allowed;
}

void (*playerGone)(TMoviePlayer* player) = nullptr;

// A player that is not listed is ignored. This matters because Close unlists the player and the
// destructor does so again afterwards.
void Unlist(TMoviePlayer* player) {
    auto& players = PlayerList();
    const auto found = std::find(players.begin(), players.end(), player);
    if (found != players.end()) players.erase(found);
}

} // namespace

// This is the live list, not a copy. Constructing a player grows it, and Close shrinks it, also
// when Update or StartInRect closes an ended video, so a loop that calls any of these must walk a
// copy.
const std::vector<TMoviePlayer*>& MoviePlayers() {
    return PlayerList();
}

void SetMoviePlayerGoneHook(void (*gone)(TMoviePlayer* player)) {
    playerGone = gone;
}

void SetMoviePauseAllowed(bool allowed) {
    PauseAllowed() = allowed;
}

bool IsMoviePauseAllowed() {
    return PauseAllowed();
}

void SetMovieFrameLock(TMutex* lock) {
    MovieModule().frameLock = lock;
}

void SetMovieSoundSystem(TSoundFFMPEG* sound) {
    MovieModule().sound = sound;
}

TMoviePlayer::TMoviePlayer() {
    PlayerList().push_back(this);
}

TMoviePlayer::~TMoviePlayer() {
    // The hook runs first, while the player is still listed and its state still exists; afterwards
    // its address must not be used.
    if (playerGone != nullptr) playerGone(this);
    Unlist(this);
    delete m_state;
}

void TMoviePlayer::Create(bool inRect) {
    delete m_state;
    m_state = new TMoviePlayback;
    m_created = inRect;
    m_state->inRect = inRect;
}

bool TMoviePlayer::Open(const std::string& path, const TMovieOptions& options) {
    m_options = options;
    TMovieOpenSettings settings;
    // If there is no sound system this is null, and the other Open then leaves the module's
    // previous one in place.
    settings.sound = GetSoundSystem();
    settings.subtitlePosition = options.subtitlePosition;
    settings.subtitleLanguage = options.subtitleLanguage;
    settings.audioLanguage = options.audioLanguage;
    settings.subtitleFont = options.subtitleFont.IsEmpty() ? -1 : options.subtitleFont.GetRef().objectId;
    settings.audioOwner = options.link;
    Create(false);
    return Open(path, settings);
}

bool TMoviePlayer::Open(const std::string& name, const TMovieOpenSettings& settings) {
    if (m_state == nullptr) Create(false);
    TMoviePlayback& s = *m_state;
    // Every setting is reset here because the state may come from an earlier Create or Open. Loop,
    // colour, blend mode and mute therefore have to be set after Open to take effect.
    s.player = this;
    s.color = 0xFFFFFFFF;
    s.seekByBytes = -1;
    s.loop = false;
    s.frameDrop = -1;
    s.infiniteBuffer = -1;
    s.showStatus = true;
    s.muted = false;
    s.finished = false;
    s.inRect = false;
    s.x = s.y = -1;
    // A negative width also keeps mouse dragging from seeking until StartInRect supplies a real
    // rectangle.
    s.w = s.h = -2;
    s.blendMode = 0;
    s.audioOwner = settings.audioOwner;
    m_blackFrameAfterClose = settings.blackFrameAfterClose;
    s.pauseScreen = settings.pauseScreen;

    TMovieModule& module = MovieModule();
    // Only the sound system survives a null setting; the fonts and subtitle values below are
    // overwritten even with their defaults.
    if (settings.sound != nullptr) module.sound = settings.sound;
    module.fonts = settings.fonts;
    module.subtitleFont = settings.subtitleFont;
    module.subtitleX = settings.subtitlePosition.x;
    module.subtitleY = settings.subtitlePosition.y;
    module.subtitleLanguage = settings.subtitleLanguage;
    module.audioLanguage = settings.audioLanguage;

    // A packed game keeps each video in a part file of its own whose head
    // is scrambled when videos are encrypted: the reader reads it from disk
    // and undoes the scrambling on the bytes it reads.
    wxString normalized = wxString::FromStdString(name);
    NormalizePath(normalized);
    wxString partPath;
    s.diskPath = PrepareVideoPartFile(normalized, partPath, GetVideoPassword());
    s.descramble = s.diskPath && settings.encrypted;
    // The resolved path is what gets opened, while GetPath goes on answering the name exactly as
    // the caller gave it.
    m_resolvedPath = (s.diskPath ? partPath : normalized).ToUtf8();
    m_name = name;
    // A failed start is not reported here: the state is dropped, IsOpen turns false, and the next
    // Update or StartInRect answers false.
    if (!StreamOpen(s, m_resolvedPath)) {
        delete m_state;
        m_state = nullptr;
    }
    if (module.sound != nullptr) GetAudioDevice();
    return true;
}

void TMoviePlayer::Close() {
    Unlist(this);
    if (m_state != nullptr) {
        // The stream is closed before its texture and state are freed, so that nothing still
        // playing can reach them. The texture has to go through the renderer, hence the check that
        // one exists.
        StreamClose(*m_state);
        if (m_state->texture != nullptr && GetRenderer() != nullptr) GetRenderer()->DestroyVideoFrame(m_state->texture);
        delete m_state;
        m_state = nullptr;
    }
    if (!m_blackFrameAfterClose || GetRenderer() == nullptr) return;
    // The frame lock is optional; when set, it is held across both calls so that no other frame
    // drawing falls between them.
    TMutex* lock = MovieModule().frameLock;
    if (lock != nullptr) lock->Lock();
    GetRenderer()->BeginFrame(true, 0);
    GetRenderer()->DrawFrame(true, true);
    if (lock != nullptr) lock->Unlock();
}

// Passes the refresh result through and closes on false. The player object itself survives, so
// whoever owns it still deletes it and deals with the finish callbacks.
bool TMoviePlayer::Finish(bool goesOn) {
    if (!goesOn) Close();
    return goesOn;
}

bool TMoviePlayer::Update() {
    if (m_state == nullptr) return false;
    return Finish(RunRefresh(m_state, false));
}

bool TMoviePlayer::StartInRect(float x, float y, float width, float height) {
    if (m_state == nullptr) return false;
    // The rectangle is stored before the refresh that draws into it. Setting inRect also enables
    // seeking by mouse drag in HandleEvent.
    m_state->x = x;
    m_state->y = y;
    m_state->w = width;
    m_state->h = height;
    m_state->inRect = true;
    return Finish(RunRefresh(m_state, true));
}

void TMoviePlayer::CallAfterDrawCallbacks() {
    if (afterDrawB) afterDrawB();
    if (afterDrawA) afterDrawA();
}

void TMoviePlayer::Pause() {
    // TogglePause flips the state, so the check for an already paused video keeps a second Pause
    // from resuming it. Resume is guarded the same way round.
    if (m_state == nullptr || m_state->paused) return;
    m_state->TogglePause();
    m_state->step = false;
}

void TMoviePlayer::Resume() {
    if (m_state == nullptr || !m_state->paused) return;
    m_state->TogglePause();
    m_state->step = false;
}

bool TMoviePlayer::IsPaused() const {
    return m_state != nullptr && m_state->paused;
}

void TMoviePlayer::RequestSeek(int64_t target, bool bytes) {
    TMoviePlayback& s = *m_state;
    // While one request is pending, further ones are dropped, so a fast mouse drag does not pile
    // up seeks.
    if (s.seekRequest) return;
    s.seekTarget = target;
    s.seekRelative = 0;
    s.seekFlags = bytes ? (s.seekFlags | AVSEEK_FLAG_BYTE) : (s.seekFlags & ~AVSEEK_FLAG_BYTE);
    // The flag is raised after target and flags are filled in, and only then is the waiting reader
    // signalled.
    s.seekRequest = true;
    s.continueRead.Signal();
}

void TMoviePlayer::Seek(float seconds) {
    if (m_state == nullptr) return;
    // The time is cut to whole milliseconds before becoming microseconds: 1.2345 s gives 1234 ms
    // and so 1234000.
    RequestSeek(int64_t(std::trunc(double(seconds) * 1000.0)) * 1000, false);
}

int64_t TMoviePlayer::PendingSeekTarget() const {
    return m_state != nullptr && m_state->seekRequest ? m_state->seekTarget.load() : -1;
}

float TMoviePlayer::GetTime() const {
    if (m_state == nullptr || m_state->videoStream == nullptr) return 0;
    return float(m_state->audioClock.Get());
}

float TMoviePlayer::GetDuration() const {
    if (m_state == nullptr || m_state->endOfFile || m_state->duration <= 0) return 0;
    // Microseconds are cut to milliseconds first: 12345678 becomes 12345 and then 12.345 s. At the
    // end of the file the answer is 0, which makes GetProgress 0 as well.
    return float(double(m_state->duration / 1000) / 1000.0);
}

float TMoviePlayer::GetProgress() const {
    const float duration = GetDuration();
    if (m_state == nullptr || m_state->videoStream == nullptr || duration <= 0) return 0;
    return float(m_state->GetMasterClock() / duration);
}

int32_t TMoviePlayer::GetWidth() const {
    return m_state != nullptr ? m_state->width.load() : 0;
}

int32_t TMoviePlayer::GetHeight() const {
    return m_state != nullptr ? m_state->height.load() : 0;
}

void TMoviePlayer::SetBlendMode(int32_t mode) {
    if (m_state != nullptr) m_state->blendMode = mode;
}

int32_t TMoviePlayer::GetBlendMode() const {
    return m_state != nullptr ? m_state->blendMode : 0;
}

void TMoviePlayer::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Red takes the lowest byte: r 0x11, g 0x22, b 0x33, a 0x44 give 0x44332211.
    if (m_state != nullptr) m_state->color = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

const uint32_t* TMoviePlayer::GetColor() const {
    // The pointer leads into the playback state and dangles once Close or Create replaces it.
    return m_state != nullptr ? &m_state->color : nullptr;
}

void TMoviePlayer::SetLoop(bool loop) {
    if (m_state != nullptr) m_state->loop = loop;
}

bool TMoviePlayer::GetLoop() const {
    return m_state != nullptr && m_state->loop;
}

void TMoviePlayer::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (m_state == nullptr) return;
    m_state->scissor[0] = x;
    m_state->scissor[1] = y;
    m_state->scissor[2] = width;
    m_state->scissor[3] = height;
}

void TMoviePlayer::SetMuted(bool muted) {
    if (m_state != nullptr) m_state->muted = muted;
}

bool TMoviePlayer::HandleEvent(const SDL_Event& event) {
    if (m_state == nullptr) return false;
    TMoviePlayback& s = *m_state;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // Toggles only when the pause state differs from what the focus change wants, so repeated
        // focus events have no effect. The event is reported as not consumed, leaving it to other
        // handlers.
        if ((event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && s.paused) ||
            (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !s.paused)) {
            s.TogglePause();
            s.step = false;
        }
        return false;
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            // Playback ends here but the state object stays allocated, marked finished; Close
            // frees it later.
            StreamClose(s);
            s.finished = true;
            return true;
        }
        if (event.key.keysym.sym == SDLK_SPACE) {
            if (IsMoviePauseAllowed()) {
                s.TogglePause();
                s.step = false;
            }
            return true;
        }
        return false;
    case SDL_MOUSEMOTION: {
        if (!(event.motion.state & SDL_BUTTON_LMASK) || !s.inRect || s.w <= 0) return false;
        // The fraction of the width picks the target: x 160 in a width of 640 is 0.25, which in a
        // 60 s video means 15000000 microseconds plus the start time. Without a known duration the
        // same fraction is taken of the file size in bytes.
        const double fraction = double(int(event.motion.x)) / s.w;
        if (s.seekByBytes <= 0 && s.duration > 0) {
            RequestSeek(int64_t(fraction * double(s.duration.load())) + s.startTime, false);
        } else {
            RequestSeek(int64_t(double(s.inputSize.load()) * fraction), true);
        }
        return true;
    }
    default:
        return false;
    }
}
