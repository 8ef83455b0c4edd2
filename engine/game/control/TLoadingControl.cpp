/*
 * Setup fixes the geometry from the sizes of the loaded pictures, SetProgress derives the visible
 * part of the status picture from it, and Paint draws that stored state. Setup therefore has to
 * run before progress is reported. It also keeps the music path, by which StopMusic later finds
 * the sound to stop.
 */
#include "game/control/TLoadingControl.h"

#include "data/store/TTesObjRef.h"
#include "game/control/LoadingScreenInfo.h"
#include "sound/TSoundFFMPEG.h"

namespace {

// A picture that does not load stays empty: size 0, drawing nothing.
void LoadPicture(const TSprite& sprite, TPictureIO& picture) {
    if (!sprite.IsPathEmpty()) picture.LoadFile(sprite.GetPath(), 0);
}

bool HasSize(const TPictureIO& picture) {
    return picture.GetWidth() > 0 && picture.GetHeight() > 0;
}

// The share of width for done of total, in single precision, truncated.
int32_t Share(int32_t width, int32_t total, int32_t done) {
    // Needs a nonzero total, which SetProgress ensures. Width 200 with 1 of 3 done gives 66.
    return static_cast<int32_t>(static_cast<float>(width) / static_cast<float>(total) *
                                static_cast<float>(done));
}

} // namespace

void TLoadingControl::Setup(const LoadingScreenInfo& info, TSoundFFMPEG* sound) {
    m_background = std::make_unique<TPictureIO>();
    m_statusPicture = std::make_unique<TPictureIO>();
    LoadPicture(info.background, *m_background);
    // Arithmetic shifts: the floor of half the difference, negative when the
    // picture is larger than the screen.
    const int32_t ox = (info.screenWidth - m_background->GetWidth()) >> 1;
    // A difference of -5 gives -3 here, where dividing by 2 would give -2.
    const int32_t oy = (info.screenHeight - m_background->GetHeight()) >> 1;
    m_background->SetPosition(wxPoint(ox, oy));
    if (sound != nullptr) {
        m_musicPath = info.musicPath;
        if (m_musicPath.HasText()) sound->PlaySound(m_musicPath, TTesObjRef(), 100.0f, 0, true, 0, 0, 0);
    }
    m_statusGrows = info.statusGrows;
    LoadPicture(info.status, *m_statusPicture);
    // Read after loading, because the size comes from the picture; the position stays without the
    // centring offset.
    m_statusRect =
        TRect(info.status.position.x, info.status.position.y, m_statusPicture->GetWidth(),
                         m_statusPicture->GetHeight());
    m_statusPosition = wxPoint(m_statusRect.x + ox, m_statusRect.y + oy);
    m_statusPicture->SetPosition(m_statusPosition);
    // The state at zero progress: nothing shown when growing, the full width for a cover.
    m_statusVisible =
        TRect(0, 0, m_statusGrows ? 0 : m_statusPicture->GetWidth(), m_statusPicture->GetHeight());
}

void TLoadingControl::SetProgress(int32_t done, int32_t total) {
    if (total <= 0) return;
    const int32_t width = m_statusRect.width;
    if (m_statusGrows) {
        m_statusVisible.width = Share(width, total, done);
        return;
    }
    // The cover loses width and moves right by the share done: width 200 at 1 of 4 leaves 150
    // visible, shifted by 50, so the right edge stays put.
    m_statusVisible.width = Share(width, total, total - done);
    m_statusPicture->SetPosition(wxPoint(Share(width, total, done) + m_statusPosition.x, m_statusPosition.y));
}

void TLoadingControl::Paint() {
    if (HasSize(*m_background)) m_background->Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    if (HasSize(*m_statusPicture)) m_statusPicture->DrawInRect(m_statusVisible, -1, 1.0f);
}

void TLoadingControl::StopMusic(TSoundFFMPEG* sound) {
    if (sound != nullptr && m_musicPath.HasText()) sound->StopSoundByPath(m_musicPath);
}
