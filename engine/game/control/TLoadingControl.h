#pragma once

// The painter of the loading screen: the background picture centred on the
// screen and the status picture at its configured place (moved by the same
// centring), of which a part proportional to the loading progress is shown:
// growing from its left edge, or, as a cover, retracting towards its right
// edge. Optional music plays from Setup until StopMusic.

#include "platform/Geometry.h"
#include "platform/wxString.h"
#include "render/backend/TPaintControl.h"
#include "render/pictures/TPictureIO.h"

#include <cstdint>
#include <memory>

class TSoundFFMPEG;
struct LoadingScreenInfo;

class TLoadingControl : public TPaintControl {
public:
    TLoadingControl() = default;
    virtual ~TLoadingControl() = default;
    TLoadingControl(const TLoadingControl&) = delete;
    TLoadingControl& operator=(const TLoadingControl&) = delete;

    // Loads and places both pictures and starts the music (sound may be null).
    void Setup(const LoadingScreenInfo& info, TSoundFFMPEG* sound);
    // A total of 0 or less changes nothing: the sender always sends one.
    void SetProgress(int32_t done, int32_t total);
    void Paint() override;
    void StopMusic(TSoundFFMPEG* sound);

    const TPictureIO& GetBackground() const { return *m_background; }
    // Placed where its visible part is drawn.
    const TPictureIO& GetStatusPicture() const { return *m_statusPicture; }
    const TRect& GetStatusVisible() const { return m_statusVisible; }
    const wxPoint& GetStatusPosition() const { return m_statusPosition; }
    const wxString& GetMusicPath() const { return m_musicPath; }

private:
    TRect m_statusRect; // configured position and the picture's size
    TRect m_statusVisible;
    wxPoint m_statusPosition;
    bool m_statusGrows = true;
    // Made afresh by each Setup.
    std::unique_ptr<TPictureIO> m_statusPicture = std::make_unique<TPictureIO>();
    std::unique_ptr<TPictureIO> m_background = std::make_unique<TPictureIO>();
    wxString m_musicPath;
};
