/*
 * Manages the graphics shown for objects on a canvas: their pictures, animations and components
 * are held in entries, while six data links report changes to the tool. Parameters arrive by name
 * through SetParameter, which stores field ids and labels, points links at tables or acts at once.
 * Playback and display switches live in one flags object shared by all tools, so changing them in
 * one tool is seen by the others. Entries are freed only by a tool without an owner; one with an
 * owner just drops its pointers.
 */
#include "canvas/TGraphicsTool.h"

#include "canvas/ComponentData.h"
#include "canvas/TEditableAnimation.h"
#include "canvas/ToolFactory.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "paintbox/IPaintBox.h"
#include "panels/EditorGraphicsTool.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"

#include <lua.hpp>

namespace {

// Case does not matter, but other spellings such as "1" or an empty value count as false.
bool IsTrue(const wxString& value) {
    return value.CmpNoCase(wxString(L"true")) == 0;
}

std::vector<wxString> SplitAtCommas(const wxString& value) {
    std::vector<wxString> parts;
    TStringTokenizer tokens(value, L',');
    for (int i = 0; i < tokens.CountTokens(); ++i) parts.push_back(tokens.GetNextToken());
    return parts;
}

} // namespace

// Built on first use and kept until the program ends, so the reference may be held.
GraphicsToolFlags& GraphicsFlags() {
    static GraphicsToolFlags flags;
    return flags;
}

// The entry owns what it points to, so none of these pointers may be shared with another entry or
// deleted elsewhere without being removed here.
GraphicsEntry::~GraphicsEntry() {
    for (TPictureIO* picture : sprites) delete picture;
    for (TEditableAnimation* animation : animations) delete animation;
    for (ComponentData* component : components) delete component;
    delete shader;
    delete transform;
}

TGraphicsTool::TGraphicsTool(IPaintBox* paintBox)
    : TTool(paintBox), objectLink(new TDataLink()), animationsLink(new TDataLink()), spritesLink(new TDataLink()),
      conditionsLink(new TDataLink()), valuesLink(new TDataLink()), componentsLink(new TDataLink()) {
    for (TDataLink* link : {objectLink, animationsLink, spritesLink, conditionsLink, valuesLink, componentsLink}) {
        link->SetWatching(true);
        link->SetHandler(this);
    }
    // Conditions and values are watched as whole tables from the start; the sprite and animation
    // links get their tables when the matching parameters arrive.
    conditionsLink->SetTable(eConditions, nullptr);
    valuesLink->SetTable(eValues, nullptr);
}

// The drag is cancelled first, while the entries still exist, and the panel is told to forget the
// tool before it goes. The links are deleted last.
TGraphicsTool::~TGraphicsTool() {
    CancelDrag();
    if (panel != nullptr) {
        panel->SetTool(nullptr);
        panel = nullptr;
    }
    selectedEntry = selectedSprite = selectedAnimation = -1;
    objectLink->ClearObject();
    if (OwnerTool() == nullptr && !entries.empty()) FreeObjectData(entries.front());
    entries.clear();
    for (TDataLink* link : {objectLink, animationsLink, spritesLink, conditionsLink, valuesLink, componentsLink})
        TDataLink::Delete(link);
}

// Returns the panel's own variable by reference, so a write here changes the value for its other
// users too.
int32_t& TGraphicsTool::OpacityAll() {
    return EditorGraphicsTool::VisibilityAll();
}

void TGraphicsTool::Configure(int32_t field, int32_t secondField, const wxString& toolName,
                              const std::vector<TUtf8String>& parameters) {
    // The base stores the fields first, so they are in place when the parameters are applied.
    TTool::Configure(field, secondField, toolName, parameters);
    ApplyToolParameters(*this, toolName, parameters);
}

// Names are matched exactly, including case. Parameters may depend on earlier state, such as
// whether the tool has an owner.
void TGraphicsTool::SetParameter(const wxString& parameterName, const wxString& value) {
    const wxString& n = parameterName;
    if (n == wxString(L"Condition")) {
        conditionField = FieldIdFromTaggedName(value);
    } else if (n == wxString(L"ConditionNegate")) {
        conditionNegateField = FieldIdFromTaggedName(value);
    } else if (n == wxString(L"DefaultAnimation")) {
        defaultAnimationField = FieldIdFromTaggedName(value);
    } else if (n == wxString(L"Sprite")) {
        const int32_t field = FieldIdFromTaggedName(value);
        // Stored before the check, so a name that gives no valid field still takes its place in
        // the list.
        spriteFields.push_back(field);
        // A link field refers to sprite objects of their own, whose changes show up only by
        // watching the sprite table.
        if (field > 0 && GetFieldType(field) == kTypeLink)
            spritesLink->SetTable(eSprites, nullptr);
        else
            spritesLink->ClearObject();
    } else if (n == wxString(L"SpriteLabel")) {
        spriteLabels.push_back(TUtf8String::FromWx(value));
    } else if (n == wxString(L"Animations")) {
        animationsField = FieldIdFromTaggedName(value);
        if (OwnerTool() != nullptr)
            animationsLink->SetTable(eAnimations, nullptr);
        else
            animationsLink->ClearObject();
    } else if (n == wxString(L"ToolWindowLabels")) {
        const std::vector<wxString> parts = SplitAtCommas(value);
        // All labels are replaced or none: a wrong number of parts is logged and the present
        // labels stay.
        if (parts.size() != panelLabels.size()) {
            if (GetLogLevel() >= 1)
                Log(1,
                    L"GraphicsTool: '%s' should provide 10 values for the labels SpritesLabel, SpritesLabelAll, "
                    L"Visibility, VisibilityAll, SpritesAll, SpritesStd, SpritesNone, SpritesAllAll, SpritesStdAll "
                    L"and SpritesNoneAll.",
                    n.wc_str());
            return;
        }
        for (size_t i = 0; i < parts.size(); ++i) panelLabels[i] = parts[i];
        ApplyPanelLabels();
    } else if (n == wxString(L"ViewToolBarLabels")) {
        const std::vector<wxString> parts = SplitAtCommas(value);
        if (parts.size() != playStopLabels.size()) {
            if (GetLogLevel() >= 1)
                Log(1, L"GraphicsTool: '%s' should provide 2 values for the labels PlayAnimations and StopAnimations.",
                    n.wc_str());
            return;
        }
        playStopLabels = {parts[0], parts[1]};
    } else if (n == wxString(L"HideGeneralToolSettings")) {
        hideGeneralSettings = IsTrue(value);
    } else if (n == wxString(L"WorkspacePath")) {
        workspacePath = value;
    } else if (n == wxString(L"CreateWorkspaceFunction")) {
        // Runs at once, whereas the hide function is only stored and runs when the tool closes.
        RunLuaFunction(value);
    } else if (n == wxString(L"HideWorkspaceFunction")) {
        hideWorkspaceFunction = value;
    } else if (n == wxString(L"ToolWindowPath") || n == wxString(L"ViewToolBarPath")) {
        // Accepted: the page places its windows itself.
    } else if (n == wxString(L"PlayAnimations")) {
        // Goes through the setter because existing animations must be restarted or loaded; the
        // switches after it only store their flag.
        SetPlayAnimations(IsTrue(value));
    } else if (n == wxString(L"PlayParticles")) {
        GraphicsFlags().playParticles = IsTrue(value);
    } else if (n == wxString(L"Mute")) {
        GraphicsFlags().mute = IsTrue(value);
    } else if (n == wxString(L"ShowMarquees")) {
        GraphicsFlags().showMarquees = IsTrue(value);
    } else if (n == wxString(L"ObjectCenter")) {
        objectCentreField = FieldIdFromTaggedName(value);
    } else if (n == wxString(L"Active")) {
        // The value is not read; the parameter only triggers the update.
        UpdatePositionFields();
    } else if (GetLogLevel() >= 1) {
        Log(1, L"GraphicsTool: Unknown parameter '%s'", n.wc_str());
    }
}

void TGraphicsTool::SetPlayAnimations(bool on) {
    GraphicsFlags().playAnimations = on;
    if (PaintBox() != nullptr) PaintBox()->ClearSuspended();
    for (GraphicsEntry* entry : entries)
        for (size_t a = 0; a < entry->animations.size(); ++a) {
            // Switching off restarts hidden animations too, so none is left halfway. Switching on
            // loads frames only for what is shown, and animationShown must therefore run parallel
            // to animations.
            if (!on)
                RestartAnimation(entry->animations[a]);
            else if (entry->visible && entry->animationShown[a])
                entry->animations[a]->LoadAllFrames();
        }
}

void TGraphicsTool::Close() {
    CancelDrag();
    // An entry that is still selected keeps the workspace in use, so the hide function is not run.
    if (selectedEntry < 0) RunHideWorkspaceFunction();
}

void TGraphicsTool::RunHideWorkspaceFunction() {
    if (selectedEntry >= 0 || hideWorkspaceFunction.IsEmpty()) return;
    RunLuaFunction(hideWorkspaceFunction);
}

// A page's own Lua function, run in the editor's state; its failure is the
// page's and is only logged.
void TGraphicsTool::RunLuaFunction(const wxString& function) {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    // The stack height is noted so that it can be put back however the call ends; the state is
    // shared with other code.
    const int base = lua_gettop(L);
    const std::string name = function.ToUtf8();
    // Looks up one global by its whole name, so a dotted name is not followed into a table. A
    // missing function gives nil, and the call then fails with an error that is logged.
    lua_getglobal(L, name.c_str());
    if (lua_pcall(L, 0, 0, 0) != LUA_OK && GetLogLevel() >= 0) {
        // An error value that is neither string nor number gives null here, which the log line
        // turns into empty text.
        const char* message = lua_tostring(L, -1);
        Log(0, L"Could not run '%s': %s", function.wc_str(), wxString::FromCStr(message != nullptr ? message : "").wc_str());
    }
    lua_settop(L, base);
}

void TGraphicsTool::RestartAnimation(TEditableAnimation* animation) {
    if (animation == nullptr) return;
    // Not playable while its index and position are being rewritten, so code that asks IsPlayable
    // during the reset gets false.
    animation->SetPlayable(false);
    const TTesObjRef& active = animation->GetActiveObject();
    {
        TActiveStateWrite unmarked(active);
        TTesObjRef target = active;
        // The index goes to -1, no frame, before NextFrame steps on, and the position returns to
        // the animation's own, dropping movement made while playing.
        target.SetInt(xn::AnimationCurrentSpriteIndex, -1, kSetAlways);
        target.SetPoint(xn::AnimationCurrentPosition,
                        animation->GetAnimationRef().GetPoint(xn::AnimationPosition), kSetAlways);
        animation->NextFrame(false);
    }
    animation->SetPlayable(true);
}

// False means the object is not listed. A listed object without a placement gives true with the
// default transform, so callers need not treat it as a failure.
bool TGraphicsTool::GetObjectTransform(const TTesObjRef& listed, TObjectTransform& out) const {
    out = TObjectTransform();
    const int32_t at = EntryIndexOf(listed);
    if (at < 0) return false;
    const ComponentData* transform = entries[static_cast<size_t>(at)]->transform;
    const TComponentPlacement* placement = transform != nullptr ? transform->Placement() : nullptr;
    if (placement == nullptr) return true;
    // Copies only the placement part; mirrored is outside it and is derived from the sign of
    // scaleX.
    static_cast<TComponentPlacement&>(out) = *placement;
    out.mirrored = placement->scaleX < 0.0f;
    return true;
}

// Wraps the elapsed time into the track: 6000 ms on a 2.5 s track is 6000 % 2500 = 1000, so 1.0 s.
// A duration under one millisecond becomes 0 and returns early, which also avoids dividing by
// zero.
float TGraphicsTool::SkeletonTrackTime(int32_t elapsedMs, float durationSeconds) {
    const int32_t durationMs = static_cast<int32_t>(durationSeconds * 1000.0f);
    if (durationMs <= 0 || elapsedMs < 0) return 0.0f;
    return static_cast<float>(elapsedMs % durationMs) / 1000.0f;
}
