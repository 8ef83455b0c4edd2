/*
 * Keeps one component's stored settings text and link list in step with a working copy that the
 * panel's controls edit. The constructor fills the copy, picks the kind and either builds the rows
 * at once or takes a measured size and leaves them to EnsureRows, which the input, drawing and
 * hit-test entry points call first. WriteSettings sends the copy out under a serial that
 * HandleEvent uses to tell the panel's own notices from outside changes, and the latter go through
 * Reload to the refreshers. A panel whose component is empty or of an unknown kind has no header
 * and a minimum size of zero.
 */
#include "componenteditors/TesComponent.h"
#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "canvas/ComponentData.h"
#include "canvas/TToolBox.h"
#include "componenteditors/ComponentSettings.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiScale.h"

#include <utility>

namespace {

constexpr float kOpenSpacer = 32.0f;
constexpr float kClosedSpacer = 15.0f;

std::string PanelPicture(const char* name) {
    return SkinImagePath() + name;
}

// The old single scale becomes both axes in the working copy; the stored
// text follows with the next write-back.
void MigrateUniformScale(rapidjson::Document& settings) {
    const auto old = settings.FindMember("sc");
    if (!MemberFound(settings, old)) return;
    // The number is taken out before RemoveMember, after which the iterator no longer points at
    // it. A value that is not a number becomes 0 on both axes.
    const double scale = old->value.IsNumber() ? double(old->value.GetFloat()) : 0.0;
    settings.RemoveMember("sc");
    settings.AddMember("scx", scale, settings.GetAllocator());
    settings.AddMember("scy", scale, settings.GetAllocator());
}

} // namespace

TesComponent::TesComponent(std::string base, const TTesObjRef& object, TToolBox* tools, bool owner,
                           SelectOwnerFunction select, const UiSize* rowsSize)
    : TesPanelCtrlBase("component"), CssSkinnedObject(this), baseClass(std::move(base)), component(object),
      toolBox(tools), showOwner(owner), selectOwner(std::move(select)) {
    SetSkinClass("component");
    Attach(this);
    // A new rapidjson document holds null, and looking up or adding members needs an object.
    settings.SetObject();
    shaderLink = new TDataLink();
    shaderLink->SetHandler(this);
    shaderLink->SetWatching(true);
    shaderLink->SetTable(eShaders, nullptr);
    if (component.IsEmpty()) {
        SetMinSize(0, 0);
        return;
    }
    kind = FindComponentKind(component.GetInt(xn::ComponentType));
    // The links have to be there before any defaults are filled, because a link setting is an
    // index into this list and is checked against its length.
    ReadLinks();
    ReadComponentSettings(component.GetString(xn::ComponentData).c_str(), settings);
    MigrateUniformScale(settings);
    if (component.GetInt(xn::ComponentType) == kComponentBehaviour) {
        // A behaviour's parameters depend on the class its settings name, so this kind can be
        // built only after the settings are read. The panel owns it, and kind points into it.
        ownKind = BuildBehaviourKind(settings, baseClass, toolBox != nullptr);
        kind = ownKind.get();
    }
    if (kind == nullptr) {
        SetMinSize(0, 0);
        return;
    }
    foldMark = new Bitmap(PanelPicture("workspaces/comp_close.png"), "");
    deleteMark = new Bitmap(PanelPicture("toolbar/delete.svg"), "");
    title = new Label(kind->label);
    AddChild(foldMark);
    AddChild(deleteMark);
    AddChild(title);
    if (showOwner) {
        ownerName = new Label(component.GetParent().GetName().c_str());
        AddChild(ownerName);
    }
    TesControl::SetObject(component, -1);
    // Rows are put off only when a size was passed and the kind's rows cannot change size.
    // Defaults are still filled here, since EnsureRows later builds without writing.
    if (rowsSize == nullptr || !RowsOfFixedSize(*kind)) {
        UpdateUI();
        return;
    }
    FillDefaults();
    minSize = *rowsSize;
}

TesComponent::~TesComponent() {
    // The callbacks of a pick tool hold a pointer to this panel, so the tool has to leave the box
    // before the panel is gone.
    if (activeTool != nullptr && toolBox != nullptr) toolBox->RemoveTool(activeTool);
    TDataLink::Delete(shaderLink);
}

void TesComponent::ReadLinks() {
    links.clear();
    component.GetLinks(xn::ComponentLinks, 0, links);
}

void TesComponent::WriteSettings() {
    if (component.IsEmpty()) return;
    const std::string text = WriteComponentSettings(settings);
    TLinkWriteScope scope;
    // Kept before the commands run, so that notices of these writes can already be recognised as
    // the panel's own.
    ownWriteSerial = scope.Serial();
    // The settings and the links are one step, or join the step of the
    // edit that wrote them back (a text row's first edit).
    CommandGroup group;
    TEditCommand::SetValue(component, xn::ComponentData, TCommandValue::Text(wxString::FromStdString(text)))
        .Run();
    TEditCommand::SetValue(component, xn::ComponentLinks, TCommandValue::ListOf(links, TCommandValue::Link))
        .Run();
}

// Takes over stored values just for keys the working copy already has; a key missing from the
// stored text keeps its present value. If the text cannot be read, the links are still renewed and
// the rows refreshed.
void TesComponent::Reload() {
    ReadLinks();
    rapidjson::Document stored;
    if (ReadComponentSettings(component.GetString(xn::ComponentData).c_str(), stored)) {
        for (const auto& member : std::as_const(stored).GetObject()) {
            const auto own = settings.FindMember(member.name);
            // A deep copy into the panel's own allocator, because the stored document and its
            // memory go at the end of this block.
            if (MemberFound(settings, own)) own->value.CopyFrom(member.value, settings.GetAllocator());
        }
    }
    for (const auto& refresh : refreshers)
        refresh(0);
}

bool TesComponent::HandleShaderEvent(const TesLinkEvent& event) {
    // A shader component keeps its shader as the first link, so events of other shaders are
    // ignored.
    const bool ownShader =
        kind != nullptr && kind->id == kComponentShader && !links.empty() && links.front() == event.object;
    if (ownShader && event.field == xn::ShaderCompiled) {
        // The uniform rows are derived from the compiled text, so new text means building the rows
        // again; the parent then adapts to the changed height.
        UpdateUI();
        if (GetParent() != nullptr) GetParent()->UpdateSize();
    }
    return true;
}

bool TesComponent::HandleEvent(Event* event) {
    // Rows put off until now must exist before the event is passed on, or there would be no
    // control to receive it.
    if (event->IsPointerEvent() || event->IsKeyboardEvent() || event->type == kEventFocus) EnsureRows();
    if (event->type == kEventTesLink) {
        auto* change = static_cast<TesLinkEvent*>(event);
        if (kind == nullptr) return true;
        // Shader events come first because they concern another object than the component, whose
        // settings need no reload for them.
        if (!change->object.IsNull() && change->object.GetRef().tableIndex == eShaders)
            return HandleShaderEvent(*change);
        // After its own write-back the copy already equals the store, so only notices of other
        // writes lead to a reload.
        if (!change->PostedBy(ownWriteSerial)) Reload();
        return true;
    }
    // While a control has captured the pointer, a release over the header ends that control's drag
    // and is no click on the header.
    if (event->type == kEventLeftUp && GetCapturing() == nullptr && kind != nullptr &&
        HandleHeaderClick(*event))
        return true;
    return Container::HandleEvent(event);
}

// Tests the areas from left to right in scaled units and returns false for a click that hits none.
// At scale 2 the header is 50 pixels high, the fold area the first 36 and the delete area the last
// 60 of the width.
bool TesComponent::HandleHeaderClick(const Event& event) {
    const float s = UiScale();
    if (event.y >= 25 * s) return false;
    if (event.x < 18 * s) {
        Toggle();
        return true;
    }
    if (event.x > width - 30 * s) {
        // The confirmation gets a copy of the reference instead of the panel, so the answer does
        // not depend on the panel still existing.
        const TTesObjRef doomed = component;
        AskDelete(GetBaseContainer(), [doomed] { TEditCommand::DeleteObject(doomed).Run(); });
        return true;
    }
    if (showOwner && event.x > 200 * s && selectOwner) {
        selectOwner(component.GetParent());
        return true;
    }
    return false;
}

// Makes the rows first, since folding hides existing children and rows built later would come up
// visible in a closed panel.
void TesComponent::Toggle() {
    EnsureRows();
    open = !open;
    for (Component* child : GetChildren()) {
        if (dynamic_cast<EmptySpace*>(child) != nullptr || child == foldMark || child == deleteMark ||
            child == title || child == ownerName)
            continue;
        child->SetVisible(open);
    }
    if (headerSpacer != nullptr) headerSpacer->SetMinSize(1, open ? kOpenSpacer : kClosedSpacer);
    if (foldMark != nullptr)
        foldMark->LoadImage(PanelPicture(open ? "workspaces/comp_close.png" : "workspaces/comp_open.png"),
                            "");
    // Climbs at most three parents and stops early at the top, so that the containers around the
    // panel take in its new height.
    Container* area = this;
    for (int32_t level = 0; level < 3 && area->GetParent() != nullptr; ++level)
        area = area->GetParent();
    area->UpdateSize();
    area->SetNeedsLayout();
}

// Uses the current width, which is why Draw calls it each time. At scale 1 and width 400 the
// delete mark starts at 378 and the owner's name runs from 200 to 370; in a narrow panel the
// name's width stops at 0 instead of going negative.
void TesComponent::PlaceHeader() {
    if (foldMark == nullptr) return;
    const float s = UiScale();
    const auto at = [](Component* c, float x, float y, float w, float h) {
        c->SetRect({x, y, w, h});
        // Not in the sizer: the header lays its parts out itself.
        c->UpdateSize();
        c->Layout();
    };
    at(foldMark, 6 * s, 6 * s, 13 * s, 13 * s);
    at(deleteMark, float(width) - 22 * s, 6 * s, 16 * s, 16 * s);
    at(title, 25 * s, 4 * s, 170 * s, 20 * s);
    if (ownerName != nullptr) at(ownerName, 200 * s, 4 * s, std::max(0.0f, float(width) - 230 * s), 20 * s);
}

void TesComponent::Draw() {
    if (kind == nullptr) return;
    EnsureRows();
    PlaceHeader();
    TesPanelCtrlBase::Draw();
}

Component* TesComponent::FindComponentAt(float px, float py) {
    EnsureRows();
    return TesPanelCtrlBase::FindComponentAt(px, py);
}

void TesComponent::ApplySkin() {
    // The measured size was the old skin's.
    EnsureRows();
    TesPanelCtrlBase::ApplySkin();
}

void TesComponent::DrawDebug() {
    // The debug view outlines every row, shown or not.
    EnsureRows();
    TesPanelCtrlBase::DrawDebug();
}
