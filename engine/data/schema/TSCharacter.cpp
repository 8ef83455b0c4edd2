/*
 * Changes a character's carried items by copying the CharacterItems links into a local vector,
 * editing that copy and storing the whole list back. Items match by id record, so two handles to
 * one object count as the same item. After a successful AddItem, the new item count can go on to
 * ScrollToLastItem, which adjusts an interface's scroll position.
 */
#include "data/schema/TSCharacter.h"

#include <cstdlib>

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSInterface.h"

namespace {

bool Holds(const TObjectVector& items, const TTesObjRef& item) {
    for (const TTesObjRef& entry : items)
        if (entry.GetRef() == item.GetRef()) return true;
    return false;
}

} // namespace

bool TSCharacter::HasItem(const TTesObjRef& item) const {
    TObjectVector items;
    GetLinkObjects(xn::CharacterItems, 0, items);
    return Holds(items, item);
}

bool TSCharacter::AddItem(const TTesObjRef& item, bool scroll) {
    TObjectVector items;
    GetLinkObjects(xn::CharacterItems, 0, items);
    if (Holds(items, item)) return false;
    TObjectVector::PushBackRef(items, item, false);
    SetLinks(xn::CharacterItems, items, true);
    if (scroll) ScrollToLastItem(static_cast<int32_t>(items.size()));
    return true;
}

void TSCharacter::AddItems(const TObjectVector& newItems) {
    TObjectVector items;
    GetLinkObjects(xn::CharacterItems, 0, items);
    // Testing against the growing list also drops duplicates within newItems.
    for (const TTesObjRef& item : newItems)
        if (!Holds(items, item)) TObjectVector::PushBackRef(items, item, false);
    SetLinks(xn::CharacterItems, items, true);
}

bool TSCharacter::RemoveItem(const TTesObjRef& item) {
    TObjectVector items;
    GetLinkObjects(xn::CharacterItems, 0, items);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].GetRef() == item.GetRef()) {
            items.Erase(i);
            SetLinks(xn::CharacterItems, items, true);
            return true;
        }
    return false;
}

void TSCharacter::ScrollToLastItem(int32_t itemCount) {
    TObjectVector interfaces;
    GetLinkObjects(xn::CharacterInterfaces, 0, interfaces);
    for (const TTesObjRef& object : interfaces) {
        TSInterface interface(object);
        int32_t slots = interface.CountItemSlots();
        if (slots == 0) continue;
        int32_t step = std::abs(interface.GetInt(xn::InterfaceScrollStepSize));
        int32_t position = interface.GetInt(xn::InterfaceItemsScrollPosition);
        // A zero step would loop forever. With 4 slots, step 2, position 0 and 7 items, the
        // position goes 0, 2, 4 and stops, since 4 + 4 covers 7.
        if (step != 0 && position + slots < itemCount) {
            while (position + slots < itemCount)
                position += step;
            interface.SetInt(xn::InterfaceItemsScrollPosition, position, kSetChanged);
        }
        // The first interface with slots ends the search, even when it needed no scrolling.
        return;
    }
}
