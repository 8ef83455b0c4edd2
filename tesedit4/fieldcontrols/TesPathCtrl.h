#pragma once

// The single-path field: the chosen file's name in a text box and the
// buttons around it: play and stop (sounds and videos), browse (the
// desktop's chooser; with Ctrl held, the graphic dialog of a sprite or
// sprite-link field), clear and the waveform preview; its tooltip is the
// whole path. A file dropped onto the field counts as chosen; a right click
// offers to open the file or its folder with the desktop. A chosen file is
// stored relative to the project's folder as one command (or one undo
// group); a file outside the project, or a project not saved yet, is
// refused with a message and changes nothing. Bound through a panel's
// registration to a path, sprite or sprite-link field, or through
// SetLanguageObject to the sound path of one record of a text-record list.
// UI thread only.

#include "data/store/TSprite.h"
#include "ui/toolkit/Tooltip.h"
#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Bitmap;
class Menu;
class TDataLink;
class TextBox;

class TesPathCtrl : public TesPanelCtrlBase, public TooltipHolder {
public:
    // Kind of file: 0 picture, 1 sound, 2 video, 3 model.
    explicit TesPathCtrl(int32_t kind = 0);
    ~TesPathCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;

    void SetKind(int32_t kind);
    int32_t GetKind() const { return kind; }
    void SetObject(const TTesObjRef& object, int32_t fieldId = -1) override;
    // Binds to a field of any object; for a text-record list the record at
    // the element index is shown and written (index -1: neither).
    void SetLanguageObject(const TTesObjRef& object, int32_t elementIndex, int32_t field);
    // The two int fields of the edited object a sound preview plays with:
    // volume in dB and balance (-1: none, which plays at 0).
    void SetVolumeBalanceFields(int32_t first, int32_t second);
    int32_t PreviewField(int32_t which) const { return which == 0 ? previewFirst : previewSecond; }
    // The field's tooltip is the whole stored path; owners' texts are not
    // shown.
    void SetTooltip(const std::string&) {}

    bool UpdateFromData() override;
    bool ApplyToData() override;

    // The browse button's work without the chooser: the chosen (or
    // dropped) path stored when it lies in the project.
    void ChoosePath(const std::string& chosen);
    // The browse button; ctrl as if a Ctrl key were held.
    void OnPathctrlBrowseClick(bool ctrl);
    void Clear();
    // Play: the sound through the sound system, or the video in a player
    // dialog; stop ends the sound preview.
    void OnPlayClick();
    void StopPreview();
    bool CanPlay();
    bool CanStop();
    bool CanClear() const;
    // The waveform dialog of the sound; none (with a message) for a file
    // that holds no audio.
    void ShowWaveformPreview();
    // The context menu's entries: the file, or its folder, with the desktop.
    void OpenFile() const;
    void OpenFolder() const;
    std::string FileArgument() const;
    std::string FolderArgument() const;

    const std::string& GetPath() const { return path; }
    // Shows the path without telling the listeners or writing it anywhere.
    void SetPath(const std::string& shown);
    // The picture the field holds, as the control last read it.
    const TSprite& GetSprite() const { return spriteCache; }
    TextBox* GetTextBox() const { return text; }
    Bitmap* GetPlayButton() const { return play; }
    Bitmap* GetStopButton() const { return stop; }
    Bitmap* GetBrowseButton() const { return browse; }
    Bitmap* GetClearButton() const { return clear; }
    Bitmap* GetZoomButton() const { return zoom; }
    Menu* GetContextMenu() const { return contextMenu; }

    // Run after every change the author makes through the field.
    std::vector<std::function<void(int32_t)>> changeListeners;

    // The chooser's filter text of a kind.
    static std::string KindFilter(int32_t kind);

private:
    int32_t FieldType() const;
    void BindSpriteLink();
    void UpdatePath();
    void Changed();
    // Writes the shown path (as sprite for sprite and link fields).
    void Apply(const TSprite& sprite);
    void ApplySpriteLink(const TSprite& sprite);
    void ShowContextMenu(int32_t x, int32_t y);
    bool SpriteLinkChanged(Event* event);
    void TrackTooltip(Event* event);

    TextBox* text = nullptr;
    Bitmap* play = nullptr;
    Bitmap* stop = nullptr;
    Bitmap* browse = nullptr;
    Bitmap* clear = nullptr;
    Bitmap* zoom = nullptr;
    Menu* contextMenu = nullptr;
    TDataLink* spriteLink = nullptr; // owned, released through TDataLink::Delete
    TSprite spriteCache;
    std::string path;
    std::string previewPath;
    int32_t kind = 0;
    int32_t element = -1;
    int32_t previewFirst = -1;
    int32_t previewSecond = -1;
};
