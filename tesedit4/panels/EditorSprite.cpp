/*
 * Shows the picture a path field names on a scrollable canvas. A change in the path control and a
 * link notice for the same field both end in UpdateControls, which reloads the preview and fits
 * the canvas to it. The canvas draws through the static DrawPreview, which reads that same
 * preview, so the two meet only in this shared member.
 */
#include "panels/EditorSprite.h"

#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "paintbox/TScrolledPaintBox.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"

namespace {

constexpr int32_t kSpritePathKind = 0;
constexpr int32_t kUntinted = 0xFFFFFF;

} // namespace

EditorSprite::EditorSprite(int32_t field) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    row->Add(new Label(tr("SpritePath")), -1, 0);
    path = new TesPathCtrl(0);
    row->Add(path, -1, 0);
    canvas = new TScrolledPaintBox;
    column->Add(canvas, -1, 1);
    path->SetKind(kSpritePathKind);
    canvas->SetDrawCallback(&EditorSprite::DrawPreview, this);
    path->changeListeners.push_back([this](int32_t) { OnPathChanged(this); });
    RegisterControl(path, field);
}

void EditorSprite::UpdateControls() {
    if (GetObject().IsEmpty()) {
        preview.ReleaseTexture();
        return;
    }
    // The field's text is current as soon as a file is chosen; the sprite it
    // keeps follows only with the data's notice.
    TSprite shown = path->GetSprite();
    // The text from the control replaces the path in a copied sprite, so a newly chosen file shows
    // before the data has followed.
    shown.SetPath(TUtf8String::FromCStr(path->GetPath().c_str()));
    preview.Assign(shown);
    preview.EnsureLoaded(false);
    // Read after EnsureLoaded, so the canvas takes the size of the picture just loaded.
    canvas->SetCanvasSize(wxSize(preview.GetWidth(), preview.GetHeight()));
}

bool EditorSprite::HandleEvent(Event* event) {
    if (event != nullptr && event->type == kEventTesLink) {
        const auto* notice = static_cast<TesLinkEvent*>(event);
        // Notices of other kinds or for other fields fall through to the base editor.
        if ((notice->kind == ON_DELETE || notice->kind == ON_ADD) && notice->field == path->fieldId) {
            UpdateControls();
            return true;
        }
    }
    return TesEditor::HandleEvent(event);
}

// The pointer must be the EditorSprite given to SetDrawCallback, as the cast from void is
// unchecked.
void EditorSprite::DrawPreview(void* panel) {
    auto* self = static_cast<EditorSprite*>(panel);
    const float at[2] = {0.0f, 0.0f};
    self->canvas->DrawPicture(self->canvas->GetTransform(), &self->preview, at, kUntinted, nullptr, 1.0f);
}

void EditorSprite::OnPathChanged(void* panel) { static_cast<EditorSprite*>(panel)->UpdateControls(); }
