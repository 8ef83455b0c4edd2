#pragma once

// The graphic dialog: the picture of a sprite value on a zoomable canvas,
// its project-relative path chosen with the desktop's file chooser, typed
// into its path box or cleared. It changes no data; the opener writes
// GetSprite when it closes with 1: the path, the file's width and height,
// the position and pause the dialog was started with, no name and no
// flags. As the animation editor's frame dialog it shows, below the
// picture, the rows of a property frame (its sound, volume, balance and
// action), which write into that frame as the author changes them.
// RegisterApplicationDialogs hands the path fields and the animation
// editor its factories. UI thread only.

#include "canvas/AnimationDialogs.h"

#include <vector>

class AlignSizer;
class Component;

class Bitmap;
class Button;
class EventLabelCtrl;
class Label;
class TesActionLinkCtrl;
class TesPathCtrl;
class TesSpinCtrl;
class TextBox;
class TToolBox;
class Toolbar;

class DlgLoadGraphic : public AnimationFrameDialog {
public:
    DlgLoadGraphic();

    // Starts on the sprite of a sprite field, or of the sprite object a
    // link field refers to; anything else starts empty.
    void SetObject(const TTesObjRef& object, int32_t fieldId);
    void SetSprite(const TSprite& sprite);
    // Takes a path the file chooser gave, or a typed one against the
    // working directory: refused with the path check's message outside the
    // project, nothing changed then.
    bool ChooseFile(const wxString& chosen);
    // The path box's text, as Return or OK commits it, is a choice like the
    // chooser's: what the box shows is what OK hands back. A refused path
    // puts the picture's path back into the box; false then.
    bool TakeTypedPath();
    void OnBrowseClick();
    void OnClearPathClick();
    // Whether SetFrame keeps the picture part (canvas and path row); no
    // effect of its own.
    void SetShowPicture(bool show) { showPicture = show; }
    // Binds the frame rows to the property frame and shows them, the
    // picture part as SetShowPicture asked; an empty frame changes nothing.
    void SetFrame(const TTesObjRef& frame);

    void SetTarget(const TTesObjRef& object, int32_t fieldId, bool flag) override;
    TSprite GetSprite() const override;
    void SetPropertyFrame(const TTesObjRef& frame) override { SetFrame(frame); }
    void ShowPictureControls(bool show) override { SetShowPicture(show); }
    void LoadSprite(const TSprite& loaded) override { SetSprite(loaded); }

    TextBox* GetPathBox() const { return pathBox; }
    Button* GetOkButton() const { return okButton; }
    Button* GetCancelButton() const { return cancelButton; }
    TesPathCtrl* GetSoundField() const { return soundField; }
    TesSpinCtrl* GetVolumeSpin() const { return volumeSpin; }
    TesSpinCtrl* GetBalanceSpin() const { return balanceSpin; }
    TesActionLinkCtrl* GetActionField() const { return actionField; }
    // The four labels, then the four controls of the frame rows.
    std::vector<Component*> FrameRowParts() const;
    TToolBox* GetCanvas() const { return canvas; }
    Toolbar* GetZoomBar() const { return zoomBar; }
    EventLabelCtrl* GetZoomLabel() const { return zoomLabel; }
    const TTesObjRef& GetPropertyFrame() const { return propertyFrame; }
    // Where the file chooser starts for the path box's text.
    static void StartOf(const std::string& pathText, std::string& folder, std::string& name);

private:
    void CreateControls();
    void CreateFrameRows(AlignSizer& column);
    void UpdatePreview();
    void ResetView();

    TSprite picture;
    wxPoint keptPosition{0, 0};
    int32_t keptPause = -1;
    Toolbar* zoomBar = nullptr;
    EventLabelCtrl* zoomLabel = nullptr;
    TToolBox* canvas = nullptr;
    TextBox* pathBox = nullptr;
    Bitmap* browseButton = nullptr;
    Bitmap* clearButton = nullptr;
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    bool showPicture = true;
    Label* frameLabels[4] = {};
    TesPathCtrl* soundField = nullptr;
    TesSpinCtrl* volumeSpin = nullptr;
    TesSpinCtrl* balanceSpin = nullptr;
    TesActionLinkCtrl* actionField = nullptr;
    TTesObjRef propertyFrame;
};

void RegisterApplicationDialogs();
