/*
 * Keeps the draw texts in three static lists, indexed by position plus one: -1 is list 0, 1 is
 * list 2.
 */
#include "lua/LuaDrawHooks.h"

#include <algorithm>

namespace {

std::vector<std::string> hookLists[3];

} // namespace

std::vector<std::string>* LuaDrawHooks(int position) {
    return position >= -1 && position <= 1 ? &hookLists[position + 1] : nullptr;
}

bool AddLuaDrawHook(const std::string& text, int position) {
    std::vector<std::string>* list = LuaDrawHooks(position);
    if (list == nullptr) return false;
    // A duplicate also returns true and keeps its earlier place.
    if (std::find(list->begin(), list->end(), text) == list->end()) list->push_back(text);
    return true;
}

void ClearLuaDrawHooks() {
    for (std::vector<std::string>& list : hookLists)
        list.clear();
}
