/*
 * Builds the add menu for an entry of the audio trees. The entry's place in the project picks one
 * of two fixed lists, and each item gets a handler that passes its type to the matching add
 * command. The choice is made once, when the menu is built, and the handlers keep it, so an item's
 * text and its command agree.
 */
#include "objectlists/AudioAddMenu.h"

#include "commands/TreeListActions.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "window/Menu.h"

#include <string>

bool OffersAudioBusses(const TTesObjRef& object, int32_t linkField) {
    if (linkField == xn::GameAudioMixLinks) return true;
    TTesObjRef outer = object;
    // Climbs until the next parent is empty or has table index -1. For an effect in a bus in a top
    // bus, outer ends as the top bus, whose parent field decides.
    for (TTesObjRef parent = outer.GetParent(); !parent.IsEmpty() && parent.GetRef().tableIndex != -1;
         parent = outer.GetParent())
        outer = parent;
    return !outer.IsEmpty() && !outer.GetParent().IsEmpty() && outer.GetParentField() == xn::GameAudioMixLinks;
}

const std::vector<TAudioMenuEntry>& AudioMenuEntries(bool busses) {
    static const std::vector<TAudioMenuEntry> busMenu = {{"Bus", 1}, {"Effect", 6}};
    static const std::vector<TAudioMenuEntry> containerMenu = {
        {"Sound", 3},          {"Mix Container", 0},    {"Random/Sequence Container", 2},
        {"Sync Container", 4}, {"Switch Container", 5}, {"Generator", 7}};
    return busses ? busMenu : containerMenu;
}

Menu* OnAddAudioBus(const TTesObjRef& object, int32_t tableIndex, int32_t linkField) {
    if (tableIndex != eAudioBusses) return nullptr;
    auto* menu = new Menu("", "", 0);
    const bool busses = OffersAudioBusses(object, linkField);
    for (const TAudioMenuEntry& entry : AudioMenuEntries(busses)) {
        const int32_t id = menu->Add(entry.text, "");
        const int32_t type = entry.type;
        menu->Handlers(id).push_back([object, linkField, type, busses] {
            if (busses)
                AddAudioBusOfType(linkField, object, type);
            else
                AddAudioContainerOfType(linkField, object, type);
        });
    }
    return menu;
}
