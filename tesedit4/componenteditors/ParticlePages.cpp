/*
 * Builds the three pages on which a particle system is edited and copies a system's values into
 * their controls. The controls and their handlers are created once, in BuildParticlePages, and
 * their pointers are kept in the shared ParticlePage. Handlers look up the live system through
 * that page when they run, change it and call page->save; the sub-system links are written to the
 * selected object instead. RefreshEmitterPage and ShowSystemValues each load a different part of
 * the values and neither calls the other, so a newly chosen system needs both. The tables of curve
 * rows tie each curve editor to an emitter field by position.
 */
#include "componenteditors/ParticleWorkspace.h"

#include "animation/particles/ParticleNode.h"
#include "componenteditors/ColorCurveEditor.h"
#include "componenteditors/CurveEditors.h"
#include "componenteditors/ParticlePreview.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "window/ComboBox.h"
#include "window/TesEditor.h"

#include <cmath>
#include <numbers>

namespace {

// Degrees per radian. Angles are stored in radians and typed in whole degrees, so handlers divide
// by this and the display multiplies: 90 is stored as about 1.5708.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// A handler that changes the live system: nothing without one, then save.
using SystemEdit = std::function<void(ParticleNode&, Emitter&, int32_t)>;

// One min-max curve of the emission page. The member pointer names a field and not an object, so
// the same table serves whichever emitter is loaded.
struct BandRow {
    const char* caption;
    CurveEditorRange range;
    MinMaxCurve Emitter::*curve;
};

// The same for a single curve, edited by a FloatCurveEditor.
struct LifeRow {
    const char* caption;
    CurveEditorRange range;
    FloatCurve Emitter::*curve;
};

// The order is scale, maximum, minimum, span, bottom, gridStep, all but the scale in display
// units. The scale turns radians into degrees, so the limits of 360 and -360 are one full turn
// either way.
const CurveEditorRange kAngle{57.29578f, 360, -360, 500, -100, 90};
// A stored factor of 1 shows as 100, and the maximum of 300 is a stored 3.
const CurveEditorRange kPercent{100, 300, 0, 100, 0, 20};

// The order matters: BuildEmissionPage makes one editor for each row and ShowSystemValues binds
// editor i to row i. The limits are display values, so the weight's maximum of 100 at scale 10 is
// a stored 10.
const BandRow kBandRows[] = {
    {"#EmitterEmissionDirection", kAngle, &Emitter::emissionDirection},
    {"#EmitterLife", {1, 100, 0, 10, 0, 2}, &Emitter::life},
    {"#EmitterRotation", kAngle, &Emitter::rotation},
    {"#EmitterVelocity", {1, 50, 0, 50, 0, 10}, &Emitter::velocity},
    {"#EmitterSize", {1, 500, 0, 100, 0, 20}, &Emitter::size},
    {"#EmitterWeight", {10, 100, 0, 100, 0, 20}, &Emitter::weight},
    {"#EmitterSpin", {1, 1, -1, 2, -1, 0.5f}, &Emitter::spin},
    {"#EmitterAngularVelocity", {50, 10, -10, 20, -10, 5}, &Emitter::angularVelocity},
    {"#EmitterMotionRandomness", {10, 10, 0, 10, 0, 2}, &Emitter::motionRandomness},
    {"#EmitterVisibility", {100, 100, 0, 100, 0, 20}, &Emitter::visibility},
};

// The emission count first (on the emission page), then the life page's.
const LifeRow kLifeRows[] = {
    {"#EmitterEmissionCount", {1, 50, 0, 50, 0, 10}, &Emitter::numberOfEmitted},
    {"#EmitterVelocity", kPercent, &Emitter::velocityOverLife},
    {"#EmitterSize", kPercent, &Emitter::sizeOverLife},
    {"#EmitterWeight", kPercent, &Emitter::weightOverLife},
    {"#EmitterSpin", kPercent, &Emitter::spinOverLife},
    {"#EmitterAngularVelocity", kPercent, &Emitter::angularVelocityOverLife},
    {"#EmitterMotionRandomness", kPercent, &Emitter::motionRandomnessOverLife},
    {"#EmitterVisibility", {100, 100, 0, 100, 0, 20}, &Emitter::visibilityOverLife},
};

// The system and emitter are read from the page at each call, not captured, so a handler still
// reaches the right emitter after either has been replaced. The page is held as a raw pointer and
// must outlive the control.
std::function<void(int32_t)> Editing(ParticlePage* page, SystemEdit edit) {
    return [page, edit = std::move(edit)](int32_t value) {
        if (page->system == nullptr || !page->system->emitter) return;
        edit(*page->system, *page->system->emitter, value);
        page->save(0);
    };
}

// The live system follows every keystroke; what is typed is stored once,
// when it is committed (Tab, Return, leaving the field), so a typed number
// is one undo step.
Spinner* EditingSpinner(ParticlePage* page, int32_t maximum, int32_t minimum, int32_t start, SystemEdit edit) {
    auto* spinner = new Spinner(maximum, minimum, start);
    spinner->valueHandlers.push_back([page, spinner, edit = std::move(edit)](int32_t value) {
        if (page->system == nullptr || !page->system->emitter) return;
        edit(*page->system, *page->system->emitter, value);
        // With focus the save is left to the commit listener below. A change that arrives without
        // focus is saved here at once.
        if (!spinner->HasFocus()) page->save(0);
    });
    spinner->commitListeners.push_back([page] { page->save(0); });
    return spinner;
}

// Turns the box's bool into the 1 or 0 a SystemEdit expects, so boxes and spinners share one kind
// of edit; a click is saved immediately.
CheckBox* NewCheck(const char* caption, ParticlePage* page, SystemEdit edit) {
    auto* box = new CheckBox(tr(caption));
    auto handler = Editing(page, std::move(edit));
    box->changeHandlers.push_back([handler](bool on) { handler(on ? 1 : 0); });
    return box;
}

Container* Row(std::initializer_list<Component*> items) {
    auto* row = new Container("");
    auto* sizer = new AlignSizer(0);
    row->SetSizer(sizer);
    for (Component* item : items) sizer->Add(item);
    return row;
}

// Gives the page back and its sizer through the reference, so the caller can go on adding rows to
// it.
TesEditor* NewPage(AlignSizer*& sizer) {
    auto* editor = new TesEditor();
    sizer = new AlignSizer(1);
    editor->SetSizer(sizer);
    return editor;
}

// Creates controls and handlers only; the values come later from RefreshEmitterPage and
// ShowSystemValues.
void BuildEmitterPage(ParticlePage& page) {
    ParticlePage* raw = &page;
    AlignSizer* rows = nullptr;
    page.emitterPage = NewPage(rows);
    EmitterControls& c = page.controls;
    c.type = new ComboBox();
    // The position in this list is the type's number: TypeIndex, FillTypePanel and
    // SwitchEmitterType work with the same 0 to 5, so a new type has to be entered at the same
    // place in each.
    for (const char* type : {"#EmitterTypePoint", "#EmitterTypeLine", "#EmitterTypeSquare", "#EmitterTypeBox",
                             "#EmitterTypeCircle", "#EmitterTypeImage"})
        c.type->Append(tr(type));
    c.type->selectionHandlers.push_back([raw](int32_t index) { SwitchEmitterType(*raw, index); });
    rows->Add(c.type);
    rows->Add(new Label(tr("#EmitterCenterPosition")));
    c.centreX = EditingSpinner(raw, -10000, 10000, 0, [](ParticleNode&, Emitter& e, int32_t v) { e.centerX = float(v); });
    c.centreY = EditingSpinner(raw, -10000, 10000, 0, [](ParticleNode&, Emitter& e, int32_t v) { e.centerY = float(v); });
    c.pick = new Button("...");
    // Only flips the tool's flag. While it is on, dragging on the canvas with the left button
    // moves the centre, in TCallbackTool::HandleEvent.
    c.pick->clickHandlers.push_back([raw] {
        if (raw->tool != nullptr) raw->tool->pickCentre = !raw->tool->pickCentre;
    });
    rows->Add(Row({new Label(" X "), c.centreX, new Label(" Y "), c.centreY, c.pick}));
    // Stays empty here; RefreshEmitterPage fills it with the rows that suit the emitter's type.
    c.typePanel = new Container("");
    c.typePanel->SetSizer(new AlignSizer(1));
    rows->Add(c.typePanel);
    rows->Add(new Label(tr("#ParticleWarmup")));
    c.warmup = EditingSpinner(raw, 0, 360, 0, [](ParticleNode& s, Emitter&, int32_t v) { s.warmup = v; });
    rows->Add(c.warmup);
    rows->Add(new Label(tr("#EmitterTextures")));
    c.textures = new TesPathsCtrl();
    // The paths belong to the node and not to its emitter, so only the system is checked. The
    // control's list replaces the old one as a whole.
    c.textures->changeHandlers.push_back([raw](int32_t) {
        if (raw->system == nullptr) return;
        raw->system->imagePaths = raw->controls.textures->GetPaths();
        raw->save(0);
        raw->rebuild();
    });
    rows->Add(c.textures);
    c.randomImage = NewCheck("#ParticleRandomImageChoice", raw,
                             [](ParticleNode& s, Emitter&, int32_t on) { s.randomImage = on != 0; });
    rows->Add(c.randomImage);
    rows->Add(new Label(tr("#EmitterImageTime")));
    // Typed in milliseconds and stored in seconds: 250 becomes 0.25. ShowSystemValues multiplies
    // by 1000 again.
    c.imageTime = EditingSpinner(raw, 0, 1000, 0,
                                 [](ParticleNode& s, Emitter&, int32_t v) { s.frameInterval = double(v) / 1000.0; });
    c.blend = NewCheck("#EmitterBlend", raw, [](ParticleNode& s, Emitter&, int32_t on) { s.additive = on != 0; });
    rows->Add(Row({c.imageTime, c.blend}));
    c.subSystems = new TesObjLinksCtrl();
    TTesObjFilter containers;
    // The filter is set only when there is a tessarline and the expression parses; otherwise the
    // control is left without this one.
    if (GetTessarline() != nullptr && containers.Parse(GetTessarline(), "\\eParticleContainers"))
        c.subSystems->SetObjFilter(&containers, TTesObjRef());
    // The links are a field of the selected object, not of the live system, so they are written
    // there directly and announced with PostFieldChange instead of going through page->save.
    c.subSystems->applyListeners.push_back([raw] {
        if (raw->selected.IsEmpty()) return;
        TObjectVector links;
        raw->controls.subSystems->GetLinks(links);
        raw->selected.SetLinks(xn::ParticleContainerSubParticles, links, true);
        PostFieldChange(raw->selected, xn::ParticleContainerSubParticles);
    });
    rows->Add(c.subSystems);
}

void BuildEmissionPage(ParticlePage& page) {
    ParticlePage* raw = &page;
    AlignSizer* rows = nullptr;
    page.emissionPage = NewPage(rows);
    EmitterControls& c = page.controls;
    rows->Add(new Label(tr("#ParticleMaximumCount")));
    c.maximum = EditingSpinner(raw, 0, 100000, 70000, [](ParticleNode& s, Emitter&, int32_t v) { s.maximum = v; });
    rows->Add(c.maximum);
    rows->Add(new Label(tr("#EmitterDuration")));
    // Milliseconds in the spinner, seconds in the emitter: 1500 is stored as 1.5.
    c.duration = EditingSpinner(raw, 1, 30000, 1000,
                                [](ParticleNode&, Emitter& e, int32_t v) { e.duration = float(v) / 1000.0f; });
    rows->Add(c.duration);
    rows->Add(new Label(tr("#EmitterLoops")));
    c.loops = EditingSpinner(raw, 0, 3000, 0, [](ParticleNode&, Emitter& e, int32_t v) { e.loops = v; });
    c.directionToRotation = NewCheck("#EmitterDirectionToRotation", raw,
                                     [](ParticleNode&, Emitter& e, int32_t on) { e.directionToRotation = on != 0; });
    rows->Add(Row({c.loops, c.directionToRotation}));
    rows->Add(new Label(tr("#EmitterDirectionToRotationOffset")));
    c.offset = EditingSpinner(raw, -360, 360, 0, [](ParticleNode&, Emitter& e, int32_t v) {
        e.directionToRotationOffset = float(double(v) / kDegrees);
    });
    rows->Add(c.offset);
    const auto saveOnChange = [raw](int32_t) { raw->save(0); };
    const LifeRow& count = kLifeRows[0];
    rows->Add(new Label(tr(count.caption)));
    auto* countEditor = new FloatCurveEditor(count.range.scale, count.range.maximum, count.range.minimum,
                                             count.range.span, count.range.bottom, count.range.gridStep);
    countEditor->onChange.push_back(saveOnChange);
    // This must be the first entry of lifeEditors, because ShowSystemValues pairs entry i with
    // kLifeRows[i]. BuildLifePage appends rows 1 and up, so it has to run after this function.
    page.lifeEditors.push_back(countEditor);
    rows->Add(countEditor);
    for (const BandRow& row : kBandRows) {
        rows->Add(new Label(tr(row.caption)));
        // The editor has no curve yet; ShowSystemValues points it at the emitter's field.
        auto* editor = new MinMaxCurveEditor(row.range.scale, row.range.maximum, row.range.minimum, row.range.span,
                                             row.range.bottom, row.range.gridStep);
        editor->onChange.push_back(saveOnChange);
        page.bandEditors.push_back(editor);
        rows->Add(editor);
    }
}

void BuildLifePage(ParticlePage& page) {
    ParticlePage* raw = &page;
    AlignSizer* rows = nullptr;
    page.particlePage = NewPage(rows);
    // Starts at 1 because row 0, the emission count, already has its editor on the emission page.
    for (size_t i = 1; i < std::size(kLifeRows); ++i) {
        const LifeRow& row = kLifeRows[i];
        // The sign fits every row from 1 on, since they all have a scale of 100: a stored 0.5
        // reads 50.
        rows->Add(new Label(tr(row.caption) + " %"));
        auto* editor = new FloatCurveEditor(row.range.scale, row.range.maximum, row.range.minimum, row.range.span,
                                            row.range.bottom, row.range.gridStep);
        editor->onChange.push_back([raw](int32_t) { raw->save(0); });
        page.lifeEditors.push_back(editor);
        rows->Add(editor);
    }
    rows->Add(new Label(tr("#EmitterColor")));
    page.colourEditor = new ColorCurveEditor();
    page.colourEditor->onChange.push_back([raw] { raw->save(0); });
    rows->Add(page.colourEditor);
}

// Gives the type's place in the combo box. A point emitter, like any class not tested here, gives
// 0.
int32_t TypeIndex(const Emitter& emitter) {
    if (dynamic_cast<const LineEmitter*>(&emitter) != nullptr) return 1;
    if (dynamic_cast<const SquareEmitter*>(&emitter) != nullptr) return 2;
    if (dynamic_cast<const BoxEmitter*>(&emitter) != nullptr) return 3;
    if (dynamic_cast<const CircleEmitter*>(&emitter) != nullptr) return 4;
    if (dynamic_cast<const ImageEmitter*>(&emitter) != nullptr) return 5;
    return 0;
}

// Two labelled spinners of the type panel over the two fields.
void AddPair(ParticlePage& page, AlignSizer& panel, const char* first, float Emitter::*a, const char* second,
             float Emitter::*b, bool angle) {
    ParticlePage* raw = &page;
    // Used only to fill in the starting values, and dereferenced without a check: the caller must
    // have made sure of a system and an emitter. The handlers use the emitter they are passed.
    const Emitter& e = *page.system->emitter;
    const int32_t firstMaximum = angle ? 360 : 200000;
    page.controls.first = EditingSpinner(raw, 0, firstMaximum, 0, [a, angle](ParticleNode&, Emitter& em, int32_t v) {
        em.*a = angle ? float(double(v) / kDegrees) : float(v);
    });
    page.controls.second =
        EditingSpinner(raw, 0, 200000, 0, [b](ParticleNode&, Emitter& em, int32_t v) { em.*b = float(v); });
    // Only the first field can be an angle. The cast drops the fraction, so a stored 0.5 radians,
    // 28.65 degrees, shows as 28.
    page.controls.first->SetValue(angle ? int32_t(kDegrees * double(e.*a)) : int32_t(e.*a));
    page.controls.second->SetValue(int32_t(e.*b));
    panel.Add(Row({new Label(tr(first)), page.controls.first, new Label(tr(second)), page.controls.second}));
}

void FillImagePanel(ParticlePage& page, AlignSizer& panel, const ImageEmitter& emitter) {
    ParticlePage* raw = &page;
    panel.Add(new Label(tr("#t_path")));
    auto* path = new TesPathsCtrl();
    std::string shown = emitter.imagePath;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    // Each pass removes one slash of a pair until none is left: a///b becomes a//b, then a/b. Only
    // the shown copy changes; the emitter keeps its path until the control reports a change.
    for (size_t at; (at = shown.find("//")) != std::string::npos;) shown.erase(at, 1);
    path->SetPaths(shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown});
    path->changeHandlers.push_back([raw, path](int32_t) {
        // The type is tested again on every call, since the emitter may have been switched to
        // another type after this panel was built.
        auto* image = raw->system != nullptr ? dynamic_cast<ImageEmitter*>(raw->system->emitter.get()) : nullptr;
        if (image == nullptr) return;
        // The emitter holds a single image, so the last path of the list wins and an empty list
        // clears it.
        image->imagePath = path->GetPaths().empty() ? std::string() : path->GetPaths().back();
        raw->rebuild();
        raw->save(0);
    });
    panel.Add(path);
    page.controls.imageColour = new CheckBox(tr("#EmitterColor"));
    page.controls.imageColour->checked = emitter.imageType == kImageEmitterColor;
    page.controls.imageColour->changeHandlers.push_back([raw](bool on) {
        auto* image = raw->system != nullptr ? dynamic_cast<ImageEmitter*>(raw->system->emitter.get()) : nullptr;
        if (image == nullptr) return;
        image->imageType = on ? kImageEmitterColor : kImageEmitterAlpha;
        raw->rebuild();
        raw->save(0);
    });
    panel.Add(page.controls.imageColour);
}

// The type must be TypeIndex of this same emitter, because the cast for 5 is unchecked. Square and
// circle share the two radii; type 0 matches no line and leaves the panel empty.
void FillTypePanel(ParticlePage& page, AlignSizer& panel, const Emitter& emitter, int32_t type) {
    if (type == 1) AddPair(page, panel, "#EmitterAngle", &Emitter::angle, "#EmitterLen", &Emitter::length, true);
    if (type == 2 || type == 4)
        AddPair(page, panel, "#EmitterRadius", &Emitter::radius, "#EmitterInnerRadius", &Emitter::innerRadius, false);
    if (type == 3) AddPair(page, panel, "#Width", &Emitter::sizeX, "#Height", &Emitter::sizeY, false);
    if (type == 5) FillImagePanel(page, panel, static_cast<const ImageEmitter&>(emitter));
}

} // namespace

// The pages come first because RefreshEmitterPage uses their controls without checking them.
void BuildParticlePages(const std::shared_ptr<ParticlePage>& page) {
    BuildEmitterPage(*page);
    BuildEmissionPage(*page);
    BuildLifePage(*page);
    RefreshEmitterPage(*page);
}

void ShowSystemValues(ParticlePage& page) {
    if (page.system == nullptr || !page.system->emitter) return;
    ParticleNode& s = *page.system;
    EmitterControls& c = page.controls;
    c.imageTime->SetValue(int32_t(s.frameInterval * 1000.0));
    c.blend->checked = s.additive;
    c.randomImage->checked = s.randomImage;
    c.textures->SetPaths(s.imagePaths);
    Emitter& e = *s.emitter;
    // The editors get pointers into the emitter itself and edit it in place. When the emitter
    // object is replaced, this has to run again before they are used, or they would still point
    // into the old one.
    for (size_t i = 0; i < page.bandEditors.size(); ++i) page.bandEditors[i]->curve = &(e.*kBandRows[i].curve);
    for (size_t i = 0; i < page.lifeEditors.size(); ++i) page.lifeEditors[i]->curve = &(e.*kLifeRows[i].curve);
    page.colourEditor->curve = &e.colorOverLife;
}

void RefreshEmitterPage(ParticlePage& page) {
    EmitterControls& c = page.controls;
    // Loops over a copy of the child list, because Detach changes the container's own list.
    for (Component* child : std::vector<Component*>(c.typePanel->GetChildren())) {
        // A handler of the old row may be running: it goes after the event.
        c.typePanel->Detach(child);
        child->SetParent(nullptr);
        DeleteLater(child);
    }
    delete c.typePanel->GetSizer();
    auto* panel = new AlignSizer(1);
    c.typePanel->SetSizer(panel);
    // These pointed at the rows just removed. FillTypePanel sets only those its type needs, so
    // they stay null for the others: a point emitter has none of the three.
    c.first = c.second = nullptr;
    c.imageColour = nullptr;
    // Before a container is chosen the pages show no system and edit none.
    const bool shown = page.system != nullptr && page.system->emitter;
    for (TesEditor* editor : {page.emitterPage, page.emissionPage, page.particlePage})
        if (editor != nullptr) editor->SetEnabled(shown);
    // Without a system the type panel stays empty and no type is selected; the other controls keep
    // their last values on the disabled pages.
    if (!shown) {
        c.type->SetSelection(-1);
        return;
    }
    const ParticleNode& s = *page.system;
    const Emitter& e = *s.emitter;
    c.centreX->SetValue(int32_t(e.centerX));
    c.centreY->SetValue(int32_t(e.centerY));
    c.warmup->SetValue(s.warmup);
    c.maximum->SetValue(s.maximum);
    c.duration->SetValue(int32_t(e.duration * 1000.0f));
    c.loops->SetValue(e.loops);
    c.directionToRotation->checked = e.directionToRotation;
    c.offset->SetValue(int32_t(kDegrees * double(e.directionToRotationOffset)));
    // One index drives both the combo box and the panel, so the rows always match the type shown.
    const int32_t type = TypeIndex(e);
    c.type->SetSelection(type);
    FillTypePanel(page, *panel, e, type);
    // The new rows can change the panel's size, so the page that holds it is measured and laid out
    // again, after the panel is filled.
    page.emitterPage->UpdateSize();
    page.emitterPage->SetNeedsLayout();
}
