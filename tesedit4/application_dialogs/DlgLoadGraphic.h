#pragma once

// The graphic dialog: the picture of a sprite value on a zoomable canvas,
// its project-relative path chosen with the desktop's file chooser or
// cleared. It changes no data; the opener writes GetSprite when it closes
// with 1: the path, the file's width and height, the position and pause
// the dialog was started with, no name and no flags. As the animation
// editor's frame dialog it is bound to a property frame, whose sound it
// edits. RegisterApplicationDialogs hands the path fields and the animation
// editor its factories. UI thread only.

#include "canvas/AnimationDialogs.h"

class Bitmap;
class EventLabelCtrl;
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
    // Takes a path the file chooser gave: refused with the path check's
    // message outside the project, nothing changed then.
    bool ChooseFile(const wxString& chosen);
    void OnBrowseClick();
    void OnClearPathClick();
    void SetShowPicture(bool show);

    void SetTarget(const TTesObjRef& object, int32_t fieldId, bool flag) override;
    TSprite GetSprite() const override;
    void SetPropertyFrame(const TTesObjRef& frame) override;
    void ShowPictureControls(bool show) override { SetShowPicture(show); }
    void LoadSprite(const TSprite& loaded) override { SetSprite(loaded); }

    TextBox* GetPathBox() const { return pathBox; }
    TextBox* GetSoundBox() const { return soundBox; }
    TToolBox* GetCanvas() const { return canvas; }
    Toolbar* GetZoomBar() const { return zoomBar; }
    EventLabelCtrl* GetZoomLabel() const { return zoomLabel; }
    const TTesObjRef& GetPropertyFrame() const { return propertyFrame; }
    // Where the file chooser starts for the path box's text.
    static void StartOf(const std::string& pathText, std::string& folder, std::string& name);

private:
    void CreateControls();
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
    TextBox* soundBox = nullptr;
    TTesObjRef propertyFrame;
};

void RegisterApplicationDialogs();
