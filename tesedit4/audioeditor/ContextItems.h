#pragma once

// The context menus of the audio editor's views: each view lists its
// entries for a point (a text and what choosing it does), so the entries
// can be chosen without a popup, and shows them as a Menu on the root.

#include <functional>
#include <string>
#include <vector>

class Component;
class Menu;

struct ContextItem {
    std::string text;
    std::function<void()> action;
};
using ContextItems = std::vector<ContextItem>;

// Replaces the view's previous popup (kept in `shown`) with one of the
// entries at the pointer; nothing for no entries.
void ShowContextItems(Component& view, const ContextItems& items, int32_t x, int32_t y, Menu*& shown);
