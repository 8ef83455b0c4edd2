/*
 * Builds one outfit's panel as a grid of fixed rows and keeps it in step with the outfit shown.
 * Most controls are bound to a field through RegisterControl. Lighting and light position use
 * plain buttons and boxes instead, because what they show is derived from stored values:
 * UpdateControls works it out, and WriteLighting and WriteLightPosition turn a choice back into
 * commands. The constructor creates the controls first, then registers them, then attaches the
 * handlers. Both writers act on the outfit that GetObject returns at the moment of the choice and
 * do nothing when it is empty.
 */
#include "panels/EditorOutfitProperties.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/SchemaQueries.h"
#include "fieldcontrols/TesColorCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "lua/ObjectReferences.h"
#include "panels/PanelRows.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "window/ComboBox.h"
#include "window/TesCheckBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kModelKind = 3;
constexpr int32_t kWhite = 0xFFFFFF;

// Indexed by Lighting, like kLightingCaptions and lightingButtons, so the order has to stay that
// of the enum.
constexpr const char* kLightingKeys[] = {"OutfitLightingNone", "OutfitLightingRealistic", "OutfitLightingCartoon"};
// The translated caption is used as a format string whose one argument is the outfit's name, so a
// translation has to keep the %s.
constexpr const char* kLightingCaptions[] = {"CmdLightingNoneSelected%s", "CmdLightingRealisticSelected%s",
                                             "CmdLightingCartoonSelected%s"};
// A key's index is also its button's choiceValue, bound to OutfitModelShadow; reordering the keys
// would put other captions on stored numbers.
constexpr const char* kShadowKeys[] = {"OutfitShadowNone", "OutfitShadowBlob", "OutfitShadowProjected"};
// One row for each axis in the order x, y, z, as in kAxisFields; within a row the captions follow
// kAxisValues from -1.0 to 1.0.
constexpr const char* kAxisKeys[3][3] = {{"OutfitLightPosLeft", "OutfitLightPosMiddle", "OutfitLightPosRight"},
                                         {"OutfitLightPosDown", "OutfitLightPosMiddle", "OutfitLightPosUp"},
                                         {"OutfitLightPosBack", "OutfitLightPosMiddle", "OutfitLightPosFront"}};
constexpr int32_t kAxisFields[] = {xn::OutfitLightPosX, xn::OutfitLightPosY, xn::OutfitLightPosZ};
// Each box has "-" as item 0, so item n stands for kAxisValues[n - 1]: item 3 of the y box is
// OutfitLightPosUp and writes 1.0.
constexpr float kAxisValues[] = {-1.0f, 0.0f, 1.0f};

// Only builds the command, for a value of whichever type; the caller has to call Run on the
// result.
TEditCommand SetValueText(int32_t field, const TCommandValue& value, const TTesObjRef& object) {
    return TEditCommand::SetValue(object, field, value);
}

// Item 1 for -1.0, 2 for 0.0, 3 for 1.0, else "-" (exact comparison).
int32_t AxisItem(float value) {
    if (value == -1.0f) return 1;
    if (value == 0.0f) return 2;
    if (value == 1.0f) return 3;
    // A value such as 0.5 ends here. The box then shows "-", and because WriteLightPosition
    // ignores item 0, the stored value is kept until one of the three positions is chosen.
    return 0;
}

} // namespace

EditorOutfitProperties::EditorOutfitProperties() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer;
    column->AddSizer(grid);
    randomMin = AddPanelRow(*grid, 0, "OutfitRandomMinTime", new TesSpinCtrl(0, 60000, 0));
    randomMax = AddPanelRow(*grid, 1, "OutfitRandomMaxTime", new TesSpinCtrl(0, 60000, 0));
    speed = AddPanelRow(*grid, 2, "OutfitCharacterSpeed", new TesSpinCtrl(0, 10000, 0));
    slideWalk = AddPanelRow(*grid, 3, nullptr, new TesCheckBox(tr("OutfitSlideWalkAnimation")));
    model = AddPanelRow(*grid, 4, "OutfitModel", new TesPathCtrl(0));
    // Fills rows 5 to 18, so the bone files go on at 19. It has to run before the registrations
    // below, which pass on the controls it creates.
    AddModelRows(*grid);
    boneFiles = AddPanelRow(*grid, 19, "#OutfitBoneFiles", new TesPathsCtrl);
    model->SetKind(kModelKind);
    RegisterControl(randomMin, xn::OutfitRandomMinTime);
    RegisterControl(randomMax, xn::OutfitRandomMaxTime);
    RegisterControl(speed, xn::OutfitCharacterSpeed);
    RegisterControl(slideWalk, xn::OutfitSlideWalkAnimation);
    RegisterControl(model, xn::OutfitModel);
    RegisterControl(scale, xn::OutfitModelScaleFactor);
    RegisterControl(cameraHeight, xn::OutfitCameraHeight);
    RegisterControl(cameraAngle, xn::OutfitCameraAngle);
    RegisterControl(toonNuances, xn::OutfitModelToonNuances);
    RegisterControl(lightColor, xn::OutfitLightColor);
    RegisterControl(ambientColor, xn::OutfitAmbientLightColor);
    RegisterControl(ambientOcclusion, xn::OutfitModelAmbientOcclusion);
    // The three buttons share one field and are told apart by their choiceValue.
    for (TesRadioButton* button : shadowButtons) RegisterControl(button, xn::OutfitModelShadow);
    RegisterControl(shadowVisibility, xn::OutfitModelShadowVisibility);
    RegisterControl(outline, xn::OutfitModelShowOutline);
    RegisterControl(outlineWidth, xn::OutfitModelOutlineWidth);
    RegisterControl(outlineColor, xn::OutfitModelOutlineColor);
    RegisterControl(boneFiles, xn::OutfitModelFiles);
    RegisterControl(turnSpeed, xn::OutfitModelTurnSpeed);
    model->SetAfterWrite([this](const TTesObjRef& outfit) { StoreModelTextures(outfit); });
    // The index is captured by value because the handler outlives the loop. The handler ignores
    // its bool argument and goes by the index alone.
    for (size_t i = 0; i < lightingButtons.size(); ++i)
        lightingButtons[i]->selectHandlers.push_back([this, i](bool) { WriteLighting(Lighting(i)); });
    for (int32_t axis = 0; axis < 3; ++axis)
        lightPositions[size_t(axis)]->selectionHandlers.push_back([this, axis](int32_t) { WriteLightPosition(axis); });
}

void EditorOutfitProperties::AddModelRows(GridSizer& grid) {
    // Records the caption in modelLabels so that ShowModelRows can hide it along with its control,
    // and returns the control with its own type so that it can be stored in a typed field.
    const auto labelled = [&](int32_t row, const char* key, auto* control) {
        auto* label = new Label(tr(key));
        modelLabels.push_back(label);
        grid.AddAt(label, row, 0, kPanelGridCell);
        grid.AddAt(control, row, 1, kPanelGridCell);
        return control;
    };
    scale = labelled(5, "OutfitScaleFactor", new TesSpinCtrl(0, 200, 0));
    cameraHeight = labelled(6, "OutfitCameraHeight", new TesSpinCtrl(-100, 100, 0));
    cameraAngle = labelled(7, "OutfitCameraAngle", new TesSpinCtrl(-90, 90, 0));
    AddLightingRows(grid);
    AddShadowRows(grid);
    outline = AddPanelRow(grid, 15, nullptr, new TesCheckBox(tr("OutfitShowOutline")));
    outlineWidth = labelled(16, "OutfitOutlineWidth", new TesSpinCtrl(0, 100, 50));
    outlineColor = labelled(17, "OutfitOutlineColor", new TesColorCtrl);
    turnSpeed = labelled(18, "OutfitModelTurnSpeed", new TesSpinCtrl(1, 10000, 100));
}

void EditorOutfitProperties::AddLightingRows(GridSizer& grid) {
    const auto caption = [&](int32_t row, const char* key) {
        auto* label = new Label(tr(key));
        modelLabels.push_back(label);
        grid.AddAt(label, row, 0, kPanelGridCell);
    };
    caption(8, "OutfitLighting");
    auto* lighting = new AlignSizer(0);
    grid.AddSizerAt(lighting, 8, 1, kPanelGridCell);
    for (size_t i = 0; i < lightingButtons.size(); ++i) {
        lightingButtons[i] = new RadioButton(tr(kLightingKeys[i]));
        lighting->Add(lightingButtons[i]);
    }
    lightingButtons[kLightingNone]->SetSelected(true);
    // This label stands inside the lighting row and is not put in modelLabels, so ShowModelRows
    // names it separately.
    toonNuancesLabel = new Label(tr("OutfitToonNuances"));
    lighting->Add(toonNuancesLabel);
    toonNuances = new TesSpinCtrl(0, 30, 1);
    lighting->Add(toonNuances);
    caption(9, "OutfitLightColor");
    lightColor = new TesColorCtrl;
    grid.AddAt(lightColor, 9, 1, kPanelGridCell);
    caption(10, "OutfitLightPosition");
    auto* positions = new AlignSizer(0);
    grid.AddSizerAt(positions, 10, 1, kPanelGridCell);
    for (size_t axis = 0; axis < lightPositions.size(); ++axis) {
        auto* box = new ComboBox;
        // Has to come first: without it the items would shift by one against AxisItem and
        // kAxisValues.
        box->Append("-");
        for (const char* key : kAxisKeys[axis]) box->Append(tr(key));
        box->SetEnabled(false);
        positions->Add(box);
        lightPositions[axis] = box;
    }
    caption(11, "OutfitAmbientLightColor");
    ambientColor = new TesColorCtrl;
    grid.AddAt(ambientColor, 11, 1, kPanelGridCell);
    caption(12, "OutfitAmbientOcclusion");
    ambientOcclusion = new TesSpinCtrl(0, 100, 50);
    grid.AddAt(ambientOcclusion, 12, 1, kPanelGridCell);
}

void EditorOutfitProperties::AddShadowRows(GridSizer& grid) {
    auto* label = new Label(tr("OutfitShadow"));
    modelLabels.push_back(label);
    grid.AddAt(label, 13, 0, kPanelGridCell);
    auto* shadows = new AlignSizer(0);
    grid.AddSizerAt(shadows, 13, 1, kPanelGridCell);
    for (size_t i = 0; i < shadowButtons.size(); ++i) {
        shadowButtons[i] = new TesRadioButton(tr(kShadowKeys[i]));
        shadowButtons[i]->choiceValue = int32_t(i);
        shadows->Add(shadowButtons[i]);
    }
    shadowButtons[0]->SetSelected(true);
    auto* visibilityLabel = new Label(tr("OutfitShadowVisibility"));
    modelLabels.push_back(visibilityLabel);
    grid.AddAt(visibilityLabel, 14, 0, kPanelGridCell);
    shadowVisibility = new TesSpinCtrl(0, 100, 20);
    grid.AddAt(shadowVisibility, 14, 1, kPanelGridCell);
}

// Captions arrive through modelLabels, but controls are listed by hand. A control added to the
// model rows has to be added here too, or it stays visible for an outfit without a model.
void EditorOutfitProperties::ShowModelRows(bool shown) {
    std::vector<Component*> rows = {scale,        cameraHeight, cameraAngle,      toonNuancesLabel, toonNuances,
                                    lightColor,   ambientColor, ambientOcclusion, shadowVisibility, outline,
                                    outlineWidth, outlineColor, turnSpeed};
    rows.insert(rows.end(), lightingButtons.begin(), lightingButtons.end());
    rows.insert(rows.end(), lightPositions.begin(), lightPositions.end());
    rows.insert(rows.end(), shadowButtons.begin(), shadowButtons.end());
    rows.insert(rows.end(), modelLabels.begin(), modelLabels.end());
    for (Component* row : rows) row->SetVisible(shown);
}

void EditorOutfitProperties::UpdateControls() {
    const TTesObjRef outfit = GetObject();
    // Goes by the path in the model control, not by the outfit's field.
    const bool withModel = !outfit.IsEmpty() && !model->GetPath().empty();
    scale->ApplyEnabled(withModel);
    cameraHeight->ApplyEnabled(withModel);
    cameraAngle->ApplyEnabled(withModel);
    const int32_t light = outfit.GetInt(xn::OutfitLightColor);
    // Clears all three buttons before one is selected below, so that the former choice does not
    // remain beside the new one.
    for (RadioButton* button : lightingButtons) {
        button->SetEnabled(withModel);
        button->SetSelected(false);
    }
    // The mode is not stored as such but follows from two fields. A light colour of 0 means no
    // lighting, whatever the toon flag says; with 0xFFFFFF and the flag set the result is
    // kLightingCartoon, with the flag clear kLightingRealistic.
    const Lighting lighting = light == 0                                         ? kLightingNone
                              : outfit.GetBool(xn::OutfitModelUseToonShading) ? kLightingCartoon
                                                                               : kLightingRealistic;
    lightingButtons[lighting]->SetSelected(true);
    toonNuances->ApplyEnabled(withModel && lighting == kLightingCartoon);
    const bool lit = withModel && lighting != kLightingNone;
    lightColor->ApplyEnabled(lit);
    for (ComboBox* box : lightPositions) box->SetEnabled(lit);
    ambientColor->ApplyEnabled(lit);
    ambientOcclusion->ApplyEnabled(lit);
    for (TesRadioButton* button : shadowButtons) button->ApplyEnabled(withModel);
    // Button 0 is the choice without a shadow, for which a visibility has no use.
    shadowVisibility->ApplyEnabled(withModel && !shadowButtons[0]->IsSelected());
    outline->ApplyEnabled(withModel);
    outlineWidth->ApplyEnabled(withModel && outline->checked);
    outlineColor->ApplyEnabled(withModel && outline->checked);
    ShowModelRows(withModel);
    for (size_t axis = 0; axis < lightPositions.size(); ++axis)
        lightPositions[axis]->SetSelection(AxisItem(outfit.GetFloat(kAxisFields[axis])));
    // Comes after ShowModelRows because showing or hiding rows changes the room the panel needs.
    UpdateSize();
    SetNeedsLayout();
}

// Translates a mode into the fields from which UpdateControls derives it again. The two have to
// agree, or the panel would select another button than the one clicked.
void EditorOutfitProperties::WriteLighting(Lighting lighting) {
    const TTesObjRef outfit = GetObject();
    if (outfit.IsEmpty()) return;
    const wxString caption = wxString::Format(wxString::FromStdString(tr(kLightingCaptions[lighting])).wc_str(),
                                              wxString::FromCStr(outfit.GetName().c_str()).wc_str());
    // Lives until the function returns, so the commands of either branch run while the group is
    // open, including those before the early return.
    CommandGroup group(caption);
    if (lighting == kLightingNone) {
        // The colour 0 is what marks lighting as off. The former light colour is not kept, so
        // switching lighting on again starts from white.
        SetValueText(xn::OutfitLightColor, TCommandValue::Int(0), outfit).Run();
        SetValueText(xn::OutfitAmbientLightColor, TCommandValue::Colour(0xFFFFFF), outfit).Run();
        SetValueText(xn::OutfitModelUseToonShading, TCommandValue::Bool(false), outfit).Run();
        return;
    }
    int32_t light = outfit.GetInt(xn::OutfitLightColor);
    // Switching on needs a colour other than 0, or the outfit would still read as unlit. From 0,
    // choosing realistic writes 0xFFFFFF with the toon flag false; from 0x336699, choosing cartoon
    // keeps the colour and sets the flag.
    if (light == 0) light = kWhite;
    SetValueText(xn::OutfitLightColor, TCommandValue::Colour(light), outfit).Run();
    SetValueText(xn::OutfitModelUseToonShading, TCommandValue::Bool(lighting == kLightingCartoon), outfit)
        .Run();
}

void EditorOutfitProperties::WriteLightPosition(int32_t axis) {
    const TTesObjRef outfit = GetObject();
    const int32_t item = lightPositions[size_t(axis)]->GetSelection();
    // Item 0 has no value to write, and the upper bound keeps item - 1 within the three entries of
    // kAxisValues.
    if (outfit.IsEmpty() || item < 1 || item > 3) return;
    SetValueText(kAxisFields[axis], TCommandValue::Float(kAxisValues[item - 1]), outfit).Run();
}

// Works on the outfit passed in, the one whose path was written, and reads the path back from its
// field, so it relies on that write having been done already.
void EditorOutfitProperties::StoreModelTextures(const TTesObjRef& outfit) {
    const wxString path = outfit.GetPathWx(xn::OutfitModel);
    // An empty path skips the cache; it and a model that fails to load both give null here and
    // leave the stored texture list untouched.
    T3DModel* loaded = path.IsEmpty() ? nullptr : T3DModelCache::Get().GetOrLoad(path, outfit, true);
    // No model, no textures: the control's write closes the step.
    if (loaded == nullptr) return;
    const std::vector<TPathString> textures = loaded->FindModelTextures();
    // Quoted one by one: a texture's file name may hold a quote.
    const TCommandValue list = TCommandValue::ListOf(
        textures, [](const TPathString& p) { return TCommandValue::Text(p.ToWxPath()); });
    SetValueText(xn::OutfitModelTextures, list, outfit).Run();
}
