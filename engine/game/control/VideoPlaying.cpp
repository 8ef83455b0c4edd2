// Full-screen videos: the intro and the videos action parts start play with
// the game control's one movie player, which presents its own frames while
// the frame drawing hands over to it; the game's sounds are paused or
// stopped for the video and, when asked, resumed after it.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TConsoleGUI.h"
#include "game/control/RendererSeam.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "sound/TMoviePlayer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TFontManager.h"

namespace {

// PlayAVI acts on the mode at the start and UpdateVideo at the end. Both pausing modes pause the
// audio, but only kPauseAndResume has it resumed here; kLeaveSounds matches no test and so changes
// nothing.
enum HandleSoundsEnum : int32_t { kPauseAudio = 0, kPauseAndResume = 1, kLeaveSounds = 2, kStopAll = 3 };

} // namespace

bool TGameControl::PlayAVI(const wxString& file, bool fullScreen, int32_t soundMode) {
    (void)fullScreen; // every video of the game control fills the screen
    // With videos disabled or no file name, nothing is touched: a running scene change goes on and
    // the sounds keep playing.
    if (!m_videosEnabled || file.IsEmpty()) return false;
    m_sceneControl->CompleteSceneChangeNow();
    m_moviePlayer->Create(false);
    const TTesObjRef game = m_game->GetGameObject();
    TTesObjRef font = game.GetLink(xn::GameVideoSubtitleFont);
    // The action text font stands in for a missing subtitle font; with neither, the id passed on
    // is -1.
    if (font.IsEmpty()) font = game.GetLink(xn::GameActionTextFont);
    TMovieOpenSettings settings;
    settings.sound = m_sound.get();
    settings.fonts = m_fontManager.get();
    settings.subtitleFont = font.IsEmpty() ? -1 : font.GetRef().objectId;
    settings.subtitlePosition = game.GetPoint(xn::GameVideoSubtitlePosition);
    settings.subtitleLanguage = game.GetString(xn::GameVideoSubtitleLanguage).c_str();
    settings.audioLanguage = game.GetString(xn::GameVideoAudioLanguage).c_str();
    if (soundMode == kPauseAudio || soundMode == kPauseAndResume) m_sound->PauseAudio(false);
    if (soundMode == kStopAll) m_sound->StopAllSounds();
    settings.encrypted = game.GetBool(xn::GameVideosEncrypted);
    m_videoPauseScreen.reset();
    const wxString pauseScreen = NormalizePathCopy(game.GetPathWx(xn::GameVideoPauseScreen));
    if (!wxFileName::GetNameOnly(pauseScreen).IsEmpty()) {
        m_videoPauseScreen = std::make_unique<TPictureIO>();
        m_videoPauseScreen->LoadFile(pauseScreen, 0);
    }
    // The player gets a plain pointer, null when no picture is named. m_videoPauseScreen keeps the
    // ownership, so the picture has to live until UpdateVideo sees the video end.
    settings.pauseScreen = m_videoPauseScreen.get();
    settings.blackFrameAfterClose = game.GetBool(xn::GameShowBlackScreenAfterVideo);
    // The lock is handed over before Open, so it is in place by the time the player starts work on
    // the file.
    SetMovieFrameLock(&RenderMutex());
    const bool opened = m_moviePlayer->Open(file.ToUtf8(), settings);
    m_moviePlayer->afterDrawB = [this] { m_consoleGUI->Draw(); };
    m_moviePlayer->afterDrawA = [this] { DrawInterfaces(); };
    m_moviePlayer->ownerEventCallback = [this](const SDL_Event& event) { MovieEventCallback(event); };
    m_videoPlaying = true;
    m_videoSoundMode = soundMode;
    return opened;
}

// Returns true while the video runs. The first false from the player does the clean-up: the flag
// goes down, the pause picture is freed and paused audio may resume.
bool TGameControl::UpdateVideo() {
    if (m_moviePlayer->Update()) return true;
    m_videoPlaying = false;
    m_videoPauseScreen.reset();
    if (m_videoSoundMode == kPauseAndResume) m_sound->ResumeAudio(false);
    return false;
}

bool TGameControl::PassEventToVideo(const SDL_Event& event) {
    if (!m_videoPlaying) return false;
    // The game's own callback sees the event before the player does, but the returned answer is
    // the player's.
    if (m_moviePlayer->ownerEventCallback) m_moviePlayer->ownerEventCallback(event);
    return m_moviePlayer->HandleEvent(event);
}

void TGameControl::PauseVideo() {
    if (m_videoPlaying) m_moviePlayer->Pause();
}

void TGameControl::ResumeVideo() {
    if (m_videoPlaying) m_moviePlayer->Resume();
}

void TGameControl::StopVideo() {
    // This only closes the player. The playing flag, the pause picture and the audio are left to
    // the next UpdateVideo.
    if (m_videoPlaying) m_moviePlayer->Close();
}
