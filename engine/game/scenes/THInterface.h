#pragma once

// A running interface: a background picture with its buttons and the items
// shown in its slots, laid out and placed on the screen by the game control,
// drawn every frame while visible, faded, scrolled and hit-tested.
// THInterface follows the changes of the interface's data object.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "game/objects/TButton.h"
#include "game/scenes/InterfaceHitList.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class InterfaceBehaviour;
class TItem;
class TPictureIO;

class TGInterface : public TButtonOwner {
public:
    explicit TGInterface(const TTesObjRef& interface);
    virtual ~TGInterface();
    TGInterface(const TGInterface&) = delete;
    TGInterface& operator=(const TGInterface&) = delete;

    const TTesObjRef& GetDataObject() const { return m_interface; }
    uint32_t GetEntity() const { return m_entity; }
    // In the game control's list of the current character's interfaces.
    bool IsActive() const { return m_active; }
    // Joins the active list: the buttons are laid out again.
    void Activate();
    // Leaves it: buttons off, their animations stopped, items hidden.
    void Deactivate();
    bool IsVisible() const { return m_visible; }
    int32_t GetWidth() const { return m_rect.width; }
    int32_t GetHeight() const { return m_rect.height; }
    const wxPoint& GetPosition() const { return m_position; }
    void SetPosition(const wxPoint& position);
    float GetAlpha() const { return m_alpha; }

    // Inside the hit rectangle (the border's bounds, else the background
    // picture's; edges included) and, with a border, inside an odd number of
    // its polygons; never while inactive or hidden.
    bool ContainsPoint(const wxPoint& point) const;
    // The entity of the button under the point, the item's for a filled
    // slot; the earlier listed button wins. -1 when none.
    int32_t HitTest(const wxPoint& point) const;
    // The entity of one of its buttons or items; -1 when none.
    int32_t FindEntityOfObject(const TTesObjRef& object) const;
    // The entity of the item slot that shows the item entity; -1 when none.
    int32_t GetSlotOfItem(int32_t itemEntity) const;

    void UpdateLayout(bool notify) override;
    void ButtonChanged() override { m_hitList.Invalidate(); }
    void UpdateItemSlots();
    // The items the interface shows (the current character's).
    void SetItems(const TObjectVector& items);
    void ClearItems();
    void SetActiveCommand(const TTesObjRef& command, bool notify);
    void StartFade(int32_t percent, int32_t milliseconds);
    void UpdateAlpha();
    void OnVisibleChanged();
    void ApplyState();
    // Lays out the button texts again after a language change.
    void RefreshButtonTexts();
    void Draw();
    // Centres the shown items on their slots (each frame, by Draw): again
    // after a change, and every frame for an item whose animation plays.
    void PlaceItemsInSlots();
    void LoadComponents();

    const std::vector<TButton*>& GetButtons() const { return m_buttons; }
    const std::vector<TItem*>& GetItems() const { return m_items; }
    TButton* GetActiveCommandButton() const { return m_activeCommandButton; }
    std::vector<InterfaceBehaviour*>& GetBehaviours() { return m_behaviours; }
    // The list takes the caller's reference; a behaviour with its own
    // Render marks the interface's entity for the draw.
    void AddBehaviour(InterfaceBehaviour* behaviour);
    void UpdateHook(float seconds);
    void FixedStepHook();
    // The behaviours' own Render, over the background and under the buttons.
    void RenderHook();

protected:
    void SynchroniseButtons();
    void ReadBorder();
    // InterfaceItemsScrollPosition kept within the items.
    void ClampScrollPosition();

private:
    using TObjectIndex = std::unordered_map<uint64_t, size_t>;

    // The key of an object in the button and item indexes.
    static uint64_t KeyOf(const TTesObjRef& object);

    void Build();
    void InitialiseActiveCommand();
    void AddButton(const TTesObjRef& object);
    void FileButton(TButton* button);
    void RebuildButtonIndex();
    void RebuildItemIndex();
    void HideEverything();
    int32_t ScrollPosition() const;
    // The active item slots in button order.
    std::vector<TButton*> ActiveSlots() const;
    // The buttons' hit boxes and slot places, rebuilt when stale.
    const TInterfaceHitList& HitList() const;
    void DrawActionText();
    void DestroyButton(TButton* button);
    // Walks the buttons or items through calls that may run scripts, which
    // may change the lists: over a copy (call gets each with its place in
    // it), skipping empty entries and those that left meanwhile.
    template <class T, class Call> void Walk(const std::vector<T*>& live, const std::vector<T*>& left, Call call);
    // A button or item that left its list: deleted now, or when the
    // outermost walk has ended.
    void Discard(TButton* button);
    void Discard(TItem* item);
    void DeleteDiscarded();

    TTesObjRef m_interface;
    uint32_t m_entity;
    bool m_active = true;
    std::vector<InterfaceBehaviour*> m_behaviours;
    bool m_visible = false;
    float m_alpha = 1.0f;
    float m_fadeFrom = 1.0f;
    float m_fadeTo = 1.0f;
    int32_t m_fadeDuration = 0;
    TRect m_rect;
    TPtrList m_border;
    std::unique_ptr<TPictureIO> m_background;
    std::vector<TButton*> m_actionAreas;
    std::vector<TButton*> m_commandButtons;
    std::vector<TItem*> m_items;
    TButton* m_scrollUpButton = nullptr;
    TButton* m_scrollDownButton = nullptr;
    std::vector<TButton*> m_itemSlots;
    std::vector<TButton*> m_buttons; // owned
    TObjectIndex m_buttonIndex;
    TObjectIndex m_itemIndex;
    TButton* m_activeCommandButton = nullptr;
    int32_t m_slotCount = 0;
    wxPoint m_position;
    TStopWatch m_fadeWatch;
    int32_t m_walks = 0;
    std::vector<TButton*> m_leftButtons;
    std::vector<TItem*> m_leftItems;
    mutable TInterfaceHitList m_hitList;
    // What the items were last placed from.
    uint32_t m_placedGeneration = 0;
    int32_t m_placedPosition = 0;
    bool m_itemsChanged = true;
};

template <class T, class Call>
inline void TGInterface::Walk(const std::vector<T*>& live, const std::vector<T*>& left, Call call) {
    struct TDepth {
        TGInterface& interface;
        explicit TDepth(TGInterface& walked) : interface(walked) { ++interface.m_walks; }
        ~TDepth() {
            if (--interface.m_walks == 0) interface.DeleteDiscarded();
        }
    } depth(*this);
    const std::vector<T*> snapshot = live;
    for (size_t i = 0; i < snapshot.size(); ++i)
        if (snapshot[i] != nullptr && std::find(left.begin(), left.end(), snapshot[i]) == left.end())
            call(*snapshot[i], i);
}

class THInterface : public TGInterface, public TEventHandlerInterface {
public:
    explicit THInterface(const TTesObjRef& interface);
    ~THInterface() override;

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
};
