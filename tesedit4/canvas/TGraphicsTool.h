// The scene graphics tool: every object of a scene (or a character, an
// interface) drawn as the player draws it, through its sprites, its
// animations and its components, with layers the author hides, objects the
// author fades, a preview of the scene under chosen truths of conditions
// and numbers of values, and a sprite or animation of the selected object
// dragged or nudged to a new place by commands. Usually the sub-tool of an
// objects tool, which asks it for one entry per object. Its side panel
// reaches it through IGraphicsToolLink. UI thread only.
//
// The work is spread over several files: this one's .cpp holds the
// parameters and the life of the tool, GraphicsToolEntries.cpp the entries
// and layers, GraphicsToolDraw.cpp drawing and hit tests,
// GraphicsToolEdit.cpp the events and the commit of moves,
// GraphicsToolPanel.cpp the side panel, GraphicsToolPreview.cpp the
// condition preview's upkeep.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "canvas/ComponentData.h"
#include "canvas/TTool.h"
#include "paintbox/IPaintBox.h"
#include "panels/IGraphicsToolLink.h"

class EditorGraphicsTool;
class TDataLink;
class TEditableAnimation;
class TPictureIO;
class TesLinkEvent;
struct GraphicsLayerState;
struct PreviewValue;

struct GraphicsEntry : TToolObjectData {
    TTesObjRef object;
    bool visible = true;
    int32_t opacity = 100;
    std::vector<TPictureIO*> sprites;
    std::vector<bool> spriteShown;
    std::vector<TEditableAnimation*> animations;
    std::vector<bool> animationShown;
    ComponentData* transform = nullptr;
    ComponentData* shader = nullptr;
    std::vector<ComponentData*> components;
    std::vector<bool> componentShown;
    ~GraphicsEntry() override;
};

// An object's placement as the canvas draws it: its transform component's
// position, scale and turn, or the identity without one; mirrored for a
// negative horizontal scale.
struct TObjectTransform : TComponentPlacement {
    bool mirrored = false;
};

// The flags every graphics tool follows.
struct GraphicsToolFlags {
    bool playAnimations = false;
    bool playParticles = true;
    bool mute = true;
    bool showMarquees = true;
};
GraphicsToolFlags& GraphicsFlags();

class TGraphicsTool : public TTool, public IGraphicsToolLink {
public:
    explicit TGraphicsTool(IPaintBox* paintBox);
    ~TGraphicsTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Close() override;
    void Draw(IPaintBox* box) override;
    bool NeedsDataRefresh() override { return false; }
    TToolObjectData* CreateObjectData(const TTesObjRef& listed, int32_t listedFieldId) override;
    void OnObjectsReloaded() override { Reset(); }
    void UpdateObjectData(TToolObjectData* data, const TTesObjRef& changed, int32_t fieldId, int32_t index,
                          int32_t kind) override;
    void FreeObjectData(TToolObjectData* data) override;
    bool SetAsideObjectData(std::vector<TToolObjectData*>& order) override;
    void TakeBackObjectData(std::vector<TToolObjectData*>& order) override;
    void DrawObject(IPaintBox* box, TToolObjectData* data) override;
    void DrawOverlay(IPaintBox* box) override;
    TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point) override;
    bool StartsInteraction(Event& event) override { return event.type == kEventLeftDown; }
    void Configure(int32_t field, int32_t secondField, const wxString& toolName,
                   const std::vector<TUtf8String>& parameters) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    void Reset() override;
    TRect MouseHit(const TCanvasPoint& point) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;
    void OnFieldChanged(const TTesObjRef& changed, int32_t field) override;
    void OnObjectRenamed(const TTesObjRef& renamed) override;

    // --- The side panel (IGraphicsToolLink) ---
    void SetToolEditor(EditorGraphicsTool* panel) override;
    void SetSpritesMode(int32_t mode) override { ShowLayers(mode); }
    void SetEntryShown(int32_t row, bool shown) override { SetLayerShown(row, shown); }
    void SelectEntry(int32_t row) override { SelectLayer(row); }
    void SetObjectVisibility(int32_t percent) override { SetEntryOpacity(percent); }
    void SetVisibilityAll(int32_t percent) override { SetOpacityAll(percent); }
    void SetConditionsMode(int32_t mode) override { SetAllConditions(mode); }
    void SetConditionState(int32_t row, bool truth) override { SetPreviewValue(row, truth); }
    void SetEntryPosition(const wxPoint& position) override { SetSelectedPosition(position); }

    void ShowLayers(int32_t mode);
    void SetLayerShown(int32_t row, bool shown);
    void SelectLayer(int32_t row);
    void SetEntryOpacity(int32_t percent);
    void SetOpacityAll(int32_t percent);
    void SyncLayerSelection();
    void UpdatePositionFields();
    void UpdateLayerListLabel();
    void RebuildLayerList();
    void DeselectAll();
    void ValidateSelection();
    void OnConditionRowSelected();
    void OnValueFieldChanged(int32_t row);

    // --- The condition preview ---
    void RegisterPreviewValue(const TTesObjRef& affected, const TTesObjRef& condition);
    void RegisterPreviewNumber(const TTesObjRef& affected, const TTesObjRef& value);
    void RegisterConditionTree(const TTesObjRef& affected, const TTesObjRef& condition, TObjectVector& path,
                               const TTesObjRef& excluded);
    void UnregisterAffected(const TTesObjRef& affected);
    void RecomputeVisibility(const TTesObjRef& changed, const TTesObjRef& excluded);
    void SetPreviewValue(int32_t row, bool truth);
    void SetAllConditions(int32_t mode);
    // The visibility of the object by the tool's condition fields.
    bool ObjectVisibility(const TTesObjRef& listed, const TTesObjRef& excluded) const;

    // --- Editing ---
    void CommitMove(const wxPoint& position);
    void NudgeSelection(int32_t dx, int32_t dy);
    void SetSelectedPosition(const wxPoint& position);
    void RunHideWorkspaceFunction();
    // Every graphics tool follows: stopped animations stand on their first frame.
    void SetPlayAnimations(bool on);
    void RestartAnimation(TEditableAnimation* animation);

    // --- Hit tests, canvas points ---
    int32_t SpriteAt(const wxPoint& point);
    void SpriteAtAll(const wxPoint& point, int32_t& entry, int32_t& sprite);
    int32_t AnimationAt(const wxPoint& point);
    void AnimationAtAll(const wxPoint& point, int32_t& entry, int32_t& animation);
    static bool TransformPoint(const ComponentData* transform, const float point[2], const TRect& rect);

    // The object's placement as drawn (the entry of the listed object);
    // false, and the identity, when the tool shows no such object.
    bool GetObjectTransform(const TTesObjRef& listed, TObjectTransform& out) const;
    // The entry transform R · S of the placement, for row vectors.
    static TMatrix3 EntryMatrix(const ComponentData* transform);
    // A skeleton track's time in seconds for the elapsed milliseconds: the
    // remainder within the track, 0 for a track shorter than 1 ms.
    static float SkeletonTrackTime(int32_t elapsedMs, float durationSeconds);

    const std::vector<GraphicsEntry*>& Entries() const { return entries; }
    const TObjectVector& PreviewList() const { return previewList; }
    int32_t SelectedEntry() const { return selectedEntry; }
    int32_t SelectedSprite() const { return selectedSprite; }
    int32_t SelectedAnimation() const { return selectedAnimation; }
    int32_t FlashEntry() const { return flashEntry; }
    int32_t FlashSprite() const { return flashSprite; }
    int32_t FlashAnimation() const { return flashAnimation; }
    const std::vector<int32_t>& SpriteFields() const { return spriteFields; }
    const std::array<wxString, 10>& PanelLabels() const { return panelLabels; }
    bool HideGeneralSettings() const { return hideGeneralSettings; }
    EditorGraphicsTool* Panel() const { return panel; }
    static int32_t& OpacityAll();

private:
    // Entries (GraphicsToolEntries.cpp).
    void BuildComponents(GraphicsEntry& entry);
    void BuildSpriteLayers(GraphicsEntry& entry);
    void BuildAnimationLayers(GraphicsEntry& entry);
    void ApplyLayerState(GraphicsEntry& entry);
    void RememberLayers(const GraphicsEntry& entry);
    bool HasBuiltLayers(const GraphicsEntry& entry) const;
    bool IsPreviewed(const TTesObjRef& listed) const;
    void RememberSelection(const GraphicsEntry& entry);
    void StartAnimation(TEditableAnimation* animation);
    TEditableAnimation* MakeAnimation(const TTesObjRef& animation);
    void PlaceComponent(GraphicsEntry& entry, ComponentData* drawable);
    void UpdateSpriteLayer(GraphicsEntry& entry, const TSprite& sprite, int32_t field);
    void UpdateAnimationLayers(GraphicsEntry& entry, const TTesObjRef& changed, int32_t field, int32_t index,
                               int32_t kind);
    void UpdateComponents(const TesLinkEvent& event);
    void DropInvalidSelection(const GraphicsEntry& entry);
    void ChooseLayer(GraphicsEntry& entry);
    void RefreshPanelAfterLayers();
    bool IsDefaultAnimation(const GraphicsEntry& entry, const TEditableAnimation* animation) const;
    int32_t EntryIndexOf(const TTesObjRef& listed) const;

    // Drawing (GraphicsToolDraw.cpp).
    void DrawEntry(IPaintBox* box, GraphicsEntry& entry, bool selected);
    void DrawAnimation(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation, float alpha,
                       float previewAlpha, bool pictures);
    void DrawComponents(GraphicsEntry& entry, const TMatrix3& transform);
    void DrawMarquees(IPaintBox* box, GraphicsEntry& entry, int32_t index);
    // Steps the animation, and asks for the drawing of its next frame.
    void Advance(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation, int32_t index) const;
    static void RequestNextFrame(IPaintBox* box, const TMatrix3& transform, TEditableAnimation& animation);
    float FlashFade() const;
    TRect HitEntry(GraphicsEntry& entry, const TCanvasPoint& point, bool evenInvisible);
    TMatrix3 DrawingTransform(IPaintBox* box, const GraphicsEntry& entry) const;

    // Editing (GraphicsToolEdit.cpp).
    bool HandlePointer(const Event& event);
    void HandlePress(const wxPoint& point);
    bool PreviewsInStore() const override { return true; }
    void ShowDrag(const wxPoint& offset) override;
    void ShowDragOrigin() override;
    void CommitDrag(const wxPoint& offset) override;
    void ShowDraggedAt(const wxPoint& position);
    void TrackSelectedHighlight(const wxPoint& point);
    void TrackHighlight(const wxPoint& point);
    void RestartFlash();
    void OnLinkEvent(const TesLinkEvent& event);
    void OnObjectLinkEvent(const TesLinkEvent& event);
    void OnPreviewLinkEvent(const TesLinkEvent& event);
    void RenameAnimations(const TesLinkEvent& event);
    void ForwardToOwner(const TesLinkEvent& event);
    void UpdateLinkedSprites(const TesLinkEvent& event);
    bool StoredPosition(const GraphicsEntry& entry, wxPoint& position) const;
    bool CommitSprite(GraphicsEntry& entry, const wxPoint& position, int32_t& centre);
    bool CommitAnimation(GraphicsEntry& entry, const wxPoint& position, int32_t& centre);
    bool CentreApplies(const GraphicsEntry& entry) const;
    void WriteAnimationPosition(TEditableAnimation& animation, const wxPoint& position);
    GraphicsEntry* Selected() const;

    // Preview (GraphicsToolPreview.cpp).
    void RegisterAffecting(const TTesObjRef& affected, const TTesObjRef& item, bool value);
    void PrunePreviewList();
    void RemovePreviewRow(size_t row);
    void AppendPreviewRow(const PreviewValue& record, bool value);
    wxString AffectsText(const PreviewValue& record) const;
    void ShowEntryAgain(GraphicsEntry& entry);
    int32_t PreviewRowOf(const TTesObjRef& object) const;

    // The panel's captions from the tool's label keys.
    void ApplyPanelLabels();
    // Lua.
    void RunLuaFunction(const wxString& function);

    std::vector<GraphicsEntry*> entries;
    TObjectVector previewList;
    int32_t conditionField = -1;
    int32_t conditionNegateField = -1;
    int32_t defaultAnimationField = -1;
    std::vector<int32_t> spriteFields;
    std::vector<TUtf8String> spriteLabels;
    int32_t animationsField = -1;
    int32_t objectCentreField = -1;
    int32_t selectedEntry = -1;
    int32_t selectedSprite = -1;
    int32_t selectedAnimation = -1;
    // Where the dragged layer started.
    wxPoint dragOrigin;
    int32_t flashEntry = -1;
    int32_t flashSprite = -1;
    int32_t flashAnimation = -1;
    int64_t flashStart = 0;
    bool hideGeneralSettings = false;
    std::array<wxString, 10> panelLabels;
    std::array<wxString, 2> playStopLabels;
    TDataLink* objectLink;
    TDataLink* animationsLink;
    TDataLink* spritesLink;
    TDataLink* conditionsLink;
    TDataLink* valuesLink;
    TDataLink* componentsLink;
    wxString hideWorkspaceFunction;
    wxString workspacePath;
    EditorGraphicsTool* panel = nullptr;
};
