/*
 * Lets the author pick one picture file and hands it back as a sprite value, and registers the
 * factories that make the graphic, sequence and animation dialogs. Browse and the path box both
 * end in ChooseFile, which checks a path before it touches `picture`; an accepted or cleared path
 * then goes through UpdatePreview, which rereads the file's size and refreshes the canvas.
 * Position and pause have no controls here: SetSprite sets them aside and GetSprite puts them
 * back. In use as a frame dialog, SetShowPicture must come before SetFrame, which applies that
 * flag while it binds the sound and action rows.
 */
#include "application_dialogs/DlgLoadGraphic.h"

#include "application_dialogs/DlgAnimationStudio.h"
#include "application_dialogs/DlgLoadSequence.h"
#include "canvas/CanvasZoomTools.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/EventLabelCtrl.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "filedialog/FileDialog.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesSpinCtrl.h"
#include "window/Toolbar.h"

namespace {

constexpr float kGraphicWidth = 700;
constexpr float kGraphicHeight = 560;
// A frame's sound: its volume in dB, its balance from left to right.
constexpr int32_t kMinVolume = -100, kMaxVolume = 0;
constexpr int32_t kMinBalance = -100, kMaxBalance = 100;

// The picture's pixel size from its file's header; 0 × 0 when the file
// cannot be read, so that a new path never carries an old picture's size.
void ReadPictureSize(TSprite& picture) {
    if (picture.IsPathEmpty()) {
        picture.SetSize(0, 0);
        return;
    }
    // The reader gets a sprite that holds nothing but the path, so the position and other values
    // of `picture` take no part in the read.
    TSprite source;
    source.SetPath(picture.PathRef());
    TPictureIO file(source, false);
    if (!file.ReadSize()) {
        picture.SetSize(0, 0);
        return;
    }
    picture.SetSize(file.GetWidth(), file.GetHeight());
}

} // namespace

DlgLoadGraphic::DlgLoadGraphic() : AnimationFrameDialog(tr("LoadGraphicTitle")) {
    CreateControls();
    SetRectScaled(0, 0, kGraphicWidth, kGraphicHeight);
}

void DlgLoadGraphic::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    // The canvas is made before the bar that stands above it, because the zoom tools are tied to
    // the canvas as they are added.
    canvas = new TToolBox();
    zoomBar = new Toolbar(false, "toolbar");
    zoomLabel = AddCanvasZoomTools(*zoomBar, *canvas).label;
    zoomBar->EnableLayout();
    column->Add(zoomBar, -1, 0);
    column->Add(canvas, -1, 0);

    auto* pathRow = new AlignSizer(0);
    column->AddSizer(pathRow, -1, 0);
    pathBox = new TextBox;
    pathBox->SetSingleLine(true);
    pathBox->commitListeners.push_back([this] { TakeTypedPath(); });
    browseButton = new Bitmap(AnimationToolImage("toolbar/open.png", ""), "");
    browseButton->SetTooltip(tr("BrowsePath"));
    browseButton->clickHandlers.push_back([this] { OnBrowseClick(); });
    clearButton = new Bitmap(AnimationToolImage("toolbar/clear", ""), "");
    clearButton->SetTooltip(tr("ClearPath"));
    clearButton->clickHandlers.push_back([this] { OnClearPathClick(); });
    pathRow->Add(pathBox, -1, 0);
    pathRow->Add(browseButton, -1, 0);
    pathRow->Add(clearButton, -1, 0);

    CreateFrameRows(*column);

    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    cancelButton = new Button(tr("Cancel"));
    // OK first commits text still standing in the box, and a refused path keeps the dialog open
    // with the old path back in the box.
    okButton->clickHandlers.push_back([this] {
        if (TakeTypedPath()) Close(1);
    });
    cancelButton->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
}

// Label left, control right; hidden until SetFrame binds them.
void DlgLoadGraphic::CreateFrameRows(AlignSizer& column) {
    auto* grid = new GridSizer;
    column.AddSizer(grid, -1, 0);
    soundField = new TesPathCtrl(1);
    soundField->SetFieldId(xn::AnimationFrameSound);
    // The sound control is given the same two field ids that the volume and balance spinners below
    // edit, so all three refer to the same values of one frame.
    soundField->SetVolumeBalanceFields(xn::AnimationFrameSoundVolume, xn::AnimationFrameSoundBalance);
    volumeSpin = new TesSpinCtrl(kMinVolume, kMaxVolume, 0);
    volumeSpin->SetFieldId(xn::AnimationFrameSoundVolume);
    balanceSpin = new TesSpinCtrl(kMinBalance, kMaxBalance, 0);
    balanceSpin->SetFieldId(xn::AnimationFrameSoundBalance);
    actionField = new TesActionLinkCtrl;
    actionField->SetFieldId(xn::AnimationFrameAction);
    actionField->description = wxString::FromStdString(tr("#AnimationFrameActionDesc")).wc_str();
    // Labels and controls are paired by index: row 2 gets the "Balance" label in column 0 and
    // balanceSpin in column 1. A change of order must be made in both arrays, and index 3 must
    // stay the action row for the tooltip set below.
    const char* keys[4] = {"AnimationFrameSound", "Volume", "Balance", "AnimationFrameAction"};
    Component* controls[4] = {soundField, volumeSpin, balanceSpin, actionField};
    for (int32_t row = 0; row < 4; ++row) {
        frameLabels[row] = new Label(tr(keys[row]));
        grid->AddAt(frameLabels[row], row, 0);
        grid->AddAt(controls[row], row, 1);
    }
    frameLabels[3]->SetTooltip(tr("AnimationFrameActionTip"));
    for (Component* part : FrameRowParts())
        part->SetVisible(false);
}

// CreateFrameRows hides this list and SetFrame shows it, so a part left out here would stay
// visible without a frame.
std::vector<Component*> DlgLoadGraphic::FrameRowParts() const {
    return {frameLabels[0], frameLabels[1], frameLabels[2], frameLabels[3],
            soundField,     volumeSpin,     balanceSpin,    actionField};
}

void DlgLoadGraphic::SetObject(const TTesObjRef& object, int32_t fieldId) {
    TSprite start;
    // The type is asked for only with a real field id and object; otherwise -1 stands in and the
    // start sprite stays empty.
    const int32_t type = fieldId == -1 || object.IsEmpty() ? -1 : object.GetFieldType(fieldId);
    if (type == kTypeSprite) {
        start = object.GetSprite(fieldId);
    } else if (type == kTypeLink) {
        const TTesObjRef linked = object.GetLink(fieldId);
        if (!linked.IsEmpty()) start = linked.GetSprite(xn::SpriteSprite);
    }
    SetSprite(start);
}

void DlgLoadGraphic::SetTarget(const TTesObjRef& object, int32_t fieldId, bool) {
    SetObject(object, fieldId);
}

// A sprite without a path leaves the current picture, the kept position and pause and the view as
// they are; just the box and the preview are refreshed from `picture`. From a sprite with a path,
// `picture` takes the path alone.
void DlgLoadGraphic::SetSprite(const TSprite& sprite) {
    if (!sprite.IsPathEmpty()) {
        keptPosition = sprite.GetPosition();
        keptPause = sprite.GetPause();
        picture.SetPath(sprite.PathRef());
        ResetView();
    }
    pathBox->SetText(picture.PathRef().c_str());
    UpdatePreview();
}

void DlgLoadGraphic::ResetView() {
    canvas->SetView(0, 0, 1.0f);
}

void DlgLoadGraphic::UpdatePreview() {
    ReadPictureSize(picture);
    // The canvas gets a fresh sprite with just the path, so the position the dialog keeps for its
    // opener does not reach the preview.
    TSprite shown;
    shown.SetPath(picture.PathRef());
    canvas->SetPicture(shown, 0);
}

// Splits the box's text for the chooser: "images/door.png" gives the working directory plus
// "/images" as the folder and "door.png" as the name. Empty text leaves both empty.
void DlgLoadGraphic::StartOf(const std::string& pathText, std::string& folder, std::string& name) {
    folder.clear();
    name.clear();
    if (pathText.empty()) return;
    const wxString path = NormalizePathCopy(wxString::FromStdString(pathText));
    folder = (GetCwd() + L"/" + GetPathDirectory(path)).ToUtf8();
    const std::string normal = path.ToUtf8();
    const size_t slash = normal.rfind('/');
    name = slash == std::string::npos ? normal : normal.substr(slash + 1);
}

void DlgLoadGraphic::OnBrowseClick() {
    std::string folder;
    std::string name;
    StartOf(pathBox->GetText(), folder, name);
    TFileDialog chooser(false, std::string(), tr("ImageFileWildcard"), folder, name);
    if (!chooser.Show()) return;
    ChooseFile(wxString::FromStdString(chooser.path));
}

bool DlgLoadGraphic::ChooseFile(const wxString& chosen) {
    // With /proj as working directory, "images/../door.png" becomes /proj/images/../door.png, then
    // /proj/door.png and at last "door.png", which is what the box and the sprite receive.
    wxString relative = NormalizePathCopy(chosen);
    // A typed path is taken against the working directory, and its ".."
    // parts resolved first, so that none leads out of the project unseen.
    wxFileName::MakeAbsolute(relative);
    relative = PathCollapseDots(relative);
    wxFileName::MakeRelativeToCwd(relative);
    // The check stands before the first change to a member, so a refusal leaves box, picture and
    // view untouched.
    if (!CheckProjectRelativePath(relative)) return false;
    pathBox->SetText(relative.ToUtf8());
    // Clearing drops whatever else the old picture's value held before the new path goes in; the
    // kept position is then set again.
    picture.Clear();
    picture.SetPath(TUtf8String::FromCStr(relative.ToUtf8().c_str()));
    picture.SetPosition(keptPosition);
    ResetView();
    UpdatePreview();
    return true;
}

bool DlgLoadGraphic::TakeTypedPath() {
    const std::string typed = pathBox->GetText();
    // Unchanged text counts as accepted without a new check and without resetting the zoom. After
    // ChooseFile the box and the picture hold the same path, so a following OK passes here at
    // once.
    if (typed == picture.PathRef().c_str()) return true;
    if (typed.empty()) {
        OnClearPathClick();
        return true;
    }
    if (ChooseFile(wxString::FromStdString(typed))) return true;
    pathBox->SetText(picture.PathRef().c_str());
    return false;
}

// Only the path goes: keptPosition and keptPause stay, and a picture chosen afterwards gets them
// again. UpdatePreview sets the size to 0 × 0 for the empty path.
void DlgLoadGraphic::OnClearPathClick() {
    pathBox->SetText(std::string());
    picture.SetPath(TUtf8String());
    ResetView();
    UpdatePreview();
}

TSprite DlgLoadGraphic::GetSprite() const {
    TSprite result = picture;
    // A copy of a sprite value leaves its size behind.
    result.SetSize(picture.GetWidth(), picture.GetHeight());
    result.SetPosition(keptPosition);
    // Stays -1 when no sprite with a path was ever given to the dialog.
    result.SetPause(keptPause);
    return result;
}

void DlgLoadGraphic::SetFrame(const TTesObjRef& frame) {
    if (frame.IsEmpty()) return;
    propertyFrame = frame;
    // -1 is passed in place of a field id; each control was given its own in CreateFrameRows.
    soundField->SetObject(frame, -1);
    volumeSpin->SetObject(frame, -1);
    balanceSpin->SetObject(frame, -1);
    actionField->SetObject(frame, -1);
    canvas->SetVisible(showPicture);
    pathBox->SetVisible(showPicture);
    browseButton->SetVisible(showPicture);
    clearButton->SetVisible(showPicture);
    for (Component* part : FrameRowParts())
        part->SetVisible(true);
    SetNeedsLayout();
}

// Each factory call makes a new dialog, so no path or kept position carries over from an earlier
// opening. The graphic dialog serves both registrations.
void RegisterApplicationDialogs() {
    SetGraphicDialogFactory([] { return new DlgLoadGraphic; });
    SetAnimationDialogFactories({[] { return new DlgLoadGraphic; }, [] { return new DlgLoadSequence; },
                                 [] { return new DlgAnimationStudio; }});
}
