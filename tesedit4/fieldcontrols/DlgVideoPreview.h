#pragma once

// The player dialog of a video path field: the video drawn into a paint box
// with a thin red progress bar under it; a click or a drag in the picture
// seeks there, and the dialog closes itself when the video ends. Every
// dialog has a player of its own, so a second preview neither reopens nor
// stops the first. A file that cannot be played gives a message and no
// dialog stays open. UI thread only.

#include "paintbox/TPaintBox.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/Dialog.h"

#include <memory>
#include <string>

class BaseContainer;
class TMoviePlayer;

class DlgVideoPreview : public Dialog {
public:
    explicit DlgVideoPreview(const std::string& path);
    ~DlgVideoPreview() override;

    // One draw of the picture and its bar at the paint box's place; closes
    // the dialog when the video has ended.
    void DrawVideo();
    // Seeks to the fraction x / width of the video.
    void SeekAt(float x);
    // The bar's rectangle for a box of w × h at played fraction p.
    static UiRect ProgressBar(float w, float h, float p);

    TMoviePlayer& GetPlayer() { return *player; }
    TPaintBox* GetPaintBox() const { return box; }

private:
    std::unique_ptr<TMoviePlayer> player;
    TPaintBox* box = nullptr;
    std::string path;
    bool drewFrame = false;
    bool ended = false;
};

// Opens a dialog for the project-relative path over the root.
DlgVideoPreview* OpenVideoPreview(const std::string& path, BaseContainer* root);
