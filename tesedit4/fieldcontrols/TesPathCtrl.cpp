/*
 * Shows the file name of a path held by one of four field types (a path, a sprite, a link to a
 * sprite object, or the sound of one record in a list) and lets the user choose, clear, preview or
 * open the file. Reading goes through UpdateFromData into path and spriteCache, and UpdatePath
 * then shows them. A choice from the file dialog or a drop goes through ChoosePath, while Clear
 * and the graphic dialog do their own steps; all of them set path first, call Apply if the control
 * writes on change, and then tell the listeners. Sound preview is tracked by previewPath, which
 * the enable conditions of the play and stop buttons read.
 */
#include "fieldcontrols/TesPathCtrl.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/DesktopOpener.h"
#include "fieldcontrols/DlgVideoPreview.h"
#include "fieldcontrols/DlgWaveformPreview.h"
#include "fieldcontrols/FieldDialogs.h"
#include "filedialog/FileDialog.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "sound/TSoundFFMPEG.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"
#include "window/WindowList.h"

namespace {

constexpr int32_t kPictureKind = 0;
constexpr int32_t kSoundKind = 1;
constexpr int32_t kVideoKind = 2;

std::string Icon(const char* name, bool scaled) {
    const char* extension = scaled && UiScale() != 1.0f ? ".svg" : ".png";
    return SkinImagePath() + name + extension;
}

// Gives the last part of a path, "a.ogg" for "sounds/a.ogg", and an empty text for an empty path.
std::string NameOf(const std::string& path) {
    return wxFileName::GetFullName(wxString::FromStdString(path)).ToUtf8();
}

// Whether writing the result over the stored sprite would change what the
// command carries: a dialog closed with OK on the same picture leaves the
// project unmodified and the undo list as it was.
bool SameAsStored(const TSprite& result, const TSprite& stored) {
    return result.PathRef().Equals(stored.PathRef()) && result.GetPosition() == stored.GetPosition() &&
           result.GetPause() == stored.GetPause();
}

// Logs and returns null when there is no sound system, so the caller must check. Stopping asks
// GetSoundSystem directly and stays silent in that case.
TSoundFFMPEG* PreviewSound() {
    TSoundFFMPEG* sound = GetSoundSystem();
    if (sound == nullptr) Log(1, L"No sound system for the preview.");
    return sound;
}

} // namespace

TesPathCtrl::TesPathCtrl(int32_t initialKind) : TesPanelCtrlBase("tespathctrl"), spriteLink(new TDataLink) {
    Attach(this);
    spriteLink->SetHandler(static_cast<Container*>(this));
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    play = new Bitmap(Icon("toolbar/play16", true), "");
    stop = new Bitmap(Icon("toolbar/stop16", false), "");
    text = new TextBox;
    text->SetSingleLine(true);
    // The box shows the name only; the path changes through the buttons.
    text->enabledWhen = [] { return false; };
    browse = new Bitmap(Icon("toolbar/open", false), "");
    clear = new Bitmap(Icon("toolbar/clear", true), "");
    zoom = new Bitmap(Icon("toolbar/zoomoriginal", true), "");
    sizer->Add(play, 0);
    sizer->Add(stop, 1);
    sizer->Add(text, 2);
    sizer->Add(browse, 3);
    sizer->Add(clear, 4);
    sizer->Add(zoom, 5);
    play->clickHandlers.push_back([this] { OnPlayClick(); });
    // The conditions are asked for the current state, so no code has to switch the buttons when
    // the path or the preview changes.
    play->enableCondition = [this] { return CanPlay(); };
    play->hasEnableCondition = true;
    stop->clickHandlers.push_back([this] { StopPreview(); });
    stop->enableCondition = [this] { return CanStop(); };
    stop->hasEnableCondition = true;
    // The Ctrl key is read at the moment of the click, since it chooses between the graphic dialog
    // and the file dialog.
    browse->clickHandlers.push_back([this] { OnPathctrlBrowseClick(IsControlDown()); });
    clear->clickHandlers.push_back([this] { Clear(); });
    clear->enableCondition = [this] { return CanClear(); };
    clear->hasEnableCondition = true;
    zoom->clickHandlers.push_back([this] { ShowWaveformPreview(); });
    play->SetTooltip(tr("StartSoundPreview"));
    stop->SetTooltip(tr("StopSoundPreview"));
    browse->SetTooltip(tr("BrowsePath"));
    clear->SetTooltip(tr("ClearPath"));
    // Comes after the buttons exist, because it sets their visibility and replaces the play
    // button's tooltip.
    SetKind(initialKind);
}

TesPathCtrl::~TesPathCtrl() {
    // A sound started from this field would otherwise go on playing after its stop button is gone.
    if (!NameOf(previewPath).empty())
        if (TSoundFFMPEG* sound = GetSoundSystem()) sound->StopSoundByPath(wxString::FromStdString(previewPath));
    TDataLink::Delete(spriteLink);
    spriteLink = nullptr;
}

// Sound gets play, stop and the waveform button, video gets play alone, and other kinds get none
// of the three.
void TesPathCtrl::SetKind(int32_t newKind) {
    kind = newKind;
    const bool sound = kind == kSoundKind;
    play->SetVisible(sound || kind == kVideoKind);
    stop->SetVisible(sound);
    zoom->SetVisible(sound);
    play->SetTooltip(tr(kind == kVideoKind ? "#StartVideoPreview" : "#StartSoundPreview"));
}

// The first field is read as the volume and the second as the balance when a preview starts. A
// negative id means there is no such field, and 0 is used.
void TesPathCtrl::SetVolumeBalanceFields(int32_t first, int32_t second) {
    previewFirst = first;
    previewSecond = second;
}

void TesPathCtrl::SetObject(const TTesObjRef& object, int32_t fieldId) {
    // The base call comes first because BindSpriteLink reads the object and field it sets.
    TesControl::SetObject(object, fieldId);
    BindSpriteLink();
}

void TesPathCtrl::SetLanguageObject(const TTesObjRef& object, int32_t elementIndex, int32_t field) {
    // Set before the object is bound, so that a refresh during the binding already reads the right
    // record.
    element = elementIndex;
    TesControl::SetObject(object, field);
    BindSpriteLink();
    // A control that does not watch its object loads the new value here.
    if (!(flags & kWatch)) UpdateFromData();
}

// Gives -1 when no field is bound, which the switches in this control let fall to their default.
// With an object the type comes from that object, otherwise from the schema by field id.
int32_t TesPathCtrl::FieldType() const {
    if (link == nullptr || link->field < 0) return -1;
    if (!link->object.IsEmpty()) return link->object.GetFieldType(link->field);
    return GetFieldType(link->field);
}

// A sprite-link field follows the sprite object it links to, so an undo of
// the sprite's own setValue reaches the field.
void TesPathCtrl::BindSpriteLink() {
    const TTesObjRef linked = FieldType() == kTypeLink ? link->object.GetLink(link->field) : TTesObjRef();
    if (linked.IsEmpty()) {
        spriteLink->ClearObject();
        spriteLink->SetWatching(false);
        return;
    }
    spriteLink->SetWatching(true);
    // Rebinding is skipped for the same sprite, because UpdateFromData comes through here whenever
    // a link field is refreshed.
    if (spriteLink->object != linked) spriteLink->SetObject(linked, -1);
}

// The array order matches the kind numbers: 0 pictures, 1 sounds, 2 videos, 3 models. Any other
// kind lists all files.
std::string TesPathCtrl::KindFilter(int32_t fileKind) {
    static const char* const keys[] = {"ImageFileWildcard", "SoundFileWildcard", "VideoFileWildcard",
                                       "ModelFileWildcard"};
    if (fileKind < 0 || fileKind > 3) return tr("AllFilesWildcard");
    return tr(keys[fileKind]);
}

bool TesPathCtrl::UpdateFromData() {
    if (IsUnbound()) {
        path.clear();
        UpdatePath();
        return true;
    }
    return RefreshFrame([this] {
        switch (FieldType()) {
        case kTypeSprite:
            // The whole sprite is kept, not just its path: the graphic dialog's result is compared
            // with it, and ChoosePath takes the position of a linked sprite from it.
            spriteCache = link->object.GetSprite(link->field);
            path = spriteCache.PathRef().c_str();
            break;
        case kTypePath:
            path = link->object.GetPathWx(link->field).ToUtf8();
            break;
        case kTypeLink: {
            // The field may now link another sprite object, so the watch is moved before the
            // sprite is read.
            BindSpriteLink();
            const TTesObjRef sprite = link->object.GetLink(link->field);
            spriteCache = sprite.IsEmpty() ? TSprite() : sprite.GetSprite(xn::SpriteSprite);
            path = spriteCache.PathRef().c_str();
            break;
        }
        case kTypeRecordList: {
            // Emptied first, so a missing list or an element outside it shows no path rather than
            // the previous one.
            path.clear();
            const TRecordList* records = nullptr;
            link->object.GetRecordListRef(link->field, records);
            if (records != nullptr && element >= 0 && size_t(element) < records->size())
                path = (*records)[size_t(element)].sound.c_str();
            break;
        }
        default:
            break;
        }
        UpdatePath();
    });
}

// The box has room for the name alone; the full path goes into the tooltip.
void TesPathCtrl::UpdatePath() {
    text->SetText(NameOf(path));
    TooltipHolder::SetTooltip(path);
}

// Changes what is shown and what a later ApplyToData writes. It writes nothing itself and calls no
// listener.
void TesPathCtrl::SetPath(const std::string& shown) {
    path = shown;
    UpdatePath();
}

// Writes the current path with a fresh sprite, so no position is carried over from the stored one.
bool TesPathCtrl::ApplyToData() {
    TSprite sprite;
    sprite.SetPath(TUtf8String::FromCStr(path.c_str()));
    Apply(sprite);
    return true;
}

// Path and record fields are written from the member path, sprite and link fields from the
// argument. Callers therefore set path to match the sprite before they call this.
void TesPathCtrl::Apply(const TSprite& sprite) {
    if (IsUnbound()) return;
    switch (FieldType()) {
    case kTypePath:
        WriteFrame([this](const TDataLink& bound) {
            bound.SetPathValue(wxFileName(wxString::FromStdString(path)));
        });
        return;
    case kTypeSprite:
        // A sprite without a path clears the field instead of storing an empty sprite.
        WriteFrame([&sprite](const TDataLink& bound) {
            (sprite.IsPathEmpty()
                 ? TEditCommand::ClearValue(bound.object, bound.field)
                 : TEditCommand::SetValue(bound.object, bound.field, TCommandValue::Sprite(sprite)))
                .Run();
        });
        return;
    case kTypeLink:
        ApplySpriteLink(sprite);
        return;
    case kTypeRecordList: {
        const TRecordList* records = nullptr;
        link->object.GetRecordListRef(link->field, records);
        // The list may have become shorter since the element was set, so the index is checked
        // again before the write.
        if (records == nullptr || element < 0 || size_t(element) >= records->size()) return;
        // Works on a copy of the record, so its other parts are written back unchanged along with
        // the new sound.
        TTextRecord record = (*records)[size_t(element)];
        record.sound = TUtf8String::FromCStr(path.c_str());
        WriteFrame([&](const TDataLink& bound) {
            TEditCommand::SetElement(bound.object, bound.field, TCommandValue::Record(record), element).Run();
        });
        return;
    }
    default:
        return;
    }
}

// The first choice creates the sprite object and sets its sprite as one
// undo group; later choices set the sprite; clearing deletes the sprite
// object, but only one the bound object owns: another object's sprite that
// the field merely links to stays for its owner.
void TesPathCtrl::ApplySpriteLink(const TSprite& sprite) {
    WriteFrame([&](const TDataLink& bound) {
        const TTesObjRef linked = bound.object.GetLink(bound.field);
        const wxString field = GetFieldName(bound.field);
        if (sprite.IsPathEmpty()) {
            if (linked.IsEmpty()) return;
            // The parent decides what clearing means: a sprite under the bound object is deleted,
            // while any other is just unlinked.
            if (linked.GetParent() != bound.object) {
                bound.SetLinkValue(TTesObjRef());
                return;
            }
            TEditCommand::DeleteObject(linked).Run();
            return;
        }
        if (!linked.IsEmpty()) {
            TEditCommand::SetValue(linked, xn::SpriteSprite, TCommandValue::Sprite(sprite)).Run();
            return;
        }
        TTessarline* root = bound.object.GetRoot();
        // Names the object in the undo text by its translated table name and its own name in
        // quotes.
        const wxString description = wxString::FromStdString(tr(root->GetTableNameWx(bound.object.GetRef().tableIndex).ToUtf8())) +
                                     L" \"" + bound.object.GetName().ToWx() + L"\"";
        const wxString caption =
            wxString::Format(wxString::FromStdString(tr("CmdSetSprite%s%s")).wc_str(),
                             (wxString::FromStdString(tr("#V")) + field).wc_str(), description.wc_str());
        // The step reads as the sprite's creation when the field's row gives it no name.
        const CommandGroup named(caption);
        const TTesObjRef created =
            TEditCommand::CreateObject(eSprites, bound.object, bound.field).RunForObject();
        // Without a new object there is nothing to hold the sprite, so the failure is logged and
        // the value is not set.
        if (created.IsEmpty()) {
            if (GetLogLevel() >= 0)
                Log(0, L"Could not create sprite object. Parent: '%ls', Field: V%ls",
                    bound.object.IdText().wc_str(), field.wc_str());
            return;
        }
        // The new sprite is watched before its value is set, so that later changes to it reach
        // this field.
        spriteLink->SetWatching(true);
        spriteLink->SetObject(created, -1);
        TEditCommand::SetValue(created, xn::SpriteSprite, TCommandValue::Sprite(sprite)).Run();
    });
}

void TesPathCtrl::Changed() {
    for (const auto& listener : changeListeners)
        listener(0);
}

// Brings the chosen file into the form the project stores: with the working directory /proj, the
// file /proj/gfx/a.png becomes gfx/a.png. A path the project check refuses leaves the field as it
// was.
void TesPathCtrl::ChoosePath(const std::string& chosen) {
    wxString relative = wxString::FromStdString(chosen);
    NormalizePath(relative);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative)) return;
    path = relative.ToUtf8();
    TSprite sprite;
    sprite.SetPath(TUtf8String::FromCStr(path.c_str()));
    // A sprite link keeps where its sprite was placed; a sprite field starts
    // at the origin.
    if (FieldType() == kTypeLink && !spriteCache.IsPathEmpty()) sprite.SetPosition(spriteCache.GetPosition());
    // Without this flag the choice stays in the control until ApplyToData is called; the listeners
    // are told either way.
    if (flags & kWriteOnChange) Apply(sprite);
    Changed();
    UpdatePath();
}

// With Ctrl held, sprite and sprite link fields open the graphic dialog, which can change more
// than the path. Otherwise the file dialog opens with the filter for the current kind.
void TesPathCtrl::OnPathctrlBrowseClick(bool ctrl) {
    const int32_t type = FieldType();
    if (ctrl && (type == kTypeSprite || type == kTypeLink)) {
        GraphicDialog* dialog = NewGraphicDialog();
        BaseContainer* rootContainer = GetBaseContainer();
        if (dialog == nullptr || rootContainer == nullptr) {
            // Either of the two may be missing here; deleting a null dialog does nothing.
            delete dialog;
            return;
        }
        dialog->SetTarget(GetObject(), link->field, false);
        dialog->ShowModal(rootContainer, [this, dialog](char ok) {
            if (!ok) return;
            const TSprite sprite = dialog->GetSprite();
            // OK on an unchanged sprite ends here, before the write and before the listeners are
            // told.
            if (SameAsStored(sprite, spriteCache)) return;
            path = sprite.PathRef().c_str();
            if (flags & kWriteOnChange) Apply(sprite);
            Changed();
            UpdatePath();
        });
        return;
    }
    if (type != kTypePath && type != kTypeSprite && type != kTypeLink && type != kTypeRecordList) return;
    const wxString current = wxString::FromStdString(path);
    const wxString folder = GetPathDirectory(current);
    std::string startFolder;
    std::string startName;
    // With "sounds/a.ogg" the dialog starts in the sounds folder under the working directory with
    // a.ogg filled in. A path without a folder passes no start folder or name.
    if (!folder.IsEmpty()) {
        startFolder = (GetCwd() + L"/" + folder).ToUtf8();
        startName = NameOf(path);
    }
    TFileDialog dialog(false, std::string(), KindFilter(kind), startFolder, startName);
    if (!dialog.Show()) return;
    ChoosePath(dialog.path);
}

// Empties path before Apply, because path and record fields are written from it. For sprite and
// link fields the empty sprite is what makes Apply clear the field, or delete or unlink the sprite
// object.
void TesPathCtrl::Clear() {
    const int32_t type = FieldType();
    if (type == kTypeSprite || type == kTypeLink) spriteCache.Clear();
    if (type == kTypePath || type == kTypeRecordList || type == kTypeSprite || type == kTypeLink) path.clear();
    if (flags & kWriteOnChange) Apply(TSprite());
    Changed();
    UpdatePath();
}

bool TesPathCtrl::CanClear() const { return enabledWanted && !text->GetText().empty(); }

// A video can be opened whenever a file is shown. A sound has to wait until previewPath is empty,
// so a second preview cannot start over a running one.
bool TesPathCtrl::CanPlay() {
    if (text->GetText().empty()) return false;
    return kind == kVideoKind || NameOf(previewPath).empty();
}

// Also notices the end of a preview: once the sound no longer plays, previewPath is cleared, and
// that enables the play button again. CanPlay depends on this check being made regularly.
bool TesPathCtrl::CanStop() {
    if (NameOf(previewPath).empty()) return false;
    TSoundFFMPEG* sound = GetSoundSystem();
    if (sound == nullptr || !sound->IsSoundPlayingByPath(wxString::FromStdString(previewPath))) previewPath.clear();
    return !NameOf(previewPath).empty();
}

void TesPathCtrl::OnPlayClick() {
    if (path.empty()) return;
    if (kind == kVideoKind) {
        if (BaseContainer* rootContainer = GetBaseContainer()) OpenVideoPreview(path, rootContainer);
        return;
    }
    if (kind != kSoundKind) return;
    TSoundFFMPEG* sound = PreviewSound();
    if (sound == nullptr) return;
    sound->Update();
    // Marks the preview as running before it starts; a failed start below takes the mark back.
    previewPath = path;
    const TTesObjRef object = GetObject();
    const int32_t volume = previewFirst >= 0 ? object.GetInt(previewFirst) : 0;
    const int32_t balance = previewSecond >= 0 ? object.GetInt(previewSecond) : 0;
    const wxString shown = wxString::FromStdString(previewPath);
    // A file that does not decode still gets a sound id: only a sound that
    // plays counts.
    const int32_t id = sound->PlaySound(shown, TTesObjRef(), float(volume), balance, false, kSoundEffect, 0, 0);
    // Clearing previewPath after a failure makes play available again at once.
    if (id < 0 || !sound->IsSoundPlaying(id)) {
        previewPath.clear();
        ShowEditorMessage(tr("#MsgSoundNotPlayed") + " " + path, tr("#TitlePreviewFailed"));
    }
}

// Leaves previewPath set. The next CanStop finds that the sound is silent and clears it.
void TesPathCtrl::StopPreview() {
    if (kind != kSoundKind || previewPath.empty()) return;
    if (TSoundFFMPEG* sound = GetSoundSystem()) sound->StopSoundByPath(wxString::FromStdString(previewPath));
}

void TesPathCtrl::ShowWaveformPreview() {
    BaseContainer* rootContainer = GetBaseContainer();
    if (path.empty() || rootContainer == nullptr) return;
    auto* dialog = new DlgWaveformPreview(path, rootContainer);
    // A dialog without audio has not been shown yet, so it is deleted here. Once shown, this
    // method no longer deletes it.
    if (!dialog->HasAudio()) {
        delete dialog;
        ShowEditorMessage(tr("#MsgSoundNotLoaded") + " " + path, tr("#TitlePreviewFailed"));
        return;
    }
    dialog->Show(rootContainer);
}

std::string TesPathCtrl::FileArgument() const { return (GetCwd() + L"/").ToUtf8() + path; }

// Gives the folder with a slash at its end: "gfx/a.png" becomes gfx/ under the working directory,
// and a bare file name gives the working directory itself.
std::string TesPathCtrl::FolderArgument() const {
    wxString normalized = wxString::FromStdString(path);
    NormalizePath(normalized);
    wxString folder = GetPathDirectory(normalized);
    if (!folder.IsEmpty() && !folder.EndsWith(L"/")) folder += L"/";
    return (GetCwd() + L"/" + folder).ToUtf8();
}

void TesPathCtrl::OpenFile() const { OpenWithDesktop(FileArgument()); }

void TesPathCtrl::OpenFolder() const { OpenWithDesktop(FolderArgument()); }

void TesPathCtrl::ShowContextMenu(int32_t x, int32_t y) {
    // Built at the first use and then reused. The handlers read path when an item is clicked, so
    // the menu stays right after the path changes.
    if (contextMenu == nullptr) {
        contextMenu = new Menu("", "", 0);
        const int32_t file = contextMenu->Add(tr("#OpenFile"), "");
        const int32_t folder = contextMenu->Add(tr("#OpenFolder"), "");
        contextMenu->Handlers(file).push_back([this] { OpenFile(); });
        contextMenu->Handlers(folder).push_back([this] { OpenFolder(); });
        AddChild(contextMenu);
    }
    contextMenu->SetRect({float(x), float(y), 1, 1});
    // The menu opens by being sent a left press, as if its one-pixel rectangle had been clicked.
    Event open(kEventLeftDown, this);
    contextMenu->ProcessEvent(&open);
}

// The linked sprite object changed (an undo, another field): refresh when
// its path is no longer the one shown.
bool TesPathCtrl::SpriteLinkChanged(Event* event) {
    if (event->type != kEventTesLink) return false;
    auto* notice = static_cast<TesLinkEvent*>(event);
    // Notices from the field's own link are not handled here; they go on to the base class.
    if (notice->link != spriteLink) return false;
    const TTesObjRef sprite = spriteLink->object;
    // An empty object means the linked sprite is gone, which needs a refresh as much as a new path
    // does.
    if (sprite.IsEmpty() || sprite.GetSprite(xn::SpriteSprite).GetPath() != spriteCache.GetPath()) UpdateFromData();
    return true;
}

// The path shows over the name only: the buttons have tooltips of their own.
void TesPathCtrl::TrackTooltip(Event* event) {
    if (event->type == kEventLeave) {
        TooltipHolder::HandleEvent(event);
        return;
    }
    // Other events, such as keys, carry no pointer position to test against the name box.
    if (!event->IsPointerEvent() && event->type != kEventEnter) return;
    const UiRect box = text->GetRect();
    const float px = float(event->x);
    const float py = float(event->y);
    // The right and bottom edges are excluded: a box at 40 with a width of 100 covers 40 up to,
    // but not including, 140.
    const bool overName = px >= box.x && px < box.x + box.width && py >= box.y && py < box.y + box.height;
    // Tells the tooltip holder that the pointer entered or left, so the name box acts as the whole
    // tooltip area although the control is larger.
    Event hover(overName ? kEventEnter : kEventLeave, this);
    TooltipHolder::HandleEvent(&hover);
    if (overName) TooltipHolder::HandleEvent(event);
}

bool TesPathCtrl::HandleEvent(Event* event) {
    TrackTooltip(event);
    switch (event->type) {
    case kEventTesLink:
        // A notice from the sprite link ends here; other link notices go on to the base class.
        if (SpriteLinkChanged(event)) return true;
        break;
    case kEventRightUp:
        ShowContextMenu(event->x, event->y);
        return true;
    case kEventDragOver:
        // Files may be dropped here.
        event->amount = 3;
        break;
    case kEventDrop:
        // A dropped file takes the same way as one from the file dialog, with the same path check.
        ChoosePath(event->payload.ToUtf8());
        break;
    default:
        break;
    }
    return TesPanelCtrlBase::HandleEvent(event);
}

// The field always takes events (menu, drop) and its browse button always
// works; the enabled wish only governs the clear button.
void TesPathCtrl::Draw() {
    BeforeDraw();
    // Repeated at every draw, so a disabled state set elsewhere lasts no longer than until the
    // next one.
    Component::SetEnabled(true);
    Container::Draw();
    Tick();
}
