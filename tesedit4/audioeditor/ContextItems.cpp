/*
 * Swaps a view's popup menu for a new one: the old menu is closed, detached and deleted, then a
 * new one is filled, attached to the root and opened at the point in screen coordinates.
 */
#include "audioeditor/ContextItems.h"

#include "ui/toolkit/BaseContainer.h"
#include "window/Menu.h"

#include <cstdint>

void ShowContextItems(Component& view, const ContextItems& items, int32_t x, int32_t y, Menu*& shown) {
    BaseContainer* root = view.GetBaseContainer();
    if (shown != nullptr) {
        shown->Close();
        if (Container* holder = shown->GetParent()) holder->RemoveChild(shown);
        delete shown;
        shown = nullptr;
    }
    // Checked after the cleanup, so an empty list still removes the old popup.
    if (root == nullptr || items.empty()) return;
    shown = new Menu("", "", 0);
    for (const ContextItem& item : items) {
        const int32_t id = shown->Add(item.text, "");
        shown->Handlers(id).push_back(item.action);
    }
    root->AddChild(shown);
    int32_t left = x;
    int32_t top = y;
    view.LocalToScreen(left, top, false);
    shown->OpenAt(left, top);
}
