/*
 * Plays one video in a dialog, driven by the paint box's draw callback. The constructor opens the
 * player; each draw then asks it for a picture and lays the progress bar over the bottom edge,
 * while presses and drags on the box become seeks. The first draw that gets no picture ends the
 * preview for good, whether the video ran out or never played.
 */
#include "fieldcontrols/DlgVideoPreview.h"

#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "sound/TMoviePlayer.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr float kPlayerWidth = 854;
constexpr float kPlayerHeight = 510;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kRed = 255;

} // namespace

DlgVideoPreview::DlgVideoPreview(const std::string& videoPath)
    : Dialog("Player"), player(std::make_unique<TMoviePlayer>()), path(videoPath) {
    SetRectScaled(30, 30, kPlayerWidth, kPlayerHeight);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    box = new TPaintBox;
    column->Add(box, 0, 0);
    box->SetDrawCallback([](void* dialog) { static_cast<DlgVideoPreview*>(dialog)->DrawVideo(); }, this);
    const auto seek = [this](Event* event) {
        if (event->IsPress() || event->IsDragging()) SeekAt(float(event->x));
        return false;
    };
    box->AddHandler(kEventMove, seek);
    box->AddHandler(kEventLeftDown, seek);
    player->Create(true);
    TMovieOpenSettings settings;
    player->Open(path, settings);
}

DlgVideoPreview::~DlgVideoPreview() { player->Close(); }

// A box of 854 by 510 at p = 0.5 gives a bar 8 high (510 / 60 cut to a whole number) at y 502 and
// 427 wide; a box lower than 60 gets a bar of height 0.
UiRect DlgVideoPreview::ProgressBar(float w, float h, float p) {
    // The clock runs a little past the duration at the end.
    const float played = std::min(std::max(p, 0.0f), 1.0f);
    const float barHeight = float(int32_t(h / 60));
    return {0, float(int32_t(h - barHeight)), float(int32_t(w * played)), barHeight};
}

void DlgVideoPreview::DrawVideo() {
    if (ended) return;
    const UiPoint& at = DrawOrigin();
    const UiSize size = box->GetSize();
    const int32_t x = int32_t(at.x);
    const int32_t y = int32_t(at.y);
    UiFillRect(x, y, int32_t(size.width), int32_t(size.height), kBlack, 1.0f);
    if (player->StartInRect(float(x), float(y), float(int32_t(size.width)), float(int32_t(size.height)))) {
        drewFrame = true;
        const UiRect bar = ProgressBar(size.width, size.height, player->GetProgress());
        UiFillRect(x + int32_t(bar.x), y + int32_t(bar.y), int32_t(bar.width), int32_t(bar.height), kRed, 1.0f);
        return;
    }
    // The flag is set and the callback removed before the message and Close, so a further draw
    // cannot report or close a second time.
    ended = true;
    box->SetDrawCallback(nullptr, nullptr);
    // A video that gave at least one picture has simply ended, so the message is kept for one that
    // never did.
    if (!drewFrame) ShowEditorMessage(tr("#MsgVideoNotPlayed") + " " + path, tr("#TitlePreviewFailed"));
    Close(0);
}

void DlgVideoPreview::SeekAt(float px) {
    const float w = box->GetSize().width;
    if (w <= 0 || !player->IsOpen()) return;
    // A drag may leave the box: px 1000 over a width of 854 is held at 1, and a negative px at 0.
    const float fraction = std::min(std::max(px / w, 0.0f), 1.0f);
    player->Seek(fraction * player->GetDuration());
}

DlgVideoPreview* OpenVideoPreview(const std::string& path, BaseContainer* root) {
    auto* dialog = new DlgVideoPreview(path);
    dialog->Show(root);
    return dialog;
}
