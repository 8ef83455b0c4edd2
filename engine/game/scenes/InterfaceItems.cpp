// The items an interface shows: one running item per item of the current
// character, the scroll position that picks which of them fill the active
// item slots, and the scroll buttons that follow it.

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TItem.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/TObjectUnderCursor.h"

#include <algorithm>

int32_t TGInterface::ScrollPosition() const {
    return m_interface.GetInt(xn::InterfaceItemsScrollPosition);
}

// Keeps the button order and closes gaps: with slots A, B and C and B inactive, C is slot 1 and
// shows the item at scroll position + 1.
std::vector<TButton*> TGInterface::ActiveSlots() const {
    std::vector<TButton*> slots;
    for (TButton* button : m_itemSlots)
        if (button->IsActive()) slots.push_back(button);
    return slots;
}

void TGInterface::UpdateItemSlots() {
    // Wide: a stored position may be any number.
    const int64_t position = ScrollPosition();
    const int64_t count = static_cast<int64_t>(m_items.size());
    // Index of the last item in the window. Position 2 with 4 slots gives 5: with 7 items there is
    // one more below and the down button may be active, with 6 items there is not.
    const int64_t last = position + m_slotCount - 1;
    const std::vector<TButton*> scrollButtons{m_scrollUpButton, m_scrollDownButton};
    Walk(scrollButtons, m_leftButtons, [&](TButton& button, size_t) {
        const bool more = &button == m_scrollUpButton ? position > 0 : last < count - 1;
        // A disabled scroll button stays inactive even when there is more to scroll to.
        button.SetActive(more && button.IsEnabled());
    });
    // An item's animation start may run a script that changes the items.
    Walk(m_items, m_leftItems, [&](TItem& item, size_t index) {
        const int64_t i = static_cast<int64_t>(index);
        item.SetActive(m_visible && m_active && position <= i && i <= last, true);
    });
}

// Matches the new objects against the running items, so an item that stays keeps its instance; new
// objects get new items, and those left over are discarded. The order of the objects becomes the
// order of the items.
void TGInterface::SetItems(const TObjectVector& objects) {
    std::vector<TItem*> kept;
    bool created = false;
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const TTesObjRef& object : objects) {
        if (object.IsEmpty()) continue;
        const auto running = std::find_if(m_items.begin(), m_items.end(),
                                          [&object](const TItem* item) { return item != nullptr && item->GetDataObject() == object; });
        if (running != m_items.end()) {
            // The entry is emptied once taken. An object listed twice therefore does not share one
            // item, and what is still non-null after the loop is exactly what has to go.
            kept.push_back(*running);
            *running = nullptr;
            continue;
        }
        // The context is set for this one constructor and reset right after, so that entities
        // created later are not made under this interface.
        registry.SetCreateContext(m_entity);
        TItem* item = new TItem(object, true);
        registry.SetCreateContext(TEntityRegistry::kNoEntity);
        // UpdateAlpha reaches only items already in m_items, so a new one is given the current
        // alpha here.
        FadeEntityAlpha(item->GetEntity(), static_cast<int32_t>(m_alpha * 100.0f), 0);
        if (EParent* parent = registry.Find<EParent>(item->GetEntity())) parent->key = 0.0f;
        kept.push_back(item);
        created = true;
    }
    // The new list and its index are in place before any old item is discarded, so a lookup made
    // meanwhile does not find an item that is going away.
    const std::vector<TItem*> gone = std::move(m_items);
    m_items = std::move(kept);
    m_itemsChanged = true;
    RebuildItemIndex();
    for (TItem* item : gone) {
        if (item == nullptr) continue;
        // Cleared before the discard, while the item's entity number can still be read.
        ClearObjectUnderCursor(item->GetEntity());
        Discard(item);
    }
    int32_t position = ScrollPosition();
    const int32_t count = static_cast<int32_t>(m_items.size());
    const int32_t step = m_interface.GetInt(xn::InterfaceScrollStepSize);
    if (count == 0) {
        position = 0;
    } else if (step > 0 && position >= count) {
        // Back by whole steps until inside the items, counted at once.
        const int64_t steps = (int64_t(position) - count) / step + 1;
        // With 5 items, position 12 and step 3: (12 - 5) / 3 + 1 = 3 steps, and 12 - 9 = 3 lies
        // inside. A step larger than the position could go below zero, hence the lower bound.
        position = static_cast<int32_t>(std::max<int64_t>(int64_t(position) - steps * step, 0));
    }
    m_interface.SetInt(xn::InterfaceItemsScrollPosition, position, kSetQuiet);
    // New items get their transforms before UpdateItemSlots activates them.
    if (created) PropagateEntityTransforms();
    UpdateItemSlots();
}

void TGInterface::ClearItems() {
    // Taken out of the member first, so that code run by a discard finds the interface already
    // without items.
    const std::vector<TItem*> items = std::move(m_items);
    m_items.clear();
    m_itemsChanged = true;
    m_itemIndex.clear();
    for (TItem* item : items) {
        ClearObjectUnderCursor(item->GetEntity());
        Discard(item);
    }
}

void TGInterface::RebuildItemIndex() {
    // Built anew because positions shift when items come or go. If two items share a key, the
    // later position is the one kept. No entry of m_items may be null here.
    m_itemIndex.clear();
    for (size_t i = 0; i < m_items.size(); ++i)
        m_itemIndex[KeyOf(*m_items[i])] = i;
}

void TGInterface::ClampScrollPosition() {
    int32_t position = ScrollPosition();
    const int32_t count = static_cast<int32_t>(m_items.size());
    if (position < 0 || count == 0) position = 0;
    // Goes to the last item, not back by whole steps as SetItems does: position 9 with 4 items
    // becomes 3. With no items the result is 0.
    if (position >= count) position = std::max(count - 1, 0);
    m_interface.SetInt(xn::InterfaceItemsScrollPosition, position, kSetQuiet);
}

// The reverse of the item lookup in HitTest: from an item's entity to the entity of the slot
// button that shows it, or -1 when the item is scrolled out of view or not in the list.
int32_t TGInterface::GetSlotOfItem(int32_t itemEntity) const {
    const std::vector<TButton*> slots = ActiveSlots();
    const int32_t position = ScrollPosition();
    for (size_t k = 0; k < slots.size(); ++k) {
        const int64_t index = int64_t(position) + int64_t(k);
        if (index < 0 || index >= int64_t(m_items.size())) continue;
        if (static_cast<int32_t>(m_items[size_t(index)]->GetEntity()) == itemEntity)
            return static_cast<int32_t>(slots[k]->GetEntity());
    }
    return -1;
}
