/*
 * Eases a progress bar towards its target, runs a job on a worker thread behind a modal dialog,
 * and draws a status strip. ShowModal stores the root and takes a reference before the thread
 * starts; Entry runs the job there, then posts a callback that removes the overlay and drops that
 * reference. The destructor waits for the worker and sets a shared flag, which the callback checks
 * before it touches the dialog.
 */
#include "ui/toolkit/ProgressDialog.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "tween/Easing.h"

#include <algorithm>
#include <cmath>

// --- ProgressBar ---

ProgressBar::ProgressBar() : Component("progressbar"), CssSkinnedObject(this) {
    SetMinSize(kUnsetSize, 20);
}

// Setting the same value again during an ease makes start and target equal, so the bar jumps to
// the target at the next draw.
void ProgressBar::SetValue(int32_t v) {
    startValue = value;
    animMs = 0;
    value = v;
}

void ProgressBar::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    // Time advances by a fixed step per draw, not by a clock: the first draw after SetValue has p
    // = 16 / 200 = 0.08.
    animMs += kFrameMs;
    const float p = std::clamp(float(animMs) / float(kEaseMs), 0.0f, 1.0f);
    const float e = float(EaseQuadOut(p));
    const float eased = e * float(value - startValue) + float(startValue);
    // An empty range is full for any progress and empty otherwise.
    const float fraction = maximum == 0 ? (eased > 0 ? 1.0f : 0.0f) : eased * (1.0f / float(maximum));
    // NaN is tested apart because std::clamp would pass it through.
    drawnFraction = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    DrawBackgroundAt(false, {offset.x, offset.y, drawnFraction * width, height});
}

// --- ProgressDialog ---

ProgressDialog::ProgressDialog(const std::string& title, std::function<void()> job)
    : Dialog(title), work(std::move(job)), bar(new ProgressBar) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    column->Add(bar, -1, 0);
}

ProgressDialog::~ProgressDialog() {
    // Entry uses this object's members, so they must outlive the thread.
    if (started) Wait();
    *gone = true;
}

void ProgressDialog::ShowModal(BaseContainer* root, std::function<void(char)> handler) {
    width = 400 * UiScale();
    height = 200 * UiScale();
    workerRoot = root;
    if (root != nullptr) {
        rootLife = root->GetLife();
        // Taken before Run, since a short job may post its end before Run returns. If the thread
        // does not start, the reference is dropped here instead. Without a root the job does not
        // run at all.
        AddRef(); // the worker's, released by its posted end
        started = Run();
        if (!started) Component::Release();
    }
    Dialog::ShowModal(root, std::move(handler));
}

void* ProgressDialog::Entry() {
    work();
    // The callback holds its own share of the flag, so it can read it after the dialog is deleted.
    std::shared_ptr<bool> token = gone;
    BaseContainer* root = workerRoot;
    // A root destroyed while the job ran gets no post: the dialog is its
    // owner's then, the worker's reference with it.
    BaseContainer::CallAfterIfAlive(rootLife, [this, root, token] {
        if (*token) return;
        root->RemoveOverlay(this);
        // Last, as this may delete the dialog.
        Component::Release();
    });
    return nullptr;
}

// --- StatusBar ---

StatusBar::StatusBar() : Container("statusbar"), CssSkinnedObject(this), textCache(NewTrackedBuffer()) {
    const float h = 20 * UiScale();
    sizeHint.height = h;
    minSize.height = h;
}

StatusBar::~StatusBar() {
    ReleaseTrackedBuffer(textCache);
}

void StatusBar::SetText(const std::string& newText) {
    if (newText.size() > kMaxTextBytes) {
        const int64_t kept =
            CutToWholeCharacters(newText, 0, int64_t(newText.size()), int64_t(kMaxTextBytes));
        // The dots come on top of the limit, so the text can reach 303 bytes.
        text = newText.substr(0, size_t(kept)) + "...";
    } else {
        text = newText;
    }
    // The buffer still holds the old text's glyphs.
    textCache->count = 0;
}

void StatusBar::Draw() {
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    if (color != -1) {
        UiFillRect(int32_t(offset.x), int32_t(offset.y), int32_t(width), int32_t(height), uint32_t(color),
                   1.0f);
        font->previousColour = font->colour;
        font->colour = 0;
        font->lcdBackground = uint32_t(color) & 0xFFFFFF;
    }
    if (font->IsLoaded())
        font->RenderString(offset.x + paddingLeft, offset.y + paddingTop, text, 1.0f, textCache.get(), false,
                           nullptr, nullptr, 0, nullptr);
}

// --- Bar ---

Bar::Bar(bool vertical) : Container("bar") {
    sizeHint.width = kThickness;
    minSize.width = kThickness;
    // AlignSizer takes 1 for a column and 0 for a row.
    SetSizer(new AlignSizer(vertical ? 1 : 0));
}
